#pragma once

#include "files/kClassFileImport.h"
#include "util/kSkinColors.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class AdoQuery;
class QAction;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class kClassMethodology;

// Restores one project from a backup file as a new project with new ids: the user picks the
// file, sees the counts it holds, starts the restore and compares the counts written with the
// file's. The restore, its clean-up and the user's view on the new project run in one
// transaction, so a restore that fails leaves the repository as it was.
class TfrmImportBackup : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmImportBackup(QWidget* pParent = nullptr);
    ~TfrmImportBackup() override;

    // Colours from the first eight of the skin's dialog colours.
    void cApplySkin(const kSkinColors& pColors);
    // The interface texts; the title is made of the main window's file-menu group label and
    // the caption of its restore command.
    void FSetCaptions(const QString& pGroupLabel, const QString& pActionCaption);

    // Centres over the reference window when one is given.
    QWidget* CenterOver = nullptr;
    // Runs the open dialog; true when the user chose a file. Tests answer in its place.
    std::function<bool(QFileDialog*)> OnRunOpenDialog;
    // Adds the restored project to the explorer (id, stored name); set by the main window.
    std::function<void(const QString&, const QString&)> OnProjectRestored;
    // The project the explorer shows, whose profile the restored project's view of a user takes;
    // set by the main window.
    std::function<QString()> OnExplorerProject;

    // Borrowed: writes go through Query, look-ups through QueryAux.
    AdoQuery* Query = nullptr;
    AdoQuery* QueryAux = nullptr;
    kClassFileImport FileImport;
    QString BackupPath;
    QString BackupFileName;
    // The open dialog's file name: what the next choice reads when the user cancels.
    QString OpenFileName;
    // The id of the project the last restore made; empty when it made none.
    QString RestoredDatabaseID;

    QString TextNotDefined, TextProject, MsgDefineFile, MsgReading, MsgEnabled, MsgRestoring, MsgUpdatingExplorer,
        MsgRestored, MsgNotRestored, MsgUnexpected, MsgExplorerNotUpdated;

    QFrame* pnlForm = nullptr;
    QFrame* pnlMenu = nullptr;
    QLabel* lblFormTitle = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnClose = nullptr;
    std::array<QFrame*, 2> pnlBlock{};
    std::array<QLabel*, 2> pnlNumber{};
    std::array<QLabel*, 2> pnlTitle{};
    QLabel* txtPanel_11 = nullptr;
    QFrame* pnlPanel_11 = nullptr;
    QLabel* txtFilename = nullptr;
    QLabel* txtPath = nullptr;
    QLineEdit* lblFilename = nullptr;
    QLineEdit* lblPath = nullptr;
    QPushButton* btnChange = nullptr;
    QLabel* txtPanel_12 = nullptr;
    QFrame* pnlPanel_12 = nullptr;
    QLabel* txtFileProjectName = nullptr;
    // Groups, models, objects, object occurrences, relationships, relationship occurrences;
    // the seventh (projects) is never shown.
    std::array<QLabel*, 6> txtFile{};
    std::array<QLabel*, 7> valFile{};
    QLabel* txtPanel_21 = nullptr;
    QFrame* pnlPanel_21 = nullptr;
    QPushButton* btnBigSave = nullptr;
    QProgressBar* barExecution = nullptr;
    QLabel* txtPanel_22 = nullptr;
    QFrame* pnlPanel_22 = nullptr;
    QLabel* txtProjProjectName = nullptr;
    std::array<QLabel*, 6> txtProj{};
    std::array<QLabel*, 7> valRest{};
    QLabel* pnlMessage = nullptr;
    QAction* actClose = nullptr;
    QAction* actSave = nullptr;
    QAction* actChange = nullptr;
    QAction* actHelp = nullptr;

    // Handlers, under the names of the window's events and actions.
    void FormShow();
    void FormActivate();
    void actChangeExecute();
    void actSaveExecute();
    void actCloseExecute();
    void actHelpExecute();

    void FShowMessage(const QString& pText);
    // Reads the chosen file's contents; true when the engine accepted it.
    bool FReadFile(const QString& pFileName);
    // Runs the restore and its clean-up in one transaction; true when it was kept. Any error
    // rolls it back; its boxes show once the transaction has ended.
    bool FRestore();
    // What the last restore left out, in the user's words: the relationships and relationship
    // occurrences counted ("1 relación y 2 ocurrencias de relación"), and the box that says why;
    // empty when it left nothing out.
    QString FLeftOutRows() const;
    QString FLeftOutText() const;
    void FClearFileCounts();
    void FClearRestoredCounts();
    void FColorRestoredCounts();
    void FResetFile();

protected:
    void showEvent(QShowEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void FSetActionsEnabled(bool pEnabled);
    // Gives the logged user (not the administrator) a view on the restored project; false when
    // a step failed.
    bool FCreateUserView();
};
