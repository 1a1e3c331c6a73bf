// Stand-in for the utility library's plain message box while that library is not linked into
// this branch. Weak, so the library's own definitions win once they are there.
#include "util/kMessageWindows.h"

namespace {
std::function<void(const QString&)>& handler()
{
    static std::function<void(const QString&)> instance;
    return instance;
}
}  // namespace

__attribute__((weak)) void kfgSetPlainMessageHandler(std::function<void(const QString&)> pHandler)
{
    handler() = std::move(pHandler);
}

__attribute__((weak)) void kfgShowPlainMessage(const QString& pText)
{
    if (handler())
        handler()(pText);
}
