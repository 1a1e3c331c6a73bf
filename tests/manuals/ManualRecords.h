#pragma once

// The record writer of the manual editions' worlds: a project's content written through the
// record functions on one query, in one group, as user "tester" on machine "box"; each writer
// raises std::runtime_error when its statement fails.

#include <QHash>
#include <QString>
#include <QVariant>

class AdoQuery;

namespace manualtest {

class RecordWriter
{
public:
    RecordWriter(AdoQuery* pQuery = nullptr, const QString& pGroupId = QString()) : Query(pQuery), groupId(pGroupId) {}

    QString addModel(const QString& pName, int pType, int pLevel, const QString& pParent = QString());
    // The object keeps its name and description exactly as given, a blank name included.
    QString addObject(const QString& pName, int pType, const QString& pDescription = QString());
    // An occurrence of the object in the model at the position.
    QString place(const QString& pObject, const QString& pModel, int pX = 100, int pY = 100);
    // A relationship of the type with an occurrence in the model between the two occurrences.
    QString relate(const QString& pFromObject, const QString& pToObject, int pType, const QString& pModel,
                   const QString& pFromOcc, const QString& pToOcc, int pDockFrom = 0, int pDockTo = 0);
    // An occurrence of an existing relationship in a model.
    void placeRelation(const QString& pConnector, const QString& pModel, const QString& pFromOcc, const QString& pToOcc,
                       int pDockFrom = 0, int pDockTo = 0);
    // A column of an object's row.
    void setColumn(const QString& pObject, const QString& pColumn, const QVariant& pValue);

    AdoQuery* Query;
    QString groupId;
    // The ids of what a world wrote, by name.
    QHash<QString, QString> ids;
};

}  // namespace manualtest
