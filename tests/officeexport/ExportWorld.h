#pragma once

// The world of the Word, PowerPoint and Visio export tests: a seeded repository (SQLite or
// MariaDB) with the methodology loaded, the main window's picture export and explorer subtree as
// the runs' hooks, recorders for every kind of message, and the project "Ventas" below.

#include "export/kExportRun.h"
#include "support/ProjectWorld.h"
#include "support/RecordedMessages.h"

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

namespace exporttest {

// "Ventas" (its name with quotes and an ampersand) with two groups:
//  Grupo Norte: "Alta" (BPMN 150, level 1) > "Alta detalle" (EPC 20, level 2) and "FAD alta" (21,
//               level 2); "SIPOC norte" (238, level 1); "Columna" (20, level 1), a tall column
//               of 14 tasks, the first two related; "Torre" (20, level 1), a taller one of 24.
//  Grupo Sur:   "Cobro" (20, level 1).
// Alta holds "Registrar pedido" (P-01) three times and a second object of that identifier and
// name once, "Archivar" (no identifier, a described one), "Sin nada" (neither: not described)
// and the relationships of the BPMN tasks; the other models one or two objects each.
struct ExportWorld : vimotest::ProjectWorld
{
    explicit ExportWorld(vimotest::DbBackend pBackend = vimotest::DbBackend::SQLite);
    ~ExportWorld();

    QString addModel(const QString& pGroup, const QString& pParent, int pLevel, const QString& pName, int pType);
    QString addObject(const QString& pGroup, const QString& pName, int pType, const QString& pIdentifier = QString(),
                      const QString& pDescription = QString());
    QString addOccurrence(const QString& pObject, const QString& pModel, int pX, int pY, int pWidth = 160,
                          int pHeight = 80, int pOccType = 0, int pColor = 0xC0FFC0, int pZOrder = 0);
    // A relationship between two occurrences of the model, docked at the codes.
    QString relate(const QString& pFromOcc, const QString& pToOcc, int pType, const QString& pModel,
                   const QString& pName = QString(), int pDockFrom = 13, int pDockTo = 10);

    // The hooks of the main window: the model renderer into files of the type asked for (failing
    // for the models in FailPictures) and the explorer's subtree from Children.
    kExportMainHooks mainHooks();
    // The hooks of a run that stops once pStopAt (a progress text) was shown; every text kept.
    kExportRunHooks runHooks(const QString& pStopAt = QString());

    // A new target file name in a scratch folder.
    QString target(const QString& pName);

    QString projectId, north, south;
    QHash<QString, QString> ids;          // models, objects and occurrences by name
    QHash<QString, QStringList> Children; // model -> the models below it
    QSet<QString> FailPictures;
    QStringList Pictured;                 // models whose picture was asked for
    QStringList Progress;                 // progress texts of the last run
    vimotest::RecordedMessages messages;
    QStringList plain;                    // plain message box
    // The object pictures the renderer draws with (none here).
    QList<QImage> Icons, Statuses;
    int ArrowType = 0;                    // a relationship type with an arrow at its end
    int PlainType = 0;                    // and one without
};

// The drawing read back by Python (zipfile and xml.etree).
QJsonObject dumpDrawing(const QString& pFile, QString* pProblem);

// A document printed by LibreOffice into a PDF in a scratch folder: its path, empty on failure
// (pProblem says why).
QString printed(const QString& pFile, QString* pProblem);
// Pages of a PDF as pictures in the build tree for a person to look at ("<pName>-<page>.png");
// empty on success, else why not.
QString pagePictures(const QString& pPdf, const QString& pName, int pFirst, int pLast);

// The package's media parts, read by Python's zipfile, are pCount metafiles below pFolder
// ("word/media/"): named .emf, typed image/x-emf and carrying the metafile signature.
void expectMetafileMedia(const QString& pPackage, const QString& pFolder, int pCount);

// Page pPage of a PDF, drawn by pagePictures at 40 dots per inch, shows coloured pixels (not
// white, grey or black) inside the box (points from the page's upper left corner) and none
// outside it.
void expectPictureDrawn(const QString& pPdf, const QString& pName, int pPage, const QRectF& pBox);

}  // namespace exporttest
