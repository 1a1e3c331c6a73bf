#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QFile;

// Reads text files whose encoding it finds out itself: ANSI (Windows-1252), UTF-8 with or without
// mark, UTF-16 little- or big-endian with mark. Opens files read-only and never writes.
class kClassFileReader
{
public:
    kClassFileReader();
    ~kClassFileReader();
    kClassFileReader(const kClassFileReader&) = delete;
    kClassFileReader& operator=(const kClassFileReader&) = delete;

    // Opens the file and stands after its mark; false with LastError when it cannot.
    bool cOpen(const QString& pFileName);
    // Closes the file and forgets its encoding; LastError stays.
    void cClose();
    // Back to the first byte after the mark; true.
    bool cRewind();
    // The next line, without its line end when pStripLineEnd; false at the end of the file or
    // when no file is open ("File is not open").
    bool cReadLine(QString& pLine, bool pStripLineEnd);
    // The whole file as one text; false with an empty text when it cannot be read.
    bool cReadAllText(const QString& pFileName, QString& pText);

    // Encoding code of the loose check: 1 ANSI, 2 UTF-8 without mark (also an empty sample), 3
    // UTF-8 with mark, 4 UTF-16LE, 5 UTF-16BE.
    static int cEncodingOfSample(const QByteArray& pSample);
    // The text of bytes in the encoding of the code, mark excluded; counts lines with
    // undecodable bytes into pBadLines when given.
    static QString cDecode(const QByteArray& pBytes, int pCode, int* pBadUnits = nullptr);
    static bool FIsStrictUtf8(const QByteArray& pBytes);
    static int cMarkLength(int pCode);

    QString LastError;
    int EncodingCode;
    int DecodeErrorLines;  // lines read since the last open that held undecodable bytes

private:
    std::unique_ptr<QFile> pStream;
};
