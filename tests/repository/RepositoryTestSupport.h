#pragma once

#include "util/kMessageWindows.h"

#include <QStringList>

// Records the plain message boxes shown while it lives, in place of a person reading them.
class PlainMessageRecorder
{
public:
    PlainMessageRecorder()
    {
        kfgSetPlainMessageHandler([this](const QString& pText) { Messages << pText; });
    }
    ~PlainMessageRecorder() { kfgSetPlainMessageHandler({}); }
    QStringList Messages;
};
