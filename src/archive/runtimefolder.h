#pragma once

#include "archive/filedescriptor.h"

#include <QString>

// The private per-user folder that takes the tool payloads, so that no other local user can
// plant code where the library is loaded from: $XDG_RUNTIME_DIR/zemplar, else
// $TMPDIR (or /tmp) followed by /zemplar-<uid>.
QString RuntimeFolderPath();

// Opens the folder, creating it with mode 0700 when missing. Refused (an invalid descriptor)
// unless it is a real folder, not a symbolic link, owned by this user and with mode 0700.
CFileDescriptor OpenRuntimeFolder(const QString& path);
