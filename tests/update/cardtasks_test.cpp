/*
 * Tests card detection and the card-wait thread against the fixture's temporary card folder,
 * checking the exact sequence of calls RecorderView recorded. The content of the identity file
 * sn.sim decides which model index is locked, or whether the model list is opened instead. It also
 * checks that StartTask runs its task off the calling thread.
 */
#include "updatefixture.h"

#include "update/cardtasks.h"
#include "update/starttask.h"

#include <QDir>
#include <future>
#include <thread>

namespace {

using CardTasksTest = UpdateFixture;

struct DetectionCase {
    const char* name;
    const char* identity; // nullptr: no identity file
    const char* modelEvent;
};

void PrintTo(const DetectionCase& c, std::ostream* out)
{
    *out << c.name;
}

class DetectionTest : public UpdateFixture, public ::testing::WithParamInterface<DetectionCase> { };

TEST_P(DetectionTest, ShowsTheCardAndLocksTheModelItNames)
{
    if (GetParam().identity)
        WriteCardFile(QStringLiteral("sn.sim"), GetParam().identity);
    EXPECT_TRUE(DetectCard(m_view));
    // First the card root is shown in the control recorded as 1008, then the case's model event.
    EXPECT_EQ(m_view.Events(), QStringList({ QStringLiteral("text 1008 ") + CardRoot(), GetParam().modelEvent }));
}

// "H61WXA" locks 0 and an identity containing "H61MPL" between other characters locks 1. An
// unknown code locks 100, and with no identity file the model list opens.
INSTANTIATE_TEST_SUITE_P(Identities, DetectionTest,
    ::testing::Values(DetectionCase { "Ruk", "H61WXA", "lock 0" }, DetectionCase { "Tivra", "xxH61MPLxx", "lock 1" },
        DetectionCase { "UnknownCode", "H61ZZZ", "lock 100" },
        DetectionCase { "NoIdentityFile", nullptr, "open Please select a model!" }),
    [](const ::testing::TestParamInfo<DetectionCase>& info) { return std::string(info.param.name); });

TEST_F(CardTasksTest, DetectionWithoutCardPromptsAndDisablesTheCommands)
{
    // Without its data folder the card folder does not count as a card.
    ASSERT_TRUE(QDir(m_card->path()).rmdir(QStringLiteral("data")));
    EXPECT_FALSE(DetectCard(m_view));
    EXPECT_EQ(
        m_view.Events(), QStringList({ "text 1008 Please insert SD card!", "disable", "open Please select a model!" }));
}

TEST_F(CardTasksTest, CardWaitPollsUntilTheCardArrives)
{
    ASSERT_TRUE(QDir(m_card->path()).rmdir(QStringLiteral("data")));
    WriteCardFile(QStringLiteral("version.txt"), "V1.0\r\n");
    // The hook creates the data folder on the pause numbered 2. With the two 300 ms sleeps
    // expected, the third poll finds the card.
    m_clock.onSleep = [this](size_t pause) {
        if (pause == 2)
            QDir(m_card->path()).mkdir(QStringLiteral("data"));
    };
    EXPECT_EQ(WaitCardThreadProc(m_view, m_clock.Clock()), 0u);

    EXPECT_EQ(m_clock.sleeps, std::vector<uint32_t>({ 300, 300 }));
    // Each poll that finds no card shows the prompt; once found, the root is shown, the commands
    // are enabled and the card's version is shown.
    EXPECT_EQ(m_view.Events(),
        QStringList(
            { "text 1008 Please insert SD card", "text 1008 Please insert SD card", "text 1008 Please insert SD card",
                QStringLiteral("text 1008 ") + CardRoot(), "enable", "text 1004 V1.0" }));
    // The version is read from "V1.0\r\n" without its line ending.
    EXPECT_EQ(m_view.Data().CurrentVersion(), "V1.0");
}

TEST(StartTask, RunsTheTaskOnAThreadOfItsOwn)
{
    std::promise<std::thread::id> ran;
    // The promise carries the task's thread id back; get() blocks until the task has run.
    StartTask([&ran] { ran.set_value(std::this_thread::get_id()); });
    EXPECT_NE(ran.get_future().get(), std::this_thread::get_id());
}

} // namespace
