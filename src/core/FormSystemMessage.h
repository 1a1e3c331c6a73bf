#pragma once

#include "security/kClassSysMessage.h"
#include "util/kMessageWindows.h"
#include "util/kSkinColors.h"

#include <QDialog>

#include <memory>
#include <optional>

class QAction;
class QFrame;
class QLabel;
class QPushButton;

// The one modal window through which the program shows information, warning and error
// messages: borderless and stay-on-top, a title bar with the kind's picture, the laid-out
// message and one close button. Backspace, Enter, Esc, Space and F2 close it too.
class TfrmSystemMessage : public QDialog, public kMessageWindow
{
    Q_OBJECT

public:
    explicit TfrmSystemMessage(QWidget* pParent = nullptr);
    ~TfrmSystemMessage() override;

    // Shows the kind's picture; a first line in capitals becomes the title, else the kind's title.
    void FSetMessage(const QString& pText, int pKind) override;
    // Shows the kind's picture with the given title; list layout left-aligns and indents the lines.
    void FSetTitledMessage(const QString& pTitle, const QString& pText, bool pListLayout, int pKind) override;
    // Shows the window modally and returns when the user closes it.
    void cShowModal() override;
    // A new window like this one, in the colours last applied to it.
    std::unique_ptr<kMessageWindow> cAnother() const override;

    // Colours from the skin's dialog set: the window (the frame) 1, pnlForm 2, pnlBottom 3,
    // pnlTop 6, pnlContents 7, the message 10.
    void cApplySkin(const kSkinColors& pColors);
    // Kind 1 shows only the warning picture, 2 only the error picture, any other only information.
    void FShowKindImage(int pKind);

    QFrame* pnlForm = nullptr;
    QFrame* pnlTop = nullptr;
    QLabel* lblFormTitle = nullptr;
    QLabel* imgInfo = nullptr;
    QLabel* imgWarning = nullptr;
    QLabel* imgError = nullptr;
    QFrame* pnlContents = nullptr;
    QLabel* lblMessage = nullptr;
    QFrame* pnlBottom = nullptr;
    QPushButton* btnCancel = nullptr;
    QAction* actClose = nullptr;
    kClassSysMessage SysMessage;

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    void FormCreate();
    void actCloseExecute();
    // True when the key is one of those that close the window.
    static bool FIsCloseKey(int pKey);
    std::optional<kSkinColors> Skin;
};

// The shell's one message window; null before the program entry creates it and after it is freed.
extern TfrmSystemMessage* frmSystemMessage;
