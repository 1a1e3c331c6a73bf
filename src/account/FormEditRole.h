#pragma once

#include <QDateTime>
#include <QDialog>

class AdoQuery;
class QAction;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPushButton;
class QRadioButton;

// The user view editor: a view gives one user a whole project, one group with its contents or
// one model with its sub-levels, for a period. The editor checks the dates, the choices and the
// views the user already has; a new view takes the next id in the statement that inserts it.
class TfrmEditRole : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmEditRole(QWidget* pParent = nullptr);
    ~TfrmEditRole() override;

    // Shows the editor modally when the current user may manage views; else the refusal.
    int cShowModal();
    void actSaveExecute();
    bool FCheckChoices();
    // The checks of the views the user already has; each refusal's messages are held (FHold)
    // and shown by the save once the view writers' lock is let go.
    bool FCheckProjectRight(int pExclude);
    bool FCheckGroupRight(const QString& pGroupID, int pExclude);
    bool FCheckModelRight(int pExclude);
    bool FInsertRight();
    bool FUpdateRight();
    // The largest RightID plus one, 0 for an empty table.
    int FNextRightID();
    void FShowScope();
    void FFillGroups();
    void FFillModels();

    bool cCreateMode = true;
    QString cUserID;
    QString cDatabaseID;
    QString cProjectName;
    int cRightID = 0;
    QDateTime cDateSince;
    QDateTime cDateUntil;
    QString cGroupID;
    QString cModelID;
    bool FGroupsLoaded = false;
    bool FModelsLoaded = false;

    QLabel* lblUsername = nullptr;
    QComboBox* cboUserName = nullptr;
    QComboBox* cboUserID = nullptr;
    QLabel* lblDatabase = nullptr;
    QComboBox* cboProjectName = nullptr;
    QComboBox* cboProjectID = nullptr;
    QLabel* lblScope = nullptr;
    QRadioButton* rdbProject = nullptr;
    QRadioButton* rdbGroup = nullptr;
    QRadioButton* rdbModel = nullptr;
    QComboBox* cboGroupName = nullptr;
    QComboBox* cboGroupID = nullptr;
    QComboBox* cboModelName = nullptr;
    QComboBox* cboModelID = nullptr;
    QLabel* lblModelType = nullptr;
    QLabel* lblValidity = nullptr;
    QLabel* lblSince = nullptr;
    QDateTimeEdit* dtpSince = nullptr;
    QLabel* lblUntil = nullptr;
    QDateTimeEdit* dtpUntil = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnClose = nullptr;
    QAction* actSave = nullptr;
    QAction* actHelp = nullptr;
    QAction* actClose = nullptr;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    void FSetTexts();
    void FSelectUserAndProject();
    QString FSelectedDatabaseID();
    QString FSelectedGroupID();
    QString FSelectedModelID();
    void FShowModelType();
    // Views of cUserID in cDatabaseID matching the extra condition, leaving out pExclude (-1 none).
    int FCountViews(const QString& pCondition, const QString& pName, const QString& pValue, int pExclude);
    // The scope's failure text: the create or update form.
    QString FFailureText(bool pCreate) const;
    bool FWriteRight(bool pCreate);
    // FWriteRight with every error caught: logged, then the scope's failure text once it is chosen.
    bool FGuardedWrite(bool pCreate, const char* pUnexpected);
    AdoQuery* FQuery() const;

    QString mTitleCreate;
    QString mTitleModify;
    bool mScopeChosen = false;
    // Messages of the checks, shown in order once no lock is held.
    void FHold(const QString& pText) { mHeld << pText; }
    QStringList mHeld;
};

extern TfrmEditRole* frmEditRole;
