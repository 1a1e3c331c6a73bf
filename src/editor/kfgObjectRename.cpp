/*
 * Carries the rename of an object definition from the question to the screen. A dialog asks first,
 * collects the models that follow the name, writes them in its own transaction and shows them once
 * the write is done. Around the write, the connection's count of waits given up is taken before
 * and compared after, so that the failure message can name the real cause.
 */
#include "editor/kfgObjectRename.h"

#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "editor/kfgConnectionLost.h"
#include "explorer/kClassExplorerServices.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/kCanvas.h"
#include "repository/kfgRecords.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QImage>
#include <QPainter>
#include <QTreeWidgetItem>

QString kfgObjSaveFailedText()
{
    // A save the user gave up in its wait wrote nothing since he cancelled it: so says its box.
    if (AdoConnection::cCommandGivenUp())
        return kfgSaveGivenUpText();
    return QString::fromUtf8(" GRABACIÓN DEL PROCESO \r\n \r\n Sistema no puede \r\n \r\n grabar las modificaciones ");
}

quint64 kfgObjSaveGivenUp(const AdoQuery* pQuery)
{
    const AdoConnection* connection = pQuery ? pQuery->Connection() : nullptr;
    return connection ? connection->FWritersBusyCount() : 0;
}

QString kfgObjSaveFailedText(const AdoQuery* pQuery, quint64 pGivenUp, const AdoError* pRefusal)
{
    const AdoConnection* connection = pQuery ? pQuery->Connection() : nullptr;
    // The count alone tells that a wait was given up during this write: handed 3 and now 4, the
    // wait's own words are shown, provided there are any.
    if (connection && connection->FWritersBusyCount() != pGivenUp && !connection->FWritersBusyText().isEmpty())
        return connection->FWritersBusyText();
    return kfgObjSaveFailedText() + (pRefusal ? kfgAdoBusyNote(*pRefusal) : QString());
}

bool kfgObjRenameConfirm(AdoQuery* pQuery, const QString& pObjectID)
{
    if (!kfgObjInSeveralModels(pQuery, pObjectID))
        return true;
    // Counts the occurrences for the question's text; whether to ask at all was settled above.
    const int count = kfgCountObjOcc(pQuery, pObjectID);
    const QString question = QString::fromUtf8(" CONFIRMACIÓN NECESARIA \r\n \r\n Cambiar el Nombre del objeto "
                                               "resultará \r\n\r\r en cambiar todas sus instancias (total de ")
                             + QString::number(count) + QString::fromUtf8(").\r\n\r\n ¿Confirmar el cambio de Nombre?");
    return kfgConfirmYesNo(question, 0);
}

QStringList kfgObjRenameModels(const comTObj* pObject, const QString& pOldName, const QString& pNewName)
{
    QStringList models;
    // The empty list makes the write and the show that follow do nothing.
    if (!pObject || pNewName == pOldName)
        return models;
    // Sub-level and allocated model may be the same one, which is then listed once.
    for (const QString& model : {pObject->cChildModelID, pObject->cAllocModelID})
        if (!kfgIsNullID(model) && !models.contains(model))
            models << model;
    return models;
}

bool kfgObjRenameModelsWrite(AdoQuery* pQuery, const QStringList& pModelIDs, const QString& pName)
{
    // Brought to one line just as kfgObjRenameModelsShow does it, so that row, tree and caption
    // carry the same text.
    const QString name = kfgNormalizeText(pName);
    // Stops at the first statement that fails; updates made before it are left for the caller's
    // rollback.
    for (const QString& model : pModelIDs)
        if (kfgQueryExec(pQuery, QStringLiteral("UPDATE dbModel SET Name=:Name WHERE ModelID=:ModelID"),
                         {{QStringLiteral("Name"), name}, {QStringLiteral("ModelID"), model}})
            < 0)
            return false;
    return true;
}

void kfgObjRenameModelsShow(TfrmModel* pWindow, const QStringList& pModelIDs, const QString& pName)
{
    const QString name = kfgNormalizeText(pName);
    kClassExplorerServices* explorer = kfgExplorerServices();
    for (const QString& model : pModelIDs) {
        if (explorer)
            if (QTreeWidgetItem* node = explorer->ProcessExplorer.cFindNodeByID(model))
                node->setText(0, name);
        if (pWindow && pWindow->ModelID == model) {
            pWindow->ModelName = name;
            pWindow->FCaptionUpdate();
        }
    }
}

void kfgObjNameAutoBreak(comTObj* pObject)
{
    if (!pObject)
        return;
    // An object that has a canvas measures on that one, and the canvas stays in place.
    if (pObject->cCanvas) {
        pObject->cNameAutoBreak();
        return;
    }
    // The image is never shown; the painter merely needs a device to measure text on.
    QImage scratch(4, 4, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    kCanvas canvas(&painter, 96);
    pObject->cCanvas = &canvas;
    pObject->cNameAutoBreak();
    // The canvas lives on this stack frame, so the object must let go of it before the return or
    // it would keep a dangling pointer.
    pObject->cCanvas = nullptr;
}
