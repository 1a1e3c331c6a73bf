#pragma once

#include "explorer/FormTemplateBase.h"

#include <array>

class QCheckBox;

// Composes a project organised by dimensions: which process model types get a first-level model,
// which other dimensions get a group of their own, and how many objects each model receives.
// Save fills a dimension template and hands a copy of it to the project creation.
class TfrmTemplateDimensions : public TfrmTemplateBase
{
    Q_OBJECT

public:
    explicit TfrmTemplateDimensions(QWidget* pParent = nullptr);

    // Enables the boxes whose model types and dimensions the methodology has, then Save.
    void FormActivate() override;
    // Fills the template from the choices, hands a copy on and closes; nothing is written when
    // the engine refuses.
    void actSaveExecute() override;
    void ckbModBPMNClick();
    void ckbDim_ORGZClick();

    void FSetTexts();
    void FCheckAvailability();
    bool FAnyDimensionChecked() const;
    bool FAnyModelChecked() const;

    QCheckBox* ckbModVAC = nullptr;
    QCheckBox* ckbModBPMN = nullptr;
    QCheckBox* ckbModEPC = nullptr;
    QCheckBox* ckbModEEPC = nullptr;
    QCheckBox* ckbModFT = nullptr;
    QCheckBox* ckbDim_ORGZ = nullptr;
    QCheckBox* ckbDim_SYST = nullptr;
    QCheckBox* ckbDim_DATA = nullptr;
    QCheckBox* ckbDim_INFR = nullptr;
    QCheckBox* ckbDim_SUST = nullptr;
    QCheckBox* ckbDim_COMP = nullptr;
    QCheckBox* ckbDim_PROD = nullptr;
    QCheckBox* ckbDim_STRG = nullptr;
    QCheckBox* ckbDim_CTRL = nullptr;
    QCheckBox* ckbDim_RISK = nullptr;
    QCheckBox* ckbDim_INOV = nullptr;

    // In the order of the engine's flags.
    std::array<QCheckBox*, 5> FModelBoxes() const;
    std::array<QCheckBox*, 11> FDimensionBoxes() const;
};
