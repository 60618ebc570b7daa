#pragma once

#include <QByteArray>
#include <QString>

// Text conversions. The narrow ("ANSI") and console ("OEM") code pages of the original both map to
// the locale's encoding, UTF-8 on our machines. No conversion has a length limit.

// Text for byte-oriented interfaces in the locale's encoding.
QByteArray ToNarrowText(const QString& text);
QString FromNarrowText(const QByteArray& bytes);

// Text for the terminal: what cannot be encoded (a lone surrogate) becomes '_'.
QByteArray ToConsoleText(const QString& text);

// A path as the bytes the system sees, through Qt's file-name encoding.
QByteArray ToFileName(const QString& path);

// Each byte becomes the character of the same value (Latin-1).
QString FromSingleByteText(const QByteArray& bytes);
