/*
 * Turns the rows of the process grid into a column of activities on the open model, each joined to
 * the one before it, with an optional organisation on its left and system on its right. Object and
 * connector types are settled first, then the rows are placed inside one repository transaction
 * through the local helpers place and join. A text returned from the transaction body reports the
 * row that failed and the import is not kept; an empty one ends it normally, also when the sheet
 * ran out of room. The outcome then leads to an error message, a limit warning or the closing of
 * the dialog.
 */
#include "excelimport/FormImportExcel.h"

#include "core/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kDiagramEnums.h"
#include "diagram/kfgDocks.h"
#include "editor/TfrmModel.h"
#include "imports/kfgImportTransaction.h"
#include "methodology/kClassMethodology.h"
#include "repository/kfgRecords.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>

namespace {

const QString excelProcessLimitText = QStringLiteral(
    " LIMITACIÓN DEL SISTEMA \r\n \r\n Sistema no puede \r\n \r\n importar todos los datos \r\n \r\n Límite del "
    "Modelo ultrapasa \r\n \r\n Total importado: ");

// Organisation and system types when their list offers none.
constexpr int excelProcessOrgFallback = 20;
constexpr int excelProcessSysFallback = 31;

// A cell that was never filled has no item and reads as empty text, so a missing organisation or
// system counts as a blank one.
QString excelProcessCell(const QTableWidget* pGrid, int pRow, int pColumn)
{
    const QTableWidgetItem* item = pGrid->item(pRow, pColumn);
    return item ? item->text() : QString();
}

// A side cell names an object unless it is empty or says "NOT DEFINED".
bool excelProcessNamed(const QString& pName)
{
    // The text is upper-cased before it is compared, so "Not defined" is skipped as well.
    return !pName.isEmpty() && kfgUpperCaseChars(pName) != QLatin1String("NOT DEFINED");
}

QString excelProcessFailure(const QString& pWhat, const QString& pName, int pRow)
{
    return QStringLiteral("No se pudo crear %1 \"%2\" de la línea %3 en el repositorio.\r\n\r\n"
                          "La importación se ha cancelado y el modelo queda como estaba antes.")
        .arg(pWhat, kfgTextOneLine(pName))
        .arg(pRow);
}

}  // namespace

void TfrmImportExcel::actProcessImportExecute()
{
    kClassMainServices* services = kfgMainServices();
    TfrmModel* window = services ? qobject_cast<TfrmModel*>(services->pModelWindow) : nullptr;
    // This exit comes before the wait cursor is set. Each exit after that point has to restore the
    // cursor once, because Qt stacks override cursors.
    if (!services || !window)
        return;
    const kClassMethodology& methodology = pMethodology ? *pMethodology : services->Methodology;
    // The process page exists only for extended EPC models.
    constexpr int modelType = 20;
    const int zoom = static_cast<int>(window->Zoom);
    QApplication::setOverrideCursor(Qt::WaitCursor);

    const int activityType = ActivityType;
    const int org = cboOrg->currentIndex();
    const int sys = cboSys->currentIndex();
    // With nothing selected currentIndex() is -1, which fails the range check and gives the
    // fallback type 20; the same check guards the system list.
    const int orgType = org >= 0 && org < OrgTypeCount ? OrgTypes[static_cast<std::size_t>(org)] : excelProcessOrgFallback;
    const int sysType = sys >= 0 && sys < SysTypeCount ? SysTypes[static_cast<std::size_t>(sys)] : excelProcessSysFallback;
    const auto rule = [&](int pOrigin, int pDestiny) {
        return methodology.cModCxnDefaultType(modelType, pOrigin, pDestiny);
    };
    // A side object is always the origin, also when only the reverse rule gives the type.
    const auto sideRule = [&](int pSide) {
        // A type of 0 means the methodology has no default for that direction. If side to activity
        // gives 0 and activity to side gives 5, the result is 5, and the connector is still drawn
        // from the side object.
        const int forward = rule(pSide, activityType);
        return forward != 0 ? forward : rule(activityType, pSide);
    };
    const int cxnActivity = rule(activityType, activityType);
    const int cxnOrg = sideRule(orgType);
    const int cxnSys = sideRule(sysType);
    // The centres worked out below contain no scroll offset, so the view goes to its origin first.
    window->FScrollTo(Qt::Horizontal, 0);
    window->FScrollTo(Qt::Vertical, 0);

    // This choice covers activities only; organisations and systems are looked up in the
    // repository whatever the button says.
    const bool reuseActivities = !rdbProcessDefCreate->isChecked();
    const QString repository = window->FRepositoryGroupID();
    AdoQuery* lookup = &services->qryAux2;
    // These three live outside the transaction body because the messages after it need them: the
    // row reached, the last row completed, and whether the sheet ended early.
    int row = 0;
    int imported = 0;
    bool limitReached = false;

    const auto place = [&](int pType, const QString& pName, const QPoint& pCentre, bool pReuse) -> comTObj* {
        if (pReuse) {
            QString name = pName;
            const QString found = kfgFindRepositoryObject(lookup, repository, pType, name);
            // Both "0" and a blank ID mean nothing was found. In that case control falls through
            // and a new object is created, so asking for reuse never leaves a row without its
            // object.
            if (found != QLatin1String("0") && !kfgIsBlankID(found))
                return window->FOccurrenceCreate(found, static_cast<eObjType>(pType), pCentre, 0, 0, 0,
                                                 TfrmModel::kFactoryTypeColour, 0);
        }
        return window->FObjCreateNew(static_cast<eObjType>(pType), static_cast<eObjType>(pType), pCentre, pName,
                                     QString(), QString(), 0, 0, 0, TfrmModel::kFactoryTypeColour, 0);
    };
    const auto join = [&](comTObj* pOrigin, int pOriginDock, comTObj* pDestiny, int pDestinyDock, int pType) {
        comTCxn* connector = window->FCxnCreateNew(pOrigin, pOriginDock, pDestiny, pDestinyDock,
                                                   static_cast<eCxnType>(pType), QString(), -1, ePathTypeNormal,
                                                   false, false);
        if (connector)
            connector->SetcSelected(true);
        return connector != nullptr;
    };

    QString failure;
    // Row 0 is not imported, so a grid needs at least two rows to have data. With fewer, no
    // transaction is opened and the dialog simply closes at the end.
    if (grdProcess->rowCount() >= 2) {
        const kImportOutcome outcome = kfgImportInTransaction(
            services->pConnection, window, nullptr, [&]() -> QString {
            // Declared inside the body so that a repeated run starts with no predecessor and never
            // joins to an object of the undone run.
            comTObj* previous = nullptr;
            const int rows = grdProcess->rowCount();
            for (row = 1; row < rows; ++row) {
                grdProcess->selectRow(row);
                const QString activityName = excelProcessCell(grdProcess, row, 0);
                const QString orgName = excelProcessCell(grdProcess, row, 1);
                const QString sysName = excelProcessCell(grdProcess, row, 2);
                if (activityName.isEmpty())
                    continue;  // the reading never stores such a row
                // Rows are 160 units apart, scaled by the zoom in percent. Row 3 gives 80 + 320 =
                // 400 at zoom 100 and 200 at zoom 50. The columns at 2, 4 and 6 times the zoom
                // scale the same way: 200, 400 and 600 at zoom 100.
                const int y = (80 + 160 * (row - 1)) * zoom / 100;

                comTObj* activity = place(activityType, activityName, QPoint(4 * zoom, y), reuseActivities);
                if (!activity)
                    return excelProcessFailure(QStringLiteral("la actividad"), activityName, row);
                activity->SetcSelected(true);
                // Two neighbouring rows that reuse one repository object are two occurrences with
                // the same ID, and no connector is drawn from the object to itself. The second one
                // still becomes the predecessor of the next row.
                if (previous && previous->cObjectID != activity->cObjectID
                    && !join(previous, eDockBottomCenter, activity, eDockTopCenter, cxnActivity))
                    return excelProcessFailure(QStringLiteral("la relación hacia la actividad"), activityName, row);

                if (excelProcessNamed(orgName)) {
                    comTObj* unit = place(orgType, orgName, QPoint(2 * zoom, y), true);
                    if (!unit)
                        return excelProcessFailure(QStringLiteral("la organización"), orgName, row);
                    unit->SetcSelected(true);
                    if (!join(unit, eDockRightMiddle, activity, eDockLeftMiddle, cxnOrg))
                        return excelProcessFailure(QStringLiteral("la relación de la organización"), orgName, row);
                }
                if (excelProcessNamed(sysName)) {
                    comTObj* system = place(sysType, sysName, QPoint(6 * zoom, y), true);
                    if (!system)
                        return excelProcessFailure(QStringLiteral("el sistema"), sysName, row);
                    system->SetcSelected(true);
                    if (!join(system, eDockLeftMiddle, activity, eDockRightMiddle, cxnSys))
                        return excelProcessFailure(QStringLiteral("la relación del sistema"), sysName, row);
                }
                // Set only once the activity, its sides and their connectors all exist, so the
                // warning counts finished rows.
                imported = row;
                // What is placed stays when the model's extent ends before the next rows.
                const int extent = window->VertScrollBar->maximum() + window->VertScrollBar->pageStep();
                // Room for the next row is judged from this one. With Top 900, Height 80 and an
                // extent of 1200, 900 + 320 = 1220 is too far and the run stops here. The last row
                // is exempt, since nothing has to fit below it.
                if (row + 1 < rows && activity->Top + 4 * activity->Height > extent) {
                    limitReached = true;
                    // The empty text is on purpose: reaching the limit is no failure, and a
                    // failure text would cost the rows already placed.
                    return QString();
                }
                previous = activity;
            }
            return QString();
        },
            // A run the repository took as a deadlock's victim runs again from the first row.
            [&] {
                // The row counter needs no reset here, as the loop sets it to 1 again.
                imported = 0;
                limitReached = false;
            });
        // Both flags are only ever raised, so a later failed attempt in the same dialog does not
        // hide that an earlier one was kept.
        Imported = Imported || outcome.Kept;
        GivenUp = GivenUp || outcome.GivenUp;
        if (!outcome.Kept) {
            // The repository's own words go to the log; the user reads why in his.
            const QString reason = outcome.Reason.isEmpty() ? outcome.Failure : outcome.Reason;
            if (outcome.Thrown && !outcome.Failure.isEmpty())
                kfgLogError(outcome.Failure);
            // Busy writers or a given-up run show their reason alone. Without an exception the
            // text comes from the body and already names the row; after an exception the message
            // is built here from the row reached.
            if (outcome.WritersBusy || outcome.GivenUp)
                failure = outcome.Reason;
            else if (!outcome.Thrown)
                failure = outcome.Failure;
            else
                failure = QStringLiteral("La importación no pudo completarse en la línea %1").arg(row)
                          + (reason.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + reason)
                          + QStringLiteral("\r\n\r\nEl modelo queda como estaba antes.");
        }
    }
    if (!failure.isEmpty()) {
        // The rows stay read, so the import can run again once the cause is gone.
        window->cInvalidate();
        QApplication::restoreOverrideCursor();
        kfgMessageError(failure);
        return;
    }
    // The placed rows stay in the model, but the dialog remains open after the warning and the
    // import action stays enabled.
    if (limitReached) {
        window->cInvalidate();
        QApplication::restoreOverrideCursor();
        kfgMessageWarning(excelProcessLimitText + QString::number(imported));
        return;
    }
    if (OnLanesReformat)
        OnLanesReformat();
    window->cInvalidate();
    actProcessImport->setEnabled(false);
    QApplication::restoreOverrideCursor();
    close();
}
