#pragma once

#include "security/kClassCertifyUser.h"

#include <QDialog>

#include <memory>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The login dialog: user id and password checked against the repository; the validated user,
// his profile rights and his views become the program's current user. Closing it ends the
// program.
class TfrmCertifyUser : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmCertifyUser(QWidget* pParent = nullptr);
    ~TfrmCertifyUser() override;

    // Checks the lengths and validates; closes the dialog on success, else empties both fields.
    void actRunExecute();
    // Clears the current user, marks the program as ending and closes the dialog.
    void actCloseExecute();
    void actHelpExecute();
    // Leaving without a login: the current user is cleared and the program ends.
    void reject() override;
    // Empties both fields / the password, and focuses the field.
    void actResetAllExecute();
    void actResetPasswordExecute();

private:
    // The dialog's own login services, only while no main window lends its own.
    std::unique_ptr<kClassCertifyUser> mOwnCertifyUser;

public:
    // The current user of the program: the main window's login services when it exists.
    kClassCertifyUser& CertifyUser;
    // The password as typed (the field shows a mask).
    QString TypedPassword;
    QString MsgUserLength;
    QString MsgPasswordLength;

    QFrame* pnlTop = nullptr;
    QLabel* lblFormTitle = nullptr;
    QPushButton* btnClose = nullptr;
    QFrame* pnlContents = nullptr;
    QLabel* pnlUsername = nullptr;
    QLineEdit* edtUsername = nullptr;
    QLabel* pnlPassword = nullptr;
    QLineEdit* edtPassword = nullptr;
    QFrame* pnlBottom = nullptr;
    QPushButton* btnRun = nullptr;
    QAction* actRun = nullptr;
    QAction* actClose = nullptr;
    QAction* actHelp = nullptr;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    void FSetTexts();
    // False (after the warning or information) when a field is too short.
    bool FCheckInput();
    void FFocusChanged(QWidget* pOld, QWidget* pNow);
    bool FKeyUsername(int pKey, const QString& pText);
    bool FKeyPassword(int pKey, const QString& pText);

    bool mChecking = false;
    QMetaObject::Connection mFocusWatch;
};

// The program's login dialog; null before it is created and after it is freed.
extern TfrmCertifyUser* frmCertifyUser;
