#pragma once

#include "platform/kColor.h"
#include "repository/kfgObjectTypes.h"

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QSize>

#include <array>

class QAbstractButton;
class QLabel;
class kObjTypeDefaults;

// The thumbnail of an object type's symbol in the methodology's colours: cells of 48 x 32 pixels,
// four for a palette button (up, disabled, clicked, down) or one for image lists and image
// controls. The picture is rendered antialiased with gradient fills on a transparent background.
// Every public operation answers false instead of letting an error out.
class kClassMiniObjects
{
public:
    static constexpr int CellWidth = 48;
    static constexpr int CellHeight = 32;
    static constexpr TColor DefaultTransparentColor = 0xFAFBFC;

    // The methodology gives the colours and names; the icon list the BPMN marker icons (the
    // built-in ones when empty).
    explicit kClassMiniObjects(const kObjTypeDefaults& pMethodology, const QList<QImage>& pIconList = {});

    // Four cells of the type's symbol; the occurrence type (when not 0) is the one drawn.
    bool cPrepareGlyph(int pObjectType, int pOccurrenceType);
    // One cell of the type's symbol.
    bool cPrepareImage(int pType);
    // After cPrepareGlyph: the strip as the button's icon (up, disabled, clicked, checked), the
    // types as its "Tag" and "DrawType" properties, the type's name as its hint; exclusive and
    // checkable, as the palette's buttons are.
    bool cAssignToButton(QAbstractButton* pButton);
    // After cPrepareImage: the picture scaled to the list's image size, appended; false, with the
    // list unchanged, when it cannot be scaled.
    bool cAddToImageList(QList<QPixmap>& pList, const QSize& pImageSize);
    // As cAddToImageList, replacing the image at the index; false for an index outside the list.
    bool cReplaceInImageList(QList<QPixmap>& pList, const QSize& pImageSize, int pIndex);
    // Replaces the list's image at the index by the type drawn in the given colours.
    bool cReplaceWithColors(QList<QPixmap>& pList, const QSize& pImageSize, int pIndex, int pType, TColor pFill,
                            TColor pLaneHead, TColor pBorder);
    // After cPrepareImage: the picture at its natural size in the image control.
    bool cAssignToImage(QLabel* pImage);

    // The picture (CellCount x 48 by 32 pixels).
    const QImage& cBitmap() const { return FBitmap; }

    // Geometry of the thumbnail, in cell 0 (read by tests and renderers).
    int ObjectType = 0;
    int DrawType = 0;
    TColor TransparentColor = DefaultTransparentColor;
    int CellCount = 1;
    bool IsSkiaImage = false;  // the picture is the rendered one (transparent background)
    int MarginX = 0;
    int MarginY = 0;
    int IconIndex = 0;
    int InnerWidth = 0;
    int InnerHeight = 0;
    TColor FillColor = 0;
    TColor BorderColor = 0;
    int BandSize = 0;
    TColor LaneHeadColor = 0;
    std::array<QPoint, 20> Outline{};
    int OutlineCount = 0;
    int DrawMethod = -1;
    std::array<QPoint, 20> LineStart{};
    std::array<QPoint, 20> LineEnd{};
    int LineCount = 0;
    int ShapeSize = 0;
    bool UseCustomColors = false;
    TColor CustomFillColor = 0;
    TColor CustomLaneHeadColor = 0;
    TColor CustomBorderColor = 0;

    // Steps, public for the tests.
    void FPrepareCells();
    bool FDrawSymbol();
    bool FSetMargins();
    bool FDefineGeometry();
    bool FGetIconIndex();
    bool FDrawSkia();
    static QImage FSkiaResize(int pWidth, const QImage& pSource, int pHeight);

private:
    bool FPrepare(int pObjectType, int pDrawType, int pCellCount);
    const kObjTypeDefaults& FMethodology;
    QList<QImage> FIconList;
    QImage FBitmap;
};

// The three stops of a thumbnail's gradient fill for a colour: lightened by 38 at the start,
// by 8 at 0.48, darkened by 26 at the end (channels kept within 0..255).
QList<QColor> kfgThumbnailGradientColors(TColor pColor);

// The built-in marker icons of BPMN tasks, gateways, logical operators and events (16 x 16,
// black glyphs on a key colour that the bottom-left pixel shows), by icon index 0..39.
const QList<QImage>& kfgInternalMarkerIcons();

// The same icons as the windows hold them: the key colour transparent (its colour kept, so that
// the bottom-left pixel still names it), the glyphs opaque.
QList<QImage> kfgObjectIconPictures();
