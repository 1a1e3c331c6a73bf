// Link targets as the Welbo link lists and the Morvaine link paragraphs write them: filtered
// like texts (a control character would make the relationships part unreadable), and only web
// and mail addresses become links. Read back by Python's zipfile and xml and by xmllint.
#include "support/WordTools.h"

#include "support/OfficeTools.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

using wordtest::startedWord;

TEST(WordLinkTargets, OnlyWebAndMailAddressesBecomeLinksWithTargetsFileCanHold)
{
    auto word = startedWord(-1);
    ASSERT_TRUE(word);
    ASSERT_TRUE(word->cPageSetup_A4());
    const QChar line(11);
    const struct { QString address; QString target; } lines[] = {
        // A control character inside, another at the end: dropped from target and text alike.
        {QStringLiteral("https://exa") + QChar(1) + QStringLiteral("mple.org/a?b=1&c=<2>") + QChar(0x1F),
         QStringLiteral("https://example.org/a?b=1&c=<2>")},
        {QStringLiteral("docs/manual.pdf"), QString()},
        {QStringLiteral("../../etc/passwd"), QString()},
        {QStringLiteral("www.example.org"), QString()},
        {QStringLiteral("javascript:alert(1)"), QString()},
        {QStringLiteral("mailto:ana@example.org"), QStringLiteral("mailto:ana@example.org")},
        {QStringLiteral("HTTP://EXAMPLE.ORG/Up"), QStringLiteral("HTTP://EXAMPLE.ORG/Up")},
        {QStringLiteral("\\\\server\\share\\x.doc"), QString()},
        {QStringLiteral("file:///home/ana/x.doc"), QString()},
    };
    QStringList list;
    for (const auto& l : lines)
        list << l.address;
    // A Welbo table's third column holds a link list, one line per paragraph.
    ASSERT_TRUE(word->cTable_Welbo({QStringLiteral("30"), QStringLiteral("30"), QStringLiteral("40")},
                                   {QStringLiteral("Left"), QStringLiteral("Left"), QStringLiteral("Left")}, {},
                                   {QStringLiteral("Left"), QStringLiteral("Left"), QStringLiteral("Left")},
                                   {QStringLiteral("a"), QStringLiteral("b"), list.join(line)}, true));
    const QString morvaine = QStringLiteral("https://example.org/m") + QChar(2) + QStringLiteral("n");
    ASSERT_TRUE(word->cHyperlinkParagraph_Morvaine(morvaine, QStringLiteral("Arial"), 11, 0, false, false, 0.5f, 6, 6, 3));
    ASSERT_TRUE(word->cHyperlinkParagraph_Morvaine(QStringLiteral("www.example.org/plain"), QStringLiteral("Arial"), 11, 0,
                                                   false, false, 0.5f, 6, 6, 3));
    const QString file = QDir(vimotest::newTempDir()).filePath(QStringLiteral("links.docx"));
    ASSERT_TRUE(word->cDocument_SaveAsClose(file));

    EXPECT_EQ(officetest::xmllintParts(file), QString());
    // Every relationship of the document, and every hyperlink with its text, as Python reads them.
    QString problem;
    const QJsonDocument read = officetest::python(QStringLiteral(R"(
import json, sys, zipfile
import xml.etree.ElementTree as ET
W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'
R = '{http://schemas.openxmlformats.org/officeDocument/2006/relationships}'
z = zipfile.ZipFile(sys.argv[1])
rels = {r.get('Id'): r for r in ET.fromstring(z.read('word/_rels/document.xml.rels'))}
body = ET.fromstring(z.read('word/document.xml'))
links = [{'text': ''.join(t.text or '' for t in h.iter(W + 't')), 'target': rels[h.get(R + 'id')].get('Target'),
          'mode': rels[h.get(R + 'id')].get('TargetMode')} for h in body.iter(W + 'hyperlink')]
texts = [''.join(t.text or '' for t in p.iter(W + 't')) for p in body.iter(W + 'p')]
hyper = [r.get('Target') for r in rels.values() if r.get('Type').endswith('/hyperlink')]
print(json.dumps({'links': links, 'texts': texts, 'hyperlinkRels': hyper}))
)"),
                                                  {file}, &problem);
    ASSERT_TRUE(read.isObject()) << problem.toStdString();
    QStringList targets;
    for (const auto& link : read[QStringLiteral("links")].toArray()) {
        targets << link[QStringLiteral("target")].toString();
        EXPECT_EQ(link[QStringLiteral("mode")].toString(), QStringLiteral("External"));
        EXPECT_EQ(link[QStringLiteral("text")].toString(), link[QStringLiteral("target")].toString());
    }
    QStringList expected;
    for (const auto& l : lines)
        if (!l.target.isEmpty())
            expected << l.target;
    // The list's web and mail addresses, then Morvaine's link.
    EXPECT_EQ(targets, expected + QStringList{QStringLiteral("https://example.org/mn")});
    QStringList relationTargets;
    for (const auto& target : read[QStringLiteral("hyperlinkRels")].toArray())
        relationTargets << target.toString();
    relationTargets.sort();
    QStringList sorted = targets;
    sorted.sort();
    EXPECT_EQ(relationTargets, sorted) << "no relationship beyond the links";
    // The other addresses stand in the document as plain text.
    const QStringList texts = [&] {
        QStringList all;
        for (const auto& text : read[QStringLiteral("texts")].toArray())
            all << text.toString();
        return all;
    }();
    for (const auto& l : lines) {
        if (l.target.isEmpty()) {
            EXPECT_TRUE(texts.contains(l.address)) << l.address.toStdString();
        }
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("www.example.org/plain")));
}
