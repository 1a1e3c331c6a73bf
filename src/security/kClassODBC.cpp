#include "security/kClassODBC.h"

kClassODBC::kClassODBC()
    : Name(QStringLiteral("DSN ODBC"))
{
}

kClassODBC::~kClassODBC() = default;
