#include "platform/AdoCollation.h"

#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"

#include <QHash>

#include <algorithm>
#include <mutex>

namespace {

constexpr int kPageBits = 12;
constexpr int kPageSize = 1 << kPageBits;

// A collation or character set name as the server gives them; only such a name goes into a
// statement's text.
bool collationPlainName(const QString& pName)
{
    if (pName.isEmpty() || pName.size() > 64)
        return false;
    for (const QChar c : pName)
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'))
            return false;
    return true;
}

QString collationDigits(const char* pAlias)
{
    QString digits = QStringLiteral("(SELECT 0 AS n");
    for (int i = 1; i < 16; ++i)
        digits += QStringLiteral(" UNION ALL SELECT %1").arg(i);
    return digits + QStringLiteral(") ") + QLatin1String(pAlias);
}

// Below 0, 0 or above 0 as the code points of the texts compare, which is how their bytes of
// UTF-8 do: a surrogate (a code point beyond U+FFFF) comes after every unit of the BMP.
int collationCodePointCompare(const QString& pA, const QString& pB)
{
    const qsizetype common = std::min(pA.size(), pB.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t a = pA.at(i).unicode(), b = pB.at(i).unicode();
        if (a == b)
            continue;
        const bool highA = QChar::isSurrogate(a) && b >= 0xE000, highB = QChar::isSurrogate(b) && a >= 0xE000;
        if (highA || highB)
            return highA ? 1 : -1;
        return a < b ? -1 : 1;
    }
    return pA.size() == pB.size() ? 0 : (pA.size() < pB.size() ? -1 : 1);
}

}  // namespace

// What every collation of the program learned from its servers: reading a page's weights costs
// a statement of several milliseconds, and the snapshot a document reads from is a connection of
// its own each time.
struct AdoCollation::Shared
{
    std::mutex Lock;
    // By server and database: the tables' collation and its character set.
    QHash<QString, std::pair<QString, QString>> Databases;
    // By server, character set, collation and page number.
    QHash<QString, std::shared_ptr<const Page>> Pages;
};

AdoCollation::Shared& AdoCollation::FShared()
{
    static Shared shared;
    return shared;
}

AdoCollation::AdoCollation(AdoConnection& pConnection) : mConnection(pConnection)
{
    mExact = pConnection.Driver() != AdoDriver::MariaDB;
}

AdoCollation::AdoCollation(AdoConnection& pConnection, const QString& pCollation) : AdoCollation(pConnection)
{
    if (!mExact)
        mName = pCollation;
}

void AdoCollation::cReset()
{
    mExact = mConnection.Driver() != AdoDriver::MariaDB;
    mStarted = false;
    mName.clear();
    mCharset.clear();
    mPadSpace = false;
    mPairs = true;
    mSpaceWeights.clear();
    mSpaceUnits.clear();
    mPages.clear();
    mLastPage = nullptr;
    mLastNumber = -1;
    mLastText = QString();
    mLastKey = QString();
}

bool AdoCollation::cExact() const
{
    return mExact;
}

QString AdoCollation::cName()
{
    if (mExact)
        return QString();
    FStart();
    return mName;
}

QString AdoCollation::FDatabaseKey() const
{
    return mConnection.Server() + u':' + QString::number(mConnection.Port()) + u'/' + mConnection.DatabaseName();
}

QString AdoCollation::FPageKey(int pNumber) const
{
    return mConnection.Server() + u':' + QString::number(mConnection.Port()) + u'|' + mCharset + u'|' + mName + u'|'
           + QString::number(pNumber);
}

void AdoCollation::FStart()
{
    if (mStarted)
        return;
    const bool tables = mName.isEmpty();
    bool fromTables = false;
    if (tables) {
        std::lock_guard<std::mutex> lock(FShared().Lock);
        const auto known = FShared().Databases.constFind(FDatabaseKey());
        if (known != FShared().Databases.constEnd()) {
            mName = known->first;
            mCharset = known->second;
        }
    }
    AdoQuery query(&mConnection);
    if (!mCharset.isEmpty()) {
        // Known from another connection to the same database.
    } else if (mName.isEmpty()) {
        // The tables' own collation; a database without tables yet has its default.
        query.SetSQL(QStringLiteral("SELECT COLLATION_NAME, CHARACTER_SET_NAME FROM information_schema.COLUMNS"
                                    " WHERE TABLE_SCHEMA = DATABASE() AND COLLATION_NAME IS NOT NULL"
                                    " GROUP BY COLLATION_NAME, CHARACTER_SET_NAME ORDER BY COUNT(*) DESC, COLLATION_NAME"
                                    " LIMIT 1"));
        query.Open();
        fromTables = !query.Eof();
        if (!fromTables) {
            query.SetSQL(QStringLiteral("SELECT @@collation_database, @@character_set_database"));
            query.Open();
        }
        mName = query.Fields(0)->AsString();
        mCharset = query.Fields(1)->AsString();
    } else {
        if (!collationPlainName(mName))
            throw AdoError(QStringLiteral("Not a collation name: ") + mName);
        query.SetSQL(QStringLiteral("SELECT CHARACTER_SET_NAME FROM information_schema.COLLATIONS WHERE COLLATION_NAME = :Name"));
        query.FindParam(QStringLiteral("Name"))->SetValue(mName);
        query.Open();
        // A collation named by its character set and a shared name (MariaDB's UCA 14 ones) is
        // listed under the shared name only.
        mCharset = query.Eof() ? mName.section(u'_', 0, 0) : query.Fields(0)->AsString();
    }
    query.Close();
    if (!collationPlainName(mName) || !collationPlainName(mCharset))
        throw AdoError(QStringLiteral("The database's collation cannot be read"));
    // Kept only once the tables exist: the ones created next may be of another collation.
    if (fromTables) {
        std::lock_guard<std::mutex> lock(FShared().Lock);
        FShared().Databases.insert(FDatabaseKey(), {mName, mCharset});
    }
    mStarted = true;
    FPage(U' ');
}

const AdoCollation::Page& AdoCollation::FPage(char32_t pCodePoint)
{
    const int number = int(pCodePoint >> kPageBits);
    if (number == mLastNumber)
        return *mLastPage;
    auto known = mPages.find(number);
    if (known == mPages.end()) {
        std::shared_ptr<const Page> page;
        {
            std::lock_guard<std::mutex> lock(FShared().Lock);
            page = FShared().Pages.value(FPageKey(number));
        }
        if (!page) {
            page = FReadPage(number);
            std::lock_guard<std::mutex> lock(FShared().Lock);
            FShared().Pages.insert(FPageKey(number), page);
        }
        mPadSpace = page->PadSpace;
        if (number == 0) {
            mSpaceWeights = page->SpaceWeights;
            mPairs = page->Pairs;
            const int blank = int(U' ');
            mSpaceUnits.assign(page->Units.begin() + page->Ends[size_t(blank - 1)],
                               page->Units.begin() + page->Ends[size_t(blank)]);
        }
        known = mPages.emplace(number, std::move(page)).first;
    }
    mLastNumber = number;
    mLastPage = known->second.get();
    return *mLastPage;
}

std::shared_ptr<const AdoCollation::Page> AdoCollation::FReadPage(int pNumber)
{
    // Each character's weights alone: the collations compared here join no characters, so a
    // text weighs what its characters weigh one after another.
    const QString text = QStringLiteral("CONVERT(CHAR(d.n USING utf32) USING %1) COLLATE %2").arg(mCharset, mName);
    const QString padded = QStringLiteral("(CONVERT(_utf8mb4'a' USING %1) COLLATE %2 = CONVERT(_utf8mb4'a ' USING %1) COLLATE %2)")
                               .arg(mCharset, mName);
    AdoQuery query(&mConnection);
    query.SetSQL(QStringLiteral("SELECT d.n, HEX(WEIGHT_STRING(%1)), %2 FROM (SELECT %3 + a.n * 256 + b.n * 16 + c.n AS n FROM %4"
                                " CROSS JOIN %5 CROSS JOIN %6) d")
                     .arg(text, padded)
                     .arg(qint64(pNumber) << kPageBits)
                     .arg(collationDigits("a"), collationDigits("b"), collationDigits("c")));
    query.Open();
    std::vector<QByteArray> weights(kPageSize);
    bool padSpace = false;
    int rows = 0;
    for (query.First(); !query.Eof(); query.Next()) {
        const qint64 at = query.Fields(0)->AsInteger() - (qint64(pNumber) << kPageBits);
        if (at < 0 || at >= kPageSize)
            continue;
        weights[size_t(at)] = QByteArray::fromHex(query.Fields(1)->AsString().toLatin1());
        padSpace = query.Fields(2)->AsInteger() == 1;
        ++rows;
    }
    query.Close();
    if (rows != kPageSize)
        throw AdoError(QStringLiteral("The collation's weights could not be read"));
    auto page = std::make_shared<Page>();
    page->PadSpace = padSpace;
    // The blank's own weights and the width of the units come with the first page read (it
    // holds the blank); a collation's weights are all of one width.
    const QByteArray& spaceWeights = pNumber == 0 ? weights[size_t(U' ')] : mSpaceWeights;
    const bool pairs = pNumber == 0 ? std::all_of(weights.begin(), weights.end(),
                                                 [](const QByteArray& pOne) { return pOne.size() % 2 == 0; })
                                   : mPairs;
    if (pNumber == 0) {
        page->SpaceWeights = spaceWeights;
        page->Pairs = pairs;
    }
    page->Ends.reserve(kPageSize);
    page->Blank.reserve(kPageSize);
    for (const QByteArray& one : weights) {
        const auto* bytes = reinterpret_cast<const uchar*>(one.constData());
        if (pairs && one.size() % 2 != 0)
            throw AdoError(QStringLiteral("The collation's weights could not be read"));
        for (qsizetype b = 0; b < one.size(); b += pairs ? 2 : 1)
            page->Units.push_back(pairs ? char16_t(bytes[b] << 8 | bytes[b + 1]) : char16_t(bytes[b]));
        page->Ends.push_back(int(page->Units.size()));
        page->Blank.push_back(!one.isEmpty() && one == spaceWeights ? 1 : 0);
    }
    return page;
}

int AdoCollation::cCompare(const QString& pKeyA, const QString& pKeyB) const
{
    if (mExact)
        return collationCodePointCompare(pKeyA, pKeyB);
    const qsizetype common = std::min(pKeyA.size(), pKeyB.size());
    for (qsizetype i = 0; i < common; ++i)
        if (pKeyA.at(i) != pKeyB.at(i))
            return pKeyA.at(i).unicode() < pKeyB.at(i).unicode() ? -1 : 1;
    if (pKeyA.size() == pKeyB.size())
        return 0;
    const int longerFirst = pKeyA.size() > pKeyB.size() ? 1 : -1;
    if (!mPadSpace || mSpaceUnits.empty())
        return longerFirst;
    // The shorter text goes on in blanks, weight by weight.
    const QString& longer = longerFirst > 0 ? pKeyA : pKeyB;
    size_t blank = 0;
    for (qsizetype i = common; i < longer.size(); ++i, blank = (blank + 1) % mSpaceUnits.size()) {
        const char16_t unit = longer.at(i).unicode();
        if (unit != mSpaceUnits[blank])
            return unit > mSpaceUnits[blank] ? longerFirst : -longerFirst;
    }
    return 0;
}

QString AdoCollation::cKey(const QString& pText)
{
    if (mExact)
        return pText;
    if (!mLastText.isNull() && pText == mLastText)
        return mLastKey;
    FStart();
    // One character of the key per unit of the weights, written in place: a key is made for
    // every id a batched command looks up. The page's tables are held in locals: the writes
    // into the key could otherwise be taken to change them.
    const qsizetype length = pText.size();
    const char16_t* text = reinterpret_cast<const char16_t*>(pText.constData());
    QString key(length + 8, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(key.data());
    qsizetype room = key.size();
    qsizetype size = 0;
    qsizetype kept = 0;
    int number = -1;
    const int* ends = nullptr;
    const char16_t* units = nullptr;
    const char* blank = nullptr;
    for (qsizetype i = 0; i < length; ++i) {
        char32_t codePoint = text[i];
        if (QChar::isSurrogate(codePoint)) {
            if (QChar::isHighSurrogate(codePoint) && i + 1 < length && QChar::isLowSurrogate(text[i + 1])) {
                codePoint = QChar::surrogateToUcs4(char16_t(codePoint), text[i + 1]);
                ++i;
            } else {
                codePoint = U'?';  // as the binding sends it
            }
        }
        if (int(codePoint >> kPageBits) != number) {
            number = int(codePoint >> kPageBits);
            const Page& page = FPage(codePoint);
            ends = page.Ends.data();
            units = page.Units.data();
            blank = page.Blank.data();
        }
        const int at = int(codePoint & (kPageSize - 1));
        const int begin = at == 0 ? 0 : ends[at - 1];
        const int count = ends[at] - begin;
        if (count == 0)
            continue;  // ignorable
        if (size + count > room) {
            key.resize(2 * (size + count));
            out = reinterpret_cast<char16_t*>(key.data());
            room = key.size();
        }
        for (int w = 0; w < count; ++w)
            out[size + w] = units[begin + w];
        size += count;
        // Padded collations compare as though the shorter text went on in blanks: trailing
        // characters that weigh as a blank count for nothing.
        if (!blank[at])
            kept = size;
    }
    key.truncate(mPadSpace ? kept : size);
    mLastText = pText;
    mLastKey = key;
    return key;
}
