// The type list of the object property dialog: its pictures and key labels, choosing an entry
// by its key, and the type change it records for the save.
#include "editor/FormEditObject.h"

#include "core/kClassMainServices.h"
#include "diagram/comTObj.h"
#include "diagram/kClassMiniObjects.h"
#include "methodology/kClassMethodology.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPlainTextEdit>

namespace {

// Prefers the methodology of the main services and falls back on the control's own; null when
// there are neither services nor a control, so callers have to check.
const kClassMethodology* objSaveTypeMethodology(const comTObj* pControl)
{
    if (kClassMainServices* services = kfgMainServices())
        return &services->Methodology;
    return pControl ? pControl->cMethodology() : nullptr;
}

}  // namespace

bool TfrmEditObject::FTypeImageAdd(int pObjectType)
{
    try {
        const kClassMethodology* methodology = objSaveTypeMethodology(FObjControl);
        if (!methodology)
            return false;
        // The picture has to be prepared before it can be added; when that fails, && leaves the
        // image list as it was.
        kClassMiniObjects thumbnail(*methodology);
        return thumbnail.cPrepareImage(pObjectType)
               && thumbnail.cAddToImageList(imgObjType,
                                            QSize(kClassMiniObjects::CellWidth, kClassMiniObjects::CellHeight));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmEditObject::FTypeImageAdd"));
        return false;
    }
}

bool TfrmEditObject::FTypeKeyLabel(int pNumber, QString& pLabel)
{
    if (pNumber < 0 || pNumber > 35)
        return false;
    // Positions 0 to 9 give a digit, 10 to 35 a letter: 12 becomes 'A' + 2, "C". Outside that
    // range pLabel is left untouched.
    pLabel = pNumber < 10 ? QString(QChar(u'0' + pNumber)) : QString(QChar(u'A' + (pNumber - 10)));
    return true;
}

void TfrmEditObject::cboTypeKeyPress(QComboBox* pList, QChar pKey)
{
    FSelectByKey(pList, pKey);
}

void TfrmEditObject::FSelectByKey(QComboBox* pList, QChar pKey)
{
    if (!pList || !pList->isEnabled())
        return;
    const char16_t key = pKey.unicode();
    int position = -1;
    // The reverse of FTypeKeyLabel, with small letters accepted as well: "c" and "C" both give 10
    // + 2 = 12.
    if (key >= u'0' && key <= u'9')
        position = key - u'0';
    else if (key >= u'A' && key <= u'Z')
        position = 10 + (key - u'A');
    else if (key >= u'a' && key <= u'z')
        position = 10 + (key - u'a');
    // A key for a position beyond the end of the list changes nothing.
    if (position < 0 || position >= pList->count())
        return;
    pList->setCurrentIndex(position);
    // An open list closes: the focus goes on to the next control.
    if (pList->view() && pList->view()->isVisible()) {
        pList->hidePopup();
        focusNextChild();
    }
}

void TfrmEditObject::cboTypeChange()
{
    try {
        const int index = cboType ? cboType->currentIndex() : -1;
        // Entry 0 is the type at opening and the alternatives start at 1, so FAltTypeCount itself
        // is a valid index. Entry 3 reads FAltTypes[2]; AltTypesMax bounds that access.
        if (index < 0 || index > FAltTypeCount || index > AltTypesMax)
            return;
        int type = FTypeAtOpen;
        int occType = FOccTypeAtOpen;
        if (index >= 1) {
            occType = FAltTypes[size_t(index - 1)];
            // A definition of type 10 keeps its type; only the occurrence follows the choice.
            type = FTypeAtOpen == 10 ? 10 : occType;
        }
        const kClassMethodology* methodology = objSaveTypeMethodology(FObjControl);
        // Must run before FTypeChosen is replaced: the name is exchanged only while it is still
        // the default of the type chosen so far. A name the user typed stays.
        if (methodology && edtName
            && FIsSameName(edtName->toPlainText(), methodology->cObjDataDefaultName(FTypeChosen, false)))
            edtName->setPlainText(methodology->cObjDataDefaultName(type, false));
        FTypeChosen = type;
        FOccTypeChosen = occType;
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmEditObject::cboTypeChange"));
    }
}

bool TfrmEditObject::FIsSameName(const QString& pA, const QString& pB)
{
    try {
        return kfgUpperCaseChars(kfgNormalizeText(pA)).trimmed() == kfgUpperCaseChars(kfgNormalizeText(pB)).trimmed();
    } catch (...) {
        // A failed comparison counts as different, so cboTypeChange leaves the name alone.
        return false;
    }
}
