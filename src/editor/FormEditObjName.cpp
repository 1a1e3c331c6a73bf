#include "editor/FormEditObjName.h"

#include "core/kClassMainServices.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "editor/kfgConnectionLost.h"
#include "editor/kfgNameUniqueness.h"
#include "editor/kfgObjectRename.h"
#include "explorer/kClassExplorerServices.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/TDateTime.h"
#include "platform/kColor.h"
#include "repository/kClassAdoParam.h"
#include "repository/kfgObjectTypes.h"
#include "repository/kfgRecords.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

const QString kEditObjNameCaption = QStringLiteral(" N O M B R E   D E L   O B J E T O");
const QString kEditObjNameSave = QStringLiteral("Grabar y salir");
const QString kEditObjNameClose = QStringLiteral("Salir sin grabar");
const QString kEditObjNameDefaultWarning = QString::fromUtf8(
    " GERENCIAMENTO DEL OBJETO \r\n \r\n Ingresar otro nombre \r\n \r\n distinto al nombre estándar \r\n \r\n para el "
    "objeto ");
const QString kEditObjNameSaveHeading = QStringLiteral("TfrmEditObjName::actSaveExecute");

using editObjNameRanges = std::initializer_list<std::pair<int, int>>;

bool editObjNameIn(int pType, editObjNameRanges pRanges)
{
    for (const auto& [low, high] : pRanges)
        if (low <= pType && pType <= high)
            return true;
    return false;
}

// Occurrence types the dialog does not size after the occurrence.
bool editObjNameFixedSize(int pType)
{
    return editObjNameIn(pType, {{80, 99}, {109, 109}, {141, 142}, {145, 148}, {150, 156}, {160, 168}, {170, 189},
                                 {200, 201}, {205, 216}, {239, 246}});
}

// Occurrence types whose dialog opens at the pointer, in the plain font.
bool editObjNameAtCursor(int pType)
{
    return editObjNameIn(pType, {{80, 89}, {93, 99}, {109, 109}, {141, 142}, {145, 148}, {200, 201}, {239, 246}});
}

// The hourglass for the length of a scope.
class editObjNameHourglass
{
public:
    editObjNameHourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~editObjNameHourglass() { QApplication::restoreOverrideCursor(); }
    editObjNameHourglass(const editObjNameHourglass&) = delete;
    editObjNameHourglass& operator=(const editObjNameHourglass&) = delete;
};

TfrmModel* editObjNameWindow(const comTObj* pObject)
{
    return pObject ? dynamic_cast<TfrmModel*>(pObject->Parent()) : nullptr;
}

}  // namespace

TfrmEditObjName::TfrmEditObjName(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmEditObjName"));
    setModal(true);
    setMinimumSize(183, 120);
    setMaximumSize(640, 300);
    setWindowTitle(kEditObjNameCaption);
    if (kClassMainServices* services = kfgMainServices())
        DialogQuery = &services->qryMain;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pnlForm = new QWidget(this);
    pnlForm->setObjectName(QStringLiteral("pnlForm"));
    pnlForm->setAutoFillBackground(true);
    outer->addWidget(pnlForm);
    auto* row = new QHBoxLayout(pnlForm);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(3);

    edtName = new QTextEdit(pnlForm);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setAcceptRichText(false);
    // Tab leaves the memo, and leaving it saves.
    edtName->setTabChangesFocus(true);
    QTextOption centred(Qt::AlignHCenter);
    centred.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edtName->document()->setDefaultTextOption(centred);
    row->addWidget(edtName, 1);

    actSave = new QAction(kEditObjNameSave, this);
    actSave->setObjectName(QStringLiteral("actSave"));
    actSave->setToolTip(kEditObjNameSave);
    actSave->setIconText(QStringLiteral("✓"));
    actSave->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_S)});
    actClose = new QAction(kEditObjNameClose, this);
    actClose->setObjectName(QStringLiteral("actClose"));
    actClose->setToolTip(kEditObjNameClose);
    actClose->setIconText(QStringLiteral("✗"));
    actClose->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(actSave);
    addAction(actClose);
    connect(actSave, &QAction::triggered, this, [this] { actSaveExecute(); });
    connect(actClose, &QAction::triggered, this, [this] { actCloseExecute(); });

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(2);
    btnSave = new QToolButton(pnlForm);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setDefaultAction(actSave);
    btnClose = new QToolButton(pnlForm);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefaultAction(actClose);
    for (QToolButton* button : {btnSave, btnClose}) {
        // Speed buttons: pressing one leaves the focus in the memo, so it does not save on leaving.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    row->addLayout(buttons);

    connect(edtName, &QTextEdit::textChanged, this, [this] { FNameMaxLength(); });
    edtName->installEventFilter(this);
    edtName->viewport()->installEventFilter(this);
}

void TfrmEditObjName::FNameMaxLength()
{
    const QString text = edtName->toPlainText();
    if (text.size() <= kNameMaxLength)
        return;
    edtName->setPlainText(text.left(kNameMaxLength));
    edtName->moveCursor(QTextCursor::End);
}

bool TfrmEditObjName::FCheckConnection()
{
    if (OnCheckConnection)
        return OnCheckConnection();
    kClassMainServices* services = kfgMainServices();
    return services && kfgTestConnection(services->pConnection, &services->qryExclusive, true);
}

bool TfrmEditObjName::cPrepare(comTObj* pObject, bool pEditable)
{
    if (!pObject || !FCheckConnection())
        return false;
    editObjNameHourglass hourglass;
    try {
        kClassMainServices* services = kfgMainServices();
        if (!pEditable || !services)
            return false;
        if (!DialogQuery)
            DialogQuery = &services->qryMain;
        const TfrmModel* window = editObjNameWindow(pObject);
        const int modelType = window ? window->ModelType : 0;
        if (!services->Methodology.cModObjCanCreateDef(modelType, qint32(pObject->cObjectType())))
            return false;
        ObjectID = pObject->cObjectID;
        OriginalName = kfgSelectString(DialogQuery, QStringLiteral("Name"), QStringLiteral("dbObject"),
                                       QStringLiteral("ObjectID=:ObjectID"), {{QStringLiteral("ObjectID"), ObjectID}});
        if (OriginalName.isEmpty())
            return false;
        EditedObject = pObject;
        pObject->cName = OriginalName;
        edtName->setPlainText(OriginalName);
        actSave->setEnabled(true);
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        return false;
    }
    // The dialog still shows when it cannot be laid exactly over the occurrence.
    kfgGuarded("TfrmEditObjName::cPrepare", [&] { FSizeAndPlace(pObject); });
    kfgGuarded("TfrmEditObjName::cPrepare", [&] { FColour(pObject); });
    return true;
}

void TfrmEditObjName::FSizeAndPlace(comTObj* pObject)
{
    const int occType = int(pObject->cObjOccType);
    int width = 300;
    int height = 120;
    if (!editObjNameFixedSize(occType)) {
        const int factor = kfgIsObjProcess(pObject->cObjOccType) ? 70 : 85;
        width = 92 + pObject->cMetaWidth * factor / 100;
        height = 68 + pObject->cMetaHeight * 70 / 100;
    }
    width = std::clamp(width, 183, 640);
    height = std::clamp(height, 120, 300);
    resize(width, height);

    TfrmModel* window = editObjNameWindow(pObject);
    if (!window)
        return;
    QPoint place;
    if (editObjNameAtCursor(occType)) {
        place = window->CursorScreenPos ? window->CursorScreenPos() : QCursor::pos();
    } else {
        const QPoint occurrence = window->FClientToScreen(QPoint(pObject->Left, pObject->Top));
        place = QPoint(occurrence.x() - (width - pObject->Width) / 2, occurrence.y() - (height - pObject->Height) / 2);
    }
    // Never beyond the model's drawing area; the right and bottom edges win.
    const QPoint origin = window->cClientOrigin();
    const int minLeft = origin.x() + 13;
    const int minTop = origin.y() + 15;
    if (place.x() < minLeft)
        place.setX(minLeft);
    if (place.y() < minTop)
        place.setY(minTop);
    if (place.x() + width > minLeft + window->ClientWidth())
        place.setX(minLeft + window->ClientWidth() - width);
    if (place.y() + height > minTop + window->ClientHeight())
        place.setY(minTop + window->ClientHeight() - height);
    move(place);
}

void TfrmEditObjName::FColour(comTObj* pObject)
{
    const bool container = kfgIsObjPoolOrLane(pObject->cObjOccType);
    QPalette palette = edtName->palette();
    palette.setColor(QPalette::Base, kColorToQColor(container ? pObject->cHeadColor : pObject->cColor));
    palette.setColor(QPalette::Text, kColorToQColor(pObject->cFontColor));
    edtName->setPalette(palette);
    QFont font = edtName->font();
    if (editObjNameAtCursor(int(pObject->cObjOccType))) {
        font.setFamily(QStringLiteral("Verdana"));
        font.setPointSize(11);
    } else {
        if (!pObject->cFontName().isEmpty())
            font.setFamily(pObject->cFontName());
        if (pObject->cFontSize > 0)
            font.setPointSize(pObject->cFontSize);
    }
    font.setBold(pObject->cFontBold);
    font.setItalic(pObject->cFontItalic);
    edtName->setFont(font);
}

void TfrmEditObjName::cApplySkin(const kSkinColors& pColors)
{
    kfgPaintBackground(this, kfgSkinColor(pColors, 1));
    kfgPaintBackground(pnlForm, kfgSkinColor(pColors, 7));
}

void TfrmEditObjName::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    FormActivate();
}

void TfrmEditObjName::FormActivate()
{
    editObjNameHourglass hourglass;
    // Typing replaces a default name at once.
    if (kfgFocusEnd(edtName) && EditedObject && EditedObject->cName == EditedObject->cDefaultName())
        edtName->selectAll();
}

bool TfrmEditObjName::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == edtName) {
        if (pEvent->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(pEvent);
            if (key->key() == Qt::Key_A && (key->modifiers() & Qt::ControlModifier)) {
                edtName->selectAll();
                return true;
            }
        } else if (pEvent->type() == QEvent::FocusOut && isVisible()) {
            // Leaving the memo for another control saves; the window losing the focus (to a
            // message box, say) does not.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(pEvent)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)
                actSaveExecute();
        }
    } else if (pWatched == edtName->viewport() && pEvent->type() == QEvent::MouseButtonDblClick) {
        actSaveExecute();
        return true;
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void TfrmEditObjName::actCloseExecute()
{
    reject();
}

bool TfrmEditObjName::FObjectRefresh(comTObj* pObject)
{
    if (!kfgQueryOpen(DialogQuery,
                      QStringLiteral("SELECT Name, ModelIDChild, ModelIDAlloc, Identifier, Description, Link1, Link2, "
                                     "Link3 FROM dbObject WHERE ObjectID=:ObjectID"),
                      {{QStringLiteral("ObjectID"), pObject->cObjectID}})
        || DialogQuery->RecordCount() < 1)
        return false;
    const auto text = [this](const char* pColumn) {
        return DialogQuery->FieldByName(QLatin1String(pColumn))->AsString();
    };
    pObject->cName = text("Name");
    pObject->cChildModelID = text("ModelIDChild");
    pObject->cAllocModelID = text("ModelIDAlloc");
    pObject->cIdentifier = text("Identifier");
    pObject->cDescription = text("Description");
    pObject->cLink1 = text("Link1");
    pObject->cLink2 = text("Link2");
    pObject->cLink3 = text("Link3");
    if (pObject->cChildModelID.isEmpty())
        pObject->cChildModelID = kNullIdMarker;
    if (pObject->cAllocModelID.isEmpty())
        pObject->cAllocModelID = kNullIdMarker;
    return true;
}

bool TfrmEditObjName::FWriteName(const QString& pName, QStringList& pRenamedModels, bool& pTaken, AdoError& pRefusal)
{
    kClassMainServices* services = kfgMainServices();
    const QString objectID = EditedObject->cObjectID;
    const QStringList models = kfgObjRenameModels(EditedObject, OriginalName, pName);
    const kClassExplorerServices* explorer = services ? kfgExplorerServices() : nullptr;
    QString failure;
    pTaken = false;
    const bool written = kfgRunInTransaction(DialogQuery, [&] {
        // Checked again as one writer of the project's names: another user may have given his
        // object this name since the check read them.
        pTaken = kfgNameUniqueTaken(DialogQuery, pName, EditedObject,
                                    explorer ? explorer->ProcessExplorer.ProjectID : QString());
        if (pTaken)
            return false;
        kClassAdoParam param(DialogQuery);
        const int nameIndex = param.cFieldAdd(QStringLiteral("Name"));
        const int userIndex = param.cFieldAdd(QStringLiteral("LastChangeUser"));
        const int machineIndex = param.cFieldAdd(QStringLiteral("LastChangeMachine"));
        const int dateIndex = param.cFieldAdd(QStringLiteral("LastChangeDate"));
        const bool ran = param.cSetSQL_Update(QStringLiteral("dbObject"), QStringLiteral("ObjectID=:ObjectID"))
                         && param.cSetParamString(nameIndex, pName, true)
                         && param.cSetParamString(userIndex, services ? services->UserName : QString(), true)
                         && param.cSetParamString(machineIndex, services ? services->MachineName : QString(), true)
                         && param.cSetParamDateTime(dateIndex, TDateTimeFromQDateTime(QDateTime::currentDateTime()))
                         && param.cSetParamString(QStringLiteral("ObjectID"), objectID, false) && param.cExec();
        if (!ran) {
            failure = param.cGetLastError();
            return false;
        }
        if (param.cRowsAffected() != 1)
            return false;
        // The models named after the object follow it.
        if (!kfgObjRenameModelsWrite(DialogQuery, models, pName))
            return false;
        return true;
    }, &pRefusal);
    if (!failure.isEmpty())
        kfgLogWarning(QStringLiteral("Error updating object name: ") + failure);
    if (written)
        pRenamedModels = models;
    return written;
}

void TfrmEditObjName::FAfterModelsRenamed(const QStringList& pModelIDs, const QString& pName)
{
    kfgObjRenameModelsShow(editObjNameWindow(EditedObject), pModelIDs, pName);
}

void TfrmEditObjName::actSaveExecute()
{
    // Message boxes take the focus from the memo: a save never starts inside another.
    if (FSaving)
        return;
    FSaving = true;
    struct SavingReset
    {
        bool& flag;
        ~SavingReset() { flag = false; }
    } savingReset{FSaving};
    // A name another user took while this one answered is checked again, with the question.
    constexpr int attempts = 3;
    for (int attempt = 1; FSave(attempt == attempts); ++attempt) {
    }
}

bool TfrmEditObjName::FSave(bool pLast)
{
    comTObj* object = EditedObject;
    if (!object || !DialogQuery || !object->Parent()) {
        accept();
        return false;
    }
    bool written = false;
    try {
        // The memo keeps single line feeds; names keep the platform's carriage return and line feed.
        QString typed = edtName->toPlainText();
        typed.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        const QString newName = typed.trimmed().left(kNameMaxLength);
        // A repository that does not answer has not taken the name: the user keeps what he typed.
        if (!FCheckConnection()) {
            kfgWarnConnectionLost();
            return false;
        }
        kClassMainServices* services = kfgMainServices();
        const kClassMethodology* methodology = services ? &services->Methodology : object->cMethodology();
        if (newName.isEmpty()) {
            if (edtName->isEnabled() && methodology) {
                edtName->setPlainText(methodology->cObjDataDefaultName(qint32(object->cObjectType()), false));
                edtName->moveCursor(QTextCursor::End);
            }
            return false;
        }
        if (newName == OriginalName) {
            accept();
            return false;
        }
        editObjNameHourglass hourglass;
        QString finalName = kfgRemoveQuotes(newName);
        const kClassExplorerServices* explorer = services ? kfgExplorerServices() : nullptr;
        if (!kfgNameUniquenessCheck(services ? &services->qryAux1 : DialogQuery, finalName, object, true,
                                    explorer ? explorer->ProcessExplorer.ProjectID : QString())) {
            object->cName = OriginalName;
            finalName = OriginalName;
        }
        TfrmModel* window = editObjNameWindow(object);
        if (object->cObjectID != ObjectID) {
            // The user chose the existing object of that name: the occurrence becomes one of it.
            if (!kfgObjOccChangeObject(DialogQuery, object->cObjectID, object->cObjectOccID, ObjectID)) {
                object->cObjectID = ObjectID;
                object->cName = OriginalName;
                kfgMessageInfo(kfgObjSaveFailedText());
                return false;
            }
            written = true;
            FObjectRefresh(object);
            if (window)
                window->Changed = true;
            accept();
            return false;
        }
        if (finalName == OriginalName) {
            accept();
            return false;
        }
        if (finalName == object->cDefaultName()) {
            kfgMessageWarning(kEditObjNameDefaultWarning);
            return false;
        }
        if (!kfgObjRenameConfirm(DialogQuery, ObjectID)) {
            accept();
            return false;
        }
        object->cName = finalName;
        if (methodology && methodology->cObjDataNameAutobreak(qint32(object->cObjectType())))
            kfgObjNameAutoBreak(object);
        finalName = object->cName;
        QStringList renamedModels;
        bool taken = false;
        const quint64 givenUp = kfgObjSaveGivenUp(DialogQuery);
        AdoError refusal{QString()};
        if (!FWriteName(finalName, renamedModels, taken, refusal)) {
            if (taken && !pLast) {
                object->cName = OriginalName;
                object->cObjectID = ObjectID;
                return true;
            }
            // Nothing was written: the occurrence shows the stored name again, and the dialog
            // stays open with what the user typed so that he may try again or leave.
            object->cName = OriginalName;
            object->cObjectID = ObjectID;
            kfgMessageInfo(kfgObjSaveFailedText(DialogQuery, givenUp, &refusal));
            return false;
        }
        written = true;
        FAfterModelsRenamed(renamedModels, finalName);
        if (window)
            window->Changed = true;
        accept();
    } catch (const std::exception& error) {
        if (!written) {
            object->cName = OriginalName;
            object->cObjectID = ObjectID;
        }
        kfgLogError(QStringLiteral("Error on ") + kEditObjNameSaveHeading + QStringLiteral(": ")
                    + QString::fromUtf8(error.what()));
        accept();
    } catch (...) {
        if (!written) {
            object->cName = OriginalName;
            object->cObjectID = ObjectID;
        }
        kfgLogError(QStringLiteral("Unexpected error on ") + kEditObjNameSaveHeading);
        accept();
    }
    return false;
}
