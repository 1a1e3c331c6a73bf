#pragma once

#include <QString>

// The 148 CSS colour names (both spellings of each grey, "rebeccapurple", no "transparent").
// The value is 0xRRGGBB (web order, the reverse of TColor); -1 for a name not in the table.
// The name is lower-cased per character and not trimmed.
int kfgHtmlColorValue(const QString& pName);

// Number of names in the table.
int kfgHtmlColorCount();
// The name at a position of the table (0-based), for lists; empty outside the table.
QString kfgHtmlColorName(int pIndex);
