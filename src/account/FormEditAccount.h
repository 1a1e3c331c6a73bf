#pragma once

#include <QDialog>

class AdoQuery;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The account editor: creates a user account or changes one in dbUser, and owns the password
// policy that the password change uses too. Passwords are stored as Argon2id hashes; the
// "request password change" option is a marker beside the hash.
class TfrmEditAccount : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmEditAccount(QWidget* pParent = nullptr);
    ~TfrmEditAccount() override;

    // Shows the dialog modally for cCreateMode / cUserID; refused (with its warning, Rejected)
    // for a user without the right to manage users, and for another user's attempt to change
    // his own account.
    int cShowModal();
    // The password policy: normal (5 or more characters) or strong (12 or more with a digit, a
    // lower-case and an upper-case letter and a special character). False after its warning.
    bool cCheckPassword(const QString& pPassword, bool pNormalPolicy);

    bool FRecordInsert();
    bool FRecordUpdate();
    void actSaveExecute();

    bool cCreateMode = true;
    QString cUserID;

    QString LoggedUserID;
    QString TypedPassword;
    QString LoadedUserID;
    QString LoadedPassword;  // the stored text as read (a hash, or an older plain or enciphered form)
    QString LoadedFullName;
    QString LoadedProfile;
    int LoadedStrong = 0;
    int LoadedDeny = 1;
    bool LoadedFound = false;
    // The accounts stored under the id at the read (two were made before ids were checked as one
    // writer): an id of two cannot be edited.
    int LoadedAccounts = 0;

    QLabel* lblUsername = nullptr;
    QLineEdit* edtUserID = nullptr;
    QLabel* lblPassword = nullptr;
    QLineEdit* edtPassword = nullptr;
    QLabel* lblFullName = nullptr;
    QLineEdit* edtFullName = nullptr;
    QLabel* lblProfile = nullptr;
    QComboBox* cboProfile = nullptr;
    QLabel* lblOptionPassword = nullptr;
    QCheckBox* ckbChangePassword = nullptr;
    QCheckBox* ckbStrongPassword = nullptr;
    QLabel* lblOptionsLogin = nullptr;
    QCheckBox* ckbDenyWinLogin = nullptr;
    QPushButton* btnWindowsUser = nullptr;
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
    void FFillProfiles(bool pWithMaster);
    bool FRecordRead();
    bool FHasUserViews(const QString& pUserID);
    void FShowRecord();
    bool FCheckUserID(const QString& pUserID);
    // Whether an account of the id exists, read under the id writers' lock; says so in a box
    // once the lock is let go. True also, after a box that says why, when it could not be read: a
    // count that did not answer says nothing of the id.
    bool FUserExists(const QString& pUserID);
    // The accounts of the id but the one of pExcept (none when empty), read inside the id
    // writers' transaction; a count that fails raises its AdoError.
    int FCountUsers(const QString& pUserID, const QString& pExcept);
    // The box and focus of an id another account has.
    void FShowUserExists();
    // The box of a save that did not go through: pWhat ("Insert de usuario no se ha podido
    // ejecutar") and why, when the repository said (kfgCommandStopReason).
    void FShowNotSaved(const QString& pWhat, const QString& pReason);
    bool FCheckFullName(const QString& pFullName);
    bool FCheckProfile();
    QString FSelectedProfile() const;
    // The stored password text for the save: the new password's hash, or the stored hash kept
    // when no password was typed in change mode; marked with the change request when ticked.
    // Empty when hashing failed.
    QString FPasswordToStore();
    bool FCheckStrongPassword(const QString& pPassword);
    AdoQuery* FQuery() const;
};

extern TfrmEditAccount* frmEditAccount;
