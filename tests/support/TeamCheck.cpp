/*
 * Checks that commands several members run at once on one database leave what some order of
 * running them one after another leaves. expectTeamSerialisable copies the world for each run,
 * lets the members work on the copy, and holds its rows and their outcomes against serial runs
 * made when first needed. Both sides pass through teamRows, which turns a copy's tables into
 * sorted lines with new ids, dates and GUIDs replaced by marks, so that runs compare as text. The
 * world's values are read once per world name and kept, so the world must have its final content
 * before the first comparison, after teamCheckOf has called fixWorldDates on it.
 */
#include "TeamCheck.h"

#include "TestEnv.h"
#include "repository/kRepositorySchema.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>
#include <vector>

namespace vimotest {

namespace {

// The id column of each table whose rows have one.
const QHash<QString, QString>& teamIdColumns()
{
    // A table missing here still has its rows compared, but teamRows gives them the key "*" and
    // finds no new ids in it. A table listed here has its unknown ids replaced by labels wherever
    // they occur.
    static const QHash<QString, QString> columns = {
        {QStringLiteral("dbDatabase"), QStringLiteral("DatabaseID")},
        {QStringLiteral("dbGroup"), QStringLiteral("GroupID")},
        {QStringLiteral("dbModel"), QStringLiteral("ModelID")},
        {QStringLiteral("dbObject"), QStringLiteral("ObjectID")},
        {QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectOccID")},
        {QStringLiteral("dbConnector"), QStringLiteral("ConnectorID")},
        {QStringLiteral("dbConnectorOcc"), QStringLiteral("ConnectorOccID")},
        {QStringLiteral("dbProject"), QStringLiteral("ProjectID")},
        {QStringLiteral("dbUserDatabase"), QStringLiteral("RightID")},
    };
    return columns;
}

struct TeamCell
{
    QString Column;
    QString Value;
    // Set while the value still has its database type: once it is text, teamRows could not tell a
    // date from any other string.
    bool Date = false;
};

struct TeamTable
{
    QString Name;
    QList<QList<TeamCell>> Rows;
};

// Gives one text per value, so that cells can be compared and looked up as strings. NULL becomes
// "<null>", which keeps it apart from an empty string. pDate is written on every path, so a caller
// need not reset it between cells.
QString teamValueText(const QVariant& pValue, bool& pDate)
{
    pDate = false;
    if (pValue.isNull())
        return QStringLiteral("<null>");
    switch (pValue.typeId()) {
    case QMetaType::QDateTime:
        pDate = true;
        // Whole seconds only: two times within the same second give the same text.
        return pValue.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::QDate:
        pDate = true;
        return pValue.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QByteArray:
        return QStringLiteral("0x") + QString::fromLatin1(pValue.toByteArray().toHex());
    case QMetaType::Double:
        // 17 significant digits are enough to give two different doubles different texts; the
        // default of 6 would hide small differences.
        return QString::number(pValue.toDouble(), 'g', 17);
    default:
        return pValue.toString();
    }
}

// Reads the whole database into memory, tables in name order. A table whose rows can't be read is
// reported as a test failure and left out, and the others are still read.
QList<TeamTable> teamReadTables(const QString& pDatabase)
{
    QList<TeamTable> tables;
    TeamServer server(pDatabase);
    const QStringList names = server.column(
        QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME"));
    // No tables at all counts as a failure too: otherwise two empty reads would compare as equal
    // and the check would pass on nothing.
    if (!server.problem().isEmpty() || names.isEmpty()) {
        ADD_FAILURE() << "tables of " << pDatabase.toStdString() << ": " << server.problem().toStdString();
        return tables;
    }
    for (const QString& name : names) {
        // The database layer's own bookkeeping differs from run to run (each connection marks its
        // commits under a key of its own): no command's work.
        if (kfgServerRepositoryTables().contains(name, Qt::CaseInsensitive))
            continue;
        QSqlQuery query(server.database());
        query.setForwardOnly(true);
        // A table name can't be a bound value, so it is joined into the text; it comes from the
        // server's own list of tables.
        if (!query.exec(QStringLiteral("SELECT * FROM ") + name)) {
            ADD_FAILURE() << "rows of " << name.toStdString() << ": " << query.lastError().text().toStdString();
            continue;
        }
        TeamTable table{name, {}};
        // The names once per table, shared by every cell: a name made anew for each cell cost the
        // team checks a good part of their time under the sanitizers.
        const QSqlRecord record = query.record();
        QStringList columns;
        for (int field = 0; field < record.count(); ++field)
            columns << record.fieldName(field);
        while (query.next()) {
            QList<TeamCell> row;
            row.reserve(columns.size());
            for (int field = 0; field < columns.size(); ++field) {
                TeamCell& cell = row.emplaceBack();
                cell.Column = columns.at(field);
                cell.Value = teamValueText(query.value(field), cell.Date);
            }
            table.Rows.append(std::move(row));
        }
        tables.append(table);
    }
    return tables;
}

// What a world held: every value, and the rights numbers.
struct TeamKnown
{
    // Values of all columns of all tables together, not per column: an id seen anywhere in the
    // world counts as known everywhere.
    QSet<QString> Values;
    // Kept apart because a right's number may also stand in some other column of the world, where
    // Values alone would make a new right look old.
    QSet<QString> Rights;
};

// Reads a world on first use and keeps the result by name for the rest of the process, so changes
// made to the world later are not seen. The reference points into the hash: use it before asking
// for another world, since an insertion may move the entries.
const TeamKnown& teamKnown(const QString& pWorld)
{
    static QHash<QString, TeamKnown> worlds;
    auto found = worlds.find(pWorld);
    if (found != worlds.end())
        return found.value();
    TeamKnown known;
    for (const TeamTable& table : teamReadTables(pWorld))
        for (const QList<TeamCell>& row : table.Rows)
            for (const TeamCell& cell : row) {
                known.Values.insert(cell.Value);
                if (table.Name == QLatin1String("dbUserDatabase") && cell.Column == QLatin1String("RightID"))
                    known.Rights.insert(cell.Value);
            }
    return worlds.insert(pWorld, known).value();
}

bool teamLooksLikeGuid(const QString& pValue)
{
    // A single letter may stand before the opening brace; the braces themselves are required. The
    // anchors make the whole value match, so a longer text that merely contains a GUID is left as
    // it is.
    static const QRegularExpression guid(
        QStringLiteral("^[A-Za-z]?\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}$"));
    return guid.match(pValue).hasMatch();
}

// "Column=value" of every cell, joined by '|'.
template <typename Value>
QString teamJoinRow(const QList<TeamCell>& pRow, const Value& pValue)
{
    QString text;
    for (const TeamCell& cell : pRow) {
        // The first cell is recognised by its address, which works because the loop walks the
        // row's own storage by reference, without a copy. For cells A=1 and B=2 the result is
        // "A=1|B=2".
        if (&cell != pRow.constData())
            text += QLatin1Char('|');
        text += cell.Column;
        text += QLatin1Char('=');
        text += pValue(cell);
    }
    return text;
}

// Gives the rows as they are, with no masking, each starting with the table's name. Every question
// mark in pWhere is bound to the same project id, so a condition may nest subqueries that each ask
// for it. A query that fails is reported and gives no lines.
QStringList teamRunQuery(TeamServer& pServer, const QString& pTable, const QString& pWhere, const QString& pProject)
{
    QStringList lines;
    QSqlQuery query(pServer.database());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(pTable, pWhere));
    const int markers = int(pWhere.count(QLatin1Char('?')));
    for (int i = 0; i < markers; ++i)
        query.addBindValue(pProject);
    if (!query.exec()) {
        ADD_FAILURE() << "project rows of " << pTable.toStdString() << ": " << query.lastError().text().toStdString();
        return lines;
    }
    const QSqlRecord record = query.record();
    while (query.next()) {
        QStringList cells{pTable};
        for (int field = 0; field < record.count(); ++field) {
            bool date = false;
            cells << record.fieldName(field) + QLatin1Char('=') + teamValueText(query.value(field), date);
        }
        lines << cells.join(QLatin1Char('|'));
    }
    return lines;
}

}  // namespace

// Works in three passes: collect the ids the world did not have, give each a label drawn from its
// own row, then write every row with those labels in place of the ids. Two runs that made the same
// rows under different ids and at different times then give the same lines.
QStringList teamRows(const QString& pDatabase, const QString& pWorld)
{
    const TeamKnown& known = teamKnown(pWorld);
    const QList<TeamTable> tables = teamReadTables(pDatabase);
    const QHash<QString, QString>& idColumns = teamIdColumns();
    // The new ids and the rows that bear them.
    QHash<QString, QPair<QString, const QList<TeamCell>*>> newIds;
    for (const TeamTable& table : tables) {
        const QString idColumn = idColumns.value(table.Name);
        if (idColumn.isEmpty())
            continue;
        for (const QList<TeamCell>& row : table.Rows)
            for (const TeamCell& cell : row)
                if (cell.Column == idColumn && !known.Values.contains(cell.Value) && cell.Value != QLatin1String("<null>")
                    && !newIds.contains(cell.Value))
                    newIds.insert(cell.Value, {table.Name, &row});
    }
    // The order of the tests matters. New ids go first, then rights, which are held against the
    // world's rights alone: a new right 12 becomes "<right>" even if 12 stands in another column
    // of the world. Known values come before dates and GUIDs, so an old date stays readable and a
    // change from one known value to another still shows.
    const auto masked = [&](const QString& pTable, const TeamCell& pCell) -> QString {
        if (newIds.contains(pCell.Value))
            return QStringLiteral("<new>");
        if (pTable == QLatin1String("dbUserDatabase") && pCell.Column == QLatin1String("RightID")
            && !known.Rights.contains(pCell.Value))
            return QStringLiteral("<right>");
        if (known.Values.contains(pCell.Value))
            return pCell.Value;
        if (pCell.Date)
            return QStringLiteral("<now>");
        if (teamLooksLikeGuid(pCell.Value))
            return QStringLiteral("<guid>");
        return pCell.Value;
    };
    // A new id is named after its row with every new value masked: one level of the rows it
    // points at is enough to tell a copy's rows apart, and the names do not depend on new ids.
    QHash<QString, QString> labels;
    for (auto it = newIds.cbegin(); it != newIds.cend(); ++it) {
        // masked gives "<new>" for every new id, the row's own included, so the hash depends on
        // the row's other contents and not on the ids of this run. Two new rows alike in all else
        // share one label, and their lines are then told apart by number alone.
        const QString text = teamJoinRow(*it.value().second, [&](const TeamCell& pCell) { return masked(it.value().first, pCell); });
        labels.insert(it.key(), QStringLiteral("<%1:%2>").arg(
                                    it.value().first,
                                    QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(10))));
    }
    QStringList lines;
    for (const TeamTable& table : tables) {
        const QString idColumn = idColumns.value(table.Name);
        for (const QList<TeamCell>& row : table.Rows) {
            QString key = QStringLiteral("*");
            if (!idColumn.isEmpty())
                for (const TeamCell& cell : row)
                    if (cell.Column == idColumn) {
                        const QString value = masked(table.Name, cell);
                        // The key is "+" for a new row and the id itself for a row the world
                        // already had. The test for "<" works because masked marks what is new
                        // that way; "<null>" starts with it too but is a value, so it is excepted.
                        key = value.startsWith(QLatin1Char('<')) && value != QLatin1String("<null>") ? QStringLiteral("+")
                                                                                                      : cell.Value;
                    }
            lines << table.Name + QLatin1Char('|') + key + QLatin1Char('|')
                         + teamJoinRow(row, [&](const TeamCell& pCell) {
                               // Labels are looked up for each cell, not just the id column, so a
                               // row that refers to a new row carries that row's label and a link
                               // to the wrong one shows as a difference.
                               const auto label = labels.constFind(pCell.Value);
                               return label != labels.constEnd() ? label.value() : masked(table.Name, pCell);
                           });
        }
    }
    // The SELECT asks for no order, so sorting is what makes two lists comparable with ==.
    lines.sort();
    return lines;
}

// Compares the lists as multisets, so order does not matter but repeats do. A line expected three
// times and found once leaves a balance of 2 and prints as "- line (x2)"; a line found but not
// expected starts with "+ ". Equal lists give an empty string.
QString teamDifference(const QStringList& pExpected, const QStringList& pActual, int pLimit)
{
    std::map<QString, int> balance;
    for (const QString& line : pExpected)
        ++balance[line];
    for (const QString& line : pActual)
        --balance[line];
    QStringList out;
    int more = 0;
    for (const auto& [line, count] : balance) {
        if (count == 0)
            continue;
        if (out.size() >= pLimit) {
            // Counts different lines, not copies: a line missing five times adds one.
            ++more;
            continue;
        }
        // Lines are cut to 600 characters, so two that differ only further on look the same here
        // although they were counted apart.
        out << (count > 0 ? QStringLiteral("- ") : QStringLiteral("+ ")) + line.left(600)
                   + (std::abs(count) > 1 ? QStringLiteral(" (x%1)").arg(std::abs(count)) : QString());
    }
    if (more > 0)
        out << QStringLiteral("... and %1 more").arg(more);
    return out.join(QLatin1Char('\n'));
}

// The rows that belong to one project, found through its groups and their models. Ids and dates
// stay unmasked, so the same project read from the world and from a copy matches only if no value
// in these tables changed.
QStringList teamProjectRows(const QString& pDatabase, const QString& pProjectId)
{
    TeamServer server(pDatabase);
    const QString groups = QStringLiteral("(SELECT GroupID FROM dbGroup WHERE DatabaseID = ?)");
    const QString models = QStringLiteral("(SELECT ModelID FROM dbModel WHERE GroupID IN %1)").arg(groups);
    QStringList lines;
    lines << teamRunQuery(server, QStringLiteral("dbDatabase"), QStringLiteral("DatabaseID = ?"), pProjectId)
          << teamRunQuery(server, QStringLiteral("dbGroup"), QStringLiteral("DatabaseID = ?"), pProjectId)
          << teamRunQuery(server, QStringLiteral("dbProject"), QStringLiteral("DatabaseID = ?"), pProjectId)
          << teamRunQuery(server, QStringLiteral("dbUserDatabase"), QStringLiteral("DatabaseID = ?"), pProjectId);
    for (const char* table : {"dbModel", "dbObject", "dbConnector"})
        lines << teamRunQuery(server, QLatin1String(table), QStringLiteral("GroupID IN ") + groups, pProjectId);
    for (const char* table : {"dbObjectOcc", "dbConnectorOcc"})
        lines << teamRunQuery(server, QLatin1String(table), QStringLiteral("ModelID IN ") + models, pProjectId);
    lines.sort();
    return lines;
}

namespace {

// Runs at once beyond the check's repeats, while none has overlapped yet.
constexpr int kTeamExtraRunsForOverlap = 6;

// What one run left, serial or at once. Rows and Outcomes decide whether two runs match; Logs only
// explain a failure.
struct TeamState
{
    QStringList Rows;
    QStringList Outcomes;  // by member
    QStringList Logs;      // what each member's program logged as an error or a warning
};

// The lines a child's program logged as errors or warnings (teamLogErrors).
QString teamLoggedErrors(const TeamOutcome& pOutcome)
{
    QStringList lines;
    for (const QString& line : pOutcome.Output.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("logged ")))
            lines << line;
    return lines.join(QLatin1Char('\n'));
}

QString teamOutcomeText(const TeamMember& pMember, const TeamOutcome& pOutcome)
{
    if (!pOutcome.Reported)
        ADD_FAILURE() << pMember.User.toStdString() << " (" << pMember.Command.toStdString()
                      << ") did not report: " << pOutcome.Text.toStdString() << "\n"
                      << pOutcome.Output.toStdString();
    return pOutcome.Reported ? pOutcome.Text : QStringLiteral("<none: ") + pOutcome.Text + QLatin1Char('>');
}

QString teamOrderText(const TeamCheck& pCheck, const std::vector<int>& pOrder)
{
    QStringList users;
    for (int member : pOrder)
        users << pCheck.Members.at(member).User;
    return users.join(QStringLiteral(", "));
}

bool teamRefused(const TeamCheck& pCheck, const QString& pOutcome)
{
    return std::any_of(pCheck.Refusals.begin(), pCheck.Refusals.end(),
                       [&](const QString& pRefusal) { return pOutcome.startsWith(pRefusal); });
}

// Runs the members named in pOrder one at a time on a fresh copy of the world. pOrder may leave
// members out: Outcomes has a place for each member of the check, and the places of those left out
// stay empty, so callers can index by member either way.
TeamState teamRunOrder(const TeamCheck& pCheck, const std::vector<int>& pOrder)
{
    TeamState state;
    state.Outcomes = QStringList(pCheck.Members.size());
    QString problem;
    const QString copy = copyMariaDbDatabase(pCheck.World, &problem);
    if (copy.isEmpty()) {
        ADD_FAILURE() << "copy of the world: " << problem.toStdString();
        return state;
    }
    state.Logs = QStringList(pCheck.Members.size());
    for (int member : pOrder) {
        const TeamOutcome outcome = runTeam(pCheck.ChildTest, copy, {pCheck.Members.at(member)}).value(0);
        state.Outcomes[member] = teamOutcomeText(pCheck.Members.at(member), outcome);
        state.Logs[member] = teamLoggedErrors(outcome);
        // A refusal is accepted only from a member who comes after another, since the first finds
        // the world untouched and has nobody's work to refuse over.
        const bool refused = member != pOrder.front() && teamRefused(pCheck, state.Outcomes[member]);
        EXPECT_TRUE(state.Outcomes[member].startsWith(pCheck.Succeeded) || refused)
            << pCheck.Members.at(member).User.toStdString() << " did not succeed one after another: "
            << state.Outcomes[member].toStdString() << "\n"
            << state.Logs[member].toStdString();
    }
    // The rows and the Holds check need the copy, so both come before it is dropped. The
    // expectations above are not fatal, so the drop is reached even when they fail.
    state.Rows = teamRows(copy, pCheck.World);
    if (pCheck.Holds) {
        EXPECT_EQ(pCheck.Holds(copy).toStdString(), "") << "one after another: " << teamOrderText(pCheck, pOrder).toStdString();
    }
    dropMariaDbDatabase(copy);
    return state;
}

}  // namespace

QList<TeamMember> teamPair(const QString& pCommand, const QStringList& pAna, const QStringList& pBea)
{
    return {TeamMember{QStringLiteral("ana"), pCommand, pAna}, TeamMember{QStringLiteral("bea"), pCommand, pBea}};
}

// Fills in what every check needs; refusals, untouched projects and the Holds check are left for
// the caller to set. The dates are fixed first because each later copy, and the values teamKnown
// keeps, are taken from the world as it is then.
TeamCheck teamCheckOf(const QString& pChildTest, const QString& pWorld, const QList<TeamMember>& pMembers,
                      const QString& pSucceeded)
{
    fixWorldDates(pWorld);
    TeamCheck check;
    check.ChildTest = pChildTest;
    check.World = pWorld;
    check.Members = pMembers;
    check.Succeeded = pSucceeded;
    check.Repeats = teamRepeats(2);
    return check;
}

// Each run at once must match at least one serial order, not a particular one. The number of
// orders is the factorial of the members, 2 for two and 6 for three, so serial runs are made
// lazily and kept for the later runs.
void expectTeamSerialisable(const TeamCheck& pCheck)
{
    const int members = int(pCheck.Members.size());
    std::vector<std::vector<int>> orders;
    std::vector<int> order(static_cast<size_t>(members));
    // The order must start ascending: next_permutation goes on from where it stands and ends at
    // the last permutation, so any other start would skip orders.
    std::iota(order.begin(), order.end(), 0);
    do
        orders.push_back(order);
    while (std::next_permutation(order.begin(), order.end()));
    // One after another in each order, run when a run at once is to be compared with it.
    std::vector<std::unique_ptr<TeamState>> serial(orders.size());
    const auto serialState = [&](size_t pOrder) -> const TeamState& {
        if (!serial[pOrder])
            serial[pOrder] = std::make_unique<TeamState>(teamRunOrder(pCheck, orders[pOrder]));
        return *serial[pOrder];
    };
    // Serial runs that leave out refusing members, kept by the exact order of those who ran.
    std::map<std::vector<int>, std::unique_ptr<TeamState>> withoutRefused;
    // Read from the world before any run, as the state each copy must still show afterwards.
    QHash<QString, QStringList> untouched;
    for (const QString& project : pCheck.UntouchedProjects)
        untouched.insert(project, teamProjectRows(pCheck.World, project));

    int overlapped = 0;
    // Runs at once that did not overlap prove nothing of the serialisation: more are run until
    // one does, a few at most.
    const int most = pCheck.Repeats + kTeamExtraRunsForOverlap;
    // With 2 repeats, most is 8: runs 1 and 2 always take place, and runs 3 to 8 follow only while
    // none has overlapped.
    for (int run = 1; run <= pCheck.Repeats || (overlapped == 0 && run <= most); ++run) {
        SCOPED_TRACE("run at once " + std::to_string(run));
        QString problem;
        const QString copy = copyMariaDbDatabase(pCheck.World, &problem);
        ASSERT_FALSE(copy.isEmpty()) << problem.toStdString();
        const QList<TeamOutcome> outcomes = runTeam(pCheck.ChildTest, copy, pCheck.Members);
        overlapped += teamOverlapped(outcomes) ? 1 : 0;
        if (qEnvironmentVariableIsSet("VIMO_TEAM_VERBOSE"))
            for (const TeamOutcome& outcome : outcomes)
                std::printf("  %lld-%lld %s\n%s\n", outcome.Started, outcome.Ended, qPrintable(outcome.Text),
                            qPrintable(teamLoggedErrors(outcome)));
        TeamState together;
        for (int member = 0; member < members; ++member) {
            // Relies on runTeam giving outcomes in the order of the members. A missing one becomes
            // a default TeamOutcome through value() instead of an access past the end.
            together.Outcomes << teamOutcomeText(pCheck.Members.at(member), outcomes.value(member));
            together.Logs << teamLoggedErrors(outcomes.value(member));
        }
        together.Rows = teamRows(copy, pCheck.World);
        if (pCheck.Holds) {
            EXPECT_EQ(pCheck.Holds(copy).toStdString(), "") << "at once";
        }
        for (auto it = untouched.cbegin(); it != untouched.cend(); ++it)
            EXPECT_EQ(teamProjectRows(copy, it.key()), it.value())
                << "a row of the untouched project " << it.key().toStdString() << " changed:\n"
                << teamDifference(it.value(), teamProjectRows(copy, it.key())).toStdString();
        dropMariaDbDatabase(copy);
        bool matched = false;
        // Stops at the first order that matches, so the orders after it may never be run.
        for (size_t o = 0; o < orders.size() && !matched; ++o) {
            const TeamState& one = serialState(o);
            matched = one.Rows == together.Rows && one.Outcomes == together.Outcomes;
        }
        // Members who refused wrote nothing: the others' commands alone, in some order.
        std::vector<int> ran;
        for (int member = 0; member < members; ++member)
            if (!teamRefused(pCheck, together.Outcomes.value(member)))
                ran.push_back(member);
        // Tried only when some members refused and some did not. If member 1 of three refused, ran
        // is {0, 2}, and the orders {0, 2} and {2, 0} are tried. ran was filled in ascending
        // order, as next_permutation needs to reach them all.
        if (!matched && !ran.empty() && int(ran.size()) < members) {
            do {
                std::unique_ptr<TeamState>& one = withoutRefused[ran];
                if (!one)
                    one = std::make_unique<TeamState>(teamRunOrder(pCheck, ran));
                matched = one->Rows == together.Rows;
                // Outcomes are compared for those who ran alone: the refusing members have an
                // empty place in the serial state, so comparing whole lists would never match.
                for (int member : ran)
                    matched = matched && one->Outcomes.value(member) == together.Outcomes.value(member);
            } while (!matched && std::next_permutation(ran.begin(), ran.end()));
        }
        if (!matched) {
            // The difference is shown against the first order as a sample; another order may have
            // come closer.
            const TeamState& first = serialState(0);
            ADD_FAILURE() << "the run at once left what no order one after another leaves; against "
                          << teamOrderText(pCheck, orders[0]).toStdString() << ":\n"
                          << teamDifference(first.Rows, together.Rows).toStdString() << "\noutcomes at once:\n  "
                          << together.Outcomes.join(QStringLiteral("\n  ")).toStdString() << "\none after another:\n  "
                          << first.Outcomes.join(QStringLiteral("\n  ")).toStdString() << "\nlogged at once:\n"
                          << together.Logs.join(QLatin1Char('\n')).toStdString();
            // One mismatch settles the check, so the remaining runs and the overlap test at the
            // end are skipped.
            return;
        }
    }
    std::printf("%s: %d of the runs at once overlapped\n", qPrintable(pCheck.ChildTest), overlapped);
    // Without an overlap the runs at once were serial in effect and would match some order
    // whatever the commands do, so a check with none fails instead of passing.
    EXPECT_GT(overlapped, 0) << "the members' commands never ran through each other in " << most
                             << " runs at once: the check proved nothing";
}

}  // namespace vimotest
