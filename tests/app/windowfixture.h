#pragma once

#include "gateclock.h"
#include "support/loopbackhttp.h"
#include "support/testfiles.h"

#include <QByteArray>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class CMyProgressBar;
class CZemplarDlg;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

// A main window in a world of its own: private runtime and cache folders, a card folder, and a
// loopback update server that answers the version query and serves the package. Message boxes
// are answered from a queue; what they showed is kept.
class WindowTest : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // A message box as the user saw it.
    struct SeenBox {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QStringList buttons;
    };

    // Handles the window's events until done() holds; false when that takes unreasonably long.
    static bool WaitUntil(const std::function<bool()>& done);
    // Runs action on a worker thread of its own while this thread handles the window's events.
    static void RunOnWorker(const std::function<void()>& action);

protected:
    static constexpr char kReleaseDate[] = "2024-05-01";
    static constexpr char kReleaseNotes[] = "Faster sensor learning.\nNew tyre models；更快";

    void SetUp() override;
    void TearDown() override;

    // Creates the window and runs its start-up; it is not shown.
    CZemplarDlg& OpenWindow();
    // Closes the window; the tasks it started go on without it.
    void CloseWindow();
    // Every task the window started has returned.
    bool TasksEnded() const;

    void ServeVersion(const QString& latest, const QString& date = QString::fromLatin1(kReleaseDate));
    void ServePackage(const QByteArray& package);
    QString CardRoot() const { return m_card->path() + u'/'; }
    // The card is the card folder while it holds "data".
    void InsertCard() const;
    void RemoveCard() const;
    void WriteCardFile(const QString& path, const QByteArray& content) const;
    QByteArray ReadCardFile(const QString& path) const;
    bool CardHas(const QString& path) const;

    // The next message box is answered with this button.
    void Answer(QMessageBox::StandardButton button) { m_answers.push_back(button); }

    // The window's controls by id.
    QString Text(int id) const;
    QPushButton* Button(int id) const;
    QComboBox* ModelList() const;
    QPlainTextEdit* ReleaseNotes() const;
    CMyProgressBar& Bar() const;
    // 1 when Upgrade, Refresh and Detection are all enabled, 0 when all disabled, -1 otherwise.
    int CommandsState() const;

    std::unique_ptr<QTemporaryDir> m_card;
    LoopbackHttpServer m_server;
    std::shared_ptr<GateClock> m_gate = std::make_shared<GateClock>();
    std::unique_ptr<CZemplarDlg> m_dlg;
    std::vector<SeenBox> m_boxes;

private:
    void AnswerActiveMessageBox();

    QTimer m_boxWatcher;
    std::deque<QMessageBox::StandardButton> m_answers;
};
