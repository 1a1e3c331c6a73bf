/*
 * Writes a world's models, objects and connectors as rows under ids made of one letter and a new
 * GUID, and turns a failed write into an exception so that a test stops at the first bad row. The
 * ids returned by one call feed the next: an object must exist before place can read its type, and
 * relate takes the occurrences that place gave back. addObject finishes through setColumn and
 * relate through placeRelation, so these two also serve on their own for later changes.
 */
#include "ManualRecords.h"

#include "repository/kfgRecords.h"
#include "util/kfgConvert.h"

#include <stdexcept>

namespace manualtest {

namespace {

const QString kUser = QStringLiteral("tester");
const QString kMachine = QStringLiteral("box");

void recordCheck(bool pDone, const char* pWhat)
{
    if (!pDone)
        throw std::runtime_error(pWhat);
}

}  // namespace

QString RecordWriter::addModel(const QString& pName, int pType, int pLevel, const QString& pParent)
{
    const QString id = QStringLiteral("M") + kfgNewGUID();
    recordCheck(kfgInsertModel(Query, id, groupId, pParent, pName, pType, pLevel, QString(), kUser, kMachine), "model");
    return id;
}

QString RecordWriter::addObject(const QString& pName, int pType, const QString& pDescription)
{
    const QString id = QStringLiteral("O") + kfgNewGUID();
    // An empty name goes in as "-" and is put back by setColumn below.
    recordCheck(kfgInsertObject(Query, id, groupId, pName.isEmpty() ? QStringLiteral("-") : pName, pType, QString(),
                                QString(), kUser, kMachine, 0),
                "object");
    // The record function refuses a blank name and may tidy others; the rows a test needs keep
    // theirs as written.
    setColumn(id, QStringLiteral("Name"), pName);
    // Null and empty differ: the default null leaves the column as the insert made it, while an
    // empty string is written.
    if (!pDescription.isNull())
        setColumn(id, QStringLiteral("Description"), pDescription);
    return id;
}

QString RecordWriter::place(const QString& pObject, const QString& pModel, int pX, int pY)
{
    const QString id = QStringLiteral("S") + kfgNewGUID();
    // Read from the object's row, so the occurrence carries the same type as its object.
    const int type = kfgGetObjectType(Query, pObject);
    recordCheck(kfgInsertObjOcc(Query, id, type, pObject, pModel, pX, pY, 120, 60, 0, -1, -1, -1, kUser, kMachine, 0, 0),
                "occurrence");
    return id;
}

QString RecordWriter::relate(const QString& pFromObject, const QString& pToObject, int pType, const QString& pModel,
                             const QString& pFromOcc, const QString& pToOcc, int pDockFrom, int pDockTo)
{
    const QString id = QStringLiteral("C") + kfgNewGUID();
    recordCheck(kfgInsertConnector(Query, id, groupId, QString(), pType, pFromObject, pToObject, kUser, kMachine),
                "connector");
    // The connector's row goes in first because the occurrence refers to it by id.
    placeRelation(id, pModel, pFromOcc, pToOcc, pDockFrom, pDockTo);
    return id;
}

void RecordWriter::placeRelation(const QString& pConnector, const QString& pModel, const QString& pFromOcc,
                                 const QString& pToOcc, int pDockFrom, int pDockTo)
{
    recordCheck(kfgInsertCxnOcc(Query, QStringLiteral("X") + kfgNewGUID(), pConnector, pModel, pFromOcc, pToOcc, 50,
                                pDockFrom, pDockTo),
                "connector occurrence");
}

// A column's name cannot be a bound parameter, so it becomes part of the statement's text; the
// value is bound.
void RecordWriter::setColumn(const QString& pObject, const QString& pColumn, const QVariant& pValue)
{
    // Any result from 0 up passes, so an id that matches no row raises nothing here.
    recordCheck(kfgQueryExec(Query, QStringLiteral("UPDATE dbObject SET %1 = :Value WHERE ObjectID = :ObjectID").arg(pColumn),
                             {{QStringLiteral("Value"), pValue}, {QStringLiteral("ObjectID"), pObject}})
                    >= 0,
                "column");
}

}  // namespace manualtest
