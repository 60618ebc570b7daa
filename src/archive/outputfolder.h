#pragma once

#include "archive/filedescriptor.h"

#include <QByteArray>
#include <QString>

// The folder that receives the unpacked items. Every path below it is walked one component at a
// time from an open descriptor, so nothing is created or written through a symbolic link that
// already stands in it.
class COutputFolder {
public:
    // Opens the folder, creating it and its missing parents first; an empty path is the current
    // folder.
    bool Open(const QString& path);

    // The folder that holds the item, with the missing folders on the way created; `name`
    // receives the item's last component (empty when the path has none). An invalid descriptor
    // when a component cannot be created or is not a real folder.
    CFileDescriptor OpenItemFolder(const QString& itemPath, QByteArray& name) const;

private:
    CFileDescriptor m_root;
};
