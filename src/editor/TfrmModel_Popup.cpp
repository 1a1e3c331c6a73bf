// The object pop-up menu of the model window: its entries and actions, the sub-level entries
// prepared for the object under it, and the sub-menu of the object's other occurrences.

#include "editor/TfrmModel.h"

#include "core/kClassMainServices.h"
#include "diagram/comTObj.h"
#include "diagram/kfgSymbols.h"
#include "editor/kClassEditorServices.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/kCanvas.h"
#include "repository/kfgRecords.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"

#include <QAction>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace {

// Model types that hang below an object as its detailed view (allocated model).
bool popupIsDetailType(int pModelType)
{
    // Decides which of an object's two sub-level links a model type belongs to: true goes with
    // cAllocModelID, false with cChildModelID. FSublevelMenuPrepare relies on this to offer a type
    // only while its link is free.
    return pModelType == 21 || pModelType == 237 || pModelType == 238;
}

// Waits with the hourglass for as long as it lives.
struct popupHourglass
{
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. Tying the pair
    // to the object's lifetime gives the cursor back on an early return or an exception too.
    popupHourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~popupHourglass() { QGuiApplication::restoreOverrideCursor(); }
};

// Entries beyond this many models are left out of the occurrence menu.
constexpr int kOccurrenceMenuMax = 500;

// The marker an object shows for a sub-level model (a square with a plus) or a detailed view (a
// square with an inner square), drawn by the diagram's own marker code filling a 32 x 32 picture.
QPixmap popupMarkerPicture(bool pDetail)
{
    // With far at 30, far - reach is -126 and margin + reach is 158, so both calls below describe
    // a symbol 156 units long on each axis, of which just one corner falls inside the picture. A
    // marker of 32 - 2 x 2 = 28 units fills that corner.
    constexpr int side = 32, margin = 2, reach = 156;
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    kCanvas canvas(&painter, 96);
    // The marker takes a share of its symbol's size: a symbol of this reach gives a marker
    // of side - 2 x margin, placed in the corner where the object shows it.
    const int far = side - margin;
    TRect marker;
    if (pDetail)
        kfgDrawSublevelAllocMarker(canvas, margin, far - reach, marker, 0, 0xCDCDCD, 0x404040, 2, far, margin + reach);
    else
        kfgDrawSublevelChildMarker(canvas, far - reach, far - reach, marker, 0, 0xCDCDCD, 0x404040, 2, far, far);
    painter.end();
    return QPixmap::fromImage(picture);
}

}  // namespace

// Builds the object menu and its actions for the window; the order of the calls is the order of
// the entries. What depends on the object is left for mObjectMouseDown, FSublevelMenuPrepare and
// FOccurrenceMenuBuild, which show, hide and rename entries at a right press. FSublevelMenuPrepare
// expects the actions to exist, so this has to run first.
void TfrmModel::FPopupInstall()
{
    // The window is the parent and frees the action; adding it to popObject below does not pass
    // ownership. The object name makes it reachable through findChild.
    const auto makeAction = [this](const QString& pName, const QString& pCaption) {
        auto* action = new QAction(pCaption, this);
        action->setObjectName(pName);
        action->setToolTip(pCaption);
        return action;
    };
    popObject = new QMenu(this);
    popObject->setObjectName(QStringLiteral("popObject"));

    mnuObjectShortcut = popObject->addMenu(QStringLiteral("Set shortcut to object occurrence"));
    mnuObjectShortcut->setObjectName(QStringLiteral("mnuObjectShortcut"));
    for (int slot = 1; slot <= 9; ++slot) {
        QAction* item = mnuObjectShortcut->addAction(QStringLiteral("Control + %1").arg(slot));
        item->setObjectName(QStringLiteral("mnuObjShortcut_%1").arg(slot));
        connect(item, &QAction::triggered, this, [this, slot] { mnuObjShortcutClick(slot); });
    }

    actObjEditName = makeAction(QStringLiteral("actObjEditName"), QStringLiteral("Edit object name"));
    actObjEditName->setShortcut(QKeySequence(Qt::Key_F2));
    connect(actObjEditName, &QAction::triggered, this, [this] { actObjEditNameExecute(); });
    actObjEditProperties =
        makeAction(QStringLiteral("actObjEditProperties"), QStringLiteral("Edit all object properties"));
    actObjEditProperties->setShortcut(QKeySequence(Qt::Key_F3));
    connect(actObjEditProperties, &QAction::triggered, this, [this] { actObjEditPropertiesExecute(); });
    popObject->addAction(actObjEditName);
    popObject->addAction(actObjEditProperties);
    popObject->addSeparator();

    actObjBringToFront = makeAction(QStringLiteral("actObjBringToFront"), QStringLiteral("Bring to front"));
    connect(actObjBringToFront, &QAction::triggered, this, [this] { FObjZOrderChange(true); });
    actObjSendToBack = makeAction(QStringLiteral("actObjSendToBack"), QStringLiteral("Send to back"));
    connect(actObjSendToBack, &QAction::triggered, this, [this] { FObjZOrderChange(false); });
    popObject->addAction(actObjBringToFront);
    popObject->addAction(actObjSendToBack);
    popObject->addSeparator();

    // Link numbers run from 1 to 3, as mObjectMouseDown takes them from cIsOverLink, while the
    // array starts at 0: link 1 is kept in actObjOpenLink[0].
    for (int link = 1; link <= 3; ++link) {
        QAction* action = makeAction(QStringLiteral("actObjOpenLink%1").arg(link),
                                     QStringLiteral("Open object link #%1").arg(link));
        connect(action, &QAction::triggered, this, [this, link] { actObjOpenLinkExecute(link); });
        actObjOpenLink[link - 1] = action;
        popObject->addAction(action);
    }
    popObject->addSeparator();

    mnuOccurrences = popObject->addMenu(QStringLiteral("Navigate to object occurrence at"));
    mnuOccurrences->setObjectName(QStringLiteral("mnuOccurrences"));
    actModelOpenChild = makeAction(QStringLiteral("actModelOpenChild"), QStringLiteral("Open sub-Level"));
    connect(actModelOpenChild, &QAction::triggered, this, [this] { actModelOpenChildExecute(); });
    actModelOpenAlloc = makeAction(QStringLiteral("actModelOpenAlloc"), QStringLiteral("Open allocation diagram"));
    connect(actModelOpenAlloc, &QAction::triggered, this, [this] { actModelOpenAllocExecute(); });
    popObject->addAction(actModelOpenChild);
    popObject->addAction(actModelOpenAlloc);
    popObject->addSeparator();

    actObjDeleteOcc = makeAction(QStringLiteral("actObjDeleteOcc"), QStringLiteral("Delete object occurrence"));
    connect(actObjDeleteOcc, &QAction::triggered, this, [this] { actObjDeleteOccExecute(); });
    popObject->addAction(actObjDeleteOcc);
    popObject->addSeparator();

    // Five reusable entries for the sub-level types an object may get. They start hidden until
    // FSublevelMenuPrepare gives them a type, a caption and an icon. Their names count from 1:
    // slot 0 is actCreateSublevelType1.
    for (int slot = 0; slot < 5; ++slot) {
        QAction* action = makeAction(QStringLiteral("actCreateSublevelType%1").arg(slot + 1),
                                     QStringLiteral("Create Sublevel Type %1").arg(slot + 1));
        action->setVisible(false);
        connect(action, &QAction::triggered, this, [this, slot] {
            // The type is read from SublevelTypes at the click, not when connecting, so the entry
            // creates whatever the last FSublevelMenuPrepare put in this slot, for the object that
            // is current then.
            kfgGuarded("TfrmModel::actCreateSublevelTypeExecute", [&] { FSublevelCreate(CurrentObject, SublevelTypes[slot]); });
        });
        actCreateSublevelType[slot] = action;
        popObject->addAction(action);
    }
    popObject->addSeparator();

    actObjDeleteChild = makeAction(QStringLiteral("actObjDeleteChild"), QStringLiteral("Delete Child Model"));
    connect(actObjDeleteChild, &QAction::triggered, this, [this] { actObjDeleteChildExecute(); });
    actObjDeleteAlloc = makeAction(QStringLiteral("actObjDeleteAlloc"), QStringLiteral("Delete FAD Model"));
    connect(actObjDeleteAlloc, &QAction::triggered, this, [this] { actObjDeleteAllocExecute(); });
    popObject->addAction(actObjDeleteChild);
    popObject->addAction(actObjDeleteAlloc);

    // The form's pictures of the entries: 10 a sub-level, 11 a detailed view.
    imgPopObject = QList<QPixmap>(12);
    imgPopObject[kPopObjectImageSublevel] = popupMarkerPicture(false);
    imgPopObject[kPopObjectImageDetail] = popupMarkerPicture(true);

    // The Spanish texts of the entries, now that they exist.
    FSetSpanishCaptions();
}

// Joins name, type name and level with bars. A type of 0 leaves the type out: name Sales at level
// 2 becomes two blanks, Sales, a bar, CaptionLevel and 2. Without a methodology the built-in type
// names serve.
QString TfrmModel::FModelTitle(const QString& pName, int pModelType, int pLevel) const
{
    QString title = QStringLiteral("  ") + pName;
    if (pModelType != 0) {
        const kClassMethodology* methodology = cMethodology();
        const QString typeName = methodology ? methodology->cModDataName(pModelType)
                                             : kClassMethodology::cModDataBuiltInName(pModelType);
        title += QStringLiteral("   |   ") + typeName;
    }
    return title + QStringLiteral("   |   ") + CaptionLevel + QStringLiteral(" ") + QString::number(pLevel);
}

// Fits the sub-level entries to one object. An object has one link to a child model and one to an
// allocated model: a link in use gets its open and delete captions, a free one gets create entries
// for the types the methodology allows. The open and create entries are hidden first, also when
// pObject is null, so nothing prepared at an earlier press stays on show.
void TfrmModel::FSublevelMenuPrepare(comTObj* pObject)
{
    kfgGuarded("TfrmModel::FSublevelMenuPrepare", [&] {
        for (QAction* action : {actModelOpenChild, actModelOpenAlloc})
            if (action)
                action->setVisible(false);
        for (QAction* action : actCreateSublevelType)
            if (action)
                action->setVisible(false);
        if (!pObject)
            return;
        const kClassMethodology* methodology = cMethodology();
        const auto typeCaption = [methodology](const QString& pCaption, int pModelType) {
            const QString name = methodology ? methodology->cModDataName(pModelType)
                                             : kClassMethodology::cModDataBuiltInName(pModelType);
            return pCaption + QStringLiteral("  ( ") + name + QStringLiteral(" )");
        };
        AdoQuery* query = cQuery();
        const bool noChild = kfgIsNullID(pObject->cChildModelID);
        const bool noAlloc = kfgIsNullID(pObject->cAllocModelID);
        if (!noAlloc) {
            const int type = kfgGetModelType(query, pObject->cAllocModelID);
            const QString caption = typeCaption(CaptionOpenDetail, type);
            // An object whose detailed view is the model already in this window gets no open
            // entry; the same holds for the child model below.
            actModelOpenAlloc->setVisible(pObject->cAllocModelID != ModelID);
            actModelOpenAlloc->setText(caption);
            actModelOpenAlloc->setToolTip(caption);
            // Just the text is set here. mObjectMouseDown decides whether the delete entries are
            // visible.
            actObjDeleteAlloc->setText(typeCaption(CaptionDeleteDetail, type));
        }
        if (!noChild) {
            const int type = kfgGetModelType(query, pObject->cChildModelID);
            // The open entry's hint keeps its earlier text.
            actModelOpenChild->setVisible(pObject->cChildModelID != ModelID);
            actModelOpenChild->setText(typeCaption(CaptionOpenSublevel, type));
            actObjDeleteChild->setText(typeCaption(CaptionDeleteSublevel, type));
            // Both links are taken, so there is no type left to offer.
            if (!noAlloc)
                return;
        }
        if (!methodology)
            return;
        std::vector<qint32> types;
        qint32 count = 0;
        methodology->cModObjListSublevels(ModelType, qint32(pObject->cObjectType()), types, count);
        // slot moves on just when a type is offered, so the entries fill from the first without
        // holes. With the allocated link taken and the child link free, the types 21 and 5 give
        // one entry: 21 is skipped and 5 lands in slot 0.
        int slot = 0;
        for (qint32 type : types) {
            if (slot >= 5)
                break;
            const bool detail = popupIsDetailType(type);
            if (type <= 0 || (detail && !noAlloc) || (!detail && !noChild))
                continue;
            QAction* action = actCreateSublevelType[slot];
            // Creating a sub-level changes the model, so it is offered just while this window
            // holds the lock.
            action->setVisible(LockHeld);
            action->setEnabled(LockHeld);
            const QString caption = typeCaption(detail ? CaptionCreateDetail : CaptionCreateSublevel, type);
            action->setText(caption);
            action->setToolTip(caption);
            const int image = detail ? kPopObjectImageDetail : kPopObjectImageSublevel;
            action->setProperty("ImageIndex", image);
            action->setIcon(QIcon(imgPopObject.value(image)));
            SublevelTypes[slot] = type;
            ++slot;
        }
    });
}

// Fills the sub-menu that leads to the object's other occurrences and returns true when it is
// shown. The rows include the clicked occurrence itself, so at least two are needed. They are
// sorted by model name, then by level.
bool TfrmModel::FOccurrenceMenuBuild(const QString& pObjectID, const QString& pObjectOccID)
{
    if (!mnuOccurrences)
        return false;
    return kfgGuarded("TfrmModel::FOccurrenceMenuBuild", false, [&] {
        AdoQuery* query = cQuery();
        const bool opened =
            query
            && kfgQueryOpen(query,
                            QStringLiteral("SELECT M.ModelLevel, M.Name, O.ModelID, O.ObjectOccID, M.ModelType")
                                + QStringLiteral(" FROM dbObjectOcc O, dbModel M, dbModelType MT")
                                + QStringLiteral(" WHERE O.ObjectID=:ObjectID") + QStringLiteral(" AND ")
                                + QStringLiteral(" O.ModelID = M.ModelID") + QStringLiteral(" AND ")
                                + QStringLiteral(" M.ModelType = MT.ModelType")
                                + QStringLiteral(" ORDER BY M.Name ASC, M.ModelLevel"),
                            {{QStringLiteral("ObjectID"), pObjectID}});
        // Occurring only here (or not readable): no sub-menu at all.
        if (!opened || query->RecordCount() <= 1) {
            mnuOccurrences->menuAction()->setVisible(false);
            return false;
        }
        mnuOccurrences->menuAction()->setVisible(true);
        // Clearing the menu deletes the entries of the previous build together with their
        // connections. The two ID lists are emptied with it because each entry refers to them by
        // position.
        mnuOccurrences->clear();
        OccMenuModelIDs.clear();
        OccMenuOccIDs.clear();
        int index = 0;
        // The limit of 500 gives positions 0 to 499. The lists and the entries grow in the same
        // pass, which keeps entry, model ID and occurrence ID at one position.
        for (query->First(); !query->Eof() && index < kOccurrenceMenuMax; query->Next(), ++index) {
            const QString modelID = query->FieldByName(QStringLiteral("ModelID"))->AsString();
            const QString occurrenceID = query->FieldByName(QStringLiteral("ObjectOccID"))->AsString();
            OccMenuModelIDs << modelID;
            OccMenuOccIDs << occurrenceID;
            QAction* entry = mnuOccurrences->addAction(
                FModelTitle(query->FieldByName(QStringLiteral("Name"))->AsString(),
                            query->FieldByName(QStringLiteral("ModelType"))->AsInteger(),
                            query->FieldByName(QStringLiteral("ModelLevel"))->AsInteger()));
            entry->setData(index);
            // The clicked occurrence is listed, greyed.
            entry->setEnabled(occurrenceID != pObjectOccID);
            connect(entry, &QAction::triggered, this, [this, entry] { FPopupObjOccNavigate(entry); });
        }
        return true;
    });
}

// Turns a clicked entry back into the model and occurrence IDs stored under its position. An entry
// without a usable number, or with a position outside either list, does nothing.
void TfrmModel::FPopupObjOccNavigate(QAction* pEntry)
{
    try {
        if (!pEntry)
            return;
        bool ok = false;
        const int index = pEntry->data().toInt(&ok);
        if (!ok || index < 0 || index >= OccMenuModelIDs.size() || index >= OccMenuOccIDs.size())
            return;
        // The main window closes this window to open the other model: nothing here may be used
        // after the call.
        if (OnNavigateToOccurrence)
            OnNavigateToOccurrence(OccMenuModelIDs[index], OccMenuOccIDs[index]);
    } catch (...) {
        // Touches no member of the window, which may have been closed by the time an exception
        // arrives here.
        kfgLogError(QStringLiteral("FPopupObjOccNavigate: Error during execution"));
    }
}

// Moves CurrentObject to the front or the back of its layer as one undo step. It does nothing
// without the lock, or when the object is no longer in this window.
void TfrmModel::FObjZOrderChange(bool pToFront)
{
    kClassMainServices* services = kfgMainServices();
    kClassEditorServices* editor = kfgEditorServices();
    comTObj* object = CurrentObject;
    if (!services || !editor || !object || !LockHeld || cIndexOf(object) < 0)
        return;
    kfgGuarded("TfrmModel::FObjZOrderChange", [&] {
        popupHourglass hourglass;
        editor->UndoStack.cPush(this, pToFront ? QStringLiteral("Bring to front") : QStringLiteral("Send to back"));
        object->SetcSelected(false);
        if (pToFront)
            editor->SmartModel.cBringToFrontInLayer(this, object, true);
        else
            editor->SmartModel.cSendToBackInLayer(this, object, true);
        editor->UndoStack.cPushLast(this);
        cInvalidate();
    });
    if (OnUpdateActions)
        OnUpdateActions();
}

// Works on the selection rather than on CurrentObject; the right press that opens the menu has
// passed the object to FSelectObject beforehand.
void TfrmModel::actObjDeleteOccExecute()
{
    kClassMainServices* services = kfgMainServices();
    kClassEditorServices* editor = kfgEditorServices();
    if (!services || !editor || !LockHeld)
        return;
    kfgGuarded("TfrmModel::actObjDeleteOccExecute", [&] {
        popupHourglass hourglass;
        editor->UndoStack.cPush(this, QStringLiteral("Delete objects and connectors"));
        // One the repository refused deleted nothing: no step to undo.
        if (FSelectionDelete())
            editor->UndoStack.cPushLast(this);
        else
            editor->UndoStack.cPushWithdraw();
    });
    if (OnUpdateActions)
        OnUpdateActions();
}

// Walks the window's objects once and collects the occurrences that share one object ID. The
// result can hold several pointers, or none; the objects stay with the window.
std::vector<comTObj*> TfrmModel::cObjectsOfDefinitionWalked(const QString& pObjectID) const
{
    std::vector<comTObj*> found;
    for (comTObj* object : cObjects())
        if (object->cObjectID == pObjectID)
            found.push_back(object);
    return found;
}

// Deletes the child model through OnSublevelDelete and then clears the link. It refuses when there
// is no child, or when the child is the very model this window is showing.
void TfrmModel::actObjDeleteChildExecute()
{
    comTObj* object = CurrentObject;
    if (!object || !OnSublevelDelete || kfgIsNullID(object->cChildModelID) || object->cChildModelID == ModelID)
        return;
    // Copied before the callback; object is not read again after it.
    const QString objectID = object->cObjectID;
    if (!OnSublevelDelete(ModelID, object->cChildModelID))
        return;
    // The link is shared by the object's occurrences, so each one in this window has to drop it,
    // not just the clicked one. A leftover ID would keep offering a model that is gone.
    for (comTObj* occurrence : cObjectsOfDefinitionWalked(objectID))
        occurrence->cChildModelID = QString();
    cInvalidate();
}

// The counterpart of actObjDeleteChildExecute for the allocated model: the links are cleared after
// the callback has agreed, and a refusal leaves them as they were.
void TfrmModel::actObjDeleteAllocExecute()
{
    comTObj* object = CurrentObject;
    if (!object || !OnSublevelDelete || kfgIsNullID(object->cAllocModelID) || object->cAllocModelID == ModelID)
        return;
    const QString objectID = object->cObjectID;
    if (!OnSublevelDelete(ModelID, object->cAllocModelID))
        return;
    for (comTObj* occurrence : cObjectsOfDefinitionWalked(objectID))
        occurrence->cAllocModelID = QString();
    cInvalidate();
}
