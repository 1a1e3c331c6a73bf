// The XPDL reader's tag scanner, section reading and text decoders.
#include "imports/kClassXPDLImport.h"

#include "support/TestText.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using vimotest::S;

namespace {

// A reader over a file holding the given text, written as UTF-8 with its mark.
struct ScannerFile
{
    // Members are destroyed in reverse order, so the reader goes first and the directory with its
    // file is removed after it. Keep this order, or the file would be deleted under a live reader.
    QTemporaryDir dir;
    std::unique_ptr<kClassXPDLImport> reader = std::make_unique<kClassXPDLImport>();

    explicit ScannerFile(const QByteArray& pText)
    {
        const QString name = dir.filePath(QStringLiteral("f.xpdl"));
        QFile file(name);
        // A fatal ASSERT cannot be used in a constructor, so a failure here is recorded and the
        // test goes on with a reader that has no usable file.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xEF\xBB\xBF" + pText);
        // Closing flushes the buffered bytes to disk. The reader opens the same path next and
        // would otherwise see a short or empty file.
        file.close();
        EXPECT_TRUE(reader->cOpenRead(name));
    }
};

}  // namespace

TEST(XpdlScanner, SearchesIgnoreCaseAndKeepTheOriginalText)
{
    // Both cuts exclude the match itself and keep the case of the text. An empty or absent search
    // text gives false and two empty strings. An empty "before" alone does not mean a miss:
    // "<pool" matches at position 0, so nothing precedes it.
    const struct { const char16_t* text; const char16_t* sub; bool contains; const char16_t* after; const char16_t* before; } cases[] = {
        {u"<Pool Id=\"a\">", u"id=", true, u"\"a\">", u"<Pool "},
        {u"<Pool Id=\"a\">", u"<pool", true, u" Id=\"a\">", u""},
        {u"abc", u"", false, u"", u""},
        {u"abc", u"x", false, u"", u""},
        // "ß" upper-cases to itself by simple mapping, so the positions after it hold.
        {u"Straße Name=\"b\"", u"name=", true, u"\"b\"", u"Straße "},
        {u"ação NAME=x", u"ÇÃO", true, u" NAME=x", u"a"},
    };
    // The checks are non-fatal, so one failing row does not hide the rest, and the streamed input
    // tells which row it was.
    for (const auto& c : cases) {
        const QString text = S(c.text);
        const QString sub = S(c.sub);
        EXPECT_EQ(kClassXPDLImport::FText_Contains(text, sub), c.contains) << text.toStdString();
        EXPECT_EQ(kClassXPDLImport::FText_After(text, sub), S(c.after)) << text.toStdString();
        EXPECT_EQ(kClassXPDLImport::FText_Before(text, sub), S(c.before)) << text.toStdString();
    }
}

TEST(XpdlScanner, CountTagCountsPrefixesWithoutOverlap)
{
    // The tag is a bare prefix, so the enclosing "<Lanes>" counts along with the two lanes, giving
    // 3. The closing tag does not match because of its slash.
    EXPECT_EQ(kClassXPDLImport::FText_CountTag(QStringLiteral("<Lanes><Lane Id=\"1\"/><lane Id=\"2\"/></Lanes>"),
                                               QStringLiteral("<Lane")), 3);
    // The search resumes behind each match, so the hits are at 0 and 2. Overlapping hits would
    // make 3.
    EXPECT_EQ(kClassXPDLImport::FText_CountTag(QStringLiteral("aaaa"), QStringLiteral("aa")), 2);
    // An empty tag would match everywhere without advancing, so it counts as 0.
    EXPECT_EQ(kClassXPDLImport::FText_CountTag(QStringLiteral("abc"), QString()), 0);
    // The count is capped: 10005 occurrences are reported as 10000.
    EXPECT_EQ(kClassXPDLImport::FText_CountTag(QStringLiteral("x").repeated(10005), QStringLiteral("x")), 10000);
}

TEST(XpdlScanner, IntegerPartCutsDecimals)
{
    // The text is cut at the first dot or comma, whichever comes first, so "1.234,5" becomes "1"
    // and a grouping dot acts as a decimal one. With no digits before the separator, or no number
    // at all, the result is false and the text stays as it was.
    const struct { const char16_t* in; bool ok; const char16_t* out; } cases[] = {
        {u"12.7", true, u"12"}, {u"-3,5", true, u"-3"}, {u"40", true, u"40"},
        {u".5", false, u".5"}, {u"word", false, u"word"}, {u"", false, u""},
        {u"1.234,5", true, u"1"},
    };
    for (const auto& c : cases) {
        // The function edits its argument in place, so each row works on its own copy and the
        // messages build the input afresh.
        QString text = S(c.in);
        EXPECT_EQ(kClassXPDLImport::FText_IntegerPart(text), c.ok) << S(c.in).toStdString();
        EXPECT_EQ(text, S(c.out)) << S(c.in).toStdString();
    }
}

TEST(XpdlScanner, CollapseBlanksTouchesOnlyBlanks)
{
    // Runs of five and three spaces shrink to one each. The tabs and the CR LF stay, and so do the
    // single spaces beside them.
    QString text = QStringLiteral("a     b \t\t c\r\n   d");
    EXPECT_TRUE(kClassXPDLImport::FText_CollapseBlanks(text));
    EXPECT_EQ(text, QStringLiteral("a b \t\t c\r\n d"));
}

TEST(XpdlScanner, TruthValues)
{
    // Surrounding spaces and tabs are ignored around the word, but " 1" with a leading space is
    // false. Anything not recognised, such as "yes" or an empty text, is false rather than an
    // error.
    const struct { const char16_t* in; bool value; } cases[] = {
        {u"1", true}, {u"true", true}, {u"TRUE", true}, {u"  True \t", true},
        {u"0", false}, {u"false", false}, {u"yes", false}, {u" 1", false}, {u"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kClassXPDLImport::FText_IsTrue(S(c.in)), c.value) << S(c.in).toStdString();
}

TEST(XpdlScanner, ElementCutConsumesTheSectionElementByElement)
{
    QString section = QStringLiteral("  <Lane Id=\"1\" Name=\"A\">x</Lane> <LANE Id=\"2\">y</lane>  ");
    QString element;
    ASSERT_TRUE(kClassXPDLImport::FElement_Cut(section, QStringLiteral("<Lane"), QStringLiteral("</Lane>"), element));
    // The start tag is passed without its ">", so the element begins with the attributes and still
    // holds the ">" that parts them from the content. The end tag is dropped.
    EXPECT_EQ(element, QStringLiteral(" Id=\"1\" Name=\"A\">x"));
    // The first call has shortened the section, so the same call now yields the second element.
    // Its tags are in another case and match all the same.
    ASSERT_TRUE(kClassXPDLImport::FElement_Cut(section, QStringLiteral("<Lane"), QStringLiteral("</Lane>"), element));
    EXPECT_EQ(element, QStringLiteral(" Id=\"2\">y"));
    // Only blanks are left. The output is cleared on failure, so the text of the previous element
    // cannot be taken for a new one.
    EXPECT_FALSE(kClassXPDLImport::FElement_Cut(section, QStringLiteral("<Lane"), QStringLiteral("</Lane>"), element));
    EXPECT_TRUE(element.isEmpty());
}

TEST(XpdlScanner, ElementCutOfAnEmptyElementEndsAtItsOwnSlash)
{
    // A plain search for "</Lane>" would run from the first element into the second and merge
    // them. The rows also cover a blank before the slash, which stays in the element, and single
    // quotes.
    QString section = QStringLiteral("<Lane Id=\"1\" Name=\"a/>b\"/><Lane Id=\"2\">y</Lane><Lane Id='3' />");
    QString element;
    ASSERT_TRUE(kClassXPDLImport::FElement_Cut(section, QStringLiteral("<Lane"), QStringLiteral("</Lane>"), element));
    EXPECT_EQ(element, QStringLiteral(" Id=\"1\" Name=\"a/>b\"")) << "a quoted \"/>\" is no end";
    ASSERT_TRUE(kClassXPDLImport::FElement_Cut(section, QStringLiteral("<Lane"), QStringLiteral("</Lane>"), element));
    EXPECT_EQ(element, QStringLiteral(" Id=\"2\">y"));
    ASSERT_TRUE(kClassXPDLImport::FElement_Cut(section, QStringLiteral("<Lane"), QStringLiteral("</Lane>"), element));
    EXPECT_EQ(element, QStringLiteral(" Id='3' "));
    EXPECT_EQ(section, QString());

    // No close tag anywhere is needed for it; a tag given with its ">" has no empty form.
    QString lone = QStringLiteral("<Lane/>");
    // Success with an empty element is possible, so callers must go by the return value and not by
    // whether the element has text.
    ASSERT_TRUE(kClassXPDLImport::FElement_Cut(lone, QStringLiteral("<Lane"), QStringLiteral("</Lane>"), element));
    EXPECT_EQ(element, QString());
    QString whole = QStringLiteral("<Implementation>x</Implementation>");
    ASSERT_TRUE(kClassXPDLImport::FElement_Cut(whole, QStringLiteral("<Implementation>"), QStringLiteral("</Implementation>"), element));
    EXPECT_EQ(element, QStringLiteral("x"));
    QString open = QStringLiteral("<Lane Id=\"1\">never closed");
    // An element without an end fails and leaves the section whole, while the output is still
    // cleared.
    EXPECT_FALSE(kClassXPDLImport::FElement_Cut(open, QStringLiteral("<Lane"), QStringLiteral("</Lane>"), element));
    EXPECT_TRUE(element.isEmpty());
    EXPECT_EQ(open, QStringLiteral("<Lane Id=\"1\">never closed"));
}

TEST(XpdlScanner, ElementCutWithAOneCharacterTagChangesNothing)
{
    const QString original = QStringLiteral("<a>x</a>");
    QString section = original;
    QString element = QStringLiteral("old");
    // Both "<" and "</a>" occur in the text, so it is the length of the start tag that makes the
    // call fail.
    EXPECT_FALSE(kClassXPDLImport::FElement_Cut(section, QStringLiteral("<"), QStringLiteral("</a>"), element));
    EXPECT_TRUE(element.isEmpty());
    EXPECT_EQ(section, original);
}

TEST(XpdlScanner, BlockRemoveDropsTheFirstBlock)
{
    QString result;
    EXPECT_TRUE(kClassXPDLImport::FBlock_Remove(QStringLiteral(" Id=\"p\" <Lanes><Lane Name=\"x\"/></Lanes> Name=\"P\" "),
                                                QStringLiteral("<Lanes>"), QStringLiteral("</Lanes>"), result));
    // The parts on both sides of the block are trimmed before they are joined, so no blank remains
    // between the two attributes.
    EXPECT_EQ(result, QStringLiteral("Id=\"p\"Name=\"P\""));
    const QString untouched = QStringLiteral("  Id=\"p\"  ");
    // A missing block also returns true, and the text then comes back untrimmed. True therefore
    // does not tell that something was removed.
    EXPECT_TRUE(kClassXPDLImport::FBlock_Remove(untouched, QStringLiteral("<Lanes>"), QStringLiteral("</Lanes>"), result));
    EXPECT_EQ(result, untouched);
}

TEST(XpdlScanner, SectionsAreReadOneAfterTheOther)
{
    ScannerFile file("<Package>\r\n<pools>\r\n    <Pool Id=\"1\"/>\r\n    <Pool Id=\"2\"/>\r\n</Pools>\r\n"
                     "<Pools>\r\n<Pool Id=\"3\"/>\r\n</Pools>\r\n</Package>\r\n");
    QString section;
    ASSERT_TRUE(file.reader->FSection_Read(QStringLiteral("<Pools>"), QStringLiteral("</Pools>"), section));
    // Line breaks are kept as CR LF, but each run of four spaces is collapsed to one. The tags are
    // left out, and "<pools>" is found despite its case.
    EXPECT_EQ(section, QStringLiteral("\r\n <Pool Id=\"1\"/>\r\n <Pool Id=\"2\"/>\r\n"));
    ASSERT_TRUE(file.reader->FSection_Read(QStringLiteral("<Pools>"), QStringLiteral("</Pools>"), section));
    EXPECT_EQ(section, QStringLiteral("\r\n<Pool Id=\"3\"/>\r\n"));
    section = QStringLiteral("kept");
    // When no further start tag turns up, the output keeps its old value.
    EXPECT_FALSE(file.reader->FSection_Read(QStringLiteral("<Pools>"), QStringLiteral("</Pools>"), section));
    EXPECT_EQ(section, QStringLiteral("kept"));
    // The failed search has used up the file, so only a rewind makes the first section readable
    // again.
    ASSERT_TRUE(file.reader->cRewind());
    EXPECT_TRUE(file.reader->FSection_Read(QStringLiteral("<Pools>"), QStringLiteral("</Pools>"), section));
}

// Line breaks carry no meaning: a section ends at its own end tag wherever it stands, the next
// one is looked for right behind it, and a self-closing tag is no start of a section.
TEST(XpdlScanner, SectionsEndAtTheirEndTagWhereverItStands)
{
    const struct {
        const char* what;
        const char* tag;
        QByteArray text;
        // Expected sections in file order. An empty string stands for a section that was found but
        // has no content, which differs from no section.
        QStringList sections;
    } cases[] = {
        {"end on the start line", "Pools", "<Pools><Pool Id=\"1\"/></Pools>\r\n<Lanes/>\r\n</Pools>\r\n",
         {QStringLiteral("<Pool Id=\"1\"/>")}},
        {"side by side on one line", "Lanes", "<Package><Lanes><Lane Id=\"a\"/></Lanes><Lanes> <Lane Id=\"b\"/>  </Lanes></Package>",
         {QStringLiteral("<Lane Id=\"a\"/>"), QStringLiteral(" <Lane Id=\"b\"/> ")}},
        {"the next one on the end line", "Lanes", "<Lanes>\r\n  <Lane Id=\"a\"/>\r\n</Lanes><Lanes><Lane Id=\"b\"/></Lanes>\r\n",
         {QStringLiteral("\r\n <Lane Id=\"a\"/>\r\n"), QStringLiteral("<Lane Id=\"b\"/>")}},
        {"self-closing, then a whole one", "Lanes",
         "<Pool Id=\"p\"><Lanes/></Pool>\r\n<Pool Id=\"q\"><Lanes>\r\n<Lane Id=\"c\"/>\r\n</Lanes></Pool>",
         {QStringLiteral("\r\n<Lane Id=\"c\"/>\r\n")}},
        {"empty on one line", "Lanes", "<Lanes></Lanes><Lanes>x</Lanes>", {QString(), QStringLiteral("x")}},
    };
    for (const auto& c : cases) {
        ScannerFile file(c.text);
        const QString tag = QLatin1String(c.tag);
        QStringList sections;
        QString section;
        // No row expects more than two sections, so the limit of five only stops a reader that
        // never advances. The resulting list would then differ and fail the comparison.
        while (sections.size() < 5
               && file.reader->FSection_Read(u'<' + tag + u'>', QStringLiteral("</") + tag + u'>', section))
            sections << section;
        EXPECT_EQ(sections, c.sections) << c.what;
    }
    {
        // A section that is never closed gives nothing, whatever stands on its line.
        ScannerFile file("<Pools><Pool Id=\"1\"/>\r\n<Lanes/>\r\n");
        // Here the start tag is found and the end is missing, so the output is cleared. With no
        // start tag at all it would be left alone.
        QString section = QStringLiteral("old");
        EXPECT_FALSE(file.reader->FSection_Read(QStringLiteral("<Pools>"), QStringLiteral("</Pools>"), section));
        EXPECT_TRUE(section.isEmpty());
    }
    {
        // A rewind starts from the first line again, not from where the last section ended.
        ScannerFile file("<Lanes>a</Lanes><Lanes>b</Lanes>");
        QString section;
        ASSERT_TRUE(file.reader->FSection_Read(QStringLiteral("<Lanes>"), QStringLiteral("</Lanes>"), section));
        // Both sections share one line, so the rewind must also discard the unread rest of that
        // line. Otherwise the next read would give "b".
        ASSERT_TRUE(file.reader->FFile_Rewind());
        ASSERT_TRUE(file.reader->FSection_Read(QStringLiteral("<Lanes>"), QStringLiteral("</Lanes>"), section));
        EXPECT_EQ(section, QStringLiteral("a"));
    }
}

TEST(XpdlScanner, SectionStartTagWithAttributesIsNotFound)
{
    ScannerFile file("<Pools Count=\"1\">\r\n<Pool/>\r\n</Pools>\r\n");
    QString section;
    // The start tag is matched with its ">", so "<Pools Count" does not qualify.
    EXPECT_FALSE(file.reader->FSection_Read(QStringLiteral("<Pools>"), QStringLiteral("</Pools>"), section));
    QString tooShort = QStringLiteral("old");
    // Blanks aside, this start tag is a single character. It is refused and the output cleared.
    EXPECT_FALSE(file.reader->FSection_Read(QStringLiteral(" < "), QStringLiteral("</Pools>"), tooShort));
    EXPECT_TRUE(tooShort.isEmpty());
}

// A section far down a large file is still found.
TEST(XpdlScanner, SectionAfterManyLinesIsFound)
{
    QByteArray text;
    // The loop adds 95000 times 3 bytes, 285000 in all, so the reserved 300000 also hold the short
    // tail without reallocating.
    text.reserve(100000 * 3);
    for (int i = 0; i < 95000; ++i)
        text += "x\r\n";
    text += "<Lanes>\r\n<Lane Id=\"z\"/>\r\n</Lanes>\r\n";
    ScannerFile file(text);
    QString section;
    ASSERT_TRUE(file.reader->FSection_Read(QStringLiteral("<Lanes>"), QStringLiteral("</Lanes>"), section));
    EXPECT_EQ(section, QStringLiteral("\r\n<Lane Id=\"z\"/>\r\n"));
}

TEST(XpdlScanner, ReadLineWithoutAnOpenFileGivesNothing)
{
    auto reader = std::make_unique<kClassXPDLImport>();
    QString line = QStringLiteral("old");
    // Without an open file the read reports failure and empties the line, so a stale line is not
    // processed twice.
    EXPECT_FALSE(reader->FFile_ReadLine(line));
    EXPECT_TRUE(line.isEmpty());
    EXPECT_EQ(reader->QuantPools + reader->QuantLanes + reader->QuantNodes + reader->QuantConnections, 0);
}

TEST(XpdlScanner, LineBreakEntities)
{
    // A CR and LF pair gives one break, even with a blank between its decimal forms. "&#xD;&#xa;"
    // in mixed case is not taken as a pair, so each half gives its own CR LF. A text that is
    // exactly "0" means empty, while "00" is kept.
    const struct { const char16_t* in; const char16_t* out; } cases[] = {
        {u"a&#xD;&#xA;b", u"a\r\nb"},
        {u"a&#xD;&#xa;b", u"a\r\n\r\nb"},
        {u"a&#13; &#10;b", u"a\r\nb"},
        {u"a&#13;&#10;b&#xd; &#xa;c", u"a\r\nb\r\nc"},
        {u"a&#10;b", u"a\r\nb"},
        {u"0", u""},
        {u"", u""},
        {u"00", u"00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kClassXPDLImport::FDecode_LineBreaks(S(c.in)), S(c.out)) << S(c.in).toStdString();
}

TEST(XpdlScanner, HtmlEntitiesOfAccentedLetters)
{
    // Only entities whose ampersand is itself escaped are decoded here, so "&eacute;" passes
    // through unchanged. The letter's case is significant, as "Eacute" and "egrave" show, and a
    // non-breaking space becomes a line break.
    const struct { const char16_t* in; const char16_t* out; } cases[] = {
        {u"a&amp;ccedil;&amp;atilde;o", u"ação"},
        {u"x&amp;nbsp;y", u"x\r\ny"},
        {u"&amp;Eacute;&amp;egrave;&amp;ocirc;&amp;Uuml;", u"ÉèôÜ"},
        {u"Stra&amp;&szlige", u"Straße"},
        {u"&amp;szlig;", u"&amp;szlig;"},
        {u"&eacute;", u"&eacute;"},
        {u"0", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kClassXPDLImport::FDecode_HtmlEntities(S(c.in)), S(c.out)) << S(c.in).toStdString();
}

TEST(XpdlScanner, XmlEntitiesInNames)
{
    // Quotes and apostrophes become blanks, and the ends are trimmed. Each text is decoded once:
    // "&amp;lt;" gives "&lt;" and not "<", so the outcome of "&amp;" must not be scanned again.
    // Code points above 16 bits work, 0x1F600 being 128512. References to zero, a surrogate, a
    // value past 0x10FFFF, or with no digits, a sign or an overflowing number stay as written.
    const struct { const char16_t* in; const char16_t* out; } cases[] = {
        {u"  Tom &amp; Jerry  ", u"Tom & Jerry"},
        {u"a&amp;quot;b", u"a b"},
        {u"say &quot;hi&quot; &apos;x", u"say  hi   x"},
        {u"a&#xA;b&#10;c", u"a\r\nb\r\nc"},
        {u"a &lt; b &gt; c", u"a < b > c"},
        {u"&amp;lt;tag&amp;gt;", u"&lt;tag&gt;"},
        {u"   ", u""},
        // Numeric references of other tools' files; a line break's gives CR LF, a CR LF pair one.
        {u"Decisi&#243;n", u"Decisión"},
        {u"Aprobaci&#xF3;n y revisi&#xf3;n", u"Aprobación y revisión"},
        {u"&#X1F600; &#128512;", u"😀 😀"},
        {u"a&#x0D;&#x0A;b&#x0d;c&#x0a;d", u"a\r\nb\r\nc\r\nd"},
        {u"a&#13;b", u"a\r\nb"},
        {u"T&#38;C", u"T&C"},
        {u"&amp;#243; stays", u"&#243; stays"},
        {u"&#0; &#xD800; &#x110000; &#; &#x; &#-5; &#12345678901;", u"&#0; &#xD800; &#x110000; &#; &#x; &#-5; &#12345678901;"},
        {u"&#60;b&#62;", u"<b>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kClassXPDLImport::FDecode_XmlEntities(S(c.in)), S(c.out)) << S(c.in).toStdString();
}
