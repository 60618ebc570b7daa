/*
 * Writes trace text, without quotes, through a logging category whose debug level starts disabled.
 */
#include "platform/debugtrace.h"

Q_LOGGING_CATEGORY(zemplarTrace, "zemplar.trace", QtInfoMsg)

void DebugTrace(const QString& text)
{
    qCDebug(zemplarTrace).noquote() << text;
}
