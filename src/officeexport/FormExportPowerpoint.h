#pragma once

#include "export/FormExportDialog.h"
#include "officeexport/kClassExportPresentation.h"

class QCheckBox;

// The PowerPoint export dialog: the frame with the model options in block 1 and the choice of
// the master slides in block 3; its run writes the presentation (kClassExportPresentation) and
// "Mostrar presentación" opens the result.
class TfrmExportPowerpoint : public TfrmExportDialog
{
    Q_OBJECT

public:
    explicit TfrmExportPowerpoint(kClassMainServices* pServices, QWidget* pParent = nullptr);
    ~TfrmExportPowerpoint() override;

    // The run's options as the controls hold them.
    kExportPresentationOptions FOptions() const;
    // The presentation run on the current options; true when a presentation was saved.
    bool FExportPresentation();
    void actOpenExecute() override;
    // Picks an existing presentation as the master; chosen, it is checked.
    void actDefineMasterExecute();
    // "Presentación existente" without a presentation asks for one, else falls back.
    void rdbMasterExistingClick();

    QLabel* txtPanel_12 = nullptr;
    QFrame* pnlPanel_12 = nullptr;
    QCheckBox *ckbModelRotate = nullptr, *ckbModelSIPOC = nullptr, *ckbModelFAD = nullptr;

protected:
    bool FRunEngine() override;
};
