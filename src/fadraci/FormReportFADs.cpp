/*
 * Builds the column width step of the dialog in code and sets the words that the dialog and the
 * workbook show. The base constructor runs first and must leave pnlMaster, btnView2 and the
 * actions ready for use. The constructor then creates the width controls and calls FSetCaptions
 * near its end, since that writes into labels and buttons that must exist by then. Nothing here
 * reacts to the controls: FCreateReport reads their state when it runs.
 */
#include "fadraci/FormReportFADs.h"

#include "util/kfgTitles.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QToolButton>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmReportFADs::TfrmReportFADs(kClassMainServices* pServices, QWidget* pParent)
    : TfrmReportScope(pServices, QStringLiteral("Report.Fad"), pParent)
{
    setObjectName(QStringLiteral("frmReportFADs"));
    btnView2->setObjectName(QStringLiteral("btnOpen2"));
    QVBoxLayout* master = FMasterLayout();
    txtColumnWidth = new QLabel(pnlMaster);
    txtColumnWidth->setObjectName(QStringLiteral("txtColumnWidth"));
    txtColumnWidth->setTextFormat(Qt::PlainText);
    // The three radio buttons share pnlMaster as parent, so Qt makes them exclusive: checking one
    // unchecks the others without a QButtonGroup.
    ckbAutofitNo = new QRadioButton(pnlMaster);
    ckbAutofitNo->setObjectName(QStringLiteral("ckbAutofitNo"));
    ckbAutofitSimple = new QRadioButton(pnlMaster);
    ckbAutofitSimple->setObjectName(QStringLiteral("ckbAutofitSimple"));
    ckbAutofitLimited = new QRadioButton(pnlMaster);
    ckbAutofitLimited->setObjectName(QStringLiteral("ckbAutofitLimited"));
    ckbAutofitLimited->setChecked(true);
    txtColMin = new QLabel(pnlMaster);
    txtColMin->setObjectName(QStringLiteral("txtColMin"));
    txtColMax = new QLabel(pnlMaster);
    txtColMax->setObjectName(QStringLiteral("txtColMax"));
    cboMinColSize = new QComboBox(pnlMaster);
    cboMinColSize->setObjectName(QStringLiteral("cboMinColSize"));
    cboMaxColSize = new QComboBox(pnlMaster);
    cboMaxColSize->setObjectName(QStringLiteral("cboMaxColSize"));
    // Editable, so a width outside the list can be typed; NoInsert keeps typed text from becoming
    // a list entry. FCreateReport parses the text, and one that is not a whole number ends a run
    // with limits in its error.
    for (QComboBox* box : {cboMinColSize, cboMaxColSize}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
    }
    for (int width = 5; width <= 90; width += 5)
        cboMinColSize->addItem(QString::number(width));
    for (int width = 10; width <= 100; width += 5)
        cboMaxColSize->addItem(QString::number(width));
    // Only the edit text changes, not the current index, so a reader must use currentText() to get
    // 20 and 80.
    cboMinColSize->setEditText(QStringLiteral("20"));
    cboMaxColSize->setEditText(QStringLiteral("80"));
    master->addWidget(txtColumnWidth);
    master->addWidget(ckbAutofitNo);
    master->addWidget(ckbAutofitSimple);
    master->addWidget(ckbAutofitLimited);
    auto* limits = new QGridLayout;
    limits->addWidget(txtColMin, 0, 0);
    limits->addWidget(txtColMax, 0, 1);
    limits->addWidget(cboMinColSize, 1, 0);
    limits->addWidget(cboMaxColSize, 1, 1);
    master->addLayout(limits);
    master->addStretch();
    FSetCaptions();
    resize(947, 508);
}

void TfrmReportFADs::FSetCaptions()
{
    setWindowTitle(QStringLiteral(" C R E A R   R E P O R T E   C O N S O L I D A D O   D E   F A D S"));
    FSetScopeCaptions(QStringLiteral("E S C O P O"), QStringLiteral("D E S T I N O"), QStringLiteral("R E S U L T A D O"),
                      kfgSpacedTitle(QStringLiteral("Definir archivo destino"), true));
    txtColumnWidth->setText(QStringLiteral("LONGITUD DE COLUMNAS"));
    ckbAutofitNo->setText(QStringLiteral("Longitud estándar de Excel"));
    ckbAutofitSimple->setText(QStringLiteral("Autofit sin límites"));
    ckbAutofitLimited->setText(QStringLiteral("Autofit con límites"));
    txtColMin->setText(QStringLiteral("Mínimo"));
    txtColMax->setText(QStringLiteral("Máximo"));
    actPublish->setText(QStringLiteral("Crear reporte FAD"));
    // Each tooltip is a copy of the text at this moment, so the action texts must be set before
    // this loop.
    for (QAction* action : {actDefineTarget, actPublish, actView, actHelp, actClose, actAbort})
        action->setToolTip(action->text());
    // FCreateReport uses these as headers and in the status line, for instance "Exportación del
    // Registro 5 de 120".
    TextActivityType = QStringLiteral("Tipo de Actividad");
    TextActivity = QStringLiteral("Actividad");
    TextActivityDescription = QStringLiteral("Descripción de la Actividad");
    TextGroup = QStringLiteral("Grupo");
    TextModelLevel = QStringLiteral("Modelo de nivel");
    TextExport = QStringLiteral("Exportación del Registro");
    TextOf = QStringLiteral("de");
    PublishedStatus = QStringLiteral(" Creation of consolidated FAD report finished");
    PublishedMessage = QStringLiteral(" CREATE CONSOLIDATED FAD REPORT \r\n \r\n The consolidated FAD report \r\n \r\n has been created ");
    ViewMissingMessage = QStringLiteral(" CREATE CONSOLIDATED FAD REPORT \r\n \r\n System could not \r\n \r\n open the Excel file ");
    HelpTopic = 193;
}
