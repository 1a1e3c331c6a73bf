#pragma once

#include "ai/kClassChatCombo.h"
#include "util/kSkinColors.h"

#include <QDialog>
#include <QStringList>

#include <array>

class AdoQuery;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;

// The AI project profile: ten company texts and four chat settings of a project, kept in the
// free columns of its objects-repository group, edited here.
class TfrmChatProject : public QDialog
{
    Q_OBJECT

public:
    // pQuery is the main window's general query, lent for every statement of the dialog.
    explicit TfrmChatProject(AdoQuery* pQuery, QWidget* pParent = nullptr);

    // Loads the profile of the project; false, with nothing shown, without a node, without the
    // right to edit, or when the project has not exactly one objects-repository group.
    bool cPrepare(QTreeWidgetItem* pNode, const QString& pDatabaseID, bool pAllowEdit);
    void cApplySkin(const kSkinColors& pSkin);

    void actSaveExecute();
    void actCloseExecute();
    void actHelpExecute();
    void cboTemperatureChange();
    void cboExamplesChange();

    // Internal steps.
    bool FLoadProfile();
    void FShowProjectTitle();
    // False (with the error shown, the dialog left open) when the database refused the UPDATE.
    bool FSaveProfile();
    static QString FDropTrailingPeriod(const QString& pText);
    // The chat service's address and key: shown (the key never) and stored in the ini file.
    void FShowService();
    // False, with the reason shown, when the address is not one the key may be sent to or the
    // ini file cannot be written.
    bool FCheckService();
    bool FSaveService();
    void FFillExamples();
    void FApplyExample(int pIndex);

    AdoQuery* Query;
    QString DatabaseID;
    QString GroupID;
    bool AllowEdit = true;
    bool Loaded = false;
    QString TitlePrefix;
    QStringList ProfileDescriptions;
    kClassChatCombo ChatCombo;
    // Written into LastChangeUser and LastChangeMachine.
    QString UserName;
    QString MachineName;

    QFrame* pnlForm;
    QFrame* pnlMenu;
    QLabel* lblFormTitle;
    QPushButton* btnHelp;
    QPushButton* btnSave;
    QPushButton* btnClose;
    QFrame* pnlCompany;
    QLabel* titleCompany;
    QFrame* pnlInformation;
    std::array<QLabel*, 10> lblFreeText{};
    std::array<QLineEdit*, 10> edtFreeText{};
    QFrame* pnlIntelligence;
    QLabel* titleIntelligence;
    QFrame* pnlParameters;
    QLabel* lblModel;
    QLabel* lblTokens;
    QLabel* lblTemperature;
    QLabel* lblLanguage;
    QComboBox* cboModel;
    QComboBox* cboTokens;
    QComboBox* cboTemperature;
    QComboBox* cboLanguage;
    QFrame* pnlExample;
    QLabel* titleExample;
    QFrame* pnlPredefined;
    QLabel* lblPredefined;
    QComboBox* cboExamples;
    QFrame* pnlService;
    QLabel* titleService;
    QFrame* pnlServiceFields;
    QLabel* lblServiceAddress;
    QLineEdit* edtServiceAddress;
    QLabel* lblServiceKey;
    QLineEdit* edtServiceKey;
    QAction* actHelp;
    QAction* actSave;
    QAction* actClose;

protected:
    void showEvent(QShowEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void FInitControls();
};
