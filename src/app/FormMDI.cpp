/*
 * Builds the main window in code and routes its commands and keys. The widgets come first, then
 * one action for each entry of a table, then the ribbon, whose buttons and check boxes only mirror
 * those actions; texts, tags and handlers are attached afterwards by looking things up by name.
 * The maps of actions, sidebar buttons and group labels are therefore the shared state, and a name
 * must be spelled the same wherever it is used. Services carries the state other modules read, and
 * its address is published before anything is built. A short timer waits until the window can draw
 * and then hands over to the start-up run once, while an application-wide event filter handles
 * zoom keys, Tab and lost activation.
 */
#include "app/FormMDI.h"
#include "app/kClassWritersWaitPing.h"

#include "core/FormWriterWait.h"
#include "app/kfgAppSkin.h"
#include "util/kfgVersion.h"

#include "account/kfgAdminWindows.h"
#include "app/FormAbout.h"
#include "app/kMainActions.h"
#include "app/kfgRibbonPictures.h"
#include "diagram/kClassMiniObjects.h"
#include "diagram/kfgListPictures.h"
#include "editor/TfrmModel.h"
#include "platform/AdoConnection.h"
#include "util/kMessageWindows.h"
#include "util/kfgCursors.h"
#include "util/kfgIdentity.h"
#include "util/kfgMessages.h"
#include "util/kfgSystem.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QPainter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>
#include <exception>

// The destructor clears this only when it still points at the window being destroyed.
TfrmMDI* frmMDI = nullptr;

namespace {

// Indexed like kTabCaptions and the pages of pagSubmenu. The group and action tables count tabs
// from 1, so entry 0 here is their tab 1.
const char* const kTabNames[10] = {"pnlMenuTitle_01", "pnlMenuTitle_02", "pnlMenuTitle_03", "pnlMenuTitle_04",
                                   "pnlMenuTitle_05", "pnlMenuTitle_06", "pnlMenuTitle_07", "pnlMenuTitle_08",
                                   "pnlMenuTitle_09", "pnlMenuTitle_10"};
const char16_t* const kTabCaptions[10] = {u"Archivo", u"Editar", u"Formatear", u"Mirar", u"Analizar",
                                          u"Importar", u"Exportar", u"Seguridad", u"Interfaz", u"Soporte"};
// Shown with one decimal in the user's locale, so 25 reads "25.0" or "25,0".
constexpr double kZoomLevels[10] = {12.5, 25, 37.5, 50, 62.5, 75, 87.5, 100, 112.5, 125};

// Converted from UTF-8 because of its accented letters; tmrLoginTimer shows it when FormCreate
// left CreateOK false.
const QString kStartFailed = QString::fromUtf8(
    " EXCEPCIÓN DE WINDOWS \r\n \r\n VIMO no puede ser iniciado \r\n \r\n Favor verificar la configuración de su sistema ");

// True when the widget takes typed text, so that plain keys belong to it and not to the zoom.
bool isTextInput(const QWidget* pWidget)
{
    // With no focused control there is nothing to type into, so the key may go to the zoom.
    if (!pWidget)
        return false;
    // An editable combo box keeps the focus itself, as the focus proxy of its line edit, so it has
    // to be asked here; a plain list takes no typed text.
    if (const auto* combo = qobject_cast<const QComboBox*>(pWidget))
        return combo->isEditable();
    // QAbstractSpinBox also covers the date and time editors, which derive from it.
    return qobject_cast<const QLineEdit*>(pWidget) || qobject_cast<const QTextEdit*>(pWidget)
           || qobject_cast<const QPlainTextEdit*>(pWidget) || qobject_cast<const QAbstractSpinBox*>(pWidget);
}

// True when the window was opened over the main window: from it, from a window opened from it, or
// without an owner (the message and about boxes).
bool ownsWindow(const QWidget* pMain, const QWidget* pWindow)
{
    // This test comes first because a window without a parent would fall straight through the walk
    // below and count as foreign.
    if (!pWindow->parentWidget())
        return true;
    // The walk goes through every ancestor, so a dialog opened from a dialog of the main window
    // still counts.
    for (const QWidget* parent = pWindow->parentWidget(); parent; parent = parent->parentWidget())
        if (parent == pMain)
            return true;
    return false;
}

// The main window whose renewal the layer calls when a lost session comes back.
TfrmMDI*& mdiComeBackOwner()
{
    // Returned by reference, so the constructor can assign it and the destructor can compare it.
    // Remembering the owner lets a window that dies late leave alone a hook that a newer window
    // has set.
    static TfrmMDI* owner = nullptr;
    return owner;
}

}  // namespace

// The order of the calls matters. FBuildWindow creates pagSubmenu, which FBuildRibbon fills;
// FBuildActions fills mActions, from which the ribbon takes its actions; FBuildHaldMenu comes
// before FormCreate, which hides that menu. FormCreate and the connect calls look actions up by
// name and use the result without a null test, so they must come after all of that.
TfrmMDI::TfrmMDI(QWidget* pParent)
    : QMainWindow(pParent)
{
    setObjectName(QStringLiteral("frmMDI"));
    // These three calls publish addresses of members, not copies, so the destructor has to
    // withdraw them before the members go.
    kfgSetMainServices(&Services);
    kfgSetEditorServices(&EditorServices);
    kfgSetExplorerServices(&ExplorerServices);
    // The close is queued, so whoever calls OnAppClosing returns first and is not still running
    // while the window closes. With this window as context, the queued call is dropped if the
    // window is already gone.
    Services.OnAppClosing = [this] { QTimer::singleShot(0, this, [this] { close(); }); };
    FBuildWindow();
    imgObjectStatus = kfgObjectStatusPictures();
    imgObjectIcon_Aux = kfgObjectIconPictures();
    imgObjectIcon = imgObjectIcon_Aux;
    // Services receives the addresses of the two picture lists: a later change to a list is seen
    // through it, and the lists must live as long as they are used there.
    Services.pImgObjectIcon = &imgObjectIcon;
    Services.pImgObjectStatus = &imgObjectStatus;
    FBuildActions();
    FBuildRibbon();
    FBuildFavToolbar();
    FBuildHaldMenu();
    FormCreate();
    FConnectCommands();
    FConnectMergeCommands();
    FConnectLayoutCommands();
    FConnectDragDrop();
    FConnectConversionCommands();
    FConnectExportCommands();
    FConnectReportCommands();
    FConnectManualCommands();
    FConnectWelboCommand();
    FConnectManualTwinCommands();
    FObjectBarConnect();
    FConnectPasteCommands();
    FConnectSimulationCommands();
    FAutosaveInstall();
    FConnectModelOpen();
    kfgSkinInstall(this);
    // A command that waits for another user's work on the repository shows it, with a cancel.
    kfgInstallWriterWaitWindow(this);
    // A lost session that the layer brings back renews what this run keeps alive on it.
    mdiComeBackOwner() = this;
    // The hook belongs to the class and not to one connection, so the connection that came back is
    // compared with the main one; the return of another connection renews nothing.
    AdoConnection::cSetComeBackHook([this](AdoConnection& pConnection) {
        if (&pConnection == Services.pConnection)
            FRenewAfterComeBack();
    });
}

// Each global registration is withdrawn only if it still refers to this window. If another window
// has registered itself in the meantime, destroying this one must not cut that one off.
TfrmMDI::~TfrmMDI()
{
    // A refresh still waiting for a silent server is not waited for: it tells this window
    // nothing once the window is gone.
    WritersWaitPing.reset();
    // Before any member is released.
    FormDestroy();
    kfgRemoveWriterWaitWindow(this);
    if (mdiComeBackOwner() == this) {
        AdoConnection::cSetComeBackHook({});
        mdiComeBackOwner() = nullptr;
    }
    if (frmMDI == this)
        frmMDI = nullptr;
    if (kfgMainWindowPort() == this)
        kfgSetMainWindowPort(nullptr);
    if (kfgMainServices() == &Services)
        kfgSetMainServices(nullptr);
    if (kfgEditorServices() == &EditorServices)
        kfgSetEditorServices(nullptr);
    if (kfgExplorerServices() == &ExplorerServices)
        kfgSetExplorerServices(nullptr);
}

// Lays out the ribbon on top, the splitter with explorer and work area below it and the status bar
// at the foot, then creates the timers. Captions stay empty here; FSetSidebarTexts and
// FSetRibbonTexts fill them later.
void TfrmMDI::FBuildWindow()
{
    resize(1280, 800);
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    pnlMenu_Full = new QFrame(central);
    pnlMenu_Full->setObjectName(QStringLiteral("pnlMenu_Full"));
    auto* menuColumn = new QVBoxLayout(pnlMenu_Full);
    menuColumn->setContentsMargins(4, 4, 4, 4);
    auto* tabRow = new QHBoxLayout;
    tabRow->setSpacing(0);
    for (int i = 0; i < 10; ++i) {
        auto* header = new QPushButton(pnlMenu_Full);
        header->setObjectName(QLatin1String(kTabNames[i]));
        header->setCheckable(true);
        header->setFlat(true);
        // Exclusive among buttons of the same parent, so checking one header releases the one
        // checked before.
        header->setAutoExclusive(true);
        // Tied to clicked and not to toggled: FSelectMenuTab checks the header itself, and that
        // must not call it again.
        connect(header, &QPushButton::clicked, this, [this, i] { FSelectMenuTab(i); });
        MenuTitlePanels[static_cast<size_t>(i)] = header;
        tabRow->addWidget(header);
    }
    tabRow->addStretch(1);
    cboZoom = new QComboBox(pnlMenu_Full);
    cboZoom->setObjectName(QStringLiteral("cboZoom"));
    tabRow->addWidget(cboZoom);
    menuColumn->addLayout(tabRow);
    pagSubmenu = new QStackedWidget(pnlMenu_Full);
    pagSubmenu->setObjectName(QStringLiteral("pagSubmenu"));
    menuColumn->addWidget(pagSubmenu);
    column->addWidget(pnlMenu_Full);

    // The explorer tree on the left, beside it the object-type sidebar, then the model area.
    auto* body = new QSplitter(Qt::Horizontal, central);
    pnlProcessExplorer = new QFrame(body);
    pnlProcessExplorer->setObjectName(QStringLiteral("pnlProcessExplorer"));
    auto* explorerColumn = new QVBoxLayout(pnlProcessExplorer);
    explorerColumn->setContentsMargins(0, 0, 0, 0);
    treProcessExplorer = new QTreeWidget(pnlProcessExplorer);
    treProcessExplorer->setObjectName(QStringLiteral("treProcessExplorer"));
    treProcessExplorer->setHeaderHidden(true);
    explorerColumn->addWidget(treProcessExplorer);
    pnlMethodWait = new QLabel(pnlProcessExplorer);
    pnlMethodWait->setObjectName(QStringLiteral("pnlMethodWait"));
    pnlMethodWait->setVisible(false);
    explorerColumn->addWidget(pnlMethodWait);
    pnlProcessExplorer->resize(300, pnlProcessExplorer->height());
    auto* work = new QWidget(body);
    auto* workRow = new QHBoxLayout(work);
    workRow->setContentsMargins(0, 0, 0, 0);
    workRow->setSpacing(0);
    // This call creates pnlObjects, so it has to come before the panel is put into the row.
    FBuildSidebar(work);
    workRow->addWidget(pnlObjects);
    pnlBackground = new QMdiArea(work);
    pnlBackground->setObjectName(QStringLiteral("pnlBackground"));
    workRow->addWidget(pnlBackground, 1);
    body->addWidget(pnlProcessExplorer);
    body->addWidget(work);
    body->setStretchFactor(1, 1);
    // Only the work side has a stretch factor, so a wider window gives its extra width to the
    // model area. The two sizes add up to the starting width, 300 + 980 = 1280.
    body->setSizes({300, 980});
    column->addWidget(body, 1);
    setCentralWidget(central);
    // Flyouts and palette are children of the window itself and not of the layout. Being created
    // after the central widget, they lie above it and can float over the model area.
    FBuildFlyouts();
    FBuildPalette();

    staMessage = new QStatusBar(this);
    staMessage->setObjectName(QStringLiteral("staMessage"));
    // Five panels side by side; the last, the status text, takes the rest of the width.
    constexpr int kPanelWidths[5] = {220, 120, 120, 130, 550};
    // The first four panels get the same minimum and maximum and so a fixed width; the last has
    // only a minimum of 550 and the stretch factor 1. kPanelWidths needs an entry for each place
    // in staPanels.
    for (size_t i = 0; i < staPanels.size(); ++i) {
        staPanels[i] = new QLabel(staMessage);
        staPanels[i]->setObjectName(QStringLiteral("staPanel%1").arg(i));
        // Plain text, so a name containing "<" is shown as it is and not read as markup.
        staPanels[i]->setTextFormat(Qt::PlainText);
        staPanels[i]->setMinimumWidth(kPanelWidths[i]);
        if (i + 1 < staPanels.size())
            staPanels[i]->setMaximumWidth(kPanelWidths[i]);
        staMessage->addPermanentWidget(staPanels[i], i + 1 == staPanels.size() ? 1 : 0);
    }
    setStatusBar(staMessage);

    tmrLogin = new QTimer(this);
    tmrLogin->setObjectName(QStringLiteral("tmrLogin"));
    // tmrLoginTimer counts these ticks: its limit of 200 ticks at 10 ms is two seconds, so
    // changing the interval changes that wait too.
    tmrLogin->setInterval(10);
    tmrAutosave = new QTimer(this);
    tmrAutosave->setObjectName(QStringLiteral("tmrAutosave"));
    // In milliseconds, so a tick each minute. Setting an interval does not start a timer.
    tmrAutosave->setInterval(60000);
    tmrServerPing = new QTimer(this);
    tmrServerPing->setObjectName(QStringLiteral("tmrServerPing"));
    tmrServerPing->setInterval(8000);
    connect(tmrLogin, &QTimer::timeout, this, [this] { tmrLoginTimer(); });
    connect(tmrAutosave, &QTimer::timeout, this, [this] { tmrAutosaveTimer(); });
    connect(tmrServerPing, &QTimer::timeout, this, [this] { tmrServerPingTimer(); });
}

namespace {

// The two mode buttons have no symbol of an object type: a pointer and a joining line.
QIcon mdiModeIcon(bool pConnector)
{
    // The size equals the icon size of the sidebar buttons, 48 by 32, so the drawing is not
    // scaled.
    QImage image(48, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without this fill they would show around the drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    if (pConnector) {
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(6, 10, 10, 12));
        painter.drawRect(QRectF(32, 10, 10, 12));
        // The boxes span 6 to 16 and 32 to 42 across, and 10 to 22 down, so the line joins them at
        // mid height, 16. It stops at 31, and the black arrow head drawn after it covers its end.
        painter.drawLine(QPointF(16, 16), QPointF(31, 16));
        painter.setBrush(Qt::black);
        painter.drawPolygon(QPolygonF({QPointF(32, 16), QPointF(27, 13), QPointF(27, 19)}));
    } else {
        painter.setBrush(Qt::white);
        painter.drawPolygon(QPolygonF({QPointF(18, 5), QPointF(18, 26), QPointF(23, 21), QPointF(27, 29),
                                       QPointF(30, 27.5), QPointF(26, 20), QPointF(32, 20)}));
    }
    // The painter has to let go of the image before the image is turned into a pixmap.
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

// The paste commands and the spacing levels belong to their group's options panel, which the
// group's picture and "Opciones" buttons open: on the ribbon itself they would only repeat it.
bool mdiInOptionsPanel(const char* pAction)
{
    // The listed actions still exist and get their texts like the others; FBuildRibbon just makes
    // no button for them.
    for (const char* name : {"actEditPasteStructure", "actEditPasteDefinition", "actEditPasteOccurrence",
                             "actEditPasteHald", "actEditPasteWithFad", "actEditPasteConvert", "actSpacing_One",
                             "actSpacing_Two", "actSpacing_Three", "actSpacing_Four", "actSpacing_Five"})
        if (qstrcmp(pAction, name) == 0)
            return true;
    return false;
}

// The check box that stands for a checkable action on the ribbon: it shows the action's caption,
// hint, state and enabled state, and a click on it runs the action.
QCheckBox* mdiCheckBoxFor(QAction* pAction, const QString& pName, QWidget* pParent)
{
    // Keeps box and action in step both ways. The action holds the state: the box copies it on
    // each change and never decides it.
    auto* box = new QCheckBox(pParent);
    box->setObjectName(pName);
    // Copies everything at once, so one function serves both signals and their order does not
    // matter. It calls setChecked, which does not emit clicked, so copying the state never
    // triggers the action again.
    const auto follow = [box, pAction] {
        box->setText(pAction->text());
        box->setToolTip(pAction->toolTip());
        box->setStatusTip(pAction->statusTip());
        box->setEnabled(pAction->isEnabled());
        box->setChecked(pAction->isChecked());
    };
    // Called once directly, because the signals report only later changes.
    follow();
    QObject::connect(pAction, &QAction::changed, box, follow);
    QObject::connect(pAction, &QAction::toggled, box, follow);
    // The click has already flipped the box when this runs. After the trigger the box is set from
    // the action again, so if the action was disabled or its handler put the state back, the box
    // returns to the true state.
    QObject::connect(box, &QCheckBox::clicked, pAction, [box, pAction] {
        pAction->trigger();
        box->setChecked(pAction->isChecked());
    });
    return box;
}

// The ribbon's check boxes by the names the form gives them.
QString mdiCheckBoxName(const char* pAction)
{
    // The one name that does not follow the rule below.
    if (qstrcmp(pAction, "actOptionsUseTemplates") == 0)
        return QStringLiteral("ckbUseTemplates");
    // Skips the three letters "act": actViewPageBreaks becomes ckbViewPageBreaks.
    return QStringLiteral("ckb") + QLatin1String(pAction + 3);
}

// One flyout of the sidebar. Panel is the ending shared by the names of the outer frame
// (pnlSidebar_) and the inner widget (pnlAux_); each entry of Buttons pairs an object name with
// its object type.
struct mdiFlyoutDef
{
    const char* Panel;
    const char* Title;
    int Columns;
    std::vector<std::pair<QString, int>> Buttons;
};

// Names the buttons by position, with two digits: "btnObjTitle" with {82, 83, 84, 85} gives
// btnObjTitle01 for 82 up to btnObjTitle04 for 85. A type put in the middle of a list therefore
// renames all buttons after it.
std::vector<std::pair<QString, int>> mdiNumbered(const char* pPrefix, std::initializer_list<int> pTypes, int pFirst = 1)
{
    std::vector<std::pair<QString, int>> buttons;
    int number = pFirst;
    for (int type : pTypes)
        buttons.emplace_back(QLatin1String(pPrefix) + QStringLiteral("%1").arg(number++, 2, 10, QLatin1Char('0')),
                             type);
    return buttons;
}

}  // namespace

void TfrmMDI::FBuildSidebar(QWidget* pParent)
{
    // The sidebar places its buttons itself, in as many columns as its height needs.
    pnlObjects = new QFrame(pParent);
    pnlObjects->setObjectName(QStringLiteral("pnlObjects"));
    pnlObjects->setFixedWidth(50);
    // The panel owns the button; SidebarButtons only finds it by name. The starting tops 4, 37,
    // 70, 103 and 136 are 33 apart, a 32 pixel button and one pixel of gap.
    const auto makeButton = [this](const char* pName, int pTop, bool pShown) {
        auto* button = new QToolButton(pnlObjects);
        button->setObjectName(QLatin1String(pName));
        button->setAutoRaise(true);
        button->setCheckable(true);
        button->setAutoExclusive(true);
        button->setIconSize(QSize(48, 32));
        button->setGeometry(0, pTop, 47, 32);
        button->setVisible(pShown);
        SidebarButtons.insert(button->objectName(), button);
        return button;
    };
    QToolButton* edit = makeButton("btnModeEdit", 4, true);
    edit->setIcon(mdiModeIcon(false));
    edit->setChecked(true);
    makeButton("btnModeConnector", 37, true)->setIcon(mdiModeIcon(true));
    makeButton("btnSidebarShapes", 70, true);
    makeButton("btnSidebarTitles", 103, true);
    // The first object button and the pattern for the others: FObjectBarRegister copies its
    // geometry, icon size, cursor and hidden state. Its click is connected here, those of the
    // copies there.
    QToolButton* object = makeButton("btnModeObject", 136, false);
    object->setCursor(Qt::CrossCursor);
    connect(object, &QToolButton::clicked, this, [this, object] { btnModeObjectMouseDown(object); });
    // These share the place of the object button, which does no harm while they are hidden.
    for (const char* name : {"btnSidebarTasks", "btnSidebarGateways", "btnSidebarEventsStart", "btnSidebarEventsInter",
                             "btnSidebarEventsEnd"})
        makeButton(name, 136, false);
}

// Builds the seven flyouts from one table. A row's position is also the flyout's index in
// SidebarFlyouts and the number under which the explorer gets its buttons, so moving a row changes
// both.
void TfrmMDI::FBuildFlyouts()
{
    const std::vector<mdiFlyoutDef> flyouts = {
        {"Shapes", "pnlTitleSidebarShapes", 4, mdiNumbered("btnObjShape", {109, 93, 94, 97, 95, 96, 98, 99, 86, 87, 88, 89})},
        {"Titles", "pnlTitleSidebarTitles", 4, mdiNumbered("btnObjTitle", {82, 83, 84, 85})},
        {"Tasks", "pnlTitleSidebarTasks", 4, [] {
             // This flyout joins two series, each with its own numbering: btnTask01 to btnTask08,
             // then btnActivity01 to btnActivity05. Its 13 buttons fill four rows of four columns,
             // the last with one button.
             auto buttons = mdiNumbered("btnTask", {190, 191, 192, 193, 194, 195, 196, 197});
             for (auto& b : mdiNumbered("btnActivity", {131, 132, 133, 134, 135}))
                 buttons.push_back(b);
             return buttons;
         }()},
        {"Gateways", "pnlTitleSidebarGateways", 3, mdiNumbered("btnGateway", {150, 154, 151, 152, 156, 155})},
        {"EventsStart", "pnlTitleSidebarEventsStart", 4,
         mdiNumbered("btnEventStart", {160, 161, 162, 166, 205, 168, 206, 207, 167, 163, 165})},
        {"EventsInter", "pnlTitleSidebarEventsInter", 4,
         mdiNumbered("btnEventInter", {170, 171, 214, 172, 176, 208, 215, 178, 179, 209, 210, 177, 216, 174, 173, 175})},
        {"EventsEnd", "pnlTitleSidebarEventsEnd", 4,
         mdiNumbered("btnEventEnd", {180, 181, 211, 188, 213, 187, 184, 183, 185, 189})},
    };
    for (size_t f = 0; f < flyouts.size(); ++f) {
        const mdiFlyoutDef& def = flyouts[f];
        auto* panel = new QFrame(this);
        panel->setObjectName(QStringLiteral("pnlSidebar_") + QLatin1String(def.Panel));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        panel->setAutoFillBackground(true);
        auto* panelColumn = new QVBoxLayout(panel);
        panelColumn->setContentsMargins(2, 2, 2, 2);
        auto* title = new QLabel(panel);
        title->setObjectName(QLatin1String(def.Title));
        title->setTextFormat(Qt::PlainText);
        title->setMinimumHeight(23);
        panelColumn->addWidget(title);
        // Keyed by the full name, from which FSetSidebarTexts derives the matching sidebar button.
        SidebarTitles.insert(title->objectName(), title);
        auto* inner = new QWidget(panel);
        inner->setObjectName(QStringLiteral("pnlAux_") + QLatin1String(def.Panel));
        auto* grid = new QGridLayout(inner);
        grid->setContentsMargins(5, 5, 5, 5);
        grid->setSpacing(1);
        std::vector<QAbstractButton*> variants;
        for (size_t i = 0; i < def.Buttons.size(); ++i) {
            auto* button = new QToolButton(inner);
            button->setObjectName(def.Buttons[i].first);
            button->setAutoRaise(true);
            button->setCheckable(true);
            // Exclusive within this inner widget only, so each flyout keeps its own checked
            // button.
            button->setAutoExclusive(true);
            button->setFixedSize(47, 32);
            button->setIconSize(QSize(48, 32));
            // Tag and DrawType start with the same type but are separate properties, so the two
            // can differ later.
            button->setProperty("Tag", def.Buttons[i].second);
            button->setProperty("DrawType", def.Buttons[i].second);
            // Fills row by row: with four columns, the button of index 5 lands in row 1, column 1,
            // both counted from 0.
            grid->addWidget(button, int(i) / def.Columns, int(i) % def.Columns);
            FlyoutVariantButtons.insert(button->objectName(), button);
            variants.push_back(button);
        }
        panelColumn->addWidget(inner);
        // Hidden at first, and sized by FSetSidebarTexts, since the titles have no text yet.
        panel->setVisible(false);
        SidebarFlyouts[f] = panel;
        ExplorerServices.ProcessExplorer.cSetFlyoutButtons(int(f), variants);
    }
}

void TfrmMDI::FBuildPalette()
{
    // A white panel over the model area, shaped to its two strips of buttons when shown.
    pnlObjFloating = new QFrame(this);
    pnlObjFloating->setObjectName(QStringLiteral("pnlObjFloating"));
    pnlObjFloating->setAutoFillBackground(true);
    QPalette white = pnlObjFloating->palette();
    white.setColor(QPalette::Window, Qt::white);
    pnlObjFloating->setPalette(white);
    imgObjFloating_Horz = new QLabel(pnlObjFloating);
    imgObjFloating_Horz->setObjectName(QStringLiteral("imgObjFloating_Horz"));
    imgObjFloating_Vert = new QLabel(pnlObjFloating);
    imgObjFloating_Vert->setObjectName(QStringLiteral("imgObjFloating_Vert"));
    // Each pair joins a name prefix to the address of a member array, so one loop fills both
    // strips. Numbering starts at 1, as in btnHorz01.
    for (const auto& strip : {std::make_pair("btnHorz", &btnHorz), std::make_pair("btnVert", &btnVert)}) {
        for (size_t i = 0; i < strip.second->size(); ++i) {
            auto* button = new QToolButton(pnlObjFloating);
            button->setObjectName(QLatin1String(strip.first) + QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')));
            button->setAutoRaise(true);
            // Both strips share one parent, so only one button of the whole palette is checked at
            // a time.
            button->setCheckable(true);
            button->setAutoExclusive(true);
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setToolTip(QStringLiteral("Process"));
            button->setIconSize(QSize(48, 32));
            // All buttons start hidden in the same corner; they have no arrangement until the
            // palette is shown.
            button->setGeometry(0, 0, 48, 32);
            button->setVisible(false);
            (*strip.second)[i] = button;
        }
    }
    pnlObjFloating->setVisible(false);
}

// Hands the finished widgets to the explorer and the floating palette and sets their callbacks. It
// needs everything FBuildWindow makes, and runs from FormCreate.
void TfrmMDI::FObjectBarRegister()
{
    kClassProcessExplorer& explorer = ExplorerServices.ProcessExplorer;
    explorer.cSetControls(treProcessExplorer, pnlProcessExplorer, pnlObjects, pnlBackground, &Services.qryAux1);
    explorer.cSetSidebarButtons(SidebarButtons.value(QStringLiteral("btnSidebarShapes")),
                                SidebarButtons.value(QStringLiteral("btnSidebarTitles")),
                                SidebarButtons.value(QStringLiteral("btnSidebarTasks")),
                                SidebarButtons.value(QStringLiteral("btnSidebarGateways")),
                                SidebarButtons.value(QStringLiteral("btnSidebarEventsStart")),
                                SidebarButtons.value(QStringLiteral("btnSidebarEventsInter")),
                                SidebarButtons.value(QStringLiteral("btnSidebarEventsEnd")));
    // The buttons are handed over in this order, with btnModeObject last, so that its copies
    // follow it directly.
    for (const char* name : {"btnModeEdit", "btnModeConnector", "btnSidebarShapes", "btnSidebarTitles", "btnModeObject"})
        explorer.cAddButton(SidebarButtons.value(QLatin1String(name)));
    // The object buttons beyond the first are 109 copies of it: 114 places in all.
    QToolButton* model = SidebarButtons.value(QStringLiteral("btnModeObject"));
    // The loop runs until the explorer's own count reaches 114; created serves only for the names.
    // The original counts as the first, so the copies run from btnModeObject_2 to
    // btnModeObject_110.
    for (int created = 0; explorer.ButtonCount < 114; ++created) {
        auto* copy = new QToolButton(pnlObjects);
        copy->setObjectName(QStringLiteral("btnModeObject_%1").arg(created + 2));
        copy->setGeometry(model->geometry());
        copy->setAutoRaise(model->autoRaise());
        copy->setCheckable(true);
        copy->setAutoExclusive(true);
        copy->setIconSize(model->iconSize());
        copy->setCursor(model->cursor());
        // Uses isHidden and not isVisible: before the window is shown nothing is visible, while
        // isHidden tells whether the button itself was hidden. The original was, so the copies
        // start hidden too.
        copy->setVisible(!model->isHidden());
        connect(copy, &QToolButton::clicked, this, [this, copy] { btnModeObjectMouseDown(copy); });
        explorer.cAddButton(copy);
    }
    EditorServices.ObjFloating.cSetControls(pnlObjFloating, imgObjFloating_Horz, imgObjFloating_Vert);
    EditorServices.ObjFloating.cSetButtonsHorz(btnHorz);
    EditorServices.ObjFloating.cSetButtonsVert(btnVert);
    Services.OnPaletteButtonClick = [this](QToolButton* pButton) { FPaletteButtonClick(pButton); };
    explorer.OnRefresh = [this] {
        // Goes through the action, so a refresh asked for here runs the same handler as the user's
        // command and does nothing while that command is disabled.
        if (QAction* refresh = cAction(QStringLiteral("actFileRefresh")))
            refresh->trigger();
    };
    // As an opening that finds the model gone: the tree is rebuilt from the repository, and the
    // status line says which model it was.
    explorer.OnModelGone = [this](const QString& pModelID) {
        // The refresh comes first, so the message about the missing model is written after
        // whatever the refresh itself puts on the status line.
        if (QAction* refresh = cAction(QStringLiteral("actFileRefresh")))
            refresh->trigger();
        FShowStatus(Services.Texts.TextInvalidModelID + QStringLiteral(": ") + pModelID);
    };
}

void TfrmMDI::btnModeObjectMouseDown(QToolButton* pButton)
{
    // The clicked signal does not name a mouse button, so the left one is passed on.
    btnModeObjectMouseDown(pButton, Qt::LeftButton);
}

// Starts placing the object type of a palette button. The choice is written to Services first,
// then the methodology is asked whether this type may be created in the open model. If it may, the
// mode changes and the new object is prepared; if not, or with no model window, the edit mode is
// set back.
void TfrmMDI::FPaletteButtonClick(QToolButton* pButton)
{
    if (!pButton)
        return;
    pButton->setChecked(true);
    Services.PaletteInsert = true;
    TfrmModel* model = FModelWindow();
    if (model)
        model->setCursor(pButton->cursor());
    // A palette button always asks for a new object, whatever the object list picked before.
    Services.PendingObjectText = QStringLiteral("0");
    // Tag is the object type that the methodology checks; DrawType is the occurrence type from
    // which the new object is prepared.
    Services.NewObjectType = pButton->property("Tag").toInt();
    Services.NewObjectOccType = pButton->property("DrawType").toInt();
    EditorServices.ObjFloating.cHide();
    // Remembered before the permission test, so a type refused in this model is remembered as
    // well.
    FObjectBarRememberType(Services.NewObjectType, Services.NewObjectOccType);
    if (model && Services.Methodology.cModObjCanCreateDef(model->ModelType, Services.NewObjectType)) {
        FObjectBarSetMode(3);
        model->GhostScrollArmed = false;
        model->FNewObjectPrepare(Services.NewObjectOccType, -9000, -9000);
        FShowStatusNoLog(Services.Texts.TextCreateObject + QStringLiteral(": ") + pButton->toolTip());
    } else {
        // Refused: nothing is being placed, so nothing may be joined to the anchor later; the
        // selection stays.
        Services.EditMode = 0;
        if (model)
            model->FSetEditMode(0);
        // Takes back the flag set at the start, so no later step believes that a palette insertion
        // is under way.
        Services.PaletteInsert = false;
    }
    if (model)
        model->cInvalidate();
    FUpdateActions();
}

// Creates the actions from the table and files them in mActions by name. A name in the shortcut
// table or in the list of checkable actions must also stand in the action table, since a lookup of
// an unknown name yields null and the result is used at once.
void TfrmMDI::FBuildActions()
{
    int count = 0;
    const kMainActionDef* defs = kfgMainActionDefs(count);
    for (int i = 0; i < count; ++i) {
        auto* action = new QAction(this);
        const QString name = QLatin1String(defs[i].Name);
        action->setObjectName(name);
        // Until its text is set the action reads as its resource name without the prefix.
        action->setText(name.mid(3));
        if (const QIcon picture = kfgRibbonPicture(name); !picture.isNull())
            action->setIcon(picture);
        // Adding the action to the window makes its shortcut work even when no visible button
        // carries it.
        addAction(action);
        mActions.insert(name, action);
    }
    const kMainShortcutDef* keys = kfgMainShortcutDefs(count);
    // Portable text reads key names such as "Ctrl" the same way whatever the system language.
    for (int i = 0; i < count; ++i)
        mActions.value(QLatin1String(keys[i].Name))
            ->setShortcut(QKeySequence(QLatin1String(keys[i].Keys), QKeySequence::PortableText));
    // Must happen before the ribbon is built, whose check boxes copy the state, and before
    // FormCreate asks two of these actions whether they are checked.
    for (const char* checkable : {"actOptionsAdherence", "actOptionsFTE", "actViewPageBreaks", "actViewFreezedLanes",
                                  "actOptionsSuggestCxn", "actOptionsSnapConnect", "actOptionsSnapChange",
                                  "actOptionsUseTemplates"})
        mActions.value(QLatin1String(checkable))->setCheckable(true);
}

// Builds one page per tab, in tab order, so tab 1 becomes page 0, the index FSelectMenuTab uses.
// Within a page, groups and commands keep the order of their tables. Entries of tab 0 match no
// page and so get no button here.
void TfrmMDI::FBuildRibbon()
{
    int groupCount = 0;
    const kMainGroupDef* groups = kfgMainGroupDefs(groupCount);
    int actionCount = 0;
    const kMainActionDef* actions = kfgMainActionDefs(actionCount);
    for (int tab = 1; tab <= 10; ++tab) {
        // A page scrolls when its groups are wider than the window, so no tab sets the window's width.
        auto* scroller = new QScrollArea(pagSubmenu);
        scroller->setWidgetResizable(true);
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* page = new QWidget(scroller);
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(2, 2, 2, 2);
        // Where some groups stack their commands, every group's label sits on the bottom line.
        bool stacked = false;
        for (int g = 0; g < groupCount; ++g)
            stacked = stacked || (groups[g].Tab == tab && groups[g].Layout != eGroupLayout::Row);
        for (int g = 0; g < groupCount; ++g) {
            if (groups[g].Tab != tab)
                continue;
            auto* group = new QFrame(page);
            group->setFrameShape(QFrame::StyledPanel);
            auto* groupColumn = new QVBoxLayout(group);
            groupColumn->setContentsMargins(4, 2, 4, 2);
            auto* buttons = new QHBoxLayout;
            const eGroupLayout layout = groups[g].Layout;
            // Only the Stacked and Checks layouts use a grid; for the others the pointer stays
            // null and is tested before each use outside the Checks branch.
            auto* stack = layout == eGroupLayout::Stacked || layout == eGroupLayout::Checks ? new QGridLayout : nullptr;
            if (stack)
                stack->setVerticalSpacing(0);
            int placed = 0;
            for (int a = 0; a < actionCount; ++a) {
                // A command belongs to a group only when both tab and group name match.
                if (actions[a].Tab != tab || qstrcmp(actions[a].Group, groups[g].Name) != 0
                    || mdiInOptionsPanel(actions[a].Name))
                    continue;
                QAction* action = mActions.value(QLatin1String(actions[a].Name));
                if (layout == eGroupLayout::Checks) {
                    // Check boxes stand in a single column, one row each.
                    stack->addWidget(mdiCheckBoxFor(action, mdiCheckBoxName(actions[a].Name), group), placed++, 0);
                    continue;
                }
                auto* button = new QToolButton(group);
                // actFileRefresh gives the button name btnFileRefresh.
                button->setObjectName(QLatin1String("btn") + QLatin1String(actions[a].Name + 3));
                // From here the button follows the action's text, hint and enabled state by
                // itself, so the texts set later on the action appear on it.
                button->setDefaultAction(action);
                // A command without a caption shows its picture alone, at the picture's size.
                const bool pictureOnly = actions[a].Text == eActionText::OneLine && actions[a].Line1[0] == u'\0'
                                         && !action->icon().isNull();
                button->setToolButtonStyle(pictureOnly ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
                if (pictureOnly)
                    button->setIconSize(action->icon().availableSizes().value(0));
                button->setAutoRaise(true);
                if (stack) {
                    // Fills downwards in columns of three: the command with placed = 4 lands in
                    // row 1, column 1, both counted from 0.
                    stack->addWidget(button, placed % 3, placed / 3);
                    ++placed;
                    continue;
                }
                // The paste and spacing options carry a caption with their button.
                QLabel* caption = nullptr;
                for (const auto& [actionName, captionName] :
                     {std::pair{"actPaste_Submenu", "txtPaste_Submenu"}, std::pair{"actSpacing_Submenu", "txtSpacing_Submenu"}})
                    if (qstrcmp(actions[a].Name, actionName) == 0) {
                        // Left empty here; FSetRibbonTexts finds the label again by its object
                        // name.
                        caption = new QLabel(group);
                        caption->setObjectName(QLatin1String(captionName));
                        caption->setTextFormat(Qt::PlainText);
                    }
                // In an Options group the caption stands under its button; in other groups without
                // a grid it goes beside it.
                if (caption && layout == eGroupLayout::Options) {
                    auto* column = new QVBoxLayout;
                    column->setSpacing(0);
                    column->addWidget(button);
                    column->addWidget(caption);
                    buttons->addLayout(column);
                    continue;
                }
                buttons->addWidget(button);
                if (caption)
                    buttons->addWidget(caption);
            }
            if (stack)
                buttons->addLayout(stack);
            groupColumn->addLayout(buttons);
            if (stacked)
                groupColumn->addStretch(1);
            auto* label = new QLabel(group);
            label->setObjectName(QLatin1String(groups[g].Name));
            label->setAlignment(Qt::AlignHCenter);
            label->setTextFormat(Qt::PlainText);
            groupColumn->addWidget(label);
            GroupLabels.insert(label->objectName(), label);
            row->addWidget(group);
        }
        row->addStretch(1);
        scroller->setWidget(page);
        // The vertical bar is off, so the height must hold the whole page and also the horizontal
        // bar that appears when the groups are too wide; without that share the bar would cover
        // the labels.
        scroller->setMinimumHeight(page->sizeHint().height() + scroller->horizontalScrollBar()->sizeHint().height());
        pagSubmenu->addWidget(scroller);
    }
}

// Works in three stages with different answers to a failure: an exception in the first leaves the
// constructor, one in the second is only logged, and one in the third is logged and makes
// tmrLoginTimer end the program.
void TfrmMDI::FormCreate()
{
    // Connection and queries, then the first values; these steps are not guarded.
    Services.FConnectionCreate();
    Services.pModelWindow = nullptr;
    // Lets tmrLoginTimer run the start-up; that method clears it, so the start happens once.
    Services.LoginPending = true;
    Services.AppClosing = false;

    // A failure here is logged and creation goes on.
    try {
        Services.CurrentUserID = QStringLiteral("0");
        ExplorerWidth = pnlProcessExplorer->width();
        FZoomComboFill();
        FSetActionTags();
        FObjectBarRegister();
        // Missing cursor files leave the standard cursors in their slots, without a message.
        kfgLoadCursorFile(5, QStringLiteral("curEdit.ani"), false);
        kfgLoadCursorFile(6, QStringLiteral("curObject.cur"), false);
        kfgLoadCursorFile(7, QStringLiteral("curConnector.cur"), false);
        // The maker's internal-use menu and developer panel: offered, if at all, once the user is known.
        mnuHaldTools->menuAction()->setVisible(false);
        pnlDevelop->setVisible(false);
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmMDI::FormCreate"));
    }

    // A failure here leaves CreateOK false, and the start-up then ends the program.
    try {
        Services.ShowITAdherence = cAction(QStringLiteral("actOptionsAdherence"))->isChecked();
        Services.ShowFTE = cAction(QStringLiteral("actOptionsFTE"))->isChecked();
        kfgGetComputerName(Services.MachineName);
        kfgGetUserName(Services.UserName);
        // Set early in this block; each handler below puts it back to false if a later step
        // throws.
        Services.CreateOK = true;
        FCustomReportsShow();
        // From here on the window's eventFilter sees the events of the application's objects, not
        // just its own.
        qApp->installEventFilter(this);
        Services.ActionLogIndex = 1;
        Services.LinkSlots.fill(QStringLiteral("0"));
        // The current tab and the tab count must be set before FSetRibbonTexts, which ends by
        // selecting CurrentMenuTab; FSelectMenuTab refuses an index that is not below
        // MenuTabCount.
        CurrentMenuTab = 0;
        MenuTabCount = 10;
        // Needed before FSetRibbonTexts too, which words the paste caption by this flag.
        FormatStandard = true;
        Services.CertifyUser.ShowStatus = [this](const QString& pText) { FShowStatusNoLog(pText); };
        Services.VimoDatabase.cSetConnection(Services.pConnection, &Services.qryMethod);
        // Runs before FSetRibbonTexts, so that the three report texts set there are the ones that
        // stay.
        FLoadMessageTexts();
        FSetSidebarTexts();
        FSetRibbonTexts();
        FLayoutCustomReports();
        kfgKeepAwake(true, false);
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        Services.CreateOK = false;
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmMDI::FormCreate"));
        Services.CreateOK = false;
    }
}

void TfrmMDI::FConnectCommands()
{
    const auto bind = [this](const char* pName, std::function<void()> pHandler) {
        // The inner lambda drops the checked flag that triggered carries, so handlers need no
        // parameter. It keeps its own copy of the handler, which outlives this call.
        connect(cAction(QLatin1String(pName)), &QAction::triggered, this, [pHandler] { pHandler(); });
    };
    // The support, administration and model-service commands.
    FConnectModelServices();
    bind("actFileExit", [this] { close(); });
    FConnectExplorerCommands();
    FConnectMaintenanceCommands();
    FConnectExchangeCommands();
    FConnectImportCommands();
    FConnectProjectImportCommand();
    FConnectAiCommands();
    FConnectStatusLineCommands();
    FConnectShortcuts();
    FConnectTreeEvents();
    FConnectEditCommands();
    FConnectSemanticCommand();
}

QAction* TfrmMDI::cAction(const QString& pName) const
{
    // Gives null for an unknown name. Callers that pass a fixed name rely on the action table
    // containing it.
    return mActions.value(pName);
}

int TfrmMDI::cActionTag(const QString& pName) const
{
    const QAction* action = cAction(pName);
    // An unknown action and one without a Tag both give 0, which fits FSetActionTags, where
    // entries with Tag 0 are skipped.
    return action ? action->property("Tag").toInt() : 0;
}

void TfrmMDI::FZoomComboFill()
{
    // Clearing and filling the list changes its current entry, and that would be reported as a
    // zoom choice. The block lasts to the end of the method and so covers the FZoomComboSync call
    // as well.
    const QSignalBlocker block(cboZoom);
    cboZoom->clear();
    for (double level : kZoomLevels)
        cboZoom->addItem(QLocale().toString(level, 'f', 1));
    FZoomComboSync(75);
}

void TfrmMDI::FSetActionTags()
{
    int count = 0;
    const kMainActionDef* defs = kfgMainActionDefs(count);
    for (int i = 0; i < count; ++i)
        if (defs[i].Tag != 0)
            cAction(QLatin1String(defs[i].Name))->setProperty("Tag", defs[i].Tag);
}

void TfrmMDI::FLoadMessageTexts()
{
    Services.Texts.cLoadSpanish();
}

void TfrmMDI::FSetSidebarTexts()
{
    const struct { const char* button; const char* hint; } hints[] = {
        {"btnModeEdit", "Editor\r\n(1)"},
        {"btnModeConnector", "Relación\r\n(2)"},
        {"btnSidebarShapes", "Formas\r\n(3)"},
        {"btnSidebarTitles", "Títulos\r\n(4)"},
        {"btnSidebarTasks", "Tareas"},
        {"btnSidebarGateways", "Gateways"},
        {"btnSidebarEventsStart", "Eventos iniciales"},
        {"btnSidebarEventsInter", "Eventos intermedios"},
        {"btnSidebarEventsEnd", "Eventos finales"},
    };
    // The hints must be set before the section titles, which are read back from them. There
    // mid(15) drops "pnlTitleSidebar": pnlTitleSidebarTasks leaves Tasks, whose button is
    // btnSidebarTasks, so the title reads "Tareas". A title key without such a button would give a
    // null pointer.
    for (const auto& h : hints)
        SidebarButtons.value(QLatin1String(h.button))->setToolTip(QString::fromUtf8(h.hint));
    // Label and file ending alternate, separated by bars: five formats make ten parts.
    ExportPictureFilter =
        QStringLiteral("Archivo PNG|.png|Archivo JPG|.jpg|Archivo WEBP|.webp|Archivo EMF|.emf|Archivo BMP|.bmp");
    // Each section title reads as its button's hint.
    for (auto title = SidebarTitles.cbegin(); title != SidebarTitles.cend(); ++title)
        title.value()->setText(
            SidebarButtons.value(QStringLiteral("btnSidebar") + title.key().mid(15))->toolTip());
    pnlMethodWait->setText(QStringLiteral("Aguarde por favor ..."));
    int count = 0;
    const kMainActionDef* defs = kfgMainActionDefs(count);
    // The loop stops at the first entry with another tab, so it depends on the tab 0 entries
    // standing together at the head of the table. FSetRibbonTexts handles the others.
    for (int i = 0; i < count && defs[i].Tab == 0; ++i)
        if (defs[i].Text == eActionText::OneLine)
            FSetActionCaption(cAction(QLatin1String(defs[i].Name)), QString::fromUtf16(defs[i].Line1),
                              QString::fromUtf16(defs[i].Hint));
    // Each flyout is as large as its title and buttons need.
    for (QFrame* flyout : SidebarFlyouts)
        flyout->adjustSize();
    // The status bar: product, version, the one interface language.
    staPanels[0]->setText(FProductCaption());
    staPanels[1]->setText(QStringLiteral("Versión ") + kfgGetVersion());
    staPanels[2]->setText(QStringLiteral("Español"));
}

void TfrmMDI::FSetRibbonTexts()
{
    for (int i = 0; i < 10; ++i)
        MenuTitlePanels[static_cast<size_t>(i)]->setText(QString::fromUtf16(kTabCaptions[i]));
    int groupCount = 0;
    const kMainGroupDef* groups = kfgMainGroupDefs(groupCount);
    // The names come from the same table from which FBuildRibbon made the labels, so each lookup
    // finds one as long as the group's tab lies between 1 and 10.
    for (int g = 0; g < groupCount; ++g)
        GroupLabels.value(QLatin1String(groups[g].Name))->setText(QString::fromUtf16(groups[g].Caption));
    for (const auto& [name, caption] : {std::pair{"txtPaste_Submenu", "Opciones al pegar"},
                                        std::pair{"txtSpacing_Submenu", "Opciones al espaciar"}})
        if (auto* label = findChild<QLabel*>(QLatin1String(name)))
            label->setText(QString::fromUtf8(caption));
    int count = 0;
    const kMainActionDef* defs = kfgMainActionDefs(count);
    for (int i = 0; i < count; ++i) {
        // Entries of tab 0 already got their texts in FSetSidebarTexts.
        if (defs[i].Tab == 0)
            continue;
        // FSetActionText leaves a line break in the icon text even when the second line is empty.
        // For stacked groups the last step of this loop replaces it with the first line alone;
        // other layouts keep the break.
        QAction* action = cAction(QLatin1String(defs[i].Name));
        if (defs[i].Text == eActionText::TwoLines)
            FSetActionText(action, QString::fromUtf16(defs[i].Line1), QString::fromUtf16(defs[i].Hint),
                           QString::fromUtf16(defs[i].Line2));
        else if (defs[i].Text == eActionText::OneLine)
            FSetActionCaption(action, QString::fromUtf16(defs[i].Line1), QString::fromUtf16(defs[i].Hint));
        // A small button of a stacked group shows its caption on one line when the second is empty.
        if (defs[i].Text == eActionText::TwoLines && defs[i].Line2[0] == u'\0')
            for (int g = 0; g < groupCount; ++g)
                if (groups[g].Layout == eGroupLayout::Stacked && qstrcmp(groups[g].Name, defs[i].Group) == 0)
                    action->setIconText(QString::fromUtf16(defs[i].Line1));
    }
    // Has to follow the group captions above, because it replaces the caption of one of those
    // labels with the wording for the current format.
    FFormatPasteCaption();
    Services.Texts.TextReportOne = QStringLiteral("Informe");
    Services.Texts.TextReportTwo = QStringLiteral("Informes Word");
    Services.Texts.TextReportMany = QStringLiteral("Informes Word personalizados");
    FSelectMenuTab(CurrentMenuTab);
}

bool TfrmMDI::FSetActionText(QAction* pAction, const QString& pLine1, const QString& pHint, const QString& pLine2)
{
    // A tool button breaks its text at "\n"; the caption keeps the system's CR LF between the lines.
    pAction->setText(pLine1 + QStringLiteral("\r\n") + pLine2);
    // Tool buttons show the icon text, which is why it is set apart from the text.
    pAction->setIconText(pLine1 + u'\n' + pLine2);
    pAction->setToolTip(pHint);
    pAction->setStatusTip(pHint);
    return true;
}

bool TfrmMDI::FSetActionCaption(QAction* pAction, const QString& pCaption, const QString& pHint)
{
    pAction->setText(pCaption);
    // Without an icon text of its own, an action derives one from its text and drops "&" marks and
    // "..." on the way; setting it keeps the caption as given.
    pAction->setIconText(pCaption);
    pAction->setToolTip(pHint);
    pAction->setStatusTip(pHint);
    return true;
}

void TfrmMDI::FFormatPasteCaption()
{
    // The label does not follow the flag by itself: call this again whenever FormatStandard
    // changes.
    GroupLabels.value(QStringLiteral("lblMenuAdjust_60"))
        ->setText(FormatStandard ? QStringLiteral("Aplicar formato estándar en los objetos seleccionados")
                                 : QStringLiteral("Aplicar formato copiado en los objetos seleccionados"));
}

void TfrmMDI::FSelectMenuTab(int pIndex)
{
    // An index outside the tabs changes nothing, so CurrentMenuTab, the checked header and the
    // visible page always agree.
    if (pIndex < 0 || pIndex >= MenuTabCount)
        return;
    CurrentMenuTab = pIndex;
    MenuTitlePanels[static_cast<size_t>(pIndex)]->setChecked(true);
    pagSubmenu->setCurrentIndex(pIndex);
}

// Looks at a key press before its control does; true means the key is used up and goes no further.
// The order of the tests matters: no model, another active window or a text field let the key
// through before any command is considered. An enabled shortcut has normally run already and does
// not arrive here as a key press.
bool TfrmMDI::ApplicationMessage(QKeyEvent* pEvent)
{
    QWidget* modelWindow = Services.pModelWindow;
    if (!modelWindow)
        return false;
    QWidget* active = QApplication::activeWindow();
    // Keys typed in a dialog belong to that dialog. The model window counts through its top-level
    // window, which may be this one or a separate one.
    if (active != this && active != modelWindow->window())
        return false;
    // Typing into a field must never zoom the model.
    if (isTextInput(QApplication::focusWidget()))
        return false;
    // A command's key that comes this far (its command is switched off) does nothing: it never
    // reaches the model window's letter keys (Ctrl+C would place an object).
    if (FIsCommandKey(pEvent))
        return true;
    // Tab and Shift+Tab step through the open model's flow objects while it may be edited.
    if (pEvent->key() == Qt::Key_Tab || pEvent->key() == Qt::Key_Backtab) {
        // For a model that may not be edited the key is passed on, so Tab moves the focus as
        // usual.
        if (!ModelEditable)
            return false;
        // Shift+Tab usually arrives as Key_Backtab but may also come as Key_Tab with Shift held;
        // both go backwards.
        const bool forward = pEvent->key() == Qt::Key_Tab && !(pEvent->modifiers() & Qt::ShiftModifier);
        FSelectNextFlowObject(forward);
        FUpdateActions();
        return true;
    }
    const char* command = nullptr;
    switch (pEvent->key()) {
    case Qt::Key_Plus:
        command = "actViewZoomIn";
        break;
    case Qt::Key_Minus:
        command = "actViewZoomOut";
        break;
    case Qt::Key_0:
    case Qt::Key_BracketLeft:
    case Qt::Key_Backslash:
    case Qt::Key_BracketRight:
        command = "actViewZoomReset";
        break;
    default:
        return false;
    }
    // Triggering the action respects its enabled state: with the zoom command disabled nothing
    // happens, yet the key is still used up.
    cAction(QLatin1String(command))->trigger();
    return true;
}

bool TfrmMDI::FIsCommandKey(const QKeyEvent* pEvent) const
{
    // The keypad flag is removed, because shortcuts are stored without it and a key of the number
    // pad would otherwise never match.
    const QKeySequence key(QKeyCombination(pEvent->modifiers() & ~Qt::KeypadModifier, Qt::Key(pEvent->key())));
    for (const QAction* action : mActions)
        if (action->shortcuts().contains(key))
            return true;
    return false;
}

// Runs from the event queue after a window has closed, so it judges the state at that moment: if
// another visible window is active by then, it is left alone.
void TfrmMDI::FRestoreActivation()
{
    if (Services.AppClosing || !isVisible() || isMinimized())
        return;
    const QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible())
        return;
    // While a modal window is open, the main window is blocked and could not use the activation,
    // so the modal one gets it.
    QWidget* modal = QApplication::activeModalWidget();
    (modal && modal->isVisible() ? modal : this)->activateWindow();
}

bool TfrmMDI::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The type is tested first, since this runs for a great many events and the cast to QKeyEvent
    // is valid only for a key press.
    if (pEvent->type() == QEvent::KeyPress && pWatched->isWidgetType()
        && ApplicationMessage(static_cast<QKeyEvent*>(pEvent)))
        return true;
    // A dialog that closes gives the keyboard back to no one: a window manager activates the
    // window below, but without one (or with one that does not) no window stays active, or the
    // closed one does when its activation arrives after it closed. Keys then still reach the
    // focused control, but the window's shortcuts, which need it active, do not.
    if ((pEvent->type() == QEvent::Hide || pEvent->type() == QEvent::WindowActivate) && pWatched != this
        && pWatched->isWidgetType()) {
        const auto* window = static_cast<QWidget*>(pWatched);
        // A Hide always counts as closing; an activation counts only when it reaches a window that
        // is no longer visible.
        const bool closed = pEvent->type() == QEvent::Hide || !window->isVisible();
        // The window types leave out menus, popups and tool tips, which come and go without taking
        // the activation for good. The check is queued, so it sees the state after the closing has
        // finished.
        if (closed && window->isWindow() && (window->windowType() == Qt::Dialog || window->windowType() == Qt::Window)
            && ownsWindow(this, window))
            QTimer::singleShot(0, this, [this] { FRestoreActivation(); });
    }
    // Everything not used up above goes on normally; noticing a closed window never stops its
    // event.
    return QMainWindow::eventFilter(pWatched, pEvent);
}

void TfrmMDI::tmrLoginTimer()
{
    if (!Services.LoginPending)
        return;
    // The start asks the user for his login: a box already on the screen is answered first (the
    // timer ticks on).
    if (kfgBoxStands())
        return;
    // The start writes its progress on the status line, which draws nothing until the window is
    // on the screen: it waits for that, a few ticks at most, never over two seconds (a window
    // that is never shown starts all the same). A failed creation says so at once.
    if (Services.CreateOK && windowHandle() && !windowHandle()->isExposed() && LoginWaitTicks++ < 200)
        return;
    // Cleared and stopped before anything else is done: a message box runs its own event loop, in
    // which further ticks would otherwise begin a second start.
    Services.LoginPending = false;
    tmrLogin->stop();
    if (!Services.CreateOK) {
        kfgMessageError(kStartFailed);
        close();
        return;
    }
    FStartupRun();
}

void TfrmMDI::tmrServerPingTimer() {}
