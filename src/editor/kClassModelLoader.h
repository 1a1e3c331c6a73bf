#pragma once

#include "util/kSkinColors.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QImage;
class QWidget;
class TfrmModel;
class kClassMainServices;
class kClassProcessExplorer;

// The main window's loader of one model into a new model window: the model row, the header, the
// stored view, one control per occurrence and connector, the user's edit permission and the
// model's edit lock. It works on the main window's services (kfgMainServices()); the main window
// owns one and keeps the window it returns.
class kClassModelLoader
{
public:
    // The eleven zoom levels 12.5 % .. 137.5 %; the nearest level to the value, the lower on a tie;
    // 75 for a value not above 0.
    static double cZoomLevel(double pValue);

    // Reads the model into a new window (parented to ModelParent, shown at once). Null, with no
    // window left behind, when the model cannot be read; a model that cannot be locked for this
    // user opens read-only (LockHeld false) with a message saying why.
    TfrmModel* FModelCreate(const QString& pModelID, bool pBuildSidebar);
    // The user's rights at the explorer's project, group and model; every flag is false unless a
    // test granted it, also when a test fails.
    void FModifyRightsCompute();
    // Appends the id to the navigation history (at most 400 ids, the oldest dropped first).
    void FExplorerHistoryAdd(const QString& pModelID);
    // A status text without action-log row.
    void FShowStatusText(const QString& pText);

    bool MayModifyProject = false;
    bool MayModifyGroup = false;
    bool MayModifyModel = false;
    // Whether the open model may be edited: rights granted and the lock held.
    bool ModelEditable = false;
    QStringList ExplorerHistory;
    int ExplorerHistoryPos = -1;
    bool ExplorerHistoryRecording = true;
    // The parent of new model windows (the main window's work area); none in tests.
    QWidget* ModelParent = nullptr;
    // The main window's task icons and status pictures, which every occurrence takes from its
    // window as it is built; none: no pictures.
    const QList<QImage>* ImageListIcon = nullptr;
    const QList<QImage>* ImageListStatus = nullptr;
    // The last status text and the main window's status line.
    QString StatusText;
    std::function<void(const QString&)> OnStatusText;
    // The dialog colours of the main window's skin, for the please-wait window; none in tests.
    std::function<kSkinColors()> DialogSkin;
    // The last reason a model opened read-only; empty when it opened editable.
    QString ReadOnlyReason;
    // Milliseconds of reading after which the open refreshes the lock it holds, well inside the
    // time a lock stays fresh.
    qint64 LockKeepInterval = 30000;

    static constexpr int kHistoryMax = 400;

private:
    TfrmModel* FModelLoad(kClassMainServices& pServices, kClassProcessExplorer& pExplorer, const QString& pModelID,
                          bool pBuildSidebar, TfrmModel*& pWindow);
    void FShowStatus(const QString& pText);
};
