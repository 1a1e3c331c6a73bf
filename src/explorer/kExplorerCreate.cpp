// Creating projects from the explorer: empty, or written whole from a filled template.

#include "core/kClassMainServices.h"
#include "explorer/FormTemplateDimensions.h"
#include "explorer/FormTemplateGroups.h"
#include "explorer/kClassExplorerCommands.h"
#include "explorer/kClassExplorerServices.h"
#include "explorer/kfgExplorerImages.h"
#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "platform/AdoWholeRun.h"
#include "repository/kRecordsShared.h"
#include "repository/kfgBatch.h"
#include "repository/kfgRecords.h"
#include "templates/kClassProjTemplate.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"
#include "util/kfgSplit.h"
#include "util/kfgText.h"

#include <QApplication>
#include <QHash>
#include <QSet>
#include <QTreeWidget>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

// Carries a failed step out of the transaction block in FProjectCreate. Throwing skips the commit,
// and the catch beside it logs the text, so the word passed in ("project", "contents", "rights")
// is what tells a maintainer which step stopped.
struct CreateFailure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

const QString kCreateFailed = QStringLiteral(
    "System could not create a project. \r\n \r\n \r\n Please check if your user has \r\n \r\n privileges to write into"
    " VIMO's installation directory. \r\n");

// "<prefix>{GUID}", or "0" when no GUID could be made.
QString createNewId(const QChar pPrefix)
{
    const QString guid = kfgNewGUID();
    return guid == QStringLiteral("0") ? guid : QString(pPrefix) + guid;
}

// The rows of one table a template makes, in the order it makes them, written a batch at a time:
// the largest template is some three thousand rows, and on a server each statement is a round
// trip. Each row has the columns and values the record function of its table writes
// (kfgInsertGroup, kfgInsertModel, kfgInsertObject, kfgInsertObjOcc, kfgCreateObjOcc), so the rows
// stored are the same as when they went one by one.
class TemplateTableRows
{
public:
    // Holds one table's rows until write() is called; adding a row touches no database. The caller
    // decides the order in which the tables are written, which matters because rows refer to IDs
    // in other tables.
    explicit TemplateTableRows(const QString& pTable) : mTable(pTable) {}

    void add(const QList<krecords::Column>& pRow)
    {
        // The first row fixes the column list for the whole table. NullInteger counts as an
        // integer column here, so a row with a colour and a row without one can share the same
        // definition.
        if (mColumns.isEmpty()) {
            for (const krecords::Column& column : pRow)
                mColumns.append({column.Name, column.Type == krecords::Column::Timestamp ? ftTimeStamp
                                              : column.Type == krecords::Column::Integer
                                                      || column.Type == krecords::Column::NullInteger
                                                  ? ftInteger
                                                  : ftString});
        }
        QVariantList values;
        values.reserve(pRow.size());
        for (int c = 0; c < pRow.size(); ++c) {
            const krecords::Column& column = pRow[c];
            // Values are bound by position, so a row whose columns came in another order would put
            // values under the wrong names. The exception is caught in FProjectCreate and ends the
            // creation instead.
            if (c >= mColumns.size() || mColumns[c].Name != column.Name)
                throw std::logic_error("template rows of one table with other columns");
            values.append(value(column));
        }
        mRows.append(values);
    }

    // False when the server wrote fewer rows than were given; raises when a statement fails.
    bool write(AdoQuery* pQuery) const
    {
        // A table with no rows counts as written and sends no statement, for example when no group
        // of the template is selected. Otherwise the count the batch reports must equal the number
        // of rows held.
        return mRows.isEmpty() || kfgBatchInsert(pQuery, mTable, mColumns, mRows) == mRows.size();
    }

private:
    // As the record functions bind: a blank text as NULL, any other text as it is.
    static QVariant value(const krecords::Column& pColumn)
    {
        switch (pColumn.Type) {
        case krecords::Column::Text: {
            const QString text = pColumn.Value.toString();
            // Blank means that each character has code 32 or lower, so spaces, tabs and line
            // breaks count, and so does an empty text, for which all_of is true. A text such as "
            // a " keeps its spaces.
            const bool blank = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 32; });
            return blank ? QVariant() : QVariant(text);
        }
        case krecords::Column::Integer:
            return pColumn.Value.toInt();
        case krecords::Column::Timestamp:
            return pColumn.Value.toDouble();
        // NullInteger arrives here and is bound as NULL, whatever value the column carries.
        default:
            return QVariant();
        }
    }

    QString mTable;
    // Filled from the first row added and compared with the rows after it.
    QList<kfgBatchColumn> mColumns;
    QList<QVariantList> mRows;
};

// The unique-name rule of kfgGetUniqueName over names held here: a template writes into a project
// made in the same transaction, so every name the rule would read back is one this writer added.
class TemplateNames
{
public:
    // Stores the comparison key of the name, not the name itself; unique() builds its keys in the
    // same way, so both must keep using the same function. Taking a name twice changes nothing.
    void take(const QString& pName) { mKeys.insert(kfgGetTextKey(pName)); }
    // Tries the name as given first, then numbers it from its base. With "Sales" taken, "Sales"
    // becomes "Sales #01"; with "Sales" and "Sales #01" taken, asking for "Sales #01" goes back to
    // the base "Sales" and ends at "Sales #02". The number is padded to two digits and simply
    // grows longer from 100. The result is not recorded here: the caller must take() it before
    // asking for the next name.
    QString unique(const QString& pName) const
    {
        QString result = pName;
        const QString base = kfgTextBeforeSepOrAll(pName, QStringLiteral(" #"));
        for (int counter = 1; mKeys.contains(kfgGetTextKey(result)); ++counter)
            result = base + QStringLiteral(" #") + QStringLiteral("%1").arg(counter, 2, 10, QLatin1Char('0'));
        return result;
    }

private:
    // Keys made by kfgGetTextKey; names that share a key count as duplicates.
    QSet<QString> mKeys;
};

}  // namespace

// Returns the new project's ID, or "0" on failure. pName goes in as the name wanted and comes out
// as the name stored. Nothing is undone here when a later step fails, so the call belongs inside
// the caller's transaction, as in FProjectCreate.
QString kClassExplorerCommands::FProjectInsert(AdoQuery* pQuery, QString& pName, const QString& pDescription)
{
    const QString id = createNewId(QLatin1Char('D'));
    if (id == QStringLiteral("0") || !Services)
        return QStringLiteral("0");
    // The name is settled before the insert, against the names of all other projects. Another
    // writer adding a project between this query and the insert could take the same name, which is
    // why FProjectCreate queues the writers first.
    pName = kfgGetUniqueName(pQuery, QStringLiteral("SELECT Name FROM dbDatabase WHERE DatabaseID <> :DatabaseID"), pName,
                             {{QStringLiteral("DatabaseID"), id}});
    if (!kfgInsertDatabase(pQuery, id, pName, pDescription, Services->UserName, Services->MachineName))
        return QStringLiteral("0");
    // Reads back the repository of the project just inserted. Objects are stored under that ID, so
    // a project for which none is found is reported as failed.
    QString repository;
    if (!kfgGetRepositoryID(pQuery, id, repository) || repository == QStringLiteral("0"))
        return QStringLiteral("0");
    return id;
}

// Adds one group and returns its ID or "0". Names need to be unique within the project alone, so
// two projects may each have a group "Sales". pName is changed to the stored name, and the caller
// has to pass a variable it can let go of.
QString kClassExplorerCommands::FGroupInsert(AdoQuery* pQuery, const QString& pDatabaseID, QString& pName,
                                             const QString& pDescription)
{
    const QString id = createNewId(QLatin1Char('G'));
    if (id == QStringLiteral("0") || !Services)
        return QStringLiteral("0");
    pName = kfgGetUniqueName(pQuery, QStringLiteral("SELECT Name FROM dbGroup WHERE DatabaseID = :DatabaseID"), pName,
                             {{QStringLiteral("DatabaseID"), pDatabaseID}});
    if (!kfgInsertGroup(pQuery, id, pName, pDatabaseID, pDescription, Services->UserName, Services->MachineName))
        return QStringLiteral("0");
    return id;
}

// Adds a first-level model: no parent and level 1. Its name is made unique among the models of the
// same type in the whole project, not just in its group, so models of two different types may
// share a name.
QString kClassExplorerCommands::FModelInsert(AdoQuery* pQuery, const QString& pDatabaseID, int pModelType,
                                             const QString& pDescription, QString& pName, const QString& pGroupID)
{
    const QString id = createNewId(QLatin1Char('M'));
    if (id == QStringLiteral("0") || !Services)
        return QStringLiteral("0");
    pName = kfgGetUniqueName(pQuery,
                             QStringLiteral("SELECT Name FROM dbModel WHERE GroupID IN"
                                            " (SELECT GroupID FROM dbGroup WHERE DatabaseID = :DatabaseID)"
                                            " AND ModelType = :ModelType"),
                             pName, {{QStringLiteral("DatabaseID"), pDatabaseID}, {QStringLiteral("ModelType"), pModelType}});
    if (!kfgInsertModel(pQuery, id, pGroupID, QString(), pName, pModelType, 1, pDescription, Services->UserName,
                        Services->MachineName))
        return QStringLiteral("0");
    return id;
}

// Adds a model below an object and links the two. Three writes depend on one another: the model
// row, the object's occurrence in it where the methodology wants one, and the object's pointer to
// the model. A "0" can come back after some of them have been done, so the caller has to undo the
// work.
QString kClassExplorerCommands::FSublevelModelInsert(AdoQuery* pQuery, const QString& pGroupID, int pLevel,
                                                     int pModelType, const QString& pObjectName, int pOccType,
                                                     int pObjectType, const QString& pObjectID,
                                                     const QString& pParentModelID, int pParentModelType)
{
    const QString id = createNewId(QLatin1Char('M'));
    if (id == QStringLiteral("0") || !Services)
        return QStringLiteral("0");
    // The model takes the object's name reduced to one line. Unlike FModelInsert, no unique name
    // is sought, so objects with equal names give sub-level models with equal names.
    if (!kfgInsertModel(pQuery, id, pGroupID, pParentModelID, kfgTextOneLine(pObjectName), pModelType, pLevel,
                        QString(), Services->UserName, Services->MachineName))
        return QStringLiteral("0");
    const kClassMethodology& methodology = Services->Methodology;
    if (methodology.cModObjSublevelWithOcc(pParentModelType, pObjectType, pModelType)) {
        const QPoint size = methodology.cObjDataDefaultSize(pOccType);
        if (!kfgCreateObjOcc(pQuery, pObjectID, pObjectType, pOccType, QSize(size.x(), size.y()),
                             static_cast<int>(methodology.cObjDataDefaultColor(pOccType)),
                             static_cast<int>(methodology.cObjDataBorderColor(pOccType)), id, Services->UserName,
                             Services->MachineName, false, 0))
            return QStringLiteral("0");
    }
    // Exactly one object row must change. A count of 0 means that no object has this ID, and the
    // new model would be left without an object pointing at it.
    if (kfgSQLUpdate(pQuery, QStringLiteral("dbObject"), QStringLiteral("ModelIDChild=:ModelIDChild"),
                     QStringLiteral("ObjectID=:ObjectID"),
                     {{QStringLiteral("ModelIDChild"), id}, {QStringLiteral("ObjectID"), pObjectID}})
        != 1)
        return QStringLiteral("0");
    return id;
}

void kClassExplorerCommands::actProjectCreate_EmptyExecute()
{
    FProjectCreateEmpty(QStringLiteral("_Template Vacio"), QStringLiteral("Grupo"));
}

// Builds the dialog at the first call and hands out the same one afterwards; this object keeps
// ownership, so callers must not delete it. The callback captures this object, which therefore has
// to be there whenever the dialog runs it.
TfrmTemplateDimensions* kClassExplorerCommands::cTemplateDimensionsDialog()
{
    if (!mTemplateDimensions) {
        mTemplateDimensions = std::make_unique<TfrmTemplateDimensions>(MainWindow);
        mTemplateDimensions->FSetTitle(ProjectCreateLabel, DimensionsCaption);
        mTemplateDimensions->CreateFromTemplate = [this](kClassProjTemplate& pTemplate, int pColumns) {
            return FProjectCreateFromTemplate(pTemplate, pColumns);
        };
    }
    return mTemplateDimensions.get();
}

// Works like cTemplateDimensionsDialog, with a dialog and caption of its own. Both callbacks end
// in FProjectCreateFromTemplate, so a change there affects both kinds of template.
TfrmTemplateGroups* kClassExplorerCommands::cTemplateGroupsDialog()
{
    if (!mTemplateGroups) {
        mTemplateGroups = std::make_unique<TfrmTemplateGroups>(MainWindow);
        mTemplateGroups->FSetTitle(ProjectCreateLabel, GroupsCaption);
        mTemplateGroups->CreateFromTemplate = [this](kClassProjTemplate& pTemplate, int pColumns) {
            return FProjectCreateFromTemplate(pTemplate, pColumns);
        };
    }
    return mTemplateGroups.get();
}

// Opens the dialog and returns when it closes. The project is made while exec() is running,
// through the CreateFromTemplate callback, so there is no result to handle here.
void kClassExplorerCommands::actProjectCreate_DimensionsExecute()
{
    TfrmTemplateDimensions* dialog = cTemplateDimensionsDialog();
    dialog->CenterOver = MainWindow;
    // Applied at each opening, not when the dialog is built: the dialog is kept between uses, and
    // the skin colours may have changed since the last time.
    if (SkinColors)
        dialog->cApplySkin(SkinColors());
    dialog->exec();
}

void kClassExplorerCommands::actProjectCreate_GroupsExecute()
{
    TfrmTemplateGroups* dialog = cTemplateGroupsDialog();
    dialog->CenterOver = MainWindow;
    if (SkinColors)
        dialog->cApplySkin(SkinColors());
    dialog->exec();
}

// Creates a project with at most one group. The check of Services has to come first, because
// FProjectCreate uses the pointer without testing it.
bool kClassExplorerCommands::FProjectCreateEmpty(const QString& pProjectName, const QString& pGroupName)
{
    if (!Services)
        return false;
    return FProjectCreate(pProjectName,
                          [&](const QString& pDatabaseID, QString&) {
                              // An empty group name is a valid request and gives a project without
                              // a group; it is not a failure.
                              if (pGroupName.isEmpty())
                                  return true;
                              // A fresh copy for each run, since FGroupInsert writes the stored
                              // name into it. If the creation is run again, the search for a
                              // unique name starts from the name asked for.
                              QString groupName = pGroupName;
                              return FGroupInsert(&Services->qryMain, pDatabaseID, groupName, QString())
                                     != QStringLiteral("0");
                          },
                          Services->Texts.LogProjectCreatedEmpty);
}

// Builds all rows in memory inside the fill step of FProjectCreate, then writes them table by
// table. The stored project, group and first-level model names are written back into pTemplate as
// the fill goes along, so the template may hold changed names even when the result is false.
bool kClassExplorerCommands::FProjectCreateFromTemplate(kClassProjTemplate& pTemplate, int pColumns)
{
    if (!Services)
        return false;
    const int level = SpacingLevel ? SpacingLevel() : 0;
    // Gap between objects, in diagram units. Levels 1 to 5 give 16, 32, 48, 64 and 80; any other
    // level, including 0 when no SpacingLevel is set, gives 48, the same as level 3.
    const int spacing = level >= 1 && level <= 5 ? 16 * level : 48;
    // At least one column, so that the test for a full row below can be met. With 1, each object
    // starts a new row.
    const int columns = pColumns < 1 ? 1 : pColumns;
    const kClassMethodology& methodology = Services->Methodology;
    AdoQuery* query = &Services->qryMain;
    const QString& user = Services->UserName;
    const QString& machine = Services->MachineName;
    const bool done = FProjectCreate(
        pTemplate.ProjectName,
        [&](const QString& pDatabaseID, QString& pStoredName) {
            pTemplate.ProjectName = pStoredName;
            QString repository;
            if (!kfgGetRepositoryID(query, pDatabaseID, repository))
                return false;
            const kSqlParams project{{QStringLiteral("DatabaseID"), pDatabaseID}};
            // The names the unique-name rule compares with, read once: the project's groups (its
            // objects' repository) and its models by type (none yet); each name written joins them.
            TemplateNames groupNames;
            if (kfgQueryOpen(query, QStringLiteral("SELECT Name FROM dbGroup WHERE DatabaseID = :DatabaseID"), project))
                for (query->First(); !query->Eof(); query->Next())
                    groupNames.take(query->Fields(0)->AsString());
            // One set of names for each model type, because the unique rule for models applies
            // within a type. Looking up a type for the first time creates its empty set.
            QHash<int, TemplateNames> modelNames;
            if (kfgQueryOpen(query,
                             QStringLiteral("SELECT Name, ModelType FROM dbModel WHERE GroupID IN"
                                            " (SELECT GroupID FROM dbGroup WHERE DatabaseID = :DatabaseID)"),
                             project))
                for (query->First(); !query->Eof(); query->Next())
                    modelNames[query->Fields(1)->AsInteger()].take(query->Fields(0)->AsString());

            TemplateTableRows groupRows(QStringLiteral("dbGroup"));
            TemplateTableRows modelRows(QStringLiteral("dbModel"));
            TemplateTableRows objectRows(QStringLiteral("dbObject"));
            TemplateTableRows occurrenceRows(QStringLiteral("dbObjectOcc"));
            using krecords::integer;
            using krecords::nullInteger;
            using krecords::text;
            // Collects one model row for either level; pParentId is empty at level 1 and is then
            // stored as NULL. Each name is also taken for its type here, so callers call unique()
            // beforehand and need no take() of their own. Sub-level names are taken too, and a
            // later first-level model of the same type will avoid them.
            const auto addModel = [&](const QString& pModelId, const QString& pGroupId, const QString& pParentId,
                                      const QString& pName, int pModelType, int pLevel) {
                QList<krecords::Column> row{text(QStringLiteral("ModelID"), pModelId),
                                            text(QStringLiteral("GroupID"), pGroupId),
                                            text(QStringLiteral("ModelIDParent"), pParentId),
                                            text(QStringLiteral("Name"), pName),
                                            text(QStringLiteral("Description"), QString()),
                                            integer(QStringLiteral("ModelType"), pModelType),
                                            integer(QStringLiteral("ModelLevel"), pLevel),
                                            integer(QStringLiteral("Width"), 32000),
                                            integer(QStringLiteral("Height"), 32000)};
                // The audit columns stand between the others and FlagOpen in each model row. The
                // position matters, since TemplateTableRows compares column names place by place.
                row << krecords::auditColumns(pModelId, user, machine, krecords::now());
                row << integer(QStringLiteral("FlagOpen"), 0);
                modelRows.add(row);
                modelNames[pModelType].take(pName);
            };
            // kfgInsertObjOcc's columns; a sub-level occurrence (kfgCreateObjOcc) leaves the lane
            // head colour and the hidden-name flag unset.
            const auto addOccurrence = [&](const QString& pOccId, const QString& pObjectId, const QString& pModelId,
                                           int pOccType, QPoint pPlace, QPoint pSize, int pColour,
                                           std::optional<int> pLaneHeadColour, int pBorderColour) {
                QList<krecords::Column> row{text(QStringLiteral("ObjectOccID"), pOccId),
                                            text(QStringLiteral("ObjectID"), pObjectId),
                                            text(QStringLiteral("ModelID"), pModelId),
                                            integer(QStringLiteral("ObjectOccType"), pOccType),
                                            integer(QStringLiteral("PositionX"), pPlace.x()),
                                            integer(QStringLiteral("PositionY"), pPlace.y()),
                                            integer(QStringLiteral("SizeX"), pSize.x()),
                                            integer(QStringLiteral("SizeY"), pSize.y()),
                                            integer(QStringLiteral("SizeLane"), 0),
                                            integer(QStringLiteral("Color"), pColour),
                                            pLaneHeadColour ? integer(QStringLiteral("ColorLaneHead"), *pLaneHeadColour)
                                                            : nullInteger(QStringLiteral("ColorLaneHead")),
                                            integer(QStringLiteral("BorderColor"), pBorderColour)};
                row << krecords::auditColumns(pOccId, user, machine, krecords::now());
                row << integer(QStringLiteral("ZOrder"), 0)
                    << (pLaneHeadColour ? integer(QStringLiteral("FlagHideName"), 0)
                                        : nullInteger(QStringLiteral("FlagHideName")))
                    << integer(QStringLiteral("FlagOpen"), 0);
                occurrenceRows.add(row);
            };

            // The count is capped at the size of the template's arrays, so a larger count cannot
            // lead to reading past their end. The model and object counts below are capped in the
            // same way.
            const int groups = std::min(pTemplate.GroupCount, TEMPLATE_MAX_GROUPS);
            for (int g = 0; g < groups; ++g) {
                // A group that is not selected is skipped with all its models, and its name is not
                // taken.
                if (!pTemplate.GroupCreate[g])
                    continue;
                const QString groupId = createNewId(QLatin1Char('G'));
                if (groupId == QStringLiteral("0"))
                    return false;
                // A reference into the template, so the unique name replaces the one asked for.
                // The name must be taken at once: with two groups called "Sales", the second then
                // becomes "Sales #01".
                QString& groupName = pTemplate.GroupName[g];
                groupName = groupNames.unique(groupName);
                groupNames.take(groupName);
                QList<krecords::Column> group{text(QStringLiteral("GroupID"), groupId),
                                              text(QStringLiteral("DatabaseID"), pDatabaseID),
                                              text(QStringLiteral("Name"), groupName),
                                              text(QStringLiteral("Description"), QString()),
                                              integer(QStringLiteral("GroupLevel"), 1)};
                group << krecords::auditColumns(groupId, user, machine, krecords::now());
                groupRows.add(group);
                const int models = std::min(pTemplate.ModelCount[g], TEMPLATE_MAX_MODELS);
                for (int m = 0; m < models; ++m) {
                    const int modelType = pTemplate.ModelType[g][m];
                    // A model is left out without an error when it is not selected or when the
                    // methodology does not let its type stand at level one.
                    if (!pTemplate.ModelCreate[g][m] || !methodology.cModDataSinceLevelOne(modelType))
                        continue;
                    const QString modelId = createNewId(QLatin1Char('M'));
                    if (modelId == QStringLiteral("0"))
                        return false;
                    QString& modelName = pTemplate.ModelName[g][m];
                    modelName = modelNames[modelType].unique(modelName);
                    addModel(modelId, groupId, QString(), modelName, modelType, 1);
                    // Top left place of the object grid. The values start anew for each model,
                    // since each has its own diagram.
                    int x = 80, y = 60, column = 0;
                    const int objects = std::min(pTemplate.ObjectCount[g][m], TEMPLATE_MAX_OBJECTS);
                    for (int k = 0; k < objects; ++k) {
                        const int objectType = pTemplate.ObjectType[g][m][k];
                        const int occType = pTemplate.ObjectOccType[g][m][k];
                        const QString& objectName = pTemplate.ObjectName[g][m][k];
                        // An object type the model may not hold is skipped before a place is used,
                        // so the next object moves up and no gap is left in the grid.
                        if (!methodology.cModObjAllowed(modelType, objectType))
                            continue;
                        const QString objectId = createNewId(QLatin1Char('O'));
                        const QString occId = createNewId(QLatin1Char('S'));
                        // A missing ID ends the whole fill, not just this object. FProjectCreate
                        // then turns the false into a failure and nothing of the project is kept.
                        if (objectId == QStringLiteral("0") || occId == QStringLiteral("0"))
                            return false;
                        const QPoint size = methodology.cObjDataDefaultSize(occType);
                        const int colour = static_cast<int>(methodology.cObjDataDefaultColor(occType));
                        const int border = static_cast<int>(methodology.cObjDataBorderColor(occType));
                        // The same colour is given for the body and the lane head. The occurrence
                        // row already names the object, although the object's own row is added
                        // further down; that works because rows are held until the end.
                        addOccurrence(occId, objectId, modelId, occType, QPoint(x, y), size, colour, colour, border);
                        // The sub-level model, with the object's occurrence in it where the
                        // methodology asks for one; the object points at it from the start.
                        QString childId;
                        // When the type is 0 or the methodology does not allow it below this
                        // object, childId stays empty, the object is still created, and its
                        // ModelIDChild is stored as NULL.
                        const int sublevelType = pTemplate.ObjectSubModelType[g][m][k];
                        if (sublevelType != 0 && methodology.cModObjSublevelAllowed(modelType, objectType, sublevelType)) {
                            childId = createNewId(QLatin1Char('M'));
                            if (childId == QStringLiteral("0"))
                                return false;
                            // The child goes into the same group, at level 2, with the current
                            // model as its parent. The parent's row was added earlier, so it also
                            // comes first in the batch.
                            addModel(childId, groupId, modelId, kfgTextOneLine(objectName), sublevelType, 2);
                            if (methodology.cModObjSublevelWithOcc(modelType, objectType, sublevelType)) {
                                const QPoint childSize = methodology.cObjDataDefaultSize(occType);
                                addOccurrence(QStringLiteral("S") + kfgNewGUID(), objectId, childId, occType,
                                              QPoint(512, 128), childSize,
                                              static_cast<int>(methodology.cObjDataDefaultColor(occType)), std::nullopt,
                                              static_cast<int>(methodology.cObjDataBorderColor(occType)));
                            }
                        }
                        // Added after the sub-level model so that childId is known. This saves the
                        // later update of dbObject that FSublevelModelInsert needs. The object is
                        // filed under the project's repository, not under the template group its
                        // model belongs to.
                        QList<krecords::Column> object{text(QStringLiteral("ObjectID"), objectId),
                                                       text(QStringLiteral("GroupID"), repository),
                                                       text(QStringLiteral("Name"), objectName),
                                                       text(QStringLiteral("Identifier"), pTemplate.ObjectIdentifier[g][m][k]),
                                                       text(QStringLiteral("Description"),
                                                            pTemplate.ObjectDescription[g][m][k]),
                                                       integer(QStringLiteral("ObjectType"), objectType),
                                                       text(QStringLiteral("ModelIDChild"), childId)};
                        object << krecords::auditColumns(objectId, user, machine, krecords::now());
                        object << integer(QStringLiteral("NamePosition"), 0) << integer(QStringLiteral("FlagOpen"), 0);
                        objectRows.add(object);
                        // Moves to the next place in the grid. With 3 columns, a gap of 48 and
                        // objects of 100 by 60, x runs 80, 228, 376; then x returns to 80 and y
                        // goes from 60 to 60 + 48 + 60 = 168. The step down uses the height of the
                        // last object in the row, the step right the width of the object just
                        // placed.
                        if (column + 1 == columns) {
                            y += spacing + size.y();
                            x = 80;
                            column = 0;
                        } else {
                            x += spacing + size.x();
                            ++column;
                        }
                    }
                }
            }
            // The order follows the references: models name groups, objects name their sub-level
            // models, and occurrences name both objects and models. The first table that falls
            // short stops the rest, and the false makes FProjectCreate abandon the project.
            return groupRows.write(query) && modelRows.write(query) && objectRows.write(query)
                   && occurrenceRows.write(query);
        },
        pTemplate.AppendGroupName ? Services->Texts.LogProjectCreatedGroups : Services->Texts.LogProjectCreatedDimensions);
    return done;
}

// Frame shared by both ways of creating a project: it inserts the project, lets pFill add the
// contents, gives the user rights and commits, then brings the explorer up to date. pFill gets the
// project ID and the stored name, runs inside the transaction, and may be called more than once,
// so it must build its data afresh each time. Returning false from it undoes everything. Services
// must be set.
bool kClassExplorerCommands::FProjectCreate(const QString& pProjectName,
                                            const std::function<bool(const QString&, QString&)>& pFill,
                                            const QString& pStatusText)
{
    if (ModelSave)
        ModelSave();
    // Each way out below has to restore the cursor once, or the application keeps showing the wait
    // cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    AdoQuery* query = &Services->qryMain;
    // The name asked for, apart: a template's fill writes the stored name back into its own.
    const QString requested = pProjectName;
    QString name = requested;
    QString projectId;
    bool rightsAdded = false;
    // The name and the template are the command's input: a run the server took as a deadlock's
    // victim runs again whole.
    AdoWholeRun whole(query->Connection());
    bool created = false;
    try {
        created = whole.cRun([&] {
            // Put back to the starting state for each run. Otherwise a second run would begin with
            // the numbered name, the ID and the rights flag of a run that was undone.
            name = requested;
            projectId.clear();
            rightsAdded = false;
            try {
                if (query->Connection() == nullptr)
                    throw CreateFailure("no connection");
                // The project with everything in it, or nothing at all.
                AdoTransaction transaction(*query->Connection());
                // Another user's new project takes a name ours must not repeat: it waits until ours
                // has committed.
                query->Connection()->cSerialiseWriters(kfgNewProjectWriters, QStringLiteral("dbDatabase"),
                                                       AdoConnection::WriterWork::CreatingProject);
                projectId = FProjectInsert(query, name, QString());
                if (projectId == QStringLiteral("0"))
                    throw CreateFailure("project");
                if (!pFill(projectId, name))
                    throw CreateFailure("contents");
                const QString user = Services->CurrentUserID;
                // For the user "mvimo" no view is written. For others the profile is looked up
                // with the explorer's current project ID, and an empty profile is no error: the
                // project is created without a view for that user.
                if (user != QStringLiteral("mvimo")) {
                    const QString profile = kfgGetBestUserProfile(query, user, Explorer->ProcessExplorer.ProjectID);
                    if (!profile.isEmpty()) {
                        if (!kfgCreateDefaultUserView(query, user, profile, projectId))
                            throw CreateFailure("rights");
                        rightsAdded = true;
                    }
                }
                // Last step of the block, so that a failure in any step before it, including the
                // rights, leaves no project behind.
                transaction.cCommit();
                return true;
            } catch (const std::exception& error) {
                kfgLogError(QStringLiteral("Project creation undone: ") + QString::fromUtf8(error.what()));
            } catch (...) {
                kfgLogError(QStringLiteral("Project creation undone"));
            }
            return false;
        });
    } catch (...) {
        // Catches what the run itself raises outside the inner handlers, so that the failure path
        // below still restores the cursor and tells the user.
        created = false;
    }
    if (!created) {
        QApplication::restoreOverrideCursor();
        FStatus(QString());
        // Where the wait for another user's work stopped it, its words say so in place of the
        // command's own.
        kfgMessageError(whole.cWritersBusy().isEmpty() ? kCreateFailed : whole.cWritersBusy());
        return false;
    }
    // Done after the commit and only when a view was written, so the rights loaded include the new
    // project. It comes before the tree is filled.
    if (rightsAdded)
        Services->CertifyUser.cLoadRights();

    // From here on the project is stored. The tree is optional, and without one the command still
    // succeeds. The node shows the stored name, which may carry a number the user did not type.
    if (Tree) {
        QTreeWidgetItem* node = kfgTreeAddNodeID(Tree, nullptr, name, projectId);
        kfgExplorerNodeSetImage(node, 0);
        Tree->sortItems(0, Qt::AscendingOrder);
        if (ProjectLoad)
            ProjectLoad(node);
        // Selected by ID after sorting and loading, since the new node's place in the tree is
        // settled by then.
        FSelectNodeByID(projectId, false);
        FSync();
        // Expanding the node is a convenience. An exception here is dropped, because the project
        // already exists and must not be reported as failed.
        try {
            if (QTreeWidgetItem* current = Explorer->ProcessExplorer.CurrentNode)
                current->setExpanded(true);
        } catch (...) {
        }
    }
    // Restored before the message is shown, so the user does not face it with a wait cursor.
    QApplication::restoreOverrideCursor();
    FStatus(pStatusText + QStringLiteral(": ") + name);
    kfgMessageInfo(pStatusText + QStringLiteral("\r\n\r\n") + name);
    FUpdate();
    return true;
}
