#pragma once

#include <QByteArrayView>
#include <QString>

// Decodes UTF-8 text as it stands: a leading byte-order mark stays in the text as U+FEFF (Qt's
// plain conversion would drop it) and malformed bytes become U+FFFD.
QString DecodeUtf8(QByteArrayView bytes);
