#pragma once

#include "util/kMessageWindows.h"
#include "util/kSkinColors.h"

#include <QDialog>

#include <memory>
#include <optional>

class QAction;
class QFrame;
class QLabel;
class QPushButton;

// The one modal window through which the program asks a yes/no or yes/no/cancel question:
// borderless, stay-on-top and centred on the screen. Enter answers Yes and Esc answers No,
// whichever button is shown first or holds the focus; F2 is the Yes action's short cut.
class TfrmSystemConfirmation : public QDialog, public kConfirmationWindow
{
    Q_OBJECT

public:
    explicit TfrmSystemConfirmation(QWidget* pParent = nullptr);
    ~TfrmSystemConfirmation() override;

    // The question, shown unchanged.
    void FSetMessage(const QString& pText) override;
    // The two layouts; the interface's names and the window's own lead to the same place.
    void FSetButtonsYesNo(bool pYesFirst) override;
    void FSetButtonsYesNoCancel(bool pYesFirst) override;
    // Yes at left 73 and No at 270 (swapped unless yes first); Cancel hidden; answer cleared.
    void cLayoutYesNo(bool pYesFirst);
    // Yes at left 20 and No at 320 (swapped unless yes first); Cancel at 170 and shown; answer cleared.
    void cLayoutYesNoCancel(bool pYesFirst);
    // Colours from the skin's dialog set: the window (the frame) 1, pnlForm 2, pnlBottom 3,
    // pnlTop 6, pnlContents 7, the message 10.
    void cApplySkin(const kSkinColors& pColors);
    // Shows the window modally and returns when it closes.
    void cShowModal() override;
    // A new window like this one, in the colours last applied to it.
    std::unique_ptr<kConfirmationWindow> cAnother() const override;
    // The answer: No when neither flag is set.
    bool cAnswerYes() const override;
    bool cAnswerCancel() const override;

    QFrame* pnlForm = nullptr;
    QLabel* pnlTop = nullptr;
    QFrame* pnlContents = nullptr;
    QLabel* txtMessage = nullptr;
    QFrame* pnlBottom = nullptr;
    QPushButton* btnYes = nullptr;
    QPushButton* btnNo = nullptr;
    QPushButton* btnCancel = nullptr;
    QAction* actYes = nullptr;
    QAction* actNo = nullptr;
    QAction* actCancel = nullptr;

protected:
    bool event(QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    void FormCreate();
    void FormActivate();
    // True when the key was Enter or Esc and has been answered.
    bool FormKeyPress(int pKey);
    void actYesExecute();
    void actNoExecute();
    void actCancelExecute();

    bool AnswerYes = false;
    bool AnswerCancel = false;
    std::optional<kSkinColors> Skin;
};

// The shell's one confirmation window; null before the program entry creates it and after it is freed.
extern TfrmSystemConfirmation* frmSystemConfirmation;
