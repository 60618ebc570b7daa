#pragma once

#include "platform/volumes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A mount table and a sysfs tree in a temporary folder, laid out as the kernel shows them: devices
// below sys/devices, bus membership as a "subsystem" link, block devices linked from sys/dev/block
// (by number) and sys/class/block (by name).
class FakeVolumeTree {
public:
    FakeVolumeTree()
    {
        EXPECT_TRUE(m_dir.isValid());
        for (const char* folder : { "sys/devices", "sys/dev/block", "sys/class/block", "sys/bus/usb", "sys/bus/mmc",
                 "sys/bus/pci", "sys/bus/scsi", "sys/bus/virtio" })
            EXPECT_TRUE(QDir(m_dir.path()).mkpath(QString::fromLatin1(folder)));
        WriteMountTable();
    }

    VolumeSources Sources() const { return { m_dir.path() + QStringLiteral("/mountinfo"), SysPath() }; }
    QString Path(const QString& relative) const { return m_dir.path() + u'/' + relative; }

    // A device folder below sys/devices; bus is "usb", "mmc", "pci", ... or empty for a class device.
    void AddDevice(const QString& devicePath, const QString& bus = {})
    {
        const QString dir = DevicePath(devicePath);
        EXPECT_TRUE(QDir().mkpath(dir));
        if (!bus.isEmpty()) {
            EXPECT_TRUE(QFile::link(SysPath() + QStringLiteral("/bus/") + bus, dir + QStringLiteral("/subsystem")));
        }
    }

    void SetAttribute(const QString& devicePath, const QString& name, const QByteArray& value)
    {
        QFile file(DevicePath(devicePath) + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(value + '\n');
    }

    // A whole disk numbered "major:minor", with its "removable" attribute.
    void AddDisk(const QString& devicePath, const QString& number, const QByteArray& removable)
    {
        AddBlockDevice(devicePath, number);
        SetAttribute(devicePath, QStringLiteral("removable"), removable);
    }

    void AddPartition(const QString& devicePath, const QString& number)
    {
        AddBlockDevice(devicePath, number);
        SetAttribute(devicePath, QStringLiteral("partition"), "1");
    }

    // One line of the mount table; the mount point is escaped as the kernel does.
    void AddMount(const QString& number, const QString& mountPoint, const QString& fsType, const QString& source,
        const QByteArray& root = "/")
    {
        m_table += QByteArray::number(++m_lastId) + " 1 " + number.toLatin1() + ' ' + root + ' '
            + Escape(QFile::encodeName(mountPoint)) + " rw,relatime shared:1 - " + fsType.toLatin1() + ' '
            + QFile::encodeName(source) + " rw\n";
        WriteMountTable();
    }

    static QByteArray Escape(const QByteArray& field)
    {
        QByteArray escaped;
        for (const char c : field) {
            if (c == ' ' || c == '\t' || c == '\n' || c == '\\')
                escaped += '\\' + QByteArray::number(static_cast<unsigned char>(c), 8).rightJustified(3, '0');
            else
                escaped += c;
        }
        return escaped;
    }

private:
    void AddBlockDevice(const QString& devicePath, const QString& number)
    {
        AddDevice(devicePath);
        const QString dir = DevicePath(devicePath);
        EXPECT_TRUE(QFile::link(dir, SysPath() + QStringLiteral("/dev/block/") + number));
        EXPECT_TRUE(QFile::link(dir, SysPath() + QStringLiteral("/class/block/") + QDir(dir).dirName()));
        SetAttribute(devicePath, QStringLiteral("dev"), number.toLatin1());
    }

    QString SysPath() const { return m_dir.path() + QStringLiteral("/sys"); }
    QString DevicePath(const QString& devicePath) const { return SysPath() + QStringLiteral("/devices/") + devicePath; }

    void WriteMountTable()
    {
        QFile file(Sources().mountInfoPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(m_table);
    }

    QTemporaryDir m_dir;
    QByteArray m_table;
    int m_lastId = 20;
};
