/*
 * Parses the version reply with cJSON into a VersionReply. The text is encoded back to UTF-8 and
 * parsed, then checked for an object with a true or non-zero "success" and a "data" object. Each
 * string member of "data" is decoded back to a QString, and any rejection gives an empty reply.
 */
#include "server/versionreply.h"

#include "server/utf8text.h"

#include <cJSON.h>
#include <cmath>
#include <memory>

namespace {

struct JsonDelete {
    void operator()(cJSON* json) const noexcept { cJSON_Delete(json); }
};
using JsonDocument = std::unique_ptr<cJSON, JsonDelete>;

bool IsSuccess(const cJSON* success)
{
    if (cJSON_IsTrue(success))
        return true;
    // A number counts when its integer part is not zero: 0.5 truncates to 0 and fails, while -1.7
    // truncates to -1 and passes.
    return cJSON_IsNumber(success) && std::trunc(success->valuedouble) != 0.0;
}

std::optional<QString> StringMember(const cJSON* object, const char* name)
{
    const cJSON* member = cJSON_GetObjectItem(object, name);
    if (!cJSON_IsString(member))
        return std::nullopt;
    return DecodeUtf8(member->valuestring);
}

} // namespace

VersionReply ParseVersionReply(const QString& replyText)
{
    const QByteArray utf8 = replyText.toUtf8();
    // cJSON skips a leading byte-order mark, but the reply format allows none.
    if (utf8.startsWith("\xEF\xBB\xBF"))
        return {};
    // The unique_ptr frees the parsed tree on every return, the early ones below included.
    const JsonDocument document(cJSON_Parse(utf8.constData()));
    if (!cJSON_IsObject(document.get()) || !IsSuccess(cJSON_GetObjectItem(document.get(), "success")))
        return {};
    const cJSON* data = cJSON_GetObjectItem(document.get(), "data");
    if (!cJSON_IsObject(data))
        return {};
    return VersionReply {
        .version = StringMember(data, "version"),
        .verDate = StringMember(data, "verDate"),
        .verDesc = StringMember(data, "verDesc"),
        .ossPath = StringMember(data, "ossPath"),
    };
}
