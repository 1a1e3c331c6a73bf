#pragma once

#include <QDialog>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;

// The user accounts list: every account (narrowed to one profile), created, changed and deleted
// through the account editor. The built-in administrator sees every account; anyone else sees
// neither the administrator's account nor his own.
class TfrmUserAccounts : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmUserAccounts(QWidget* pParent = nullptr);
    ~TfrmUserAccounts() override;

    // Shows the list modally when the current user may manage users; else the refusal (Rejected).
    int cShowModal();
    // Centres the window, fills the profile filter and refreshes the list with no row to select.
    void FormActivate();
    // Lists the accounts; pSelectID ("0" for none) becomes the current row when it is listed.
    void FRefreshList(const QString& pSelectID);
    void actCreateExecute();
    void actChangeExecute();
    // Deletes the current account with its views after a confirmation, in one transaction;
    // refuses the administrator's own account, the user's own account and the last account that
    // can manage users.
    void actDeleteExecute();

    QString TextAllProfiles;
    QFrame* pnlMenu = nullptr;
    QLabel* lblProfile = nullptr;
    QComboBox* cboProfile = nullptr;
    QTableWidget* dbGrid = nullptr;
    QPushButton* btnCreate = nullptr;
    QPushButton* btnChange = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnClose = nullptr;
    QAction* actCreate = nullptr;
    QAction* actChange = nullptr;
    QAction* actDelete = nullptr;
    QAction* actHelp = nullptr;
    QAction* actClose = nullptr;

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    void FSetTexts();
    // True when some account other than pUserID can manage users.
    bool FOtherUserManagerExists(const QString& pUserID);
    bool FCanManageUsers(const QString& pUserID);
};

extern TfrmUserAccounts* frmUserAccounts;
