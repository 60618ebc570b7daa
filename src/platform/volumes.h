#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// The "drives" of a Linux machine: its mounted volumes, read from the mount table, and which of them
// are removable media (card readers, USB sticks).

// Where the listing looks. Tests point these at a fake mount table and a fake sysfs tree.
struct VolumeSources {
    QString mountInfoPath = QStringLiteral("/proc/self/mountinfo");
    QString sysfsRoot = QStringLiteral("/sys");
};

// One line of the mount table, its fields decoded to the bytes they stand for.
struct MountEntry {
    unsigned major = 0;
    unsigned minor = 0;
    QByteArray root; // the part of the file system mounted here, "/" for the whole volume
    QByteArray mountPoint;
    QByteArray fsType;
    QByteArray source; // for example /dev/sdb1; what a network or pseudo file system names itself
};

struct Volume {
    QString mountPoint;
    QString root; // the mount point followed by "/"
    bool removable = false;
};

// Undoes the mount table's octal escapes ("\040" for a space, "\134" for a backslash).
QByteArray DecodeMountField(const QByteArray& field);

// The entries of a mountinfo text in their order; malformed lines are left out.
std::vector<MountEntry> ParseMountInfo(const QByteArray& text);

// The sources every later ListVolumes() uses; a default-constructed value returns to the system's own.
void SetVolumeSources(const VolumeSources& sources);
VolumeSources GetVolumeSources();

// The mounted volumes sorted by mount point, one per mount point (the one on top). Nothing when the
// mount table cannot be read whole.
std::optional<std::vector<Volume>> ListVolumes();
std::optional<std::vector<Volume>> ListVolumes(const VolumeSources& sources);
