#pragma once

#include "util/kSkinColors.h"

#include <QDialog>

class QAction;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// The AI answer viewer: one piece of an AI request (a prompt, the raw answer, its JSON, the
// metadata) as read-only text, or the answer's items in a sortable grid, ready to be copied.
// Its grid is also where a model-creation request writes the answer's items.
class TfrmChatAnswer : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmChatAnswer(QWidget* pParent = nullptr);

    // Colours the window from the skin set.
    void cApplySkin(const kSkinColors& pSkin);
    // Shows the text page; every line ends in CR LF.
    void cShowText(const QString& pTitle, const QString& pText);
    // Shows the grid page with what the caller put into grdData.
    void cShowGrid(const QString& pTitle);

    void actCopyExecute();
    void actCloseExecute();
    void Button1Click();
    // Orders the data rows by column pFirst, ties by column pSecond; the header stays.
    void FSortGrid(int pFirst, bool pFirstAscending, bool pSecondAscending, int pSecond);

    QFrame* pnlForm;
    QFrame* pnlMenu;
    QLabel* lblFormTitle;
    QPushButton* Button1;
    QPushButton* btnCopy;
    QPushButton* btnClose;
    QFrame* pnlGrid;
    QTableWidget* grdData;
    QFrame* pnlMemo;
    QPlainTextEdit* memData;
    QAction* actCopy;
    QAction* actClose;

protected:
    void showEvent(QShowEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void FSetInterfaceTexts();
};
