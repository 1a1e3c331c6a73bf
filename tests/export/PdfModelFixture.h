#pragma once

#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"

#include <QString>
#include <QStringList>

#include <memory>

// A new SQLite repository made by the one operation that makes repositories, with its standard
// methodology loaded, and stored models made through the record functions, as the exporter
// finds them.
class PdfModelRepository
{
public:
    PdfModelRepository();
    ~PdfModelRepository();

    // Why the repository could not be made; empty when it is ready.
    QString problem;
    AdoConnection connection;
    std::unique_ptr<AdoQuery> query;
    kClassMethodology methodology;

    // A BPMN process: a start event, the tasks in rows of pPerRow, an end event, each joined to
    // the next by a named sequence flow. Returns the model id, empty on failure (see problem).
    QString addProcess(const QString& pModelName, const QStringList& pTaskNames, int pPerRow, int pSpacing);
    // The names given to the flows of the last process ("flow 1", "flow 2", ...).
    QStringList flowNames;

private:
    QString FNewId();
    QString mDatabaseId, mGroupId;
};
