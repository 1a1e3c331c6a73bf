/*
 * Builds the frameless, modal object properties dialog in code and handles its input: nine tabbed
 * pages, their captions and skin, and the checks on what is typed. The constructor creates the
 * controls and then sets up state, lists and texts, an order it depends on because the second step
 * fills controls the first one made. Afterwards work arrives by two routes: actions and buttons
 * call the Execute and Click methods, while one event filter on the fields, swatches, title bar
 * and Format page turns raw events into calls of the same methods. Numeric fields pass each typed
 * character through a filter that may refuse it, with a message that finds the field's name from
 * its label or tooltip.
 */
#include "editor/FormEditObject.h"

#include "core/kClassMainServices.h"
#include "diagram/kfgListPictures.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgControls.h"
#include "util/kfgFolders.h"
#include "util/kfgForms.h"
#include "util/kfgKeyFilters.h"
#include "util/kfgMessages.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFormLayout>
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
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace {

// Largest picture area, as width x height.
constexpr int kEditObjImageMaxWidth = 640;
// Together with the width this is turned into the text "640 x 480" in FInterfaceTexts, which goes
// into both the picture tooltip and the too-large message, so changing the constants changes both
// texts.
constexpr int kEditObjImageMaxHeight = 480;

// The parent owns the label. The object name is read as Latin-1, so names passed here have to stay
// within that character set; an omitted text leaves the label blank until a caption is set.
QLabel* editObjLabel(QWidget* pParent, const char* pName, const QString& pText = QString())
{
    auto* label = new QLabel(pText, pParent);
    label->setObjectName(QLatin1String(pName));
    return label;
}

// Takes the name as a QString because numbered fields build theirs at run time, such as
// "edtBench2Unit". The maximum length is enforced by the line edit itself, for typing, pasting and
// text set by code.
QLineEdit* editObjEdit(QWidget* pParent, const QString& pName, int pMaxLength)
{
    auto* edit = new QLineEdit(pParent);
    edit->setObjectName(pName);
    edit->setMaxLength(pMaxLength);
    return edit;
}

// Lets fixed names be passed as plain literals; the conversion to QLatin1String selects the
// QString overload above, so there is one place where line edits are made.
QLineEdit* editObjEdit(QWidget* pParent, const char* pName, int pMaxLength)
{
    return editObjEdit(pParent, QLatin1String(pName), pMaxLength);
}

// A memo whose text length is held to a maximum, typed and pasted alike.
class editObjMemo : public QPlainTextEdit
{
public:
    // The clipping hangs on textChanged, so it covers typing, pasting and text set by code in one
    // place. Qt's plain text edit has no maximum length of its own, unlike QLineEdit.
    editObjMemo(QWidget* pParent, const QString& pName, int pMaxLength) : QPlainTextEdit(pParent), mMax(pMaxLength)
    {
        setObjectName(pName);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Tab has to leave the memo as it leaves a line edit; otherwise it would insert a tab
        // character and the user could not move through the page with the keyboard.
        setTabChangesFocus(true);
        connect(this, &QPlainTextEdit::textChanged, this, [this] { FClip(); });
    }
    // Clips at once, so lowering the limit also shortens text already in the memo instead of
    // waiting for the next edit.
    void SetMaxLength(int pMax)
    {
        mMax = pMax;
        FClip();
    }
    int MaxLength() const { return mMax; }

private:
    // Cuts the text back to the limit and puts the caret where it was, or at the end of what is
    // left. With a limit of 220, pasting up to 300 characters with the caret at 300 leaves the
    // first 220 and the caret at 220; a caret at 50 stays at 50. Text at or below the limit is not
    // touched, so ordinary typing keeps its undo history.
    void FClip()
    {
        const QString text = toPlainText();
        if (text.size() <= mMax)
            return;
        QTextCursor cursor = textCursor();
        // Read before the text is replaced, because setPlainText moves the caret to the start. The
        // minimum keeps the position inside the shortened text.
        const int position = std::min<int>(cursor.position(), mMax);
        // setPlainText would emit textChanged again and call this method from inside itself. The
        // blocker lasts to the end of the method, so listeners on this memo do not hear of the cut
        // as a separate change.
        QSignalBlocker block(this);
        setPlainText(text.left(mMax));
        // The cursor is fetched again because the earlier copy belongs to the text as it was
        // before the replacement.
        cursor = textCursor();
        cursor.setPosition(position);
        setTextCursor(cursor);
    }
    int mMax;
};

// pRows limits how many rows the opened list shows before it scrolls; it does not limit the number
// of entries.
QComboBox* editObjCombo(QWidget* pParent, const QString& pName, int pRows)
{
    auto* combo = new QComboBox(pParent);
    combo->setObjectName(pName);
    combo->setMaxVisibleItems(pRows);
    return combo;
}

QComboBox* editObjCombo(QWidget* pParent, const char* pName, int pRows)
{
    return editObjCombo(pParent, QLatin1String(pName), pRows);
}

// Without automatic filling a child widget lets its parent's background show through, so a colour
// put into the panel's own palette would not be seen.
QFrame* editObjPanel(QWidget* pParent, const char* pName)
{
    auto* panel = new QFrame(pParent);
    panel->setObjectName(QLatin1String(pName));
    panel->setAutoFillBackground(true);
    return panel;
}

// With an action, the button takes its caption, tooltip and enabled state from it and triggers it
// when clicked. Changes to such a button therefore belong on the action. Without one, the caller
// has to set the text and connect the click.
QToolButton* editObjButton(QWidget* pParent, const char* pName, QAction* pAction = nullptr)
{
    auto* button = new QToolButton(pParent);
    button->setObjectName(QLatin1String(pName));
    button->setAutoRaise(true);
    if (pAction)
        button->setDefaultAction(pAction);
    return button;
}

// A colour swatch is a plain frame with no click signal. It reacts to the mouse because
// FBuildWindow installs the event filter on it, and its tooltip is replaced by a more specific one
// in FInterfaceTexts.
QFrame* editObjShape(QWidget* pParent, const char* pName)
{
    auto* shape = new QFrame(pParent);
    shape->setObjectName(QLatin1String(pName));
    shape->setFrameShape(QFrame::Box);
    shape->setFixedSize(40, 22);
    shape->setAutoFillBackground(true);
    shape->setToolTip(QStringLiteral("Current object color"));
    return shape;
}

// Created without a caption; FInterfaceTexts supplies it.
QCheckBox* editObjCheck(QWidget* pParent, const char* pName)
{
    auto* check = new QCheckBox(pParent);
    check->setObjectName(QLatin1String(pName));
    return check;
}

// The two-digit number of a free-field slot: 01-10, then 21-40.
int editObjSlotNumber(int pIndex)
{
    // The numbering has a gap: index 9 gives 10, index 10 gives 21 and index 29 gives 40. Numbers
    // 11 to 20 are never produced for indexes 0 to 29, so an index cannot be used as a slot number
    // or the other way round.
    return pIndex < 10 ? pIndex + 1 : pIndex + 11;
}

// Pads the number to two digits: prefix "FreeText" with index 0 gives "FreeText01", with index 10
// "FreeText21". The control names and the column names in FormCreate both come from here, so a
// change of format changes both.
QString editObjSlotName(const char* pPrefix, int pIndex)
{
    return QLatin1String(pPrefix) + QStringLiteral("%1").arg(editObjSlotNumber(pIndex), 2, 10, QLatin1Char('0'));
}

}  // namespace

// The font is set before the controls are created, and FBuildWindow runs before FormCreate, which
// writes to the memos, lists and labels and would meet unset pointers otherwise.
TfrmEditObject::TfrmEditObject(QWidget* pOwner)
    : QDialog(pOwner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmEditObject"));
    setWindowTitle(QStringLiteral(" O B J E C T    P R O P E R T I E S"));
    setModal(true);
    QFont font(QStringLiteral("Segoe UI"));
    // A pixel size rather than a point size ties the text to the same device-independent pixels as
    // the fixed heights and widths used in the layout.
    font.setPixelSize(12);
    setFont(font);
    resize(730, 568);
    FBuildWindow();
    FormCreate();
}

// The controls and actions created here have the dialog or one of its children as parent, so Qt
// deletes them with it and nothing has to be released by hand.
TfrmEditObject::~TfrmEditObject() = default;

// Gives the one shared dialog, created on first use. The owner counts only in the call that
// creates it: later calls with another owner return the same dialog under its first parent. A null
// owner gives a dialog without a parent.
TfrmEditObject* frmEditObject(QWidget* pOwner)
{
    // When Qt deletes the dialog along with its parent window, the QPointer becomes null by
    // itself, so the next call builds a new dialog instead of returning a dangling pointer.
    static QPointer<TfrmEditObject> dialog;
    if (!dialog)
        dialog = new TfrmEditObject(pOwner ? pOwner->window() : nullptr);
    return dialog;
}

// Creates the whole window once and stores each control in its member. The order matters: actions
// come before the buttons that take them as default action, and each page's panel before the
// controls placed in it. Captions given here are mostly provisional, since FInterfaceTexts
// replaces them afterwards.
void TfrmEditObject::FBuildWindow()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pnlForm = editObjPanel(this, "pnlForm");
    outer->addWidget(pnlForm);
    auto* form = new QVBoxLayout(pnlForm);
    form->setContentsMargins(6, 6, 6, 6);
    form->setSpacing(0);

    // Actions.
    const auto action = [this](QAction*& pAction, const char* pName, const QString& pCaption) {
        // pAction is a reference to the member, so the lambda both creates the action and stores
        // it. Adding the action to the dialog is what makes its shortcut work, whether or not a
        // button shows it; the window context lets it fire wherever the focus is inside the
        // dialog.
        pAction = new QAction(pCaption, this);
        pAction->setObjectName(QLatin1String(pName));
        pAction->setShortcutContext(Qt::WindowShortcut);
        addAction(pAction);
    };
    action(actHelp, "actHelp", QStringLiteral("&Help"));
    actHelp->setShortcut(QKeySequence(Qt::Key_F1));
    action(actSave, "actSave", QStringLiteral("&Save"));
    action(actClose, "actClose", QStringLiteral("&Close"));
    actClose->setShortcut(QKeySequence(Qt::Key_Escape));
    // The two total actions get no button in this method. The event filter calls their methods
    // directly when a time or cost field loses the focus.
    action(actCalcTotalCost, "actCalcTotalCost", QStringLiteral("actCalcTotalCost"));
    action(actCalcTotalTime, "actCalcTotalTime", QStringLiteral("actCalcTotalTime"));
    action(actImageChange, "actImageChange", QStringLiteral("..."));
    action(actImagePreview, "actImagePreview", QString());
    action(actImageClear, "actImageClear", QStringLiteral("X"));
    action(actImageDBUpdate, "actImageDBUpdate", QString());
    action(actDefaultSize, "actDefaultSize", QStringLiteral("D"));
    action(actDefaultColor, "actDefaultColor", QStringLiteral("D"));
    action(actDefaultBorder, "actDefaultBorder", QStringLiteral("D"));
    action(actDefaultFont, "actDefaultFont", QStringLiteral("D"));
    action(actChangeColorObject, "actChangeColorObject", QStringLiteral("..."));
    action(actChangeColorHead, "actChangeColorHead", QStringLiteral("..."));
    action(actChangeColorBorder, "actChangeColorBorder", QStringLiteral("..."));
    action(actChangeColorFont, "actChangeColorFont", QStringLiteral("..."));
    // Each lambda drops the checked flag that triggered carries and calls the matching method.
    // Naming the dialog as context object ends the connections when it is destroyed.
    connect(actHelp, &QAction::triggered, this, [this] { actHelpExecute(); });
    connect(actSave, &QAction::triggered, this, [this] { actSaveExecute(); });
    connect(actClose, &QAction::triggered, this, [this] { actCloseExecute(); });
    connect(actCalcTotalCost, &QAction::triggered, this, [this] { actCalcTotalCostExecute(); });
    connect(actCalcTotalTime, &QAction::triggered, this, [this] { actCalcTotalTimeExecute(); });
    connect(actImageChange, &QAction::triggered, this, [this] { actImageChangeExecute(); });
    connect(actImagePreview, &QAction::triggered, this, [this] { actImagePreviewExecute(); });
    connect(actImageClear, &QAction::triggered, this, [this] { actImageClearExecute(); });
    connect(actImageDBUpdate, &QAction::triggered, this, [this] { actImageDBUpdateExecute(); });
    connect(actDefaultSize, &QAction::triggered, this, [this] { actDefaultSizeExecute(); });
    connect(actDefaultColor, &QAction::triggered, this, [this] { actDefaultColorExecute(); });
    connect(actDefaultBorder, &QAction::triggered, this, [this] { actDefaultBorderExecute(); });
    connect(actDefaultFont, &QAction::triggered, this, [this] { actDefaultFontExecute(); });
    connect(actChangeColorObject, &QAction::triggered, this, [this] { actChangeColorObjectExecute(); });
    connect(actChangeColorHead, &QAction::triggered, this, [this] { actChangeColorHeadExecute(); });
    connect(actChangeColorBorder, &QAction::triggered, this, [this] { actChangeColorBorderExecute(); });
    connect(actChangeColorFont, &QAction::triggered, this, [this] { actChangeColorFontExecute(); });

    // Title bar with the three buttons; it drags the window.
    pnlMenu = editObjPanel(pnlForm, "pnlMenu");
    pnlMenu->setFixedHeight(45);
    auto* menu = new QHBoxLayout(pnlMenu);
    menu->setContentsMargins(10, 0, 4, 0);
    lblFormTitle = editObjLabel(pnlMenu, "lblFormTitle");
    QFont titleFont = lblFormTitle->font();
    titleFont.setBold(true);
    lblFormTitle->setFont(titleFont);
    // The stretch gives the title all the spare width and so pushes the three buttons to the right
    // edge.
    menu->addWidget(lblFormTitle, 1);
    btnHelp = editObjButton(pnlMenu, "btnHelp", actHelp);
    btnSave = editObjButton(pnlMenu, "btnSave", actSave);
    btnClose = editObjButton(pnlMenu, "btnClose", actClose);
    // The order in this list is the order on screen, from left to right.
    for (QToolButton* button : {btnHelp, btnSave, btnClose}) {
        button->setFixedSize(50, 40);
        menu->addWidget(button);
    }
    form->addWidget(pnlMenu);

    pagEdition = new QTabWidget(pnlForm);
    pagEdition->setObjectName(QStringLiteral("pagEdition"));
    form->addWidget(pagEdition, 1);
    // Makes one page: a bare widget for the tab and a panel filling it without margins, each
    // stored through its reference parameter. The later blocks lay out their controls on the
    // panel, not on the page, because the page already has this layout.
    const auto page = [this](QWidget*& pPage, const char* pName, QFrame*& pPanel, const char* pPanelName,
                             const QString& pCaption) {
        pPage = new QWidget(pagEdition);
        pPage->setObjectName(QLatin1String(pName));
        auto* layout = new QVBoxLayout(pPage);
        layout->setContentsMargins(0, 0, 0, 0);
        pPanel = editObjPanel(pPage, pPanelName);
        layout->addWidget(pPanel);
        pagEdition->addTab(pPage, pCaption);
    };
    // The calls fix the order of the tabs. FormCreate selects index 0, so whichever page is added
    // first is the one the dialog starts on.
    page(tasMain, "tasMain", pnlEdition_Main, "pnlEdition_Main", QStringLiteral("Main "));
    page(tasFormat, "tasFormat", pnlEdition_Format, "pnlEdition_Format", QStringLiteral("Format"));
    page(tasIndicators, "tasIndicators", pnlEdition_Indicators, "pnlEdition_Indicators", QStringLiteral("Indicators "));
    page(tasTimes, "tasTimes", pnlEdition_Times, "pnlEdition_Times", QStringLiteral("Times "));
    page(tasCosts, "tasCosts", pnlEdition_Costs, "pnlEdition_Costs", QStringLiteral("Costs "));
    page(tasLinks, "tasLinks", pnlEdition_Links, "pnlEdition_Links", QStringLiteral("Links"));
    page(tasFreeText, "tasFreeText", pnlEdition_Texts, "pnlEdition_Texts", QStringLiteral("Texts"));
    page(tasFreeValue, "tasFreeValue", pnlEdition_Numbers, "pnlEdition_Numbers", QStringLiteral("Numbers"));
    page(tasLog, "tasLog", pnlEdition_Log, "pnlEdition_Log", QStringLiteral("Log"));
    // Only this page reports its resizing to the event filter, which passes it on to
    // tasFormatResize.
    tasFormat->installEventFilter(this);

    // Puts a line edit under the event filter and returns it, so creation and registration fit in
    // one expression. A field that skips this gets no select-all on entry, no number check and no
    // recalculation on leaving.
    const auto edtLine = [this](QLineEdit* pEdit) {
        pEdit->installEventFilter(this);
        return pEdit;
    };
    // The same registration for memos, which gives them select-all on entry and the Ctrl+A
    // handling.
    const auto edtMemo = [this](QPlainTextEdit* pMemo) {
        pMemo->installEventFilter(this);
        return pMemo;
    };

    // Main.
    {
        auto* layout = new QVBoxLayout(pnlEdition_Main);
        layout->setContentsMargins(8, 8, 8, 8);
        pnlAux_Main = editObjPanel(pnlEdition_Main, "pnlAux_Main");
        layout->addWidget(pnlAux_Main);
        auto* grid = new QGridLayout(pnlAux_Main);
        lblName = editObjLabel(pnlAux_Main, "lblName", QStringLiteral("Name"));
        // The 250 given here is a starting value; FormCreate lowers it to 220.
        edtName = edtMemo(new editObjMemo(pnlAux_Main, QStringLiteral("edtName"), 250));
        edtName->setFixedHeight(48);
        ckbDisplayName = editObjCheck(pnlAux_Main, "ckbDisplayName");
        pnlNamePosition = editObjPanel(pnlAux_Main, "pnlNamePosition");
        // The four radio buttons stand in a cross around an empty middle cell, each at the side it
        // stands for. They exclude one another because they share pnlNamePosition as parent;
        // moving one to another parent would break that.
        auto* positions = new QGridLayout(pnlNamePosition);
        positions->setContentsMargins(0, 0, 0, 0);
        rdbTop = new QRadioButton(pnlNamePosition);
        rdbTop->setObjectName(QStringLiteral("rdbTop"));
        rdbLeft = new QRadioButton(pnlNamePosition);
        rdbLeft->setObjectName(QStringLiteral("rdbLeft"));
        rdbBottom = new QRadioButton(pnlNamePosition);
        rdbBottom->setObjectName(QStringLiteral("rdbBottom"));
        rdbRight = new QRadioButton(pnlNamePosition);
        rdbRight->setObjectName(QStringLiteral("rdbRight"));
        positions->addWidget(rdbTop, 0, 1);
        positions->addWidget(rdbLeft, 1, 0);
        positions->addWidget(rdbRight, 1, 2);
        positions->addWidget(rdbBottom, 2, 1);
        // Checks one button from the start, so the group always has a selection: auto-exclusive
        // buttons cannot be unchecked by clicking them again.
        rdbRight->setChecked(true);
        lblObjType = editObjLabel(pnlAux_Main, "lblObjType", QStringLiteral("Type"));
        cboType = editObjCombo(pnlAux_Main, "cboType", 9);
        cboType->setIconSize(QSize(48, 32));
        // The signal also fires when code fills, clears or selects in the list, not just on a
        // choice by the user. cboTypeChange is therefore reached during filling too, for instance
        // when the first entry moves the index from -1 to 0.
        connect(cboType, &QComboBox::currentIndexChanged, this, [this] { cboTypeChange(); });
        lblObjStatus = editObjLabel(pnlAux_Main, "lblObjStatus", QStringLiteral("Status"));
        cboStatus = editObjCombo(pnlAux_Main, "cboStatus", 7);
        lblSubtype = editObjLabel(pnlAux_Main, "lblSubtype", QStringLiteral("Subtype"));
        cboSubtype = editObjCombo(pnlAux_Main, "cboSubtype", 6);
        imgTaskSubtype = kfgTaskSubtypePictures();
        for (QComboBox* list : {cboStatus, cboSubtype})
            list->setIconSize(QSize(32, 32));
        // Provisional entries: FInterfaceTexts clears the list and adds the same six meanings in
        // the same order.
        cboSubtype->addItems({QStringLiteral("Não definido"), QStringLiteral("Repetição em loop"),
                              QStringLiteral("Múltiplas instâncias sequenciais"),
                              QStringLiteral("Múltiplas instâncias paralelas"), QStringLiteral("Compensação"),
                              QStringLiteral("Ad hoc")});
        // Watched for key presses, which the event filter hands to cboTypeKeyPress together with
        // the list they came from.
        for (QComboBox* list : {cboType, cboStatus, cboSubtype})
            list->installEventFilter(this);
        lblIdentifier = editObjLabel(pnlAux_Main, "lblIdentifier", QStringLiteral("Identifier"));
        edtIdentifier = edtLine(editObjEdit(pnlAux_Main, "edtIdentifier", 30));
        lblDescription = editObjLabel(pnlAux_Main, "lblDescription", QStringLiteral("Description"));
        // The limit of 5000 is replaced by 3400 in FormCreate.
        edtDescription = edtMemo(new editObjMemo(pnlAux_Main, QStringLiteral("edtDescription"), 5000));
        lblResponsible = editObjLabel(pnlAux_Main, "lblResponsible", QStringLiteral("Responsible"));
        edtPersonResponsible = edtLine(editObjEdit(pnlAux_Main, "edtPersonResponsible", 200));
        pnlImage = editObjPanel(pnlAux_Main, "pnlImage");
        pnlImage->setFixedSize(140, 100);
        auto* imageLayout = new QVBoxLayout(pnlImage);
        imageLayout->setContentsMargins(0, 0, 0, 0);
        imgBlob = editObjLabel(pnlImage, "imgBlob");
        imgBlob->setAlignment(Qt::AlignCenter);
        // The picture is stretched to fill the label, whose panel is fixed at 140 by 100, so the
        // size seen here says nothing about the picture's real size.
        imgBlob->setScaledContents(true);
        imageLayout->addWidget(imgBlob);
        btnChangeImage = editObjButton(pnlAux_Main, "btnChangeImage", actImageChange);
        btnClearImage = editObjButton(pnlAux_Main, "btnClearImage", actImageClear);
        // These two labels take part in the layout but are hidden, so they occupy no room beside
        // the picture buttons.
        txtImgWidth = editObjLabel(pnlAux_Main, "txtImgWidth");
        txtImgHeight = editObjLabel(pnlAux_Main, "txtImgHeight");
        txtImgWidth->hide();
        txtImgHeight->hide();
        // Disabled and hidden, yet still registered and counted among the whole-number fields in
        // the number checks, so it would follow the same rules if it were shown.
        edtZOrder = edtLine(editObjEdit(pnlAux_Main, "edtZOrder", 4));
        edtZOrder->setToolTip(QStringLiteral("ZOrder "));
        edtZOrder->setEnabled(false);
        edtZOrder->hide();

        grid->addWidget(lblName, 0, 0);
        grid->addWidget(edtName, 0, 1, 1, 2);
        grid->addWidget(ckbDisplayName, 1, 1);
        grid->addWidget(pnlNamePosition, 1, 2);
        grid->addWidget(lblObjType, 2, 0);
        grid->addWidget(cboType, 2, 1, 1, 2);
        grid->addWidget(lblObjStatus, 3, 0);
        grid->addWidget(cboStatus, 3, 1);
        grid->addWidget(lblSubtype, 4, 0);
        grid->addWidget(cboSubtype, 4, 1);
        grid->addWidget(lblIdentifier, 5, 0);
        grid->addWidget(edtIdentifier, 5, 1, 1, 2);
        grid->addWidget(lblDescription, 6, 0);
        grid->addWidget(edtDescription, 6, 1, 1, 2);
        grid->addWidget(lblResponsible, 7, 0);
        grid->addWidget(edtPersonResponsible, 7, 1, 1, 2);
        grid->addWidget(edtZOrder, 8, 0);
        auto* imageColumn = new QVBoxLayout;
        imageColumn->addWidget(pnlImage);
        auto* imageButtons = new QHBoxLayout;
        imageButtons->addWidget(btnChangeImage);
        imageButtons->addWidget(btnClearImage);
        imageButtons->addWidget(txtImgWidth);
        imageButtons->addWidget(txtImgHeight);
        imageColumn->addLayout(imageButtons);
        imageColumn->addStretch(1);
        // The picture column spans rows 0 to 7 beside the fields, so its height does not stretch
        // any single row; the stretch item inside it keeps the picture at the top.
        grid->addLayout(imageColumn, 0, 3, 8, 1);
        // Column 1 takes the spare width, which makes the name, type and description grow with the
        // window while the captions and the picture keep their size.
        grid->setColumnStretch(1, 1);
    }

    // Format.
    {
        auto* layout = new QVBoxLayout(pnlEdition_Format);
        layout->setContentsMargins(8, 8, 8, 8);
        pnlAux_Format = editObjPanel(pnlEdition_Format, "pnlAux_Format");
        layout->addWidget(pnlAux_Format);
        // The spare height goes below the panel, so the rows stay together at the top instead of
        // spreading over the page.
        layout->addStretch(1);
        auto* grid = new QGridLayout(pnlAux_Format);
        lblOccSize = editObjLabel(pnlAux_Format, "lblOccSize", QStringLiteral("Size"));
        edtWidth = edtLine(editObjEdit(pnlAux_Format, "edtWidth", 5));
        edtHeight = edtLine(editObjEdit(pnlAux_Format, "edtHeight", 5));
        edtLaneHead = edtLine(editObjEdit(pnlAux_Format, "edtLaneHead", 4));
        imgObjWidth = editObjLabel(pnlAux_Format, "imgObjWidth", QStringLiteral("↔"));
        imgObjHeight = editObjLabel(pnlAux_Format, "imgObjHeight", QStringLiteral("↕"));
        imgHorzLaneHead = editObjLabel(pnlAux_Format, "imgHorzLaneHead", QStringLiteral("▮"));
        imgVertLaneHead = editObjLabel(pnlAux_Format, "imgVertLaneHead", QStringLiteral("▬"));
        btnDefaultSize = editObjButton(pnlAux_Format, "btnDefaultSize", actDefaultSize);
        lblOccColor = editObjLabel(pnlAux_Format, "lblOccColor", QStringLiteral("Fill Color"));
        shpColorObject = editObjShape(pnlAux_Format, "shpColorObject");
        shpColorHead = editObjShape(pnlAux_Format, "shpColorHead");
        btnChangeColorObject = editObjButton(pnlAux_Format, "btnChangeColorObject", actChangeColorObject);
        btnChangeColorHead = editObjButton(pnlAux_Format, "btnChangeColorHead", actChangeColorHead);
        btnDefaultColor = editObjButton(pnlAux_Format, "btnDefaultColor", actDefaultColor);
        lblOccBorder = editObjLabel(pnlAux_Format, "lblOccBorder", QStringLiteral("Border"));
        cboBorderLine = editObjCombo(pnlAux_Format, "cboBorderLine", 6);
        // These six captions stay as they are: FInterfaceTexts changes only the tooltip of this
        // list, not its entries.
        cboBorderLine->addItems({QStringLiteral("Solid"), QStringLiteral("Dash"), QStringLiteral("Dot"),
                                 QStringLiteral("Dash Dot"), QStringLiteral("Dash Dot Dot"), QStringLiteral("Clear")});
        // Left empty here; FormCreate has it filled by FBorderWidthListFill, and cboFontSize by
        // FFontSizeListFill.
        cboBorderWidth = editObjCombo(pnlAux_Format, "cboBorderWidth", 12);
        ckbBorderShadow = editObjCheck(pnlAux_Format, "ckbBorderShadow");
        ckbBorderFuzzy = editObjCheck(pnlAux_Format, "ckbBorderFuzzy");
        shpColorBorder = editObjShape(pnlAux_Format, "shpColorBorder");
        btnChangeColorBorder = editObjButton(pnlAux_Format, "btnChangeColorBorder", actChangeColorBorder);
        btnDefaultBorder = editObjButton(pnlAux_Format, "btnDefaultBorder", actDefaultBorder);
        lblOccFont = editObjLabel(pnlAux_Format, "lblOccFont", QStringLiteral("Font"));
        cboFontName = editObjCombo(pnlAux_Format, "cboFontName", 12);
        cboFontSize = editObjCombo(pnlAux_Format, "cboFontSize", 12);
        ckbFontBold = editObjCheck(pnlAux_Format, "ckbFontBold");
        ckbFontItalic = editObjCheck(pnlAux_Format, "ckbFontItalic");
        shpColorFont = editObjShape(pnlAux_Format, "shpColorFont");
        btnChangeColorFont = editObjButton(pnlAux_Format, "btnChangeColorFont", actChangeColorFont);
        btnDefaultFont = editObjButton(pnlAux_Format, "btnDefaultFont", actDefaultFont);
        // The filter is what makes the swatches clickable: releasing a mouse button on one opens
        // the same colour choice as the button next to it.
        for (QFrame* shape : {shpColorObject, shpColorHead, shpColorBorder, shpColorFont})
            shape->installEventFilter(this);

        int row = 0;
        grid->addWidget(lblOccSize, row, 0);
        grid->addWidget(imgObjWidth, row, 1);
        grid->addWidget(edtWidth, row, 2);
        grid->addWidget(imgObjHeight, row, 3);
        grid->addWidget(edtHeight, row, 4);
        // The horizontal and the vertical lane-head mark share one grid cell, so they lie on top
        // of each other when both are visible.
        grid->addWidget(imgHorzLaneHead, row, 5);
        grid->addWidget(imgVertLaneHead, row, 5);
        grid->addWidget(edtLaneHead, row, 6);
        grid->addWidget(btnDefaultSize, row, 7);
        ++row;
        grid->addWidget(lblOccColor, row, 0);
        grid->addWidget(shpColorObject, row, 1, 1, 1);
        grid->addWidget(btnChangeColorObject, row, 2);
        grid->addWidget(shpColorHead, row, 3);
        grid->addWidget(btnChangeColorHead, row, 4);
        grid->addWidget(btnDefaultColor, row, 7);
        ++row;
        grid->addWidget(lblOccBorder, row, 0);
        grid->addWidget(shpColorBorder, row, 1);
        grid->addWidget(btnChangeColorBorder, row, 2);
        grid->addWidget(cboBorderLine, row, 3, 1, 2);
        grid->addWidget(cboBorderWidth, row, 5);
        grid->addWidget(ckbBorderShadow, row, 6);
        grid->addWidget(btnDefaultBorder, row, 7);
        ++row;
        // Placed in the column of the shadow box one row further down, so the two border style
        // boxes stand under each other; the italic box does the same under the bold one.
        grid->addWidget(ckbBorderFuzzy, row, 6);
        ++row;
        grid->addWidget(lblOccFont, row, 0);
        grid->addWidget(shpColorFont, row, 1);
        grid->addWidget(btnChangeColorFont, row, 2);
        grid->addWidget(cboFontName, row, 3, 1, 2);
        grid->addWidget(cboFontSize, row, 5);
        grid->addWidget(ckbFontBold, row, 6);
        grid->addWidget(btnDefaultFont, row, 7);
        ++row;
        grid->addWidget(ckbFontItalic, row, 6);
    }

    // Indicators.
    {
        auto* layout = new QVBoxLayout(pnlEdition_Indicators);
        layout->setContentsMargins(8, 8, 8, 8);
        pnlAux_Indicators = editObjPanel(pnlEdition_Indicators, "pnlAux_Indicators");
        pnlAux_IndExecution = editObjPanel(pnlEdition_Indicators, "pnlAux_IndExecution");
        layout->addWidget(pnlAux_Indicators);
        layout->addWidget(pnlAux_IndExecution);
        layout->addStretch(1);
        auto* grid = new QGridLayout(pnlAux_Indicators);
        lblExecValue = editObjLabel(pnlAux_Indicators, "lblExecValue", QStringLiteral("Value"));
        lblExecUnit = editObjLabel(pnlAux_Indicators, "lblExecUnit", QStringLiteral("Unit"));
        lblExecDescription = editObjLabel(pnlAux_Indicators, "lblExecDescription", QStringLiteral("Description"));
        grid->addWidget(lblExecValue, 0, 1);
        grid->addWidget(lblExecUnit, 0, 2);
        grid->addWidget(lblExecDescription, 0, 3);
        // Arrays of pointers to the members, not of the members' values: the members are still
        // unset here, and the loop creates each control and stores it through these pointers.
        QLabel** labels[] = {&lblKPI1, &lblKPI2, &lblKPI3, &lblKPI4};
        QLineEdit** values[] = {&edtBench1Value, &edtBench2Value, &edtBench3Value, &edtBench4Value};
        QLineEdit** units[] = {&edtBench1Unit, &edtBench2Unit, &edtBench3Unit, &edtBench4Unit};
        QPlainTextEdit** descs[] = {&edtBench1Desc, &edtBench2Desc, &edtBench3Desc, &edtBench4Desc};
        // One pass per indicator, with names numbered from 1: i = 0 creates lblKPI1,
        // edtBench1Value, edtBench1Unit and edtBench1Desc.
        for (int i = 0; i < 4; ++i) {
            const QString n = QString::number(i + 1);
            *labels[i] = new QLabel(QStringLiteral("KPI ") + n, pnlAux_Indicators);
            (*labels[i])->setObjectName(QStringLiteral("lblKPI") + n);
            *values[i] = edtLine(editObjEdit(pnlAux_Indicators, QStringLiteral("edtBench%1Value").arg(n), 9));
            *units[i] = edtLine(editObjEdit(pnlAux_Indicators, QStringLiteral("edtBench%1Unit").arg(n), 50));
            *descs[i] = edtMemo(new editObjMemo(pnlAux_Indicators, QStringLiteral("edtBench%1Desc").arg(n), 250));
            (*descs[i])->setFixedHeight(48);
            // Row 0 holds the column headings, so indicator i goes into row i + 1.
            grid->addWidget(*labels[i], i + 1, 0);
            grid->addWidget(*values[i], i + 1, 1);
            grid->addWidget(*units[i], i + 1, 2);
            grid->addWidget(*descs[i], i + 1, 3);
        }
        grid->setColumnStretch(3, 1);
        auto* execution = new QFormLayout(pnlAux_IndExecution);
        lblVolume = editObjLabel(pnlAux_IndExecution, "lblVolume", QStringLiteral("Volume"));
        edtVolumeValue = edtLine(editObjEdit(pnlAux_IndExecution, "edtVolumeValue", 9));
        lblFrequency = editObjLabel(pnlAux_IndExecution, "lblFrequency", QStringLiteral("Frequency"));
        edtFrequencyMonthly = edtLine(editObjEdit(pnlAux_IndExecution, "edtFrequencyMonthly", 9));
        // The buddy link has a second use beyond keyboard access: FNotNumberMessage finds a
        // field's caption by looking for the label whose buddy it is. Without the link the message
        // would fall back on the field's tooltip.
        lblVolume->setBuddy(edtVolumeValue);
        lblFrequency->setBuddy(edtFrequencyMonthly);
        execution->addRow(lblVolume, edtVolumeValue);
        execution->addRow(lblFrequency, edtFrequencyMonthly);
    }

    // Times and costs: a column of figures with the total under it.
    const auto figures = [&](QFrame* pEdition, QFrame*& pTop, const char* pTopName, QFrame*& pBottom,
                             const char* pBottomName) {
        auto* layout = new QVBoxLayout(pEdition);
        layout->setContentsMargins(8, 8, 8, 8);
        pTop = editObjPanel(pEdition, pTopName);
        pBottom = editObjPanel(pEdition, pBottomName);
        layout->addWidget(pTop);
        layout->addWidget(pBottom);
        layout->addStretch(1);
        // Returns the two form layouts, top for the fields and bottom for the total, because the
        // caller still has to add the rows. The panels themselves go back through the reference
        // parameters.
        return std::pair{new QFormLayout(pTop), new QFormLayout(pBottom)};
    };
    {
        const auto [top, bottom] = figures(pnlEdition_Times, pnlAux_Times_Top, "pnlAux_Times_Top", pnlAux_Times_Bottom,
                                           "pnlAux_Times_Bottom");
        lblTimeWait = editObjLabel(pnlAux_Times_Top, "lblTimeWait", QStringLiteral("Wait Time"));
        lblTimeOrientation = editObjLabel(pnlAux_Times_Top, "lblTimeOrientation", QStringLiteral("Preparation Time"));
        lblTimeProcessing = editObjLabel(pnlAux_Times_Top, "lblTimeProcessing", QStringLiteral("Processing Time"));
        edtTimeWait = edtLine(editObjEdit(pnlAux_Times_Top, "edtTimeWait", 12));
        edtTimeOrientation = edtLine(editObjEdit(pnlAux_Times_Top, "edtTimeOrientation", 12));
        edtTimeProcessing = edtLine(editObjEdit(pnlAux_Times_Top, "edtTimeProcessing", 12));
        // Buddies again serve the message for wrong numbers, which then names the field, as in
        // "«Tiempo de espera» debe ser un número".
        lblTimeWait->setBuddy(edtTimeWait);
        lblTimeOrientation->setBuddy(edtTimeOrientation);
        lblTimeProcessing->setBuddy(edtTimeProcessing);
        top->addRow(lblTimeWait, edtTimeWait);
        top->addRow(lblTimeOrientation, edtTimeOrientation);
        top->addRow(lblTimeProcessing, edtTimeProcessing);
        lblTimeTotal = editObjLabel(pnlAux_Times_Bottom, "lblTimeTotal", QStringLiteral("Total Duration"));
        // Shows a dash until a total is written into it.
        txtTimeThroughput = editObjLabel(pnlAux_Times_Bottom, "txtTimeThroughput", QStringLiteral("-"));
        txtTimeThroughput->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        bottom->addRow(lblTimeTotal, txtTimeThroughput);
    }
    {
        // Plain variables: a lambda below uses one, and not every compiler lets a lambda capture
        // a structured binding.
        const auto layouts = figures(pnlEdition_Costs, pnlAux_Costs_Top, "pnlAux_Costs_Top", pnlAux_Costs_Bottom,
                                     "pnlAux_Costs_Bottom");
        QFormLayout* const top = layouts.first;
        QFormLayout* const bottom = layouts.second;
        // Adds one cost row and links label and field as buddies. It writes into the members
        // through the reference parameters and relies on pnlAux_Costs_Top already being created by
        // figures above.
        const auto cost = [&](QLabel*& pLabel, const char* pLabelName, const QString& pCaption, QLineEdit*& pEdit,
                              const char* pEditName) {
            pLabel = editObjLabel(pnlAux_Costs_Top, pLabelName, pCaption);
            pEdit = edtLine(editObjEdit(pnlAux_Costs_Top, pEditName, 12));
            pLabel->setBuddy(pEdit);
            top->addRow(pLabel, pEdit);
        };
        // Eight cost fields follow. The event filter names the same eight twice, once to
        // recalculate the total on leaving and once to allow decimal numbers, so a new cost field
        // has to be added in both places as well as here.
        cost(lblCostMaterial, "lblCostMaterial", QStringLiteral("Material Costs"), edtCostMaterial, "edtCostMaterial");
        cost(lblCostPersonnel, "lblCostPersonnel", QStringLiteral("Personnel Costs"), edtCostPersonnel,
             "edtCostPersonnel");
        cost(lblCostOperational, "lblCostOperational", QStringLiteral("Operational Costs"), edtCostOperating,
             "edtCostOperating");
        cost(lblCostEnergy, "lblCostEnergy", QStringLiteral("Energy Costs"), edtCostEnergy, "edtCostEnergy");
        cost(lblCostOverhead, "lblCostOverhead", QStringLiteral("Overhead Costs"), edtCostOverhead, "edtCostOverhead");
        cost(lblCostMro, "lblCostMro", QStringLiteral("Depreciation & MRO "), edtCostMaintenance,
             "edtCostMaintenance");
        cost(lblCostFinancial, "lblCostFinancial", QStringLiteral("Financial Costs"), edtCostFinancial,
             "edtCostFinancial");
        cost(lblCostOther, "lblCostOther", QStringLiteral("Other Costs"), edtCostOthers, "edtCostOthers");
        lblCostTotal = editObjLabel(pnlAux_Costs_Bottom, "lblCostTotal", QStringLiteral("Total Cost"));
        txtCostTotal = editObjLabel(pnlAux_Costs_Bottom, "txtCostTotal", QStringLiteral("-"));
        txtCostTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        bottom->addRow(lblCostTotal, txtCostTotal);
    }

    // Links.
    {
        auto* layout = new QVBoxLayout(pnlEdition_Links);
        layout->setContentsMargins(8, 8, 8, 8);
        pnlAux_Links_Top = editObjPanel(pnlEdition_Links, "pnlAux_Links_Top");
        pnlAux_Links_Bottom = editObjPanel(pnlEdition_Links, "pnlAux_Links_Bottom");
        layout->addWidget(pnlAux_Links_Top);
        layout->addWidget(pnlAux_Links_Bottom);
        layout->addStretch(1);
        auto* grid = new QGridLayout(pnlAux_Links_Top);
        // As with the indicators, these hold the addresses of the members so that the loop can
        // create the controls and store them.
        QLabel** labels[] = {&lblLink1, &lblLink2, &lblLink3};
        QToolButton** buttons[] = {&btnLink1, &btnLink2, &btnLink3};
        QLineEdit** strings[] = {&edtLink1String, &edtLink2String, &edtLink3String};
        QLineEdit** titles[] = {&edtLink1Title, &edtLink2Title, &edtLink3Title};
        QLineEdit** parameters[] = {&edtLink1Parameter, &edtLink2Parameter, &edtLink3Parameter};
        for (int i = 0; i < 3; ++i) {
            const QString n = QString::number(i + 1);
            *labels[i] = new QLabel(QStringLiteral("Link ") + n, pnlAux_Links_Top);
            (*labels[i])->setObjectName(QStringLiteral("lblLink") + n);
            *buttons[i] = new QToolButton(pnlAux_Links_Top);
            (*buttons[i])->setObjectName(QStringLiteral("btnLink") + n);
            (*buttons[i])->setText(QStringLiteral("..."));
            *strings[i] = edtLine(editObjEdit(pnlAux_Links_Top, QStringLiteral("edtLink%1String").arg(n), 250));
            *titles[i] = edtLine(editObjEdit(pnlAux_Links_Top, QStringLiteral("edtLink%1Title").arg(n), 100));
            *parameters[i] = edtLine(editObjEdit(pnlAux_Links_Top, QStringLiteral("edtLink%1Parameter").arg(n), 250));
            // Each link takes three rows: specification with its button, then title, then
            // parameters. For the second link, i = 1, these are rows 3, 4 and 5.
            grid->addWidget(*labels[i], i * 3, 0);
            grid->addWidget(*strings[i], i * 3, 1);
            grid->addWidget(*buttons[i], i * 3, 2);
            grid->addWidget(*titles[i], i * 3 + 1, 1);
            grid->addWidget(*parameters[i], i * 3 + 2, 1);
        }
        connect(btnLink1, &QToolButton::clicked, this, [this] { btnLink1Click(); });
        connect(btnLink2, &QToolButton::clicked, this, [this] { btnLink2Click(); });
        connect(btnLink3, &QToolButton::clicked, this, [this] { btnLink3Click(); });
        auto* bottom = new QFormLayout(pnlAux_Links_Bottom);
        lblSystemName = editObjLabel(pnlAux_Links_Bottom, "lblSystemName", QStringLiteral("System"));
        lblSystemTitle = editObjLabel(pnlAux_Links_Bottom, "lblSystemTitle", QStringLiteral("Title"));
        lblSystemRelease = editObjLabel(pnlAux_Links_Bottom, "lblSystemRelease", QStringLiteral("Release"));
        lblKeywords = editObjLabel(pnlAux_Links_Bottom, "lblKeywords", QStringLiteral("Keywords"));
        edtExternSystem = edtLine(editObjEdit(pnlAux_Links_Bottom, "edtExternSystem", 32));
        edtLNCTitle = edtLine(editObjEdit(pnlAux_Links_Bottom, "edtLNCTitle", 80));
        edtRelease = edtLine(editObjEdit(pnlAux_Links_Bottom, "edtRelease", 16));
        edtKeyword = edtLine(editObjEdit(pnlAux_Links_Bottom, "edtKeyword", 80));
        bottom->addRow(lblSystemName, edtExternSystem);
        bottom->addRow(lblSystemTitle, edtLNCTitle);
        bottom->addRow(lblSystemRelease, edtRelease);
        bottom->addRow(lblKeywords, edtKeyword);
    }

    // Texts and numbers: three pages of ten slots each; memo (or edit) and list share one cell.
    const auto freePages = [&](QFrame* pEdition, QTabWidget*& pPages, const char* pPagesName,
                               std::array<QWidget**, 3> pSheets, std::array<const char*, 3> pSheetNames,
                               std::array<QFrame**, 3> pPanels, std::array<const char*, 3> pPanelNames, bool pText) {
        // Builds one of the two free-field pages from the same plan. pText decides between a memo
        // and a line edit and which set of arrays receives the controls; the pointers to members
        // let the caller say where sheets and panels are stored.
        auto* layout = new QVBoxLayout(pEdition);
        layout->setContentsMargins(4, 4, 4, 4);
        pPages = new QTabWidget(pEdition);
        pPages->setObjectName(QLatin1String(pPagesName));
        layout->addWidget(pPages);
        for (int sheet = 0; sheet < 3; ++sheet) {
            *pSheets[sheet] = new QWidget(pPages);
            (*pSheets[sheet])->setObjectName(QLatin1String(pSheetNames[sheet]));
            auto* sheetLayout = new QVBoxLayout(*pSheets[sheet]);
            sheetLayout->setContentsMargins(0, 0, 0, 0);
            *pPanels[sheet] = editObjPanel(*pSheets[sheet], pPanelNames[sheet]);
            sheetLayout->addWidget(*pPanels[sheet]);
            pPages->addTab(*pSheets[sheet], QString::fromLatin1(pSheetNames[sheet]));
            auto* grid = new QGridLayout(*pPanels[sheet]);
            grid->setContentsMargins(0, 6, 6, 6);
            grid->setHorizontalSpacing(10);
            grid->setColumnMinimumWidth(0, 200);
            for (int line = 0; line < 10; ++line) {
                const int index = sheet * 10 + line;
                auto* label = new QLabel(QStringLiteral("Custom Label %1").arg(editObjSlotNumber(index), 2, 10,
                                                                                 QLatin1Char('0')),
                                         *pPanels[sheet]);
                label->setFixedWidth(200);
                // The list has the same number as the input of its slot, for example cboFreeText24
                // beside edtFreeText24, and lands at the same array index.
                QComboBox* list = editObjCombo(*pPanels[sheet],
                                               editObjSlotName(pText ? "cboFreeText" : "cboFreeValue", index), 15);
                QWidget* input = nullptr;
                if (pText) {
                    label->setObjectName(editObjSlotName("lblFreeText", index));
                    auto* memo = edtMemo(new editObjMemo(*pPanels[sheet], editObjSlotName("edtFreeText", index), 245));
                    memo->setFixedHeight(34);
                    FFreeTextLabels[index] = label;
                    FFreeTextEdits[index] = memo;
                    FFreeTextCombos[index] = list;
                    input = memo;
                } else {
                    label->setObjectName(editObjSlotName("lblFreeValue", index));
                    QLineEdit* edit = edtLine(editObjEdit(*pPanels[sheet], editObjSlotName("edtFreeValue", index), 9));
                    FFreeValueLabels[index] = label;
                    FFreeValueEdits[index] = edit;
                    FFreeValueCombos[index] = list;
                    input = edit;
                }
                // For number slots this lets FNotNumberMessage quote the label's current text, so
                // a label renamed at run time is named correctly in the message.
                label->setBuddy(input);
                grid->addWidget(label, line, 0);
                // Left alignment keeps the input and the list at their own widths instead of
                // stretching them over the cell they share.
                grid->addWidget(input, line, 1, Qt::AlignLeft);
                grid->addWidget(list, line, 1, Qt::AlignLeft);
            }
            // Column 2 and row 10 are empty; they take the spare width and height so the ten lines
            // stay packed in the top left corner.
            grid->setColumnStretch(2, 1);
            grid->setRowStretch(10, 1);
        }
    };
    // The order of the sheets decides which slots they hold: A gets 01 to 10, B 21 to 30 and C 31
    // to 40.
    freePages(pnlEdition_Texts, pagFreeText, "pagFreeText", {&tabFreeText_A, &tabFreeText_B, &tabFreeText_C},
              {"tabFreeText_A", "tabFreeText_B", "tabFreeText_C"},
              {&pnlAux_Texts_10, &pnlAux_Texts_20, &pnlAux_Texts_30},
              {"pnlAux_Texts_10", "pnlAux_Texts_20", "pnlAux_Texts_30"}, true);
    // Same structure with line edits of at most 9 characters in place of memos. These fields count
    // as decimal fields in the event filter, which finds them through FFreeValueEdits.
    freePages(pnlEdition_Numbers, pagFreeValue, "pagFreeValue", {&tabFreeValue_A, &tabFreeValue_B, &tabFreeValue_C},
              {"tabFreeValue_A", "tabFreeValue_B", "tabFreeValue_C"},
              {&pnlAux_Numbers_10, &pnlAux_Numbers_20, &pnlAux_Numbers_30},
              {"pnlAux_Numbers_10", "pnlAux_Numbers_20", "pnlAux_Numbers_30"}, false);

    // Log: read-only, grey, out of the tab order.
    {
        auto* layout = new QVBoxLayout(pnlEdition_Log);
        layout->setContentsMargins(8, 8, 8, 8);
        pnlAux_LogCreation = editObjPanel(pnlEdition_Log, "pnlAux_LogCreation");
        pnlAux_LogChange = editObjPanel(pnlEdition_Log, "pnlAux_LogChange");
        pnlAux_LogObjData = editObjPanel(pnlEdition_Log, "pnlAux_LogObjData");
        auto* audit = new QHBoxLayout;
        audit->addWidget(pnlAux_LogCreation);
        audit->addWidget(pnlAux_LogChange);
        layout->addLayout(audit);
        layout->addWidget(pnlAux_LogObjData);
        layout->addStretch(1);
        // Adds one caption and field for a value that can be read and copied but not edited, and
        // stores both through the reference parameters.
        const auto logRow = [this](QFormLayout* pForm, QWidget* pPanel, QLabel*& pLabel, const char* pLabelName,
                                   QLineEdit*& pEdit, const char* pEditName) {
            // Skipping three characters drops the "lbl" prefix, so "lblModelType" gives the
            // provisional caption "ModelType". It works only for names with a three-letter prefix.
            pLabel = editObjLabel(pPanel, pLabelName, QString::fromLatin1(pLabelName + 3));
            pEdit = editObjEdit(pPanel, pEditName, 50);
            pEdit->setReadOnly(true);
            // Click focus keeps the Tab key from stopping at these fields, while a click still
            // enters them so the value can be selected.
            pEdit->setFocusPolicy(Qt::ClickFocus);
            QPalette palette = pEdit->palette();
            palette.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
            pEdit->setPalette(palette);
            // With the filter, a click selects the whole value, so an identifier can be copied
            // without marking it by hand.
            pEdit->installEventFilter(this);
            pForm->addRow(pLabel, pEdit);
        };
        auto* creation = new QFormLayout(pnlAux_LogCreation);
        logRow(creation, pnlAux_LogCreation, lblCreationUser, "lblCreationUser", edtCreationUser, "edtCreationUser");
        logRow(creation, pnlAux_LogCreation, lblCreationMachine, "lblCreationMachine", edtCreationMachine,
               "edtCreationMachine");
        logRow(creation, pnlAux_LogCreation, lblCreationDate, "lblCreationDate", edtCreationDate, "edtCreationDate");
        auto* change = new QFormLayout(pnlAux_LogChange);
        logRow(change, pnlAux_LogChange, lblLastChangeUser, "lblLastChangeUser", edtLastChangeUser,
               "edtLastChangeUser");
        logRow(change, pnlAux_LogChange, lblLastChangeMachine, "lblLastChangeMachine", edtLastChangeMachine,
               "edtLastChangeMachine");
        logRow(change, pnlAux_LogChange, lblLastChangeDate, "lblLastChangeDate", edtLastChangeDate,
               "edtLastChangeDate");
        auto* data = new QGridLayout(pnlAux_LogObjData);
        auto* left = new QFormLayout;
        auto* right = new QFormLayout;
        data->addLayout(left, 0, 0);
        data->addLayout(right, 0, 1);
        logRow(left, pnlAux_LogObjData, lblDatabaseGuid, "lblDatabaseGuid", edtDatabaseGuid, "edtDatabaseGuid");
        logRow(left, pnlAux_LogObjData, lblGroupGuid, "lblGroupGuid", edtGroupGuid, "edtGroupGuid");
        logRow(left, pnlAux_LogObjData, lblModelGuid, "lblModelGuid", edtModelGuid, "edtModelGuid");
        logRow(left, pnlAux_LogObjData, lblObjDefGuid, "lblObjDefGuid", edtObjDefGuid, "edtObjDefGuid");
        logRow(left, pnlAux_LogObjData, lblObjOccGuid, "lblObjOccGuid", edtObjOccGuid, "edtObjOccGuid");
        logRow(left, pnlAux_LogObjData, lblModChildGuid, "lblModChildGuid", edtModChildGuid, "edtModChildGuid");
        logRow(left, pnlAux_LogObjData, lblModAllocGuid, "lblModAllocGuid", edtModAllocGuid, "edtModAllocGuid");
        logRow(right, pnlAux_LogObjData, lblModelType, "lblModelType", edtModelType, "edtModelType");
        logRow(right, pnlAux_LogObjData, lblObjDefType, "lblObjDefType", edtObjDefType, "edtObjDefType");
        logRow(right, pnlAux_LogObjData, lblObjOccType, "lblObjOccType", edtObjOccType, "edtObjOccType");
        logRow(right, pnlAux_LogObjData, lblModChildType, "lblModChildType", edtModChildType, "edtModChildType");
        logRow(right, pnlAux_LogObjData, lblModAllocType, "lblModAllocType", edtModAllocType, "edtModAllocType");
        logRow(right, pnlAux_LogObjData, lblObjOccLeft, "lblObjOccLeft", edtObjOccLeft, "edtObjOccLeft");
        logRow(right, pnlAux_LogObjData, lblObjOccTop, "lblObjOccTop", edtObjOccTop, "edtObjOccTop");
        edtObjOccLeft->setToolTip(QStringLiteral("Left"));
        edtObjOccTop->setToolTip(QStringLiteral("Top"));
    }

    // Both the panel and the title label are watched because a press on the label goes to the
    // label first. Watching the panel alone would make the part under the title depend on how the
    // label passes the press on.
    pnlMenu->installEventFilter(this);
    lblFormTitle->installEventFilter(this);
}

// Puts the finished window into its starting state: no object, editing allowed, first page,
// folders, column names, limits, texts and lists. It needs all the controls from FBuildWindow to
// exist.
void TfrmEditObject::FormCreate()
{
    FObjControl = nullptr;
    FEditable = true;
    // Without main services FQuery keeps the value it had, so this method does not itself
    // guarantee a query.
    if (kClassMainServices* services = kfgMainServices())
        FQuery = &services->qryMain;
    pagEdition->setCurrentIndex(0);
    // Qt lays the window out in device-independent pixels: it is never rescaled by hand.
    const QString programFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    // The folders are given with a trailing slash, and both lie under the folder of the running
    // program, not under the current directory.
    FLinkFolder = kfgEnsureFolder(programFolder + QStringLiteral("Link/"), programFolder);
    FImageFolder = kfgEnsureFolder(programFolder + QStringLiteral("Image/"), programFolder);
    // The column names are worked out once and kept under the slot index, so FFreeTextColumns[10]
    // is "FreeText21" and belongs to the memo in FFreeTextEdits[10].
    for (int index = 0; index < FreeSlots; ++index) {
        FFreeTextColumns[static_cast<std::size_t>(index)] = editObjSlotName("FreeText", index);
        FFreeValueColumns[static_cast<std::size_t>(index)] = editObjSlotName("FreeValue", index);
    }
    // The members are declared with the base class, and the cast is valid only because
    // FBuildWindow creates both as editObjMemo. Creating either one as another class would make
    // these calls undefined. The 220 equals kNameMaxLength of TfrmEditObjName, the other place
    // where an object is renamed.
    static_cast<editObjMemo*>(edtName)->SetMaxLength(220);
    static_cast<editObjMemo*>(edtDescription)->SetMaxLength(3400);
    FInterfaceTexts();
    FBorderWidthListFill();
    FFontSizeListFill();
    FBestPracticePending = true;
    edtZOrder->hide();
}

// Clearing first makes a repeated call harmless. Widths start at 1, so the entry for width w is at
// index w - 1: width 3 is at index 2.
void TfrmEditObject::FBorderWidthListFill()
{
    cboBorderWidth->clear();
    for (int width = 1; width <= 20; ++width)
        cboBorderWidth->addItem(QString::number(width));
}

// Offers 36 sizes whose steps grow with the size. Since the steps are uneven, an index cannot be
// computed from a size by a simple offset: 20 is at index 13 and 22 at index 14. A size such as 21
// has no entry.
void TfrmEditObject::FFontSizeListFill()
{
    cboFontSize->clear();
    // Adds the sizes from pFrom to pTo with both ends included, as each range below is written to
    // end exactly on a step: 36, 40, 44, 48.
    const auto run = [this](int pFrom, int pTo, int pStep) {
        for (int size = pFrom; size <= pTo; size += pStep)
            cboFontSize->addItem(QString::number(size));
    };
    run(7, 20, 1);
    run(22, 32, 2);
    run(36, 48, 4);
    run(56, 80, 8);
    run(90, 120, 10);
    run(140, 200, 20);
}

// Replaces the provisional captions and tooltips, stores the message texts and refills the status
// and subtype lists. It has to run after FBuildWindow. Running it again would empty both lists and
// put their selection back on the first entry, so a chosen value would be lost.
void TfrmEditObject::FInterfaceTexts()
{
    lblFormTitle->setText(kfgSpacedTitle(QStringLiteral("Propiedades del objeto"), true));

    // Looks the tab up by its page, so the tabs can be reordered in FBuildWindow without touching
    // the captions here.
    const auto tab = [](QTabWidget* pPages, QWidget* pPage, const QString& pCaption) {
        pPages->setTabText(pPages->indexOf(pPage), pCaption);
    };
    tab(pagEdition, tasMain, QStringLiteral("Principal"));
    tab(pagEdition, tasFormat, QStringLiteral("Formato"));
    tab(pagEdition, tasIndicators, QStringLiteral("Indicadores"));
    tab(pagEdition, tasTimes, QStringLiteral("Tiempos"));
    tab(pagEdition, tasCosts, QStringLiteral("Costos"));
    tab(pagEdition, tasLinks, QStringLiteral("Links"));
    tab(pagEdition, tasFreeText, QStringLiteral("Textos"));
    tab(pagFreeText, tabFreeText_A, QStringLiteral("Propiedades Texto"));
    tab(pagFreeText, tabFreeText_B, QStringLiteral("Propiedades Texto (2)"));
    tab(pagFreeText, tabFreeText_C, QStringLiteral("Propiedades Texto (3)"));
    tab(pagEdition, tasFreeValue, QStringLiteral("Números"));
    tab(pagFreeValue, tabFreeValue_A, QStringLiteral("Propiedades Numéricas"));
    tab(pagFreeValue, tabFreeValue_B, QStringLiteral("Propiedades Numéricas (2)"));
    tab(pagFreeValue, tabFreeValue_C, QStringLiteral("Propiedades Numéricas (3)"));
    tab(pagEdition, tasLog, QStringLiteral("Log"));

    // Labels and buttons have no common base class with setText, hence the two casts. Check boxes
    // count as buttons; a control of another kind is silently left as it is.
    const auto text = [](QWidget* pControl, const QString& pCaption) {
        if (auto* label = qobject_cast<QLabel*>(pControl))
            label->setText(pCaption);
        else if (auto* button = qobject_cast<QAbstractButton*>(pControl))
            button->setText(pCaption);
    };
    // Takes a QObject because an action is not a widget. For buttons with a default action the
    // tooltip is set on the action, from which the button takes it over.
    const auto hint = [](QObject* pControl, const QString& pHint) {
        if (auto* widget = qobject_cast<QWidget*>(pControl))
            widget->setToolTip(pHint);
        else if (auto* act = qobject_cast<QAction*>(pControl))
            act->setToolTip(pHint);
    };
    // Built from the two constants as "640 x 480" and used below in the tooltip and in the
    // message.
    const QString imageLimit = QString::number(kEditObjImageMaxWidth) + QStringLiteral(" x ") +
                               QString::number(kEditObjImageMaxHeight);

    // Main page and the dialog's own actions.
    text(lblName, QStringLiteral("Nombre"));
    text(ckbDisplayName, QStringLiteral("Mostrar nombre"));
    hint(pnlNamePosition, QStringLiteral("Posición del nombre"));
    text(lblObjType, QStringLiteral("Tipo"));
    text(lblSubtype, QStringLiteral("Subtipo"));
    hint(cboSubtype, QStringLiteral("Subtipo (marcador)"));
    text(lblObjStatus, QStringLiteral("Status"));
    text(lblIdentifier, QStringLiteral("Identificador"));
    text(lblDescription, QStringLiteral("Descripción"));
    text(lblResponsible, QStringLiteral("Gerente"));
    hint(imgBlob, QStringLiteral("Tamaño máximo: ") + imageLimit + QStringLiteral(" pixels"));
    hint(actImageChange, QStringLiteral("Asociar una imagem con el objeto"));
    hint(actImageClear, QStringLiteral("Borrar imagen"));
    hint(actImageDBUpdate, QStringLiteral("Salvar imagen"));
    hint(actHelp, QStringLiteral("Ayuda"));
    hint(actSave, QStringLiteral("Grabar y salir"));
    hint(actClose, QStringLiteral("Salir sin grabar"));

    // Format page.
    text(lblOccSize, QStringLiteral("Tamaño"));
    // More than a tooltip: FNotNumberMessage uses this text as the field's name, so a wrong key in
    // the width gives "«Largura» debe ser un número entero". The same holds for the height and the
    // lane head.
    hint(edtWidth, QStringLiteral("Largura"));
    hint(edtHeight, QStringLiteral("Altura"));
    hint(edtLaneHead, QStringLiteral("Cabeza de lane"));
    hint(actDefaultSize, QStringLiteral("Aplicar tamaño estándar"));
    text(lblOccColor, QStringLiteral("Color"));
    hint(shpColorObject, QStringLiteral("Color del objeto"));
    hint(shpColorHead, QStringLiteral("Cor de la cabeza"));
    hint(actChangeColorObject, QStringLiteral("Cambiar color del objeto"));
    hint(actChangeColorHead, QStringLiteral("Cambiar color dela cabeza"));
    hint(actDefaultColor, QStringLiteral("Aplicar color estándar"));
    text(lblOccBorder, QStringLiteral("Borda"));
    hint(cboBorderLine, QStringLiteral("Línea de la borda"));
    hint(cboBorderWidth, QStringLiteral("Espesura de la borda"));
    text(ckbBorderShadow, QStringLiteral("Sombra"));
    hint(ckbBorderShadow, QStringLiteral("Estilo de la borda"));
    text(ckbBorderFuzzy, QStringLiteral("3D"));
    hint(ckbBorderFuzzy, QStringLiteral("Estilo de la borda"));
    hint(shpColorBorder, QStringLiteral("Color de la borda"));
    hint(actChangeColorBorder, QStringLiteral("Cambiar color de la borda"));
    hint(actDefaultBorder, QStringLiteral("Aplicar borda estándar"));
    text(lblOccFont, QStringLiteral("Fuente"));
    hint(cboFontName, QStringLiteral("Nombre de la fuente"));
    hint(cboFontSize, QStringLiteral("Tamaño de la fuente"));
    text(ckbFontBold, QStringLiteral("Negrito"));
    hint(ckbFontBold, QStringLiteral("Estilo de la fuente"));
    text(ckbFontItalic, QStringLiteral("Itálico"));
    hint(ckbFontItalic, QStringLiteral("Estilo de la fuente"));
    hint(shpColorFont, QStringLiteral("Color de la fuente"));
    hint(actChangeColorFont, QStringLiteral("Cambiar color de la fuente"));
    hint(actDefaultFont, QStringLiteral("Aplicar fuente stándar"));

    // Indicators, times and costs.
    const std::array<QLabel*, 4> kpis{lblKPI1, lblKPI2, lblKPI3, lblKPI4};
    const std::array<QWidget*, 4> values{edtBench1Value, edtBench2Value, edtBench3Value, edtBench4Value};
    const std::array<QWidget*, 4> units{edtBench1Unit, edtBench2Unit, edtBench3Unit, edtBench4Unit};
    const std::array<QWidget*, 4> descs{edtBench1Desc, edtBench2Desc, edtBench3Desc, edtBench4Desc};
    // The arrays are in indicator order, so element 0 gets the texts ending in 1.
    for (std::size_t i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        text(kpis[i], QStringLiteral("Indicador ") + n);
        // The indicator labels are not buddies of their fields, so the value's tooltip set below
        // is what names it in the message for wrong numbers.
        hint(values[i], QStringLiteral("Valor del indicador ") + n);
        hint(units[i], QStringLiteral("Unidad del indicador ") + n);
        hint(descs[i], QStringLiteral("Descripción del indicador ") + n);
    }
    text(lblExecValue, QStringLiteral("Valor"));
    text(lblExecUnit, QStringLiteral("Unidad"));
    text(lblExecDescription, QStringLiteral("Descripción"));
    // This label and the frequency, time and cost labels are buddies of their fields, so their
    // wording also appears in the number messages.
    text(lblVolume, QStringLiteral("Volumen de ejecución"));
    text(lblFrequency, QStringLiteral("Frecuencia de la ejecución"));
    text(lblTimeWait, QStringLiteral("Tiempo de espera"));
    text(lblTimeOrientation, QStringLiteral("Tiempo de preparación"));
    text(lblTimeProcessing, QStringLiteral("Tiempo de procesamiento"));
    text(lblTimeTotal, QStringLiteral("Duración total"));
    text(lblCostMaterial, QStringLiteral("Costos materiales"));
    text(lblCostPersonnel, QStringLiteral("Costos del personal"));
    text(lblCostOperational, QStringLiteral("Costos operacionales"));
    text(lblCostEnergy, QStringLiteral("Costos de energía"));
    text(lblCostOverhead, QStringLiteral("Costos indirectos"));
    text(lblCostMro, QStringLiteral("Costos de depreciación"));
    text(lblCostFinancial, QStringLiteral("Costos financieros"));
    text(lblCostOther, QStringLiteral("Otros Costos"));
    text(lblCostTotal, QStringLiteral("Costo total"));

    // Links.
    const std::array<QLabel*, 3> links{lblLink1, lblLink2, lblLink3};
    const std::array<QWidget*, 3> buttons{btnLink1, btnLink2, btnLink3};
    const std::array<QWidget*, 3> strings{edtLink1String, edtLink2String, edtLink3String};
    const std::array<QWidget*, 3> titles{edtLink1Title, edtLink2Title, edtLink3Title};
    const std::array<QWidget*, 3> parameters{edtLink1Parameter, edtLink2Parameter, edtLink3Parameter};
    // Numbers the texts from 1 in step with the control names: element 0 belongs to btnLink1 and
    // edtLink1String.
    for (std::size_t i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        text(links[i], QStringLiteral("Link ") + n);
        hint(buttons[i], QStringLiteral("Definir link ") + n);
        hint(strings[i], QStringLiteral("Especificación del link ") + n);
        hint(titles[i], QStringLiteral("Título del link ") + n);
        hint(parameters[i], QStringLiteral("Parámetros del link ") + n);
    }
    text(lblSystemName, QStringLiteral("Sistema externo"));
    text(lblSystemTitle, QStringLiteral("Bibliografía"));
    text(lblSystemRelease, QStringLiteral("Versión"));
    text(lblKeywords, QStringLiteral("Palabras clave"));

    // Log.
    text(lblCreationUser, QStringLiteral("Creation User"));
    text(lblCreationMachine, QStringLiteral("Creation Computer"));
    text(lblCreationDate, QStringLiteral("Creation Date"));
    text(lblLastChangeUser, QStringLiteral("Last Change User"));
    text(lblLastChangeMachine, QStringLiteral("Last Change Computer"));
    text(lblLastChangeDate, QStringLiteral("Last Change Date"));
    hint(pnlAux_LogCreation, QStringLiteral("Creación del objeto"));
    hint(pnlAux_LogChange, QStringLiteral("Última modificación del objeto"));
    hint(pnlAux_LogObjData, QStringLiteral("Información de la base de datos"));
    text(lblDatabaseGuid, QStringLiteral("Valor de DatabaseID"));
    text(lblGroupGuid, QStringLiteral("Valor de GroupID"));
    text(lblModelGuid, QStringLiteral("Valor de ModelID"));
    text(lblObjDefGuid, QStringLiteral("Valor de ObjectID"));
    text(lblObjOccGuid, QStringLiteral("Valor de ObjectOccID"));
    text(lblModChildGuid, QStringLiteral("Valor de ModelIDChild"));
    text(lblModAllocGuid, QStringLiteral("Valor de ModelIDAlloc"));
    text(lblObjOccLeft, QStringLiteral("ObjOcc Left"));
    text(lblObjOccTop, QStringLiteral("ObjOcc Top"));
    text(lblModelType, QStringLiteral("Model Type"));
    text(lblObjDefType, QStringLiteral("ObjDef Type"));
    text(lblObjOccType, QStringLiteral("ObjOcc Type"));
    text(lblModChildType, QStringLiteral("Child Type"));
    text(lblModAllocType, QStringLiteral("Alloc Type"));

    // The messages are kept in members so that the checks that show them need not build the text
    // again.
    FMsgInvalidWidth = QStringLiteral("Invalid Width");
    FMsgInvalidHeight = QStringLiteral("Invalid Height");
    FMsgInvalidLaneHead = QStringLiteral("Invalid Lane head");
    FMsgImageTooLarge = QStringLiteral("Imagen demasiado grande (tamaño máximo de ") + imageLimit +
                        QStringLiteral(")\r\nPor favor, seleccione una imagen más pequeña.");
    FMsgBestPracticeHead = QStringLiteral("SUGERENCIA DE MEJOR PRÁCTICA\r\n\r\nAplicable a objetos de tipo");
    FMsgBestPracticeBody = QStringLiteral(
        "No es necesario cambiar manualmente el tamaño de los objetos\r\n\r\nde este tipo pues el sistema ajusta "
        "automáticamente su tamaño\r\n\r\nde acuerdo con los objetos y las relaciones en su interior");

    // The lists are cleared before filling because FBuildWindow has already put entries into this
    // one. The leading digit equals the entry's index, so entries must not be reordered or
    // inserted without renumbering those after them.
    cboSubtype->clear();
    cboSubtype->addItems({QStringLiteral("0. No especificado"), QStringLiteral("1. Repetición em loop"),
                          QStringLiteral("2. Múltiples instancias secuenciales"),
                          QStringLiteral("3. Múltiples instancias paralelas"), QStringLiteral("4. Compensación"),
                          QStringLiteral("5. Ad hoc")});
    cboStatus->clear();
    cboStatus->addItems({QStringLiteral("0. No especificado"), QStringLiteral("1. Círculo azul"),
                         QStringLiteral("2. Círculo verde"), QStringLiteral("3. Círculo amarillo"),
                         QStringLiteral("4. Círculo rojo"), QStringLiteral("5. Círculo púrpura"),
                         QStringLiteral("6. Círculo gris"), QStringLiteral("7. Bandera azul"),
                         QStringLiteral("8. Bandera verde"), QStringLiteral("9. Bandera amarilla"),
                         QStringLiteral("A. Bandera roja"), QStringLiteral("B. Bandera púrpura"),
                         QStringLiteral("C. Bandera gris"), QStringLiteral("D. Triángulo azul"),
                         QStringLiteral("E. Triángulo verde"), QStringLiteral("F. Triángulo amarillo"),
                         QStringLiteral("G. Triángulo rojo"), QStringLiteral("H. Triángulo púrpura"),
                         QStringLiteral("I. Triángulo gris")});
}

// The indexes count from 0, so pColors[6] is the seventh colour. Form, title bar, page panels,
// inner panels and input fields take the indexes 0, 2, 6, 4 and 9. Panels are listed one by one
// and a new one has to be added to its list, while input fields are found by searching the pages.
void TfrmEditObject::cApplySkin(const kSkinColors& pColors)
{
    kfgPaintBackground(this, pColors[0]);
    kfgPaintBackground(pnlMenu, pColors[2]);
    // Given the colour just painted on the title bar, so both calls have to keep the same index
    // for the title to match its background.
    kfgSkinTextOn(lblFormTitle, pColors[2]);
    for (QWidget* panel : std::initializer_list<QWidget*>{
             pnlForm, pnlEdition_Main, pnlEdition_Format, pnlEdition_Indicators, pnlEdition_Times, pnlEdition_Costs,
             pnlEdition_Links, pnlEdition_Texts, pnlEdition_Numbers, pnlEdition_Log})
        kfgPaintBackground(panel, pColors[6]);
    // The inner panels lie on the page panels painted above and take another index, which sets the
    // groups of fields apart from the page around them.
    for (QWidget* panel : std::initializer_list<QWidget*>{
             pnlAux_Main, pnlAux_Format, pnlAux_Indicators, pnlAux_IndExecution, pnlAux_Times_Top,
             pnlAux_Times_Bottom, pnlAux_Costs_Top, pnlAux_Costs_Bottom, pnlAux_Links_Top, pnlAux_Links_Bottom,
             pnlAux_Texts_10, pnlAux_Texts_20, pnlAux_Texts_30, pnlAux_Numbers_10, pnlAux_Numbers_20,
             pnlAux_Numbers_30, pnlAux_LogCreation, pnlAux_LogChange, pnlAux_LogObjData})
        kfgPaintBackground(panel, pColors[4]);
    // Every input control of the nine pages.
    for (QWidget* page : std::initializer_list<QWidget*>{tasMain, tasFormat, tasIndicators, tasTimes, tasCosts,
                                                         tasLinks, tasFreeText, tasFreeValue, tasLog}) {
        // The search goes through all levels below the page and so also meets the line edit inside
        // an editable list. That one is skipped, since the list it belongs to is painted as a
        // whole below. Input fields draw their background from the Base role, not from the window
        // colour.
        for (QLineEdit* edit : page->findChildren<QLineEdit*>())
            if (!qobject_cast<QComboBox*>(edit->parentWidget()))
                kfgPaintBackground(edit, pColors[9], QPalette::Base);
        for (QPlainTextEdit* memo : page->findChildren<QPlainTextEdit*>())
            kfgPaintBackground(memo, pColors[9], QPalette::Base);
        for (QComboBox* list : page->findChildren<QComboBox*>())
            kfgPaintBackground(list, pColors[9], QPalette::Base);
    }
}

// Runs FormActivate each time the dialog is shown, not once per instance, which matters because
// frmEditObject hands out the same dialog again and again. The base class goes first so that its
// own handling of showing is done.
void TfrmEditObject::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    FormActivate();
}

// QDialog calls this for Escape and when the window is closed by the system. Sending it to
// actCloseExecute gives those routes the same path as the Close button. The base version is not
// called, so closing is left entirely to actCloseExecute, which must not call reject() on this
// dialog or the two would call each other without end.
void TfrmEditObject::reject()
{
    actCloseExecute();
}

// Builds the message in two steps: the name of the field, then the ending for whole or decimal
// numbers. edtTimeWait has a buddy label and gives "«Tiempo de espera» debe ser un número";
// edtBench1Value has none and gives "«Valor del indicador 1» debe ser un número". A null field
// gives empty quotes and the decimal ending.
QString TfrmEditObject::FNotNumberMessage(const QLineEdit* pEdit) const
{
    // The field's caption names the field in its message.
    QString caption;
    // Width, height and lane head skip the search because one label, the size caption, stands for
    // all three; their tooltips tell them apart.
    if (pEdit && pEdit != edtWidth && pEdit != edtHeight && pEdit != edtLaneHead)
        for (QLabel* label : findChildren<QLabel*>())
            if (label->buddy() == pEdit) {
                caption = label->text();
                break;
            }
    // Used for those three fields, for fields without a buddy label and for labels whose text is
    // empty.
    if (caption.isEmpty() && pEdit)
        caption = pEdit->toolTip();
    // The same six whole-number fields are listed in FPasteNumber and in the event filter. The
    // three lists have to agree, or a field would be checked as one kind and reported as the
    // other.
    const bool integer = pEdit == edtWidth || pEdit == edtHeight || pEdit == edtLaneHead ||
                         pEdit == edtFrequencyMonthly || pEdit == edtVolumeValue || pEdit == edtZOrder;
    return QStringLiteral("«") + caption.trimmed() +
           (integer ? QStringLiteral("» debe ser un número entero") : QStringLiteral("» debe ser un número"));
}

// pKey goes in as the typed character and comes back as what may be inserted; the caller treats a
// null character as refused.
void TfrmEditObject::FIntegerKeyPress(QLineEdit* pEdit, QChar& pKey)
{
    // "." empties the field as the whole-number filter does; a letter is refused with a message.
    kfgNumberFieldKey(pEdit, pKey, true, kfgKeyPressInteger, FNotNumberMessage(pEdit));
}

// The counterpart for fields with decimals: it differs from the whole-number version in the flag
// and in the filter function, and uses pKey in the same two-way manner.
void TfrmEditObject::FCurrencyKeyPress(QLineEdit* pEdit, QChar& pKey)
{
    kfgNumberFieldKey(pEdit, pKey, false, kfgKeyPressDecimal, FNotNumberMessage(pEdit));
}

// Gives pasted text the same filter and the same message as typed characters. The kind of number
// is worked out here again from the field, since the menu entry that calls this passes nothing but
// the field.
void TfrmEditObject::FPasteNumber(QLineEdit* pEdit)
{
    const bool integer = pEdit == edtWidth || pEdit == edtHeight || pEdit == edtLaneHead ||
                         pEdit == edtFrequencyMonthly || pEdit == edtVolumeValue || pEdit == edtZOrder;
    kfgNumberFieldPaste(pEdit, integer, integer ? kfgKeyPressInteger : kfgKeyPressDecimal, FNotNumberMessage(pEdit));
}

// Handles the events of all the watched controls in a fixed order: title bar, Format page,
// swatches, lists, then line edits and memos. Returning true ends the event here; returning false,
// or passing it to the base class, lets the control handle it too. Each block relies on the ones
// above having dealt with their controls, so moving one can change what reaches the next.
bool TfrmEditObject::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    const QEvent::Type type = pEvent->type();
    // A frameless window has no system title bar to drag, so a press on the menu panel or the
    // title starts the move. The press is used up here.
    if ((pWatched == pnlMenu || pWatched == lblFormTitle) && type == QEvent::MouseButtonPress) {
        kfgDragWindow(this, static_cast<QMouseEvent*>(pEvent)->button());
        return true;
    }
    // False lets the page go on with its own resizing after the method has run.
    if (pWatched == tasFormat && type == QEvent::Resize) {
        tasFormatResize();
        return false;
    }
    if (type == QEvent::MouseButtonRelease) {
        // Any mouse button on a swatch opens the colour dialog.
        if (pWatched == shpColorObject)
            actChangeColorObjectExecute();
        else if (pWatched == shpColorHead)
            actChangeColorHeadExecute();
        else if (pWatched == shpColorBorder)
            actChangeColorBorderExecute();
        else if (pWatched == shpColorFont)
            actChangeColorFontExecute();
        else
            return QDialog::eventFilter(pWatched, pEvent);
        // The release is used up once a colour choice has been opened for it. Releases on other
        // controls have already gone to the base class in the branch above.
        return true;
    }
    if (auto* list = qobject_cast<QComboBox*>(pWatched)) {
        if (type == QEvent::KeyPress && (list == cboType || list == cboStatus || list == cboSubtype)) {
            const QString text = static_cast<QKeyEvent*>(pEvent)->text();
            // Keys such as the arrows produce no text and are left to the list. The key is passed
            // on below in either case, so cboTypeKeyPress acts before the list's own handling of
            // the key.
            if (text.size() == 1)
                cboTypeKeyPress(list, text.at(0));
        }
        return QDialog::eventFilter(pWatched, pEvent);
    }
    // A watched object is at most one of these, so beyond the next test exactly one pointer is
    // set, and a null lineEdit means a memo.
    auto* lineEdit = qobject_cast<QLineEdit*>(pWatched);
    auto* memo = qobject_cast<QPlainTextEdit*>(pWatched);
    if (!lineEdit && !memo)
        return QDialog::eventFilter(pWatched, pEvent);
    if (type == QEvent::FocusIn) {
        // Entering a field selects its text; after a click, once the click has placed the caret.
        if (lineEdit && static_cast<QFocusEvent*>(pEvent)->reason() == Qt::MouseFocusReason)
            QMetaObject::invokeMethod(lineEdit, [lineEdit] { lineEdit->selectAll(); }, Qt::QueuedConnection);
        else if (lineEdit)
            lineEdit->selectAll();
        else
            memo->selectAll();
        // The event has to go on to the control, or it would not take the focus properly and would
        // show no caret.
        return false;
    }
    // Leaving a field triggers the work that depends on its finished content: the link check and
    // the totals. Qt also sends this event when the window is deactivated or a menu opens, so the
    // methods may run although the user has not moved to another field, and may run repeatedly
    // with unchanged content.
    if (type == QEvent::FocusOut && lineEdit) {
        if (lineEdit == edtLink1String || lineEdit == edtLink2String || lineEdit == edtLink3String)
            edtLink1StringExit(lineEdit);
        else if (lineEdit == edtTimeWait || lineEdit == edtTimeOrientation || lineEdit == edtTimeProcessing)
            actCalcTotalTimeExecute();
        else if (lineEdit == edtCostMaterial || lineEdit == edtCostPersonnel || lineEdit == edtCostOperating ||
                 lineEdit == edtCostEnergy || lineEdit == edtCostOverhead || lineEdit == edtCostMaintenance ||
                 lineEdit == edtCostFinancial || lineEdit == edtCostOthers)
            actCalcTotalCostExecute();
        return false;
    }
    // A double click in a link's specification does the same as the button beside it. In other
    // line edits it keeps its usual meaning of selecting a word.
    if (type == QEvent::MouseButtonDblClick && lineEdit) {
        if (lineEdit == edtLink1String)
            btnLink1Click();
        else if (lineEdit == edtLink2String)
            btnLink2Click();
        else if (lineEdit == edtLink3String)
            btnLink3Click();
        else
            return QDialog::eventFilter(pWatched, pEvent);
        return true;
    }
    // The kind of field decides the filter below. A line edit in neither group accepts free text
    // and gets just the common handling of focus and Ctrl+A.
    const bool integerField = lineEdit && (lineEdit == edtWidth || lineEdit == edtHeight || lineEdit == edtLaneHead ||
                                           lineEdit == edtFrequencyMonthly || lineEdit == edtVolumeValue ||
                                           lineEdit == edtZOrder);
    // A new decimal field has to be named here to be checked at all. The free number slots need no
    // names, since the search through FFreeValueEdits covers all of them.
    const bool decimalField =
        lineEdit && (lineEdit == edtBench1Value || lineEdit == edtBench2Value || lineEdit == edtBench3Value ||
                     lineEdit == edtBench4Value || lineEdit == edtTimeWait || lineEdit == edtTimeOrientation ||
                     lineEdit == edtTimeProcessing || lineEdit == edtCostMaterial || lineEdit == edtCostPersonnel ||
                     lineEdit == edtCostOperating || lineEdit == edtCostEnergy || lineEdit == edtCostOverhead ||
                     lineEdit == edtCostMaintenance || lineEdit == edtCostFinancial || lineEdit == edtCostOthers ||
                     std::find(FFreeValueEdits.begin(), FFreeValueEdits.end(), lineEdit) != FFreeValueEdits.end());
    if ((integerField || decimalField) && type == QEvent::ContextMenu) {
        // The menu's Paste goes through the same check as Ctrl+V.
        auto* event = static_cast<QContextMenuEvent*>(pEvent);
        // Qt hands over ownership of this menu, hence the delete after it has been shown.
        QMenu* menu = lineEdit->createStandardContextMenu();
        // Qt gives its standard entries object names; looking for the name instead of the caption
        // works in every interface language.
        for (QAction* entry : menu->actions())
            if (entry->objectName() == QStringLiteral("edit-paste")) {
                // Null for signal, receiver and method cuts all connections of the entry, Qt's own
                // paste among them. If that one stayed, the text would be inserted unchecked in
                // addition to the checked paste. The casts select the overload that takes the
                // signal as a string.
                QObject::disconnect(entry, static_cast<const char*>(nullptr), nullptr,
                                    static_cast<const char*>(nullptr));
                connect(entry, &QAction::triggered, this, [this, lineEdit] { FPasteNumber(lineEdit); });
            }
        // exec returns only after the menu has closed, so the menu can be deleted right after it
        // and the lambda runs while the field is still in use.
        menu->exec(event->globalPos());
        delete menu;
        // Keeps the line edit from opening its own standard menu after this one.
        return true;
    }
    // From here on only key presses are left; releases and other events go the normal way.
    if (type != QEvent::KeyPress)
        return QDialog::eventFilter(pWatched, pEvent);
    auto* key = static_cast<QKeyEvent*>(pEvent);
    // Ctrl+A selects the whole text whatever Shift or Alt add.
    if (key->key() == Qt::Key_A && (key->modifiers() & Qt::ControlModifier)) {
        if (lineEdit)
            lineEdit->selectAll();
        else
            memo->selectAll();
        // Used up so that the control does not handle the same key a second time.
        return true;
    }
    if (!integerField && !decimalField)
        return QDialog::eventFilter(pWatched, pEvent);
    const QChar typed = kfgKeyTypedChar(key);
    // A null character means there is nothing to check, so the key goes to the line edit for its
    // normal handling.
    if (typed.isNull())
        return QDialog::eventFilter(pWatched, pEvent);
    // A copy that the filter may change or set to null through its reference parameter; typed
    // itself stays as it was.
    QChar pass = typed;
    if (integerField)
        FIntegerKeyPress(lineEdit, pass);
    else
        FCurrencyKeyPress(lineEdit, pass);
    // insert replaces the selected text and respects the maximum length, as normal typing does.
    // After entering a field its whole text is selected, so the first accepted character replaces
    // the old number.
    if (!pass.isNull())
        lineEdit->insert(QString(pass));
    // Used up whether the character was accepted or refused. Otherwise the line edit would add it
    // once more, or add one that had just been refused.
    return true;
}
