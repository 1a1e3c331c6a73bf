#include "util/kMessageWindows.h"

#include "platform/AdoConnection.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

kMessageWindow* gMessageWindow = nullptr;
kConfirmationWindow* gConfirmationWindow = nullptr;
// The event loop level of the code that showed each box standing, the first box's first.
std::vector<int> gStandingBoxes;
// Work kept until the boxes have closed: its context, the level the code that showed the first
// box runs at, and the work.
struct afterBoxes
{
    QPointer<QObject> Context;
    int Level;
    std::function<void()> Work;
};
std::vector<afterBoxes> gAfterBoxes;
// How often kept work looks again while the code that showed the box has a window of its own open.
constexpr int kAfterBoxesLookMs = 50;

int loopLevel()
{
    return QThread::currentThread()->loopLevel();
}

void runAfterBoxes(afterBoxes pKept);

// Posted, never run at once: the code that showed the box has not taken its answer yet.
void postAfterBoxes(afterBoxes pKept, int pDelayMs)
{
    QObject* context = pKept.Context.data();
    if (!context)
        return;
    QTimer::singleShot(pDelayMs, context, [kept = std::move(pKept)]() mutable { runAfterBoxes(std::move(kept)); });
}

// A box closed is not yet the end of what it asked about: the code that showed it goes on with
// the answer, and the windows it opens then (a deletion's progress, the box that tells its end)
// run their own event loops deeper than its own. The work waits for those to close too.
void runAfterBoxes(afterBoxes pKept)
{
    if (!gStandingBoxes.empty()) {
        pKept.Level = std::min(pKept.Level, gStandingBoxes.front());
        gAfterBoxes.push_back(std::move(pKept));
        return;
    }
    if (loopLevel() > pKept.Level) {
        postAfterBoxes(std::move(pKept), kAfterBoxesLookMs);
        return;
    }
    if (pKept.Context)
        pKept.Work();
}

std::function<void(const QString&)>& plainHandler()
{
    static std::function<void(const QString&)> handler;
    return handler;
}

// A box can only be seen with a widget application on a real display; offscreen and minimal
// platforms would leave a modal box that nobody can close.
bool canShowBox()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
    return QGuiApplication::primaryScreen() != nullptr;
}

}  // namespace

kMessageWindow* kfgSystemMessageWindow()
{
    return gMessageWindow;
}

kConfirmationWindow* kfgSystemConfirmationWindow()
{
    return gConfirmationWindow;
}

void kfgRegisterSystemWindows(kMessageWindow* pMessage, kConfirmationWindow* pConfirmation)
{
    gMessageWindow = pMessage;
    gConfirmationWindow = pConfirmation;
}

void kfgSetPlainMessageHandler(std::function<void(const QString&)> pHandler)
{
    plainHandler() = std::move(pHandler);
}

void kfgShowPlainMessage(const QString& pText)
{
    // The box takes the place of the command's wait window.
    AdoConnection::cEndCommandWait(true);
    const kStandingBox standing;
    if (plainHandler()) {
        plainHandler()(pText);
        return;
    }
    QString shown = pText;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (canShowBox()) {
        QMessageBox box;
        box.setWindowTitle(QGuiApplication::applicationDisplayName());
        box.setTextFormat(Qt::PlainText);
        box.setText(shown);
        box.setIcon(QMessageBox::NoIcon);
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return;
    }
    std::fprintf(stderr, "%s\n", shown.toLocal8Bit().constData());
}

kStandingBox::kStandingBox()
{
    const QCoreApplication* application = QCoreApplication::instance();
    mCounted = application && QThread::currentThread() == application->thread();
    if (mCounted)
        gStandingBoxes.push_back(loopLevel());
}

kStandingBox::~kStandingBox()
{
    if (!mCounted)
        return;
    gStandingBoxes.pop_back();
    if (!gStandingBoxes.empty())
        return;
    auto kept = std::move(gAfterBoxes);
    gAfterBoxes.clear();
    for (afterBoxes& work : kept)
        postAfterBoxes(std::move(work), 0);
}

bool kfgBoxStands()
{
    return !gStandingBoxes.empty();
}

bool kfgDeferWhileBoxStands(QObject* pContext, std::function<void()> pWork)
{
    if (gStandingBoxes.empty())
        return false;
    gAfterBoxes.push_back({pContext, gStandingBoxes.front(), std::move(pWork)});
    return true;
}
