#pragma once

#include "util/kMessageWindows.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace vimotest {

// Stands in for the system message window: every text shown is kept, in order.
struct RecordedMessages : kMessageWindow
{
    QStringList texts;
    QString pending;
    // What closing the box does besides, such as giving the activation back to the window below.
    std::function<void()> OnClosed;
    void FSetMessage(const QString& pText, int) override { pending = pText; }
    void FSetTitledMessage(const QString& pTitle, const QString& pText, bool, int) override
    {
        pending = pTitle + QStringLiteral("\n") + pText;
    }
    void cShowModal() override
    {
        texts << pending;
        if (OnClosed)
            OnClosed();
    }
};

}  // namespace vimotest
