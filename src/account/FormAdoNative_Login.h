#pragma once

#include "repository/kAdoNativeServices.h"
#include "repository/kClassAdoNative.h"

#include <QDialog>
#include <QStringList>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QFormLayout;
class QKeyEvent;
class QPushButton;

// The one dialog that asks how to reach the repository database when the ini file holds no
// usable connection for the program's database kind: borderless, stay-on-top and centred, one
// row per setting, laid out to fit its texts. It connects the caller's connection through a
// kClassAdoNative of its own, which stores the settings in the kind's ini section once the
// connection is open. The two MS-Access kinds come with their delivered file as a preset.
class TfrmAdoNative_Login : public QDialog, public kAdoNativeLoginDialog
{
    Q_OBJECT

public:
    explicit TfrmAdoNative_Login(QWidget* pParent = nullptr);
    ~TfrmAdoNative_Login() override;

    // Prepares the dialog for one connection and kind: shows the kind name and its provider, empties
    // the fields and lays the rows out by the database family. True.
    bool FSetConnection(AdoConnection* pConnection, int pKind) override;
    // The same, under the name the start-up uses.
    bool cPrepareDialog(AdoConnection* pConnection, int pKind) { return FSetConnection(pConnection, pKind); }
    // Shows the dialog modally; returns when it closes.
    int ShowModal() override;
    // The server field's text (the database file for MS-Access).
    QString ServerAddress() const override;

    // Checks the fields and connects with them; false (after its message) when a field is missing
    // or wrong or the connection does not open, and after an unexpected failure (no message).
    bool cConnectToVimo();

    // The providers offered for the family: the installed ones that the family may use.
    void FFillProviders();
    // Whether a provider may be offered for the current family (whole name, any case).
    bool FIsProviderAllowed(const QString& pProvider) const;
    // Selects the first provider equal to the name; none (empty text) when no entry matches.
    void FSelectProvider(const QString& pProvider);
    // The text of the server field for a chosen file: the bare name inside the program folder,
    // "./" and the rest inside one of its folders, else the path as chosen.
    static QString FRelativeFileName(const QString& pProgramFolder, const QString& pChosen);
    // Empties the password and focuses its field.
    void actResetPasswordExecute();

    // The values the dialog's own connection object last tried.
    kClassAdoNative AdoNative;
    // The caller's connection, borrowed.
    AdoConnection* pConnection = nullptr;
    // The password as typed.
    QString TypedPassword;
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
    QPushButton* btnHelp = nullptr;
    QPushButton* btnConnect = nullptr;
    QPushButton* btnClose = nullptr;
    QAction* actConnect = nullptr;
    QAction* actHelp = nullptr;
    QAction* actClose = nullptr;

protected:
    // The file the user picks in the chooser that starts in pFolder; empty when cancelled.
    virtual QString FChooseFile(const QString& pFolder);
    // The providers installed on this machine, in the order they are offered.
    virtual QStringList FInstalledProviders() const;

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    void FSetTexts();
    // Shows the rows of the family.
    void FLayoutRows();
    // Fills the fields with a delivered MS-Access file's settings and locks user and password.
    void FApplyAccessPreset(const QString& pFile, const QString& pPassword);
    bool FPasswordKey(QKeyEvent* pEvent);
    // Gives the field the focus when it can take it.
    void FFocusEdit(QWidget* pEdit);
    void actConnectExecute();
    void actCloseExecute();
    void btnServerAddressClick();

    int FamilyCode = -1;
    QFormLayout* mRows = nullptr;
};

// The program's one connection dialog; null before it is created and after it is freed.
extern TfrmAdoNative_Login* frmAdoNative_Login;
