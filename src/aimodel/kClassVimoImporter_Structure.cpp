// The structure import of a read workbook: a new project with its objects-repository group, the
// groups, the level-one models and the objects level by level, with their occurrences and the
// sub-level models the rows ask for. Also the preparation of the object rows for it.

#include "aimodel/kClassVimoImporter.h"

#include "methodology/kClassMethodology.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "util/kfgMessages.h"

#include <algorithm>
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

}  // namespace structureimport

bool kClassVimoImporter::cImportStructure(bool pNormalizeNames, bool pAddIdentifier)
{
    AddIdentifier = pAddIdentifier;
    ImportedGroups = ImportedModels = ImportedObjects = ImportedOccurrences = ImportedSublevels = ImportedConnectors = 0;
    if (!ReadyToImport) {
        kfgMessageError(ImporterTexts[4]);
        return false;
    }
    ImportFailure.clear();
    ImportNotices.clear();
    CreatedGroups.clear();
    ProjectAccess.FReset();
    // A failed import gives the rows back as they were read, so that nothing refers to rows the
    // rollback removed and the options are not applied twice by a retry.
    const kExcelProjectRow projectRow = ProjectRow;
    const std::vector<kExcelGroupRow> groups = GroupTable;
    const std::vector<kExcelModelRow> models = ModelTable;
    const std::vector<kExcelObjectRow> objects = ObjectTable;
    bool imported = false;
    // Inside the caller's transaction nothing is final yet: the caller shows the messages once
    // its own transaction has ended (cShowPendingMessages).
    const bool callerTransaction = Query && Query->Connection() && Query->Connection()->InTransaction();
    try {
        if (Query && Query->Connection()) {
            for (kClassVimoShared* access : FAccessMembers())
                access->StatementFailed = false;
            // The whole project or nothing: half a project is worse than none, since the user would
            // import the workbook again beside it.
            AdoTransaction transaction(*Query->Connection());
            imported = FImportSteps(pNormalizeNames, pAddIdentifier);
            if (imported)
                transaction.cCommit();
        } else {
            FImportFailed(6, ProjectRow.Name);
        }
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
    if (!FImportProject() || !FImportGroups() || !FImportModels())
        return false;
    FPrepareObjects();
    if (!FImportObjects(1))
        return false;
    for (int level = 2; level <= 5; ++level) {
        if (FLinkLevel(level) == 0)
            break;
        if (!FImportObjects(level))
            return false;
    }
    return true;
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

bool kClassVimoImporter::FCreateGroup(const QString& pName, const QString& pDescription, const QString& pDatabaseID)
{
    GroupAccess.DatabaseID = pDatabaseID;
    if (!GroupAccess.cCreate(pName, pDescription))
        return false;
    // Its explorer node comes once the import is kept, under the name it was stored with.
    CreatedGroups.emplace_back(GroupAccess.RecordID, GroupAccess.Name);
    return true;
}

bool kClassVimoImporter::FCreateModel(const QString& pName, const QString& pDescription, int pModelType, int pModelLevel,
                                      const QString& pDatabaseID, const QString& pGroupID, const QString& pModelIDParent)
{
    return ModelAccess.cCreate(pName, pDescription, pModelType, pModelLevel, pDatabaseID, pGroupID, pModelIDParent);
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

bool kClassVimoImporter::FImportGroups()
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
            if (row.DatabaseID.size() <= 1) {
                FImportFailed(8, row.Name);
                return false;
            }
            if (!FCreateGroup(row.Name, QString(), row.DatabaseID)) {
                FImportFailed(7, row.Name);
                return false;
            }
            row.GroupID = GroupAccess.RecordID;
            ++ImportedGroups;
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool kClassVimoImporter::FImportModels()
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
            if (row.DatabaseID.size() <= 1) {
                FImportFailed(10, row.Name);
                return false;
            }
            if (!FCreateModel(row.Name, QString(), row.ModelType, row.ModelLevel, row.DatabaseID, row.GroupID,
                              row.ModelIDParent)) {
                FImportFailed(9, row.Name);
                return false;
            }
            row.ModelID = ModelAccess.RecordID;
            ++ImportedModels;
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool kClassVimoImporter::FImportObjects(int pLevel)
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
            if (!FCreateObject(row.Name, row.Description, row.Identifier, 0, row.ObjectType, 0, 0, row.RepositoryGroupID)) {
                row.ObjectID = structureimport::kNothing;
                FImportFailed(11, row.Name);
                return false;
            }
            row.ObjectID = ObjectAccess.RecordID;
            // What the methodology refuses is left out without a word, as in the model editor.
            if (!methodology || !methodology->cModObjAllowed(row.ModelType, row.ObjectOccType))
                continue;
            if (row.ModelID != currentModel) {
                x = structureimport::kFirstPosition;
                y = structureimport::kFirstPosition;
                currentModel = row.ModelID;
            } else if (x >= structureimport::kLineEnd) {
                y = y + h + structureimport::kGap;
                x = structureimport::kFirstPosition;
            }
            FDefaultOccFormat(row.ObjectOccType, w, h, lane, color, border, laneHead);
            ObjOccAccess.StatementFailed = false;
            if (!FCreateOccurrence(row.ModelID, row.ObjectID, row.ObjectOccType, x, y, w, h, lane, color, laneHead, border, k,
                                   0)) {
                // A row whose parent has no sub-level model has no model to stand in.
                if (!ObjOccAccess.StatementFailed)
                    continue;
                FImportFailed(11, row.Name);
                return false;
            }
            x = x + w + structureimport::kGap;
            if (row.SublevelModelType == 0)
                continue;
            if (!methodology->cModObjSublevelAllowed(row.ModelType, row.ObjectType, row.SublevelModelType))
                continue;
            QString modelID;
            if (!ObjectAccess.cAssignModel(row.ObjectID, true, false, row.GroupID, row.ModelID, row.SublevelModelType,
                                           pLevel + 1, modelID)) {
                FImportFailed(13, row.Name);
                return false;
            }
            row.SublevelModelID = modelID;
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
