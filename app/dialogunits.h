#pragma once

#include <QFont>
#include <QRect>

// Converts dialog-template units to pixels the way Windows does for a dialog font: a horizontal
// unit is a quarter of the average width of the letters A-Z and a-z, a vertical unit an eighth of
// the font's height. Each coordinate and size is converted on its own, rounded to the nearest pixel.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    int BaseX() const { return m_nBaseX; }
    int BaseY() const { return m_nBaseY; }
    int X(int units) const;
    int Y(int units) const;
    QRect ToPixels(const QRect& units) const;

private:
    int m_nBaseX;
    int m_nBaseY;
};
