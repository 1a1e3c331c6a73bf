#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class AdoQuery;

// Merges object definitions of a project's objects-repository group whose names differ only in
// case, accents, blanks or punctuation (equal name keys) into one survivor. Candidates are the
// group's objects of one type with neither a child nor an assigned model.
class kClassObjConsolidate
{
public:
    // The list query reads the candidates, the work query merges.
    kClassObjConsolidate(AdoQuery* pListQuery, AdoQuery* pWorkQuery, const QString& pRepositoryID);

    // The merges similar to one name: the survivor is the first similar candidate by name
    // (descriptions descending among equal names); the others are merged into it. False when no
    // candidate has the key (the plan then is empty). Raises AdoError when a statement fails.
    bool cPlanSimilarNames(const QString& pName, int pObjectType);
    // The merges of every group of similar names of the type: each group's survivor is its
    // smallest id, compared without case. Raises AdoError when a statement fails.
    void cPlanObjectType(int pObjectType);

    // The planned pairs (survivor, merged), in the order they will be merged.
    const std::vector<std::pair<QString, QString>>& cPlan() const { return Plan; }
    // The merged objects of the plan.
    QStringList cMergedObjects() const;
    // Runs the plan in one transaction; the number of merges, or -1 (nothing changed) when a
    // merge failed or was refused.
    int cMerge();

private:
    void FOpenCandidates(int pObjectType, const QString& pExcept);

    AdoQuery* pListQuery;
    AdoQuery* pWorkQuery;
    QString RepositoryID;
    std::vector<std::pair<QString, QString>> Plan;
};
