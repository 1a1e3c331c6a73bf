#pragma once

#include "util/kSkinColors.h"
#include "xpdl/kClassXPDLExport.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class AdoQuery;
class QAction;
class QCheckBox;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// Writes the BPMN model open in the model window to an XPDL file: proposes a dated file name
// that is not taken yet, lets the user choose another and the two normalisation options, runs
// the writer and warns about vertical lanes, which some BPM tools cannot read.
class TfrmExportXPDL : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmExportXPDL(QWidget* pParent = nullptr);
    ~TfrmExportXPDL() override;

    // Colours from the skin's dialog colours (the ninth is not used).
    void cApplySkin(const kSkinColors& pColors);
    void FSetCaptions();

    // Centres over the reference window when one is given.
    QWidget* CenterOver = nullptr;
    // Runs the save dialog; true when the user confirmed a name. Tests answer in its place.
    std::function<bool(QFileDialog*)> OnRunSaveDialog;
    // The open model window's id, name and model type; empty id when none is open. Set by the
    // main window.
    std::function<void(QString&, QString&, int&)> OnGetModel;

    kClassXPDLExport Exporter;
    QString ExportModelID;
    QString ExportModelName;
    // The save dialog's current file name: the file an export writes.
    QString SaveFileName;
    // The result of the last export run.
    bool LastExportOK = false;

    QString MsgEnabled, MsgNotEnabled, MsgDone, MsgLaneOne, MsgLanesMany, MsgFailed;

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
    std::array<QFrame*, 3> pnlPanel{};
    QLabel* txtFile = nullptr;
    QLabel* txtPath = nullptr;
    QLineEdit* lblFile = nullptr;
    QLineEdit* lblPath = nullptr;
    QPushButton* btnFilenameBig = nullptr;
    QCheckBox* ckbRuleColors = nullptr;
    QCheckBox* ckbRuleSizes = nullptr;
    QPushButton* btnExecuteBig = nullptr;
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
    // True with the model's id and name when a BPMN model is open; "0" and empty otherwise.
    bool FGetModel();
    // The proposed name, or its first numbered variant " (01)" .. " (98)" that does not exist.
    static QString FUniqueFileName(const QString& pFileName);
    void FShowFileName();

protected:
    void showEvent(QShowEvent* pEvent) override;
    // Activation centres the window on the main window again.
    bool event(QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
};
