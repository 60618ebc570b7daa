#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <sys/types.h>

// Windows file attributes as the library reports a file on Linux: read-only, folder or archive,
// and the Unix extension bit with st_mode in the high 16 bits.
uint32_t AttributesFromMode(mode_t mode);

// The permission bits an unpacked entry whose current st_mode is `currentMode` gets from its
// stored attributes, or nothing when they call for no change. With the Unix extension only the
// stored 0777 bits count (never set-user-id, set-group-id or sticky); without it the read-only
// bit takes away a file's write permission. A folder keeps its owner's access so that the items
// inside it can still be written, and a stored symbolic link's mode is not applied to the plain
// file that stands for it.
std::optional<mode_t> PermissionsFromAttributes(uint32_t attributes, mode_t currentMode);

// Applies stored attributes to the entry `name` of an open folder, never through a symbolic
// link. A failure is ignored: cards with FAT file systems refuse most of this.
void ApplyAttributes(int folderFd, const QByteArray& name, uint32_t attributes);
