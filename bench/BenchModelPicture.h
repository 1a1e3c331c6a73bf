#pragma once

// The main window's model picture, without its window: what the export dialogs and the manual
// editions ask the main window for, rendered by the model export into the folder they name.
#include "export/kClassModelExpoAgent.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoQuery.h"

#include <QImage>
#include <QList>
#include <QString>

#include <functional>

using BenchModelPicture = std::function<bool(AdoQuery*, const QString&, const QString&, const QString&, const QString&, int)>;

// The picture of a model as pName + pExtension in pFolder, drawn with the methodology and the icon
// lists given (which outlive the function).
inline BenchModelPicture benchModelPicture(const kClassMethodology* pMethodology, const QList<QImage>* pIcons,
                                           const QList<QImage>* pStatuses)
{
    return [pMethodology, pIcons, pStatuses](AdoQuery* pQuery, const QString& pModelID, const QString& pFolder,
                                             const QString& pName, const QString& pExtension, int pZoom) {
        kClassModelExpoAgent agent;
        return agent.cPrepareClass(pQuery, pMethodology, pIcons, pStatuses) && agent.cPrepareDirectory(pFolder, false)
               && agent.cExportModelToFile(pModelID, pName + pExtension, pZoom);
    };
}
