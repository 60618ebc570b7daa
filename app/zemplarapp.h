#pragma once

#include <QApplication>

// The window program: runs the main window modally.
class CZemplarApp : public QApplication {
    Q_OBJECT

public:
    CZemplarApp(int& argc, char** argv);

    // Returns the program's exit code once the window has closed.
    int InitInstance();
};
