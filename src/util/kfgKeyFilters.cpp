#include "util/kfgKeyFilters.h"

#include "util/kfgConvert.h"
#include "util/kfgMessages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

bool FIsDigit(QChar pKey)
{
    return pKey >= u'0' && pKey <= u'9';
}

bool FIsClearKey(QChar pKey)
{
    return pKey.unicode() == 8 || pKey.unicode() == 12 || pKey.unicode() == 27;
}

void FClear(QLineEdit* pEdit)
{
    pEdit->setText(QString());
}

// The value of a run of digits, or -1 when it does not fit in 32 bits: such a number is above
// every maximum a field can have.
qint64 FDigitsValue(const QString& pDigits)
{
    qint64 value = 0;
    for (const QChar c : pDigits) {
        value = value * 10 + (c.unicode() - u'0');
        if (value > 0x7FFFFFFF)
            return -1;
    }
    return value;
}

// Pastes into an integer field and keeps only the digits; with pMaximum >= 0 a larger value
// clears the field.
void FPasteInteger(QLineEdit* pEdit, qint64 pMaximum)
{
    pEdit->paste();
    QString text = pEdit->text();
    if (!kfgKeepDigits(text)) {
        FClear(pEdit);
        return;
    }
    if (pMaximum >= 0) {
        const qint64 value = FDigitsValue(text);
        if (value < 0 || value > pMaximum) {
            FClear(pEdit);
            return;
        }
    }
    pEdit->setText(text);
    pEdit->setCursorPosition(int(text.size()));
}

void FIntegerKey(QLineEdit* pEdit, QChar& pKey, qint64 pMaximum)
{
    const QChar key = pKey;
    pKey = QChar(0);
    if (FIsClearKey(key) || key == u'.') {
        FClear(pEdit);
        return;
    }
    if (key.unicode() == 22) {
        FPasteInteger(pEdit, pMaximum);
        return;
    }
    if (!FIsDigit(key))
        return;
    if (pMaximum >= 0) {
        const QString text = pEdit->text();
        const QString candidate = pEdit->cursorPosition() >= text.size() ? text + key : QString(key);
        QString digits = candidate;
        const qint64 value = kfgKeepDigits(digits) ? FDigitsValue(digits) : 0;
        if (value < 0 || value > pMaximum) {
            FClear(pEdit);
            return;
        }
    }
    pKey = key;
}

}  // namespace

void kfgKeyPressInteger(QLineEdit* pEdit, QChar& pKey)
{
    FIntegerKey(pEdit, pKey, -1);
}

void kfgKeyPressIntegerMax(QLineEdit* pEdit, QChar& pKey, int pMaximum)
{
    FIntegerKey(pEdit, pKey, qMax(0, pMaximum));
}

void kfgKeyPressDecimal(QLineEdit* pEdit, QChar& pKey)
{
    const QChar key = pKey;
    pKey = QChar(0);
    const QString text = pEdit->text();
    if (FIsClearKey(key)) {
        FClear(pEdit);
        return;
    }
    if (key.unicode() == 22) {
        // Keep what typing could have produced: digits, one decimal mark (a comma becomes a point)
        // and at most two digits behind it, so a pasted "12.50" stays 12.50.
        pEdit->paste();
        QString kept;
        int decimals = -1;
        for (const QChar c : pEdit->text()) {
            if (FIsDigit(c)) {
                if (decimals >= 2)
                    continue;
                kept += c;
                if (decimals >= 0)
                    ++decimals;
            } else if ((c == u'.' || c == u',') && decimals < 0) {
                kept += u'.';
                decimals = 0;
            }
        }
        if (kept.isEmpty() || kept == u".") {
            FClear(pEdit);
            return;
        }
        pEdit->setText(kept);
        pEdit->setCursorPosition(int(kept.size()));
        return;
    }
    const int caret = pEdit->cursorPosition();
    if (key == u',' || key == u'.') {
        if (!text.contains(u'.') && !text.contains(u','))
            pKey = QChar(u'.');
        return;
    }
    if (!FIsDigit(key))
        return;
    for (const QChar mark : {QChar(u'.'), QChar(u',')}) {
        const qsizetype position = text.indexOf(mark) + 1;  // 1-based, 0 when absent
        // caret counts characters before it, so it stands behind the mark when caret >= position
        if (position >= 2 && caret >= position && text.size() - position >= 2)
            return;
    }
    pKey = key;
}

QChar kfgKeyTypedChar(const QKeyEvent* pKey)
{
    if (pKey->matches(QKeySequence::Paste))
        return QChar(22);
    if (pKey->key() == Qt::Key_Backspace)
        return QChar(8);
    if (pKey->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QChar(0);
    const QString text = pKey->text();
    if (text.size() != 1 || !text.at(0).isPrint())
        return QChar(0);
    return text.at(0);
}

bool kfgIsPastableNumber(const QString& pText, bool pInteger)
{
    if (pText.isEmpty())
        return false;
    int marks = 0;
    for (const QChar c : pText) {
        if (c.isDigit() && c.unicode() < 128)
            continue;
        if (!pInteger && (c == u'.' || c == u',') && ++marks == 1)
            continue;
        return false;
    }
    return true;
}

bool kfgKeyRefusedAsLetter(QChar pTyped, QChar pAfterFilter, bool pDecimal)
{
    return pAfterFilter.isNull() && pTyped.isPrint() && !pTyped.isDigit() && pTyped != u'.'
           && (!pDecimal || pTyped != u',');
}

void kfgNumberFieldKey(QLineEdit* pEdit, QChar& pKey, bool pInteger,
                       const std::function<void(QLineEdit*, QChar&)>& pFilter, const QString& pMessage)
{
    const QChar typed = pKey;
    if (pKey.unicode() == 22) {
        pKey = QChar(0);
        kfgNumberFieldPaste(pEdit, pInteger, pFilter, pMessage);
        return;
    }
    pFilter(pEdit, pKey);
    if (kfgKeyRefusedAsLetter(typed, pKey, !pInteger))
        kfgMessageWarning(pMessage);
}

void kfgNumberFieldPaste(QLineEdit* pEdit, bool pInteger, const std::function<void(QLineEdit*, QChar&)>& pFilter,
                         const QString& pMessage)
{
    if (!kfgIsPastableNumber(QGuiApplication::clipboard()->text().trimmed(), pInteger)) {
        // The field keeps what it had: a pasted word is refused, not partly taken.
        kfgMessageWarning(pMessage);
        return;
    }
    QChar paste(22);
    pFilter(pEdit, paste);
}
