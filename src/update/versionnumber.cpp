#include "update/versionnumber.h"

#include <QByteArray>
#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <memory>
#include <type_traits>

namespace {

struct LocaleDeleter {
    void operator()(locale_t locale) const { freelocale(locale); }
};

// The "C" locale for reading numbers: the application's own locale may use a decimal comma.
locale_t NumericLocale()
{
    static const std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleDeleter> locale(
        newlocale(LC_NUMERIC_MASK, "C", nullptr));
    return locale.get();
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether text, after white space and sign, starts a decimal number. strtod would also take
// "inf", "nan" and hexadecimal numbers, which are no version numbers.
bool StartsDecimalNumber(const char* text)
{
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    if (*text == '+' || *text == '-')
        ++text;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return false;
    return IsDigit(text[0]) || (text[0] == '.' && IsDigit(text[1]));
}

} // namespace

float VersionNumber(const QString& version)
{
    const QByteArray number = version.mid(1).toLatin1();
    if (!StartsDecimalNumber(number.constData()))
        return 0.0f;
    const double value = strtod_l(number.constData(), nullptr, NumericLocale());
    // Beyond the float range, round as IEEE does: up to half a step above the largest float still
    // gives the largest float, from there on infinity.
    constexpr double largest = std::numeric_limits<float>::max();
    constexpr double roundsToInfinity = largest + 0x1p103;
    if (std::abs(value) > largest) {
        const float rounded = std::abs(value) >= roundsToInfinity ? std::numeric_limits<float>::infinity()
                                                                  : std::numeric_limits<float>::max();
        return value > 0 ? rounded : -rounded;
    }
    return static_cast<float>(value);
}

bool IsNewerVersion(const QString& latest, const QString& current)
{
    return VersionNumber(latest) > VersionNumber(current);
}
