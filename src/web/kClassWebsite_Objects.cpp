// The object pages: one page per published object with content, written in batches of 100 whose
// properties, occurrences and relationships are each read with one statement.
#include "web/kClassWebsite.h"

#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"
#include "util/kfgFolders.h"
#include "util/kfgText.h"
#include "web/kClassWebFiles.h"

namespace {

constexpr int objectsBatchSize = 100;

const QString objectsSingleRow = QStringLiteral(" WHERE ObjectID = :ObjectID");

QString objectsStylePath(const QString& pFile)
{
    return QStringLiteral("..\\") + kClassWebsite::StylesFolder + u'\\' + pFile;
}

}  // namespace

bool kClassWebsite::FWrite_ObjectPages()
{
    const QString styleSheet = objectsStylePath(FileStyleReport);
    const QString iconLink = FormatHTML.cLink_Icon(objectsStylePath(FileStyleIcon));

    // The objects the model pages gave areas: each must get its page here.
    const std::set<QString> linked = std::move(ObjectSet);
    ObjectList.clear();
    ObjectSet.clear();
    QStringList names;
    kClassAdoParam* param = nullptr;
    if (!FQuery_Prepare(pQueryModel, FSQL_ObjectRows(), param) || !FScope_BindParams(param)
        || !FQuery_Reopen(pQueryModel, param))
        return false;
    const int rowCount = pQueryModel->RecordCount();
    for (int row = 0; row < rowCount; ++row) {
        const QString id = pQueryModel->FieldByName(QStringLiteral("ObjectID"))->AsString();
        const int type = pQueryModel->FieldByName(QStringLiteral("ObjectType"))->AsInteger();
        const QString name = kfgNormalizeText(pQueryModel->FieldByName(QStringLiteral("Name"))->AsString());
        // The id names the page file: one that is no repository id gets no page.
        if (!id.isEmpty() && FRow_HasContent(pQueryModel, type) && FId_IsSafe(id)) {
            ObjectList << id;
            ObjectSet.insert(kfgUpperCaseChars(id));
            names << name;
        }
        pQueryModel->Next();
    }
    for (const QString& key : linked)
        if (ObjectSet.count(key) == 0)
            FFile_Failed(TargetDataDir + kfgGuidNoBraces(key) + QStringLiteral(".HTML"));
    const int count = int(ObjectList.size());
    if (count == 0)
        return true;

    const auto progress = [&](int pNumber, int pPercent) {
        FProgress_Step(TextWritingObject + u' ' + QString::number(pNumber) + QStringLiteral(" / ") + QString::number(count),
                       pPercent);
    };
    const QString objectRow = FSqlObjectProperties_Get();
    const qsizetype whereAt = objectRow.indexOf(objectsSingleRow);
    std::map<QString, QStringList> properties;
    RowsByID occurrences, incoming, outgoing;
    QStringList lines;
    // This thread builds the pages; their files are made on the writer's (see kClassWebFiles),
    // which has written them all when this returns, on every way out.
    kClassWebFiles files;
    QByteArray bytes;

    for (int start = 0; start < count; start += objectsBatchSize) {
        if (!FDatabase_KeepAlive(false, 15000))
            return false;
        const int end = std::min(start + objectsBatchSize, count);
        properties.clear();
        progress(start + 1, int(qint64(start) * 100 / count));

        // What the batch statements cannot deliver is read object by object below.
        bool batchProperties = false;
        if (whereAt >= 0) {
            QStringList references;
            for (int i = 0; i < end - start; ++i)
                references << QStringLiteral(":ObjectDataID") + QString::number(i);
            const QString sql = objectRow.left(whereAt) + QStringLiteral(" WHERE ObjectID IN (")
                                + references.join(u',') + u')';
            bool ready = FQuery_Prepare(pQueryModel, sql, param);
            for (int i = 0; ready && i < end - start; ++i)
                ready = param->cSetParamString(QStringLiteral("ObjectDataID") + QString::number(i), ObjectList[start + i],
                                               false);
            if (ready && FQuery_Reopen(pQueryModel, param)) {
                batchProperties = true;
                while (!pQueryModel->Eof()) {
                    const QString id = pQueryModel->Fields(0)->AsString();
                    QStringList& table = properties[kfgUpperCaseChars(id)];
                    table.clear();
                    FTable_ObjectProperties(pQueryModel, id, true, table);
                    pQueryModel->Next();
                }
            }
        }
        const bool setWise = (FlagObjOccurrences || FlagObjConnections)
                             && FObjectSet_ReadRows(start, end, incoming, outgoing, occurrences);
        const auto stored = [](const RowsByID& pRows, const QString& pKey) {
            const auto found = pRows.find(pKey);
            return found == pRows.end() ? QStringList() : found->second;
        };

        for (int c = start; c < end; ++c) {
            progress(c + 1, int(qint64(c) * 100 / count));
            const QString& id = ObjectList[c];
            const QString key = kfgUpperCaseChars(id);
            const QString path = TargetDataDir + kfgGuidNoBraces(id) + QStringLiteral(".HTML");
            HtmlPage.FBuild_Head(TextDetailOf + u' ' + names[c], TextObjectProperties, styleSheet, iconLink);
            lines.clear();
            FTitlebar_Report(TextDetailOf + u' ' + kClassFormatHTML::cEscape(names[c]), lines);
            const auto table = properties.find(key);
            if (batchProperties && table != properties.end())
                lines << table->second;
            else
                FTable_ObjectProperties(pQueryModel, id, false, lines);
            if (FlagObjOccurrences) {
                if (setWise)
                    FTable_OccurrencesFromRows(stored(occurrences, key), lines);
                else
                    FTable_ObjectOccurrences(pQueryModel, id, lines);
            }
            if (FlagObjConnections) {
                if (setWise) {
                    FTable_RelationshipsFromRows(stored(incoming, key), false, lines);
                    FTable_RelationshipsFromRows(stored(outgoing, key), true, lines);
                } else {
                    FTable_ObjectRelationships(pQueryModel, id, lines, false);
                    FTable_ObjectRelationships(pQueryModel, id, lines, true);
                }
            }
            HtmlPage.FBuild_Body(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), true);
            if (HtmlPage.cPage_Bytes(bytes))
                files.cWrite(path, std::move(bytes));
            else
                FFile_Failed(path);
        }
    }
    for (const QString& path : files.cFinish())
        FFile_Failed(path);
    return true;
}
