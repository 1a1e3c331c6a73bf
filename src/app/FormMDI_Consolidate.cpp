// Consolidation of objects: the selected objects of the reference occurrence's types are merged
// into the reference object, in the repository and in the open model window.

#include "app/FormMDI.h"

#include "core/kfgModelWriteCheck.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoTransaction.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QGuiApplication>

#include <vector>

namespace {

// Counts selected occurrences, not distinct objects: three selected occurrences of one object use
// up three of the hundred.
constexpr int kConsolidateMaxCandidates = 100;
const QString kConsolidateHead = QStringLiteral(" CONSOLIDATION OF OBJECTS \r\n \r\n");
const QString kConsolidateVerify = QStringLiteral("Please verify if the remaining objects have sublevel");

// Ties the wait cursor to a scope, so that an early return or an exception takes it off again. Qt
// keeps override cursors on a stack, so code inside the scope that lifts the cursor for a message
// must set it again before leaving.
struct ConsolidateCursor
{
    ConsolidateCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~ConsolidateCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// The status picture of the index from the control's status list; any other index clears it.
bool consolidateSetStatusIcon(comTObj* pObject, int pIndex)
{
    // Index 0 counts as no picture, as does a negative one. With a list of four images, 1 to 3 can
    // be shown; 0, 4 or a null image falls through to the clearing branch, which stores -1.
    const QList<QImage>* list = pObject->cImageListStatus;
    if (pIndex > 0 && list && pIndex < list->size() && !list->at(pIndex).isNull()) {
        pObject->SetcImageStatus(&list->at(pIndex));
        pObject->cIndexIconStatus = pIndex;
        return true;
    }
    pObject->SetcImageStatus(nullptr);
    pObject->cIndexIconStatus = -1;
    return false;
}

}  // namespace

// Turns the window's occurrences of pMerged's object into occurrences of pReference's by copying
// the reference's definition onto them. It changes only the open window; FObjConsolidate calls it
// after the repository merge has been committed. The result tells whether at least one occurrence
// was rewritten.
bool TfrmMDI::FOccurrencesReplaceObject(TfrmModel* pWindow, comTObj* pMerged, comTObj* pReference)
{
    if (!pWindow || !pMerged || !pReference)
        return false;
    // Both ids are copied before the loops because pMerged is itself one of the occurrences being
    // rewritten; the comparisons must keep using the ids it had on entry.
    const QString mergedObjectId = pMerged->cObjectID;
    const QString mergedOccId = pMerged->cObjectOccID;
    bool changed = false;
    // The other occurrences first, the merged one last: its id is the one compared against.
    for (comTObj* object : pWindow->cObjects())
        if (object != pReference && object->cObjectID == mergedObjectId && object->cObjectOccID != mergedOccId) {
            TfrmModel::FOccurrenceCopyDefinition(object, pReference);
            changed = true;
        }
    for (comTObj* object : pWindow->cObjects())
        if (object != pReference && object->cObjectID == mergedObjectId && object->cObjectOccID == mergedOccId) {
            TfrmModel::FOccurrenceCopyDefinition(object, pReference);
            changed = true;
        }
    pWindow->cInvalidate();
    return changed;
}

void TfrmMDI::actObjConsolidateExecute(QObject* /*pSender*/)
{
    FObjConsolidate();
    FUpdateActions();
}

// Works in four stages: collect the candidates, ask the user, merge in the repository within one
// transaction, then update the window. It returns true only if every candidate was consolidated.
// With five candidates of which three are merged it returns false although those three are
// committed, so false does not mean that nothing changed.
bool TfrmMDI::FObjConsolidate()
{
    auto* window = qobject_cast<TfrmModel*>(Services.pModelWindow);
    if (!window)
        return false;
    try {
        const std::vector<comTObj*> objects = window->cObjects();
        comTObj* reference = nullptr;
        bool anySelected = false;
        for (comTObj* object : objects) {
            anySelected = anySelected || object->cSelected();
            // The first object marked cFirstSelected wins; later marks are ignored.
            if (!reference && object->cFirstSelected)
                reference = object;
        }
        // A selection without its reference mark gives nothing to merge into.
        if (!reference && anySelected)
            return false;

        std::vector<comTObj*> candidates;
        if (reference) {
            for (comTObj* object : objects) {
                // Other occurrences of the reference object are passed over and stay selected,
                // since an object cannot be merged into itself.
                if (!object->cSelected() || object->cObjectID == reference->cObjectID)
                    continue;
                // Both the object type and the occurrence type must match the reference. An object
                // with the same object type but another occurrence type is deselected instead.
                if (object->cObjectType() == reference->cObjectType() && object->cObjOccType == reference->cObjOccType) {
                    candidates.push_back(object);
                    // Objects after the hundredth candidate are not looked at: they are neither
                    // merged nor deselected.
                    if (int(candidates.size()) >= kConsolidateMaxCandidates)
                        break;
                } else {
                    // This happens before the question is asked, so these objects stay deselected
                    // even if the user then answers no.
                    object->SetcSelected(false);
                }
            }
            window->cInvalidate();
        }
        // Also reached with nothing selected at all, because the earlier silent return needs a
        // selection without a reference.
        if (candidates.empty()) {
            kfgMessageInfo(kConsolidateHead + QStringLiteral(" Please select different objects to consolidate"));
            return false;
        }

        // Counts candidates, that is, selected occurrences. The later count k is taken the same
        // way, so the two can be compared.
        const int n = int(candidates.size());
        const QString opening = kConsolidateHead + QStringLiteral(" Please confirm the consolidation of");
        const QString question =
            n == 1 ? opening + QStringLiteral("\r\n\r\n ") + kfgNormalizeText(candidates.front()->cName)
                         + QStringLiteral(" with\r\n\r\n") + kfgNormalizeText(reference->cName) + QStringLiteral(" ?")
                   : opening + QStringLiteral(" ") + QString::number(n) + QStringLiteral(" objects with\r\n\r\n")
                         + kfgNormalizeText(reference->cName) + QStringLiteral(" ?");
        if (!kfgConfirmYesNo(question, 1))
            return false;

        // Each object is merged once, however many of its occurrences are selected; an object
        // with a sub-level or an allocated model stays, as does one whose row is already gone.
        const QString referenceId = reference->cObjectID;
        QStringList mergeable;
        QStringList merged;
        {
            // The block ends before the window is updated and the result is shown, so the final
            // messages appear with the normal cursor.
            ConsolidateCursor cursor;
            AdoQuery* query = &Services.qryMain;
            QStringList checked;
            for (comTObj* candidate : candidates) {
                const QString id = candidate->cObjectID;
                // Two selected occurrences of one object share its id; without this test the
                // object would be queried and merged twice.
                if (!checked.contains(id)) {
                    checked << id;
                    if (!kfgQueryOpen(query, QStringLiteral("SELECT ModelIDChild, ModelIDAlloc FROM dbObject WHERE ObjectID=:ObjectID"),
                                      {{QStringLiteral("ObjectID"), id}}))
                        throw AdoError(QStringLiteral("FObjConsolidate: object not read"));
                    if (query->RecordCount() > 0) {
                        query->First();
                        // A blank string is treated like NULL. An object with a NULL ModelIDChild
                        // and a ModelIDAlloc of spaces can be merged; one with a real id in either
                        // column cannot.
                        const auto empty = [](const AdoField* pField) {
                            return pField->IsNull() || pField->AsString().trimmed().isEmpty();
                        };
                        if (empty(query->Fields(0)) && empty(query->Fields(1)))
                            mergeable << id;
                    }
                    query->Close();
                }
            }
            // The occurrences and connectors of the merged objects move in every model that
            // shows them: each must be free for this user.
            QStringList affected;
            if (!kfgModelsOfObjects(query, mergeable, affected))
                throw AdoError(QStringLiteral("FObjConsolidate: occurrences not read"));
            // Asked before the transaction starts, so a refusal leaves nothing to roll back.
            const QString refusal = kfgModelsWriteRefusal(Services, query, affected);
            if (!refusal.isEmpty()) {
                QGuiApplication::restoreOverrideCursor();
                kfgMessageWarning(refusal);
                // Puts back the cursor lifted for the message, so that the destructor of
                // ConsolidateCursor has its own entry to remove.
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
                return false;
            }
            bool failed = false;
            {
                // The inner block ends the transaction before a failure message opens; otherwise
                // it would stay open for as long as the user leaves the message on screen.
                AdoTransaction transaction(*Services.pConnection);
                for (const QString& id : mergeable)
                    if (!kfgMergeObject(query, referenceId, id)) {
                        kfgLogError(QStringLiteral("TfrmMDI::FObjConsolidate: merge of ") + id + QStringLiteral(" failed"));
                        failed = true;
                        break;
                    }
                if (!failed)
                    transaction.cCommit();
            }
            if (failed) {
                // One failed merge undoes all of them: the repository and the window stay as
                // they were.
                QGuiApplication::restoreOverrideCursor();
                kfgMessageError(QStringLiteral(" ERROR DEL SISTEMA \r\n \r\n La consolidación no pudo completarse "
                                               "\r\n \r\n No se ha cambiado nada "));
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
                return false;
            }
            // Filled only after the commit, so the window is changed only for merges that the
            // repository holds.
            merged = mergeable;
        }

        // Gathered by object id before any occurrence is rewritten, because the replacement below
        // works on these same objects.
        std::vector<comTObj*> consolidated;
        for (comTObj* candidate : candidates)
            if (merged.contains(candidate->cObjectID))
                consolidated.push_back(candidate);
        const int k = int(consolidated.size());
        // Read once from the reference. If it has no status picture, its index of -1 or 0 clears
        // the picture of the candidates too.
        const int statusIndex = reference->cIndexIconStatus;
        QStringList replaced;
        for (comTObj* candidate : consolidated) {
            // The first candidate of an object brings all its occurrences along.
            if (!replaced.contains(candidate->cObjectID)) {
                replaced << candidate->cObjectID;
                FOccurrencesReplaceObject(window, candidate, reference);
            }
            consolidateSetStatusIcon(candidate, statusIndex);
        }
        window->cInvalidate();

        // Example: of four candidates, one has a sub-level and is left out, so k is 3 and n is 4,
        // and the last of the warnings below is shown with both numbers.
        if (k == n) {
            kfgMessageInfo(kConsolidateHead + (n == 1 ? QStringLiteral(" The two objects have been consolidated")
                                                      : QStringLiteral(" All objects have been consolidated")));
            return true;
        }
        if (k == 0)
            kfgMessageWarning(kConsolidateHead + QStringLiteral(" No object could be consolidated \r\n\r\n ")
                              + kConsolidateVerify);
        else if (k == 1)
            kfgMessageWarning(kConsolidateHead + QStringLiteral(" One object has been consolidated\r\n\r\n of a total of ")
                              + QString::number(n) + QStringLiteral(" objects\r\n\r\n ") + kConsolidateVerify);
        else
            kfgMessageWarning(kConsolidateHead + QStringLiteral(" ") + QString::number(k)
                              + QStringLiteral(" objects foram consolidados\r\n\r\nde um total de ") + QString::number(n)
                              + QStringLiteral(" objctos\r\n\r\n") + kConsolidateVerify);
        return false;
    } catch (const std::exception& error) {
        // By the time control arrives here, unwinding has destroyed the cursor object and an open
        // transaction object. The error goes to the log and the caller gets false.
        kfgLogError(QStringLiteral("TfrmMDI::FObjConsolidate: ") + QString::fromUtf8(error.what()));
        return false;
    }
}
