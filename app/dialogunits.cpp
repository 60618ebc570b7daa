#include "dialogunits.h"

#include <QFontMetrics>
#include <QString>

namespace {

// a x b / c rounded half away from zero, as the Windows MulDiv.
int MulDiv(int a, int b, int c)
{
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

} // namespace

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int letters
        = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The average over 52 letters, rounded.
    m_nBaseX = (letters / 26 + 1) / 2;
    m_nBaseY = metrics.height();
}

int DialogUnits::X(int units) const
{
    return MulDiv(units, m_nBaseX, 4);
}

int DialogUnits::Y(int units) const
{
    return MulDiv(units, m_nBaseY, 8);
}

QRect DialogUnits::ToPixels(const QRect& units) const
{
    return { X(units.x()), Y(units.y()), X(units.width()), Y(units.height()) };
}
