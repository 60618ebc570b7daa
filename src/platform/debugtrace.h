#pragma once

#include <QLoggingCategory>
#include <QString>

// The debug trace: developer diagnostics that users never see. Off unless enabled, for example
// with QT_LOGGING_RULES="zemplar.trace.debug=true".
Q_DECLARE_LOGGING_CATEGORY(zemplarTrace)

void DebugTrace(const QString& text);
