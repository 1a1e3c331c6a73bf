// Program entry: the application object, then the program's start, message loop and end.
#include "app/kClassWritersWaitPing.h"
#include "app/kfgProgramEntry.h"
#include "core/kApplication.h"
#include "platform/AdoRunHold.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    kApplication app(argc, argv);
    // The program takes no command-line arguments; any that are given change nothing.
    const int exitCode = kfgProgramEntry();
    // A refresh of the presence, or the end of a set command's hold, that a silent server still
    // holds is not waited for: the program ends without taking down the libraries under it, which
    // it would still touch.
    if (kClassWritersWaitPing::cLeftRunning() > 0 || AdoRunHold::cLeftRunning() > 0) {
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
    return exitCode;
}
