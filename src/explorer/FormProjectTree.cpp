#include "explorer/FormProjectTree.h"

#include "core/FormWriterWait.h"
#include "core/kApplication.h"
#include "core/kfgDeferWork.h"
#include "explorer/kClassProcessExplorer.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "platform/TDateTime.h"
#include "repository/kModelLock.h"
#include "repository/kfgRecords.h"
#include "security/kClassUserWorking.h"
#include "util/kMessageWindows.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"
#include "util/kfgTitles.h"

#include <QApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>
#include <optional>
#include <vector>

TfrmProjectTree* frmProjectTree = nullptr;

namespace {

const QString kRepositoryGroupName = QStringLiteral("VIMO_Objects_Repository");

struct ptParam
{
    const char* Name;
    QVariant Value;
};

// Opens a statement with bound values; a failure leaves as AdoError, so the build stops.
void ptOpen(AdoQuery* pQuery, const QString& pSql, std::initializer_list<ptParam> pParams = {})
{
    pQuery->Close();
    pQuery->SetSQL(pSql);
    for (const ptParam& param : pParams)
        pQuery->ParamByName(QLatin1String(param.Name))->SetValue(param.Value);
    pQuery->Open();
}

int ptExec(AdoQuery* pQuery, const QString& pSql, std::initializer_list<ptParam> pParams = {})
{
    pQuery->Close();
    pQuery->SetSQL(pSql);
    for (const ptParam& param : pParams)
        pQuery->ParamByName(QLatin1String(param.Name))->SetValue(param.Value);
    pQuery->ExecSQL();
    return pQuery->RowsAffected();
}

QString ptDateText(const QDateTime& pValue)
{
    return pValue.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The platform's sort of one node's children does not descend; the explorer sorts every level.
void ptSortSubtree(QTreeWidgetItem* pNode)
{
    pNode->sortChildren(0, Qt::AscendingOrder);
    for (int i = 0; i < pNode->childCount(); ++i)
        ptSortSubtree(pNode->child(i));
}

}  // namespace

QTreeWidgetItem* kfgExplorerNodeAdd(QTreeWidget* pTree, QTreeWidgetItem* pParent, int pModelType, const QString& pID,
                                    const QString& pName)
{
    QTreeWidgetItem* node = kfgTreeAddNodeID(pTree, pParent, pName, pID);
    if (!node)
        return nullptr;
    kfgExplorerNodeSetImage(node, pModelType);
    return node;
}

namespace {

// The group nodes of a project from its groups' rows (id, name), the objects' repository group left
// out; how many were placed.
int ptPlaceGroups(QTreeWidget* pTree, QTreeWidgetItem* pProjectNode, const std::vector<std::pair<QString, QString>>& pRows)
{
    int count = 0;
    for (const auto& [id, name] : pRows) {
        if (name == kRepositoryGroupName)
            continue;
        kfgExplorerNodeAdd(pTree, pProjectNode, 0, id, name);
        ++count;
    }
    return count;
}

}  // namespace

TfrmProjectTree::TfrmProjectTree(QWidget* pParent)
    : QDialog(pParent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmProjectTree"));
    setWindowTitle(QStringLiteral("P L E A S E   W A I T"));
    setModal(true);
    auto* column = new QVBoxLayout(this);
    pnlTop = new QLabel(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setTextFormat(Qt::PlainText);
    column->addWidget(pnlTop);
    auto* grid = new QGridLayout;
    const auto label = [this](const char* pName) {
        auto* text = new QLabel(this);
        text->setObjectName(QLatin1String(pName));
        text->setTextFormat(Qt::PlainText);
        return text;
    };
    pnlReading_Title = label("pnlReading_Title");
    barReading = new QProgressBar(this);
    barReading->setObjectName(QStringLiteral("barReading"));
    pnlWriting_Title = label("pnlWriting_Title");
    barWriting = new QProgressBar(this);
    barWriting->setObjectName(QStringLiteral("barWriting"));
    pnlGroups_Text = label("pnlGroups_Text");
    valGroups = label("valGroups");
    pnlModels_Text = label("pnlModels_Text");
    valModels = label("valModels");
    grid->addWidget(pnlReading_Title, 0, 0);
    grid->addWidget(barReading, 0, 1);
    grid->addWidget(pnlWriting_Title, 1, 0);
    grid->addWidget(barWriting, 1, 1);
    grid->addWidget(pnlGroups_Text, 2, 0);
    grid->addWidget(valGroups, 2, 1);
    grid->addWidget(pnlModels_Text, 3, 0);
    grid->addWidget(valModels, 3, 1);
    column->addLayout(grid);
    pnlMessage = label("pnlMessage");
    column->addWidget(pnlMessage);
    valGroups->setText(QStringLiteral("0"));
    valModels->setText(QStringLiteral("0"));
    tmrExecution = new QTimer(this);
    tmrExecution->setSingleShot(true);
    tmrExecution->setInterval(1);
    connect(tmrExecution, &QTimer::timeout, this, [this] { FBuildWhenFree(); });
    FSetTexts();
}

TfrmProjectTree::~TfrmProjectTree()
{
    if (frmProjectTree == this)
        frmProjectTree = nullptr;
}

void TfrmProjectTree::FSetTexts()
{
    pnlTop->setText(kfgSpacedTitle(QStringLiteral("Actualizando Process Explorer"), true));
    pnlMessage->setText(QStringLiteral("Por favor, espere el final de la operación para continuar").toUpper());
    pnlReading_Title->setText(QStringLiteral("   Leyendo información de base de datos"));
    pnlWriting_Title->setText(QStringLiteral("   Montando jerarquía de modelos"));
    pnlGroups_Text->setText(QStringLiteral("   Cantidad de grupos"));
    pnlModels_Text->setText(QStringLiteral("   Cantidad de modelos"));
}

void TfrmProjectTree::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr)
        move(main->geometry().center() - rect().center());
    // A statement under way as the window shows is one whose wait showed it: the build runs inside
    // that statement's wait, and waiting for its end would wait for ever.
    AdoConnection* connection = pQuery ? pQuery->Connection() : nullptr;
    mBusyAtShow = connection && (connection->cRunsAside() || connection->cWaitingForWriters());
    mBuildDue = true;
    // The build is a step of the command that showed the window (a click on a project, a copy's
    // target, a refresh).
    kApplication::cStartInThisWork(tmrExecution);
}

void TfrmProjectTree::FSetParameters(AdoQuery* pQuery, QTreeWidget* pTree, bool pFullBuild,
                                     QTreeWidgetItem* pStartNode, const QString& pUserID)
{
    this->pQuery = pQuery;
    this->pTree = pTree;
    FullBuild = pFullBuild;
    StartNode = pStartNode;
    UserID = pUserID;
}

bool TfrmProjectTree::cBuildTreeInitial(bool pAllProjects)
{
    LastError.clear();
    if (!pTree || !pQuery) {
        QApplication::restoreOverrideCursor();
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    pTree->setEnabled(false);
    kfgTreeFreeNodeIDs(pTree);
    pTree->clear();
    bool ok = true;
    try {
        // The projects and their first groups in one read (a far server costs a round trip a
        // read), over every project or over those of the user's views now: each part's rows as its
        // own read gave them, the first column naming the part.
        const QString now = ptDateText(QDateTime::currentDateTime());
        const auto overProjects = [&](const QString& pJoin, const char* pSuffix) {
            if (pAllProjects)
                return QString();
            const QString suffix = QLatin1String(pSuffix);
            return pJoin
                   + QStringLiteral("DatabaseID IN (SELECT DISTINCT DatabaseID FROM dbUserDatabase WHERE UserID=:UserID%1"
                                    " AND DateSince<=:DateSince%1 AND DateUntil>=:DateUntil%1)")
                         .arg(suffix);
        };
        const QString sql = QStringLiteral("SELECT 0, DatabaseID, Name, NULL FROM dbDatabase") + overProjects(QStringLiteral(" WHERE "), "")
                            + QStringLiteral(" UNION ALL SELECT 1, DatabaseID, GroupID, Name FROM dbGroup WHERE GroupLevel=1")
                            + overProjects(QStringLiteral(" AND "), "G");
        if (pAllProjects)
            ptOpen(pQuery, sql);
        else
            ptOpen(pQuery, sql,
                   {{"UserID", UserID}, {"DateSince", now}, {"DateUntil", now}, {"UserIDG", UserID}, {"DateSinceG", now},
                    {"DateUntilG", now}});
        const QList<QList<QStringList>> parts = kfgReadParts(pQuery, 2);
        const QList<QStringList>& projectRows = parts[0];
        QHash<QString, std::vector<std::pair<QString, QString>>> groupsOf;
        for (const QStringList& group : parts[1])
            groupsOf[group.value(0)].emplace_back(group.value(1), group.value(2));
        int count = int(projectRows.size());
        if (count > MaxProjects) {
            kfgShowPlainMessage(QStringLiteral("Excessive quantity of projects - Limit is ") + QString::number(MaxProjects));
            count = MaxProjects;
        }
        std::vector<QTreeWidgetItem*> projects;
        projects.reserve(static_cast<size_t>(std::max(count, 0)));
        for (int i = 0; i < count; ++i) {
            QTreeWidgetItem* node = kfgExplorerNodeAdd(pTree, nullptr, 0, projectRows[i].value(0), projectRows[i].value(1));
            if (!node)
                throw AdoError(QStringLiteral("Could not create a project tree node"));
            projects.push_back(node);
        }
        for (QTreeWidgetItem* project : projects)
            GroupCount += ptPlaceGroups(pTree, project, groupsOf.value(kfgTreeNodeID(project)));
        pTree->sortItems(0, Qt::AscendingOrder);
    } catch (const std::exception& error) {
        ok = false;
        LastError = kfgErrorText(error);
    } catch (...) {
        ok = false;
        LastError = QStringLiteral("Unexpected error on TfrmProjectTree::cBuildTreeInitial");
    }
    if (!ok) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmProjectTree::cBuildTreeInitial: ") + LastError);
        kfgTreeFreeNodeIDs(pTree);
        pTree->clear();
    }
    pTree->setEnabled(true);
    QApplication::restoreOverrideCursor();
    close();
    // An empty explorer without a word would look like an empty repository.
    if (!ok)
        kfgMessageError(QStringLiteral("PROCESS EXPLORER\r\n\r\nNo se pudo leer los proyectos de la base de datos.\r\n")
                        + LastError);
    return ok;
}

int TfrmProjectTree::FCountModels(const QString& pProjectID)
{
    int count = 0;
    try {
        ptOpen(pQuery,
               QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE GroupID IN"
                              " (SELECT GroupID FROM dbGroup WHERE DatabaseID=:DatabaseID)"),
               {{"DatabaseID", pProjectID}});
        count = pQuery->Fields(0)->AsInteger();
        valModels->setText(kfgFormatThousands(count));
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        valModels->setText(QStringLiteral("?"));
        count = 0;
    }
    barReading->setMaximum(count);
    barWriting->setMaximum(count);
    return count;
}

void TfrmProjectTree::FBuildWhenFree()
{
    // The program's own work (a timer's tick) may send a statement as the window's loop starts: the
    // read sent beside it would be refused, so it runs once that statement has ended.
    AdoConnection* connection = pQuery ? pQuery->Connection() : nullptr;
    if (!mBusyAtShow && kfgDeferWhileStatementRuns(this, connection, [this] { FBuildWhenFree(); }))
        return;
    // Once: a tick after the window went must not build again.
    if (!mBuildDue)
        return;
    mBuildDue = false;
    FBuildProject();
    close();
}

void TfrmProjectTree::reject()
{
    // The window asks to wait for the end. Closed before its build, the command that showed it
    // would go on without it, and the build would run from the window's timer afterwards, out of
    // turn: after a refresh had opened the model again, its sweep took that model's lock, which
    // left the model free for another user to edit while its window still edits it.
    if (mBuildDue)
        return;
    QDialog::reject();
}

bool TfrmProjectTree::FBuildProject()
{
    LastError.clear();
    ModelRows = PlacedCount = ErrorCount = GroupCount = ModelCount = LocksReleased = 0;
    if (!pTree || !pQuery || !StartNode)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    valGroups->setText(QStringLiteral("0"));
    valModels->setText(QStringLiteral("0"));
    barReading->setValue(0);
    barWriting->setValue(0);
    const QString projectID = kfgTreeNodeID(StartNode);
    bool ok = true;
    QString reason;
    const bool updates = pTree->updatesEnabled();
    try {
        ModelCount = FCountModels(projectID);
        pTree->setUpdatesEnabled(false);
        // The repairs of one build are one unit: all of them or none.
        std::optional<AdoTransaction> repairs;
        if (RepairAllowed && pQuery->Connection())
            repairs.emplace(*pQuery->Connection());
        for (QTreeWidgetItem* child : StartNode->takeChildren()) {
            kfgTreeFreeNodeID(child);
            delete child;
        }
        FAddGroups(StartNode);
        int groups = StartNode->childCount();
        if (groups >= MaxGroups) {
            kfgShowPlainMessage(QStringLiteral("Excessive quantity of groups in a project - Limit is ")
                                + QString::number(MaxGroups));
            groups = MaxGroups;
        }
        for (int g = 0; g < groups; ++g)
            FAddModels(StartNode->child(g));
        if (repairs)
            repairs->cCommit();
        ptSortSubtree(StartNode);
        pTree->setUpdatesEnabled(updates);
        barReading->setValue(barReading->maximum());
        barWriting->setValue(barWriting->maximum());
        LocksReleased = FReleaseStaleLocks(projectID, LockSeconds);
    } catch (const std::exception& error) {
        ok = false;
        LastError = QString::fromUtf8(error.what());
        reason = kfgAdoUserReason(error);
    } catch (...) {
        ok = false;
        LastError = QStringLiteral("Unexpected error on TfrmProjectTree::FBuildProject");
        reason = kfgAdoUserReason(std::runtime_error("unexpected"));
    }
    pTree->setUpdatesEnabled(updates);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        // The database's own words go to the log; the user reads why in his. A read within a
        // command the user gave up in its wait says nothing of its own: he is told once that the
        // command was cancelled.
        kfgLogError(QStringLiteral("TfrmProjectTree::FBuildProject: ") + LastError);
        if (!AdoConnection::cCommandCancelClicked() && !kfgWriterWaitCancelledThisTurn())
            kfgMessageError(QStringLiteral("PROCESS EXPLORER\r\n\r\nNo se pudo leer el proyecto ") + StartNode->text(0)
                            + QStringLiteral(".\r\n") + reason);
    }
    return ok;
}

int TfrmProjectTree::FAddGroups(QTreeWidgetItem* pProjectNode)
{
    ptOpen(pQuery, QStringLiteral("SELECT GroupID, Name FROM dbGroup WHERE DatabaseID=:DatabaseID AND GroupLevel=1"),
           {{"DatabaseID", kfgTreeNodeID(pProjectNode)}});
    // The rows are read first: nothing else may run on the query while they are walked.
    std::vector<std::pair<QString, QString>> rows;
    rows.reserve(static_cast<size_t>(pQuery->RecordCount()));
    for (pQuery->First(); !pQuery->Eof(); pQuery->Next())
        rows.emplace_back(pQuery->Fields(0)->AsString(), pQuery->Fields(1)->AsString());
    const int count = ptPlaceGroups(pTree, pProjectNode, rows);
    GroupCount += count;
    valGroups->setText(kfgFormatThousands(count));
    valGroups->repaint();
    return count;
}

QTreeWidgetItem* TfrmProjectTree::FPlace(QTreeWidgetItem* pParent, int pRow)
{
    const auto row = static_cast<size_t>(pRow);
    QTreeWidgetItem* node = kfgExplorerNodeAdd(pTree, pParent, mModelTypes[row], mModelIDs[row], mNames[row]);
    mPlacedIndex.insert(mModelIDs[row], static_cast<int>(mPlacedNodes.size()));
    mPlacedNodes.push_back(node);
    mPlaced[row] = true;
    barWriting->setValue(std::min(barWriting->value() + 1, barWriting->maximum()));
    return node;
}

int TfrmProjectTree::FAddModels(QTreeWidgetItem* pGroupNode)
{
    ptOpen(pQuery,
           QStringLiteral("SELECT ModelLevel, ModelIDParent, ModelID, Name, ModelType FROM dbModel"
                          " WHERE GroupID=:GroupID ORDER BY ModelLevel, ModelIDParent, ModelID"),
           {{"GroupID", kfgTreeNodeID(pGroupNode)}});
    mPlacedNodes.clear();
    mPlacedIndex.clear();
    mLevelCursor = 0;
    int errors = 0;
    mRowCount = pQuery->RecordCount();
    const auto n = static_cast<size_t>(mRowCount);
    mParentIDs.assign(n, QString());
    mModelIDs.assign(n, QString());
    mLevels.assign(n, 0);
    mNames.assign(n, QString());
    mModelTypes.assign(n, 0);
    mPlaced.assign(n, false);
    int distinct = 0;
    pQuery->First();
    for (size_t i = 0; i < n && !pQuery->Eof(); ++i, pQuery->Next()) {
        mLevels[i] = pQuery->Fields(0)->AsInteger();
        mParentIDs[i] = pQuery->Fields(1)->AsString();
        mModelIDs[i] = pQuery->Fields(2)->AsString();
        mNames[i] = pQuery->Fields(3)->AsString();
        mModelTypes[i] = pQuery->Fields(4)->AsInteger();
        if (i == 0 || mLevels[i] != mLevels[i - 1])
            ++distinct;
        barReading->setValue(std::min(barReading->value() + 1, barReading->maximum()));
    }
    ModelRows += mRowCount;
    // Root pass: the rows before the first one with a parent are first-level models.
    int placed = FAddRootModels(pGroupNode);
    mGroupErrors = 0;
    if (placed < mRowCount && placed > 0) {
        for (int level = 2; level <= distinct; ++level)
            placed += FAddModelLevel(level);
        errors = mGroupErrors;
        if (placed < mRowCount) {
            kfgLogInfo(QStringLiteral("Sistema não conseguiu mostrar todos os modelos do grupo ") + pGroupNode->text(0)
                       + QStringLiteral(": Faltaram ") + QString::number(mRowCount - placed));
            for (int i = 0; i < mRowCount; ++i)
                if (!mPlaced[static_cast<size_t>(i)])
                    FRepairModelLevel(mModelIDs[static_cast<size_t>(i)]);
        }
        if (errors > 0)
            kfgLogInfo(QStringLiteral("Erros encontrados na criação da árvore = ") + QString::number(errors));
    }
    ErrorCount += errors;
    PlacedCount += placed;
    return placed;
}

int TfrmProjectTree::FAddRootModels(QTreeWidgetItem* pGroupNode)
{
    int count = 0;
    for (int i = 0; i < mRowCount; ++i) {
        if (!mParentIDs[static_cast<size_t>(i)].isEmpty())
            break;
        FPlace(pGroupNode, i);
        ++count;
    }
    return count;
}

int TfrmProjectTree::FAddModelLevel(int pLevel)
{
    // Only the nodes made before this pass are parents of this level.
    const int searchable = static_cast<int>(mPlacedNodes.size());
    int created = 0;
    int i = mLevelCursor;
    for (; i < mRowCount; ++i) {
        const auto row = static_cast<size_t>(i);
        if (mLevels[row] < pLevel)
            continue;
        if (mLevels[row] > pLevel)
            break;
        const int parent = mPlacedIndex.value(mParentIDs[row], -1);
        if (parent >= 0 && parent < searchable) {
            FPlace(mPlacedNodes[static_cast<size_t>(parent)], i);
            ++created;
            if (barWriting->value() % 25 == 0)
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        } else {
            ++mGroupErrors;
            FRepairModelGroup(mParentIDs[row], mModelIDs[row]);
            FRepairModelLevel(mModelIDs[row]);
        }
    }
    mLevelCursor = i;
    return created;
}

bool TfrmProjectTree::FRepairModelLevel(const QString& pModelID)
{
    if (!RepairAllowed)
        return false;
    try {
        ptOpen(pQuery, QStringLiteral("SELECT ModelIDParent, ModelLevel FROM dbModel WHERE ModelID=:ModelID"),
               {{"ModelID", pModelID}});
        if (pQuery->RecordCount() < 1)
            return false;
        const QString parentID = pQuery->Fields(0)->AsString();
        const int level = pQuery->Fields(1)->AsInteger();
        int newLevel = 1;
        if (!parentID.isEmpty() && level > 0) {
            ptOpen(pQuery, QStringLiteral("SELECT ModelLevel FROM dbModel WHERE ModelID=:ModelID"),
                   {{"ModelID", parentID}});
            if (pQuery->RecordCount() < 1)
                return false;
            newLevel = pQuery->Fields(0)->AsInteger() + 1;
            if (newLevel == level)
                return true;
        }
        return ptExec(pQuery, QStringLiteral("UPDATE dbModel SET ModelLevel=:ModelLevel WHERE ModelID=:ModelID"),
                      {{"ModelLevel", newLevel}, {"ModelID", pModelID}})
               > 0;
    } catch (...) {
        return false;
    }
}

bool TfrmProjectTree::FRepairModelGroup(const QString& pParentID, const QString& pModelID)
{
    if (!RepairAllowed)
        return false;
    try {
        const QString sql = QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID=:ModelID");
        ptOpen(pQuery, sql, {{"ModelID", pParentID}});
        if (pQuery->RecordCount() < 1)
            return false;
        const QString parentGroup = pQuery->Fields(0)->AsString();
        ptOpen(pQuery, sql, {{"ModelID", pModelID}});
        if (pQuery->RecordCount() < 1)
            return false;
        if (pQuery->Fields(0)->AsString() == parentGroup)
            return true;
        return ptExec(pQuery, QStringLiteral("UPDATE dbModel SET GroupID=:GroupID WHERE ModelID=:ModelID"),
                      {{"GroupID", parentGroup}, {"ModelID", pModelID}})
               > 0;
    } catch (...) {
        return false;
    }
}

int TfrmProjectTree::FReleaseStaleLocks(const QString& pProjectID, int pSeconds)
{
    // The database's clock judges the age, so clients whose clocks differ agree on it.
    return FReleaseStaleLocksAt(pProjectID, pSeconds, TDateTimeToQDateTime(kClassUserWorking::cDatabaseNow(pQuery)));
}

int TfrmProjectTree::FReleaseStaleLocksAt(const QString& pProjectID, int pSeconds, const QDateTime& pNow)
{
    if (!pQuery || !pQuery->Connection())
        return 0;
    const QDateTime threshold = pNow.addSecs(-pSeconds);
    ptOpen(pQuery,
           QStringLiteral("SELECT LastChangeDate, LastChangeUser, LastChangeMachine, ModelID FROM dbModel"
                          " WHERE GroupID IN (SELECT GroupID FROM dbGroup WHERE DatabaseID=:DatabaseID)"
                          " AND FlagOpen=1"),
           {{"DatabaseID", pProjectID}});
    QStringList collected;
    for (pQuery->First(); !pQuery->Eof() && collected.size() < MaxLocksPerSweep; pQuery->Next()) {
        const QVariant stamp = pQuery->Fields(0)->Value();
        const bool missing = stamp.isNull() || pQuery->Fields(0)->AsString().trimmed().isEmpty();
        const QDateTime last = missing ? QDateTime() : TDateTimeToQDateTime(pQuery->Fields(0)->AsDateTime());
        const bool stale = missing || !last.isValid() || last.secsTo(threshold) > 0;
        // Only this user's locks on this very machine are his own: the same user elsewhere
        // may be editing right now.
        const bool own = pQuery->Fields(1)->AsString() == UserID && pQuery->Fields(2)->AsString() == MachineName;
        if (stale || own)
            collected << pQuery->Fields(3)->AsString();
    }
    int released = 0;
    if (collected.isEmpty())
        return 0;
    AdoTransaction unit(*pQuery->Connection());
    // Cleared as swept rather than to 0 (a departure from the sweep as first written): a command
    // of every model must find the lock to take it over, or the program that held it takes it back
    // when it wakes and writes its old rows over the command's (kModelLockSwept).
    for (const QString& modelID : collected)
        released += ptExec(pQuery, QStringLiteral("UPDATE dbModel SET FlagOpen=%1 WHERE ModelID=:ModelID AND FlagOpen=1").arg(kModelLockSwept),
                           {{"ModelID", modelID}});
    unit.cCommit();
    return released;
}
