// The format painter: copy the format of one object, or choose the methodology's standard format,
// and apply all of it or one of its parts (size, colour, border, font) to the selected objects.
#include "app/FormMDI.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "methodology/kClassMethodology.h"
#include "util/kfgMessages.h"

#include <QAction>

namespace {

// Lets a format command go on when hiding the palette throws.
void formatHidePalette(TfrmMDI& pWindow)
{
    try {
        pWindow.FHidePalette();
    } catch (...) {
    }
}

}  // namespace

void TfrmMDI::FConnectFormatCommands()
{
    // Looks the action up once and passes it to the handler as the sender, so the named actions
    // must exist before this runs.
    const auto bind = [this](const char* pName, void (TfrmMDI::*pHandler)(QObject*)) {
        QAction* action = cAction(QLatin1String(pName));
        connect(action, &QAction::triggered, this, [this, action, pHandler] { (this->*pHandler)(action); });
    };
    bind("actObjFormatCopy", &TfrmMDI::actObjFormatCopyExecute);
    bind("actFormatCopy_Standard", &TfrmMDI::actFormatCopy_StandardExecute);
    bind("actFormatPaste_All", &TfrmMDI::actFormatPaste_AllExecute);
    bind("actFormatPaste_Size", &TfrmMDI::actFormatPaste_SizeExecute);
    bind("actFormatPaste_Color", &TfrmMDI::actFormatPaste_ColorExecute);
    bind("actFormatPaste_Border", &TfrmMDI::actFormatPaste_BorderExecute);
    bind("actFormatPaste_Font", &TfrmMDI::actFormatPaste_FontExecute);
}

// Copies the format of the single selected object into ObjFormatBuffer. The loop fills the buffer
// for each selected object and counts them; the count decides afterwards whether the buffer is
// valid.
void TfrmMDI::actObjFormatCopyExecute(QObject*)
{
    TfrmModel* window = FModelWindow();
    if (window == nullptr)
        return;
    formatHidePalette(*this);
    int count = 0;
    for (comTObj* object : window->cObjects()) {
        if (!object->cSelected())
            continue;
        kObjFormatBuffer& b = ObjFormatBuffer;
        // Kept because the paste treats head colour, shadow and font size differently between
        // containers and other objects.
        b.SourceIsContainer = kClassMethodology::cIsPoolOrLane(object->cObjOccType);
        b.MetaWidth = object->cMetaWidth;
        b.MetaHeight = object->cMetaHeight;
        b.Color = object->cColor;
        b.HeadColor = object->cHeadColor;
        b.BorderLine = object->cBorderLine;
        b.BorderSize = object->cBorderSize;
        b.BorderColor = object->cBorderColor();
        b.BorderShadow = object->cBorderShadow;
        b.BorderFuzzy = object->cBorderFuzzy;
        b.FontName = object->cFontName();
        b.FontSize = object->cFontSize;
        b.FontColor = object->cFontColor;
        b.FontBold = object->cFontBold;
        b.FontItalic = object->cFontItalic;
        // The source is deselected so that the next selection holds just the objects to be
        // formatted.
        object->SetcSelected(false);
        ++count;
    }
    window->cInvalidate();
    if (count == 1) {
        ObjFormatCopied = true;
        FormatStandard = false;
        FFormatPasteCaption();
        FUpdateActions();
        return;
    }
    // With none or with several selected, no single source exists, so pasting goes back to the
    // methodology's format, even if an earlier copy was valid.
    ObjFormatCopied = false;
    FormatStandard = true;
    FFormatPasteCaption();
    kfgMessageInfo(QStringLiteral("Select one object before copy its format"));
    FUpdateActions();
}

void TfrmMDI::actFormatCopy_StandardExecute(QObject*)
{
    if (TfrmModel* window = FModelWindow()) {
        formatHidePalette(*this);
        window->FDeselectAll();
        window->cInvalidate();
    }
    // ObjFormatCopied stays as it is; formatPaste tests FormatStandard as well, so the flag alone
    // is enough to choose the defaults.
    FormatStandard = true;
    FFormatPasteCaption();
}

namespace {

// Filled by position in the handlers below: {false, false, true, false} is the border. Changing
// the field order changes what each command pastes.
struct formatParts
{
    bool size, color, border, font;
};

// The copied format while one is chosen, else the methodology's defaults of the same parts.
void formatPaste(TfrmMDI& pWindow, const formatParts& pParts)
{
    // The two calls take their flags in different orders: the default format expects font before
    // border. All four are bool, so the compiler would not notice a swap.
    if (!pWindow.FormatStandard && pWindow.ObjFormatCopied)
        pWindow.FPasteObjectFormat(pParts.size, pParts.color, pParts.border, pParts.font);
    else
        pWindow.FApplyDefaultFormat(pParts.size, pParts.color, pParts.font, pParts.border);
}

}  // namespace

void TfrmMDI::actFormatPaste_AllExecute(QObject*)
{
    formatPaste(*this, {true, true, true, true});
}

void TfrmMDI::actFormatPaste_SizeExecute(QObject*)
{
    formatPaste(*this, {true, false, false, false});
}

void TfrmMDI::actFormatPaste_ColorExecute(QObject*)
{
    formatPaste(*this, {false, true, false, false});
}

void TfrmMDI::actFormatPaste_BorderExecute(QObject*)
{
    formatPaste(*this, {false, false, true, false});
}

void TfrmMDI::actFormatPaste_FontExecute(QObject*)
{
    formatPaste(*this, {false, false, false, true});
}

// Applies the chosen parts of the copied format to the selected objects as one undo step. False
// means nothing was changed: no window, no copied format, no part chosen or no object selected.
bool TfrmMDI::FPasteObjectFormat(bool pSize, bool pColor, bool pBorder, bool pFont)
{
    TfrmModel* window = FModelWindow();
    if (window == nullptr || !ObjFormatCopied || !(pSize || pColor || pBorder || pFont))
        return false;
    formatHidePalette(*this);
    const kObjFormatBuffer& b = ObjFormatBuffer;
    int count = 0;
    for (comTObj* target : window->cObjects()) {
        if (!target->cSelected())
            continue;
        // Pushed once, before the first object changes, so undo gets the old state; three selected
        // objects give one entry, and an empty selection gives none.
        if (count == 0)
            EditorServices.UndoStack.cPush(window, QStringLiteral("Paste object format"));
        ++count;
        const bool container = kClassMethodology::cIsPoolOrLane(target->cObjOccType);
        // Pools and lanes keep their size: it follows their content.
        if (pSize && !container)
            target->cResize(b.MetaWidth, b.MetaHeight, 112);
        if (pColor) {
            target->cColor = b.Color;
            if (b.SourceIsContainer && container)
                target->cHeadColor = b.HeadColor;
        }
        if (pBorder) {
            target->cBorderLine = b.BorderLine;
            target->cBorderSize = b.BorderSize;
            target->SetcBorderColor(b.BorderColor);
            // The shadow passes only between two containers or two other objects.
            if (container == b.SourceIsContainer)
                target->cBorderShadow = b.BorderShadow;
            target->cBorderFuzzy = b.BorderFuzzy;
        }
        if (pFont) {
            target->SetcFontName(b.FontName);
            // A pool or lane refuses the font size of an ordinary object but takes one from
            // another container; an ordinary object takes the size from either.
            if (!(container && !b.SourceIsContainer))
                target->cFontSize = b.FontSize;
            target->cFontColor = b.FontColor;
            target->cFontBold = b.FontBold;
            target->cFontItalic = b.FontItalic;
        }
        // The save writes only marked occurrences; the model's header has no row to write.
        if (!(target->cObjOccType == 81 && target->cObjectOccID == QStringLiteral("0")))
            target->cPositionChanged = true;
        window->Changed = true;
    }
    if (count > 0) {
        // Follows the loop so that it sees the finished changes, and closes the step opened by the
        // first push.
        EditorServices.UndoStack.cPushLast(window);
        window->FDeselectAll();
        window->cInvalidate();
    }
    FUpdateActions();
    return count > 0;
}
