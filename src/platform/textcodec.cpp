/*
 * Converts between QString and byte text through the locale's 8-bit encoding, Qt's file-name
 * encoding and Latin-1.
 */
#include "platform/textcodec.h"

#include <QFile>

QByteArray ToNarrowText(const QString& text)
{
    return text.toLocal8Bit();
}

QString FromNarrowText(const QByteArray& bytes)
{
    return QString::fromLocal8Bit(bytes);
}

QByteArray ToConsoleText(const QString& text)
{
    QString printable;
    printable.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A matched surrogate pair is copied whole and both halves are consumed; a half without
        // its partner becomes '_' because the locale's encoding cannot represent it.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            printable.append(c);
            printable.append(text.at(++i));
        } else if (c.isSurrogate()) {
            printable.append(u'_');
        } else {
            printable.append(c);
        }
    }
    return printable.toLocal8Bit();
}

QByteArray ToFileName(const QString& path)
{
    return QFile::encodeName(path);
}

QString FromSingleByteText(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}
