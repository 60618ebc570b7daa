#pragma once

#include <QMessageBox>

// A modal message box whose buttons read Yes, No and OK in English whatever the desktop's language.
// Returns the button pressed.
QMessageBox::StandardButton EnglishMessageBox(QWidget* owner, QMessageBox::Icon icon, const QString& title,
    const QString& text, QMessageBox::StandardButtons buttons);
