/*
 * Loads a workbook by following the package's relationships to the workbook part, then to the
 * shared strings and to each worksheet. The shared strings come first, because cells name them by
 * index. One item counter runs through the whole load, so strings, sheets, rows and cells draw on
 * the same limit. The result is built in a local workbook and handed over at the very end, so an
 * exception leaves the caller's workbook as it was.
 */
#include "platform/office/kXlsxReader.h"

#include "platform/office/kOfficeError.h"
#include "platform/office/kOfficePackage.h"
#include "platform/office/kOfficeXmlReader.h"
#include "platform/office/kXlsxWorkbook.h"
#include "platform/office/kfgOfficeXml.h"

#include <QSet>
#include <QStringList>

namespace {

// Transitional and strict files use different namespaces for the relationship id attribute, so the
// loader tries both.
const QString FRelNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString FRelNsStrict = QStringLiteral("http://purl.oclc.org/ooxml/officeDocument/relationships");

// The text of a string item (<si> or <is>): its <t>, or its runs' <t> joined; phonetic
// readings (<rPh>) are left out.
QString FReadStringItem(kOfficeXmlReader& pReader)
{
    const int depth = pReader.cDepth();
    QString text;
    while (pReader.cNext()) {
        if (pReader.cIsEnd() && pReader.cDepth() == depth)
            break;
        if (pReader.cIsStart(u"rPh"))
            pReader.cSkipElement();
        else if (pReader.cIsStart(u"t"))
            text += pReader.cElementText();
    }
    return kfgXmlExcelUnescape(text);
}

// What the reader has built so far of one workbook: worksheets, rows, cells and shared strings
// alike, against one bound for the whole file.
struct FXlsxItems
{
    qint64 Used = 0;
    qint64 Max = 0;
    void cCheck(qint64 pMore, const QString& pFileName) const
    {
        if (Used + pMore > Max)
            throw kOfficeError(QStringLiteral("Workbook too large: ") + pFileName);
    }
};

QStringList FReadSharedStrings(const QByteArray& pBytes, const QString& pPart, FXlsxItems& pItems,
                               const QString& pFileName)
{
    QStringList strings;
    kOfficeXmlReader reader(pBytes, pPart);
    while (reader.cNext())
        if (reader.cIsStart(u"si")) {
            // Counted before the string is read, so the list cannot grow past the bound. Each item
            // is appended, even an empty one, because its position is the index that cells use.
            pItems.cCheck(1, pFileName);
            ++pItems.Used;
            strings << FReadStringItem(reader);
        }
    return strings;
}

void FReadSheet(const QByteArray& pBytes, const QString& pPart, const QStringList& pStrings, kXlsxSheet& pSheet,
                FXlsxItems& pItems, const QString& pFileName)
{
    // What the load has used up to this sheet's cells; the sheet's own share is worked out anew
    // from the model after each stored cell.
    const qint64 before = pItems.Used;
    kOfficeXmlReader reader(pBytes, pPart);
    int row = 0;
    int column = 0;
    while (reader.cNext()) {
        if (reader.cIsStart(u"row")) {
            const QString r = reader.cAttribute(u"r");
            bool ok = true;
            // A row without a number follows the one before it: after row 4 comes 5, and the first
            // is 1.
            row = r.isEmpty() ? row + 1 : r.toInt(&ok);
            if (!ok || row < 1 || row > kXlsxRange::MaxRows)
                throw kOfficeError(QStringLiteral("Bad row in ") + pPart);
            column = 0;
            continue;
        }
        if (!reader.cIsStart(u"c"))
            continue;
        const QString r = reader.cAttribute(u"r");
        if (r.isEmpty()) {
            // A cell without an address takes the column after the previous cell; row is still 0
            // when no row has started.
            if (++column > kXlsxRange::MaxColumns || row < 1)
                throw kOfficeError(QStringLiteral("Bad cell in ") + pPart);
        } else {
            int cellRow = 0;
            if (!kXlsxRange::cParseCell(r, column, cellRow))
                throw kOfficeError(QStringLiteral("Bad cell address in ") + pPart);
            // The cell's own address wins over the row element, and later cells or rows without a
            // number go on from it.
            row = cellRow;
        }
        const QString type = reader.cAttribute(u"t");
        const int depth = reader.cDepth();
        QString value;
        bool hasValue = false;
        QString inlineText;
        bool hasInline = false;
        // Reads up to the cell's own end tag before the type is judged, since the type decides
        // what the value means and whether the v or the is element supplies it.
        while (reader.cNext()) {
            if (reader.cIsEnd() && reader.cDepth() == depth)
                break;
            if (reader.cIsStart(u"v")) {
                value = reader.cElementText();
                hasValue = true;
            } else if (reader.cIsStart(u"is")) {
                inlineText = FReadStringItem(reader);
                hasInline = true;
            } else if (reader.cIsStart()) {
                reader.cSkipElement();  // a formula's text: its cached value is in <v>
            }
        }
        kXlsxCell cell;
        // For this type the value is an index into the shared strings, so a missing, unreadable or
        // out-of-range one is an error.
        if (type == u"s") {
            bool ok = false;
            const int index = value.trimmed().toInt(&ok);
            if (!hasValue || !ok || index < 0 || index >= pStrings.size())
                throw kOfficeError(QStringLiteral("Bad shared string in ") + pPart);
            cell.Type = kXlsxCell::Kind::Text;
            cell.Text = pStrings[index];
        } else if (type == u"inlineStr") {
            cell.Type = kXlsxCell::Kind::Text;
            cell.Text = hasInline ? inlineText : kfgXmlExcelUnescape(value);
        } else if (type == u"str" || type == u"e" || type == u"d") {
            // Formula strings, error codes and dates are kept as the text stored in the file.
            cell.Type = kXlsxCell::Kind::Text;
            cell.Text = kfgXmlExcelUnescape(value);
        } else if (type == u"b") {
            cell.Type = kXlsxCell::Kind::Text;
            cell.Text = value.trimmed() == u"1" ? QStringLiteral("True") : QStringLiteral("False");
        } else if (hasValue) {
            // Any other type, or none, is read as a number; without a value the cell stays Empty.
            bool ok = false;
            cell.Number = value.trimmed().toDouble(&ok);
            if (!ok)
                throw kOfficeError(QStringLiteral("Bad number in ") + pPart);
            cell.Type = kXlsxCell::Kind::Number;
        }
        // An empty text is dropped here, so it takes no cell in the sheet and does not count
        // against the bound.
        if (cell.Type == kXlsxCell::Kind::Text && cell.Text.isEmpty())
            cell.Type = kXlsxCell::Kind::Empty;
        if (cell.Type != kXlsxCell::Kind::Empty) {
            pSheet.cCell(column, row) = cell;
            // Taken from the sheet's own counts instead of adding 1, so an address given twice
            // counts once: with 10 used before, 2 rows and 3 cells make 15.
            pItems.Used = before + pSheet.cHeldRowCount() + pSheet.cCellCount();
            pItems.cCheck(0, pFileName);
        }
    }
}

}  // namespace

void kXlsxReader::cLoad(const QString& pFileName, kXlsxWorkbook& pWorkbook, const kOfficeZipBounds& pBounds)
{
    kOfficePackage package;
    package.cLoad(pFileName, pBounds);
    const QString workbookPart = package.cTargetOf(QString(), QStringLiteral("/officeDocument"));
    if (workbookPart.isEmpty() || !package.cHasPart(workbookPart))
        throw kOfficeError(QStringLiteral("No workbook in ") + pFileName);
    const kOfficeRelationships relationships = package.cRelationships(workbookPart);

    FXlsxItems items{0, pBounds.MaxWorkbookItems};
    QStringList strings;
    const QString stringsPart = package.cTargetOf(workbookPart, QStringLiteral("/sharedStrings"));
    if (!stringsPart.isEmpty() && package.cHasPart(stringsPart))
        strings = FReadSharedStrings(package.cPart(stringsPart), stringsPart, items, pFileName);
    // A worksheet part is read once: a second entry naming it is no worksheet of its own.
    QSet<QString> sheetParts;

    kXlsxWorkbook workbook;
    kOfficeXmlReader reader(package.cPart(workbookPart), workbookPart);
    bool isWorkbook = false;
    while (reader.cNext()) {
        if (reader.cIsStart() && reader.cDepth() == 1)
            isWorkbook = reader.cName() == u"workbook";
        if (!reader.cIsStart(u"sheet"))
            continue;
        QString id = reader.cAttribute(FRelNs, u"id");
        if (id.isEmpty())
            id = reader.cAttribute(FRelNsStrict, u"id");
        const kOfficeRelationship* link = relationships.cById(id);
        // Chart sheets and dialog sheets are no worksheets.
        if (!link || link->External || !link->Type.endsWith(QStringLiteral("/worksheet")))
            continue;
        const QString part = kOfficeRelationships::cResolve(workbookPart, link->Target);
        // Compared in lower case, so two spellings of one part that differ only in case count as
        // the same.
        if (sheetParts.contains(part.toLower()))
            throw kOfficeError(QStringLiteral("Worksheet part named twice: ") + part);
        sheetParts.insert(part.toLower());
        items.cCheck(1, pFileName);
        ++items.Used;
        workbook.Sheets.emplace_back();
        // The reference holds only until the next emplace_back, so the sheet is filled within this
        // pass.
        kXlsxSheet& sheet = workbook.Sheets.back();
        sheet.Name = reader.cAttribute(u"name");
        FReadSheet(package.cPart(part), part, strings, sheet, items, pFileName);
    }
    if (!isWorkbook)
        throw kOfficeError(QStringLiteral("No workbook in ") + pFileName);
    pWorkbook = std::move(workbook);
}
