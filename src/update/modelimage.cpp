/*
 * Leaves the chosen model's firmware image as RUK.bin in the card root.
 */
#include "update/modelimage.h"

#include "platform/textcodec.h"

#include <cstdio>

void SwitchModelImage(const QString& cardRoot, int model)
{
    // cardRoot is joined as given, so it has to end in a path separator.
    const QByteArray rukImage = ToFileName(cardRoot + QStringLiteral("RUK.bin"));
    const QByteArray tivImage = ToFileName(cardRoot + QStringLiteral("TIV.bin"));
    if (model == 0)
        std::remove(tivImage.constData());
    else if (model == 1)
        std::rename(tivImage.constData(), rukImage.constData());
}
