#pragma once

#include <QString>
#include <QStringList>

class AdoQuery;
class QProgressBar;
class kClassFileImport;
class kClassMethodology;

// Copies a project, a group or a model into another project: the selection is written to a
// temporary backup file in a private folder and restored into the target with new ids. The
// explorer's copy and merge dialog drives it; it needs no window.
class kClassProjectCopy
{
public:
    // The queries are the main window's two shared queries; the methodology gives default names.
    kClassProjectCopy(AdoQuery* pQuery, AdoQuery* pQueryAux, const kClassMethodology* pMethodology);
    ~kClassProjectCopy();
    kClassProjectCopy(const kClassProjectCopy&) = delete;
    kClassProjectCopy& operator=(const kClassProjectCopy&) = delete;

    // Operation codes: 11 a whole project, 12 a group, 13 a model. pRenameSource: an object of a
    // name-unique type that exists in the target gets a numbered name instead of being joined.
    // True when the copy was written and restored; false (target unchanged) otherwise, with
    // LastErrorText saying why.
    bool cCopyProject(const QString& pSourceProjectId, const QString& pTargetProjectId, bool pRenameSource);
    bool cCopyGroup(const QString& pGroupId, const QString& pTargetProjectId, bool pRenameSource);
    bool cCopyModel(const QString& pModelId, const QString& pTargetProjectId, bool pRenameSource);

    // Progress bars of the reading and the writing side; either may be null.
    QProgressBar* barSource = nullptr;
    QProgressBar* barTarget = nullptr;
    QString LastErrorText;
    // True when the restorer was reached. It shows nothing itself: the caller tells the user
    // why the copy was not made, LastErrorText.
    bool RestoreReported = false;
    // Sub-level models without owner that the merge brought in and removed again.
    int RemovedOrphanModels = 0;
    // The path of the last temporary backup (already removed when the copy returns).
    QString LastTemporaryFile;

    // Selection lists of a group or model copy, filled by the backup steps (public for tests).
    QStringList GroupIds, ModelIds, ObjectIds, ObjectOccIds, ConnectorIds, ConnectorOccIds;

private:
    bool FExecute(int pMode, const QString& pSourceId, const QString& pTargetProjectId, bool pRenameSource);
    bool FBackupGroup(const QString& pGroupId, const QString& pFileName);
    bool FBackupModel(const QString& pModelId, const QString& pFileName);
    // Each false when a statement fails: a selection read in part must not be copied as whole.
    bool FCollectModelContent(const QString& pModelId);
    bool FAddAllocatedModel(const QString& pModelId);
    // The ancestors of a model of the group pGroupId whose parent is pParentId.
    bool FAddParentChain(const QString& pGroupId, const QString& pParentId);
    // Says why the copy stops; always false.
    bool FSelectionUnread();
    void FClearLists();

    AdoQuery* Query;
    AdoQuery* QueryAux;
    // While the temporary backup is read: the query on the copy's snapshot.
    AdoQuery* Reader = nullptr;
    const kClassMethodology* Methodology;
};
