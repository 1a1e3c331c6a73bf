/*
 * Builds the options step of the RACI++ dialog and fills its two linked lists of object types. A
 * change of scope in the base class ends in FScopeChanged, which loads the column types and then
 * the line types of the first one; a click on a column type reloads only the lines. The lists show
 * names while ColumnTypes and RowTypes hold the codes at the same positions, so a list and its
 * code array must be filled and cleared together. Both loads use qryExclusive, so one result has
 * to be read to its end before the next query opens.
 */
#include "fadraci/FormReportRACI.h"

#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgText.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

// The base constructor has already created pnlMaster, its layout and the shared actions, so this
// one only adds the two labelled lists. The captions come last because FSetCaptions writes to the
// labels created here.
TfrmReportRACI::TfrmReportRACI(kClassMainServices* pServices, QWidget* pParent)
    : TfrmReportScope(pServices, QStringLiteral("Report.Raci"), pParent)
{
    setObjectName(QStringLiteral("frmReportRACI"));
    QVBoxLayout* master = FMasterLayout();
    txtMaster = new QLabel(pnlMaster);
    txtMaster->setObjectName(QStringLiteral("txtMaster"));
    txtMaster->setTextFormat(Qt::PlainText);
    lstColObjects = new QListWidget(pnlMaster);
    lstColObjects->setObjectName(QStringLiteral("lstColObjects"));
    lstColObjects->setSelectionMode(QAbstractItemView::SingleSelection);
    txtRows = new QLabel(pnlMaster);
    txtRows->setObjectName(QStringLiteral("txtRows"));
    txtRows->setTextFormat(Qt::PlainText);
    lstRowObjects = new QListWidget(pnlMaster);
    lstRowObjects->setObjectName(QStringLiteral("lstRowObjects"));
    // Several line types may go into one report, but only one column type, hence the two selection
    // modes.
    lstRowObjects->setSelectionMode(QAbstractItemView::MultiSelection);
    master->addWidget(txtMaster);
    master->addWidget(lstColObjects, 1);
    master->addWidget(txtRows);
    master->addWidget(lstRowObjects, 1);
    connect(lstColObjects, &QListWidget::itemClicked, this, [this] { lstColObjectsClick(); });
    FSetCaptions();
    resize(942, 507);
}

void TfrmReportRACI::FSetCaptions()
{
    setWindowTitle(kfgSpacedTitle(QStringLiteral("Crear reporte RACI++"), true));
    FSetScopeCaptions(kfgSpacedTitle(QStringLiteral("Escopo"), false), kfgSpacedTitle(QStringLiteral("Destino"), false),
                      kfgSpacedTitle(QStringLiteral("Resultado"), false),
                      kfgSpacedTitle(QStringLiteral("Definir archivo destino"), true));
    actPublish->setText(QStringLiteral("Crear reporte RACI++"));
    txtMaster->setText(QStringLiteral("OBJETO DE LAS COLUMNAS"));
    txtRows->setText(QStringLiteral("OBJETO DE LAS LÍNEAS"));
    // Runs after the texts are set, both here and in FSetScopeCaptions, because the tooltips are
    // copied from them.
    for (QAction* action : {actDefineTarget, actPublish, actView, actHelp, actClose, actAbort})
        action->setToolTip(action->text());
    TextObjectName = QStringLiteral("Nombre del objeto");
    TextObjectType = QStringLiteral("Tipo del objeto");
    TextNoRowType = QStringLiteral("CREAR REPORTE RACI++\r\n \r\nPor favor, seleccione al menos un tipo de objeto para las líneas");
    // The base class shows these texts: PublishedStatus and PublishedMessage after a successful
    // run, ViewMissingMessage when there is no result to open.
    PublishedStatus = QStringLiteral(" Creation of cross reference report finished");
    PublishedMessage = QStringLiteral(" CREATE CROSS REFERENCE REPORT \r\n \r\n The cross reference report \r\n \r\n has been created ");
    ViewMissingMessage = QStringLiteral(" CREATE CROSS REFERENCE REPORT \r\n \r\n System could not \r\n \r\n open the Excel file ");
    HelpTopic = 192;
}

void TfrmReportRACI::FScopeChanged()
{
    FLoadColumnTypes();
}

QString TfrmReportRACI::FTypeListSql(const kClassReportModelList& pModels, int pColumnType) const
{
    // Both directions of every relationship used in the scope's models.
    const QString condition = pModels.cCondition(QStringLiteral("dbConnectorOcc.ModelID"));
    auto member = [&](const QString& pOwnEnd, const QString& pOtherEnd) {
        // Without a column type, the type of the object at the given end is listed. With one, that
        // end is fixed to the type and the object at the other end supplies the listed type.
        if (pColumnType < 0)
            return QStringLiteral("SELECT DISTINCT dbObject.ObjectType AS OBJTYPE, dbObjectType.Description AS DESCRIPT"
                                  " FROM dbConnectorOcc, dbConnector, dbObject, dbObjectType WHERE ")
                   + condition
                   + QStringLiteral(" AND dbConnectorOcc.ConnectorID = dbConnector.ConnectorID AND dbConnector.")
                   + pOwnEnd
                   + QStringLiteral(" = dbObject.ObjectID AND dbObject.ObjectType = dbObjectType.ObjectType");
        return QStringLiteral("SELECT DISTINCT OBJ.ObjectType AS OBJTYPE, dbObjectType.Description AS DESCRIPT"
                              " FROM dbConnectorOcc, dbConnector, dbObject, dbObject OBJ, dbObjectType WHERE ")
               + condition + QStringLiteral(" AND dbConnectorOcc.ConnectorID = dbConnector.ConnectorID AND dbConnector.")
               + pOwnEnd + QStringLiteral(" = dbObject.ObjectID AND dbObject.ObjectType = ")
               + QString::number(pColumnType) + QStringLiteral(" AND dbConnector.") + pOtherEnd
               + QStringLiteral(" = OBJ.ObjectID AND OBJ.ObjectType = dbObjectType.ObjectType");
    };
    // UNION drops the rows that both directions return, so a type found as origin and as
    // destination is listed once. ORDER BY 2 sorts the joined result by its second column, the
    // description.
    return member(QStringLiteral("ObjectIDOrigin"), QStringLiteral("ObjectIDDestiny")) + QStringLiteral(" UNION ( ")
           + member(QStringLiteral("ObjectIDDestiny"), QStringLiteral("ObjectIDOrigin"))
           + QStringLiteral(" ) ORDER BY 2 ASC");
}

int TfrmReportRACI::FLoadColumnTypes()
{
    // Publishing and the line list stay off until FLoadRowTypes finds at least one line type, so
    // an empty scope or a failed query leaves nothing to run.
    actPublish->setEnabled(false);
    lstRowObjects->setEnabled(false);
    lstColObjects->clear();
    lstRowObjects->clear();
    ColumnTypes.clear();
    RowTypes.clear();
    try {
        const kClassReportModelList models = cModelList();
        if (!kfgQueryOpen(qryExclusive, FTypeListSql(models, -1), models.cParams()))
            return -1;
        bool first = true;
        int previous = 0;
        for (qryExclusive->First(); !qryExclusive->Eof(); qryExclusive->Next()) {
            const int code = qryExclusive->Fields(0)->AsInteger();
            // A code equal to the one just before it is skipped; the flag first keeps a leading
            // code of 0 from being taken for a repeat of the initial previous.
            if (!first && code == previous)
                continue;
            first = false;
            previous = code;
            ColumnTypes << code;
            lstColObjects->addItem(kfgNormalizeText(qryExclusive->Fields(1)->AsString()));
        }
        if (!ColumnTypes.isEmpty()) {
            // Setting the row in code does not emit itemClicked, so the lines are loaded by a
            // direct call. That call reopens qryExclusive, which is possible here only because the
            // loop above has finished with it.
            lstColObjects->setCurrentRow(0);
            FLoadRowTypes(0);
        }
        return static_cast<int>(ColumnTypes.size());
    } catch (...) {
        return -1;
    }
}

int TfrmReportRACI::FLoadRowTypes(int pIndex)
{
    if (pIndex < 0 || pIndex >= ColumnTypes.size())
        return -1;
    const int columnType = ColumnTypes[pIndex];
    // Override cursors stack, so each way out below the range check has to restore this one
    // exactly once, the failed query and the catch included.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lstRowObjects->clear();
    RowTypes.clear();
    try {
        const kClassReportModelList models = cModelList();
        if (!kfgQueryOpen(qryExclusive, FTypeListSql(models, columnType), models.cParams())) {
            QApplication::restoreOverrideCursor();
            return -1;
        }
        for (qryExclusive->First(); !qryExclusive->Eof(); qryExclusive->Next()) {
            RowTypes << qryExclusive->Fields(0)->AsInteger();
            lstRowObjects->addItem(kfgNormalizeText(qryExclusive->Fields(1)->AsString()));
        }
        if (RowTypes.isEmpty()) {
            lstRowObjects->setEnabled(false);
            actPublish->setEnabled(false);
        } else {
            lstRowObjects->setEnabled(true);
            // The first line type is preselected, so a run is possible at once; the button still
            // stays off when FCheckExcel could not start Excel.
            lstRowObjects->item(0)->setSelected(true);
            actPublish->setEnabled(ExcelAvailable);
        }
    } catch (...) {
        QApplication::restoreOverrideCursor();
        return -1;
    }
    QApplication::restoreOverrideCursor();
    return static_cast<int>(RowTypes.size());
}

void TfrmReportRACI::lstColObjectsClick()
{
    const int index = lstColObjects->currentRow();
    if (index >= 0)
        FLoadRowTypes(index);
}

bool TfrmReportRACI::FCreateReport()
{
    const int index = lstColObjects->currentRow();
    // Without a valid current row the type code passed on is 0.
    return FCreateReport(index >= 0 && index < ColumnTypes.size() ? ColumnTypes[index] : 0);
}
