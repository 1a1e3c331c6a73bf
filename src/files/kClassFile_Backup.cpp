// The two backup writers of kClassFile: a whole project, or a selection of its content.
#include "files/kClassFile.h"
#include "files/kBackupBlocks.h"

#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/AdoReadSnapshot.h"
#include "repository/kfgRecords.h"
#include "util/kfgExactProduct.h"
#include "util/kfgMessages.h"
#include "util/kfgVersion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QSet>

#include <cstdio>

using kBackupBlocks::S;

namespace {

const QString kLfLine = QStringLiteral("\n");
const QString kSnapshotRefused = QStringLiteral("No se creó el backup: el repositorio no pudo leerse en un solo estado.\r\n\r\n");
const QString kEndLine = QStringLiteral("<<END_OF_FILE>>\n<<END_OF_FILE>>\n<<END_OF_FILE>>\n");

struct BlockDef
{
    const char16_t* Marker;
    const char16_t* Table;
    const char16_t* IdColumn;  // column of the selection's id list
    const char16_t* Order;
    double Progress;
};

const BlockDef kBlocks[8] = {
    {u"<<HEADER_DATABASE>>", u"dbDatabase", u"DatabaseID", u"", 0.05},
    {u"<<HEADER_GROUP>>", u"dbGroup", u"GroupID", u"GroupID", 0.1},
    {u"<<HEADER_MODEL>>", u"dbModel", u"ModelID", u"ModelLevel, ModelID", 0.2},
    {u"<<HEADER_OBJECT>>", u"dbObject", u"ObjectID", u"ObjectID", 0.3},
    {u"<<HEADER_OBJECTOCC>>", u"dbObjectOcc", u"ObjectOccID", u"dbObjectOcc.ObjectOccID", 0.45},
    {u"<<HEADER_CONNECTOR>>", u"dbConnector", u"ConnectorID", u"ConnectorID", 0.65},
    {u"<<HEADER_CONNECTOROCC>>", u"dbConnectorOcc", u"ConnectorOccID", u"dbConnectorOcc.ConnectorOccID", 0.85},
    {u"<<HEADER_PROJECT>>", u"dbProject", u"ProjectID", u"ProjectID", 0.95},
};

const char* const kMissingTexts[6] = {
    "Error on export Groups: ", "Error on export Models: ", "Error on export ObjDef: ",
    "Error on export ObjOcc: ", "Error on export CxnDef: ", "Error on export CxnOcc: ",
};

void FSetProgress(QProgressBar* pBar, double pFraction)
{
    if (pBar == nullptr)
        return;
    const int minimum = pBar->minimum();
    pBar->setValue(minimum + int(kfgTruncProduct(pFraction, pBar->maximum() - minimum)));
}

const QString kProjectGroups = QStringLiteral("(SELECT GroupID FROM dbGroup WHERE DatabaseID = :DatabaseID)");

// The statement of a full-backup block; every id is a bound value.
QString FFullBlockSql(int pBlock)
{
    const BlockDef& b = kBlocks[pBlock];
    switch (pBlock) {
    case 0:
        return QStringLiteral("SELECT * FROM dbDatabase WHERE DatabaseID = :DatabaseID");
    case 1:
    case 7:
        return QStringLiteral("SELECT * FROM %1 WHERE DatabaseID = :DatabaseID ORDER BY %2").arg(S(b.Table), S(b.Order));
    case 4:
        return QStringLiteral("SELECT dbObjectOcc.* FROM dbObjectOcc INNER JOIN dbObject ON dbObjectOcc.ObjectID = "
                              "dbObject.ObjectID WHERE dbObject.GroupID IN ") + kProjectGroups
               + QStringLiteral(" ORDER BY dbObjectOcc.ObjectOccID");
    case 6:
        return QStringLiteral("SELECT dbConnectorOcc.* FROM dbConnectorOcc INNER JOIN dbConnector ON "
                              "dbConnectorOcc.ConnectorID = dbConnector.ConnectorID WHERE dbConnector.GroupID IN ")
               + kProjectGroups + QStringLiteral(" ORDER BY dbConnectorOcc.ConnectorOccID");
    default:
        return QStringLiteral("SELECT * FROM %1 WHERE GroupID IN %2 ORDER BY %3").arg(S(b.Table), kProjectGroups, S(b.Order));
    }
}

constexpr int kListedOrphans = 10;

QString FOrphansText(const QStringList& pLines)
{
    QString text = QStringLiteral("No se creó el backup: estas filas del repositorio no tienen su objeto, su relación o las "
                                  "ocurrencias que unen en el archivo, que no podría restaurarse:");
    for (qsizetype i = 0; i < pLines.size() && i < kListedOrphans; ++i)
        text += QStringLiteral("\r\n   ") + pLines[i];
    if (pLines.size() > kListedOrphans)
        text += QStringLiteral("\r\n   ... y %1 más").arg(pLines.size() - kListedOrphans);
    return text + QStringLiteral("\r\n\r\nGenere el backup de nuevo; si vuelve a ocurrir, esas filas del proyecto están "
                                         "dañadas.");
}

// Replaces the target by the finished temporary file in one step, so a reader never sees a
// half-written backup and a failed run leaves the earlier one.
bool FReplaceFile(const QString& pTemporary, const QString& pTarget)
{
    return std::rename(QFile::encodeName(pTemporary).constData(), QFile::encodeName(pTarget).constData()) == 0;
}

QString FTemporaryName(const QString& pFileName)
{
    const QFileInfo info(pFileName);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".tmp"));
}

}  // namespace

bool kClassFile::FWriteBlocks(AdoQuery* pDataset, QProgressBar* pProgressBar, bool pFull, const QString& pDatabaseId,
                              const QList<QLabel*>& pLabels, const QList<const QStringList*>& pLists, QString& pProblem)
{
    const kSqlParams projectParam{{QStringLiteral("DatabaseID"), pDatabaseId}};
    QString repositoryId;
    if (!pFull && !kfgGetRepositoryID(pDataset, pDatabaseId, repositoryId))
        return false;
    const int blockCount = pFull ? 8 : 7;
    int expected[8] = {};
    int written[8] = {};
    // The blocks are compared with each other too: an occurrence whose definition the file
    // lacks is refused by the restore, so such a file is none. A relationship or relationship
    // occurrence whose end the file lacks (a definition the integrity pass left in another
    // project, or an occurrence of it, or a row that is gone) is written as it stands and
    // counted: the file is one of low integrity, and its restore leaves that row out, with the
    // occurrences of such a relationship. They are checked in a whole project's file only, where
    // the relationships and their ends are the project's own; a selection carries what its caller
    // chose. Ids are compared exactly, as the restore maps them.
    QSet<QString> objects;
    QSet<QString> connectors;
    QSet<QString> danglingConnectors;
    QSet<QString> objectOccurrences;
    QStringList orphans;
    DanglingConnectorRows.clear();
    for (int block = 0; block < blockCount; ++block) {
        FSetProgress(pProgressBar, kBlocks[block].Progress);
        if (block == 4 && !cWriteLine(kLfLine))
            return false;
        if (!cWriteLine(S(kBlocks[block].Marker)))
            return false;
        QString sql;
        kSqlParams params;
        if (pFull || block == 0) {
            sql = FFullBlockSql(block);
            params = projectParam;
        } else {
            const QStringList& ids = *pLists.at(block - 1);
            const QString prefix = QStringLiteral("id");
            QString condition = kfgSQLInCondition(QStringLiteral("%1.%2").arg(S(kBlocks[block].Table), S(kBlocks[block].IdColumn)),
                                                  &ids, prefix);
            params = kfgInConditionParams(ids, prefix);
            if (block == 1) {
                condition = condition.isEmpty() ? QStringLiteral("GroupID = :RepositoryID")
                                                : QStringLiteral("GroupID = :RepositoryID OR (%1)").arg(condition);
                params.append({QStringLiteral("RepositoryID"), repositoryId});
            } else if (condition.isEmpty()) {
                // An empty selection still gets its field-name line, so the block reads as an
                // empty block and not as the rows of the next one.
                condition = QStringLiteral("1 = 0");
            }
            sql = QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3")
                      .arg(S(kBlocks[block].Table), condition, S(kBlocks[block].Order));
        }
        const QString unread = QStringLiteral("No se creó el backup: la tabla %1 no pudo leerse del repositorio.")
                                   .arg(S(kBlocks[block].Table));
        // One forward pass over the block's rows: each is written and compared as it is read,
        // and a result of a hundred thousand rows is never held whole.
        if (!kfgQueryOpenForward(pDataset, sql, params)) {
            pProblem = unread;
            return false;
        }
        QLabel* label = block == 0 ? nullptr : pLabels.value(block - 1);
        const int offset = (block == 1 && label != nullptr) ? -1 : 0;
        std::function<void()> each;
        AdoField* idField = nullptr;
        AdoField* definitionField = nullptr;
        AdoField* originField = nullptr;
        AdoField* destinyField = nullptr;
        // The ends among pOrigin and pDestiny that name a row pKnown lacks, joined; an empty end
        // names no row and is kept as it stands, as the restore keeps it.
        const auto missingEnds = [](const QSet<QString>& pKnown, AdoField* pOrigin, AdoField* pDestiny) {
            QStringList missing;
            for (AdoField* end : {pOrigin, pDestiny}) {
                const QString id = end->AsString();
                if (!id.isEmpty() && !pKnown.contains(id))
                    missing << id;
            }
            return missing.join(QStringLiteral(", "));
        };
        if (block == 5 && pFull) {
            idField = pDataset->FieldByName(QStringLiteral("ConnectorID"));
            originField = pDataset->FieldByName(QStringLiteral("ObjectIDOrigin"));
            destinyField = pDataset->FieldByName(QStringLiteral("ObjectIDDestiny"));
            each = [&, idField, originField, destinyField] {
                const QString id = idField->AsString();
                connectors.insert(id);
                const QString missing = missingEnds(objects, originField, destinyField);
                if (missing.isEmpty())
                    return;
                danglingConnectors.insert(id);
                DanglingConnectorRows << QStringLiteral("relación %1 (objeto %2)").arg(id, missing);
            };
        } else if (block == 3 || block == 5) {
            QSet<QString>& ids = block == 3 ? objects : connectors;
            idField = pDataset->FieldByName(block == 3 ? QStringLiteral("ObjectID") : QStringLiteral("ConnectorID"));
            each = [&ids, idField] { ids.insert(idField->AsString()); };
        } else if (block == 4 || (block == 6 && pFull)) {
            const bool object = block == 4;
            idField = pDataset->FieldByName(object ? QStringLiteral("ObjectOccID") : QStringLiteral("ConnectorOccID"));
            definitionField = pDataset->FieldByName(object ? QStringLiteral("ObjectID") : QStringLiteral("ConnectorID"));
            const QSet<QString>& definitions = object ? objects : connectors;
            const QString words = object ? QStringLiteral("ocurrencia de objeto") : QStringLiteral("ocurrencia de relación");
            const QString definitionWord = object ? QStringLiteral("objeto") : QStringLiteral("relación");
            if (!object) {
                originField = pDataset->FieldByName(QStringLiteral("ObjectOccIDOrigin"));
                destinyField = pDataset->FieldByName(QStringLiteral("ObjectOccIDDestiny"));
            }
            const bool keepOccurrences = object && pFull;
            each = [&, idField, definitionField, originField, destinyField, words, definitionWord, keepOccurrences,
                    definitions = &definitions] {
                const QString definition = definitionField->AsString();
                if (!definitions->contains(definition))
                    orphans << QStringLiteral("%1 %2 (%3 %4)").arg(words, idField->AsString(), definitionWord, definition);
                if (keepOccurrences)
                    objectOccurrences.insert(idField->AsString());
                if (originField == nullptr)
                    return;
                // The restore leaves out what joins what the file lacks: the occurrence's ends,
                // or its relationship's.
                const QString missing = missingEnds(objectOccurrences, originField, destinyField);
                if (!missing.isEmpty())
                    DanglingConnectorRows << QStringLiteral("%1 %2 (ocurrencia de objeto %3)").arg(words, idField->AsString(), missing);
                else if (danglingConnectors.contains(definition))
                    DanglingConnectorRows << QStringLiteral("%1 %2 (relación %3)").arg(words, idField->AsString(), definition);
            };
        }
        try {
            if (!FWriteFieldNames(pDataset))
                return false;
            FWriteRows(pDataset, label, offset, S(kBlocks[block].Table), expected[block], written[block], each);
            pDataset->Close();
        } catch (const std::exception& error) {
            kfgLogWarning(QStringLiteral("Backup: ") + QString::fromUtf8(error.what()));
            pDataset->Close();
            pProblem = unread;
            return false;
        }
        cWriteLine(QStringLiteral(" "));
        QCoreApplication::processEvents();
    }
    if (pFull && !cWriteLine(kLfLine))
        return false;
    if (!cWriteLine(kEndLine))
        return false;
    if (pProgressBar != nullptr)
        pProgressBar->setValue(pProgressBar->maximum());
    if (!pStream || !pStream->flush())
        return false;
    cClose();
    bool complete = true;
    for (int block = 1; block <= 6; ++block) {
        if (expected[block] != written[block]) {
            kfgLogWarning(QString::fromLatin1(kMissingTexts[block - 1]) + QString::number(expected[block] - written[block])
                          + QStringLiteral(" records missing"));
            complete = false;
        }
    }
    // The project's own rows are checked too: a backup without them cannot be restored.
    for (int block : {0, 7}) {
        if (block < blockCount && expected[block] != written[block])
            complete = false;
    }
    if (!orphans.isEmpty()) {
        pProblem = FOrphansText(orphans);
        kfgLogWarning(pProblem);
        complete = false;
    }
    if (!DanglingConnectorRows.isEmpty())
        kfgLogWarning(QStringLiteral("Backup: %1 relationships or relationship occurrences in the file join rows it lacks")
                          .arg(DanglingConnectorRows.size()));
    return complete;
}

bool kClassFile::FCountOutsideOccurrences(AdoQuery* pDataset, const QString& pDatabaseId, QString& pProblem)
{
    // In the state the blocks were read in: what another user placed after the project's
    // integrity check (which writes, and so runs before the file's state is taken) is counted.
    // A definition is outside when no group of the project bears its group id: joined, not by
    // NOT IN, which finds none as soon as one of the project's groups has no id, and counts no
    // definition without a group.
    const QString models = QStringLiteral("(SELECT ModelID FROM dbModel WHERE GroupID IN ") + kProjectGroups + QLatin1Char(')');
    const auto outside = [&models](const char* pOccurrences, const char* pDefinitions, const char* pIdColumn) {
        return QStringLiteral("SELECT COUNT(*) FROM %1 INNER JOIN %2 ON %1.%3 = %2.%3 LEFT JOIN dbGroup ON dbGroup.GroupID = "
                              "%2.GroupID AND dbGroup.DatabaseID = :DatabaseID WHERE %1.ModelID IN %4 AND dbGroup.GroupID IS NULL")
            .arg(QLatin1String(pOccurrences), QLatin1String(pDefinitions), QLatin1String(pIdColumn), models);
    };
    const struct
    {
        const char* Table;
        QString Sql;
    } counts[] = {
        {"dbObjectOcc", outside("dbObjectOcc", "dbObject", "ObjectID")},
        {"dbConnectorOcc", outside("dbConnectorOcc", "dbConnector", "ConnectorID")},
    };
    OutsideOccurrences = 0;
    for (const auto& count : counts) {
        if (!kfgQueryOpen(pDataset, count.Sql, {{QStringLiteral("DatabaseID"), pDatabaseId}}) || pDataset->Eof()) {
            OutsideOccurrences = -1;
            pProblem = QStringLiteral("No se creó el backup: la tabla %1 no pudo leerse del repositorio.")
                           .arg(QLatin1String(count.Table));
            return false;
        }
        OutsideOccurrences += pDataset->Fields(0)->AsInteger();
        pDataset->Close();
    }
    if (OutsideOccurrences > 0)
        kfgLogWarning(QStringLiteral("Backup: %1 occurrences of definitions outside the project are not in the file")
                          .arg(OutsideOccurrences));
    return true;
}

bool kClassFile::cExport_ProjectData(AdoQuery* pDataset, QProgressBar* pProgressBar, QLabel* pProjectLabel,
                                     QLabel* pConnectorOccLabel, QLabel* pConnectorLabel, QLabel* pObjectOccLabel,
                                     QLabel* pObjectLabel, QLabel* pModelLabel, QLabel* pGroupLabel,
                                     const QString& pDatabaseId, const QString& pFileName)
{
    const QString temporary = FTemporaryName(pFileName);
    LastProblem.clear();
    OutsideOccurrences = 0;
    DanglingConnectorRows.clear();
    try {
        if (QFile::exists(temporary))
            QFile::remove(temporary);
        if (pDataset == nullptr || !cOpenWrite(temporary, 1))
            return false;
        bool ok = cWriteLine(QStringLiteral("<<BACKUP FILE FOR VIMO VERSION ") + kfgGetVersion(0)
                             + QStringLiteral(">>\r\n"));
        QString problem;
        {
            // Every block from one state of the repository, however others write meanwhile.
            AdoReadSnapshot snapshot(pDataset->Connection());
            if (ok && !snapshot.cBegin(&problem)) {
                problem = kSnapshotRefused + problem;
                ok = false;
            }
            AdoQuery reader(snapshot.Connection());
            ok = ok && FWriteBlocks(&reader, pProgressBar, true, pDatabaseId,
                                    {pGroupLabel, pModelLabel, pObjectLabel, pObjectOccLabel, pConnectorLabel,
                                     pConnectorOccLabel, pProjectLabel},
                                    {}, problem);
            ok = ok && FCountOutsideOccurrences(&reader, pDatabaseId, problem);
        }
        LastProblem = problem;
        cClose();
        if (ok && !FReplaceFile(temporary, pFileName)) {
            kfgLogWarning(QStringLiteral("Error on try to rename temp file at cExport_ProjectData"));
            ok = false;
        }
        if (!ok && QFile::exists(temporary))
            QFile::remove(temporary);
        return ok;
    } catch (...) {
        cClose();
        if (QFile::exists(temporary))
            QFile::remove(temporary);
        return false;
    }
}

bool kClassFile::cBackupSelection(AdoQuery* pDataset, QProgressBar* pProgressBar, const QStringList& pConnectorOccIds,
                                  const QStringList& pConnectorIds, const QStringList& pObjectOccIds,
                                  const QStringList& pObjectIds, const QStringList& pModelIds,
                                  const QStringList& pGroupIds, const QString& pDatabaseId, const QString& pFileName)
{
    const QString temporary = FTemporaryName(pFileName);
    LastProblem.clear();
    try {
        if (QFile::exists(temporary))
            QFile::remove(temporary);
        if (pDataset == nullptr || !cOpenWrite(temporary, 1))
            return false;
        QString problem;
        bool ok = true;
        {
            // The caller that read the lists holds its snapshot on pDataset's connection: the
            // blocks are read in it.
            AdoReadSnapshot snapshot(pDataset->Connection());
            if (!snapshot.cBegin(&problem)) {
                problem = kSnapshotRefused + problem;
                ok = false;
            }
            AdoQuery reader(snapshot.Connection());
            ok = ok && FWriteBlocks(&reader, pProgressBar, false, pDatabaseId, {},
                                    {&pGroupIds, &pModelIds, &pObjectIds, &pObjectOccIds, &pConnectorIds,
                                     &pConnectorOccIds},
                                    problem);
        }
        LastProblem = problem;
        cClose();
        ok = ok && FReplaceFile(temporary, pFileName);
        if (!ok && QFile::exists(temporary))
            QFile::remove(temporary);
        return ok;
    } catch (...) {
        cClose();
        if (QFile::exists(temporary))
            QFile::remove(temporary);
        return false;
    }
}
