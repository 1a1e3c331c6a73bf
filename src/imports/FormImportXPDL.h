#pragma once

#include "imports/FormImportModelFile.h"

#include <functional>
#include <memory>

class kClassXPDLImport;

// Draws the content of an XPDL 2.2 file (Bizagi's dialect and our own writer's) into the empty
// BPMN model open in the model window: the user chooses the file, sees what it holds, sets the
// three options and starts the import.
class TfrmImportXPDL : public TfrmImportModelFile
{
    Q_OBJECT

public:
    explicit TfrmImportXPDL(QWidget* pParent = nullptr);
    ~TfrmImportXPDL() override;

    void FSetCaptions();
    void FFileRead() override;
    bool FImportRun() override;
    int FNodeCount() const override;
    // Whether the file is well-formed XML without a document type; pProblem says why not.
    static bool FFileWellFormed(const QString& pFileName, QString& pProblem);

    // The reader, kept for the whole run (its tables are large, so on the heap).
    std::unique_ptr<kClassXPDLImport> XPDLImport;
    // Fills the reader's tables from its open file with the reader's passes; tests may fill
    // them themselves.
    std::function<bool(kClassXPDLImport&, QProgressBar*)> OnReadTables;

protected:
    void closeEvent(QCloseEvent* pEvent) override;

private:
    std::unique_ptr<kImportElementSource> FSource;
};
