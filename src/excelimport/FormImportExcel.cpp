/*
 * Turns tab-separated clipboard text, as a spreadsheet copies it, into checked grid rows and
 * writes object rows to the database by UPDATE. FormShowFor sets the model type, methodology and
 * type lists, and must run before a read. A read splits the text with kfgExcelClipLines; for
 * objects, FReadColumnTitles then fills parallel column arrays (title, table, field, kind) that
 * the later cell and row methods index alike. Cells pass through FPrepareCell and FNormalizeValue
 * into the grid, from which FRowValues and FUpdateRun build each statement. Changing a type list
 * clears the grid and disables import until the next read.
 */
#include "excelimport/FormImportExcel.h"

#include "editor/FormEditObject.h"
#include "methodology/kClassMethodology.h"
#include "methodology/kObjTypeDefaults.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgObjectTypes.h"
#include "repository/kfgRecords.h"
#include "util/kMessageWindows.h"
#include "util/kfgColours.h"
#include "util/kfgFields.h"
#include "util/kfgFonts.h"
#include "util/kfgGeometry.h"
#include "util/kfgHtmlColours.h"
#include "util/kfgMessages.h"
#include "util/kfgNumberText.h"
#include "util/kfgText.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// These names serve twice: as the mark in ColumnTables telling where a column belongs, and as the
// table name put into the UPDATE statement. FRowValues compares against them, so a resolver has to
// hand out exactly these strings.
const QString excelTableObject = QStringLiteral("dbObject");
const QString excelTableObjectOcc = QStringLiteral("dbObjectOcc");

// The suffixes of the labelled free slots, in the order they are searched.
QString excelFreeSlotSuffix(int pIndex)
{
    // The slots have a gap in their numbering: indexes 0 to 9 give 01 to 10, and indexes 10 to 29
    // give 21 to 40. So index 9 yields "10" and index 10 yields "21"; numbers 11 to 20 are not
    // produced.
    const int number = pIndex < 10 ? pIndex + 1 : pIndex + 11;
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

// Brings a cell to one form before it is stored: line breaks become CR LF, both kinds of quote
// mark go, and the blanks are trimmed last, so that blanks laid bare by a removed quote go as
// well.
QString excelClipCellClean(QString pCell)
{
    // CR LF is first reduced to LF and then every LF is widened again. Widening directly would
    // turn an existing CR LF into CR CR LF.
    pCell.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    pCell.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    pCell.remove(QLatin1Char('"'));
    pCell.remove(QLatin1Char('\''));
    return kfgTrimBlanks(pCell);
}

// A decimal cell as the exact decimal the column stores: "12.50" -> "12.5", ".5" -> "0.5",
// "12." -> "12"; anything that is not a decimal number -> "0" (SQLite would keep the text,
// MariaDB refuses it and with it the whole run).
QString excelDecimalValue(const QString& pText)
{
    // Both digit groups may be empty so that ".5" and "12." pass, which also lets "", "-" and "."
    // match. The test after it sends those to "0" by asking for a digit in at least one group. A
    // comma or an exponent does not match and gives "0" too.
    static const QRegularExpression decimal(QStringLiteral("^(-?)([0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch match = decimal.match(pText.trimmed());
    if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty()))
        return QStringLiteral("0");
    QString whole = match.captured(2);
    // Leading zeros go but one digit is kept: "007" becomes "7" and "000" becomes "0". The text is
    // handled as characters throughout, so no digits are lost to a floating-point conversion.
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString fraction = match.captured(3);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString result = fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
    // The sign returns only when something other than zero is left: "-0.00" loses its fraction,
    // becomes "0" and stays unsigned, while "-0.50" becomes "-0.5".
    if (!match.captured(1).isEmpty() && result != QLatin1String("0"))
        result.prepend(QLatin1Char('-'));
    return result;
}

// The whole text has to be an integer that fits an int: "12abc", "12.5", an empty text or an
// overflowing number gives false. pValue is then 0, so callers must look at the result before they
// use the value.
bool excelStrictInt(const QString& pText, int& pValue)
{
    bool ok = false;
    pValue = pText.toInt(&ok);
    return ok;
}

}  // namespace

// Splits the text in one pass into lines of cleaned cells. Tabs end cells, and LF or CR LF ends
// lines, except inside a quoted cell, where they are content. For example, a, tab, "b" in quotes,
// LF gives one line with the cells a and b. Lines may differ in their number of cells, so callers
// check the size before indexing.
QList<kExcelClipLine> kfgExcelClipLines(const QString& pText)
{
    QList<kExcelClipLine> lines;
    kExcelClipLine line;
    QString cell;
    const qsizetype n = pText.size();
    qsizetype i = 0;
    bool cellStart = true;
    // Finishes the cell being collected. Emptiness is judged after cleaning, so a cell of blanks
    // or quote marks alone does not take the Blank mark off its line. Setting cellStart again is
    // what lets the next cell open with a quote.
    const auto endCell = [&]() {
        const QString cleaned = excelClipCellClean(cell);
        if (!cleaned.isEmpty())
            line.Blank = false;
        line.Cells << cleaned;
        cell.clear();
        cellStart = true;
    };
    // The last cell of a line has no tab after it, so it is closed here before the line is stored.
    // The fresh line then starts without cells, which the check at the end of the text relies on.
    const auto endLine = [&]() {
        endCell();
        lines << line;
        line = kExcelClipLine();
    };
    while (i < n) {
        const QChar c = pText.at(i);
        // A quote opens a quoted cell only as the first character of a cell. In 5" pipe the quote
        // comes later and is ordinary text, so a following tab still ends the cell.
        if (cellStart && c == QLatin1Char('"')) {
            // A quoted cell runs to the quote that is not doubled; without one the quote is
            // plain text and the cell is read as unquoted.
            qsizetype j = i + 1;
            QString quoted;
            bool closed = false;
            while (j < n) {
                if (pText.at(j) == QLatin1Char('"')) {
                    // Two quotes in a row stand for one quote inside the cell, and the scan steps
                    // over both. The restored quote is then taken out by excelClipCellClean, so
                    // the cell "a""b" is stored as ab; without this step the cell would end after
                    // a.
                    if (j + 1 < n && pText.at(j + 1) == QLatin1Char('"')) {
                        quoted += QLatin1Char('"');
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                quoted += pText.at(j);
                ++j;
            }
            // The quoted text is taken over only once its closing quote was found, and i then
            // jumps past it. Otherwise i has not moved, and the same quote is read below as plain
            // text. With cellStart off, characters between the closing quote and the next tab are
            // added to the same cell.
            if (closed) {
                cell += quoted;
                i = j + 1;
                cellStart = false;
                continue;
            }
        }
        cellStart = false;
        if (c == QLatin1Char('\t')) {
            endCell();
            ++i;
        } else if (c == QLatin1Char('\n')) {
            endLine();
            ++i;
        } else if (c == QLatin1Char('\r') && i + 1 < n && pText.at(i + 1) == QLatin1Char('\n')) {
            // A CR counts as a line end only together with the LF after it, and both are skipped
            // so that one break does not make two lines. A CR on its own falls through and becomes
            // part of the cell.
            endLine();
            i += 2;
        } else {
            cell += c;
            ++i;
        }
    }
    // Text without a final line break still has its last line open here. The second test covers a
    // text ending in a tab: "a" and a tab leave cell empty but one cell stored, and endLine adds
    // the empty second one. After a final line break both are empty and no extra line appears.
    if (!cell.isEmpty() || !line.Cells.isEmpty())
        endLine();
    return lines;
}

// Gives one shared window, made at the first call. The QPointer turns null when the window is
// destroyed, for instance along with its owner, and the next call then makes a new one. While the
// window lives, pOwner is ignored and the first owner stays.
TfrmImportExcel* frmImportExcel(QWidget* pOwner)
{
    static QPointer<TfrmImportExcel> form;
    if (!form)
        form = new TfrmImportExcel(pOwner);
    return form;
}

// The window flags ask for a title bar without the default system buttons, so leaving goes through
// actClose. The widgets have to exist before FormCreate, which sizes the grids and fills in the
// texts.
TfrmImportExcel::TfrmImportExcel(QWidget* pOwner)
    : QDialog(pOwner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmImportExcel"));
    setModal(true);
    resize(640, 560);
    FBuildWindow();
    FormCreate();
}

// Creates the widgets, places them and connects them, without any visible text, which FSetCaptions
// supplies. Widgets get object names equal to their member names. Each has a Qt parent, which owns
// and deletes it.
void TfrmImportExcel::FBuildWindow()
{
    auto* layout = new QVBoxLayout(this);
    pnlMenu = new QWidget(this);
    pnlMenu->setObjectName(QStringLiteral("pnlMenu"));
    auto* menu = new QHBoxLayout(pnlMenu);
    // Takes the member pointer by reference so that the one call both creates the action and
    // stores it. The same holds for the button helper below.
    const auto action = [this](QAction*& pAction, const char* pName) {
        pAction = new QAction(this);
        pAction->setObjectName(QLatin1String(pName));
    };
    action(actClose, "actClose");
    action(actObjectImport, "actObjectImport");
    action(actProcessImport, "actProcessImport");
    action(actHelp, "actHelp");
    action(actObjectRead, "actObjectRead");
    action(actProcessRead, "actProcessRead");
    const auto button = [](QWidget* pParent, QToolButton*& pButton, const char* pName, QAction* pAction) {
        pButton = new QToolButton(pParent);
        pButton->setObjectName(QLatin1String(pName));
        // The button takes its text, icon, tool tip and enabled state from the action. Import has
        // two buttons per page, one in the menu row and one beside the rules, and enabling or
        // disabling the one action switches both.
        pButton->setDefaultAction(pAction);
        pButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    };
    button(pnlMenu, btnClose, "btnClose", actClose);
    button(pnlMenu, btnObjectImport, "btnObjectImport", actObjectImport);
    button(pnlMenu, btnProcessImport, "btnProcessImport", actProcessImport);
    button(pnlMenu, btnHelp, "btnHelp", actHelp);
    // Closing and help carry hints only: their buttons show pictures, not empty captions.
    actClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    actHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    btnClose->setToolButtonStyle(Qt::ToolButtonIconOnly);
    btnHelp->setToolButtonStyle(Qt::ToolButtonIconOnly);
    menu->addWidget(btnClose);
    menu->addWidget(btnObjectImport);
    menu->addWidget(btnProcessImport);
    menu->addStretch();
    menu->addWidget(btnHelp);
    layout->addWidget(pnlMenu);

    pagImport = new QTabWidget(this);
    pagImport->setObjectName(QStringLiteral("pagImport"));
    layout->addWidget(pagImport);
    const auto label = [](QWidget* pParent, const char* pName) {
        auto* result = new QLabel(pParent);
        result->setObjectName(QLatin1String(pName));
        return result;
    };
    const auto grid = [](QWidget* pParent, const char* pName) {
        auto* result = new QTableWidget(pParent);
        result->setObjectName(QLatin1String(pName));
        result->setEditTriggers(QAbstractItemView::NoEditTriggers);
        result->setSelectionBehavior(QAbstractItemView::SelectRows);
        result->setSelectionMode(QAbstractItemView::SingleSelection);
        // Both header strips are hidden because the titles are ordinary cells in row 0 of the
        // grid. Data therefore starts at row 1, and clearing the grid's contents clears the titles
        // too.
        result->horizontalHeader()->hide();
        result->verticalHeader()->hide();
        return result;
    };

    // Objects page.
    tabObject = new QWidget(pagImport);
    tabObject->setObjectName(QStringLiteral("tabObject"));
    auto* objects = new QGridLayout(tabObject);
    pnlObjectExcel = label(tabObject, "pnlObjectExcel");
    objects->addWidget(pnlObjectExcel, 0, 0);
    for (int i = 0; i < 5; ++i) {
        // The name bytes are a temporary that lives until this statement ends. That is long
        // enough, since label() copies them into the object name; keeping the pointer beyond the
        // call would leave it dangling.
        lblObjectExcel[i] = label(tabObject, QStringLiteral("lblObjectExcel%1").arg(i + 1).toLatin1().constData());
        objects->addWidget(lblObjectExcel[i], 1 + i, 0);
    }
    pnlObjectRead = label(tabObject, "pnlObjectRead");
    objects->addWidget(pnlObjectRead, 0, 1);
    button(tabObject, btnObjectRead, "btnObjectRead", actObjectRead);
    btnObjectRead->setToolButtonStyle(Qt::ToolButtonTextOnly);
    objects->addWidget(btnObjectRead, 1, 1);
    lblObjectClipOK = label(tabObject, "lblObjectClipOK");
    pnlObjectClipOK = label(tabObject, "pnlObjectClipOK");
    lblObjectClipError = label(tabObject, "lblObjectClipError");
    pnlObjectClipError = label(tabObject, "pnlObjectClipError");
    objects->addWidget(lblObjectClipOK, 2, 1);
    objects->addWidget(pnlObjectClipOK, 2, 2);
    objects->addWidget(lblObjectClipError, 3, 1);
    objects->addWidget(pnlObjectClipError, 3, 2);
    pnlObjectRules = label(tabObject, "pnlObjectRules");
    objects->addWidget(pnlObjectRules, 6, 0);
    lblObjectType = label(tabObject, "lblObjectType");
    cboObject = new QComboBox(tabObject);
    cboObject->setObjectName(QStringLiteral("cboObject"));
    lblObjectOrientation = label(tabObject, "lblObjectOrientation");
    cboObjectOrientation = new QComboBox(tabObject);
    cboObjectOrientation->setObjectName(QStringLiteral("cboObjectOrientation"));
    ckbObjectConnected = new QCheckBox(tabObject);
    ckbObjectConnected->setObjectName(QStringLiteral("ckbObjectConnected"));
    lblObjectExists = label(tabObject, "lblObjectExists");
    rdbObjDefCreate = new QRadioButton(tabObject);
    rdbObjDefCreate->setObjectName(QStringLiteral("rdbObjDefCreate"));
    rdbObjOccCreate = new QRadioButton(tabObject);
    rdbObjOccCreate->setObjectName(QStringLiteral("rdbObjOccCreate"));
    // Radio buttons with the same parent exclude each other, so the three on this page form one
    // group and the two on the process page another. Moving one to a different parent would take
    // it out of its group.
    rdbObjOccCreate->setChecked(true);
    rdbObjOccUpdate = new QRadioButton(tabObject);
    rdbObjOccUpdate->setObjectName(QStringLiteral("rdbObjOccUpdate"));
    objects->addWidget(lblObjectType, 7, 0);
    objects->addWidget(cboObject, 7, 1);
    objects->addWidget(lblObjectOrientation, 8, 0);
    objects->addWidget(cboObjectOrientation, 8, 1);
    objects->addWidget(ckbObjectConnected, 9, 1);
    objects->addWidget(lblObjectExists, 10, 0);
    objects->addWidget(rdbObjDefCreate, 10, 1);
    objects->addWidget(rdbObjOccCreate, 11, 1);
    objects->addWidget(rdbObjOccUpdate, 12, 1);
    pnlObjectImport = label(tabObject, "pnlObjectImport");
    button(tabObject, SpeedButton1, "SpeedButton1", actObjectImport);
    objects->addWidget(pnlObjectImport, 13, 0);
    objects->addWidget(SpeedButton1, 13, 1);
    grdObject = grid(tabObject, "grdObject");
    objects->addWidget(grdObject, 14, 0, 1, 3);
    pagImport->addTab(tabObject, QString());

    // Process page.
    tabProcess = new QWidget(pagImport);
    tabProcess->setObjectName(QStringLiteral("tabProcess"));
    auto* process = new QGridLayout(tabProcess);
    pnlProcessExcel = label(tabProcess, "pnlProcessExcel");
    process->addWidget(pnlProcessExcel, 0, 0);
    for (int i = 0; i < 5; ++i) {
        lblProcessExcel[i] = label(tabProcess, QStringLiteral("lblProcessExcel%1").arg(i + 1).toLatin1().constData());
        process->addWidget(lblProcessExcel[i], 1 + i, 0);
    }
    pnlProcessRead = label(tabProcess, "pnlProcessRead");
    process->addWidget(pnlProcessRead, 0, 1);
    button(tabProcess, btnProcessRead, "btnProcessRead", actProcessRead);
    process->addWidget(btnProcessRead, 1, 1);
    lblProcessClipOK = label(tabProcess, "lblProcessClipOK");
    pnlProcessClipOK = label(tabProcess, "pnlProcessClipOK");
    lblProcessClipError = label(tabProcess, "lblProcessClipError");
    pnlProcessClipError = label(tabProcess, "pnlProcessClipError");
    process->addWidget(lblProcessClipOK, 2, 1);
    process->addWidget(pnlProcessClipOK, 2, 2);
    process->addWidget(lblProcessClipError, 3, 1);
    process->addWidget(pnlProcessClipError, 3, 2);
    pnlProcessRules = label(tabProcess, "pnlProcessRules");
    process->addWidget(pnlProcessRules, 6, 0);
    lblProcessType2 = label(tabProcess, "lblProcessType2");
    cboOrg = new QComboBox(tabProcess);
    cboOrg->setObjectName(QStringLiteral("cboOrg"));
    lblProcessType3 = label(tabProcess, "lblProcessType3");
    cboSys = new QComboBox(tabProcess);
    cboSys->setObjectName(QStringLiteral("cboSys"));
    lblProcessExists = label(tabProcess, "lblProcessExists");
    rdbProcessDefCreate = new QRadioButton(tabProcess);
    rdbProcessDefCreate->setObjectName(QStringLiteral("rdbProcessDefCreate"));
    rdbProcessOccCreate = new QRadioButton(tabProcess);
    rdbProcessOccCreate->setObjectName(QStringLiteral("rdbProcessOccCreate"));
    rdbProcessOccCreate->setChecked(true);
    process->addWidget(lblProcessType2, 7, 0);
    process->addWidget(cboOrg, 7, 1);
    process->addWidget(lblProcessType3, 8, 0);
    process->addWidget(cboSys, 8, 1);
    process->addWidget(lblProcessExists, 9, 0);
    process->addWidget(rdbProcessDefCreate, 9, 1);
    process->addWidget(rdbProcessOccCreate, 10, 1);
    pnlProcessImport = label(tabProcess, "pnlProcessImport");
    button(tabProcess, SpeedButton2, "SpeedButton2", actProcessImport);
    process->addWidget(pnlProcessImport, 11, 0);
    process->addWidget(SpeedButton2, 11, 1);
    grdProcess = grid(tabProcess, "grdProcess");
    process->addWidget(grdProcess, 12, 0, 1, 3);
    pagImport->addTab(tabProcess, QString());

    // The connections come last, so the page and list signals sent while the widgets are being
    // built do not reach handlers that expect the finished window.
    connect(actObjectRead, &QAction::triggered, this, [this] { actObjectReadExecute(); });
    connect(actProcessRead, &QAction::triggered, this, [this] { actProcessReadExecute(); });
    connect(actProcessImport, &QAction::triggered, this, [this] { actProcessImportExecute(); });
    connect(actObjectImport, &QAction::triggered, this, [this] { actObjectImportExecute(); });
    connect(actClose, &QAction::triggered, this, [this] { actCloseExecute(); });
    connect(pagImport, &QTabWidget::currentChanged, this, [this] { pagImportChange(); });
    connect(cboObject, &QComboBox::currentIndexChanged, this, [this] { cboObjectChange(); });
    // The orientation shares the handler of the type list, so changing it also empties the object
    // grid, resets the rule choice and asks for a new read before an import.
    connect(cboObjectOrientation, &QComboBox::currentIndexChanged, this, [this] { cboObjectChange(); });
    connect(cboOrg, &QComboBox::currentIndexChanged, this, [this] { cboOrgChange(); });
    connect(cboSys, &QComboBox::currentIndexChanged, this, [this] { cboSysChange(); });
}

// Sets the state before the first FormShowFor: empty grids and both imports disabled.
// ProcessHeaderRows must be set before the process grid is sized from it, since it gives the
// number of rows that hold titles rather than data.
void TfrmImportExcel::FormCreate()
{
    ProcessHeaderRows = 1;
    FGridReset(grdObject, 12, 3);
    grdProcess->setColumnCount(3);
    grdProcess->setRowCount(ProcessHeaderRows + 1);
    for (int c = 0; c < 3; ++c)
        grdProcess->setColumnWidth(c, static_cast<int>(0.33 * grdProcess->width()));
    pagImport->setCurrentWidget(tabObject);
    // Called directly because selecting the page that is already current sends no change signal,
    // and the import buttons in the menu row would then both stay visible.
    pagImportChange();
    actObjectImport->setEnabled(false);
    actProcessImport->setEnabled(false);
    FSetCaptions();
}

// Sets all fixed texts of the window, and also the message texts and the name column's title that
// FReadColumnTitles uses later. It has to run before a read, or those messages would come out
// empty.
void TfrmImportExcel::FSetCaptions()
{
    pagImport->setTabText(pagImport->indexOf(tabObject), kfgSpacedTitle(QStringLiteral("Objetos"), true));
    pagImport->setTabText(pagImport->indexOf(tabProcess), kfgSpacedTitle(QStringLiteral("Proceso"), true));
    const QString lead(7, QLatin1Char(' '));
    pnlObjectExcel->setText(lead + QStringLiteral(" Preparar datos en Excel"));
    pnlProcessExcel->setText(lead + QStringLiteral(" Preparar datos en Excel"));
    const QStringList objectSteps = {
        QStringLiteral("1. Definir títulos de columnas de datos"), QStringLiteral("2. Digitar títulos en la línea 1"),
        QStringLiteral("3. Digitar datos en las demás líneas"), QStringLiteral("4. Seleccionar todas células (CTRL+A)"),
        QStringLiteral("5. Copiar selección (CTRL+C)")};
    const QStringList processSteps = {
        QStringLiteral("1. Digitar Actividades (columna A)"), QStringLiteral("2. Digitar Organizaciones (columna B)"),
        QStringLiteral("3. Digitar Sistemas (columna C)"), QStringLiteral("4. Seleccionar todas células (CTRL+A)"),
        QStringLiteral("5. Copiar selección (CTRL+C)")};
    for (int i = 0; i < 5; ++i) {
        lblObjectExcel[i]->setText(objectSteps[i]);
        lblProcessExcel[i]->setText(processSteps[i]);
    }
    pnlObjectRead->setText(lead + QStringLiteral("Leer datos copiados"));
    pnlProcessRead->setText(lead + QStringLiteral("Leer datos copiados"));
    pnlObjectRules->setText(lead + QStringLiteral("Definir reglas para importación"));
    pnlProcessRules->setText(lead + QStringLiteral("Definir reglas para importación"));
    pnlObjectImport->setText(QStringLiteral("Importar datos"));
    pnlProcessImport->setText(QStringLiteral("Importar datos"));
    lblObjectClipOK->setText(QStringLiteral("Líneas leídas"));
    lblProcessClipOK->setText(QStringLiteral("Líneas leídas"));
    lblObjectClipError->setText(QStringLiteral("Líneas rechazadas"));
    lblProcessClipError->setText(QStringLiteral("Líneas rechazadas"));
    lblObjectType->setText(QStringLiteral("Tipo de objeto"));
    lblObjectExists->setText(QStringLiteral("Si nombre existe"));
    lblProcessExists->setText(QStringLiteral("Si nombre existe"));
    lblObjectOrientation->setText(QStringLiteral("Orientación"));
    lblProcessType2->setText(QStringLiteral("columna 2"));
    lblProcessType3->setText(QStringLiteral("columna 3"));
    actObjectRead->setText(QStringLiteral("  Leer objetos"));
    actObjectRead->setToolTip(QStringLiteral("Leer dados do clipboard"));
    actObjectImport->setText(QStringLiteral("  Importar objetos"));
    actObjectImport->setToolTip(QStringLiteral("Importar objetos"));
    actProcessRead->setText(QStringLiteral("  Leer processo"));
    actProcessRead->setToolTip(QStringLiteral("Leer dados do clipboard"));
    actProcessImport->setText(QStringLiteral("  Importar processo"));
    actProcessImport->setToolTip(QStringLiteral("Importar proceso"));
    actHelp->setToolTip(QStringLiteral("Ayuda"));
    actClose->setToolTip(QStringLiteral("Retornar"));
    ckbObjectConnected->setText(QStringLiteral("Crear objetos conectados"));
    rdbObjDefCreate->setText(QStringLiteral("Crear nuevo objeto"));
    rdbObjDefCreate->setToolTip(QStringLiteral("Crear nuevo objeto con una ocurrencia"));
    rdbObjOccCreate->setText(QStringLiteral("Crear nueva ocurrencia"));
    rdbObjOccCreate->setToolTip(QStringLiteral("Crear nueva ocurrencia de objeto existente"));
    rdbObjOccUpdate->setText(QStringLiteral("Actualizar propiedades"));
    rdbObjOccUpdate->setToolTip(QStringLiteral("Actualizar propiedades del objeto con datos de Excel"));
    rdbProcessDefCreate->setText(QStringLiteral("Crear nuevo objeto"));
    rdbProcessDefCreate->setToolTip(QStringLiteral("Crear nuevo objeto con una ocurrencia"));
    rdbProcessOccCreate->setText(QStringLiteral("Crear nueva ocurrencia de objeto existente"));
    rdbProcessOccCreate->setToolTip(QStringLiteral("Crear nueva ocurrencia de objeto existente"));
    {
        // Clearing and filling the list changes its current index, which would run cboObjectChange
        // each time. The blocker lasts only for this block, so later choices by the user are
        // signalled again.
        const QSignalBlocker blocker(cboObjectOrientation);
        cboObjectOrientation->clear();
        cboObjectOrientation->addItems({QStringLiteral("Vertical"), QStringLiteral("Horizontal")});
        cboObjectOrientation->setCurrentIndex(0);
    }
    MsgNameColumnMissing = QStringLiteral(
        "Por favor corrija los nombres de las columnas: \r\n\r\n Debe existir una columna denominada 'Nombre'");
    MsgDuplicateField =
        QStringLiteral("Por favor corrija los nombres de las columnas: \r\n\r\n Hay dos columnas con el mismo FieldName");
    MsgInvalidColumn = QStringLiteral("Por favor corrija el nombre de la columna inválida");
    MsgInvalidColumns = QStringLiteral("Por favor corrija los nombres de las columnas inválidas");
    MsgMethodologyRestriction = QStringLiteral(
        "RESTRICIÓN DE METODOLOGÍA\r\n\r\nEn este modelo no se permite crear nuevos objetos\r\n\r\nde tipo");
    MsgEmptyColumn = QStringLiteral("Por favor escriba el título de la columna vacía");
    MsgEmptyColumns = QStringLiteral("Por favor escriba los títulos de las columnas vacías");
    NameColumnTitle = QStringLiteral("Nombre");
}

// Empties the grid, row 0 with its titles included, and shares its width evenly: at 300 pixels and
// 3 columns each gets 300 / 3 - 1 = 99. At least two rows and two columns are kept, which also
// keeps the division away from zero. Callers that need titles must write them again afterwards.
void TfrmImportExcel::FGridReset(QTableWidget* pGrid, int pRows, int pColumns)
{
    const int rows = std::max(pRows, 2);
    const int columns = std::max(pColumns, 2);
    pGrid->clearContents();
    pGrid->setRowCount(rows);
    pGrid->setColumnCount(columns);
    for (int c = 0; c < columns; ++c)
        pGrid->setColumnWidth(c, pGrid->width() / columns - 1);
}

// Runs when the type or orientation changes, and by hand from FormShowFor. Rows already read are
// dropped because the type decides which free slot a title means and which default colours and
// font values were filled in. The rule for existing names is then set to what the methodology
// allows for the type.
void TfrmImportExcel::cboObjectChange()
{
    FGridReset(grdObject, 12, 3);
    actObjectImport->setEnabled(false);
    if (!pMethodology)
        return;
    const int index = cboObject->currentIndex();
    // An index outside the filled part, such as -1 for an empty list, falls back to the first
    // entry, so the array is not read with a negative index.
    const int type = ObjectTypes[static_cast<std::size_t>(index >= 0 && index < ObjectTypeCount ? index : 0)];
    // All three choices are enabled first because the previous type may have switched some off;
    // each case below then disables only what does not apply.
    rdbObjDefCreate->setEnabled(true);
    rdbObjOccCreate->setEnabled(true);
    rdbObjOccUpdate->setEnabled(true);
    // With unique names a second object of the same name is ruled out, leaving a new occurrence or
    // an update. Otherwise, if the model may create definitions of the type, a new object is the
    // one choice left. If it may not, the choices are those of the first case. The default is
    // checked before others are disabled, so the checked button is an enabled one.
    if (pMethodology->cObjDataNameUniqueness(type)) {
        rdbObjOccCreate->setChecked(true);
        rdbObjDefCreate->setEnabled(false);
    } else if (pMethodology->cModObjCanCreateDef(ModelType, type)) {
        rdbObjDefCreate->setChecked(true);
        rdbObjOccCreate->setEnabled(false);
        rdbObjOccUpdate->setEnabled(false);
    } else {
        rdbObjOccCreate->setChecked(true);
        rdbObjDefCreate->setEnabled(false);
    }
}

// Prepares the window for a model and has to be called before it is used. The type lists are
// filled first, since the later steps look types up by list position. pMethodology_ is kept as a
// pointer and not owned, so it must outlive the showing; with null the object list stays empty.
void TfrmImportExcel::FormShowFor(int pModelType, const kClassMethodology* pMethodology_, int pActivityType)
{
    ModelType = pModelType;
    pMethodology = pMethodology_;
    Imported = false;
    GivenUp = false;
    const bool process = pModelType == 20;
    pagImport->setTabVisible(pagImport->indexOf(tabProcess), process);
    // Fills an array and its list in step, so that position i in the list is the type at index i.
    // The blocker keeps the change handler from running on a half-filled list. The helper uses
    // pMethodology without a check, so it may only be called when that is set.
    const auto fill = [this](int pDimension, std::array<int, TypeCapacity>& pTypes, int& pCount, QComboBox* pList) {
        const QSignalBlocker blocker(pList);
        std::vector<qint32> types;
        qint32 count = 0;
        pMethodology->cObjDataListByDimension(pDimension, types, count);
        // Takes the smallest of the vector's size, the reported count and the array's capacity, so
        // neither side is read or written past its end. Types beyond TypeCapacity are not offered.
        pCount = std::min<int>(static_cast<int>(std::min<std::size_t>(types.size(), count)), TypeCapacity);
        pList->clear();
        for (int i = 0; i < pCount; ++i) {
            pTypes[static_cast<std::size_t>(i)] = types[static_cast<std::size_t>(i)];
            pList->addItem(pMethodology->cObjDataDefaultName(types[static_cast<std::size_t>(i)], true));
        }
        pList->setCurrentIndex(pCount > 0 ? 0 : -1);
    };
    if (process && pMethodology) {
        fill(20, OrgTypes, OrgTypeCount, cboOrg);
        fill(30, SysTypes, SysTypeCount, cboSys);
        ActivityType = pActivityType;
    }
    ObjectTypeCount = 0;
    {
        const QSignalBlocker blocker(cboObject);
        cboObject->clear();
        if (pMethodology) {
            std::vector<qint32> types, occTypes;
            qint32 count = 0;
            // Gives two vectors used side by side: at the same index one holds the object type,
            // the other the occurrence type. The list shows the occurrence type's name, while the
            // chosen position later picks from both arrays.
            pMethodology->cModObjListTypes(pModelType, types, occTypes, count, true, true);
            ObjectTypeCount = std::min<int>(static_cast<int>(std::min<std::size_t>(types.size(), count)), TypeCapacity);
            for (int i = 0; i < ObjectTypeCount; ++i) {
                const auto s = static_cast<std::size_t>(i);
                ObjectTypes[s] = types[s];
                ObjectOccTypes[s] = occTypes[s];
                cboObject->addItem(pMethodology->cObjDataDefaultName(occTypes[s], true));
            }
        }
        cboObject->setCurrentIndex(ObjectTypeCount > 0 ? 0 : -1);
    }
    // The list was filled with its signals blocked, so the rules and the import state for the
    // first type are set by this direct call.
    cboObjectChange();
    FGridReset(grdObject, 12, 3);
    FGridReset(grdProcess, 12, 3);
    // Has to follow FGridReset, which also wiped row 0, and the filling of the two lists, whose
    // current positions decide the titles.
    FProcessHeaderWrite();
    // Nothing is read at a new showing: the counts of the last one do not belong to this model.
    for (QLabel* count : {pnlObjectClipOK, pnlObjectClipError, pnlProcessClipOK, pnlProcessClipError})
        count->setText(QStringLiteral("-"));
    actObjectImport->setEnabled(false);
    actProcessImport->setEnabled(false);
    pagImport->setCurrentWidget(tabObject);
    pagImportChange();
}

// Writes the three column titles of the process page into row 0: the activity type and the types
// chosen in the two lists. A list without a valid choice counts as type 0, which gives an empty
// title, as does a null methodology.
void TfrmImportExcel::FProcessHeaderWrite()
{
    const auto name = [this](int pType) {
        return pMethodology && pType > 0 ? pMethodology->cObjDataDefaultName(pType, true) : QString();
    };
    const int org = cboOrg->currentIndex() >= 0 && cboOrg->currentIndex() < OrgTypeCount
                        ? OrgTypes[static_cast<std::size_t>(cboOrg->currentIndex())] : 0;
    const int sys = cboSys->currentIndex() >= 0 && cboSys->currentIndex() < SysTypeCount
                        ? SysTypes[static_cast<std::size_t>(cboSys->currentIndex())] : 0;
    const QString texts[3] = {name(ActivityType), name(org), name(sys)};
    for (int c = 0; c < 3; ++c) {
        auto* item = grdProcess->item(0, c);
        // After the contents were cleared the cells have no items, so one is made on demand. The
        // grid owns it from setItem on.
        if (!item) {
            item = new QTableWidgetItem;
            grdProcess->setItem(0, c, item);
        }
        item->setText(texts[c]);
    }
}

// Also serves the system list. A new type changes what the columns mean, so the rows read so far
// are dropped. The titles are written after the reset because the reset removes them, and import
// waits for the next read.
void TfrmImportExcel::cboOrgChange()
{
    FGridReset(grdProcess, 12, 3);
    FProcessHeaderWrite();
    actProcessImport->setEnabled(false);
}

void TfrmImportExcel::cboSysChange()
{
    cboOrgChange();
}

// Shows in the menu row only the import button of the current page. Visibility is separate from
// the enabled state, which follows from whether rows were read.
void TfrmImportExcel::pagImportChange()
{
    const bool process = pagImport->currentWidget() == tabProcess;
    btnProcessImport->setVisible(process);
    btnObjectImport->setVisible(!process);
}

void TfrmImportExcel::actCloseExecute()
{
    // Takes back one wait cursor in case one is still set as the window closes; with none set the
    // call does nothing.
    QApplication::restoreOverrideCursor();
    close();
}

// Gives -1 when no listed type is chosen. Callers differ on that: FResolveFree then leaves the
// type's labels out, while FNormalizeValue falls back to entry 0.
int TfrmImportExcel::FChosenIndex() const
{
    const int index = cboObject->currentIndex();
    return index >= 0 && index < ObjectTypeCount ? index : -1;
}

// ---- Column dictionary ----

QString TfrmImportExcel::FEditObjectText(const char* pControl, bool pHint) const
{
    // Reads the words the property dialog uses for a field, so a column may be titled as the user
    // sees the field there. A text comes from the tool tip when pHint is set, else from the label.
    // A missing dialog or control, or a control that is no label, gives an empty text, and the
    // column can then still be found by its field name.
    if (!pEditObject)
        return QString();
    auto* control = pEditObject->findChild<QWidget*>(QLatin1String(pControl));
    if (!control)
        return QString();
    if (pHint)
        return control->toolTip();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    return QString();
}

// Searches one dictionary for a title, which may be the field's name or its caption in the
// property dialog, both compared by their text keys. The first matching entry wins. The outputs
// are written only on a match, so the next dictionary starts from untouched values; an exception
// counts as no match.
bool TfrmImportExcel::FResolveFixed(const QString& pTitle, const QString& pTable, const QList<DictEntry>& pEntries,
                                    QString& pTableOut, int& pKind, QString& pField)
{
    try {
        const QString key = kfgGetTextKey(pTitle);
        // Without this test a title with an empty key would match the first entry whose caption
        // has an empty key as well, for example when the property dialog is not there.
        if (key.isEmpty())
            return false;
        for (const DictEntry& entry : pEntries) {
            const QString field = QLatin1String(entry.Field);
            if (key == kfgGetTextKey(field) || key == kfgGetTextKey(FEditObjectText(entry.Control, entry.Hint))) {
                pTableOut = pTable;
                pField = field;
                pKind = entry.Kind;
                return true;
            }
        }
    } catch (...) {
    }
    return false;
}

bool TfrmImportExcel::FResolveColumn(const QString& pTitle, QString& pTable, int& pKind, QString& pField)
{
    // The dictionaries are tried in this order and the first match ends the search, so a caption
    // found in two of them belongs to the earlier one. The free slots come last: their labels can
    // be chosen per type and must not take a title away from a fixed field.
    return FResolveColumnMain(pTitle, pTable, pKind, pField) || FResolveColumnFormat(pTitle, pTable, pKind, pField) ||
           FResolveColumnIndicators(pTitle, pTable, pKind, pField) ||
           FResolveColumnTimes(pTitle, pTable, pKind, pField) || FResolveColumnCosts(pTitle, pTable, pKind, pField) ||
           FResolveColumnLinks(pTitle, pTable, pKind, pField) ||
           FResolveColumnFreeText(pTitle, pTable, pKind, pField) ||
           FResolveColumnFreeValue(pTitle, pTable, pKind, pField);
}

bool TfrmImportExcel::FResolveColumnMain(const QString& pTitle, QString& pTable, int& pKind, QString& pField)
{
    // An entry holds the field, the control with its caption, whether the caption is the tool tip,
    // and the value kind. FUpdateRun shows what the kinds do: 1 is written as text, 3 as an
    // integer and 7 as a decimal.
    static const QList<DictEntry> entries = {
        {"Name", "lblName", false, 1},
        {"Identifier", "lblIdentifier", false, 1},
        {"Description", "lblDescription", false, 1},
        {"PersonResponsible", "lblResponsible", false, 1},
        {"Status", "lblObjStatus", false, 3},
    };
    return FResolveFixed(pTitle, excelTableObject, entries, pTable, pKind, pField);
}

bool TfrmImportExcel::FResolveColumnFormat(const QString& pTitle, QString& pTable, int& pKind, QString& pField)
{
    // These columns go to the occurrence table, so they change how one occurrence looks and not
    // the object itself. The colours have integer kind although their cells hold colour names:
    // FCheckColorName has turned the name into a number before the value is written.
    static const QList<DictEntry> entries = {
        {"SizeX", "edtWidth", true, 3},
        {"SizeY", "edtHeight", true, 3},
        {"Color", "shpColorObject", true, 3},
        {"ColorLaneHead", "shpColorHead", true, 3},
        {"BorderLine", "cboBorderLine", true, 3},
        {"BorderSize", "cboBorderWidth", true, 3},
        {"BorderColor", "shpColorBorder", true, 3},
        {"BorderStyle", "ckbBorderShadow", true, 3},
        {"FontName", "cboFontName", true, 1},
        {"FontSize", "cboFontSize", true, 3},
        {"FontColor", "shpColorFont", true, 3},
        {"FontStyle", "ckbFontBold", true, 3},
    };
    return FResolveFixed(pTitle, excelTableObjectOcc, entries, pTable, pKind, pField);
}

bool TfrmImportExcel::FResolveColumnIndicators(const QString& pTitle, QString& pTable, int& pKind, QString& pField)
{
    // The benchmark fields take their captions from tool tips, as they are looked up by the edit
    // controls. The values are decimals, while frequency and volume are written as integers.
    static const QList<DictEntry> entries = {
        {"FrequencyMonthly", "lblFrequency", false, 3},
        {"VolumeValue", "lblVolume", false, 3},
        {"Bench1Value", "edtBench1Value", true, 7},
        {"Bench2Value", "edtBench2Value", true, 7},
        {"Bench3Value", "edtBench3Value", true, 7},
        {"Bench4Value", "edtBench4Value", true, 7},
        {"Bench1Unit", "edtBench1Unit", true, 1},
        {"Bench2Unit", "edtBench2Unit", true, 1},
        {"Bench3Unit", "edtBench3Unit", true, 1},
        {"Bench4Unit", "edtBench4Unit", true, 1},
        {"Bench1Desc", "edtBench1Desc", true, 1},
        {"Bench2Desc", "edtBench2Desc", true, 1},
        {"Bench3Desc", "edtBench3Desc", true, 1},
        {"Bench4Desc", "edtBench4Desc", true, 1},
    };
    return FResolveFixed(pTitle, excelTableObject, entries, pTable, pKind, pField);
}

bool TfrmImportExcel::FResolveColumnTimes(const QString& pTitle, QString& pTable, int& pKind, QString& pField)
{
    static const QList<DictEntry> entries = {
        {"TimeWait", "lblTimeWait", false, 7},
        {"TimeOrientation", "lblTimeOrientation", false, 7},
        {"TimeProcessing", "lblTimeProcessing", false, 7},
    };
    return FResolveFixed(pTitle, excelTableObject, entries, pTable, pKind, pField);
}

bool TfrmImportExcel::FResolveColumnCosts(const QString& pTitle, QString& pTable, int& pKind, QString& pField)
{
    static const QList<DictEntry> entries = {
        {"CostMaterial", "lblCostMaterial", false, 7},   {"CostPersonnel", "lblCostPersonnel", false, 7},
        {"CostOperating", "lblCostOperational", false, 7}, {"CostEnergy", "lblCostEnergy", false, 7},
        {"CostOverhead", "lblCostOverhead", false, 7},   {"CostMaintenance", "lblCostMro", false, 7},
        {"CostFinancial", "lblCostFinancial", false, 7}, {"CostOthers", "lblCostOther", false, 7},
    };
    return FResolveFixed(pTitle, excelTableObject, entries, pTable, pKind, pField);
}

bool TfrmImportExcel::FResolveColumnLinks(const QString& pTitle, QString& pTable, int& pKind, QString& pField)
{
    static const QList<DictEntry> entries = {
        {"Link1", "edtLink1String", true, 1},       {"Link1Title", "edtLink1Title", true, 1},
        {"Link1Parameter", "edtLink1Parameter", true, 1}, {"Link2", "edtLink2String", true, 1},
        {"Link2Title", "edtLink2Title", true, 1},   {"Link2Parameter", "edtLink2Parameter", true, 1},
        {"Link3", "edtLink3String", true, 1},       {"Link3Title", "edtLink3Title", true, 1},
        {"Link3Parameter", "edtLink3Parameter", true, 1}, {"ExternSystem", "lblSystemName", false, 1},
        {"LNCTitle", "lblSystemTitle", false, 1},   {"Release", "lblSystemRelease", false, 1},
        {"Keyword", "lblKeywords", false, 1},
    };
    return FResolveFixed(pTitle, excelTableObject, entries, pTable, pKind, pField);
}

bool TfrmImportExcel::FTypeLabels(AdoQuery* pQuery, int pObjectType, const QString& pPrefix,
                                  std::array<QString, 30>& pLabels)
{
    // Loads the 30 labels of one type in slot order, so an index means the same slot here and in
    // excelFreeSlotSuffix. With the prefix FreeText the columns run from FreeText01Label to
    // FreeText10Label and from FreeText21Label to FreeText40Label. Without a query, or unless
    // exactly one row is found, the result is false.
    if (!pQuery)
        return false;
    QStringList columns;
    for (int i = 0; i < 30; ++i)
        columns << pPrefix + excelFreeSlotSuffix(i) + QStringLiteral("Label");
    if (!kfgQueryOpen(pQuery,
                      QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) +
                          QStringLiteral(" FROM dbObjectType WHERE ObjectType = :ObjectType"),
                      {{QStringLiteral("ObjectType"), pObjectType}}))
        return false;
    if (pQuery->RecordCount() != 1)
        return false;
    for (int i = 0; i < 30; ++i)
        pLabels[i] = kfgVariantToString(pQuery->FieldByName(columns[i])->Value());
    return true;
}

bool TfrmImportExcel::FResolveTypeLabel(AdoQuery* pQuery, int pObjectType, QString& pField, const QString& pTitle,
                                        const QString& pPrefix)
{
    // Looks for the title among the type's own labels in all 30 slots. False means either that no
    // label matched or that the labels could not be read; FResolveFree asks FTypeLabels again to
    // tell the two apart.
    if (pTitle.isEmpty())
        return false;
    std::array<QString, 30> labels;
    if (!FTypeLabels(pQuery, pObjectType, pPrefix, labels))
        return false;
    const QString key = kfgGetTextKey(pTitle);
    for (int i = 0; i < 30; ++i) {
        // Labels shorter than two characters do not take part. This also keeps out empty labels,
        // which would otherwise match a title with an empty key.
        if (labels[i].size() < 2)
            continue;
        if (key == kfgGetTextKey(labels[i])) {
            // The label's position gives the column: a match at index 10 names FreeText21 when the
            // prefix is FreeText, not FreeText11.
            pField = pPrefix + excelFreeSlotSuffix(i);
            return true;
        }
    }
    return false;
}

bool TfrmImportExcel::FResolveTypeLabelText(AdoQuery* pQuery, int pObjectType, QString& pField, const QString& pTitle)
{
    return FResolveTypeLabel(pQuery, pObjectType, pField, pTitle, QStringLiteral("FreeText"));
}

bool TfrmImportExcel::FResolveTypeLabelValue(AdoQuery* pQuery, int pObjectType, QString& pField, const QString& pTitle)
{
    return FResolveTypeLabel(pQuery, pObjectType, pField, pTitle, QStringLiteral("FreeValue"));
}

bool TfrmImportExcel::FResolveFree(const QString& pTitle, const QString& pPrefix, int pKind, QString& pTable,
                                   int& pKindOut, QString& pField)
{
    // Tries three sources in turn: the slot's own field name, the labels of the chosen type, and
    // the default captions. Field names and default captions cover the first ten slots only, the
    // type's labels all 30. With no type chosen, the captions the property dialog shows at the
    // moment take the place of the last two.
    try {
        const QString key = kfgGetTextKey(pTitle);
        if (key.isEmpty())
            return false;
        QString field;
        // The plain field name goes first and works for any type, even where the slot has a label
        // of its own. The loop stops at the first hit.
        for (int i = 0; i < 10 && field.isEmpty(); ++i) {
            const QString name = pPrefix + excelFreeSlotSuffix(i);
            if (key == kfgGetTextKey(name))
                field = name;
        }
        std::array<QString, 30> captions;
        const int chosen = FChosenIndex();
        if (field.isEmpty() && chosen >= 0) {
            const int type = ObjectTypes[static_cast<std::size_t>(chosen)];
            if (!FResolveTypeLabel(pLabelQuery, type, field, pTitle, pPrefix)) {
                // The property dialog shows an object of this type with the type's labels, and
                // "Custom Label NN" where the type has none; the captions of whatever object it
                // showed last could put the column in a slot meaning something else.
                if (!FTypeLabels(pLabelQuery, type, pPrefix, captions))
                    return false;
                // Suppose text slot 3 is labelled "Peso" and slot 4 has no label. Then captions[3]
                // becomes "Custom Label 04" and that title leads to FreeText04, while "Custom
                // Label 03" finds nothing here, because slot 3 keeps its own label. The title can
                // then still reach the value slot of that number, as text slots are tried before
                // value slots.
                for (int i = 0; i < 10; ++i)
                    if (captions[i].size() < 2 && !captions[i].isEmpty())
                        captions[i].clear();  // a one-character label never matches
                    else if (captions[i].isEmpty())
                        captions[i] = QStringLiteral("Custom Label %1").arg(i + 1, 2, 10, QLatin1Char('0'));
            }
        } else if (field.isEmpty() && pEditObject) {
            // With no type chosen there are no labels to load, so the dialog's current captions
            // are used. The prefix picks the set of labels, and a label that does not exist counts
            // as an empty caption, which is skipped below.
            const auto& labels = pPrefix == QLatin1String("FreeText") ? pEditObject->FFreeTextLabels
                                                                       : pEditObject->FFreeValueLabels;
            for (int i = 0; i < 10; ++i)
                captions[i] = labels[i] ? labels[i]->text() : QString();
        }
        for (int i = 0; i < 10 && field.isEmpty(); ++i)
            if (!captions[i].isEmpty() && key == kfgGetTextKey(captions[i]))
                field = pPrefix + excelFreeSlotSuffix(i);
        if (field.isEmpty())
            return false;
        pTable = excelTableObject;
        pKindOut = pKind;
        pField = field;
        return true;
    } catch (...) {
        return false;
    }
}

bool TfrmImportExcel::FResolveColumnFreeText(const QString& pTitle, QString& pTable, int& pKind, QString& pField)
{
    return FResolveFree(pTitle, QStringLiteral("FreeText"), 1, pTable, pKind, pField);
}

bool TfrmImportExcel::FResolveColumnFreeValue(const QString& pTitle, QString& pTable, int& pKind, QString& pField)
{
    return FResolveFree(pTitle, QStringLiteral("FreeValue"), 7, pTable, pKind, pField);
}

// ---- Value rules ----

QString TfrmImportExcel::FCheckDecimalRange(const QString& pText, int pMinimum, const QString& pDefault, int pMaximum)
{
    // Checks only the digits before the point against the range, so 9999999.99 passes a maximum of
    // 9999999. Text without a whole part, such as ".5", gives the default. The fraction is not
    // looked at: "12.x" comes back as it is and becomes "0" later in excelDecimalValue.
    const qsizetype point = pText.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? pText : pText.left(point);
    int value = 0;
    if (!whole.isEmpty() && excelStrictInt(whole, value) && value >= pMinimum && value <= pMaximum)
        return pText;
    return pDefault;
}

// Note the order of the numbers: minimum, default, maximum. With 1, 2, 20, as for the border size,
// "5" stays "5", while "25", "0", an empty cell and "abc" all become "2".
QString TfrmImportExcel::FCheckIntegerRange(const QString& pText, int pMinimum, int pDefault, int pMaximum)
{
    int value = 0;
    if (excelStrictInt(pText, value) && value >= pMinimum && value <= pMaximum)
        return pText;
    return QString::number(pDefault);
}

// Gives the colour as decimal text ready for an integer column. The web value has red and blue in
// the opposite places from the stored one, so they are swapped. A default is already in stored
// order and goes out unswapped. A negative lookup result means the name was not recognised.
QString TfrmImportExcel::FCheckColorName(const QString& pText, int pDefault)
{
    const int web = kfgHtmlColorValue(pText);
    if (web < 0)
        return QString::number(pDefault);
    return QString::number(kfgColorSwapRB(web));
}

// Applies the rule of one field to a cell already shaped by FPrepareCell and gives the text the
// grid shows and the import writes. Bad or missing values are replaced without a message, so an
// empty cell in a checked column takes its default. Fields without a rule pass unchanged.
QString TfrmImportExcel::FNormalizeValue(const QString& pField, const QString& pText)
{
    const int chosen = std::max(FChosenIndex(), 0);
    // Two types are needed: fill and border colours default by the object type, font size and font
    // colour by the occurrence type. Both come from the same list position.
    const int type = ObjectTypes[static_cast<std::size_t>(chosen)];
    const int occType = ObjectOccTypes[static_cast<std::size_t>(chosen)];
    const auto defaultColor = [this](int pType) { return pTypeDefaults ? pTypeDefaults->cObjDataDefaultColor(pType) : 0xFFFFFF; };
    if (pField == QLatin1String("TimeWait") || pField == QLatin1String("TimeOrientation") ||
        pField == QLatin1String("TimeProcessing"))
        return FCheckDecimalRange(pText, 0, QStringLiteral("0.00"), 9999999);
    if (pField == QLatin1String("FontName"))
        return kfgFontExists(pText) ? pText : kfgDefaultFontName();
    if (pField == QLatin1String("Status"))
        return FCheckIntegerRange(pText, 0, 0, 18);
    if (pField == QLatin1String("BorderLine"))
        return FCheckIntegerRange(pText, 0, 0, 5);
    if (pField == QLatin1String("BorderSize"))
        return FCheckIntegerRange(pText, 1, 2, 20);
    if (pField == QLatin1String("BorderStyle"))
        return FCheckIntegerRange(pText, 1, 1, 4);
    if (pField == QLatin1String("FontSize"))
        return FCheckIntegerRange(pText, 7, kfgGetObjDefaultFontSize(static_cast<eObjType>(occType)), 200);
    if (pField == QLatin1String("FontStyle"))
        return FCheckIntegerRange(pText, 1, 1, 4);
    if (pField == QLatin1String("Color"))
        return FCheckColorName(pText, defaultColor(type));
    // The head of a lane takes the default colour of type 20, whatever type is chosen.
    if (pField == QLatin1String("ColorLaneHead"))
        return FCheckColorName(pText, defaultColor(20));
    if (pField == QLatin1String("BorderColor"))
        return FCheckColorName(pText, pTypeDefaults ? pTypeDefaults->cObjDataDefaultBorderColor(type) : 0x404040);
    if (pField == QLatin1String("FontColor"))
        return FCheckColorName(pText, kfgGetObjDefaultFontColor(static_cast<eObjType>(occType)));
    return pText;
}

// ---- Reading ----

bool TfrmImportExcel::FColumnIndexOf(const QString& pField, int& pIndex)
{
    // Searches the columns accepted so far, so ColumnCount must already be set. With no match the
    // index stays -1 and the result is false.
    pIndex = -1;
    try {
        const QString key = kfgGetTextKey(pField);
        if (key.isEmpty())
            return false;
        for (int i = 0; i < ColumnCount; ++i) {
            if (kfgGetTextKey(ColumnFields[static_cast<std::size_t>(i)]) == key) {
                pIndex = i;
                return true;
            }
        }
    } catch (...) {
    }
    return false;
}

// Decides what each column means, and leaves ColumnCount at 0 whenever it refuses the titles, so
// no later step works with half a set. The checks run in order: empty titles, unknown titles, two
// columns for one field, then the required name column. Each reports its own message and ends the
// read.
bool TfrmImportExcel::FReadColumnTitles(const QStringList& pTitles)
{
    try {
        // The line's trailing tabs do not make titles (the line is trimmed at its end).
        QStringList cells = pTitles;
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        int n = 0;
        for (int i = 0; i < cells.size() && n < ColumnCapacity; ++i) {
            // Reading stops where the rest of the line, tabs included, is shorter than two
            // characters. A last title of a single character is therefore not taken as a column,
            // except when it is the first cell. Titles beyond ColumnCapacity are left out too.
            if (i > 0 && cells.mid(i).join(QLatin1Char('\t')).size() < 2)
                break;
            ColumnTitles[static_cast<std::size_t>(n++)] = kfgTrimBlanks(cells[i]);
        }
        // An empty first line still counts as one column with an empty title, so the check below
        // reports column 1 instead of going on without columns.
        if (n == 0)
            ColumnTitles[static_cast<std::size_t>(n++)] = QString();
        // Columns are reported by position, counted from 1, since they have no title to name: the
        // line Nombre, empty, Status gives "2" and the singular message.
        QStringList empty;
        for (int i = 0; i < n; ++i)
            if (ColumnTitles[static_cast<std::size_t>(i)].isEmpty())
                empty << QString::number(i + 1);
        if (!empty.isEmpty()) {
            ColumnCount = 0;
            kfgMessageWarning((empty.size() == 1 ? MsgEmptyColumn : MsgEmptyColumns) + QStringLiteral(": ") +
                              empty.join(QStringLiteral(", ")));
            return false;
        }
        QStringList unknown;
        for (int i = 0; i < n; ++i) {
            const auto s = static_cast<std::size_t>(i);
            if (!FResolveColumn(ColumnTitles[s], ColumnTables[s], ColumnKinds[s], ColumnFields[s]))
                unknown << ColumnTitles[s];
        }
        // One column with an unknown title is taken as a bare list of names. The column becomes
        // the name column, and actObjectReadExecute reads the first line again as data. With two
        // or more columns an unknown title is an error instead.
        if (n == 1 && unknown.size() == 1) {
            SingleColumnMode = true;
            ColumnTitles[0] = NameColumnTitle;
            ColumnTables[0] = excelTableObject;
            ColumnFields[0] = QStringLiteral("Name");
            ColumnKinds[0] = 1;
            ColumnCount = 1;
            return true;
        }
        SingleColumnMode = false;
        if (!unknown.isEmpty()) {
            QString text = (unknown.size() == 1 ? MsgInvalidColumn : MsgInvalidColumns) + QStringLiteral(":\r\n\r\n");
            for (int k = 0; k < unknown.size(); ++k)
                text += QStringLiteral(" %1. ").arg(k + 1) + unknown[k] + QStringLiteral("\r\n\r\n");
            kfgShowPlainMessage(text);
            ColumnCount = 0;
            return false;
        }
        // Two different titles can lead to the same field, for instance its name and its caption.
        // Both would set the same database column in one UPDATE, so the comparison is by resolved
        // field and not by title.
        for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j) {
                if (ColumnFields[static_cast<std::size_t>(i)] == ColumnFields[static_cast<std::size_t>(j)]) {
                    ColumnCount = 0;
                    kfgMessageError(MsgDuplicateField + QStringLiteral(" (") + ColumnFields[static_cast<std::size_t>(i)] +
                                    QStringLiteral(")"));
                    return false;
                }
            }
        }
        // Set before the search for the name column, because FColumnIndexOf looks only at the
        // first ColumnCount entries; the count is taken back if the name is missing.
        ColumnCount = n;
        int index = -1;
        if (!FColumnIndexOf(QStringLiteral("Name"), index)) {
            ColumnCount = 0;
            kfgMessageWarning(MsgNameColumnMissing);
            return false;
        }
        return true;
    } catch (...) {
        ColumnCount = 0;
        return false;
    }
}

// Shapes a raw cell by the kind of its column, before FNormalizeValue checks its range. Colour
// columns are left alone although their kind is integer, since their cells hold names that the
// integer step is not meant for.
QString TfrmImportExcel::FPrepareCell(int pColumn, const QString& pCell) const
{
    const auto s = static_cast<std::size_t>(pColumn);
    const QString& field = ColumnFields[s];
    if (field == QLatin1String("Color") || field == QLatin1String("ColorLaneHead") ||
        field == QLatin1String("BorderColor") || field == QLatin1String("FontColor"))
        return pCell;
    if (ColumnKinds[s] == 7)
        return kfgNormalizeDecimalText(pCell);
    if (ColumnKinds[s] == 3) {
        QString cell = pCell;
        if (field == QLatin1String("SizeX") || field == QLatin1String("SizeY")) {
            int value = 0;
            // A size that is not a whole number reads as an empty cell.
            cell = excelStrictInt(cell, value) ? QString::number(kfgSnapToGrid(value, 16)) : QString();
        }
        return kfgNormalizeIntegerText(cell);
    }
    return pCell;
}

namespace {

const QString excelNoClipboardText = QStringLiteral(
    " IMPORTACIÓN DEL PROCESO \r\n \r\n Sistema no puede \r\n \r\n importar datos del clipboard \r\n \r\n Clipboard sin "
    "datos de texto ");
const QString excelRowLimitText = QStringLiteral(
    " LIMITACIÓN DEL SISTEMA \r\n \r\n Exceso de líneas en el texto \r\n \r\n del clipboard \r\n \r\n máximo de: ");

// False means the clipboard holds nothing that can be read as text, such as a picture alone; pText
// is then left as it was. An empty text still counts as text and gives true.
bool excelClipboardText(QString& pText)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return false;
    pText = data->text();
    return true;
}

// Writes a cell whether or not it has an item yet, since cleared and newly added rows have none.
// The row and column must already exist in the grid.
void excelGridSet(QTableWidget* pGrid, int pRow, int pColumn, const QString& pText)
{
    auto* item = pGrid->item(pRow, pColumn);
    if (!item) {
        item = new QTableWidgetItem;
        pGrid->setItem(pRow, pColumn, item);
    }
    item->setText(pText);
}

}  // namespace

// Reads the clipboard into the object grid. The first line gives the titles and must be accepted
// before any data is taken; each further line becomes one row of checked values. Nothing is
// written to the database here. Every way out after the wait cursor is set has to restore it, or
// it would stay.
void TfrmImportExcel::actObjectReadExecute()
{
    QString text;
    if (!excelClipboardText(text)) {
        kfgMessageError(excelNoClipboardText);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QList<kExcelClipLine> lines = kfgExcelClipLines(text);
    int read = 0;
    int rejected = 0;
    bool title = true;
    for (qsizetype l = 0; l < lines.size(); ++l) {
        const kExcelClipLine& line = lines[l];
        if (title) {
            // Refused titles also discard the rows of an earlier read, which no longer fit the
            // column arrays. FReadColumnTitles has already told the user why, so no further
            // message is given.
            if (!FReadColumnTitles(line.Cells)) {
                FGridReset(grdObject, 12, 3);
                actObjectImport->setEnabled(false);
                QApplication::restoreOverrideCursor();
                return;
            }
            grdObject->clearContents();
            grdObject->setRowCount(2);
            grdObject->setColumnCount(ColumnCount);
            for (int c = 0; c < ColumnCount; ++c) {
                grdObject->setColumnWidth(c, grdObject->width() / ColumnCount - 1);
                excelGridSet(grdObject, 0, c, QStringLiteral(" ") + ColumnTitles[static_cast<std::size_t>(c)]);
            }
            title = false;
            if (SingleColumnMode)
                --l;  // the untitled line is the first name
            continue;
        }
        if (line.Blank) {
            ++rejected;
            continue;
        }
        // The count is raised after the row is made: with no rows read yet the grid gets 0 + 2 = 2
        // rows, and the data goes to row 1 below the titles. The number of lines read is thus also
        // the grid row of the latest one.
        grdObject->setRowCount(read + 2);
        ++read;
        for (int c = 0; c < ColumnCount; ++c) {
            // Lines may be shorter or longer than the title line: missing cells read as empty, and
            // cells beyond the last title are ignored.
            const QString cell = c < line.Cells.size() ? line.Cells[c] : QString();
            // The order matters: FPrepareCell first brings numbers into the form the range checks
            // expect. A font size of 500 then fails the range 7 to 200 and is replaced by the
            // default for the occurrence type.
            excelGridSet(grdObject, read, c, FNormalizeValue(ColumnFields[static_cast<std::size_t>(c)], FPrepareCell(c, cell)));
        }
        if (read >= RowLimit) {
            kfgMessageWarning(excelRowLimitText + QString::number(RowLimit));
            break;
        }
    }
    pnlObjectClipOK->setText(QString::number(read));
    pnlObjectClipError->setText(QString::number(rejected));
    // Import is possible only with at least one accepted row; a clipboard of titles alone leaves
    // it disabled.
    actObjectImport->setEnabled(read > 0);
    QApplication::restoreOverrideCursor();
}

// Reads the clipboard into the three fixed process columns. There is no title line to resolve: the
// first line is already data, and row 0 keeps the titles written by FProcessHeaderWrite.
void TfrmImportExcel::actProcessReadExecute()
{
    QString text;
    if (!excelClipboardText(text)) {
        kfgMessageError(excelNoClipboardText);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Cutting the grid to the titles and one row drops the rows of an earlier read. The remaining
    // data row is blanked in the loop, so old text does not stay when no line is accepted.
    grdProcess->setRowCount(ProcessHeaderRows + 1);
    for (int c = 0; c < 3; ++c) {
        grdProcess->setColumnWidth(c, static_cast<int>(0.33 * grdProcess->viewport()->width()));
        excelGridSet(grdProcess, 1, c, QString());
    }
    int read = 0;
    int rejected = 0;
    for (const kExcelClipLine& line : kfgExcelClipLines(text)) {
        // Wholly empty lines are skipped without being counted here, while the object page counts
        // them as rejected.
        if (line.Blank)
            continue;
        QString cells[3];
        for (int c = 0; c < 3; ++c)
            cells[c] = c < line.Cells.size() ? line.Cells[c] : QString();
        // The activity in the first column is required. A line without it, or with NOT DEFINED in
        // any letter case, is counted as rejected even if the other two cells are filled.
        if (cells[0].isEmpty() || kfgUpperCaseChars(cells[0]) == QLatin1String("NOT DEFINED")) {
            ++rejected;
            continue;
        }
        // The first data row already exists, so a row is added only from the second accepted line
        // on. With read at 1 the grid grows from 2 to 3 rows and the text goes to row 2.
        if (read >= ProcessHeaderRows)
            grdProcess->setRowCount(grdProcess->rowCount() + 1);
        for (int c = 0; c < 3; ++c)
            excelGridSet(grdProcess, read + 1, c, cells[c].left(219));
        ++read;
        if (read >= RowLimit) {
            kfgMessageWarning(excelRowLimitText + QString::number(RowLimit));
            break;
        }
    }
    pnlProcessClipOK->setText(QString::number(read));
    pnlProcessClipError->setText(QString::number(rejected));
    actProcessImport->setEnabled(read > 0);
    QApplication::restoreOverrideCursor();
}

// ---- Writing one row ----

QList<TfrmImportExcel::kColumnValue> TfrmImportExcel::FRowValues(int pRow, const QString& pTable) const
{
    // Collects from one grid row the values meant for one table, in column order. pRow counts grid
    // rows, so the first data row is 1. The list is empty when no column belongs to the table, and
    // FUpdateRun then runs no statement. A cell without an item gives an empty text.
    QList<kColumnValue> list;
    for (int c = 0; c < ColumnCount; ++c) {
        const auto s = static_cast<std::size_t>(c);
        if (ColumnTables[s] != pTable)
            continue;
        // The name is set at creation and the type is the dialog's choice.
        if (pTable == excelTableObject &&
            (ColumnFields[s] == QLatin1String("Name") || ColumnFields[s] == QLatin1String("ObjectType")))
            continue;
        const QTableWidgetItem* item = grdObject->item(pRow, c);
        list << kColumnValue{ColumnFields[s], item ? item->text() : QString(), ColumnKinds[s]};
    }
    return list;
}

// Writes the listed values to the row with the given key, using one statement such as UPDATE
// dbObject SET Status = :V0, TimeWait = :V1 WHERE ObjectID = :RowID. Field names come from the
// column dictionaries and cell texts are bound as parameters. True means that exactly one row was
// reported; an exception gives false.
bool TfrmImportExcel::FUpdateRun(const QString& pTable, const QString& pKeyField, const QList<kColumnValue>& pList,
                                 AdoQuery* pQuery, const QString& pID)
{
    // A false result alone does not say whether there was nothing to write or the update failed.
    // This flag tells them apart: it stays false for an empty list or a missing query, and is set
    // just before the statement is run.
    LastUpdateRan = false;
    if (pList.isEmpty() || !pQuery)
        return false;
    try {
        QStringList assignments;
        kSqlParams params;
        for (int i = 0; i < pList.size(); ++i) {
            // Markers are numbered by position, so each value has its own and the fixed RowID
            // marker for the key cannot clash with them.
            const QString marker = QStringLiteral("V%1").arg(i);
            assignments << pList[i].Field + QStringLiteral(" = :") + marker;
            QVariant value;
            if (pList[i].Kind == 3) {
                bool ok = false;
                const int number = pList[i].Value.toInt(&ok);
                // Text that is no integer is stored as 0 rather than passed on, so an empty cell
                // in an integer column sets the field to 0 and does not keep its old value.
                value = ok ? QVariant(number) : QVariant(0);
            } else if (pList[i].Kind == 7) {
                // Bound as text in plain decimal form, so a value like 0.10 reaches the column as
                // "0.1" without a detour through a binary floating-point number.
                value = excelDecimalValue(pList[i].Value);
            } else {
                value = pList[i].Value;
            }
            params << kSqlParam{marker, value};
        }
        params << kSqlParam{QStringLiteral("RowID"), pID};
        LastUpdateRan = true;
        return kfgQueryExec(pQuery,
                            QStringLiteral("UPDATE ") + pTable + QStringLiteral(" SET ") +
                                assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + pKeyField +
                                QStringLiteral(" = :RowID"),
                            params) == 1;
    } catch (...) {
        return false;
    }
}

bool TfrmImportExcel::FObjectUpdate(const QList<kColumnValue>& pList, AdoQuery* pQuery, const QString& pObjectID)
{
    return FUpdateRun(excelTableObject, QStringLiteral("ObjectID"), pList, pQuery, pObjectID);
}

bool TfrmImportExcel::FObjectOccUpdate(const QList<kColumnValue>& pList, AdoQuery* pQuery, const QString& pObjectOccID)
{
    return FUpdateRun(excelTableObjectOcc, QStringLiteral("ObjectOccID"), pList, pQuery, pObjectOccID);
}

// Writes the object's columns of one grid row; the name is not among them. For a sheet that holds
// only names the result is false with LastUpdateRan false, which means nothing to do rather than a
// failure.
bool TfrmImportExcel::FObjectUpdateFromRow(AdoQuery* pQuery, const QString& pObjectID, int pRow)
{
    return FObjectUpdate(FRowValues(pRow, excelTableObject), pQuery, pObjectID);
}

// The counterpart for the occurrence's format columns, keyed by the occurrence. Both methods can
// run on the same grid row, since each takes only the columns of its own table, but LastUpdateRan
// then tells of the later call alone.
bool TfrmImportExcel::FObjectOccUpdateFromRow(AdoQuery* pQuery, const QString& pObjectOccID, int pRow)
{
    return FObjectOccUpdate(FRowValues(pRow, excelTableObjectOcc), pQuery, pObjectOccID);
}
