/*
 * Holds one unowned main window pointer for the whole program, or finds the port by casting a
 * widget's top-level window.
 */
#include "core/kMainWindowPort.h"

#include <QWidget>

namespace {

kMainWindowPort* gMainWindowPort = nullptr;

}  // namespace

kMainWindowPort* kfgMainWindowPort()
{
    return gMainWindowPort;
}

void kfgSetMainWindowPort(kMainWindowPort* pPort)
{
    gMainWindowPort = pPort;
}

kMainWindowPort* kfgMainWindowPortOf(const QWidget* pWidget)
{
    return pWidget ? dynamic_cast<kMainWindowPort*>(pWidget->window()) : nullptr;
}
