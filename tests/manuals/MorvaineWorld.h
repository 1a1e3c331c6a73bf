#pragma once

// The world of the Morvaine edition's tests: the main window's services on a seeded repository
// (SQLite or MariaDB) with the methodology loaded, a chain of four models written through the
// record functions, a dialog on those services whose pictures are rendered by the model export
// agent, and a reader of written documents.
//
// The chain, each id in ids by its name:
//   Cadeia (VAC 1)          holds Macro (10), which opens
//   Macroprocesso X (VAC 2) holds Cenário obj (10), which opens          (FreeText04, alloc FAD Cenário)
//   Cenário Vendas (VAC 3)  holds Processo de vendas (10), which opens    (FreeText05/06, links, alloc FAD Processo)
//   Vendas (BPMN)           Registrar pedido (190, alloc Aloc Registrar: SAP, CRM, Tela pedido),
//                           Aprovar crédito (11, no allocation), Faturar (16, alloc Aloc Faturar: SAP twice),
//                           processes Origem A (10), Origem B (5), Destino (14) joined to the steps
// FAD Cenário:  indicators Churn (y 100, nothing else), Margem (y 300 and y 500, description, formula)
// FAD Processo: transactions VA01 (y 100, description), VA02 (y 200, none)
// FAD 1, FAD 2 (type 21 below Vendas): Registrar pedido -41-> Perfil Vendas (in both), Faturar -41-> Perfil
//                           Fiscal (no description), Faturar -19-> Perfil Fiscal (not a profile relation)

#include "ManualRecords.h"

#include "manuals/FormExportManualMorvaine.h"
#include "support/ProjectWorld.h"
#include "support/RecordedMessages.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

namespace morvainetest {

// A list in a failure message.
inline std::string show(const QStringList& pList)
{
    return pList.join(QStringLiteral(" | ")).toStdString();
}

struct MorvaineWorld : vimotest::ProjectWorld, manualtest::RecordWriter
{
    explicit MorvaineWorld(vimotest::DbBackend pBackend = vimotest::DbBackend::SQLite, bool pChain = true);
    ~MorvaineWorld();

    // A column of a model's (pTable "dbModel") or an object's row.
    void setColumn(const QString& pTable, const QString& pId, const QString& pColumn, const QVariant& pValue);
    void setObject(const QString& pObject, const QString& pColumn, const QVariant& pValue)
    {
        setColumn(QStringLiteral("dbObject"), pObject, pColumn, pValue);
    }

    // A dialog on the services, source the BPMN model, activated once (levels and target set),
    // its pictures rendered by the export agent.
    std::unique_ptr<TfrmExportManualMorvaine> dialog();
    // Renders a model as the main window does; false when it cannot.
    bool render(AdoQuery* pQuery, const QString& pModelID, const QString& pFolder, const QString& pName,
                const QString& pExtension, int pZoom);

    QString projectId;
    vimotest::RecordedMessages messages;
    QStringList plainMessages;
    QList<QImage> icons, states;
};

// A started Word with a new document and the edition's page, for the writers.
void startWord(TfrmExportManualMorvaine& pDialog);

// What Word holds so far, one line per body block: "H1:text", "H2:text", "P:text", "T:" and
// the cells joined by "|"; "BREAK" after a paragraph with a page break, "PIC" after one with a
// picture.
QStringList bodyLines(const TfrmExportManualMorvaine& pDialog);

// Documents read by python-docx and the zip's own parts: the body in order (paragraphs with
// style, text, bold, size, page breaks, pictures and hyperlink targets; tables with cells and
// column widths in points), headers and footers, core and custom properties, parts. Empty on
// failure, with the reason.
QList<QJsonObject> readDocuments(const QStringList& pFiles, QString* pProblem);

}  // namespace morvainetest
