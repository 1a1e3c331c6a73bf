// The web-site export dialog as a user meets it: opened by the ribbon's "Website" on a project,
// a group and a model node, its folders changed through the folder chooser, its themes clicked,
// the site published with F2 and changed by the block-4 buttons, on SQLite and on the MariaDB
// test server; the published site read by html5lib, walked link by link and opened in Chromium.
#include "WebFixture.h"
#include "WebsiteFixture.h"
#include "app/ModelOpenWorld.h"
#include "export/ExportDialogFixture.h"

#include "support/ModalSupport.h"
#include "support/OfficeTools.h"
#include "util/kfgControls.h"
#include "util/kfgFolders.h"
#include "web/FormExportWebsite.h"
#include "web/kfgWebsiteFiles.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include <map>

namespace {

using exportdialogtest::dialogPicture;
using modelopentest::Backend;

const QString queriesFailed = QStringLiteral("Não foi possível preparar as consultas exclusivas para a exportação do website.");

// The folder as the publisher shows it in its boxes.
QString shown(const QString& pFolder)
{
    return QDir::fromNativeSeparators(pFolder);
}

QByteArray bytesOf(const QString& pFile)
{
    return webtest::readBytes(pFile);
}

// Every file below the folder with its bytes.
std::map<QString, QByteArray> contentsUnder(const QString& pFolder)
{
    std::map<QString, QByteArray> files;
    QDirIterator entries(pFolder, QDir::Files, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString file = entries.next();
        files[QDir(pFolder).relativeFilePath(file)] = bytesOf(file);
    }
    return files;
}

// The four counters and the logo box as the dialog shows them.
struct Counted
{
    QString Html, Css, Image;
    bool LogoEnabled = false, LogoChecked = false;
    bool operator==(const Counted& pOther) const
    {
        return Html == pOther.Html && Css == pOther.Css && Image == pOther.Image && LogoEnabled == pOther.LogoEnabled
               && LogoChecked == pOther.LogoChecked;
    }
};

void PrintTo(const Counted& pCounted, std::ostream* pOut)
{
    *pOut << pCounted.Html.toStdString() << "," << pCounted.Css.toStdString() << "," << pCounted.Image.toStdString()
          << " logo " << pCounted.LogoEnabled << pCounted.LogoChecked;
}

Counted counted(const TfrmExportWebsite* pDialog)
{
    return {pDialog->valTemplate_HMTL->text(), pDialog->valTemplate_CSS->text(), pDialog->valTemplate_Image->text(),
            pDialog->ckbShowLogo_Explorer->isEnabled(), pDialog->ckbShowLogo_Explorer->isChecked()};
}

QColor colorOf(const QWidget* pPanel)
{
    return pPanel->palette().color(QPalette::Window);
}

class WebsiteDialog : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        // The program folder's site folder as the program ships it, without an earlier site.
        QDir(kfgProgramFolder() + QStringLiteral("Website")).removeRecursively();
        ASSERT_TRUE(kfgWebsiteDefaultsWrite(kfgProgramFolder() + QStringLiteral("Website/")));
        const QString problem = Env.create(QStringLiteral("ana"), QStringLiteral("pc-ana"));
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    }
    void TearDown() override { kfgSetFolderChooser({}); }

    TfrmMDI& mdi() { return *Env.first().Window; }

    // Opens the dialog from the ribbon on the explorer's selection, runs pSteps in it and closes
    // it with Escape; whether it was shown.
    bool open(const std::function<void(TfrmExportWebsite*)>& pSteps = {})
    {
        bool shownNow = false;
        QObject owner;
        vimotest::onModal<TfrmExportWebsite>(&owner, [&](TfrmExportWebsite* pDialog) {
            vimotest::activate(pDialog);
            shownNow = true;
            if (pSteps)
                pSteps(pDialog);
            QTest::keyClick(pDialog, Qt::Key_Escape);
        });
        exportdialogtest::ribbonClick(mdi(), "actExportWebsite");
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        return shownNow;
    }

    // The folder chooser answers pFolder once the user clicks the button.
    static void choose(QAbstractButton* pButton, const QString& pFolder)
    {
        kfgSetFolderChooser([pFolder](const QString&) { return pFolder; });
        QTest::mouseClick(pButton, Qt::LeftButton);
        kfgSetFolderChooser({});
    }

    // A model id of the repository's own form: only such models get pages.
    static QString modelId(int pNumber)
    {
        return QStringLiteral("M{00000000-0000-0000-0000-%1}").arg(pNumber, 12, 10, QLatin1Char('0'));
    }

    // A click on the box's square or the radio button's circle, as the user ticks it.
    static void tick(QAbstractButton* pBox) { QTest::mouseClick(pBox, Qt::LeftButton, Qt::NoModifier, QPoint(8, pBox->height() / 2)); }

    // Two more groups and models down to the fourth level: three groups of thirty models; the
    // first holds a task that links a file that is not there.
    void growProject()
    {
        modelopentest::Client& c = Env.first();
        c.activate();
        AdoQuery* q = &c.services().qryMain;
        const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc");
        ASSERT_TRUE(kfgInsertGroup(q, QStringLiteral("G2"), QStringLiteral("Compras"), QStringLiteral("D1"), QString(), u, pc));
        ASSERT_TRUE(kfgInsertGroup(q, QStringLiteral("G3"), QStringLiteral("Calidad"), QStringLiteral("D1"), QString(), u, pc));
        for (int g = 1; g <= 3; ++g)
            for (int t = 1; t <= 3; ++t) {
                const int top = g * 100 + t * 10;
                ASSERT_TRUE(kfgInsertModel(q, modelId(top), QStringLiteral("G%1").arg(g), QString(),
                                           QStringLiteral("Proceso %1.%2").arg(g).arg(t), 150, 1, QString(), u, pc));
                for (int s = 1; s <= 3; ++s)
                    ASSERT_TRUE(kfgInsertModel(q, modelId(top + s), QStringLiteral("G%1").arg(g), modelId(top),
                                               QStringLiteral("Subproceso %1.%2.%3").arg(g).arg(t).arg(s), 150, 2,
                                               QString(), u, pc));
            }
        // Thirty-six so far; the deepest level below the first sub-process.
        ASSERT_TRUE(kfgInsertModel(q, modelId(1), QStringLiteral("G1"), modelId(111), QStringLiteral("Detalle 1.1.1.1"),
                                   150, 3, QString(), u, pc));
        const QString task = QStringLiteral("O{00000000-0000-0000-0000-000000000001}");
        ASSERT_TRUE(kfgInsertObject(q, task, QStringLiteral("G1"), QStringLiteral("Revisar"), 190, QString(),
                                    QStringLiteral("Paso de revisión"), u, pc, 2));
        ASSERT_TRUE(kfgInsertObjOcc(q, QStringLiteral("S{00000000-0000-0000-0000-000000000001}"), 190, task, modelId(110), 100,
                                    100, 160, 80, 0, -1, -1, -1, u, pc, 1, 0));
        QSqlQuery link(c.services().pConnection->database());
        ASSERT_TRUE(link.prepare(QStringLiteral("UPDATE dbObject SET Link1 = ? WHERE ObjectID = ?")));
        link.addBindValue(QStringLiteral("C:\\docs\\falta.pdf"));
        link.addBindValue(task);
        ASSERT_TRUE(link.exec()) << link.lastError().text().toStdString();
        ModelCount = 37;
    }

    // A group whose name needs the pages' encoding, with one model and a task in it; the task
    // links pLink when one is given. The model's id.
    QString addPurchases(const QString& pLink = QString())
    {
        modelopentest::Client& c = Env.first();
        c.activate();
        AdoQuery* q = &c.services().qryMain;
        const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc");
        const QString model = modelId(500);
        const QString task = QStringLiteral("O{00000000-0000-0000-0000-000000000500}");
        EXPECT_TRUE(kfgInsertGroup(q, QStringLiteral("G5"), PurchasesName, QStringLiteral("D1"), QString(), u, pc));
        EXPECT_TRUE(kfgInsertModel(q, model, QStringLiteral("G5"), QString(), QStringLiteral("Revisión de facturas"), 150, 1,
                                   QString(), u, pc));
        EXPECT_TRUE(kfgInsertObject(q, task, QStringLiteral("G5"), QStringLiteral("Revisar año"), 190, QString(),
                                    QStringLiteral("Paso de revisión"), u, pc, 2));
        EXPECT_TRUE(kfgInsertObjOcc(q, QStringLiteral("S{00000000-0000-0000-0000-000000000500}"), 190, task, model, 100,
                                    100, 160, 80, 0, -1, -1, -1, u, pc, 1, 0));
        if (!pLink.isEmpty())
            setLink(task, pLink);
        ModelCount = 1;
        return task;
    }

    // The object's first link, as its property dialog stores it; none for an empty text.
    void setLink(const QString& pObjectId, const QString& pLink)
    {
        QSqlQuery link(Env.first().services().pConnection->database());
        ASSERT_TRUE(link.prepare(QStringLiteral("UPDATE dbObject SET Link1 = ? WHERE ObjectID = ?")));
        link.addBindValue(pLink.isEmpty() ? QVariant() : QVariant(pLink));
        link.addBindValue(pObjectId);
        ASSERT_TRUE(link.exec()) << link.lastError().text().toStdString();
    }

    // The explorer's entries below the project in their order, with each model's page.
    QJsonObject explorerSite()
    {
        QJsonArray entries, models;
        QTreeWidgetItem* project = Env.first().node(QStringLiteral("D1"));
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* pItem, int pDepth) {
            entries << pItem->text(0);
            const QString id = kfgTreeNodeID(pItem);
            // The fixture's first two models have ids of another form and no pages.
            if (pDepth >= 2 && !id.startsWith(QStringLiteral("M{"))) {
                entries.removeLast();
                return;
            }
            if (pDepth >= 2)
                models << QJsonObject{{"name", pItem->text(0)}, {"page", kfgGuidNoBraces(id) + QStringLiteral(".HTML")}};
            for (int i = 0; i < pItem->childCount(); ++i)
                walk(pItem->child(i), pDepth + 1);
        };
        walk(project, 0);
        return QJsonObject{{"entries", entries}, {"models", models}};
    }

    // The published project has a page per model, reads as strict HTML and links nothing that
    // is not there.
    void expectSound(const QString& pSite) const
    {
        int pages = 0;
        for (const auto& file : contentsUnder(pSite))
            pages += file.first.startsWith(QStringLiteral("VIMO_Data/M")) && file.first.endsWith(QStringLiteral(".HTML")) ? 1 : 0;
        EXPECT_EQ(pages, ModelCount);
        const webtest::Walk walk = webtest::walkSite(pSite);
        EXPECT_GT(walk.Pages, ModelCount);
        EXPECT_EQ(walk.Errors.join(u'\n').toStdString(), "");
        EXPECT_EQ(walk.Missing.join(u'\n').toStdString(), "");
    }

    modelopentest::World Env{GetParam()};
    int ModelCount = 0;
    const QString PurchasesName = QStringLiteral("Compras & Pagos año");
};

// A site as an independent reader finds it: the encoding html5lib detects for every page (one
// line per distinct encoding, with the pages of each when they differ), the pages whose text holds U+FFFD, and whether the tree's data
// script, read in the pages' encoding, holds the name as written (its markup decoded).
QString siteEncodings(const QString& pSite, const QString& pName)
{
    const webtest::PythonResult read = webtest::runPython(QStringLiteral(
        "import html, os, sys, html5lib\n"
        "site, name = sys.argv[1], sys.argv[2]\n"
        "found, broken = {}, []\n"
        "for folder, _, files in os.walk(site):\n"
        "    for file in sorted(files):\n"
        "        if not file.lower().endswith('.html'):\n"
        "            continue\n"
        "        parser = html5lib.HTMLParser(namespaceHTMLElements=False)\n"
        "        document = parser.parse(open(os.path.join(folder, file), 'rb').read())\n"
        "        found.setdefault(parser.documentEncoding, []).append(file)\n"
        "        if '\\ufffd' in ''.join(document.itertext()):\n"
        "            broken.append(file)\n"
        "tree = 'unread'\n"
        "if len(found) == 1:\n"
        "    try:\n"
        "        script = open(os.path.join(site, 'Explorer.js'), 'rb').read().decode(next(iter(found)))\n"
        "        tree = 'named' if name in html.unescape(script) else 'unnamed'\n"
        "    except UnicodeDecodeError:\n"
        "        tree = 'undecodable'\n"
        "print(' '.join(sorted(found)), 'fffd:' + ','.join(broken), 'tree:' + tree)\n"
        "if len(found) > 1:\n"
        "    print(found)\n"),
        {pSite, pName});
    return QString::fromUtf8(read.out + read.err).trimmed();
}

}  // namespace

TEST_P(WebsiteDialog, OpenedPerNodeStartsWithTheWholeProjectAndTheProgramFolder)
{
    const QString folder = shown(kfgProgramFolder() + QStringLiteral("Website/"));
    struct Case
    {
        const char* Node;
        QList<bool> Enabled;  // project, group, model list, single model
        QString Group, Model;
    } cases[] = {{"D1", {true, false, false, false}, QString(), QString()},
                 {"G1", {true, true, false, false}, QStringLiteral("Sales"), QString()},
                 {"M1", {true, true, true, true}, QStringLiteral("Sales"), QStringLiteral("Order handling")}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Env.first().click(QLatin1String(c.Node))) << c.Node;
        const bool opened = open([&](TfrmExportWebsite* pDialog) {
            QList<bool> enabled;
            for (QRadioButton* radio : {pDialog->rdbDatabase, pDialog->rdbGroup, pDialog->rdbModelList, pDialog->rdbModelSingle})
                enabled << radio->isEnabled();
            EXPECT_EQ(enabled, c.Enabled) << c.Node;
            EXPECT_TRUE(pDialog->rdbDatabase->isChecked()) << c.Node;
            EXPECT_EQ(pDialog->rdbDatabase->text(), QStringLiteral("Proyecto completo (recomendado)"));
            EXPECT_EQ(pDialog->SourceScope, 1);
            EXPECT_EQ(pDialog->lblScope->toPlainText(), QStringLiteral("Project")) << c.Node;
            EXPECT_EQ(pDialog->GroupName, c.Group) << c.Node;
            EXPECT_EQ(pDialog->ModelName, c.Model) << c.Node;
            // Both folders in the program folder; the shipped logo offered; no site there yet.
            EXPECT_EQ(pDialog->lblTarget->text(), folder);
            EXPECT_EQ(pDialog->lblSource->text(), folder);
            EXPECT_EQ(counted(pDialog), (Counted{"0", "0", "2", true, true})) << c.Node;
            EXPECT_FALSE(pDialog->actApplyTemplate->isEnabled());
            EXPECT_FALSE(pDialog->actOpen->isEnabled());
            EXPECT_FALSE(pDialog->actViewLinks->isEnabled());
            EXPECT_FALSE(pDialog->pnlPanel_32_OLD->isVisible()) << "the login stays hidden";
            if (QLatin1String(c.Node) == QLatin1String("M1")) {
                const QString picture = dialogPicture(pDialog, QStringLiteral("export_website_dialog.png"));
                const QImage image(picture);
                // Theme 2 selected: its key colour as the fourth shade.
                EXPECT_EQ(colorOf(pDialog->pnlPreview[3]), QColor(88, 125, 170));
                EXPECT_EQ(image.pixelColor(pDialog->pnlPreview[3]->mapTo(pDialog, QPoint(3, 3))), QColor(88, 125, 170));
                EXPECT_EQ(image.pixelColor(pDialog->pnlTheme[0]->mapTo(pDialog, QPoint(12, 12))), QColor(100, 149, 237));
                // The single model and the model with its sub-levels name the model.
                QTest::mouseClick(pDialog->rdbModelSingle, Qt::LeftButton);
                EXPECT_EQ(pDialog->SourceScope, 3);
                EXPECT_EQ(pDialog->lblScope->toPlainText(), QStringLiteral("Order handling"));
                QTest::mouseClick(pDialog->rdbModelList, Qt::LeftButton);
                EXPECT_EQ(pDialog->SourceScope, 4);
                EXPECT_EQ(pDialog->lblScope->toPlainText(), QStringLiteral("Order handling"));
            }
        });
        EXPECT_TRUE(opened) << c.Node;
    }
    // The next showing is back on the whole project.
    EXPECT_TRUE(open([](TfrmExportWebsite* pDialog) { EXPECT_TRUE(pDialog->rdbDatabase->isChecked()); }));
    EXPECT_TRUE(Env.Messages.isEmpty()) << Env.Messages.join(u'|').toStdString();
}

TEST_P(WebsiteDialog, WithoutAProjectOrAConnectionNoDialogOpens)
{
    QObject owner;
    bool shownNow = false;
    vimotest::onModal<TfrmExportWebsite>(&owner, [&](TfrmExportWebsite* pDialog) {
        shownNow = true;
        pDialog->close();
    });
    mdi().ExplorerServices.ProcessExplorer.ProjectID.clear();
    mdi().actExportWebsiteExecute(nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(shownNow);
    EXPECT_EQ(Env.Messages,
              QStringList({" PUBLICAR WEBSITE DE PROCESOS \r\n \r\n Sistema no puede \r\n \r\n exportar sin una fuente "}));

    // Without a connection the queries cannot be prepared: no source taken, nothing published.
    Env.Messages.clear();
    TfrmExportWebsite* dialog = mdi().FExportWebsiteDialog();
    AdoConnection* connection = mdi().Services.pConnection;
    mdi().Services.pConnection = nullptr;
    EXPECT_FALSE(dialog->cSetSource(QStringLiteral("D1"), QString(), QString(), -2));
    EXPECT_TRUE(Env.Messages.isEmpty());
    dialog->actSaveExecute();
    EXPECT_EQ(Env.Messages, QStringList({queriesFailed}));
    mdi().Services.pConnection = connection;
    EXPECT_FALSE(QFileInfo::exists(kfgProgramFolder() + QStringLiteral("Website/Index.html")));
}

TEST_P(WebsiteDialog, CustomisationFoldersAreCountedAndSetTheLogoBox)
{
    const QString pages = vimotest::newTempDir() + QStringLiteral("/Páginas \"propias\" ñ/");
    webtest::writeSiteFiles(pages, {QStringLiteral("Index.html"), QStringLiteral("Welcome.html")}, "custom");
    const QString logo = vimotest::newTempDir() + QStringLiteral("/con logo/");
    webtest::writeSiteFiles(logo, {QStringLiteral("VIMO_Styles/Style_Logo.png"), QStringLiteral("VIMO_Styles/Style_Model.css")},
                            "custom");
    const QString missing = vimotest::newTempDir() + QStringLiteral("/no existe/");
    ASSERT_TRUE(Env.first().click(QStringLiteral("D1")));
    EXPECT_TRUE(open([&](TfrmExportWebsite* pDialog) {
        const struct
        {
            QString Folder;
            Counted Expected;
        } cases[] = {{pages, {"2", "0", "0", false, false}},
                     {logo, {"0", "1", "1", true, true}},
                     {pages, {"2", "0", "0", false, false}}};
        for (const auto& c : cases) {
            choose(pDialog->btnSource, c.Folder);
            // The name reaches the publisher as chosen.
            EXPECT_EQ(pDialog->Website.SourceDir, c.Folder);
            EXPECT_EQ(pDialog->lblSource->text(), shown(c.Folder));
            EXPECT_EQ(counted(pDialog), c.Expected) << c.Folder.toStdString();
        }
        // A folder that is not there: no dialog opens, the folder stays and is counted again.
        bool asked = false;
        kfgSetFolderChooser([&](const QString&) {
            asked = true;
            return missing;
        });
        pDialog->Website.FSetDir_Source(missing);
        QTest::mouseClick(pDialog->btnSource, Qt::LeftButton);
        kfgSetFolderChooser({});
        EXPECT_FALSE(asked);
        EXPECT_EQ(pDialog->Website.SourceDir, missing);
        EXPECT_EQ(counted(pDialog), (Counted{"0", "0", "0", false, false}));
        // The site's folder, with blanks and quotes, reaches the publisher too.
        choose(pDialog->btnTarget, pages);
        EXPECT_EQ(pDialog->Website.TargetDir, pages);
        EXPECT_EQ(pDialog->lblTarget->text(), shown(pages));
    }));
}

TEST_P(WebsiteDialog, ThemePanelsClickedRepaintTheShades)
{
    ASSERT_TRUE(Env.first().click(QStringLiteral("D1")));
    EXPECT_TRUE(open([&](TfrmExportWebsite* pDialog) {
        // Theme 7 (255, 99, 71): the shades step by 25 from +75 to -75, kept within bounds.
        QTest::mouseClick(pDialog->pnlTheme[6], Qt::LeftButton, Qt::NoModifier, QPoint(12, 12));
        EXPECT_TRUE(kClassWebTheme::cPanelIsSelected(pDialog->pnlTheme[6]));
        EXPECT_FALSE(kClassWebTheme::cPanelIsSelected(pDialog->pnlTheme[1]));
        EXPECT_EQ(colorOf(pDialog->pnlPreview[3]), QColor(250, 99, 71));
        EXPECT_EQ(colorOf(pDialog->pnlPreview[6]), QColor(180, 24, 5));

        // The custom theme: the colour dialog answers a colour, then is cancelled.
        QColor answer(40, 120, 60);
        bool accept = true;
        pDialog->WebTheme.RunColorDialog = [&](QColorDialog* pColors) {
            if (!accept)
                return int(QDialog::Rejected);
            pColors->setCurrentColor(answer);
            return int(QDialog::Accepted);
        };
        QTest::mouseClick(pDialog->pnlTheme[20], Qt::LeftButton, Qt::NoModifier, QPoint(12, 12));
        EXPECT_EQ(colorOf(pDialog->pnlTheme[20]), answer);
        EXPECT_EQ(colorOf(pDialog->pnlPreview[3]), answer);
        EXPECT_EQ(colorOf(pDialog->pnlPreview[0]), QColor(115, 195, 135));
        accept = false;
        QTest::mouseClick(pDialog->pnlTheme[4], Qt::LeftButton, Qt::NoModifier, QPoint(12, 12));
        QTest::mouseClick(pDialog->pnlTheme[20], Qt::LeftButton, Qt::NoModifier, QPoint(12, 12));
        EXPECT_EQ(colorOf(pDialog->pnlTheme[20]), answer) << "a cancelled dialog keeps the colour";
        EXPECT_EQ(colorOf(pDialog->pnlPreview[3]), answer);
        pDialog->WebTheme.RunColorDialog = [](QColorDialog* pColors) { return pColors->exec(); };
        QTest::mouseClick(pDialog->pnlTheme[1], Qt::LeftButton, Qt::NoModifier, QPoint(12, 12));
    }));
}

// F2 publishes the whole project into a chosen folder: during the run the timers are off and the
// dialog busy, afterwards each timer as it was; the site is complete in Chromium and to html5lib.
TEST_P(WebsiteDialog, F2PublishesTheProjectWithTheTimersHeld)
{
    growProject();
    ASSERT_TRUE(Env.first().click(QStringLiteral("D1")));
    const QString target = vimotest::newTempDir() + QStringLiteral("/sitio web/");
    ASSERT_TRUE(QDir().mkpath(target));
    QTimer* autosave = mdi().tmrAutosave;
    QTimer* ping = mdi().tmrServerPing;
    for (const bool autosaveOn : {true, false}) {
        if (autosaveOn) {
            autosave->start(3600000);
            ping->stop();
        } else {
            autosave->stop();
            ping->start(3600000);
        }
        struct Seen
        {
            int Paints = 0;
            bool TimersRan = false, BlocksEnabled = false, CloseEnabled = false;
        } seen;
        EXPECT_TRUE(open([&](TfrmExportWebsite* pDialog) {
            choose(pDialog->btnTarget, target);
            webtest::PaintWatch watch(pDialog->pnlMessage, [&] {
                ++seen.Paints;
                seen.TimersRan = seen.TimersRan || autosave->isActive() || ping->isActive();
                for (QFrame* block : pDialog->pnlBlock)
                    seen.BlocksEnabled = seen.BlocksEnabled || block->isEnabled();
                seen.CloseEnabled = seen.CloseEnabled || pDialog->actClose->isEnabled();
                // Escape while it publishes: the close action is off.
                if (seen.Paints == 3)
                    QTest::keyClick(pDialog, Qt::Key_Escape);
            });
            QTest::keyClick(pDialog, Qt::Key_F2);
            EXPECT_TRUE(pDialog->isVisible()) << "Escape was ignored during the run";
            EXPECT_TRUE(pDialog->actOpen->isEnabled());
            EXPECT_TRUE(pDialog->actApplyTheme->isEnabled());
            EXPECT_TRUE(pDialog->actApplyTemplate->isEnabled()) << "the folders differ";
            EXPECT_TRUE(pDialog->actClose->isEnabled());
            EXPECT_TRUE(pDialog->pnlBlock[3]->isEnabled());
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        }));
        EXPECT_GT(seen.Paints, 5) << autosaveOn;
        EXPECT_FALSE(seen.TimersRan) << autosaveOn;
        EXPECT_FALSE(seen.BlocksEnabled) << autosaveOn;
        EXPECT_FALSE(seen.CloseEnabled) << autosaveOn;
        EXPECT_EQ(autosave->isActive(), autosaveOn);
        EXPECT_EQ(ping->isActive(), !autosaveOn);
        // The task's link that leads nowhere, and nothing else.
        EXPECT_EQ(Env.Messages.size(), 1) << Env.Messages.join(u'|').toStdString();
        EXPECT_TRUE(Env.Messages.value(0).endsWith(QStringLiteral("haga clic en el botón 'Ver análisis' abajo.")));
        Env.Messages.clear();
    }
    autosave->stop();
    ping->stop();

    expectSound(target);

    // In a visitor's browser: every entry of the explorer in its order, each model's page.
    ASSERT_FALSE(webtest::chromiumBinary().isEmpty()) << "chromium-headless-shell is not installed";
    const QString report = webtest::explorerBrowser(QStringLiteral("entries"), target, explorerSite());
    EXPECT_TRUE(report.endsWith(QStringLiteral("checks passed")) && !report.contains(QStringLiteral("FAIL")))
        << report.toStdString();
}

// The default folders and a customisation folder, then each button of block 4.
TEST_P(WebsiteDialog, TheButtonsChangeThePublishedSite)
{
    // A link to a file that is not there: the link check counts a problem.
    growProject();
    ASSERT_TRUE(Env.first().click(QStringLiteral("D1")));
    const QString site = kfgProgramFolder() + QStringLiteral("Website/");
    const QString custom = vimotest::newTempDir() + QStringLiteral("/custom/");
    webtest::writeCustomisations(custom);
    EXPECT_TRUE(open([&](TfrmExportWebsite* pDialog) {
        QTest::keyClick(pDialog, Qt::Key_F2);
        ASSERT_TRUE(pDialog->actOpen->isEnabled());
        EXPECT_TRUE(pDialog->actViewLinks->isEnabled());
        EXPECT_EQ(Env.Messages.size(), 1);
        EXPECT_TRUE(Env.Messages.value(0).endsWith(QStringLiteral("haga clic en el botón 'Ver análisis' abajo.")))
            << Env.Messages.join(u'|').toStdString();
        Env.Messages.clear();
        webtest::Walk walk = webtest::walkSite(site);
        EXPECT_EQ(walk.Errors.join(u'\n').toStdString() + walk.Missing.join(u'\n').toStdString(), "");

        // Another theme: the four sheets and the engine script change, the pages stay.
        const std::map<QString, QByteArray> before = contentsUnder(site);
        QTest::mouseClick(pDialog->pnlTheme[8], Qt::LeftButton, Qt::NoModifier, QPoint(12, 12));
        QTest::mouseClick(pDialog->btnThemeBig, Qt::LeftButton);
        const std::map<QString, QByteArray> after = contentsUnder(site);
        const QStringList restyled = {QStringLiteral("VIMO_Styles/Style_Explorer.css"), QStringLiteral("VIMO_Styles/Style_Model.css"),
                                      QStringLiteral("VIMO_Styles/Style_Report.css"), QStringLiteral("VIMO_Styles/Style_Welcome.css"),
                                      QStringLiteral("VIMO_Data/@Explorer_Engine.js")};
        ASSERT_EQ(before.size(), after.size());
        for (const auto& [file, bytes] : before) {
            if (restyled.contains(file)) {
                EXPECT_NE(after.at(file), bytes) << file.toStdString();
            } else {
                EXPECT_EQ(after.at(file), bytes) << file.toStdString();
            }
        }

        // The customisations over the site.
        choose(pDialog->btnSource, custom);
        EXPECT_EQ(counted(pDialog), (Counted{"3", "4", "2", true, true}));
        ASSERT_TRUE(pDialog->actApplyTemplate->isEnabled());
        QTest::mouseClick(pDialog->SpeedButton1, Qt::LeftButton);
        for (const QString& file : webtest::CustomisableFiles)
            EXPECT_EQ(bytesOf(site + file), webtest::customisedFile(file)) << file.toStdString();
        walk = webtest::walkSite(site);
        EXPECT_EQ(walk.Errors.join(u'\n').toStdString() + walk.Missing.join(u'\n').toStdString(), "");

        // Without properties the report sheet is not needed, from the next refresh on.
        ASSERT_TRUE(QFile::remove(site + QStringLiteral("VIMO_Styles/Style_Report.css")));
        tick(pDialog->ckbShowLogo_Explorer);
        tick(pDialog->ckbShowLogo_Explorer);
        EXPECT_TRUE(pDialog->ckbShowLogo_Explorer->isChecked());
        EXPECT_FALSE(pDialog->actOpen->isEnabled());
        tick(pDialog->ckbExportObjProp);
        EXPECT_FALSE(pDialog->ckbExportObjProp->isChecked());
        EXPECT_FALSE(pDialog->actOpen->isEnabled()) << "the properties box refreshes nothing";
        tick(pDialog->ckbShowLogo_Explorer);
        EXPECT_TRUE(pDialog->actOpen->isEnabled());

        // Opening the site and the link analysis: the desktop's program, or the message.
        officetest::OpenRecorder desktop;
        QTest::mouseClick(pDialog->btnOpenBig, Qt::LeftButton);
        EXPECT_EQ(desktop.Opened, QList<QUrl>({QUrl::fromLocalFile(site + QStringLiteral("Index.html"))}));
        ASSERT_TRUE(pDialog->actViewLinks->isEnabled());
        QTest::mouseClick(pDialog->btnLinkAnalysis, Qt::LeftButton);
        const QString links = site + QStringLiteral("VIMO_Data/@Website_Links.html");
        EXPECT_EQ(desktop.Opened.value(1), QUrl::fromLocalFile(links));
        ASSERT_TRUE(QFile::remove(links));
        QTest::mouseClick(pDialog->btnLinkAnalysis, Qt::LeftButton);
        EXPECT_EQ(Env.Messages, QStringList({QStringLiteral(" PUBLICAR WEBSITE DE PROCESOS \r\n \r\n Sistema no puede \r\n \r\n "
                                                            "encontrar el archivo \r\n \r\n ")
                                             + links}));
        ASSERT_TRUE(QFile::remove(site + QStringLiteral("Index.html")));
        Env.Messages.clear();
        QTest::keyClick(pDialog, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Env.Messages.size(), 1);
        EXPECT_TRUE(Env.Messages.value(0).endsWith(site + QStringLiteral("Index.html"))) << Env.Messages.join(u'|').toStdString();
        Env.Messages.clear();
    }));
    EXPECT_TRUE(Env.Messages.isEmpty()) << Env.Messages.join(u'|').toStdString();
}

// F2 with a customisation folder chosen: its pages, sheets and pictures stand in the site in place
// of the generated ones, and the site still reads as strict HTML with every relative link found.
TEST_P(WebsiteDialog, F2PublishesTheCustomisationsIntoASoundSite)
{
    growProject();
    ASSERT_TRUE(Env.first().click(QStringLiteral("D1")));
    const QString site = kfgProgramFolder() + QStringLiteral("Website/");
    const QString custom = vimotest::newTempDir() + QStringLiteral("/diseño propio/");
    webtest::writeCustomisations(custom);
    EXPECT_TRUE(open([&](TfrmExportWebsite* pDialog) {
        choose(pDialog->btnSource, custom);
        EXPECT_EQ(counted(pDialog), (Counted{"3", "4", "2", true, true}));
        QTest::keyClick(pDialog, Qt::Key_F2);
        EXPECT_TRUE(pDialog->actOpen->isEnabled());
        EXPECT_TRUE(pDialog->actApplyTemplate->isEnabled());
    }));
    // The task's link that leads nowhere, and nothing else.
    EXPECT_EQ(Env.Messages.size(), 1) << Env.Messages.join(u'|').toStdString();
    EXPECT_TRUE(Env.Messages.value(0).endsWith(QStringLiteral("haga clic en el botón 'Ver análisis' abajo.")));

    // The engine script is generated in every publication; the rest is the designer's.
    for (const QString& file : webtest::CustomisableFiles) {
        if (file != QStringLiteral("VIMO_Data/@Explorer_Engine.js")) {
            EXPECT_EQ(bytesOf(site + file), webtest::customisedFile(file)) << file.toStdString();
        }
    }
    expectSound(site);
}

// The default folders take the first site, in UTF-8; a second folder takes the next one in ANSI.
// The first site's pages and sheets are the program's own, not customisations: the counters
// never offer them, nothing of them reaches the second site, and each site reads in one encoding
// throughout, the tree's names as written, to html5lib and in Chromium.
TEST_P(WebsiteDialog, ASecondSiteInTheOtherEncodingTakesNothingFromTheFirst)
{
    addPurchases();
    ASSERT_TRUE(Env.first().click(QStringLiteral("D1")));
    const QString first = kfgProgramFolder() + QStringLiteral("Website/");
    const QString second = vimotest::newTempDir() + QStringLiteral("/segundo sitio/");
    const Counted shipped{"0", "0", "2", true, true};
    EXPECT_TRUE(open([&](TfrmExportWebsite* pDialog) {
        tick(pDialog->rdbEncodingUTF8);
        QTest::keyClick(pDialog, Qt::Key_F2);
        ASSERT_TRUE(pDialog->actOpen->isEnabled());
        EXPECT_EQ(counted(pDialog), shipped) << "the first site is no customisation";

        choose(pDialog->btnTarget, second);
        EXPECT_EQ(counted(pDialog), shipped);
        tick(pDialog->rdbEncodingAnsi);
        QTest::keyClick(pDialog, Qt::Key_F2);
        ASSERT_TRUE(pDialog->actOpen->isEnabled());
        EXPECT_EQ(counted(pDialog), shipped);
    }));
    // Shown again, the customisation folder is counted anew: still nothing but the shipped pictures.
    EXPECT_TRUE(open([&](TfrmExportWebsite* pDialog) { EXPECT_EQ(counted(pDialog), shipped); }));
    EXPECT_TRUE(Env.Messages.isEmpty()) << Env.Messages.join(u'|').toStdString();

    for (const QString& file : {QStringLiteral("Index.html"), QStringLiteral("Explorer.html"), QStringLiteral("Welcome.html"),
                                QStringLiteral("VIMO_Data/@Explorer_Engine.js")})
        EXPECT_NE(bytesOf(second + file), bytesOf(first + file)) << file.toStdString();
    EXPECT_EQ(siteEncodings(first, PurchasesName), QStringLiteral("utf-8 fffd: tree:named"));
    EXPECT_EQ(siteEncodings(second, PurchasesName), QStringLiteral("windows-1252 fffd: tree:named"));
    expectSound(first);
    expectSound(second);

    ASSERT_FALSE(webtest::chromiumBinary().isEmpty()) << "chromium-headless-shell is not installed";
    const QJsonObject tree = explorerSite();
    ASSERT_TRUE(tree.value(QStringLiteral("entries")).toArray().contains(PurchasesName));
    for (const QString& site : {first, second}) {
        const QString report = webtest::explorerBrowser(QStringLiteral("entries"), site, tree);
        EXPECT_TRUE(report.endsWith(QStringLiteral("checks passed")) && !report.contains(QStringLiteral("FAIL")))
            << site.toStdString() << "\n" << report.toStdString();
    }
}

// A link ".\Data\Link\..." is copied into the site's "VIMO_Data/Data/Link/"; once the link is
// gone, the next publication takes the copy away with the folders it leaves empty, and keeps what
// the user put there himself.
TEST_P(WebsiteDialog, ARemovedRelativeLinkLeavesNoCopyInTheSite)
{
    const QString linked = kfgProgramFolder() + QStringLiteral("Data/Link/manual año.pdf");
    webtest::writeSiteFile(linked, "manual");
    const QString task = addPurchases(QStringLiteral(".\\Data\\Link\\manual año.pdf"));
    ASSERT_TRUE(Env.first().click(QStringLiteral("D1")));
    const QString site = kfgProgramFolder() + QStringLiteral("Website/");
    const QString copy = site + QStringLiteral("VIMO_Data/Data/Link/manual año.pdf");
    const QString own = site + QStringLiteral("VIMO_Data/Data/notas.txt");
    EXPECT_TRUE(open([&](TfrmExportWebsite* pDialog) {
        QTest::keyClick(pDialog, Qt::Key_F2);
        EXPECT_EQ(bytesOf(copy), QByteArray("manual"));
        EXPECT_EQ(pDialog->lblLinkAnalysis->text(), QStringLiteral("Links aprobados: 1 / 1"));
        expectSound(site);

        webtest::writeSiteFile(own, "mine");
        setLink(task, QString());
        QTest::keyClick(pDialog, Qt::Key_F2);
        EXPECT_FALSE(QFileInfo::exists(copy));
        EXPECT_FALSE(QFileInfo::exists(site + QStringLiteral("VIMO_Data/Data/Link")));
        EXPECT_EQ(bytesOf(own), QByteArray("mine"));
        expectSound(site);
    }));
    EXPECT_EQ(bytesOf(linked), QByteArray("manual")) << "the program folder's file stays";
    EXPECT_TRUE(Env.Messages.isEmpty()) << Env.Messages.join(u'|').toStdString();
}

// "Aplicar Customizaciones" with a customised picture that cannot reach the site: the box names
// it, and the customised page beside it still goes in.
TEST_P(WebsiteDialog, ACustomisationThatCannotBeAppliedIsNamed)
{
    addPurchases();
    ASSERT_TRUE(Env.first().click(QStringLiteral("D1")));
    const QString site = vimotest::newTempDir() + QStringLiteral("/sitio/");
    const QString custom = vimotest::newTempDir() + QStringLiteral("/propio/");
    for (const QString& file : {QStringLiteral("Index.html"), QStringLiteral("VIMO_Styles/Style_Icon.png")})
        webtest::writeSiteFile(custom + file, webtest::customisedFile(file));
    EXPECT_TRUE(open([&](TfrmExportWebsite* pDialog) {
        choose(pDialog->btnTarget, site);
        QTest::keyClick(pDialog, Qt::Key_F2);
        // Something stands where the picture would go.
        ASSERT_TRUE(QFile::remove(site + QStringLiteral("VIMO_Styles/Style_Icon.png")));
        ASSERT_TRUE(QDir().mkpath(site + QStringLiteral("VIMO_Styles/Style_Icon.png")));
        choose(pDialog->btnSource, custom);
        EXPECT_EQ(counted(pDialog), (Counted{"1", "0", "1", false, false}));
        ASSERT_TRUE(pDialog->actApplyTemplate->isEnabled());
        QTest::mouseClick(pDialog->SpeedButton1, Qt::LeftButton);
        EXPECT_EQ(Env.Messages, QStringList({QStringLiteral("Some files of the website could not be written:\r\n") + site
                                             + QStringLiteral("VIMO_Styles/Style_Icon.png\r\n\r\nFiles not written: 1")}));
        Env.Messages.clear();
        EXPECT_EQ(bytesOf(site + QStringLiteral("Index.html")), webtest::customisedFile(QStringLiteral("Index.html")));
        EXPECT_TRUE(pDialog->actApplyTemplate->isEnabled());
    }));
    EXPECT_TRUE(Env.Messages.isEmpty()) << Env.Messages.join(u'|').toStdString();
}

// The message bar is a handle like the menu bar: pressed and moved with the left button it takes
// the dialog along; the right button does not.
TEST_P(WebsiteDialog, TheMessageBarDragsTheDialog)
{
    ASSERT_TRUE(Env.first().click(QStringLiteral("D1")));
    EXPECT_TRUE(open([&](TfrmExportWebsite* pDialog) {
        QLabel* bar = pDialog->pnlMessage;
        // Left of the progress bar: the message bar itself takes the press.
        const QPoint grip(6, bar->height() / 2);
        ASSERT_EQ(bar->childAt(grip), nullptr);
        const struct
        {
            Qt::MouseButton Button;
            QPoint Moved;
        } cases[] = {{Qt::LeftButton, QPoint(40, 25)}, {Qt::RightButton, QPoint(0, 0)}, {Qt::LeftButton, QPoint(-30, 10)}};
        for (const auto& c : cases) {
            const QPoint start = pDialog->pos();
            QTest::mousePress(bar, c.Button, Qt::NoModifier, grip);
            QTest::mouseMove(bar, grip + QPoint(20, 5));
            // Measured in the bar, which has moved with the dialog by the first step.
            QTest::mouseMove(bar, grip + c.Moved - QPoint(20, 5));
            QTest::mouseRelease(bar, c.Button, Qt::NoModifier, grip);
            EXPECT_EQ(pDialog->pos() - start, c.Moved) << int(c.Button);
        }
    }));
}

INSTANTIATE_TEST_SUITE_P(Backends, WebsiteDialog, ::testing::Values(Backend::SQLite, Backend::MariaDB),
                         [](const auto& pInfo) { return std::string(modelopentest::backendName(pInfo.param)); });
