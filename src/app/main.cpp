// Program entry. The application shell is not built yet: until it is, the program says what
// it can do so far and ends, rather than pretend to be the finished application.
#include "util/kfgVersion.h"

#include <cstdio>

int main()
{
    std::printf("VIMO %s\n", qPrintable(kfgGetVersion()));
    std::printf("The application window is not available yet. So far this build holds the\n"
                "repository layer (SQLite and MariaDB connections, the query wrapper, the schema,\n"
                "its upgrades and the record functions), new repositories with the standard\n"
                "methodology, the methodology model, login and rights services, the object-type\n"
                "symbols and the utility library; run scripts/test to exercise them.\n");
    return 0;
}
