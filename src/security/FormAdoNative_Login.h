#pragma once

#include "repository/kAdoNativeServices.h"
#include "repository/kClassAdoNative.h"

#include <QDialog>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The one dialog that asks how to reach the repository database when the ini file holds no
// usable connection for the program's database kind: borderless, stay-on-top and centred, one
// row per setting. It connects the caller's connection through a kClassAdoNative of its own,
// which stores the settings in the kind's ini section once the connection is open.
class TfrmAdoNative_Login : public QDialog, public kAdoNativeLoginDialog
{
    Q_OBJECT

public:
    explicit TfrmAdoNative_Login(QWidget* pParent = nullptr);
    ~TfrmAdoNative_Login() override;

    // Prepares the dialog for one connection and kind: shows the kind name and its provider, empties
    // the fields and lays the rows out by the database family. True.
    bool FSetConnection(AdoConnection* pConnection, int pKind) override;
    // Shows the dialog modally; returns when it closes.
    int ShowModal() override;
    // The server field's text (the database file for MS-Access).
    QString ServerAddress() const override;

    // Checks the fields and connects with them; false (after its message) when a field is missing
    // or wrong or the connection does not open, and after an unexpected failure (no message).
    bool cConnectToVimo();

    // The values the dialog's own connection object last tried.
    kClassAdoNative AdoNative;
    // The caller's connection, borrowed.
    AdoConnection* pConnection = nullptr;
    // AdoNative's result text of the last connection attempt.
    QString LastError;

    QFrame* pnlForm = nullptr;
    QLabel* pnlTop = nullptr;
    QFrame* pnlContents = nullptr;
    QLabel* pnlDatabaseDesc = nullptr;
    QLineEdit* edtDatabaseDesc = nullptr;
    QLabel* pnlProvider = nullptr;
    QComboBox* cboProvider = nullptr;
    QLabel* pnlServerAddress = nullptr;
    QLineEdit* edtServerAddress = nullptr;
    QPushButton* btnServerAddress = nullptr;
    QLabel* pnlUsername = nullptr;
    QLineEdit* edtUsername = nullptr;
    QLabel* pnlPassword = nullptr;
    QLineEdit* edtPassword = nullptr;
    QLabel* pnlDatabaseName = nullptr;
    QLineEdit* edtDatabaseName = nullptr;
    QLabel* pnlPortNumber = nullptr;
    QLineEdit* edtPortNumber = nullptr;
    QFrame* pnlBottom = nullptr;
    QPushButton* btnConnect = nullptr;
    QPushButton* btnClose = nullptr;
    QAction* actConnect = nullptr;
    QAction* actClose = nullptr;

protected:
    // The file the user picks in the chooser that starts in pFolder; empty when cancelled.
    virtual QString FChooseFile(const QString& pFolder);

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    void FSetTexts();
    // Shows the rows of the family and fits the panels and the window around them.
    void FLayoutRows();
    // Gives the field the focus when it can take it.
    void FFocusEdit(QWidget* pEdit);
    void actConnectExecute();
    void actCloseExecute();
    void btnServerAddressClick();

    int FamilyCode = -1;
};

// The program's one connection dialog; null before it is created and after it is freed.
extern TfrmAdoNative_Login* frmAdoNative_Login;
