#pragma once

#include "util/kfgVersion.h"

#include <QString>

class QDateTime;
class QTreeView;
class QWidget;

// Small predicates on texts, keys, times and tree positions, and facts the program states
// about itself. Each returns its fixed neutral value on any failure.

// True when the trimmed text is one of "0".."9" or "A".."Z"; false on failure.
bool kfgIsKeyChar(const QString& pText);

// True when the text is a run of decimal digits other than "0" ("00" counts); no blanks, signs
// or separators. False on failure.
bool kfgIsNumberText(const QString& pText);

// True when pPart occurs in pText, letter case ignored; false when either is empty.
bool kfgContainsText(const QString& pText, const QString& pPart);

// One "*" per character; "******" on failure.
QString kfgMaskText(const QString& pText);

// The trimmed text with "." appended unless it ends in . , ? ! : or ; (empty stays empty).
QString kfgEndWithPeriod(const QString& pText);

// Memory the process can still obtain, in kilobytes (low 32 bits); -1 on failure.
int kfgGetAvailableMemoryKB();

// True when the key with the Windows virtual-key code is down: Shift (16), Control (17) and
// Alt (18), with their left and right forms; false for other keys and on failure.
bool kfgIsKeyDown(int pVirtualKey);

// True when the two times are at most pLimit whole milliseconds apart, in either order;
// false for invalid times.
bool kfgWithinMilliseconds(int pLimit, const QDateTime& pT1, const QDateTime& pT2);

// Brings the application and then the form to the front; false for no form or on failure.
bool kfgBringFormToFront(QWidget* pForm);

// True when the tree's point (x, y), in viewport coordinates, lies on an item's icon or text;
// false on the empty part of a row, outside the items and on failure.
bool kfgTreeIsOnItem(QTreeView* pTree, int pX, int pY);
