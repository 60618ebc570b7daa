#include "zemplarapp.h"

#include "zemplardlg.h"

CZemplarApp::CZemplarApp(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("zemplar"));
    setApplicationDisplayName(QStringLiteral("Zemplar"));
    setApplicationVersion(QStringLiteral("1.0"));
    setDesktopFileName(QStringLiteral("zemplar"));
}

int CZemplarApp::InitInstance()
{
    CZemplarDlg dlg;
    dlg.OnInitDialog();
    // Ending with OK or Cancel is the same: the program ends.
    dlg.exec();
    return 0;
}
