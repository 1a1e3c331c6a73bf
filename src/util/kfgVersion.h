#pragma once

#include <QString>

// The program version text, major and minor number joined by a point: "4.98".
QString kfgGetVersion();
