#pragma once

#include <QString>

// Cutting texts at separators. Positions are 1-based; comparisons are ordinal and case-sensitive.
// Functions with an in/out source change the caller's text and return the piece they cut off.

// The text before the first separator; pSource keeps what follows it. Without a separator the
// whole source is returned and pSource becomes empty.
QString kfgSplitFirst(QString& pSource, const QString& pSeparator);

// kfgSplitFirst at carriage return + line feed; a lone CR or LF does not split.
QString kfgSplitFirstLine(QString& pSource);

// The text before the first blank; with pCut, pSource keeps what follows the blank.
QString kfgSplitFirstWord(QString& pSource, bool pCut);

// Puts the text before the first separator into pHead and leaves the rest in pSource.
// Returns false (pHead unchanged) only when pSource is empty.
bool kfgSplitAtSep(const QString& pSeparator, QString& pSource, QString& pHead);

// The text without its first pCount characters.
QString kfgTextRest(const QString& pText, int pCount);

// The characters before position pPosition (at most pPosition - 1 of them).
QString kfgTextLeft(const QString& pText, int pPosition);

// The text before the first separator; empty when there is none.
QString kfgTextBeforeSep(const QString& pText, const QString& pSeparator);

// The text before the first separator; the whole text when there is none.
QString kfgTextBeforeSepOrAll(const QString& pText, const QString& pSeparator);

// The text after the first separator; the whole text when there is none.
QString kfgTextAfterSep(const QString& pText, const QString& pSeparator);

// The text up to and including the last separator; empty when there is none.
QString kfgTextUpToLastSep(const QString& pText, const QString& pSeparator);

// The number of non-overlapping occurrences of pPart in pText.
int kfgSubstringCount(const QString& pText, const QString& pPart);
