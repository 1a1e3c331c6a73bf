// TfrmMethodObject: the window itself: controls, texts, the side menu, showing and closing.
#include "methodeditor/FormMethodObject.h"

#include "core/kClassMainServices.h"
#include "core/kMainWindowPort.h"
#include "diagram/kfgSymbolServices.h"
#include "editor/TfrmModel.h"
#include "methodeditor/kSampleShape.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgCursors.h"
#include "util/kfgFolders.h"
#include "util/kfgForms.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QShowEvent>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Builds and runs the modal window of the methodology editor. The constructor makes the actions
// first, then the controls bound to them, then lets FormCreate fill in texts, folders, pictures
// and the side menu, so that order has to stay. Every showing by the program goes through
// showEvent to FormShow, which reads the methodology again and clears the change flags; closing
// goes through actCloseExecute, which decides whether the tree's pictures must be drawn again next
// time. Captions live in the actions, and buttons follow them. This pointer names the window made
// last, until that window is destroyed.
TfrmMethodObject* frmMethodObject = nullptr;

namespace {

// The horizontal dotted line that leads from the tree's branch line to the picture of a node of
// levels 0 to 3, drawn after the node itself.
class methodTreeLineDelegate : public QStyledItemDelegate
{
public:
    // The tree is the delegate's parent and deletes it. The window is kept beside it because the
    // design pictures are read when a node is painted, not when the delegate is made.
    methodTreeLineDelegate(TfrmMethodObject* pWindow, QTreeWidget* pTree)
        : QStyledItemDelegate(pTree), FWindow(pWindow), FTree(pTree)
    {
    }

    // Works back from where the text begins. The picture's width cancels out, so the line runs
    // from rect.left - 1 - indentation to rect.left + 1 + shift. With the indentation of 35 set in
    // FBuildObjectsPage and a node at x = 100, level 0 gets a line from 64 to 102 and level 1 one
    // from 64 to 104.
    void paint(QPainter* pPainter, const QStyleOptionViewItem& pOption, const QModelIndex& pIndex) const override
    {
        // The base class paints first, because it fills the node's background and would otherwise
        // cover the line.
        QStyledItemDelegate::paint(pPainter, pOption, pIndex);
        const QTreeWidgetItem* node = FTree->itemFromIndex(pIndex);
        const int level = TfrmMethodObject::FNodeLevel(node);
        const QSize picture = FTree->iconSize();
        // Nodes deeper than level 3 get no line, and without an icon size there is no picture to
        // lead to.
        if (!node || level < 0 || level > 3 || picture.width() <= 0)
            return;
        // Design pictures may be narrower than the cell they are centred in. For levels 2 and 3
        // the line then has to reach further, across the empty margin: a 16 pixel design picture
        // in a 32 pixel cell gives a shift of (32 - 16) / 2 = 8. With no design pictures loaded
        // the two widths count as equal and the shift stays 0.
        const int designWidth = FWindow->imgTreeAux.isEmpty() ? picture.width() : FWindow->imgTreeAux.front().width();
        int shift = 0;
        if (level == 0)
            shift = 1;
        else if (level == 1)
            shift = 3;
        else if (designWidth < picture.width())
            shift = (picture.width() - designWidth) / 2;
        // The text starts after the picture and its margin.
        const int textLeft = pOption.rect.left() + picture.width() + 4;
        const int y = pOption.rect.top() + pOption.rect.height() / 2;
        // The painter is shared by all the nodes of the tree, so the dotted pen must not outlast
        // this one.
        pPainter->save();
        pPainter->setPen(QPen(pOption.palette.color(QPalette::Dark), 1, Qt::DotLine));
        pPainter->drawLine(textLeft - FTree->indentation() - picture.width() - 5, y, textLeft - picture.width() - 3 + shift, y);
        pPainter->restore();
    }

private:
    TfrmMethodObject* FWindow;
    QTreeWidget* FTree;
};

// Button captions carry "\r\n" where the text breaks onto a second line.
QString methodButtonText(const QString& pCaption)
{
    // The line break inside a caption is kept and those at its end go: "Color de\r\nrelleno"
    // becomes two lines, while "Crear\r\n" becomes plain "Crear". A break left at the end would
    // add an empty line and push the caption off the middle of the button. The action's own text
    // is not altered.
    QString text = pCaption;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

// The button runs the action and follows its caption, hint, enabled state and visibility.
void methodBindButton(QToolButton* pButton, QAction* pAction)
{
    // Copies the whole state each time, since QAction::changed does not tell which property
    // changed. This is why FSetTexts can set captions, hints and visibility on the actions alone
    // and never touches the buttons.
    const auto sync = [pButton, pAction] {
        pButton->setText(methodButtonText(pAction->text()));
        pButton->setToolTip(pAction->toolTip());
        pButton->setEnabled(pAction->isEnabled());
        pButton->setVisible(pAction->isVisible());
    };
    // The action is the context object, so the connection ends with it, and the one for changed
    // below ends with the button. Neither lambda can then run with a pointer to a deleted partner.
    QObject::connect(pButton, &QToolButton::clicked, pAction, [pAction] {
        if (pAction->isEnabled())
            pAction->trigger();
    });
    QObject::connect(pAction, &QAction::changed, pButton, sync);
    // The signal reports later changes only, so the state the action has now is copied once by
    // hand.
    sync();
}

// The action must exist already, because binding reads it at once; FBuildActions therefore runs
// before any page is built. The default minimum of 96 by 48 leaves room for a caption of two
// lines. A page that wants smaller buttons lowers the minimum afterwards, as FBuildObjectsPage
// does.
QToolButton* methodButton(QWidget* pParent, const char* pName, QAction* pAction, int pWidth = 96)
{
    auto* button = new QToolButton(pParent);
    button->setObjectName(QLatin1String(pName));
    button->setMinimumSize(pWidth, 48);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it was, for instance in the object tree.
    button->setFocusPolicy(Qt::NoFocus);
    methodBindButton(button, pAction);
    return button;
}

// The label starts empty and gets its caption in FSetTexts. Plain text keeps Qt from reading a
// caption that looks like markup as rich text.
QLabel* methodGroupLabel(QWidget* pParent, const char* pName)
{
    auto* label = new QLabel(pParent);
    label->setObjectName(QLatin1String(pName));
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A group of the menu pages: its label over a row of buttons.
QWidget* methodGroup(QWidget* pParent, QLabel* pLabel, const QList<QWidget*>& pControls)
{
    // The label and the controls are made with the page as parent; putting them into this layout
    // moves them under the frame, which owns them from then on.
    auto* group = new QFrame(pParent);
    group->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(pLabel);
    auto* row = new QHBoxLayout();
    for (QWidget* control : pControls)
        row->addWidget(control);
    // The stretch takes the spare width, so the buttons stay together at the left.
    row->addStretch(1);
    layout->addLayout(row);
    return group;
}

// The window owns the action. An action may have several shortcuts, as saving does with F2 and
// Ctrl+S, or none.
QAction* methodAction(QWidget* pWindow, const char* pName, const QString& pCaption,
                      const QList<QKeySequence>& pKeys = {})
{
    auto* action = new QAction(pCaption, pWindow);
    action->setObjectName(QLatin1String(pName));
    action->setShortcuts(pKeys);
    action->setShortcutContext(Qt::WindowShortcut);
    // A shortcut fires only for an action that belongs to a widget. Being the action's parent is
    // not enough, so without this call the keys would do nothing.
    pWindow->addAction(action);
    return action;
}

// Makes a dialog that is kept for the window's life and reused. Title, filter, folder and suffix
// are added later by FSetTexts and FormCreate.
QFileDialog* methodFileDialog(QWidget* pParent, const char* pName, bool pSave)
{
    auto* dialog = new QFileDialog(pParent);
    dialog->setObjectName(QLatin1String(pName));
    // Qt's own dialog is used in place of the platform's, so it is an ordinary widget that the
    // window can adjust, as FormCreate does with kfgDialogNoResize.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    // Saving accepts a name that does not exist yet, whereas opening insists on an existing file.
    if (pSave) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    return dialog;
}

// The two drawn buttons of the top bar.
QPixmap methodBarPicture(bool pClose)
{
    // A transparent square of 24 pixels, the same size that eventFilter gives the two image
    // labels, so the picture is neither cut nor padded.
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 102, 204), 2.5));
    painter.drawEllipse(QRectF(2, 2, 20, 20));
    if (pClose) {
        painter.drawLine(QPointF(8, 8), QPointF(16, 16));
        painter.drawLine(QPointF(16, 8), QPointF(8, 16));
    } else {
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(14);
        painter.setFont(font);
        painter.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, QStringLiteral("?"));
    }
    return picture;
}

// The pictures of the four buttons over the tree: save, edit, edit a property, clear a property.
QIcon methodTreeButtonPicture(int pKind)
{
    // The number follows the order of the buttons in FBuildObjectsPage, which counts from 0 to 3.
    // Kinds 1 and 2 share the pencil, and 2 first draws the line beneath it so that the pencil
    // lies on top. Any number other than 0, 1 or 2 gives the cross.
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0, 102, 204);
    switch (pKind) {
    case 0:  // a disk
        painter.setPen(QPen(blue.darker(130), 1.5));
        painter.setBrush(blue);
        painter.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(7.5, 3.5, 9, 6));
        painter.drawRect(QRectF(6.5, 13.5, 11, 7));
        break;
    case 1:
    case 2: {  // a pencil, for a property over a line
        if (pKind == 2) {
            painter.setPen(QPen(QColor(110, 110, 110), 2));
            painter.drawLine(QPointF(3, 20.5), QPointF(21, 20.5));
        }
        painter.setPen(QPen(QColor(150, 90, 0), 1.2));
        painter.setBrush(QColor(240, 180, 40));
        painter.drawPolygon(QPolygonF({QPointF(5, 17), QPointF(16, 4), QPointF(20, 8), QPointF(9, 19), QPointF(4, 19.5)}));
        break;
    }
    default:  // a cross
        painter.setPen(QPen(QColor(200, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(6, 6), QPointF(18, 18));
        painter.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    }
    return QIcon(picture);
}

}  // namespace

// The main window may be null: the editor then has no parent and FMainServices gives null, so the
// parts that need the repository are skipped. The flags ask for a title bar without the usual
// system buttons, so the window offers its own ways to close, the picture in the bar and the
// Escape key.
TfrmMethodObject::TfrmMethodObject(kMainWindowPort* pMain)
    : QDialog(pMain ? pMain->cWidget() : nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      pMain(pMain)
{
    setObjectName(QStringLiteral("frmMethodObject"));
    setModal(true);
    kClassMainServices* services = FMainServices();
    pQueryMain = services ? &services->qryMain : nullptr;
    // The actions come first because the buttons read them while being bound, and FormCreate comes
    // last because it writes to both actions and controls.
    FBuildActions();
    FBuildWindow();
    frmMethodObject = this;
    FormCreate();
}

TfrmMethodObject::~TfrmMethodObject()
{
    // The global pointer is cleared only while it still names this window. If a second editor has
    // been made since, the pointer belongs to that one and has to be left alone.
    if (frmMethodObject == this)
        frmMethodObject = nullptr;
}

// Gives null when the editor was made without a main window, even if services exist. Callers in
// this class test for null before using the result, and they ask anew each time instead of keeping
// the pointer.
kClassMainServices* TfrmMethodObject::FMainServices() const
{
    return pMain ? kfgMainServices() : nullptr;
}

// The cast gives null both when no model window is open and when the object is of another class,
// so a caller has a single case to test.
TfrmModel* TfrmMethodObject::FMainModelWindow() const
{
    kClassMainServices* services = FMainServices();
    return services ? qobject_cast<TfrmModel*>(services->pModelWindow) : nullptr;
}

// The captions given here are starting values. FSetTexts replaces them during FormCreate, except
// those of actClose, actHelp and actObjects_Methodology_Save, which get a new hint only. The
// object names are fixed and do not depend on the language.
void TfrmMethodObject::FBuildActions()
{
    // Escape takes the same road whether it arrives through this shortcut or through QDialog's own
    // key handling, since reject is overridden to call actCloseExecute.
    actClose = methodAction(this, "actClose", QStringLiteral("&Close"), {QKeySequence(Qt::Key_Escape)});
    actHelp = methodAction(this, "actHelp", QStringLiteral("&Help"), {QKeySequence(Qt::Key_F1)});
    actObjects_Methodology_Save = methodAction(this, "actObjects_Methodology_Save", QStringLiteral("&Save Changes for objects"),
                                               {QKeySequence(Qt::Key_F2), QKeySequence(QStringLiteral("Ctrl+S"))});
    actObjects_Charactheristics_Edit = methodAction(this, "actObjects_Charactheristics_Edit", QStringLiteral("Edit characteristics"));
    // Return is the key of the main keyboard and Enter that of the number pad. Qt tells them
    // apart, so both are listed.
    actObjects_CustomProperty_Edit = methodAction(this, "actObjects_CustomProperty_Edit", QStringLiteral("&Edit property"),
                                                  {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    actObjects_CustomProperty_Delete = methodAction(this, "actObjects_CustomProperty_Delete", QStringLiteral("&Clear property"),
                                                    {QKeySequence(Qt::Key_Delete)});
    actMethodSystem_Customize = methodAction(this, "actMethodSystem_Customize", QStringLiteral("Customize"));
    actMethodSystem_RecoverPTB = methodAction(this, "actMethodSystem_RecoverPTB", QStringLiteral("Recover"));
    actMethodSystem_RecoverENG = methodAction(this, "actMethodSystem_RecoverENG", QStringLiteral("Recover English"));
    actMethodSystem_RecoverSPA = methodAction(this, "actMethodSystem_RecoverSPA", QStringLiteral("Recover Spanish"));
    actMethodSystem_RecoverCZH = methodAction(this, "actMethodSystem_RecoverCZH", QStringLiteral("Recover Czech"));
    actBackupSystem_Create = methodAction(this, "actBackupSystem_Create", QStringLiteral("Create"));
    actBackupSystem_Restore = methodAction(this, "actBackupSystem_Restore", QStringLiteral("Restore"));
    actBackupObjects_Create = methodAction(this, "actBackupObjects_Create", QStringLiteral("Create"));
    actBackupObjects_Restore = methodAction(this, "actBackupObjects_Restore", QStringLiteral("Restore"));
    actBackupNames_Create = methodAction(this, "actBackupNames_Create", QStringLiteral("Create"));
    actBackupNames_Restore = methodAction(this, "actBackupNames_Restore", QStringLiteral("Restore"));
    actApplyTheme_Vimo_Legacy = methodAction(this, "actApplyTheme_Vimo_Legacy", QStringLiteral("VIMO Legacy"));
    actApplyTheme_Vimo_Neo = methodAction(this, "actApplyTheme_Vimo_Neo", QStringLiteral("VIMO Neo"));
    actApplyTheme_Mono_White = methodAction(this, "actApplyTheme_Mono_White", QStringLiteral("White"));
    actApplyTheme_Mono_Blue = methodAction(this, "actApplyTheme_Mono_Blue", QStringLiteral("Blue"));
    actApplyTheme_Mono_Gold = methodAction(this, "actApplyTheme_Mono_Gold", QStringLiteral("Gold"));
    actApplyTheme_Other_Bizagi = methodAction(this, "actApplyTheme_Other_Bizagi", QStringLiteral("Bizagi"));
    actApplyTheme_Other_ArisExpress = methodAction(this, "actApplyTheme_Other_ArisExpress", QStringLiteral("Aris Express"));
    actConfigProcess_ObjectColor = methodAction(this, "actConfigProcess_ObjectColor", QStringLiteral("Fill colour"));
    actConfigProcess_BorderColor = methodAction(this, "actConfigProcess_BorderColor", QStringLiteral("Border colour"));
    actConfigDimensions_ObjectColor = methodAction(this, "actConfigDimensions_ObjectColor", QStringLiteral("Fill colour"));
    actConfigDimensions_BorderColor = methodAction(this, "actConfigDimensions_BorderColor", QStringLiteral("Border colour"));
    actApplyTheme_TwoColors = methodAction(this, "actApplyTheme_TwoColors", QStringLiteral("Apply theme"));
    actSyncronize_AllModels = methodAction(this, "actSyncronize_AllModels", QStringLiteral("Apply theme"));

    // Joins an action to a handler without arguments; the lambda swallows the checked flag that
    // triggered carries. A new action needs a line here as well as its creation above, or its
    // button will click without effect.
    const auto on = [this](QAction* pAction, void (TfrmMethodObject::*pHandler)()) {
        connect(pAction, &QAction::triggered, this, [this, pHandler] { (this->*pHandler)(); });
    };
    on(actClose, &TfrmMethodObject::actCloseExecute);
    on(actHelp, &TfrmMethodObject::actHelpExecute);
    on(actObjects_Methodology_Save, &TfrmMethodObject::actObjects_Methodology_SaveExecute);
    on(actObjects_Charactheristics_Edit, &TfrmMethodObject::actObjects_Charactheristics_EditExecute);
    on(actObjects_CustomProperty_Edit, &TfrmMethodObject::actObjects_CustomProperty_EditExecute);
    on(actObjects_CustomProperty_Delete, &TfrmMethodObject::actObjects_CustomProperty_DeleteExecute);
    on(actMethodSystem_Customize, &TfrmMethodObject::actMethodSystem_CustomizeExecute);
    on(actMethodSystem_RecoverPTB, &TfrmMethodObject::actMethodSystem_RecoverPTBExecute);
    on(actMethodSystem_RecoverENG, &TfrmMethodObject::actMethodSystem_RecoverENGExecute);
    on(actMethodSystem_RecoverSPA, &TfrmMethodObject::actMethodSystem_RecoverSPAExecute);
    on(actMethodSystem_RecoverCZH, &TfrmMethodObject::actMethodSystem_RecoverCZHExecute);
    on(actBackupSystem_Create, &TfrmMethodObject::actBackupSystem_CreateExecute);
    on(actBackupSystem_Restore, &TfrmMethodObject::actBackupSystem_RestoreExecute);
    on(actBackupObjects_Create, &TfrmMethodObject::actBackupObjects_CreateExecute);
    on(actBackupObjects_Restore, &TfrmMethodObject::actBackupObjects_RestoreExecute);
    on(actBackupNames_Create, &TfrmMethodObject::actBackupNames_CreateExecute);
    on(actBackupNames_Restore, &TfrmMethodObject::actBackupNames_RestoreExecute);
    on(actApplyTheme_Vimo_Legacy, &TfrmMethodObject::actApplyTheme_Vimo_LegacyExecute);
    on(actApplyTheme_Vimo_Neo, &TfrmMethodObject::actApplyTheme_Vimo_NeoExecute);
    on(actApplyTheme_Mono_White, &TfrmMethodObject::actApplyTheme_Mono_WhiteExecute);
    on(actApplyTheme_Mono_Blue, &TfrmMethodObject::actApplyTheme_Mono_BlueExecute);
    on(actApplyTheme_Mono_Gold, &TfrmMethodObject::actApplyTheme_Mono_GoldExecute);
    on(actApplyTheme_Other_Bizagi, &TfrmMethodObject::actApplyTheme_Other_BizagiExecute);
    on(actApplyTheme_Other_ArisExpress, &TfrmMethodObject::actApplyTheme_Other_ArisExpressExecute);
    on(actConfigProcess_ObjectColor, &TfrmMethodObject::actConfigProcess_ObjectColorExecute);
    on(actConfigProcess_BorderColor, &TfrmMethodObject::actConfigProcess_BorderColorExecute);
    on(actConfigDimensions_ObjectColor, &TfrmMethodObject::actConfigDimensions_ObjectColorExecute);
    on(actConfigDimensions_BorderColor, &TfrmMethodObject::actConfigDimensions_BorderColorExecute);
    on(actApplyTheme_TwoColors, &TfrmMethodObject::actApplyTheme_TwoColorsExecute);
    on(actSyncronize_AllModels, &TfrmMethodObject::actSyncronize_AllModelsExecute);
}

void TfrmMethodObject::FBuildWindow()
{
    // The layouts have no margins or spacing, so the bar reaches the window's edges and the body
    // takes all the height below it.
    resize(734, 531);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The top bar: five menu panels placed by the side menu, the underline and two images.
    pnlMenu = new QFrame(this);
    pnlMenu->setObjectName(QStringLiteral("pnlMenu"));
    pnlMenu->setFixedHeight(33);
    pnlMenu->setAutoFillBackground(true);
    kfgPaintBackground(pnlMenu, palette().color(QPalette::Inactive, QPalette::Highlight).lighter(170));
    // Read back after the bar has been painted, so that the five panels get the bar's colour as
    // their own background and blend into it.
    const QColor barColor = pnlMenu->palette().color(QPalette::Window);
    const QColor hotLight(0, 102, 204);
    const char* const panelNames[5] = {"pnlMenu_01", "pnlMenu_02", "pnlMenu_03", "pnlMenu_04", "pnlMenu_05"};
    for (int i = 0; i < 5; ++i) {
        auto* panel = new QLabel(pnlMenu);
        panel->setObjectName(QLatin1String(panelNames[i]));
        panel->setTextFormat(Qt::PlainText);
        panel->setAlignment(Qt::AlignCenter);
        // Wide enough for the page captions the side menu puts on them.
        constexpr int widths[5] = {110, 90, 130, 170, 110};
        // All five panels start on the same spot, one over the other. They are spread out only
        // when the side menu is built at the end of FormCreate.
        panel->setGeometry(4, 3, widths[i], 24);
        QFont font = panel->font();
        font.setBold(true);
        panel->setFont(font);
        // The first panel is designed in the selected look, the others in the normal one.
        kfgPaintBackground(panel, barColor);
        kfgPaintBackground(panel, i == 0 ? hotLight : palette().color(QPalette::WindowText), QPalette::WindowText);
        // A QLabel has no clicked signal, so clicks on the panels and on the two images are caught
        // in eventFilter.
        panel->installEventFilter(this);
        panel->setCursor(Qt::PointingHandCursor);
        // The array serves this loop, and the five named members set below it point at the same
        // labels, so neither owns anything; the bar does.
        pnlMenuPanels[size_t(i)] = panel;
    }
    pnlMenu_01 = pnlMenuPanels[0];
    pnlMenu_02 = pnlMenuPanels[1];
    pnlMenu_03 = pnlMenuPanels[2];
    pnlMenu_04 = pnlMenuPanels[3];
    pnlMenu_05 = pnlMenuPanels[4];
    pnlMenu_Underline = new QFrame(pnlMenu);
    pnlMenu_Underline->setObjectName(QStringLiteral("pnlMenu_Underline"));
    pnlMenu_Underline->setGeometry(4, 27, 99, 6);
    pnlMenu_Underline->setAutoFillBackground(true);
    kfgPaintBackground(pnlMenu_Underline, hotLight);
    pnlMenu_Underline->installEventFilter(this);
    imgHelp = new QLabel(pnlMenu);
    imgHelp->setObjectName(QStringLiteral("imgHelp"));
    imgHelp->setPixmap(methodBarPicture(false));
    imgHelp->installEventFilter(this);
    imgClose = new QLabel(pnlMenu);
    imgClose->setObjectName(QStringLiteral("imgClose"));
    imgClose->setPixmap(methodBarPicture(true));
    imgClose->installEventFilter(this);
    // The bar itself is watched for its resize, which places the two images. It is watched only
    // now because eventFilter uses both images without a test, and they must exist before the
    // first resize arrives.
    pnlMenu->installEventFilter(this);
    outer->addWidget(pnlMenu);

    pnlBody = new QWidget(this);
    pnlBody->setObjectName(QStringLiteral("pnlBody"));
    auto* body = new QVBoxLayout(pnlBody);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    // The stack is made before the pages, since each page builder takes it as the parent of its
    // page.
    pagMenu = new QStackedWidget(pnlBody);
    pagMenu->setObjectName(QStringLiteral("pagMenu"));
    tabMethodology = FBuildMethodologyPage();
    tabObjects = FBuildObjectsPage();
    tabColorTheme_Predefined = FBuildThemesPage();
    tabColorTheme_TwoColors = FBuildTwoColorsPage();
    tabSynchronize = FBuildSynchronizePage();
    // The order here is the order of the pages in the stack. It runs in step with the panels 01 to
    // 05 and their widths above: the fourth, 170 pixels wide, goes with "Temas de dos colores".
    // Moving a page means moving its panel and width too.
    for (QWidget* page : {tabMethodology, tabObjects, tabColorTheme_Predefined, tabColorTheme_TwoColors, tabSynchronize})
        pagMenu->addWidget(page);
    body->addWidget(pagMenu, 1);
    staMessage = new QStatusBar(pnlBody);
    staMessage->setObjectName(QStringLiteral("staMessage"));
    staMessage->setSizeGripEnabled(false);
    // The two labels have no object name and no member, so they can be reached only as children of
    // the status bar, which is what Progress gets in FormCreate. Their order in the bar is what
    // tells them apart.
    auto* panel0 = new QLabel(staMessage);
    panel0->setTextFormat(Qt::PlainText);
    panel0->setFixedWidth(300);
    auto* panel1 = new QLabel(staMessage);
    panel1->setTextFormat(Qt::PlainText);
    panel1->setFixedWidth(120);
    panel1->setAlignment(Qt::AlignCenter);
    staMessage->addWidget(panel0);
    staMessage->addWidget(panel1);
    body->addWidget(staMessage);
    // The progress bar is in no layout and starts hidden, so it takes no room from the pages and
    // nothing here gives it a place. FormCreate hands it to Progress together with the status bar.
    proExecution = new QProgressBar(pnlBody);
    proExecution->setObjectName(QStringLiteral("proExecution"));
    proExecution->setVisible(false);
    outer->addWidget(pnlBody, 1);

    dlgSaveSystem = methodFileDialog(this, "dlgSaveSystem", true);
    dlgOpenSystem = methodFileDialog(this, "dlgOpenSystem", false);
    dlgSaveObjType = methodFileDialog(this, "dlgSaveObjType", true);
    dlgOpenObjType = methodFileDialog(this, "dlgOpenObjType", false);
    dlgSaveNames = methodFileDialog(this, "dlgSaveNames", true);
    dlgOpenNames = methodFileDialog(this, "dlgOpenNames", false);
}

// Four groups, each a label over two buttons. Of the four recovery actions only the Spanish one
// has a button, in line with FSetTexts, which hides the other three.
QWidget* TfrmMethodObject::FBuildMethodologyPage()
{
    auto* page = new QWidget(pagMenu);
    page->setObjectName(QStringLiteral("tabMethodology"));
    auto* layout = new QVBoxLayout(page);
    lblMenuMethod_10 = methodGroupLabel(page, "lblMenuMethod_10");
    lblMenuMethod_20 = methodGroupLabel(page, "lblMenuMethod_20");
    lblMenuMethod_30 = methodGroupLabel(page, "lblMenuMethod_30");
    lblMenuMethod_40 = methodGroupLabel(page, "lblMenuMethod_40");
    btnMethodSystem_Recover = methodButton(page, "btnMethodSystem_Recover", actMethodSystem_RecoverSPA);
    SpeedButton81 = methodButton(page, "SpeedButton81", actMethodSystem_Customize);
    btnBackupSystem_Create = methodButton(page, "btnBackupSystem_Create", actBackupSystem_Create);
    btnBackupSystem_Restore = methodButton(page, "btnBackupSystem_Restore", actBackupSystem_Restore);
    btnBackupObjects_Create = methodButton(page, "btnBackupObjects_Create", actBackupObjects_Create);
    btnBackupObjects_Restore = methodButton(page, "btnBackupObjects_Restore", actBackupObjects_Restore);
    btnBackupNames_Create = methodButton(page, "btnBackupNames_Create", actBackupNames_Create);
    btnBackupNames_Restore = methodButton(page, "btnBackupNames_Restore", actBackupNames_Restore);
    layout->addWidget(methodGroup(page, lblMenuMethod_10, {btnMethodSystem_Recover, SpeedButton81}));
    layout->addWidget(methodGroup(page, lblMenuMethod_20, {btnBackupSystem_Create, btnBackupSystem_Restore}));
    layout->addWidget(methodGroup(page, lblMenuMethod_30, {btnBackupObjects_Create, btnBackupObjects_Restore}));
    layout->addWidget(methodGroup(page, lblMenuMethod_40, {btnBackupNames_Create, btnBackupNames_Restore}));
    layout->addStretch(1);
    return page;
}

// The page with the object tree and the four picture buttons above it. The tree is left empty
// here; its contents depend on the methodology, which is read at each showing.
QWidget* TfrmMethodObject::FBuildObjectsPage()
{
    auto* page = new QWidget(pagMenu);
    page->setObjectName(QStringLiteral("tabObjects"));
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout();
    lblObjTree_Title = methodGroupLabel(page, "lblObjTree_Title");
    top->addWidget(lblObjTree_Title, 1);
    btnObjTree_SaveMethodology = methodButton(page, "btnObjTree_SaveMethodology", actObjects_Methodology_Save, 64);
    btnObjTree_EditCharacteristics = methodButton(page, "btnObjTree_EditCharacteristics", actObjects_Charactheristics_Edit, 64);
    btnObjTree_PropertyEdit = methodButton(page, "btnObjTree_PropertyEdit", actObjects_CustomProperty_Edit, 64);
    btnObjTree_PropertyDelete = methodButton(page, "btnObjTree_PropertyDelete", actObjects_CustomProperty_Delete, 64);
    // The counter picks the picture by place in the list: 0 the disk for saving, 1 the pencil for
    // the characteristics, 2 the pencil over a line for a property and 3 the cross for clearing. A
    // change of order here changes the pictures.
    int kind = 0;
    for (QToolButton* button : {btnObjTree_SaveMethodology, btnObjTree_EditCharacteristics, btnObjTree_PropertyEdit,
                                btnObjTree_PropertyDelete}) {
        // Pictures only: the captions stay the hints.
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setIcon(methodTreeButtonPicture(kind++));
        button->setIconSize(QSize(24, 24));
        // Lowers the minimum of 64 by 48 that methodButton set, which would leave wide gaps around
        // a 24 pixel picture.
        button->setMinimumSize(32, 32);
        top->addWidget(button);
    }
    layout->addLayout(top);
    treObject = new QTreeWidget(page);
    treObject->setObjectName(QStringLiteral("treObject"));
    treObject->setHeaderHidden(true);
    treObject->setColumnCount(1);
    // The indentation and the icon size are also read by the line delegate when it paints, so the
    // dotted lines follow a change of either.
    treObject->setIndentation(35);
    treObject->setIconSize(QSize(32, 24));
    treObject->setRootIsDecorated(true);
    // Lets Qt measure one row and use that height for all of them, which speeds up a long tree. It
    // holds only while all nodes are equally high.
    treObject->setUniformRowHeights(true);
    // A view does not take ownership of its delegate; it is deleted with the tree because the tree
    // is passed as its parent.
    treObject->setItemDelegate(new methodTreeLineDelegate(this, treObject));
    // The signal also comes when nodes are added or removed by code, and with a null current item
    // when the tree is emptied, so treObjectChange can be handed null.
    connect(treObject, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* pCurrent) { treObjectChange(pCurrent); });
    connect(treObject, &QTreeWidget::itemDoubleClicked, this, [this] { treObjectDblClick(); });
    layout->addWidget(treObject, 1);
    return page;
}

// Seven themes in three groups. Each button only triggers its action, so what a theme does is
// decided in the action's handler.
QWidget* TfrmMethodObject::FBuildThemesPage()
{
    auto* page = new QWidget(pagMenu);
    page->setObjectName(QStringLiteral("tabColorTheme_Predefined"));
    auto* layout = new QVBoxLayout(page);
    lblMenuTheme_10 = methodGroupLabel(page, "lblMenuTheme_10");
    lblMenuTheme_20 = methodGroupLabel(page, "lblMenuTheme_20");
    lblMenuTheme_30 = methodGroupLabel(page, "lblMenuTheme_30");
    btnTheme_VimoLegacy = methodButton(page, "btnTheme_VimoLegacy", actApplyTheme_Vimo_Legacy);
    btnTheme_VimoNeo = methodButton(page, "btnTheme_VimoNeo", actApplyTheme_Vimo_Neo);
    btnTheme_OnlyWhite = methodButton(page, "btnTheme_OnlyWhite", actApplyTheme_Mono_White);
    btnTheme_OnlyBlue = methodButton(page, "btnTheme_OnlyBlue", actApplyTheme_Mono_Blue);
    btnTheme_OnlyGold = methodButton(page, "btnTheme_OnlyGold", actApplyTheme_Mono_Gold);
    btnTheme_Bizagi = methodButton(page, "btnTheme_Bizagi", actApplyTheme_Other_Bizagi);
    btnTheme_ArisExpress = methodButton(page, "btnTheme_ArisExpress", actApplyTheme_Other_ArisExpress);
    layout->addWidget(methodGroup(page, lblMenuTheme_10, {btnTheme_VimoLegacy, btnTheme_VimoNeo}));
    layout->addWidget(methodGroup(page, lblMenuTheme_20, {btnTheme_OnlyWhite, btnTheme_OnlyBlue, btnTheme_OnlyGold}));
    layout->addWidget(methodGroup(page, lblMenuTheme_30, {btnTheme_Bizagi, btnTheme_ArisExpress}));
    layout->addStretch(1);
    return page;
}

// Colours and effects for process objects and for those of the other dimensions are chosen in two
// groups of the same shape, with a sample shape for each. The captions of the second group are
// copied from the first in FSetTexts.
QWidget* TfrmMethodObject::FBuildTwoColorsPage()
{
    auto* page = new QWidget(pagMenu);
    page->setObjectName(QStringLiteral("tabColorTheme_TwoColors"));
    auto* layout = new QGridLayout(page);
    lblMenuTwoColors_10 = methodGroupLabel(page, "lblMenuTwoColors_10");
    lblMenuTwoColors_20 = methodGroupLabel(page, "lblMenuTwoColors_20");
    lblMenuTwoColors_30 = methodGroupLabel(page, "lblMenuTwoColors_30");
    btnProcess_ObjectColor = methodButton(page, "btnProcess_ObjectColor", actConfigProcess_ObjectColor);
    btnProcess_BorderColor = methodButton(page, "btnProcess_BorderColor", actConfigProcess_BorderColor);
    btnDimensions_ObjectColor = methodButton(page, "btnDimensions_ObjectColor", actConfigDimensions_ObjectColor);
    btnDimensions_BorderColor = methodButton(page, "btnDimensions_BorderColor", actConfigDimensions_BorderColor);
    SpeedButton2 = methodButton(page, "SpeedButton2", actApplyTheme_TwoColors);
    // The effect boxes start ticked and without text. Their state belongs to the window and
    // FormShow does not set it again, unlike the colours of the two samples.
    const auto check = [page](const char* pName) {
        auto* box = new QCheckBox(page);
        box->setObjectName(QLatin1String(pName));
        box->setChecked(true);
        return box;
    };
    ckbProcess_3D = check("ckbProcess_3D");
    ckbProcess_Shadow = check("ckbProcess_Shadow");
    ckbDimensions_3D = check("ckbDimensions_3D");
    ckbDimensions_Shadow = check("ckbDimensions_Shadow");
    // methodGroup sets its controls side by side, so two boxes that should stand one above the
    // other are wrapped in a widget that counts as a single control.
    const auto boxes = [page](QCheckBox* pFirst, QCheckBox* pSecond) {
        auto* column = new QWidget(page);
        auto* inner = new QVBoxLayout(column);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->addWidget(pFirst);
        inner->addWidget(pSecond);
        return column;
    };
    layout->addWidget(methodGroup(page, lblMenuTwoColors_10, {btnProcess_ObjectColor, btnProcess_BorderColor,
                                                              boxes(ckbProcess_3D, ckbProcess_Shadow)}),
                      0, 0);
    layout->addWidget(methodGroup(page, lblMenuTwoColors_20, {btnDimensions_ObjectColor, btnDimensions_BorderColor,
                                                              boxes(ckbDimensions_3D, ckbDimensions_Shadow)}),
                      1, 0);
    layout->addWidget(methodGroup(page, lblMenuTwoColors_30, {SpeedButton2}), 2, 0);
    lblPreviewProcess = methodGroupLabel(page, "lblPreviewProcess");
    lblPreviewDimensions = methodGroupLabel(page, "lblPreviewDimensions");
    shpProcess = new kSampleShape(page);
    shpProcess->setObjectName(QStringLiteral("shpProcess"));
    shpDimensions = new kSampleShape(page);
    shpDimensions->setObjectName(QStringLiteral("shpDimensions"));
    auto* previews = new QVBoxLayout();
    previews->addWidget(lblPreviewProcess);
    previews->addWidget(shpProcess);
    previews->addSpacing(12);
    previews->addWidget(lblPreviewDimensions);
    previews->addWidget(shpDimensions);
    previews->addStretch(1);
    // The samples fill the second column beside all three groups, rows 0 to 2. Row 3 is empty and
    // takes the spare height, which keeps the groups at the top.
    layout->addLayout(previews, 0, 1, 3, 1);
    layout->setRowStretch(3, 1);
    return page;
}

// The page has one group with one button, whose action's handler applies the methodology's colours
// to the models.
QWidget* TfrmMethodObject::FBuildSynchronizePage()
{
    auto* page = new QWidget(pagMenu);
    page->setObjectName(QStringLiteral("tabSynchronize"));
    auto* layout = new QVBoxLayout(page);
    lblMenuSynchronize_10 = methodGroupLabel(page, "lblMenuSynchronize_10");
    SpeedButton8 = methodButton(page, "SpeedButton8", actSyncronize_AllModels);
    layout->addWidget(methodGroup(page, lblMenuSynchronize_10, {SpeedButton8}));
    layout->addStretch(1);
    return page;
}

// Does the setup that is needed once for the window's life. What depends on the repository's
// contents waits for FormShow.
void TfrmMethodObject::FormCreate()
{
    for (QFileDialog* dialog : {dlgSaveSystem, dlgOpenSystem, dlgSaveObjType, dlgOpenObjType, dlgSaveNames, dlgOpenNames})
        kfgDialogNoResize(dialog);
    // The texts are set before the side menu is built at the end, so that the pages already have
    // the window titles the menu shows on its panels.
    FSetTexts();
    ImgCharacteristics = 1;
    ImgTextProperties = 2;
    ImgNumericProperties = 3;
    ImgWidth = 4;
    ImgHeight = 5;
    ImgColor = 6;
    ImgBorderColor = 7;
    ImgOn = 8;
    ImgOff = 9;
    ImgVisio = 10;
    IconFirstIndex = 24;
    // No node pictures exist yet, so the first showing has to draw them. After that
    // actCloseExecute sets the flag anew at each closing.
    IconsRenderPending = true;
    SepCombo = QStringLiteral(" / ");
    SepList = QStringLiteral(";");
    SepValue = QStringLiteral(": ");
    // The two parts are joined without a separator, so the program folder has to end in a slash.
    // The folder that comes back is tested for one, because file names are appended to it in the
    // same way.
    const QString program = kfgProgramFolder();
    MethodFolder = kfgEnsureFolder(program + QStringLiteral("Method/"), program);
    if (!MethodFolder.endsWith(u'/'))
        MethodFolder += u'/';
    for (QFileDialog* dialog : {dlgSaveSystem, dlgOpenSystem, dlgSaveObjType, dlgOpenObjType, dlgSaveNames, dlgOpenNames})
        dialog->setDirectory(MethodFolder);
    // The suffix is added when a name is typed without one, so "plan" in the methodology dialog
    // becomes "plan.vms". The same three suffixes stand in the filter table of FSetTexts; a change
    // to one place needs the other.
    dlgSaveObjType->setDefaultSuffix(QStringLiteral("vmo"));
    dlgOpenObjType->setDefaultSuffix(QStringLiteral("vmo"));
    dlgSaveSystem->setDefaultSuffix(QStringLiteral("vms"));
    dlgOpenSystem->setDefaultSuffix(QStringLiteral("vms"));
    dlgSaveNames->setDefaultSuffix(QStringLiteral("vmn"));
    dlgOpenNames->setDefaultSuffix(QStringLiteral("vmn"));
    // The pointers lead to objects of the main services and are borrowed. Without a main window
    // both helpers stay unconnected. FormShow repeats the two calls at each showing.
    if (kClassMainServices* services = FMainServices()) {
        FileImport.cSetQueries(&services->qryMethod, &services->qryPrintAux, &services->Methodology);
        VimoDatabase.cSetConnection(services->pConnection, &services->qryMethod);
    }
    Progress.cSetControls(staMessage, proExecution);
    FSetIconTypeOrder();
    // The delegate compares the width of the first design picture with the tree's icon size, so
    // imgTreeAux has to hold pictures at their design size. imgTree begins with the same pictures.
    imgTreeAux = FDesignPictures();
    imgTree = imgTreeAux;
    // The menu needs the stack, the underline and the panels before it can be built, so the
    // assignment comes first. The panels go in the order of the pages in the stack.
    Menu.cAssign(pagMenu, pnlMenu_Underline, pnlMenu_01, pnlMenu_02, pnlMenu_03, pnlMenu_04, pnlMenu_05);
    Menu.cBuild();
}

// Puts the display language into the window in one pass. Several texts are made from others set
// earlier in the method, so lines cannot be moved freely. Buttons need no lines of their own,
// since they follow their actions.
void TfrmMethodObject::FSetTexts()
{
    setWindowTitle(kfgSpacedTitle(QStringLiteral("Cambiar metodología del sistema"), true));
    const struct
    {
        QFileDialog* dialog;
        const char* title;
        const char* extension;
    } dialogs[] = {
        {dlgSaveSystem, "Backup de metodología", "vms"}, {dlgOpenSystem, "Backup de metodología", "vms"},
        {dlgSaveObjType, "Backup de objetos", "vmo"},    {dlgOpenObjType, "Backup de objetos", "vmo"},
        {dlgSaveNames, "Backup de nombres", "vmn"},      {dlgOpenNames, "Backup de nombres", "vmn"},
    };
    for (const auto& row : dialogs) {
        // The titles hold accented letters and are read as UTF-8; the extensions are plain ASCII,
        // for which Latin-1 is enough. For the last row the filter becomes "Backup de nombres
        // (*.vmn)".
        const QString title = QString::fromUtf8(row.title);
        row.dialog->setWindowTitle(kfgSpacedTitle(title, true));
        // The filter as the platform's dialog takes it: the description, then the pattern.
        row.dialog->setNameFilter(title + QStringLiteral(" (*.") + QLatin1String(row.extension) + u')');
    }
    actClose->setToolTip(QStringLiteral("Cerrar"));
    actHelp->setToolTip(QStringLiteral("Ayuda"));
    actObjects_Methodology_Save->setToolTip(QStringLiteral("Guardar cambios en objetos"));

    tabMethodology->setWindowTitle(QStringLiteral("Metodología"));
    tabObjects->setWindowTitle(QStringLiteral("Objetos"));
    tabColorTheme_Predefined->setWindowTitle(QStringLiteral("Temas de color"));
    tabColorTheme_TwoColors->setWindowTitle(QStringLiteral("Temas de dos colores"));
    tabSynchronize->setWindowTitle(QStringLiteral("Sincronizar"));
    lblMenuMethod_10->setText(QStringLiteral("Metodología del sistema"));
    // The break at the end stays in the action's text and is dropped by methodButtonText on the
    // way to the button.
    actMethodSystem_Customize->setText(QStringLiteral("Personalizar\r\n"));
    lblMenuMethod_20->setText(QStringLiteral("Backup de metodología"));
    lblMenuMethod_30->setText(QStringLiteral("Backup de objetos"));
    lblMenuMethod_40->setText(QStringLiteral("Backup de nombres"));
    for (QAction* action : {actBackupSystem_Create, actBackupObjects_Create, actBackupNames_Create})
        action->setText(QStringLiteral("Crear\r\n"));
    for (QAction* action : {actBackupSystem_Restore, actBackupObjects_Restore, actBackupNames_Restore})
        action->setText(QStringLiteral("Restaurar\r\n"));
    lblObjTree_Title->setText(QStringLiteral("Lista de dimensiones y objetos disponibles"));
    actObjects_Charactheristics_Edit->setText(QStringLiteral("Editar características"));
    actObjects_CustomProperty_Edit->setText(QStringLiteral("Editar propiedad"));
    actObjects_CustomProperty_Delete->setText(QStringLiteral("Borrar propiedad"));
    lblMenuTheme_10->setText(QStringLiteral("Estándar VIMO"));
    actApplyTheme_Vimo_Legacy->setText(QStringLiteral("VIMO Legacy\r\n"));
    actApplyTheme_Vimo_Neo->setText(QStringLiteral("VIMO Neo\r\n"));
    lblMenuTheme_20->setText(QStringLiteral("Monocroma"));
    actApplyTheme_Mono_White->setText(QStringLiteral("Blanco\r\n"));
    actApplyTheme_Mono_Blue->setText(QStringLiteral("Azul\r\n"));
    actApplyTheme_Mono_Gold->setText(QStringLiteral("Dorado\r\n"));
    lblMenuTheme_30->setText(QStringLiteral("Otras herramientas"));
    actApplyTheme_Other_Bizagi->setText(QStringLiteral("Bizagi\r\n"));
    actApplyTheme_Other_ArisExpress->setText(QStringLiteral("Aris Express\r\n"));
    lblMenuTwoColors_10->setText(QStringLiteral("Configurar objetos de la dimensión procesos"));
    actConfigProcess_ObjectColor->setText(QStringLiteral("Color de\r\nrelleno"));
    actConfigProcess_BorderColor->setText(QStringLiteral("Color del\r\nborde"));
    ckbProcess_3D->setText(QStringLiteral("Efecto 3D"));
    ckbProcess_Shadow->setText(QStringLiteral("Efecto Sombra"));
    lblMenuTwoColors_20->setText(QStringLiteral("Configurar objetos de las otras dimensiones"));
    lblMenuTwoColors_30->setText(QStringLiteral("Configuración actual"));
    actApplyTheme_TwoColors->setText(QStringLiteral("Aplicar tema\r\n"));
    lblPreviewProcess->setText(QStringLiteral("Preview de la dimensíon procesos"));
    lblPreviewDimensions->setText(QStringLiteral("Preview de las otras dimensiones"));
    lblMenuSynchronize_10->setText(QStringLiteral("Actualizar modelos"));
    actSyncronize_AllModels->setText(QStringLiteral("Aplicar tema\r\n"));

    // Only the Spanish recovery is offered; the other three stay available to the code.
    actMethodSystem_RecoverENG->setText(QStringLiteral("Recuperar\r\n(Ingles)"));
    actMethodSystem_RecoverPTB->setText(QStringLiteral("Recuperar\r\n(Portugués)"));
    actMethodSystem_RecoverSPA->setText(QStringLiteral("Recuperar\r\n(Español)"));
    actMethodSystem_RecoverCZH->setText(QStringLiteral("Recuperar\r\n(Checo)"));
    actMethodSystem_RecoverENG->setVisible(false);
    actMethodSystem_RecoverPTB->setVisible(false);
    actMethodSystem_RecoverCZH->setVisible(false);
    actMethodSystem_RecoverSPA->setVisible(true);

    TextRecoverRun = QStringLiteral("Recuperando metodología estándar del sistema");
    TextRecoverDone = QStringLiteral("Metodología estándar del sistema \r\n\r\n recuperada con éxito");
    TextRecoverFailed = QStringLiteral("Metodología estándar del sistema \r\n\r\n no pudo ser recuperada");
    TextSystemCreateRun = QStringLiteral("Creando backup de metodología");
    TextSystemCreateDone = QStringLiteral("Backup de metodología \r\n\r\n creado con éxito");
    TextSystemRestoreRun = QStringLiteral("Restaurando backup de metodología");
    TextSystemRestoreDone = QStringLiteral("Backup de metodología \r\n\r\n restaurado con éxito");
    TextObjectsCreateRun = QStringLiteral("Creando backup de objetos");
    TextObjectsCreateDone = QStringLiteral("Backup de objetos \r\n\r\n creado con éxito");
    TextObjectsRestoreRun = QStringLiteral("Restaurando backup de objetos");
    TextObjectsRestoreDone = QStringLiteral("Backup de objetos \r\n\r\n restaurado con éxito");
    TextNamesCreateRun = QStringLiteral("Creando backup de nombres");
    TextNamesCreateDone = QStringLiteral("Backup de nombres \r\n\r\n creado con éxito");
    TextNamesRestoreRun = QStringLiteral("Restaurando backup de nombres");
    TextNamesRestoreDone = QStringLiteral("Backup de nombrees \r\n\r\n restaurado con éxito");

    // These buttons show a picture and no caption, so the hint is the only place where their text
    // can be read. The loop has to follow the setText calls that supply it.
    for (QAction* action : {actObjects_Charactheristics_Edit, actObjects_CustomProperty_Edit, actObjects_CustomProperty_Delete})
        action->setToolTip(action->text());

    TextCharacteristics = QStringLiteral("Características");
    TextTextProperties = QStringLiteral("Propiedades Texto");
    TextNumericProperties = QStringLiteral("Propiedades Numéricas");
    TextWidth = QStringLiteral("Longitud");
    TextHeight = QStringLiteral("Altura");
    TextObjectColor = QStringLiteral("Color del objeto");
    TextObjectColorHead = TextObjectColor + QStringLiteral(" - Cabeza");
    TextObjectColorBody = TextObjectColor + QStringLiteral(" - Cuerpo");
    TextBorderColor = QStringLiteral("Color del borde");
    TextObjectName = QStringLiteral("Nombre del objeto");
    TextNameUnique = QStringLiteral("Garantizar nombre único");
    TextNameAutobreak = QStringLiteral("Romper línea automáticamente");
    TextShadow = QStringLiteral("Efecto sombra");
    Text3D = QStringLiteral("Efecto 3D");
    TextTabExecution = QStringLiteral("Mostrar guía ejecución");
    TextTabTimes = QStringLiteral("Mostrar guía tiempos");
    TextTabCosts = QStringLiteral("Mostrar guía costos");
    TextTabLinks = QStringLiteral("Mostrar guía enlaces");
    TextVisioStencil = QStringLiteral("Stencil Visio");
    TextVisioAlternative = QStringLiteral("Stencil alternativo");
    TextUndefined = QStringLiteral("NO DEFINIDA");
    TextTreeWrite = QStringLiteral("Escrevendo datos el árbol de objetos");
    TextObjRead = QStringLiteral("Leyendo datos de objetos");
    TextObjWrite = QStringLiteral("Escribiendo datos de objetos");
    TextObjRename = QStringLiteral("Actualizando nombres de objeto");
    TextObjIcons = QStringLiteral("Actualizando imágenes de objetos");

    TextThemeRun = QStringLiteral("Aplicando tema de color");
    // The progress texts take the theme names from the action captions, so the captions must have
    // been set above. A theme renamed there is renamed here as well.
    TextThemeLegacy = TextThemeRun + u' ' + actApplyTheme_Vimo_Legacy->text();
    TextThemeNeo = TextThemeRun + u' ' + actApplyTheme_Vimo_Neo->text();
    TextThemeBizagi = TextThemeRun + u' ' + actApplyTheme_Other_Bizagi->text();
    TextThemeArisExpress = TextThemeRun + u' ' + actApplyTheme_Other_ArisExpress->text();
    TextThemeCustom = TextThemeRun + QStringLiteral(" personalizado");
    TextThemeDone = QStringLiteral("Objetos de todos los proyectos han sido actualizados \r\n\r\n de acuerdo con los "
                                   "estándares del tema de color");
    // The %1 is the place for a theme's name, to be filled through QString::arg. The text after it
    // needs no such place, because the theme applied after a recovery is fixed and its name is put
    // in right here.
    TextThemeFailed = QStringLiteral("El tema de color %1 \r\n\r\n no pudo ser aplicado");
    TextRecoverThemeFailed = QStringLiteral("Metodología estándar del sistema \r\n\r\n recuperada, pero el tema de color ")
                             + FThemeName(actApplyTheme_Vimo_Neo) + QStringLiteral(" no pudo ser aplicado");

    // The second group of the two colour page repeats the wording of the first, so a caption is
    // changed in one place. The copies must come after the process captions are set.
    actConfigDimensions_ObjectColor->setText(actConfigProcess_ObjectColor->text());
    actConfigDimensions_BorderColor->setText(actConfigProcess_BorderColor->text());
    ckbDimensions_3D->setText(ckbProcess_3D->text());
    ckbDimensions_Shadow->setText(ckbProcess_Shadow->text());

    TextSyncRun = QStringLiteral("Sincronizando colores de los objetos en los modelos");
    TextSyncDone = QStringLiteral("Colores de los objetos en los modelos \r\n\r\n sincronizadas con la metodología");
    TextCustomizeDone = QStringLiteral("La metodología personalizada \r\n\r\n está lista para usar");
}

// Fills the order in which object types are taken for the icons: position 0 holds type code 82,
// position 4 holds 109, and so on. It touches no repository and returns true in every case.
bool TfrmMethodObject::FSetIconTypeOrder()
{
    // The number of codes stands in the array's size, in the loop and in IconTypeCount, and the
    // three must change together. A size larger than the list would pad it with zeros without a
    // warning, while a smaller one does not compile.
    static constexpr int codes[178] = {
        82,  83,  84,  85,  109, 93,  94,  97,  95,  96,  98,  99,  86,  87,  88,  89,  145, 147, 239, 240,
        243, 244, 146, 148, 241, 242, 245, 246, 5,   10,  7,   231, 232, 233, 190, 191, 192, 193, 194, 195,
        196, 197, 130, 131, 132, 133, 134, 135, 234, 235, 150, 151, 152, 153, 154, 155, 156, 160, 161, 162,
        166, 205, 168, 206, 207, 167, 164, 163, 165, 170, 171, 214, 172, 176, 208, 215, 178, 179, 209, 210,
        177, 216, 174, 173, 175, 180, 181, 182, 186, 211, 188, 212, 213, 187, 184, 183, 185, 189, 140, 143,
        144, 142, 141, 80,  11,  16,  17,  13,  237, 14,  238, 15,  90,  91,  92,  20,  21,  220, 23,  22,
        26,  24,  25,  30,  31,  32,  33,  35,  34,  36,  59,  58,  50,  56,  52,  57,  51,  53,  54,  55,
        120, 121, 122, 123, 124, 100, 102, 103, 104, 101, 27,  28,  29,  227, 40,  41,  200, 201, 202, 203,
        46,  47,  48,  12,  111, 110, 112, 236, 60,  61,  62,  63,  64,  65,  72,  73,  71,  70};
    // Clears the places beyond the last code, so a read past IconTypeCount but within the array
    // finds 0.
    IconTypeOrder.fill(0);
    for (int i = 0; i < 178; ++i)
        IconTypeOrder[size_t(i)] = codes[i];
    IconTypeCount = 178;
    return true;
}

// A spontaneous event comes from the window system, for instance when a minimised window is
// restored. It is left out because FormShow reads the methodology again and clears the change
// flags, which would throw away edits in progress.
void TfrmMethodObject::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    if (!pEvent->spontaneous()) {
        FormShow();
        // Activation is when the editor centres itself; some platforms activate it before it is
        // shown, or never, so it is centred once here too.
        FormActivate();
    }
}

// Starts each showing from the repository: edits left unsaved at the last closing are gone,
// nothing counts as changed and the save action is off.
void TfrmMethodObject::FormShow()
{
    kWaitCursor wait;
    // Draws the window at once, because the reading that follows keeps the event loop from
    // painting it.
    repaint();
    if (kClassMainServices* services = FMainServices()) {
        // The main window may have connected anew since the editor was made.
        FileImport.cSetQueries(&services->qryMethod, &services->qryPrintAux, &services->Methodology);
        VimoDatabase.cSetConnection(services->pConnection, &services->qryMethod);
    }
    FMethodologyRead();
    // Keeps the description as it was read beside the one that can be edited, so the two can be
    // compared later. It has to follow the reading, which also sets how many types there are.
    for (int i = 0; i < ObjTypeCount; ++i)
        ObjType[size_t(i)].DescriptionShown = ObjType[size_t(i)].Description;
    // The flags are cleared after the reading and not before, so that nothing done while loading
    // can leave one of them set.
    ObjNamesChanged = false;
    ThemeApplied = false;
    ObjTypesChanged = false;
    IconsChanged = false;
    actObjects_Methodology_Save->setEnabled(false);
    // True at the first showing, and afterwards only if the last closing left redrawn pictures
    // that were not saved. Otherwise the pictures in the tree still match the repository and the
    // slow drawing is spared.
    if (IconsRenderPending)
        FTreeIconsRender();
    // The samples return to these colours at every showing, so a pair chosen on the two colour
    // page does not carry over to the next one.
    shpProcess->SetBrushColor(kfgRGB(188, 211, 230));
    shpProcess->SetPenColor(kfgRGB(73, 135, 187));
    shpDimensions->SetBrushColor(kfgRGB(236, 214, 136));
    shpDimensions->SetPenColor(kfgRGB(128, 128, 0));
    Progress.cFinish();
    // The main window's waiting notice is taken down only now that the reading is over. An editor
    // without a main window has none.
    if (pMain)
        pMain->cMethodWaitShow(false);
    // The editor opens on the second page each time, whichever page was in view when it was
    // closed.
    Menu.cSelect(pnlMenu_02);
}

// The same event tells of gaining and of losing activation, so the window's state is tested.
// Centring happens at each return to the window, also after one of its dialogs has been closed.
void TfrmMethodObject::changeEvent(QEvent* pEvent)
{
    QDialog::changeEvent(pEvent);
    if (pEvent->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

// Without a main window there is nothing to centre on, and the window stays where the platform put
// it.
void TfrmMethodObject::FormActivate()
{
    if (pMain)
        kfgCenterForm(this, pMain->cWidget());
}

// Serves the widgets of the top bar, which are plain labels and frames without click signals. A
// handled click returns true and goes no further; everything else, the resize included, is passed
// on to QDialog.
bool TfrmMethodObject::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // With the bar at the starting width of 734, the close picture lies from 704 to 728 and the
    // help picture from 676 to 700, which leaves 6 pixels to the edge and 4 between the two.
    if (pEvent->type() == QEvent::Resize && pWatched == pnlMenu) {
        // The two images keep to the bar's right edge.
        imgClose->setGeometry(pnlMenu->width() - 30, 4, 24, 24);
        imgHelp->setGeometry(pnlMenu->width() - 58, 4, 24, 24);
    }
    // The type is tested before the cast, since only then is the event known to be a QMouseEvent.
    // Acting on the release of the left button leaves presses and the other buttons without
    // effect.
    if (pEvent->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton) {
        if (pWatched == pnlMenu_01 || pWatched == pnlMenu_Underline) {
            pnlMenu_01Click();
            return true;
        }
        if (pWatched == pnlMenu_02) {
            pnlMenu_02Click();
            return true;
        }
        if (pWatched == pnlMenu_03) {
            pnlMenu_03Click();
            return true;
        }
        if (pWatched == pnlMenu_04) {
            pnlMenu_04Click();
            return true;
        }
        if (pWatched == pnlMenu_05) {
            pnlMenu_05Click();
            return true;
        }
        // The pictures call the handlers directly and not through the actions, so a disabled
        // action would not stop them.
        if (pWatched == imgHelp) {
            actHelpExecute();
            return true;
        }
        if (pWatched == imgClose) {
            actCloseExecute();
            return true;
        }
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void TfrmMethodObject::pnlMenu_01Click()
{
    Menu.cSelect(pnlMenu_01);
}

void TfrmMethodObject::pnlMenu_02Click()
{
    Menu.cSelect(pnlMenu_02);
}

void TfrmMethodObject::pnlMenu_03Click()
{
    Menu.cSelect(pnlMenu_03);
}

void TfrmMethodObject::pnlMenu_04Click()
{
    Menu.cSelect(pnlMenu_04);
}

void TfrmMethodObject::pnlMenu_05Click()
{
    Menu.cSelect(pnlMenu_05);
}

void TfrmMethodObject::actHelpExecute()
{
    kfgShowHelpTopic(120);
}

// The single way out of the window: the action, the close picture and reject all end here. Nothing
// is saved and no question is asked about changes.
void TfrmMethodObject::actCloseExecute()
{
    // Pictures redrawn for edits that were not saved are drawn again from the repository at the
    // next showing.
    IconsRenderPending = IconsChanged;
    // Cleared after its value has been handed to IconsRenderPending above; the other way round the
    // next showing would never redraw the pictures.
    IconsChanged = false;
    Progress.cFinish();
    // Calls the base class by name. A plain reject() would reach the override below, which calls
    // this method again without end.
    QDialog::reject();
}

// QDialog calls this for the Escape key and for a request to close the window, so those get the
// same cleaning up as the close action.
void TfrmMethodObject::reject()
{
    actCloseExecute();
}

// Places a picture in a cell of fixed size without scaling it. A larger picture is cut evenly on
// both sides, a smaller one is centred, and pShift moves it sideways within the cell. An empty
// picture gives a fully transparent cell, because no row is copied.
QImage TfrmMethodObject::FFitBitmap(int pWidth, const QImage& pSource, int pHeight, int pShift)
{
    QImage cell(pWidth, pHeight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the parts the picture does not cover have to be made
    // transparent.
    cell.fill(0);
    // Both images need the same format of 32 bits a pixel, as the rows below are copied as QRgb
    // values without conversion.
    const QImage source = pSource.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = std::min(pWidth, source.width());
    const int h = std::min(pHeight, source.height());
    // A source of 48 by 48 for a cell of 32 by 24 is read from (8, 12), its middle part. For a
    // source that fits, both offsets are 0.
    const int sourceX = (source.width() - w) / 2;
    const int sourceY = (source.height() - h) / 2;
    const int targetY = (pHeight - h) / 2;
    // The shift is limited so that the picture stays wholly inside the cell, and the copy below
    // relies on this to keep within the row. A 16 pixel picture in a 32 pixel cell starts at 8; a
    // shift of 20 is held at 16 and one of -10 at 0.
    const int targetX = std::max(0, std::min(pWidth - w, pShift + (pWidth - w) / 2));
    for (int row = 0; row < h; ++row) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(sourceY + row)) + sourceX;
        auto* to = reinterpret_cast<QRgb*>(cell.scanLine(targetY + row)) + targetX;
        std::copy(from, from + w, to);
    }
    return cell;
}
