/*
 * Deletes a project, a group or a model tree from the repository while a small modal window shows
 * the progress. A cPrepare method sets the mode and the item, FSetQueries supplies the two
 * queries, and showing the dialog starts FRun, which closes it when done. FRun first collects the
 * ids of everything affected through QueryMain, then deletes through QueryAux, going from the rows
 * that refer to others to the rows referred to. The helpers turn a failed statement into an
 * exception, so one failure ends the run before its commit. Callers learn the result from cDeleted
 * and the Quant counters.
 */
#include "explorer/FormDelete.h"

#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"
#include "util/kfgTitles.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Thrown by the helpers with the failing SQL as its text, which the catch in FRun writes to the
// log.
struct DeleteFailure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Ids go to the database in bound lists of this many, so no statement grows without bound.
constexpr int kDeleteChunk = 500;

// Opening failures become exceptions here, so the collecting code can read rows without checking
// each call.
void deleteOpen(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    if (!kfgQueryOpen(pQuery, pSql, pParams))
        throw DeleteFailure(pSql.toStdString());
}

// A negative row count signals failure, while 0 is a valid result: the statement ran and matched
// nothing.
int deleteExec(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    const int rows = kfgQueryExec(pQuery, pSql, pParams);
    if (rows < 0)
        throw DeleteFailure(pSql.toStdString());
    return rows;
}

// Runs pHead + "<column> IN (...)" once per chunk of the ids; each chunk is a bound list.
template <typename Fn>
void deleteForChunks(const QStringList& pIds, const QString& pColumn, Fn pRun)
{
    // 1200 ids run as chunks of 500, 500 and 200. An empty list never calls pRun, so no statement
    // with an empty IN list is built and callers may pass empty lists freely.
    for (int start = 0; start < pIds.size(); start += kDeleteChunk) {
        const QStringList chunk = pIds.mid(start, kDeleteChunk);
        pRun(kfgSQLInCondition(pColumn, &chunk, QStringLiteral("id")),
             kfgInConditionParams(chunk, QStringLiteral("id")));
    }
}

// The first column of every row selected by pHead + the IN condition, each id once, added to pInto.
void deleteCollect(AdoQuery* pQuery, const QString& pHead, const QString& pColumn, const QStringList& pIds,
                   QStringList& pInto, QSet<QString>& pSeen)
{
    // The set belongs to the caller and outlives the chunks, so several calls can fill one list by
    // different columns without repeating an id.
    deleteForChunks(pIds, pColumn, [&](const QString& pCondition, const kSqlParams& pParams) {
        deleteOpen(pQuery, pHead + pCondition, pParams);
        for (pQuery->First(); !pQuery->Eof(); pQuery->Next()) {
            const QString id = pQuery->Fields(0)->AsString();
            if (!id.isEmpty() && !pSeen.contains(id)) {
                pSeen.insert(id);
                pInto.append(id);
            }
        }
    });
}

// Returns the rows affected over all chunks together, or 0 for an empty id list.
int deleteRun(AdoQuery* pQuery, const QString& pHead, const QString& pColumn, const QStringList& pIds)
{
    int rows = 0;
    deleteForChunks(pIds, pColumn, [&](const QString& pCondition, const kSqlParams& pParams) {
        rows += deleteExec(pQuery, pHead + pCondition, pParams);
    });
    return rows;
}

// "'A','B'" into its ids; "''" and empty parts give nothing.
QStringList deleteParseQuoted(const QString& pList)
{
    // For example "'A', '', 0, B" gives A and B: quotes are optional, blanks around a part are
    // dropped, and "0" counts as no id. The size check keeps a lone quote from being taken as both
    // the opening and the closing one.
    QStringList ids;
    for (QString part : pList.split(QLatin1Char(','))) {
        part = part.trimmed();
        if (part.startsWith(QLatin1Char('\'')) && part.endsWith(QLatin1Char('\'')) && part.size() >= 2)
            part = part.mid(1, part.size() - 2);
        if (!part.isEmpty() && part != QStringLiteral("0"))
            ids << part;
    }
    return ids;
}

}  // namespace

TfrmDelete::TfrmDelete(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmDelete"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    pnlTop = new QLabel(kfgSpacedTitle(QStringLiteral("Borrar"), false), this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setTextFormat(Qt::PlainText);
    pnlTop->setAlignment(Qt::AlignCenter);
    layout->addWidget(pnlTop);
    lblStep = new QLabel(this);
    lblStep->setObjectName(QStringLiteral("lblStep"));
    lblStep->setTextFormat(Qt::PlainText);
    lblStep->setMinimumWidth(320);
    layout->addWidget(lblStep);
    barProgress = new QProgressBar(this);
    barProgress->setObjectName(QStringLiteral("barProgress"));
    // The range matches the positions 1 to 6 that FRun passes to FStep; a new step needs a new
    // maximum here.
    barProgress->setRange(0, 6);
    layout->addWidget(barProgress);
}

// Only the pointers are kept, so both queries must live until the run is over. The transaction is
// opened on the connection of QueryAux, and FRun refuses to start if either query or that
// connection is missing.
void TfrmDelete::FSetQueries(AdoQuery* pQueryMain, AdoQuery* pQueryAux)
{
    QueryMain = pQueryMain;
    QueryAux = pQueryAux;
}

// Nothing is deleted yet. Each of the three prepare methods replaces the mode and item, and clears
// the earlier result and any descendants left from a previous use.
bool TfrmDelete::cPrepareProject(const QString& pDatabaseID)
{
    DeleteMode = 1;
    ItemID = pDatabaseID;
    TreeDescendants.clear();
    cDeleted = false;
    return true;
}

bool TfrmDelete::cPrepareGroup(const QString& pGroupID)
{
    DeleteMode = 2;
    ItemID = pGroupID;
    TreeDescendants.clear();
    cDeleted = false;
    return true;
}

// The descendants arrive as a quoted, comma-separated list. They are only a starting point, as
// FScopeModels also looks up the sub-levels in the repository.
bool TfrmDelete::cPrepareModelTree(const QString& pModelID, const QString& pDescendants)
{
    DeleteMode = 3;
    ItemID = pModelID;
    TreeDescendants = deleteParseQuoted(pDescendants);
    cDeleted = false;
    return true;
}

void TfrmDelete::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    // The short timer lets the event loop show the window before the run blocks it. The dialog is
    // accepted whether or not the deletion succeeded, so the dialog code says nothing about
    // success; cDeleted does.
    QTimer::singleShot(1, this, [this] {
        FRun();
        accept();
    });
}

void TfrmDelete::keyPressEvent(QKeyEvent* pEvent)
{
    // The run closes the window itself; Escape must not leave it half-way.
    if (pEvent->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(pEvent);
}

void TfrmDelete::FStep(const QString& pText, int pPosition)
{
    lblStep->setText(pText);
    barProgress->setValue(pPosition);
    // Handling events lets the label and bar repaint during the run. User input is held back so
    // that no click or key can act in the middle of the deletion; without a visible window there
    // is nothing to repaint.
    if (isVisible())
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Gathers the models to delete, each id once: first those the mode names directly, then their
// sub-levels. The result may include models of other groups when their parent is in scope.
QStringList TfrmDelete::FScopeModels()
{
    QStringList models;
    QSet<QString> seen;
    if (DeleteMode == 1) {
        deleteOpen(QueryMain,
                   QStringLiteral("SELECT ModelID FROM dbModel WHERE GroupID IN"
                                  " (SELECT GroupID FROM dbGroup WHERE DatabaseID=:DatabaseID)"),
                   {{QStringLiteral("DatabaseID"), ItemID}});
    } else if (DeleteMode == 2) {
        deleteOpen(QueryMain, QStringLiteral("SELECT ModelID FROM dbModel WHERE GroupID=:GroupID"),
                   {{QStringLiteral("GroupID"), ItemID}});
    } else {
        models << ItemID;
        seen.insert(ItemID);
        deleteOpen(QueryMain, QStringLiteral("SELECT ModelID FROM dbModel WHERE ModelID=:ModelID"),
                   {{QStringLiteral("ModelID"), ItemID}});
        for (const QString& id : TreeDescendants) {
            if (!seen.contains(id)) {
                seen.insert(id);
                models << id;
            }
        }
    }
    // In model mode the query returns the item itself at most, which is already in the set and is
    // passed over.
    for (QueryMain->First(); !QueryMain->Eof(); QueryMain->Next()) {
        const QString id = QueryMain->Fields(0)->AsString();
        if (!id.isEmpty() && !seen.contains(id)) {
            seen.insert(id);
            models << id;
        }
    }
    // Every sub-level below, level by level, as the repository holds them: a tree that has not
    // loaded them (or was built before they were added) must not leave them behind.
    QStringList frontier = models;
    // Each round looks up the children of the models found in the round before. Only ids not yet
    // seen enter the next round, so the loop ends even if two models name each other as parent.
    while (!frontier.isEmpty()) {
        QStringList next;
        deleteCollect(QueryMain, QStringLiteral("SELECT ModelID FROM dbModel WHERE "), QStringLiteral("ModelIDParent"),
                      frontier, next, seen);
        models << next;
        frontier = next;
    }
    return models;
}

// Returns true only after a commit. All deletions share one transaction, so the repository is
// changed as a whole or, on failure, left as it was.
bool TfrmDelete::FRun()
{
    cDeleted = false;
    QuantModels = QuantObjects = QuantConnectors = QuantGroups = 0;
    // An unprepared dialog or missing query stops here, before the cursor or the database is
    // touched.
    if (DeleteMode < 1 || DeleteMode > 3 || ItemID.isEmpty() || QueryMain == nullptr || QueryAux == nullptr
        || QueryAux->Connection() == nullptr)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Being local to the try block, the transaction is destroyed before a catch block runs, so
        // an exception leaves it without a commit.
        AdoTransaction transaction(*QueryAux->Connection());
        FStep(QStringLiteral("Modelos"), 1);
        const QStringList models = FScopeModels();
        // Stays empty for a model tree. The object and connector lists built from it are then
        // empty too, and the statements that use them do nothing.
        QStringList groups;
        if (DeleteMode == 1) {
            deleteOpen(QueryMain, QStringLiteral("SELECT GroupID FROM dbGroup WHERE DatabaseID=:DatabaseID"),
                       {{QStringLiteral("DatabaseID"), ItemID}});
            for (QueryMain->First(); !QueryMain->Eof(); QueryMain->Next())
                groups << QueryMain->Fields(0)->AsString();
        } else if (DeleteMode == 2) {
            groups << ItemID;
        }

        // Objects and connectors defined in the groups (projects and groups only: a model's
        // definitions may be used by other models and stay).
        FStep(QStringLiteral("Objetos"), 2);
        // All ids are collected before the first deletion, because later lookups depend on rows
        // that the deletions remove. The objects must also be complete before connectors are
        // searched by their two ends.
        QStringList objects, connectors, objectOccs;
        QSet<QString> seenObjects, seenConnectors, seenOccs;
        deleteCollect(QueryMain, QStringLiteral("SELECT ObjectID FROM dbObject WHERE "), QStringLiteral("GroupID"), groups,
                      objects, seenObjects);
        deleteCollect(QueryMain, QStringLiteral("SELECT ConnectorID FROM dbConnector WHERE "), QStringLiteral("GroupID"),
                      groups, connectors, seenConnectors);
        // Connectors that start or end at a deleted object would point nowhere.
        deleteCollect(QueryMain, QStringLiteral("SELECT ConnectorID FROM dbConnector WHERE "),
                      QStringLiteral("ObjectIDOrigin"), objects, connectors, seenConnectors);
        deleteCollect(QueryMain, QStringLiteral("SELECT ConnectorID FROM dbConnector WHERE "),
                      QStringLiteral("ObjectIDDestiny"), objects, connectors, seenConnectors);
        // Occurrences come from two sides: those drawn in the deleted models, and those of deleted
        // objects drawn in models that remain.
        deleteCollect(QueryMain, QStringLiteral("SELECT ObjectOccID FROM dbObjectOcc WHERE "), QStringLiteral("ModelID"),
                      models, objectOccs, seenOccs);
        deleteCollect(QueryMain, QStringLiteral("SELECT ObjectOccID FROM dbObjectOcc WHERE "), QStringLiteral("ObjectID"),
                      objects, objectOccs, seenOccs);

        FStep(QStringLiteral("Conectores"), 3);
        // A connector occurrence goes if its model, its connector or either of its ends goes. The
        // four passes may overlap; a row removed by one is simply not matched by the next.
        deleteRun(QueryAux, QStringLiteral("DELETE FROM dbConnectorOcc WHERE "), QStringLiteral("ModelID"), models);
        deleteRun(QueryAux, QStringLiteral("DELETE FROM dbConnectorOcc WHERE "), QStringLiteral("ConnectorID"), connectors);
        deleteRun(QueryAux, QStringLiteral("DELETE FROM dbConnectorOcc WHERE "), QStringLiteral("ObjectOccIDOrigin"),
                  objectOccs);
        deleteRun(QueryAux, QStringLiteral("DELETE FROM dbConnectorOcc WHERE "), QStringLiteral("ObjectOccIDDestiny"),
                  objectOccs);
        deleteRun(QueryAux, QStringLiteral("DELETE FROM dbProject WHERE "), QStringLiteral("ProjectID"), connectors);
        // Counts connector definitions only, not the occurrences removed above. It is 0 for a
        // model tree.
        QuantConnectors =
            deleteRun(QueryAux, QStringLiteral("DELETE FROM dbConnector WHERE "), QStringLiteral("ConnectorID"), connectors);

        FStep(QStringLiteral("Objetos"), 4);
        // Comes after the connector occurrences that refer to these rows and before the objects
        // they refer to.
        deleteRun(QueryAux, QStringLiteral("DELETE FROM dbObjectOcc WHERE "), QStringLiteral("ObjectOccID"), objectOccs);
        // Links from outside the scope into it are cleared, not left dangling.
        deleteRun(QueryAux, QStringLiteral("UPDATE dbObject SET ModelIDChild=NULL WHERE "), QStringLiteral("ModelIDChild"),
                  models);
        deleteRun(QueryAux, QStringLiteral("UPDATE dbObject SET ModelIDAlloc=NULL WHERE "), QStringLiteral("ModelIDAlloc"),
                  models);
        QuantObjects = deleteRun(QueryAux, QStringLiteral("DELETE FROM dbObject WHERE "), QStringLiteral("ObjectID"), objects);

        FStep(QStringLiteral("Modelos"), 5);
        // The parent links inside the scope are cleared first, so models can be deleted in any
        // order. With 1200 models a parent may be in the first chunk and its child in the third.
        deleteRun(QueryAux, QStringLiteral("UPDATE dbModel SET ModelIDParent=NULL WHERE "), QStringLiteral("ModelIDParent"),
                  models);
        if (DeleteMode == 1) {
            deleteExec(QueryAux, QStringLiteral("DELETE FROM dbProject WHERE ProjectID=:DatabaseID"),
                       {{QStringLiteral("DatabaseID"), ItemID}});
            deleteExec(QueryAux, QStringLiteral("DELETE FROM dbUserDatabase WHERE DatabaseID=:DatabaseID"),
                       {{QStringLiteral("DatabaseID"), ItemID}});
        }
        deleteRun(QueryAux, QStringLiteral("DELETE FROM dbUserDatabase WHERE "), QStringLiteral("GroupID"), groups);
        deleteRun(QueryAux, QStringLiteral("DELETE FROM dbUserDatabase WHERE "), QStringLiteral("ModelID"), models);
        QuantModels = deleteRun(QueryAux, QStringLiteral("DELETE FROM dbModel WHERE "), QStringLiteral("ModelID"), models);

        FStep(QStringLiteral("Grupos"), 6);
        int ownRows = 0;
        if (DeleteMode == 3) {
            // A model tree has no group or project row, so the deleted model rows serve as the
            // proof.
            ownRows = QuantModels > 0 ? 1 : 0;
        } else {
            QuantGroups = deleteRun(QueryAux, QStringLiteral("DELETE FROM dbGroup WHERE "), QStringLiteral("GroupID"), groups);
            ownRows = QuantGroups;
            // The project's own row replaces the group count here, so a project without groups
            // still counts as deleted when its row goes.
            if (DeleteMode == 1)
                ownRows = deleteExec(QueryAux, QStringLiteral("DELETE FROM dbDatabase WHERE DatabaseID=:DatabaseID"),
                                     {{QStringLiteral("DatabaseID"), ItemID}});
        }
        // Deleting nothing is no SQL error, so an item that no longer exists would otherwise pass
        // as success. Throwing here also undoes the deletions made above.
        if (ownRows < 1)
            throw DeleteFailure("the item's own row was not deleted");
        transaction.cCommit();
        // Set after the commit, so an exception from the commit itself still leaves the result
        // false.
        cDeleted = true;
    } catch (const std::exception& error) {
        kfgLogError(QStringLiteral("Deletion undone: ") + QString::fromUtf8(error.what()));
        // The counters may already hold numbers from statements that were undone, so they go back
        // to 0.
        QuantModels = QuantObjects = QuantConnectors = QuantGroups = 0;
    } catch (...) {
        kfgLogError(QStringLiteral("Deletion undone"));
        QuantModels = QuantObjects = QuantConnectors = QuantGroups = 0;
    }
    // Reached on success and failure alike, since both catch blocks fall through to it.
    QApplication::restoreOverrideCursor();
    return cDeleted;
}
