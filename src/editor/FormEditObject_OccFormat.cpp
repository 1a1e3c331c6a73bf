// The occurrence side of the object property dialog's save: the look the Format and Main pages
// give the edited occurrence, written to its row and brought onto its control, and the
// definition values the object's other occurrences in the window take over. Help and close.
#include "editor/FormEditObject.h"

#include "core/kClassMainServices.h"
#include "diagram/comTObj.h"
#include "diagram/kfgSymbolServices.h"
#include "editor/TfrmModel.h"
#include "methodology/kClassMethodology.h"
#include "repository/kfgObjectTypes.h"
#include "repository/kfgRecords.h"
#include "platform/AdoError.h"
#include "util/kfgMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

TfrmModel* objSaveOccWindow(const comTObj* pControl)
{
    return pControl ? dynamic_cast<TfrmModel*>(pControl->Parent()) : nullptr;
}

// Whether the widget shows on its page; the page itself may lie behind another one, or the
// dialog may not be on screen.
bool objSaveOccShown(const QWidget* pWidget)
{
    for (const QWidget* widget = pWidget; widget; widget = widget->parentWidget()) {
        if (widget->isWindow())
            return true;
        if (qobject_cast<const QStackedWidget*>(widget->parentWidget())
            && qobject_cast<const QTabWidget*>(widget->parentWidget()->parentWidget()))
            return true;
        if (widget->isHidden())
            return false;
    }
    return false;
}

// The line style the list chooses: its index when it names a dashed or invisible line, else solid.
int objSaveOccBorderLine(const QComboBox* pList)
{
    const int index = pList ? pList->currentIndex() : 0;
    return index >= 1 && index <= 5 ? index : 0;
}

// The name position the first checked button gives when it differs from the present one; -1 for none.
int objSaveOccNamePosition(const TfrmEditObject& pDialog, const comTObj& pControl)
{
    if (!objSaveOccShown(pDialog.pnlNamePosition))
        return -1;
    const QRadioButton* buttons[] = {pDialog.rdbLeft, pDialog.rdbRight, pDialog.rdbTop, pDialog.rdbBottom};
    for (int code = 0; code < 4; ++code)
        if (buttons[code] && buttons[code]->isChecked() && code != int(pControl.cNamePosition()))
            return code;
    return -1;
}

// The look columns of the edited occurrence that the dialog changes, with their new values.
kSqlParams objSaveOccColumns(const TfrmEditObject& pDialog, const comTObj& pControl)
{
    kSqlParams columns;
    const auto add = [&columns](const char* pColumn, const QVariant& pValue) {
        columns.append({QString::fromLatin1(pColumn), pValue});
    };
    const TColor fill = TfrmEditObject::FShapeColor(pDialog.shpColorObject);
    if (fill != pControl.cColor)
        add("Color", int(fill));
    const TColor head = TfrmEditObject::FShapeColor(pDialog.shpColorHead);
    if (head != pControl.cHeadColor)
        add("ColorLaneHead", int(head));
    const int line = objSaveOccBorderLine(pDialog.cboBorderLine);
    if (line != int(pControl.cBorderLine))
        add("BorderLine", line);
    const int borderSize = pDialog.FGetBorderSize();
    if (borderSize != pControl.cBorderSize)
        add("BorderSize", borderSize);
    const TColor border = TfrmEditObject::FShapeColor(pDialog.shpColorBorder);
    if (border != pControl.cBorderColor())
        add("BorderColor", int(border));
    const bool shadow = pDialog.ckbBorderShadow->isChecked();
    const bool fuzzy = pDialog.ckbBorderFuzzy->isChecked();
    if (shadow != pControl.cBorderShadow || fuzzy != pControl.cBorderFuzzy)
        add("BorderStyle", kfgBorderStyleCode(shadow, fuzzy));
    const QString fontName = pDialog.FGetFontName();
    if (fontName != pControl.cFontName())
        add("FontName", fontName);
    const int fontSize = pDialog.FGetFontSize();
    if (fontSize != pControl.cFontSize)
        add("FontSize", fontSize);
    const TColor fontColor = TfrmEditObject::FShapeColor(pDialog.shpColorFont);
    if (fontColor != pControl.cFontColor)
        add("FontColor", int(fontColor));
    const bool bold = pDialog.ckbFontBold->isChecked();
    const bool italic = pDialog.ckbFontItalic->isChecked();
    if (bold != pControl.cFontBold || italic != pControl.cFontItalic)
        add("FontStyle", kfgFontStyleCode(bold, italic));
    // A name display the user cannot change is not written, though the control follows the box.
    const bool display = pDialog.ckbDisplayName->isChecked();
    if (display != pControl.cDisplayName && objSaveOccShown(pDialog.ckbDisplayName)
        && pDialog.ckbDisplayName->isEnabled())
        add("FlagHideName", display ? 0 : 1);
    const int position = objSaveOccNamePosition(pDialog, pControl);
    if (position >= 0)
        add("NamePosition", position);
    return columns;
}

}  // namespace

bool TfrmEditObject::FOccFormatUpdate()
{
    if (!FObjControl || !objSaveOccWindow(FObjControl))
        return false;
    if (!FOccFormatWrite()) {
        // The row refused the look: the control keeps the one it had.
        kfgMessageInfo(QString::fromUtf8(" GRABACIÓN DEL PROCESO \r\n \r\n Sistema no puede \r\n \r\n grabar las "
                                         "modificaciones "));
        return false;
    }
    return FOccFormatApply();
}

bool TfrmEditObject::FOccFormatWrite(AdoError* pRefusal)
{
    if (!FObjControl)
        return false;
    const kSqlParams columns = objSaveOccColumns(*this, *FObjControl);
    if (columns.isEmpty())
        return true;
    if (!FQuery)
        return false;
    QStringList assignments;
    for (const kSqlParam& column : columns)
        assignments << column.Name + QStringLiteral("=:") + column.Name;
    kSqlParams params = columns;
    params.append({QStringLiteral("ObjectOccID"), FObjControl->cObjectOccID});
    AdoError refusal{QString()};
    const int rows = kfgQueryExec(FQuery,
                                  QStringLiteral("UPDATE dbObjectOcc SET ") + assignments.join(QStringLiteral(", "))
                                      + QStringLiteral(" WHERE ObjectOccID=:ObjectOccID"),
                                  params, refusal);
    if (pRefusal)
        *pRefusal = refusal;
    return rows == 1;  // no row: another user deleted the occurrence, and nothing was written
}

bool TfrmEditObject::FOccFormatApply()
{
    comTObj* control = FObjControl;
    TfrmModel* window = objSaveOccWindow(control);
    if (!control || !window)
        return false;
    bool changed = false;

    // A free text is laid out again when what decides its box changed; measured before anything moves.
    bool relayout = false;
    if (control->cObjectType() == 80)
        relayout = control->cName != RecName || control->cDescription != RecDescription
                   || control->cFontName() != FGetFontName() || control->cFontSize != FGetFontSize()
                   || control->cFontBold != ckbFontBold->isChecked()
                   || control->cFontItalic != ckbFontItalic->isChecked() || control->cBorderSize != FGetBorderSize();

    const qint32 occType = qint32(control->cObjOccType);
    if (control->cMetaWidth != FNewWidth || control->cMetaHeight != FNewHeight || control->cMetaLane != FNewLaneHead) {
        const bool lane = kClassMethodology::cIsHorzPoolLane(occType) || kClassMethodology::cIsVertPoolLane(occType);
        control->cResize(FNewWidth, FNewHeight, lane ? FNewLaneHead : 112);
        changed = true;
    }
    // Every look value the row took is a change of the occurrence.
    const int position = objSaveOccNamePosition(*this, *control);
    const kSqlParams columns = objSaveOccColumns(*this, *control);
    if (!columns.isEmpty())
        changed = true;
    control->cColor = FShapeColor(shpColorObject);
    control->cHeadColor = FShapeColor(shpColorHead);
    control->cBorderLine = TPenStyle(objSaveOccBorderLine(cboBorderLine));
    control->cBorderSize = FGetBorderSize();
    control->SetcBorderColor(FShapeColor(shpColorBorder));
    control->cBorderShadow = ckbBorderShadow->isChecked();
    control->cBorderFuzzy = ckbBorderFuzzy->isChecked();
    control->SetcFontName(FGetFontName());
    control->cFontSize = FGetFontSize();
    control->cFontColor = FShapeColor(shpColorFont);
    control->cFontBold = ckbFontBold->isChecked();
    control->cFontItalic = ckbFontItalic->isChecked();
    if (ckbDisplayName->isChecked() != control->cDisplayName) {
        control->cDisplayName = ckbDisplayName->isChecked();
        changed = true;
    }
    if (position >= 0)
        control->SetcNamePosition(position);

    if (cboStatus && cboStatus->currentIndex() != RecStatus) {
        window->FSetStatusIcon(control, cboStatus->currentIndex());
        changed = true;
    }
    if (cboSubtype && objSaveOccShown(cboSubtype) && cboSubtype->currentIndex() != RecSubtype) {
        control->cSubtype = eObjSubtype(cboSubtype->currentIndex());
        changed = true;
    }
    FOccurrenceChanged = changed;

    // The object's other occurrences of the same occurrence type in the window take its
    // definition; their own look stays.
    for (comTObj* other : window->cObjectsOfDefinition(control->cObjectID)) {
        if (other == control || other->cObjectOccID == control->cObjectOccID
            || other->cObjOccType != control->cObjOccType)
            continue;
        const int width = other->cMetaWidth;
        const int height = other->cMetaHeight;
        const TColor color = other->cColor;
        if (other->cObjectType() != control->cObjectType())
            other->cChangeObjType(control->cObjectType(), other->cObjOccType);
        other->cResize(width, height, 112);
        other->cColor = color;
        other->cName = control->cName;
        other->cIdentifier = control->cIdentifier;
        other->cDescription = control->cDescription;
        other->SetcHint(control->cHint());
        other->SetcImageBack(FBlobPicture.isNull() ? nullptr : &FBlobPicture);
        other->SetcImageIcon(control->cHasImageIcon() ? &control->cImageIcon() : nullptr);
        other->SetcImageStatus(control->cHasImageStatus() ? &control->cImageStatus() : nullptr);
        other->cIndexIconStatus = control->cIndexIconStatus;
        if (relayout && other->cObjectType() == 80) {
            other->cFlagResizeObjText = true;
            other->cFitTextSize();
        }
        other->cPositionChanged = true;
        changed = true;
    }

    if (relayout) {
        control->cFlagResizeObjText = true;
        control->cFitTextSize();
    }
    if (changed || relayout) {
        control->cPositionChanged = true;
        window->Changed = true;
    }
    return changed || relayout;
}

void TfrmEditObject::actImageDBUpdateExecute()
{
    FImageDBUpdate(RecObjectID);
}

void TfrmEditObject::actHelpExecute()
{
    kfgShowHelpTopic(160);
}

void TfrmEditObject::actCloseExecute()
{
    QApplication::restoreOverrideCursor();
    QDialog::reject();
}
