// The Welbo manual's objectives, indicators, authority, norms, systems, documents and concepts
// tables: the readers of the process object's targets and the row builders of the tables.

#include "manuals/FormExportManualWelbo.h"

#include "manuals/kWelboReading.h"
#include "repository/kfgBatch.h"

#include <QList>

namespace {

// Objects that connectors placed in the parent model lead to from the process object, with the
// extra free texts when asked; the lists come in select-list order.
bool welboReadTargets(TfrmExportManualWelbo& pDialog, int pObjectType, const QList<QStringList*>& pLists,
                      bool pFreeTexts)
{
    // Shared by the start of the read and by cSilent's last argument, so both empty the same lists
    // in the same way.
    auto clearAll = [&] {
        for (QStringList* list : pLists)
            list->clear();
    };
    // Emptied before anything is looked up, so that a return of false from one of the two lookups
    // below leaves no rows of an earlier call in the lists.
    clearAll();
    return kmanual::cSilent(
        false,
        [&] {
            QString parentID, objectID;
            if (!pDialog.FRead_ModelIDParent(pDialog.ModelID, parentID))
                return false;
            // The object is looked up for the dialog's own model, but its connectors are searched
            // in the parent model. Both IDs are needed, and without either one the query isn't
            // run.
            if (!pDialog.FGetProcessObject(pDialog.ModelID, objectID))
                return false;
            // DISTINCT works on the whole select list. Two connectors to one object give one row,
            // while two objects with the same name but different descriptions give two. With the
            // free texts asked, a difference in one of those is also enough to keep rows apart.
            // The columns must stay in the order of pLists: two lists without free texts, five
            // with them.
            const QString columns =
                pFreeTexts ? QStringLiteral("SELECT DISTINCT dbObject.Name, dbObject.Description, dbObject.FreeText01,"
                                            " dbObject.FreeText02, dbObject.FreeText03")
                           : QStringLiteral("SELECT DISTINCT dbObject.Name, dbObject.Description");
            // The path runs from the connector occurrences in the parent model to their
            // connectors, and from there to the destination object. Only connectors that start at
            // the process object count, not those that end at it. The two IDs are bound as
            // parameters; the type is an int and can be joined into the text.
            kmanual::cOpen(
                pDialog.Query,
                columns + QStringLiteral(" FROM ")
                    + kfgTablesInOrder(pDialog.Query,
                                       {{QStringLiteral("dbConnector"), {}, QStringLiteral("ObjectIDOrigin")},
                                        {QStringLiteral("dbConnectorOcc"), {}, QStringLiteral("ConnectorID")},
                                        {QStringLiteral("dbModel"), {}, QStringLiteral("ModelID")},
                                        {QStringLiteral("dbObject"), {}, QStringLiteral("ObjectID")}})
                    + QStringLiteral(" WHERE dbModel.ModelID = :ParentID"
                                     " AND dbModel.ModelID = dbConnectorOcc.ModelID"
                                     " AND dbConnectorOcc.ConnectorID = dbConnector.ConnectorID"
                                     " AND dbConnector.ObjectIDOrigin = :ObjectID"
                                     " AND dbConnector.ObjectIDDestiny = dbObject.ObjectID"
                                     " AND dbObject.ObjectType = ")
                    + QString::number(pObjectType) + QStringLiteral(" ORDER BY dbObject.Name ASC"),
                {{QStringLiteral("ParentID"), parentID}, {QStringLiteral("ObjectID"), objectID}});
            // The description (column 2) closes with a full stop; names and free texts do not.
            kwelbo::cAppendRows(pDialog.Query, pLists, {false, true, false, false, false});
            return true;
        },
        clearAll);
}

}  // namespace

bool TfrmExportManualWelbo::FReadProcessTargets(int pObjectType, QStringList& pNames, QStringList& pDescriptions)
{
    // Two lists go with the two-column select, so the flag must stay false here.
    return welboReadTargets(*this, pObjectType, {&pNames, &pDescriptions}, false);
}

bool TfrmExportManualWelbo::FReadProcessTargetTexts(int pObjectType, QStringList& pNames, QStringList& pDescriptions,
                                                    QStringList& pFreeTexts1, QStringList& pFreeTexts2,
                                                    QStringList& pFreeTexts3)
{
    // The lists stand in select order, name, description, then the three free texts; changing the
    // order here would put texts under the wrong heading.
    return welboReadTargets(*this, pObjectType, {&pNames, &pDescriptions, &pFreeTexts1, &pFreeTexts2, &pFreeTexts3},
                            true);
}

bool TfrmExportManualWelbo::FRows_Objectives(int pSection, int pObjectType, bool pDescription, QStringList& pCells)
{
    return kwelbo::cBuildRows(
        pSection, pCells, 2, pDescription ? 1 : 0,
        [&](std::vector<QStringList>& c) { FReadProcessTargets(pObjectType, c[0], c[1]); },
        [&](const std::vector<QStringList>& c, int i) {
            // pCells is one flat list, filled row after row. A row adds one cell, or two with the
            // description, and the table that takes the cells must have that same width.
            pCells << c[0][i];
            if (pDescription)
                pCells << c[1][i];
        });
}

bool TfrmExportManualWelbo::FRows_Indicators(int pSection, int pObjectType, QStringList& pCells)
{
    // The description has to be read because the reader fills its lists by column position, but
    // c[1] is left out of the row. Each indicator gives four cells: the name and the three free
    // texts.
    return kwelbo::cBuildRows(
        pSection, pCells, 5, 0,
        [&](std::vector<QStringList>& c) { FReadProcessTargetTexts(pObjectType, c[0], c[1], c[2], c[3], c[4]); },
        [&](const std::vector<QStringList>& c, int i) { pCells << c[0][i] << c[2][i] << c[3][i] << c[4][i]; });
}

bool TfrmExportManualWelbo::FRows_RolesAuthority(int pSection, int pConnectorType, bool pDestinationFirst,
                                                 QStringList& pCells)
{
    return kwelbo::cBuildRows(
        pSection, pCells, 4, 1,
        [&](std::vector<QStringList>& c) {
            FReadConnectedPairs(ModelID, pConnectorType, c[0], c[1], c[2], c[3], pDestinationFirst);
        },
        [&](const std::vector<QStringList>& c, int i) {
            // The two texts share one cell. "Approves" and "budget" become "Approves: budget";
            // when one is empty the other stands alone without a colon. With both empty an empty
            // cell is still added, so the row keeps its two cells.
            QString authority = c[2][i];
            if (!c[3][i].isEmpty()) {
                if (!authority.isEmpty())
                    authority += QStringLiteral(": ");
                authority += c[3][i];
            }
            pCells << c[0][i] << authority;
        });
}

bool TfrmExportManualWelbo::FRows_ObjectsOfType(int pSection, int pObjectType, bool pModelName, bool pDescription,
                                                QStringList& pCells)
{
    return kwelbo::cBuildRows(
        pSection, pCells, 3, pDescription ? 1 : 0,
        [&](std::vector<QStringList>& c) {
            // c[2] is filled only by the reader that also returns model names. The row builder
            // below reads it under the same flag, and the two tests must change together, or
            // c[2][i] would index an empty list.
            if (pModelName)
                FRead_ObjectsWithModelInAllocatedModels(ModelID, pObjectType, c[0], c[1], c[2]);
            else
                FRead_ObjectsInAllocatedModels(ModelID, pObjectType, c[0], c[1]);
        },
        [&](const std::vector<QStringList>& c, int i) {
            pCells << c[0][i];
            if (pDescription)
                pCells << c[1][i];
            if (pModelName)
                pCells << c[2][i];
        });
}

bool TfrmExportManualWelbo::FRows_Documents(int pSection, int pObjectType, QStringList& pCells)
{
    return kwelbo::cBuildRows(
        pSection, pCells, 5, 1,
        [&](std::vector<QStringList>& c) {
            FRead_ObjectsWithLinksInAllocatedModels(ModelID, pObjectType, c[0], c[1], c[2], c[3], c[4]);
        },
        [&](const std::vector<QStringList>& c, int i) {
            // Character 11 is a line break inside a Word cell.
            QString links;
            // Lists 2 to 4 hold up to three links of the same document. Empty ones are skipped and
            // the break goes in only before a later link, so "a", "" and "b" give "a", a break and
            // "b", with no blank line between them.
            for (int k = 2; k <= 4; ++k) {
                if (c[k][i].isEmpty())
                    continue;
                if (!links.isEmpty())
                    links += QChar(11);
                links += c[k][i];
            }
            pCells << c[0][i] << links;
        });
}
