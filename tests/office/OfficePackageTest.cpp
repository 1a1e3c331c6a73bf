// The package layer: relationship targets, content types, Excel's escapes, the temporary file
// of a save, and template parts copied with their prefixes.
#include "support/OfficeTools.h"

#include "platform/office/kOfficeContentTypes.h"
#include "platform/office/kOfficeError.h"
#include "platform/office/kOfficeRelationships.h"
#include "platform/office/kOfficeSaveFile.h"
#include "platform/office/kOfficeXmlCopier.h"
#include "platform/office/kfgOfficeXml.h"
#include "support/TestEnv.h"
#include "support/TestText.h"

#include <gtest/gtest.h>

#include <QDir>

using vimotest::S;

// Sources and parts are names without a leading slash, and an empty source stands for the package
// itself. The first table resolves targets, the second writes them and resolves them again.
TEST(OfficePackage, RelationshipTargetsResolveInsideThePackage)
{
    // A relative target starts from the source's folder: from ppt/slides, "../media/image%201.png"
    // climbs to ppt, goes down to media and has %20 decoded to a space. A leading slash starts at
    // the package root instead, a "./" step vanishes, and "#A1" is cut off because it names a
    // place inside the part.
    const struct { const char* source; const char* target; const char* part; } cases[] = {
        {"", "ppt/presentation.xml", "ppt/presentation.xml"},
        {"ppt/presentation.xml", "slides/slide1.xml", "ppt/slides/slide1.xml"},
        {"ppt/slides/slide1.xml", "../media/image%201.png", "ppt/media/image 1.png"},
        {"ppt/slides/slide1.xml", "/ppt/slideLayouts/./slideLayout2.xml", "ppt/slideLayouts/slideLayout2.xml"},
        {"xl/workbook.xml", "worksheets/sheet1.xml#A1", "xl/worksheets/sheet1.xml"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kOfficeRelationships::cResolve(QString::fromLatin1(c.source), QString::fromLatin1(c.target)),
                  QString::fromLatin1(c.part)) << c.target;
    // The source lies in xl, so one ".." reaches the package root and a second would leave it. A
    // lone "/" stays inside but names no part.
    for (const char* escape : {"../../etc/passwd", "../../../x.xml", "/"})
        EXPECT_THROW(kOfficeRelationships::cResolve(QStringLiteral("xl/workbook.xml"), QString::fromLatin1(escape)), kOfficeError)
            << escape;

    const struct { const char* source; const char* part; const char* target; } relative[] = {
        {"ppt/slides/slide3.xml", "ppt/slideLayouts/slideLayout1.xml", "../slideLayouts/slideLayout1.xml"},
        {"ppt/presentation.xml", "ppt/slides/slide3.xml", "slides/slide3.xml"},
        {"", "docProps/app.xml", "docProps/app.xml"},
    };
    // ppt/slides and ppt/slideLayouts share the letters "slide" but not that folder. The common
    // path has to be found by whole folder names: it is ppt, which takes one "..".
    for (const auto& c : relative) {
        const QString target = kOfficeRelationships::cRelative(QString::fromLatin1(c.source), QString::fromLatin1(c.part));
        EXPECT_EQ(target, QString::fromLatin1(c.target));
        EXPECT_EQ(kOfficeRelationships::cResolve(QString::fromLatin1(c.source), target), QString::fromLatin1(c.part));
    }
    // The suffix follows the full file name, so slide1.xml becomes slide1.xml.rels. For the
    // package itself the file name is empty, which leaves the bare ".rels".
    EXPECT_EQ(kOfficeRelationships::cRelsPartOf(QStringLiteral("ppt/slides/slide1.xml")),
              QStringLiteral("ppt/slides/_rels/slide1.xml.rels"));
    EXPECT_EQ(kOfficeRelationships::cRelsPartOf(QString()), QStringLiteral("_rels/.rels"));
}

TEST(OfficePackage, ContentTypesByOverrideThenExtension)
{
    kOfficeContentTypes types;
    // The extension goes in as PNG and is looked up as png, so its case must not matter.
    types.cAddDefault(QStringLiteral("PNG"), QStringLiteral("image/png"));
    types.cAddOverride(QStringLiteral("/ppt/presentation.xml"), QStringLiteral("main"));
    // The lookups run on the table read back from its own XML, so a slip in writing or in reading
    // shows up here.
    const kOfficeContentTypes read = kOfficeContentTypes::cFromXml(types.cToXml());
    EXPECT_EQ(read.cTypeOf(QStringLiteral("ppt/media/a.png")), QStringLiteral("image/png"));
    EXPECT_EQ(read.cTypeOf(QStringLiteral("PPT/Presentation.xml")), QStringLiteral("main")) << "part names ignore case";
    // The override covers one part, not its extension: other.xml has neither an override nor a
    // default for xml, and the answer is an empty string rather than an error.
    EXPECT_EQ(read.cTypeOf(QStringLiteral("ppt/other.xml")), QString());
    // The dot belongs to the folder, so this part has no extension and must not get the PNG
    // default.
    EXPECT_EQ(read.cTypeOf(QStringLiteral("ppt.png/noextension")), QString());
    EXPECT_THROW(kOfficeContentTypes::cFromXml("<Other/>"), kOfficeError);
    EXPECT_THROW(kOfficeContentTypes::cFromXml("<?xml version=\"1.0\"?><!DOCTYPE Types><Types/>"), kOfficeError);
}

TEST(OfficePackage, ExcelEscapesKeepEveryText)
{
    // A carriage return is escaped because an XML reader would turn it into a line feed, while the
    // line feed itself stays. Literal text that looks like an escape gets its first underscore
    // escaped, otherwise "_x0041_" would come back as "A". "_x004_" has three digits and "_xZZZZ_"
    // no hex digits, so both stay as they are.
    const struct { QString text; QString escaped; } cases[] = {
        {QStringLiteral("plain text"), QStringLiteral("plain text")},
        {QStringLiteral("a\x01" "b"), QStringLiteral("a_x0001_b")},
        {QStringLiteral("cr\rlf\n"), QStringLiteral("cr_x000D_lf\n")},
        {QStringLiteral("_x0041_"), QStringLiteral("_x005F_x0041_")},
        {QStringLiteral("_x004_ and _xZZZZ_"), QStringLiteral("_x004_ and _xZZZZ_")},
        {S(u"emoji 😀 stays"), S(u"emoji 😀 stays")},
        {QString(QChar(0xD800)) + QStringLiteral("x"), QStringLiteral("_xD800_x")},
        {QString(QChar(0xFFFF)), QStringLiteral("_xFFFF_")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kfgXmlExcelEscape(c.text), c.escaped) << c.escaped.toStdString();
        EXPECT_EQ(kfgXmlExcelUnescape(c.escaped), c.text) << c.escaped.toStdString();
    }
    // Unlike the Excel escape, this loses the characters: U+0001, U+000B, U+FFFE and the unpaired
    // surrogate go, the tab stays.
    EXPECT_EQ(kfgXmlDropInvalid(QStringLiteral("a\x01\x0b" "b\tc") + QChar(0xFFFE) + QChar(0xDC00)), QStringLiteral("ab\tc"));
}

TEST(OfficePackage, SaveFileAppearsOnlyWhenCommitted)
{
    const QString folder = vimotest::newTempDir();
    const QString target = QDir(folder).filePath(QStringLiteral("report.xlsx"));
    ASSERT_TRUE(officetest::writeFile(target, "older"));
    {
        // The inner scope ends without a commit, so the destructor has to remove the temporary
        // file and leave the older report alone.
        kOfficeSaveFile file(target);
        ASSERT_TRUE(officetest::writeFile(file.cTempName(), "half written"));
        // Two files show that the temporary one lies in the target's own folder.
        EXPECT_EQ(officetest::filesIn(folder).size(), 2);
    }
    EXPECT_EQ(officetest::filesIn(folder), QStringList{QStringLiteral("report.xlsx")}) << "the unfinished file is gone";
    EXPECT_EQ(officetest::readFile(target), QByteArray("older"));
    {
        kOfficeSaveFile file(target);
        // A failed commit must leave the object usable, as the same one is written to and
        // committed next.
        EXPECT_THROW(file.cCommit(), kOfficeError) << "nothing was written";
        ASSERT_TRUE(officetest::writeFile(file.cTempName(), "new"));
        file.cCommit();
    }
    EXPECT_EQ(officetest::readFile(target), QByteArray("new"));
    EXPECT_EQ(officetest::filesIn(folder), QStringList{QStringLiteral("report.xlsx")});
    // A missing folder is reported by the constructor, before a caller has produced any content.
    EXPECT_THROW(kOfficeSaveFile(QDir(folder).filePath(QStringLiteral("missing/x.xlsx"))), kOfficeError);
}

TEST(OfficePackage, CopiedPartsKeepTheirPrefixes)
{
    // The prefixes ns0 and rel differ from the customary p and r, so a copier that wrote fixed
    // prefixes would fail the checks below.
    const QByteArray part = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                            R"(<ns0:presentation xmlns:ns0="http://schemas.openxmlformats.org/presentationml/2006/main" )"
                            R"(xmlns:rel="http://schemas.openxmlformats.org/officeDocument/2006/relationships" x="1">)"
                            R"(<ns0:sldSz cx="1" cy="2"/><!-- note --><ns0:t>a &amp; b</ns0:t></ns0:presentation>)";
    kOfficeXmlCopier copier(part, QStringLiteral("p.xml"));
    while (copier.cNext()) {
        // The new element is written before cCopy passes on the current token, which puts it in
        // front of sldSz. It has to be ended first, or sldSz would land inside it.
        if (copier.cReader().cIsStart(u"sldSz")) {
            copier.cStartElement(QStringLiteral("http://schemas.openxmlformats.org/presentationml/2006/main"), QStringLiteral("p"),
                                 QStringLiteral("sldIdLst"));
            copier.cAttribute(QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships"),
                              QStringLiteral("r"), QStringLiteral("id"), QStringLiteral("rId9"));
            copier.cEndElement();
        }
        copier.cCopy();
    }
    const QByteArray copy = copier.cResult();
    // The calls asked for the prefixes p and r, yet the part's own ns0 and rel must appear, since
    // the part already binds those namespaces.
    EXPECT_TRUE(copy.contains(R"(<ns0:sldIdLst rel:id="rId9"/><ns0:sldSz cx="1" cy="2"/>)")) << copy.toStdString();
    EXPECT_TRUE(copy.contains(R"(<ns0:t>a &amp; b</ns0:t>)")) << copy.toStdString();
    EXPECT_TRUE(copy.contains(R"(x="1")"));
    EXPECT_TRUE(copy.contains("<!-- note -->"));
}
