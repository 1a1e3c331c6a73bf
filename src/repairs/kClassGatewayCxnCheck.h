#pragma once

#include <QString>

class AdoQuery;

// Counts, over the whole repository, the connector occurrences at an occurrence of a BPMN
// gateway (types 150 to 156) whose connector definition names another object at that end (or
// is missing). Reads only.
class kClassGatewayCxnCheck
{
public:
    explicit kClassGatewayCxnCheck(AdoQuery* pQuery);

    // The count of one end: origins, or destinations. Raises AdoError when a statement fails.
    int cCountProblems(bool pOrigin);

    // The texts of the two boxes.
    static QString cOriginText(int pCount);
    static QString cDestinyText(int pCount);

private:
    AdoQuery* pQuery;
};
