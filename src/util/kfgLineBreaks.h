#pragma once

#include <QString>

// Texts for outputs that cannot hold every character: the one-line fields of the backup and
// methodology text files (each value ends with the field terminator "¤"), spreadsheet cell
// texts and identifiers made of captions.

// The one-line field value for the text files: line breaks become "<<CL>>", "<<CR>>" and "<<LF>>",
// double quotes "<<QT>>", the terminator "¤" "<<CU>>", and a marker typed in the text is escaped
// ("<<" of it written as "<<LT>>"), so that kfgDecodeLineBreaks gives the text back.
QString kfgEncodeLineBreaks(const QString& pText);

// The one-line field value of a backup file, without loss: as kfgEncodeLineBreaks, but a tab
// becomes "<<TB>>", every blank that follows a blank "<<SP>>", U+FFFD "<<RC>>", another control
// character "<<" + two hexadecimal digits + ">>", and LF CR stays two breaks. "<<ES>>" (the
// empty text) lets a writer tell an empty value from a missing one.
QString kfgEncodeBackupText(const QString& pText);
// The same value appended to pTo.
void kfgAppendBackupText(QString& pTo, const QString& pText);

// The field value with line breaks and escaped characters restored. Values written by earlier
// versions (which dropped quotes and did not escape) decode as they always did.
QString kfgDecodeLineBreaks(const QString& pText);

// Control characters (codes 0 to 31) become blanks; CR and LF only with pAlsoLineBreaks.
// Returns the text as far as it was processed when a failure is raised inside.
QString kfgControlCharsToBlanks(const QString& pText, bool pAlsoLineBreaks);

// The text between double quotes for a spreadsheet cell: trimmed, at most 30000 characters,
// no quotes or "¤", and no leading "=", "+", "-" or "@" that would make a formula (a plain
// negative number keeps its sign).
QString kfgExcelCellText(const QString& pText, bool pKeepLineBreaks);

// An identifier made of a caption: punctuation and blanks become "_", runs of "_" shrink,
// one leading and one trailing "_" go.
QString kfgTextToIdentifier(const QString& pText);
