/*
 * Moves format values between a shape's settings and the dialog controls: colour swatches, number
 * lists, the font list and the border check boxes. The select methods turn a stored value into a
 * list entry, and the matching getters read the entry back, with a fixed fallback when nothing is
 * chosen. The default actions fill the same controls from the methodology and the type of
 * FObjControl, going through the same select methods. They change controls only; nothing here
 * writes to the diagram object. The border line index is also kept in FBorderLineIndex, from which
 * a resize restores the list.
 */
#include "editor/FormEditObject.h"

#include "core/kClassMainServices.h"
#include "diagram/comTObj.h"
#include "methodology/kClassMethodology.h"
#include "repository/kfgObjectTypes.h"
#include "util/kfgControls.h"
#include "util/kfgFonts.h"
#include "util/kfgMessages.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QLineEdit>
#include <QCheckBox>

namespace {

// The first entry whose number is at least the value; none when no entry is large enough.
void editObjSelectAtLeast(QComboBox* pList, int pValue)
{
    int chosen = -1;
    for (int i = 0; i < pList->count(); ++i) {
        bool ok = false;
        const int entry = pList->itemText(i).toInt(&ok);
        // The first entry that is not a number ends the search, so numbers placed after it are
        // never reached. The entries must also ascend for the result to be the nearest one: with
        // 8, 10, 12 a value of 11 selects 12.
        if (!ok)
            break;
        if (entry >= pValue) {
            chosen = i;
            break;
        }
    }
    // An index of -1 clears the choice, which the getters then answer with their fallback.
    pList->setCurrentIndex(chosen);
}

// Reads the entry's text, not its index. The fallback covers both an empty choice and a text that
// is not a whole number.
int editObjChosenNumber(const QComboBox* pList, int pFallback)
{
    if (pList->currentIndex() < 0)
        return pFallback;
    bool ok = false;
    const int value = pList->currentText().toInt(&ok);
    return ok ? value : pFallback;
}

}  // namespace

// The swatch itself holds the chosen colour: it is read back from the palette's Window role, with
// no separate field beside it.
TColor TfrmEditObject::FShapeColor(const QFrame* pShape)
{
    return kColorFromQColor(pShape->palette().color(QPalette::Window));
}

void TfrmEditObject::FShapeColorSet(QFrame* pShape, TColor pColor)
{
    kfgPaintBackground(pShape, kColorToQColor(pColor));
}

// A width above the largest entry leaves the list without a choice, and FGetBorderSize then
// returns 2, not the width passed in.
void TfrmEditObject::FBorderWidthSelect(int pWidth)
{
    editObjSelectAtLeast(cboBorderWidth, pWidth);
}

void TfrmEditObject::FFontSizeSelect(int pSize)
{
    editObjSelectAtLeast(cboFontSize, pSize);
}

void TfrmEditObject::FFontNameSelect(const QString& pFontName)
{
    // Both sides are upper-cased, so a stored name matches whatever its letter case, and the
    // list's own spelling is the one selected.
    const QString wanted = pFontName.toUpper();
    int chosen = -1;
    for (int i = 0; i < cboFontName->count(); ++i)
        if (cboFontName->itemText(i).toUpper() == wanted) {
            chosen = i;
            break;
        }
    // A stored name that fontconfig stands in for ("Arial", "Verdana") is no installed family,
    // yet the occurrence is drawn in it: it joins the list, in name order, so that a save keeps
    // it instead of the default of an empty choice.
    if (chosen < 0 && kfgFontExists(pFontName)) {
        // The new name goes before the first entry that does not sort below it, or at the end.
        // This relies on the list already being in case-insensitive name order.
        chosen = 0;
        while (chosen < cboFontName->count() && cboFontName->itemText(chosen).compare(pFontName, Qt::CaseInsensitive) < 0)
            ++chosen;
        cboFontName->insertItem(chosen, pFontName);
        cboFontName->setItemData(chosen, QFont(pFontName), Qt::FontRole);
    }
    // Still -1 when the font is neither listed nor known to kfgFontExists; FGetFontName then
    // answers "Verdana".
    cboFontName->setCurrentIndex(chosen);
}

int TfrmEditObject::FGetBorderSize() const
{
    return editObjChosenNumber(cboBorderWidth, 2);
}

int TfrmEditObject::FGetFontSize() const
{
    return editObjChosenNumber(cboFontSize, 11);
}

QString TfrmEditObject::FGetFontName() const
{
    return cboFontName->currentIndex() < 0 ? QStringLiteral("Verdana") : cboFontName->currentText();
}

void TfrmEditObject::actDefaultSizeExecute()
{
    if (FObjControl) {
        // Pools and lanes leave width and height alone and reset only the head size, and that only
        // while its edit is in use. Type 201 gets 56, the others 112.
        if (kfgIsObjPoolOrLane(FObjControl->cObjOccType)) {
            if (!edtLaneHead->isHidden())
                edtLaneHead->setText(FObjControl->cObjectType() == 201 ? QStringLiteral("56") : QStringLiteral("112"));
        } else if (kClassMainServices* services = kfgMainServices()) {
            const QPoint size = services->Methodology.cObjDataDefaultSize(FObjControl->cObjOccType);
            edtWidth->setText(QString::number(size.x()));
            edtHeight->setText(QString::number(size.y()));
        }
    }
    kfgFocusEnd(edtWidth);
}

void TfrmEditObject::actDefaultColorExecute()
{
    if (!FObjControl)
        return;
    FShapeColorSet(shpColorObject, FObjControl->cGetDefaultColor());
    // isHidden reports the widget's own hidden flag, so a head swatch on a page that is not on
    // screen still counts as present.
    if (shpColorHead->isHidden())
        return;
    // An object whose type equals its occurrence type gets the fixed head colour. Otherwise the
    // head takes the default colour of the object type, while without the main services it keeps
    // its present colour.
    if (FObjControl->cObjectType() == FObjControl->cObjOccType)
        FShapeColorSet(shpColorHead, 0x66FFFF);
    else if (kClassMainServices* services = kfgMainServices())
        FShapeColorSet(shpColorHead, services->Methodology.cObjDataDefaultColor(FObjControl->cObjectType()));
}

void TfrmEditObject::actDefaultBorderExecute()
{
    if (!FObjControl)
        return;
    kClassMainServices* services = kfgMainServices();
    const int occType = FObjControl->cObjOccType;
    // The fixed values on the right stand in when the main services are not available, so the
    // action still sets every border control.
    const TColor color = services ? services->Methodology.cObjDataDefaultBorderColor(occType) : TColor(0x404040);
    const bool shadow = services ? services->Methodology.cObjDataDrawShadow(occType) : true;
    const bool fuzzy = services ? services->Methodology.cObjDataDraw3D(occType) : true;
    cboBorderLine->setCurrentIndex(0);
    // On an empty list setCurrentIndex(0) leaves the index at -1, so the result is read back
    // before it is remembered.
    FBorderLineIndex = cboBorderLine->currentIndex() == 0 ? 0 : -1;
    FBorderWidthSelect(2);
    FShapeColorSet(shpColorBorder, color);
    ckbBorderShadow->setChecked(shadow);
    ckbBorderFuzzy->setChecked(fuzzy);
}

// The name and size go through the select methods, so a size missing from the list becomes the
// next larger entry.
void TfrmEditObject::actDefaultFontExecute()
{
    if (!FObjControl)
        return;
    const int occType = FObjControl->cObjOccType;
    FFontNameSelect(QStringLiteral("Verdana"));
    FFontSizeSelect(kfgGetObjDefaultFontSize(occType));
    FShapeColorSet(shpColorFont, kfgGetObjDefaultFontColor(occType));
    ckbFontBold->setChecked(true);
    ckbFontItalic->setChecked(false);
}

namespace {

// Opens the colour chooser at the swatch's colour; after Cancel the swatch keeps its colour.
void editObjPickColor(TfrmEditObject* pDialog, QFrame* pShape)
{
    const TColor start = TfrmEditObject::FShapeColor(pShape);
    TColor chosen = start;
    // A set OnChooseColor replaces the dialog completely, and its result is used as it comes,
    // without the validity test below.
    if (pDialog->OnChooseColor) {
        chosen = pDialog->OnChooseColor(start);
    } else {
        const QColor picked = QColorDialog::getColor(kColorToQColor(start), pDialog);
        // QColorDialog returns an invalid colour on Cancel, and chosen then still equals the start
        // colour.
        if (picked.isValid())
            chosen = kColorFromQColor(picked);
    }
    TfrmEditObject::FShapeColorSet(pShape, chosen);
}

}  // namespace

void TfrmEditObject::actChangeColorObjectExecute()
{
    editObjPickColor(this, shpColorObject);
}

void TfrmEditObject::actChangeColorHeadExecute()
{
    editObjPickColor(this, shpColorHead);
}

void TfrmEditObject::actChangeColorBorderExecute()
{
    editObjPickColor(this, shpColorBorder);
}

void TfrmEditObject::actChangeColorFontExecute()
{
    editObjPickColor(this, shpColorFont);
}

void TfrmEditObject::tasFormatResize()
{
    // Overwrites whatever the list shows with the remembered index. Code that changes the border
    // line must therefore update FBorderLineIndex too, as actDefaultBorderExecute does, or the
    // next resize undoes the change.
    cboBorderLine->setCurrentIndex(FBorderLineIndex);
}
