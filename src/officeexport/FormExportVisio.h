#pragma once

#include "export/FormExportDialog.h"
#include "officeexport/kClassExportDrawing.h"

class QComboBox;

// The Visio export dialog: the frame with the two scales in block 1 and the choice of a master
// drawing in block 3; its run writes the drawing (kClassExportDrawing) and "Mostrar dibujo"
// opens the result with the desktop's program.
class TfrmExportVisio : public TfrmExportDialog
{
    Q_OBJECT

public:
    explicit TfrmExportVisio(kClassMainServices* pServices, QWidget* pParent = nullptr);
    ~TfrmExportVisio() override;

    // The run's options as the controls hold them.
    kExportDrawingOptions FOptions() const;
    // The drawing run on the current options; true when a drawing was saved.
    bool FExportDrawing();
    // The run with its own order of steps: "Mostrar dibujo" is enabled after every run.
    void actSaveExecute() override;
    void actOpenExecute() override;
    void actDefineMasterExecute();
    void rdbMasterExistingClick();

    QLabel* txtPanel_12 = nullptr;
    QFrame* pnlPanel_12 = nullptr;
    QLabel *txtScaleX = nullptr, *txtScaleY = nullptr;
    QComboBox *cboScaleX = nullptr, *cboScaleY = nullptr;

protected:
    bool FRunEngine() override;
};
