// The import's calling order over drawings written by make_fixtures.py from the format's
// published description: shapes, kinds, rectangles, colours, connector ends and docks, the page
// listing; and every kind of bad input.
#include "support/OfficeTools.h"
#include "VisioWorld.h"

#include "office/kClassMSVisio.h"
#include "platform/office/kVsdxDocument.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

QString fixture(const char* pName)
{
    return QDir(visiotest::fixtures()).filePath(QString::fromLatin1(pName));
}

// Attach, open the file as the dialog does, active drawing and page, read.
bool readPage(kClassMSVisio& pVisio, const QString& pFile, int pChosen = 0, bool pWithContainers = false)
{
    // The chosen page is stored before the first call so that it is in place whichever step reads
    // it. The && chain fixes the order and stops at the first step that returns false, so a false
    // result does not tell which step failed.
    pVisio.ChosenPage = pChosen;
    return pVisio.cVisio_Attach() && pVisio.cDrawing_Open(pFile) && pVisio.cDrawing_Active() && pVisio.cPage_Active()
           && pVisio.cPage_ReadShapes(pWithContainers);
}

}  // namespace

TEST(VisioImport, ShapesKindsRectanglesAndColoursOfTheActivePage)
{
    officetest::MessageRecorder messages;
    kClassMSVisio visio;
    ASSERT_TRUE(readPage(visio, fixture("import.vsdx")));
    EXPECT_EQ(visio.vPage.Object->Name, QStringLiteral("Process"));   // the window's page
    // The rows stand in reading order, and each rectangle is left, top, right, bottom: shape 1
    // spans x 144 to 240 and y 216 to 264. Id 7 has no row because it is a connector and is
    // checked in the Cxn lists below.
    const struct { const char* id; const char* kind; TRect rect; qint32 color; const char* text; } rows[] = {
        {"1", "Task Service", {144, 216, 240, 264}, 0x0000FF, "Check order"},
        {"2", "Gateway Exclusive Event", {360, 216, 408, 264}, 0x563412, ""},
        {"3", "Start Event Timer", {72, 408, 120, 456}, 0xFFFFFF, ""},
        {"4", "Control or Activitie", {528, 336, 624, 528}, 0x00FF00, "Free box"},
        {"6", "Functional band", {0, 648, 480, 696}, 0xFFFFFF, ""},
        {"11", "Process", {720, 216, 816, 264}, 0xFF0000, ""},
    };
    // This must be an ASSERT: the loop runs up to ShapeCount and indexes rows with it, so a larger
    // count would read past the array.
    ASSERT_EQ(visio.ShapeCount, int(std::size(rows)));
    for (int i = 0; i < visio.ShapeCount; ++i) {
        EXPECT_EQ(visio.ShapeID[i], QString::fromLatin1(rows[i].id)) << i;
        EXPECT_EQ(visio.ShapeMaster[i], QString::fromLatin1(rows[i].kind)) << i;
        EXPECT_EQ(visio.ShapeRect[i], rows[i].rect) << rows[i].kind;
        EXPECT_EQ(visio.ShapeColor[i], rows[i].color) << rows[i].kind;
        EXPECT_EQ(visio.ShapeText[i], QString::fromLatin1(rows[i].text)) << i;
        EXPECT_EQ(visio.ShapeExtra1[i], QString());
    }
    ASSERT_EQ(visio.CxnCount, 2);
    EXPECT_EQ(visio.CxnMaster[0], QStringLiteral("Dynamic connector"));
    EXPECT_EQ(visio.CxnID[0], QStringLiteral("7"));
    EXPECT_EQ(visio.CxnText[0], QStringLiteral("yes"));
    // The ends touch the docked shapes: x 240 is the right edge of shape 1 and x 360 the left edge
    // of shape 2, while y 240 is the middle of their common span from 216 to 264.
    EXPECT_EQ(visio.CxnBeginPt[0], QPoint(240, 240));
    EXPECT_EQ(visio.CxnEndPt[0], QPoint(360, 240));
    EXPECT_EQ(visio.CxnFromID[0], QStringLiteral("1"));
    EXPECT_EQ(visio.CxnFromDock[0], 13);
    EXPECT_EQ(visio.CxnToID[0], QStringLiteral("2"));
    EXPECT_EQ(visio.CxnToDock[0], 10);
    EXPECT_EQ(visio.CxnMaster[1], QStringLiteral("Dynamic Connector"));   // a line without master
    // An end that is docked to no shape is reported as the text "0", not as an empty string.
    EXPECT_EQ(visio.CxnFromID[1], QStringLiteral("0"));
    EXPECT_EQ(visio.CxnToID[1], QStringLiteral("0"));
    EXPECT_TRUE(messages.Texts.isEmpty());

    // With containers the swimlane list is read too.
    ASSERT_TRUE(visio.cPage_ReadShapes(true));
    // The second read on the same object replaces the first result: the count is 7, not 6 + 7. The
    // list takes index 4, where Functional band stood before, so containers keep their place in
    // the order instead of being appended.
    EXPECT_EQ(visio.ShapeCount, 7);
    EXPECT_EQ(visio.ShapeMaster[4], QStringLiteral("Swimlane List"));
}

TEST(VisioImport, PageChoiceAndListing)
{
    {
        kClassMSVisio visio;
        ASSERT_TRUE(readPage(visio, fixture("import.vsdx"), 1));
        EXPECT_EQ(visio.vPage.Object->Name, QStringLiteral("Cover"));   // the dialog's choice wins
    }
    {
        kClassMSVisio visio;
        ASSERT_TRUE(readPage(visio, fixture("nowindow.vsdx")));
        EXPECT_EQ(visio.vPage.Object->Name, QStringLiteral("Cover"));   // no window settings: the first
    }
    kClassMSVisio visio;
    ASSERT_TRUE(visio.cVisio_Attach());
    // Attaching alone is not enough; an active drawing needs an opened file.
    EXPECT_FALSE(visio.cDrawing_Active());   // nothing open yet
    ASSERT_TRUE(visio.cDrawing_Open(fixture("import.vsdx")));
    ASSERT_TRUE(visio.cDrawing_Active());
    QStringList lines;
    ASSERT_TRUE(visio.cPages_ListKinds(lines));
    // Each page gives one line: its name, directly followed by a number that matches the kinds
    // listed after it, then the kinds separated by semicolons. "Process6" is followed by six
    // kinds, in the order of the shape rows above and without the connectors. No page was made
    // active first, and both pages are listed.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Cover1;Control or Activitie"),
                                  QStringLiteral("Process6;Task Service;Gateway Exclusive Event;Start Event Timer;Control or "
                                                 "Activitie;Functional band;Process")}));
    EXPECT_TRUE(visio.cDrawing_Close());
    EXPECT_TRUE(visio.cVisio_Quit());
}

TEST(VisioImport, BadFilesGiveTheOpenMessageAndNothingIsRead)
{
    // The recorder and the importer are created anew for each file, so the single message expected
    // below belongs to that file alone.
    for (const char* name : {"damaged.vsdx", "notzip.vsdx", "dtd.vsdx", "cyclic.vsdx", "bomb.vsdx"}) {
        officetest::MessageRecorder messages;
        kClassMSVisio visio;
        ASSERT_TRUE(visio.cVisio_Attach());
        const QString file = fixture(name);
        EXPECT_FALSE(visio.cDrawing_Open(file)) << name;
        // ASSERT protects the first() call below, which needs a non-empty list. When it fails it
        // leaves the whole test, so the remaining names are not tried.
        ASSERT_EQ(messages.Texts.size(), 1) << name;
        EXPECT_EQ(messages.Texts.first(), QStringLiteral(" CREAR DIBUJO MS-VISIO \r\n \r\n Visio no puede \r\n \r\n abrir el "
                                                         "archivo de dibujo \r\n \r\n ") + file);
        // A failed open must not leave a half-loaded document in the list, nor one that could
        // become active.
        EXPECT_TRUE(visio.cDocuments().empty()) << name;
        EXPECT_FALSE(visio.cDrawing_Active()) << name;
    }
}

TEST(VisioImport, AFailedSaveLeavesNoFile)
{
    officetest::MessageRecorder messages;
    kClassMSVisio visio;
    ASSERT_TRUE(visiotest::startWithPage(visio));
    const QString folder = vimotest::newTempDir();
    // The subfolder "missing" is not created here, so the target path has no parent directory and
    // the save has to fail.
    const QString file = folder + QStringLiteral("/missing/drawing.vsdx");
    EXPECT_FALSE(visio.cDrawing_SaveAsClose(file));
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_EQ(messages.Texts.first(), QStringLiteral(" CREAR DIBUJO MS-VISIO \r\n \r\n Visio no puede \r\n \r\n grabar el archivo "
                                                     "de dibujo \r\n \r\n ") + file);
    // The existing parent folder is checked as well as the target, so a stray file written beside
    // it would also be noticed.
    EXPECT_TRUE(officetest::filesIn(folder).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file));
}
