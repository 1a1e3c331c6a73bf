#pragma once

#include "export/FormExportDialog.h"
#include "web/kClassWebTheme.h"
#include "web/kClassWebsite.h"

#include <array>
#include <memory>

class QCheckBox;
class QColorDialog;
class QLineEdit;

// The web-site export dialog: the frame with the object information in block 1, the target and
// customisation folders with their file counters in block 2, the logo, the page encoding and the
// colour themes in block 3, and in block 4 publishing, opening the site, re-applying the theme or
// the customisations to a published site and opening its link analysis. The dialog writes
// nothing itself: it hands its scope, folders and options to the publisher, which writes the
// folder boxes, the counters, the logo box, the progress and the links label. The publisher, the
// theme and the four queries live as long as the dialog, so everything chosen holds for the run.
class TfrmExportWebsite : public TfrmExportDialog
{
    Q_OBJECT

public:
    explicit TfrmExportWebsite(kClassMainServices* pServices, QWidget* pParent = nullptr);
    ~TfrmExportWebsite() override;

    bool cSetSource(const QString& pDatabaseID, const QString& pGroupID, const QString& pModelID, int pLevel) override;

    // The four queries made when missing, closed and bound to the main window's connection of
    // this moment, read-only with their time-outs; false without a main window or connection.
    bool FPrepareQueries();
    void FSetTexts();
    void FRefreshActions();
    // As FRefreshActions, but the site opens as soon as its home page is there.
    void FRefreshAfterRun();
    // Locks (false) or frees (true) the menu, the blocks and the run's actions.
    void FSetIdle(bool pIdle);
    // Hands the scope with its explorer nodes, the object information, the encoding, the logo and
    // the theme's texts to the publisher; false when any of it fails.
    bool FSetPublishOptions();

    void actDefineTargetExecute() override;
    void actDefineSourceExecute();
    // The publication: the queries lent, the main window's timers held still, the dialog busy.
    void actSaveExecute() override;
    void actOpenExecute() override;
    void actApplyThemeExecute();
    void actApplyTemplateExecute();
    void actViewLinksExecute();
    void ckbShowLogo_ExplorerClick();

    kClassWebsite Website;
    kClassWebTheme WebTheme;
    std::unique_ptr<AdoQuery> pQryWork1, pQryWork2, pQryWork3, pQryKeepAlive;
    // Set when the queries could not be prepared as the dialog was made.
    bool CreateFailed = false;
    // The message bar drags the window too. Where the window system cannot move it, the dialog
    // follows the mouse itself: the pointer's distance from the window's corner at the press.
    bool MessageDragging = false;
    QPoint MessageDragOffset;

    // ---- controls ---------------------------------------------------------------------------
    QLabel* txtPanel_13 = nullptr;
    QFrame* pnlPanel_13 = nullptr;
    QCheckBox *ckbExportObjProp = nullptr, *ckbExportObjOcc = nullptr, *ckbExportObjCxn = nullptr;
    QLineEdit* lblTarget = nullptr;
    QLabel* txtHomepage = nullptr;
    QLabel* txtPanel_22 = nullptr;
    QFrame* pnlPanel_22 = nullptr;
    QLineEdit* lblSource = nullptr;
    QToolButton* btnSource = nullptr;
    QLabel *txtTemplate_Root = nullptr, *txtTemplate_HTML = nullptr, *txtTemplate_Styles = nullptr,
           *txtTemplate_CSS = nullptr, *txtTemplate_Image = nullptr;
    QLabel *valTemplate_HMTL = nullptr, *valTemplate_CSS = nullptr, *valTemplate_Image = nullptr;
    QFrame* pnlPanel_33 = nullptr;
    QCheckBox* ckbShowLogo_Explorer = nullptr;
    QLabel* txtFilesEncoding = nullptr;
    QRadioButton *rdbEncodingAnsi = nullptr, *rdbEncodingUTF8 = nullptr;
    QLabel* txtPanel_32 = nullptr;
    std::array<QFrame*, kClassWebTheme::ThemeCount> pnlTheme{};
    QLabel* txtPanel_33 = nullptr;
    QFrame* pnlPanel_32 = nullptr;
    std::array<QFrame*, kClassWebTheme::ShadeCount> pnlPreview{};
    QFrame* pnlPanel_32_OLD = nullptr;
    QCheckBox* ckbLogin = nullptr;
    QLineEdit *edtUsername = nullptr, *edtPassword = nullptr;
    QLabel* txtPanel_42 = nullptr;
    QFrame* pnlPanel_42 = nullptr;
    QToolButton *btnThemeBig = nullptr, *SpeedButton1 = nullptr;
    QLabel* txtPanel_43 = nullptr;
    QFrame* pnlPanel_43 = nullptr;
    QToolButton* btnLinkAnalysis = nullptr;
    QLabel* lblLinkAnalysis = nullptr;
    QColorDialog* dlgColor = nullptr;
    QAction *actDefineSource = nullptr, *actApplyTheme = nullptr, *actApplyTemplate = nullptr,
            *actViewLinks = nullptr;

protected:
    bool FRunEngine() override;
    void FShowing() override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void FQueriesFailed();
    void FFileMissing(const QString& pPath);
    void FLendQueries();
};
