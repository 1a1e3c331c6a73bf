#include "files/kfgAnsiText.h"

namespace {

// Characters of the bytes 80 to 9F; 0 marks the bytes that Windows-1252 leaves unassigned.
const char16_t kHighTable[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

QString kfgAnsiDecode(const QByteArray& pBytes)
{
    QString text;
    text.resize(pBytes.size());
    for (qsizetype i = 0; i < pBytes.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(pBytes[i]);
        char16_t c = byte;
        if (byte >= 0x80 && byte <= 0x9F && kHighTable[byte - 0x80] != 0)
            c = kHighTable[byte - 0x80];
        text[i] = QChar(c);
    }
    return text;
}

QByteArray kfgAnsiEncode(const QString& pText)
{
    // Written in place, one byte per character: every page of a web site passes through here.
    QByteArray bytes(pText.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar ch : pText) {
        const char16_t c = ch.unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            *out++ = static_cast<char>(c);
            continue;
        }
        char byte = '?';
        for (int i = 0; i < 32; ++i) {
            if (kHighTable[i] == c && c != 0) {
                byte = static_cast<char>(0x80 + i);
                break;
            }
        }
        *out++ = byte;
    }
    return bytes;
}
