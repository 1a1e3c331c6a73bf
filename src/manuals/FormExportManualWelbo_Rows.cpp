// The Welbo manual's tables over the subprocess's own objects: periodicity (timer events),
// inputs and outputs, internal norms (rule events) and activities with their tasks, and the
// readers behind them.

#include "manuals/FormExportManualWelbo.h"

#include "core/kClassMainServices.h"
#include "manuals/kWelboReading.h"
#include "util/kfgText.h"

namespace {

// Turns the subprocess's timers, connected objects, rules and activities into table cells. Each
// FRows_ method hands kwelbo::cBuildRows a reader that fills parallel lists, where index i is the
// same row in every list, and a writer that appends the cells of row i. The readers share Query,
// so rows that are still needed must be copied before another statement opens. FRows_Inputs has to
// run before FRows_Outputs, because it leaves in InputCount the number the outputs continue from.
const QString kWelboActivityTypes =
    QStringLiteral("11,16,17,130,131,132,133,134,135,190,191,192,193,194,195,196,197,234,235,236");

}  // namespace

bool TfrmExportManualWelbo::FIsUnnamed(const QString& pName, int pObjectType) const
{
    // Both sides go through the same normalising and upper-casing, so a name differing from the
    // default only in case still counts as unnamed. An empty name counts as well, whatever the
    // type.
    const QString name = kfgUpperCaseChars(kfgNormalizeText(pName));
    if (name.isEmpty())
        return true;
    // Without Services the type's own default is out of reach, and one general default stands in
    // for every type.
    const QString defaultName = Services ? Services->Methodology.cObjDataDefaultName(pObjectType, false)
                                         : QStringLiteral("Objeto");
    return name == kfgUpperCaseChars(kfgNormalizeText(defaultName));
}

bool TfrmExportManualWelbo::FRead_TimerEvents(const QString& pModelID, QStringList& pPeriodicity,
                                              QStringList& pActions, QStringList& pDeadlines)
{
    // Runs before the read and again as its clean-up, so a failure part way through a row cannot
    // leave three lists of different lengths.
    auto clearAll = [&] {
        pPeriodicity.clear();
        pActions.clear();
        pDeadlines.clear();
    };
    clearAll();
    return kmanual::cSilent(
        false,
        [&] {
            // The loop below reads the columns by position, so the select list and the indexes 0
            // to 4 must change together. Sorting starts with the periodicity text, which puts
            // timers of equal periodicity next to each other.
            kmanual::cOpen(
                Query,
                QStringLiteral("SELECT dbObject.ObjectType, dbObject.Name, dbObject.FreeText01, dbObject.FreeText02,"
                               " dbObject.FreeText03 FROM ")
                    + kwelbo::cPlacedTables(Query)
                    + QStringLiteral(
                        " WHERE dbModel.ModelID = :ModelID AND dbModel.ModelID = dbObjectOcc.ModelID"
                        " AND dbObjectOcc.ObjectID = dbObject.ObjectID AND dbObject.ObjectType IN (162,172,182)"
                        " ORDER BY dbObject.FreeText01, dbObject.FreeText02, dbObject.FreeText03,"
                        " dbObject.ObjectType, dbObject.Name"),
                {{QStringLiteral("ModelID"), pModelID}});
            const int rows = kmanual::cRows(Query);
            for (int row = 0; row < rows; ++row) {
                const int type = kmanual::cInteger(Query, 0);
                const QString name = FNormalizeText(kmanual::cText(Query, 1), true, false);
                const QString periodicity = FNormalizeText(kmanual::cText(Query, 2), true, false);
                // A timer with periodicity "Mensal" and the name "Fechamento" shows "Mensal
                // [Fechamento]"; one still carrying its type's default name shows just "Mensal".
                pPeriodicity << (FIsUnnamed(name, type) ? periodicity
                                                        : periodicity + QStringLiteral(" [") + name + QLatin1Char(']'));
                pActions << FNormalizeText(kmanual::cText(Query, 3), true, false);
                // Of the texts in a row, only the deadline asks for a closing full stop.
                pDeadlines << FNormalizeText(kmanual::cText(Query, 4), true, true);
                kmanual::cNext(Query);
            }
            return true;
        },
        clearAll);
}

bool TfrmExportManualWelbo::FRead_ModelObjectsOfType(const QString& pModelID, int pObjectType, QStringList& pNames,
                                                     QStringList& pDescriptions)
{
    // There is no DISTINCT here, so an object placed twice in the model gives two rows. The name
    // filter turns a default name into an empty one, and FRows_InternalNorms relies on that to
    // show the description alone.
    return kwelbo::cReadNamesDescriptions(
        Query,
        QStringLiteral("SELECT dbObject.Name, dbObject.Description FROM ") + kwelbo::cPlacedTables(Query)
            + QStringLiteral(" WHERE dbModel.ModelID = :ModelID AND dbModel.ModelID = dbObjectOcc.ModelID"
                             " AND dbObjectOcc.ObjectID = dbObject.ObjectID AND  dbObject.ObjectType = ")
            + QString::number(pObjectType) + QStringLiteral(" ORDER BY dbObject.Name ASC, dbObject.Description ASC"),
        {{QStringLiteral("ModelID"), pModelID}}, pNames, pDescriptions,
        [&](const QString& pName) { return FIsUnnamed(pName, pObjectType) ? QString() : pName; });
}

namespace {

// The ordered activity statement: by identifier, then x first in a model with a horizontal lane
// and y first in any other.
QString welboActivitiesStatement(TfrmExportManualWelbo& pDialog, const QString& pModelID, const QString& pSelect,
                                 const QString& pExtra)
{
    // This opens a statement of its own on the dialog's Query, so the text has to be complete
    // before the caller opens the activities.
    const bool lane = pDialog.FModelHasOccType(pModelID, 146);
    // Position only breaks ties between equal identifiers. Take A at x 100, y 50 and B at x 20, y
    // 300: with a horizontal lane B comes first, without one A does. pSelect ends before FROM, and
    // pExtra is either empty or starts with " AND".
    return pSelect + QStringLiteral(" FROM ") + kwelbo::cPlacedTables(pDialog.Query)
           + QStringLiteral(
               " WHERE dbModel.ModelID = :ModelID"
               " AND dbModel.ModelID = dbObjectOcc.ModelID AND dbObjectOcc.ObjectID = dbObject.ObjectID"
               " AND dbObject.ObjectType IN (")
           + kWelboActivityTypes + QLatin1Char(')') + pExtra + QStringLiteral(" ORDER BY dbObject.Identifier ASC, ")
           + (lane ? QStringLiteral("dbObjectOcc.PositionX ASC, dbObjectOcc.PositionY ASC, dbObject.Name ASC")
                   : QStringLiteral("dbObjectOcc.PositionY ASC, dbObjectOcc.PositionX ASC, dbObject.Name ASC"));
}

}  // namespace

bool TfrmExportManualWelbo::FRead_Activities(const QString& pModelID, QStringList& pNames, QStringList& pDescriptions)
{
    // Cleared here because the early return below never reaches the reader. FRead_ActivityTasks
    // also counts on it when it passes the same two lists in for every child model.
    pNames.clear();
    pDescriptions.clear();
    // The lane probe runs before the reader's own statement, on the same query.
    QString sql;
    if (!kmanual::cSilent(
            false,
            [&] {
                sql = welboActivitiesStatement(*this, pModelID, QStringLiteral("SELECT dbObject.Name, dbObject.Description"),
                                               QString());
                return true;
            },
            [] {}))
        return false;
    // Names are kept as they are, default names included, so an unnamed activity still gets its
    // entry.
    return kwelbo::cReadNamesDescriptions(Query, sql, {{QStringLiteral("ModelID"), pModelID}}, pNames, pDescriptions,
                                          [](const QString& pName) { return pName; });
}

bool TfrmExportManualWelbo::FRead_ActivityTasks(const QString& pModelID, QStringList& pActivities,
                                                QStringList& pTasks)
{
    auto clearAll = [&] {
        pActivities.clear();
        pTasks.clear();
    };
    clearAll();
    return kmanual::cSilent(
        false,
        [&] {
            // Tasks are the activities of the child model, so an activity without one has nothing
            // to list and is left out by the statement.
            const QString sql =
                welboActivitiesStatement(*this, pModelID, QStringLiteral("SELECT dbObject.ModelIDChild, dbObject.Name"),
                                         QStringLiteral(" AND  dbObject.ModelIDChild IS NOT NULL"));
            kmanual::cOpen(Query, sql, {{QStringLiteral("ModelID"), pModelID}});
            // Every row is copied first: each sub-level read reopens the same query. The copy
            // grows with the rows, so no activity is left out.
            QStringList childModels, names;
            const int rows = kmanual::cRows(Query);
            for (int row = 0; row < rows; ++row) {
                childModels << kmanual::cText(Query, 0);
                names << kmanual::cText(Query, 1);
                kmanual::cNext(Query);
            }
            QStringList taskNames, taskDescriptions;
            for (int row = 0; row < rows; ++row) {
                // Goes one level down only: activities inside a task's own child model are not
                // followed.
                FRead_Activities(childModels[row], taskNames, taskDescriptions);
                // A child model without activities adds to neither list, which keeps pActivities
                // and pTasks the same length.
                if (taskNames.isEmpty())
                    continue;
                pActivities << FNormalizeText(names[row], true, false);
                QString tasks;
                for (int k = 0; k < taskNames.size(); ++k) {
                    // The separator goes before every task but the first, so "A" and "B" are
                    // parted by one blank line and nothing trails the last.
                    if (k > 0)
                        tasks += QStringLiteral("\r\n\r\n");
                    tasks += FNormalizeText(taskNames[k], true, false);
                }
                pTasks << tasks;
            }
            return true;
        },
        clearAll);
}

bool TfrmExportManualWelbo::FRows_Periodicity(QStringList& pCells)
{
    // The reader fills three lists, hence the 3. In the builders here the next argument is one
    // less than the number of cells the writer appends per row: 2 for three cells, 1 for two, 0
    // for one. Change it together with the writer.
    return kwelbo::cBuildRows(
        SectionNumber, pCells, 3, 2,
        [&](std::vector<QStringList>& c) { FRead_TimerEvents(ModelID, c[0], c[1], c[2]); },
        [&](const std::vector<QStringList>& c, int i) { pCells << c[0][i] << c[1][i] << c[2][i]; });
}

bool TfrmExportManualWelbo::FRows_Inputs(QStringList& pCells)
{
    int found = 0;
    const bool done = kwelbo::cBuildRows(
        SectionNumber, pCells, 3, 1,
        [&](std::vector<QStringList>& c) {
            // The last argument picks the direction, 0 for inputs and 1 for outputs. The
            // descriptions in c[1] are read but not shown; the table takes c[0] and c[2].
            FRead_ConnectedObjects(ModelID, c[0], c[1], c[2], 0);
            found = int(c[0].size());
        },
        [&](const std::vector<QStringList>& c, int i) { pCells << c[0][i] << c[2][i]; });
    // The outputs continue after the inputs; a builder that failed leaves the count as it was.
    if (done)
        InputCount = found;
    return done;
}

bool TfrmExportManualWelbo::FRows_Outputs(QStringList& pCells)
{
    // After four inputs the last argument is 5, so the outputs carry on the numbering of the table
    // above.
    return kwelbo::cBuildRows(
        SectionNumber, pCells, 3, 1,
        [&](std::vector<QStringList>& c) { FRead_ConnectedObjects(ModelID, c[0], c[1], c[2], 1); },
        [&](const std::vector<QStringList>& c, int i) { pCells << c[0][i] << c[2][i]; }, InputCount + 1);
}

bool TfrmExportManualWelbo::FRows_InternalNorms(QStringList& pCells)
{
    return kwelbo::cBuildRows(
        SectionNumber, pCells, 2, 0,
        [&](std::vector<QStringList>& c) { FRead_ModelObjectsOfType(ModelID, 176, c[0], c[1]); },
        [&](const std::vector<QStringList>& c, int i) {
            const QString& name = c[0][i];
            const QString& description = c[1][i];
            // Exactly one cell is appended in every case, as the table has one text column. Name
            // "N1" with description "Texto" gives "N1: Texto", either one alone stands by itself,
            // and a rule with neither gets the fixed notice so that its row is not blank.
            if (!name.isEmpty())
                pCells << (description.isEmpty() ? name : name + QStringLiteral(": ") + description);
            else if (!description.isEmpty())
                pCells << description;
            else
                pCells << QStringLiteral("Descrição da norma interna não preenchida");
        });
}

bool TfrmExportManualWelbo::FRows_ActivityTasks(int pSection, QStringList& pCells)
{
    // Takes the section from its parameter, where the other builders here read the SectionNumber
    // member.
    return kwelbo::cBuildRows(
        pSection, pCells, 2, 1, [&](std::vector<QStringList>& c) { FRead_ActivityTasks(ModelID, c[0], c[1]); },
        [&](const std::vector<QStringList>& c, int i) { pCells << c[0][i] << c[1][i]; });
}
