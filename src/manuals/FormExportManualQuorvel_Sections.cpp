// The later chapters' tables: master data, GAP requirements, integration, configuration
// rationale and impacts with their legend.

#include "manuals/FormExportManualQuorvel.h"

#include "manuals/FormExportManualQuorvel_Support.h"
#include "repository/kfgBatch.h"

#include <QCollator>

#include <algorithm>
#include <utility>

namespace {

// Reads the rows of five chapters from the repository and draws each as a Word table. An FWrite
// method declares its columns and hands an FRead method to FWriteSection, which draws whatever the
// reader left in TableCells. FWriteImpacts does these steps itself because a legend follows its
// table. The readers share pQryExclusive and TableCells, so they must run one after another, with
// the columns declared before the reading. A reader's false result means that placeholder rows or
// nothing was read; it does not keep the table from being drawn.
const QString kQuorvelLeft = QStringLiteral("Left");
const QString kQuorvelCentre = QStringLiteral("Center");

// The process types of the integration statements.
const QString kQuorvelProcessTypes = QStringLiteral(" IN (5,10,7,14)");

// The rows of the open result: the number, the name on one line and, with pKind, the second
// column as stored.
void quorvelNumberedNames(TfrmExportManualQuorvel& pDialog, bool pKind)
{
    // numberedRows tests the stored name, before normalising. A name that is not empty but
    // normalises to nothing therefore keeps its number and shows the empty-cell text.
    quorvel::numberedRows(pDialog, 0, [&](const QString& pName) {
        QStringList cells = {TfrmExportManualQuorvel::FNormalizeText(pName, true, false)};
        if (pKind)
            cells << kmanual::cText(pDialog.pQryExclusive, 1);
        // The cells returned here plus the number must match the declared columns: two cells for a
        // table of three columns, one for a table of two. One cell more or less would shift the
        // rows after it, as TableCells is a flat list.
        return cells;
    });
}

}  // namespace

// ---- master data ------------------------------------------------------------------------------

bool TfrmExportManualQuorvel::FWriteMasterData(const QString& pModelID)
{
    // The four texts of a column are its width, title alignment, title and cell alignment, in the
    // order FDeclareColumns unpacks them. The widths of a table add up to 100, here 10 + 60 + 30.
    return FWriteSection({{QStringLiteral("10"), kQuorvelCentre, QStringLiteral("ID"), kQuorvelCentre},
                          {QStringLiteral("60"), kQuorvelLeft, QStringLiteral("Nome do Dado Mestre"), kQuorvelLeft},
                          {QStringLiteral("30"), kQuorvelCentre, QStringLiteral("Tipo de Dado Mestre"), kQuorvelCentre}},
                         [&] { return FReadMasterData(pModelID); });
}

// Fills three cells per named record: number, name and the stored attribute. DISTINCT works on the
// name and attribute together, so one name with two attribute values gives two rows.
bool TfrmExportManualQuorvel::FReadMasterData(const QString& pModelID)
{
    const QString types = QStringLiteral(" = ") + QString::number(MasterDataType);
    // Only the cells are cleared. The column lists must stay, since the placeholder rows take
    // their number of cells from ColWidths.
    TableCells.clear();
    // An exception inside, such as the one attributeColumn throws for a name it does not accept,
    // ends in placeholder rows. Those replace rows already added, so a half-read table is not
    // drawn.
    return quorvel::readRows(*this, [&] {
        if (pModelID.isEmpty())
            return quorvel::placeholders(*this);
        // The name must stay the first column and the attribute the second, because
        // quorvelNumberedNames reads them by position.
        if (!quorvel::openRows(*this,
                               QStringLiteral("SELECT DISTINCT dbObject.Name, dbObject.")
                                   + quorvel::attributeColumn(MasterDataField) + QStringLiteral(" FROM ")
                                   + kmanual::cPlacedObjects(pQryExclusive)
                                   + QStringLiteral(" WHERE dbObjectOcc.ModelID = :ModelID") + QStringLiteral(" AND ")
                                   + QStringLiteral(" dbObjectOcc.ObjectID = dbObject.ObjectID")
                                   + QStringLiteral(" AND ") + QStringLiteral(" dbObject.ObjectType ") + types
                                   + QStringLiteral(" ORDER BY ") + QStringLiteral("dbObject.Name ASC"),
                               {{QStringLiteral("ModelID"), pModelID}}))
            return false;
        // For three records named "Alfa", "" and "Beta" the rows are 01 Alfa and 02 Beta: the
        // empty name takes no number.
        quorvelNumberedNames(*this, true);
        return true;
    });
}

// ---- GAP requirements ------------------------------------------------------------------------

bool TfrmExportManualQuorvel::FWriteGapRequirements(const QString& pModelID)
{
    return FWriteSection({{QStringLiteral("10"), kQuorvelCentre, QStringLiteral("ID"), kQuorvelCentre},
                          {QStringLiteral("60"), kQuorvelLeft, QStringLiteral("Nome do GAP"), kQuorvelLeft},
                          {QStringLiteral("30"), kQuorvelCentre, QStringLiteral("Sistema/Módulo"), kQuorvelCentre}},
                         [&] { return FReadGapRequirements(pModelID); });
}

// Works in two steps: it collects the allocation models of pModelID, then reads the GAP objects
// placed in them. The second column is looked up object by object while the rows are built.
bool TfrmExportManualQuorvel::FReadGapRequirements(const QString& pModelID)
{
    TableCells.clear();
    return quorvel::readRows(*this, [&] {
        if (pModelID.isEmpty())
            return quorvel::placeholders(*this);
        QString list;
        QStringList ids;
        // This runs on the same query as the statement below, so it has to be finished before
        // openRows opens that one. The ids it collects are what the condition is built from.
        const int count = FListAllocModels(pQryExclusive, pModelID, list, &ids);
        // Without a model there is nothing to build the condition from, so the placeholder rows
        // are written before any statement is put together.
        if (count <= 0)
            return quorvel::placeholders(*this);
        kSqlParams params;
        // The condition and its parameters are made together; params has to go to openRows along
        // with the text that names them.
        const QString models = kmanual::cModelCondition(QStringLiteral("dbObjectOcc.ModelID"), ids, params,
                                                        QStringLiteral("Model"));
        // ObjectID is selected for the lookup of the related names. As it also counts for
        // DISTINCT, two GAP objects of the same name both get a row.
        if (!quorvel::openRows(*this,
                               QStringLiteral("SELECT DISTINCT dbObject.ObjectID, dbObject.Name")
                                   + QStringLiteral(" FROM ") + kmanual::cPlacedObjects(pQryExclusive)
                                   + QStringLiteral(" WHERE ") + models + QStringLiteral(" AND ")
                                   + QStringLiteral(" dbObjectOcc.ObjectID = dbObject.ObjectID")
                                   + QStringLiteral(" AND ") + QStringLiteral(" dbObject.ObjectType = ")
                                   + QString::number(70) + QStringLiteral(" ORDER BY dbObject.Name ASC"),
                               params))
            return false;
        // The name is in column 1 here because the object's id comes first. The lookup needs its
        // own query: opening it on pQryExclusive would replace the result that numberedRows is
        // walking.
        quorvel::numberedRows(*this, 1, [&](const QString& pName) {
            // The related names come from the second query while this result is walked.
            QStringList cells = {pName, FListRelatedObjects(pQryAux1, kmanual::cText(pQryExclusive, 0), 30, 21)};
            // Both cells are put on one line without a closing period. If no related name is found
            // and the list is empty, numberedRows shows the empty-cell text in its place.
            for (QString& cell : cells)
                cell = FNormalizeText(cell, true, false);
            return cells;
        });
        return true;
    });
}

// ---- integration -----------------------------------------------------------------------------

bool TfrmExportManualQuorvel::FWriteIntegration(const QString& pModelID, const QString& pVacModelID,
                                                const QString& pProcessObjectID)
{
    return FWriteSection({{QStringLiteral("10"), kQuorvelCentre, QStringLiteral("ID"), kQuorvelCentre},
                          {QStringLiteral("90"), kQuorvelLeft, QStringLiteral("Nome do Processo"), kQuorvelLeft}},
                         [&] { return FReadIntegration(pModelID, pVacModelID, pProcessObjectID); });
}

// Merges the names of three statements into one sorted list without repeats: the processes in the
// BPMN model and those at either end of the process object's connectors in the VAC model. Unlike
// the readers built on readRows, it writes placeholder rows just for missing ids; when the
// statements yield no name, TableCells stays empty and the result is true.
bool TfrmExportManualQuorvel::FReadIntegration(const QString& pModelID, const QString& pVacModelID,
                                               const QString& pProcessObjectID)
{
    TableCells.clear();
    // All three ids are needed, and one of two characters or fewer counts as missing. The check
    // comes before any statement, so the query is not touched in that case.
    if (pModelID.size() <= 2 || pVacModelID.size() <= 2 || pProcessObjectID.size() <= 2) {
        FFillEmptyRows(EmptyCellText, EmptyRowCount);
        return false;
    }
    return kmanual::cSilent(false, [&] {
        // Selects the processes placed in the model itself. The process being documented is left
        // out by its id, so another process that happens to have the same name still appears.
        const QString inBpmn = QStringLiteral("SELECT DISTINCT dbObject.Name") + QStringLiteral(" FROM ")
                               + kmanual::cPlacedObjects(pQryExclusive)
                               + QStringLiteral(" WHERE dbObjectOcc.ModelID = :ModelID") + QStringLiteral(" AND ")
                               + QStringLiteral(" dbObjectOcc.ObjectID = dbObject.ObjectID") + QStringLiteral(" AND ")
                               + QStringLiteral(" dbObject.ObjectType ") + kQuorvelProcessTypes
                               + QStringLiteral(" AND ") + QStringLiteral(" dbObject.ObjectID <> :ProcessID")
                               + QStringLiteral(" ORDER BY dbObject.Name ASC");
        // The processes at one end (%1, "Origin" or "Destiny") of the VAC model's connectors whose
        // other end (%2) is the process object.
        const auto joined = [&](const QString& pEnd, const QString& pProcessEnd) {
            // From the VAC model's connectors to the process object's end, then to the other.
            const QString occurrences =
                QStringLiteral(" FROM ")
                + kfgTablesInOrder(
                    pQryExclusive,
                    {{QStringLiteral("dbConnectorOcc"), {}, QStringLiteral("ModelID")},
                     {QStringLiteral("dbObjectOcc"), QStringLiteral("occ") + pProcessEnd,
                      QStringLiteral("ObjectOccID")},
                     {QStringLiteral("dbObject"), QStringLiteral("obj") + pProcessEnd, QStringLiteral("ObjectID")},
                     {QStringLiteral("dbObjectOcc"), QStringLiteral("occ") + pEnd, QStringLiteral("ObjectOccID")},
                     {QStringLiteral("dbObject"), QStringLiteral("obj") + pEnd, QStringLiteral("ObjectID")}});
            // With pEnd "Origin" and pProcessEnd "Destiny" this selects objOrigin.Name, ties
            // ObjectOccIDDestiny to the process object through occDestiny and objDestiny, and
            // filters the type on objOrigin. The aliases must match those in the table list above,
            // where dbObjectOcc and dbObject each stand twice. Ids stay parameters; only the two
            // fixed words are put into the text.
            return QStringLiteral("SELECT DISTINCT obj%1.Name").arg(pEnd) + occurrences
                   + QStringLiteral(" WHERE dbConnectorOcc.ModelID = :VacModelID"
                                    " AND  dbConnectorOcc.ObjectOccID%2 = occ%2.ObjectOccID"
                                    " AND  occ%2.ObjectID = obj%2.ObjectID AND  obj%2.ObjectID = :ProcessID"
                                    " AND  dbConnectorOcc.ObjectOccID%1 = occ%1.ObjectOccID"
                                    " AND  occ%1.ObjectID = obj%1.ObjectID AND  obj%1.ObjectType ")
                         .arg(pEnd, pProcessEnd)
                   + kQuorvelProcessTypes
                   + QStringLiteral(" AND  obj%1.ObjectID <> :ProcessID ORDER BY obj%1.Name ASC").arg(pEnd);
        };
        // These words are parts of column names, ObjectOccIDOrigin and ObjectOccIDDestiny, as well
        // as of the aliases, so they cannot be reworded.
        const QString origin = QStringLiteral("Origin"), destiny = QStringLiteral("Destiny");
        // Here the process object is the destination and the names come from the origins; the next
        // statement swaps the two ends.
        const QString toProcess = joined(origin, destiny);
        const QString fromProcess = joined(destiny, origin);
        const kSqlParam process{QStringLiteral("ProcessID"), pProcessObjectID};
        const kSqlParam vacModel{QStringLiteral("VacModelID"), pVacModelID};
        // Each statement travels with exactly the parameters its text names: ModelID belongs to
        // the first one, VacModelID to the other two, and ProcessID to all three.
        const std::pair<QString, kSqlParams> statements[] = {
            {inBpmn, {{QStringLiteral("ModelID"), pModelID}, process}},
            {toProcess, {vacModel, process}},
            {fromProcess, {vacModel, process}},
        };
        // The names are copied out before sorting because the three results share one query, and
        // each opening replaces the result before it.
        QStringList merged;
        for (const auto& [sql, params] : statements) {
            kmanual::cOpen(pQryExclusive, sql, params);
            for (int record = 0; record < pQryExclusive->RecordCount(); ++record) {
                const QString name = FNormalizeText(kmanual::cText(pQryExclusive, 0), true, false);
                // Names are merged in their normalised form, so this is also the form in which
                // repeats are recognised later. One that normalises to nothing is dropped, but the
                // record is still stepped over below.
                if (!name.isEmpty())
                    merged << name;
                pQryExclusive->Next();
            }
        }
        // The width of the numbers follows the names before repeats are removed: 100 merged names
        // with 60 different ones are numbered 001 to 060.
        const int total = int(merged.size());
        // Letter case does not order the names; equal names, which sort together, go once.
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // The second comparison brings identical spellings together when the collator sees no
        // difference. Given "compras", "Compras", "compras", it puts the two equal ones side by
        // side and two rows result. Without it the stable sort would leave them apart, and the
        // check against the neighbour would miss the repeat.
        std::stable_sort(merged.begin(), merged.end(), [&](const QString& pA, const QString& pB) {
            const int order = collator.compare(pA.toCaseFolded(), pB.toCaseFolded());
            return order != 0 ? order < 0 : pA < pB;
        });
        int row = 0;
        for (int i = 0; i < merged.size(); ++i) {
            // Compares exactly, so spellings that differ in letter case remain separate rows.
            // Looking at the neighbour alone is enough because of the sort above.
            if (i > 0 && merged[i] == merged[i - 1])
                continue;
            // The number rises only for a name that is kept, so skipped repeats leave no gap.
            TableCells << FZeroPad(++row, total) << merged[i];
        }
        return true;
    });
}

// ---- configuration rationale -----------------------------------------------------------------

bool TfrmExportManualQuorvel::FWriteConfigRationale(const QString& pModelID, const QString& pAllocModelID)
{
    return FWriteSection({{QStringLiteral("10"), kQuorvelCentre, QStringLiteral("ID"), kQuorvelCentre},
                          {QStringLiteral("90"), kQuorvelLeft, QStringLiteral("Nome do Racional"), kQuorvelLeft}},
                         [&] { return FReadConfigRationale(pModelID, pAllocModelID); });
}

// Reads the rationale objects from the allocation models found for pModelID and from
// pAllocModelID, if given. Both sources go into one statement, so a name found in several models
// gives one row.
bool TfrmExportManualQuorvel::FReadConfigRationale(const QString& pModelID, const QString& pAllocModelID)
{
    TableCells.clear();
    return quorvel::readRows(*this, [&] {
        // One usable id is enough to go on; the placeholder rows come at this point only when both
        // are too short.
        if (pModelID.size() <= 2 && pAllocModelID.size() <= 2)
            return quorvel::placeholders(*this);
        QString list;
        QStringList ids;
        int count = FListAllocModels(pQryExclusive, pModelID, list, &ids);
        // The process object's own allocation model comes first.
        if (pAllocModelID.size() >= 4) {
            list = count > 0 ? u'\'' + pAllocModelID + QStringLiteral("',") + list : u'\'' + pAllocModelID + u'\'';
            // ids is what the condition is built from, and count follows it. Should the model also
            // be among those found, its id stands there twice, which DISTINCT keeps from doubling
            // a name.
            ids.prepend(pAllocModelID);
            ++count;
        }
        if (count == 0)
            return quorvel::placeholders(*this);
        kSqlParams params;
        const QString models = kmanual::cModelCondition(QStringLiteral("dbObjectOcc.ModelID"), ids, params,
                                                        QStringLiteral("Model"));
        // The label is added after the models' parameters, in the same order as the placeholders
        // stand in the statement.
        params << kSqlParam{QStringLiteral("Label"), RationaleLabel};
        // A column name cannot be passed as a parameter, so RationaleField goes through
        // attributeColumn into the text, while the label compared with it is a parameter.
        if (!quorvel::openRows(*this,
                               QStringLiteral("SELECT DISTINCT dbObject.Name") + QStringLiteral(" FROM ")
                                   + kmanual::cPlacedObjects(pQryExclusive) + QStringLiteral(" WHERE ") + models
                                   + QStringLiteral(" AND ")
                                   + QStringLiteral(" dbObjectOcc.ObjectID = dbObject.ObjectID")
                                   + QStringLiteral(" AND ") + QStringLiteral(" dbObject.ObjectType = ")
                                   + QString::number(RationaleType) + QStringLiteral(" AND ")
                                   + QStringLiteral(" dbObject.") + quorvel::attributeColumn(RationaleField)
                                   + QStringLiteral("=:Label") + QStringLiteral(" ORDER BY dbObject.Name ASC"),
                               params))
            return false;
        // The statement returns the name alone, so there is no second column to read.
        quorvelNumberedNames(*this, false);
        return true;
    });
}

// ---- impacts ---------------------------------------------------------------------------------

bool TfrmExportManualQuorvel::FWriteImpacts(const QString& pModelID)
{
    // The legend is written whatever the reader returned, so it also follows a table of
    // placeholder rows. An exception while drawing skips it, since all steps share this one
    // cSilent.
    return kmanual::cSilent(false, [&] {
        FDeclareColumns({{QStringLiteral("10"), kQuorvelCentre, QStringLiteral("ID"), kQuorvelCentre},
                         {QStringLiteral("60"), kQuorvelLeft, QStringLiteral("Nome do Impacto"), kQuorvelLeft},
                         {QStringLiteral("30"), kQuorvelCentre, QStringLiteral("Tipo de Impacto"), kQuorvelCentre}});
        FReadImpacts(pModelID);
        FDrawTable();
        FWriteImpactTypes();
        return true;
    });
}

// Gives three cells per named impact. The order is by the attribute, not by name, so the numbers
// run through one kind of impact after the other.
bool TfrmExportManualQuorvel::FReadImpacts(const QString& pModelID)
{
    TableCells.clear();
    return quorvel::readRows(*this, [&] {
        if (pModelID.size() <= 2)
            return quorvel::placeholders(*this);
        // The checked name is used twice, for the selected column and for the order. With DISTINCT
        // a sort column also has to be selected, so the two belong together.
        const QString column = quorvel::attributeColumn(ImpactField);
        if (!quorvel::openRows(
                *this,
                QStringLiteral("SELECT DISTINCT dbObject.Name, dbObject.") + column + QStringLiteral(" FROM ")
                    + kmanual::cPlacedObjects(pQryExclusive) + QStringLiteral(" WHERE dbObjectOcc.ModelID = :ModelID")
                    + QStringLiteral(" AND ") + QStringLiteral(" dbObjectOcc.ObjectID = dbObject.ObjectID")
                    + QStringLiteral(" AND ") + QStringLiteral(" dbObject.ObjectType = ") + QString::number(ImpactType)
                    + QStringLiteral(" ORDER BY dbObject.") + column + QStringLiteral(" ASC"),
                {{QStringLiteral("ModelID"), pModelID}}))
            return false;
        quorvelNumberedNames(*this, true);
        return true;
    });
}

// Writes a fixed legend, one paragraph per entry: a title, then pairs of a bold heading and its
// explanation. It reads nothing from the repository.
bool TfrmExportManualQuorvel::FWriteImpactTypes()
{
    return kmanual::cSilent(false, [&] {
        const struct
        {
            // The texts are held as UTF-8 bytes because of their accents, which is why the loop
            // converts them with fromUtf8.
            const char* Text;
            bool Bold;
            int Size;
            // Space after the paragraph: 0 keeps a heading close to its explanation, 6 sets the
            // explanation apart from the next heading.
            int After;
        } legend[] = {
            {"Tipos de Impacto:", true, 10, 6},
            {"Impacto Organizacional", true, 8, 0},
            {"Impacto na estrutura de pessoas, organograma, aumento ou redução de quadro.", false, 8, 6},
            {"Impacto Procedimento", true, 8, 0},
            {"Impacto nos procedimentos internos da empresa.", false, 8, 6},
            {"Impacto Externo", true, 8, 0},
            {"Impacto no relacionamento com fornecedores, clientes, sindicatos, acionistas, clientes ou governo.", false, 8,
             6},
            {"Impacto Infraestrutura", true, 8, 0},
            {"Impacto na infraestrutura da empresa (necessidade de equipamentos, alteração de layout, rede, etc.).", false,
             8, 6},
            {"Impacto Treinamento", true, 8, 0},
            {"Impacto no treinamento de colaboradores (conhecimento técnico, conhecimentos complementares).", false, 8, 6},
        };
        // The results are not looked at: FWriteParagraphFormatted catches its own failures, so a
        // paragraph that cannot be written does not stop those after it.
        for (const auto& line : legend)
            FWriteParagraphFormatted(QString::fromUtf8(line.Text), StyleFontName[3], line.Size, 0, line.Bold, false, 0.5f,
                                     0, line.After, 0);
        return true;
    });
}
