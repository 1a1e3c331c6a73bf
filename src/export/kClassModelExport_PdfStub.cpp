// Temporary stand-ins for the PDF writers until they are merged; removed with that merge.
#include "export/kClassModelExport.h"

bool kClassModelExport::FSaveBitmapAsPdf(const QImage*, const QString&, int, int)
{
    LastError = QStringLiteral("The PDF writer is not available");
    return false;
}

bool kClassModelExport::FSaveTiledPdf(const QString&, int, int)
{
    LastError = QStringLiteral("The PDF writer is not available");
    return false;
}
