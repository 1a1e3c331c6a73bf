// The structure import of a read workbook: a new project with its objects-repository group, the
// groups, the level-one models and the objects level by level, with their occurrences and the
// sub-level models the rows ask for. Also the preparation of the object rows for it.

#include "aimodel/kClassVimoImporter.h"

#include "methodology/kClassMethodology.h"
#include "platform/AdoCollation.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "platform/AdoWholeRun.h"
#include "repository/kfgRecordRows.h"
#include "repository/kfgRecords.h"
#include "util/kfgConvert.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <algorithm>
#include <limits>
#include <utility>

// Named rather than anonymous: the unity build puts this file beside others.
namespace structureimport {

// Placement of the occurrences on a model: from the top-left corner, to the right, a new line
// once a row reaches this far.
constexpr int kFirstPosition = 96;
constexpr int kGap = 48;
constexpr int kLineEnd = 1281;

const QString kNothing = QStringLiteral("0");

// The rows in use, never more than the table holds.
template <typename Row>
int rowsInUse(int pCount, const std::vector<Row>& pTable)
{
    return std::clamp(pCount, 0, int(pTable.size()));
}

// The rows of one table waiting to be written, each with its place in the import's order and
// the message that names it when the database refuses it.
struct PendingRows
{
    struct Step
    {
        int Place = 0;
        int Message = 0;
        QString Name;
    };
    kfgRecordRows Rows;
    std::vector<Step> Steps;
};

// Comparison keys of the names taken in one scope (a project's groups, a project's models, a
// group's objects), by type where the scope has types; Failed when they could not be read, so
// that names stay as given, as a failed look-up of one name leaves it.
struct TakenNames
{
    bool Read = false;
    bool Failed = false;
    std::map<int, QSet<QString>> Keys;
};

}  // namespace structureimport

struct kClassVimoImporter::StructureWrites
{
    // The next place in the import's order: every row and every failure met while gathering
    // takes one, so that the first refusal is the one the import met first.
    int Place = 0;
    // Where gathering stopped with its own message; none while it has not.
    int GatherFailure = std::numeric_limits<int>::max();
    structureimport::PendingRows Groups;
    structureimport::PendingRows Models;
    structureimport::PendingRows Objects;
    structureimport::PendingRows Occurrences;
    // By the key of the project's or group's id, as the database compares ids: each scope's
    // statement read the names of every place the database finds equal to it.
    std::map<QString, structureimport::TakenNames> GroupNames;
    std::map<QString, structureimport::TakenNames> ModelNames;
    std::map<QString, structureimport::TakenNames> ObjectNames;

    void add(structureimport::PendingRows& pRows, int pPlace, int pMessage, const QString& pName)
    {
        pRows.Steps.push_back({pPlace, pMessage, pName});
    }
};

bool kClassVimoImporter::cImportStructure(bool pNormalizeNames, bool pAddIdentifier)
{
    AddIdentifier = pAddIdentifier;
    ImportedGroups = ImportedModels = ImportedObjects = ImportedOccurrences = ImportedSublevels = ImportedConnectors = 0;
    WritersBusy = false;
    if (!ReadyToImport) {
        kfgMessageError(ImporterTexts[4]);
        return false;
    }
    // Inside the caller's transaction nothing is final yet: the caller shows the messages once
    // its own transaction has ended (cShowPendingMessages).
    AdoConnection* connection = Query ? Query->Connection() : nullptr;
    const bool callerTransaction = connection && connection->InTransaction();
    // The workbook's rows are the import's input: a run the server took as a deadlock's victim
    // runs again from them (each failed run gives them back as they were read). Its own
    // transaction only: inside the caller's, the caller runs the whole again.
    QString ended;
    QString refused;
    AdoWholeRun whole(connection);
    bool imported = false;
    try {
        imported = whole.cRun([&] { return FImportStructureRun(pNormalizeNames, pAddIdentifier, ended, refused); });
    } catch (...) {
        imported = false;
    }
    if (!imported) {
        // In place of the row's message, what really stopped the import: another user's work it
        // waited for, the user's Cancelar in its wait, the repository's refusal, or the
        // repository's own end of the transaction.
        if (!whole.cWritersBusy().isEmpty()) {
            WritersBusy = true;
            ImportFailure = whole.cWritersBusy();
        } else if (kfgCommandGivenUp() || !refused.isEmpty()) {
            WritersBusy = true;
            // The rows' messages are guesses from statements the give-up or the refusal failed.
            ImportNotices.clear();
            ImportFailure = QStringLiteral(" PROYECTO NO IMPORTADO \r\n \r\n Nada fue grabado: ")
                            + (refused.isEmpty() ? kfgCommandStopReason() : refused)
                            + QStringLiteral(". \r\n \r\n Puede importar el libro de nuevo. ");
        } else if (!ended.isEmpty()) {
            ImportFailure = QStringLiteral(" PROYECTO NO IMPORTADO \r\n \r\n El repositorio no aceptó la importación: ") + ended
                            + QStringLiteral(". \r\n \r\n Nada fue grabado; puede importar el libro de nuevo. ");
        }
        if (!callerTransaction)
            cShowPendingMessages();
        return false;
    }
    // Shown after the commit, so that no box holds the transaction open.
    ImportFailure.clear();
    if (!callerTransaction)
        cShowPendingMessages();
    FShowImportResult();
    return true;
}

bool kClassVimoImporter::FImportStructureRun(bool pNormalizeNames, bool pAddIdentifier, QString& pEnded,
                                             QString& pRefused)
{
    pRefused.clear();
    ImportedGroups = ImportedModels = ImportedObjects = ImportedOccurrences = ImportedSublevels = ImportedConnectors = 0;
    ImportFailure.clear();
    ImportNotices.clear();
    CreatedGroups.clear();
    ProjectAccess.FReset();
    pEnded.clear();
    // A failed import gives the rows back as they were read, so that nothing refers to rows the
    // rollback removed and the options are not applied twice by a retry.
    const kExcelProjectRow projectRow = ProjectRow;
    const std::vector<kExcelGroupRow> groups = GroupTable;
    const std::vector<kExcelModelRow> models = ModelTable;
    const std::vector<kExcelObjectRow> objects = ObjectTable;
    bool imported = false;
    try {
        if (Query && Query->Connection()) {
            for (kClassVimoShared* access : FAccessMembers())
                access->StatementFailed = false;
            // The whole project or nothing: half a project is worse than none, since the user would
            // import the workbook again beside it.
            AdoTransaction transaction(*Query->Connection());
            // Until the caller's transaction ends: another user's new project takes a name ours
            // must not repeat, so it waits until ours has committed.
            Query->Connection()->cSerialiseWriters(kfgNewProjectWriters, QStringLiteral("dbDatabase"),
                                                   AdoConnection::WriterWork::ImportingWorkbook);
            imported = FImportSteps(pNormalizeNames, pAddIdentifier);
            // Steps that go on after a refused statement find out here when the repository had
            // ended the transaction: what they wrote after it is not in it.
            if (!Query->Connection()->cTransactionStands()) {
                pEnded = kfgAdoUserReason(Query->Connection()->cTransactionEnd());
                imported = false;
            }
            if (imported)
                transaction.cCommit();
        } else {
            FImportFailed(6, ProjectRow.Name);
        }
    } catch (const AdoError& error) {
        if (error.transactionEnded())
            pEnded = kfgAdoUserReason(error);
        // Refused before a row was written (the file another program holds, the wait given up):
        // that is why, not a row.
        else if (error.fileBusy() || kfgCommandGivenUp(error))
            pRefused = kfgCommandStopReason(error);
        imported = false;
    } catch (...) {
        imported = false;
    }
    if (!imported) {
        ProjectRow = projectRow;
        GroupTable = groups;
        ModelTable = models;
        ObjectTable = objects;
        ImportedGroups = ImportedModels = ImportedObjects = ImportedOccurrences = ImportedSublevels = 0;
        ImportedDatabaseID = structureimport::kNothing;
        CreatedGroups.clear();
        ProjectAccess.FReset();
        // Shown once the repository is back as it was, not while the transaction waits on the box.
        ImportNotices.clear();
    }
    return imported;
}

void kClassVimoImporter::cShowPendingMessages()
{
    const QStringList notices = ImportNotices;
    const QString failure = ImportFailure;
    ImportNotices.clear();
    ImportFailure.clear();
    for (const QString& notice : notices)
        kfgMessageError(notice);
    if (!failure.isEmpty())
        kfgMessageError(failure);
}

bool kClassVimoImporter::cAddExplorerNodes()
{
    if (ImportedDatabaseID.size() <= 1 || ProjectAccess.RecordID != ImportedDatabaseID || ProjectAccess.TreeNode)
        return false;
    if (!ProjectAccess.cTreeNodeAdd())
        return false;
    for (const auto& [groupID, name] : CreatedGroups) {
        GroupAccess.RecordID = groupID;
        GroupAccess.Name = name;
        GroupAccess.DatabaseID = ImportedDatabaseID;
        GroupAccess.ParentNode = ProjectAccess.TreeNode;
        GroupAccess.cTreeNodeAdd();
    }
    CreatedGroups.clear();
    return true;
}

bool kClassVimoImporter::FImportSteps(bool pNormalizeNames, bool pAddIdentifier)
{
    if (pNormalizeNames)
        FNormalizeNames(5, 5, 5, 5, 5);
    if (pAddIdentifier)
        FAddIdentifiers();
    if (!FImportProject())
        return false;
    StructureWrites writes;
    const bool gathered = [&] {
        if (!FImportGroups(writes) || !FImportModels(writes))
            return false;
        FPrepareObjects();
        if (!FImportObjects(1, writes))
            return false;
        for (int level = 2; level <= 5; ++level) {
            if (FLinkLevel(level) == 0)
                break;
            if (!FImportObjects(level, writes))
                return false;
        }
        return true;
    }();
    // Written even after a failure while gathering: a row before it that the database refuses
    // is the failure the user is told of.
    const bool written = FWriteGathered(writes);
    return gathered && written;
}

bool kClassVimoImporter::FWriteGathered(StructureWrites& pWrites)
{
    const structureimport::PendingRows::Step* first = nullptr;
    try {
        for (structureimport::PendingRows* pending :
             {&pWrites.Groups, &pWrites.Models, &pWrites.Objects, &pWrites.Occurrences}) {
            const int refused = pending->Rows.cWrite(Query);
            if (refused < 0)
                continue;
            const structureimport::PendingRows::Step& step = pending->Steps[size_t(refused)];
            if (!first || step.Place < first->Place)
                first = &step;
        }
    } catch (const AdoError& error) {
        // The repository ended the transaction: the import ends whole, for that reason.
        if (error.transactionEnded())
            throw;
        return false;
    } catch (...) {
        return false;
    }
    if (!first || first->Place > pWrites.GatherFailure)
        return true;
    FImportFailed(first->Message, first->Name);
    return false;
}

QString kClassVimoImporter::FCompareKey(const QString& pId) const
{
    return Query && Query->Connection() ? Query->Connection()->Collation().cKey(pId) : pId;
}

bool kClassVimoImporter::FReadNameKeys(const QString& pSql, const kSqlParams& pParams,
                                       std::map<int, QSet<QString>>& pKeys)
{
    try {
        if (!Query || !kfgQueryOpen(Query, pSql, pParams))
            return false;
        for (Query->First(); !Query->Eof(); Query->Next())
            pKeys[Query->FieldCount() > 1 ? FField(1).toInt() : 0].insert(kfgGetTextKey(FField(0)));
        return true;
    } catch (...) {
        return false;
    }
}

void kClassVimoImporter::FImportFailed(int pMessage, const QString& pName)
{
    ImportFailure = ImporterMessages[pMessage] + QStringLiteral(" ") + pName + QStringLiteral(".");
}

bool kClassVimoImporter::FNormalizeNames(int pProjectMode, int pGroupMode, int pModelMode, int pObjectMode,
                                         int pSublevelObjectMode)
{
    try {
        ProjectRow.Name = FChangeCase(ProjectRow.Name, pProjectMode);
        for (int i = 0; i < structureimport::rowsInUse(GroupCount, GroupTable); ++i) {
            kExcelGroupRow& row = GroupTable[size_t(i)];
            row.Name = FChangeCase(row.Name, pGroupMode);
            row.ProjectName = FChangeCase(row.ProjectName, pProjectMode);
        }
        for (int i = 0; i < structureimport::rowsInUse(ModelCount, ModelTable); ++i) {
            kExcelModelRow& row = ModelTable[size_t(i)];
            row.Name = FChangeCase(row.Name, pModelMode);
            row.GroupName = FChangeCase(row.GroupName, pGroupMode);
        }
        for (int i = 0; i < structureimport::rowsInUse(ObjectCount, ObjectTable); ++i) {
            kExcelObjectRow& row = ObjectTable[size_t(i)];
            row.Name = FChangeCase(row.Name, row.Level == 1 ? pObjectMode : pSublevelObjectMode);
            if (!row.ModelName.isEmpty())
                row.ModelName = FChangeCase(row.ModelName, pModelMode);
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool kClassVimoImporter::FAddIdentifiers()
{
    for (int i = 0; i < structureimport::rowsInUse(ObjectCount, ObjectTable); ++i) {
        kExcelObjectRow& row = ObjectTable[size_t(i)];
        if (!row.Identifier.isEmpty())
            row.Name = row.Identifier + QStringLiteral(". ") + row.Name;
    }
    return true;
}

bool kClassVimoImporter::FCreateProject(const QString& pName, const QString& pDescription)
{
    if (!ProjectAccess.cCreate(pName, pDescription))
        return false;
    ImportedDatabaseID = ProjectAccess.RecordID;
    return true;
}

bool kClassVimoImporter::FImportProject()
{
    if (ProjectCount == 0)
        return true;
    try {
        if (FCreateProject(ProjectRow.Name, QString())) {
            ProjectRow.DatabaseID = ProjectAccess.RecordID;
            ProjectRow.RepositoryGroupID = ProjectAccess.RepositoryGroupID;
            return true;
        }
    } catch (...) {
    }
    FImportFailed(6, ProjectRow.Name);
    return false;
}

bool kClassVimoImporter::FImportGroups(StructureWrites& pWrites)
{
    if (GroupCount == 0)
        return true;
    try {
        for (int i = 0; i < structureimport::rowsInUse(GroupCount, GroupTable); ++i) {
            kExcelGroupRow& row = GroupTable[size_t(i)];
            row.DatabaseID = structureimport::kNothing;
            if (ProjectCount > 0 && ProjectRow.Name == row.ProjectName) {
                row.DatabaseID = ProjectRow.DatabaseID;
                row.RepositoryGroupID = ProjectRow.RepositoryGroupID;
            }
        }
        for (int i = 0; i < structureimport::rowsInUse(GroupCount, GroupTable); ++i) {
            kExcelGroupRow& row = GroupTable[size_t(i)];
            const int place = pWrites.Place++;
            if (row.DatabaseID.size() <= 1) {
                pWrites.GatherFailure = place;
                FImportFailed(8, row.Name);
                return false;
            }
            GroupAccess.DatabaseID = row.DatabaseID;
            if (GroupAccess.DatabaseID == QLatin1String("0")) {
                pWrites.GatherFailure = place;
                FImportFailed(7, row.Name);
                return false;
            }
            structureimport::TakenNames& taken = pWrites.GroupNames[FCompareKey(row.DatabaseID)];
            if (!std::exchange(taken.Read, true))
                taken.Failed = !FReadNameKeys(QStringLiteral("SELECT Name FROM dbGroup WHERE DatabaseID = :DatabaseID"),
                                              {{QStringLiteral("DatabaseID"), row.DatabaseID}}, taken.Keys);
            GroupAccess.FNewRecord(row.Name, QString());
            if (!taken.Failed)
                GroupAccess.Name = FUniqueNameAmong(taken.Keys[0], GroupAccess.Name);
            taken.Keys[0].insert(kfgGetTextKey(GroupAccess.Name));
            pWrites.Groups.Rows.cAddGroup(GroupAccess.RecordID, GroupAccess.Name, GroupAccess.DatabaseID,
                                          GroupAccess.Description, GroupAccess.UserName, GroupAccess.MachineName);
            pWrites.add(pWrites.Groups, place, 7, row.Name);
            // Its explorer node comes once the import is kept, under the name it was stored with.
            CreatedGroups.emplace_back(GroupAccess.RecordID, GroupAccess.Name);
            row.GroupID = GroupAccess.RecordID;
            ++ImportedGroups;
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool kClassVimoImporter::FImportModels(StructureWrites& pWrites)
{
    if (ModelCount == 0)
        return true;
    try {
        for (int i = 0; i < structureimport::rowsInUse(ModelCount, ModelTable); ++i) {
            kExcelModelRow& row = ModelTable[size_t(i)];
            row.DatabaseID = structureimport::kNothing;
            row.GroupID = structureimport::kNothing;
            for (int g = 0; g < structureimport::rowsInUse(GroupCount, GroupTable); ++g) {
                const kExcelGroupRow& group = GroupTable[size_t(g)];
                if (group.Name == row.GroupName) {
                    row.DatabaseID = group.DatabaseID;
                    row.RepositoryGroupID = group.RepositoryGroupID;
                    row.GroupID = group.GroupID;
                    break;
                }
            }
        }
        for (int i = 0; i < structureimport::rowsInUse(ModelCount, ModelTable); ++i) {
            kExcelModelRow& row = ModelTable[size_t(i)];
            const int place = pWrites.Place++;
            if (row.DatabaseID.size() <= 1) {
                pWrites.GatherFailure = place;
                FImportFailed(10, row.Name);
                return false;
            }
            if (row.Name.isEmpty() || row.DatabaseID.isEmpty() || row.GroupID.isEmpty()) {
                pWrites.GatherFailure = place;
                FImportFailed(9, row.Name);
                return false;
            }
            ModelAccess.FNewRecord(row.Name, QString(), row.ModelType, row.ModelLevel, row.DatabaseID, row.GroupID,
                                   row.ModelIDParent);
            // The project's models of the type, those written before and those of this import.
            structureimport::TakenNames& taken = pWrites.ModelNames[FCompareKey(row.DatabaseID)];
            if (row.ModelLevel <= 1) {
                if (!std::exchange(taken.Read, true))
                    taken.Failed = !FReadNameKeys(
                        QStringLiteral("SELECT Name, ModelType FROM dbModel WHERE GroupID IN (SELECT GroupID FROM dbGroup "
                                       "WHERE DatabaseID = :DatabaseID)"),
                        {{QStringLiteral("DatabaseID"), row.DatabaseID}}, taken.Keys);
                if (!taken.Failed)
                    ModelAccess.Name = FUniqueNameAmong(taken.Keys[ModelAccess.ModelType], ModelAccess.Name);
            }
            taken.Keys[ModelAccess.ModelType].insert(kfgGetTextKey(ModelAccess.Name));
            pWrites.Models.Rows.cAddModel(ModelAccess.RecordID, ModelAccess.GroupID, ModelAccess.ModelIDParent,
                                          ModelAccess.Name, ModelAccess.ModelType, ModelAccess.ModelLevel,
                                          ModelAccess.Description, ModelAccess.UserName, ModelAccess.MachineName);
            pWrites.add(pWrites.Models, place, 9, row.Name);
            row.ModelID = ModelAccess.RecordID;
            ++ImportedModels;
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool kClassVimoImporter::FImportObjects(int pLevel, StructureWrites& pWrites)
{
    const kClassMethodology* methodology = FMethodology();
    QString currentModel;
    int x = structureimport::kFirstPosition;
    int y = structureimport::kFirstPosition;
    int w = 0, h = 0, lane = 0, color = 0, border = 0, laneHead = 0;
    try {
        for (int k = 0; k < structureimport::rowsInUse(ObjectCount, ObjectTable); ++k) {
            kExcelObjectRow& row = ObjectTable[size_t(k)];
            if (row.Level != pLevel)
                continue;
            // A rerun must not hand this row's children a model of the earlier run.
            row.SublevelModelID = structureimport::kNothing;
            // A row whose model the Project sheet left out has no repository: it is reported and
            // left out, and the rest of the project is still imported.
            if (row.RepositoryGroupID.size() <= 1) {
                ImportNotices << ImporterMessages[12] + QStringLiteral(" ") + row.Name + QStringLiteral(".");
                continue;
            }
            const int objectPlace = pWrites.Place++;
            ObjectAccess.GroupID = row.RepositoryGroupID;
            if (ObjectAccess.GroupID == QLatin1String("0")) {
                row.ObjectID = structureimport::kNothing;
                pWrites.GatherFailure = objectPlace;
                FImportFailed(11, row.Name);
                return false;
            }
            ObjectAccess.FNewRecord(row.Name, row.Description, row.Identifier, 0, row.ObjectType, 0, 0, AddIdentifier);
            // The group's objects of the type, those written before and those of this import.
            structureimport::TakenNames& taken = pWrites.ObjectNames[FCompareKey(ObjectAccess.GroupID)];
            if (kClassVimoObject::FNameMustBeUnique(ObjectAccess.ObjectType)) {
                if (!std::exchange(taken.Read, true))
                    taken.Failed = !FReadNameKeys(
                        QStringLiteral("SELECT Name, ObjectType FROM dbObject WHERE GroupID = :GroupID"),
                        {{QStringLiteral("GroupID"), ObjectAccess.GroupID}}, taken.Keys);
                if (!taken.Failed)
                    ObjectAccess.Name = FUniqueNameAmong(taken.Keys[ObjectAccess.ObjectType], ObjectAccess.Name);
            }
            taken.Keys[ObjectAccess.ObjectType].insert(kfgGetTextKey(ObjectAccess.Name));
            ++ImportedObjects;
            row.ObjectID = ObjectAccess.RecordID;
            // The object's row is gathered once its sub-level model is known, which it names.
            QString childModelID;
            const auto gatherObject = [&] {
                pWrites.Objects.Rows.cAddObjectWithStatus(
                    ObjectAccess.RecordID, ObjectAccess.GroupID, ObjectAccess.Name, ObjectAccess.Description,
                    ObjectAccess.Identifier, ObjectAccess.Status, ObjectAccess.ObjectType, ObjectAccess.Subtype,
                    ObjectAccess.NamePosition, ObjectAccess.UserName, ObjectAccess.MachineName, childModelID);
                pWrites.add(pWrites.Objects, objectPlace, 11, row.Name);
            };
            // What the methodology refuses is left out without a word, as in the model editor.
            if (!methodology || !methodology->cModObjAllowed(row.ModelType, row.ObjectOccType)) {
                gatherObject();
                continue;
            }
            if (row.ModelID != currentModel) {
                x = structureimport::kFirstPosition;
                y = structureimport::kFirstPosition;
                currentModel = row.ModelID;
            } else if (x >= structureimport::kLineEnd) {
                y = y + h + structureimport::kGap;
                x = structureimport::kFirstPosition;
            }
            FDefaultOccFormat(row.ObjectOccType, w, h, lane, color, border, laneHead);
            // A row whose parent has no sub-level model has no model to stand in.
            if (row.ModelID.size() < 3 || row.ObjectID.size() < 3) {
                gatherObject();
                continue;
            }
            ObjOccAccess.FNewRecord(row.ModelID, row.ObjectID, row.ObjectOccType, x, y, w, h, lane, color, laneHead, border,
                                    k, 0);
            pWrites.Occurrences.Rows.cAddObjOcc(ObjOccAccess.ObjectOccID, ObjOccAccess.ObjectOccType, ObjOccAccess.ObjectID,
                                                ObjOccAccess.ModelID, ObjOccAccess.PositionX, ObjOccAccess.PositionY,
                                                ObjOccAccess.SizeX, ObjOccAccess.SizeY, ObjOccAccess.SizeLane,
                                                ObjOccAccess.Color, ObjOccAccess.ColorLaneHead, ObjOccAccess.BorderColor,
                                                ObjOccAccess.UserName, ObjOccAccess.MachineName, ObjOccAccess.ZOrder,
                                                ObjOccAccess.FlagHideName);
            pWrites.add(pWrites.Occurrences, pWrites.Place++, 11, row.Name);
            ++ImportedOccurrences;
            x = x + w + structureimport::kGap;
            if (row.SublevelModelType == 0 ||
                !methodology->cModObjSublevelAllowed(row.ModelType, row.ObjectType, row.SublevelModelType)) {
                gatherObject();
                continue;
            }
            // The sub-level model, named after the object as stored, one level down in the group.
            childModelID = QStringLiteral("M") + kfgNewGUID();
            pWrites.Models.Rows.cAddModel(childModelID, row.GroupID, row.ModelID, FCleanText(ObjectAccess.Name),
                                          row.SublevelModelType, pLevel + 1, QString(), ObjectAccess.UserName,
                                          ObjectAccess.MachineName);
            pWrites.add(pWrites.Models, pWrites.Place++, 13, row.Name);
            gatherObject();
            row.SublevelModelID = childModelID;
            ++ImportedSublevels;
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool kClassVimoImporter::FPrepareObjects()
{
    QString repositoryGroupID = structureimport::kNothing;
    QString groupID = structureimport::kNothing;
    QString modelID = structureimport::kNothing;
    int modelType = 0;
    for (int i = 0; i < structureimport::rowsInUse(ObjectCount, ObjectTable); ++i) {
        kExcelObjectRow& row = ObjectTable[size_t(i)];
        if (row.Level == 1 && !row.ModelName.isEmpty() && ModelCount > 0) {
            for (int m = 0; m < structureimport::rowsInUse(ModelCount, ModelTable); ++m) {
                const kExcelModelRow& model = ModelTable[size_t(m)];
                if (model.Name == row.ModelName) {
                    repositoryGroupID = model.RepositoryGroupID;
                    groupID = model.GroupID;
                    modelID = model.ModelID;
                    modelType = model.ModelType;
                    break;
                }
            }
        }
        row.RepositoryGroupID = repositoryGroupID;
        row.GroupID = groupID;
        row.ModelID = modelID;
        row.ModelType = modelType;
        if (row.ObjectType == 0)
            FDefaultObjectType(modelType, row.ObjectType, row.ObjectOccType);
    }
    return true;
}

bool kClassVimoImporter::FDefaultObjectType(int pModelType, int& pObjectType, int& pObjectOccType)
{
    // Model type, object type, occurrence type.
    static constexpr int defaults[][3] = {
        {10, 10, 5},     {231, 10, 5},    {232, 10, 5},    {238, 10, 5},    {20, 11, 11},    {30, 11, 11},
        {233, 11, 11},   {234, 11, 11},   {21, 190, 190},  {150, 190, 190}, {235, 190, 190}, {236, 190, 190},
        {237, 190, 190}, {40, 20, 20},    {239, 20, 20},   {41, 28, 28},    {42, 28, 28},    {50, 30, 30},
        {240, 30, 30},   {60, 59, 59},    {70, 40, 40},    {80, 61, 61},    {81, 61, 61},    {90, 12, 12},
        {100, 111, 111}, {110, 71, 71},   {111, 100, 100}, {112, 121, 121}, {120, 201, 201}, {160, 46, 46},
        {170, 47, 47},
    };
    for (const auto& entry : defaults)
        if (entry[0] == pModelType) {
            pObjectType = entry[1];
            pObjectOccType = entry[2];
            return true;
        }
    return false;
}

int kClassVimoImporter::FLinkLevel(int pLevel)
{
    if (pLevel == 1)
        return 1;
    if (pLevel > 5 || ObjectCount == 0)
        return 0;
    QString parentModelID = structureimport::kNothing;
    int parentModelType = 0;
    int placed = 0;
    for (int i = 0; i < structureimport::rowsInUse(ObjectCount, ObjectTable); ++i) {
        kExcelObjectRow& row = ObjectTable[size_t(i)];
        if (row.Level == pLevel - 1) {
            parentModelID = row.SublevelModelID;
            parentModelType = row.SublevelModelType;
        } else if (row.Level == pLevel) {
            row.ModelID = parentModelID;
            row.ModelType = parentModelType;
            ++placed;
        }
    }
    return placed;
}
