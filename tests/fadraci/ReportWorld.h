#pragma once

// The world of the report tests: the main window's services on a seeded repository (SQLite or
// MariaDB) with the standard methodology loaded, an explorer tree of the project, recorders for
// the message boxes and the desktop, and a reader that dumps written workbooks with openpyxl.

#include "fadraci/FormReportScope.h"
#include "support/ProjectWorld.h"
#include "support/QtPrintTo.h"
#include "support/RecordedMessages.h"
#include "util/kMessageWindows.h"

#include <QHash>
#include <QJsonObject>
#include <QStringList>
#include <QTreeWidget>

#include <memory>

namespace reporttest {

using RecordedMessages = vimotest::RecordedMessages;

// Seeded project "Ventas": groups "Grupo Norte" and "Grupo Sur" and the objects repository.
//  Grupo Norte: "Alta" (150, level 1) > "Alta detalle" (20, level 2) > "Alta fino" (150, level 3);
//               "FAD alta" (21, level 2 below "Alta"); "SIPOC norte" (238, level 1).
//  Grupo Sur:   "Cobro" (20, level 1); "FAD cobro" (237, level 1).
//  Activities:  "Archivar" (11) in Alta; "Registrar pedido" (11) in Alta and in Cobro, described
//               with quotes and a line break; "=SUMA(1)" (16) in Alta detalle; "Aprobar" (190) in
//               Alta fino; the system "SAP" (30) also occurs in Alta (not an activity).
//  Allocations: Registrar pedido -> Vendedor and Analista (roles, 23) by "Ejecuta" in FAD alta;
//               SAP (30) -> Registrar pedido by "Soporta" in FAD cobro; Aprobar -> Vendedor by
//               "Participa" in SIPOC norte. Their rules: Ejecuta 11 -> 23, Soporta 30 -> 11,
//               Participa 11 -> 16 (two activity ends).
struct ReportWorld : vimotest::ProjectWorld
{
    explicit ReportWorld(vimotest::DbBackend pBackend = vimotest::DbBackend::SQLite);
    ~ReportWorld();

    // A model of the type with its explorer node below the parent's node (a group or model).
    QString addModel(const QString& pGroup, const QString& pParent, int pLevel, const QString& pName, int pType);
    QString addObject(const QString& pName, int pType, const QString& pDescription = QString());
    QString addOccurrence(const QString& pObject, const QString& pModel);
    // A relationship of the type between two objects, with an occurrence in the model.
    void relate(const QString& pFrom, const QString& pTo, int pType, const QString& pModel);
    // Makes the node of the id the explorer's current position; false when it cannot.
    bool select(const QString& pId);
    // Selects the node and hands the explorer's position to the dialog, as the main window does.
    bool source(TfrmReportScope& pDialog, const QString& pId);

    QString projectId, groupNorth, groupSouth, repo;
    QHash<QString, QString> ids;  // by name
    // The three connector types of the seed.
    static constexpr int Ejecuta = 14, Participa = 10, Soporta = 17;
    QTreeWidget tree;
    QHash<QString, QTreeWidgetItem*> nodes;
    RecordedMessages messages;
};

// Every workbook's sheets with their cells (value, fill, font, borders) inside the first pRows
// rows and pColumns columns, the column widths there, and each sheet's size; keyed by file.
QJsonObject dumpWorkbooks(const QStringList& pFiles, int pRows = 60, int pColumns = 30);

// The "RRGGBB" text of a colour value (R + 256 G + 65536 B) as openpyxl shows fills.
QString rgbText(int pColor);

}  // namespace reporttest
