#pragma once

#include "util/kSkinColors.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class AdoQuery;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class kClassMethodology;
class kClassProjTemplate;
class kClassVimoDatabase;

// The skeleton the two template-project dialogs share: a borderless form with a menu bar (title,
// save, close, help) and three numbered blocks: the process dimension with its option set, the
// other dimensions with theirs, and the project's name with the big save button. Each dialog
// adds its own choices and its save; the filled template goes to the project creation as a copy.
class TfrmTemplateBase : public QDialog
{
    Q_OBJECT

public:
    ~TfrmTemplateBase() override;

    // Colours: form 1, pnlForm 2, pnlMenu 3, blocks 5, numbers 6, titles 7, inner panels 8.
    void cApplySkin(const kSkinColors& pColors);
    // The title: the main window's group label and the caption of the action that opens it.
    void FSetTitle(const QString& pGroupLabel, const QString& pActionCaption);

    // Writes the project from the filled template with the objects per row; absent: nothing is
    // written. Given by the explorer's project creation.
    std::function<bool(kClassProjTemplate&, int)> CreateFromTemplate;
    // Centres over the reference window when one is given.
    QWidget* CenterOver = nullptr;

    // The trimmed text when it then has at least two characters (held to the edit's length),
    // else the empty text.
    QString FProjectName(const QString& pText) const;

    void ckbProcessCreateObjectsClick();
    void ckbOtherCreateObjectsClick();
    void actCloseExecute();
    void actHelpExecute();
    virtual void actSaveExecute() = 0;
    virtual void FormActivate() = 0;

    QFrame* pnlForm = nullptr;
    QFrame* pnlMenu = nullptr;
    QLabel* lblFormTitle = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnHelp = nullptr;
    std::array<QFrame*, 3> pnlBlock{};
    std::array<QLabel*, 3> pnlNumber{};
    std::array<QLabel*, 3> pnlTitle{};
    QLabel* txtPanel_11 = nullptr;
    QLabel* txtPanel_12 = nullptr;
    QLabel* txtPanel_21 = nullptr;
    QLabel* txtPanel_22 = nullptr;
    QLabel* txtPanel_31 = nullptr;
    QLabel* txtPanel_32 = nullptr;
    QFrame* pnlPanel_11 = nullptr;
    QFrame* pnlPanel_12 = nullptr;
    QFrame* pnlPanel_21 = nullptr;
    QFrame* pnlPanel_22 = nullptr;
    QFrame* pnlPanel_31 = nullptr;
    QFrame* pnlPanel_32 = nullptr;
    QCheckBox* ckbProcessCreateObjects = nullptr;
    QComboBox* cboProcessQuantObjects = nullptr;
    QLabel* txtProcessQuantObjects = nullptr;
    QCheckBox* ckbProcessCreateIdentifier = nullptr;
    QCheckBox* ckbProcessCreateSublevel = nullptr;
    QCheckBox* ckbOtherCreateObjects = nullptr;
    QComboBox* cboOtherQuantObjects = nullptr;
    QLabel* txtOtherQuantObjects = nullptr;
    QCheckBox* ckbOtherCreateIdentifier = nullptr;
    QCheckBox* ckbOtherCreateSublevel = nullptr;
    QLineEdit* edtProjectName = nullptr;
    QPushButton* btnBigSave = nullptr;
    QAction* actSave = nullptr;
    QAction* actClose = nullptr;
    QAction* actHelp = nullptr;

    // Borrowed from the main window's services: the query the template engine reads through and
    // the methodology the availability tests read.
    AdoQuery* TemplateQuery = nullptr;
    const kClassMethodology* Methodology = nullptr;
    // The dialog's own repository object, bound to the repository connection and qryAux2.
    std::unique_ptr<kClassVimoDatabase> Database;

protected:
    TfrmTemplateBase(QWidget* pParent, const char* pObjectName, int pHelpTopic);

    // The process and other option sets: the objects per model (the list's number, or 0 when
    // objects are not to be created).
    int FProcessQuantity() const;
    int FOtherQuantity() const;
    // The five controls of a set, enabled together.
    void FEnableProcessOptions(bool pEnabled);
    void FEnableOtherOptions(bool pEnabled);
    // The text trimmed and held to the length, never ending in half of a character.
    static QString FTrimmedTo(const QString& pText, int pLength);
    // Hands a copy of the filled template to the project creation with 4 objects per row.
    void FHandOver(const kClassProjTemplate& pTemplate);
    // Whether some model-object rule uses an object type of the dimension; false on failure.
    bool FDimensionInUse(int pDimensionType);
    // The common Spanish texts.
    void FSetCommonTexts(const QString& pProjectName);

    void showEvent(QShowEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

    QVBoxLayout* FLayout11 = nullptr;
    QVBoxLayout* FLayout21 = nullptr;
    QVBoxLayout* FLayout31 = nullptr;

private:
    int FHelpTopic = 0;
};
