#include "zemplarapp.h"

#include "zemplardlg.h"

#include "card/sdcard.h"
#include "server/serversettings.h"

#include <QCommandLineParser>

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
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Updates the SD card of the RUK TPMS tool."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption server(
        QStringLiteral("server"), QStringLiteral("Update server base URL."), QStringLiteral("URL"));
    const QCommandLineOption card(QStringLiteral("card"),
        QStringLiteral("Folder to use as the SD card instead of the removable drives; may be repeated."),
        QStringLiteral("DIR"));
    parser.addOptions({ server, card });
    parser.process(*this);
    if (parser.isSet(server)) {
        SetUpdateServerUrl(parser.value(server));
    }
    SetCardFolders(parser.values(card));

    CZemplarDlg dlg;
    dlg.OnInitDialog();
    // Ending with OK or Cancel is the same: the program ends.
    dlg.exec();
    return 0;
}
