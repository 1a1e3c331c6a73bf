// The closure of a list of models under the objects' sub-level and allocated model links, one
// pass at a time, for the publishers that must reach every page a diagram links to.

#include "app/FormMDI.h"

#include "core/kfgModelScope.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"

bool TfrmMDI::FModelIsValueChain(AdoQuery* pQuery, const QString& pModelID)
{
    if (!pQuery || pModelID.isEmpty())
        return false;
    try {
        if (!kfgQueryOpen(pQuery, QStringLiteral("SELECT ModelType FROM dbModel WHERE ModelID=:ModelID"),
                          {{QStringLiteral("ModelID"), pModelID}}))
            return false;
        if (pQuery->RecordCount() != 1)
            return false;
        pQuery->First();
        const int type = pQuery->Fields(0)->AsInteger();
        pQuery->Close();
        return type == 10 || type == 231;
    } catch (const std::exception& error) {
        kfgLogError(QStringLiteral("TfrmMDI::FModelIsValueChain: ") + QString::fromUtf8(error.what()));
        return false;
    }
}

bool TfrmMDI::FCollectChildAllocModels(AdoQuery* pQuery, const QStringList& pInput, bool pProcessObjectsOnly,
                                       bool pValueChainOnly, QStringList& pNew, QStringList& pFound)
{
    // The pass itself is the scope's: it takes a sub-level model's own sub-models from the
    // repository, so models of projects the explorer has not loaded are reached too.
    QStringList input;
    for (const QString& id : pInput)
        if (!pValueChainOnly || FModelIsValueChain(pQuery, id))
            input << id;
    return kfgModelLinksExpand(pQuery, input, pProcessObjectsOnly, false, pNew, pFound);
}
