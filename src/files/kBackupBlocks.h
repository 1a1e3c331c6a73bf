#pragma once

#include <QLabel>
#include <QString>

#include <string>

// What the backup writer, the reader and the restore share: the block markers in file order and
// two small helpers.
namespace kBackupBlocks {

// The eight block markers, then the end marker.
inline const char16_t* const kMarkers[9] = {
    u"<<HEADER_DATABASE>>",     u"<<HEADER_GROUP>>",   u"<<HEADER_MODEL>>",
    u"<<HEADER_OBJECT>>",       u"<<HEADER_OBJECTOCC>>", u"<<HEADER_CONNECTOR>>",
    u"<<HEADER_CONNECTOROCC>>", u"<<HEADER_PROJECT>>", u"<<END_OF_FILE>>",
};

// A text of the tables above (and of their like beside the writer and the restore), which live
// as long as the program: read in place, with no copy for every row that names a block, table
// or field.
inline QString S(const char16_t* pText)
{
    return QString::fromRawData(reinterpret_cast<const QChar*>(pText), qsizetype(std::char_traits<char16_t>::length(pText)));
}

// Shows a step's text at once on the caller's label, when there is one.
inline void FShow(QLabel* pLabel, const QString& pText)
{
    if (pLabel == nullptr)
        return;
    pLabel->setText(pText);
    pLabel->repaint();
}

// Plain forms of a value that the restore's patterns for whole numbers, numbers, SQL dates and
// hexadecimal certainly accept; they spare the pattern for almost every value, and a value in
// any other form is still judged by the pattern.
inline bool FIsAsciiDigit(QChar pChar)
{
    return pChar >= u'0' && pChar <= u'9';
}

inline bool FIsPlainInteger(const QString& pText)
{
    qsizetype i = !pText.isEmpty() && (pText[0] == u'-' || pText[0] == u'+') ? 1 : 0;
    if (i >= pText.size())
        return false;
    for (; i < pText.size(); ++i)
        if (!FIsAsciiDigit(pText[i]))
            return false;
    return true;
}

inline bool FIsPlainNumber(const QString& pText)
{
    qsizetype i = !pText.isEmpty() && (pText[0] == u'-' || pText[0] == u'+') ? 1 : 0;
    const qsizetype first = i;
    while (i < pText.size() && FIsAsciiDigit(pText[i]))
        ++i;
    if (i == first)
        return false;
    if (i < pText.size() && pText[i] == u'.')
        ++i;
    while (i < pText.size() && FIsAsciiDigit(pText[i]))
        ++i;
    return i == pText.size();
}

// "yyyy-mm-dd" or "yyyy-mm-dd hh:nn:ss".
inline bool FIsPlainSqlDate(const QString& pText)
{
    static const char kForm[] = "0000-00-00 00:00:00";
    if (pText.size() != 10 && pText.size() != 19)
        return false;
    for (qsizetype i = 0; i < pText.size(); ++i)
        if (kForm[i] == '0' ? !FIsAsciiDigit(pText[i]) : pText[i] != QLatin1Char(kForm[i]))
            return false;
    return true;
}

inline bool FIsPlainHex(const QString& pText)
{
    if (pText.size() % 2 != 0)
        return false;
    for (const QChar c : pText)
        if (!FIsAsciiDigit(c) && !(c >= u'a' && c <= u'f') && !(c >= u'A' && c <= u'F'))
            return false;
    return true;
}

}  // namespace kBackupBlocks
