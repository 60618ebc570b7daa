/*
 * Tests that drive CZemplarDlg through its buttons, keys and menu, using WindowTest's card folder,
 * loopback server and GateClock as its world. They check the controls by id, the message boxes
 * seen and the files left on the card. A task is followed by holding its next pause with
 * HoldNextPause, waiting for IsHeld, checking the window, then calling Release; TasksEnded marks
 * that every task has returned.
 */
#include "windowfixture.h"

#include "aboutdlg.h"
#include "myprogressbar.h"
#include "zemplardlg.h"

#include "server/serversettings.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

using StartTest = WindowTest;

// The window after start-up, for each kind of card.
TEST_F(StartTest, InitialStates)
{
    // All cases share one card folder. "H61WXA" selects RUK (0), and "xxH61MPLxx" selects Tivra
    // (1) with characters around the code. "H61ZZZ" locks the list with nothing selected. A card
    // without sn.sim, or no card at all, opens the list with the prompt.
    const struct {
        const char* name;
        bool card;
        const char* identity; // nullptr: no "sn.sim"
        bool locked;
        int selected;
        const char* prompt;
    } cases[] = {
        { "RUK card", true, "H61WXA", true, 0, "" },
        { "Tivra card", true, "xxH61MPLxx", true, 1, "" },
        { "card without identity file", true, nullptr, false, -1, "Please select a model!" },
        { "identity file with an unknown code", true, "H61ZZZ", true, -1, "" },
        { "no card", false, nullptr, false, -1, "Please select a model!" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // sn.sim is removed first so that a case without an identity file does not inherit the
        // previous case's file.
        QFile::remove(CardRoot() + QStringLiteral("sn.sim"));
        if (c.identity) {
            WriteCardFile(QStringLiteral("sn.sim"), c.identity);
        }
        // Only the first line of version.txt, "V1.5", becomes the card's version.
        WriteCardFile(QStringLiteral("version.txt"), "V1.5\r\nbuild 7\r\n");
        // version.txt lies outside data/, so it survives the removal and is read again once the
        // card returns.
        if (!c.card) {
            RemoveCard();
        }

        OpenWindow();
        EXPECT_FALSE(m_dlg->isVisible());
        EXPECT_EQ(ModelList()->isEnabled(), !c.locked);
        EXPECT_EQ(ModelList()->currentIndex(), c.selected);
        EXPECT_EQ(ModelList()->placeholderText(), QString::fromLatin1(c.prompt));
        EXPECT_EQ(ModelList()->count(), 2);
        EXPECT_EQ(ModelList()->itemText(0), QStringLiteral("RUK"));
        EXPECT_EQ(ModelList()->itemText(1), QStringLiteral("Tivra"));
        // The start-up query answers with what SetUp served: V2.0, kReleaseDate and kReleaseNotes.
        EXPECT_EQ(Text(1005), QStringLiteral("V2.0"));
        EXPECT_EQ(Text(1011), QString::fromLatin1(kReleaseDate));
        EXPECT_EQ(ReleaseNotes()->toPlainText(), QString::fromUtf8(kReleaseNotes));
        EXPECT_EQ(Bar().GetPos(), 0);
        EXPECT_EQ(Bar().GetText(), QString());
        EXPECT_FALSE(Bar().ShowsCaption());
        EXPECT_EQ(Text(1016), QString());
        if (c.card) {
            EXPECT_EQ(Text(1008), CardRoot());
            EXPECT_EQ(Text(1004), QStringLiteral("V1.5"));
            EXPECT_EQ(CommandsState(), 1);
        } else {
            // The card-wait task has not had its turn yet: the window's thread was busy.
            EXPECT_EQ(Text(1008), QStringLiteral("Please insert SD card!"));
            EXPECT_EQ(CommandsState(), 0);
            // The prompt losing its "!" shows that the card-wait task has run and is now waiting.
            EXPECT_TRUE(WaitUntil([this] { return Text(1008) == QStringLiteral("Please insert SD card"); }));
            EXPECT_EQ(CommandsState(), 0);
            InsertCard();
            // Recreating data/ lets the card-wait task finish. The task enables the commands and
            // shows the card root and the card's version.
            EXPECT_TRUE(WaitUntil([this] { return TasksEnded(); }));
            EXPECT_EQ(CommandsState(), 1);
            EXPECT_EQ(Text(1008), CardRoot());
            EXPECT_EQ(Text(1004), QStringLiteral("V1.5"));
            EXPECT_TRUE(ModelList()->isEnabled()) << "the card-wait task leaves the model list alone";
        }
        EXPECT_TRUE(WaitUntil([this] { return TasksEnded(); }));
        CloseWindow();
    }
}

TEST_F(StartTest, UnreachableServerShowsFailureAfterItsErrorBox)
{
    // Nothing listens on this port, so the version query fails during start-up.
    ClosedLoopbackPort closed;
    SetUpdateServerUrl(closed.Url(QString()));
    // The error box appears inside OpenWindow and the queued OK answers it. The window then shows
    // the failure text as the latest version, with an empty release date.
    Answer(QMessageBox::Ok);
    OpenWindow();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].buttons, QStringList { QStringLiteral("OK") });
    EXPECT_EQ(Text(1005), QStringLiteral("Connection server failed!"));
    EXPECT_EQ(Text(1011), QString());
}

using CommandTest = WindowTest;

TEST_F(CommandTest, DetectionWithCardRemovedAndBack)
{
    WriteCardFile(QStringLiteral("sn.sim"), "H61WXA");
    WriteCardFile(QStringLiteral("version.txt"), "V1.5");
    OpenWindow();
    ASSERT_FALSE(ModelList()->isEnabled());

    // Without data/, Detection treats the card as gone. It disables the commands, opens the model
    // list with the prompt, and starts the card-wait task.
    RemoveCard();
    Button(1014)->click();
    EXPECT_EQ(Text(1008), QStringLiteral("Please insert SD card!"));
    EXPECT_EQ(CommandsState(), 0);
    EXPECT_TRUE(ModelList()->isEnabled());
    EXPECT_EQ(ModelList()->currentIndex(), -1);
    EXPECT_EQ(ModelList()->placeholderText(), QStringLiteral("Please select a model!"));
    EXPECT_TRUE(WaitUntil([this] { return Text(1008) == QStringLiteral("Please insert SD card"); }));

    // The card gets a new version before it returns, to show that the card-wait task reads the
    // version again.
    WriteCardFile(QStringLiteral("version.txt"), "V1.7");
    InsertCard();
    EXPECT_TRUE(WaitUntil([this] { return TasksEnded(); }));
    EXPECT_EQ(CommandsState(), 1);
    EXPECT_EQ(Text(1008), CardRoot());
    EXPECT_EQ(Text(1004), QStringLiteral("V1.7"));
    EXPECT_TRUE(ModelList()->isEnabled()) << "only Detection identifies the model again";
    EXPECT_EQ(Text(1005), QStringLiteral("V2.0")) << "Detection does not ask the server";

    // With the card back, Detection reads sn.sim again and locks the list on RUK.
    Button(1014)->click();
    EXPECT_FALSE(ModelList()->isEnabled());
    EXPECT_EQ(ModelList()->currentIndex(), 0);
    EXPECT_EQ(CommandsState(), 1);
}

TEST_F(CommandTest, RefreshShowsUpdateDuringPauseThenResults)
{
    WriteCardFile(QStringLiteral("version.txt"), "V1.5");
    OpenWindow();
    // The server reply and the card's version change after start-up, so the values shown at the
    // end can only come from the refresh.
    ServeVersion(QStringLiteral("V3.1"), QStringLiteral("2025-01-02"));
    WriteCardFile(QStringLiteral("version.txt"), "V1.6");

    // The refresh task begins with its 2 s pause. Holding that pause freezes the window in the
    // state that BeginRefresh left.
    m_gate->HoldNextPause();
    Button(1003)->click();
    EXPECT_EQ(CommandsState(), 0);
    EXPECT_EQ(Text(1005), QStringLiteral("Update..."));
    EXPECT_EQ(Text(1011), QString());
    EXPECT_EQ(ReleaseNotes()->toPlainText(), QString());
    // The card's version is read again only in RefreshVersionInfo, so it still shows V1.5 here.
    EXPECT_EQ(Text(1004), QStringLiteral("V1.5"));
    ASSERT_TRUE(WaitUntil([this] { return m_gate->IsHeld(); }));
    EXPECT_EQ(Text(1005), QStringLiteral("Update..."));

    m_gate->Release();
    EXPECT_TRUE(WaitUntil([this] { return TasksEnded(); }));
    EXPECT_EQ(CommandsState(), 1);
    EXPECT_EQ(Text(1005), QStringLiteral("V3.1"));
    EXPECT_EQ(Text(1011), QStringLiteral("2025-01-02"));
    EXPECT_EQ(Text(1004), QStringLiteral("V1.6"));
    EXPECT_EQ(ReleaseNotes()->toPlainText(), QString::fromUtf8(kReleaseNotes));
    EXPECT_TRUE(m_boxes.empty());
}

using UpgradeCommandTest = WindowTest;

// The Upgrade command's question and message, and the task each answer leads to. The server's
// version is not newer, so an upgrade run only switches the model image and ends at once.
TEST_F(UpgradeCommandTest, QuestionAndAnswers)
{
    const QString question = QStringLiteral("The currently selected model is： Tivra");
    const QString noModel = QStringLiteral("No TPMS model selected! Unable to upgrade, please select again.");
    // select -2 leaves the list as start-up set it, and model is Data().Model() after the click.
    // The "H61XXX" case shows that a locked list skips both the question and the no-model check,
    // even with model -1.
    const struct {
        const char* name;
        const char* identity;
        int select;
        QMessageBox::StandardButton answer; // NoButton: no box expected
        QString text;
        QMessageBox::Icon icon;
        bool upgrades;
        int model;
    } cases[] = {
        { "list locked: no question", "H61MPL", -2, QMessageBox::NoButton, {}, QMessageBox::NoIcon, true, 1 },
        { "identity without known code: no question", "H61XXX", -2, QMessageBox::NoButton, {}, QMessageBox::NoIcon,
            true, -1 },
        { "open list answered Yes", nullptr, 1, QMessageBox::Yes, question, QMessageBox::Question, true, 1 },
        { "open list answered No", nullptr, 1, QMessageBox::No, question, QMessageBox::Question, false, 1 },
        { "nothing selected", nullptr, -1, QMessageBox::Ok, noModel, QMessageBox::NoIcon, false, -1 },
    };
    // V1.0 on the server and V1.0 on the card: 1.0 > 1.0 fails, so IsNewerVersion is false and no
    // download happens.
    ServeVersion(QStringLiteral("V1.0"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        QFile::remove(CardRoot() + QStringLiteral("sn.sim"));
        if (c.identity) {
            WriteCardFile(QStringLiteral("sn.sim"), c.identity);
        }
        WriteCardFile(QStringLiteral("version.txt"), "V1.0");
        // Marker contents: after a Tivra upgrade RUK.bin holds "tiv"; with model -1 it keeps
        // "ruk".
        WriteCardFile(QStringLiteral("RUK.bin"), "ruk");
        WriteCardFile(QStringLiteral("TIV.bin"), "tiv");
        OpenWindow();
        if (c.select != -2) {
            ModelList()->setCurrentIndex(c.select);
        }
        if (c.answer != QMessageBox::NoButton) {
            Answer(c.answer);
        }

        Button(1002)->click();
        // The model is stored on the click even when the answer is No, so it is checked right
        // away.
        EXPECT_EQ(m_dlg->View().Data().Model(), c.model);
        if (c.answer == QMessageBox::NoButton) {
            EXPECT_TRUE(m_boxes.empty());
        } else {
            ASSERT_EQ(m_boxes.size(), 1u);
            EXPECT_EQ(m_boxes[0].title, QStringLiteral("Note: Please confirm the information！"));
            EXPECT_EQ(m_boxes[0].text, c.text);
            EXPECT_EQ(m_boxes[0].icon, c.icon);
            // The buttons are sorted because their order depends on the style; "&" marks the
            // mnemonic of Qt's standard Yes and No.
            QStringList buttons = m_boxes[0].buttons;
            buttons.sort();
            const QStringList expected = c.answer == QMessageBox::Ok
                ? QStringList { QStringLiteral("OK") }
                : QStringList { QStringLiteral("&No"), QStringLiteral("&Yes") };
            EXPECT_EQ(buttons, expected);
        }
        // Upgrading is true right after the click only when the task started, and false once
        // TasksEnded holds.
        EXPECT_EQ(m_dlg->Upgrading(), c.upgrades);
        EXPECT_TRUE(WaitUntil([this] { return TasksEnded(); }));
        EXPECT_FALSE(m_dlg->Upgrading());
        EXPECT_EQ(CommandsState(), 1);
        EXPECT_EQ(Text(1008), CardRoot());
        if (c.upgrades) {
            // The completed caption ends in a full-width exclamation mark.
            EXPECT_EQ(Bar().GetText(), QStringLiteral("Update completed！"));
            EXPECT_EQ(Bar().GetPos(), 100);
            EXPECT_FALSE(CardHas(QStringLiteral("sn.sim")));
            EXPECT_EQ(ReadCardFile(QStringLiteral("RUK.bin")), c.model == 1 ? "tiv" : "ruk");
        } else {
            EXPECT_EQ(Bar().GetText(), QString());
            EXPECT_EQ(Bar().GetPos(), 0);
            EXPECT_EQ(ReadCardFile(QStringLiteral("RUK.bin")), "ruk");
            EXPECT_EQ(ReadCardFile(QStringLiteral("TIV.bin")), "tiv");
        }
        CloseWindow();
    }
}

using ProgressTest = WindowTest;

// What the progress messages and SetProgress do to the bar and the status line, each sent from a
// worker thread as the download and the extraction send them.
TEST_F(ProgressTest, MessagesAndSetProgressForms)
{
    OpenWindow();
    // Each step is sent from a worker while this thread handles events, because the sender waits
    // until the window has applied the call.
    ZemplarView& view = m_dlg->View();
    // item outlives every step, so its pointer stays valid through each send.
    const std::u16string item = u"data\\a.txt";
    // Expectations accumulate, since each step changes only what its form touches. "#" keeps
    // "Downloading...", and WM_EXTRACT_PROGRESS sets only the position. WM_EXTRACT_FILE sets the
    // status line and "Unpacking..." but keeps 50, and the caption-only form also keeps 50.
    const struct {
        const char* name;
        std::function<void()> send;
        const char* caption;
        int pos;
        const char* status;
    } steps[] = {
        { "caption and position", [&] { view.SetProgress(QStringLiteral("Upgrading..."), 0); }, "Upgrading...", 0, "" },
        { "download progress", [&] { view.SendMessage(WM_DOWNLOAD_PROGRESS, 37, 0); }, "Downloading...", 37, "" },
        { "position only", [&] { view.SetProgress(QStringLiteral("#"), 40); }, "Downloading...", 40, "" },
        { "extraction progress", [&] { view.SendMessage(WM_EXTRACT_PROGRESS, 50, 0); }, "Downloading...", 50, "" },
        { "extracted item", [&] { view.SendMessage(WM_EXTRACT_FILE, reinterpret_cast<uintptr_t>(item.c_str()), 0); },
            "Unpacking...", 50, "Processing:data\\a.txt......" },
        { "caption only", [&] { view.SetProgress(QStringLiteral("Update completed!"), -1); }, "Update completed!", 50,
            "Processing:data\\a.txt......" },
        { "other messages are ignored", [&] { view.SendMessage(WM_USER + 9, 80, 0); }, "Update completed!", 50,
            "Processing:data\\a.txt......" },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        RunOnWorker(step.send);
        EXPECT_EQ(Bar().GetText(), QString::fromLatin1(step.caption));
        EXPECT_EQ(Bar().GetPos(), step.pos);
        EXPECT_EQ(Text(1016), QString::fromLatin1(step.status));
    }
}

using FullUpgradeTest = WindowTest;

TEST_F(FullUpgradeTest, UpgradesCardThroughWindow)
{
    // The card starts at V1.0 with a RUK identity, so the list is locked on RUK and V2.0 counts as
    // newer.
    ServePackage(MakeSevenZipPackage({
        { QStringLiteral("data/a.txt"), "alpha" },
        { QStringLiteral("data/sub/b.txt"), "beta" },
        { QStringLiteral("version.txt"), "V2.0\r\n" },
        { QStringLiteral("RUK.bin"), "ruk image 2.0" },
        { QStringLiteral("TIV.bin"), "tiv image 2.0" },
    }));
    WriteCardFile(QStringLiteral("version.txt"), "V1.0\r\n");
    WriteCardFile(QStringLiteral("sn.sim"), "H61WXA");
    OpenWindow();
    ASSERT_EQ(Text(1004), QStringLiteral("V1.0"));
    ASSERT_FALSE(ModelList()->isEnabled());

    // The first held pause shows the task has shown "Upgrading..." at 0% and disabled the
    // commands, before any download progress.
    m_gate->HoldNextPause();
    Button(1002)->click();
    ASSERT_TRUE(WaitUntil([this] { return m_gate->IsHeld(); }));
    EXPECT_EQ(Bar().Caption(), QStringLiteral("Upgrading...(0%)"));
    EXPECT_TRUE(Bar().ShowsCaption());
    EXPECT_EQ(CommandsState(), 0);

    // The pause between the download and the unpacking.
    m_gate->HoldNextPause();
    // HoldNextPause must come before Release so that the released task's very next pause is held.
    m_gate->Release();
    ASSERT_TRUE(WaitUntil([this] { return m_gate->IsHeld(); }));
    // The download has reported 100% before this pause.
    EXPECT_EQ(Bar().Caption(), QStringLiteral("Downloading...(100%)"));

    m_gate->Release();
    ASSERT_TRUE(WaitUntil([this] { return !m_dlg->Upgrading(); }));
    EXPECT_EQ(Bar().Caption(), QStringLiteral("Update completed！(100%)"));
    // The elapsed time comes from GateClock's tick, which is the sum of the pauses' milliseconds:
    // 2000 ms gives 00 minutes 02 seconds.
    EXPECT_EQ(Text(1016), QStringLiteral("Time: 00 minutes 02 seconds"));
    EXPECT_EQ(Text(1004), QStringLiteral("V2.0"));
    EXPECT_EQ(CommandsState(), 1);
    EXPECT_EQ(ReadCardFile(QStringLiteral("data/a.txt")), "alpha");
    EXPECT_EQ(ReadCardFile(QStringLiteral("data/sub/b.txt")), "beta");
    EXPECT_EQ(ReadCardFile(QStringLiteral("RUK.bin")), "ruk image 2.0");
    // Model RUK: RUK.bin gets the new RUK image and TIV.bin is gone.
    EXPECT_FALSE(CardHas(QStringLiteral("TIV.bin")));
    EXPECT_FALSE(CardHas(QStringLiteral("sn.sim")));
    // Update.log records the card's version before the upgrade and the release date that was
    // served, with CRLF line ends.
    EXPECT_TRUE(ReadCardFile(QStringLiteral("Update.log")).startsWith("VERSION=V1.0\r\nRELEASE=2024-05-01\r\n"));
    EXPECT_TRUE(m_boxes.empty());
}

using CloseTest = WindowTest;

TEST_F(CloseTest, ClosingDuringUpgradeAsksFirstAndLeavesTaskHarmless)
{
    ServePackage(MakeSevenZipPackage({ { QStringLiteral("data/a.txt"), "alpha" } }));
    WriteCardFile(QStringLiteral("version.txt"), "V1.0");
    WriteCardFile(QStringLiteral("sn.sim"), "H61WXA");
    OpenWindow();
    // The window is shown so that isVisible can tell whether reject went through.
    m_dlg->show();
    m_gate->HoldNextPause();
    Button(1002)->click();
    ASSERT_TRUE(WaitUntil([this] { return m_gate->IsHeld(); }));

    Answer(QMessageBox::No);
    // While an upgrade runs, reject asks first; answering No keeps the window open.
    m_dlg->reject();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text,
        QStringLiteral("An upgrade is in progress. Closing now may leave the SD card incomplete. Close anyway?"));
    EXPECT_TRUE(m_dlg->isVisible());

    Answer(QMessageBox::Yes);
    m_dlg->reject();
    EXPECT_EQ(m_boxes.size(), 2u);
    EXPECT_FALSE(m_dlg->isVisible());

    // The window goes while the task is paused; the task then runs to its end without it.
    CloseWindow();
    m_gate->Release();
    // Without the window, the task still unpacks and deletes sn.sim.
    EXPECT_TRUE(WaitUntil([this] { return TasksEnded(); }));
    EXPECT_EQ(ReadCardFile(QStringLiteral("data/a.txt")), "alpha");
    EXPECT_FALSE(CardHas(QStringLiteral("sn.sim")));
}

TEST_F(CloseTest, KeysEndTheDialogWhenIdle)
{
    // Esc on a button rejects the dialog, and Enter on the model list accepts it with either the
    // main key or the keypad key. No box appears because no upgrade runs.
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int focus; // control id, 0 for the model list
        int result;
    } cases[] = {
        { "Esc", Qt::Key_Escape, Qt::NoModifier, 1002, QDialog::Rejected },
        { "Enter on the model list", Qt::Key_Return, Qt::NoModifier, 0, QDialog::Accepted },
        { "keypad Enter on the model list", Qt::Key_Enter, Qt::KeypadModifier, 0, QDialog::Accepted },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWindow();
        m_dlg->show();
        // The cast gives both arms of the conditional the type QWidget*.
        QWidget* focus = c.focus ? static_cast<QWidget*>(Button(c.focus)) : ModelList();
        focus->setFocus();
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        // sendEvent delivers the key synchronously, so the dialog's result is set by the next
        // line.
        QApplication::sendEvent(focus, &press);
        EXPECT_FALSE(m_dlg->isVisible());
        EXPECT_EQ(m_dlg->result(), c.result);
        EXPECT_TRUE(m_boxes.empty());
        CloseWindow();
    }
}

using MenuTest = WindowTest;

// A right click on the background opens the window's menu; its About item opens the About box.
TEST_F(MenuTest, AboutBoxFromBackgroundMenu)
{
    OpenWindow();
    m_dlg->show();
    QStringList items;
    QString title;
    QStringList labels;
    QStringList buttons;
    QTimer driver;
    // The driver polls every 10 ms. First it finds the popup menu and records its items. Later it
    // finds the About box, records its title, labels and buttons, and presses its button.
    QObject::connect(&driver, &QTimer::timeout, &driver, [&] {
        if (auto* about = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget())) {
            title = about->windowTitle();
            for (const QLabel* label : about->findChildren<QLabel*>()) {
                if (!label->text().isEmpty()) {
                    labels.append(label->text());
                }
            }
            for (const QPushButton* button : about->findChildren<QPushButton*>()) {
                buttons.append(button->text());
            }
            about->findChild<QPushButton*>()->click();
        } else if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : menu->actions()) {
                items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
            }
            // Chosen after this handler returns, so that the About box's own loop sees the driver.
            QTimer::singleShot(0, menu->actions().last(), &QAction::trigger);
            // Closing the menu lets the context-menu handling return before the queued trigger
            // opens the About box.
            menu->close();
        }
    });
    driver.start(10);
    // A point near the bottom centre lies on the dialog's background rather than on a control.
    const QPoint background(m_dlg->width() / 2, m_dlg->height() - 10);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, background, m_dlg->mapToGlobal(background));
    QApplication::sendEvent(m_dlg.get(), &rightClick);
    // The wait handles events until the driver has seen the About box.
    EXPECT_TRUE(WaitUntil([&] { return !title.isEmpty(); }));
    driver.stop();

    const QStringList expectedItems { QStringLiteral("&Close"), QStringLiteral("-"),
        QStringLiteral("关于 Zemplar(&A)...") };
    EXPECT_EQ(items, expectedItems);
    EXPECT_EQ(title, QStringLiteral("关于 Zemplar"));
    EXPECT_TRUE(labels.contains(QStringLiteral("Zemplar，1.0 版")));
    EXPECT_EQ(buttons, QStringList { QStringLiteral("确定") });
    // Choosing About leaves the main window open.
    EXPECT_TRUE(m_dlg->isVisible());
}

} // namespace
