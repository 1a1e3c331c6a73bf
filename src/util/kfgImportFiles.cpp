#include "util/kfgImportFiles.h"

QString kfgFileTooLargeText(qint64 pMaxBytes)
{
    return QStringLiteral("El archivo supera el tamaño máximo de %1 MB.").arg(pMaxBytes / (1024 * 1024));
}
