/*
 * Produces a PDF strictly front to back, so the device need not be able to seek. The object
 * numbers follow from the block count alone, which lets the page refer to images, content and font
 * before they are written. Call cWriteHead first, then cWriteImageBlock once for each block, then
 * cWriteTail, because the closing table needs the offsets gathered on the way. After a failed
 * write nothing more goes out and the later calls return false, so checking the last result is
 * enough.
 */
#include "export/kClassPdfWriter.h"

#include "export/kfgPdf.h"

#include <QIODevice>

#include <algorithm>

const char* const kClassPdfWriter::cCreator = "VIMO Business Derariz";

// One slot for each object number from 0 to P+9, so two blocks need 12 slots. The device is held
// by reference and must outlive the writer.
kClassPdfWriter::kClassPdfWriter(QIODevice& pDevice, qint64 pBlockCount)
    : FDevice(pDevice), FBlockCount(pBlockCount), FOffsets(size_t(std::max<qint64>(pBlockCount, 0) + 10), 0)
{
}

// 0 means out of range or not yet begun. It cannot be mistaken for a real position, as the 17
// header bytes come before object 1.
qint64 kClassPdfWriter::cObjectOffset(qint64 pObject) const
{
    return pObject >= 0 && pObject < qint64(FOffsets.size()) ? FOffsets[size_t(pObject)] : 0;
}

// A short write counts as failure. The position is counted from 0 by the writer itself, so the
// offsets are right when the PDF starts at the beginning of the device.
void kClassPdfWriter::FWrite(const QByteArray& pBytes)
{
    if (!FOk)
        return;
    if (FDevice.write(pBytes) != pBytes.size()) {
        FOk = false;
        return;
    }
    FPosition += pBytes.size();
}

void kClassPdfWriter::FBeginObject(qint64 pObject)
{
    // The offset is noted before the object's first byte, because a table entry must point at the
    // object number itself.
    if (pObject > 0 && pObject < qint64(FOffsets.size()))
        FOffsets[size_t(pObject)] = FPosition;
    FWrite(QByteArray::number(pObject) + " 0 obj\r\n");
}

// The single range carries a code over unchanged, so code 0041 is read as U+0041 and a viewer can
// find and copy the letter A.
QByteArray kClassPdfWriter::cCMapText()
{
    return "/CIDInit /ProcSet findresource begin\r\n"
           "12 dict begin\r\n"
           "begincmap\r\n"
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\r\n"
           "/CMapName /VIMOUnicode def\r\n"
           "/CMapType 2 def\r\n"
           "1 begincodespacerange\r\n"
           "<0000> <FFFF>\r\n"
           "endcodespacerange\r\n"
           "1 beginbfrange\r\n"
           "<0000> <FFFF> <0000>\r\n"
           "endbfrange\r\n"
           "endcmap\r\n"
           "CMapName currentdict /CMap defineresource pop\r\n"
           "end\r\n"
           "end\r\n";
}

bool kClassPdfWriter::cWriteHead(int pPageWidth, int pPageHeight)
{
    // The comment line's four high bytes tell transfer programs that the file is binary.
    FWrite(QByteArray("%PDF-1.4\r\n%\xE2\xE3\xCF\xD3\r\n", 17));
    FBeginObject(1);
    FWrite("<< /Type /Catalog /Pages 2 0 R >>\r\nendobj\r\n");
    FBeginObject(2);
    FWrite("<< /Type /Pages /Kids [3 0 R] /Count 1 >>\r\nendobj\r\n");
    FBeginObject(3);
    QByteArray page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(pPageWidth) +
                      " " + QByteArray::number(pPageHeight) + "] /Resources << /XObject << ";
    // The names /Im0, /Im1 and so on are the ones the page content must use. With two blocks they
    // stand for objects 4 and 5, the content is object 6 and the font object 8.
    for (qint64 i = 0; i < FBlockCount; ++i)
        page += "/Im" + QByteArray::number(i) + " " + QByteArray::number(i + 4) + " 0 R ";
    page += ">> /Font << /FSearch " + QByteArray::number(FBlockCount + 6) + " 0 R >> >> /Contents " +
            QByteArray::number(FBlockCount + 4) + " 0 R >>\r\nendobj\r\n";
    FWrite(page);
    return FOk;
}

// The index must stay below the block count; with two blocks, index 2 would take number 6, which
// belongs to the content. The JPEG goes in undecoded, so the given size and the RGB colour space
// must match what it holds.
bool kClassPdfWriter::cWriteImageBlock(qint64 pIndex, int pWidth, int pHeight, const QByteArray& pJpeg)
{
    FBeginObject(pIndex + 4);
    FWrite("<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(pWidth) + " /Height " +
           QByteArray::number(pHeight) +
           " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length " +
           QByteArray::number(pJpeg.size()) + " >>\r\nstream\r\n");
    FWrite(pJpeg);
    FWrite("\r\nendstream\r\nendobj\r\n");
    return FOk;
}

bool kClassPdfWriter::cWriteTail(const QByteArray& pContent, const QString& pTitle,
                                 const QByteArray& pCreationDate)
{
    const qint64 p = FBlockCount;
    const auto num = [](qint64 v) { return QByteArray::number(v); };

    FBeginObject(p + 4);
    FWrite("<< /Length " + num(pContent.size()) + " >>\r\nstream\r\n");
    FWrite(pContent);
    // No line break is added here, as the content brings its own and /Length counts it.
    FWrite("endstream\r\nendobj\r\n");

    const QByteArray empty = PdfUtf16HexString(QString());
    FBeginObject(p + 5);
    // The creation date is inserted as it stands, so it must already be a complete PDF string with
    // its delimiters.
    FWrite("<< /Title " + PdfUtf16HexString(pTitle) + " /Author " + empty + " /Subject " + empty +
           " /Keywords " + empty + " /Creator " + PdfUtf16HexString(QString::fromLatin1(cCreator)) +
           " /CreationDate " + pCreationDate + " >>\r\nendobj\r\n");

    FBeginObject(p + 6);
    FWrite("<< /Type /Font /Subtype /Type0 /BaseFont /ArialMT /Encoding /Identity-H /DescendantFonts [" +
           num(p + 7) + " 0 R] /ToUnicode " + num(p + 8) + " 0 R >>\r\nendobj\r\n");

    FBeginObject(p + 7);
    // No width table is given, so a character advances by the default of 500 thousandths of the
    // font size, 5 points at size 10.
    FWrite("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /ArialMT /CIDSystemInfo << /Registry (Adobe) "
           "/Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
           num(p + 9) + " 0 R /CIDToGIDMap /Identity /DW 500 >>\r\nendobj\r\n");

    const QByteArray cmap = cCMapText();
    FBeginObject(p + 8);
    FWrite("<< /Length " + num(cmap.size()) + " >>\r\nstream\r\n");
    FWrite(cmap);
    FWrite("endstream\r\nendobj\r\n");

    FBeginObject(p + 9);
    FWrite("<< /Type /FontDescriptor /FontName /ArialMT /Flags 32 /FontBBox [-665 -325 2000 1040] "
           "/ItalicAngle 0 /Ascent 905 /Descent -212 /CapHeight 716 /StemV 80 >>\r\nendobj\r\n");

    // Must be read before the table goes out, since FWrite moves the position that startxref has
    // to name.
    const qint64 xrefStart = FPosition;
    // The count includes object 0, the head of the free list. An entry has to be exactly 20 bytes
    // long, with CR LF as its last two.
    QByteArray xref = "xref\r\n0 " + num(p + 10) + "\r\n0000000000 65535 f\r\n";
    for (qint64 object = 1; object <= p + 9; ++object) {
        xref += PdfXrefOffset(FOffsets[size_t(object)]) + " 00000 n\r\n";
        // Large tiled pages have many entries; hand them on in slices.
        if (xref.size() > (1 << 20)) {
            FWrite(xref);
            xref.clear();
        }
    }
    FWrite(xref);
    FWrite("trailer\r\n<< /Size " + num(p + 10) + " /Root 1 0 R /Info " + num(p + 5) +
           " 0 R >>\r\nstartxref\r\n" + num(xrefStart) + "\r\n%%EOF\r\n");
    return FOk;
}
