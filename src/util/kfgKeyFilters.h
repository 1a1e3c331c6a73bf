#pragma once

#include <QChar>
#include <QString>

#include <functional>

class QKeyEvent;
class QLineEdit;

// Character-key handlers of one-line edit fields that accept numbers only. The dialogs pass each
// typed character through them; setting pKey to 0 drops the key. Backspace (8), 12 and Esc (27)
// clear the whole field; Ctrl+V (22) pastes and keeps what the field may hold.

// Whole numbers: digits pass; "." clears the field.
void kfgKeyPressInteger(QLineEdit* pEdit, QChar& pKey);

// Amounts with at most one decimal mark (a typed "," becomes ".") and two decimals behind it.
void kfgKeyPressDecimal(QLineEdit* pEdit, QChar& pKey);

// Whole numbers up to pMaximum: a digit that would make the value larger clears the field.
void kfgKeyPressIntegerMax(QLineEdit* pEdit, QChar& pKey, int pMaximum);

// The character a key press hands to the filters above: Backspace 8, a paste (Ctrl+V) 22, the
// typed printable character; 0 for a key that types nothing (arrows, Delete, function keys).
QChar kfgKeyTypedChar(const QKeyEvent* pKey);

// Clipboard text a number field may take whole: digits only, and for an amount at most one
// decimal mark ("." or ","). A pasted word is refused whole, never partly taken.
bool kfgIsPastableNumber(const QString& pText, bool pInteger);

// The typed character was dropped by a number filter for being no part of a number (a letter,
// not the marks the filter itself treats), so the field's own message is due.
bool kfgKeyRefusedAsLetter(QChar pTyped, QChar pAfterFilter, bool pDecimal);

// A number field's filter with its refusals: pFilter is one of the filters above for the field;
// a refused letter shows pMessage. Ctrl+V pastes through kfgNumberFieldPaste.
void kfgNumberFieldKey(QLineEdit* pEdit, QChar& pKey, bool pInteger,
                       const std::function<void(QLineEdit*, QChar&)>& pFilter, const QString& pMessage);

// Pastes the clipboard into a number field through pFilter when the field may take it whole;
// otherwise the field keeps what it had and pMessage is shown.
void kfgNumberFieldPaste(QLineEdit* pEdit, bool pInteger, const std::function<void(QLineEdit*, QChar&)>& pFilter,
                         const QString& pMessage);
