#pragma once

#include "diagram/kDiagramEnums.h"
#include "diagram/kfgSymbols.h"
#include "platform/TRect.h"
#include "platform/kColor.h"
#include "platform/kPen.h"
#include "repository/kfgObjectTypes.h"

#include <QImage>
#include <QString>

class comTObj;

// Everything needed to make one object occurrence again elsewhere: ids, types, texts, its
// geometry at 100 % zoom, its format and a copy of its background picture. The main window's
// object copy buffer holds kObjDataBufferMax of them; copying stops with its own message there.
class kClassObjData
{
public:
    static constexpr int kObjDataBufferMax = 1600;

    // At 100 %, relative to the window's visible client area.
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int MetaWidth = 0;
    int MetaHeight = 0;
    int MetaLane = 0;
    int SizeLane = 0;
    enuAlignType NamePosition = eLeft;
    bool DisplayName = false;
    eObjSubtype Subtype = eObjSubtypeNone;
    QImage Image;
    int IndexIconStatus = 0;
    int ZOrder = 0;
    TColor Color = 0;
    TColor HeadColor = 0;
    TPenStyle BorderLine = psSolid;
    int BorderSize = 0;
    TColor BorderColor = 0;
    bool BorderShadow = false;
    bool BorderFuzzy = false;
    QString FontName;
    int FontSize = 0;
    TColor FontColor = 0;
    bool FontBold = false;
    bool FontItalic = false;
    QString ObjectID;
    eObjType ObjectType = 0;
    eObjType ObjOccType = 0;
    QString GroupID;
    QString ChildModelID;
    QString ModelID;
    QString ObjectOccID;
    QString Name;
    QString Identifier;
    QString Description;
    QString Hint;
    QString Link1;
    QString Link2;
    QString Link3;
    bool HasImage = false;

    // Overwrites every member from the occurrence control.
    void cCapture(const comTObj& pObject);
    // Copies the picture when there is one; otherwise, or when the copy fails, leaves Image empty.
    void FCopyImage(const QImage* pImage);
    // Another type and size around the same centre; a name of "0" keeps the name.
    void cChangeType(eObjType pObjectType, eObjType pOccurrenceType, TColor pColor, int pWidth, int pHeight,
                     const QString& pName);
    // (Left, Top, Left + Width, Top + Height) at 100 %.
    TRect cGetRect() const;
};
