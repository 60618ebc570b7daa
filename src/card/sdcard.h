#pragma once

#include <QString>
#include <QStringList>

// Finding the tool's SD card and telling its model. A card is a removable volume, or one of the
// folders named with SetCardFolders, whose root holds an entry named "data".

// Looks for a card; on success strPath and the card path both receive its root (ending with "/").
// A failed search changes neither.
bool FindSdCard(QString& strPath);

// Reads the identity file "sn.sim" under strPath: "H61WXA" gives 0, "H61MPL" gives 1. False when the
// file cannot be opened; nModel is written only when a code is found.
bool GetSdModel(const QString& strPath, int& nModel);

// The root of the card found last, empty until the first successful search.
QString GetSdCardPath();

// When non-empty, these folders are the only candidates, in the order given; an empty list returns
// to the mounted removable volumes.
void SetCardFolders(const QStringList& folders);
