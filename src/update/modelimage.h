#pragma once

#include <QString>

// Puts the chosen model's firmware image in place as "RUK.bin" in the card root. Model 0 keeps
// "RUK.bin" and deletes "TIV.bin"; model 1 renames "TIV.bin" over "RUK.bin" in one step, so a card
// without "TIV.bin" keeps its "RUK.bin"; any other model changes nothing. Failures are ignored.
void SwitchModelImage(const QString& cardRoot, int model);
