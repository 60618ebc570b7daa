/*
 * WindowTest's machinery. Each test gets a temporary card folder, points the card search and the
 * update server at that folder and at its own loopback server, and answers message boxes from a 10
 * ms timer. OpenWindow hands the GateClock to the window. The clock's shared-pointer count then
 * tells when every task has returned, and TearDown waits for that before it destroys the window.
 */
#include "windowfixture.h"

#include "myprogressbar.h"
#include "zemplardlg.h"

#include "card/sdcard.h"
#include "server/serversettings.h"
#include "support/updateworld.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <atomic>
#include <thread>

namespace {

// The private user folders live from SetUpTestSuite to TearDownTestSuite and are shared by every
// test of the suite.
std::unique_ptr<QTemporaryDir> g_userFolders;

} // namespace

void WindowTest::SetUpTestSuite()
{
    // The payloads and the package go to folders of the test's own.
    g_userFolders = UsePrivateUserFolders();
    ASSERT_TRUE(g_userFolders);
}

void WindowTest::TearDownTestSuite()
{
    g_userFolders.reset();
}

bool WindowTest::WaitUntil(const std::function<bool()>& done)
{
    // Only a guard against a hang: every wait ends as soon as its condition holds.
    const QDeadlineTimer limit(60000);
    // done is checked before each round of events, so a condition that already holds returns at
    // once without handling any event.
    while (!done()) {
        if (limit.hasExpired()) {
            return false;
        }
        // Events are handled on the calling thread, so the synchronous calls that tasks make into
        // the window are served during the wait.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void WindowTest::RunOnWorker(const std::function<void()>& action)
{
    std::atomic<bool> finished = false;
    // action and finished are captured by reference; the join below keeps them alive until the
    // thread ends, even when the wait has timed out.
    std::thread worker([&] {
        action();
        finished = true;
    });
    // The worker's sends wait until the window has applied them, so this thread must keep handling
    // events; joining at once would block both threads.
    const bool returned = WaitUntil([&] { return finished.load(); });
    worker.join();
    ASSERT_TRUE(returned);
}

void WindowTest::SetUp()
{
    m_card = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_card->isValid());
    InsertCard();
    SetCardFolders({ m_card->path() });
    // Every test starts with the server offering V2.0 and kReleaseDate, so start-up shows these
    // unless the test serves something else.
    SetUpdateServerUrl(m_server.Url(QString()));
    ServeVersion(QStringLiteral("V2.0"));
    // The watcher fires only while this thread handles events, that is, inside a modal box's own
    // loop or during WaitUntil.
    QObject::connect(&m_boxWatcher, &QTimer::timeout, &m_boxWatcher, [this] { AnswerActiveMessageBox(); });
    m_boxWatcher.start(10);
}

void WindowTest::TearDown()
{
    // Let every task run to its end: no pause is held, and a waiting card-wait task finds a card.
    m_gate->Open();
    InsertCard();
    // A failed wait is reported, and teardown still goes on to destroy the window and clear the
    // settings.
    EXPECT_TRUE(WaitUntil([this] { return TasksEnded(); }));
    m_boxWatcher.stop();
    m_dlg.reset();
    // Clearing the server URL and the card folders keeps this test's settings from reaching the
    // next test.
    SetUpdateServerUrl(QString());
    SetCardFolders({});
}

CZemplarDlg& WindowTest::OpenWindow()
{
    m_dlg = std::make_unique<CZemplarDlg>(m_gate->Clock());
    m_dlg->OnInitDialog();
    return *m_dlg;
}

void WindowTest::CloseWindow()
{
    m_dlg.reset();
}

bool WindowTest::TasksEnded() const
{
    // Each copy of the clock, the window's own and each running task's, holds two references.
    return m_gate.use_count() == 1 + (m_dlg ? 2 : 0);
}

void WindowTest::ServeVersion(const QString& latest, const QString& date)
{
    ServeVersionReply(m_server, { latest, date, QString::fromUtf8(kReleaseNotes), PackageUrl(m_server) });
}

void WindowTest::ServePackage(const QByteArray& package)
{
    ::ServePackage(m_server, package);
}

void WindowTest::InsertCard() const
{
    // mkpath also succeeds when "data" already exists, so inserting an inserted card is harmless.
    QDir(m_card->path()).mkpath(QStringLiteral("data"));
}

void WindowTest::RemoveCard() const
{
    // This also deletes anything the test wrote under data/; files at the card root stay.
    ASSERT_TRUE(QDir(m_card->filePath(QStringLiteral("data"))).removeRecursively());
}

void WindowTest::WriteCardFile(const QString& path, const QByteArray& content) const
{
    ASSERT_TRUE(WriteTestFile(CardRoot() + path, content));
}

QByteArray WindowTest::ReadCardFile(const QString& path) const
{
    return ReadTestFile(CardRoot() + path);
}

bool WindowTest::CardHas(const QString& path) const
{
    return QFileInfo::exists(CardRoot() + path);
}

QString WindowTest::Text(int id) const
{
    const QString name = QString::number(id);
    // Controls are found by object name, which is the id. Labels are tried first, then line edits.
    // Any other id fails the test and yields an empty string.
    if (const auto* label = m_dlg->findChild<QLabel*>(name)) {
        return label->text();
    }
    if (const auto* box = m_dlg->findChild<QLineEdit*>(name)) {
        return box->text();
    }
    ADD_FAILURE() << "no text control " << id;
    return {};
}

QPushButton* WindowTest::Button(int id) const
{
    return m_dlg->findChild<QPushButton*>(QString::number(id));
}

QComboBox* WindowTest::ModelList() const
{
    return m_dlg->findChild<QComboBox*>(QStringLiteral("1018"));
}

QPlainTextEdit* WindowTest::ReleaseNotes() const
{
    return m_dlg->findChild<QPlainTextEdit*>(QStringLiteral("1015"));
}

CMyProgressBar& WindowTest::Bar() const
{
    return *m_dlg->findChild<CMyProgressBar*>(QStringLiteral("1010"));
}

int WindowTest::CommandsState() const
{
    const int enabled = Button(1002)->isEnabled() + Button(1003)->isEnabled() + Button(1014)->isEnabled();
    // Example: with two of the three buttons enabled the result is -1, which no expectation
    // accepts.
    return enabled == 3 ? 1 : enabled == 0 ? 0 : -1;
}

void WindowTest::AnswerActiveMessageBox()
{
    // The watcher answers only a visible QMessageBox that is the active modal widget. Other
    // dialogs, such as the About box, are left to the test.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) {
        return;
    }
    // The box is recorded before it is answered, so unexpected boxes are kept too.
    SeenBox seen { box->windowTitle(), box->text(), box->icon(), {} };
    for (QAbstractButton* button : box->buttons()) {
        seen.buttons.append(button->text());
    }
    m_boxes.push_back(seen);
    // With no queued answer the box is rejected so that the test does not hang, and the failure is
    // reported.
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected message box: " << qPrintable(seen.text);
        box->reject();
        return;
    }
    // Answers are used in queue order; the box must offer the queued button.
    box->button(m_answers.front())->click();
    m_answers.pop_front();
}
