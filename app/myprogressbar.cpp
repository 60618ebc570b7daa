/*
 * Draws the upgrade's progress from the bar's own range and position. SetPos works out the filled
 * width in whole pixels and repaints at once only when that width changes. paintEvent draws the
 * border, the filled and unfilled parts and the caption. SetRange resets the stored width to 0
 * without painting.
 */
#include "myprogressbar.h"

#include <QPainter>
#include <algorithm>

CMyProgressBar::CMyProgressBar(QWidget* parent)
    : QProgressBar(parent)
{
    // A one-pixel border around the drawing area, like a bordered control.
    setContentsMargins(1, 1, 1, 1);
}

void CMyProgressBar::SetRange(int32_t lower, int32_t upper)
{
    m_nUpper = upper;
    m_nLower = lower;
    m_nPos = lower;
    m_nFilledWidth = 0;
}

int32_t CMyProgressBar::SetPos(int32_t pos)
{
    const int32_t previous = m_nPos;
    m_nPos = pos;
    // Truncated, not rounded: a 150-pixel area at 37 of 0..100 gives 55 pixels, not 56.
    const auto width = static_cast<int32_t>(ClientRect().width() * Ratio());
    if (width != m_nFilledWidth) {
        m_nFilledWidth = width;
        repaint();
    }
    return previous;
}

void CMyProgressBar::SetText(const QString& text)
{
    m_strCaption = text;
    update();
}

QString CMyProgressBar::Caption() const
{
    // The percentage is truncated, so 999 of 0..1000 shows 99%.
    return QString::asprintf("%ls(%d%%)", qUtf16Printable(m_strCaption), static_cast<int>(Ratio() * 100.0));
}

bool CMyProgressBar::ShowsCaption() const
{
    return !m_strCaption.isEmpty() || m_nPos != 0;
}

double CMyProgressBar::Ratio() const
{
    return static_cast<double>(m_nPos - m_nLower) / static_cast<double>(m_nUpper - m_nLower);
}

void CMyProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Shadow));
    // The rectangle is shrunk by one pixel because drawRect's outline reaches one pixel past its
    // width and height.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (m_nLower >= m_nUpper) {
        return;
    }
    const QRect clientRect = ClientRect();
    QRect leftRect = clientRect;
    QRect rightRect = clientRect;
    const double ratio = Ratio();
    // A position outside the range is not clamped: the parts are clipped to the drawing area.
    painter.setClipRect(clientRect);
    leftRect.setWidth(static_cast<int>(leftRect.width() * ratio));
    if (leftRect.width() > 0) {
        painter.fillRect(leftRect, m_crBar);
    }
    // A position below the range makes the filled width negative, so the unfilled part starts at
    // the area's left edge. A position above the range starts it past the area, and it is skipped.
    rightRect.setLeft(leftRect.left() + std::max(leftRect.width(), 0));
    if (rightRect.width() > 0) {
        painter.fillRect(rightRect, m_crBackground);
    }
    if (ShowsCaption()) {
        painter.setPen(m_crText);
        painter.drawText(clientRect, Qt::AlignCenter | Qt::TextSingleLine, Caption());
    }
}
