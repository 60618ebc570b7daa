/*
 * Checks and splits archive item paths, treating '/' and '\' alike; the containment check rejects
 * rooted paths, drive designators and any '..' component.
 */
#include "archive/itempath.h"

#include <QRegularExpression>

namespace {

bool IsSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

QStringList SplitAtSeparators(const QString& path, Qt::SplitBehavior behavior)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    return path.split(separators, behavior);
}

} // namespace

bool IsItemPathInside(const QString& path)
{
    if (!path.isEmpty() && IsSeparator(path.front()))
        return false;
    // A colon in the second place marks a drive, as in "C:x", which is refused even without a
    // separator after it.
    if (path.size() >= 2 && path.at(1) == u':')
        return false;
    return !SplitAtSeparators(path, Qt::KeepEmptyParts).contains(QStringLiteral(".."));
}

QStringList ItemPathComponents(const QString& path)
{
    return SplitAtSeparators(path, Qt::SkipEmptyParts);
}
