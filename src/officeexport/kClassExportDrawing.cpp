/*
 * Turns the object and connector occurrences of the chosen scope into a Visio drawing with a page
 * per model. FExportDrawing puts both queries on one snapshot, reads the object rows sorted by
 * model and takes a change of model id as the end of one page and the start of the next. Each row
 * becomes a shape, placed by FShapeRect and labelled by FShapeText. Options and MainHooks have to
 * be filled before the run, because the statement and its values are both built from them.
 */
#include "officeexport/kClassExportDrawing.h"

#include "methodology/kClassMethodology.h"
#include "office/kClassMSVisio.h"
#include "office/kfgVisioTexts.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/AdoSnapshotReading.h"
#include "util/kfgExactProduct.h"
#include "util/kfgFields.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"
#include "util/kfgTitles.h"

namespace {

const QString drawingNoMaster = kVisioText::VisioCannot + QStringLiteral("encontrar el master \r\n \r\n Sigue utilizando el estándar ");
// Equals no model id.
// What a refused run did not make.
const QString drawingWhat = QStringLiteral("el dibujo");
const QString drawingNoModel = QStringLiteral("12345098768128848");

// Object types whose shape shows the name only when it is not the type's default name.
bool drawingNamedOnlyWhenOwn(int pType)
{
    return pType == 15 || (pType >= 86 && pType <= 99) || pType == 109 || (pType >= 150 && pType <= 156)
           || (pType >= 160 && pType <= 168) || (pType >= 170 && pType <= 189) || (pType >= 205 && pType <= 216);
}

}  // namespace

// The two queries must be different ones: FDrawConnectors reopens pQryAux2 while the rows of
// pQryExclusive are still being walked. Without a methodology FShapeText works with an empty
// default name.
kClassExportDrawing::kClassExportDrawing(AdoQuery* pQryExclusive, AdoQuery* pQryAux2,
                                         const kClassMethodology* pMethodology)
    : pQryExclusive(pQryExclusive), pQryAux2(pQryAux2), pMethodology(pMethodology)
{
}

float kClassExportDrawing::FScaleOf(int pItem)
{
    // Item 5 gives 65 / 100 = 0.65 and item 12 gives full size. The float nearest to 0.65 lies
    // just below it, which shows in the whole pixels FShapeRect cuts to.
    return float(pItem * 5 + 40) / 100.0F;
}

TRect kClassExportDrawing::FShapeRect(float pScaleX, float pScaleY, int pPositionX, int pPositionY, int pSizeX,
                                      int pSizeY)
{
    // The exact products of the single-precision scales: 65 % of 100 is 64.99999..., so 64.
    TRect rect;
    // 35 comes off the position before scaling, so a stored position of 35 lands on 0 at every
    // scale. At 0.65 a position of 135 leaves 100 and gives 64. The widening to qint64 keeps the
    // subtraction from overflowing for positions near the lowest int.
    rect.Left = int(kfgTruncProduct(double(pScaleX), qint64(pPositionX) - 35));
    rect.Top = int(kfgTruncProduct(double(pScaleY), qint64(pPositionY) - 35));
    // The far edges start from the already cut Left and Top: with Left 64, scale 0.65 and size 100
    // the sum is 128.99999... and Right is 128.
    rect.Right = int(kfgTruncSum(rect.Left, double(pScaleX), pSizeX));
    rect.Bottom = int(kfgTruncSum(rect.Top, double(pScaleY), pSizeY));
    return rect;
}

QString kClassExportDrawing::FPageName(int pLevel, const QString& pModelName)
{
    return QStringLiteral(" ") + QString::number(pLevel) + QStringLiteral(": ") + pModelName;
}

bool kClassExportDrawing::FShapeText(int pObjectType, const QString& pName, const QString& pDescription, QString& pText,
                                     bool& pOneLine) const
{
    const QString defaultName = pMethodology ? pMethodology->cObjDataDefaultName(pObjectType, false) : QString();
    // Type 80 gets a text even when its name is empty, and it is the one type for which pOneLine
    // comes back false.
    if (pObjectType == 80) {
        pText = kfgCaptionNameColonText(defaultName, pName, pDescription);
        pOneLine = false;
        return true;
    }
    pOneLine = true;
    // The names are compared by their text keys, so spellings that share a key count as the
    // default name. On false pText keeps what the caller put in it.
    if (drawingNamedOnlyWhenOwn(pObjectType)
        && (pName.isEmpty() || kfgGetTextKey(pName) == kfgGetTextKey(defaultName)))
        return false;
    pText = pName;
    return true;
}

// The rows of one model must follow one another, because FExportDrawing begins a page whenever the
// id changes. M.ModelID in the sort sees to that when two models share level and name; without it
// their rows could mix and each switch would open a further page.
QString kClassExportDrawing::FGetObjectSelectSQL() const
{
    // FExportDrawing reads these columns by position, from 0 for M.Name to 13 for OBJ.Subtype, so
    // a change of their order has to be made there as well.
    QString sql = QStringLiteral(
        "SELECT M.Name, M.ModelLevel, M.ModelID, OBJ.Name, OBJ.ObjectType, OCC.ObjectOccType, OCC.ObjectOccID, "
        "OCC.PositionX, OCC.PositionY, OCC.SizeX, OCC.SizeY, OCC.Color, OBJ.Description, OBJ.Subtype ");
    // The ids are bound, never written into the statement.
    switch (Options.Source.Scope) {
    case eExportModelSingle:
        sql += QStringLiteral(" FROM dbObject OBJ, dbObjectOcc OCC, dbModel M") + QStringLiteral(" WHERE M.ModelID = :ModelID");
        break;
    case eExportModelList: {
        // Only the condition's text is used here. Its values come from FGetObjectSelectParams,
        // which works from the same source and hooks, so Options must not change between the two
        // calls.
        kSqlParams unused;
        sql += QStringLiteral(" FROM dbObject OBJ, dbObjectOcc OCC, dbModel M") + QStringLiteral(" WHERE ")
               + kfgExportIdCondition(QStringLiteral("M.ModelID"), kfgExportSubtreeIDs(MainHooks, Options.Source.ModelID),
                                      unused);
        break;
    }
    case eExportGroup:
        sql += QStringLiteral(" FROM dbObject OBJ, dbObjectOcc OCC, dbModel M, dbGroup G")
               + QStringLiteral(" WHERE G.GroupID = :GroupID") + QStringLiteral(" AND") + QStringLiteral(" G.GroupID = M.GroupID");
        break;
    default:
        sql += QStringLiteral(" FROM dbObject OBJ, dbObjectOcc OCC, dbModel M, dbGroup G")
               + QStringLiteral(" WHERE G.DatabaseID = :DatabaseID") + QStringLiteral(" AND")
               + QStringLiteral(" G.GroupID = M.GroupID");
        break;
    }
    // The divisions by 20.0: integer columns divided by an integer would be cut on SQLite and
    // not on MariaDB, and the two would stack shapes of one z-order differently.
    return sql + QStringLiteral(" AND") + QStringLiteral(" M.ModelID = OCC.ModelID") + QStringLiteral(" AND")
           + QStringLiteral(" OCC.ObjectID = OBJ.ObjectID")
           + QStringLiteral(" ORDER BY M.ModelLevel ASC, M.Name ASC, M.ModelID ASC, OCC.ZOrder ASC, "
                            "OCC.PositionX/20.0+OCC.PositionY/20.0 ASC");
}

kSqlParams kClassExportDrawing::FGetObjectSelectParams() const
{
    return kfgExportScopeParams(Options.Source, MainHooks);
}

QString kClassExportDrawing::FGetConnectorSelectSQL()
{
    return QStringLiteral("SELECT CXN.Name, CXN.ConnectorType, OCC.ObjectOccIDOrigin, OCC.ObjectOccIDDestiny, "
                          "OCC.DockOrigin, OCC.DockDestiny")
           + QStringLiteral(" FROM dbConnector CXN, dbConnectorOcc OCC") + QStringLiteral(" WHERE OCC.ModelID = :ModelID")
           + QStringLiteral(" AND OCC.ConnectorID = CXN.ConnectorID");
}

void kClassExportDrawing::FProgress(const QString& pText, int pPosition)
{
    if (RunHooks.ShowProgress)
        RunHooks.ShowProgress(pText, pPosition);
}

// Call it while the model's page is the latest one and after its shapes are drawn: cConnector_Add
// is given no page, only the occurrence ids of both ends.
void kClassExportDrawing::FDrawConnectors(kClassMSVisio& pVisio, const QString& pModelID)
{
    AdoQuery* rows = pQryAux2;
    kfgExportQueryOpen(rows, FGetConnectorSelectSQL(), {{QStringLiteral("ModelID"), pModelID}});
    for (rows->First(); !rows->Eof(); rows->Next())
        pVisio.cConnector_Add(kfgVariantToInt(rows->Fields(1)->Value()), rows->Fields(2)->AsString(),
                              rows->Fields(0)->AsString(), kfgVariantToInt(rows->Fields(5)->Value()),
                              kfgVariantToInt(rows->Fields(4)->Value()), rows->Fields(3)->AsString());
}

bool kClassExportDrawing::FExportDrawing()
{
    MasterFallback = false;
    // The shapes and the connectors of every page from one state of the repository.
    AdoSnapshotReading reading;
    QString problem;
    // cBegin gets the addresses of the member pointers, so it can put other queries in their
    // place; take the pointers from the members only after this call.
    if (!reading.cBegin({&pQryExclusive, &pQryAux2}, &problem)) {
        kfgMessageError(kVisioText::Heading + kfgExportSnapshotRefused(drawingWhat, problem));
        return false;
    }
    // A read that the loss of the snapshot's session left empty (a page without its connectors)
    // has no place in the drawing: the run stops with the refusal and saves nothing.
    const auto readsLost = [&] {
        // The refusal is shown here, so a caller that gets true just returns false without a
        // message of its own.
        const QString refusal = kfgExportSnapshotLost(reading, drawingWhat);
        if (!refusal.isEmpty())
            kfgMessageError(kVisioText::Heading + refusal);
        return !refusal.isEmpty();
    };
    kClassMSVisio visio;
    const float scaleX = FScaleOf(Options.ScaleXIndex);
    const float scaleY = FScaleOf(Options.ScaleYIndex);
    try {
        FProgress(QStringLiteral(" Leyendo datos para exportación "), 10);
        kfgExportQueryOpen(pQryExclusive, FGetObjectSelectSQL(), FGetObjectSelectParams());
        FProgress(QStringLiteral(" Iniciando aplicación Visio "), 6);
        if (!visio.cVisio_Start(true)) {
            kfgMessageError(kVisioText::Start);
            return false;
        }
        const QRect& place = Options.DialogGeometry;
        visio.cVisio_SetWindowPos(place.left(), place.top(), place.width(), place.height());
        visio.cVisio_Maximize();
        visio.cStencils_Open(false);
        if (Options.MasterDefault || !visio.cDrawing_Open(Options.MasterFile)) {
            if (!visio.cDrawing_New(QStringLiteral("VIMO Derariz"))) {
                kfgMessageError(kVisioText::NewDrawing);
                return false;
            }
            // A new drawing starts with one blank page, as Visio's own new documents do.
            visio.FPage_Add(297, 210);
            if (!Options.MasterDefault) {
                kfgMessageWarning(drawingNoMaster);
                MasterFallback = true;
            }
        }
        visio.cMasterTable_Methodology();
        AdoQuery* rows = pQryExclusive;
        const int count = rows->RecordCount();
        QString lastModel = drawingNoModel;
        // A model whose page could not be added gets neither shapes nor connectors.
        bool pageMade = false;
        int number = 0;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            // A stop still saves, unless reads were lost, and the result is that of the save. The
            // page in progress keeps the shapes drawn so far but has no connectors yet, as those
            // wait for the change of model.
            if (RunHooks.AbortRequested && RunHooks.AbortRequested()) {
                if (readsLost())
                    return false;
                const bool saved = visio.cDrawing_SaveAsClose(Options.TargetFile);
                visio.cVisio_Quit();
                return saved;
            }
            ++number;
            FProgress(QStringLiteral(" Exportando objeto # ") + QString::number(number) + QStringLiteral(" / ")
                          + QString::number(count),
                      number * 90 / count + 10);
            const QString modelID = rows->Fields(2)->AsString();
            if (modelID != lastModel) {
                if (lastModel != drawingNoModel && pageMade)
                    FDrawConnectors(visio, lastModel);
                pageMade = visio.cPage_New(FPageName(kfgVariantToInt(rows->Fields(1)->Value()), rows->Fields(0)->AsString()));
            }
            // Set even when the page could not be added, so the model's other rows are skipped
            // instead of trying for the page again.
            lastModel = modelID;
            if (!pageMade)
                continue;
            const int occType = kfgVariantToInt(rows->Fields(5)->Value());
            // A positive type on the occurrence overrides the object's own; with 0 on the
            // occurrence and 80 on the object, type 80 is drawn.
            const int type = occType > 0 ? occType : kfgVariantToInt(rows->Fields(4)->Value());
            const QString master = visio.cMaster_ByObjType(type);
            const TRect rect = FShapeRect(scaleX, scaleY, kfgVariantToInt(rows->Fields(7)->Value()),
                                          kfgVariantToInt(rows->Fields(8)->Value()), kfgVariantToInt(rows->Fields(9)->Value()),
                                          kfgVariantToInt(rows->Fields(10)->Value()));
            if (!visio.cShape_Draw(rows->Fields(6)->AsString(), type, kfgVariantToInt(rows->Fields(11)->Value()), rect, master,
                                   kfgVariantToInt(rows->Fields(13)->Value())))
                continue;
            QString text;
            bool oneLine = true;
            if (FShapeText(type, kfgVariantToString(rows->Fields(3)->Value()), kfgVariantToString(rows->Fields(12)->Value()),
                           text, oneLine))
                visio.cShape_SetText(text, type, oneLine);
        }
        // No later row signals the end of the last model, so its connectors are drawn here. With
        // no rows lastModel still holds its start value and nothing is drawn.
        if (lastModel != drawingNoModel && pageMade)
            FDrawConnectors(visio, lastModel);
        // Has to come before the save, since the connectors just read may be the ones that a lost
        // session left out.
        if (readsLost())
            return false;
        FProgress(QStringLiteral(" Grabando dibujo y cerrando Visio "), 98);
        kfgBringApplicationToFront();
        // A drawing that could not be saved is no result: the class has said why.
        const bool saved = visio.cDrawing_SaveAsClose(Options.TargetFile);
        visio.cVisio_Quit();
        if (!saved)
            return false;
        FProgress(QStringLiteral(" Exportación para Visio concluida "), 100);
        return true;
    } catch (const std::exception& error) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmExportVisio::FExportDrawing: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmExportVisio::FExportDrawing"));
    }
    // A run the user gave up in its wait says so, not that the file could not be made.
    if (!readsLost())
        kfgMessageError(kfgCommandGivenUp() ? kVisioText::Heading + kfgExportGivenUp(drawingWhat) : kVisioText::NewDrawing);
    return false;
}
