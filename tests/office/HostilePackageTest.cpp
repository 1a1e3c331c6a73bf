// Package entries named outside the package: the name rule itself, and PowerPoint templates
// holding such an entry, which the export must refuse (and so never write back under that name).
#include "support/ChildRun.h"
#include "support/OfficeTools.h"

#include "office/kClassMSPowerPoint.h"
#include "platform/office/kOfficeZipReader.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>

#include <iostream>

// A name is refused if it starts with a slash, a backslash or a letter and colon, or if one of its
// segments is exactly two dots. Backslashes separate segments too. "ppt/.." is refused although it
// climbs no higher than the package root, while "a..b/c.." passes because its dots are only part
// of longer segments, and "1:/x" because a digit names no drive.
TEST(HostilePackage, EntryNamesThatLeaveThePackage)
{
    const struct { const char* name; bool safe; } cases[] = {
        {"ppt/slides/slide1.xml", true}, {"[Content_Types].xml", true}, {"a..b/c..", true}, {".../x", true},
        {"./x.xml", true}, {"1:/x", true}, {"ppt/", true},
        {"../x", false}, {"..", false}, {"ppt/../../x", false}, {"ppt/..", false}, {"/etc/x", false}, {"/", false},
        {"C:/x", false}, {"c:x", false}, {"z:", false}, {"..\\x", false}, {"ppt\\..\\..\\x", false},
        {"\\x", false}, {"\\\\server\\share\\x", false}, {"D:\\x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kOfficeZipReader::cSafeName(QString::fromLatin1(c.name)), c.safe) << c.name;
}

// Each template differs from base.pptx by one added entry, and base itself runs last as the
// control: it must open, which shows that the added name causes the refusals.
TEST(HostilePackage, TemplateWithAnEntryOutsideIsRefusedAndNeverWrittenBack)
{
    const QString folder = vimotest::newTempDir();
    const QString base = QDir(folder).filePath(QStringLiteral("base.pptx"));
    {
        // The block ends the PowerPoint object before Python reads the file it saved.
        kClassMSPowerPoint powerPoint;
        ASSERT_TRUE(powerPoint.cPowerPoint_Start(false));
        ASSERT_TRUE(powerPoint.cPresentation_New());
        ASSERT_TRUE(powerPoint.cSlide_AddTitle(QStringLiteral("Template"), QStringLiteral("cover"), QString(), 1));
        ASSERT_TRUE(powerPoint.cPresentation_SaveAsClose(base));
    }
    QString problem;
    // The script prints an empty list so that success gives a document that is not null; a null
    // one means the script failed.
    ASSERT_FALSE(officetest::python(QStringLiteral(R"(
import json, os, sys, zipfile
base, d = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(base) as z:
    parts = {n: z.read(n) for n in z.namelist()}
for name, entry in [('dotdot', '../evil.xml'), ('dotdot-inside', 'ppt/../../evil.xml'), ('root', '/tmp/evil.xml'),
                    ('drive', 'E:/evil.xml'), ('backslash', 'ppt\\..\\..\\evil.xml'), ('drive-backslash', 'C:\\evil.xml')]:
    with zipfile.ZipFile(os.path.join(d, name + '.pptx'), 'w', zipfile.ZIP_DEFLATED) as z:
        for n, b in parts.items(): z.writestr(n, b)
        z.writestr(zipfile.ZipInfo(entry), b'<evil/>')
print(json.dumps([]))
)"),
                                    {base, folder}, &problem)
                     .isNull())
        << problem.toStdString();
    const char* names[] = {"dotdot", "dotdot-inside", "root", "drive", "backslash", "drive-backslash", "base"};
    for (const char* name : names) {
        const QString file = QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".pptx"));
        const QString saved = QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral("-out.pptx"));
        // The export's template step: a refused template gives a new presentation instead.
        const vimotest::ChildRun run = vimotest::runInChild([&] {
            officetest::MessageRecorder messages;
            kClassMSPowerPoint powerPoint;
            powerPoint.cPowerPoint_Start(false);
            const bool opened = powerPoint.cPresentation_OpenTemplate(file);
            if (!opened)
                powerPoint.cPresentation_New();
            powerPoint.cSlide_AddTitle(QStringLiteral("Export"), QStringLiteral("cover"), QString(), 1);
            const bool written = powerPoint.cPresentation_SaveAsClose(saved);
            // The flags print as 0 or 1, so "0 1 0" reads: template refused, presentation written,
            // no message shown.
            return QStringLiteral("%1 %2 %3").arg(opened).arg(written).arg(messages.Texts.size());
        });
        // Checked first, since the text and the memory figures mean something only for a child
        // that ended normally.
        ASSERT_TRUE(run.Finished) << name;
        std::cout << "[ memory ] " << name << ".pptx: peak " << run.PeakKb / 1024 << " MB, grew " << run.GrowthKb() / 1024
                  << " MB, " << run.Seconds << " s\n";
        const bool refused = QString::fromLatin1(name) != u"base";
        // Opened, written, messages shown (the export dialog warns of a refused template itself).
        EXPECT_EQ(run.Text, refused ? QStringLiteral("0 1 0") : QStringLiteral("1 1 0")) << name;
        // The figure is in kilobytes, so the bound is 100 MB.
        EXPECT_LT(run.GrowthKb(), 100 * 1024) << name;
        const QJsonDocument entries = officetest::python(QStringLiteral(R"(
import json, sys, zipfile
print(json.dumps(zipfile.ZipFile(sys.argv[1]).namelist()))
)"),
                                                         {saved}, &problem);
        ASSERT_TRUE(entries.isArray()) << problem.toStdString();
        // The search is for "evil" anywhere in a name, so the entry would be noticed even if it
        // had been written back under a changed path.
        for (const auto& entry : entries.array())
            EXPECT_FALSE(entry.toString().contains(QStringLiteral("evil"))) << name << ": " << entry.toString().toStdString();
    }
}
