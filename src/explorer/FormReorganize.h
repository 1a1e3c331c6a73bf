#pragma once

#include <QDialog>
#include <QString>

#include "util/kSkinColors.h"

class AdoQuery;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The reorganisation of one project: models found in the project's objects-repository group
// go to its "_Recovered" group, connectors and objects without any occurrence are deleted, and
// connector definitions follow the objects their occurrences are drawn between. The run starts
// by itself once the dialog is shown and is one transaction: either all of it is kept or, after
// any failure, nothing, and the dialog says so.
class TfrmReorganize : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmReorganize(QWidget* pParent = nullptr);

    void cPrepare(AdoQuery* pQueryMain, AdoQuery* pQueryExclusive, const QString& pDatabaseID);
    // Colours from the skin's dialog colours.
    void cApplySkin(const kSkinColors& pColors);
    // Centres over the reference window when one is given.
    QWidget* CenterOver = nullptr;

    AdoQuery* QueryMain = nullptr;
    AdoQuery* QueryExclusive = nullptr;
    QString DatabaseID;
    QString ConfirmText;
    qint32 QuantConnectors = 0;
    qint32 QuantObjects = 0;
    // Result of the last run: deletions kept, and whether it failed (and was undone).
    qint32 DeletedConnectors = 0;
    qint32 DeletedObjects = 0;
    int MovedModels = 0;
    bool RunFailed = false;
    bool RunDone = false;

    QWidget* pnlForm = nullptr;
    QLabel* pnlTop = nullptr;
    QLabel* pnlConnectors = nullptr;
    QLabel* pnlObjects = nullptr;
    QProgressBar* barCxn = nullptr;
    QProgressBar* barObj = nullptr;
    QLabel* pnlCxn_QuantDeleted = nullptr;
    QLabel* pnlCxn_QuantTotal = nullptr;
    QLabel* pnlObj_QuantDeleted = nullptr;
    QLabel* pnlObj_QuantTotal = nullptr;
    QLabel* lblResult = nullptr;
    QPushButton* btnClose = nullptr;
    QTimer* tmrExecution = nullptr;

    // The steps, public for the tests; each raises on a failed statement.
    void FSetTexts(const QString& pTitleCaption);
    void FormActivate();
    void tmrExecutionTimer();
    void FMoveRepositoryModels();
    void FDeleteOrphans();
    void FRepairConnectorEnds();
    // The project of the group that defines most of the model's occurrences; "" for none.
    QString FModelDatabaseGet(const QString& pModelID);
    // The project's "_Recovered" group, made when missing; "" when it cannot be made.
    QString FRecoveredGroupGet(const QString& pDatabaseID);
    bool FConnectorDeleteOrphan(const QString& pConnectorID);
    bool FObjectDeleteOrphan(const QString& pObjectID);

protected:
    void showEvent(QShowEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
};
