/*
 * Supplies the database access and text rules that the importer classes build on. cInitialize
 * lends the query and the tree; statements then go through FOpenSQL or FExecSQL, and FField reads
 * the current row. Failures are not thrown on but collected in StatementFailed, which FReset
 * leaves alone. The text helpers are independent of that state and work on copies of their input.
 */
#include "aimodel/kClassVimoShared.h"

#include "core/kClassMainServices.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "util/kfgSplit.h"
#include "util/kfgText.h"


namespace {

bool isLowControl(QChar pChar)
{
    // Covers the blank as well as the control characters below it; a no-break space (160) is kept.
    return pChar.unicode() <= 32;
}

QString trimLowControls(const QString& pText)
{
    qsizetype start = 0;
    qsizetype end = pText.size();
    while (start < end && isLowControl(pText.at(start)))
        ++start;
    while (end > start && isLowControl(pText.at(end - 1)))
        --end;
    return pText.mid(start, end - start);
}

// Per character, so that "ß" stays one character and names keep their length.
QString upperText(const QString& pText)
{
    QString result = pText;
    for (QChar& c : result)
        c = c.toUpper();
    return result;
}

QString lowerText(const QString& pText)
{
    QString result = pText;
    for (QChar& c : result)
        c = c.toLower();
    return result;
}

}  // namespace

kClassVimoShared::kClassVimoShared()
{
    FReset();
}

bool kClassVimoShared::cInitialize(AdoQuery* pQuery, QTreeWidget* pExplorerTree, const QString& pMachineName,
                                   const QString& pUserName)
{
    Query = pQuery;
    ExplorerTree = pExplorerTree;
    MachineName = pMachineName;
    UserName = pUserName;
    StatementFailed = false;
    return true;
}

void kClassVimoShared::FReset()
{
    RecordID = QStringLiteral("0");
    TreeNode = nullptr;
    Name = QStringLiteral("0");
    Description = QStringLiteral("0");
}

bool kClassVimoShared::FOpenSQL(const QString& pSql, const kSqlParams& pParams)
{
    try {
        // False stands for a refused statement as well as for an empty result; only the first sets
        // StatementFailed.
        if (!Query || !kfgQueryOpen(Query, pSql, pParams)) {
            StatementFailed = true;
            return false;
        }
        Query->First();
        return Query->RecordCount() > 0;
    } catch (...) {
        StatementFailed = true;
        return false;
    }
}

int kClassVimoShared::FExecSQL(const QString& pSql, const kSqlParams& pParams)
{
    const int rows = Query ? kfgQueryExec(Query, pSql, pParams) : -1;
    if (rows < 0)
        StatementFailed = true;
    return rows;
}

void kClassVimoShared::FNote(const QString& pText)
{
    Q_UNUSED(pText);
}

QString kClassVimoShared::FField(int pColumn) const
{
    // Needs an open result standing on a row, as FOpenSQL leaves it when it returns true.
    AdoField* field = Query->Fields(pColumn);
    return field->IsNull() ? QString() : field->AsString();
}

QString kClassVimoShared::FUniqueName(const QString& pNamesSql, const kSqlParams& pParams, const QString& pName,
                                      bool* pFailed)
{
    QSet<QString> taken;
    // Only this look-up's own failure counts here; the flag keeps any earlier one.
    const bool failedBefore = StatementFailed;
    StatementFailed = false;
    try {
        if (FOpenSQL(pNamesSql, pParams)) {
            const int count = Query->RecordCount();
            for (int row = 0; row < count; ++row) {
                taken.insert(kfgGetTextKey(FField(0)));
                Query->Next();
            }
        }
    } catch (...) {
        StatementFailed = true;
    }
    const bool failed = StatementFailed;
    // Joins the earlier flag with this look-up's own, so a success here cannot hide a previous
    // failure.
    StatementFailed = failedBefore || failed;
    if (pFailed)
        *pFailed = failed;
    if (failed)
        return pName;
    return FUniqueNameAmong(taken, pName);
}

QString kClassVimoShared::FUniqueNameAmong(const QSet<QString>& pTakenKeys, const QString& pName)
{
    QString result = pName;
    const QString base = kfgTextBeforeSepOrAll(pName, QStringLiteral(" #"));
    // With "Order" and "Order #01" taken, "Order" becomes "Order #02". A taken "Order #07" starts
    // again from the base "Order" and tries " #01" first. Two digits are the minimum width, so
    // counter 100 gives " #100".
    for (int counter = 1; pTakenKeys.contains(kfgGetTextKey(result)); ++counter)
        result = base + QStringLiteral(" #") + QStringLiteral("%1").arg(counter, 2, 10, QLatin1Char('0'));
    return result;
}

const kClassMethodology* kClassVimoShared::FMethodology()
{
    kClassMainServices* services = kfgMainServices();
    return services ? &services->Methodology : nullptr;
}

bool kClassVimoShared::FSameText(const QString& pA, const QString& pB)
{
    return upperText(pA) == upperText(pB);
}

bool kClassVimoShared::FFindNextBlank(const QString& pText, int pStart, int& pPosition)
{
    // pStart is the 1-based position after which the search begins. For "ab cd ef", start 3 (the
    // first blank) skips that blank and finds position 6. pPosition stays untouched when nothing
    // is found.
    const int start = pStart < 0 ? 1 : pStart;
    // Positions are 1-based: position start + 1 is index start.
    for (qsizetype index = start; index < pText.size(); ++index)
        if (pText.at(index) == QLatin1Char(' ')) {
            pPosition = int(index) + 1;
            return true;
        }
    return false;
}

QString kClassVimoShared::FCleanText(const QString& pText)
{
    // Trimming comes before the replacements, so an apostrophe at either end leaves a blank there.
    QString text = trimLowControls(pText);
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QStringLiteral("\n\r"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Tabs and vertical tabs vanish without a blank: "a", tab, "b" becomes "ab".
    text.remove(QLatin1Char('\t'));
    text.remove(QChar(11));
    text.replace(QLatin1Char('\''), QLatin1Char(' '));
    // One left-to-right pass per run length, as the stored names were always cleaned: a run of
    // 39 blanks ends as two.
    for (int run = 5; run >= 2; --run)
        text.replace(QString(run, QLatin1Char(' ')), QStringLiteral(" "));
    return text;
}

QString kClassVimoShared::FCleanTextLimit(const QString& pText, int pMaximum)
{
    if (pText.isEmpty())
        return QString();
    const QString text = FCleanText(pText);
    return text.size() > pMaximum ? text.left(pMaximum) : text;
}

QString kClassVimoShared::FUpperFirst(const QString& pText)
{
    // Also trims, so mode 4 of FChangeCase drops outer blanks while the other modes keep them.
    QString text = trimLowControls(pText);
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

QString kClassVimoShared::FUpperWords(const QString& pText)
{
    QString result;
    QString word;
    bool first = true;
    const auto finish = [&]() {
        // The first word gets its capital at any length, later ones from four characters on:
        // "order of the goods" gives "Order of the Goods". A leading separator ends the first word
        // while it is still empty.
        if (!word.isEmpty() && (first || word.size() >= 4))
            word[0] = word.at(0).toUpper();
        result += word;
        word.clear();
    };
    for (const QChar c : pText) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t') ||
            c == QChar(11)) {
            finish();
            result += c;
            first = false;
        } else {
            word += c;
        }
    }
    finish();
    return result;
}

QString kClassVimoShared::FSplitTwoLines(const QString& pText, int pColumn)
{
    if (pText.size() <= 2)
        return pText;
    const qsizetype firstBlank = pText.indexOf(QLatin1Char(' '));
    if (firstBlank < 0)
        return pText;
    int position = int(firstBlank) + 1;
    // A first blank too near the start is passed over once. With pColumn 10, "Order handling of
    // goods" has blanks at 6 and 15; 6 is within 15, so the break replaces the second blank and
    // gives "Order handling" and "of goods".
    if (position <= pColumn + 5) {
        int next = 0;
        if (!FFindNextBlank(pText, position, next))
            return pText;
        position = next;
    }
    return pText.left(position - 1) + QStringLiteral("\r\n") + pText.mid(position);
}

QString kClassVimoShared::FChangeCase(const QString& pText, int pMode)
{
    switch (pMode) {
    case 1:
        return pText;
    case 2:
        return upperText(pText);
    case 3:
        return lowerText(pText);
    case 4:
        return FUpperFirst(lowerText(pText));
    default:
        // Lower-casing first matters, because FUpperWords raises letters but never lowers them.
        return FUpperWords(lowerText(pText));
    }
}
