#pragma once

#include <QDialog>
#include <QString>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The administrator's password of a new server repository, chosen by the person who makes it:
// typed twice, never shown, empty or shorter than a login accepts refused. The window only
// hands the password to its caller; nothing is stored here.
class TfrmRepositoryAdministrator : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmRepositoryAdministrator(QWidget* pParent = nullptr);
    ~TfrmRepositoryAdministrator() override;

    // Shows the window for the database on the server; true with the chosen password when the
    // person confirmed it, false (pPassword emptied) when he left without one.
    bool cChoosePassword(const QString& pDatabase, const QString& pServer, QString& pPassword);
    // Checks both fields; closes the window when they give a password (the refusal's message
    // otherwise, both fields emptied).
    void actCreateExecute();

    QFrame* pnlForm = nullptr;
    QLabel* pnlTop = nullptr;
    QFrame* pnlContents = nullptr;
    QLabel* lblExplain = nullptr;
    QLabel* pnlUsername = nullptr;
    QLineEdit* edtUsername = nullptr;
    QLabel* pnlPassword = nullptr;
    QLineEdit* edtPassword = nullptr;
    QLabel* pnlPasswordRetyped = nullptr;
    QLineEdit* edtPasswordRetyped = nullptr;
    QFrame* pnlBottom = nullptr;
    QPushButton* btnCreate = nullptr;
    QPushButton* btnCancel = nullptr;
    QAction* actCreate = nullptr;
    QAction* actCancel = nullptr;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    void FClearPasswords();
    // The reason the typed password cannot be taken; empty when it can.
    QString FRefusal() const;
};

// The program's window for a new repository's administrator password; null before its first
// use and after it is freed.
extern TfrmRepositoryAdministrator* frmRepositoryAdministrator;
