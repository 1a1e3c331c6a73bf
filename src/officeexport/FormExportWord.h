#pragma once

#include "export/FormExportDialog.h"
#include "officeexport/kClassExportDocument.h"

class QCheckBox;
class QComboBox;

// The Word export dialog: the frame with the model options and sort order in block 1 and the
// document's sections and page orientation in block 3; its run writes the generic analysis
// document (kClassExportDocument) and "Mostrar documento" opens the result.
class TfrmExportWord : public TfrmExportDialog
{
    Q_OBJECT

public:
    explicit TfrmExportWord(kClassMainServices* pServices, QWidget* pParent = nullptr);
    ~TfrmExportWord() override;

    // Fills the sort box with the 17 criteria and selects the first; false (none selected) on
    // failure.
    bool FFillSortOrder();
    // The run's options as the controls hold them.
    kExportDocumentOptions FOptions() const;
    // The model list statement for the current options.
    QString FGetModelSelectSQL() const;
    // Shows the progress bar and the bars of the chosen sections, all at 0.
    void FShowSectionBars();
    // The document run on the current options; true when a document was saved.
    bool FExportDocument();
    // Opens the last document with the desktop's program.
    void actOpenExecute() override;

    QLabel* txtPanel_12 = nullptr;
    QFrame* pnlPanel_12 = nullptr;
    QCheckBox *ckbModelRotate = nullptr, *ckbModelSIPOC = nullptr, *ckbModelFAD = nullptr;
    QLabel* txtOrdenation = nullptr;
    QComboBox* cboSortOrder = nullptr;
    QCheckBox *ckbFrontpage = nullptr, *ckbIndex = nullptr, *ckbIntroduction = nullptr, *ckbModels = nullptr,
              *ckbModelHeader = nullptr, *ckbDescription = nullptr, *ckbConclusions = nullptr, *ckbAppendix = nullptr;
    QProgressBar *barFrontpage = nullptr, *barIndex = nullptr, *barIntroduction = nullptr, *barDiagrams = nullptr,
                 *barActivities = nullptr, *barConclusions = nullptr, *barAppendix = nullptr;
    QLabel* txtPanel_32 = nullptr;
    QFrame* pnlPanel_32 = nullptr;
    QLabel* txtOrientation = nullptr;
    QComboBox* cboOrientation = nullptr;

protected:
    bool FRunEngine() override;
    void FRunEnded() override;

private:
    QList<QProgressBar*> FSectionBars() const;
};
