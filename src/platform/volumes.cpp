#include "platform/volumes.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <algorithm>
#include <mutex>

namespace {

std::mutex g_sourcesMutex;
VolumeSources g_sources;

bool IsOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

bool ParseDeviceNumber(const QByteArray& field, MountEntry& entry)
{
    const QList<QByteArray> parts = field.split(':');
    if (parts.size() != 2)
        return false;
    bool majorOk = false;
    bool minorOk = false;
    entry.major = parts[0].toUInt(&majorOk);
    entry.minor = parts[1].toUInt(&minorOk);
    return majorOk && minorOk;
}

// Fields: id, parent id, major:minor, root, mount point, options, optional fields, "-", file system
// type, source, super options.
std::optional<MountEntry> ParseMountInfoLine(const QByteArray& line)
{
    const QList<QByteArray> fields = line.split(' ');
    const qsizetype separator = fields.indexOf("-", 6);
    if (separator < 0 || fields.size() < separator + 3)
        return std::nullopt;
    MountEntry entry;
    if (!ParseDeviceNumber(fields[2], entry))
        return std::nullopt;
    entry.root = DecodeMountField(fields[3]);
    entry.mountPoint = DecodeMountField(fields[4]);
    entry.fsType = DecodeMountField(fields[separator + 1]);
    entry.source = DecodeMountField(fields[separator + 2]);
    return entry;
}

QByteArray ReadAttribute(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(4096).trimmed();
}

QString ParentDir(const QString& dir)
{
    return QFileInfo(dir).path();
}

bool IsOnBus(const QString& deviceDir, const QString& bus)
{
    const QFileInfo subsystem(deviceDir + QStringLiteral("/subsystem"));
    return subsystem.isSymLink() && subsystem.symLinkTarget().endsWith(QStringLiteral("/bus/") + bus);
}

// The sysfs folder of the block device behind a mount, links resolved; empty for pseudo and network
// file systems, which have none.
QString BlockDeviceDir(const QString& sysfsRoot, const QString& devicesRoot, const MountEntry& entry)
{
    QString dir = QFileInfo(sysfsRoot + QStringLiteral("/dev/block/%1:%2").arg(entry.major).arg(entry.minor))
                      .canonicalFilePath();
    if (dir.isEmpty() && entry.source.startsWith("/dev/")) {
        // File systems in user space (fuseblk) and btrfs show a device number of their own; their
        // source still names the device.
        const QString name = QFile::decodeName(entry.source.mid(entry.source.lastIndexOf('/') + 1));
        dir = QFileInfo(sysfsRoot + QStringLiteral("/class/block/") + name).canonicalFilePath();
    }
    return dir.startsWith(devicesRoot + u'/') ? dir : QString();
}

// Card readers and other removable media: marked removable themselves, or attached through a USB or
// MMC/SD bus or a hot-plug port. Built-in SD slots (mmcblkN) say removable 0 and count through the bus.
bool IsRemovableDisk(const QString& devicesRoot, const QString& diskDir)
{
    static const QRegularExpression neverRemovable(QStringLiteral("^(mmcblk\\d+boot\\d+|sr\\d+)$"));
    if (diskDir.startsWith(devicesRoot + QStringLiteral("/virtual/")))
        return false; // loop, RAM, zram, device-mapper and the like
    if (neverRemovable.match(QFileInfo(diskDir).fileName()).hasMatch())
        return false; // eMMC boot partitions, optical drives
    if (ReadAttribute(diskDir + QStringLiteral("/removable")) == "1")
        return true;
    for (QString dir = ParentDir(diskDir); dir.startsWith(devicesRoot + u'/'); dir = ParentDir(dir)) {
        if (IsOnBus(dir, QStringLiteral("usb")) || IsOnBus(dir, QStringLiteral("mmc")))
            return true;
        if (ReadAttribute(dir + QStringLiteral("/removable")) == "removable")
            return true;
    }
    return false;
}

} // namespace

QByteArray DecodeMountField(const QByteArray& field)
{
    QByteArray decoded;
    decoded.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && IsOctalDigit(field[i + 1]) && IsOctalDigit(field[i + 2])
            && IsOctalDigit(field[i + 3])) {
            const int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            if (value <= 0xFF) {
                decoded.append(static_cast<char>(value));
                i += 3;
                continue;
            }
        }
        decoded.append(field[i]);
    }
    return decoded;
}

std::vector<MountEntry> ParseMountInfo(const QByteArray& text)
{
    std::vector<MountEntry> entries;
    for (const QByteArray& line : text.split('\n')) {
        if (std::optional<MountEntry> entry = ParseMountInfoLine(line))
            entries.push_back(*std::move(entry));
    }
    return entries;
}

void SetVolumeSources(const VolumeSources& sources)
{
    const std::lock_guard lock(g_sourcesMutex);
    g_sources = sources;
}

VolumeSources GetVolumeSources()
{
    const std::lock_guard lock(g_sourcesMutex);
    return g_sources;
}

std::optional<std::vector<Volume>> ListVolumes()
{
    return ListVolumes(GetVolumeSources());
}

std::optional<std::vector<Volume>> ListVolumes(const VolumeSources& sources)
{
    QFile table(sources.mountInfoPath);
    if (!table.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = table.readAll();
    if (table.error() != QFileDevice::NoError)
        return std::nullopt;
    const std::vector<MountEntry> entries = ParseMountInfo(text);

    const QString devicesRoot = QFileInfo(sources.sysfsRoot + QStringLiteral("/devices")).canonicalFilePath();
    // The volume holding "/" is never a card; the last mount on "/" is the one in use.
    QString systemDevice;
    for (const MountEntry& entry : entries) {
        if (entry.mountPoint == "/")
            systemDevice = BlockDeviceDir(sources.sysfsRoot, devicesRoot, entry);
    }

    std::vector<Volume> volumes;
    volumes.reserve(entries.size());
    for (const MountEntry& entry : entries) {
        Volume volume;
        volume.mountPoint = QFile::decodeName(entry.mountPoint);
        volume.root = volume.mountPoint.endsWith(u'/') ? volume.mountPoint : volume.mountPoint + u'/';
        // A bind mount of a folder shows part of a volume, not its root.
        if (entry.root == "/" && !devicesRoot.isEmpty()) {
            const QString deviceDir = BlockDeviceDir(sources.sysfsRoot, devicesRoot, entry);
            const QString diskDir
                = QFileInfo::exists(deviceDir + QStringLiteral("/partition")) ? ParentDir(deviceDir) : deviceDir;
            volume.removable
                = !deviceDir.isEmpty() && deviceDir != systemDevice && IsRemovableDisk(devicesRoot, diskDir);
        }
        volumes.push_back(std::move(volume));
    }

    std::stable_sort(
        volumes.begin(), volumes.end(), [](const Volume& a, const Volume& b) { return a.mountPoint < b.mountPoint; });
    // Of several mounts on one mount point only the last one mounted is visible.
    std::vector<Volume> visible;
    for (size_t i = 0; i < volumes.size(); ++i) {
        if (i + 1 == volumes.size() || volumes[i + 1].mountPoint != volumes[i].mountPoint)
            visible.push_back(std::move(volumes[i]));
    }
    return visible;
}
