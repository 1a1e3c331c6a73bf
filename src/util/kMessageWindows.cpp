#include "util/kMessageWindows.h"

#include "platform/AdoConnection.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <cstdio>

namespace {

kMessageWindow* gMessageWindow = nullptr;
kConfirmationWindow* gConfirmationWindow = nullptr;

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
    AdoConnection::cEndCommandWait();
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
