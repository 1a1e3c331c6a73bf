#pragma once

#include <functional>

// The program's start and end on an existing application object: takes the single-instance
// guard (a second copy in the same program folder shows "VIMO Derariz for ACCESS already loaded"
// and ends with 0), names the application, creates the main window and the shell's windows,
// runs pRunLoop (the application's message loop when empty), then frees the windows and gives
// the guard back. The result is the exit code: the loop's, or 1 after a fatal start-up error.
int kfgProgramEntry(const std::function<int()>& pRunLoop = {});

// The texts the entry gives the application.
extern const char* const kApplicationTitle;
extern const char* const kApplicationHelpFile;
