/*
 * Creates model records and removes one object's occurrences from a model. cCreate has FNewRecord
 * put the cleaned values into the members, makes a top-level name unique and inserts from those
 * members, so after a success they describe the stored model. When the insert fails they are reset
 * and StatementFailed is set. cDeleteObjOccs works from its arguments alone and does not touch the
 * current record.
 */
#include "aimodel/kClassVimoModel.h"

#include "util/kfgConvert.h"

kClassVimoModel::kClassVimoModel()
{
    FReset();
}

void kClassVimoModel::FReset()
{
    kClassVimoShared::FReset();
    ModelType = 0;
    ModelLevel = -1;
    GroupID = QStringLiteral("0");
    ModelIDParent = QStringLiteral("0");
}

bool kClassVimoModel::cCreate(const QString& pName, const QString& pDescription, int pModelType, int pModelLevel,
                              const QString& pDatabaseID, const QString& pGroupID, const QString& pModelIDParent)
{
    // Missing arguments return before any member changes, and StatementFailed is not set for them.
    if (pName.isEmpty() || pDatabaseID.isEmpty() || pGroupID.isEmpty())
        return false;
    try {
        // Has to come first: the name query below binds DatabaseID and ModelType, which this call
        // sets.
        FNewRecord(pName, pDescription, pModelType, pModelLevel, pDatabaseID, pGroupID, pModelIDParent);
        // Top-level names are compared with models of the same type in every group of the
        // database, not just the target group. Deeper models keep their name even if it repeats.
        if (pModelLevel <= 1)
            Name = FUniqueName(QStringLiteral("SELECT Name FROM dbModel WHERE GroupID IN (SELECT GroupID FROM dbGroup WHERE "
                                              "DatabaseID = :DatabaseID) AND ModelType = :ModelType"),
                               {{QStringLiteral("DatabaseID"), DatabaseID}, {QStringLiteral("ModelType"), ModelType}}, Name);
        if (kfgInsertModel(Query, RecordID, GroupID, ModelIDParent, Name, ModelType, ModelLevel, Description, UserName,
                           MachineName))
            return true;
    } catch (...) {
    }
    // Reached both when the insert reports failure and when something throws. The reset keeps
    // values that were not stored from passing for a created model.
    StatementFailed = true;
    FReset();
    return false;
}

void kClassVimoModel::FNewRecord(const QString& pName, const QString& pDescription, int pModelType, int pModelLevel,
                                 const QString& pDatabaseID, const QString& pGroupID, const QString& pModelIDParent)
{
    // A negative type becomes 150, and a level of 0 or below becomes 1. Level 1 and below get
    // parent "0" whatever was passed, so a top-level model cannot hang under another.
    const int type = pModelType < 0 ? 150 : pModelType;
    const int level = pModelLevel >= 1 ? pModelLevel : 1;
    // Copied before RecordID is replaced, so a caller may pass this object's own RecordID as the
    // parent of the next model.
    const QString parent = pModelLevel <= 1 ? QStringLiteral("0") : pModelIDParent;
    const QString name = FCleanTextLimit(pName, 250);
    const QString description = FCleanTextLimit(pDescription, 250);
    RecordID = QStringLiteral("M") + kfgNewGUID();
    Name = name;
    Description = description;
    ModelType = type;
    ModelLevel = level;
    DatabaseID = pDatabaseID;
    GroupID = pGroupID;
    ModelIDParent = parent;
}

bool kClassVimoModel::cDeleteObjOccs(const QString& pModelID, const QString& pObjectID)
{
    // Relationship occurrences of the model ending at one of the object's occurrences would be
    // left pointing at nothing: they go first.
    const kSqlParams ends{{QStringLiteral("ModelID"), pModelID},
                          {QStringLiteral("OriginModelID"), pModelID},
                          {QStringLiteral("OriginObjectID"), pObjectID},
                          {QStringLiteral("DestinyModelID"), pModelID},
                          {QStringLiteral("DestinyObjectID"), pObjectID}};
    // The subqueries find the relationships through the object's rows in dbObjectOcc, so those
    // rows must still exist here. Deleting no relationship is fine; only a negative result stops
    // the method.
    if (FExecSQL(QStringLiteral("DELETE FROM dbConnectorOcc WHERE ModelID = :ModelID AND (ObjectOccIDOrigin IN (SELECT "
                                "ObjectOccID FROM dbObjectOcc WHERE ModelID = :OriginModelID AND ObjectID = :OriginObjectID) "
                                "OR ObjectOccIDDestiny IN (SELECT ObjectOccID FROM dbObjectOcc WHERE ModelID = "
                                ":DestinyModelID AND ObjectID = :DestinyObjectID))"),
                 ends) < 0)
        return false;
    // False does not mean that nothing was deleted: with two occurrences both go, and the result
    // is still false.
    return FExecSQL(QStringLiteral("DELETE FROM dbObjectOcc WHERE ModelID = :ModelID   AND ObjectID = :ObjectID"),
                    {{QStringLiteral("ModelID"), pModelID}, {QStringLiteral("ObjectID"), pObjectID}}) == 1;
}
