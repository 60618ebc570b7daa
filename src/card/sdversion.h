#pragma once

#include <QString>

// The first line of the card's version.txt, each byte taken as the character of the same value;
// "NULL" when the file cannot be opened.
QString GetSdVersion();
