#pragma once

#include "imports/kClassImportPlacement.h"
#include "util/kSkinColors.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class TfrmModel;
class kClassUndo;

// What the XPDL and BPMN import dialogs share: the borderless window with its three numbered
// blocks (the file with its contents, the options, the import), the status line, the file
// choice through the open dialog, the totals with their captions and the import run around the
// placement. The run is one transaction: when it ends early the repository keeps nothing of it
// and the model window is put back as it was before the dialog.
class TfrmImportModelFile : public QDialog
{
    Q_OBJECT

public:
    ~TfrmImportModelFile() override;

    // Colours from the skin's dialog colours (the ninth is not used).
    virtual void cApplySkin(const kSkinColors& pColors);

    // Centres over the reference window when one is given.
    QWidget* CenterOver = nullptr;
    // Runs the open dialog; true when the user chose a file. Tests answer in its place.
    std::function<bool(QFileDialog*)> OnRunOpenDialog;
    // The window as the main window kept it before the dialog; a failed run puts the window
    // back from it. Without one the run keeps its own.
    const kClassUndo* WindowBefore = nullptr;

    QString TextNotDefined, TextImporting, TextImported, TextSpecifyFile, TextEnabled, TextReading, TextUnreadable;
    // Singular and plural captions of lanes, tasks, gateways, events, artifacts, transitions,
    // associations and messages.
    std::array<QString, 8> TextSingular, TextPlural;
    // The chosen file's folder (with its separator) and name; the ini section of the folder.
    QString FilePath, FileName, PathSection;
    // The open dialog's file: kept after a cancel, emptied at each showing.
    QString DialogFileName;
    // The last file could not be read, or was read but cannot be imported: the status line says
    // why, and the import stays disabled.
    bool FileUnreadable = false;
    // The last run's result and, when it ended early, why.
    bool LastRunOK = false;
    QString LastFailure;
    // Of this showing: a run was kept; a run was given up in its wait (Cancelar). FormActivate
    // clears both.
    bool Imported = false;
    bool GivenUp = false;

    QFrame* pnlForm = nullptr;
    QFrame* pnlMenu = nullptr;
    QLabel* lblFormTitle = nullptr;
    QPushButton* btnExecute = nullptr;
    QPushButton* btnFilename = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnClose = nullptr;
    std::array<QFrame*, 3> pnlBlock{};
    std::array<QLabel*, 3> pnlNumber{};
    std::array<QLabel*, 3> pnlTitle{};
    std::array<QLabel*, 3> txtPanel{};
    // pnlPanel_11, pnlPanel_21, pnlPanel_31.
    std::array<QFrame*, 3> pnlPanel{};
    QFrame* pnlPanel_12 = nullptr;
    QLabel* txtFile = nullptr;
    QLabel* txtPath = nullptr;
    QLineEdit* lblFile = nullptr;
    QLineEdit* lblPath = nullptr;
    QLabel* txtFileContents = nullptr;
    // Lanes, tasks, gateways, events, artifacts, transitions, associations, messages.
    std::array<QLabel*, 8> valFile{};
    std::array<QLabel*, 8> txtFileCount{};
    QLabel* totFileObjects = nullptr;
    QLabel* totFileConnections = nullptr;
    QPushButton* btnFilenameBig = nullptr;
    QCheckBox* ckbRuleOccurrence = nullptr;
    QCheckBox* ckbRuleColors = nullptr;
    QCheckBox* ckbRuleSizes = nullptr;
    QPushButton* btnExecuteBig = nullptr;
    QProgressBar* barExecution = nullptr;
    QLabel* pnlMessage = nullptr;
    QAction* actClose = nullptr;
    QAction* actExecute = nullptr;
    QAction* actFilename = nullptr;
    QAction* actHelp = nullptr;

    void FormShow();
    void FormActivate();
    void actFilenameExecute();
    void actExecuteExecute();
    void actCloseExecute();
    void actHelpExecute();

    void FShowMessage(const QString& pText);
    void FFileReset();
    void FTotalsHide();
    void FTotalsCaptions();
    // Reads the open dialog's file into the reader and shows its totals.
    virtual void FFileRead() = 0;
    // What the run needs before its transaction opens; the reason when it cannot run.
    virtual QString FImportPrepare() { return QString(); }
    // The placement and what the dialog adds around it; false when it ended early.
    virtual bool FImportRun() = 0;
    // Nodes the file gave: the import needs one at least.
    virtual int FNodeCount() const = 0;
    // The open model window; null when none is open.
    static TfrmModel* FModelWindow();

protected:
    TfrmImportModelFile(kClassImportPlacement::eDialect pDialect, const QString& pName, QWidget* pParent);
    // Builds the window; the dialogs add their own controls to the options block's column.
    void FBuildWindow();
    // The texts both dialogs share; each sets its own after it.
    void FSetCommonCaptions();
    // The options are read when the run starts.
    void FPlacementPrepare();
    void showEvent(QShowEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

    kClassImportPlacement Placement;
    QVBoxLayout* OptionsColumn = nullptr;
    QString OpenFilter;
};
