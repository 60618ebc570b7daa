#pragma once

#include <QColor>
#include <QProgressBar>
#include <QString>
#include <cstdint>

// The upgrade's progress bar. It keeps its own range and position (the base class's are never
// set) and paints a filled part, an unfilled part and a centred caption such as
// "Downloading...(37%)". Repaints only when the filled width in whole pixels changes.
class CMyProgressBar : public QProgressBar {
    Q_OBJECT

public:
    explicit CMyProgressBar(QWidget* parent = nullptr);

    // Sets the range and moves the position to its lower end, without repainting.
    void SetRange(int32_t lower, int32_t upper);
    // Sets the position and returns the previous one; repaints at once when the filled width changes.
    int32_t SetPos(int32_t pos);
    // Sets the caption shown before the percentage and repaints the whole bar.
    void SetText(const QString& text);

    int32_t GetPos() const { return m_nPos; }
    QString GetText() const { return m_strCaption; }
    int32_t FilledWidth() const { return m_nFilledWidth; }
    // The caption as drawn: the text and the percentage, "%s(%d%%)".
    QString Caption() const;
    // Whether the caption is drawn at all: only with a text or a position other than 0.
    bool ShowsCaption() const;
    // The area inside the border where the bar is drawn.
    QRect ClientRect() const { return contentsRect(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double Ratio() const;

    QColor m_crBar { 0, 128, 255 };
    QColor m_crBackground { 128, 128, 128 };
    QColor m_crText { 0, 0, 0 };
    QString m_strCaption;
    int32_t m_nLower = 0;
    int32_t m_nUpper = 100;
    int32_t m_nPos = 50;
    int32_t m_nFilledWidth = 0;
};
