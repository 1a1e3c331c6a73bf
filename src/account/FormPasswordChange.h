#pragma once

#include "util/kSkinColors.h"

#include <QColor>
#include <QDialog>

#include <array>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The password change of the logged-in user: current password, new password and its
// confirmation, checked in a fixed order and under the account editor's policy; the new
// password is stored as a hash, which also clears a change request.
class TfrmPasswordChange : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPasswordChange(QWidget* pParent = nullptr);
    ~TfrmPasswordChange() override;

    // Colours from the skin's dialog colour set: 0 the window, 1 the fields, 2 the contents and
    // bottom, 3 the captions, 5 the title, 6 the frame.
    void cApplySkin(const kSkinColors& pColors);
    void actSaveExecute();
    // Stores the new password's hash for the user; false when the id or password is empty or the
    // write did not change exactly one row.
    // pReason, when given, takes why the repository refused the change, in the user's words.
    bool FPasswordChange(const QString& pUserID, const QString& pNewPassword, QString* pReason = nullptr);

    QString UserID;
    QString TypedCurrent;
    QString TypedNew;
    QString TypedConfirm;

    QFrame* pnlForm = nullptr;
    QLabel* pnlTop = nullptr;
    QFrame* pnlContents = nullptr;
    QLabel* pnlUsername = nullptr;
    QLineEdit* edtUsername = nullptr;
    QLabel* pnlPassCurrent = nullptr;
    QLineEdit* edtPassCurrent = nullptr;
    QLabel* pnlPassTyped = nullptr;
    QLineEdit* edtPassTyped = nullptr;
    QLabel* pnlPassRetyped = nullptr;
    QLineEdit* edtPassRetyped = nullptr;
    QFrame* pnlBottom = nullptr;
    QPushButton* btnValidate = nullptr;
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
    // True when the typed current password matches the stored one.
    bool FCheckCurrentPassword();
    bool FIsStrongPolicy(const QString& pUserID);
    QString& FTyped(QLineEdit* pEdit);
    void FClear(QLineEdit* pEdit);
    void FMessage(const QString& pText, bool pError = false);
    void FFocusChanged(QWidget* pOld, QWidget* pNow);
    bool mSaving = false;
    QMetaObject::Connection mFocusWatch;
};

extern TfrmPasswordChange* frmPasswordChange;
