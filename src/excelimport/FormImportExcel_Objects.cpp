// The objects page's import: each row read into grdObject becomes an object (or an occurrence of
// a stored one) of the chosen type in the open model window.

#include "excelimport/FormImportExcel.h"

#include "core/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kDiagramEnums.h"
#include "diagram/kfgDocks.h"
#include "editor/TfrmModel.h"
#include "imports/kfgImportTransaction.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>

namespace {

const QString excelObjLimitText = QStringLiteral(
    " LIMITACIÓN DEL SISTEMA \r\n \r\n Sistema no puede \r\n \r\n importar todos los datos \r\n \r\n Límite del Modelo "
    "ultrapasa \r\n \r\n Total importado: ");
const QString excelObjFailedText = QStringLiteral(
    " IMPORTAR OBJETOS \r\n \r\n La importación no se ha completado: \r\n \r\n nada fue grabado y el modelo queda "
    "como estaba \r\n \r\n ");

enum class eExcelObjRule { DefCreate, OccCreate, OccUpdate };

void excelObjScrollOrigin(TfrmModel* pWindow)
{
    pWindow->FScrollTo(Qt::Horizontal, 0);
    pWindow->FScrollTo(Qt::Vertical, 0);
}

// The whole extent a scroll bar reaches over, in client pixels.
int excelObjScrollRange(const QScrollBar* pBar)
{
    return pBar ? pBar->maximum() + pBar->pageStep() : 0;
}

bool excelObjInWindow(const TfrmModel* pWindow, const comTObj* pObject)
{
    if (!pObject)
        return false;
    const std::vector<comTObj*> objects = pWindow->cObjects();
    return std::find(objects.begin(), objects.end(), pObject) != objects.end();
}

// One run of the import, over the dialog's choices and the rows read.
class kExcelObjectRun
{
public:
    kExcelObjectRun(TfrmImportExcel& pDialog, TfrmModel* pWindow, kClassMainServices& pServices)
        : D(pDialog), Window(pWindow), Query(&pServices.qryAux2), Method(*pDialog.pMethodology)
    {
    }

    TfrmImportExcel& D;
    TfrmModel* Window;
    AdoQuery* Query;
    const kClassMethodology& Method;
    int Zoom = 100;
    int SpacingX = 0;
    int SpacingY = 0;
    bool Horizontal = false;
    bool Connected = false;
    eExcelObjRule Rule = eExcelObjRule::DefCreate;
    int ObjType = 0;
    int OccType = 0;
    int CxnType = 0;
    int NameColumn = 0;
    int X = 250;
    int Y = 150;
    comTObj* Last = nullptr;
    bool SizeColumns = false;

    // How the run ended.
    bool Restricted = false;    // the chosen type may not be created: closing steps
    int LimitRow = 0;           // stopped at the model's limit after this row
    QStringList RowMessages;    // shown once the repository work is settled
    int CurrentRow = 0;
    QString CurrentName;

    QString cell(int pRow, int pColumn) const
    {
        const QTableWidgetItem* item = D.grdObject->item(pRow, pColumn);
        return item ? item->text() : QString();
    }

    QString typeName() const { return Method.cObjDataDefaultName(OccType, true); }

    QString failure(const QString& pWhat) const
    {
        return excelObjFailedText + QStringLiteral("Fila %1: %2 \r\n \r\n ").arg(CurrentRow).arg(CurrentName) + pWhat;
    }

    // A row writer's result: a statement that ran and failed or changed no row is a failure; a
    // table without columns in the row ran none.
    bool written(bool pResult) const { return pResult || !D.LastUpdateRan; }

    comTObj* create(const QPoint& pCentre, const QString& pName)
    {
        return Window->FObjCreateNew(eObjType(ObjType), eObjType(OccType), pCentre, pName, QString(), QString(), 0, 0,
                                     0, Method.cObjDataDefaultColor(ObjType), 0);
    }

    // The occurrence's stored format and size into its control, so that the model's next save
    // writes back what the row gave.
    bool refresh(comTObj* pObject)
    {
        if (!Window->FObjOccFormatLoad(Query, pObject->cObjectOccID, pObject))
            return false;
        if (!SizeColumns)
            return true;
        if (!kfgQueryOpen(Query, QStringLiteral("SELECT SizeX, SizeY FROM dbObjectOcc WHERE ObjectOccID=:ObjectOccID"),
                          {{QStringLiteral("ObjectOccID"), pObject->cObjectOccID}})
            || Query->RecordCount() != 1)
            return false;
        Query->First();
        const int width = Query->FieldByName(QStringLiteral("SizeX"))->Value().toInt();
        const int height = Query->FieldByName(QStringLiteral("SizeY"))->Value().toInt();
        if (width != pObject->cMetaWidth || height != pObject->cMetaHeight)
            pObject->cResize(width, height, pObject->cMetaLane);
        return true;
    }

    // Places the row's object; an empty text when it went well (pPlaced null when the row
    // places nothing), else the failure's text.
    QString place(int pRow, const QPoint& pCentre, comTObj*& pPlaced)
    {
        pPlaced = nullptr;
        const QString name = CurrentName;
        const bool canCreate = Method.cModObjCanCreateDef(D.ModelType, ObjType);
        QString found = QStringLiteral("0");
        if (Rule == eExcelObjRule::DefCreate) {
            if (!canCreate) {
                RowMessages << D.MsgMethodologyRestriction + QStringLiteral(" ") + typeName() + QStringLiteral(".");
                Restricted = true;
                return QString();
            }
        } else {
            QString key = name;
            found = kfgLookupRepositoryObject(Query, Window->FRepositoryGroupID(), ObjType, key);
        }
        if (kfgIsBlankID(found) || found == QLatin1String("0")) {
            if (!canCreate) {
                RowMessages << D.MsgMethodologyRestriction + QStringLiteral(" ") + typeName() + QStringLiteral(".\r\n")
                                   + name;
                return QString();
            }
            pPlaced = create(pCentre, name);
            if (!pPlaced)
                return failure(QStringLiteral("el objeto no pudo ser creado"));
            if (!written(D.FObjectUpdateFromRow(Query, pPlaced->cObjectID, pRow)))
                return failure(QStringLiteral("las propiedades del objeto no fueron grabadas"));
            if (!written(D.FObjectOccUpdateFromRow(Query, pPlaced->cObjectOccID, pRow)))
                return failure(QStringLiteral("el formato de la ocurrencia no fue grabado"));
            return QString();
        }
        if (Rule == eExcelObjRule::OccUpdate && !written(D.FObjectUpdateFromRow(Query, found, pRow)))
            return failure(QStringLiteral("las propiedades del objeto no fueron grabadas"));
        pPlaced = Window->FOccurrenceCreate(found, eObjType(OccType), pCentre, 0, 0, 0, TfrmModel::kFactoryTypeColour, 0);
        if (!pPlaced)
            return failure(QStringLiteral("la ocurrencia no pudo ser creada"));
        if (!written(D.FObjectOccUpdateFromRow(Query, pPlaced->cObjectOccID, pRow)))
            return failure(QStringLiteral("el formato de la ocurrencia no fue grabado"));
        // The new occurrence of an updated object shows white, whatever colour the row gives.
        if (Rule == eExcelObjRule::OccUpdate
            && !D.FObjectOccUpdate({{QStringLiteral("Color"), QStringLiteral("16777215"), 3}}, Query,
                                   pPlaced->cObjectOccID))
            return failure(QStringLiteral("el color de la ocurrencia no fue grabado"));
        return QString();
    }

    // Every row, in the open transaction; an empty text keeps the work.
    QString rows()
    {
        const int count = D.grdObject->rowCount();
        for (int r = 1; r < count; ++r) {
            CurrentRow = r;
            D.grdObject->selectRow(r);
            CurrentName = cell(r, NameColumn);
            const QPoint centre(X * Zoom / 100, Y * Zoom / 100);
            comTObj* placed = nullptr;
            const QString failed = place(r, centre, placed);
            if (!failed.isEmpty())
                return failed;
            if (Restricted)
                return QString();
            if (!placed)
                continue;
            if (!refresh(placed))
                return failure(QStringLiteral("la ocurrencia no pudo ser leída"));
            placed->SetcSelected(true);
            if (placed->cObjectType() == 80) {
                placed->cFlagResizeObjText = true;
                Window->cInvalidate();
            }
            if (Connected && Last && Last->cObjectID != placed->cObjectID && CxnType != 0) {
                comTCxn* connector =
                    Horizontal ? Window->FCxnCreateNew(Last, eDockRightMiddle, placed, eDockLeftMiddle, eCxnType(CxnType),
                                                       QString(), -1, ePathTypeNormal, false, false)
                               : Window->FCxnCreateNew(Last, eDockBottomCenter, placed, eDockTopCenter, eCxnType(CxnType),
                                                       QString(), -1, ePathTypeNormal, false, false);
                if (!connector)
                    return failure(QStringLiteral("la relación no pudo ser creada"));
                connector->SetcSelected(true);
            }
            Last = placed;
            if (Horizontal)
                X += (placed->Width + SpacingX) * 100 / Zoom;
            else
                Y += (placed->Height + SpacingY) * 100 / Zoom;
            const bool beyond = Horizontal ? placed->Left > excelObjScrollRange(Window->HorzScrollBar)
                                           : placed->Top > excelObjScrollRange(Window->VertScrollBar);
            if (r + 1 < count && beyond) {
                LimitRow = r;
                return QString();
            }
        }
        return QString();
    }
};

}  // namespace

void TfrmImportExcel::actObjectImportExecute()
{
    TfrmModel* window = pModelWindow;
    kClassMainServices* services = kfgMainServices();
    if (!window || !services || !pMethodology)
        return;
    kExcelObjectRun run(*this, window, *services);
    run.Zoom = std::max(1, int(window->Zoom));
    run.SpacingX = window->FGetSpacingX();
    run.SpacingY = window->FGetSpacingY();
    run.Horizontal = cboObjectOrientation->currentIndex() != 0;
    run.Connected = ckbObjectConnected->isChecked();
    run.Rule = rdbObjDefCreate->isChecked()   ? eExcelObjRule::DefCreate
               : rdbObjOccUpdate->isChecked() ? eExcelObjRule::OccUpdate
                                              : eExcelObjRule::OccCreate;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    excelObjScrollOrigin(window);
    const auto chosen = static_cast<std::size_t>(std::max(FChosenIndex(), 0));
    run.ObjType = ObjectTypes[chosen];
    run.OccType = ObjectOccTypes[chosen];
    run.CxnType = pMethodology->cModCxnDefaultType(ModelType, run.ObjType, run.ObjType);

    if (!FColumnIndexOf(QStringLiteral("Name"), run.NameColumn)) {
        QApplication::restoreOverrideCursor();
        kfgMessageError(MsgNameColumnMissing);
        return;
    }
    for (int c = 0; c < ColumnCount; ++c) {
        const auto s = static_cast<std::size_t>(c);
        if (ColumnFields[s] == QLatin1String("SizeX") || ColumnFields[s] == QLatin1String("SizeY"))
            run.SizeColumns = true;
    }

    // The selected object may have gone with a reload since the dialog was opened.
    if (!excelObjInWindow(window, pLastObject))
        pLastObject = nullptr;
    run.Last = pLastObject;
    if (!run.Last) {
        excelObjScrollOrigin(window);
    } else {
        const comTObj* p = run.Last;
        const QPoint size = pMethodology->cObjDataDefaultSize(run.ObjType);
        if (run.Horizontal) {
            run.X = (p->Left + p->Width + run.SpacingX) * 100 / run.Zoom + size.x() / 2;
            run.Y = (p->Top + p->Height / 2) * 100 / run.Zoom;
        } else {
            run.X = (p->Left + p->Width / 2) * 100 / run.Zoom;
            run.Y = (p->Top + p->Height + run.SpacingY) * 100 / run.Zoom + size.y() / 2;
        }
    }

    kImportOutcome outcome;
    if (grdObject->rowCount() >= 2) {
        // A run the repository took as a deadlock's victim runs again from the first row and the
        // place the first one had.
        const int x = run.X, y = run.Y;
        comTObj* last = run.Last;
        outcome = kfgImportInTransaction(
            services->pConnection, window, nullptr, [&run] { return run.rows(); },
            [&] {
                run.X = x;
                run.Y = y;
                run.Last = last;
                run.Restricted = false;
                run.LimitRow = 0;
                run.RowMessages.clear();
                run.CurrentRow = 0;
                run.CurrentName.clear();
            });
        Imported = Imported || outcome.Kept;
        GivenUp = GivenUp || outcome.GivenUp;
    } else {
        outcome.Kept = true;
    }
    QApplication::restoreOverrideCursor();
    if (!outcome.Kept) {
        // Rolled back, the window as it was: the dialog stays open to read or import again.
        QString text = outcome.Failure;
        if (outcome.Thrown)
            text = excelObjFailedText + QStringLiteral("Fila %1: %2 \r\n \r\n ").arg(run.CurrentRow).arg(run.CurrentName)
                   + outcome.Failure;
        kfgLogError(text);
        // The repository's own words went to the log; the user reads why in his.
        if (outcome.WritersBusy || outcome.GivenUp)
            text = outcome.Reason;
        else if (outcome.Thrown && !outcome.Reason.isEmpty())
            text = excelObjFailedText + QStringLiteral("Fila %1: %2 \r\n \r\n ").arg(run.CurrentRow).arg(run.CurrentName)
                   + outcome.Reason;
        kfgMessageError(text);
        window->cInvalidate();
        return;
    }
    for (const QString& message : run.RowMessages)
        kfgMessageError(message);
    if (run.LimitRow > 0) {
        // What was placed stays; the dialog stays open with what was read.
        window->cInvalidate();
        kfgMessageWarning(excelObjLimitText + QString::number(run.LimitRow));
        return;
    }

    // Closing steps.
    if (pLastObject) {
        pLastObject->SetcSelected(false);
        pLastObject = nullptr;
    }
    if (!window->FIsEmpty() && OnZoomReset)
        OnZoomReset(window);
    excelObjScrollOrigin(window);
    window->cInvalidate();
    actObjectImport->setEnabled(false);
    accept();
}
