/*
 * Writes the three-line update record into the card root through QFile.
 */
#include "update/updaterecord.h"

#include <QDate>
#include <QFile>

void WriteUpdateRecord(const QString& cardRoot, const QString& version, const QString& releaseDate)
{
    QFile record(cardRoot + QStringLiteral("Update.log"));
    // Truncate empties an existing record on open, so a failed write leaves a shorter file rather
    // than the old one.
    if (!record.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    const QString lines[] = {
        QStringLiteral("VERSION=") + version + QStringLiteral("\r\n"),
        QStringLiteral("RELEASE=") + releaseDate + QStringLiteral("\r\n"),
        QStringLiteral("UPDATE=") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))
            + QStringLiteral("\r\n"),
    };
    for (const QString& line : lines) {
        const QByteArray bytes = line.toUtf8();
        // A short write stops the loop, and the lines already written stay in the file.
        if (record.write(bytes) != bytes.size())
            break;
    }
    record.flush();
    record.close();
}
