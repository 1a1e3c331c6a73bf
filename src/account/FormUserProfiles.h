#pragma once

#include <QDialog>

class QAction;
class QFrame;
class QPushButton;
class QTableWidget;

// The user profiles list: profiles created and changed through the profile editor, and deleted
// together with the accounts that hold them and their views, in one transaction. A profile that
// the current user or the built-in administrator holds is never deleted.
class TfrmUserProfiles : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmUserProfiles(QWidget* pParent = nullptr);
    ~TfrmUserProfiles() override;

    // Shows the list modally when the current user may manage profiles; else the refusal.
    int cShowModal();
    void FormActivate();
    void FRefreshList(const QString& pSelectName);
    void actCreateExecute();
    void actChangeExecute();
    void actDeleteExecute();
    // The accounts that hold the profile and the views of those accounts; false when counting failed.
    bool FCountDependents(const QString& pProfile, int& pUsers, int& pViews);
    // The second question of a delete with dependents.
    static QString FDependentsWarning(const QString& pProfile, int pUsers, int pViews);
    // Deletes the profile (with its accounts and their views) in one transaction; false (nothing
    // deleted) when a statement fails.
    bool FDeleteProfile(const QString& pProfile, bool pWithDependents);

    QFrame* pnlMenu = nullptr;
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
    // True when no account but those holding pProfile could still manage users afterwards.
    bool FRemovesLastUserManager(const QString& pProfile);
};

extern TfrmUserProfiles* frmUserProfiles;
