#include "explorer/FormObjPopup.h"

#include "core/kClassMainServices.h"
#include "diagram/kfgSymbolServices.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgControls.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"
#include "util/kfgSmallTests.h"
#include "util/kfgText.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The hourglass from the query to the end of the fill, on every way out.
struct objPopupWaitCursor
{
    objPopupWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~objPopupWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    objPopupWaitCursor(const objPopupWaitCursor&) = delete;
    objPopupWaitCursor& operator=(const objPopupWaitCursor&) = delete;
};

QToolButton* objPopupButton(QWidget* pParent, const char* pName, QAction* pAction)
{
    auto* button = new QToolButton(pParent);
    button->setObjectName(QLatin1String(pName));
    button->setDefaultAction(pAction);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFixedSize(80, 60);
    button->setIconSize(QSize(32, 32));
    return button;
}

}  // namespace

TfrmObjPopup::TfrmObjPopup(AdoQuery* pQuery, QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), pObjQuery(pQuery)
{
    setObjectName(QStringLiteral("frmObjPopup"));
    setWindowTitle(QStringLiteral("Create new occurrence of an object"));
    setModal(true);
    resize(412, 505);
    QFont bold(QStringLiteral("Segoe UI"));
    bold.setPixelSize(12);
    bold.setBold(true);
    setFont(bold);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pnlForm = new QFrame(this);
    pnlForm->setObjectName(QStringLiteral("pnlForm"));
    pnlForm->setFrameShape(QFrame::Panel);
    pnlForm->setFrameShadow(QFrame::Raised);
    pnlForm->setAutoFillBackground(true);
    outer->addWidget(pnlForm);
    auto* column = new QVBoxLayout(pnlForm);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(0);

    auto* top = new QFrame(pnlForm);
    top->setFixedHeight(42);
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(6, 0, 6, 0);
    pnlTop = new QLabel(top);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setTextFormat(Qt::PlainText);
    pnlTop->setAutoFillBackground(true);
    topRow->addWidget(pnlTop, 1);
    imgObjType = new QLabel(top);
    imgObjType->setObjectName(QStringLiteral("imgObjType"));
    imgObjType->setFixedSize(45, 32);
    topRow->addWidget(imgObjType);
    column->addWidget(top);

    pnlContents = new QFrame(pnlForm);
    pnlContents->setObjectName(QStringLiteral("pnlContents"));
    pnlContents->setAutoFillBackground(true);
    auto* contents = new QVBoxLayout(pnlContents);
    contents->setContentsMargins(8, 4, 8, 4);
    pnlTitle = new QLabel(pnlContents);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    pnlTitle->setTextFormat(Qt::PlainText);
    pnlTitle->setFixedHeight(26);
    pnlTitle->setAutoFillBackground(true);
    contents->addWidget(pnlTitle);
    treObjDefNames = new QTreeWidget(pnlContents);
    treObjDefNames->setObjectName(QStringLiteral("treObjDefNames"));
    treObjDefNames->setHeaderHidden(true);
    treObjDefNames->setIndentation(19);
    treObjDefNames->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treObjDefNames->setSelectionBehavior(QAbstractItemView::SelectRows);
    treObjDefNames->setSelectionMode(QAbstractItemView::SingleSelection);
    treObjDefNames->setExpandsOnDoubleClick(true);
    contents->addWidget(treObjDefNames, 1);
    column->addWidget(pnlContents, 1);

    actSave = new QAction(this);
    actSave->setObjectName(QStringLiteral("actSave"));
    actSave->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(QStringLiteral("Ctrl+S")),
                           QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    actHelp = new QAction(this);
    actHelp->setObjectName(QStringLiteral("actHelp"));
    actHelp->setShortcut(QKeySequence(Qt::Key_F1));
    actClose = new QAction(this);
    actClose->setObjectName(QStringLiteral("actClose"));
    actClose->setShortcut(QKeySequence(Qt::Key_Escape));
    for (QAction* action : {actSave, actHelp, actClose}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(actSave, &QAction::triggered, this, [this] { actSaveExecute(); });
    connect(actHelp, &QAction::triggered, this, [this] { actHelpExecute(); });
    connect(actClose, &QAction::triggered, this, [this] { actCloseExecute(); });
    connect(treObjDefNames, &QTreeWidget::itemClicked, this, [this] { treObjDefNamesClick(); });
    connect(treObjDefNames, &QTreeWidget::itemDoubleClicked, this, [this] { treObjDefNamesDblClick(); });

    pnlBottom = new QFrame(pnlForm);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setFixedHeight(68);
    pnlBottom->setAutoFillBackground(true);
    auto* buttons = new QHBoxLayout(pnlBottom);
    buttons->setContentsMargins(4, 4, 4, 4);
    btnHelp = objPopupButton(pnlBottom, "btnHelp", actHelp);
    btnCreateObjOcc = objPopupButton(pnlBottom, "btnCreateObjOcc", actSave);
    btnClose = objPopupButton(pnlBottom, "btnClose", actClose);
    buttons->addWidget(btnHelp);
    buttons->addStretch(1);
    buttons->addWidget(btnCreateObjOcc);
    buttons->addWidget(btnClose);
    column->addWidget(pnlBottom);

    ChosenObjectID = QStringLiteral("0");
    FSetTexts();
}

TfrmObjPopup::~TfrmObjPopup() = default;

void TfrmObjPopup::FSetTexts()
{
    pnlTop->setText(kfgSpacedTitle(QStringLiteral("Crear ocurrencia de objeto"), true));
    pnlTitle->setText(QString::fromUtf8("Seleccione un objeto de la lista a continuación"));
    pnlTitle->setToolTip(QString::fromUtf8("Doble clic para crear ocurrencia"));
    actHelp->setText(QStringLiteral("Ayuda"));
    actSave->setText(QStringLiteral("Crear"));
    actSave->setToolTip(QStringLiteral("Crear ocurrencia"));
    actClose->setText(QStringLiteral("Cerrar"));
}

bool TfrmObjPopup::cPrepare(QAbstractButton* pButton, int pObjectType, const QString& pProjectID)
{
    if (pObjectType == 0)
        return false;
    kClassMainServices* services = kfgMainServices();
    if (!services || !services->Methodology.cObjDataNameUniqueness(pObjectType))
        return false;
    return kfgGuarded("TfrmObjPopup::cPrepare", false, [&] {
        const objPopupWaitCursor wait;
        ChosenObjectID = QStringLiteral("0");
        ResultCode = ResultNew;
        Nodes.clear();
        NodeIDs.clear();

        // Beside the button, the lower edge kept 40 pixels above the main window's.
        if (pButton) {
            const QPoint corner = pButton->mapToGlobal(QPoint(0, 0));
            const QRect main = pButton->window()->frameGeometry();
            const int left = corner.x() + pButton->width() + 14;
            int top = corner.y() - 16;
            if (top + height() > main.top() + main.height())
                top = main.top() + main.height() - 40 - height();
            move(left, top);
            kfgImageFromButtonGlyph(pButton, imgObjType);
            kfgCopyButtonGlyph(pButton, btnCreateObjOcc);
        }
        DefaultName = services->Methodology.cObjDataDefaultName(pObjectType, false);
        ChosenName = DefaultName;

        // The project and the default name are bound values, never part of the text.
        if (!pObjQuery
            || !kfgQueryOpen(pObjQuery,
                             QStringLiteral("SELECT Name, ObjectID FROM dbObject WHERE ObjectType=:ObjectType"
                                            " AND GroupID IN (SELECT DISTINCT GroupID FROM dbGroup WHERE DatabaseID=:DatabaseID)"
                                            " AND Name<>:DefaultName ORDER BY Name"),
                             {{QStringLiteral("ObjectType"), pObjectType},
                              {QStringLiteral("DatabaseID"), pProjectID},
                              {QStringLiteral("DefaultName"), DefaultName}}))
            return false;
        const int count = pObjQuery->RecordCount();
        if (count < 1)
            return false;
        QuantRecords = std::min(count, int(MaxRecords));
        bool filled = false;
        if (QuantRecords <= 16) {
            ListMode = 1;
            filled = FFillList();
        } else {
            ListMode = 2;
            filled = FFillGroups();
        }
        actSave->setEnabled(filled);
        return filled;
    });
}

void TfrmObjPopup::cApplySkin(const kSkinColors& pColors)
{
    kfgPaintBackground(this, pColors[0]);
    kfgPaintBackground(pnlForm, pColors[6]);
    kfgPaintBackground(pnlTop, pColors[5]);
    kfgSkinTextOn(pnlTop, pColors[5]);
    kfgPaintBackground(pnlBottom, pColors[2]);
    kfgPaintBackground(pnlContents, pColors[4]);
    kfgPaintBackground(pnlTitle, pColors[4]);
    kfgSkinTextOn(pnlTitle, pColors[4]);
    kfgPaintBackground(treObjDefNames, pColors[7], QPalette::Base);
}

QTreeWidgetItem* TfrmObjPopup::FAddNode(QTreeWidgetItem* pParent, const QString& pText)
{
    auto* node = new QTreeWidgetItem(QStringList(pText));
    if (pParent)
        pParent->addChild(node);
    else
        treObjDefNames->addTopLevelItem(node);
    return node;
}

bool TfrmObjPopup::FFillList()
{
    return kfgGuarded("TfrmObjPopup::FFillList", false, [&] {
        treObjDefNames->clear();
        pObjQuery->First();
        for (int i = 0; i < QuantRecords && !pObjQuery->Eof(); ++i) {
            const QString name = kfgTextOneLine(pObjQuery->Fields(0)->AsString());
            Nodes.push_back(FAddNode(nullptr, name));
            NodeIDs.push_back(pObjQuery->Fields(1)->AsString());
            pObjQuery->Next();
        }
        return true;
    });
}

bool TfrmObjPopup::FFillGroups()
{
    return kfgGuarded("TfrmObjPopup::FFillGroups", false, [&] {
        treObjDefNames->clear();
        QString lastKey = QStringLiteral("XXX");
        bool keyed = false;
        QTreeWidgetItem* letterGroup = nullptr;
        QTreeWidgetItem* symbolGroup = nullptr;
        pObjQuery->First();
        for (int i = 0; i < QuantRecords && !pObjQuery->Eof(); ++i) {
            const QString name = kfgTextOneLine(pObjQuery->Fields(0)->AsString());
            const QString id = pObjQuery->Fields(1)->AsString();
            QString key = kfgRemoveAccents(name.left(1));
            if (!key.isEmpty())
                key = QString(key.at(0).toUpper());
            // Names before the first one with a digit or letter key share the "@" group.
            if (!keyed)
                keyed = kfgIsKeyChar(key);
            QTreeWidgetItem* parent = nullptr;
            if (keyed) {
                if (key != lastKey) {
                    lastKey = key;
                    letterGroup = FAddNode(nullptr, key);
                }
                parent = letterGroup;
            } else {
                if (!symbolGroup)
                    symbolGroup = FAddNode(nullptr, QStringLiteral("@"));
                parent = symbolGroup;
            }
            Nodes.push_back(FAddNode(parent, name));
            NodeIDs.push_back(id);
            pObjQuery->Next();
        }
        return true;
    });
}

bool TfrmObjPopup::FFindObjectID(const QTreeWidgetItem* pNode, QString& pObjectID) const
{
    for (size_t i = 0; i < Nodes.size(); ++i)
        if (Nodes[i] == pNode) {
            pObjectID = NodeIDs[i];
            return true;
        }
    pObjectID = QStringLiteral("0");
    return false;
}

bool TfrmObjPopup::FTakeSelection()
{
    return kfgGuarded("TfrmObjPopup::FTakeSelection", false, [&] {
        const QTreeWidgetItem* node = treObjDefNames->currentItem();
        if (node && !node->isSelected())
            node = nullptr;
        // Nothing selected in the grouped tree is no choice; in the flat list it asks for nothing
        // either, so both refuse.
        if (!node || node->childCount() > 0)
            return false;
        QString id;
        if (FFindObjectID(node, id)) {
            ChosenObjectID = id;
            ChosenName = kfgTextOneLine(node->text(0));
            ResultCode = ResultExisting;
        } else {
            ChosenObjectID = QStringLiteral("0");
            ChosenName = DefaultName;
            ResultCode = ResultNew;
        }
        return true;
    });
}

void TfrmObjPopup::treObjDefNamesClick()
{
    const QTreeWidgetItem* node = treObjDefNames->currentItem();
    actSave->setEnabled(ListMode == 1 || (node && node->parent()));
}

void TfrmObjPopup::treObjDefNamesDblClick()
{
    const QTreeWidgetItem* node = treObjDefNames->currentItem();
    if (!node || node->childCount() > 0)
        return;
    if (!FTakeSelection())
        ResultCode = ResultNone;
    accept();
}

void TfrmObjPopup::actSaveExecute()
{
    // With no node selected at all there is nothing to decide yet: the dialog stays open.
    if (treObjDefNames->selectedItems().isEmpty())
        return;
    if (!FTakeSelection())
        ResultCode = ResultNone;
    accept();
}

void TfrmObjPopup::actCloseExecute()
{
    ResultCode = ResultNone;
    QDialog::reject();
}

void TfrmObjPopup::reject()
{
    ResultCode = ResultNone;
    QDialog::reject();
}

void TfrmObjPopup::actHelpExecute()
{
    kfgShowHelpTopic(163);
}
