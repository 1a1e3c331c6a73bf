#pragma once

#include "repository/kClassVimoDatabase.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <array>
#include <vector>

class AdoConnection;
class AdoQuery;
class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QToolButton;

// The process cockpit of the methodology editor: what the methodology offers (process model
// types, BPMN and EPC kinds, additional dimensions and three dimensions' object types) as ticked
// boxes. Unticking a box and saving takes it out of the composition rules; a box unticked at load
// is disabled, so the cockpit only removes. Beside each additional dimension a forced-creation
// box forbids (ticked) or allows new object definitions of the dimension in process models.
// One save is one unit of work: when the database refuses a statement nothing of it stays.
class TfrmCockpitProcess : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmCockpitProcess(QWidget* pParent = nullptr);
    ~TfrmCockpitProcess() override;

    // Binds the dialog's repository object to the connection and query (borrowed).
    void FSetConnection(AdoConnection* pConnection, AdoQuery* pQuery);

    void FormCreate();
    void FormShow();
    void FSetTexts();
    void ckbModelVACClick();
    void actSaveExecute();
    void actCloseExecute();
    void actHelpExecute();

    void FLoadFromRepository();
    void FTakeSnapshot();
    bool FHasChanges() const;
    // Applies the unticked boxes and the forced-creation boxes; false when the database refused
    // a statement (the caller undoes the save).
    bool FApplyChanges();
    bool FApplyForcedCreation();
    bool FDimensionCreatableInProcess(int pDimensionType);
    bool FAnyOnToolbar(const std::vector<int>& pObjectTypes, const std::array<int, 3>& pModelTypes);

    // The box of that name (the names of the tables of boxes); null for an unknown name.
    QCheckBox* cBox(const QString& pName) const;
    // Every box in snapshot order: Tables 1 to 5, the forced-creation boxes after the dimensions.
    const std::vector<QCheckBox*>& cBoxes() const { return FBoxes; }

    static constexpr int BoxCount = 99;

    kClassVimoDatabase VimoDatabase;
    std::array<bool, BoxCount> FSnapshot{};
    bool FMethodologyChanged = false;
    // The message of the last refused save, empty when none.
    QString LastFailure;

    QFrame* pnlTop = nullptr;
    QToolButton *btnHelp = nullptr, *btnSave = nullptr, *btnClose = nullptr;
    QAction *actSave = nullptr, *actClose = nullptr, *actHelp = nullptr;
    QFrame *pnlProcess = nullptr, *pnlBPMN = nullptr, *pnlEPC = nullptr, *pnlDimensions = nullptr,
           *pnlOrganization = nullptr, *pnlSystem = nullptr, *pnlData = nullptr;
    QLabel* lblForceOrganizedFad = nullptr;
    QCheckBox *ckbModelBPMN = nullptr, *ckbModelEPC = nullptr, *ckbModelEEPC = nullptr, *ckbDimOrganization = nullptr,
              *ckbDimSystem = nullptr, *ckbDimData = nullptr;

protected:
    void showEvent(QShowEvent* pEvent) override;
    void reject() override;

private:
    void FBuildWindow();
    QFrame* FPanel(const char* pName, const QString& pTitle);
    QCheckBox* FAddBox(QWidget* pParent, const char* pName, const QString& pCaption);
    // Loads the boxes of a panel that depends on another box: ticked by their test while the
    // panel is enabled, unticked otherwise; each enabled as it is ticked.
    template <typename Row, size_t N, typename Test>
    void FLoadRows(QFrame* pPanel, bool pPanelEnabled, const Row (&pRows)[N], Test pTest);

    std::vector<QCheckBox*> FBoxes;
    QHash<QString, QCheckBox*> FBoxByName;
};

extern TfrmCockpitProcess* frmCockpitProcess;
