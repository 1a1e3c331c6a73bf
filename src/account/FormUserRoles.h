#pragma once

#include <QDialog>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

// The user views list: the views of one scope (whole project, group or model), narrowed by user
// and by profile, created and changed through the view editor and deleted after a confirmation.
class TfrmUserRoles : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmUserRoles(QWidget* pParent = nullptr);
    ~TfrmUserRoles() override;

    // Shows the list modally when the current user may manage views; else the refusal.
    int cShowModal();
    void FormActivate();
    void FRefreshList();
    void actCreateExecute();
    void actChangeExecute();
    void actDeleteExecute();
    QString FSelectedUserID() const;
    QString FSelectedProfile() const;

    QString TextAllUsers;
    QString TextAllProfiles;
    QGroupBox* grpFilter1 = nullptr;
    QLabel* lblUsername = nullptr;
    QComboBox* cboUsername = nullptr;
    QComboBox* cboUserID = nullptr;
    QLabel* lblProfile = nullptr;
    QComboBox* cboProfile = nullptr;
    QGroupBox* grpFilterScope = nullptr;
    QRadioButton* rdbProject = nullptr;
    QRadioButton* rdbGroup = nullptr;
    QRadioButton* rdbModel = nullptr;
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
};

extern TfrmUserRoles* frmUserRoles;
