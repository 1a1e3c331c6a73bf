#pragma once

#include <QString>

// Keeps the freeware file repository in shape: the data-source lookup, the compaction of the
// repository file and the start counter that decides when compaction is due. So far only the
// object's construction, which the repository database object needs for its member.
class kClassODBC
{
public:
    // No database or registry access.
    kClassODBC();
    ~kClassODBC();

    QString Name;  // "DSN ODBC"
};
