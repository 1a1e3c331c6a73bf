/*
 * Reads and writes text files line by line in ANSI, UTF-8 or UTF-16, and writes query results as
 * lines of separated values. Opening settles Encoding, CharSize, BomLength and BigEndian, from the
 * mark being written or from the first bytes found, and cReadLine and cWrite convert by these
 * fields. Encoding is 0 for ANSI, 1 for UTF-8, 2 for UTF-16 and -1 while nothing is open. One
 * stream serves both directions, and IsWriting tells whether it already stands where the next text
 * goes.
 */
#include "files/kClassFile.h"

#include "files/kfgAnsiText.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kRepositorySchema.h"
#include "util/kfgConvert.h"
#include "util/kfgLineBreaks.h"
#include "util/kfgMessages.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QStringDecoder>

#include <vector>

namespace {

// Follows every name and value, the last one included, so a line of three columns holds three of
// them.
const QChar kSeparator(0x00A4);

// Column kinds of a value line.
enum { kindText = 0, kindDate = 1, kindBinary = 2, kindOther = 3 };

// The schema decides first; a column it does not have, or a result without a table, falls back on
// the type of the value at hand. There a null of a type not listed counts as text, so it is
// written as '' and not as nothing.
int FKindOfColumn(const kTableDef* pTable, const QString& pName, const QVariant& pValue)
{
    if (pTable != nullptr) {
        for (const kColumnDef& column : *pTable) {
            // A view on the schema's name: no copy for every column tried.
            if (pName.compare(QStringView(column.Name), Qt::CaseInsensitive) != 0)
                continue;
            switch (column.Type) {
            case kColumnType::Text:
            case kColumnType::Memo:
                return kindText;
            case kColumnType::DateTime:
                return kindDate;
            case kColumnType::Blob:
                return kindBinary;
            default:
                return kindOther;
            }
        }
    }
    switch (pValue.typeId()) {
    case QMetaType::QString:
        return kindText;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return kindDate;
    case QMetaType::QByteArray:
        return kindBinary;
    default:
        return pValue.isNull() ? kindText : kindOther;
    }
}

}  // namespace

kClassFile::kClassFile()
    : IsOpen(false), IsWriting(false), Encoding(-1), CharSize(1), BomLength(0), BigEndian(false),
      DecodeErrorLines(0), DecodeErrorsReported(false)
{
}

kClassFile::~kClassFile()
{
    cClose();
}

// Can be called with nothing open, as the open methods and the destructor do; the result only
// tells whether there was a stream.
bool kClassFile::cClose()
{
    const bool wasOpen = pStream != nullptr;
    if (pStream)
        pStream->close();
    pStream.reset();
    IsOpen = false;
    IsWriting = false;
    Encoding = -1;
    return wasOpen;
}

bool kClassFile::FCreate(const QString& pFileName, int pEncoding)
{
    // Made anew, not written through: a link or a read-only file standing at the name is removed
    // first. One opening serves for writing, and the fields are those of a file of that mark: a
    // site writes tens of thousands of pages this way.
    if (pFileName.isEmpty())
        return false;
    QFile::remove(pFileName);
    auto file = std::make_unique<QFile>(pFileName);
    if (!file->open(QIODevice::ReadWrite | QIODevice::Truncate))
        return false;
    // For any encoding but 1 and 2 the mark is empty, so writing it succeeds with 0 bytes and the
    // file counts as ANSI with BomLength 0.
    const QByteArray mark = cMark(pEncoding);
    if (file->write(mark) != mark.size())
        return false;
    // The stream becomes a member only once the mark is written; on an earlier return the local
    // object closes the file.
    pStream = std::move(file);
    IsOpen = true;
    DecodeErrorLines = 0;
    DecodeErrorsReported = false;
    Encoding = pEncoding == 1 || pEncoding == 2 ? pEncoding : 0;
    CharSize = pEncoding == 2 ? 2 : 1;
    BomLength = int(mark.size());
    BigEndian = false;
    return true;
}

bool kClassFile::FOpen(const QString& pFileName, bool pWrite)
{
    cClose();
    if (pFileName.isEmpty() || !QFileInfo::exists(pFileName)) {
        kfgLogWarning(QStringLiteral("File does not exist: ") + pFileName);
        return false;
    }
    auto file = std::make_unique<QFile>(pFileName);
    // Reading needs no write access: a backup on a read-only medium still restores.
    if (!file->open(pWrite ? QIODevice::ReadWrite : QIODevice::ReadOnly)) {
        kfgLogWarning(QStringLiteral("Error on try to open file ") + pFileName);
        return false;
    }
    pStream = std::move(file);
    IsOpen = true;
    DecodeErrorLines = 0;
    DecodeErrorsReported = false;
    FDetectEncoding();
    return true;
}

// pHasHighByte tells plain ASCII, which is valid UTF-8 as well, from text with multi-byte
// sequences. It is set before a sequence is judged, so it can be true when the result is false.
bool kClassFile::FIsValidUTF8(const QByteArray& pBytes, bool& pHasHighByte)
{
    pHasHighByte = false;
    const qsizetype count = pBytes.size();
    qsizetype i = 0;
    while (i < count) {
        const unsigned char lead = static_cast<unsigned char>(pBytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        pHasHighByte = true;
        int more = 0;
        // The top bits of the lead byte give the number of bytes that follow: 0xC3 & 0xE0 is 0xC0,
        // so one follows, as in C3 A9. A continuation byte such as 0x80 in this place matches none
        // of the masks and fails.
        if ((lead & 0xE0) == 0xC0)
            more = 1;
        else if ((lead & 0xF0) == 0xE0)
            more = 2;
        else if ((lead & 0xF8) == 0xF0)
            more = 3;
        else
            return false;
        if (i + more >= count)  // a sequence cut by the end of the sample
            return false;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(pBytes[i + k]) & 0xC0) != 0x80)
                return false;
        // Some sequences have the right shape and are still not UTF-8: leads C0 and C1, E0 before
        // 80 to 9F and F0 before 80 to 8F are overlong, ED before A0 or more is a surrogate, and
        // F4 before 90 or more lies beyond U+10FFFF.
        const unsigned char second = static_cast<unsigned char>(pBytes[i + 1]);
        if (more == 1 && lead < 0xC2)
            return false;
        if (more == 2 && ((lead == 0xED && second >= 0xA0) || (lead == 0xE0 && second < 0xA0)))
            return false;
        if (more == 3 && (lead > 0xF4 || (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)))
            return false;
        i += more + 1;
    }
    return true;
}

// Finds little-endian UTF-16 by the zero high bytes that Latin text has at the odd offsets. "AB"
// is 41 00 42 00: two zeros in two odd bytes give 100, above the limit of 60. The same text in
// big-endian order gives 0.
bool kClassFile::FLooksLikeUTF16(const QByteArray& pBytes)
{
    if (pBytes.size() < 4)
        return false;
    int odd = 0;
    int zeros = 0;
    for (qsizetype i = 1; i < pBytes.size(); i += 2) {
        ++odd;
        if (pBytes[i] == 0)
            ++zeros;
    }
    return odd > 0 && zeros * 100 / odd >= 60;
}

bool kClassFile::FDetectEncoding()
{
    if (!pStream || !IsOpen) {
        kfgLogWarning(QStringLiteral("Cannot determine Encoding - File is not open"));
        Encoding = -1;
        return false;
    }
    pStream->seek(0);
    const QByteArray head = pStream->read(3);
    Encoding = 0;
    CharSize = 1;
    BomLength = 0;
    BigEndian = false;
    if (head.size() >= 2 && head.startsWith("\xFF\xFE")) {
        Encoding = 2;
        CharSize = 2;
        BomLength = 2;
    } else if (head.size() >= 2 && head.startsWith("\xFE\xFF")) {
        Encoding = 2;
        CharSize = 2;
        BomLength = 2;
        BigEndian = true;
    } else if (head.size() >= 3 && head == QByteArray("\xEF\xBB\xBF", 3)) {
        Encoding = 1;
        BomLength = 3;
    }
    const qint64 size = pStream->size();
    const qint64 content = size > BomLength ? size - BomLength : 0;
    // The UTF-16 test must come first, because zero bytes also pass as valid UTF-8. Plain ASCII
    // has no high byte and stays 0. So does UTF-8 text whose first high byte comes after the
    // sample, or whose sequence is cut at byte 4096; cConfirmUtf8 can settle those.
    if (BomLength == 0 && content > 0) {
        pStream->seek(0);
        const QByteArray sample = pStream->read(std::min<qint64>(content, 4096));
        if (FLooksLikeUTF16(sample.left(2048))) {
            Encoding = 2;
            CharSize = 2;
        } else {
            bool high = false;
            Encoding = (FIsValidUTF8(sample, high) && high) ? 1 : 0;
        }
    }
    // The reads above moved the position; text begins behind the mark.
    pStream->seek(BomLength);
    return true;
}

bool kClassFile::cOpenWrite(const QString& pFileName, int pEncoding)
{
    cClose();
    if (!FCreate(pFileName, pEncoding)) {
        cClose();
        return false;
    }
    // The position already stands behind the mark, so the first cWrite needs no seek.
    IsWriting = true;
    return true;
}

bool kClassFile::cOpenRead(const QString& pFileName)
{
    if (!FOpen(pFileName, false))
        return false;
    pStream->seek(BomLength);
    IsWriting = false;
    return true;
}

// Checks the whole of an unmarked file that the sample left at 0; in any other state it just
// reports the present encoding. The read position is put back, but lines read before the call were
// decoded as ANSI, so it belongs before the first cReadLine.
bool kClassFile::cConfirmUtf8()
{
    if (!pStream || IsWriting || Encoding != 0 || BomLength != 0)
        return Encoding == 1;
    const qint64 position = pStream->pos();
    pStream->seek(0);
    // In pieces, so that a file of any size is checked without being held whole; a sequence
    // cut by the end of a piece goes on into the next one.
    bool valid = true;
    bool anyHigh = false;
    QByteArray piece;
    while (valid && !pStream->atEnd()) {
        piece += pStream->read(1 << 20);
        qsizetype cut = piece.size();
        // Steps back over trailing continuation bytes to a lead byte and cuts before it, whether
        // or not its sequence is complete. A piece ending in E2 82 is cut before E2, and both
        // bytes wait for the next piece; otherwise FIsValidUTF8 would refuse a good sequence split
        // between two reads.
        if (!pStream->atEnd()) {
            qsizetype lead = piece.size();
            while (lead > 0 && piece.size() - lead < 4 && (uchar(piece[lead - 1]) & 0xC0) == 0x80)
                --lead;
            if (lead > 0 && uchar(piece[lead - 1]) >= 0xC0)
                cut = lead - 1;
        }
        bool high = false;
        valid = FIsValidUTF8(piece.left(cut), high);
        anyHigh = anyHigh || high;
        piece.remove(0, cut);
    }
    pStream->seek(position);
    // A file without high bytes, an empty one included, keeps Encoding 0.
    if (valid && piece.isEmpty() && anyHigh)
        Encoding = 1;
    return Encoding == 1;
}

// Keeps the encoding found at opening. Because IsWriting is cleared, a later cWrite goes to the
// end of the file and not to the place where reading stopped.
bool kClassFile::cRewind()
{
    if (!pStream)
        return false;
    pStream->seek(BomLength);
    IsWriting = false;
    return true;
}

// cReadLine calls this at the end of the file, so the user gets one message with the total; the
// flag keeps further reads at the end silent.
void kClassFile::FReportDecodeErrors()
{
    if (DecodeErrorLines == 0 || DecodeErrorsReported)
        return;
    DecodeErrorsReported = true;
    kfgMessageWarning(QStringLiteral("Conversion error\r\n%1 line(s) of the file hold bytes that are not valid "
                                     "UTF-8; they were read with replacement characters.")
                          .arg(DecodeErrorLines));
}

// The line keeps its line ending. At the end of the file the result is false and pLine is left as
// it was.
bool kClassFile::cReadLine(QString& pLine)
{
    if (!pStream || !IsOpen || Encoding < 0 || Encoding > 2)
        return false;
    if (Encoding == 2) {
        // Two bytes per unit, read until a line feed unit, so a line never runs into the next.
        QString line;
        char pair[2];
        bool any = false;
        while (pStream->read(pair, 2) == 2) {
            any = true;
            const unsigned char a = static_cast<unsigned char>(pair[0]);
            const unsigned char b = static_cast<unsigned char>(pair[1]);
            // The bytes 41 00 give 0x0041 in little-endian order; a big-endian file holds 00 41
            // for the same letter.
            const char16_t unit = BigEndian ? char16_t((a << 8) | b) : char16_t((b << 8) | a);
            line += QChar(unit);
            if (unit == u'\n')
                break;
        }
        if (!any) {
            FReportDecodeErrors();
            return false;
        }
        pLine = line;
        return true;
    }
    const QByteArray bytes = pStream->readLine();
    if (bytes.isEmpty()) {
        FReportDecodeErrors();
        return false;
    }
    if (Encoding == 0) {
        pLine = kfgAnsiDecode(bytes);
        return true;
    }
    // A line feed byte is never part of a multi-byte UTF-8 sequence, so each line can be decoded
    // on its own. A line counts once, however many bad bytes it has.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    pLine = decoder.decode(bytes);
    if (decoder.hasError())
        ++DecodeErrorLines;
    return true;
}

bool kClassFile::cWrite(const QString& pText)
{
    try {
        if (!IsWriting) {
            if (!pStream || !IsOpen)
                return false;
            // After reading, the position can be anywhere in the file; the first write moves to
            // the end so that it overwrites nothing, and later ones simply follow.
            pStream->seek(pStream->size());
            IsWriting = true;
        }
        if (pText.isEmpty())
            return true;
        const QByteArray bytes = cEncode(pText, Encoding, BigEndian);
        return pStream->write(bytes) == bytes.size();
    } catch (...) {
        kfgLogError(QStringLiteral("Error on try to write ANSI data in file"));
        return false;
    }
}

QByteArray kClassFile::cMark(int pEncoding)
{
    if (pEncoding == 1)
        return QByteArray("\xEF\xBB\xBF", 3);
    if (pEncoding == 2)
        return QByteArray("\xFF\xFE", 2);
    return QByteArray();
}

QByteArray kClassFile::cEncode(const QString& pText, int pEncoding, bool pBigEndian)
{
    // The byte order is laid out here to match the file: U+20AC becomes AC 20, or 20 AC when
    // big-endian. A character outside the basic plane is two units, written one after the other.
    if (pEncoding == 2) {
        QByteArray bytes(pText.size() * 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < pText.size(); ++i) {
            const char16_t unit = pText[i].unicode();
            const char low = static_cast<char>(unit & 0xFF);
            const char high = static_cast<char>(unit >> 8);
            bytes[2 * i] = pBigEndian ? high : low;
            bytes[2 * i + 1] = pBigEndian ? low : high;
        }
        return bytes;
    }
    if (pEncoding == 1)
        return pText.toUtf8();
    return kfgAnsiEncode(pText);
}

bool kClassFile::cWriteLine(const QString& pText)
{
    return cWrite(pText + QStringLiteral("\r\n"));
}

bool kClassFile::cFlush()
{
    return pStream && IsOpen && pStream->flush();
}

QString kClassFile::cValueText(const QVariant& pValue, int pColumnKind)
{
    QString text;
    FAppendValueText(text, pValue, pColumnKind);
    return text;
}

// Appends to the caller's text, so FWriteRows can build a whole line in one buffer. A null is 0
// for binary, '' for dates and text, and nothing at all for the other kinds.
void kClassFile::FAppendValueText(QString& pTo, const QVariant& pValue, int pColumnKind)
{
    // A text value is read in place: no copy of it for every cell.
    const auto textOf = [&]() -> QString {
        return pValue.typeId() == QMetaType::QString ? *static_cast<const QString*>(pValue.constData()) : pValue.toString();
    };
    switch (pColumnKind) {
    case kindBinary: {
        // The hexadecimal digits carry no quotes: the bytes 0A FF become 0AFF. A null and an empty
        // value share the single 0, which no real content can produce, since each byte gives two
        // digits.
        const QByteArray bytes = pValue.toByteArray();
        if (pValue.isNull() || bytes.isEmpty())
            pTo += u'0';
        else
            pTo += QLatin1String(bytes.toHex().toUpper());
        return;
    }
    case kindDate: {
        if (pValue.isNull()) {
            pTo += QLatin1String("''");
            return;
        }
        pTo += u'\'';
        // A date without a time gets midnight, so 5 March 2024 becomes '2024-03-05 00:00:00' like
        // a full date and time. Fractions of a second are not written.
        if (pValue.typeId() == QMetaType::QDateTime)
            pTo += pValue.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        else if (pValue.typeId() == QMetaType::QDate)
            pTo += pValue.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1String(" 00:00:00");
        else
            kfgAppendBackupText(pTo, textOf());
        pTo += u'\'';
        return;
    }
    case kindText: {
        if (pValue.isNull()) {
            pTo += QLatin1String("''");
            return;
        }
        const QString text = textOf();
        // "''" has always meant a missing value; an empty text keeps its own marker.
        if (text.isEmpty()) {
            pTo += QLatin1String("'<<ES>>'");
            return;
        }
        pTo += u'\'';
        kfgAppendBackupText(pTo, text);
        pTo += u'\'';
        return;
    }
    default:
        break;
    }
    if (pValue.isNull())
        return;
    // These values go out without quotes. The C locale keeps the decimal point whatever the
    // system's language, and the shortest form still reads back as the same double.
    switch (pValue.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        pTo += QLocale::c().toString(pValue.toDouble(), 'g', QLocale::FloatingPointShortest);
        return;
    case QMetaType::Bool:
        pTo += pValue.toBool() ? u'1' : u'0';
        return;
    case QMetaType::QString:
        // A number kept as text by the driver (MariaDB's DECIMAL) stays exact.
        pTo += textOf().trimmed();
        return;
    default:
        pTo += pValue.toString();
        return;
    }
}

bool kClassFile::FWriteFieldNames(AdoQuery* pDataset)
{
    QString line;
    for (int i = 0; i < pDataset->FieldCount(); ++i)
        line += pDataset->Fields(i)->FieldName() + kSeparator;
    return cWriteLine(line);
}

// pRead counts the rows passed and pWritten only those that cWrite took; a failed row does not
// stop the loop. Both belong to the caller, so the counts reached so far survive an exception.
void kClassFile::FWriteRows(AdoQuery* pDataset, QLabel* pCountLabel, int pCountOffset, const QString& pTable, int& pRead,
                            int& pWritten, const std::function<void()>& pEach)
{
    const kTableDef* table = pTable.isEmpty() ? nullptr : kfgFindRepositoryTable(pTable);
    // The fields and the value forms are found once for the whole result, not for every row.
    std::vector<AdoField*> fields;
    for (int i = 0; i < pDataset->FieldCount(); ++i)
        fields.push_back(pDataset->Fields(i));
    std::vector<int> kinds;
    constexpr int kCountShownMs = 100;
    QDeadlineTimer shown(kCountShownMs);
    while (!pDataset->Eof()) {
        // The value types can be seen only on a current row, so the kinds are taken at the first
        // one and hold for all rows after it.
        if (kinds.empty())
            for (AdoField* field : fields)
                kinds.push_back(FKindOfColumn(table, field->FieldName(), field->ValueRef()));
        // Emptied this way the member keeps its memory for the next row.
        FLine.resize(0);
        for (size_t i = 0; i < fields.size(); ++i) {
            FAppendValueText(FLine, fields[i]->ValueRef(), kinds[i]);
            FLine += kSeparator;
        }
        FLine += QLatin1String("\r\n");
        ++pRead;
        if (cWrite(FLine))
            ++pWritten;
        // Called before Next, so the callback still finds the dataset on the row just written.
        if (pEach)
            pEach();
        pDataset->Next();
        // The counter is drawn with the events pumped, a few times a second and at the last
        // row: drawn at every row it cost the backup more than writing the rows.
        if (pDataset->Eof() || shown.hasExpired()) {
            if (pCountLabel != nullptr) {
                pCountLabel->setText(kfgFormatThousands(pCountOffset + pRead));
                pCountLabel->repaint();
            }
            // Other event handlers run here in the middle of the loop, so the dataset and this
            // file must stay open until it ends.
            QCoreApplication::processEvents();
            shown.setRemainingTime(kCountShownMs);
        }
    }
}

// Returns the number of rows written, without the line of names and the closing line. After an
// exception it is the count reached by then.
int kClassFile::cWrite_Query(AdoQuery* pDataset, QLabel* pCountLabel, int pCountOffset, const QString& pTable)
{
    int written = 0;
    try {
        if (pDataset == nullptr || !FWriteFieldNames(pDataset))
            return 0;
        int read = 0;
        pDataset->First();
        FWriteRows(pDataset, pCountLabel, pCountOffset, pTable, read, written, {});
        // A line of one space closes the result, also when it has no rows.
        cWriteLine(QStringLiteral(" "));
        return written;
    } catch (...) {
        kfgLogError(QStringLiteral("Error on cWrite_Query"));
        return written;
    }
}
