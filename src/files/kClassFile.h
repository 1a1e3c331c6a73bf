#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AdoQuery;
class QFile;
class QLabel;
class QProgressBar;

// The text file of the system: writes and reads text in ANSI (Windows-1252), UTF-8 or UTF-16
// with the byte-order mark of its encoding, line by line, and writes query results and backup
// files as separator-delimited lines. Failures are returned as false, never raised.
class kClassFile
{
public:
    kClassFile();
    ~kClassFile();
    kClassFile(const kClassFile&) = delete;
    kClassFile& operator=(const kClassFile&) = delete;

    // Closes the file; true when one was open.
    bool cClose();
    // Creates the file anew with the mark of the encoding (0 ANSI, 1 UTF-8, 2 UTF-16LE) and keeps
    // it open for writing at its end; false when it cannot be created.
    bool cOpenWrite(const QString& pFileName, int pEncoding);
    // Opens an existing file read-only, detects its encoding and stands after its mark; false
    // when it is missing or cannot be opened.
    bool cOpenRead(const QString& pFileName);
    // After cOpenRead: the encoding is guessed from the first 4 KB, so a UTF-8 file without a
    // mark whose first accented letter stands further on would be read as ANSI, every later
    // accent garbled. A file read as ANSI without a mark is read as UTF-8 when the whole of it
    // is valid UTF-8 and holds bytes above 127 (ANSI text with accents practically never is).
    // True when the file is now read as UTF-8.
    bool cConfirmUtf8();
    // Back to the first byte after the mark; false when no file is open.
    bool cRewind();
    // The next line with its line end as stored; false at the end of the file, with nothing open
    // or an undetermined encoding. Lines with undecodable bytes come back with U+FFFD and are
    // reported once, at the end of the file, as one warning.
    bool cReadLine(QString& pLine);
    // The text in the file's encoding, no line end added; true when all of it was written.
    bool cWrite(const QString& pText);
    // The text followed by CR LF.
    bool cWriteLine(const QString& pText);
    // What cOpenWrite and cWrite put in a file of the encoding (0 ANSI, 1 UTF-8, 2 UTF-16LE): its
    // mark, and a text's bytes.
    static QByteArray cMark(int pEncoding);
    static QByteArray cEncode(const QString& pText, int pEncoding, bool pBigEndian = false);
    // Hands what is buffered to the file; false when nothing is open or the file refused it.
    bool cFlush();

    // Writes the field-name line, one line per row and a closing line of one blank; the number
    // of row lines written. With a table name its column types decide the value forms, else the
    // values' own types. The label shows pCountOffset + 1 + the row index after each row.
    int cWrite_Query(AdoQuery* pDataset, QLabel* pCountLabel, int pCountOffset, const QString& pTable = QString());

    // The full backup of one project, written to a temporary file beside the target, checked
    // for lost rows and only then renamed over the target; false leaves an earlier target as it
    // was and no temporary file.
    bool cExport_ProjectData(AdoQuery* pDataset, QProgressBar* pProgressBar, QLabel* pProjectLabel,
                             QLabel* pConnectorOccLabel, QLabel* pConnectorLabel, QLabel* pObjectOccLabel,
                             QLabel* pObjectLabel, QLabel* pModelLabel, QLabel* pGroupLabel,
                             const QString& pDatabaseId, const QString& pFileName);

    // The partial backup of a selection of one project; written through a temporary file as well.
    bool cBackupSelection(AdoQuery* pDataset, QProgressBar* pProgressBar, const QStringList& pConnectorOccIds,
                          const QStringList& pConnectorIds, const QStringList& pObjectOccIds,
                          const QStringList& pObjectIds, const QStringList& pModelIds, const QStringList& pGroupIds,
                          const QString& pDatabaseId, const QString& pFileName);

    // The value of one column as a backup line holds it (without the separator): text between
    // apostrophes, numbers bare in the C locale, binary values as upper-case hexadecimal.
    static QString cValueText(const QVariant& pValue, int pColumnKind);

    // Why the last backup writer above refused, in the user's words; empty when it did not say.
    QString LastProblem;
    // After cExport_ProjectData: the occurrences on the project's models whose object or
    // relationship lies in a group of another project, in the state the file was read in. They
    // are not in the file: above 0 it is a backup of low integrity.
    int OutsideOccurrences = 0;
    // After cExport_ProjectData: the relationships and relationship occurrences in the file
    // whose origin or destiny the file lacks, and the occurrences of such relationships, a line
    // each naming the row and what it lacks. They are written as they stand and a restore leaves
    // them out: when there is any, it is a backup of low integrity.
    QStringList DanglingConnectorRows;

    bool IsOpen;
    bool IsWriting;
    int Encoding;   // -1 undetermined, 0 ANSI, 1 UTF-8, 2 UTF-16
    int CharSize;
    int BomLength;
    bool BigEndian;  // a UTF-16 file with the mark FE FF
    int DecodeErrorLines;

private:
    bool FCreate(const QString& pFileName, int pEncoding);
    bool FOpen(const QString& pFileName, bool pWrite);
    bool FDetectEncoding();
    static bool FIsValidUTF8(const QByteArray& pBytes, bool& pHasHighByte);
    static bool FLooksLikeUTF16(const QByteArray& pBytes);
    bool FWriteFieldNames(AdoQuery* pDataset);
    // Writes the rows of pDataset from its current one to its last, a line each, whether its
    // result is held whole or read in one forward pass; pEach sees each row once its line is
    // written. pRead counts the rows read, pWritten the lines written; a row that cannot be read
    // raises as the query does.
    void FWriteRows(AdoQuery* pDataset, QLabel* pCountLabel, int pCountOffset, const QString& pTable, int& pRead,
                    int& pWritten, const std::function<void()>& pEach);
    static void FAppendValueText(QString& pTo, const QVariant& pValue, int pColumnKind);
    void FReportDecodeErrors();
    bool FWriteBlocks(AdoQuery* pDataset, QProgressBar* pProgressBar, bool pFull, const QString& pDatabaseId,
                      const QList<QLabel*>& pLabels, const QList<const QStringList*>& pLists, QString& pProblem);
    // Counts OutsideOccurrences on pDataset; false, with pProblem, when they cannot be read.
    bool FCountOutsideOccurrences(AdoQuery* pDataset, const QString& pDatabaseId, QString& pProblem);

    std::unique_ptr<QFile> pStream;
    bool DecodeErrorsReported;
    QString FLine;  // the row line being written, its room kept from row to row
};
