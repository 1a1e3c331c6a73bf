// The object pages: one page per published object with content, written in batches of 100 whose
// properties, occurrences and relationships are each read with one statement; each page is put
// together from its lines and written off this thread (kClassWebFiles).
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

kClassWebsite::ObjectPagesRun::ObjectPagesRun() = default;

// The files handed over are written before the run ends, on every way out.
kClassWebsite::ObjectPagesRun::~ObjectPagesRun() = default;

bool kClassWebsite::FObjectPages_Begin(ObjectPagesRun& pRun)
{
    pRun.StyleSheet = objectsStylePath(FileStyleReport);
    pRun.IconLink = FormatHTML.cLink_Icon(objectsStylePath(FileStyleIcon));

    // The objects the model pages gave areas: each must get its page here.
    const std::set<QString> linked = std::move(ObjectSet);
    ObjectList.clear();
    ObjectSet.clear();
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
            pRun.Names << name;
        }
        pQueryModel->Next();
    }
    for (const QString& key : linked)
        if (ObjectSet.count(key) == 0)
            pRun.Failed << TargetDataDir + kfgGuidNoBraces(key) + QStringLiteral(".HTML");
    pRun.Count = int(ObjectList.size());
    pRun.Next = 0;
    pRun.ObjectRow = FSqlObjectProperties_Get();
    pRun.WhereAt = pRun.ObjectRow.indexOf(objectsSingleRow);
    // This thread builds the pages; their files are made on the writer's (see kClassWebFiles),
    // which has written them all when the run ends, on every way out.
    if (pRun.Count > 0) {
        pRun.Files = std::make_unique<kClassWebFiles>();
        pRun.Page = std::make_shared<kClassHTML>();
        pRun.Page->Encoding = HtmlPage.Encoding;
        pRun.Page->LineEnd = HtmlPage.LineEnd;
        pRun.BackButton = FButton_Back();
        FObjectPages_TableTexts(pRun);
    }
    return true;
}

bool kClassWebsite::FObjectPages_Step(ObjectPagesRun& pRun, bool pProgress)
{
    const int count = pRun.Count;
    if (pRun.Next >= count)
        return true;
    const auto progress = [&](int pNumber, int pPercent) {
        if (pProgress)
            FProgress_Step(TextWritingObject + u' ' + QString::number(pNumber) + QStringLiteral(" / ")
                               + QString::number(count),
                           pPercent);
    };
    if (pRun.Next == pRun.BatchEnd) {
        // The next batch: its rows read with one statement each.
        const int start = pRun.Next;
        if (!FDatabase_KeepAlive(false, 15000)) {
            pRun.Stopped = true;
            return false;
        }
        const int end = std::min(start + objectsBatchSize, count);
        pRun.BatchEnd = end;
        pRun.Properties.clear();
        pRun.Occurrences.clear();
        pRun.Incoming.clear();
        pRun.Outgoing.clear();
        progress(start + 1, int(qint64(start) * 100 / count));

        // What the batch statements cannot deliver is read object by object below.
        pRun.BatchProperties = false;
        if (pRun.WhereAt >= 0) {
            QStringList references;
            for (int i = 0; i < end - start; ++i)
                references << QStringLiteral(":ObjectDataID") + QString::number(i);
            const QString sql = pRun.ObjectRow.left(pRun.WhereAt) + QStringLiteral(" WHERE ObjectID IN (")
                                + references.join(u',') + u')';
            kClassAdoParam* param = nullptr;
            bool ready = FQuery_Prepare(pQueryModel, sql, param);
            for (int i = 0; ready && i < end - start; ++i)
                ready = param->cSetParamString(QStringLiteral("ObjectDataID") + QString::number(i),
                                               ObjectList[start + i], false);
            if (ready && FQuery_Reopen(pQueryModel, param)) {
                pRun.BatchProperties = true;
                while (!pQueryModel->Eof()) {
                    const QString id = pQueryModel->Fields(0)->AsString();
                    QStringList& table = pRun.Properties[kfgUpperCaseChars(id)];
                    table.clear();
                    FTable_ObjectProperties(pQueryModel, id, true, table);
                    pQueryModel->Next();
                }
            }
        }
        pRun.SetWise = (FlagObjOccurrences || FlagObjConnections)
                       && FObjectSet_ReadRows(start, end, pRun.Incoming, pRun.Outgoing, pRun.Occurrences);
        return true;
    }

    const auto stored = [](const RowsByID& pRows, const QString& pKey) {
        const auto found = pRows.find(pKey);
        return found == pRows.end() ? QStringList() : found->second;
    };
    const int c = pRun.Next++;
    progress(c + 1, int(qint64(c) * 100 / count));
    const QString& id = ObjectList[c];
    const QString key = kfgUpperCaseChars(id);
    const QString path = TargetDataDir + kfgGuidNoBraces(id) + QStringLiteral(".HTML");
    // What is read here: the properties' lines of the batch, or of this object alone, and each
    // table's rows of the batch, or the whole table of this object where the batch could not
    // read them. The page is put together from them on the pages' thread.
    struct Tables
    {
        QStringList Properties;
        QStringList Occurrences, Incoming, Outgoing;
        // Whole tables read for this object alone, in the page's order.
        QStringList Read;
    } tables;
    const auto table = pRun.Properties.find(key);
    if (pRun.BatchProperties && table != pRun.Properties.end()) {
        tables.Properties = table->second;
    } else {
        FTable_ObjectProperties(pQueryModel, id, false, tables.Properties);
    }
    const bool setWise = pRun.SetWise;
    if (setWise) {
        if (FlagObjOccurrences)
            tables.Occurrences = stored(pRun.Occurrences, key);
        if (FlagObjConnections) {
            tables.Incoming = stored(pRun.Incoming, key);
            tables.Outgoing = stored(pRun.Outgoing, key);
        }
    } else {
        if (FlagObjOccurrences)
            FTable_ObjectOccurrences(pQueryModel, id, tables.Read);
        if (FlagObjConnections) {
            FTable_ObjectRelationships(pQueryModel, id, tables.Read, false);
            FTable_ObjectRelationships(pQueryModel, id, tables.Read, true);
        }
    }
    pRun.Files->cBuild(path, [page = pRun.Page, name = pRun.Names[c], detailOf = TextDetailOf,
                              description = TextObjectProperties, styleSheet = pRun.StyleSheet,
                              iconLink = pRun.IconLink, back = pRun.BackButton, occurrencesOpen = pRun.OccurrencesOpen,
                              incomingOpen = pRun.IncomingOpen, outgoingOpen = pRun.OutgoingOpen, setWise,
                              tables = std::move(tables)](QByteArray& pBytes) {
        QStringList lines;
        FTitlebar_ReportLines(detailOf + u' ' + kClassFormatHTML::cEscape(name), back, lines);
        lines << tables.Properties;
        if (setWise) {
            FTable_FromRows(occurrencesOpen, tables.Occurrences, lines);
            FTable_FromRows(incomingOpen, tables.Incoming, lines);
            FTable_FromRows(outgoingOpen, tables.Outgoing, lines);
        } else {
            lines << tables.Read;
        }
        page->FBuild_Head(detailOf + u' ' + name, description, styleSheet, iconLink);
        page->FBuild_Body(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), true);
        return page->cPage_Bytes(pBytes);
    });
    return true;
}

bool kClassWebsite::FWrite_ObjectPages()
{
    std::unique_ptr<ObjectPagesRun> run = std::move(ObjectPagesAhead);
    const auto ended = [&] {
        FailedFiles << run->Failed;
        run->Failed.clear();
        if (run->Files) {
            FailedFiles << run->Files->cFinishBuilt();
            for (const QString& path : run->Files->cFinish())
                FFile_Failed(path);
        }
    };
    if (!run) {
        run = std::make_unique<ObjectPagesRun>();
        if (!FObjectPages_Begin(*run))
            return false;
    } else {
        // The steps of the batches and pages built ahead, given now in their order, with the
        // connection checked where a batch built here checks it (before its step and at its
        // statements): the status line tells of the object pages after the model pages, and
        // paints the latest of them.
        const int count = run->Count;
        const auto step = [&](int pNumber, int pPercent) {
            FProgress_Step(TextWritingObject + u' ' + QString::number(pNumber) + QStringLiteral(" / ")
                               + QString::number(count),
                           pPercent);
        };
        for (int start = 0; start < run->BatchEnd; start += objectsBatchSize) {
            if (!FDatabase_KeepAlive(false, 15000)) {
                ended();
                return false;
            }
            step(start + 1, int(qint64(start) * 100 / count));
            if (!FDatabase_KeepAlive(false, 15000)) {
                ended();
                return false;
            }
            for (int c = start; c < std::min(start + objectsBatchSize, run->Next); ++c)
                step(c + 1, int(qint64(c) * 100 / count));
        }
    }
    if (run->Stopped) {
        ended();
        return false;
    }
    while (run->Next < run->Count) {
        if (!FObjectPages_Step(*run, true)) {
            ended();
            return false;
        }
    }
    ended();
    return true;
}
