#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class AdoConnection;

namespace vimotest {

// The plans of the statements a command sends, in every state of the database's statistics: the
// statements are gathered (through the database layer's statement hook, their markers written as
// the values they were sent with) while the command runs, then explained on MariaDB as the rows
// were written, analysed, with a model looking as if it held one row and with every table
// looking empty, each under the optimiser's condition selectivity 4, 1 and 5; on SQLite without
// statistics and analysed. A plan is sound when every table after the first is reached through
// an index from the rows before it (a key or a range for each row), with no block loop over a
// join buffer, and no object is found by its type alone.
class PlanCensus
{
public:
    // Gathers the statements that pKeep accepts while pRun runs.
    void gather(const std::function<void()>& pRun, const std::function<bool(const QString& pSql)>& pKeep);
    QStringList statements() const { return mStatements; }
    // What is wrong, one line per table of a plan in a state; empty when every plan is sound in
    // every state. The statistics are left analysed.
    QStringList faults(AdoConnection& pConnection) const;

private:
    QStringList mStatements;
};

}  // namespace vimotest
