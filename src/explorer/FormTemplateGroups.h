#pragma once

#include "explorer/FormTemplateBase.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// Composes a project organised by groups: one process model type, up to three further
// dimensions, the number of groups and their base name, and how many objects each model
// receives. Save fills a group template and hands a copy of it to the project creation.
class TfrmTemplateGroups : public TfrmTemplateBase
{
    Q_OBJECT

public:
    explicit TfrmTemplateGroups(QWidget* pParent = nullptr);

    // Enables the choices the methodology has, moves the radio button off a disabled type, Save.
    void FormActivate() override;
    // Fills the template from the choices, hands a copy on and closes; nothing is written when
    // the engine refuses.
    void actSaveExecute() override;
    void ckbDim_ORGZClick();

    void FSetTexts();
    void FCheckAvailability();
    // The trimmed text, held to the edit's length, with a capital first letter and the rest in
    // lower case when it has at least two characters; else the empty text.
    QString FGroupBaseName(const QString& pText) const;

    QRadioButton* rdbModEPC = nullptr;
    QRadioButton* rdbModBPMN = nullptr;
    QRadioButton* rdbModVAC = nullptr;
    QCheckBox* ckbDim_ORGZ = nullptr;
    QCheckBox* ckbDim_SYST = nullptr;
    QCheckBox* ckbDim_DATA = nullptr;
    QLabel* lblProjectName = nullptr;
    QLabel* lblGroupQuant = nullptr;
    QLabel* lblGroupName = nullptr;
    QComboBox* cboGroupQuant = nullptr;
    QLineEdit* edtGroupName = nullptr;

private:
    std::array<QCheckBox*, 3> FDimensionBoxes() const;
    bool FAnyDimensionChecked() const;
};
