// Program entry: the application object, then the program's start, message loop and end.
#include "app/kfgProgramEntry.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The program takes no command-line arguments; any that are given change nothing.
    return kfgProgramEntry();
}
