#pragma once

// A new empty BPMN model in group G1 of a bench repository (BenchModelWorld.h), opened in a
// window of its own that the services take as the open model.
#include "core/kClassMainServices.h"
#include "editor/TfrmModel.h"
#include "editor/kClassModelLoader.h"
#include "repository/kfgRecords.h"

#include <memory>

inline std::unique_ptr<TfrmModel> benchOpenEmptyModel(kClassMainServices& pServices, const QString& pModelID)
{
    if (!kfgInsertModel(&pServices.qryMain, pModelID, QStringLiteral("G1"), QStringLiteral("0"), pModelID, 150, 1, QString(),
                        QStringLiteral("bench"), QStringLiteral("pc")))
        return nullptr;
    kClassModelLoader loader;
    std::unique_ptr<TfrmModel> window(loader.FModelCreate(pModelID, false));
    pServices.pModelWindow = window.get();
    return window;
}
