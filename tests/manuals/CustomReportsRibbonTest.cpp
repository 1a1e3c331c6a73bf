// The customer editions a build offers through [Application] CustomReports: their buttons in the
// export tab's report group, under the label for their number, and a click on each runs its
// edition from its dialog to a written document.

#include "QuorvelMainWorld.h"

#include "support/ModalSupport.h"
#include "support/ObjControlSupport.h"
#include "support/OfficeTools.h"
#include "util/kfgDialogs.h"
#include "util/kfgFolders.h"
#include "util/kfgSettings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDirIterator>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace quorveltest;

namespace {

const char* const kEditionButtons[] = {"btnExportCustomWord_PDD", "btnExportCustomWord_GAP",
                                       "btnExportCustomWord_Morvaine", "btnExportCustomWord_Welbo",
                                       "btnExportCustomWord_Ezzar"};

// The main window on the Quorvel chain, made after the program folder's settings name the editions.
QString reportsWorld(QuorvelMainWorld& pWorld, const QString& pEditions)
{
    if (!kfgIniWriteString(QStringLiteral("Application"), QStringLiteral("CustomReports"), pEditions))
        return QStringLiteral("setting not written");
    return pWorld.create();
}

// The export tab, opened by a click on its header.
void reportsExportTab(TfrmMDI& pMain)
{
    pMain.resize(1400, 900);
    QTest::mouseClick(pMain.MenuTitlePanels[6], Qt::LeftButton);
    QApplication::processEvents();
}

// The editions' buttons shown on the tab, left to right.
QStringList reportsShown(TfrmMDI& pMain)
{
    QList<QToolButton*> shown;
    for (const char* name : kEditionButtons)
        if (auto* button = pMain.findChild<QToolButton*>(QLatin1String(name)); button && button->isVisible())
            shown << button;
    std::sort(shown.begin(), shown.end(), [](QToolButton* pOne, QToolButton* pOther) { return pOne->x() < pOther->x(); });
    QStringList names;
    for (QToolButton* button : shown)
        names << button->objectName();
    return names;
}

// Every Word document below the program folder.
QStringList reportsDocuments()
{
    QStringList found;
    QDirIterator it(kfgProgramFolder(), {QStringLiteral("*.docx")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

}  // namespace

TEST(CustomReports, TheSettingChoosesTheButtonsAndTheLabelOfTheirGroup)
{
    const struct
    {
        const char* setting;
        QStringList shown;
        const char* label;
    } cases[] = {
        {"", {}, nullptr},
        {"Foo, PDDX", {}, nullptr},
        {"Welbo", {"btnExportCustomWord_Welbo"}, "Informe"},
        {" ezzar ,GAP", {"btnExportCustomWord_GAP", "btnExportCustomWord_Ezzar"}, "Informes Word"},
        {"Ezzar,Welbo,Morvaine,GAP,PDD",
         {"btnExportCustomWord_PDD", "btnExportCustomWord_GAP", "btnExportCustomWord_Morvaine",
          "btnExportCustomWord_Welbo", "btnExportCustomWord_Ezzar"},
         "Informes Word personalizados"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        QuorvelMainWorld world;
        ASSERT_EQ(reportsWorld(world, QString::fromUtf8(c.setting)), QString());
        TfrmMDI& main = world.main();
        reportsExportTab(main);
        QLabel* label = main.GroupLabels.value(QStringLiteral("lblMenuExport_30"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(reportsShown(main), c.shown);
        EXPECT_EQ(label->isVisible(), c.label != nullptr);
        if (c.label) {
            EXPECT_EQ(label->text(), QString::fromUtf8(c.label));
            // The group is as wide as its shown buttons need, with no gap where a hidden one stands.
            EXPECT_LE(label->parentWidget()->width(), label->parentWidget()->sizeHint().width());
        }
        for (const char* name : {"actExportCustomWord_PDD", "actExportCustomWord_GAP", "actExportCustomWord_Morvaine",
                                 "actExportCustomWord_Welbo", "actExportCustomWord_Ezzar"})
            EXPECT_EQ(main.cAction(QLatin1String(name))->isVisible(),
                      c.shown.contains(QStringLiteral("btn") + QLatin1String(name + 3)))
                << name;
        if (c.shown.size() == 5)
            main.pnlMenu_Full->grab().save(objtest::pictureDir() + QStringLiteral("/custom_reports_group.png"));
    }
}

// Each edition from its own build: its button clicked on the export tab with the chain's process
// model open (the GAP document with its one GAP object selected), the document published from
// its dialog with F2, and the dialog closed.
TEST(CustomReports, EachEditionsButtonWritesItsDocument)
{
    const struct
    {
        const char* edition;
        const char* button;
        bool gap;
    } cases[] = {
        {"PDD", "btnExportCustomWord_PDD", false},
        {"GAP", "btnExportCustomWord_GAP", true},
        {"Morvaine", "btnExportCustomWord_Morvaine", false},
        {"Welbo", "btnExportCustomWord_Welbo", false},
        {"Ezzar", "btnExportCustomWord_Ezzar", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edition);
        QuorvelMainWorld world;
        if (c.gap)
            world.Extra = [](ChainWriter& pChain) {
                auto& m = pChain.ids;
                m["FAD GAP"] = pChain.addModel(QStringLiteral("FAD GAP"), 21, 1);
                m["GAP um"] = pChain.addObject(QStringLiteral("GAP um"), 70);
                m["sGAP um"] = pChain.place(m["GAP um"], m["FAD GAP"], 100, 100);
            };
        ASSERT_EQ(reportsWorld(world, QString::fromUtf8(c.edition)), QString());
        officetest::OpenRecorder opened;
        kfgSetFileDialogRunner([](QFileDialog*) { return QString(); });
        modelopentest::Client& client = world.Env.first();
        TfrmMDI& main = world.main();
        ASSERT_TRUE(client.openByClicks(world.id(c.gap ? "FAD GAP" : "Compras")));
        if (c.gap) {
            comTObj* gap = client.object(world.id("sGAP um"));
            ASSERT_NE(gap, nullptr);
            client.clickAt(modelopentest::Client::centreOf(gap));
            ASSERT_TRUE(gap->cSelected());
        }
        reportsExportTab(main);
        auto* button = main.findChild<QToolButton*>(QLatin1String(c.button));
        ASSERT_TRUE(button && button->isVisible());
        ASSERT_TRUE(button->isEnabled());
        const QStringList before = reportsDocuments();

        bool shown = false;
        QString title;
        vimotest::onModal<QDialog>(&main, [&](QDialog* pDialog) {
            shown = true;
            title = pDialog->windowTitle();
            vimotest::activate(pDialog);
            QTest::keyClick(pDialog, Qt::Key_F2);
            QTest::keyClick(pDialog, Qt::Key_Escape);
            if (pDialog->isVisible())
                pDialog->reject();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        kfgSetFileDialogRunner({});
        ASSERT_TRUE(shown) << world.Env.Messages.join(u'|').toStdString();
        const QStringList after = reportsDocuments();
        EXPECT_EQ(after.size(), before.size() + 1)
            << title.toStdString() << ": " << world.Env.Messages.join(u'|').toStdString();
        for (const QString& document : after)
            if (!before.contains(document)) {
                EXPECT_GT(QFileInfo(document).size(), 1000) << document.toStdString();
                EXPECT_EQ(officetest::xmllintParts(document), QString()) << document.toStdString();
            }
    }
}
