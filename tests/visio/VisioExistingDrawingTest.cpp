// The export into an existing drawing, in the export dialog's order: the chosen file is opened
// and the models' pages are added to it; a file that is missing or cannot be read gets its
// message and a new drawing instead. The saved file is read back by Python.
#include "support/OfficeTools.h"
#include "VisioWorld.h"

#include "office/kClassMSVisio.h"
#include "office/kfgVisioTexts.h"
#include "platform/office/kVsdxDocument.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// The dialog's steps 2 to 4: start, window, stencils.
bool startForExport(kClassMSVisio& pVisio)
{
    if (!pVisio.cVisio_Start(true))
        return false;
    pVisio.cVisio_SetWindowPos(0, 0, 800, 600);
    pVisio.cVisio_Maximize();
    pVisio.cStencils_Open(false);
    return true;
}

// Step 5 for a chosen file: open it, else a new drawing.
bool openOrNew(kClassMSVisio& pVisio, const QString& pFile)
{
    return pVisio.cDrawing_Open(pFile) || pVisio.cDrawing_New(QStringLiteral("VIMO Derariz"));
}

// Step 7 for one model: its page, a task and an event joined by a relationship.
void drawModel(kClassMSVisio& pVisio, const QString& pTitle, const QString& pTask, const QString& pEvent)
{
    ASSERT_TRUE(pVisio.cPage_New(pTitle));
    ASSERT_TRUE(pVisio.cShape_Draw(pTask, 190, 0xCCFFCC, TRect{100, 100, 220, 160}, pVisio.cMaster_ByObjType(190), 0));
    ASSERT_TRUE(pVisio.cShape_SetText(QStringLiteral("Task ") + pTask, 190, true));
    ASSERT_TRUE(pVisio.cShape_Draw(pEvent, 13, 0xFFCCCC, TRect{300, 100, 420, 160}, QStringLiteral("Event"), 0));
    ASSERT_TRUE(pVisio.cConnector_Add(1, pTask, QStringLiteral("then"), 10, 13, pEvent));
}

QJsonObject dump(const QString& pFile)
{
    QString problem;
    const QString script = QString::fromUtf8(
        officetest::readFile(vimotest::sourceFolder(__FILE__) + QStringLiteral("/vsdx_dump.py")));
    const QJsonObject out = officetest::python(script, {pFile}, &problem).object();
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    return out;
}

QStringList data1Of(const QJsonObject& pPage)
{
    QStringList ids;
    for (const auto& shape : pPage[QStringLiteral("shapes")].toArray())
        if (!shape.toObject()[QStringLiteral("data1")].toString().isEmpty())
            ids << shape.toObject()[QStringLiteral("data1")].toString();
    return ids;
}

}  // namespace

// A drawing exported before takes a second model: its page keeps its shapes and connects, the
// new page gets a title of its own ("Model #1"), the header stays the file's, and the masters
// the two runs dropped are held once each.
TEST(VisioExistingDrawing, PagesAreAddedToTheChosenFile)
{
    const QString file = QDir(vimotest::newTempDir()).filePath(QStringLiteral("existing.vsdx"));
    {
        kClassMSVisio visio;
        ASSERT_TRUE(startForExport(visio));
        ASSERT_TRUE(visio.cDrawing_New(QStringLiteral("VIMO Derariz")));
        drawModel(visio, QStringLiteral("Model"), QStringLiteral("S1"), QStringLiteral("S2"));
        ASSERT_TRUE(visio.cDrawing_SaveAsClose(file) && visio.cVisio_Quit());
    }
    officetest::MessageRecorder messages;
    {
        kClassMSVisio visio;
        ASSERT_TRUE(startForExport(visio));
        ASSERT_TRUE(openOrNew(visio, file));
        EXPECT_EQ(visio.vDocument.Object->Pages.size(), 1u);
        drawModel(visio, QStringLiteral("Model"), QStringLiteral("S3"), QStringLiteral("S4"));
        ASSERT_TRUE(visio.cDrawing_SaveAsClose(file) && visio.cVisio_Quit());
    }
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(u'|').toStdString();

    const QJsonObject drawing = dump(file);
    const QJsonArray pages = drawing[QStringLiteral("pages")].toArray();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Model"));
    EXPECT_EQ(pages[1].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Model #1"));
    EXPECT_EQ(data1Of(pages[0].toObject()), QStringList({"S1", "S2"}));
    EXPECT_EQ(data1Of(pages[1].toObject()), QStringList({"S3", "S4"}));
    for (const auto& page : pages)
        EXPECT_EQ(page.toObject()[QStringLiteral("connects")].toArray().size(), 2);
    EXPECT_EQ(drawing[QStringLiteral("header")].toString(), QStringLiteral("VIMO Derariz"));
    QStringList masters;
    for (const auto& name : drawing[QStringLiteral("masters")].toObject())
        masters << name.toString();
    EXPECT_EQ(masters.size(), int(QSet<QString>(masters.begin(), masters.end()).size())) << masters.join(u'|').toStdString();
    EXPECT_TRUE(masters.contains(QStringLiteral("Task")) && masters.contains(QStringLiteral("Dynamic connector")));
    EXPECT_EQ(officetest::xmllintParts(file), QString());
}

// A chosen file that is missing, or that is no drawing, gets its message with the file's name;
// the run goes on in a new drawing with the program's header, saved under the chosen name.
TEST(VisioExistingDrawing, AnUnreadableFileGivesItsMessageAndANewDrawing)
{
    const QString folder = vimotest::newTempDir();
    const QString damaged = QDir(folder).filePath(QStringLiteral("damaged.vsdx"));
    ASSERT_TRUE(officetest::writeFile(damaged, "PK\x03\x04 not really a package"));
    const struct
    {
        QString file;
        QString message;
    } cases[] = {
        {QDir(folder).filePath(QStringLiteral("missing.vsdx")), kVisioText::FindDrawing},
        {damaged, kVisioText::OpenDrawing},
    };
    for (const auto& c : cases) {
        officetest::MessageRecorder messages;
        kClassMSVisio visio;
        ASSERT_TRUE(startForExport(visio));
        const size_t stencils = visio.cDocuments().size();
        ASSERT_FALSE(visio.cDrawing_Open(c.file));
        EXPECT_EQ(visio.cDocuments().size(), stencils) << c.file.toStdString();
        EXPECT_EQ(messages.Texts, QStringList({c.message + c.file}));
        ASSERT_TRUE(openOrNew(visio, c.file));
        EXPECT_EQ(visio.vDocument.Object->HeaderRight, QStringLiteral("VIMO Derariz"));
        drawModel(visio, QStringLiteral("Model"), QStringLiteral("S1"), QStringLiteral("S2"));
        ASSERT_TRUE(visio.cDrawing_SaveAsClose(c.file) && visio.cVisio_Quit());
        const QJsonArray pages = dump(c.file)[QStringLiteral("pages")].toArray();
        ASSERT_EQ(pages.size(), 1) << c.file.toStdString();
        EXPECT_EQ(data1Of(pages[0].toObject()), QStringList({"S1", "S2"}));
    }
}
