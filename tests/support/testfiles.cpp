/*
 * Writes and reads the tests' own files and builds 7z packages. MakeSevenZipPackage stages the
 * given files in a temporary folder through WriteTestFile, which also creates each item's folders,
 * then runs the 7zz tool there.
 */
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

bool WriteTestFile(const QString& path, const QByteArray& content)
{
    // The result of mkpath is not checked, because a folder that cannot be made already shows up
    // as a failed open below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QByteArray ReadTestFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QByteArray MakeSevenZipPackage(const QMap<QString, QByteArray>& files, const QStringList& options)
{
    QTemporaryDir staging;
    QStringList items;
    for (auto file = files.begin(); file != files.end(); ++file) {
        // Items that climb out of the staging folder ("x/../../evil.txt") come from a folder beside it.
        if (!WriteTestFile(QDir::cleanPath(staging.filePath(QStringLiteral("in/") + file.key())), file.value()))
            return {};
        // For "x/../../evil.txt" the cleaned path puts the file at staging/evil.txt, beside "in".
        // Making "in/x" too lets 7zz resolve x/../../evil.txt from its working folder "in".
        if (file.key().contains(QStringLiteral("/../")))
            QDir(staging.path()).mkpath(QStringLiteral("in/") + file.key().section(u'/', 0, 0));
        items.append(file.key());
    }
    const QString package = staging.filePath(QStringLiteral("package.7z"));
    QProcess sevenZip;
    sevenZip.setWorkingDirectory(staging.filePath(QStringLiteral("in")));
    // -spf keeps the paths as given, ".." included; other paths are stored the same either way.
    sevenZip.start(QStringLiteral("7zz"),
        QStringList { QStringLiteral("a"), QStringLiteral("-bd"), QStringLiteral("-spf") } + options
            + QStringList { package } + items);
    // waitForFinished(-1) waits with no time limit. A tool that cannot start or that exits with a
    // nonzero code yields an empty package.
    if (!sevenZip.waitForFinished(-1) || sevenZip.exitCode() != 0)
        return {};
    QFile file(package);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
