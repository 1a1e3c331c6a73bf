// The customisation folder and the site folder: the folder setters, the counts of customised
// files with the logo option, the copy of the customised files and the flags that stop their
// generation.
#include "WebsiteFixture.h"
#include "support/TestEnv.h"
#include "util/kLogRecorder.h"
#include "web/kfgWebsiteFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using webtest::EngineWorld;
using webtest::siteFileBytes;
using webtest::writeSiteFile;

namespace {

// A customisation folder holding the given files (relative names), each with its own bytes.
QString customMade(const QStringList& pFiles)
{
    // The trailing slash matters because callers append relative names directly, as in folder +
    // "Explorer.html".
    const QString folder = vimotest::newTempDir() + QStringLiteral("/custom/");
    // Prefix, space and relative name become the content, for example "custom Index.html". A file
    // that lands under another file's name therefore fails the byte comparisons further down.
    webtest::writeSiteFiles(folder, pFiles, "custom");
    return folder;
}

// The tests rely on this list holding ten names: three pages, four sheets, two images and the
// engine script. The script has no counter of its own, which is why a full folder shows 3, 4 and
// 2.
const QStringList& customAll = webtest::CustomisableFiles;

// Reads the counters as the dialog shows them, in the order pages, sheets, images, so expected
// values are strings such as "3" and not numbers.
QStringList customCounts(const EngineWorld& pSite)
{
    return {pSite.CountHtml->text(), pSite.CountCss->text(), pSite.CountImage->text()};
}

}  // namespace

// Refusal is tested first, while the engine's folders are still empty, so a refused call that
// stored something would show up at once.
TEST(WebsiteCustom, FolderSettersDeriveTheSubFoldersAndRefuseOneCharacter)
{
    EngineWorld site;
    kLogRecorder log;
    EXPECT_FALSE(site.Engine.FSetDir_Source(QStringLiteral("x")));
    EXPECT_FALSE(site.Engine.FSetDir_Source(QString()));
    EXPECT_FALSE(site.Engine.FSetDir_Target(QStringLiteral("/")));
    // A refused path must leave both the members and the text field as they were, not only return
    // false.
    EXPECT_TRUE(site.Engine.SourceDir.isEmpty() && site.Engine.TargetDir.isEmpty());
    EXPECT_TRUE(site.Source->text().isEmpty());
    // The warning names the setter and repeats the refused text, so the value that was rejected
    // can be read from the log.
    EXPECT_TRUE(log.cContains(eLogHook::Warning, QStringLiteral("Invalid call parameter for FSetDir_Source: x")));

    // Two characters are a folder; one trailing separator or none give the same members.
    const struct { const char* given; const char* dir; const char* shown; } cases[] = {
        {"/a", "/a/", "/a/"},
        {"/srv/site", "/srv/site/", "/srv/site/"},
        {"/srv/site/", "/srv/site/", "/srv/site/"},
        {"/srv/site\\", "/srv/site/", "/srv/site/"},
        {"/srv/site//", "/srv/site//", "/srv/site//"},
        {"C:\\web", "C:\\web/", "C:/web/"},
    };
    // At most one trailing separator is replaced by "/", so "/srv/site//" keeps both slashes. A
    // backslash inside the path stays in the member but is shown as a slash: C:\web gives the
    // member C:\web/ and the field text C:/web/. That row is the only one where the two
    // expectations differ.
    for (const auto& c : cases) {
        ASSERT_TRUE(site.Engine.FSetDir_Source(QString::fromLatin1(c.given))) << c.given;
        ASSERT_TRUE(site.Engine.FSetDir_Target(QString::fromLatin1(c.given))) << c.given;
        const QString dir = QString::fromLatin1(c.dir);
        EXPECT_EQ(site.Engine.SourceDir, dir) << c.given;
        // The sub folders are built by plain appending, which works only because the setter has
        // already made sure the folder ends in a separator.
        EXPECT_EQ(site.Engine.SourceImagesDir, dir + QStringLiteral("VIMO_Images/"));
        EXPECT_EQ(site.Engine.SourceStylesDir, dir + QStringLiteral("VIMO_Styles/"));
        EXPECT_EQ(site.Engine.SourceDataDir, dir + QStringLiteral("VIMO_Data/"));
        EXPECT_EQ(site.Engine.TargetDir, dir);
        EXPECT_EQ(site.Engine.TargetDataDir, dir + QStringLiteral("VIMO_Data/"));
        EXPECT_EQ(site.Source->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(site.Target->text(), QString::fromLatin1(c.shown));
    }
}

// The logo option follows one file, "VIMO_Styles/Style_Logo.png". The icon alone raises the image
// counter to 1 but leaves the option disabled and unchecked.
TEST(WebsiteCustom, CountsFollowTheCustomisationFolderAndTheLogoOption)
{
    EngineWorld site;
    const struct { QStringList files; QStringList counts; bool logo; } cases[] = {
        {{}, {"0", "0", "0"}, false},
        {customAll, {"3", "4", "2"}, true},
        {{QStringLiteral("Index.html"), QStringLiteral("Welcome.html")}, {"2", "0", "0"}, false},
        {{QStringLiteral("VIMO_Styles/Style_Icon.png")}, {"0", "0", "1"}, false},
        {{QStringLiteral("VIMO_Styles/Style_Logo.png"), QStringLiteral("VIMO_Styles/Style_Model.css")}, {"0", "1", "1"}, true},
        // Style files beside the pages instead of in "VIMO_Styles" count for nothing.
        {{QStringLiteral("Index.html"), QStringLiteral("Style_Logo.png"), QStringLiteral("Style_Model.css")},
         {"1", "0", "0"}, false},
    };
    for (const auto& c : cases) {
        // One engine runs through all rows, so setting the folder has to recount from zero. After
        // the full folder with 3, 4, 2 the next row must fall back to 2, 0, 0 without a separate
        // check call.
        ASSERT_TRUE(site.Engine.FSetDir_Source(customMade(c.files)));
        EXPECT_EQ(customCounts(site), c.counts) << c.files.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(site.ShowLogo->isEnabled(), c.logo) << c.files.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(site.ShowLogo->isChecked(), c.logo) << c.files.join(QLatin1Char(' ')).toStdString();
    }

    // A folder that does not exist: nothing customised, the logo option off and greyed.
    ASSERT_TRUE(site.Engine.FSetDir_Source(customMade(customAll)));
    // Makes sure the option is on beforehand; otherwise finding it off after the next call would
    // prove nothing.
    ASSERT_TRUE(site.ShowLogo->isChecked());
    // A missing folder is still accepted as a path: the setter judges the text, and only the
    // counts show that nothing is there.
    ASSERT_TRUE(site.Engine.FSetDir_Source(vimotest::newTempDir() + QStringLiteral("/none")));
    EXPECT_EQ(customCounts(site), (QStringList{"0", "0", "0"}));
    EXPECT_FALSE(site.ShowLogo->isEnabled());
    EXPECT_FALSE(site.ShowLogo->isChecked());
    EXPECT_FALSE(site.Engine.FlagSource_Index || site.Engine.FlagSource_Logo);

    // Files added meanwhile count at the next check, as when the dialog is shown again.
    const QString folder = customMade({});
    // The folder is set while it holds no customised file, so the counts at this point do not know
    // the two files written next.
    ASSERT_TRUE(site.Engine.FSetDir_Source(folder));
    writeSiteFile(folder + QStringLiteral("Explorer.html"));
    writeSiteFile(folder + QStringLiteral("VIMO_Styles/Style_Logo.png"));
    // Looks at the current source folder again without setting it anew. One page and the logo give
    // 1, 0, 1, and the logo option comes back on.
    EXPECT_TRUE(site.Engine.FCustomFiles_Check());
    EXPECT_EQ(customCounts(site), (QStringList{"1", "0", "1"}));
    EXPECT_TRUE(site.ShowLogo->isChecked());
}

// The target flags are what keep a customised file from being generated over. They are read from
// the target folder, so the check has to run after the copies.
TEST(WebsiteCustom, CustomisedFilesAreCopiedOverTheSiteAndFlagged)
{
    EngineWorld site;
    const QString source = customMade(customAll);
    const QString target = vimotest::newTempDir() + QStringLiteral("/site/");
    ASSERT_TRUE(site.Engine.FSetDir_Source(source));
    ASSERT_TRUE(site.Engine.FSetDir_Target(target));
    // The sub folders must exist before the copy calls, because a copy into a missing folder
    // fails.
    for (const QString& folder : {QStringLiteral("VIMO_Styles"), QStringLiteral("VIMO_Data")})
        QDir().mkpath(target + folder);
    // An earlier page under the same name must give way to the customised one; the byte comparison
    // below would find the old text if it had been kept.
    writeSiteFile(target + QStringLiteral("Index.html"), "generated before");

    // Four calls cover the ten files by kind: three pages, four sheets, two images and the engine
    // script. Leaving one out would leave its files missing in the loop below.
    site.Engine.FCopyPages_FromSource();
    site.Engine.FCopyStyles_FromSource();
    site.Engine.FCopyImages_FromSource();
    site.Engine.FCopyEngine_FromSource();
    EXPECT_TRUE(site.Engine.FTargetFiles_Check());
    for (const QString& file : customAll)
        EXPECT_EQ(siteFileBytes(target + file), "custom " + file.toUtf8()) << file.toStdString();
    EXPECT_TRUE(site.Engine.FlagTarget_Index && site.Engine.FlagTarget_Explorer && site.Engine.FlagTarget_Welcome);
    EXPECT_TRUE(site.Engine.FlagTarget_StyleExplorer && site.Engine.FlagTarget_StyleModel
                && site.Engine.FlagTarget_StyleReport && site.Engine.FlagTarget_StyleWelcome);

    // With only a customised "Index.html", every other page and sheet is left to be generated.
    EngineWorld other;
    const QString target2 = vimotest::newTempDir() + QStringLiteral("/site2/");
    ASSERT_TRUE(other.Engine.FSetDir_Source(customMade({QStringLiteral("Index.html")})));
    ASSERT_TRUE(other.Engine.FSetDir_Target(target2));
    // Only the sheets folder is needed here, since neither the images nor the engine script are
    // copied in this half.
    QDir().mkpath(target2 + QStringLiteral("VIMO_Styles"));
    other.Engine.FCopyPages_FromSource();
    other.Engine.FCopyStyles_FromSource();
    EXPECT_TRUE(other.Engine.FTargetFiles_Check());
    EXPECT_TRUE(other.Engine.FlagTarget_Index);
    EXPECT_FALSE(other.Engine.FlagTarget_Explorer || other.Engine.FlagTarget_Welcome || other.Engine.FlagTarget_StyleModel);
}

// The answer tells whether the file is in the target afterwards, not whether bytes were moved.
// That difference shows when both folders are the same: true for the page that exists, false for
// the one that does not.
TEST(WebsiteCustom, OneCopyReportsWhetherTheFileIsInTheTarget)
{
    EngineWorld site;
    kLogRecorder log;
    const QString source = customMade({QStringLiteral("Index.html")});
    const QString target = vimotest::newTempDir() + QStringLiteral("/site/");
    QDir().mkpath(target);
    EXPECT_TRUE(site.Engine.FCopyFile_FromSource(QStringLiteral("Index.html"), source, target));
    EXPECT_FALSE(site.Engine.FCopyFile_FromSource(QStringLiteral("Welcome.html"), source, target));
    // The warning carries the full source path, so the missing file can be found from the log
    // alone.
    EXPECT_TRUE(log.cContains(eLogHook::Warning, QStringLiteral("No source file to copy: ") + source + QStringLiteral("Welcome.html")));
    // A target folder that is not there: nothing copied.
    EXPECT_FALSE(site.Engine.FCopyFile_FromSource(QStringLiteral("Index.html"), source, target + QStringLiteral("none/")));
    EXPECT_TRUE(log.cContains(eLogHook::Warning, QStringLiteral("Error on try to copy file ") + source + QStringLiteral("Index.html")));
    // Source and target one folder: nothing copied, the answer is whether the file is there.
    EXPECT_TRUE(site.Engine.FCopyFile_FromSource(QStringLiteral("Index.html"), source, source));
    EXPECT_FALSE(site.Engine.FCopyFile_FromSource(QStringLiteral("Welcome.html"), source, source));
    EXPECT_TRUE(log.cContains(eLogHook::Warning, QStringLiteral("Source is equal to Target folder")));
}

// Comparing the path texts would take these pairs for different folders, and a copy that first
// removes its target would then delete the very file it is about to read.
TEST(WebsiteCustom, OneFolderUnderTwoSpellingsCopiesNothing)
{
    const QString root = vimotest::newTempDir();
    const QString real = root + QStringLiteral("/real/");
    webtest::writeSiteFiles(real, customAll, "custom");
    // The alias has to be a real symbolic link that opens as the folder, which is what QFile::link
    // makes on Unix.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/real"), root + QStringLiteral("/alias")));
    // The rows cover a link as target, a "." segment without a trailing slash, and a link as
    // source, so both sides of the comparison have to be resolved.
    const struct { QString source; QString target; } spellings[] = {
        {real, root + QStringLiteral("/alias/")},
        {real, root + QStringLiteral("/./real")},
        {root + QStringLiteral("/alias"), real},
    };
    for (const auto& c : spellings) {
        EngineWorld site;
        kLogRecorder log;
        ASSERT_TRUE(site.Engine.FSetDir_Source(c.source));
        ASSERT_TRUE(site.Engine.FSetDir_Target(c.target));
        EXPECT_TRUE(kClassWebsite::FFolders_Equal(site.Engine.SourceDir, site.Engine.TargetDir));
        site.Engine.FCopyPages_FromSource();
        site.Engine.FCopyStyles_FromSource();
        site.Engine.FCopyImages_FromSource();
        site.Engine.FCopyEngine_FromSource();
        for (const QString& file : customAll)
            EXPECT_EQ(siteFileBytes(real + file), "custom " + file.toUtf8()) << file.toStdString();
        // The whole list of warnings is compared, so there must be one for each file, 3 + 4 + 2 +
        // 1 = 10, and no other warning in between.
        EXPECT_EQ(log.cTexts(eLogHook::Warning),
                  QStringList(10, QStringLiteral("Source is equal to Target folder")))
            << "each of the ten files is left as it is";
    }
    EXPECT_FALSE(kClassWebsite::FFolders_Equal(real, root + QStringLiteral("/other/")));
    // Neither path exists here, so the comparison cannot rest on resolving real folders alone; the
    // trailing separator still must not count as a difference.
    EXPECT_TRUE(kClassWebsite::FFolders_Equal(root + QStringLiteral("/none/"), root + QStringLiteral("/none")));
}

// Pages, sheets and the engine script this program wrote are known by their content, so a site
// published into the customisation folder offers none of them; a designer's edit of one makes it
// a customisation again, wherever it lies.
TEST(WebsiteCustom, WhatThisProgramGeneratedIsNoCustomisation)
{
    // Contents of their own: the record outlives this test.
    const QString folder = vimotest::newTempDir() + QStringLiteral("/published/");
    // The file name is part of each content too, so remembering five files does not mark the other
    // five as generated.
    webtest::writeSiteFiles(folder, customAll, "generated in " + folder.toUtf8());
    // Two pages, two sheets and the script are recorded. That leaves one page, two sheets and both
    // images as customisations, hence the counts 1, 2, 2 below.
    const QStringList generated = {QStringLiteral("Index.html"), QStringLiteral("Welcome.html"),
                                   QStringLiteral("VIMO_Styles/Style_Model.css"), QStringLiteral("VIMO_Styles/Style_Report.css"),
                                   QStringLiteral("VIMO_Data/@Explorer_Engine.js")};
    QStringList paths;
    for (const QString& file : generated)
        paths << folder + file;
    // The files have to be on disk before this call, since it is given only their paths and the
    // record goes by their content.
    ASSERT_TRUE(kfgWebGeneratedRemember(paths));

    // Another run of the program: the record is kept in the settings.
    EngineWorld site;
    kLogRecorder log;
    ASSERT_TRUE(site.Engine.FSetDir_Source(folder));
    EXPECT_EQ(customCounts(site), (QStringList{"1", "2", "2"}));
    EXPECT_FALSE(site.Engine.FlagSource_Index || site.Engine.FlagSource_Welcome || site.Engine.FlagSource_StyleModel
                 || site.Engine.FlagSource_StyleReport);
    EXPECT_TRUE(site.Engine.FlagSource_Explorer && site.Engine.FlagSource_StyleExplorer
                && site.Engine.FlagSource_StyleWelcome);

    // What the counters leave out is not copied; the rest is.
    const QString target = vimotest::newTempDir() + QStringLiteral("/site/");
    for (const QString& sub : {QStringLiteral("VIMO_Styles"), QStringLiteral("VIMO_Data")})
        QDir().mkpath(target + sub);
    ASSERT_TRUE(site.Engine.FSetDir_Target(target));
    // Leaving out generated files is no failure: five of the ten are skipped and the answer is
    // still true.
    EXPECT_TRUE(site.Engine.cCustomization_Apply());
    // The target started without any of these files, so a file found there was put there by the
    // call above.
    for (const QString& file : customAll)
        EXPECT_EQ(QFileInfo::exists(target + file), !generated.contains(file)) << file.toStdString();
    EXPECT_TRUE(log.cContains(eLogHook::Warning,
                              QStringLiteral("Generated file is no customisation: ") + folder + QStringLiteral("Index.html")));
    // The single copy applies the same rule as the whole run. The page exists in the source, yet
    // it is not taken, and the target has none.
    EXPECT_FALSE(site.Engine.FCopyFile_FromSource(QStringLiteral("Welcome.html"), folder, target));

    // Edited by a designer, the page is his; an unchanged copy elsewhere is still generated.
    writeSiteFile(folder + QStringLiteral("Index.html"), siteFileBytes(folder + QStringLiteral("Index.html")) + "<!-- mine -->");
    const QString copied = customMade({});
    // The same bytes in a folder the record has never seen. They are still recognised, which a
    // record of paths could not do.
    writeSiteFile(copied + QStringLiteral("VIMO_Styles/Style_Model.css"),
                  siteFileBytes(folder + QStringLiteral("VIMO_Styles/Style_Model.css")));
    EXPECT_TRUE(site.Engine.FCustomFiles_Check());
    // The edited "Index.html" joins "Explorer.html", so the pages rise from 1 to 2 while sheets
    // and images stay as they were.
    EXPECT_EQ(customCounts(site), (QStringList{"2", "2", "2"}));
    EXPECT_TRUE(site.Engine.FCopyFile_FromSource(QStringLiteral("Index.html"), folder, target));
    ASSERT_TRUE(site.Engine.FSetDir_Source(copied));
    EXPECT_EQ(customCounts(site), (QStringList{"0", "0", "0"}));
}

// Copies that fail are named in one box and the answer is false; copies that succeed, or none
// because both folders are one, answer true without a box.
TEST(WebsiteCustom, CustomisationsThatCannotBeCopiedAreNamedInOneBox)
{
    const QString source = customMade(customAll);
    const QString root = vimotest::newTempDir();
    // Builds a target with both sub folders in place, so that a failing copy can only come from
    // what a case adds on purpose.
    const auto site = [&root](const QString& pName) {
        const QString folder = root + u'/' + pName + u'/';
        for (const QString& sub : {QStringLiteral("VIMO_Styles"), QStringLiteral("VIMO_Data")})
            QDir().mkpath(folder + sub);
        return folder;
    };
    const QString whole = site(QStringLiteral("whole"));
    const QString blocked = site(QStringLiteral("blocked"));
    // A folder where the icon would go: the copy cannot replace it.
    QDir().mkpath(blocked + QStringLiteral("VIMO_Styles/Style_Icon.png"));
    // This folder is never created, so all ten copies into it fail.
    const QString gone = root + QStringLiteral("/gone/");
    QStringList everything;
    for (const QString& file : customAll)
        everything << gone + file;
    // Failed holds full target paths in the order the box lists them; an empty list means the call
    // must answer true and stay silent.
    const struct
    {
        QString Source, Target;
        QStringList Failed;
    } cases[] = {
        {source, whole, {}},
        {source, blocked, {blocked + QStringLiteral("VIMO_Styles/Style_Icon.png")}},
        {source, gone, everything},
        {source, source, {}},
    };
    for (const auto& c : cases) {
        EngineWorld world;
        // Collects the boxes of this case only, so a message from an earlier row cannot be
        // mistaken for one of this row.
        webtest::ShownMessages boxes;
        ASSERT_TRUE(world.Engine.FSetDir_Source(c.Source));
        ASSERT_TRUE(world.Engine.FSetDir_Target(c.Target));
        EXPECT_EQ(world.Engine.cCustomization_Apply(), c.Failed.isEmpty()) << c.Target.toStdString();
        if (c.Failed.isEmpty()) {
            EXPECT_TRUE(boxes.texts.isEmpty()) << c.Target.toStdString();
            continue;
        }
        // The box names at most ten files and then gives the full number. For the blocked icon
        // that is one path followed by "Files not written: 1"; for the missing folder all ten
        // paths fit.
        QString text = QStringLiteral("Some files of the website could not be written:");
        for (qsizetype i = 0; i < c.Failed.size() && i < 10; ++i)
            text += QStringLiteral("\r\n") + c.Failed[i];
        text += QStringLiteral("\r\n\r\nFiles not written: ") + QString::number(c.Failed.size());
        // Has to stop the test when no box came, because the next line reads the first entry.
        ASSERT_EQ(boxes.texts.size(), 1) << c.Target.toStdString();
        // Only the end is compared, which leaves room for a heading in front of the text.
        EXPECT_TRUE(boxes.texts[0].endsWith(text)) << boxes.texts[0].toStdString();
    }
    // One failed copy must not end the run: the page still arrives although the icon was blocked.
    EXPECT_EQ(siteFileBytes(blocked + QStringLiteral("Index.html")), "custom Index.html") << "the others went in";
}
