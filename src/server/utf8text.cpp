/*
 * Decodes bytes as UTF-8 in one stateless call; a leading byte-order mark stays in the text.
 */
#include "server/utf8text.h"

#include <QStringDecoder>

QString DecodeUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(
        QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}
