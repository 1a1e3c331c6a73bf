#pragma once

#include <QString>
#include <QStringList>

class AdoQuery;

// Gives every BPMN gateway or event definition of the repository one occurrence at most: each
// occurrence of a definition shown more than once moves to a copy of its own ("O" + GUID), and
// the original keeps its row without occurrences. Each connector definition at the split object
// goes to the copy whose occurrence its connector occurrences touch; one shown at several copies
// is copied ("C" + GUID) once per further copy and those connector occurrences take the copy, so
// that every connector occurrence keeps a definition that names the objects it joins.
class kClassOccSplit
{
public:
    enum class eKind { Gateways, Events };

    // The list query reads the objects and their occurrences, the work query counts and writes;
    // both on the repository connection.
    kClassOccSplit(eKind pKind, AdoQuery* pListQuery, AdoQuery* pWorkQuery);

    // Lists the definitions of the kind's type range with two or more occurrences, in the order
    // found, until the list is full (then cLimitReached). False with cLastError when a statement
    // fails.
    bool cScan();
    // Splits the listed definitions, all in one transaction: false with cLastError, and nothing
    // written, when a statement fails.
    bool cSplit();

    const QStringList& cDuplicates() const { return Duplicates; }
    bool cLimitReached() const { return LimitReached; }
    int cCapacity() const;
    QString cLastError() const { return LastError; }
    // Occurrences moved to copies, and connector definitions (copies included) whose origin or
    // destination now names a copy.
    int cUpdates() const { return Updates; }
    int cOriginTotal() const { return OriginTotal; }
    int cDestinyTotal() const { return DestinyTotal; }

    // The texts of the command's boxes: the full list, the number found, and after the split the
    // closing counts (the event split shows three, the gateway split none).
    QString cLimitText() const;
    QString cCountText() const;
    QStringList cClosingTexts() const;

private:
    struct Plan;
    void FReadObjects(Plan& pPlan);
    void FReadConnectors(Plan& pPlan);
    void FRedistributeConnectors(Plan& pPlan, const QString& pObjectID, const QStringList& pOccurrences,
                                 const QStringList& pCopies);
    void FWrite(const Plan& pPlan);
    [[noreturn]] void FFail(const QString& pText, const QString& pReason) const;
    // An id as the database compares it (AdoCollation).
    QString FKey(const QString& pId) const;
    QString FText(const char* pPattern) const;

    eKind Kind;
    AdoQuery* pListQuery;
    AdoQuery* pWorkQuery;
    QStringList Duplicates;
    bool LimitReached = false;
    QString LastError;
    int Updates = 0;
    int OriginTotal = 0;
    int DestinyTotal = 0;
};
