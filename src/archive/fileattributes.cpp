/*
 * Converts between POSIX modes and the library's attribute word in both directions, and applies a
 * stored word to an unpacked entry without following symbolic links.
 */
#include "archive/fileattributes.h"

#include "archive/sevenzipabi.h"

#include <fcntl.h>
#include <sys/stat.h>

uint32_t AttributesFromMode(mode_t mode)
{
    uint32_t attributes = S_ISDIR(mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if ((mode & S_IWUSR) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    // A 0644 regular file puts 0100644 into the high half, so the result is ARCHIVE |
    // UNIX_EXTENSION | 0x81A40000.
    return attributes | FILE_ATTRIBUTE_UNIX_EXTENSION | (uint32_t(mode & 0xFFFF) << 16);
}

std::optional<mode_t> PermissionsFromAttributes(uint32_t attributes, mode_t currentMode)
{
    if (S_ISLNK(currentMode))
        return std::nullopt;
    if (attributes & FILE_ATTRIBUTE_UNIX_EXTENSION) {
        const mode_t stored = mode_t(attributes >> 16);
        if (S_ISLNK(stored))
            return std::nullopt;
        mode_t permissions = stored & 0777;
        // A stored 0555 folder becomes 0755, so its owner can still create the items below it.
        if (S_ISDIR(currentMode))
            permissions |= S_IRWXU;
        return permissions;
    }
    if (S_ISDIR(currentMode) || (attributes & FILE_ATTRIBUTE_READONLY) == 0)
        return std::nullopt;
    // Without the extension, a read-only file at 0644 becomes 0444.
    return currentMode & 0777 & ~mode_t(0222);
}

void ApplyAttributes(int folderFd, const QByteArray& name, uint32_t attributes)
{
    struct stat info { };
    // AT_SYMLINK_NOFOLLOW examines the entry itself, so a link is seen as a link, and
    // PermissionsFromAttributes then leaves it alone.
    if (::fstatat(folderFd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (const auto permissions = PermissionsFromAttributes(attributes, info.st_mode))
        ::fchmodat(folderFd, name.constData(), *permissions, AT_SYMLINK_NOFOLLOW);
}
