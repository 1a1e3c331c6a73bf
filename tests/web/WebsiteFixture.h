#pragma once

#include "support/RecordedMessages.h"
#include "web/kClassWebsite.h"

#include <QCheckBox>
#include <QEvent>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QProgressBar>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

class AdoConnection;
class AdoQuery;
class QPaintEvent;

// What the web-site engine's tests share: an engine with the dialog's controls, a clock the
// test steps by hand, files and folders, and acting as an unprivileged user.
namespace webtest {

// Writes the bytes, creating the folders on the way.
void writeSiteFile(const QString& pName, const QByteArray& pBytes = QByteArray("x"));
// Writes each file (a name relative to the folder) with pPrefix, a blank and its name as content.
void writeSiteFiles(const QString& pFolder, const QStringList& pFiles, const QByteArray& pPrefix);

// The files of a customisation folder that replace the generated ones, in the order they are
// handled: three pages, four style sheets, logo, icon and the engine script.
extern const QStringList CustomisableFiles;
// One customisable file as a designer would leave it, valid of its kind and marked "customised"
// and its name: pages html5lib reads strictly that link only to the site's own pictures, sheets
// and scripts, sheets of one rule, small pictures and a script that defines what the
// navigation page calls.
QByteArray customisedFile(const QString& pName);
// Every customisable file below the folder, as customisedFile gives it.
void writeCustomisations(const QString& pFolder);
QByteArray siteFileBytes(const QString& pName);

// A fresh, empty program folder (VIMO_HOME) while it lives; the earlier one comes back after.
struct FreshHome
{
    FreshHome();
    ~FreshHome();
    QByteArray Old;
    QString Dir;
};

// Every message box shown while it lives, in order.
struct ShownMessages : vimotest::RecordedMessages
{
    ShownMessages();
    ~ShownMessages() override;
};

// The status panel as a person sees it: every text it showed when it was painted.
class StatusPanel : public QLabel
{
public:
    QStringList Painted;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
};

// Runs the function whenever the widget paints, as the status line does at each step.
class PaintWatch : public QObject
{
public:
    PaintWatch(QWidget* pWidget, std::function<void()> pOnPaint) : mOnPaint(std::move(pOnPaint))
    {
        pWidget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint && mOnPaint)
            mOnPaint();
        return false;
    }

private:
    std::function<void()> mOnPaint;
};

// An engine lent the export dialog's controls (shown offscreen, so a repaint paints at once),
// with a clock that only moves when the test moves it and waits that are recorded, not slept.
struct EngineWorld
{
    EngineWorld();
    ~EngineWorld();

    // Lends the connection and the four queries (made on it) as the dialog does.
    void lendQueries(AdoConnection* pConnection);
    QList<int> sleeps();
    // Every percent the bar took, in order.
    QList<int> Percents;

    QWidget Window;
    QLineEdit* Source;
    QLineEdit* Target;
    StatusPanel* Message;
    QProgressBar* Bar;
    QLabel* CountHtml;
    QLabel* CountCss;
    QLabel* CountImage;
    QLabel* LinkAnalysis;
    QCheckBox* ShowLogo;
    kClassWebsite Engine;
    uint64_t Now = 1'000'000;
    AdoConnection* Connection = nullptr;
    std::unique_ptr<AdoQuery> QueryModel, QueryPage, QueryAux, QueryKeepAlive;

private:
    std::mutex mSleepLock;
    QList<int> mSleeps;
};

// Runs work as the unprivileged user "nobody" while it lives, when the tests run as root (they do
// under scripts/test), so that permissions stop deletions as they stop a user's; the folders
// above pRoot get search permission for that user. Active() is false when not running as root.
class Unprivileged
{
public:
    explicit Unprivileged(const QString& pRoot);
    ~Unprivileged();
    static bool possible();
    static constexpr unsigned Id = 65534;

private:
    bool mActive = false;
};

// The four style sheets and the highlight script of a colour theme, selected as the export
// dialog selects it (theme 2, index 1, when the dialog starts).
struct ThemeTexts
{
    QString Model, Explorer, Report, Welcome, Highlight;
};
ThemeTexts themeTexts(int pIndex = 1);

// The installed chromium-headless-shell; empty when it is not installed.
QString chromiumBinary();

// Writes the site's description as "site.json" into the site folder and drives Chromium through
// the scenario of explorer_browser.py, its pictures going to the working folder; the driver's
// report, ending in "checks passed" when no check failed, or why it did not finish.
QString explorerBrowser(const QString& pScenario, const QString& pSite, const QJsonObject& pDescription);

// A loopback port nothing listens on.
int closedPort();

// Gives the whole tree to the unprivileged user (when running as root).
void giveToUnprivileged(const QString& pRoot);
// Gives one file or folder to root (when running as root).
void giveToRoot(const QString& pPath);
// The permission bits of a path.
unsigned modeOf(const QString& pPath);
void setMode(const QString& pPath, unsigned pMode);

}  // namespace webtest
