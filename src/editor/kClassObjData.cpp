/*
 * Takes a detached record of an object occurrence that can be used after the control is gone.
 * Geometry is converted from the window's zoom to 100 % as it is read, the other values are taken
 * as they stand, and the picture is duplicated. Changing the type and reading the rectangle then
 * work on the record alone, in those 100 % units.
 */
#include "editor/kClassObjData.h"

#include "diagram/comTObj.h"

void kClassObjData::cCapture(const comTObj& pObject)
{
    ObjectID = pObject.cObjectID;
    ObjectType = pObject.cObjectType();
    ObjOccType = pObject.cObjOccType;
    GroupID = pObject.cGroupID;
    ChildModelID = pObject.cChildModelID;
    ModelID = pObject.cModelID;
    ObjectOccID = pObject.cObjectOccID;

    // The product first, as an integer, then one division by the zoom, truncated toward zero.
    const double scale = pObject.cScale();
    // A Left of 100 at a zoom of 137.5 gives 10000 / 137.5 = 72.7 and is kept as 72; -5 at 75
    // gives -6.67 and is kept as -6.
    Left = int(double(pObject.Left * 100) / scale);
    Top = int(double(pObject.Top * 100) / scale);
    Width = int(double(pObject.Width * 100) / scale);
    Height = int(double(pObject.Height * 100) / scale);

    MetaWidth = pObject.cMetaWidth;
    MetaHeight = pObject.cMetaHeight;
    MetaLane = pObject.cMetaLane;
    SizeLane = pObject.cSizeLane;
    NamePosition = pObject.cNamePosition();
    DisplayName = pObject.cDisplayName;
    Subtype = pObject.cSubtype;

    FCopyImage(pObject.cHasImageBack() ? &pObject.cImageBack() : nullptr);

    Color = pObject.cColor;
    HeadColor = pObject.cHeadColor;
    BorderLine = pObject.cBorderLine;
    BorderSize = pObject.cBorderSize;
    BorderColor = pObject.cBorderColor();
    BorderShadow = pObject.cBorderShadow;
    BorderFuzzy = pObject.cBorderFuzzy;
    FontName = pObject.cFontName();
    FontSize = pObject.cFontSize;
    FontColor = pObject.cFontColor;
    FontBold = pObject.cFontBold;
    FontItalic = pObject.cFontItalic;
    Name = pObject.cName;
    Identifier = pObject.cIdentifier;
    Description = pObject.cDescription;
    Hint = pObject.cHint();
    Link1 = pObject.cLink1;
    Link2 = pObject.cLink2;
    Link3 = pObject.cLink3;
    IndexIconStatus = pObject.cIndexIconStatus;
    ZOrder = pObject.cZOrder;
}

void kClassObjData::FCopyImage(const QImage* pImage)
{
    HasImage = pImage && !pImage->isNull() && pImage->width() > 0 && pImage->height() > 0;
    Image = QImage();
    if (!HasImage)
        return;
    try {
        // A copy of its own: the record outlives the control it was taken from.
        Image = pImage->copy();
        // QImage::copy reports a failed allocation with a null image, not an exception, so both
        // kinds of failure end with HasImage false.
        if (Image.isNull())
            HasImage = false;
    } catch (...) {
        Image = QImage();
        HasImage = false;
    }
}

void kClassObjData::cChangeType(eObjType pObjectType, eObjType pOccurrenceType, TColor pColor, int pWidth, int pHeight,
                                const QString& pName)
{
    ObjectType = pObjectType;
    ObjOccType = pOccurrenceType;
    // Width and Height must still hold the old size here. Left 100 and Width 80 changed to 120
    // give 100 + (80 - 120) / 2 = 80, so the centre stays at 140.
    Left = Left + (Width - pWidth) / 2;
    Top = Top + (Height - pHeight) / 2;
    Width = pWidth;
    MetaWidth = pWidth;
    Height = pHeight;
    MetaHeight = pHeight;
    Color = pColor;
    if (pName != QStringLiteral("0"))
        Name = pName;
}

TRect kClassObjData::cGetRect() const
{
    return TRect{Left, Top, Left + Width, Top + Height};
}
