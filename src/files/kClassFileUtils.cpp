/*
 * Loads a text file into a string list by reading all its bytes, choosing the encoding with the
 * loose check of kClassFileReader, cutting at encoded line feeds and decoding each piece on its
 * own.
 */
#include "files/kClassFileUtils.h"

#include "files/kClassFileReader.h"

#include <QFile>
#include <QFileInfo>

bool kClassFileUtils::FFileRead_List(const QString& pFileName, QStringList* pList, QString& pError, int* pBadLines)
{
    if (pList == nullptr) {
        pError = QStringLiteral("Destination list is null");
        return false;
    }
    pList->clear();
    if (pFileName.trimmed().isEmpty()) {
        pError = QStringLiteral("Filename is empty");
        return false;
    }
    if (!QFileInfo(pFileName).isFile()) {
        pError = QStringLiteral("File not found: ") + pFileName;
        return false;
    }
    try {
        QFile file(pFileName);
        if (!file.open(QIODevice::ReadOnly)) {
            pError = QStringLiteral("Unable to open file ") + pFileName + QStringLiteral(": ") + file.errorString();
            return false;
        }
        const QByteArray bytes = file.readAll();
        const int code = kClassFileReader::cEncodingOfSample(bytes.left(4096));
        const QByteArray content = bytes.mid(kClassFileReader::cMarkLength(code));
        // Decoded line by line, so undecodable bytes are counted per line.
        const QByteArray lineFeed = (code == 4) ? QByteArray("\n\0", 2) : (code == 5) ? QByteArray("\0\n", 2) : QByteArray("\n");
        const int unit = (code == 4 || code == 5) ? 2 : 1;
        int bad = 0;
        qsizetype start = 0;
        while (start < content.size()) {
            qsizetype end = start;
            // In UTF-16 a match counts only at an even distance from start; at an odd one it
            // straddles two units. Big-endian U+0100 U+0A41 is 01 00 0A 41, so the match at 1 is
            // passed over.
            for (;;) {
                end = content.indexOf(lineFeed, end);
                if (end < 0 || (end - start) % unit == 0)
                    break;
                ++end;
            }
            const qsizetype stop = end < 0 ? content.size() : end;
            QString line = kClassFileReader::cDecode(content.mid(start, stop - start), code, &bad);
            if (line.endsWith(u'\r'))
                line.chop(1);
            pList->append(line);
            if (end < 0)
                break;
            // A final line feed adds no empty entry: for "a\nb\n" start reaches 4, the size, after
            // two lines.
            start = end + unit;
        }
        if (pBadLines != nullptr)
            *pBadLines = bad;
        pError.clear();
        return true;
    } catch (const std::exception& error) {
        // Lines may already have been appended when something throws.
        pList->clear();
        pError = QStringLiteral("Unexpected error on FFileRead_List: ") + QString::fromLocal8Bit(error.what());
        return false;
    }
}
