/*
 * Cleans one project's data in a modal wait window that starts its own work and reports the
 * outcome. cPrepare must store the two queries and the project id before the window is shown,
 * because showing it leads through FormActivate, which resets the display and reads the totals, to
 * a one-shot timer whose handler does the run. That handler calls the move, delete and repair
 * steps inside one transaction on QueryExclusive's connection. In these steps QueryMain reads the
 * lists of rows to handle, the lists are copied to memory, and QueryExclusive runs the statements
 * for each row. A failed statement becomes a ReorgFailure, which leaves the steps and ends in the
 * handler, where the counts go back to zero.
 */
#include "explorer/FormReorganize.h"

#include "core/kApplication.h"
#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repository/kfgRecords.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"
#include "util/kfgTextHelpers.h"
#include "util/kfgTitles.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// A statement of the run failed: the whole run is undone.
struct ReorgFailure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The project's groups, as a condition on a GroupID column.
QString reorgInProjectGroups(const QString& pColumn)
{
    // The column name goes into the SQL text unchanged, so callers pass fixed names; a join where
    // several tables have a GroupID needs a qualified one such as CXNDEF.GroupID. Each statement
    // built with this condition must also bind DatabaseID.
    return pColumn + QStringLiteral(" IN (SELECT GroupID FROM dbGroup WHERE DatabaseID=:DatabaseID)");
}

// Turns a false result into an exception that carries the SQL text, so the log entry of an undone
// run shows which statement failed.
void reorgOpen(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    if (!kfgQueryOpen(pQuery, pSql, pParams))
        throw ReorgFailure(pSql.toStdString());
}

// Only a negative result is a failure. Zero rows is a normal answer and is returned, so that a
// caller can tell "nothing to delete" from an error.
int reorgExec(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    const int rows = kfgQueryExec(pQuery, pSql, pParams);
    if (rows < 0)
        throw ReorgFailure(pSql.toStdString());
    return rows;
}

// Replaces the result set the query held before, so it must not be given a query whose rows are
// still to be read. An empty result counts as 0.
int reorgCount(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    reorgOpen(pQuery, pSql, pParams);
    return pQuery->Eof() ? 0 : pQuery->Fields(0)->AsInteger();
}

// The minimum width keeps the row steady while a count grows from one digit to several. A QLabel
// does not fill its background unless told to, and cApplySkin colours these labels.
QLabel* reorgValueLabel(QWidget* pParent, const char* pName, const QString& pHint)
{
    auto* label = new QLabel(QStringLiteral("0"), pParent);
    label->setObjectName(QLatin1String(pName));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setToolTip(pHint);
    label->setMinimumWidth(70);
    label->setAutoFillBackground(true);
    return label;
}

}  // namespace

// The window has no frame and so no title bar; pnlTop takes over that role and is the handle for
// dragging.
TfrmReorganize::TfrmReorganize(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmReorganize"));
    setWindowTitle(QStringLiteral("P L E A S E   W A I T"));
    // The run calls processEvents, which would also deliver clicks to the program's other windows;
    // a modal dialog blocks them until it closes.
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(3, 3, 3, 3);
    pnlForm = new QFrame(this);
    pnlForm->setObjectName(QStringLiteral("pnlForm"));
    pnlForm->setAutoFillBackground(true);
    outer->addWidget(pnlForm);
    auto* layout = new QVBoxLayout(pnlForm);
    layout->setContentsMargins(0, 0, 0, 8);

    pnlTop = new QLabel(pnlForm);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setTextFormat(Qt::PlainText);
    pnlTop->setAlignment(Qt::AlignCenter);
    pnlTop->setMinimumHeight(28);
    pnlTop->setAutoFillBackground(true);
    // Mouse presses go to the label and not to the dialog, so the dialog watches them through
    // eventFilter.
    pnlTop->installEventFilter(this);
    layout->addWidget(pnlTop);

    // Builds one title with its row of bar, deleted count, slash and total. The widget pointers
    // come in by reference because the lambda fills the class's members with them.
    const auto section = [&](QLabel*& pTitle, const char* pTitleName, QProgressBar*& pBar, const char* pBarName,
                             QLabel*& pDeleted, const char* pDeletedName, const QString& pDeletedHint,
                             QLabel*& pTotal, const char* pTotalName, const QString& pTotalHint,
                             const char* pAuxName) {
        pTitle = new QLabel(pnlForm);
        pTitle->setObjectName(QLatin1String(pTitleName));
        pTitle->setTextFormat(Qt::PlainText);
        pTitle->setAutoFillBackground(true);
        layout->addWidget(pTitle);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(10, 0, 10, 0);
        pBar = new QProgressBar(pnlForm);
        pBar->setObjectName(QLatin1String(pBarName));
        pBar->setTextVisible(false);
        pBar->setMinimumWidth(240);
        row->addWidget(pBar, 1);
        pDeleted = reorgValueLabel(pnlForm, pDeletedName, pDeletedHint);
        row->addWidget(pDeleted);
        auto* aux = new QLabel(QStringLiteral("/"), pnlForm);
        aux->setObjectName(QLatin1String(pAuxName));
        row->addWidget(aux);
        pTotal = reorgValueLabel(pnlForm, pTotalName, pTotalHint);
        row->addWidget(pTotal);
        layout->addLayout(row);
    };
    section(pnlConnectors, "pnlConnectors", barCxn, "barCxn", pnlCxn_QuantDeleted, "pnlCxn_QuantDeleted",
            QStringLiteral("Conectores sin ocurrencia \r\n borrados por la reorganización"), pnlCxn_QuantTotal,
            "pnlCxn_QuantTotal", QStringLiteral("Cantidad de conectores \r\n existente en el proyecto"),
            "pnlCxn_QuantAux");
    section(pnlObjects, "pnlObjects", barObj, "barObj", pnlObj_QuantDeleted, "pnlObj_QuantDeleted",
            QStringLiteral("Objetos sin ocurrencia    \r\n borrados por la reorganización"), pnlObj_QuantTotal,
            "pnlObj_QuantTotal", QStringLiteral("Cantidad de objetos    \r\n existente en el proyecto"),
            "pnlObj_QuantAux");

    lblResult = new QLabel(pnlForm);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setTextFormat(Qt::PlainText);
    lblResult->setAlignment(Qt::AlignCenter);
    lblResult->setWordWrap(true);
    layout->addWidget(lblResult);

    btnClose = new QPushButton(QStringLiteral("OK"), pnlForm);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Push buttons in a QDialog are auto-default, which would let Enter press this one from
    // elsewhere in the window.
    btnClose->setAutoDefault(false);
    connect(btnClose, &QPushButton::clicked, this, [this] {
        if (btnClose->isEnabled())
            accept();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnClose);
    buttons->addStretch();
    layout->addLayout(buttons);

    tmrExecution = new QTimer(this);
    tmrExecution->setObjectName(QStringLiteral("tmrExecution"));
    // Each start gives exactly one run, and the timeout comes from the event loop, after showEvent
    // has returned.
    tmrExecution->setSingleShot(true);
    tmrExecution->setInterval(1);
    connect(tmrExecution, &QTimer::timeout, this, [this] { tmrExecutionTimer(); });

    // Needs the labels and the button to exist, so it comes last. A later call with another title
    // replaces these captions.
    FSetTexts(QStringLiteral("Reorganize project"));
}

void TfrmReorganize::FSetTexts(const QString& pTitleCaption)
{
    btnClose->setText(QStringLiteral("OK"));
    pnlTop->setText(kfgSpacedTitle(pTitleCaption, false));
    pnlConnectors->setText(QStringLiteral(" ") + kfgUpperTitle(QStringLiteral("Conectores")));
    pnlObjects->setText(QStringLiteral(" ") + kfgUpperTitle(QStringLiteral("Objetos")));
    ConfirmText = QStringLiteral("Si usted confirmar la reorganización\r\n\r\n")
                  + QStringLiteral("el sistema borrará todos los objetos sin ocurrencia\r\n\r\n")
                  + QStringLiteral("dentro del proyecto selleccionado\r\n\r\n\r\n")
                  + QStringLiteral("¿CONFIRMA REORGANIZACIÓN?\r\n");
}

// The queries are only borrowed and must outlive the run. They must be two different objects:
// FDeleteOrphans counts on one while the other still holds an unread list.
void TfrmReorganize::cPrepare(AdoQuery* pQueryMain, AdoQuery* pQueryExclusive, const QString& pDatabaseID)
{
    QueryMain = pQueryMain;
    QueryExclusive = pQueryExclusive;
    DatabaseID = pDatabaseID;
}

void TfrmReorganize::cApplySkin(const kSkinColors& pColors)
{
    // The outer layout leaves a margin of 3 around pnlForm, so this colour is seen only as a thin
    // border.
    kfgPaintBackground(this, pColors[0]);
    kfgPaintBackground(pnlForm, pColors[1]);
    kfgPaintBackground(pnlTop, pColors[5]);
    // The text call gets the same colour as the background call above it; change the two together
    // or the text no longer suits what it stands on.
    kfgSkinTextOn(pnlTop, pColors[5]);
    for (QLabel* title : {pnlConnectors, pnlObjects}) {
        kfgPaintBackground(title, pColors[6]);
        kfgSkinTextOn(title, pColors[6]);
    }
    for (QLabel* value : {pnlCxn_QuantDeleted, pnlCxn_QuantTotal, pnlObj_QuantDeleted, pnlObj_QuantTotal})
        kfgPaintBackground(value, pColors[9]);
}

// Showing the window is what starts the work: each show event resets the counts and leads to a new
// run.
void TfrmReorganize::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    FormActivate();
}

// QDialog turns Escape into reject(), and the processEvents calls of a run could deliver that key
// half-way, so it is dropped here.
void TfrmReorganize::keyPressEvent(QKeyEvent* pEvent)
{
    // Only the button closes the window, and only once the run is over.
    if (pEvent->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(pEvent);
}

bool TfrmReorganize::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The type test comes first because it is what makes the cast to QMouseEvent valid. The press
    // is not consumed here but handed on to the base class.
    if (pWatched == pnlTop && pEvent->type() == QEvent::MouseButtonPress)
        kfgDragWindow(this, static_cast<QMouseEvent*>(pEvent)->button());
    return QDialog::eventFilter(pWatched, pEvent);
}

void TfrmReorganize::FormActivate()
{
    if (CenterOver)
        kfgCenterForm(this, CenterOver);
    // An earlier run leaves the row count as the maximum, so the range is restored before the
    // value is set.
    barCxn->setRange(0, 100);
    barObj->setRange(0, 100);
    barCxn->setValue(0);
    barObj->setValue(0);
    pnlCxn_QuantDeleted->setText(QStringLiteral("0"));
    pnlObj_QuantDeleted->setText(QStringLiteral("0"));
    lblResult->clear();
    RunDone = false;
    RunFailed = false;
    const kSqlParams params{{QStringLiteral("DatabaseID"), DatabaseID}};
    // A total is only shown and never used by the run, so a failed count becomes "0" instead of
    // stopping it. The exception must not escape either, since this runs inside a Qt event
    // handler.
    const auto total = [&](const QString& pTable) {
        try {
            return kfgFormatThousands(reorgCount(
                QueryMain, QStringLiteral("SELECT COUNT(*) FROM ") + pTable + QStringLiteral(" WHERE ")
                               + reorgInProjectGroups(QStringLiteral("GroupID")),
                params));
        } catch (...) {
            return QStringLiteral("0");
        }
    };
    pnlCxn_QuantTotal->setText(total(QStringLiteral("dbConnector")));
    pnlObj_QuantTotal->setText(total(QStringLiteral("dbObject")));
    // The run is the step of the user's command that showed the window.
    kApplication::cStartInThisWork(tmrExecution);
}

void TfrmReorganize::tmrExecutionTimer()
{
    // Matters when the method is called directly while the timer is pending: the timeout would
    // otherwise start a second run.
    tmrExecution->stop();
    // The run processes events, so an enabled button could close the window before the work is
    // over.
    btnClose->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DeletedConnectors = 0;
    DeletedObjects = 0;
    MovedModels = 0;
    // Failure is assumed from the start and withdrawn only after the commit, so every exception on
    // the way, including one from the commit itself, leaves it set.
    RunFailed = true;
    try {
        // Checked before the transaction, which dereferences the connection.
        if (QueryMain == nullptr || QueryExclusive == nullptr || QueryExclusive->Connection() == nullptr)
            throw ReorgFailure("no queries");
        // One transaction: a failure half-way leaves the project as it was.
        AdoTransaction transaction(*QueryExclusive->Connection());
        FMoveRepositoryModels();
        FDeleteOrphans();
        FRepairConnectorEnds();
        transaction.cCommit();
        RunFailed = false;
    } catch (const std::exception& error) {
        // The transaction object is already destroyed here, uncommitted, because unwinding
        // finishes before a handler's body runs.
        kfgLogError(QStringLiteral("Project reorganisation undone: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        // Catches what does not derive from std::exception, so that the cursor and the button
        // below are still restored.
        kfgLogError(QStringLiteral("Project reorganisation undone"));
    }
    if (RunFailed) {
        // The counters grew while rows were being deleted. If 12 connectors were gone when an
        // object statement failed, those 12 are back, so both the counter and its label return to
        // 0.
        DeletedConnectors = 0;
        DeletedObjects = 0;
        MovedModels = 0;
        pnlCxn_QuantDeleted->setText(QStringLiteral("0"));
        pnlObj_QuantDeleted->setText(QStringLiteral("0"));
        lblResult->setText(QStringLiteral("ERROR: la reorganización falló y fue deshecha;\r\nel proyecto no fue cambiado."));
    }
    // Qt keeps override cursors on a stack, so this call must pair with the one before the steps.
    QApplication::restoreOverrideCursor();
    btnClose->setText(QStringLiteral("OK"));
    btnClose->setEnabled(true);
    // Set after success and failure alike; RunFailed tells which it was.
    RunDone = true;
}

QString TfrmReorganize::FModelDatabaseGet(const QString& pModelID)
{
    // Counts are compared by group, not by project. If group G1 of project A defines 30 of the
    // occurrences and groups G2 and G3 of project B define 20 each, G1 comes first and the answer
    // is A. With equal counts the database decides the order.
    reorgOpen(QueryExclusive,
              QStringLiteral("SELECT dbObject.GroupID, COUNT(*) AS Quant FROM dbObject, dbObjectOcc"
                             " WHERE dbObject.ObjectID=dbObjectOcc.ObjectID AND dbObjectOcc.ModelID=:ModelID"
                             " GROUP BY dbObject.GroupID ORDER BY COUNT(*) DESC"),
              {{QStringLiteral("ModelID"), pModelID}});
    // A model without occurrences gives no row; the empty answer makes the caller leave that model
    // where it is.
    if (QueryExclusive->Eof())
        return QString();
    if (QueryExclusive->RecordCount() > 1)
        kfgLogWarning(QStringLiteral("Objects are at more than one database!!"));
    // Read before the next statement, which replaces this result on the same query.
    const QString groupId = QueryExclusive->Fields(0)->AsString();
    reorgOpen(QueryExclusive, QStringLiteral("SELECT DatabaseID FROM dbGroup WHERE GroupID=:GroupID"),
              {{QStringLiteral("GroupID"), groupId}});
    return QueryExclusive->Eof() ? QString() : QueryExclusive->Fields(0)->AsString();
}

// Looks the group up by name first, so the first model moved may create it and the following ones
// find it. The insert goes through QueryExclusive and is undone with the rest if the run fails
// later.
QString TfrmReorganize::FRecoveredGroupGet(const QString& pDatabaseID)
{
    reorgOpen(QueryExclusive, QStringLiteral("SELECT GroupID FROM dbGroup WHERE DatabaseID=:DatabaseID AND Name=:Name"),
              {{QStringLiteral("DatabaseID"), pDatabaseID}, {QStringLiteral("Name"), QStringLiteral("_Recovered")}});
    if (!QueryExclusive->Eof())
        return QueryExclusive->Fields(0)->AsString();
    const QString guid = kfgNewGUID();
    // The text "0" is treated as a failure to make an id. This and a failed insert return an empty
    // string instead of raising, so the run goes on without moving the model.
    if (guid == QStringLiteral("0"))
        return QString();
    const QString groupId = QStringLiteral("G") + guid;
    if (!kfgInsertGroup(QueryExclusive, groupId, QStringLiteral("_Recovered"), pDatabaseID, QString(),
                        QStringLiteral("System"), QStringLiteral("System")))
        return QString();
    return groupId;
}

void TfrmReorganize::FMoveRepositoryModels()
{
    // Only this project's objects-repository groups are searched, and a model moves only into
    // this project: reorganising one project never changes another.
    const kSqlParams project{{QStringLiteral("DatabaseID"), DatabaseID}};
    reorgOpen(QueryMain,
              QStringLiteral("SELECT dbModel.ModelID FROM dbModel, dbGroup WHERE dbModel.GroupID=dbGroup.GroupID"
                             " AND dbGroup.Name=:RepositoryName AND dbGroup.DatabaseID=:DatabaseID"),
              {{QStringLiteral("RepositoryName"), QStringLiteral("VIMO_Objects_Repository")},
               {QStringLiteral("DatabaseID"), DatabaseID}});
    // The ids are copied before anything changes, because the updates below alter the very rows
    // this query selects by.
    QStringList models;
    for (QueryMain->First(); !QueryMain->Eof(); QueryMain->Next())
        models << QueryMain->Fields(0)->AsString();
    for (const QString& modelId : models) {
        const QString owner = FModelDatabaseGet(modelId);
        // Skips models without a known owner and models whose leading group belongs to another
        // project.
        if (owner.isEmpty() || owner != DatabaseID)
            continue;
        const QString recovered = FRecoveredGroupGet(owner);
        if (recovered.isEmpty())
            continue;  // the model keeps its group rather than point to one that does not exist
        // The model becomes a root of its new group: level 1 and no parent, since its former
        // parent need not be in that group.
        reorgExec(QueryExclusive,
                  QStringLiteral("UPDATE dbModel SET ModelLevel=1, ModelIDParent=NULL, GroupID=:GroupID"
                                 " WHERE ModelID=:ModelID"),
                  {{QStringLiteral("GroupID"), recovered}, {QStringLiteral("ModelID"), modelId}});
        // Detaches this project's objects from the moved model. The group condition is what keeps
        // objects of other projects unchanged.
        reorgExec(QueryExclusive,
                  QStringLiteral("UPDATE dbObject SET ModelIDChild=NULL, ModelIDAlloc=NULL"
                                 " WHERE (ModelIDChild=:ModelID OR ModelIDAlloc=:ModelID) AND ")
                      + reorgInProjectGroups(QStringLiteral("GroupID")),
                  {{QStringLiteral("ModelID"), modelId}, {QStringLiteral("DatabaseID"), DatabaseID}});
        // Reached only when both updates went through, so skipped models are not counted.
        ++MovedModels;
    }
}

// True only when a definition row was really deleted, which is what the caller counts.
bool TfrmReorganize::FConnectorDeleteOrphan(const QString& pConnectorID)
{
    const kSqlParams params{{QStringLiteral("ConnectorID"), pConnectorID}};
    // One occurrence in any model keeps the connector, even if that model lies outside this
    // project.
    if (reorgCount(QueryExclusive, QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ConnectorID=:ConnectorID"),
                   params)
        >= 1)
        return false;
    if (reorgExec(QueryExclusive, QStringLiteral("DELETE FROM dbConnector WHERE ConnectorID=:ConnectorID"), params) < 1)
        return false;
    // The row count is ignored because a connector need not have a row here; a failing statement
    // still raises and undoes the run.
    reorgExec(QueryExclusive, QStringLiteral("DELETE FROM dbProject WHERE ProjectID=:ConnectorID"), params);
    return true;
}

// Works like FConnectorDeleteOrphan, but first clears away the connectors defined at either end of
// the object.
bool TfrmReorganize::FObjectDeleteOrphan(const QString& pObjectID)
{
    const kSqlParams params{{QStringLiteral("ObjectID"), pObjectID}};
    if (reorgCount(QueryExclusive, QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectID=:ObjectID"), params)
        >= 1)
        return false;
    // Every connector at the object goes with it, however many there are.
    const QString connectors = QStringLiteral(
        " IN (SELECT ConnectorID FROM dbConnector WHERE ObjectIDOrigin=:ObjectID OR ObjectIDDestiny=:ObjectID)");
    // These two deletes find their rows through dbConnector, so they must run before the
    // connectors themselves go. In the other order the subquery would be empty and the rows would
    // stay behind.
    reorgExec(QueryExclusive, QStringLiteral("DELETE FROM dbConnectorOcc WHERE ConnectorID") + connectors, params);
    reorgExec(QueryExclusive, QStringLiteral("DELETE FROM dbProject WHERE ProjectID") + connectors, params);
    reorgExec(QueryExclusive,
              QStringLiteral("DELETE FROM dbConnector WHERE ObjectIDOrigin=:ObjectID OR ObjectIDDestiny=:ObjectID"),
              params);
    return reorgExec(QueryExclusive, QStringLiteral("DELETE FROM dbObject WHERE ObjectID=:ObjectID"), params) >= 1;
}

// Connectors are handled before objects. The other way round, an unused connector at an unused
// object would vanish inside FObjectDeleteOrphan and not show up in the connector count.
void TfrmReorganize::FDeleteOrphans()
{
    const kSqlParams project{{QStringLiteral("DatabaseID"), DatabaseID}};
    const auto finishBar = [](QProgressBar* pBar) {
        // A project without rows leaves the range at 0 to 0, which Qt draws as a busy bar that
        // never ends; a maximum of 100 lets it show as full.
        if (pBar->maximum() == 0)
            pBar->setMaximum(100);
        pBar->setValue(pBar->maximum());
    };

    reorgOpen(QueryMain,
              QStringLiteral("SELECT ConnectorID FROM dbConnector WHERE ") + reorgInProjectGroups(QStringLiteral("GroupID")),
              project);
    QuantConnectors = QueryMain->RecordCount();
    barCxn->setRange(0, QuantConnectors);
    QApplication::processEvents();
    bool skipConnectors = false;
    // One count can replace a check per connector in large projects. With 2500 connectors and 2500
    // connector occurrences in the project's models, the loop is skipped and the bar jumps to its
    // end; with 2499 occurrences, or with just 2000 connectors, the loop runs.
    if (QuantConnectors > 2000) {
        // Uses QueryExclusive because QueryMain still holds the connector list that the loop below
        // reads.
        const int occurrences = reorgCount(
            QueryExclusive,
            QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ModelID IN (SELECT ModelID FROM dbModel WHERE ")
                + reorgInProjectGroups(QStringLiteral("GroupID")) + QStringLiteral(")"),
            project);
        if (occurrences == QuantConnectors) {
            barCxn->setValue(QuantConnectors);
            QApplication::processEvents();
            skipConnectors = true;
        }
    }
    if (!skipConnectors) {
        // Copied first, so that the deletes do not run while the list of the same table is still
        // being read.
        QStringList ids;
        for (QueryMain->First(); !QueryMain->Eof(); QueryMain->Next())
            ids << QueryMain->Fields(0)->AsString();
        for (int i = 1; i <= ids.size(); ++i) {
            barCxn->setValue(i);
            // Events are processed at items 1, 11, 21 and so on, which keeps the window painted
            // without paying for it on each row.
            if ((i - 1) % 10 == 0)
                QApplication::processEvents();
            if (FConnectorDeleteOrphan(ids.at(i - 1))) {
                ++DeletedConnectors;
                pnlCxn_QuantDeleted->setText(kfgFormatThousands(DeletedConnectors));
            }
        }
    }
    finishBar(barCxn);

    // QueryMain can be reused because the connector ids were copied. Objects have no shortcut like
    // the one above: each is checked, whatever their number.
    reorgOpen(QueryMain,
              QStringLiteral("SELECT ObjectID FROM dbObject WHERE ") + reorgInProjectGroups(QStringLiteral("GroupID")),
              project);
    QuantObjects = QueryMain->RecordCount();
    barObj->setRange(0, QuantObjects);
    QStringList objects;
    for (QueryMain->First(); !QueryMain->Eof(); QueryMain->Next())
        objects << QueryMain->Fields(0)->AsString();
    for (int i = 1; i <= objects.size(); ++i) {
        barObj->setValue(i);
        if ((i - 1) % 10 == 0)
            QApplication::processEvents();
        if (FObjectDeleteOrphan(objects.at(i - 1))) {
            ++DeletedObjects;
            pnlObj_QuantDeleted->setText(kfgFormatThousands(DeletedObjects));
        }
    }
    finishBar(barObj);
}

void TfrmReorganize::FRepairConnectorEnds()
{
    // Only the project's own connectors are corrected.
    const auto repair = [this](const QString& pObjectColumn, const QString& pOccColumn) {
        // Starts from the drawn connector, follows its end to the object occurrence there and
        // compares that object with the one in the definition. If C1 is defined from A but drawn
        // from an occurrence of B, the row is C1 and B. The column names are joined into the text
        // because SQL parameters can stand only for values.
        reorgOpen(QueryMain,
                  QStringLiteral("SELECT CXNDEF.ConnectorID, OBJDEF.ObjectID"
                                 " FROM dbConnector CXNDEF, dbConnectorOcc CXNOCC, dbObject CXN_OBJDEF,"
                                 " dbObject OBJDEF, dbObjectOcc OBJOCC"
                                 " WHERE CXNOCC.ConnectorID=CXNDEF.ConnectorID"
                                 " AND CXN_OBJDEF.ObjectID=CXNDEF.")
                      + pObjectColumn + QStringLiteral(" AND CXNOCC.") + pOccColumn
                      + QStringLiteral("=OBJOCC.ObjectOccID AND OBJDEF.ObjectID=OBJOCC.ObjectID"
                                       " AND CXN_OBJDEF.ObjectID<>OBJDEF.ObjectID AND ")
                      + reorgInProjectGroups(QStringLiteral("CXNDEF.GroupID")),
                  {{QStringLiteral("DatabaseID"), DatabaseID}});
        // Collected before the updates, which change the column this query compares. A connector
        // drawn several times can appear in several pairs, and the last one read then stays.
        QList<QPair<QString, QString>> pairs;
        for (QueryMain->First(); !QueryMain->Eof(); QueryMain->Next())
            pairs.append({QueryMain->Fields(0)->AsString(), QueryMain->Fields(1)->AsString()});
        for (const auto& pair : pairs)
            reorgExec(QueryExclusive,
                      QStringLiteral("UPDATE dbConnector SET ") + pObjectColumn
                          + QStringLiteral("=:ObjectID WHERE ConnectorID=:ConnectorID"),
                      {{QStringLiteral("ObjectID"), pair.second}, {QStringLiteral("ConnectorID"), pair.first}});
    };
    // The two ends are corrected independently, so a connector may have one, both or neither
    // changed.
    repair(QStringLiteral("ObjectIDOrigin"), QStringLiteral("ObjectOccIDOrigin"));
    repair(QStringLiteral("ObjectIDDestiny"), QStringLiteral("ObjectOccIDDestiny"));
}
