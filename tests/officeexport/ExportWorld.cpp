/*
 * Seeds a repository with a small project and gives export tests what they need to run and check
 * an export. The constructor loads the methodology first, since the seeding needs its relationship
 * types, then adds models, objects, occurrences and relationships in that order, because each
 * refers to ids made before it. The hooks an export run calls write back into the same object
 * (Pictured, Progress, messages, plain), so it has to outlive them. The free functions at the end
 * need no world: they take a finished file and inspect it through Python, LibreOffice or pdftoppm.
 */
#include "ExportWorld.h"

#include "export/kClassModelExpoAgent.h"
#include "methodology/kClassMethodology.h"
#include "repository/kfgRecords.h"
#include "support/OfficeTools.h"
#include "support/TestEnv.h"
#include "util/kMessageWindows.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace exporttest {

namespace {

// Turns a false return into an exception, so that seeding stops at the first step that fails and
// no test runs on a half-filled project. The text names only the kind of step.
void exportNeed(bool pDone, const char* pWhat)
{
    if (!pDone)
        throw std::runtime_error(pWhat);
}

}  // namespace

ExportWorld::ExportWorld(vimotest::DbBackend pBackend) : vimotest::ProjectWorld(pBackend)
{
    // Without a usable database nothing is seeded: the ids stay empty and both relationship types
    // stay 0. Check problem() before using the world.
    if (!problem().isEmpty())
        return;
    kfgRegisterSystemWindows(&messages, nullptr);
    // The handler holds this world's address, which is why the destructor has to take it back.
    kfgSetPlainMessageHandler([this](const QString& pText) { plain << pText; });
    AdoQuery* query = &Services.qryMethod;
    kClassMethodology& methodology = Services.Methodology;
    // The loads run from left to right and stop at the first that fails, so a failure in any of
    // the seven is reported under the same word.
    exportNeed(methodology.cLoadDimensionTypes(query) && methodology.cLoadModelTypes(query)
                   && methodology.cLoadObjectTypes(query) && methodology.cLoadObjectTypeAlternatives(query)
                   && methodology.cLoadConnectorTypes(query) && methodology.cLoadModelObjectRules(query)
                   && methodology.cLoadModelConnectorRules(query),
               "methodology");
    // Keeps the lowest numbered type of each kind and stops once both are found. If type 1 has no
    // name, 2 has an arrow and 3 has none, the result is ArrowType 2 and PlainType 3, and 4 is not
    // looked at. A kind not found up to 250 stays 0.
    for (int type = 1; type <= 250 && (!ArrowType || !PlainType); ++type) {
        if (methodology.cCxnDataName(type).isEmpty())
            continue;
        if (methodology.cCxnDataArrowDestiny(type) && !ArrowType)
            ArrowType = type;
        else if (!methodology.cCxnDataArrowDestiny(type) && !PlainType)
            PlainType = type;
    }

    // Quotes and the ampersand have to be escaped in XML, which office packages are written in, so
    // the name exercises that on the way out.
    projectId = project(QStringLiteral("Ventas & \"Co\""));
    north = group(projectId, QStringLiteral("Grupo Norte"));
    south = group(projectId, QStringLiteral("Grupo Sur"));
    bulk([&] {
        // Level and parent are given separately and have to agree: an empty parent goes with level
        // 1, a child of a level 1 model with level 2.
        const QString alta = addModel(north, QString(), 1, QStringLiteral("Alta"), 150);
        const QString detalle = addModel(north, alta, 2, QStringLiteral("Alta detalle"), 20);
        const QString fad = addModel(north, alta, 2, QStringLiteral("FAD alta"), 21);
        const QString sipoc = addModel(north, QString(), 1, QStringLiteral("SIPOC norte"), 238);
        const QString columna = addModel(north, QString(), 1, QStringLiteral("Columna"), 20);
        const QString torre = addModel(north, QString(), 1, QStringLiteral("Torre"), 20);
        const QString cobro = addModel(south, QString(), 1, QStringLiteral("Cobro"), 20);
        // The subtree hook reads this map and not the database, so a model seeded with a parent
        // has to be entered here as well.
        Children.insert(alta, {detalle, fad});

        // Alta: an object placed three times, a second one of the same identifier and name, a
        // described one without identifier, one with neither, and a small BPMN flow.
        const QString first = addObject(north, QStringLiteral("Registrar pedido"), 190, QStringLiteral("P-01"),
                                        QStringLiteral("Registra el pedido\r\nen el sistema"));
        const QString second = addObject(north, QStringLiteral("Registrar pedido"), 190, QStringLiteral("P-01"),
                                         QStringLiteral("El otro registro"));
        const QString archivar = addObject(north, QStringLiteral("Archivar"), 190, QString(), QStringLiteral("Guarda el pedido"));
        const QString nada = addObject(north, QStringLiteral("Sin nada"), 190);
        // The columns are set to NULL afterwards, so that these rows hold a true NULL whatever the
        // insert stores for an empty text.
        exec(QStringLiteral("UPDATE dbObject SET Identifier = NULL, Description = NULL WHERE ObjectID = ?"), {nada});
        exec(QStringLiteral("UPDATE dbObject SET Identifier = NULL WHERE ObjectID = ?"), {archivar});
        // Values on the border of empty: a name of blanks only, a text with a tab, a line break
        // and outer blanks, a "0" and a zero cost. Only the first of the two objects alike in
        // identifier and name gets them, which keeps the two distinguishable. The six bound values
        // follow the order of the question marks; CostTotal and FreeValue21 are written into the
        // statement.
        exec(QStringLiteral("UPDATE dbObject SET FullName = ?, Example = ?, Author = ?, CostTotal = 0, FreeText05 = ?,"
                            " FreeText12 = ?, FreeValue21 = 12.5 WHERE ObjectID = ?"),
             {QStringLiteral("   "), QStringLiteral(" uno\tdos\r\ntres "), QStringLiteral("0"), QStringLiteral("libre"),
              QStringLiteral("oculto"), first});
        const QString start = addObject(north, QStringLiteral("Inicio"), 160);
        const QString gateway = addObject(north, QStringLiteral("¿Aprobado?"), 150);
        const QString end = addObject(north, QStringLiteral("Fin"), 180);
        // Only this placement of the object is kept, as the end of two relationships; its other
        // two placements stay unconnected.
        const QString first1 = addOccurrence(first, alta, 235, 135);
        ids.insert(QStringLiteral("Registrar 1"), first1);
        addOccurrence(first, alta, 235, 335);
        addOccurrence(first, alta, 435, 335);
        addOccurrence(second, alta, 635, 335);
        addOccurrence(archivar, alta, 835, 335);
        addOccurrence(nada, alta, 835, 535);
        const QString startOcc = addOccurrence(start, alta, 135, 155, 48, 48, 0, 0x80FF80);
        const QString gatewayOcc = addOccurrence(gateway, alta, 475, 150, 56, 56, 0, 0x00FFFF);
        const QString endOcc = addOccurrence(end, alta, 635, 155, 48, 48, 0, 0x8080FF);
        ids.insert(QStringLiteral("Inicio"), startOcc);
        ids.insert(QStringLiteral("Fin"), endOcc);
        relate(startOcc, first1, ArrowType, alta, QStringLiteral("Relación"), 13, 10);
        relate(first1, gatewayOcc, ArrowType, alta, QStringLiteral("pasa <&> \"revisión\""), 13, 10);
        // The one relationship here without arrow and without name, beside two that have both.
        relate(gatewayOcc, endOcc, PlainType, alta, QString(), 7, 4);

        const QString revisar = addObject(north, QStringLiteral("Revisar"), 11, QStringLiteral("F-02"), QStringLiteral("Revisa"));
        const QString recibido = addObject(north, QStringLiteral("Pedido recibido"), 13);
        const QString revisarOcc = addOccurrence(revisar, detalle, 135, 255, 140, 60);
        const QString recibidoOcc = addOccurrence(recibido, detalle, 135, 135, 140, 60);
        relate(recibidoOcc, revisarOcc, ArrowType, detalle, QStringLiteral("dispara"), 7, 4);
        addOccurrence(addObject(north, QStringLiteral("Vendedor"), 23, QString(), QStringLiteral("Vende")), fad, 135, 135);
        addOccurrence(addObject(north, QStringLiteral("Cliente"), 23, QString(), QStringLiteral("Compra")), sipoc, 135, 135);
        // The same 24 objects serve both models: all go into Torre, the first 14 also into
        // Columna. A step of 144 with a height of 80 leaves 64 between neighbours, so Columna's
        // last task is at 35 + 13 * 144 = 1907 and Torre's at 35 + 23 * 144 = 3347. Columna's
        // tasks also get rising z-orders from 1 to 14, while Torre's keep the default 0.
        for (int i = 0; i < 24; ++i) {
            const QString task = addObject(north, QStringLiteral("Paso %1").arg(i + 1), 11);
            if (i < 14)
                ids.insert(QStringLiteral("Columna %1").arg(i + 1), addOccurrence(task, columna, 35, 35 + i * 144, 160, 80, 0,
                                                                                  0xC0FFC0, i + 1));
            addOccurrence(task, torre, 35, 35 + i * 144);
        }
        // These keys exist only after the loop above; operator[] on a missing one would quietly
        // add an empty id.
        relate(ids["Columna 1"], ids["Columna 2"], ArrowType, columna, QStringLiteral("sigue"), 7, 4);
        addOccurrence(addObject(south, QStringLiteral("Cobrar"), 11, QStringLiteral("C-1"), QStringLiteral("Cobra")), cobro,
                      135, 135);
    });
}

ExportWorld::~ExportWorld()
{
    // Runs before the members are destroyed, so no message can reach the recorders once they are
    // gone.
    kfgSetPlainMessageHandler({});
    kfgRegisterSystemWindows(nullptr, nullptr);
}

// Files the new id under the model's name in ids, where occurrences are kept too. A name used
// twice would replace the earlier entry, so model names have to differ from each other and from
// the occurrence keys. Note that the insert takes type before level, the reverse of the parameters
// here.
QString ExportWorld::addModel(const QString& pGroup, const QString& pParent, int pLevel, const QString& pName, int pType)
{
    const QString id = QStringLiteral("M") + kfgNewGUID();
    exportNeed(kfgInsertModel(&Services.qryMain, id, pGroup, pParent, pName, pType, pLevel, QString(),
                              QStringLiteral("tester"), QStringLiteral("box")),
               "model");
    ids.insert(pName, id);
    return id;
}

// Does not enter the id in ids, since object names repeat here ("Registrar pedido" is added
// twice): the caller has to keep the returned id.
QString ExportWorld::addObject(const QString& pGroup, const QString& pName, int pType, const QString& pIdentifier,
                               const QString& pDescription)
{
    const QString id = QStringLiteral("O") + kfgNewGUID();
    exportNeed(kfgInsertObject(&Services.qryMain, id, pGroup, pName, pType, pIdentifier, pDescription,
                               QStringLiteral("tester"), QStringLiteral("box"), 0),
               "object");
    return id;
}

QString ExportWorld::addOccurrence(const QString& pObject, const QString& pModel, int pX, int pY, int pWidth, int pHeight,
                                   int pOccType, int pColor, int pZOrder)
{
    const QString id = QStringLiteral("S") + kfgNewGUID();
    exportNeed(kfgInsertObjOcc(&Services.qryMain, id, pOccType, pObject, pModel, pX, pY, pWidth, pHeight, 0, pColor, -1, -1,
                               QStringLiteral("tester"), QStringLiteral("box"), pZOrder, 0),
               "occurrence");
    return id;
}

// Writes two records: the connector between the two objects, and its occurrence in the model
// between the two placements. The objects are read back from the placements, so both must already
// be inserted. The connector goes into the group of the object it starts from. The id returned is
// that of the occurrence, not of the connector.
QString ExportWorld::relate(const QString& pFromOcc, const QString& pToOcc, int pType, const QString& pModel,
                            const QString& pName, int pDockFrom, int pDockTo)
{
    const QString connector = QStringLiteral("C") + kfgNewGUID();
    const QString from = text(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ObjectOccID = ?"), {pFromOcc});
    const QString to = text(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ObjectOccID = ?"), {pToOcc});
    const QString occurrence = QStringLiteral("D") + kfgNewGUID();
    exportNeed(kfgInsertConnector(&Services.qryMain, connector, groupOf(from), pName, pType, from, to,
                                  QStringLiteral("tester"), QStringLiteral("box"))
                   && kfgInsertCxnOcc(&Services.qryMain, occurrence, connector, pModel, pFromOcc, pToOcc, 50, pDockFrom,
                                      pDockTo),
               "relationship");
    return occurrence;
}

// The hooks look at FailPictures and Children when they are called, so a test may still change
// these after it has fetched the hooks.
kExportMainHooks ExportWorld::mainHooks()
{
    kExportMainHooks hooks;
    hooks.ExportModelImage = [this](AdoQuery* pQuery, const QString& pModelID, const QString& pFolder,
                                    const QString& pName, const QString& pExtension, int pZoom) {
        // Noted before the failure check, so models whose picture fails are listed too, and a
        // model asked for twice appears twice.
        Pictured << pModelID;
        if (FailPictures.contains(pModelID)) {
            kfgMessageError(QStringLiteral("Invalid model guid to export"));
            return false;
        }
        // A new agent for each picture carries no state over from the last one. The steps stop at
        // the first failure, so ResultText is read right after the step that failed.
        kClassModelExpoAgent agent;
        // A failure is shown as the main window shows it.
        if (agent.cPrepareClass(pQuery, &Services.Methodology, &Icons, &Statuses) && agent.cPrepareDirectory(pFolder, false)
            && agent.cExportModelToFile(pModelID, pName + pExtension, pZoom))
            return true;
        kfgMessageError(agent.ResultText);
        return false;
    };
    // One level deep, the model itself first. For Alta it gives Alta, Alta detalle and FAD alta,
    // or just the last two with pChildrenOnly; for a model without entry, such as Cobro, the
    // children are an empty list.
    hooks.ModelSubtreeIDs = [this](const QString& pModelID, bool pChildrenOnly) {
        QStringList subtree = pChildrenOnly ? QStringList() : QStringList{pModelID};
        return subtree + Children.value(pModelID);
    };
    return hooks;
}

// Progress is emptied when the hooks are made, not when the run starts, so fetch new hooks for
// each run.
kExportRunHooks ExportWorld::runHooks(const QString& pStopAt)
{
    Progress.clear();
    // Shared by both lambdas, which outlive this call. Each call makes its own flag, so a stopped
    // run does not stop the next.
    auto stop = std::make_shared<bool>(false);
    kExportRunHooks hooks;
    hooks.ShowProgress = [this, stop, pStopAt](const QString& pText, int) {
        Progress << pText;
        // The whole text has to match. The flag is only raised here; the run stops when it next
        // asks AbortRequested, and an empty pStopAt never raises it.
        if (!pStopAt.isEmpty() && pText == pStopAt)
            *stop = true;
    };
    hooks.AbortRequested = [stop] { return *stop; };
    return hooks;
}

QString ExportWorld::target(const QString& pName)
{
    return QDir(vimotest::newTempDir()).filePath(pName);
}

// The script is located from this source file's folder, so moving either file breaks the path. The
// result is an empty object when Python returns none, so look at pProblem first.
QJsonObject dumpDrawing(const QString& pFile, QString* pProblem)
{
    const QString script = QString::fromUtf8(
        officetest::readFile(vimotest::sourceFolder(__FILE__) + QStringLiteral("/../visio/vsdx_dump.py")));
    return officetest::python(script, {pFile}, pProblem).object();
}

QString printed(const QString& pFile, QString* pProblem)
{
    const QString folder = vimotest::newTempDir();
    *pProblem = officetest::soffice(QStringLiteral("pdf"), {pFile}, folder);
    // LibreOffice names its output after the input with only the last suffix replaced: "a.b.docx"
    // becomes "a.b.pdf", hence completeBaseName.
    return pProblem->isEmpty() ? QDir(folder).filePath(QFileInfo(pFile).completeBaseName() + QStringLiteral(".pdf")) : QString();
}

// Writes below the current working directory, where a later call with the same name and page
// replaces the picture. The resolution of 40 is also built into the scale of expectPictureDrawn:
// change both together.
QString pagePictures(const QString& pPdf, const QString& pName, int pFirst, int pLast)
{
    QDir pictures(QDir::currentPath());
    pictures.mkpath(QStringLiteral("pictures"));
    const officetest::ToolResult result = officetest::run(
        QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-f"),
                                     QString::number(pFirst), QStringLiteral("-l"), QString::number(pLast), pPdf,
                                     pictures.filePath(QStringLiteral("pictures/") + pName)});
    return result.exitCode == 0 ? QString() : QStringLiteral("pdftoppm: ") + result.errors;
}

void expectMetafileMedia(const QString& pPackage, const QString& pFolder, int pCount)
{
    QString problem;
    // The raw string passes the \x01 escapes on to Python untouched; a closing parenthesis
    // followed by a double quote would end it early. The script strips the leading slash of part
    // names to match the zip's names, and lets an Override win over the extension's Default. A
    // good part comes back as "word/media/image1.emf|image/x-emf|emf".
    const QJsonDocument parts = officetest::python(QStringLiteral(R"(
import json, sys, zipfile
import xml.etree.ElementTree as ET
z = zipfile.ZipFile(sys.argv[1])
ct = ET.fromstring(z.read('[Content_Types].xml'))
overrides = {o.get('PartName')[1:]: o.get('ContentType') for o in ct if o.tag.endswith('Override')}
defaults = {d.get('Extension').lower(): d.get('ContentType') for d in ct if d.tag.endswith('Default')}
out = []
for name in sorted(z.namelist()):
    if '/media/' not in name:
        continue
    data = z.read(name)
    emf = len(data) >= 44 and data[:4] == b'\x01\x00\x00\x00' and data[40:44] == b' EMF'
    kind = overrides.get(name, defaults.get(name.rsplit('.', 1)[-1].lower(), ''))
    out.append('%s|%s|%s' % (name, kind, 'emf' if emf else 'other'))
print(json.dumps(out))
)"),
                                                   {pPackage}, &problem);
    // ASSERT leaves only this function; the calling test goes on unless it checks for a fatal
    // failure itself.
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    const QJsonArray media = parts.array();
    EXPECT_EQ(media.size(), pCount) << QJsonDocument(media).toJson().toStdString();
    // The script collects the media of every folder in the package, so a picture stored outside
    // pFolder fails here as well.
    for (const QJsonValue part : media)
        EXPECT_TRUE(part.toString().startsWith(pFolder) && part.toString().endsWith(QStringLiteral(".emf|image/x-emf|emf")))
            << part.toString().toStdString();
}

void expectPictureDrawn(const QString& pPdf, const QString& pName, int pPage, const QRectF& pBox)
{
    ASSERT_EQ(pagePictures(pPdf, pName, pPage, pPage), QString());
    const QDir pictures(QDir(QDir::currentPath()).filePath(QStringLiteral("pictures")));
    // pdftoppm pads the page number to the width of the document's page count: page 3 is "-3" in a
    // PDF of 9 pages and "-03" in one of 12. Both spellings are tried.
    QImage page(pictures.filePath(pName + QStringLiteral("-%1.png").arg(pPage)));
    if (page.isNull())
        page.load(pictures.filePath(pName + QStringLiteral("-%1.png").arg(pPage, 2, 10, QLatin1Char('0'))));
    ASSERT_FALSE(page.isNull()) << pName.toStdString() << " " << pPage;
    // Points are 72 to the inch and the picture has 40 pixels to the inch, so a box from 90 to 180
    // points covers pixels 50 to 100.
    const double scale = 40.0 / 72.0;
    const QRectF box(pBox.left() * scale, pBox.top() * scale, pBox.width() * scale, pBox.height() * scale);
    int inside = 0, outside = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor pixel = page.pixelColor(x, y);
            const int high = std::max({pixel.red(), pixel.green(), pixel.blue()});
            const int low = std::min({pixel.red(), pixel.green(), pixel.blue()});
            // Greys have equal channels and a spread of 0, and a threshold of 40 also passes over
            // faint tints. The default fill 0xC0FFC0 counts, with 255 - 192 = 63. Adding 0.5 tests
            // the centre of the pixel against the box.
            if (high - low >= 40)
                ++(box.contains(x + 0.5, y + 0.5) ? inside : outside);
        }
    // More than 20 coloured pixels are wanted inside, so a few stray ones do not pass for a
    // picture, while a single one outside fails the page. The box must therefore enclose
    // everything coloured on it.
    EXPECT_GT(inside, 20) << pName.toStdString() << " page " << pPage;
    EXPECT_EQ(outside, 0) << pName.toStdString() << " page " << pPage;
}

}  // namespace exporttest
