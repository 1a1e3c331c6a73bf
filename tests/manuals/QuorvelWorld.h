#pragma once

// The world of the Quorvel edition's tests: the main window's services on a seeded repository
// (SQLite or MariaDB) with a process chain written through the record functions, a dialog on
// those services, what Word built, and a python-docx reader of written documents.
//
// The standard chain ("Compras"), each id in ids by its name:
//   Cadeia de valor (VAC, level 1)   holds Suprimentos (10), which refines
//   Suprimentos (VAC, level 2)       holds Compras e contratos (10), which refines
//   Cenário Compras (VAC, level 3)   holds Processo de compras (10), which refines the BPMN model,
//                                    Planejamento (10) -> Processo de compras -> Pagamento (14),
//                                    Aviso (180) -> Processo de compras
//   Compras (BPMN, level 4)          Solicitar compra (190, x 100), Aprovar pedido (11, x 300),
//                                    Emitir pedido (16, x 500), Cotar (234), Faturamento (7)
// Allocation models (model type 21): FAD Processo de compras of the process object (indicators
// Tempo de ciclo and Custo por pedido, master data Fornecedor, impacts Treinar usuários and
// Novo fluxo, rationale Parametrização); FAD Solicitar (systems SAP, Ariba, SAP again,
// transaction ME51N, position Comprador by two type-19 connectors, Analista); FAD Aprovar
// (system SAP, GAP Aprovação em dois níveis).

#include "ManualRecords.h"

#include "manuals/FormExportManualQuorvel.h"
#include "support/ProjectWorld.h"
#include "support/RecordedMessages.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& pText, std::ostream* pOut)
{
    *pOut << '"' << pText.toStdString() << '"';
}

namespace quorveltest {

// A program folder of its own for as long as it lives: the documents, pictures and settings of
// one test do not meet another's.
class HomeFolder
{
public:
    HomeFolder();
    ~HomeFolder();
    HomeFolder(const HomeFolder&) = delete;
    HomeFolder& operator=(const HomeFolder&) = delete;

private:
    QByteArray mPrevious;
};

// Writes a project's content through the record functions on a query, in one group; the ids of
// what it wrote stay in ids by name.
class ChainWriter : public manualtest::RecordWriter
{
public:
    using RecordWriter::RecordWriter;

    void refine(const QString& pObject, const QString& pModel) { setColumn(pObject, QStringLiteral("ModelIDChild"), pModel); }
    void allocate(const QString& pObject, const QString& pModel) { setColumn(pObject, QStringLiteral("ModelIDAlloc"), pModel); }
    // The standard chain of the header comment.
    void buildChain();
};

struct QuorvelWorld : vimotest::ProjectWorld, ChainWriter
{
    explicit QuorvelWorld(vimotest::DbBackend pBackend = vimotest::DbBackend::SQLite, bool pChain = true);
    ~QuorvelWorld();

    // A dialog on the services with the process-definition layout and its model chain read.
    std::unique_ptr<TfrmExportManualQuorvel> dialog();

    QString projectId;
    HomeFolder home;
    vimotest::RecordedMessages messages;
    QStringList plainMessages;
};

// A started Word with a new document and the edition's page, for the writers.
void startWord(TfrmExportManualQuorvel& pDialog);

// What Word holds so far, one line per body block: "H1:text", "H2:text", "P:text", "T:" and
// the cells joined by "|"; a paragraph with a page break is followed by a line "BREAK".
QStringList bodyLines(const TfrmExportManualQuorvel& pDialog);

// Documents read by python-docx and the zip's own parts: the body in order (paragraphs with
// style, text, bold and size; tables with their cells), headers and footers, core and custom
// properties, media names and inline pictures. Empty on failure, with the reason.
QList<QJsonObject> readDocuments(const QStringList& pFiles, QString* pProblem);

// Today's date in the format.
QString today(const char* pFormat = "yyyy.MM.dd");
// From a document read by readDocuments: the texts of its body paragraphs (of one style when
// given), the rows of its n-th body table, and the texts without the empty ones.
QStringList documentTexts(const QJsonObject& pDocument, const char* pStyle = nullptr);
QList<QStringList> documentTable(const QJsonObject& pDocument, int pTable);
QStringList nonEmpty(const QStringList& pTexts);
// The paragraphs of one of its headers or footers ("header", "firstHeader", ...).
QStringList storyTexts(const QJsonObject& pDocument, const char* pStory);

}  // namespace quorveltest
