#pragma once

#include <QString>
#include <optional>

// What one reply of the update server's version query supplies. A member is set only when the
// reply was accepted and carried that member as a string.
struct VersionReply {
    std::optional<QString> version;
    std::optional<QString> verDate;
    std::optional<QString> verDesc;
    std::optional<QString> ossPath;
};

// Reads the reply text of the version query: one JSON object (text after it is ignored) whose
// "success" is true or a number that is not 0 once truncated, and whose "data" object carries the
// string members "version", "verDate", "verDesc" and "ossPath". Member names match in any letter
// case, the first of equal names counting. A reply that is not accepted supplies nothing.
VersionReply ParseVersionReply(const QString& replyText);
