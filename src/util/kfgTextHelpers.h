#pragma once

#include <QString>

// The find dialog's search key, word wrap of long names and small formatting helpers.

// The key the find dialog compares: trimmed, normalised, accents folded, without \ / ^ % & ' " . , - _,
// upper-cased per character. Blanks, "+", "@", "#", "$" and "*" stay. The text as far as it was
// processed after a failure.
QString kfgGetSearchKey(const QString& pText);

// Breaks the text into lines of at most pWidth characters at blanks (and after "/" or "\", which
// become "/ "), lines joined by CR LF. A text no longer than pWidth is returned unchanged; a word
// longer than pWidth stands alone on its line.
QString kfgWordWrap(const QString& pText, int pWidth);

// CR LF and the last three characters when the trimmed text contains "(" and ends with ")";
// empty otherwise.
QString kfgHintShortcutSuffix(const QString& pText);

// Three blanks and the text in capitals.
QString kfgUpperTitle(const QString& pText);

// The text between two double quotes, unchanged.
QString kfgDoubleQuoted(const QString& pText);
