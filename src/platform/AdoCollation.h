#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class AdoConnection;

// How the connected database compares texts in its tables, for a set that a command looks up in
// memory in place of a statement: two texts get the same key exactly when the database finds
// them equal, so the set finds the rows the statement found.
//
// SQLite compares bytes: the key is the text. MariaDB and MySQL compare by the collation of the
// database's text columns: the key is the text's weights under that collation, read from the
// server (WEIGHT_STRING) for a page of 4,096 characters the first time a character of the page
// is keyed, so letter case, accents, ignorable characters and expansions (ß = ss under
// utf8mb4_unicode_ci) go as the server has them; trailing blanks are dropped where the
// collation pads with spaces. A collation that joins characters into one weight (the tailored
// ones of some languages) is compared character by character. Other drivers: the text.
class AdoCollation
{
public:
    // The collation most text columns of the connection's database have.
    explicit AdoCollation(AdoConnection& pConnection);
    // A named collation of the server (MariaDB and MySQL), whatever the tables have.
    AdoCollation(AdoConnection& pConnection, const QString& pCollation);

    // The key of pText; an unpaired surrogate counts as '?', as it is stored. Throws AdoError when
    // the server cannot be asked.
    QString cKey(const QString& pText);
    // Below 0, 0 or above 0 as the database orders the texts of two keys (ORDER BY): the units
    // one after another, and where one key ends first, on a collation that pads with spaces, the
    // rest of the other against blanks (a character that weighs less than a blank comes before
    // the end of a text); on SQLite and the exact drivers by code point, as bytes of UTF-8 sort.
    int cCompare(const QString& pKeyA, const QString& pKeyB) const;
    // True when every key is its text (SQLite and the drivers compared by bytes here).
    bool cExact() const;
    // The server's collation compared by; empty when exact. Throws as cKey.
    QString cName();
    // Forgets what it learnt: the connection opens on another database (or another engine), whose
    // rules are learnt at the next key. The object stays the same for whoever holds it.
    void cReset();

private:
    // A page's weights as units of the key: two bytes a unit where every weight of the
    // collation has an even length (its weights are 16-bit numbers), else one.
    struct Page
    {
        std::vector<char16_t> Units;
        std::vector<int> Ends;    // end of each character's units in Units
        std::vector<char> Blank;  // whether the character weighs as a blank
        bool PadSpace = false;    // the collation pads with spaces
        // Read with the first page (it holds the blank): the blank's weights and whether every
        // weight of the collation has an even length.
        QByteArray SpaceWeights;
        bool Pairs = true;
    };
    void FStart();
    const Page& FPage(char32_t pCodePoint);
    // The page's weights as the server gives them. Throws as cKey.
    std::shared_ptr<const Page> FReadPage(int pNumber);
    // Where the connection's database and the collation's pages are known to every connection
    // of the program (the snapshot of a document opens one of its own each time).
    struct Shared;
    static Shared& FShared();
    QString FDatabaseKey() const;
    QString FPageKey(int pNumber) const;

    AdoConnection& mConnection;
    bool mExact = true;
    bool mStarted = false;
    QString mName;
    QString mCharset;
    bool mPadSpace = false;
    bool mPairs = true;
    QByteArray mSpaceWeights;
    std::vector<char16_t> mSpaceUnits;  // the blank's weights as units of the key
    // By page number; shared with every collation of the program that reads the same pages.
    std::map<int, std::shared_ptr<const Page>> mPages;
    const Page* mLastPage = nullptr;
    int mLastNumber = -1;
    // The text keyed last and its key: a command often keys one id several times in a row.
    QString mLastText, mLastKey;
};
