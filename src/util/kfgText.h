#pragma once

#include <QString>

// The fixed chain of text operations that decides when two names are the same name.
// Every function takes a text and returns a new one; positions and characters are UTF-16
// code units and comparisons are ordinal.

// Removes from both ends every character of code 32 or less (blank, tab, line breaks, other
// control characters); U+00A0 and other characters above 32 stay.
QString kfgTrimBlanks(const QString& pText);

// Upper- and lower-casing by the simple one-to-one Unicode mapping, character by character:
// the length never changes ("ß" stays "ß", where QString::toUpper gives "SS").
QString kfgUpperCaseChars(const QString& pText);
QString kfgLowerCaseChars(const QString& pText);

// Every line break (CR LF, LF CR, CR, LF) becomes one blank; tabs and vertical tabs vanish.
QString kfgTextOneLine(const QString& pText);

// Trimmed, one line, blank runs collapsed to one blank.
QString kfgNormalizeText(const QString& pText);

// Folds the 44 accented Latin letters of Portuguese and Spanish to plain letters, keeping
// the case; every other character stays.
QString kfgRemoveAccents(const QString& pText);

// The comparison key of a name: normalised, folded, without blanks and the 17 punctuation
// characters \ / ^ % & ' " . , - _ + @ # $ *, upper-cased per character. Empty on failure.
// "Proc #02" and "PROC-02" give the same key.
QString kfgGetTextKey(const QString& pText);

// A name cleaned for storing: trimmed, blank runs collapsed, quotes removed, tabs made blanks.
// Line breaks stay.
QString kfgRemoveQuotes(const QString& pText);

// An object's tooltip text: empty for the text shapes (types 80 and 81) and an empty
// description; otherwise carriage returns made blanks (line feeds stay) and a text above 1000
// characters cut to its first 1000 followed by "...".
QString kfgObjectDescriptionClean(const QString& pDescription, int pObjectType);

// Whether a field still holds the text it was loaded with. A memo gives its line breaks as line
// feeds alone, so CR LF and LF count alike; nothing else is cleaned.
bool kfgTextUnchanged(const QString& pFieldText, const QString& pLoaded);
