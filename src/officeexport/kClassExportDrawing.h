#pragma once

#include "export/kExportRun.h"

#include "platform/TRect.h"

#include <QRect>
#include <QString>

class AdoQuery;
class kClassMSVisio;
class kClassMethodology;

// The options of one Visio drawing, as the Visio dialog's controls hold them.
struct kExportDrawingOptions
{
    kExportSource Source;
    int ScaleXIndex = 5;   // item of the scale box: 40 + 5 x item per cent
    int ScaleYIndex = 4;
    bool MasterDefault = true;
    QString MasterFile;    // the drawing opened in place of a new one when MasterDefault is off
    QString TargetFile;
    QRect DialogGeometry;  // where Visio's window goes
};

// The drawing of a project, a group, a model with its sub-levels or one model: a page per model
// after the drawing's own pages, a shape per object occurrence at its scaled place and a glued
// connector per relationship occurrence. It runs without a window on its dialog's options.
class kClassExportDrawing
{
public:
    kClassExportDrawing(AdoQuery* pQryExclusive, AdoQuery* pQryAux2, const kClassMethodology* pMethodology);

    // True when the drawing was saved, also after a stop (the pages made so far); false after
    // the message of a failure, a failed save among them, and after the refusal when the
    // session of its snapshot was lost (nothing is saved then).
    bool FExportDrawing();

    // The object occurrences in scope, model after model; ids are markers whose values
    // FGetObjectSelectParams gives.
    QString FGetObjectSelectSQL() const;
    kSqlParams FGetObjectSelectParams() const;
    // The relationship occurrences of one model, bound to :ModelID.
    static QString FGetConnectorSelectSQL();
    // A scale item as the single-precision factor (item x 5 + 40) / 100.
    static float FScaleOf(int pItem);
    // The shape's rectangle in pixels from the stored place and size at the two scales.
    static TRect FShapeRect(float pScaleX, float pScaleY, int pPositionX, int pPositionY, int pSizeX, int pSizeY);
    // " <level>: <name>", the page's name before the class makes it unique.
    static QString FPageName(int pLevel, const QString& pModelName);
    // The text the shape of the type gets; false when it gets none.
    bool FShapeText(int pObjectType, const QString& pName, const QString& pDescription, QString& pText,
                    bool& pOneLine) const;

    kExportDrawingOptions Options;
    kExportMainHooks MainHooks;
    kExportRunHooks RunHooks;
    // Set when the chosen master drawing could not be opened and a new drawing took its place.
    bool MasterFallback = false;

private:
    void FProgress(const QString& pText, int pPosition);
    void FDrawConnectors(kClassMSVisio& pVisio, const QString& pModelID);

    AdoQuery* pQryExclusive = nullptr;
    AdoQuery* pQryAux2 = nullptr;
    const kClassMethodology* pMethodology = nullptr;
};
