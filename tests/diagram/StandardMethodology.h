#pragma once

#include <QString>

class kClassMethodology;

// The methodology of a new SQLite repository, made by the one operation that makes repositories
// and loaded as the main window loads it; made once for the test program. pProblem receives why
// it could not be made (empty when it is ready).
const kClassMethodology& standardMethodology(QString* pProblem);
