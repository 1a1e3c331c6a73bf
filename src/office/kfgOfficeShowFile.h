#pragma once

#include <QString>

// Shows a document with the desktop's program for its type; false when the desktop refuses.
bool kfgOfficeShowFile(const QString& pFileName);
