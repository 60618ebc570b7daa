/*
 * Tests SD card detection against a fake tree of devices, disks and mounts, and reading the card
 * model from its sn.sim file. CardDetection installs the tree through SetVolumeSources; AddCard
 * mounts each new card under the tree, and MarkAsCard gives it the "data" entry that detection
 * looks for. FindSdCard writes the chosen path with a trailing slash, and GetSdCardPath keeps the
 * last card found. SetCardFolders replaces volume scanning with a given list of folders. SdModel
 * writes sn.sim into a temporary folder for GetSdModel to read.
 */
#include "card/sdcard.h"
#include "platform/fakevolumetree.h"
#include "support/testfiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A machine with a USB card reader of several slots; each slot's card is mounted on a folder of the
// temporary tree so that detection can look into it.
class CardDetection : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_tree.AddDevice(QStringLiteral("usb1"), QStringLiteral("usb"));
        m_tree.AddDisk(QStringLiteral("sata/block/sda"), QStringLiteral("8:0"), "0");
        m_tree.AddMount(QStringLiteral("8:0"), m_tree.Path(QStringLiteral("fixed")), QStringLiteral("ext4"),
            QStringLiteral("/dev/sda"));
        // The fixed disk is the one with flag "0"; every card added later gets "1".
        SetVolumeSources(m_tree.Sources());
    }

    void TearDown() override
    {
        // Volume sources and card folders are process-wide, so both are reset to stop this tree
        // from reaching later tests.
        SetVolumeSources({});
        SetCardFolders({});
    }

    // A removable volume mounted at <tree>/<name>; the folder is created unless told otherwise.
    QString AddCard(const QString& name, bool createFolder = true)
    {
        // Each card gets the next disk name and device number: the first card is sdb at 8:16, the
        // second sdc at 8:32.
        const QString disk = QStringLiteral("sd%1").arg(QChar(u'b' + m_cards));
        const QString number = QStringLiteral("8:%1").arg(16 * (m_cards + 1));
        ++m_cards;
        m_tree.AddDisk(QStringLiteral("usb1/host/block/") + disk, number, "1");
        const QString mountPoint = m_tree.Path(name);
        // Leaving the folder out gives a mount whose mount point does not exist.
        if (createFolder) {
            EXPECT_TRUE(QDir().mkpath(mountPoint));
        }
        m_tree.AddMount(number, mountPoint, QStringLiteral("vfat"), QStringLiteral("/dev/") + disk);
        return mountPoint;
    }

    // A "data" folder marks the volume as a card; a file named data also counts.
    static void MarkAsCard(const QString& folder) { EXPECT_TRUE(QDir(folder).mkpath(QStringLiteral("data"))); }

    FakeVolumeTree m_tree;
    int m_cards = 0;
};

} // namespace

TEST_F(CardDetection, NoRemovableVolumeFindsNothing)
{
    // A fixed disk with "data" and a removable one without it.
    MarkAsCard(m_tree.Path(QStringLiteral("fixed")));
    AddCard(QStringLiteral("stick"));
    const QString before = GetSdCardPath();
    QString path = QStringLiteral("untouched");
    // The fixed disk has "data" but is not removable, and the removable stick lacks it. The out
    // value and the stored card path stay as they were.
    EXPECT_FALSE(FindSdCard(path));
    EXPECT_EQ(path, QStringLiteral("untouched"));
    EXPECT_EQ(GetSdCardPath(), before);
}

TEST_F(CardDetection, LowestMountPointWins)
{
    MarkAsCard(AddCard(QStringLiteral("media/b")));
    MarkAsCard(AddCard(QStringLiteral("media/a-b")));
    MarkAsCard(AddCard(QStringLiteral("media/a")));
    // 0-no-data would sort first but has no "data". Of the marked cards, "media/a" sorts before
    // "media/a-b" because it is a prefix of it.
    AddCard(QStringLiteral("media/0-no-data"));
    QString path;
    ASSERT_TRUE(FindSdCard(path));
    EXPECT_EQ(path, m_tree.Path(QStringLiteral("media/a/")));
    EXPECT_EQ(GetSdCardPath(), path);
}

TEST_F(CardDetection, DataAsAFileCounts)
{
    const QString card = AddCard(QStringLiteral("MY CARD"));
    ASSERT_TRUE(WriteTestFile(card + QStringLiteral("/data"), ""));
    QString path;
    ASSERT_TRUE(FindSdCard(path));
    EXPECT_EQ(path, card + u'/');
}

TEST_F(CardDetection, VolumeWhoseFolderIsGoneIsPassedOver)
{
    AddCard(QStringLiteral("media/a"), false);
    MarkAsCard(AddCard(QStringLiteral("media/b")));
    QString path;
    ASSERT_TRUE(FindSdCard(path));
    EXPECT_EQ(path, m_tree.Path(QStringLiteral("media/b/")));
}

TEST_F(CardDetection, FailedDetectionKeepsTheLastCard)
{
    const QString card = AddCard(QStringLiteral("card"));
    MarkAsCard(card);
    QString found;
    ASSERT_TRUE(FindSdCard(found));

    // The card taken out: its folder stays empty, then the mount table cannot be read at all.
    ASSERT_TRUE(QDir(card + QStringLiteral("/data")).removeRecursively());
    QString path;
    // With "data" gone the card is not found, but GetSdCardPath still reports the card found
    // before.
    EXPECT_FALSE(FindSdCard(path));
    EXPECT_TRUE(path.isEmpty());
    EXPECT_EQ(GetSdCardPath(), found);

    VolumeSources unreadable = m_tree.Sources();
    unreadable.mountInfoPath = m_tree.Path(QStringLiteral("missing"));
    SetVolumeSources(unreadable);
    MarkAsCard(card);
    // With an unreadable mount table, detection fails even though the card is marked again, and
    // the last card is kept.
    EXPECT_FALSE(FindSdCard(path));
    EXPECT_EQ(GetSdCardPath(), found);
}

TEST_F(CardDetection, NamedFoldersAreTheOnlyCandidates)
{
    MarkAsCard(AddCard(QStringLiteral("removable")));
    QTemporaryDir folders;
    ASSERT_TRUE(folders.isValid());
    const QString plain = folders.path() + QStringLiteral("/plain");
    const QString card = folders.path() + QStringLiteral("/card");
    ASSERT_TRUE(QDir().mkpath(plain));
    MarkAsCard(card);

    QString path;
    SetCardFolders({ plain });
    // A folder list, once set, is searched in place of the volumes, so the marked removable volume
    // is ignored.
    EXPECT_FALSE(FindSdCard(path)) << "a named folder needs its data entry; the volumes are not asked";

    SetCardFolders({ plain, card + u'/' });
    ASSERT_TRUE(FindSdCard(path));
    EXPECT_EQ(path, card + u'/');

    SetCardFolders({});
    ASSERT_TRUE(FindSdCard(path));
    // Clearing the list brings volume detection back.
    EXPECT_EQ(path, m_tree.Path(QStringLiteral("removable/")));
}

namespace {

class SdModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_card.isValid());
        // The root carries a trailing slash, the same form FindSdCard returns.
        m_root = m_card.path() + u'/';
    }

    QTemporaryDir m_card;
    QString m_root;
};

} // namespace

TEST_F(SdModel, IdentityCodes)
{
    const struct {
        const char* name;
        QByteArray content;
        int model;
    } cases[] = {
        { "RUK code", "H61WXA", 0 },
        { "Tivra code and more", "H61MPL-0042-ABCDEFGHIJ", 1 },
        { "both codes: RUK first sought", "xxH61MPLxxH61WXA", 0 },
        { "code ending at byte 20", QByteArray(14, 'x') + "H61MPL", 1 },
        { "code past byte 14", QByteArray(15, 'x') + "H61MPL", 100 },
        { "zero byte before the code", QByteArray("ab\0H61WXA", 9), 100 },
        { "zero byte after the code", QByteArray("H61MPL\0H61WXA", 13), 1 },
        { "empty file", "", 100 },
        { "other content", "S/N 123456789", 100 },
        { "code in lower case", "h61wxa", 100 },
    };
    // Only the first 20 bytes are searched, so a code starting at byte 15 is missed. A zero byte
    // ends the search, so "H61WXA" after one is ignored. H61WXA takes priority over H61MPL
    // wherever each appears. With no match, the model is left at the 100 it started with.
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteTestFile(m_root + QStringLiteral("sn.sim"), c.content));
        int model = 100;
        EXPECT_TRUE(GetSdModel(m_root, model)) << c.name;
        EXPECT_EQ(model, c.model) << c.name;
    }
}

TEST_F(SdModel, NoIdentityFileLeavesTheModelAlone)
{
    int model = 7;
    // The model stays untouched and the result is false for a missing file, for a folder named
    // sn.sim, and for a missing card path.
    EXPECT_FALSE(GetSdModel(m_root, model)); // missing
    EXPECT_EQ(model, 7);

    ASSERT_TRUE(QDir(m_root).mkdir(QStringLiteral("sn.sim"))); // present but cannot be opened as a file
    EXPECT_FALSE(GetSdModel(m_root, model));
    EXPECT_EQ(model, 7);

    EXPECT_FALSE(GetSdModel(m_root + QStringLiteral("gone/"), model)); // missing card path
    EXPECT_EQ(model, 7);
}

TEST_F(SdModel, ReadErrorCountsAsNoCode)
{
    // Opens, then fails with an input/output error on the first read.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), m_root + QStringLiteral("sn.sim")));
    int model = 100;
    // Opening succeeds, so the result is true; the failed read leaves the model unchanged.
    EXPECT_TRUE(GetSdModel(m_root, model));
    EXPECT_EQ(model, 100);
}

TEST_F(SdModel, EmptyRootReadsTheWorkingFolder)
{
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_card.path()));
    ASSERT_TRUE(WriteTestFile(QStringLiteral("sn.sim"), "H61MPL"));
    int model = 100;
    const bool opened = GetSdModel(QString(), model);
    // The working folder is restored before any check, so a failure cannot leave it changed for
    // later tests.
    ASSERT_TRUE(QDir::setCurrent(previous));
    EXPECT_TRUE(opened);
    EXPECT_EQ(model, 1);
}
