/*
 * Builds the About box: a 32-pixel icon, the name and version, a one-line purpose and an OK button
 * that accepts. Positions and the box's size are given in dialog units and converted with the
 * box's own 9-point font, so the layout grows with that font, while the icon stays 32 pixels
 * square.
 */
#include "aboutdlg.h"

#include "dialogunits.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("关于 Zemplar"));
    QFont font = QApplication::font();
    font.setPointSize(9);
    setFont(font);
    const DialogUnits units(font);

    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/images/about-icon.png")).pixmap(32, 32));
    icon->setGeometry(units.X(14), units.Y(14), 32, 32);

    auto* name = new QLabel(QStringLiteral("Zemplar，1.0 版"), this);
    name->setGeometry(units.ToPixels({ 42, 14, 114, 8 }));
    auto* purpose = new QLabel(QStringLiteral("SD card updater for the RUK TPMS tool"), this);
    purpose->setGeometry(units.ToPixels({ 42, 26, 114, 8 }));

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setGeometry(units.ToPixels({ 113, 41, 50, 14 }));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(units.X(170), units.Y(62));
}
