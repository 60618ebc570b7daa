#include "card/sdversion.h"

#include "card/sdcard.h"
#include "platform/textcodec.h"

#include <QFile>

QString GetSdVersion()
{
    // The card root already ends with a separator; the doubled one names the same file.
    QFile file(GetSdCardPath() + QStringLiteral("/version.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("NULL");
    // A read error ends the line where reading stopped: the caller shows and compares what was read.
    QByteArray line = file.readLine();
    if (line.endsWith('\n')) {
        line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return FromSingleByteText(line);
}
