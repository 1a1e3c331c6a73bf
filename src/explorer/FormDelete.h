#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class AdoQuery;
class QLabel;
class QProgressBar;

// The deletion of a project, a group or a model with its sub-levels. Prepared with the item,
// shown modally: it runs by itself once on screen and closes itself. Its scope is read from the
// repository (every group, model, sub-level, object and connector beneath the item, whether the
// explorer has loaded them or not), and the whole deletion is one transaction: after a failure
// nothing is deleted and cDeleted stays false.
class TfrmDelete : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmDelete(QWidget* pParent = nullptr);

    void FSetQueries(AdoQuery* pQueryMain, AdoQuery* pQueryAux);
    bool cPrepareProject(const QString& pDatabaseID);
    bool cPrepareGroup(const QString& pGroupID);
    // pDescendants: the quoted, comma-separated ids of the sub-levels the tree shows, or "''".
    bool cPrepareModelTree(const QString& pModelID, const QString& pDescendants);

    // Runs the deletion without the window (the window's timer calls it); cDeleted afterwards.
    bool FRun();

    // 1 project, 2 group, 3 model with its sub-levels; 0 before a preparation.
    int DeleteMode = 0;
    QString ItemID;
    QStringList TreeDescendants;
    bool cDeleted = false;
    // Rows deleted by the last run, by kind.
    int QuantModels = 0;
    int QuantObjects = 0;
    int QuantConnectors = 0;
    int QuantGroups = 0;

    AdoQuery* QueryMain = nullptr;
    AdoQuery* QueryAux = nullptr;
    QLabel* pnlTop = nullptr;
    QLabel* lblStep = nullptr;
    QProgressBar* barProgress = nullptr;

protected:
    void showEvent(QShowEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    QStringList FScopeModels();
    void FStep(const QString& pText, int pPosition);
};
