// "@Model_Display.js" as a file: the same bytes at every publication, the mark of UTF-8 only,
// CR LF line ends with an empty last line, and a script node reads without a syntax error.
#include "WebFixture.h"
#include "WebsitePagesFixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

using pagestest::PagesWorld;

TEST(WebsiteDisplayScript, EveryPublicationWritesTheSameBytes)
{
    PagesWorld w;
    ASSERT_TRUE(w.problem().isEmpty()) << w.problem().toStdString();
    const QString project = w.World.project(QStringLiteral("P"));
    const QString path = w.Target + QStringLiteral("VIMO_Data/@Model_Display.js");

    QByteArray first;
    for (const bool ansi : {false, false, true}) {
        ASSERT_TRUE(w.prepare(1, project, QString(), QString(), true, true, true, ansi));
        w.engine().FWrite_ModelDisplayScript();
        const QByteArray bytes = webtest::readBytes(path);
        ASSERT_FALSE(bytes.isEmpty());
        const QByteArray mark("\xEF\xBB\xBF");
        EXPECT_EQ(bytes.startsWith(mark), !ansi);
        const QByteArray body = ansi ? bytes : bytes.mid(3);
        if (first.isEmpty())
            first = bytes;
        else if (!ansi)
            EXPECT_EQ(bytes, first) << "a second publication";
        else
            EXPECT_EQ(body, first.mid(3)) << "the ANSI script is the UTF-8 one without the mark";
        // ASCII only, every line ended by CR LF, the last followed by an empty line.
        for (const char c : body)
            ASSERT_TRUE(static_cast<unsigned char>(c) < 0x80);
        EXPECT_TRUE(body.endsWith("\r\n\r\n"));
        EXPECT_FALSE(body.endsWith("\r\n\r\n\r\n"));
        EXPECT_EQ(body.count("\n"), body.count("\r\n"));
        EXPECT_EQ(body.count("\r"), body.count("\r\n"));
    }
    EXPECT_TRUE(w.engine().FailedFiles.isEmpty());

    QProcess node;
    node.start(QStringLiteral("node"), {QStringLiteral("--check"), path});
    ASSERT_TRUE(node.waitForFinished(60000));
    EXPECT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
}

TEST(WebsiteDisplayScript, AFolderInPlaceOfTheScriptIsListed)
{
    PagesWorld w;
    ASSERT_TRUE(w.problem().isEmpty()) << w.problem().toStdString();
    ASSERT_TRUE(w.prepare(1, w.World.project(QStringLiteral("P")), QString(), QString()));
    const QString path = w.dataDir() + QStringLiteral("@Model_Display.js");
    ASSERT_TRUE(QDir().mkpath(path));
    w.engine().FWrite_ModelDisplayScript();
    EXPECT_EQ(w.engine().FailedFiles, QStringList{path});
}
