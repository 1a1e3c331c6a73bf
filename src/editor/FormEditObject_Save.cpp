// The save of the object property dialog. Everything is checked first and the user asked second;
// then the type change, the definition row, the models named after the object, the picture and
// the occurrence's look are written in one transaction, and only what was written reaches the
// controls. A refusal, a cancel or a failed write leaves the repository and the control as they were.
#include "editor/FormEditObject.h"

#include "core/kClassMainServices.h"
#include "core/kfgModelWriteCheck.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "editor/kfgConnectionLost.h"
#include "editor/kfgNameUniqueness.h"
#include "editor/kfgObjectRename.h"
#include "explorer/kClassExplorerServices.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoError.h"
#include "platform/AdoTypes.h"
#include "platform/TDateTime.h"
#include "repository/kClassAdoParam.h"
#include "repository/kfgRecords.h"
#include "util/kfgCommandStop.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgFolders.h"
#include "util/kfgGeometry.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <optional>

namespace {

// Width, height and lane head are all snapped to this step before their ranges are checked.
constexpr int kObjSaveGrid = 16;
constexpr int kObjSaveSizeMin = 16;
constexpr int kObjSaveSizeMax = 30000;
// Counted after trimming and with line breaks as two characters, so a name of several lines
// reaches the limit a little sooner than its visible text suggests.
constexpr int kObjSaveNameMax = 220;

// The model window is expected as the control's direct parent. A null control, or a parent of
// another class, gives null, and actSaveExecute then leaves without doing anything.
TfrmModel* objSaveWindow(const comTObj* pControl)
{
    return pControl ? dynamic_cast<TfrmModel*>(pControl->Parent()) : nullptr;
}

// The hourglass for the length of a scope.
class objSaveHourglass
{
public:
    // Qt keeps override cursors on a stack, so this push needs exactly one pop. Code that shows
    // the normal cursor inside the scope must pop and then push again, or the destructor takes off
    // an entry that is not its own.
    objSaveHourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~objSaveHourglass() { QApplication::restoreOverrideCursor(); }
    // A copy would pop the cursor a second time for a single push.
    objSaveHourglass(const objSaveHourglass&) = delete;
    objSaveHourglass& operator=(const objSaveHourglass&) = delete;
};

// What the save may change on the edited control before it knows the write succeeded, kept to
// put back after a refusal, a cancel or a failure.
class objSaveControlState
{
public:
    // Copies the values as they stand, so it has to be built before cChangeObjType or any other
    // write of the save touches the control.
    explicit objSaveControlState(const comTObj& pControl)
        : Type(pControl.cObjectType())
        , OccType(pControl.cObjOccType)
        , Name(pControl.cName)
        , ObjectID(pControl.cObjectID)
        , Identifier(pControl.cIdentifier)
        , Description(pControl.cDescription)
        , Hint(pControl.cHint())
        , Link1(pControl.cLink1)
        , Link2(pControl.cLink2)
        , Link3(pControl.cLink3)
        , Width(pControl.cMetaWidth)
        , Height(pControl.cMetaHeight)
        , Lane(pControl.cMetaLane)
        , Color(pControl.cColor)
        , HeadColor(pControl.cHeadColor)
        , BorderColor(pControl.cBorderColor())
        , FontColor(pControl.cFontColor)
        , BorderLine(pControl.cBorderLine)
        , BorderSize(pControl.cBorderSize)
        , FontSize(pControl.cFontSize)
        , FontName(pControl.cFontName())
        , Shadow(pControl.cBorderShadow)
        , Fuzzy(pControl.cBorderFuzzy)
        , Bold(pControl.cFontBold)
        , Italic(pControl.cFontItalic)
        , DisplayName(pControl.cDisplayName)
        , NamePosition(int(pControl.cNamePosition()))
        , Subtype(pControl.cSubtype)
        , IndexIconStatus(pControl.cIndexIconStatus)
        , HasBack(pControl.cHasImageBack())
        , HasIcon(pControl.cHasImageIcon())
        , HasStatus(pControl.cHasImageStatus())
        , Back(pControl.cImageBack())
        , Icon(pControl.cImageIcon())
        , Status(pControl.cImageStatus())
        , PositionChanged(pControl.cPositionChanged)
        , Selected(pControl.cSelected())
    {
    }

    // Only reads the snapshot and writes fixed values, so running it twice, once through putBack
    // and again from the catch block, ends in the same state.
    void restore(comTObj& pControl) const
    {
        // The type writer resets name, size and look to the type's: everything else comes after it.
        if (pControl.cObjectType() != Type || pControl.cObjOccType != OccType)
            pControl.cChangeObjType(Type, OccType);
        pControl.cName = Name;
        pControl.cObjectID = ObjectID;
        pControl.cIdentifier = Identifier;
        pControl.cDescription = Description;
        pControl.SetcHint(Hint);
        pControl.cLink1 = Link1;
        pControl.cLink2 = Link2;
        pControl.cLink3 = Link3;
        // A lane head of 0 or less is replaced by 112 for the call: 48 goes in as 48, 0 goes in as
        // 112.
        pControl.cResize(Width, Height, Lane > 0 ? Lane : 112);
        pControl.cColor = Color;
        pControl.cHeadColor = HeadColor;
        pControl.SetcBorderColor(BorderColor);
        pControl.cFontColor = FontColor;
        pControl.cBorderLine = BorderLine;
        pControl.cBorderSize = BorderSize;
        pControl.cFontSize = FontSize;
        pControl.SetcFontName(FontName);
        pControl.cBorderShadow = Shadow;
        pControl.cBorderFuzzy = Fuzzy;
        pControl.cFontBold = Bold;
        pControl.cFontItalic = Italic;
        pControl.cDisplayName = DisplayName;
        pControl.SetcNamePosition(NamePosition);
        pControl.cSubtype = Subtype;
        pControl.cIndexIconStatus = IndexIconStatus;
        // The Has flags tell a control without a picture from one with a picture: null is handed
        // over where there was none. The other pointers lead into this snapshot and last only as
        // long as it does.
        pControl.SetcImageBack(HasBack ? &Back : nullptr);
        pControl.SetcImageIcon(HasIcon ? &Icon : nullptr);
        pControl.SetcImageStatus(HasStatus ? &Status : nullptr);
        // Comes after cResize and the look, so whatever those calls do to the flag is overwritten
        // with the value from before the save.
        pControl.cPositionChanged = PositionChanged;
        // FTypeChangeSave takes the selection off the control even when it fails; this gives it
        // back.
        pControl.SetcSelected(Selected);
    }

private:
    eObjType Type, OccType;
    QString Name, ObjectID, Identifier, Description, Hint, Link1, Link2, Link3;
    int Width, Height, Lane;
    TColor Color, HeadColor, BorderColor, FontColor;
    TPenStyle BorderLine;
    int BorderSize, FontSize;
    QString FontName;
    bool Shadow, Fuzzy, Bold, Italic, DisplayName;
    int NamePosition;
    eObjSubtype Subtype;
    int IndexIconStatus;
    bool HasBack, HasIcon, HasStatus;
    QImage Back, Icon, Status;
    bool PositionChanged, Selected;
};

// The focus on the field, with its page brought to the front first.
void objSaveFocus(TfrmEditObject& pDialog, QLineEdit* pEdit)
{
    // A field on a page at the back cannot take the focus, so the page that contains it is looked
    // up first. A field that lies on none of the pages gets the focus with no page change.
    if (pDialog.pagEdition)
        for (int page = 0; page < pDialog.pagEdition->count(); ++page)
            if (QWidget* widget = pDialog.pagEdition->widget(page); widget && widget->isAncestorOf(pEdit)) {
                pDialog.pagEdition->setCurrentIndex(page);
                break;
            }
    kfgFocusEnd(pEdit);
}

// A size typed into the edit, snapped to the grid; false (with the warning and the focus on the
// edit) when it is no whole number or, snapped, lies outside 16..30000.
bool objSaveSize(TfrmEditObject& pDialog, QLineEdit* pEdit, const QString& pMessage, int& pValue)
{
    // toInt clears the flag for empty text, for "12.5" or "12px", and for a number too large for
    // an int; all of these get the plain message without a limit.
    bool whole = false;
    const int typed = pEdit->text().trimmed().toInt(&whole);
    QString warning;
    if (!whole) {
        warning = pMessage;
    } else {
        // The snapped value is the one that is judged. Both limits lie on the grid themselves, 16
        // = 1 x 16 and 30000 = 1875 x 16, so typing a limit exactly is accepted. pValue is also
        // written when the range check then refuses it, so it may be used only after a true
        // result.
        pValue = kfgSnapToGrid(typed, kObjSaveGrid);
        if (pValue < kObjSaveSizeMin)
            warning = pMessage + QStringLiteral("\r\n\r\n< ") + QString::number(kObjSaveSizeMin);
        else if (pValue > kObjSaveSizeMax)
            warning = pMessage + QStringLiteral("\r\n\r\n> ") + QString::number(kObjSaveSizeMax);
    }
    if (warning.isEmpty())
        return true;
    kfgMessageWarning(warning);
    objSaveFocus(pDialog, pEdit);
    return false;
}

// The number fields that will be compared as numbers: the first whose text is no number, or null.
QLineEdit* objSaveNotNumber(const TfrmEditObject& pDialog)
{
    // The order of this list decides which field is reported when several are wrong; the free
    // value fields come after the fixed ones.
    QList<QLineEdit*> edits = {pDialog.edtFrequencyMonthly, pDialog.edtVolumeValue,   pDialog.edtBench1Value,
                               pDialog.edtBench2Value,      pDialog.edtBench3Value,   pDialog.edtBench4Value,
                               pDialog.edtTimeWait,         pDialog.edtTimeOrientation, pDialog.edtTimeProcessing,
                               pDialog.edtCostMaterial,     pDialog.edtCostPersonnel, pDialog.edtCostOperating,
                               pDialog.edtCostEnergy,       pDialog.edtCostOverhead,  pDialog.edtCostMaintenance,
                               pDialog.edtCostFinancial,    pDialog.edtCostOthers};
    for (QLineEdit* edit : pDialog.FFreeValueEdits)
        if (edit && !edit->isHidden())
            edits << edit;
    for (QLineEdit* edit : edits) {
        if (!edit)
            continue;
        // The quotes go first, so a field holding nothing but quotes counts as empty, and an empty
        // field is accepted as having no value.
        const QString text = kfgRemoveQuotes(edit->text());
        if (text.isEmpty())
            continue;
        try {
            // Only the exception matters here, the converted amount is dropped. Any other
            // exception type passes through to the catch block of actSaveExecute.
            kfgStrToCurrency(text);
        } catch (const kConvertError&) {
            return edit;
        }
    }
    return nullptr;
}

}  // namespace

// Writes name, collected changes and change stamp as one UPDATE of the object's row. All columns
// are added first, then the statement is made, then the values are set through the indexes that
// cFieldAdd returned; `ok` carries the first failure past all later steps. It opens no transaction
// itself: actSaveExecute calls it inside one.
bool TfrmEditObject::FDefinitionWrite(const QString& pNewName)
{
    kClassMainServices* services = kfgMainServices();
    kClassAdoParam param(FQuery);
    const bool renamed = pNewName != RecName;
    // The name column joins the statement only for a new name; the -1 is not used otherwise,
    // because the setter below is behind the same flag.
    const int nameIndex = renamed ? param.cFieldAdd(QStringLiteral("Name")) : -1;
    QList<int> indexes;
    // Keeps indexes parallel to FUpdateValues: entry i of one belongs to entry i of the other,
    // which the value loop below relies on.
    for (const Assignment& assignment : std::as_const(FUpdateValues))
        indexes << param.cFieldAdd(assignment.Column);
    const int userIndex = param.cFieldAdd(QStringLiteral("LastChangeUser"));
    const int machineIndex = param.cFieldAdd(QStringLiteral("LastChangeMachine"));
    const int dateIndex = param.cFieldAdd(QStringLiteral("LastChangeDate"));
    bool ok = param.cSetSQL_Update(QStringLiteral("dbObject"), QStringLiteral("ObjectID=:ObjectID"));
    if (ok && renamed)
        ok = param.cSetParamString(nameIndex, pNewName, false);
    for (qsizetype i = 0; ok && i < FUpdateValues.size(); ++i) {
        const Assignment& assignment = FUpdateValues[i];
        // A NULL still needs a type for its parameter, so it goes out as currency for a numeric
        // column and as string for a text column.
        if (assignment.IsNull)
            ok = param.cSetParamNull(indexes[i], assignment.Numeric ? ftCurrency : ftString);
        else if (assignment.Numeric)
            ok = param.cSetParamCurrency(indexes[i], assignment.Amount);
        else
            ok = param.cSetParamString(indexes[i], assignment.Text, false);
    }
    // The stamp is written even when FUpdateValues is empty and the name is unchanged, as when
    // only the type or the picture changed. ObjectID is set by name because it belongs to the
    // WHERE clause and has no column index.
    ok = ok && param.cSetParamString(userIndex, services ? services->UserName : QString(), true)
         && param.cSetParamString(machineIndex, services ? services->MachineName : QString(), true)
         && param.cSetParamDateTime(dateIndex, TDateTimeFromQDateTime(QDateTime::currentDateTime()))
         && param.cSetParamString(QStringLiteral("ObjectID"), FObjControl->cObjectID, true);
    // Exactly one row must change. With 0 rows the object's row no longer exists, and the save has
    // to fail instead of committing changes around it.
    if (!ok || !param.cExec() || param.cRowsAffected() != 1) {
        kfgLogError(QStringLiteral("TfrmEditObject::FDefinitionWrite ") + param.cGetLastError());
        return false;
    }
    return true;
}

// True only when at least one statement ran and none failed. It is therefore false as well when
// neither type differs from the opening one, so the caller must ask only when typeChange holds.
bool TfrmEditObject::FTypeChangeSave()
{
    bool ran = false;
    try {
        const QString objectID = FObjControl ? FObjControl->cObjectID : RecObjectID;
        if (FTypeChosen != FTypeAtOpen) {
            // Only a negative result is a failure. It is thrown so that both statements share the
            // one catch block.
            if (kfgQueryExec(FQuery, QStringLiteral("UPDATE dbObject SET ObjectType=:ObjectType WHERE ObjectID=:ObjectID"),
                             {{QStringLiteral("ObjectType"), FTypeChosen}, {QStringLiteral("ObjectID"), objectID}})
                < 0)
                throw std::runtime_error("object type not written");
            ran = true;
        }
        // Every occurrence of the object, in every model, takes the occurrence type.
        if (FOccTypeChosen != FOccTypeAtOpen) {
            if (kfgQueryExec(FQuery,
                             QStringLiteral("UPDATE dbObjectOcc SET ObjectOccType=:ObjectOccType WHERE ObjectID=:ObjectID"),
                             {{QStringLiteral("ObjectOccType"), FOccTypeChosen}, {QStringLiteral("ObjectID"), objectID}})
                < 0)
                throw std::runtime_error("occurrence type not written");
            ran = true;
        }
    } catch (const std::exception& error) {
        kfgLogError(QStringLiteral("TfrmEditObject::FTypeChangeSave: ") + QString::fromUtf8(error.what()));
        // The first statement may have run already; answering false makes the caller's transaction
        // end without a commit, so the two types are not stored apart.
        ran = false;
    }
    // Done on success and on failure. After a commit actSaveExecute selects the object again,
    // after a failure the snapshot restores the flag.
    if (FObjControl)
        FObjControl->SetcSelected(false);
    return ran;
}

// Runs in stages: checks that touch only the dialog, a snapshot of the control, the new type and
// name on the control, then the questions and the writes. Two shortcuts write just the
// occurrence's look when the definition has no change, and a third one only moves the occurrence
// to another object. Everything else goes through the transaction near the end. Most refusals
// leave the dialog open with the typed values; a success, or a no to the confirmation, closes it.
void TfrmEditObject::actSaveExecute()
{
    comTObj* control = FObjControl;
    TfrmModel* window = objSaveWindow(control);
    kClassMainServices* services = kfgMainServices();
    if (!services || !control || !FQuery || !window) {
        // Qt ignores this call when no override cursor is set, so the exit works with or without
        // an hourglass from the caller.
        QApplication::restoreOverrideCursor();
        return;
    }
    // The read-only view saves nothing.
    if (!FEditable || (actSave && !actSave->isEnabled()))
        return;
    // Stays empty until the checks have passed. Together with `committed` it tells the catch block
    // whether there is something to put back and whether putting back is still right.
    std::optional<objSaveControlState> before;
    bool committed = false;
    try {
        // The memo keeps single line feeds; names keep the platform's carriage return and line feed.
        QString typed = edtName->toPlainText();
        // toPlainText separates lines by a single line feed: "A", break, "B" has 3 characters
        // there and 4 after this step.
        typed.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        const QString name = typed.trimmed().left(kObjSaveNameMax);

        // A repository that does not answer even after the connection was opened again has
        // taken nothing: the user is told, and keeps what he typed for a later save.
        if (!FCheckConnection()) {
            kfgWarnConnectionLost();
            return;
        }
        // Entries left by an earlier refused save would otherwise be written along with the new
        // ones.
        FUpdateSetList.clear();
        FUpdateValues.clear();

        // ---- checks: nothing is written or handed to the control before they all pass ----
        const kClassMethodology& methodology = services->Methodology;
        // An empty name does not save. The default name of the chosen type is filled in and the
        // user has to save again, which lets him see and change it first.
        if (name.isEmpty()) {
            if (edtName->isEnabled()) {
                edtName->setPlainText(methodology.cObjDataDefaultName(FTypeChosen, false));
                kfgFocusEnd(edtName);
            }
            return;
        }
        for (QLineEdit* link : {edtLink1String, edtLink2String, edtLink3String})
            if (link && !link->text().isEmpty())
                link->setText(kfgWwwToHttps(link->text()));
        int width = 0;
        int height = 0;
        // The || stops at the width, so a wrong width and a wrong height are reported one at a
        // time.
        if (!objSaveSize(*this, edtWidth, FMsgInvalidWidth, width)
            || !objSaveSize(*this, edtHeight, FMsgInvalidHeight, height))
            return;
        const qint32 occType = qint32(FOccTypeChosen);
        // A hint shown once that does not stop the save: the flag is cleared before the message
        // appears. The typed sizes are compared before snapping, so any edit of the number counts.
        // A model type of 233 qualifies, 237 does not.
        if (FBestPracticePending) {
            const int modelType = window->ModelType;
            const bool swimlaneModel = modelType == 10 || modelType == 20 || modelType == 150
                                       || (modelType >= 231 && modelType <= 236);
            if (swimlaneModel && kClassMethodology::cIsPoolOrLane(occType)
                && (edtWidth->text().trimmed().toInt() != FShownWidth
                    || edtHeight->text().trimmed().toInt() != FShownHeight)) {
                FBestPracticePending = false;
                kfgMessageInfo(FMsgBestPracticeHead + QStringLiteral(" ") + cboType->currentText()
                               + QStringLiteral("\r\n\r\n\r\n\r\n") + FMsgBestPracticeBody + QStringLiteral("."));
            }
        }
        int laneHead = 0;
        // With the field absent or hidden, laneHead stays 0 and no check applies.
        if (edtLaneHead && !edtLaneHead->isHidden()) {
            bool whole = false;
            const int typedLane = edtLaneHead->text().trimmed().toInt(&whole);
            laneHead = whole ? kfgSnapToGrid(typedLane, kObjSaveGrid) : 0;
            // Needs width and height, so it comes after their checks. On a grid of 16 the lower
            // bound refuses 0 and lets 16 pass. The upper bound is three quarters of the side the
            // head runs along: for a horizontal lane 320 wide the limit is 240, so 240 passes and
            // 256 is refused.
            if (!whole || laneHead <= 7
                || (kClassMethodology::cIsHorzPoolLane(occType) && laneHead > 0.75 * width)
                || (kClassMethodology::cIsVertPoolLane(occType) && laneHead > 0.75 * height)) {
                kfgMessageWarning(FMsgInvalidLaneHead);
                objSaveFocus(*this, edtLaneHead);
                return;
            }
        }
        if (QLineEdit* refused = objSaveNotNumber(*this)) {
            kfgMessageWarning(FNotNumberMessage(refused));
            objSaveFocus(*this, refused);
            return;
        }
        // The members take the sizes only now, so a save refused by a check above leaves their
        // previous values.
        FNewWidth = width;
        FNewHeight = height;
        FNewLaneHead = laneHead;

        // ---- the control follows the dialog from here; every way out below that does not
        // write puts it back ----
        before.emplace(*control);
        // Usable only after the emplace above, since it reads `before` by reference. The repaint
        // shows the old look again at once.
        const auto putBack = [&] {
            before->restore(*control);
            window->cInvalidate();
        };
        FChangesCollect();
        const bool typeChange = FTypeChosen != FTypeAtOpen || FOccTypeChosen != FOccTypeAtOpen;
        // The answer is true when the control took a new type, and only then does its task icon
        // have to be chosen again.
        if (control->cChangeObjType(FTypeChosen, FOccTypeChosen))
            window->FSetTaskKindIcon(control);
        // Set after the type change, because that resets the name to the type's own.
        control->cName = name;

        // First shortcut: the definition has no change, so only the look of this occurrence is
        // written, without the confirmation and without the other models being looked at.
        if (name == RecName && FUpdateValues.isEmpty() && !FImageChanged && !typeChange) {
            // The typed name was trimmed and its line breaks converted; the control gets back the
            // exact text it had when the dialog opened.
            control->cName = FNameAtOpen;
            // Read before the write, so that the failure text can compare against it if the write
            // is refused.
            const quint64 givenUp = kfgObjSaveGivenUp(FQuery);
            AdoError refusal{QString()};
            if (!FOccFormatWrite(&refusal)) {
                putBack();
                // Why, where the repository said it: another program holding the file.
                kfgMessageInfo(kfgObjSaveFailedText(FQuery, givenUp, &refusal));
                return;
            }
            FOccFormatApply();
            accept();
            return;
        }

        // The hourglass holds from here to the end of the method. Each block below that pops it
        // for a message or question pushes it again, which keeps the destructor's pop matched.
        objSaveHourglass hourglass;
        QString newName = RecName;
        if (name != RecName) {
            // Removing the quotes can turn the typed name into RecName again; the second shortcut
            // below catches that case.
            newName = kfgRemoveQuotes(name);
            const kClassExplorerServices* explorer = kfgExplorerServices();
            if (!kfgNameUniquenessCheck(&services->qryAux1, newName, control, true,
                                        explorer ? explorer->ProcessExplorer.ProjectID : QString())) {
                // A refused name does not refuse the save: the old name stays and the other
                // changes go on.
                control->cName = RecName;
                newName = RecName;
            }
        }

        // The user chose the existing object of that name: the occurrence becomes one of it and
        // nothing else of the dialog is written.
        if (control->cObjectID != RecObjectID) {
            // Copied first, because putBack writes the old ObjectID back into the control.
            const QString reused = control->cObjectID;
            if (!kfgObjOccChangeObject(FQuery, reused, control->cObjectOccID, RecObjectID)) {
                putBack();
                kfgMessageInfo(kfgObjSaveFailedText());
                return;
            }
            // Set before the lines that follow can throw: the database already holds the new
            // object, so the catch block must not put the control back.
            committed = true;
            // Here after a success: it takes the type and name of the dialog off the control, so
            // that the refresh loads the chosen object onto a control in its opening state. The
            // colour is read after this and set again after the refresh, so the occurrence keeps
            // the one it had.
            putBack();
            const TColor color = control->cColor;
            window->FObjectRefreshFromDB(reused, control);
            control->cColor = color;
            window->Changed = true;
            window->FSelectObject(control, true);
            accept();
            return;
        }

        // Second shortcut, reached when the name check or the removal of quotes led back to the
        // old name and nothing else of the definition changed.
        if (newName == RecName && FUpdateValues.isEmpty() && !FImageChanged && !typeChange) {
            const quint64 givenUp = kfgObjSaveGivenUp(FQuery);
            AdoError refusal{QString()};
            if (!FOccFormatWrite(&refusal)) {
                putBack();
                kfgMessageInfo(kfgObjSaveFailedText(FQuery, givenUp, &refusal));
                return;
            }
            FOccFormatApply();
            accept();
            return;
        }

        // Occurrences in other models change with the type: each of those models must be free.
        if (typeChange) {
            QStringList models;
            if (!kfgModelsOfObjects(FQuery, {RecObjectID}, models)) {
                putBack();
                kfgMessageInfo(kfgObjSaveFailedText());
                return;
            }
            // The model open in this window is the one being edited, so only the others have to be
            // free. An empty refusal text means that they are.
            models.removeAll(window->ModelID);
            const QString refusal = kfgModelsWriteRefusal(*services, FQuery, models);
            if (!refusal.isEmpty()) {
                putBack();
                QApplication::restoreOverrideCursor();
                kfgMessageWarning(refusal);
                QApplication::setOverrideCursor(Qt::WaitCursor);
                return;
            }
        }

        {
            QApplication::restoreOverrideCursor();
            // Asked for changes of figures, picture or type too, not just for a new name, because
            // the object's row is shared by all its occurrences. The normal cursor is shown while
            // the question is open.
            const bool agreed = kfgObjRenameConfirm(FQuery, RecObjectID);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            if (!agreed) {
                putBack();
                window->FSelectObject(control, true);
                // A no closes the dialog as cancelled, unlike the refusals above, which keep it
                // open.
                QDialog::reject();
                return;
            }
        }

        if (newName != RecName) {
            control->cName = newName;
            if (control->cObjectType() != 80 && methodology.cObjDataNameAutobreak(qint32(control->cObjectType())))
                kfgObjNameAutoBreak(control);
            // Read back from the control, since the automatic break may have changed the text;
            // database, models and control then all get the same name.
            newName = control->cName;
        }
        // Chosen before the transaction with both names at hand. The same list is used for the
        // write and, after the commit, for showing the new names.
        const QStringList renamedModels = kfgObjRenameModels(control, RecName, newName);

        // ---- one transaction ----
        const kClassExplorerServices* explorer = kfgExplorerServices();
        // Kept outside the lambda so that a name taken meanwhile can be told from the other
        // failures, which are not tried again.
        bool taken = false;
        const quint64 givenUp = kfgObjSaveGivenUp(FQuery);
        AdoError refusal{QString()};
        // The steps run in order and the first false skips the rest. `committed` becomes true only
        // when the whole lambda agreed and the transaction went through.
        committed = kfgRunInTransaction(FQuery, [&] {
            // Checked again as one writer of the project's names: another user may have given
            // his object this name since the check read them.
            if (newName != RecName)
                taken = kfgNameUniqueTaken(FQuery, newName, control,
                                           explorer ? explorer->ProcessExplorer.ProjectID : QString());
            if (taken)
                return false;
            if (typeChange && !FTypeChangeSave())
                return false;
            if (!FDefinitionWrite(newName))
                return false;
            if (!kfgObjRenameModelsWrite(FQuery, renamedModels, newName))
                return false;
            if (FImageChanged && !FImageDBUpdate(RecObjectID))
                return false;
            // A statement given up in its wait fails the rest of the save: nothing is committed.
            return FOccFormatWrite() && !kfgCommandGivenUp();
        }, &refusal);
        if (!committed) {
            // Must come before the new attempt: that run takes its own snapshot, which would
            // otherwise hold the changed type and name as the state to return to.
            putBack();
            // The save runs again from what the dialog shows: its check now finds the name
            // and asks, with no lock held.
            if (taken && FNameTakenRetries < 2) {
                // The counter limits the nesting: the first run may start a second and that one a
                // third, where the counter stands at 2 and the failure message is shown instead.
                ++FNameTakenRetries;
                actSaveExecute();
                --FNameTakenRetries;
                return;
            }
            QApplication::restoreOverrideCursor();
            kfgMessageInfo(kfgObjSaveFailedText(FQuery, givenUp, &refusal));
            QApplication::setOverrideCursor(Qt::WaitCursor);
            return;
        }

        // ---- what was written reaches the controls ----
        kfgCommandToldDone();
        // The picture is stored now, so another save from this dialog would not write it again.
        FImageChanged = false;
        kfgObjRenameModelsShow(window, renamedModels, newName);
        FOccFormatApply();
        window->Changed = true;
        window->FSelectObject(control, true);
        accept();
    } catch (const std::exception& error) {
        kfgLogError(QStringLiteral("TfrmEditObject::actSaveExecute: ") + QString::fromUtf8(error.what()));
        // Before the snapshot there is nothing to put back, and after a commit the control must
        // keep matching the database.
        if (before && !committed)
            before->restore(*control);
        kfgMessageInfo(kfgObjSaveFailedText());
    }
}
