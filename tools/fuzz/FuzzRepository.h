#pragma once

#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// The repository the fuzz target reads into: a new SQLite repository with the standard
// methodology and one sample project whose ids are always the same, so a seed made from it
// restores over existing rows (keeping ids) and merges into it (mode 2).
class FuzzRepository
{
public:
    FuzzRepository();
    QString problem() const { return mProblem; }

    // The sample project's id.
    static QString projectId();

    QTemporaryDir Folder;
    AdoConnection Connection;
    std::unique_ptr<AdoQuery> Query;
    std::unique_ptr<AdoQuery> QueryAux;
    kClassMethodology Methodology;

private:
    bool FAddSampleProject();

    QString mProblem;
};
