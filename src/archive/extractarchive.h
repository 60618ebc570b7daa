#pragma once

#include <QString>
#include <functional>

class MessageWindow;

// Unpacks every item of the 7z package into the output folder through the 7-Zip library, with a
// line per item on standard output and WM_EXTRACT_PROGRESS and WM_EXTRACT_FILE sent to the window
// (which may be null) for each item. 1 when every item came out whole, else 0; files already
// written stay.
int ExtractArchive(QString archivePath, QString outputFolder, MessageWindow* window);

// Tests the package without writing anything: 1 when every item decodes whole and every item
// path would be accepted by ExtractArchive, else 0. `progress` (may be empty) hears the share of
// items checked, 0 to 100, when it changes.
int CheckArchive(QString archivePath, const std::function<void(unsigned percent)>& progress);
