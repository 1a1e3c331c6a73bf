/*
 * Builds a frameless modal dialog in which the user chooses a report's type, scope, model types,
 * object or relationship types and columns. The constructor creates the controls and their default
 * marks; cSetSource then supplies the project, group and model, picks a scope and runs that
 * scope's click handler, which loads the lists unless RefreshLists says they still fit.
 * Relationship lists may stay pending until they are shown or a timer gets to them. On saving, the
 * scope is turned into a number first, then one of two builders composes the report, and ResultOk
 * tells the caller whether to use it.
 */
#include "analysisreport/FormWizardProcess.h"

#include "core/kClassMainServices.h"
#include "diagram/kfgSymbolServices.h"
#include "explorer/kClassExplorerCommands.h"
#include "explorer/kClassExplorerServices.h"
#include "files/kClassFileImport.h"
#include "util/kfgControls.h"
#include "util/kfgForms.h"
#include "util/kfgLineBreaks.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The first source never equals a real one, so the first cSetSource loads the lists.
const QString kWizardUnset = QStringLiteral("NOT DEFINED_2012");
// Shown as the name of a project, group or model whose id came in empty; the id itself is then
// cleared, so tests for presence belong on the id.
const QString kWizardNotDefined = QStringLiteral("NOT DEFINED");

// Like the helpers below, it gives the new widget a parent, so Qt deletes it together with the
// dialog and no destructor code is needed.
QFrame* wizardFrame(QWidget* pParent, const QString& pName)
{
    auto* frame = new QFrame(pParent);
    frame->setObjectName(pName);
    frame->setAutoFillBackground(true);
    return frame;
}

QLabel* wizardLabel(QWidget* pParent, const QString& pName, bool pBold)
{
    auto* label = new QLabel(pParent);
    label->setObjectName(pName);
    // Plain text keeps Qt from reading a caption that holds angle brackets as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAutoFillBackground(true);
    if (pBold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

QToolButton* wizardButton(QWidget* pParent, const QString& pName, const QString& pText)
{
    auto* button = new QToolButton(pParent);
    button->setObjectName(pName);
    button->setText(pText);
    button->setAutoRaise(true);
    return button;
}

QListWidget* wizardCheckList(QWidget* pParent, const QString& pName)
{
    auto* list = new QListWidget(pParent);
    list->setObjectName(pName);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setMinimumWidth(220);
    list->setMinimumHeight(300);
    return list;
}

// Passing the list to the constructor appends the item and makes the list its owner. Setting flags
// and check state raises itemChanged on the list, so code that fills a connected list after
// construction must block its signals.
QListWidgetItem* wizardCheckItem(QListWidget* pList, const QString& pText)
{
    auto* item = new QListWidgetItem(pText, pList);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // A list item shows a check box only once it has a check state; the checkable flag alone does
    // not draw one.
    item->setCheckState(Qt::Unchecked);
    return item;
}

// A numbered block: number and title in a header row, the panels below.
QVBoxLayout* wizardBlock(QFrame* pBlock, QLabel* pNumber, QLabel* pTitle)
{
    // Constructing the layout with the block installs it there. The caller gets it back to add
    // panels below the header row, where the title takes all the width that the number leaves.
    auto* layout = new QVBoxLayout(pBlock);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    auto* header = new QHBoxLayout;
    pNumber->setAlignment(Qt::AlignCenter);
    pNumber->setMinimumSize(28, 28);
    pTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pTitle->setMinimumHeight(28);
    header->addWidget(pNumber);
    header->addWidget(pTitle, 1);
    layout->addLayout(header);
    return layout;
}

// A panel with its sub-title line.
QVBoxLayout* wizardPanel(QFrame* pPanel, QLabel* pSubTitle)
{
    auto* layout = new QVBoxLayout(pPanel);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    layout->addWidget(pSubTitle);
    return layout;
}

}  // namespace

// The order of the calls matters. Controls must exist before anything fills them, and the
// catalogues come before the interface texts, because FSetInterfaceTexts reads back the captions
// of column rows that FCreateControls made with empty text.
TfrmWizardProcess::TfrmWizardProcess(kClassMainServices* pServices, QWidget* pMainWindow)
    : QDialog(pMainWindow, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      Services(pServices),
      MainWindow(pMainWindow)
{
    setObjectName(QStringLiteral("frmWizardProcess"));
    setModal(true);
    setAutoFillBackground(true);
    FCreateControls();
    FArrangePanels();
    // The two queries are borrowed from the services object, which must therefore outlive the
    // dialog's use of them. The dialog accepts a null services pointer here.
    if (Services) {
        pQueryLists = &Services->qryAux1;
        pQueryLabels = &Services->qryAux2;
    }
    DatabaseID = kWizardUnset;
    GroupID = kWizardUnset;
    // ModelID needs no such mark: cSetSource takes a model as unchanged only if name and id both
    // match, so an unequal name is enough.
    ModelName = kWizardUnset;
    FFillCatalogues();
    FSetInterfaceTexts();
    FDefaultObjFields();
    FDefaultCxnFields();
    FirstShow = true;
}

TfrmWizardProcess::~TfrmWizardProcess() = default;

// Creates the controls block by block and connects them. Both variants of blocks 3 and 4, for
// objects and for relationships, are built here and exist for the dialog's whole life, so
// switching the report type changes visibility only and keeps the marks in each.
void TfrmWizardProcess::FCreateControls()
{
    auto* formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(5, 5, 5, 5);
    pnlForm = wizardFrame(this, QStringLiteral("pnlForm"));
    pnlForm->setFrameStyle(QFrame::Panel | QFrame::Raised);
    formLayout->addWidget(pnlForm);
    auto* outer = new QVBoxLayout(pnlForm);
    outer->setContentsMargins(0, 0, 0, 8);
    outer->setSpacing(8);

    // Title bar: the title and the three buttons; the dialog is dragged by it.
    pnlMenu = wizardFrame(pnlForm, QStringLiteral("pnlMenu"));
    pnlMenu->setMinimumHeight(45);
    auto* menu = new QHBoxLayout(pnlMenu);
    menu->setContentsMargins(8, 4, 8, 4);
    lblFormTitle = wizardLabel(pnlMenu, QStringLiteral("lblFormTitle"), true);
    lblFormTitle->setAutoFillBackground(false);
    btnOpen = wizardButton(pnlMenu, QStringLiteral("btnOpen"), QStringLiteral("✓"));
    btnHelp = wizardButton(pnlMenu, QStringLiteral("btnHelp"), QStringLiteral("?"));
    btnClose = wizardButton(pnlMenu, QStringLiteral("btnClose"), QStringLiteral("X"));
    for (QToolButton* button : {btnOpen, btnHelp, btnClose}) {
        // Without focus, a click on these buttons leaves the keyboard focus in the list or field
        // where the user was working.
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(33, 33);
    }
    menu->addWidget(lblFormTitle, 1);
    menu->addWidget(btnOpen);
    menu->addWidget(btnHelp);
    menu->addWidget(btnClose);
    outer->addWidget(pnlMenu);
    pnlMenu->installEventFilter(this);
    lblFormTitle->installEventFilter(this);

    actSave = new QAction(this);
    actSave->setObjectName(QStringLiteral("actSave"));
    actClose = new QAction(this);
    actClose->setObjectName(QStringLiteral("actClose"));
    actHelp = new QAction(this);
    actHelp->setObjectName(QStringLiteral("actHelp"));
    actHelp->setShortcut(QKeySequence(Qt::Key_F1));
    // The actions sit in no menu. Adding them to the dialog is what makes a shortcut work, such as
    // F1 for help.
    for (QAction* action : {actSave, actClose, actHelp}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(actSave, &QAction::triggered, this, [this] { actSaveExecute(); });
    connect(actClose, &QAction::triggered, this, [this] { actCloseExecute(); });
    connect(actHelp, &QAction::triggered, this, [this] { actHelpExecute(); });
    // The buttons trigger the actions instead of calling the handlers, so button and shortcut take
    // the same path.
    connect(btnOpen, &QToolButton::clicked, actSave, &QAction::trigger);
    connect(btnClose, &QToolButton::clicked, actClose, &QAction::trigger);
    connect(btnHelp, &QToolButton::clicked, actHelp, &QAction::trigger);

    auto* blocks = new QHBoxLayout;
    blocks->setContentsMargins(8, 0, 8, 0);
    blocks->setSpacing(8);
    outer->addLayout(blocks, 1);

    // Block 1: report type and scope.
    pnlBlock_1 = wizardFrame(pnlForm, QStringLiteral("pnlBlock_1"));
    pnlNumber_1 = wizardLabel(pnlBlock_1, QStringLiteral("pnlNumber_1"), true);
    pnlTitle_1 = wizardLabel(pnlBlock_1, QStringLiteral("pnlTitle_1"), true);
    QVBoxLayout* block1 = wizardBlock(pnlBlock_1, pnlNumber_1, pnlTitle_1);
    pnlPanel_11 = wizardFrame(pnlBlock_1, QStringLiteral("pnlPanel_11"));
    txtPanel_11 = wizardLabel(pnlPanel_11, QStringLiteral("txtPanel_11"), true);
    txtPanel_11->setAutoFillBackground(false);
    QVBoxLayout* panel11 = wizardPanel(pnlPanel_11, txtPanel_11);
    // Radio buttons exclude each other among those with the same parent. The type pair gets a
    // frame of its own, apart from the four scope buttons, so that choosing a type does not clear
    // the scope.
    pnlPanel_11Rdb = wizardFrame(pnlPanel_11, QStringLiteral("pnlPanel_11Rdb"));
    auto* typeRadios = new QVBoxLayout(pnlPanel_11Rdb);
    rdbReportTypeObj = new QRadioButton(pnlPanel_11Rdb);
    rdbReportTypeObj->setObjectName(QStringLiteral("rdbReportTypeObj"));
    rdbReportTypeCxn = new QRadioButton(pnlPanel_11Rdb);
    rdbReportTypeCxn->setObjectName(QStringLiteral("rdbReportTypeCxn"));
    rdbReportTypeObj->setChecked(true);
    typeRadios->addWidget(rdbReportTypeObj);
    typeRadios->addWidget(rdbReportTypeCxn);
    panel11->addWidget(pnlPanel_11Rdb);
    block1->addWidget(pnlPanel_11);

    pnlPanel_12 = wizardFrame(pnlBlock_1, QStringLiteral("pnlPanel_12"));
    txtPanel_12 = wizardLabel(pnlPanel_12, QStringLiteral("txtPanel_12"), true);
    txtPanel_12->setAutoFillBackground(false);
    QVBoxLayout* panel12 = wizardPanel(pnlPanel_12, txtPanel_12);
    pnlPanel_12Rdb = wizardFrame(pnlPanel_12, QStringLiteral("pnlPanel_12Rdb"));
    auto* scopeRadios = new QVBoxLayout(pnlPanel_12Rdb);
    const auto radio = [&](const QString& pName) {
        auto* button = new QRadioButton(pnlPanel_12Rdb);
        button->setObjectName(pName);
        scopeRadios->addWidget(button);
        return button;
    };
    rdbDatabase = radio(QStringLiteral("rdbDatabase"));
    rdbGroup = radio(QStringLiteral("rdbGroup"));
    rdbModelList = radio(QStringLiteral("rdbModelList"));
    rdbModelSingle = radio(QStringLiteral("rdbModelSingle"));
    rdbDatabase->setChecked(true);
    panel12->addWidget(pnlPanel_12Rdb);
    pnlPanel_12Memo = wizardFrame(pnlPanel_12, QStringLiteral("pnlPanel_12Memo"));
    auto* memo = new QVBoxLayout(pnlPanel_12Memo);
    txtSelectedScope = wizardLabel(pnlPanel_12Memo, QStringLiteral("txtSelectedScope"), true);
    txtSelectedScope->setAutoFillBackground(false);
    lblSource = new QPlainTextEdit(pnlPanel_12Memo);
    lblSource->setObjectName(QStringLiteral("lblSource"));
    lblSource->setReadOnly(true);
    lblSource->setEnabled(false);
    lblSource->setFrameStyle(QFrame::NoFrame);
    lblSource->setMaximumHeight(60);
    lblSource->setAutoFillBackground(true);
    memo->addWidget(txtSelectedScope);
    memo->addWidget(lblSource);
    panel12->addWidget(pnlPanel_12Memo);
    block1->addWidget(pnlPanel_12);
    block1->addStretch(1);

    // The clicked signal comes from the user and not from setChecked. Code that selects a button
    // must therefore call the handler itself, as cSetSource does.
    connect(rdbReportTypeObj, &QRadioButton::clicked, this, [this] { rdbReportTypeObjClick(); });
    connect(rdbReportTypeCxn, &QRadioButton::clicked, this, [this] { rdbReportTypeCxnClick(); });
    connect(rdbDatabase, &QRadioButton::clicked, this, [this] { rdbDatabaseClick(); });
    connect(rdbGroup, &QRadioButton::clicked, this, [this] { rdbGroupClick(); });
    connect(rdbModelList, &QRadioButton::clicked, this, [this] { rdbModelListClick(); });
    connect(rdbModelSingle, &QRadioButton::clicked, this, [this] { rdbModelSingleClick(); });

    // Block 2: the model types.
    pnlBlock_2 = wizardFrame(pnlForm, QStringLiteral("pnlBlock_2"));
    pnlNumber_2 = wizardLabel(pnlBlock_2, QStringLiteral("pnlNumber_2"), true);
    pnlTitle_2 = wizardLabel(pnlBlock_2, QStringLiteral("pnlTitle_2"), true);
    QVBoxLayout* block2 = wizardBlock(pnlBlock_2, pnlNumber_2, pnlTitle_2);
    pnlPanel_21 = wizardFrame(pnlBlock_2, QStringLiteral("pnlPanel_21"));
    txtPanel_21 = wizardLabel(pnlPanel_21, QStringLiteral("txtPanel_21"), true);
    txtPanel_21->setAutoFillBackground(false);
    QVBoxLayout* panel21 = wizardPanel(pnlPanel_21, txtPanel_21);
    clbModType = wizardCheckList(pnlPanel_21, QStringLiteral("clbModType"));
    panel21->addWidget(clbModType, 1);
    auto* modButtons = new QHBoxLayout;
    btnSelectAllModel = wizardButton(pnlPanel_21, QStringLiteral("btnSelectAllModel"), QStringLiteral("☑"));
    btnSelectNoneModel = wizardButton(pnlPanel_21, QStringLiteral("btnSelectNoneModel"), QStringLiteral("☐"));
    modButtons->addStretch(1);
    modButtons->addWidget(btnSelectAllModel);
    modButtons->addWidget(btnSelectNoneModel);
    panel21->addLayout(modButtons);
    block2->addWidget(pnlPanel_21, 1);

    // Block 3: object types with the single object, or relationship types.
    pnlBlock_3Obj = wizardFrame(pnlForm, QStringLiteral("pnlBlock_3Obj"));
    pnlNumber_3Obj = wizardLabel(pnlBlock_3Obj, QStringLiteral("pnlNumber_3Obj"), true);
    pnlTitle_3Obj = wizardLabel(pnlBlock_3Obj, QStringLiteral("pnlTitle_3Obj"), true);
    QVBoxLayout* block3Obj = wizardBlock(pnlBlock_3Obj, pnlNumber_3Obj, pnlTitle_3Obj);
    pnlPanel_31Obj = wizardFrame(pnlBlock_3Obj, QStringLiteral("pnlPanel_31Obj"));
    txtPanel_31Obj = wizardLabel(pnlPanel_31Obj, QStringLiteral("txtPanel_31Obj"), true);
    txtPanel_31Obj->setAutoFillBackground(false);
    QVBoxLayout* panel31Obj = wizardPanel(pnlPanel_31Obj, txtPanel_31Obj);
    clbObjType = wizardCheckList(pnlPanel_31Obj, QStringLiteral("clbObjType"));
    panel31Obj->addWidget(clbObjType, 1);
    cboSingleObject = new QComboBox(pnlPanel_31Obj);
    cboSingleObject->setObjectName(QStringLiteral("cboSingleObject"));
    cboSingleObject->setMaxVisibleItems(20);
    cboSingleObject->setEnabled(false);
    // Long names fit in the open list while the closed box keeps the block's width.
    cboSingleObject->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboSingleObject->setMinimumContentsLength(16);
    panel31Obj->addWidget(cboSingleObject);
    auto* objButtons = new QHBoxLayout;
    btnSelectAllObjType = wizardButton(pnlPanel_31Obj, QStringLiteral("btnSelectAllObjType"), QStringLiteral("☑"));
    btnSelectNoneObjType = wizardButton(pnlPanel_31Obj, QStringLiteral("btnSelectNoneObjType"), QStringLiteral("☐"));
    objButtons->addStretch(1);
    objButtons->addWidget(btnSelectAllObjType);
    objButtons->addWidget(btnSelectNoneObjType);
    panel31Obj->addLayout(objButtons);
    block3Obj->addWidget(pnlPanel_31Obj, 1);

    pnlBlock_3Cxn = wizardFrame(pnlForm, QStringLiteral("pnlBlock_3Cxn"));
    pnlNumber_3Cxn = wizardLabel(pnlBlock_3Cxn, QStringLiteral("pnlNumber_3Cxn"), true);
    pnlTitle_3Cxn = wizardLabel(pnlBlock_3Cxn, QStringLiteral("pnlTitle_3Cxn"), true);
    QVBoxLayout* block3Cxn = wizardBlock(pnlBlock_3Cxn, pnlNumber_3Cxn, pnlTitle_3Cxn);
    pnlPanel_31Cxn = wizardFrame(pnlBlock_3Cxn, QStringLiteral("pnlPanel_31Cxn"));
    txtPanel_31Cxn = wizardLabel(pnlPanel_31Cxn, QStringLiteral("txtPanel_31Cxn"), true);
    txtPanel_31Cxn->setAutoFillBackground(false);
    QVBoxLayout* panel31Cxn = wizardPanel(pnlPanel_31Cxn, txtPanel_31Cxn);
    clbCxnType = wizardCheckList(pnlPanel_31Cxn, QStringLiteral("clbCxnType"));
    // Tracking delivers mouse moves with no button pressed. The filter sits on the viewport
    // because that is the widget of a list which receives the mouse events.
    clbCxnType->setMouseTracking(true);
    clbCxnType->viewport()->setMouseTracking(true);
    clbCxnType->viewport()->installEventFilter(this);
    panel31Cxn->addWidget(clbCxnType, 1);
    // Both timers are single-shot: one start gives one timeout, and further work needs a new
    // start.
    tmrCxnHints = new QTimer(this);
    tmrCxnHints->setSingleShot(true);
    connect(tmrCxnHints, &QTimer::timeout, this, [this] { tmrCxnHintsTimer(); });
    tmrCxnTypesAhead = new QTimer(this);
    tmrCxnTypesAhead->setSingleShot(true);
    connect(tmrCxnTypesAhead, &QTimer::timeout, this, [this] { tmrCxnTypesAheadTimer(); });
    auto* cxnButtons = new QHBoxLayout;
    btnSelectAllCxnType = wizardButton(pnlPanel_31Cxn, QStringLiteral("btnSelectAllCxnType"), QStringLiteral("☑"));
    btnSelectAllNoneType = wizardButton(pnlPanel_31Cxn, QStringLiteral("btnSelectAllNoneType"), QStringLiteral("☐"));
    cxnButtons->addStretch(1);
    cxnButtons->addWidget(btnSelectAllCxnType);
    cxnButtons->addWidget(btnSelectAllNoneType);
    panel31Cxn->addLayout(cxnButtons);
    block3Cxn->addWidget(pnlPanel_31Cxn, 1);

    // Block 4: the report's columns.
    const auto columnsBlock = [&](const QString& pSuffix, QFrame*& pBlock, QLabel*& pNumber, QLabel*& pTitle,
                                  QFrame*& pPanel, QLabel*& pSubTitle, QListWidget*& pList, QCheckBox*& pDistinct,
                                  QToolButton*& pDefault, QToolButton*& pNone) {
        // Builds one variant of block 4 and stores the widgets through the reference parameters in
        // the dialog's fields. The suffix completes the object names: Obj gives pnlBlock_4Obj and
        // clbObjProperty, while a suffix other than Obj takes the Cxn names for the list, check
        // box and buttons.
        pBlock = wizardFrame(pnlForm, QStringLiteral("pnlBlock_4") + pSuffix);
        pNumber = wizardLabel(pBlock, QStringLiteral("pnlNumber_4") + pSuffix, true);
        pTitle = wizardLabel(pBlock, QStringLiteral("pnlTitle_4") + pSuffix, true);
        QVBoxLayout* block = wizardBlock(pBlock, pNumber, pTitle);
        pPanel = wizardFrame(pBlock, QStringLiteral("pnlPanel_41") + pSuffix);
        pSubTitle = wizardLabel(pPanel, QStringLiteral("txtPanel_41") + pSuffix, true);
        pSubTitle->setAutoFillBackground(false);
        QVBoxLayout* panel = wizardPanel(pPanel, pSubTitle);
        pList = wizardCheckList(pPanel, (pSuffix == u"Obj" ? QStringLiteral("clbObjProperty")
                                                             : QStringLiteral("clbCxnProperty")));
        pList->setMinimumWidth(250);
        panel->addWidget(pList, 1);
        auto* buttons = new QHBoxLayout;
        pDistinct = new QCheckBox(pPanel);
        pDistinct->setObjectName(pSuffix == u"Obj" ? QStringLiteral("ckbObjDistinct") : QStringLiteral("ckbCxnDistinct"));
        pDefault = wizardButton(pPanel, pSuffix == u"Obj" ? QStringLiteral("btnSelectDefaultObjFields")
                                                          : QStringLiteral("btnSelectDefaultCxnFields"),
                                QStringLiteral("☆"));
        pNone = wizardButton(pPanel, pSuffix == u"Obj" ? QStringLiteral("btnSelectNoneObjFields")
                                                       : QStringLiteral("btnSelectNoneCxnFields"),
                             QStringLiteral("☐"));
        buttons->addWidget(pDistinct, 1);
        buttons->addWidget(pDefault);
        buttons->addWidget(pNone);
        panel->addLayout(buttons);
        block->addWidget(pPanel, 1);
    };
    columnsBlock(QStringLiteral("Obj"), pnlBlock_4Obj, pnlNumber_4Obj, pnlTitle_4Obj, pnlPanel_41Obj, txtPanel_41Obj,
                 clbObjProperty, ckbObjDistinct, btnSelectDefaultObjFields, btnSelectNoneObjFields);
    columnsBlock(QStringLiteral("Cxn"), pnlBlock_4Cxn, pnlNumber_4Cxn, pnlTitle_4Cxn, pnlPanel_41Cxn, txtPanel_41Cxn,
                 clbCxnProperty, ckbCxnDistinct, btnSelectDefaultCxnFields, btnSelectNoneCxnFields);
    // A row's number is the identity of its field: ObjFieldSQL is indexed by it, and the default
    // selections name rows by number. Inserting or moving a row means changing those places as
    // well.
    for (int row = 0; row < ObjFieldCount; ++row)
        wizardCheckItem(clbObjProperty, QString());
    for (int row = 0; row < CxnFieldCount; ++row)
        wizardCheckItem(clbCxnProperty, QString());

    blocks->addWidget(pnlBlock_1);
    blocks->addWidget(pnlBlock_2);
    blocks->addWidget(pnlBlock_3Obj);
    blocks->addWidget(pnlBlock_3Cxn);
    blocks->addWidget(pnlBlock_4Obj);
    blocks->addWidget(pnlBlock_4Cxn);

    // The lists' own events: only the user's check marks raise them.
    connect(clbModType, &QListWidget::itemChanged, this, [this] { FRunHandler([this] { clbModTypeClickCheck(); }); });
    connect(clbObjType, &QListWidget::itemChanged, this, [this] { clbObjTypeClick(); });
    // Handlers wrapped in FRunHandler turn an exception into a message box; the ones connected
    // directly have no such catch around them.
    connect(btnSelectAllModel, &QToolButton::clicked, this, [this] { FRunHandler([this] { btnSelectAllModelClick(); }); });
    connect(btnSelectNoneModel, &QToolButton::clicked, this,
            [this] { FRunHandler([this] { btnSelectNoneModelClick(); }); });
    connect(btnSelectAllObjType, &QToolButton::clicked, this, [this] { btnSelectAllObjTypeClick(); });
    connect(btnSelectNoneObjType, &QToolButton::clicked, this, [this] { btnSelectNoneObjTypeClick(); });
    connect(btnSelectAllCxnType, &QToolButton::clicked, this, [this] { btnSelectAllCxnTypeClick(); });
    connect(btnSelectAllNoneType, &QToolButton::clicked, this, [this] { btnSelectAllNoneTypeClick(); });
    connect(btnSelectDefaultObjFields, &QToolButton::clicked, this, [this] { btnFieldsDefaultClick(); });
    connect(btnSelectDefaultCxnFields, &QToolButton::clicked, this, [this] { btnSelectDefaultCxnFieldsClick(); });
    connect(btnSelectNoneObjFields, &QToolButton::clicked, this, [this] { btnSelectNoneObjFieldsClick(); });
    connect(btnSelectNoneCxnFields, &QToolButton::clicked, this, [this] { btnSelectNoneCxnFieldsClick(); });
}

void TfrmWizardProcess::FArrangePanels()
{
    // The relationship blocks take the places of the object blocks, hidden until chosen.
    pnlBlock_3Obj->setVisible(true);
    pnlBlock_4Obj->setVisible(true);
    pnlBlock_3Cxn->setVisible(false);
    pnlBlock_4Cxn->setVisible(false);
}

void TfrmWizardProcess::FSetInterfaceTexts()
{
    lblFormTitle->setText(kfgSpacedTitle(QStringLiteral("Asistente de reportes"), true));
    setWindowTitle(QStringLiteral("Asistente de reportes"));
    // The position is the key. Entries 0 to 4 title object reports and 5 to 9 relationship
    // reports, with 1 to 4 and 6 to 9 in the order of the ReportScope numbers. Entries 12 to 15
    // are the scope captions that the four scope handlers ask for by number, so a new text must
    // not shift them.
    const char16_t* titles[16] = {
        u"Reporte personalizado de objetos",
        u"Reporte de objetos del proyecto: ",
        u"Reporte de objetos del grupo: ",
        u"Reporte de objetos del modelo: ",
        u"Reporte objetos del modelo y abajo: ",
        u"Reporte personalizado de relaciones",
        u"Reporte relaciones del proyecto: ",
        u"Reporte relaciones del grupo: ",
        u"Reporte de relaciones del modelo: ",
        u"Reporte de relaciones del modelo y abajo: ",
        u"Origen",
        u"Destino",
        u"Proyecto seleccionado",
        u"Grupo seleccionado",
        u"Modelo seleccionado",
        u"Modelo seleccionado",
    };
    for (int i = 0; i < 16; ++i)
        ReportTitleText[size_t(i)] = QString::fromUtf16(titles[i]);

    actSave->setText(QStringLiteral("Construir reporte"));
    actClose->setText(QStringLiteral("Cancelar"));
    actHelp->setText(QStringLiteral("Ayuda"));
    btnOpen->setToolTip(actSave->text());
    btnClose->setToolTip(actClose->text());
    btnHelp->setToolTip(actHelp->text());
    rdbReportTypeObj->setText(QStringLiteral("Objetos"));
    rdbReportTypeObj->setToolTip(QStringLiteral("Reporte de Objetos"));
    rdbReportTypeCxn->setText(QStringLiteral("Relaciones"));
    rdbReportTypeCxn->setToolTip(QStringLiteral("Reporte de Relaciones entre Objetos"));
    pnlNumber_1->setText(QStringLiteral("1"));
    pnlNumber_2->setText(QStringLiteral("2"));
    pnlNumber_3Obj->setText(QStringLiteral("3"));
    pnlNumber_3Cxn->setText(QStringLiteral("3"));
    pnlNumber_4Obj->setText(QStringLiteral("4"));
    pnlNumber_4Cxn->setText(QStringLiteral("4"));
    pnlTitle_1->setText(QStringLiteral("DEFINIR ESTRUCTURA"));
    pnlTitle_2->setText(QStringLiteral("TIPOS DE MODELO"));
    pnlTitle_3Obj->setText(QStringLiteral("TIPOS DE OBJETO"));
    pnlTitle_3Cxn->setText(QStringLiteral("TIPOS DE RELACIÓN"));
    pnlTitle_4Obj->setText(QStringLiteral("COLUMNAS DEL REPORTE"));
    pnlTitle_4Cxn->setText(QStringLiteral("COLUMNAS DEL REPORTE"));
    txtPanel_11->setText(QStringLiteral("TIPO DE REPORTE"));
    txtPanel_12->setText(QStringLiteral("ALCANCE DEL REPORTE"));
    txtPanel_21->setText(QStringLiteral("FILTRO DE MODELO"));
    txtPanel_31Obj->setText(QStringLiteral("FILTRO DE OBJETO"));
    txtPanel_31Cxn->setText(QStringLiteral("FILTRO DE RELACIÓN"));
    txtPanel_41Obj->setText(QStringLiteral("PROPIEDADES DE LOS OBJETOS"));
    txtPanel_41Cxn->setText(QStringLiteral("PROPIEDADES DE LAS RELACIONES"));
    // The two check boxes share one caption because just one of them is visible at a time.
    for (QCheckBox* box : {ckbObjDistinct, ckbCxnDistinct}) {
        box->setText(QStringLiteral("Sin Repetición"));
        box->setToolTip(QStringLiteral("Líneas del reporte sin repetción (Cláusula DISTINCT)"));
    }
    cboSingleObject->setToolTip(QStringLiteral("Nombre de objeto del tipo seleccionado"));
    for (QToolButton* button : {btnSelectAllModel, btnSelectAllObjType, btnSelectAllCxnType})
        button->setToolTip(QStringLiteral("Seleccionar todos los tipos"));
    for (QToolButton* button : {btnSelectNoneModel, btnSelectNoneObjType, btnSelectAllNoneType})
        button->setToolTip(QStringLiteral("Borrar selección de tipos"));
    for (QToolButton* button : {btnSelectDefaultObjFields, btnSelectDefaultCxnFields})
        button->setToolTip(QStringLiteral("Sugerir selección de propiedades"));
    for (QToolButton* button : {btnSelectNoneObjFields, btnSelectNoneCxnFields})
        button->setToolTip(QStringLiteral("Borrar selección de propiedades"));
    kfgSetScopeCaptions(rdbDatabase, rdbGroup, rdbModelList, rdbModelSingle);
    // Rows 52 to 111 are the free fields, whose captions are remembered here. The object column
    // list must have at least 112 rows, since item() returns null beyond the end and the result is
    // used unchecked.
    FirstFreeField = 52;
    for (int k = 0; k < 60; ++k)
        FreeFieldCaption[size_t(k)] = clbObjProperty->item(FirstFreeField + k)->text();
}

void TfrmWizardProcess::FCheckAll(QListWidget* pList, bool pChecked)
{
    // With signals blocked, a list of 50 rows does not run its itemChanged handler up to 50 times.
    // The caller has to do any follow-up work itself, once, after the call.
    const QSignalBlocker blocker(pList);
    for (int row = 0; row < pList->count(); ++row)
        pList->item(row)->setCheckState(pChecked ? Qt::Checked : Qt::Unchecked);
    pList->viewport()->update();
}

// Restores the suggested object columns: all marks are cleared first, so what the user had chosen
// is lost, and then seven fixed rows are set.
void TfrmWizardProcess::FDefaultObjFields()
{
    FCheckAll(clbObjProperty, false);
    // FCheckAll released its own blocker on return, so the marks set here need another one.
    const QSignalBlocker blocker(clbObjProperty);
    for (int row : {0, 1, 3, 4, 5, 8, 9})
        clbObjProperty->item(row)->setCheckState(Qt::Checked);
}

// The relationship counterpart, with five suggested rows. The numbers count rows of clbCxnProperty
// and have no link to those of the object list.
void TfrmWizardProcess::FDefaultCxnFields()
{
    FCheckAll(clbCxnProperty, false);
    const QSignalBlocker blocker(clbCxnProperty);
    for (int row : {0, 1, 4, 8, 9})
        clbCxnProperty->item(row)->setCheckState(Qt::Checked);
}

// Sets the radio button itself, so it works when called from code as well as after a click. The
// relationship blocks are hidden before the object blocks appear, so the layout does not have to
// fit both pairs at once.
void TfrmWizardProcess::rdbReportTypeObjClick()
{
    rdbReportTypeObj->setChecked(true);
    rdbReportTypeObj->setFocus();
    pnlBlock_3Cxn->setVisible(false);
    pnlBlock_4Cxn->setVisible(false);
    pnlBlock_3Obj->setVisible(true);
    pnlBlock_4Obj->setVisible(true);
}

void TfrmWizardProcess::rdbReportTypeCxnClick()
{
    rdbReportTypeCxn->setChecked(true);
    rdbReportTypeCxn->setFocus();
    pnlBlock_3Obj->setVisible(false);
    pnlBlock_4Obj->setVisible(false);
    pnlBlock_3Cxn->setVisible(true);
    pnlBlock_4Cxn->setVisible(true);
    // While the flag is set, the relationship lists have not been read for the current source. The
    // user is about to see them, so they are read now instead of waiting for the timer.
    if (CxnListsPending) {
        FRunHandler([this] {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            FRefreshCxnLists();
            QApplication::restoreOverrideCursor();
        });
    }
}

// Runs work that may throw on behalf of a slot. Work that sets the hourglass restores it at its
// normal end, and the catch branches do so after an exception. Such work must not also use a
// cursor guard, or an outer cursor would be taken off too.
void TfrmWizardProcess::FRunHandler(const std::function<void()>& pWork)
{
    // An error leaving a slot would end the program; the user sees it instead.
    try {
        pWork();
    } catch (const std::exception& error) {
        // Comes before the message, so that the box has a normal cursor. If the work failed before
        // setting the hourglass, the call does nothing, as Qt ignores it on an empty cursor stack.
        QApplication::restoreOverrideCursor();
        // The repository's and the code's own words go to the log; the box says why in the user's.
        kfgLogError(QStringLiteral("TfrmWizardProcess: ") + QString::fromUtf8(error.what()));
        kfgMessageError(QStringLiteral(" ASISTENTE DEL REPORTE \r\n \r\n Las listas no pudieron leerse: ")
                        + kfgCommandStopReason(error) + u' ');
    } catch (...) {
        // Catches what does not derive from std::exception; there is no text to log or explain, so
        // the message is a general one.
        QApplication::restoreOverrideCursor();
        kfgMessageError(QStringLiteral("Unexpected error on TfrmWizardProcess"));
    }
}

// The common end of the four scope handlers: selects the button, shows caption and source name,
// and reloads the type lists for the new scope. pTitleEntry is an index into ReportTitleText, for
// example 13 for the selected group.
void TfrmWizardProcess::FScopeClick(QRadioButton* pButton, int pTitleEntry, const QString& pSource)
{
    for (QRadioButton* button : {rdbDatabase, rdbGroup, rdbModelList, rdbModelSingle})
        if (button != pButton)
            button->setChecked(false);
    pButton->setChecked(true);
    pButton->setFocus();
    txtSelectedScope->setText(ReportTitleText[size_t(pTitleEntry)]);
    lblSource->setPlainText(pSource);
    // A false value holds for one call. cSetSource clears the flag when the lists still fit, and
    // the line at the end sets it again so that the user's next click on a scope does load.
    if (RefreshLists) {
        FRunHandler([this] {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            FLoadModelTypes();
            FLoadObjectTypes();
            FRefreshCxnLists();
            QApplication::restoreOverrideCursor();
        });
    }
    RefreshLists = true;
}

void TfrmWizardProcess::rdbDatabaseClick()
{
    FScopeClick(rdbDatabase, 12, DatabaseName);
}

void TfrmWizardProcess::rdbGroupClick()
{
    FScopeClick(rdbGroup, 13, GroupName);
}

void TfrmWizardProcess::rdbModelListClick()
{
    // Both model scopes show the same model name; what differs is the button checked, which
    // FSetReportScope later turns into 4 for this one and 3 for the single model.
    FScopeClick(rdbModelList, 14, ModelName);
}

void TfrmWizardProcess::rdbModelSingleClick()
{
    FScopeClick(rdbModelSingle, 15, ModelName);
}

QString TfrmWizardProcess::FQuotedId(const QString& pId)
{
    // The result texts are shown and edited as SQL, so ids stay literal: only the repository's
    // own id form gets in; anything else is written empty and matches no row.
    return kClassFileImport::FIsValidId(pId) ? pId : QString();
}

// Takes over the project, group and model to report on. Group and model are optional and
// independent of each other: an empty id clears the level and disables its buttons. False is
// returned only for an empty project id. The lists are kept when the chosen scope still covers the
// same source.
bool TfrmWizardProcess::cSetSource(const QString& pDatabaseID, const QString& pGroupID, const QString& pModelID,
                                   const QString& pDatabaseName, const QString& pGroupName,
                                   const QString& pModelName)
{
    // The comparisons must be made before the fields below are overwritten; afterwards old and new
    // would be equal.
    const bool sameProject = DatabaseID == pDatabaseID;
    const bool sameGroup = GroupID == pGroupID;
    // The model counts as unchanged by its id: two models of one name would otherwise keep the
    // first one's lists.
    const bool sameModel = ModelName == pModelName && ModelID == pModelID;
    // Row 23 is the release column, named "ReleaseData" where "Release" is a reserved word.
    QString release = QStringLiteral("Release");
    kfgFieldNameRelease(release);
    if (Services && Services->pConnection && Services->pConnection->Driver() == AdoDriver::MariaDB)
        release = QStringLiteral("ReleaseData");
    // The MariaDB name is assigned last, so it wins over what kfgFieldNameRelease gave: the entry
    // then reads OBJ.ReleaseData.
    ObjFieldSQL[23] = QStringLiteral("OBJ.") + release;

    // Leaves at once: the group, the model, their buttons and the lists stay as they were from the
    // source before, and no scope handler runs.
    if (pDatabaseID.isEmpty()) {
        DatabaseID.clear();
        DatabaseName = kWizardNotDefined;
        rdbDatabase->setEnabled(false);
        return false;
    }
    DatabaseID = pDatabaseID;
    DatabaseName = pDatabaseName;
    rdbDatabase->setEnabled(true);
    if (!pGroupID.isEmpty()) {
        GroupID = pGroupID;
        GroupName = pGroupName;
        rdbGroup->setEnabled(true);
    } else {
        GroupID.clear();
        GroupName = kWizardNotDefined;
        rdbGroup->setEnabled(false);
    }
    if (!pModelID.isEmpty()) {
        ModelID = pModelID;
        ModelName = pModelName;
        rdbModelList->setEnabled(true);
        rdbModelSingle->setEnabled(true);
        const kClassExplorerServices* explorer = Services ? kfgExplorerServices() : nullptr;
        const QTreeWidgetItem* node = explorer ? explorer->ProcessExplorer.cFindNodeByID(ModelID) : nullptr;
        // The model and those below it come from the explorer's tree. If there are no services, no
        // explorer or no node for the id, the model stands alone.
        ModelSubtreeIDs = node ? kClassExplorerCommands::FNodeSubtreeIds(node, false) : QStringList{ModelID};
        // Keeps the list from being empty, so the quoted text below has at least one entry; SQL
        // does not accept empty parentheses after IN.
        if (ModelSubtreeIDs.isEmpty())
            ModelSubtreeIDs = QStringList{ModelID};
        QStringList quoted;
        // Each id is quoted for use inside a statement: the ids A, B and C, if valid, give
        // 'A','B','C'. One that FQuotedId turns down becomes '' and keeps its place.
        for (const QString& id : std::as_const(ModelSubtreeIDs))
            quoted << u'\'' + FQuotedId(id) + u'\'';
        ModelSubtreeList = quoted.join(u',');
    } else {
        ModelID.clear();
        ModelName = kWizardNotDefined;
        rdbModelList->setEnabled(false);
        rdbModelSingle->setEnabled(false);
    }

    // An unchanged source keeps its lists and re-applies its scope.
    QRadioButton* scope = nullptr;
    // Each scope is compared only down to its own level. With the project button checked, a new
    // model in the same project still counts as unchanged, because the project's lists do not
    // depend on it; a model scope needs all three levels to match.
    if (sameProject && sameGroup && sameModel && rdbModelSingle->isChecked())
        scope = rdbModelSingle;
    else if (sameProject && sameGroup && sameModel && rdbModelList->isChecked())
        scope = rdbModelList;
    else if (sameProject && sameGroup && rdbGroup->isChecked())
        scope = rdbGroup;
    else if (sameProject && rdbDatabase->isChecked())
        scope = rdbDatabase;
    if (scope) {
        RefreshLists = false;
    } else {
        RefreshLists = true;
        // For a changed source, a checked model scope is kept if a model came. Otherwise the
        // narrowest level available is taken: with the project button checked and a group and
        // model now given, the choice falls through to the single model. The group or project
        // button is kept only if nothing narrower is enabled.
        if (rdbModelSingle->isChecked() && rdbModelSingle->isEnabled())
            scope = rdbModelSingle;
        else if (rdbModelList->isChecked() && rdbModelList->isEnabled())
            scope = rdbModelList;
        else if (rdbGroup->isChecked() && rdbGroup->isEnabled() && !rdbModelSingle->isEnabled())
            scope = rdbGroup;
        else if (rdbDatabase->isChecked() && rdbDatabase->isEnabled() && !rdbGroup->isEnabled()
                 && !rdbModelSingle->isEnabled())
            scope = rdbDatabase;
        else if (rdbModelSingle->isEnabled())
            scope = rdbModelSingle;
        else if (rdbGroup->isEnabled())
            scope = rdbGroup;
        else
            scope = rdbDatabase;
    }
    // The handler is called directly, since checking a button from code raises no clicked signal.
    // It shows the names just stored and obeys RefreshLists, so both must be set by now.
    if (scope == rdbModelSingle)
        rdbModelSingleClick();
    else if (scope == rdbModelList)
        rdbModelListClick();
    else if (scope == rdbGroup)
        rdbGroupClick();
    else
        rdbDatabaseClick();
    return true;
}

// Turns the checked button into 1 for the project, 2 for the group, 3 for the single model and 4
// for the model with those below it. Without a checked button the project is taken.
void TfrmWizardProcess::FSetReportScope()
{
    if (rdbDatabase->isChecked())
        ReportScope = 1;
    else if (rdbGroup->isChecked())
        ReportScope = 2;
    else if (rdbModelSingle->isChecked())
        ReportScope = 3;
    else if (rdbModelList->isChecked())
        ReportScope = 4;
    else
        ReportScope = 1;
}

void TfrmWizardProcess::actSaveExecute()
{
    // Read again before building, as the user may have changed the scope since the dialog was
    // shown.
    FSetReportScope();
    if (rdbReportTypeObj->isChecked())
        FBuildObjectReport();
    else
        FBuildRelationshipReport();
    // Set before accept closes the dialog, so a caller waiting for it to end finds the flag ready.
    ResultOk = true;
    accept();
}

void TfrmWizardProcess::actCloseExecute()
{
    reject();
}

// The close action ends here, and so does the Escape key, which QDialog sends to reject. Clearing
// the flag in this one place keeps a true value from an earlier use of the dialog from surviving a
// cancel.
void TfrmWizardProcess::reject()
{
    ResultOk = false;
    QDialog::reject();
}

void TfrmWizardProcess::actHelpExecute()
{
    kfgShowHelpTopic(190);
}

void TfrmWizardProcess::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. FormShow is left for the shows that the program asks for.
    if (!pEvent->spontaneous())
        FormShow();
}

bool TfrmWizardProcess::event(QEvent* pEvent)
{
    // The event still goes on to QDialog afterwards; returning early would cut off the base
    // class's own handling of activation.
    if (pEvent->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(pEvent);
}

// Runs at each showing by the program. It resumes reading that an earlier showing left undone,
// then either builds the first report or applies the free field labels.
void TfrmWizardProcess::FormShow()
{
    raise();
    // Lists kept from a showing closed before its hints were read get them in this one.
    if (FCxnHintsPending())
        tmrCxnHints->start(0);
    // The user may never open the relationship blocks, so the reading is started in the
    // background; rdbReportTypeCxnClick reads the lists itself if they are wanted sooner.
    if (CxnListsPending)
        FStartCxnTypesAhead();
    if (FirstShow) {
        // The first showing builds a report from the current choices before the user has pressed
        // anything. ResultOk is not touched, so this build does not count as a confirmed one.
        FSetReportScope();
        if (rdbReportTypeObj->isChecked())
            FBuildObjectReport();
        else
            FBuildRelationshipReport();
        FirstShow = false;
    } else {
        FApplyFreeFieldLabels();
    }
}

void TfrmWizardProcess::FormActivate()
{
    // Centres the dialog again at each activation, not just the first; without a main window it
    // stays where it is.
    if (MainWindow)
        kfgCenterForm(this, MainWindow);
}
