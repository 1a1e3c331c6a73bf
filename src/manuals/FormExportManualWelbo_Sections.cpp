// The thirteen numbered sections of the Welbo manual: the flow picture and the control tables
// (sections 1 and 2), then one title bar and table per topic (3 to 13, two tables in 6).

#include "manuals/FormExportManualWelbo.h"

#include "core/kClassMainServices.h"
#include "office/kClassMSWord.h"
#include "platform/office/kDocxDocument.h"
#include "util/kfgConvert.h"
#include "util/kfgFolders.h"
#include "util/kfgText.h"

#include <QFile>

#include <array>

namespace {

// Writes the thirteen sections in order, the first two in FWriteSectionsOneTwo and the rest in a
// loop in FWriteContentSections. For each table the layout goes into the shared FTableLists, a row
// or list method fills its Cells, and cTable_Welbo writes the result. SectionNumber must be set
// before the rows are built, since the row methods read it. The paragraphs tagged between the
// tables of section 2 stay until the second method deletes them, so the two calls belong together
// in this order.
const QString kWelboC = QStringLiteral("Center");
const QString kWelboL = QStringLiteral("Left");

// Column layouts of the twelve content tables: widths, header and cell alignments, titles.
struct WelboLayout
{
    // Parallel lists with one entry per column. Widths are percentages as text, and those of each
    // table here add up to 100.
    QStringList Widths, HeaderAligns, Titles, CellAligns;
};

QStringList welboAligns(const char* pLetters)
{
    QStringList aligns;
    // One letter per column: "CLL" gives Center, Left, Left. A letter other than C counts as left.
    for (const char* c = pLetters; *c; ++c)
        aligns << (*c == 'C' ? kWelboC : kWelboL);
    return aligns;
}

// Marks the paragraph that follows the table just written, so that deleting it later joins the
// tables. The paragraph before the document's last one is the table's last cell: marked and
// deleted, it lost that cell's text.
void welboTagSeparator(kClassMSWord& pWord, const QString& pId)
{
    // Tags whatever paragraph is last in the body at that moment, so the call belongs after a
    // table and before the next one is written. Without a document tree or any paragraph it does
    // nothing.
    if (kDocxDocument* document = pWord.cDocumentTree()) {
        const auto paragraphs = document->cBodyParagraphs();
        if (!paragraphs.empty())
            paragraphs.back()->Id = pId;
    }
}

WelboLayout welboLayout(const QStringList& pTitles, const QStringList& pWidths, const char* pHeader, const char* pCells)
{
    // The members are in another order than the parameters: widths come first in the struct,
    // titles first in the call. All four are string lists, so a swap would still compile.
    return {pWidths, welboAligns(pHeader), pTitles, welboAligns(pCells)};
}

}  // namespace

const QString& TfrmExportManualWelbo::FSectionTitle(int pSection)
{
    // Slot 0 is an empty title, which lets the section number serve directly as the index.
    static const std::array<QString, 14> titles = {QString(),
                                                   QStringLiteral("Visão geral do subprocesso (Fluxo)"),
                                                   QStringLiteral("informações de controle"),
                                                   QStringLiteral("Objetivos do subprocesso"),
                                                   QStringLiteral("Indicadores"),
                                                   QStringLiteral("Periodicidade / Ação / Prazo"),
                                                   QStringLiteral("Entradas e saídas do subprocesso"),
                                                   QStringLiteral("Alçadas do subprocesso"),
                                                   QStringLiteral("Legislação e normas externas"),
                                                   QStringLiteral("Normas internas"),
                                                   QStringLiteral("Sistemas"),
                                                   QStringLiteral("Documentos"),
                                                   QStringLiteral("Conceitos"),
                                                   QStringLiteral("Informações complementares")};
    // A number outside 1 to 13, such as 14, falls back to slot 0 instead of reading past the
    // array.
    return titles[size_t(pSection >= 1 && pSection <= 13 ? pSection : 0)];
}

void TfrmExportManualWelbo::FTableLists::FSet(const QStringList& pWidths, const QStringList& pHeaderAligns,
                                              const QStringList& pTitles, const QStringList& pCellAligns)
{
    // Cells is left alone, so it still holds the previous table's cells until the caller fills or
    // clears it.
    Widths = pWidths;
    HeaderAligns = pHeaderAligns;
    Titles = pTitles;
    CellAligns = pCellAligns;
}

void TfrmExportManualWelbo::FSectionProgress(int pSection)
{
    // Multiplying before dividing keeps the steps even in whole numbers: section 1 gives 65 / 14 =
    // 4, shown as 29, and section 13 gives 845 / 14 = 60, shown as 85.
    FProgress_Show(QStringLiteral("Criando tópico ") + QString::number(pSection) + QStringLiteral(" ... ") +
                       FSectionTitle(pSection),
                   pSection * 65 / 14 + 25);
}

bool TfrmExportManualWelbo::FWriteSectionsOneTwo(kClassMSWord& pWord, FTableLists& pLists)
{
    const auto table = [&](bool pLinks) {
        pWord.cTable_Welbo(pLists.Widths, pLists.HeaderAligns, pLists.Titles, pLists.CellAligns, pLists.Cells, pLinks);
    };
    // A property per title with the cell below it, both on one line.
    const auto properties = [&] {
        // value(i) returns an empty string past the end, so a list shorter than its titles, for
        // instance one cleared after a failed read, gives empty properties instead of an invalid
        // index.
        for (int i = 0; i < pLists.Titles.size(); ++i)
            pWord.cDocProperty_Custom(kfgNormalizeText(pLists.Titles[i]), kfgNormalizeText(pLists.Cells.value(i)));
    };

    // Section 1: the flow picture of the subprocess model.
    FSectionProgress(1);
    // Leaves before the picture is exported, so there is no temporary file to remove on this path.
    if (AbortRequested)
        return false;
    QString folder = kfgEnsureFolder(kfgProgramFolder() + QStringLiteral("Image/"), kfgProgramFolder());
    // The folder is joined to the file name by plain concatenation, so it has to end in a slash.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // A fresh GUID keeps the temporary picture from clashing with a file already in the folder.
    const QString name = kfgNewGUID();
    // Must name the same file as the folder, name and extension given to the callback below,
    // because the insert call takes no path of its own.
    pWord.picturePath = folder + name + QStringLiteral(".emf");
    // A missing callback or query counts as a failed export. Section 1 is then left out
    // altogether, with its title bar, note and page break, and the document starts at section 2.
    const bool exported = OnExportModelImage && QueryPicture
                          && OnExportModelImage(QueryPicture, ModelID, folder, name, QStringLiteral(".emf"), 75);
    if (exported) {
        pLists.FSet({QStringLiteral("100")}, {kWelboL},
                    {QStringLiteral("Para uma visão completa do processo, favor consultar o portal de processos no Marvisto.")},
                    {QString()});
        // The note is the header of a one-column table that has no rows, so cells from an earlier
        // table must not remain.
        pLists.Cells.clear();
        pWord.cTitleBar_Welbo(SectionNumber, FSectionTitle(1), false);
        table(false);
        pWord.cImage_InsertFitted(true, false, 170);
        pWord.cPageBreak();
    }
    // The picture is a temporary file: none stays behind, inserted or not.
    QFile::remove(pWord.picturePath);
    SectionNumber = 2;

    // Section 2: control information, revision, areas, interfaces, publication.
    FSectionProgress(2);
    if (AbortRequested)
        return false;
    pWord.cTitleBar_Welbo(2, FSectionTitle(2), false);
    // The five columns match the five values of FList_ControlInfo in order. QChar(11) is Word's
    // manual line break, which wraps the title inside its cell without starting a new paragraph.
    pLists.FSet({QStringLiteral("10"), QStringLiteral("28"), QStringLiteral("18"), QStringLiteral("22"), QStringLiteral("22")},
                welboAligns("CCCCC"),
                {QStringLiteral("Revisão"), QStringLiteral("Vigência"), QStringLiteral("Área Gestora"),
                 QStringLiteral("Ciclo de Vida"),
                 QStringLiteral("Próxima revisão/") + QChar(11) + QStringLiteral("revalidação prevista")},
                welboAligns("CCCCC"));
    FList_ControlInfo(pLists.Cells);
    table(false);
    properties();
    welboTagSeparator(pWord, QStringLiteral("Parag-21"));

    pLists.FSet({QStringLiteral("56"), QStringLiteral("44")}, welboAligns("LL"),
                {QStringLiteral("Motivo da Revisão"), QStringLiteral("Nº DDE/DDA/DOM/DDO/Protocolo")}, welboAligns("LC"));
    pLists.Cells = {ControlText[5], ControlText[6]};
    table(false);
    properties();
    welboTagSeparator(pWord, QStringLiteral("Parag-22"));

    pLists.FSet({QStringLiteral("100")}, {kWelboL}, {QStringLiteral("Áreas intervenientes")}, {kWelboL});
    FList_Areas(pLists.Cells);
    table(false);
    // This table has one title but a cell per area, so properties() would store just the first
    // area. The joined text keeps them all.
    pWord.cDocProperty_Custom(kfgNormalizeText(pLists.Titles[0]), FList_Join(pLists.Cells));
    welboTagSeparator(pWord, QStringLiteral("Parag-23"));

    pLists.FSet({QStringLiteral("100")}, {kWelboL}, {QStringLiteral("Interfaces")}, {kWelboL});
    FList_Interfaces(pLists.Cells);
    table(false);
    pWord.cDocProperty_Custom(kfgNormalizeText(pLists.Titles[0]), FList_Join(pLists.Cells));
    welboTagSeparator(pWord, QStringLiteral("Parag-24"));

    pLists.FSet({QStringLiteral("54"), QStringLiteral("46")}, welboAligns("LL"),
                {QStringLiteral("Publicado por"), QStringLiteral("Data da Publicação")}, welboAligns("LL"));
    // The last table of the section is not tagged, so the paragraph after it stays and parts it
    // from the title bar of section 3.
    pLists.Cells = {ControlText[7], ControlText[8]};
    table(false);
    properties();
    return true;
}

void TfrmExportManualWelbo::FWriteContentSections(kClassMSWord& pWord, FTableLists& pLists)
{
    // The ids must match those set in section 2. Deleting the paragraphs makes its five tables
    // stand as one block.
    for (const char* marker : {"Parag-21", "Parag-22", "Parag-23", "Parag-24"})
        pWord.cParagraph_DeleteById(QLatin1String(marker));

    const QString c8 = QStringLiteral("8");
    const QString unit = QStringLiteral("Unidade") + QChar(11) + QStringLiteral("de medida");
    const QString frequency = QStringLiteral("Frequência") + QChar(11) + QStringLiteral("de medição");
    const auto table = [&](const WelboLayout& pLayout, const std::function<void(QStringList&)>& pRows, bool pLinks) {
        // The layout is set first, then the rows are built, then both are written. The lists are
        // reused from table to table, so pRows has to replace the old cells.
        pLists.FSet(pLayout.Widths, pLayout.HeaderAligns, pLayout.Titles, pLayout.CellAligns);
        pRows(pLists.Cells);
        pWord.cTable_Welbo(pLists.Widths, pLists.HeaderAligns, pLists.Titles, pLists.CellAligns, pLists.Cells, pLinks);
    };
    const auto objectsOfType = [&](int pType) {
        // SectionNumber is read through this when the rows are built, so it is the current
        // section's. pType is captured by value because the returned function outlives this call.
        return [this, pType](QStringList& pCells) { FRows_ObjectsOfType(SectionNumber, pType, false, true, pCells); };
    };
    // The first title is empty, as that column holds the row number. The second is empty only
    // until titled() fills it in.
    const WelboLayout nameDescription = welboLayout({QString(), QString(), QStringLiteral("Descrição")},
                                                    {c8, QStringLiteral("46"), QStringLiteral("46")}, "LLL", "CLL");
    // The layout is taken by value, so the shared nameDescription stays unchanged for sections 3,
    // 8 and 10.
    auto titled = [](WelboLayout pLayout, const QString& pSecond) {
        pLayout.Titles[1] = pSecond;
        return pLayout;
    };

    for (int n = 3; n <= 13; ++n) {
        // Set at the top of each pass, ahead of every row method called below.
        SectionNumber = n;
        if (n >= 4)
            FSectionProgress(n);
        pWord.cTitleBar_Welbo(n, FSectionTitle(n), n == 13);
        switch (n) {
        case 3:
            table(titled(nameDescription, QStringLiteral("Objetivo")),
                  [this](QStringList& pCells) { FRows_Objectives(SectionNumber, 12, true, pCells); }, false);
            break;
        case 4:
            table(welboLayout({QString(), QStringLiteral("Indicador"), QStringLiteral("Fórmula"), unit, frequency},
                              {c8, QStringLiteral("24"), QStringLiteral("28"), QStringLiteral("20"), QStringLiteral("20")},
                              "CLLCC", "CLLCC"),
                  [this](QStringList& pCells) { FRows_Indicators(SectionNumber, 111, pCells); }, false);
            break;
        case 5:
            table(welboLayout({QString(), QStringLiteral("Periodicidade"), QStringLiteral("Ação"), QStringLiteral("Prazo")},
                              {c8, QStringLiteral("16"), QStringLiteral("38"), QStringLiteral("38")}, "CCCC", "CCCC"),
                  [this](QStringList& pCells) { FRows_Periodicity(pCells); }, false);
            break;
        case 6: {
            // Both tables get the same widths and alignments, so their columns line up once they
            // are joined.
            const auto inOut = [&](const QString& pTitle) {
                return welboLayout({QString(), pTitle, QStringLiteral("Tipo")},
                                   {c8, QStringLiteral("72"), QStringLiteral("20")}, "LLL", "CLL");
            };
            table(inOut(QStringLiteral("Entradas")), [this](QStringList& pCells) { FRows_Inputs(pCells); }, false);
            // The two tables read as one list: the paragraph between them goes once both stand.
            welboTagSeparator(pWord, QStringLiteral("Parag-81"));
            table(inOut(QStringLiteral("Saídas")), [this](QStringList& pCells) { FRows_Outputs(pCells); }, false);
            pWord.cParagraph_DeleteById(QStringLiteral("Parag-81"));
            break;
        }
        case 7:
            table(welboLayout({QString(), QStringLiteral("Cargo"), QStringLiteral("Alçada")},
                              {c8, QStringLiteral("46"), QStringLiteral("46")}, "LLL", "CLL"),
                  [this](QStringList& pCells) { FRows_RolesAuthority(SectionNumber, 232, true, pCells); }, false);
            break;
        case 8:
            table(titled(nameDescription, QStringLiteral("Normativo")), objectsOfType(50), false);
            break;
        case 9:
            table(welboLayout({QString(), QStringLiteral("Descrição")}, {c8, QStringLiteral("92")}, "LL", "CL"),
                  [this](QStringList& pCells) { FRows_InternalNorms(pCells); }, false);
            break;
        case 10:
            table(titled(nameDescription, QStringLiteral("Sistema")), objectsOfType(30), false);
            break;
        case 11:
            // The only table that passes true for links, as its third column holds the documents'
            // links.
            table(welboLayout({QString(), QStringLiteral("Documento"), QStringLiteral("Links do documento")},
                              {c8, QStringLiteral("46"), QStringLiteral("46")}, "LLL", "CLL"),
                  [this](QStringList& pCells) { FRows_Documents(SectionNumber, 52, pCells); }, true);
            break;
        case 12:
            table(welboLayout({QString(), QStringLiteral("Conceito"), QStringLiteral("Descrição")},
                              {c8, QStringLiteral("32"), QStringLiteral("60")}, "LLL", "CLL"),
                  objectsOfType(56), false);
            break;
        case 13:
            table(welboLayout({QString(), QStringLiteral("Atividade"), QStringLiteral("Tarefas da atividade")},
                              {c8, QStringLiteral("46"), QStringLiteral("46")}, "LLL", "CLL"),
                  [this](QStringList& pCells) { FRows_ActivityTasks(SectionNumber, pCells); }, false);
            break;
        }
    }
}
