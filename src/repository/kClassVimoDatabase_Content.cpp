// The standard methodology rebuild of the repository database object: the seeds that write the
// standard types, the text steps that name them in the chosen language, and the colour-theme
// commands that the methodology editor hands on.
#include "repository/kClassVimoDatabase.h"

#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoParam.h"
#include "platform/AdoQuery.h"
#include "repository/kCompositionRules.h"
#include "repository/kSeedProgress.h"
#include "repository/kStandardMethodology_data.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <map>

using namespace kStandardMethodology;

namespace {

// Interface messages are processed after every 52nd statement of the longer steps (26th in
// the alternative seed), so the window stays alive without paying for it at every statement.
constexpr int kMessageCadence = 52;
// The alternative seed is the one step that passes this cadence to FSeedTable. The counting itself
// is in FSeedAdvance.
constexpr int kAlternativeMessageCadence = 26;

// The slot numbers of the attribute columns; there are no slots 11 to 20.
QStringList FAttributeSlots()
{
    // Yields 30 two-digit numbers, "01" to "10" and "21" to "40". The zero padding matters because
    // the numbers are put straight into column names: slot 7 must become "07" to give
    // FreeText07Label.
    QStringList numbers;
    for (int slot = 1; slot <= 40; ++slot)
        if (slot <= 10 || slot >= 21)
            numbers << QStringLiteral("%1").arg(slot, 2, 10, QLatin1Char('0'));
    return numbers;
}

// Turns a text of the standard data into a value to bind. A null pointer becomes a null QVariant
// that still has the QString type, so FContentRun binds it as a wide string parameter holding NULL
// and not as an integer.
QVariant FText(const char16_t* pText)
{
    if (pText == nullptr)
        return QVariant(QMetaType::fromType<QString>());  // SQL NULL
    return QVariant(QString::fromUtf16(pText));
}

// 0 Portuguese, 2 Spanish, every other code English.
int FLanguageIndex(int pLanguage)
{
    // The result is more than a choice of name: it also indexes TextSet and ValueSet and is
    // compared with the Language of the attribute slots, so the language constants and those
    // tables must stay in step.
    if (pLanguage == 0)
        return LanguagePortuguese;
    if (pLanguage == 2)
        return LanguageSpanish;
    return LanguageEnglish;
}

const char16_t* FByLanguage(int pIndex, const char16_t* pPortuguese, const char16_t* pEnglish, const char16_t* pSpanish)
{
    // English is the fallback here too, for an index that is neither Portuguese nor Spanish.
    return pIndex == LanguagePortuguese ? pPortuguese : pIndex == LanguageSpanish ? pSpanish : pEnglish;
}

// Label and choice list of the ten slots 01 to 10 of one attribute set in one language.
using kSlotTexts = std::array<std::pair<const char16_t*, const char16_t*>, 10>;

// Collects the texts of one attribute set by scanning the whole slot table. A slot without an
// entry keeps two null pointers, which FText later binds as NULL, so the column is emptied. If two
// entries name the same slot, the later one wins.
kSlotTexts FSlotTexts(const kStdAttributeSlot* pSlots, int pCount, int pLanguage, int pSet)
{
    kSlotTexts texts{};
    // Set 0 means that the object type has no attributes of this kind in this language; all ten
    // pairs stay null and the update clears the columns.
    if (pSet == 0)
        return texts;
    // Slot counts from 1 and the array from 0, so slot 3 lands in texts[2]. The index is not
    // checked: entries of the table must keep Slot within 1 to 10.
    for (int i = 0; i < pCount; ++i)
        if (pSlots[i].Language == pLanguage && pSlots[i].Set == pSet)
            texts[pSlots[i].Slot - 1] = {pSlots[i].Label, pSlots[i].Combo};
    return texts;
}

// Computes the number of rows the alternative seed writes without building them, for the progress
// bar's maximum. It walks the member list just as FMethodSystem_dbObjectTypeAlternative does; a
// change to the pairing there must be made here as well.
int FAlternativeRowCount()
{
    int rows = 0;
    int members = 0;
    // The loop ends on the number of groups closed, not on the array's length, so the member list
    // needs one terminating 0 for each of the cAlternativeGroupCount groups, the last one
    // included.
    for (int i = 0, groups = 0; groups < cAlternativeGroupCount; ++i) {
        if (cAlternativeGroupMembers[i] == 0) {
            // Each member is paired with every other one: a group of 3 gives 3 * 2 = 6 rows, a
            // group of 1 gives none.
            rows += members * (members - 1);
            members = 0;
            ++groups;
        } else {
            ++members;
        }
    }
    return rows;
}

}  // namespace

// ------------------------------------------------------------------ statements

int kClassVimoDatabase::FContentRun(const QString& pSql, const std::vector<kSeedValue>& pValues, bool pOpen)
{
    // Two kinds of failure leave this method differently: a missing query or parameter is thrown
    // as AdoError, while a statement the database refuses returns -1 with its message in
    // LastError. Callers therefore need both a try block and a check of the result.
    if (pQuery == nullptr)
        throw AdoError(QStringLiteral("No query component for the standard methodology"));
    // The values are bound, never written into the text, so any name (an apostrophe in a
    // translation included) reaches the table unchanged. Parameter values survive setting the
    // same text again inside FSQLOpen/FSQLExec.
    pQuery->Close();
    // The text has to be set before the loop below, which looks up the parameters that the text
    // names.
    pQuery->SetSQL(pSql);
    for (const kSeedValue& value : pValues) {
        // Parameters are found by column name, so a statement must write each marker as a colon
        // and the exact column name. A value whose marker is absent from the text ends the call
        // with an exception, so callers may pass only values that the statement uses.
        AdoParam* param = pQuery->FindParam(QString::fromUtf16(value.Column));
        if (param == nullptr)
            throw AdoError(QStringLiteral("No parameter %1 in %2").arg(QString::fromUtf16(value.Column), pSql));
        // Just two types are bound: a QString, null or not, as wide text, and everything else as
        // an integer. A seed column of another kind, such as a date or a fraction, would need its
        // own case here.
        param->SetDataType(value.Value.typeId() == QMetaType::QString ? ftWideString : ftInteger);
        param->SetValue(value.Value);
    }
    // After a successful open the query stays open on the rows, for the caller to read and close.
    // A count of 0 is a valid answer; only a negative result means failure.
    if (pOpen)
        return FSQLOpen(pQuery, pSql, false) ? pQuery->RecordCount() : -1;
    return FSQLExec(pQuery, pSql, false) ? pQuery->RowsAffected() : -1;
}

void kClassVimoDatabase::FSeedReset(int pExpected)
{
    // The counters describe one step at a time. cMethodSystemRecover compares them with
    // SeedRowCount when the step returns, so a step has to call this before it counts anything, or
    // it would add to the numbers of the step before.
    SeedRowCount = pExpected;
    SeedInsertDone = 0;
    SeedInsertFailed = 0;
    SeedUpdateDone = 0;
    SeedUpdateFailed = 0;
}

// The counter belongs to the caller and lives as long as its loop. With a cadence of 0 the
// messages are left alone and the counter stays unused, but the bar still moves.
void kClassVimoDatabase::FSeedAdvance(int pCadence, int& pCounter)
{
    if (pCadence > 0) {
        // With a cadence of 52 the counter climbs from 0 to 51 during the first 51 calls; the 52nd
        // call finds 51, resets it and processes the messages.
        if (pCounter >= pCadence - 1) {
            pCounter = 0;
            if (SeedProgressBar != nullptr)
                SeedProgressBar->cProcessMessages();
        } else {
            ++pCounter;
        }
    }
    // Called once per row or statement whether it succeeded or not, so the bar keeps pace with
    // cMethodSystemStatementCount() even when rows fail.
    if (SeedProgressBar != nullptr)
        SeedProgressBar->cStep();
}

bool kClassVimoDatabase::FSeedReadKeys(const QString& pTable, int pKeyCount, const std::vector<kSeedValue>& pColumns,
                                       kSeedKeys& pKeys)
{
    // One read of the keys present stands for a lookup per row: the seed's codes are distinct,
    // so what a row finds does not depend on the rows written before it.
    QStringList keys;
    // The key columns are the first pKeyCount entries of a row. pColumns serves here only for its
    // column names; its values are not used.
    for (int i = 0; i < pKeyCount; ++i)
        keys << QString::fromUtf16(pColumns[i].Column);
    pKeys.clear();
    if (FContentRun(QStringLiteral("SELECT %1 FROM %2").arg(keys.join(QStringLiteral(", ")), pTable), {}, true) < 0)
        return false;
    for (pQuery->First(); !pQuery->Eof(); pQuery->Next()) {
        // A table with a single key column gets 0 as the second half of the pair. FSeedRow builds
        // its search key in the same way, and the two must agree or no present row would be found.
        const int first = pQuery->Fields(0)->AsInteger();
        const int second = pKeyCount > 1 ? pQuery->Fields(1)->AsInteger() : 0;
        // Counts rows instead of merely noting the key, because FSeedRow updates only when the
        // count is exactly 1.
        ++pKeys[{first, second}];
    }
    // The same query component runs the inserts and updates that follow, so the result is released
    // once the keys are in memory.
    pQuery->Close();
    return true;
}

void kClassVimoDatabase::FSeedRow(const QString& pTable, int pKeyCount, const std::vector<kSeedValue>& pColumns,
                                  const kSeedKeys& pKeys, const QString& pAfterUpdate)
{
    // Builds the parts of both possible statements in one pass. For key A and column B: sets is "B
    // = :B", keys is "A = :A", names is "A, B" and markers is ":A, :B".
    QStringList keys, sets, names, markers;
    std::vector<kSeedValue> keyValues;
    for (int i = 0; i < int(pColumns.size()); ++i) {
        const QString column = QString::fromUtf16(pColumns[i].Column);
        names << column;
        markers << QLatin1Char(':') + column;
        // Position alone decides what is a key, so each row must list its key columns first. Key
        // columns go into the condition and not into the SET list, so an update never changes a
        // key.
        if (i < pKeyCount) {
            keys << column + QStringLiteral(" = :") + column;
            keyValues.push_back(pColumns[i]);
        } else {
            sets << column + QStringLiteral(" = :") + column;
        }
    }
    const QString condition = keys.join(QStringLiteral(" AND "));
    // The keys were read before the first row was written and are not refreshed, so two seed rows
    // with the same key would both be treated according to the state before the step.
    const auto present = pKeys.find({pColumns[0].Value.toInt(), pKeyCount > 1 ? pColumns[1].Value.toInt() : 0});
    const int found = present == pKeys.end() ? 0 : present->second;

    // A count of 0 leads to the insert, and so does a count of 2 or more, where an update could
    // not be confined to one row.
    if (found == 1) {
        const int changed = FContentRun(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(pTable, sets.join(QStringLiteral(", ")), condition), pColumns,
            false);
        // The update has to report exactly one changed row; -1 from a refused statement and 0 from
        // one that matched nothing both count as failed.
        bool done = changed == 1;
        // The follow-up statement gets the same condition, and only the key values are bound,
        // since its text holds no markers for the other columns and FContentRun throws for a value
        // without a marker.
        if (done && !pAfterUpdate.isEmpty())
            done = FContentRun(pAfterUpdate + QStringLiteral(" WHERE ") + condition, keyValues, false) == 1;
        // A row adds one to a single counter even when it took two statements, which lets the sum
        // of the counters be compared with SeedRowCount.
        ++(done ? SeedUpdateDone : SeedUpdateFailed);
    } else {
        const int added = FContentRun(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(pTable, names.join(QStringLiteral(", ")), markers.join(QStringLiteral(", "))),
                                      pColumns, false);
        ++(added == 1 ? SeedInsertDone : SeedInsertFailed);
    }
}

bool kClassVimoDatabase::FTextUpdate(const QString& pSql, const std::vector<kSeedValue>& pValues)
{
    // A statement that finds no row has written nothing: it is not counted as done.
    const bool done = FContentRun(pSql, pValues, false) == 1;
    // A failure is only counted and the caller's loop goes on; the step finds out at its end by
    // comparing SeedUpdateDone with SeedRowCount.
    ++(done ? SeedUpdateDone : SeedUpdateFailed);
    return done;
}

// ------------------------------------------------------------------ seeds

bool kClassVimoDatabase::FSeedTable(const QString& pTable, int pKeyCount, const std::vector<std::vector<kSeedValue>>& pRows,
                                    int pCadence, const QString& pAfterUpdate)
{
    // Exceptions from FContentRun end the step here: the rows not yet reached are counted neither
    // as done nor as failed, and the false result tells cMethodSystemRecover that the step stopped
    // early.
    try {
        // This test must come first, because pRows.front() below supplies the key column names and
        // needs at least one row.
        if (pRows.empty())
            return true;
        kSeedKeys keys;
        if (!FSeedReadKeys(pTable, pKeyCount, pRows.front(), keys))
            return false;  // without the lookup the step cannot tell update from insert
        int cadence = 0;
        for (const std::vector<kSeedValue>& row : pRows) {
            // The result of a row shows only in the counters. A true result of FSeedTable
            // therefore means that all rows were tried, not that all were written.
            FSeedRow(pTable, pKeyCount, row, keys, pAfterUpdate);
            FSeedAdvance(pCadence, cadence);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool kClassVimoDatabase::FMethodSystem_dbDimensionType()
{
    FSeedReset(cDimensionTypeCount);
    std::vector<std::vector<kSeedValue>> rows;
    for (int i = 0; i < cDimensionTypeCount; ++i) {
        const kStdDimensionType& row = cDimensionTypes[i];
        // DimensionType stands first because it is the key. The Portuguese name is a starting
        // value, which FMethodSystemLanguage_dbDimensionType overwrites later in the same rebuild
        // for whichever language was asked for.
        rows.push_back({{u"DimensionType", row.Code}, {u"Description", FText(row.Portuguese)},
                        {u"ListPosition", row.ListPosition}});
    }
    // One key column, and cadence 0: the step moves the bar but processes no messages between its
    // rows.
    return FSeedTable(QStringLiteral("dbDimensionType"), 1, rows, 0);
}

bool kClassVimoDatabase::FMethodSystem_dbModelType()
{
    FSeedReset(cModelTypeCount);
    std::vector<std::vector<kSeedValue>> rows;
    for (int i = 0; i < cModelTypeCount; ++i) {
        const kStdModelType& row = cModelTypes[i];
        // These values are also written over model types that already exist, so a changed header
        // setting, level-one flag or list position goes back to the standard. SeedName stands
        // until the language step replaces it.
        rows.push_back({{u"ModelType", row.Code},
                        {u"Description", FText(row.SeedName)},
                        {u"AvailableSinceLevelOne", row.AvailableSinceLevelOne},
                        {u"AutoHeader", 0},
                        {u"ListPosition", row.ListPosition}});
    }
    return FSeedTable(QStringLiteral("dbModelType"), 1, rows, 0);
}

bool kClassVimoDatabase::FMethodSystem_dbConnectorType()
{
    FSeedReset(cConnectorTypeCount);
    std::vector<std::vector<kSeedValue>> rows;
    for (int i = 0; i < cConnectorTypeCount; ++i) {
        const kStdConnectorType& row = cConnectorTypes[i];
        rows.push_back({{u"ConnectorType", row.Code},
                        {u"Description", FText(row.Portuguese)},
                        {u"LineStyle", row.LineStyle},
                        {u"ArrowOrigin", row.ArrowOrigin},
                        {u"ArrowDestiny", row.ArrowDestiny}});
    }
    // Line style and both arrows of an existing connector type are reset by the update as well;
    // connector types whose codes are not in the standard data are left untouched.
    return FSeedTable(QStringLiteral("dbConnectorType"), 1, rows, kMessageCadence);
}

bool kClassVimoDatabase::FMethodSystem_dbObjectType()
{
    FSeedReset(cObjectTypeCount);
    // An existing type loses every attribute label; the text step writes slots 01 to 10 again.
    QStringList cleared;
    for (const QString& slot : FAttributeSlots())
        for (const char* column : {"FreeText%1Label", "FreeText%1Combo", "FreeValue%1Label", "FreeValue%1Combo"})
            cleared << QString::fromLatin1(column).arg(slot) + QStringLiteral(" = NULL");
    // The statement sets 30 slots times 4 columns, 120 in all, to NULL and has no WHERE of its
    // own. It must only be run through FSeedRow, which adds the key condition; run as it stands it
    // would clear every object type.
    const QString clearLabels = QStringLiteral("UPDATE dbObjectType SET ") + cleared.join(QStringLiteral(", "));

    std::vector<std::vector<kSeedValue>> rows;
    for (int i = 0; i < cObjectTypeCount; ++i) {
        const kStdObjectType& row = cObjectTypes[i];
        // Only the columns listed here are written. A column added to this list becomes part of
        // both the INSERT and the UPDATE, and its value must be a text or an integer to suit
        // FContentRun.
        rows.push_back({{u"ObjectType", row.Code},
                        {u"Description", FText(row.Description)},
                        {u"SizeX", row.SizeX},
                        {u"SizeY", row.SizeY},
                        {u"ColorR", row.ColorR},
                        {u"ColorG", row.ColorG},
                        {u"ColorB", row.ColorB},
                        {u"NameUniqueness", row.NameUniqueness},
                        {u"NameAutobreak", row.NameAutobreak},
                        {u"DrawShadow", row.DrawShadow},
                        {u"Draw3D", row.Draw3D},
                        {u"DimensionType", row.DimensionType},
                        {u"ListPosition", row.ListPosition},
                        {u"VisioStencilName", FText(row.VisioStencilName)},
                        {u"VisioStencilAlternative", FText(row.VisioStencilAlternative)},
                        {u"TabExecution", row.TabExecution},
                        {u"TabTimes", row.TabTimes},
                        {u"TabCosts", row.TabCosts},
                        {u"TabLinks", row.TabLinks}});
    }
    // The clearing statement follows successful updates only; an inserted row does not go through
    // it, as its INSERT names no attribute column.
    return FSeedTable(QStringLiteral("dbObjectType"), 1, rows, kMessageCadence, clearLabels);
}

bool kClassVimoDatabase::FMethodSystem_dbObjectTypeAlternative()
{
    // Every member of a group is an alternative of every other member, in member order.
    std::vector<std::vector<kSeedValue>> rows;
    std::vector<int> group;
    // Reads members until a 0 closes the group, then writes its pairs. The loop is bounded by the
    // number of groups, as in FAlternativeRowCount.
    for (int i = 0, groups = 0; groups < cAlternativeGroupCount; ++i) {
        if (cAlternativeGroupMembers[i] != 0) {
            group.push_back(cAlternativeGroupMembers[i]);
            continue;
        }
        for (int type : group) {
            // The position starts again for each type. A group of 5, 7 and 9 gives 5-7 at 1, 5-9
            // at 2, 7-5 at 1, 7-9 at 2, 9-5 at 1 and 9-7 at 2.
            int position = 0;
            for (int alternative : group)
                if (alternative != type)
                    rows.push_back({{u"ObjectType", type},
                                    {u"ObjectTypeAlternative", alternative},
                                    {u"ListPosition", ++position}});
        }
        group.clear();
        ++groups;
    }
    // The expected number is known only once the pairs are built. Resetting before the table is
    // cleared makes a refused clear report 0 of the planned rows and not the counters of the step
    // before.
    FSeedReset(int(rows.size()));
    try {
        // The table is replaced as a whole; a failing clear is a failure of the step (the
        // surrounding transaction then keeps the old pairs).
        if (FContentRun(QStringLiteral("DELETE FROM dbObjectTypeAlternative"), {}, false) < 0)
            return false;
    } catch (const std::exception&) {
        return false;
    }
    // Both codes form the key. The table has just been emptied, so the key read finds nothing and
    // each pair is inserted.
    return FSeedTable(QStringLiteral("dbObjectTypeAlternative"), 2, rows, kAlternativeMessageCadence);
}

// ------------------------------------------------------------------ text steps

bool kClassVimoDatabase::FMethodSystemLanguage_dbDimensionType()
{
    // The code in SeedLanguage is set by cMethodSystemRecover; its initial value 0 stands for
    // Portuguese.
    const int language = FLanguageIndex(SeedLanguage);
    FSeedReset(cDimensionTypeCount);
    try {
        // Ascending order of code.
        std::vector<const kStdDimensionType*> rows;
        for (int i = 0; i < cDimensionTypeCount; ++i)
            rows.push_back(&cDimensionTypes[i]);
        // Sorts pointers, so the shared standard data keeps its own order.
        std::sort(rows.begin(), rows.end(), [](auto a, auto b) { return a->Code < b->Code; });
        for (const kStdDimensionType* row : rows) {
            FTextUpdate(QStringLiteral("UPDATE dbDimensionType SET Description = :Description WHERE DimensionType = :DimensionType"),
                        {{u"Description", FText(FByLanguage(language, row->Portuguese, row->English, row->Spanish))},
                         {u"DimensionType", row->Code}});
            int noCadence = 0;
            FSeedAdvance(0, noCadence);
        }
        // True only if each name reached exactly one row. The matching seed must have run before,
        // since this step updates rows and never inserts them.
        return SeedRowCount == SeedUpdateDone;
    } catch (const std::exception&) {
        return false;
    }
}

bool kClassVimoDatabase::FMethodSystemLanguage_dbModelType()
{
    const int language = FLanguageIndex(SeedLanguage);
    FSeedReset(cModelTypeCount);
    try {
        for (int i = 0; i < cModelTypeCount; ++i) {
            const kStdModelType& row = cModelTypes[i];
            // Replaces the SeedName written by the model type seed; the other columns of the row
            // are left alone.
            FTextUpdate(QStringLiteral("UPDATE dbModelType SET Description = :Description WHERE ModelType = :ModelType"),
                        {{u"Description", FText(FByLanguage(language, row.Portuguese, row.English, row.Spanish))},
                         {u"ModelType", row.Code}});
            int noCadence = 0;
            // With cadence 0 the local counter is not touched and exists only to satisfy the
            // reference parameter; the call just moves the bar.
            FSeedAdvance(0, noCadence);
        }
        return SeedRowCount == SeedUpdateDone;
    } catch (const std::exception&) {
        return false;
    }
}

bool kClassVimoDatabase::FMethodSystemLanguage_dbConnectorType()
{
    const int language = FLanguageIndex(SeedLanguage);
    FSeedReset(cConnectorTypeCount);
    try {
        for (int i = 0; i < cConnectorTypeCount; ++i) {
            const kStdConnectorType& row = cConnectorTypes[i];
            FTextUpdate(QStringLiteral("UPDATE dbConnectorType SET Description = :Description WHERE ConnectorType = :ConnectorType"),
                        {{u"Description", FText(FByLanguage(language, row.Portuguese, row.English, row.Spanish))},
                         {u"ConnectorType", row.Code}});
            int noCadence = 0;
            FSeedAdvance(0, noCadence);
        }
        // One missing connector type is enough for false, although the loop has still tried all
        // the others.
        return SeedRowCount == SeedUpdateDone;
    } catch (const std::exception&) {
        return false;
    }
}

bool kClassVimoDatabase::FMethodSystemLanguage_dbObjectType()
{
    const int language = FLanguageIndex(SeedLanguage);
    // Three statements per entry: the name, the text attributes and the value attributes. The
    // entries come from the text table, not from cObjectTypes, so each code in it must also be in
    // dbObjectType or its statements count as failed.
    FSeedReset(3 * cObjectTypeTextCount);
    try {
        // The attribute statements name slots 01 to 10 only and write all twenty columns of their
        // kind, so a slot that a set leaves empty is cleared as well.
        auto attributeSql = [](const char* pKind) {
            // Gives assignments such as FreeText01Label=:FreeText01Label. The markers must match
            // the names in the tables of attributeValues below, because FContentRun pairs them by
            // name.
            QStringList sets;
            for (int slot = 1; slot <= 10; ++slot) {
                const QString number = QStringLiteral("%1").arg(slot, 2, 10, QLatin1Char('0'));
                for (const char* part : {"Label", "Combo"}) {
                    const QString column = QString::fromLatin1(pKind) + number + QString::fromLatin1(part);
                    sets << column + QStringLiteral("=:") + column;
                }
            }
            return QStringLiteral("UPDATE dbObjectType SET ") + sets.join(QStringLiteral(", ")) +
                   QStringLiteral(" WHERE ObjectType = :ObjectType");
        };
        auto attributeValues = [](const char* pKind, const kSlotTexts& pTexts, int pCode) {
            // kSeedValue keeps only a pointer to the column name, so the names must outlive the
            // collected statements. String literals do, whereas a name put together in a local
            // QString would not.
            static const char16_t* const labels[2][10] = {
                {u"FreeText01Label", u"FreeText02Label", u"FreeText03Label", u"FreeText04Label", u"FreeText05Label",
                 u"FreeText06Label", u"FreeText07Label", u"FreeText08Label", u"FreeText09Label", u"FreeText10Label"},
                {u"FreeValue01Label", u"FreeValue02Label", u"FreeValue03Label", u"FreeValue04Label", u"FreeValue05Label",
                 u"FreeValue06Label", u"FreeValue07Label", u"FreeValue08Label", u"FreeValue09Label", u"FreeValue10Label"}};
            static const char16_t* const combos[2][10] = {
                {u"FreeText01Combo", u"FreeText02Combo", u"FreeText03Combo", u"FreeText04Combo", u"FreeText05Combo",
                 u"FreeText06Combo", u"FreeText07Combo", u"FreeText08Combo", u"FreeText09Combo", u"FreeText10Combo"},
                {u"FreeValue01Combo", u"FreeValue02Combo", u"FreeValue03Combo", u"FreeValue04Combo", u"FreeValue05Combo",
                 u"FreeValue06Combo", u"FreeValue07Combo", u"FreeValue08Combo", u"FreeValue09Combo", u"FreeValue10Combo"}};
            // Picks the row of the two name tables: 0 for FreeText, 1 for any other text, which
            // here is FreeValue.
            const int kind = QByteArray(pKind) == "FreeText" ? 0 : 1;
            std::vector<kSeedValue> values;
            for (int slot = 0; slot < 10; ++slot) {
                values.push_back({labels[kind][slot], FText(pTexts[slot].first)});
                values.push_back({combos[kind][slot], FText(pTexts[slot].second)});
            }
            // The key comes last here, unlike in the seed rows; order does not matter because
            // these values are bound by name.
            values.push_back({u"ObjectType", pCode});
            return values;
        };

        // The list below stores pointers to these three texts, so they have to stay alive and
        // unchanged until the last statement has run.
        const QString nameSql =
            QStringLiteral("UPDATE dbObjectType SET Description = :Description WHERE ObjectType = :ObjectType");
        const QString textSql = attributeSql("FreeText");
        const QString valueSql = attributeSql("FreeValue");

        // All statements are prepared before the first one runs, in three blocks: all names, then
        // all text attributes, then all value attributes.
        std::vector<std::pair<const QString*, std::vector<kSeedValue>>> statements;
        for (int i = 0; i < cObjectTypeTextCount; ++i) {
            const kStdObjectTypeText& row = cObjectTypeTexts[i];
            statements.push_back({&nameSql,
                                  {{u"Description", FText(FByLanguage(language, row.Portuguese, row.English, row.Spanish))},
                                   {u"ObjectType", row.Code}}});
        }
        // TextSet holds a set number for each language, so the same object type may use different
        // sets in different languages. FSlotTexts needs both the language and the set number to
        // find the slots.
        for (int i = 0; i < cObjectTypeTextCount; ++i) {
            const kStdObjectTypeText& row = cObjectTypeTexts[i];
            statements.push_back(
                {&textSql, attributeValues("FreeText",
                                           FSlotTexts(cTextAttributeSlots, cTextAttributeSlotsCount, language,
                                                      row.TextSet[language]),
                                           row.Code)});
        }
        for (int i = 0; i < cObjectTypeTextCount; ++i) {
            const kStdObjectTypeText& row = cObjectTypeTexts[i];
            statements.push_back(
                {&valueSql, attributeValues("FreeValue",
                                            FSlotTexts(cValueAttributeSlots, cValueAttributeSlotsCount, language,
                                                       row.ValueSet[language]),
                                            row.Code)});
        }

        // One counter runs through all three blocks. With 100 entries there are 300 statements,
        // and messages are processed after the 52nd, 104th, 156th, 208th and 260th.
        int cadence = 0;
        for (const auto& statement : statements) {
            FTextUpdate(*statement.first, statement.second);
            FSeedAdvance(kMessageCadence, cadence);
        }
        return SeedRowCount == SeedUpdateDone;
    } catch (const std::exception&) {
        return false;
    }
}

// ------------------------------------------------------------------ composition rules

// Steps 6 and 7 are the composition-rule seeds, which replace their tables as a whole.

bool kClassVimoDatabase::FMethodSystemRules_ModelObject()
{
    // FSeedModelObject sets the same seed counters, so the rebuild judges this step like the
    // others.
    return FSeedModelObject();
}

bool kClassVimoDatabase::FMethodSystemRules_ModelConnector()
{
    return FSeedModelConnector();
}

int kClassVimoDatabase::FMethodSystemRuleCount() const
{
    // Sizes of the two default rule lists, which make up the rule seeds' share of the progress
    // bar's maximum.
    return int(kfgDefaultModelObjectRules().size() + kfgDefaultModelConnectorRules().size());
}

// ------------------------------------------------------------------ the rebuild

int kClassVimoDatabase::cMethodSystemStatementCount() const
{
    // The types of the first three tables count twice, once when seeded and once when named.
    // Statements that do not step the bar are left out: the key reads, the clearing of attribute
    // labels and the emptying of the alternatives.
    const int seeds = cDimensionTypeCount + cModelTypeCount + cConnectorTypeCount + cObjectTypeCount +
                      FAlternativeRowCount() + FMethodSystemRuleCount();
    const int texts = cDimensionTypeCount + cModelTypeCount + cConnectorTypeCount + 3 * cObjectTypeTextCount;
    return seeds + texts;
}

bool kClassVimoDatabase::cMethodSystemRecover(int pLanguage, kSeedProgress* pProgressBar)
{
    // Language and bar are handed to the steps through members, because the steps are called
    // through a common pointer type without parameters. Both must be set before the first step
    // runs.
    SeedLanguage = pLanguage;
    SeedProgressBar = pProgressBar;
    // Declared outside the try block so that the handler can tell whether there is a transaction
    // of this call to roll back.
    bool ownTransaction = false;
    try {
        // Thrown inside the try block on purpose of one exit path: the handler below puts the
        // message into LastError and returns false.
        if (pConnection == nullptr || pQuery == nullptr)
            throw AdoError(QStringLiteral("The repository is not connected"));
        if (SeedProgressBar != nullptr) {
            // The bar's maximum is the number of statements the rebuild counts.
            SeedProgressBar->cSetRange(0, cMethodSystemStatementCount());
            SeedProgressBar->cSetPosition(0);
            SeedProgressBar->cSetVisible(true);
        }
        // One transaction for the whole rebuild: a failure half-way must leave the methodology as
        // it was, not with emptied alternative or rule tables. A caller that already holds a
        // transaction keeps it and decides.
        if (!pConnection->InTransaction()) {
            // The flag is set only after BeginTrans has returned. If that call throws, the handler
            // does not try to roll back a transaction that was never begun.
            pConnection->BeginTrans();
            ownTransaction = true;
        }

        using Step = bool (kClassVimoDatabase::*)();
        // The order matters: the language steps update rows that the seeds have to put there
        // first. The names are used only in the failure message.
        static const struct
        {
            Step step;
            const char* name;
        } steps[] = {
            {&kClassVimoDatabase::FMethodSystem_dbDimensionType, "dimension types"},
            {&kClassVimoDatabase::FMethodSystem_dbModelType, "model types"},
            {&kClassVimoDatabase::FMethodSystem_dbConnectorType, "connector types"},
            {&kClassVimoDatabase::FMethodSystem_dbObjectType, "object types"},
            {&kClassVimoDatabase::FMethodSystem_dbObjectTypeAlternative, "alternative object types"},
            {&kClassVimoDatabase::FMethodSystemRules_ModelObject, "model-object rules"},
            {&kClassVimoDatabase::FMethodSystemRules_ModelConnector, "model-connector rules"},
            {&kClassVimoDatabase::FMethodSystemLanguage_dbDimensionType, "names of the dimension types"},
            {&kClassVimoDatabase::FMethodSystemLanguage_dbModelType, "names of the model types"},
            {&kClassVimoDatabase::FMethodSystemLanguage_dbConnectorType, "names of the connector types"},
            {&kClassVimoDatabase::FMethodSystemLanguage_dbObjectType, "names and attributes of the object types"},
        };
        // A failed step does not end the loop. The remaining steps still run, and the decision to
        // commit or roll back falls after the last one.
        bool allDone = true;
        QString firstProblem;
        for (const auto& step : steps) {
            // Cleared before each step, so that a database message added to the problem text
            // belongs to this step and not to an earlier one.
            LastError.clear();
            const bool finished = (this->*step.step)();
            // A step that stopped early, failed a statement or did less than it planned has failed.
            const bool done = finished && SeedInsertFailed == 0 && SeedUpdateFailed == 0 &&
                              SeedInsertDone + SeedUpdateDone == SeedRowCount;
            // Only the first failure is kept. With 40 rows planned and 39 written, the text begins
            // "object types: 39 of 40 written", followed by the database's message in brackets if
            // there is one. That message is appended after the arg calls, so a percent sign in it
            // is not taken for a placeholder.
            if (!done && allDone)
                firstProblem = QStringLiteral("%1: %2 of %3 written")
                                   .arg(QString::fromLatin1(step.name))
                                   .arg(SeedInsertDone + SeedUpdateDone)
                                   .arg(SeedRowCount) +
                               (LastError.isEmpty() ? QString() : QStringLiteral(" (") + LastError + QLatin1Char(')'));
            allDone = allDone && done;
            if (SeedProgressBar != nullptr)
                SeedProgressBar->cProcessMessages();
        }
        // Later steps may have changed LastError, so the first problem is put back here; after a
        // complete rebuild this leaves it empty.
        LastError = firstProblem;

        // In a caller's transaction nothing is committed or rolled back here. After false the
        // partial changes are still pending, and the caller has to roll back to get the old
        // methodology back.
        if (ownTransaction) {
            if (allDone)
                pConnection->CommitTrans();
            else
                pConnection->RollbackTrans();
        }
        // A step that stopped early has moved the bar less than planned, so it is set to its end
        // whatever the result.
        if (SeedProgressBar != nullptr)
            SeedProgressBar->cSetPosition(SeedProgressBar->cMaximum());
        // The bar is borrowed for this call only. Both exits drop the pointer, since a later seed
        // would otherwise step a bar that may no longer exist.
        SeedProgressBar = nullptr;
        return allDone;
    } catch (const std::exception& error) {
        // FSeedTable and the language steps turn their own exceptions into false, so this handler
        // serves what is thrown outside them, such as a missing connection or a failing commit.
        // InTransaction is asked again because the transaction may already have ended by then.
        if (ownTransaction && pConnection != nullptr && pConnection->InTransaction()) {
            try {
                pConnection->RollbackTrans();
            } catch (const std::exception&) {
                // the connection is gone; nothing was committed
            }
        }
        // The text is read through message(), which belongs to AdoError, hence the cast from the
        // general exception type.
        if (const auto* adoError = dynamic_cast<const AdoError*>(&error))
            LastError = adoError->message();
        if (SeedProgressBar != nullptr)
            SeedProgressBar->cSetPosition(SeedProgressBar->cMaximum());
        SeedProgressBar = nullptr;
        return false;
    }
}

// ------------------------------------------------------------------ colour themes

bool kClassVimoDatabase::cColorThemeSyncAllModels(kSeedProgress* pProgressBar)
{
    // The bar goes straight to ColorTheme; SeedProgressBar and the seed counters play no part in
    // the colour commands. cSetConnection must have run before, as it hands ColorTheme its query.
    return ColorTheme.cSyncAllModels(pProgressBar);
}

bool kClassVimoDatabase::cColorThemeApplyLegacy(kSeedProgress* pProgressBar, bool pShapes, bool pOccurrences)
{
    return ColorTheme.cApplyTheme_Legacy(pProgressBar, pShapes, pOccurrences);
}

bool kClassVimoDatabase::cColorThemeApply(kSeedProgress* pProgressBar, bool pShapes, bool pOccurrences)
{
    // The command without a suffix in its name stands for the Neo theme; the older colours are
    // reached through cColorThemeApplyLegacy.
    return ColorTheme.cApplyTheme_Neo(pProgressBar, pShapes, pOccurrences);
}

bool kClassVimoDatabase::cColorThemeApplyOtherBizagi(kSeedProgress* pProgressBar, bool pShapes, bool pOccurrences)
{
    return ColorTheme.cApplyTheme_Bizagi(pProgressBar, pShapes, pOccurrences);
}

bool kClassVimoDatabase::cColorThemeApplyOtherArisExpress(kSeedProgress* pProgressBar, bool pShapes, bool pOccurrences)
{
    return ColorTheme.cApplyTheme_ArisExpress(pProgressBar, pShapes, pOccurrences);
}

bool kClassVimoDatabase::cColorThemeApplyTwoColors(kSeedProgress* pProgressBar, const kColorStyle& pProcessStyle,
                                                   bool pOccurrences, bool pShapes, kColorStyle pOtherStyle)
{
    // Here pOccurrences comes before pShapes, the reverse of the other theme commands. Both are
    // bool, so the compiler would accept swapped arguments without a word.
    return ColorTheme.cApplyTheme_TwoColors(pProgressBar, pProcessStyle, pOccurrences, pShapes, pOtherStyle);
}
