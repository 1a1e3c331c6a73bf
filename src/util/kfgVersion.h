#pragma once

#include <QString>

// The program version text, major and minor number joined by a point: "4.98". The flag (1 in
// captions, 0 in the backup header and its check) does not change the result.
QString kfgGetVersion(int pFlag = 1);
