#pragma once

#include <QDialog>

#include <array>

class AdoQuery;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The profile rights editor: a profile's name, description and 42 rights, with the rule that
// the content rights stay granted only while "modify authorized contents" or "modify all
// contents" is. Only the built-in administrator grants the security and administrator rights,
// and no user changes the rights of the profile he holds himself.
class TfrmEditProfile : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmEditProfile(QWidget* pParent = nullptr);
    ~TfrmEditProfile() override;

    // Shows the editor modally when the current user may manage profiles; else the refusal.
    int cShowModal();
    void actSaveExecute();
    // The content-rights rule, run by a click on one of its boxes.
    void FUpdateSelection();
    // The check box of right 1 to 42.
    QCheckBox* cRightBox(int pNumber) const;

    QString ProfileName;
    QString ProfileDescription;
    std::array<bool, 42> Rights{};
    QString NewProfileName;
    bool FlagCreate = true;
    bool FlagReadOnly = false;
    bool FlagLoading = false;
    QString TitleCreate;
    QString TitleModify;
    QString MsgInsertFailed;
    QString MsgUpdateFailed;

    QGroupBox* grpHeader = nullptr;
    QLabel* lblName = nullptr;
    QLineEdit* edtProfile = nullptr;
    QLabel* lblDescription = nullptr;
    QLineEdit* edtDescription = nullptr;
    QGroupBox* grpProjects = nullptr;
    QGroupBox* grpGroups = nullptr;
    QGroupBox* grpModels = nullptr;
    QGroupBox* grpBackup = nullptr;
    QGroupBox* grpImport = nullptr;
    QGroupBox* grpExport = nullptr;
    QGroupBox* grpReports = nullptr;
    QGroupBox* grpSecurity = nullptr;
    QGroupBox* grpMvimo = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;
    QAction* actSave = nullptr;
    QAction* actHelp = nullptr;
    QAction* actClose = nullptr;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    void FSetTexts();
    void FSetDefaults();
    bool FReadProfile();
    void FShowProfile();
    bool FCheckMinLength(QLabel* pLabel, QLineEdit* pEdit, int pMinimum);
    bool FCheckNameFree(const QString& pName);
    bool FWriteProfile();
    AdoQuery* FQuery() const;

    std::array<QCheckBox*, 42> mBoxes{};
};

extern TfrmEditProfile* frmEditProfile;
