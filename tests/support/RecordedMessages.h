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

// Stands in for the system confirmation window: every question is answered No.
struct AnsweredNo : kConfirmationWindow
{
    void FSetMessage(const QString&) override {}
    void FSetButtonsYesNo(bool) override {}
    void FSetButtonsYesNoCancel(bool) override {}
    void cShowModal() override {}
    bool cAnswerYes() const override { return false; }
    bool cAnswerCancel() const override { return false; }
};

}  // namespace vimotest
