/*
 * Builds and runs a modal, frameless dialog for the properties of one connector in a diagram.
 * cPrepare reads the database row into the Stored members, picks the amount field that fits the
 * types of the two ends and fills the widgets; call it before the dialog is shown, because
 * FormActivate takes the name check and the break range from the connector it keeps. While the
 * dialog is open, eventFilter sends typed and pasted characters of the number fields through key
 * filters. FBuildSetList then compares the widgets with the Stored members and returns the columns
 * that differ.
 */
#include "editor/FormEditConnector.h"

#include "core/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kfgDocks.h"
#include "diagram/kfgSymbolServices.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/kColor.h"
#include "repository/kfgRecords.h"
#include "util/kfgColours.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgFields.h"
#include "util/kfgForms.h"
#include "util/kfgKeyFilters.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Longest relationship text the field takes; the stored text keeps one character less.
constexpr int kCxnNameMax = 220;
// Both limits count QChar units, as QString::size does, so a character outside the basic plane
// takes two of them.
constexpr int kCxnDescriptionMax = 230;

// Hourglass for the scope of a step, restored on every way out.
struct CxnBusyCursor
{
    // Qt keeps override cursors on a stack: each set needs exactly one restore, which the
    // destructor supplies even when an exception leaves the scope.
    CxnBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CxnBusyCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore a second time on destruction and pop a cursor that it never pushed.
    CxnBusyCursor(const CxnBusyCursor&) = delete;
    CxnBusyCursor& operator=(const CxnBusyCursor&) = delete;
};

// The button takes text, tooltip and enabled state from its action, so disabling actSave in
// cPrepare greys btnSave too and no separate click handler is needed. pParent owns the button.
QToolButton* cxnToolButton(QWidget* pParent, QAction* pAction, const char* pName)
{
    auto* button = new QToolButton(pParent);
    button->setObjectName(QLatin1String(pName));
    button->setDefaultAction(pAction);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setMinimumWidth(56);
    return button;
}

// Object and type names come from data, so the label is fixed to plain text; with Qt's automatic
// detection a name that contains markup would be rendered instead of shown as written.
QLabel* cxnLabel(QWidget* pParent, const char* pName)
{
    auto* label = new QLabel(pParent);
    label->setObjectName(QLatin1String(pName));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Keeps a memo within its length: what goes past the end is cut off.
void cxnLimitMemo(QPlainTextEdit* pMemo, int pMax)
{
    // The memo is also the context object of the connection, so the lambda goes away with it and
    // never runs on a deleted widget.
    QObject::connect(pMemo, &QPlainTextEdit::textChanged, pMemo, [pMemo, pMax] {
        const QString text = pMemo->toPlainText();
        if (text.size() <= pMax)
            return;
        // setPlainText would emit textChanged again from within its own handler. The cut is made
        // at the end of the whole text, not at the caret: with a limit of 220, a paste that brings
        // the text to 225 characters costs the last 5, wherever it was inserted. The caret is put
        // at the end because setPlainText moves it to the start.
        const QSignalBlocker blocker(pMemo);
        pMemo->setPlainText(text.left(pMax));
        pMemo->moveCursor(QTextCursor::End);
    });
}

// The amount of a field text; false for a text that is not a number.
bool cxnAmount(const QString& pText, Currency& pAmount)
{
    // A conversion error leaves pAmount as the caller passed it, since the assignment never
    // happens. Other exceptions are not caught here and reach the caller.
    try {
        pAmount = kfgStrToCurrency(pText);
        return true;
    } catch (const kConvertError&) {
        return false;
    }
}

}  // namespace

// Builds the widgets once; their contents arrive later through cPrepare. Order matters: the
// actions exist before the buttons that wrap them, and FSetTexts comes after the last widget
// because it writes to labels and actions without null checks. Panels, fields and actions have the
// dialog or one of its children as parent, so Qt deletes them with it.
TfrmEditConnector::TfrmEditConnector(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmEditConnector"));
    setModal(true);
    QFont font(QStringLiteral("Segoe UI"));
    font.setPointSize(9);
    setFont(font);
    resize(590, 524);
    // The services may not exist yet at this point; pQuery is then left alone and cPrepare asks
    // for it again.
    if (kClassMainServices* services = kfgMainServices())
        pQuery = &services->qryMain;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    pnlForm = new QFrame(this);
    pnlForm->setObjectName(QStringLiteral("pnlForm"));
    outer->addWidget(pnlForm);
    auto* form = new QVBoxLayout(pnlForm);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);

    // Title panel with the three tool buttons; it drags the window.
    pnlMenu = new QFrame(pnlForm);
    pnlMenu->setObjectName(QStringLiteral("pnlMenu"));
    pnlMenu->setFixedHeight(45);
    auto* menu = new QHBoxLayout(pnlMenu);
    menu->setContentsMargins(10, 0, 4, 0);
    lblFormTitle = cxnLabel(pnlMenu, "lblFormTitle");
    QFont titleFont = lblFormTitle->font();
    titleFont.setBold(true);
    lblFormTitle->setFont(titleFont);
    menu->addWidget(lblFormTitle, 1);

    actHelp = new QAction(QStringLiteral("&Help"), this);
    actHelp->setObjectName(QStringLiteral("actHelp"));
    actHelp->setShortcut(QKeySequence(Qt::Key_F1));
    actSave = new QAction(QStringLiteral("&Save"), this);
    actSave->setObjectName(QStringLiteral("actSave"));
    actSave->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(QStringLiteral("Ctrl+S"))});
    actClose = new QAction(QStringLiteral("&Close"), this);
    actClose->setObjectName(QStringLiteral("actClose"));
    actClose->setShortcut(QKeySequence(Qt::Key_Escape));
    actPasteType = new QAction(QStringLiteral("..."), this);
    actPasteType->setObjectName(QStringLiteral("actPasteType"));
    // Set explicitly because Qt strips "..." when it derives the icon text from the action text,
    // and the tool button would end up without a label.
    actPasteType->setIconText(QStringLiteral("..."));
    // Adding the actions to the dialog itself lets F1, F2, Ctrl+S and Escape work whichever child
    // has the focus.
    for (QAction* action : {actHelp, actSave, actClose, actPasteType}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(actHelp, &QAction::triggered, this, [this] { actHelpExecute(); });
    connect(actSave, &QAction::triggered, this, [this] { actSaveExecute(); });
    connect(actClose, &QAction::triggered, this, [this] { actCloseExecute(); });
    connect(actPasteType, &QAction::triggered, this, [this] { actPasteTypeExecute(); });
    btnHelp = cxnToolButton(pnlMenu, actHelp, "btnHelp");
    btnSave = cxnToolButton(pnlMenu, actSave, "btnSave");
    btnClose = cxnToolButton(pnlMenu, actClose, "btnClose");
    for (QToolButton* button : {btnHelp, btnSave, btnClose})
        menu->addWidget(button);
    form->addWidget(pnlMenu);

    pnlMain = new QFrame(pnlForm);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto* main = new QVBoxLayout(pnlMain);
    main->setContentsMargins(10, 10, 10, 10);
    main->setSpacing(8);
    form->addWidget(pnlMain, 1);

    // The two ends and the type, read only.
    pnlReadOnly = new QFrame(pnlMain);
    pnlReadOnly->setObjectName(QStringLiteral("pnlReadOnly"));
    auto* readOnly = new QGridLayout(pnlReadOnly);
    readOnly->setContentsMargins(10, 8, 10, 8);
    lblOrigin = cxnLabel(pnlReadOnly, "lblOrigin");
    lblType = cxnLabel(pnlReadOnly, "lblType");
    lblDestiny = cxnLabel(pnlReadOnly, "lblDestiny");
    pnlNameOrigin = cxnLabel(pnlReadOnly, "pnlNameOrigin");
    pnlNameCxn = cxnLabel(pnlReadOnly, "pnlNameCxn");
    pnlNameDestiny = cxnLabel(pnlReadOnly, "pnlNameDestiny");
    pnlTypeOrigin = cxnLabel(pnlReadOnly, "pnlTypeOrigin");
    pnlTypeCxn = cxnLabel(pnlReadOnly, "pnlTypeCxn");
    pnlTypeDestiny = cxnLabel(pnlReadOnly, "pnlTypeDestiny");
    int row = 0;
    // One grid row for each end and one for the type: caption, name panel, small square. The
    // squares start hidden, but FColorObjectPanel still colours those of the two ends.
    for (auto [label, panel, type] : {std::tuple{lblOrigin, pnlNameOrigin, pnlTypeOrigin},
                                      std::tuple{lblType, pnlNameCxn, pnlTypeCxn},
                                      std::tuple{lblDestiny, pnlNameDestiny, pnlTypeDestiny}}) {
        panel->setFixedWidth(330);
        panel->setMinimumHeight(24);
        panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        panel->setAutoFillBackground(true);
        type->setFixedSize(24, 24);
        type->setAutoFillBackground(true);
        type->hide();
        readOnly->addWidget(label, row, 0);
        readOnly->addWidget(panel, row, 1);
        readOnly->addWidget(type, row, 2);
        ++row;
    }
    // The empty fourth column takes the spare width, so the fixed-width panels stay at the left
    // when the dialog grows.
    readOnly->setColumnStretch(3, 1);
    main->addWidget(pnlReadOnly);

    // Everything that can be edited.
    pnlInput = new QFrame(pnlMain);
    pnlInput->setObjectName(QStringLiteral("pnlInput"));
    auto* input = new QGridLayout(pnlInput);
    input->setContentsMargins(10, 8, 10, 8);
    input->setVerticalSpacing(6);
    lblName = cxnLabel(pnlInput, "lblName");
    edtName = new QPlainTextEdit(pnlInput);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Otherwise Tab would be typed into the memo and the keyboard could not leave the field that
    // way.
    edtName->setTabChangesFocus(true);
    edtName->setFixedHeight(52);
    // QPlainTextEdit has no maximum length of its own, unlike the QLineEdit fields below, which
    // use setMaxLength.
    cxnLimitMemo(edtName, kCxnNameMax);
    lblNamePosition = cxnLabel(pnlInput, "lblNamePosition");
    cboNamePosition = new QComboBox(pnlInput);
    cboNamePosition->setObjectName(QStringLiteral("cboNamePosition"));
    cboNamePosition->setEditable(true);
    // An editable combo box would otherwise add typed text as a new item on Enter, and item
    // indexes would no longer match PositionCodes.
    cboNamePosition->setInsertPolicy(QComboBox::NoInsert);
    btnPasteType = new QToolButton(pnlInput);
    btnPasteType->setObjectName(QStringLiteral("btnPasteType"));
    btnPasteType->setDefaultAction(actPasteType);
    btnPasteType->setAutoRaise(true);
    lblBreakPath = cxnLabel(pnlInput, "lblBreakPath");
    edtBreakPath = new QLineEdit(QStringLiteral("0"), pnlInput);
    edtBreakPath->setObjectName(QStringLiteral("edtBreakPath"));
    edtBreakPath->setFixedWidth(80);
    lblIdentifier = cxnLabel(pnlInput, "lblIdentifier");
    edtIdentifier = new QLineEdit(pnlInput);
    edtIdentifier->setObjectName(QStringLiteral("edtIdentifier"));
    edtIdentifier->setMaxLength(30);
    lblDescription = cxnLabel(pnlInput, "lblDescription");
    edtDescription = new QPlainTextEdit(pnlInput);
    edtDescription->setObjectName(QStringLiteral("edtDescription"));
    edtDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edtDescription->setTabChangesFocus(true);
    edtDescription->setFixedHeight(105);
    cxnLimitMemo(edtDescription, kCxnDescriptionMax);
    lblAdditional = cxnLabel(pnlInput, "lblAdditional");
    edtFreeValue01 = new QLineEdit(pnlInput);
    edtFreeValue01->setObjectName(QStringLiteral("edtFreeValue01"));
    edtFreeValue02 = new QLineEdit(pnlInput);
    edtFreeValue02->setObjectName(QStringLiteral("edtFreeValue02"));
    edtFreeValue03 = new QLineEdit(pnlInput);
    edtFreeValue03->setObjectName(QStringLiteral("edtFreeValue03"));
    edtFreeValue13 = new QLineEdit(pnlInput);
    edtFreeValue13->setObjectName(QStringLiteral("edtFreeValue13"));
    for (QLineEdit* value : {edtFreeValue01, edtFreeValue02, edtFreeValue03, edtFreeValue13}) {
        value->setMaxLength(9);
        value->setFixedWidth(120);
    }
    // This field gets no cell in the grid. It carries the FreeValue13 column from FShowConnector
    // to FBuildSetList without being seen.
    edtFreeValue13->hide();

    auto* positionRow = new QHBoxLayout;
    positionRow->addWidget(cboNamePosition, 1);
    positionRow->addWidget(btnPasteType);
    input->addWidget(lblName, 0, 0, Qt::AlignTop);
    input->addWidget(edtName, 0, 1);
    input->addWidget(lblNamePosition, 1, 0);
    input->addLayout(positionRow, 1, 1);
    input->addWidget(lblBreakPath, 2, 0);
    input->addWidget(edtBreakPath, 2, 1, Qt::AlignLeft);
    input->addWidget(lblIdentifier, 3, 0);
    input->addWidget(edtIdentifier, 3, 1);
    input->addWidget(lblDescription, 4, 0, Qt::AlignTop);
    input->addWidget(edtDescription, 4, 1);
    input->addWidget(lblAdditional, 5, 0);
    // The three value fields share one place: at most one of them shows.
    for (QLineEdit* value : {edtFreeValue01, edtFreeValue02, edtFreeValue03})
        input->addWidget(value, 5, 1, Qt::AlignLeft);
    input->setRowStretch(6, 1);
    main->addWidget(pnlInput, 1);

    // Number fields: only what the key filters let through, pasted text checked the same way.
    for (QLineEdit* edit : {edtFreeValue01, edtFreeValue02, edtFreeValue03, edtFreeValue13, edtBreakPath}) {
        // Text dropped with the mouse arrives without key events and would bypass the number
        // filter, so drops are refused.
        edit->setAcceptDrops(false);
        edit->installEventFilter(this);
    }
    // The text fields need the filter for selecting their content on focus, the title panel and
    // its label for dragging the window, as the dialog has no system title bar.
    for (QWidget* widget : std::initializer_list<QWidget*>{edtIdentifier, edtName, edtDescription, pnlMenu, lblFormTitle})
        widget->installEventFilter(this);

    FSetTexts();
    PositionCount = 0;
}

// Besides the captions it fills the Text and Msg members that other methods choose from later:
// cPrepare takes the caption of the visible amount field from them, FNotNumberMessage the warning
// for a bad number. The text given to lblAdditional here is replaced as soon as cPrepare shows an
// amount field.
void TfrmEditConnector::FSetTexts()
{
    setWindowTitle(QStringLiteral(" R E L A T I O N S H I P    P R O P E R T I E S"));
    lblFormTitle->setText(kfgSpacedTitle(QStringLiteral("Propiedades del relación"), true));
    actSave->setToolTip(QStringLiteral("Guardar"));
    actClose->setToolTip(QStringLiteral("Cancelar"));
    actHelp->setToolTip(QStringLiteral("Ayuda"));
    actPasteType->setToolTip(QStringLiteral("Pegar tipo de relación en el texto"));
    pnlNameCxn->setToolTip(QStringLiteral("Tipo de relacionamento entre origem e destino"));
    lblOrigin->setText(QStringLiteral("Objeto del origen"));
    lblType->setText(QStringLiteral("Tipo de relación"));
    lblDestiny->setText(QStringLiteral("Objeto de destino"));
    lblName->setText(QStringLiteral("texto de la relación"));
    lblNamePosition->setText(QStringLiteral("Posición del texto"));
    lblBreakPath->setText(QStringLiteral("Ruptura de la ruta %"));
    lblIdentifier->setText(QStringLiteral("Identificador"));
    lblDescription->setText(QStringLiteral("Descripción"));
    lblAdditional->setText(QStringLiteral("Additional info"));
    HintLead = QStringLiteral("Tipo de objeto");
    TextQuantity = QStringLiteral("Cantidad");
    TextFTE = QStringLiteral("Consumo de FTEs");
    TextProbability = QStringLiteral("Probabilidad %");
    MsgQuantityNegative = QStringLiteral("La cantidad no puede ser menor que cero");
    MsgFTENegative = QStringLiteral("El consumo de FTEs no puede ser menor que cero");
    MsgProbabilityNegative = QStringLiteral("La probabilidad no puede ser menor o igual que cero");
    MsgProbabilityFull = QStringLiteral("La probabilidad no puede ser mayor que o igual a 100%");
    MsgQuantityNotNumber = QStringLiteral("La cantidad debe ser un número");
    MsgFTENotNumber = QStringLiteral("El consumo de FTEs debe ser un número");
    MsgProbabilityNotNumber = QStringLiteral("La probabilidad debe ser un número");
    MsgBreakNotNumber = QStringLiteral("La ruptura de la ruta debe ser un número entero");
}

// A handler in OnCheckConnection replaces the built-in test completely; its answer is final.
// Without a handler and without main services the result is false, so cPrepare refuses to load.
bool TfrmEditConnector::FCheckConnection()
{
    if (OnCheckConnection)
        return OnCheckConnection();
    kClassMainServices* services = kfgMainServices();
    return services && kfgTestConnection(services->pConnection, &services->qryExclusive, true);
}

// Returns true only when the connector is given, the connection test passes, its row is loaded and
// the widgets are filled. The connector is taken over after the load has succeeded, so a failed
// load does not touch its name. With pEditable false the values are still loaded and shown, but
// saving, pasting the type and the input panel are disabled. pCxn_ is kept as a plain pointer and
// used again by FormActivate, so it must outlive the time the dialog is open.
bool TfrmEditConnector::cPrepare(comTCxn* pCxn_, bool pEditable)
{
    Changed = false;
    if (!pCxn_ || !FCheckConnection())
        return false;
    return kfgGuarded("TfrmEditConnector::cPrepare", false, [&] {
        CxnBusyCursor busy;
        if (!pQuery)
            if (kClassMainServices* services = kfgMainServices())
                pQuery = &services->qryMain;
        // A disabled action also ignores its shortcuts, so F2 and Ctrl+S do nothing in a read-only
        // dialog.
        actSave->setEnabled(pEditable);
        actPasteType->setEnabled(pEditable);
        ConnectorID = pCxn_->cConnectorID;
        if (!FLoadConnector()) {
            Prepared = false;
            return false;
        }
        pCxn = pCxn_;
        // The drawing takes over the name from the database, so FormActivate judges the stored
        // name when it looks for a generic one.
        pCxn->cName = StoredName;
        Editable = pEditable;

        // An end that is not attached counts as type 0 in the tests below.
        const eObjType originType = pCxn->cOrigin() ? pCxn->cOrigin()->cObjectType() : eObjType(0);
        const eObjType destinyType = pCxn->cDestiny() ? pCxn->cDestiny()->cObjectType() : eObjType(0);
        QLineEdit* shown = nullptr;
        // The first test that matches wins, which is why at most one amount field shows even if a
        // pair of types would pass several tests. If none matches, shown stays null and the
        // caption is hidden as well.
        if (kfgCxnHasQuantity(originType, destinyType)) {
            shown = edtFreeValue01;
            lblAdditional->setText(TextQuantity);
        } else if (kfgCxnHasFTE(originType, destinyType)) {
            shown = edtFreeValue02;
            lblAdditional->setText(TextFTE);
        } else if (kfgCxnHasProbability(originType, destinyType)) {
            shown = edtFreeValue03;
            lblAdditional->setText(TextProbability);
        }
        // Each field is set on every call, so preparing the dialog again for other ends hides the
        // field used before.
        for (QLineEdit* value : {edtFreeValue01, edtFreeValue02, edtFreeValue03})
            value->setVisible(value == shown);
        lblAdditional->setVisible(shown != nullptr);
        // The description gives up 33 pixels to make room for the amount row.
        edtDescription->setFixedHeight(shown ? 72 : 105);

        // Needs pCxn already set: the list of text positions and the panels of the two ends are
        // built from it.
        FShowConnector();
        pnlInput->setEnabled(pEditable);
        Prepared = true;
        return true;
    });
}

// Fills the Stored members from two queries on the shared pQuery. The connector must yield exactly
// one row, otherwise the load fails. The drawing query may yield none or several, and then the
// break values stay at their defaults. Exceptions end here as false.
bool TfrmEditConnector::FLoadConnector()
{
    if (!pQuery)
        return false;
    try {
        if (!kfgQueryOpen(pQuery,
                          QStringLiteral("SELECT Name, Identifier, Description, FreeValue01, FreeValue02, FreeValue03, "
                                         "FreeValue13 FROM dbConnector WHERE ConnectorID=:ConnectorID"),
                          {{QStringLiteral("ConnectorID"), ConnectorID}})
            || pQuery->RecordCount() != 1)
            return false;
        // Fields are read by index, so the numbers 0 to 6 must follow the column order of the
        // SELECT; a column inserted in the middle shifts the ones after it.
        StoredName = kfgVariantToString(pQuery->Fields(0)->Value());
        StoredIdentifier = kfgVariantToString(pQuery->Fields(1)->Value());
        StoredDescription = kfgVariantToString(pQuery->Fields(2)->Value());
        // Amounts shown with a point whatever the locale: that is what the key filter types.
        const auto amountText = [this](int pIndex) {
            // NULL and an empty value both become an empty string, so FBuildSetList sees no change
            // when such a field is left empty.
            AdoField* field = pQuery->Fields(pIndex);
            if (field->IsNull() || kfgVariantToString(field->Value()).isEmpty())
                return QString();
            return field->AsCurrency().toText();
        };
        StoredValue01 = amountText(3);
        StoredValue02 = amountText(4);
        StoredValue03 = amountText(5);
        StoredValue13 = amountText(6);
        // The same query object runs the next SELECT, so this result is closed first, after its
        // last value has been copied.
        pQuery->Close();

        // For BreakY, 50 is the code of the first entry in the position list, the one suggested by
        // the system; for BreakX it is the number shown in the break field.
        StoredBreakX = 50;
        StoredBreakY = 50;
        if (!kfgQueryOpen(pQuery,
                          QStringLiteral("SELECT BreakX, BreakY FROM dbConnectorOcc WHERE ConnectorID=:ConnectorID"),
                          {{QStringLiteral("ConnectorID"), ConnectorID}}))
            return false;
        // Drawn more than once: the dialog cannot tell which drawing, so it shows the defaults.
        if (pQuery->RecordCount() == 1) {
            StoredBreakX = pQuery->Fields(0)->AsInteger();
            StoredBreakY = pQuery->Fields(1)->AsInteger();
        }
        pQuery->Close();
        return true;
    } catch (...) {
        return false;
    }
}

// Copies the Stored members into the widgets and paints the panels of the two ends. The position
// list is rebuilt before an entry is selected, because its entries depend on the path of the
// current connector.
void TfrmEditConnector::FShowConnector()
{
    edtName->setPlainText(StoredName);
    FBuildNamePositions();
    // A code that the list does not offer falls back to the first entry. With two path segments
    // the codes end at 71, so a stored 72 selects entry 0.
    int selected = 0;
    for (int i = 0; i < PositionCount; ++i)
        if (PositionCodes[size_t(i)] == StoredBreakY) {
            selected = i;
            break;
        }
    cboNamePosition->setCurrentIndex(PositionCount > 0 ? selected : -1);
    edtBreakPath->setText(QString::number(StoredBreakX));
    edtIdentifier->setText(StoredIdentifier);
    edtDescription->setPlainText(StoredDescription);
    edtFreeValue01->setText(StoredValue01);
    edtFreeValue02->setText(StoredValue02);
    edtFreeValue03->setText(StoredValue03);
    edtFreeValue13->setText(StoredValue13);

    const comTObj* origin = pCxn ? pCxn->cOrigin() : nullptr;
    const comTObj* destiny = pCxn ? pCxn->cDestiny() : nullptr;
    kClassMainServices* services = kfgMainServices();
    pnlNameOrigin->setText(CaptionPrefix + kfgNormalizeText(origin ? origin->cName.cText() : QString()));
    pnlNameCxn->setText(CaptionPrefix
                        + (services && pCxn ? services->Methodology.cCxnDataName(qint32(pCxn->cConnectorType()))
                                            : QString()));
    pnlNameDestiny->setText(CaptionPrefix + kfgNormalizeText(destiny ? destiny->cName.cText() : QString()));
    pnlNameOrigin->setToolTip(FObjectTypeHint(origin));
    pnlNameDestiny->setToolTip(FObjectTypeHint(destiny));
    FColorObjectPanel(pnlNameOrigin, pnlTypeOrigin, origin);
    FColorObjectPanel(pnlNameDestiny, pnlTypeDestiny, destiny);
}

// Segments are counted from 0 in the code and from 1 for the user: segment 0 reads "Segmento 1, ".
QString TfrmEditConnector::FSegmentPositionText(int pSegment) const
{
    return QStringLiteral("Segmento ") + QString::number(pSegment + 1) + QStringLiteral(", ");
}

// Fills the combo box and PositionCodes side by side, so that entry i of the list always means
// code PositionCodes[i]. Codes: 50, 60 and 61 are fixed, 62 to 67 belong to the three percentages,
// and 68 onwards to the segments. FShowConnector looks for these numbers in the stored BreakY, so
// renumbering them would change the meaning of saved rows.
void TfrmEditConnector::FBuildNamePositions()
{
    cboNamePosition->clear();
    PositionCount = 0;
    // Text and code are added together or not at all. Once PositionCodes is full, further entries
    // are dropped, which keeps the list and the array the same length.
    const auto add = [this](const QString& pText, int pCode) {
        if (PositionCount >= int(PositionCodes.size()))
            return;
        PositionCodes[size_t(PositionCount)] = pCode;
        ++PositionCount;
        cboNamePosition->addItem(pText);
    };
    // Beside a vertical stretch of the path the text can go left or right, along a horizontal one
    // above or below. The first word takes the lower code of each pair.
    const auto firstWord = [](bool pVertical) {
        return pVertical ? QStringLiteral("a la izquierda") : QStringLiteral("arriba");
    };
    const auto secondWord = [](bool pVertical) {
        return pVertical ? QStringLiteral("a la derecha") : QStringLiteral("abajo");
    };
    add(QStringLiteral("Sugerido por el sistema"), 50);
    add(QStringLiteral("Cerca del origen"), 60);
    add(QStringLiteral("Cerca del destino"), 61);
    // Runs on through the loop: 25% gets 62 and 63, 50% gets 64 and 65, 75% gets 66 and 67, ending
    // just before the first segment code, 68.
    int code = 62;
    for (int percent : {25, 50, 75}) {
        // The direction is asked for each percentage, as the path may bend between them. Without a
        // connector the words for a horizontal path are used.
        const bool vertical = pCxn && pCxn->cPathPercentIsVertical(percent);
        const QString lead = QString::number(percent) + QStringLiteral("% ");
        add(lead + firstWord(vertical), code++);
        add(lead + secondWord(vertical), code++);
    }
    // At most five segments are offered, so the highest code is 69 + 2 * 4 = 77. With the nine
    // entries before them the list holds up to 19.
    const int segments = pCxn ? std::min(pCxn->cPathSegmentQuant(), 5) : 0;
    for (int i = 0; i < segments; ++i) {
        const bool vertical = pCxn->cPathSegmentIsVertical(i);
        // The code follows from the segment index alone: the third segment (i = 2) has 72 and 73,
        // whatever its direction.
        add(FSegmentPositionText(i) + firstWord(vertical), 68 + 2 * i);
        add(FSegmentPositionText(i) + secondWord(vertical), 69 + 2 * i);
    }
    // Makes room for the whole list without scrolling.
    cboNamePosition->setMaxVisibleItems(std::max(PositionCount, 1));
}

// Builds the tooltip of an end from the methodology's name for its object type. It is empty, so no
// tooltip appears, when the end or the main services are missing.
QString TfrmEditConnector::FObjectTypeHint(const comTObj* pObject) const
{
    kClassMainServices* services = kfgMainServices();
    if (!pObject || !services)
        return QString();
    return kfgGuarded("TfrmEditConnector::FObjectTypeHint", QString(), [&] {
        return HintLead + QStringLiteral(": ")
               + kfgNormalizeText(services->Methodology.cObjDataDefaultName(qint32(pObject->cObjectType()), false));
    });
}

// Paints the name panel and the small square of an end in the object's own colour, with a text
// colour chosen for contrast. A missing object gives light grey with black text.
void TfrmEditConnector::FColorObjectPanel(QLabel* pPanel, QLabel* pTypePanel, const comTObj* pObject)
{
    QColor fill(192, 192, 192);
    QColor text(Qt::black);
    if (pObject) {
        fill = kColorToQColor(pObject->cColor);
        text = kColorToQColor(kfgContrastTextColor(pObject->cColor));
    }
    for (QLabel* panel : {pPanel, pTypePanel}) {
        kfgPaintBackground(panel, fill);
        // The palette is read after the background has been painted and just its text role is
        // changed, so a background set through the palette survives.
        QPalette palette = panel->palette();
        palette.setColor(QPalette::WindowText, text);
        panel->setPalette(palette);
    }
}

// Applies the skin by fixed positions in pColors, so the array must be filled in the same order.
// The name panels of the two ends are left out, because FColorObjectPanel gives them the colours
// of their objects.
void TfrmEditConnector::cApplySkin(const kSkinColors& pColors)
{
    kfgPaintBackground(this, pColors[0]);
    kfgPaintBackground(pnlMenu, pColors[2]);
    kfgSkinTextOn(lblFormTitle, pColors[2]);
    kfgPaintBackground(pnlForm, pColors[6]);
    kfgPaintBackground(pnlMain, pColors[6]);
    kfgPaintBackground(pnlInput, pColors[4]);
    kfgPaintBackground(pnlReadOnly, pColors[4]);
    // Read back from the panel just painted, so the type panels blend into it; this has to follow
    // the painting of pnlReadOnly.
    const QColor readOnly = pnlReadOnly->palette().color(QPalette::Window);
    kfgPaintBackground(pnlNameCxn, readOnly);
    kfgPaintBackground(pnlTypeCxn, readOnly);
    kfgSkinTextOn(pnlNameCxn, readOnly);
    // Input widgets draw their field with the Base role, not the Window role used for panels.
    for (QWidget* edit : std::initializer_list<QWidget*>{edtName, cboNamePosition, edtBreakPath, edtIdentifier,
                                                         edtDescription, edtFreeValue01, edtFreeValue02, edtFreeValue03})
        kfgPaintBackground(edit, pColors[9], QPalette::Base);
    kfgPaintBackground(edtFreeValue13, pColors[10], QPalette::Base);
}

// Tied to showing rather than to window activation, so coming back from another window does not
// select the text or move the dialog again.
void TfrmEditConnector::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    FormActivate();
}

// Centres the dialog over its parent window, puts the focus into the name field when editing is
// allowed and sets the range of the break field from the path type.
void TfrmEditConnector::FormActivate()
{
    kfgGuarded("TfrmEditConnector::FormActivate", [&] {
        CxnBusyCursor busy;
        if (QWidget* over = parentWidget() ? parentWidget()->window() : nullptr)
            kfgCenterForm(this, over);
        // Clearing affects the field alone; StoredName keeps the loaded text for later comparison.
        if (Editable && kfgFocusEnd(edtName)) {
            // A generic name is no text worth keeping: the field opens empty for a real one.
            if (pCxn && kfgIsGenericCxnName(pCxn->cName))
                edtName->clear();
            else
                edtName->selectAll();
        }
        if (!pCxn)
            return;
        // BreakMax is the upper limit that FBreakPathFilter hands to the key filter: 350 for
        // special paths, 100 for normal ones. For a simple path the field is disabled, so the
        // limit is left as it was.
        switch (pCxn->cPathType) {
        case ePathTypeSpecial:
            BreakMax = 350;
            edtBreakPath->setEnabled(true);
            break;
        case ePathTypeNormal:
            BreakMax = 100;
            edtBreakPath->setEnabled(true);
            break;
        case ePathTypeSimple:
            edtBreakPath->setEnabled(false);
            break;
        default:
            break;
        }
    });
}

void TfrmEditConnector::actHelpExecute()
{
    kfgShowHelpTopic(161);
}

// Calls QDialog::reject by its full name: the plain call would reach the override below, which
// calls this method again without end. Restoring the cursor does nothing when no override cursor
// is set.
void TfrmEditConnector::actCloseExecute()
{
    QApplication::restoreOverrideCursor();
    QDialog::reject();
}

// Sends Qt's own ways of cancelling a dialog through the same path as the Close button.
void TfrmEditConnector::reject()
{
    actCloseExecute();
}

// Replaces the whole relationship text with the type name instead of inserting at the caret. The
// result still passes the length limit of cxnLimitMemo. isEnabled also reflects the parent panel,
// so a read-only dialog leaves the text alone.
void TfrmEditConnector::actPasteTypeExecute()
{
    if (!edtName->isEnabled() || !actPasteType->isEnabled())
        return;
    edtName->setPlainText(pnlNameCxn->text().trimmed());
    edtName->setFocus();
    edtName->moveCursor(QTextCursor::End);
}

// The quantity message is the fallback, so it also serves edtFreeValue13.
QString TfrmEditConnector::FNotNumberMessage(const QLineEdit* pEdit) const
{
    if (pEdit == edtFreeValue02)
        return MsgFTENotNumber;
    if (pEdit == edtFreeValue03)
        return MsgProbabilityNotNumber;
    if (pEdit == edtBreakPath)
        return MsgBreakNotNumber;
    return MsgQuantityNotNumber;
}

// pKey goes in as the typed character and comes back as the one to insert; eventFilter inserts
// nothing if it is null afterwards.
void TfrmEditConnector::FCurrencyKeyPress(QLineEdit* pEdit, QChar& pKey)
{
    kfgNumberFieldKey(pEdit, pKey, false, kfgKeyPressDecimal, FNotNumberMessage(pEdit));
}

void TfrmEditConnector::edtBreakPathKeyPress(QChar& pKey)
{
    kfgNumberFieldKey(edtBreakPath, pKey, true, FBreakPathFilter(), FNotNumberMessage(edtBreakPath));
}

// Pasted text meets the same filters as typing: whole numbers up to BreakMax for the break field,
// decimals for the amounts.
void TfrmEditConnector::FPasteNumber(QLineEdit* pEdit)
{
    const bool integer = pEdit == edtBreakPath;
    kfgNumberFieldPaste(pEdit, integer,
                        integer ? FBreakPathFilter() : std::function<void(QLineEdit*, QChar&)>(kfgKeyPressDecimal),
                        FNotNumberMessage(pEdit));
}

// The limit is copied when the filter is made, so callers build a new one for each key or paste; a
// stored filter would miss a later change of BreakMax in FormActivate.
std::function<void(QLineEdit*, QChar&)> TfrmEditConnector::FBreakPathFilter() const
{
    return [maximum = BreakMax](QLineEdit* pEdit, QChar& pKey) { kfgKeyPressIntegerMax(pEdit, pKey, maximum); };
}

// Watches the fields and the title panel for the dialog. Returning true swallows the event, false
// lets the widget handle it as usual. Window dragging and focus are settled first; after that,
// number fields get their own context menu and character input, while the other widgets keep their
// normal behaviour.
bool TfrmEditConnector::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if ((pWatched == pnlMenu || pWatched == lblFormTitle) && pEvent->type() == QEvent::MouseButtonPress) {
        kfgDragWindow(this, static_cast<QMouseEvent*>(pEvent)->button());
        return true;
    }
    auto* lineEdit = qobject_cast<QLineEdit*>(pWatched);
    auto* memo = qobject_cast<QPlainTextEdit*>(pWatched);
    // False is returned at the end so that the field still receives the focus event and shows its
    // caret.
    if (pEvent->type() == QEvent::FocusIn) {
        // Entering a field selects its text; after a click, once the click has placed the caret.
        if (lineEdit && static_cast<QFocusEvent*>(pEvent)->reason() == Qt::MouseFocusReason)
            QMetaObject::invokeMethod(lineEdit, [lineEdit] { lineEdit->selectAll(); }, Qt::QueuedConnection);
        else if (lineEdit)
            lineEdit->selectAll();
        else if (memo)
            memo->selectAll();
        return false;
    }
    // Among the filtered line edits edtIdentifier alone takes free text. Another free-text line
    // edit must be excluded here too, or its input would be treated as a number.
    const bool numberField = lineEdit && lineEdit != edtIdentifier;
    if (numberField && pEvent->type() == QEvent::ContextMenu) {
        // The menu's Paste goes through the same check as Ctrl+V.
        auto* event = static_cast<QContextMenuEvent*>(pEvent);
        // The caller owns this menu. exec blocks until it is closed, so it can be deleted right
        // afterwards.
        QMenu* menu = lineEdit->createStandardContextMenu();
        for (QAction* action : menu->actions())
            if (action->objectName() == QStringLiteral("edit-paste")) {
                // Removes the built-in paste first; with both connections in place the text would
                // be pasted twice, once without the number check. The casts select the overload
                // that takes signal and slot names.
                QObject::disconnect(action, static_cast<const char*>(nullptr), nullptr, static_cast<const char*>(nullptr));
                connect(action, &QAction::triggered, this, [this, lineEdit] { FPasteNumber(lineEdit); });
            }
        menu->exec(event->globalPos());
        delete menu;
        return true;
    }
    if (pEvent->type() != QEvent::KeyPress || !lineEdit)
        return QDialog::eventFilter(pWatched, pEvent);
    auto* key = static_cast<QKeyEvent*>(pEvent);
    if (key->matches(QKeySequence::SelectAll)) {
        lineEdit->selectAll();
        return true;
    }
    if (!numberField)
        return QDialog::eventFilter(pWatched, pEvent);
    QChar typed = kfgKeyTypedChar(key);
    // A null character means there is nothing to filter, so the key goes on to the field's normal
    // handling.
    if (typed.isNull())
        return QDialog::eventFilter(pWatched, pEvent);
    QChar pass = typed;
    if (lineEdit == edtBreakPath)
        edtBreakPathKeyPress(pass);
    else
        FCurrencyKeyPress(lineEdit, pass);
    // The key event is swallowed below, so the accepted character is inserted here; passing the
    // event on as well would type it twice. insert replaces a selection, as normal typing does.
    if (!pass.isNull())
        lineEdit->insert(QString(pass));
    return true;
}

// Lists the columns whose field differs from what FLoadConnector stored; an empty list means none
// of them changed. The relationship text and the break values are not part of it. It writes
// nothing itself and relies on the Stored members of the last load.
QList<TfrmEditConnector::Assignment> TfrmEditConnector::FBuildSetList() const
{
    QList<Assignment> list;
    const auto setAdd = [&list](const QString& pColumn, const QString& pStored, bool pNumeric, const QString& pField) {
        // Emptiness is judged after the quotes are cleaned. A field the user has emptied is listed
        // with IsNull set, provided something was stored before.
        const QString value = kfgRemoveQuotes(pField);
        Assignment assignment;
        assignment.Column = pColumn;
        assignment.Numeric = pNumeric;
        assignment.IsNull = value.isEmpty();
        assignment.Text = value;
        if (!pNumeric) {
            // A text left as it was loaded is no change: cleaning it would rewrite the stored
            // quotes of a field the user never touched.
            if (kfgTextUnchanged(pField, pStored) || value == pStored)
                return;
        } else {
            if (value.isEmpty() && pStored.isEmpty())
                return;
            Currency stored, amount;
            const bool readStored = cxnAmount(pStored, stored);
            const bool readValue = cxnAmount(value, amount);
            // Amounts are compared as numbers, not as text: a stored "5.00" and a typed "5" are
            // equal and give no assignment, while a typed "5.5" does. An empty field beside a
            // stored amount, or the reverse, counts as a change.
            if (!value.isEmpty() && !pStored.isEmpty() && readStored && readValue && stored == amount)
                return;
            if (!value.isEmpty() && !readValue)
                return;  // checked before any write; an unreadable hidden value stays as stored
            assignment.Amount = amount;
        }
        list.append(assignment);
    };
    setAdd(QStringLiteral("Identifier"), StoredIdentifier, false, edtIdentifier->text());
    setAdd(QStringLiteral("Description"), StoredDescription, false, edtDescription->toPlainText());
    // All four amounts are compared, whichever one shows; a hidden field still holds the text that
    // FShowConnector gave it.
    setAdd(QStringLiteral("FreeValue01"), StoredValue01, true, edtFreeValue01->text());
    setAdd(QStringLiteral("FreeValue02"), StoredValue02, true, edtFreeValue02->text());
    setAdd(QStringLiteral("FreeValue03"), StoredValue03, true, edtFreeValue03->text());
    setAdd(QStringLiteral("FreeValue13"), StoredValue13, true, edtFreeValue13->text());
    return list;
}
