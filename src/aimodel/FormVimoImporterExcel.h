#pragma once

#include "aimodel/kClassVimoImporter.h"
#include "util/kSkinColors.h"

#include <QDialog>
#include <QString>

class AdoQuery;
class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

// Brings a whole project in from a formatted MS-Excel workbook in two steps the window shows as
// two numbered blocks: the user picks a workbook, which the importer reads and checks sheet by
// sheet (verdicts and counts shown), and, once it is approved, imports it with the two options.
// The import and the user's view on the new project run in one transaction: a failure leaves
// the repository as it was. The new project and its groups reach the explorer only after the
// commit.
class TfrmVimoImporterExcel : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmVimoImporterExcel(QWidget* pParent = nullptr);
    ~TfrmVimoImporterExcel() override;

    // Colours by index of the skin's dialog colours.
    void FApplyColors(const kSkinColors& pColors);
    // Centres over the reference window when one is given.
    QWidget* CenterOver = nullptr;

    // Borrowed from the main window: the importer's statements run on QueryImport (qryAux2), the
    // user's view on the new project on QueryMain (qryMain).
    AdoQuery* QueryImport = nullptr;
    AdoQuery* QueryMain = nullptr;
    kClassVimoImporter Importer;

    QString FIniSection;
    // Folder of the workbook as shown (ending with "/"), and its file name.
    QString FDirectory;
    QString FFileName;
    // The open dialog's file name: what a read takes afterwards, chosen or cancelled.
    QString ReadFileName;
    // The last import gave the importing user a view on the new project.
    bool ViewCreated = false;
    // Why the last import's unit of work was refused, in the user's words, where the importer
    // did not say it (empty otherwise).
    QString ImportRefusal;

    QString MsgNoFile, MsgAskFile, MsgAnalysing, MsgApproved, MsgNotApproved, MsgImporting, MsgUpdatingExplorer, MsgDone,
        MsgFailed;

    QFrame* pnlForm = nullptr;
    QFrame* pnlMenu = nullptr;
    QLabel* lblFormTitle = nullptr;
    QPushButton* btnMenuReadFile = nullptr;
    QPushButton* btnMenuImport = nullptr;
    QPushButton* btnMenuHelp = nullptr;
    QPushButton* btnMenuClose = nullptr;

    QFrame* pnlBlock_1 = nullptr;
    QLabel* pnlNumber_1 = nullptr;
    QLabel* pnlTitle_1 = nullptr;
    QLabel* txtPanel_11 = nullptr;
    QFrame* pnlPanel_11 = nullptr;
    QPushButton* btnReadFile = nullptr;
    QLabel* txtFilePath = nullptr;
    QLabel* txtFileFilename = nullptr;
    QFrame* pnlDirectory = nullptr;
    QLabel* lblDirectory = nullptr;
    QFrame* pnlFilename = nullptr;
    QLabel* lblFilename = nullptr;
    QLabel* txtPanel_12 = nullptr;
    QFrame* pnlPanel_12 = nullptr;
    QLabel* pnlWorksheet1_Name = nullptr;
    QLabel* pnlWorksheet1_Result = nullptr;
    QLabel* pnlWorksheet2_Name = nullptr;
    QLabel* pnlWorksheet2_Result = nullptr;
    QLabel* txtSourceGroups = nullptr;
    QLabel* txtSourceDiagrams = nullptr;
    QLabel* txtSourceObjects = nullptr;
    QLabel* txtQuantGroup = nullptr;
    QLabel* txtQuantModel = nullptr;
    QLabel* txtQuantObj = nullptr;

    QFrame* pnlBlock_2 = nullptr;
    QLabel* pnlNumber_2 = nullptr;
    QLabel* pnlTitle_2 = nullptr;
    QLabel* txtPanel_21 = nullptr;
    QFrame* pnlPanel_21 = nullptr;
    QPushButton* btnImport = nullptr;
    QFrame* pnlImportOptions = nullptr;
    QCheckBox* ckbNormalizeNames = nullptr;
    QCheckBox* ckbAddIdentifier = nullptr;
    QLabel* txtPanel_22 = nullptr;
    QFrame* pnlPanel_22 = nullptr;
    QLabel* pnlProjectName = nullptr;
    QLabel* txtTargetGroups = nullptr;
    QLabel* txtTargetDiagrams = nullptr;
    QLabel* txtTargetObjects = nullptr;
    QLabel* txtTargetObjOccs = nullptr;
    QLabel* txtTargetRelationships = nullptr;
    QLabel* txtQuantOKGroup = nullptr;
    QLabel* txtQuantOKModel = nullptr;
    QLabel* txtQuantOKObj = nullptr;
    QLabel* txtQuantOKObjOcc = nullptr;
    QLabel* txtQuantOKCxn = nullptr;

    QLabel* pnlMessage = nullptr;

    QAction* actReadFile = nullptr;
    QAction* actImport = nullptr;
    QAction* actHelp = nullptr;
    QAction* actClose = nullptr;

    // Handlers, under the names of the window's events and actions.
    void FormActivate();
    void actReadFileExecute();
    void actImportExecute();
    void actHelpExecute();
    void actCloseExecute();

    void FSetCaptions();
    void FMessage_Show(const QString& pText);
    // Reads and checks an existing workbook; false when it was not approved.
    bool FReadFile(const QString& pPath);
    // The import and the importing user's view on the new project as one unit of work; true
    // when committed.
    bool FImportInTransaction();

protected:
    void showEvent(QShowEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void FSetActionsEnabled(bool pReadFile, bool pImport, bool pClose, bool pHelp);
};
