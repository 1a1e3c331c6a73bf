#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <QtGlobal>

struct zip;

// The limits within which an Office package is read. A file beyond them is refused before its
// content is inflated, and the bytes actually inflated are counted as well, so an archive that
// understates its sizes (a zip bomb) is stopped at the limit. The readers also bound what they
// build from the parts, since a few kilobytes of compressed XML can describe millions of items.
struct kOfficeZipBounds
{
    int MaxEntries = 10000;
    qint64 MaxEntrySize = qint64(256) << 20;
    qint64 MaxTotalSize = qint64(512) << 20;
    // A workbook: its worksheets, rows, cells and shared strings together. Four times the
    // largest workbook the program writes itself (one worksheet of kXlsxSheet::MaxCells).
    qint64 MaxWorkbookItems = 20000000;
    // A drawing: the shapes (sub-shapes, pages and masters included) and the ShapeSheet cells
    // (rows, sections and connections included) of its pages and masters together. A shape the
    // program draws from a stencil master carries 30 to 80 of them.
    qint64 MaxDrawingShapes = 100000;
    qint64 MaxDrawingCells = 5000000;
};

// Reads the entries of a zip archive within fixed bounds. Entry names are matched without
// regard to case, as part names of a package are.
class kOfficeZipReader
{
public:
    explicit kOfficeZipReader(const kOfficeZipBounds& pBounds = {});
    ~kOfficeZipReader();
    kOfficeZipReader(const kOfficeZipReader&) = delete;
    kOfficeZipReader& operator=(const kOfficeZipReader&) = delete;

    // Opens the archive; throws kOfficeError when it is missing, no zip, encrypted, uses a
    // compression it cannot read, holds one name twice, names an entry outside the package (a
    // ".." segment, a leading "/" or a drive letter, a backslash read as "/") or exceeds the
    // bounds.
    void cOpen(const QString& pFileName);
    void cClose();

    // The entry names in archive order (folders left out).
    const QStringList& cNames() const { return FNames; }
    bool cContains(const QString& pName) const;
    // False for an entry name that leads outside the package when unpacked or written back.
    static bool cSafeName(const QString& pName);
    // The entry's bytes; throws kOfficeError when it is missing, damaged or over the bounds.
    QByteArray cRead(const QString& pName);

private:
    kOfficeZipBounds FBounds;
    zip* FArchive = nullptr;
    QStringList FNames;
    QHash<QString, quint64> FIndex;   // lower-case name -> archive index
    QHash<QString, qint64> FSizes;    // lower-case name -> declared size
    qint64 FInflated = 0;
};
