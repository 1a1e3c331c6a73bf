#pragma once

#include "util/kSkinColors.h"

#include <QColor>
#include <QDialog>

#include <array>

class QAction;
class QFrame;
class QLabel;
class QPushButton;

// The about box: version and interface language, the repository's database type and data
// source, and the maker's web address and e-mail address, each opened by a click.
class TfrmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget* pParent = nullptr);
    ~TfrmAbout() override;

    // Colours from the skin's dialog colour set: 0 the window, 1 the frame, 5 the title, 6 the
    // sections and titles, 9 the values.
    void cApplySkin(const kSkinColors& pColors);
    // The data source of the open repository: up to 26 characters whole, a longer one cut to 23
    // and "..." with the whole text as the hint.
    void FShowDatabaseFile();
    // Opens the web page / a new mail to the address of the clicked panel.
    void pnlInfo_ValueAClick();
    void pnlInfo_ValueBClick();

    QString CaptionIndent;
    QString LanguageName;
    QString WebAddress;
    QString EmailAddress;

    QFrame* pnlForm = nullptr;
    QFrame* pnlTop = nullptr;
    QLabel* lblFormTitle = nullptr;
    QPushButton* btnClose = nullptr;
    QLabel* pnlApplication = nullptr;
    QLabel* pnlDatabase = nullptr;
    QLabel* pnlInformation = nullptr;
    QLabel* pnlAppl_TitleA = nullptr;
    QLabel* pnlAppl_ValueA = nullptr;
    QLabel* pnlAppl_TitleC = nullptr;
    QLabel* pnlAppl_ValueC = nullptr;
    QLabel* pnlData_TitleA = nullptr;
    QLabel* pnlData_ValueA = nullptr;
    QLabel* pnlData_TitleB = nullptr;
    QLabel* pnlData_ValueB = nullptr;
    QLabel* pnlInfo_TitleA = nullptr;
    QLabel* pnlInfo_ValueA = nullptr;
    QLabel* pnlInfo_TitleB = nullptr;
    QLabel* pnlInfo_ValueB = nullptr;
    QAction* actClose = nullptr;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    void FSetTexts();
    void FShowApplication();
    void FShowDatabase();
    void FShowContact();
};

extern TfrmAbout* frmAbout;

// Shows the about box modally (created on first use); colours the box with the skin's dialog colours when given, then shows it modally.
void kfgShowAbout(const kSkinColors* pColors = nullptr);
// Frees the about box and the progress window.
void kfgFreeShellDialogs();
