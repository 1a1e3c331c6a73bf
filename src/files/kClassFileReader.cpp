/*
 * Finds out a text file's encoding from its bytes and hands the content out as QString, line by
 * line or whole. cOpen judges the first 4096 bytes and leaves pStream after any mark; cReadLine
 * then cuts raw bytes at line feeds and has cDecode turn each line into text. EncodingCode belongs
 * to the file in pStream, so cOpen must succeed before cReadLine gives any text. cReadAllText uses
 * a file of its own, judges unmarked content by all its bytes and leaves the open stream alone.
 */
#include "files/kClassFileReader.h"

#include "files/kfgAnsiText.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

kClassFileReader::kClassFileReader() : LastError(QStringLiteral("No error")), EncodingCode(-1), DecodeErrorLines(0)
{
}

kClassFileReader::~kClassFileReader()
{
    cClose();
}

int kClassFileReader::cMarkLength(int pCode)
{
    if (pCode == 3)
        return 3;
    if (pCode == 4 || pCode == 5)
        return 2;
    return 0;
}

int kClassFileReader::cEncodingOfSample(const QByteArray& pSample)
{
    // The marks come first because the loop below takes 0xFF and 0xFE for invalid lead bytes and
    // would call a UTF-16 file ANSI.
    if (pSample.size() >= 3 && pSample.startsWith("\xEF\xBB\xBF"))
        return 3;
    if (pSample.size() >= 2 && pSample.startsWith("\xFF\xFE"))
        return 4;
    if (pSample.size() >= 2 && pSample.startsWith("\xFE\xFF"))
        return 5;
    // The loose check; a sequence that the end of the sample cuts off counts as valid, so a
    // UTF-8 file is not read as ANSI because of where the sample ends.
    const qsizetype count = pSample.size();
    qsizetype i = 0;
    while (i < count) {
        const unsigned char lead = static_cast<unsigned char>(pSample[i]);
        int more = 0;
        // Only the lead and continuation patterns count here: C0 80 passes as UTF-8, though
        // FIsStrictUtf8 refuses it. A continuation byte in lead position, such as 0x80, means
        // ANSI.
        if (lead < 0x80)
            more = 0;
        else if (lead >= 0xC0 && lead <= 0xDF)
            more = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
            more = 2;
        else if (lead >= 0xF0 && lead <= 0xF7)
            more = 3;
        else
            return 1;
        for (int k = 1; k <= more && i + k < count; ++k)
            if ((static_cast<unsigned char>(pSample[i + k]) & 0xC0) != 0x80)
                return 1;
        i += more + 1;
    }
    return 2;
}

// The lead byte sets the range of the second byte, which keeps out overlong forms, surrogates and
// values above U+10FFFF. E0 80 80 fails because E0 needs at least A0 next, ED A0 80 because ED
// allows at most 9F, and F4 90 because F4 allows at most 8F.
bool kClassFileReader::FIsStrictUtf8(const QByteArray& pBytes)
{
    const qsizetype count = pBytes.size();
    qsizetype i = 0;
    auto in = [&](qsizetype at, int low, int high) {
        if (at >= count)
            return true;  // cut off by the end: valid
        const int b = static_cast<unsigned char>(pBytes[at]);
        return b >= low && b <= high;
    };
    while (i < count) {
        const int b = static_cast<unsigned char>(pBytes[i]);
        if (b <= 0x7F) {
            ++i;
        } else if (b >= 0xC2 && b <= 0xDF) {
            if (!in(i + 1, 0x80, 0xBF))
                return false;
            i += 2;
        } else if (b == 0xE0) {
            if (!in(i + 1, 0xA0, 0xBF) || !in(i + 2, 0x80, 0xBF))
                return false;
            i += 3;
        } else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) {
            if (!in(i + 1, 0x80, 0xBF) || !in(i + 2, 0x80, 0xBF))
                return false;
            i += 3;
        } else if (b == 0xED) {
            if (!in(i + 1, 0x80, 0x9F) || !in(i + 2, 0x80, 0xBF))
                return false;
            i += 3;
        } else if (b == 0xF0) {
            if (!in(i + 1, 0x90, 0xBF) || !in(i + 2, 0x80, 0xBF) || !in(i + 3, 0x80, 0xBF))
                return false;
            i += 4;
        } else if (b >= 0xF1 && b <= 0xF3) {
            if (!in(i + 1, 0x80, 0xBF) || !in(i + 2, 0x80, 0xBF) || !in(i + 3, 0x80, 0xBF))
                return false;
            i += 4;
        } else if (b == 0xF4) {
            if (!in(i + 1, 0x80, 0x8F) || !in(i + 2, 0x80, 0xBF) || !in(i + 3, 0x80, 0xBF))
                return false;
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

QString kClassFileReader::cDecode(const QByteArray& pBytes, int pCode, int* pBadUnits)
{
    // Codes 2 and 3 share the default branch. A stateless decoder carries nothing over to the next
    // call and reports a sequence cut off at the end as an error, so callers pass whole lines.
    // Each call adds at most one to the counter, which the caller must have initialised; the ANSI
    // branch leaves it unchanged.
    switch (pCode) {
    case 1:
        return kfgAnsiDecode(pBytes);
    case 4:
    case 5: {
        QStringDecoder decoder(pCode == 4 ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(pBytes);
        if (decoder.hasError() && pBadUnits != nullptr)
            ++*pBadUnits;
        return text;
    }
    default: {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(pBytes);
        if (decoder.hasError() && pBadUnits != nullptr)
            ++*pBadUnits;
        return text;
    }
    }
}

bool kClassFileReader::cOpen(const QString& pFileName)
{
    try {
        cClose();
        if (pFileName.isEmpty() || !QFileInfo(pFileName).isFile()) {
            LastError = QStringLiteral("File not found: ") + pFileName;
            return false;
        }
        auto file = std::make_unique<QFile>(pFileName);
        if (!file->open(QIODevice::ReadOnly)) {
            LastError = QStringLiteral("Error on try to read encoding of file ") + pFileName;
            return false;
        }
        // Reading the sample moves the file position, so the seek is needed even without a mark,
        // when it goes to 0.
        EncodingCode = cEncodingOfSample(file->read(4096));
        if (!file->seek(cMarkLength(EncodingCode))) {
            EncodingCode = -1;
            LastError = QStringLiteral("Error on try to open file ") + pFileName;
            return false;
        }
        // The member takes the file over only now, so pStream stays null after a failed open.
        pStream = std::move(file);
        DecodeErrorLines = 0;
        return true;
    } catch (...) {
        cClose();
        LastError = QStringLiteral("Catch error on try to open file ") + pFileName;
        return false;
    }
}

void kClassFileReader::cClose()
{
    if (pStream)
        pStream->close();
    pStream.reset();
    // DecodeErrorLines is kept, so the count can still be read after closing.
    EncodingCode = -1;
}

bool kClassFileReader::cRewind()
{
    if (pStream)
        pStream->seek(cMarkLength(EncodingCode));
    return true;
}

bool kClassFileReader::cReadLine(QString& pLine, bool pStripLineEnd)
{
    if (!pStream) {
        LastError = QStringLiteral("File is not open");
        return false;
    }
    QByteArray bytes;
    // UTF-16 is read in pairs because 0x0A can be half of another character: U+010A is stored
    // little-endian as 0A 01, and readLine would cut between the two bytes.
    if (EncodingCode == 4 || EncodingCode == 5) {
        char pair[2];
        while (pStream->read(pair, 2) == 2) {
            bytes.append(pair, 2);
            const bool lineFeed = EncodingCode == 4 ? (pair[0] == '\n' && pair[1] == 0) : (pair[0] == 0 && pair[1] == '\n');
            if (lineFeed)
                break;
        }
    } else {
        bytes = pStream->readLine();
    }
    // A blank line still carries its line feed, so no bytes means nothing more could be read;
    // pLine then keeps its old value.
    if (bytes.isEmpty())
        return false;
    int bad = 0;
    QString line = cDecode(bytes, EncodingCode, &bad);
    DecodeErrorLines += bad;
    if (pStripLineEnd) {
        while (!line.isEmpty() && (line.endsWith(u'\r') || line.endsWith(u'\n')))
            line.chop(1);
    }
    pLine = line;
    return true;
}

bool kClassFileReader::cReadAllText(const QString& pFileName, QString& pText)
{
    pText.clear();
    QFile file(pFileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return true;
    // ANSI stands when there is no mark and the strict check fails.
    int code = 1;
    if (bytes.size() >= 3 && bytes.startsWith("\xEF\xBB\xBF"))
        code = 3;
    else if (bytes.size() >= 2 && bytes.startsWith("\xFE\xFF"))
        code = 5;
    else if (bytes.size() >= 2 && bytes.startsWith("\xFF\xFE"))
        code = 4;
    else if (FIsStrictUtf8(bytes))
        code = 2;
    pText = cDecode(bytes.mid(cMarkLength(code)), code);
    if (pText.startsWith(QChar(0xFEFF)))
        pText.remove(0, 1);
    return true;
}
