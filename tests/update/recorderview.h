#pragma once

#include "update/zemplarview.h"

#include <QMap>
#include <QStringList>
#include <functional>
#include <mutex>
#include <ostream>

// The main window as the tests see it: every call from the core is kept in order, and the state a
// window would show is tracked. Safe to call from any thread.
class RecorderView : public ZemplarView {
public:
    // Runs after each call is recorded, on the caller's thread: lets a test act at a given moment.
    std::function<void(const QString& event)> onEvent;

    intptr_t SendMessage(uint32_t message, uintptr_t wParam, intptr_t) override
    {
        HandleProgressMessage(message, wParam);
        return 0;
    }

    void SetText(ViewText control, const QString& text) override
    {
        std::lock_guard lock(m_mutex);
        m_texts[control] = text;
        Record(QStringLiteral("text %1 %2").arg(QString::number(static_cast<int>(control)), text));
    }
    void SetReleaseNotes(const QString& text) override
    {
        std::lock_guard lock(m_mutex);
        m_notes = text;
        Record(QStringLiteral("notes ") + text);
    }
    void EnableCommands(bool enable) override
    {
        std::lock_guard lock(m_mutex);
        m_commandsEnabled = enable;
        Record(enable ? QStringLiteral("enable") : QStringLiteral("disable"));
    }
    void LockModelList(int index) override
    {
        std::lock_guard lock(m_mutex);
        Record(QStringLiteral("lock %1").arg(index));
    }
    void OpenModelList(const QString& prompt) override
    {
        std::lock_guard lock(m_mutex);
        Record(QStringLiteral("open ") + prompt);
    }
    void SetProgressPos(int pos) override
    {
        std::lock_guard lock(m_mutex);
        m_pos = pos;
        Record(QStringLiteral("pos %1").arg(pos));
        AddFrame();
    }
    void SetProgressText(const QString& caption) override
    {
        std::lock_guard lock(m_mutex);
        m_caption = caption;
        Record(QStringLiteral("caption ") + caption);
        AddFrame();
    }

    // Every call, in order: "text 1016 ...", "notes ...", "enable", "disable", "lock 1", "open ...",
    // "pos 40", "caption Unpacking...".
    QStringList Events() const
    {
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    // The progress calls as SetProgress makes them: "Caption@pos" for a position followed at once by
    // a caption, "#@pos" for a position alone, "Caption@-1" for a caption alone.
    QStringList ProgressCalls() const
    {
        std::lock_guard lock(m_mutex);
        QStringList calls;
        for (qsizetype i = 0; i < m_events.size(); ++i) {
            const QString& event = m_events[i];
            if (event.startsWith(QStringLiteral("pos "))) {
                const QString pos = event.mid(4);
                if (i + 1 < m_events.size() && m_events[i + 1].startsWith(QStringLiteral("caption ")))
                    calls.append(m_events[++i].mid(8) + u'@' + pos);
                else
                    calls.append(QStringLiteral("#@") + pos);
            } else if (event.startsWith(QStringLiteral("caption "))) {
                calls.append(event.mid(8) + QStringLiteral("@-1"));
            }
        }
        return calls;
    }
    // What the bar showed, "Caption(pos%)", each change once.
    QStringList Frames() const
    {
        std::lock_guard lock(m_mutex);
        return m_frames;
    }
    // The captions in order, each run of the same caption once.
    QStringList Captions() const
    {
        std::lock_guard lock(m_mutex);
        QStringList captions;
        for (const QString& event : m_events) {
            if (event.startsWith(QStringLiteral("caption "))
                && (captions.isEmpty() || QStringLiteral("caption ") + captions.last() != event))
                captions.append(event.mid(8));
        }
        return captions;
    }
    // The texts a label received, in order.
    QStringList TextsOf(ViewText control) const
    {
        std::lock_guard lock(m_mutex);
        const QString prefix = QStringLiteral("text %1 ").arg(static_cast<int>(control));
        QStringList texts;
        for (const QString& event : m_events) {
            if (event.startsWith(prefix))
                texts.append(event.mid(prefix.size()));
        }
        return texts;
    }
    QString Text(ViewText control) const
    {
        std::lock_guard lock(m_mutex);
        return m_texts.value(control);
    }
    QString Notes() const
    {
        std::lock_guard lock(m_mutex);
        return m_notes;
    }
    bool CommandsEnabled() const
    {
        std::lock_guard lock(m_mutex);
        return m_commandsEnabled;
    }

private:
    void Record(const QString& event)
    {
        m_events.append(event);
        if (onEvent)
            onEvent(event);
    }
    void AddFrame()
    {
        const QString frame = QStringLiteral("%1(%2%)").arg(m_caption, QString::number(m_pos));
        if (m_frames.isEmpty() || m_frames.last() != frame)
            m_frames.append(frame);
    }

    mutable std::mutex m_mutex;
    QStringList m_events;
    QStringList m_frames;
    QMap<ViewText, QString> m_texts;
    QString m_notes;
    QString m_caption;
    int m_pos = 0;
    bool m_commandsEnabled = true;
};

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
