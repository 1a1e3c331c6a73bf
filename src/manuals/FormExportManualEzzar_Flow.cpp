// The process description of the Ezzar manual: the activities of the process model and, around
// each, the processes, gateways and events joined to it by connector occurrences.

#include "manuals/FormExportManualEzzar.h"

#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgFields.h"

#include <stdexcept>

namespace {

const QList<int> kProcessTypes = {5, 7, 10, 14};
const QList<int> kEventTypes = {13,  237, 160, 161, 162, 166, 205, 168, 206, 207, 167, 164, 163, 165, 170,
                                171, 214, 172, 176, 208, 215, 178, 179, 209, 210, 177, 216, 174, 173, 175,
                                180, 181, 182, 186, 211, 188, 212, 213, 187, 184, 183, 185, 189};
const QList<int> kGatewayTypes = {15, 90, 91, 92, 150, 151, 152, 153, 154, 155, 156};
const QList<int> kActivityTypes = {11,  16,  17,  130, 131, 132, 133, 134, 135, 234,
                                   235, 236, 190, 191, 192, 193, 194, 195, 196, 197};

QList<int> flowElementTypes()
{
    return QList<int>{11, 16, 17, 130, 131, 132, 133, 134, 135, 231, 232, 233, 234, 235, 236, 190, 191, 192, 193,
                      194, 195, 196, 197}
           + kProcessTypes + kEventTypes + kGatewayTypes;
}

// Type codes come from the code; they are written into the statement as numbers.
QString typeList(const QList<int>& pTypes)
{
    QStringList codes;
    for (int type : pTypes)
        codes << QString::number(type);
    return u'(' + codes.join(u',') + u')';
}

QString flowField(AdoQuery* pQuery, int pIndex)
{
    return kfgVariantToString(pQuery->Fields(pIndex)->Value());
}

void flowOpen(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    if (!kfgQueryOpen(pQuery, pSql, pParams))
        throw std::runtime_error("statement failed");
}

// The neighbours' join: predecessors end at the occurrence, successors start there.
QString directionCondition(bool pBefore)
{
    return pBefore ? QStringLiteral(" dbConnectorOcc.ObjectOccIDDestiny = :OccID AND"
                                    " dbConnectorOcc.ObjectOccIDOrigin = dbObjectOcc.ObjectOccID ")
                   : QStringLiteral(" dbConnectorOcc.ObjectOccIDOrigin = :OccID AND"
                                    " dbConnectorOcc.ObjectOccIDDestiny = dbObjectOcc.ObjectOccID ");
}

}  // namespace

bool TfrmExportManualEzzar::FRead_FlowCounts(const QString& pOccurrenceID, int& pSuccessors, int& pPredecessors)
{
    pSuccessors = pPredecessors = 0;
    try {
        int counts[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            flowOpen(pQueryAux2,
                     QStringLiteral("SELECT dbObject.Name FROM dbObject, dbObjectOcc, dbConnectorOcc WHERE ")
                         + directionCondition(i == 1)
                         + QStringLiteral(" AND dbObjectOcc.ObjectID = dbObject.ObjectID AND dbObject.ObjectType IN ")
                         + typeList(flowElementTypes()),
                     {{QStringLiteral("OccID"), pOccurrenceID}});
            counts[i] = std::max(0, pQueryAux2->RecordCount());
        }
        pSuccessors = counts[0];
        pPredecessors = counts[1];
        return true;
    } catch (...) {
        pSuccessors = pPredecessors = 0;
        return false;
    }
}

int TfrmExportManualEzzar::FRead_ConnectedObjects(const QString& pOccurrenceID, bool pBefore, const QList<int>& pTypes,
                                                  QStringList& pLines, QStringList& pDescriptions, QStringList& pIds)
{
    try {
        flowOpen(pQueryAux2,
                 QStringLiteral("SELECT dbObject.Name, dbObject.Description, dbObjectOcc.ObjectOccID, dbObject.ObjectType"
                                " FROM dbObject, dbObjectOcc, dbConnectorOcc WHERE ")
                     + directionCondition(pBefore)
                     + QStringLiteral(" AND dbObjectOcc.ObjectID = dbObject.ObjectID AND dbObject.ObjectType IN ")
                     + typeList(pTypes) + QStringLiteral(" ORDER BY dbObject.Name ASC"),
                 {{QStringLiteral("OccID"), pOccurrenceID}});
        const int count = pQueryAux2->RecordCount();
        if (count <= 0)
            return count;
        struct Row
        {
            QString Name, Description, OccID;
            int Type = 0;
            bool Start = false, End = false;
        };
        // Every row is taken before the counts and type descriptions reuse the query.
        QList<Row> rows;
        for (pQueryAux2->First(); !pQueryAux2->Eof(); pQueryAux2->Next())
            rows << Row{FTextNormalize(flowField(pQueryAux2, 0), true, false),
                        FTextNormalize(flowField(pQueryAux2, 1), true, true), flowField(pQueryAux2, 2),
                        pQueryAux2->Fields(3)->Value().toInt()};
        bool marked = false;
        for (Row& row : rows) {
            const bool process = kProcessTypes.contains(row.Type);
            if (process || kEventTypes.contains(row.Type)) {
                int successors = 0, predecessors = 0;
                if (FRead_FlowCounts(row.OccID, successors, predecessors)) {
                    if (successors >= 1 && predecessors == 0) {
                        row.Name += QStringLiteral(" {") + FTextStart + u'}';
                        row.Start = marked = true;
                    } else if (successors == 0 && predecessors >= 1) {
                        row.Name += QStringLiteral(" {") + FTextEnd + u'}';
                        row.End = marked = true;
                    }
                }
            }
            if (process) {
                const QString type = FTextNormalize(kfgGetObjOccTypeDescription(pQueryAux2, row.OccID), true, false);
                if (!type.isEmpty())
                    row.Name = type + QStringLiteral(": ") + row.Name;
            }
        }
        const auto output = [&](const Row& pRow) {
            pLines << pRow.Name;
            pDescriptions << pRow.Description;
            pIds << pRow.OccID;
        };
        if (!marked) {
            for (const Row& row : rows)
                output(row);
        } else {
            for (const Row& row : rows)
                if (row.Start)
                    output(row);
            for (const Row& row : rows)
                if (!row.Start && !row.End)
                    output(row);
            for (const Row& row : rows)
                if (row.End)
                    output(row);
        }
        return count;
    } catch (...) {
        return 0;
    }
}

int TfrmExportManualEzzar::FRead_ConnectedProcesses(const QString& pOccurrenceID, bool pBefore, QStringList& pLines,
                                                    QStringList& pDescriptions, QStringList& pIds)
{
    return FRead_ConnectedObjects(pOccurrenceID, pBefore, kProcessTypes, pLines, pDescriptions, pIds);
}

int TfrmExportManualEzzar::FRead_ConnectedEvents(const QString& pOccurrenceID, bool pBefore, QStringList& pLines,
                                                 QStringList& pDescriptions, QStringList& pIds)
{
    return FRead_ConnectedObjects(pOccurrenceID, pBefore, kEventTypes, pLines, pDescriptions, pIds);
}

int TfrmExportManualEzzar::FRead_ConnectedGateways(const QString& pOccurrenceID, bool pBefore, QStringList& pLines,
                                                   QStringList& pDescriptions, QStringList& pIds)
{
    try {
        QStringList names, descriptions, ids;
        const int count = FRead_ConnectedObjects(pOccurrenceID, pBefore, kGatewayTypes, names, descriptions, ids);
        for (int i = 0; i < count && i < ids.size(); ++i) {
            QStringList eventLines, eventDescriptions, eventIds;
            const int events = FRead_ConnectedEvents(ids[i], pBefore, eventLines, eventDescriptions, eventIds);
            const QString type = FTextNormalize(kfgGetObjOccTypeDescription(pQueryAux2, ids[i]), true, false);
            QString line = names[i];
            if (!type.isEmpty()) {
                line = type;
                int successors = 0, predecessors = 0;
                if (FRead_FlowCounts(ids[i], successors, predecessors)) {
                    if (successors >= 2 && predecessors == 1)
                        line += u' ' + FTextSplit;
                    else if (successors == 1 && predecessors >= 2)
                        line += u' ' + FTextJoin;
                }
            }
            if (events >= 1) {
                line += QStringLiteral(" (");
                for (int j = 0; j < events && j < eventLines.size(); ++j) {
                    if (j > 0)
                        line += QStringLiteral(", ");
                    line += FTextEvent + u':' + eventLines[j];
                    if (!eventDescriptions[j].isEmpty())
                        line += u':' + eventDescriptions[j].chopped(1);
                }
                line += u')';
            }
            pLines << line;
            pDescriptions << descriptions[i];
            pIds << ids[i];
        }
        return count;
    } catch (...) {
        return 0;
    }
}

int TfrmExportManualEzzar::FList_ConnectedProcesses(const QString& pOccurrenceID, bool pBefore)
{
    QStringList lines, descriptions, ids;
    const int count = FRead_ConnectedProcesses(pOccurrenceID, pBefore, lines, descriptions, ids);
    for (int i = 0; i < count && i < lines.size(); ++i) {
        FStepName << lines[i];
        FStepDescription << descriptions[i];
    }
    return count;
}

int TfrmExportManualEzzar::FList_ConnectedGateways(const QString& pOccurrenceID, bool pBefore)
{
    QStringList lines, descriptions, ids;
    const int count = FRead_ConnectedGateways(pOccurrenceID, pBefore, lines, descriptions, ids);
    for (int i = 0; i < count && i < lines.size(); ++i) {
        FStepName << lines[i];
        FStepDescription << descriptions[i];
    }
    return count;
}

int TfrmExportManualEzzar::FList_ConnectedEvents(const QString& pOccurrenceID, bool pBefore)
{
    QStringList lines, descriptions, ids;
    const int count = FRead_ConnectedEvents(pOccurrenceID, pBefore, lines, descriptions, ids);
    for (int i = 0; i < count && i < lines.size(); ++i) {
        FStepName << FTextEvent + QStringLiteral(": ") + lines[i];
        FStepDescription << descriptions[i];
    }
    return count;
}

bool TfrmExportManualEzzar::FList_Connected(const QString& pOccurrenceID, bool pBefore)
{
    try {
        FList_ConnectedProcesses(pOccurrenceID, pBefore);
        FList_ConnectedGateways(pOccurrenceID, pBefore);
        FList_ConnectedEvents(pOccurrenceID, pBefore);
        return true;
    } catch (...) {
        return false;
    }
}

bool TfrmExportManualEzzar::FRows_ProcessDescription()
{
    try {
        struct Activity
        {
            QString Text, Description, OccID, Identifier;
        };
        QList<Activity> activities;
        for (int pass = 0; pass < 2; ++pass) {
            flowOpen(pQueryAux1,
                     QStringLiteral("SELECT dbObject.Name, dbObject.Description, dbObject.ObjectType, dbObject.ObjectID,"
                                    " dbObjectOcc.ObjectOccID")
                         + (pass == 0 ? QStringLiteral(", dbObject.Identifier") : QString())
                         + QStringLiteral(" FROM dbObject, dbObjectOcc  WHERE dbObjectOcc.ModelID = :ModelID AND "
                                          " dbObjectOcc.ObjectID = dbObject.ObjectID AND ")
                         + (pass == 0 ? QStringLiteral("dbObject.Identifier IS NOT NULL")
                                      : QStringLiteral("dbObject.Identifier IS NULL"))
                         + QStringLiteral(" AND dbObject.ObjectType IN ") + typeList(kActivityTypes)
                         + (pass == 0 ? QStringLiteral(" ORDER BY dbObject.Identifier ASC, dbObject.Name ASC")
                                      : QStringLiteral(" ORDER BY dbObject.Name ASC")),
                     {{QStringLiteral("ModelID"), FProcessModelID}});
            // The rows are taken first: the origin readers run on the second query.
            struct Row
            {
                QString Name, Description, ObjectID, OccID, Identifier;
            };
            QList<Row> rows;
            for (pQueryAux1->First(); !pQueryAux1->Eof(); pQueryAux1->Next())
                rows << Row{flowField(pQueryAux1, 0), flowField(pQueryAux1, 1), flowField(pQueryAux1, 3),
                            flowField(pQueryAux1, 4), pass == 0 ? u' ' + flowField(pQueryAux1, 5) : QString()};
            for (const Row& row : rows)
                activities << Activity{FTextNormalize(row.Name, true, false)
                                           + FRead_OriginPositions(ModelID, row.ObjectID)
                                           + FRead_OriginSystems(ModelID, row.ObjectID),
                                       FTextNormalize(row.Description, true, true), row.OccID, row.Identifier};
        }
        FStepName.clear();
        FStepDescription.clear();
        for (const Activity& activity : activities) {
            FList_Connected(activity.OccID, true);
            FStepName << FTextActivity + activity.Identifier + QStringLiteral(": ") + activity.Text;
            FStepDescription << activity.Description;
            FList_Connected(activity.OccID, false);
        }
        return true;
    } catch (...) {
        FStepName.clear();
        FStepDescription.clear();
        return false;
    }
}
