/*
 * Tests the mount-table reader and the volume listing built on it. DecodeMountField and
 * ParseMountInfo are checked on raw text. ListVolumes is checked on FakeVolumeTree layouts, where
 * each AddMount appends one table line in call order and the sysfs tree decides which mounts are
 * removable, and once on the running machine. The listing has each mount point once, sorted, with
 * the system volume never removable and nothing removable without sysfs.
 */
#include "platform/fakevolumetree.h"
#include "platform/volumes.h"

#include <gtest/gtest.h>

#include <QHash>

namespace {

// A repeated mount point would keep only its last flag and shrink the map, so the size check below
// turns a doubled or dropped mount point into a failure.
QHash<QString, bool> RemovableByMountPoint(const std::vector<Volume>& volumes)
{
    QHash<QString, bool> removable;
    for (const Volume& volume : volumes)
        removable.insert(volume.mountPoint, volume.removable);
    return removable;
}

// Keeps listing order, so comparing with a fixed list checks the sort.
QStringList Roots(const std::vector<Volume>& volumes)
{
    QStringList roots;
    for (const Volume& volume : volumes)
        roots.append(volume.root);
    return roots;
}

} // namespace

TEST(MountInfo, DecodesOctalEscapes)
{
    // Only a backslash followed by exactly three octal digits whose value fits in one byte is
    // decoded; any other backslash is copied as is.
    const struct {
        QByteArray field;
        QByteArray decoded;
    } cases[] = {
        { "/media/u/MY\\040CARD", "/media/u/MY CARD" },
        { "/a\\011b\\012c\\134d", "/a\tb\nc\\d" },
        { "/media/\\303\\251t\\303\\251", "/media/\xC3\xA9t\xC3\xA9" },
        { "/plain", "/plain" },
        { "/cut\\04", "/cut\\04" }, // too short to be an escape
        { "/not\\08x", "/not\\08x" }, // 8 is no octal digit
        { "/big\\400", "/big\\400" }, // above one byte
        { "/end\\", "/end\\" },
        { "\\134\\040", "\\ " },
    };
    // The last case shows decoded output is not read again: \134 is octal 134, decimal 92, a
    // backslash that is not joined with what follows, and \040 is decimal 32, a space.
    for (const auto& c : cases)
        EXPECT_EQ(DecodeMountField(c.field), c.decoded) << c.field.constData();
}

TEST(MountInfo, ParsesTheKernelsLines)
{
    // Of these nine lines four survive; lines without a lone - separator, with a device number
    // that is not two numbers, or without a source are dropped, as are the garbage and empty
    // lines.
    const QByteArray text = "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw,discard\n"
                            "36 35 98:0 /mnt1 /mnt/my\\040card rw,noatime master:1 shared:7 - vfat /dev/sdb1 rw\n"
                            "40 27 0:45 / /run/user/1000/doc rw,nosuid - fuse.portal portal rw,user_id=1000\n"
                            "garbage line\n"
                            "41 27 8:1 / /no/separator rw shared:1 ext4 /dev/sda1 rw\n"
                            "42 27 x:1 / /bad/number rw - ext4 /dev/sda1 rw\n"
                            "43 27 8:2 / /no/source rw - ext4\n"
                            "\n"
                            "44 27 179:1 / /media/sd rw - exfat /dev/mmcblk0p1 rw"; // no final line end
    // Entries keep table order, so the indexes below follow the surviving lines.
    const std::vector<MountEntry> entries = ParseMountInfo(text);
    ASSERT_EQ(entries.size(), 4u);

    EXPECT_EQ(entries[0].mountPoint, "/");
    EXPECT_EQ(entries[0].major, 254u);
    EXPECT_EQ(entries[0].minor, 0u);
    EXPECT_EQ(entries[0].fsType, "ext4");
    EXPECT_EQ(entries[0].source, "/dev/vda");

    // The optional fields before the separator are skipped, and the root field stays as written.
    EXPECT_EQ(entries[1].root, "/mnt1");
    EXPECT_EQ(entries[1].mountPoint, "/mnt/my card");
    EXPECT_EQ(entries[1].fsType, "vfat");
    EXPECT_EQ(entries[1].source, "/dev/sdb1");
    EXPECT_EQ(entries[1].major, 98u);

    // A file-system type with a dot and a source that is no device path are both kept.
    EXPECT_EQ(entries[2].fsType, "fuse.portal");
    EXPECT_EQ(entries[2].source, "portal");

    // The final line has no line end and is still parsed.
    EXPECT_EQ(entries[3].mountPoint, "/media/sd");
    EXPECT_EQ(entries[3].minor, 1u);
}

TEST(MountInfo, EmptyTextHasNoEntries)
{
    EXPECT_TRUE(ParseMountInfo({}).empty());
}

// One machine with every kind of device the removable rule must tell apart.
TEST(Volumes, TellsRemovableMediaFromTheRest)
{
    FakeVolumeTree tree;
    // Each level is a folder below the previous one with its own bus link, so disks added further
    // down have all of them as ancestors.
    const QString usbPort = QStringLiteral("pci0000:00/0000:00:14.0/usb1/1-1");
    tree.AddDevice(QStringLiteral("pci0000:00"));
    tree.AddDevice(QStringLiteral("pci0000:00/0000:00:14.0"), QStringLiteral("pci"));
    tree.AddDevice(QStringLiteral("pci0000:00/0000:00:14.0/usb1"), QStringLiteral("usb"));
    tree.AddDevice(usbPort, QStringLiteral("usb"));
    tree.AddDevice(usbPort + QStringLiteral("/1-1:1.0"), QStringLiteral("usb"));
    const QString usbScsi = usbPort + QStringLiteral("/1-1:1.0/host6/target6:0:0/6:0:0:0");
    tree.AddDevice(usbScsi, QStringLiteral("scsi"));

    // A USB card reader that says "not removable": the bus decides.
    tree.AddDisk(usbScsi + QStringLiteral("/block/sdb"), QStringLiteral("8:16"), "0");
    // sdb1 is mounted with its own number; sdb2 is reached only through a user-space mount whose
    // number is 0:51.
    tree.AddPartition(usbScsi + QStringLiteral("/block/sdb/sdb1"), QStringLiteral("8:17"));
    tree.AddPartition(usbScsi + QStringLiteral("/block/sdb/sdb2"), QStringLiteral("8:18"));
    // A stick formatted without a partition table, on the same reader's second LUN.
    tree.AddDevice(usbPort + QStringLiteral("/1-1:1.0/host6/target6:0:0/6:0:0:1"), QStringLiteral("scsi"));
    tree.AddDisk(usbPort + QStringLiteral("/1-1:1.0/host6/target6:0:0/6:0:0:1/block/sdc"), QStringLiteral("8:32"), "1");
    // A USB optical drive: removable, but never a card.
    tree.AddDevice(usbPort + QStringLiteral("/1-1:1.0/host6/target6:0:0/6:0:0:2"), QStringLiteral("scsi"));
    // sr0 says removable 1 like sdc, yet its mount is expected not removable.
    tree.AddDisk(usbPort + QStringLiteral("/1-1:1.0/host6/target6:0:0/6:0:0:2/block/sr0"), QStringLiteral("11:0"), "1");

    // A SATA disk, fixed, and one in a removable-media bay.
    const QString sata = QStringLiteral("pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0");
    tree.AddDevice(QStringLiteral("pci0000:00/0000:00:17.0"), QStringLiteral("pci"));
    tree.AddDevice(sata, QStringLiteral("scsi"));
    // sda and sdd both hang below scsi and pci with no usb or mmc folder above; they differ only
    // in their removable attribute.
    tree.AddDisk(sata + QStringLiteral("/block/sda"), QStringLiteral("8:0"), "0");
    tree.AddPartition(sata + QStringLiteral("/block/sda/sda1"), QStringLiteral("8:1"));
    tree.AddPartition(sata + QStringLiteral("/block/sda/sda2"), QStringLiteral("8:2"));
    const QString bay = QStringLiteral("pci0000:00/0000:00:17.0/ata2/host1/target1:0:0/1:0:0:0");
    tree.AddDevice(bay, QStringLiteral("scsi"));
    tree.AddDisk(bay + QStringLiteral("/block/sdd"), QStringLiteral("8:48"), "1");
    tree.AddPartition(bay + QStringLiteral("/block/sdd/sdd1"), QStringLiteral("8:49"));

    // A built-in SD slot: removable 0, on the MMC bus; its eMMC-style boot partition never counts.
    const QString mmc = QStringLiteral("pci0000:00/0000:00:1e.6/mmc_host/mmc0/mmc0:0001");
    tree.AddDevice(QStringLiteral("pci0000:00/0000:00:1e.6"), QStringLiteral("pci"));
    tree.AddDevice(mmc, QStringLiteral("mmc"));
    // The slot disk says removable 0, yet its partition is expected removable through the mmc bus;
    // mmcblk0boot0, a sibling on the same bus, is expected not removable.
    tree.AddDisk(mmc + QStringLiteral("/block/mmcblk0"), QStringLiteral("179:0"), "0");
    tree.AddPartition(mmc + QStringLiteral("/block/mmcblk0/mmcblk0p1"), QStringLiteral("179:1"));
    tree.AddDisk(mmc + QStringLiteral("/block/mmcblk0boot0"), QStringLiteral("179:8"), "0");

    // NVMe disks: one behind a hot-plug port, one soldered in.
    const QString hotplug = QStringLiteral("pci0000:00/0000:00:07.0/0000:05:00.0");
    tree.AddDevice(QStringLiteral("pci0000:00/0000:00:07.0"), QStringLiteral("pci"));
    // The bridge says fixed while the port below it says removable; the docked disk is expected
    // removable, so the fixed value further up does not override the port.
    tree.SetAttribute(QStringLiteral("pci0000:00/0000:00:07.0"), QStringLiteral("removable"), "fixed");
    tree.AddDevice(hotplug, QStringLiteral("pci"));
    tree.SetAttribute(hotplug, QStringLiteral("removable"), "removable");
    tree.AddDisk(hotplug + QStringLiteral("/nvme/nvme1/nvme1n1"), QStringLiteral("259:4"), "0");
    tree.AddPartition(hotplug + QStringLiteral("/nvme/nvme1/nvme1n1/nvme1n1p1"), QStringLiteral("259:5"));
    const QString soldered = QStringLiteral("pci0000:00/0000:00:06.0/0000:04:00.0");
    tree.AddDevice(soldered, QStringLiteral("pci"));
    // unknown on the soldered disk's port leaves its mount not removable.
    tree.SetAttribute(soldered, QStringLiteral("removable"), "unknown");
    tree.AddDisk(soldered + QStringLiteral("/nvme/nvme0/nvme0n1"), QStringLiteral("259:0"), "0");

    // The system disk and virtual devices.
    tree.AddDevice(QStringLiteral("pci0000:00/0000:00:02.0/virtio1"), QStringLiteral("virtio"));
    // vda is on the virtio bus, while loop0, ram0 and zram0 have no bus link; all four are
    // expected not removable.
    tree.AddDisk(QStringLiteral("pci0000:00/0000:00:02.0/virtio1/block/vda"), QStringLiteral("254:0"), "0");
    tree.AddDisk(QStringLiteral("virtual/block/loop0"), QStringLiteral("7:0"), "0");
    tree.AddDisk(QStringLiteral("virtual/block/ram0"), QStringLiteral("1:0"), "0");
    tree.AddDisk(QStringLiteral("virtual/block/zram0"), QStringLiteral("253:0"), "0");

    // Mounts without a block device use 0:N numbers that are never added under sys/dev/block.
    tree.AddMount(QStringLiteral("254:0"), QStringLiteral("/"), QStringLiteral("ext4"), QStringLiteral("/dev/vda"));
    tree.AddMount(QStringLiteral("0:20"), QStringLiteral("/proc"), QStringLiteral("proc"), QStringLiteral("proc"));
    tree.AddMount(QStringLiteral("0:21"), QStringLiteral("/sys"), QStringLiteral("sysfs"), QStringLiteral("sysfs"));
    tree.AddMount(QStringLiteral("0:22"), QStringLiteral("/run"), QStringLiteral("tmpfs"), QStringLiteral("tmpfs"));
    tree.AddMount(
        QStringLiteral("8:17"), QStringLiteral("/media/u/CARD"), QStringLiteral("vfat"), QStringLiteral("/dev/sdb1"));
    // Same number as the card mount but with root /folder: a bound subfolder, expected not
    // removable.
    tree.AddMount(QStringLiteral("8:17"), QStringLiteral("/srv/share"), QStringLiteral("vfat"),
        QStringLiteral("/dev/sdb1"), "/folder");
    // 0:51 is never added to the tree; the source /dev/sdb2 names a partition that is, and the
    // space in the mount point is escaped in the table.
    tree.AddMount(QStringLiteral("0:51"), QStringLiteral("/media/u/NTFS CARD"), QStringLiteral("fuseblk"),
        QStringLiteral("/dev/sdb2"));
    tree.AddMount(
        QStringLiteral("8:32"), QStringLiteral("/media/u/STICK"), QStringLiteral("exfat"), QStringLiteral("/dev/sdc"));
    tree.AddMount(
        QStringLiteral("11:0"), QStringLiteral("/media/u/DVD"), QStringLiteral("iso9660"), QStringLiteral("/dev/sr0"));
    tree.AddMount(QStringLiteral("8:1"), QStringLiteral("/home"), QStringLiteral("ext4"), QStringLiteral("/dev/sda1"));
    tree.AddMount(QStringLiteral("8:2"), QStringLiteral("/data"), QStringLiteral("ext4"), QStringLiteral("/dev/sda2"));
    tree.AddMount(
        QStringLiteral("8:49"), QStringLiteral("/media/bay"), QStringLiteral("vfat"), QStringLiteral("/dev/sdd1"));
    tree.AddMount(QStringLiteral("179:1"), QStringLiteral("/media/u/SDSLOT"), QStringLiteral("vfat"),
        QStringLiteral("/dev/mmcblk0p1"));
    tree.AddMount(QStringLiteral("179:8"), QStringLiteral("/mnt/boot0"), QStringLiteral("vfat"),
        QStringLiteral("/dev/mmcblk0boot0"));
    tree.AddMount(
        QStringLiteral("259:5"), QStringLiteral("/mnt/dock"), QStringLiteral("ext4"), QStringLiteral("/dev/nvme1n1p1"));
    tree.AddMount(
        QStringLiteral("259:0"), QStringLiteral("/var"), QStringLiteral("ext4"), QStringLiteral("/dev/nvme0n1"));
    tree.AddMount(
        QStringLiteral("7:0"), QStringLiteral("/mnt/image"), QStringLiteral("vfat"), QStringLiteral("/dev/loop0"));
    tree.AddMount(
        QStringLiteral("1:0"), QStringLiteral("/mnt/ram"), QStringLiteral("ext2"), QStringLiteral("/dev/ram0"));
    tree.AddMount(
        QStringLiteral("253:0"), QStringLiteral("/mnt/zram"), QStringLiteral("ext4"), QStringLiteral("/dev/zram0"));
    tree.AddMount(
        QStringLiteral("0:60"), QStringLiteral("/mnt/nfs"), QStringLiteral("nfs4"), QStringLiteral("server:/export"));
    tree.AddMount(
        QStringLiteral("0:61"), QStringLiteral("/mnt/smb"), QStringLiteral("cifs"), QStringLiteral("//server/share"));
    // This source resolves outside the device folder and is expected not removable.
    tree.AddMount(
        QStringLiteral("0:62"), QStringLiteral("/mnt/odd"), QStringLiteral("fuseblk"), QStringLiteral("/dev/.."));

    // Every mount in the table is expected in the listing; only the flag differs.
    const std::optional<std::vector<Volume>> volumes = ListVolumes(tree.Sources());
    ASSERT_TRUE(volumes.has_value());
    const QHash<QString, bool> removable = RemovableByMountPoint(*volumes);
    const struct {
        const char* mountPoint;
        bool removable;
    } expected[] = {
        { "/", false },
        { "/proc", false },
        { "/sys", false },
        { "/run", false },
        { "/media/u/CARD", true }, // USB, by its bus
        { "/srv/share", false }, // a folder of that card bound elsewhere
        { "/media/u/NTFS CARD", true }, // a user-space file system, found by its source
        { "/media/u/STICK", true }, // a whole disk without partitions
        { "/media/u/DVD", false }, // optical
        { "/home", false },
        { "/data", false },
        { "/media/bay", true }, // removable attribute of the disk
        { "/media/u/SDSLOT", true }, // MMC/SD bus
        { "/mnt/boot0", false },
        { "/mnt/dock", true }, // behind a hot-plug port
        { "/var", false },
        { "/mnt/image", false },
        { "/mnt/ram", false },
        { "/mnt/zram", false },
        { "/mnt/nfs", false },
        { "/mnt/smb", false },
        { "/mnt/odd", false },
    };
    EXPECT_EQ(removable.size(), static_cast<qsizetype>(std::size(expected)));
    for (const auto& e : expected) {
        const QString mountPoint = QString::fromUtf8(e.mountPoint);
        // value() would return false for a missing key and hide it, so the test stops at the first
        // missing mount point.
        ASSERT_TRUE(removable.contains(mountPoint)) << e.mountPoint;
        EXPECT_EQ(removable.value(mountPoint), e.removable) << e.mountPoint;
    }
}

TEST(Volumes, NeverCountsTheSystemVolume)
{
    // A system started from a USB stick: its root and every other mount of the same volume are off
    // limits, its other partition is not.
    FakeVolumeTree tree;
    const QString usb = QStringLiteral("pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/host7/target7:0:0/7:0:0:0");
    tree.AddDevice(QStringLiteral("pci0000:00/0000:00:14.0/usb1"), QStringLiteral("usb"));
    tree.AddDevice(usb, QStringLiteral("scsi"));
    tree.AddDisk(usb + QStringLiteral("/block/sdb"), QStringLiteral("8:16"), "1");
    tree.AddPartition(usb + QStringLiteral("/block/sdb/sdb1"), QStringLiteral("8:17"));
    tree.AddPartition(usb + QStringLiteral("/block/sdb/sdb2"), QStringLiteral("8:18"));
    // / and /mnt/again share 8:18, so both are the system volume; /boot/efi is the other partition
    // of the same disk.
    tree.AddMount(QStringLiteral("8:18"), QStringLiteral("/"), QStringLiteral("ext4"), QStringLiteral("/dev/sdb2"));
    tree.AddMount(
        QStringLiteral("8:18"), QStringLiteral("/mnt/again"), QStringLiteral("ext4"), QStringLiteral("/dev/sdb2"));
    tree.AddMount(
        QStringLiteral("8:17"), QStringLiteral("/boot/efi"), QStringLiteral("vfat"), QStringLiteral("/dev/sdb1"));

    const std::optional<std::vector<Volume>> volumes = ListVolumes(tree.Sources());
    ASSERT_TRUE(volumes.has_value());
    const QHash<QString, bool> removable = RemovableByMountPoint(*volumes);
    // A default of true makes a missing entry fail rather than pass; the last check uses false for
    // the same reason.
    EXPECT_FALSE(removable.value(QStringLiteral("/"), true));
    EXPECT_FALSE(removable.value(QStringLiteral("/mnt/again"), true));
    EXPECT_TRUE(removable.value(QStringLiteral("/boot/efi"), false));
}

TEST(Volumes, SortedByMountPointWithOneEntryPerMountPoint)
{
    FakeVolumeTree tree;
    // Only sdb has a device; every other mount here is tmpfs or overlay.
    tree.AddDevice(QStringLiteral("usb1"), QStringLiteral("usb"));
    tree.AddDisk(QStringLiteral("usb1/block/sdb"), QStringLiteral("8:16"), "1");
    tree.AddMount(QStringLiteral("0:30"), QStringLiteral("/media/b"), QStringLiteral("tmpfs"), QStringLiteral("tmpfs"));
    tree.AddMount(
        QStringLiteral("0:31"), QStringLiteral("/media/a-b"), QStringLiteral("tmpfs"), QStringLiteral("tmpfs"));
    tree.AddMount(QStringLiteral("0:32"), QStringLiteral("/media/a"), QStringLiteral("tmpfs"), QStringLiteral("tmpfs"));
    tree.AddMount(QStringLiteral("0:33"), QStringLiteral("/"), QStringLiteral("overlay"), QStringLiteral("overlay"));
    // The mount point holds a space and ends in a backslash; both are escaped in the table and
    // must come back decoded.
    tree.AddMount(
        QStringLiteral("0:34"), QStringLiteral("/media/My Card\\"), QStringLiteral("tmpfs"), QStringLiteral("tmpfs"));
    // A card mounted and then covered by another mount: only the cover is visible.
    tree.AddMount(QStringLiteral("8:16"), QStringLiteral("/mnt/x"), QStringLiteral("vfat"), QStringLiteral("/dev/sdb"));
    // The later table line for a mount point is the mount on top, and one entry per point remains.
    tree.AddMount(QStringLiteral("0:35"), QStringLiteral("/mnt/x"), QStringLiteral("tmpfs"), QStringLiteral("tmpfs"));
    // Mounted the other way round, the card is on top.
    tree.AddMount(QStringLiteral("0:36"), QStringLiteral("/mnt/y"), QStringLiteral("tmpfs"), QStringLiteral("tmpfs"));
    tree.AddMount(QStringLiteral("8:16"), QStringLiteral("/mnt/y"), QStringLiteral("vfat"), QStringLiteral("/dev/sdb"));

    const std::optional<std::vector<Volume>> volumes = ListVolumes(tree.Sources());
    // Each root is the mount point plus one slash, with / left alone; M (77) sorts below a (97),
    // so ordering is by character value with no case folding.
    ASSERT_TRUE(volumes.has_value());
    // "/media/a" sorts before "/media/a-b" although "/media/a/" would not.
    EXPECT_EQ(Roots(*volumes),
        QStringList({ QStringLiteral("/"), QStringLiteral("/media/My Card\\/"), QStringLiteral("/media/a/"),
            QStringLiteral("/media/a-b/"), QStringLiteral("/media/b/"), QStringLiteral("/mnt/x/"),
            QStringLiteral("/mnt/y/") }));
    const QHash<QString, bool> removable = RemovableByMountPoint(*volumes);
    // Each flag follows the mount that came last for its point.
    EXPECT_FALSE(removable.value(QStringLiteral("/mnt/x")));
    EXPECT_TRUE(removable.value(QStringLiteral("/mnt/y")));
}

TEST(Volumes, NoListWithoutAMountTable)
{
    FakeVolumeTree tree;
    VolumeSources sources = tree.Sources();
    // A missing path and a folder both fail to read, and ListVolumes then returns no value rather
    // than an empty list.
    sources.mountInfoPath = tree.Path(QStringLiteral("missing"));
    EXPECT_FALSE(ListVolumes(sources).has_value());
    sources.mountInfoPath = tree.Path(QStringLiteral("sys")); // a folder
    EXPECT_FALSE(ListVolumes(sources).has_value());
}

TEST(Volumes, WithoutSysfsNothingIsRemovable)
{
    FakeVolumeTree tree;
    tree.AddMount(
        QStringLiteral("8:17"), QStringLiteral("/media/u/CARD"), QStringLiteral("vfat"), QStringLiteral("/dev/sdb1"));
    VolumeSources sources = tree.Sources();
    // Only sysfsRoot points nowhere; the table is read as before, so the card mount is listed but
    // not removable.
    sources.sysfsRoot = tree.Path(QStringLiteral("nowhere"));
    const std::optional<std::vector<Volume>> volumes = ListVolumes(sources);
    ASSERT_TRUE(volumes.has_value());
    ASSERT_EQ(volumes->size(), 1u);
    EXPECT_FALSE(volumes->front().removable);
}

TEST(Volumes, InjectedSourcesServeEveryListing)
{
    FakeVolumeTree tree;
    tree.AddMount(
        QStringLiteral("0:40"), QStringLiteral("/only/this"), QStringLiteral("tmpfs"), QStringLiteral("tmpfs"));
    // Sources are reset before the asserts, so a failing assert does not leave later tests reading
    // this tree.
    SetVolumeSources(tree.Sources());
    const std::optional<std::vector<Volume>> injected = ListVolumes();
    SetVolumeSources({});
    ASSERT_TRUE(injected.has_value());
    EXPECT_EQ(Roots(*injected), QStringList { QStringLiteral("/only/this/") });
    // After resetting with empty sources, the default mount table path is used again.
    EXPECT_EQ(GetVolumeSources().mountInfoPath, QStringLiteral("/proc/self/mountinfo"));
}

TEST(Volumes, ListsThisMachinesMounts)
{
    // Runs on the real machine, so only properties every listing has are checked.
    const std::optional<std::vector<Volume>> volumes = ListVolumes();
    ASSERT_TRUE(volumes.has_value());
    ASSERT_FALSE(volumes->empty());
    bool sawRoot = false;
    for (size_t i = 0; i < volumes->size(); ++i) {
        const Volume& volume = (*volumes)[i];
        EXPECT_TRUE(volume.root.endsWith(u'/')) << qPrintable(volume.root);
        if (i > 0) {
            // Strictly less, so no mount point appears twice and the order holds.
            EXPECT_LT((*volumes)[i - 1].mountPoint, volume.mountPoint);
        }
        if (volume.mountPoint == QStringLiteral("/")) {
            sawRoot = true;
            // Whatever the root is mounted from, it is never removable.
            EXPECT_FALSE(volume.removable);
        }
    }
    EXPECT_TRUE(sawRoot);
}
