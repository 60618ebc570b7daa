/*
 * Relabels the Yes, No and OK buttons in English before running the box modally. box.button gives
 * null for a button that was not requested, and such buttons are skipped. The & gives Alt+Y and
 * Alt+N.
 */
#include "englishmessagebox.h"

#include <QAbstractButton>
#include <array>
#include <utility>

QMessageBox::StandardButton EnglishMessageBox(QWidget* owner, QMessageBox::Icon icon, const QString& title,
    const QString& text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, title, text, buttons, owner);
    static const std::array<std::pair<QMessageBox::StandardButton, const char*>, 3> texts { {
        { QMessageBox::Yes, "&Yes" },
        { QMessageBox::No, "&No" },
        { QMessageBox::Ok, "OK" },
    } };
    for (const auto& [button, label] : texts) {
        if (QAbstractButton* widget = box.button(button)) {
            widget->setText(QString::fromLatin1(label));
        }
    }
    // exec returns the value of the standard button that was pressed.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
