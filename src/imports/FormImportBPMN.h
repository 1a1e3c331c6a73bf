#pragma once

#include "bpmn/kClassBPMNImport.h"
#include "imports/FormImportModelFile.h"

#include <functional>
#include <memory>

class QComboBox;

// Draws the content of a BPMN 2.0 file into the empty BPMN model open in the model window, as
// the XPDL import dialog does; for a file of the ARIS modelling tool the user also picks the
// language whose names the diagram gets. After the placement the captions of gateways and
// events move to a free side, connector ends at text annotations to their left middle, and the
// zoom is reset.
class TfrmImportBPMN : public TfrmImportModelFile
{
    Q_OBJECT

public:
    explicit TfrmImportBPMN(QWidget* pParent = nullptr);
    ~TfrmImportBPMN() override;

    void cApplySkin(const kSkinColors& pColors) override;
    void FSetCaptions();
    void FFileRead() override;
    // The re-read in the chosen language, before the import's transaction.
    QString FImportPrepare() override;
    bool FImportRun() override;
    int FNodeCount() const override;
    // The languages the file holds, after "Default".
    void FLanguagesFill();
    // Selects the entry of the code in both lists; none when no entry has it (the only entry
    // when there is one).
    void FLanguageSelect(int pCode);
    // The code of the chosen entry (the first when none is chosen).
    int FLanguageSelected();

    // Resets the zoom of the window after an import that created objects.
    std::function<void(TfrmModel*)> OnZoomReset;

    kClassBPMNImport BPMNImport;
    // The window the run works on, taken when it starts.
    TfrmModel* ModelWindow = nullptr;

    QFrame* pnlArisLanguage = nullptr;
    QLabel* lblArisLanguage = nullptr;
    QComboBox* cboLanguageText = nullptr;
    QComboBox* cboLanguageCode = nullptr;

private:
    std::unique_ptr<kImportElementSource> FSource;
};
