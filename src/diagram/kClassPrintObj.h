#pragma once

#include "platform/TRect.h"
#include "platform/kColor.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>

class comTObj;
class kCanvas;
class kClassMethodology;

// Draws one stored object occurrence onto any canvas without a window. The symbol, caption
// and markers come from the same drawing core as the occurrence control, so an exported
// model looks like the model on screen; this class adds the stored fields and the mapping
// of logical units to the target's device pixels.
class kClassPrintObj
{
public:
    kClassPrintObj();
    ~kClassPrintObj();
    kClassPrintObj(const kClassPrintObj&) = delete;
    kClassPrintObj& operator=(const kClassPrintObj&) = delete;

    // Draws the occurrence; nothing without a methodology or a canvas.
    void cDraw();
    // The device rectangle the symbol occupies at the present zoom and placement.
    TRect cDeviceRect() const;

    QString cObjectID, cObjectOccID, cName, cIdentifier, cDescription, cModelID;
    QString cChildModelID, cAllocModelID, cLink1, cLink2, cLink3, cDefaultName;
    int cSubtype = 0;
    int cNamePosition = 0;
    bool cShowName = true;
    // Format of the occurrence; the fill colour goes through FSetColor.
    TColor cHeadColor = 0xFFFFFF;
    int cBorderLine = 0;
    int cBorderSize = 2;
    TColor cBorderColor = 0;
    bool cBorderShadow = false;
    bool cBorderFuzzy = false;
    bool cUseSkiaModernDraw = true;
    QString cFontName = QStringLiteral("Verdana");
    int cFontSize = 11;
    TColor cFontColor = 0;
    bool cFontBold = false;
    bool cFontItalic = false;
    // The model header (type 81) is drawn at least this wide (logical units).
    int cHeaderWidth = 0;
    // White fill, grey outline and caption, no shadow, whatever the own colours.
    bool cGreyMode = false;
    double cDeviceRatio = 1.0;
    TRect cClipRect;
    // Stores the fill colour and marks the record as carrying its own format (the members
    // above); without it the control keeps its type's format. In grey mode also greys the font.
    void FSetColor(TColor pColor);
    bool cFormatted = false;
    void cSetImageBack(const QImage& pImage);
    void cSetImageIcon(const QImage& pImage);
    void cSetImageStatus(const QImage& pImage);
    bool cHasImageBack() const { return !FImageBack.isNull(); }
    bool cHasImageIcon() const { return !FImageIcon.isNull(); }
    bool cHasImageStatus() const { return !FImageStatus.isNull(); }

    // Caption texts of the last drawing, for the text layer of PDF pages: each drawn text (or
    // word) with its canvas point (top-left of its text cell), width, font ascent and character
    // height. Out of range: (0, 0) and 0, and the text is left as it was.
    int cTextRunCount() const { return int(FTextRuns.size()); }
    void cTextRunText(int pIndex, QString& pText) const;
    QPoint cTextRunPos(int pIndex) const;
    int cTextRunWidth(int pIndex) const;
    int cTextRunAscent(int pIndex) const;
    int cTextRunEmHeight(int pIndex) const;
    void FRecordTextRun(int pX, int pY, bool pSplit, const QString& pText);
    int cObjectType = 0;
    int cObjOccType = 0;
    int cSizeX = 0, cSizeY = 0, cPositionX = 0, cPositionY = 0, cSizeLane = 0;
    TColor cColor = clNone;
    kCanvas* cCanvas = nullptr;
    const kClassMethodology* cMethodology = nullptr;
    double cZoom = 100.0;
    double cScale = 1.0;
    QPoint cOrigin;
    TRect cTarget;

    // A grey copy of the picture: each pixel the mean of its red, green and blue; true.
    static bool FGreyBitmap(const QImage& pSource, QImage& pTarget);

private:
    // The picture as drawn: itself, or in grey mode its grey copy (made once).
    const QImage& FPicture(const QImage& pSource, QImage& pGrey);
    // A free text grows (never shrinks) to its caption for the draw.
    void FGrowTextBox(comTObj& pControl);

    QImage FImageBack, FImageIcon, FImageStatus;
    QImage FGreyBack, FGreyIcon, FGreyStatus;
    QStringList FTextRuns;
    QList<QPoint> FTextRunPos;
    QList<int> FTextRunHeight, FTextRunWidth, FTextRunAscent, FTextRunEmHeight;
    std::unique_ptr<class kPrintObjParent> FParent;
    std::unique_ptr<comTObj> FControl;
};
