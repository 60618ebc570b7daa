#pragma once

#include <QString>
#include <QStringList>

// Item paths inside an archive. Both '/' and '\' separate components.

// Whether the item stays inside the output folder: the path does not begin with a separator,
// carries no drive designator (a colon as its second character) and has no ".." component.
bool IsItemPathInside(const QString& path);

// The path's components, empty ones left out.
QStringList ItemPathComponents(const QString& path);
