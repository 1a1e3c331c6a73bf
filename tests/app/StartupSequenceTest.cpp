// The main window's start-up on a real program folder: the first start makes the repository,
// the sequence runs to the shown explorer, a project's models come on its first selection, and
// the action states follow the selection.
#include "account/FormCertifyUser.h"
#include "support/ModalSupport.h"
#include "app/FormMDI.h"
#include "explorer/FormProjectTree.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kBuiltInSecrets.h"
#include "repository/kAdoNativeServices.h"
#include "repository/kClassAdoNative.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kRepositorySchema.h"
#include "repository/kClassVimoDatabase.h"
#include "repository/kfgRecords.h"
#include "security/kClassCertifyUser.h"
#include "security/kClassUserWorking.h"
#include "support/SeedRepository.h"
#include "support/SqliteFileHolder.h"
#include "support/TestEnv.h"
#include "util/kMessageWindows.h"
#include "util/kfgControls.h"
#include "util/kfgFolders.h"
#include "util/kLogRecorder.h"
#include "util/kfgSettings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

// A fresh program folder for one test; the earlier one comes back at the end.
struct suHome
{
    suHome()
        : Old(qgetenv("VIMO_HOME"))
        , Dir(vimotest::newTempDir())
    {
        qputenv("VIMO_HOME", Dir.toUtf8());
    }
    ~suHome() { qputenv("VIMO_HOME", Old); }
    QByteArray Old;
    QString Dir;
};

// Every message the program shows, plain or through the system message window.
class suMessages : public kMessageWindow
{
public:
    suMessages()
    {
        kfgSetPlainMessageHandler([this](const QString& pText) { Texts << pText; });
        kfgRegisterSystemWindows(this, nullptr);
    }
    ~suMessages() override
    {
        kfgRegisterSystemWindows(nullptr, nullptr);
        kfgSetPlainMessageHandler({});
    }
    void FSetMessage(const QString& pText, int) override { Texts << pText; }
    void FSetTitledMessage(const QString& pTitle, const QString& pText, bool, int) override
    {
        Texts << pTitle + QStringLiteral("\r\n") + pText;
    }
    void cShowModal() override {}
    QStringList Texts;
};

bool suWaitFor(const std::function<bool()>& pDone, int pMilliseconds = 120000)
{
    QDeadlineTimer deadline(pMilliseconds);
    while (!pDone() && !deadline.hasExpired())
        QTest::qWait(20);
    return pDone();
}

// Shows the window as the program entry does and waits for the end of the start-up.
bool suStart(TfrmMDI& pWindow)
{
    pWindow.StartupOnShow = true;
    pWindow.show();
    return suWaitFor([&] { return pWindow.StartupDone || pWindow.StartupFailed; }) && pWindow.StartupDone;
}

// A repository file in the program folder under the name the start-up looks for.
QString suMakeLocalRepository(AdoConnection& pConnection)
{
    const QString file = kfgPathInExeFolder(QStringLiteral("VIMO-Database-Zurizaru.mdb"));
    pConnection.cSetDriver(AdoDriver::SQLite);
    pConnection.cSetServer(file);
    QString error;
    // The new repository as kfgCreateRepository makes it, copied from the test build's seed.
    if (!vimotest::createRepository(pConnection, &error, QStringLiteral("local-admin-1")))
        throw std::runtime_error(error.toStdString());
    return file;
}

void suProject(AdoQuery* pQuery, const QString& pId, const QString& pName)
{
    if (!kfgInsertDatabase(pQuery, pId, pName, QString(), QStringLiteral("tester"), QStringLiteral("box")))
        throw std::runtime_error("project");
}
void suGroup(AdoQuery* pQuery, const QString& pProject, const QString& pId, const QString& pName)
{
    if (!kfgInsertGroup(pQuery, pId, pName, pProject, QString(), QStringLiteral("tester"), QStringLiteral("box")))
        throw std::runtime_error("group");
}
void suModel(AdoQuery* pQuery, const QString& pGroup, const QString& pId, const QString& pParent, const QString& pName,
             int pLevel, int pType = 20)
{
    if (!kfgInsertModel(pQuery, pId, pGroup, pParent, pName, pType, pLevel, QString(), QStringLiteral("tester"),
                        QStringLiteral("box")))
        throw std::runtime_error("model");
}

QStringList suChildren(const QTreeWidgetItem* pNode)
{
    QStringList names;
    for (int i = 0; i < pNode->childCount(); ++i)
        names << pNode->child(i)->text(0);
    return names;
}

QStringList suTopLevel(const QTreeWidget* pTree)
{
    QStringList names;
    for (int i = 0; i < pTree->topLevelItemCount(); ++i)
        names << pTree->topLevelItem(i)->text(0);
    return names;
}

int suCount(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams = {})
{
    if (!kfgQueryOpen(pQuery, pSql, pParams))
        throw std::runtime_error("count");
    return pQuery->Fields(0)->AsInteger();
}

// The local repository's connection settings, written as the connection dialog writes them, with
// the file, the database text and the port given; false when they were not written.
bool suStoreLocalSettings(kClassAdoNative& pStored, const QString& pFile, const QString& pDatabase, int pPort)
{
    if (!pStored.cInitialize(nullptr, 11))
        return false;
    pStored.Username = QStringLiteral("Admin");
    pStored.Password = QStringLiteral("-");
    pStored.Server = pFile;
    pStored.Database = pDatabase;
    pStored.PortNumber = pPort;
    return pStored.cIniWrite();
}

// Clicks the node as a user would.
void suClick(QTreeWidget* pTree, QTreeWidgetItem* pNode)
{
    pTree->scrollToItem(pNode);
    const QRect rect = pTree->visualItemRect(pNode);
    // A person pauses between clicks (the explorer takes clicks in quick succession as one)
    // and clicks on the node's text.
    if (auto* window = qobject_cast<TfrmMDI*>(pTree->window()))
        window->LastTreeClickTime = QDateTime();
    QTest::mouseClick(pTree->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 6, rect.center().y()));
}

}  // namespace

TEST(StartupSequence, FirstStartCreatesTheLocalRepositoryAndRunsAsItsAdministrator)
{
    suHome home;
    suMessages messages;
    TfrmMDI window;
    ASSERT_TRUE(suStart(window)) << messages.Texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QStringLiteral(" | ")).toStdString();

    // The repository file and its connection settings are in the program folder.
    const QString file = QDir(home.Dir).filePath(QStringLiteral("VIMO-Database-Zurizaru.mdb"));
    EXPECT_TRUE(QFile::exists(file));
    kClassAdoNative stored;
    stored.cInitialize(nullptr, 11);
    ASSERT_TRUE(stored.cIniRead());
    EXPECT_EQ(stored.Server, QStringLiteral("VIMO-Database-Zurizaru.mdb"));
    EXPECT_EQ(stored.Username, QStringLiteral("Admin"));

    kClassMainServices& services = window.Services;
    EXPECT_EQ(services.pConnection->Driver(), AdoDriver::SQLite);
    EXPECT_EQ(services.CurrentUserID, QStringLiteral("mvimo"));
    EXPECT_EQ(services.UserName, QStringLiteral("mvimo"));
    EXPECT_TRUE(services.CertifyUser.cHasFullAccess());

    // The administrator's password is a hash of a secret nobody was told.
    AdoQuery* query = &services.qryAux2;
    ASSERT_TRUE(kfgQueryOpen(query, QStringLiteral("SELECT UserPassword FROM dbUser WHERE UserID='mvimo'")));
    const QString stored_hash = query->Fields(0)->AsString();
    EXPECT_TRUE(kClassCertifyUser::cIsPasswordHash(stored_hash));
    for (const QString& guess : {QString(), kfgDefaultAdministratorPassword(), QStringLiteral("mvimo")})
        EXPECT_FALSE(kClassCertifyUser::cVerifyPasswordHash(stored_hash, guess));
    QFile ini(kfgIniFileName());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("$argon2")) << "no password form is written beside the repository";

    // Presence row and login entry of this run.
    EXPECT_EQ(suCount(query, QStringLiteral("SELECT COUNT(*) FROM dbUserWorking WHERE UserID='mvimo'")), 1);
    EXPECT_EQ(suCount(query, QStringLiteral("SELECT COUNT(*) FROM dbActionLog WHERE ActionUser='mvimo' AND ActionTitle='User Login'")), 1);

    // The finished state.
    EXPECT_TRUE(window.tmrAutosave->isActive());
    EXPECT_EQ(window.tmrAutosave->interval(), 60000);
    EXPECT_FALSE(window.tmrServerPing->isActive());
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("   |   mvimo")));
    EXPECT_EQ(window.staPanels[4]->text(), QStringLiteral("  Login en el sistema: usuario mvimo"));
    EXPECT_TRUE(window.treProcessExplorer->isEnabled());
    EXPECT_EQ(window.treProcessExplorer->topLevelItemCount(), 0);
    EXPECT_FALSE(services.Methodology.cModelTypes().empty());
    EXPECT_TRUE(QDir(home.Dir).exists(QStringLiteral("Log")));
    EXPECT_TRUE(QDir(home.Dir).exists(QStringLiteral("Image")));
    // The pictures the windowless exporters draw objects with.
    EXPECT_EQ(services.pImgObjectIcon, &window.imgObjectIcon);
    EXPECT_EQ(services.pImgObjectStatus, &window.imgObjectStatus);
    // The web site's default images, icon and logo.
    EXPECT_EQ(QDir(home.Dir + QStringLiteral("/Website/VIMO_Images")).entryList(QDir::Files).size(), 100);
    EXPECT_TRUE(QImage(home.Dir + QStringLiteral("/Website/VIMO_Styles/Style_Logo.png")).width() > 0);
    EXPECT_TRUE(QImage(home.Dir + QStringLiteral("/Website/VIMO_Styles/Style_Icon.png")).width() > 0);
}

// A logo the user put in the program's web-site folder is his: the start-up writes what is
// missing around it.
TEST(StartupSequence, StartupWritesTheMissingWebsiteImagesAndKeepsAReplacedLogo)
{
    suHome home;
    const QString logo = home.Dir + QStringLiteral("/Website/VIMO_Styles/Style_Logo.png");
    QDir().mkpath(QFileInfo(logo).absolutePath());
    QFile own(logo);
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("the company's logo");
    own.close();
    suMessages messages;
    TfrmMDI window;
    ASSERT_TRUE(suStart(window)) << messages.Texts.join(QStringLiteral(" | ")).toStdString();
    QFile kept(logo);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the company's logo"));
    EXPECT_TRUE(QImage(home.Dir + QStringLiteral("/Website/VIMO_Styles/Style_Icon.png")).width() > 0);
    EXPECT_EQ(QDir(home.Dir + QStringLiteral("/Website/VIMO_Images")).entryList(QDir::Files).size(), 100);
}

// The typed-task icons take their types' border colours at start and again after the methodology
// changes; the other icons and the status pictures are as designed.
TEST(StartupSequence, TaskIconsTakeTheBorderColoursOfTheirTypes)
{
    suHome home;
    suMessages messages;
    TfrmMDI window;
    ASSERT_TRUE(suStart(window)) << messages.Texts.join(QStringLiteral(" | ")).toStdString();
    kClassMainServices& services = window.Services;
    ASSERT_EQ(window.imgObjectIcon.size(), 40);
    ASSERT_EQ(window.imgObjectIcon_Aux.size(), 40);
    EXPECT_EQ(window.imgObjectStatus.size(), 19);
    // Every ink pixel of an icon in one colour; the corner transparent.
    const auto ink = [](const QImage& pIcon) {
        QSet<QRgb> colours;
        for (int y = 0; y < pIcon.height(); ++y)
            for (int x = 0; x < pIcon.width(); ++x)
                if (qAlpha(pIcon.pixel(x, y)) == 255)
                    colours.insert(pIcon.pixel(x, y) & 0xFFFFFF);
        return colours;
    };
    const auto rgbOf = [](TColor pColour) { return kColorToQColor(pColour).rgb() & 0xFFFFFF; };
    for (int i = 0; i < 7; ++i) {
        const QImage icon = window.imgObjectIcon.at(i);
        EXPECT_EQ(qAlpha(icon.pixel(0, icon.height() - 1)), 0) << i;
        EXPECT_EQ(ink(icon), QSet<QRgb>{rgbOf(services.Methodology.cObjDataBorderColor(191 + i))}) << i;
    }
    EXPECT_EQ(window.imgObjectIcon.at(12), window.imgObjectIcon_Aux.at(12));

    // A red user task (194, icon 3); a service task (191, icon 0) in the default grey.
    AdoQuery* query = &services.qryAux2;
    ASSERT_EQ(kfgQueryExec(query, QStringLiteral("UPDATE dbObjectType SET BorderColor=255 WHERE ObjectType=194")), 1);
    ASSERT_EQ(kfgQueryExec(query, QStringLiteral("UPDATE dbObjectType SET BorderColor=3947580 WHERE ObjectType=191")), 1);
    window.FMethodologyLoad(&services.qryMain);
    window.FTaskIconsRecolor();
    EXPECT_EQ(ink(window.imgObjectIcon.at(3)), QSet<QRgb>{qRgb(255, 0, 0) & 0xFFFFFF});
    EXPECT_EQ(ink(window.imgObjectIcon.at(0)), QSet<QRgb>{0x3C3C3C});
    EXPECT_EQ(ink(window.imgObjectIcon_Aux.at(3)), QSet<QRgb>{0});
}

TEST(StartupSequence, ExplorerShowsProjectsAndGroupsAndLoadsModelsOnFirstSelection)
{
    suHome home;
    {
        AdoConnection setup;
        suMakeLocalRepository(setup);
        ASSERT_TRUE(setup.cOpen());
        AdoQuery q(&setup);
        suProject(&q, QStringLiteral("D-BETA"), QStringLiteral("Beta"));
        suProject(&q, QStringLiteral("D-ALFA"), QStringLiteral("Alfa"));
        suGroup(&q, QStringLiteral("D-ALFA"), QStringLiteral("G-2"), QStringLiteral("Ventas"));
        suGroup(&q, QStringLiteral("D-ALFA"), QStringLiteral("G-1"), QStringLiteral("Compras"));
        suGroup(&q, QStringLiteral("D-ALFA"), QStringLiteral("G-R"), QStringLiteral("VIMO_Objects_Repository"));
        suGroup(&q, QStringLiteral("D-ALFA"), QStringLiteral("G-r"), QStringLiteral("vimo_objects_repository"));
        suGroup(&q, QStringLiteral("D-BETA"), QStringLiteral("G-B"), QStringLiteral("Finanzas"));
        suModel(&q, QStringLiteral("G-1"), QStringLiteral("M-1"), QString(), QStringLiteral("Zeta"), 1);
        suModel(&q, QStringLiteral("G-1"), QStringLiteral("M-2"), QString(), QStringLiteral("Alpha"), 1);
        suModel(&q, QStringLiteral("G-1"), QStringLiteral("M-3"), QStringLiteral("M-1"), QStringLiteral("Pedido"), 2);
        suModel(&q, QStringLiteral("G-1"), QStringLiteral("M-4"), QStringLiteral("M-1"), QStringLiteral("Factura"), 2);
        suModel(&q, QStringLiteral("G-1"), QStringLiteral("M-5"), QStringLiteral("M-3"), QStringLiteral("Detalle"), 3);
        setup.cClose();
    }
    suMessages messages;
    TfrmMDI window;
    ASSERT_TRUE(suStart(window)) << messages.Texts.join(QStringLiteral(" | ")).toStdString();
    QTreeWidget* tree = window.treProcessExplorer;

    // Projects sorted with their first-level groups; the objects repository is never shown.
    ASSERT_EQ(suTopLevel(tree), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Beta")}));
    QTreeWidgetItem* alfa = tree->topLevelItem(0);
    EXPECT_EQ(suChildren(alfa),
              (QStringList{QStringLiteral("Compras"), QStringLiteral("Ventas"), QStringLiteral("vimo_objects_repository")}));
    EXPECT_EQ(alfa->child(0)->childCount(), 0) << "models are read on the first selection only";
    EXPECT_TRUE(window.LoadedProjects.isEmpty());
    EXPECT_EQ(kfgTreeNodeID(alfa), QStringLiteral("D-ALFA"));
    EXPECT_EQ(alfa->data(0, kExplorerImageRole).toInt(), 1);
    EXPECT_EQ(alfa->child(0)->data(0, kExplorerImageRole).toInt(), 3);

    // Action states before any project is loaded: exports, reports and find stay off.
    struct suState { const char* action; bool enabled; };
    const auto check = [&](const char* pWhen, std::initializer_list<suState> pStates) {
        for (const suState& s : pStates)
            EXPECT_EQ(window.cAction(QLatin1String(s.action))->isEnabled(), s.enabled) << pWhen << ": " << s.action;
    };
    check("no selection", {{"actFileRefresh", true},
                           {"actProjectCreate_Empty", true},
                           {"actExportWord", false},
                           {"actEditFind", false},
                           {"actGroupCreate", false},
                           {"actModelOneCreate", false},
                           {"actModelSave", false},
                           {"actSecurityUsers", false},
                           {"actPasswordChange", false},
                           {"actAI_Configure", false},
                           {"actLangSpanish", true},
                           {"actLangEnglish", false},
                           {"actViewZoomIn", false}});
    EXPECT_FALSE(window.cboZoom->isEnabled());
    EXPECT_EQ(window.cboZoom->currentIndex(), 7) << "100 % without a model window";

    // Selecting the project reads its models, nested by parent and sorted at every level.
    suClick(tree, alfa);
    ASSERT_EQ(window.LoadedProjects, QStringList{QStringLiteral("D-ALFA")});
    alfa = tree->topLevelItem(0);
    EXPECT_TRUE(alfa->isExpanded());
    EXPECT_EQ(alfa->data(0, kExplorerImageRole).toInt(), 2);
    QTreeWidgetItem* compras = alfa->child(0);
    ASSERT_EQ(suChildren(compras), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Zeta")}));
    QTreeWidgetItem* zeta = compras->child(1);
    ASSERT_EQ(suChildren(zeta), (QStringList{QStringLiteral("Factura"), QStringLiteral("Pedido")}));
    EXPECT_EQ(suChildren(zeta->child(1)), QStringList{QStringLiteral("Detalle")});
    EXPECT_EQ(zeta->data(0, kExplorerImageRole).toInt(), 10);
    EXPECT_EQ(suChildren(tree->topLevelItem(1)), QStringList{QStringLiteral("Finanzas")});

    // The action states follow the selected level.
    check("project", {{"actGroupCreate", true},
                      {"actProjectRename", true},
                      {"actProjectDelete", true},
                      {"actModelOneCreate", false},
                      {"actExportWord", true},
                      {"actEditFind", true},
                      {"actSecurityUsers", false}});
    suClick(tree, compras);
    check("group", {{"actGroupCreate", false}, {"actModelOneCreate", true}, {"actGroupRename", true},
                    {"actExplorerLevelDown", true}, {"actModelOneRename", true}});
    suClick(tree, compras->child(0));
    check("first-level model", {{"actGroupCreate", false}, {"actModelOneCreate", false},
                                {"actExplorerLevelDown", false}, {"actExplorerLevelMacro", false}});
    suClick(tree, zeta->child(1)->child(0));
    check("third-level model", {{"actExplorerLevelMacro", true}, {"actModelOneCreate", false}});

    // The shown window with its explorer, for a person to look at.
    tree->setCurrentItem(zeta);
    QApplication::processEvents();
    const QImage shot = window.grab().toImage();
    const QString png = QCoreApplication::applicationDirPath() + QStringLiteral("/startup_explorer.png");
    ASSERT_TRUE(vimotest::savePicture(shot, png));
    QImage back(png);
    ASSERT_FALSE(back.isNull());
    const QPoint treeOrigin = tree->viewport()->mapTo(&window, QPoint(0, 0));
    // Each shown node row carries dark text pixels; below the last node the tree is blank.
    const auto darkPixels = [&](const QRect& pRect) {
        int dark = 0;
        for (int y = pRect.top(); y <= pRect.bottom(); ++y)
            for (int x = pRect.left(); x <= pRect.right(); ++x)
                if (qGray(back.pixel(x, y)) < 110)
                    ++dark;
        return dark;
    };
    const QRect alfaRow = tree->visualItemRect(tree->topLevelItem(0)).translated(treeOrigin);
    const QRect betaRow = tree->visualItemRect(tree->topLevelItem(1)).translated(treeOrigin);
    EXPECT_GT(darkPixels(alfaRow), 20);
    EXPECT_GT(darkPixels(betaRow), 20);
    const QRect blank(betaRow.left(), betaRow.bottom() + 20, betaRow.width(), 40);
    EXPECT_EQ(darkPixels(blank), 0);
    EXPECT_EQ(window.windowTitle().right(5), QStringLiteral("mvimo"));

    // Each row shows its picture left of its text: the selected node the selected image, the
    // loaded project its open cylinder, the other project its closed one, a group its folder and
    // a model the sheet of its type.
    const auto iconShows = [&](QTreeWidgetItem* pNode, int pImage) {
        const QRect row = tree->visualItemRect(pNode).translated(treeOrigin);
        const QColor colour = kfgExplorerImageColor(pImage);
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = row.left(); x <= row.left() + 24; ++x)
                if (back.pixelColor(x, y) == colour)
                    return true;
        return false;
    };
    const struct { const char* what; QTreeWidgetItem* node; int shown; int notShown; } pictures[] = {
        {"selected model", zeta, kExplorerImageSelected, kfgExplorerNodeImage(2, 20)},
        {"loaded project", tree->topLevelItem(0), kExplorerImageProjectLoaded, kExplorerImageProject},
        {"project not loaded", tree->topLevelItem(1), kExplorerImageProject, kExplorerImageProjectLoaded},
        {"group", compras, kExplorerImageGroup, kExplorerImageSelected},
        {"model of type 20", zeta->child(1), kfgExplorerNodeImage(2, 20), kExplorerImageSelected},
    };
    ASSERT_EQ(kfgExplorerNodeImage(2, 20), 10);
    for (const auto& p : pictures) {
        EXPECT_TRUE(iconShows(p.node, p.shown)) << p.what;
        EXPECT_FALSE(iconShows(p.node, p.notShown)) << p.what;
    }
}

TEST(StartupSequence, RepositoryWithoutDimensionTypeTenEndsWithTheReadMessage)
{
    suHome home;
    {
        AdoConnection setup;
        suMakeLocalRepository(setup);
        ASSERT_TRUE(setup.cOpen());
        AdoQuery q(&setup);
        ASSERT_EQ(kfgQueryExec(&q, QStringLiteral("DELETE FROM dbDimensionType WHERE DimensionType=10")), 1);
        setup.cClose();
    }
    suMessages messages;
    TfrmMDI window;
    EXPECT_FALSE(suStart(window));
    EXPECT_TRUE(window.StartupFailed);
    EXPECT_TRUE(window.Exiting);
    EXPECT_FALSE(window.Services.CreateOK);
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts.front().startsWith(QStringLiteral("REQUISITO DEL SISTEMA NO CUMPLIDO\r\n\r\nDESCRIPCIÓN")));
    EXPECT_TRUE(messages.Texts.front().contains(QStringLiteral("intentar leer un registro")));
    EXPECT_FALSE(window.tmrAutosave->isActive());
    EXPECT_TRUE(suWaitFor([&] { return !window.isVisible(); }, 5000));
}

// Records every text the label paints while it lives.
class suPaintedTexts : public QObject
{
public:
    explicit suPaintedTexts(QLabel* pLabel) : Label(pLabel) { pLabel->installEventFilter(this); }
    ~suPaintedTexts() override { Label->removeEventFilter(this); }
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pWatched == Label && pEvent->type() == QEvent::Paint && (Texts.isEmpty() || Texts.last() != Label->text()))
            Texts << Label->text();
        return false;
    }
    QLabel* Label;
    QStringList Texts;
};

// The first start on a repository an older program made, without the indexes this one adds: it
// makes them, and where that takes over a second the status line says so while it runs; a short
// run shows nothing. Each index is made slower by the hook, as on a large repository.
TEST(StartupSequence, TheFirstStartThatMakesTheIndexesShowsItOnTheStatusLineWhenItTakesOverASecond)
{
    const int lacking = int(kfgRepositoryMoreIndexes().size());
    const struct {
        const char* name;
        int stepMs;  // each index's extra time
        bool shown;
    } cases[] = {{"slow", 300, true}, {"short", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        suHome home;
        {
            AdoConnection setup;
            suMakeLocalRepository(setup);
            ASSERT_TRUE(setup.cOpen());
            AdoQuery q(&setup);
            for (const kTableIndex& index : kfgRepositoryMoreIndexes())
                ASSERT_GE(kfgQueryExec(&q, QStringLiteral("DROP INDEX ") + kfgRepositoryIndexName(index)), 0);
            setup.cClose();
        }
        suMessages messages;
        TfrmMDI window;
        suPaintedTexts painted(window.staPanels[4]);
        QStringList made;
        bool pictured = false;
        kClassVimoDatabase::cSetIndexMakeHook([&](const QString& pName) {
            made << pName;
            if (!pictured && window.staPanels[4]->text().contains(QStringLiteral("índice"))) {
                pictured = true;
                window.grab().save(QDir::current().filePath(QStringLiteral("startup_index_status.png")));
            }
            if (c.stepMs > 0)
                QThread::msleep(c.stepMs);
        });
        const bool started = suStart(window);
        kClassVimoDatabase::cSetIndexMakeHook({});
        ASSERT_TRUE(started) << messages.Texts.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(made.size(), lacking);
        QStringList said;
        for (const QString& text : painted.Texts)
            if (text.contains(QStringLiteral("Preparando el repositorio")))
                said << text;
        if (!c.shown) {
            EXPECT_EQ(said, QStringList()) << "a short run shows nothing";
            continue;
        }
        ASSERT_FALSE(said.isEmpty()) << painted.Texts.join(QStringLiteral(" | ")).toStdString();
        // Not before a second has passed: the first indexes go unsaid; then each one is counted.
        const QString first = said.first();
        bool number = false;
        const int at = first.section(QStringLiteral("índice "), 1).section(u' ', 0, 0).toInt(&number);
        EXPECT_TRUE(number && at > 1 && at <= lacking) << first.toStdString();
        EXPECT_EQ(said.last(), QStringLiteral("  Preparando el repositorio: creando el índice %1 de %1...").arg(lacking)) << said.join(QStringLiteral(" | ")).toStdString() << " made " << made.size();
        EXPECT_TRUE(pictured);
        EXPECT_EQ(window.staPanels[4]->text(), QStringLiteral("  Login en el sistema: usuario mvimo"));
    }
}

TEST(StartupSequence, SecondStartOfTheSameUserWhileTheFirstIsAliveIsRefused)
{
    suHome home;
    suMessages messages;
    {
        TfrmMDI first;
        ASSERT_TRUE(suStart(first));
    }
    // The first run's presence row is fresh: the same user may not start again yet.
    TfrmMDI second;
    EXPECT_FALSE(suStart(second));
    ASSERT_FALSE(messages.Texts.isEmpty());
    EXPECT_TRUE(messages.Texts.back().contains(QStringLiteral("mvimo"))) << messages.Texts.back().toStdString();
    EXPECT_TRUE(second.Exiting);

    // A row that stopped pinging long ago is swept first, and the start goes on.
    {
        AdoConnection direct;
        direct.cSetDriver(AdoDriver::SQLite);
        direct.cSetServer(QDir(home.Dir).filePath(QStringLiteral("VIMO-Database-Zurizaru.mdb")));
        ASSERT_TRUE(direct.cOpen());
        AdoQuery q(&direct);
        ASSERT_EQ(kfgQueryExec(&q, QStringLiteral("UPDATE dbUserWorking SET DateLast='2000-01-01 00:00:00'")), 1);
        direct.cClose();
    }
    TfrmMDI third;
    EXPECT_TRUE(suStart(third));
}

namespace {

// Answers the login dialog of a server repository as a person would, once it is shown.
class suLoginDriver
{
public:
    suLoginDriver(const QString& pUser, const QString& pPassword, bool pCancel = false)
    {
        QObject::connect(&mTimer, &QTimer::timeout, [this, pUser, pPassword, pCancel] {
            auto* dialog = qobject_cast<TfrmCertifyUser*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            mTimer.stop();
            ++Shown;
            if (OnShown)
                OnShown();
            if (pCancel) {
                dialog->reject();
                return;
            }
            // Typed into the fields as the dialog keeps them, then confirmed through its command.
            dialog->edtUsername->setText(pUser);
            dialog->TypedPassword = pPassword;
            dialog->edtPassword->setText(QString(pPassword.size(), QLatin1Char('*')));
            dialog->actRun->trigger();
            // A refused login leaves the dialog open: leave it, so the test fails instead of waiting.
            QPointer<TfrmCertifyUser> open(dialog);
            QTimer::singleShot(3000, [open] {
                if (open && open->isVisible())
                    open->reject();
            });
        });
        mTimer.start(30);
    }
    int Shown = 0;
    // Called once the dialog shows, before it is answered.
    std::function<void()> OnShown;

private:
    QTimer mTimer;
};

// A MariaDB repository named in the program folder's settings as the one to start on.
struct suServerRepository
{
    suServerRepository()
    {
        const vimotest::MariaDbAddress address = vimotest::mariaDb();
        if (!address.valid)
            throw std::runtime_error(address.problem.toStdString());
        QString problem;
        Database = vimotest::createMariaDbDatabase(&problem);
        if (Database.isEmpty())
            throw std::runtime_error(problem.toStdString());
        Connection.cSetDriver(AdoDriver::MariaDB);
        Connection.cSetServer(address.host);
        Connection.cSetPort(address.port);
        Connection.cSetUserName(address.user);
        Connection.cSetPassword(address.password);
        Connection.cSetDatabaseName(Database);
        QString error;
        if (!vimotest::createRepository(Connection, &error, QStringLiteral("admin-clave-9")))
            throw std::runtime_error(error.toStdString());
        AdoQuery q(&Connection);
        suProject(&q, QStringLiteral("D-1"), QStringLiteral("Visible"));
        suProject(&q, QStringLiteral("D-2"), QStringLiteral("Oculto"));
        suGroup(&q, QStringLiteral("D-1"), QStringLiteral("G-1"), QStringLiteral("Procesos"));
        const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // A profile that only reads: no right at all.
        QString columns = QStringLiteral("UserProfile, Description");
        QString values = QStringLiteral("'Lector', 'Solo lectura'");
        for (int right = 1; right <= 45; ++right) {
            columns += QStringLiteral(", Right%1").arg(right, 2, 10, QLatin1Char('0'));
            values += QStringLiteral(", 0");
        }
        if (kfgQueryExec(&q, QStringLiteral("INSERT INTO dbUserProfile (") + columns + QStringLiteral(") VALUES (") + values
                                 + QStringLiteral(")"))
            != 1)
            throw std::runtime_error("profile");
        const QString profile = QStringLiteral("Lector");
        // The user's profile is kept in the Email column.
        if (kfgQueryExec(&q, QStringLiteral("INSERT INTO dbUser (UserID, UserPassword, FullName, Email) VALUES ('anabel', :P, 'Ana', :E)"),
                         {{QStringLiteral("P"), kClassCertifyUser::cHashPassword(QStringLiteral("ana-clave-22"))},
                          {QStringLiteral("E"), profile}})
                != 1
            || kfgQueryExec(&q,
                            QStringLiteral("INSERT INTO dbUserDatabase (RightID, UserID, DatabaseID, DateSince, DateUntil)"
                                           " VALUES (1, 'anabel', 'D-1', '2000-01-01 00:00:00', '2099-01-01 00:00:00')"))
                   != 1)
            throw std::runtime_error("user");
        Q_UNUSED(now);
        kfgIniWriteString(QStringLiteral("Application"), QStringLiteral("DatabaseKind"), QStringLiteral("51"));
        AdoConnection probe;
        kClassAdoNative settings;
        if (!settings.cConnectWithSettings(&probe, 51, QStringLiteral("MSDASQL"), address.user, address.password,
                                           address.host, Database, address.port))
            throw std::runtime_error("settings: " + settings.LastError.toStdString());
        probe.cClose();
    }
    ~suServerRepository()
    {
        Connection.cClose();
        vimotest::dropMariaDbDatabase(Database);
    }
    int count(const QString& pSql)
    {
        AdoQuery q(&Connection);
        return suCount(&q, pSql);
    }
    QString Database;
    AdoConnection Connection;
};

}  // namespace

TEST(StartupSequence, ServerRepositoryAsksForTheLoginAndRunsWithThatUsersRightsAndViews)
{
    suHome home;
    suServerRepository server;
    suMessages messages;

    auto first = std::make_unique<TfrmMDI>();
    {
        suLoginDriver login(QStringLiteral("mvimo"), QStringLiteral("admin-clave-9"));
        ASSERT_TRUE(suStart(*first)) << messages.Texts.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(login.Shown, 1);
    }
    EXPECT_EQ(first->Services.pConnection->Driver(), AdoDriver::MariaDB);
    EXPECT_EQ(first->Services.CurrentUserID, QStringLiteral("mvimo"));
    EXPECT_EQ(suTopLevel(first->treProcessExplorer), (QStringList{QStringLiteral("Oculto"), QStringLiteral("Visible")}));
    // Each project with its own first groups.
    EXPECT_EQ(suChildren(first->treProcessExplorer->topLevelItem(0)), QStringList());
    EXPECT_EQ(suChildren(first->treProcessExplorer->topLevelItem(1)), QStringList{QStringLiteral("Procesos")});
    // On a shared repository the administrator reaches the security commands.
    EXPECT_TRUE(first->cAction(QStringLiteral("actSecurityUsers"))->isEnabled());
    EXPECT_TRUE(first->cAction(QStringLiteral("actPasswordChange"))->isEnabled());

    // A second client on the same repository, with its own login.
    TfrmMDI second;
    {
        suLoginDriver login(QStringLiteral("anabel"), QStringLiteral("ana-clave-22"));
        ASSERT_TRUE(suStart(second)) << messages.Texts.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(login.Shown, 1);
    }
    EXPECT_EQ(second.Services.CurrentUserID, QStringLiteral("anabel"));
    EXPECT_FALSE(second.Services.CertifyUser.cHasFullAccess());
    EXPECT_EQ(suTopLevel(second.treProcessExplorer), QStringList{QStringLiteral("Visible")}) << "only her views";
    EXPECT_EQ(suChildren(second.treProcessExplorer->topLevelItem(0)), QStringList{QStringLiteral("Procesos")});
    EXPECT_FALSE(second.cAction(QStringLiteral("actSecurityUsers"))->isEnabled());
    EXPECT_FALSE(second.cAction(QStringLiteral("actProjectCreate_Empty"))->isEnabled());
    // Each sees the other's presence.
    EXPECT_EQ(server.count(QStringLiteral("SELECT COUNT(*) FROM dbUserWorking WHERE UserID IN ('mvimo', 'anabel')")), 2);
    first.reset();
}

// A team's repository an older program made, without the indexes this one adds, on a server
// slow to make them: the status line counts them while they are made, and once they are made it
// no longer says so while the login dialog waits.
TEST(StartupSequence, TheIndexesStatusIsGoneFromTheLineWhenTheLoginShows)
{
    suHome home;
    suServerRepository server;
    {
        AdoQuery q(&server.Connection);
        for (const kTableIndex& index : kfgRepositoryMoreIndexes())
            ASSERT_GE(kfgQueryExec(&q, QStringLiteral("DROP INDEX ") + kfgRepositoryIndexName(index) + QStringLiteral(" ON ")
                                           + QString::fromUtf16(index.Table)),
                      0);
    }
    suMessages messages;
    TfrmMDI window;
    suPaintedTexts painted(window.staPanels[4]);
    kClassVimoDatabase::cSetIndexMakeHook([](const QString&) { QThread::msleep(200); });
    suLoginDriver login(QStringLiteral("mvimo"), QStringLiteral("admin-clave-9"));
    QString lineAtLogin = QStringLiteral("(not shown)");
    login.OnShown = [&] {
        lineAtLogin = window.staPanels[4]->text();
        window.grab().save(QDir::current().filePath(QStringLiteral("startup_login_status.png")));
    };
    const bool started = suStart(window);
    kClassVimoDatabase::cSetIndexMakeHook({});
    ASSERT_TRUE(started) << messages.Texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(login.Shown, 1);
    ASSERT_TRUE(std::any_of(painted.Texts.begin(), painted.Texts.end(),
                            [](const QString& pText) { return pText.contains(QStringLiteral("creando el índice")); }))
        << "the indexes took seconds and the line said nothing: " << painted.Texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(lineAtLogin, QString()) << lineAtLogin.toStdString();
    EXPECT_EQ(server.count(QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE()"
                                          " AND INDEX_NAME = 'IX_dbObject_ModelIDAlloc'")),
              1);
    EXPECT_EQ(window.staPanels[4]->text(), QStringLiteral("  Login en el sistema: usuario mvimo"));
}

TEST(StartupSequence, ServerRepositoryWithoutALoginEndsTheProgram)
{
    suHome home;
    suServerRepository server;
    suMessages messages;
    TfrmMDI window;
    suLoginDriver login(QString(), QString(), true);
    EXPECT_FALSE(suStart(window));
    EXPECT_EQ(login.Shown, 1);
    EXPECT_TRUE(window.StartupFailed);
    EXPECT_NE(window.Services.CurrentUserID, QStringLiteral("mvimo"));
    EXPECT_EQ(server.count(QStringLiteral("SELECT COUNT(*) FROM dbUserWorking")), 0);
    EXPECT_EQ(window.treProcessExplorer->topLevelItemCount(), 0);
}

TEST(StartupSequence, ClosingWritesTheLogoutSoTheNextStartGoesOn)
{
    suHome home;
    suMessages messages;
    {
        TfrmMDI first;
        ASSERT_TRUE(suStart(first));
        // The closing question has its own tests; here the close goes through.
        first.ConfirmOnClose = false;
        EXPECT_TRUE(first.close());
        AdoQuery* query = &first.Services.qryAux2;
        EXPECT_EQ(suCount(query, QStringLiteral("SELECT COUNT(*) FROM dbUserWorking")), 0);
        EXPECT_EQ(suCount(query, QStringLiteral("SELECT COUNT(*) FROM dbActionLog WHERE ActionTitle='User Logout'")), 1);
    }
    TfrmMDI second;
    EXPECT_TRUE(suStart(second)) << messages.Texts.join(QStringLiteral(" | ")).toStdString();
}

TEST(StartupSequence, SettingsNamingAMissingFileAreNotReplacedByANewRepository)
{
    suHome home;
    suMessages messages;
    kClassAdoNative stored;
    ASSERT_TRUE(suStoreLocalSettings(stored, QStringLiteral("elsewhere.mdb"), QStringLiteral("x"), 1));
    const QString serverBefore = kfgIniReadString(stored.KindName, QStringLiteral("<<<Server....>>"));
    ASSERT_FALSE(serverBefore.isEmpty());
    TfrmMDI window;
    // No connection dialog is registered here, so the start ends at the connection.
    EXPECT_FALSE(suStart(window));
    EXPECT_TRUE(window.StartupFailed);
    EXPECT_FALSE(QFile::exists(QDir(home.Dir).filePath(QStringLiteral("VIMO-Database-Zurizaru.mdb"))));
    EXPECT_EQ(kfgIniReadString(stored.KindName, QStringLiteral("<<<Server....>>")), serverBefore);
}

// Another program holds the repository file locked while the program starts, on a program
// folder whose settings name the file and on one without settings beside the file: after the
// wait for the file the start ends, telling the user which file and why, with the same in the
// log, and offers no connection dialog, whose settings could not mend it.
TEST(StartupSequence, AFileAnotherProgramHoldsLockedEndsTheStartSayingWhy)
{
    struct suDialog : kAdoNativeLoginDialog
    {
        bool FSetConnection(AdoConnection*, int) override { return true; }
        int ShowModal() override { return ++Shown, 0; }
        QString ServerAddress() const override { return QString(); }
        int Shown = 0;
    };
    for (const bool settings : {true, false}) {
        SCOPED_TRACE(settings ? "settings stored" : "no settings yet");
        suHome home;
        QString file;
        {
            AdoConnection setup;
            file = suMakeLocalRepository(setup);
        }
        kClassAdoNative stored;
        if (settings) {
            ASSERT_TRUE(suStoreLocalSettings(stored, QStringLiteral("VIMO-Database-Zurizaru.mdb"), QStringLiteral("Hald 2022"), 1234));
        }
        suDialog dialog;
        kfgRegisterAdoNativeLoginDialog(&dialog);
        suMessages messages;
        kLogRecorder log;
        {
            TfrmMDI window;
            vimotest::SqliteFileHolder holder(file);
            ASSERT_EQ(holder.Problem(), QString());
            EXPECT_FALSE(suStart(window));
            EXPECT_TRUE(window.StartupFailed);
        }
        kfgRegisterAdoNativeLoginDialog(nullptr);
        EXPECT_EQ(dialog.Shown, 0);
        const QString named = QDir::toNativeSeparators(file);
        EXPECT_EQ(messages.Texts,
                  QStringList{QStringLiteral("PROBLEMA\r\nNo se puede abrir el repositorio de VIMO: otro programa tiene "
                                             "bloqueado el archivo %1.\r\n\r\nSOLUCIÓN SUGERIDA\r\nCierre el programa "
                                             "que está usando el archivo y vuelva a iniciar VIMO.")
                                  .arg(named)});
        EXPECT_TRUE(log.cContains(eLogHook::Error, named + QStringLiteral(" is locked by another program")))
            << log.cAllTexts().join(QStringLiteral(" | ")).toStdString();
        // The lock was the only reason: once the other program has let go, the next start goes on.
        messages.Texts.clear();
        TfrmMDI again;
        EXPECT_TRUE(suStart(again)) << messages.Texts.join(QStringLiteral(" | ")).toStdString();
    }
}

TEST(StartupSequence, StartCounterCompactsTheLocalFileOnEveryThirtyFirstStart)
{
    suHome home;
    const QString key = QStringLiteral("\\SOFTWARE\\WOW6432Node\\VIMO\\");
    const QString name = QStringLiteral("Counter Zurizaru");
    // The counter lives in the user's settings: what was there comes back at the end.
    QString saved;
    kfgReadRegistry(key, name, saved);
    struct suRestore
    {
        ~suRestore() { kfgWriteRegistry(Key, Name, Value); }
        QString Key, Name, Value;
    } restore{key, name, saved};
    struct Case { const char* before; const char* after; bool due; };
    for (const Case c : {Case{nullptr, "0", false}, Case{"0", "1", false}, Case{"29", "30", false},
                         Case{"30", "0", true}, Case{"45", "0", true}, Case{"abc", "abc", false}}) {
        // An empty value reads as a missing one.
        ASSERT_TRUE(kfgWriteRegistry(key, name, c.before ? QLatin1String(c.before) : QLatin1String("")));
        EXPECT_EQ(TfrmMDI::FStartCounterDue(name), c.due) << (c.before ? c.before : "missing");
        QString after;
        EXPECT_TRUE(kfgReadRegistry(key, name, after));
        EXPECT_EQ(after, QLatin1String(c.after)) << (c.before ? c.before : "missing");
    }

    // The start that finds 30 compacts the repository file and still starts.
    suMessages messages;
    {
        TfrmMDI first;
        ASSERT_TRUE(suStart(first));
        // The closing question has its own tests; here the close goes through.
        first.ConfirmOnClose = false;
        EXPECT_TRUE(first.close());
    }
    ASSERT_TRUE(kfgWriteRegistry(key, name, QStringLiteral("30")));
    TfrmMDI window;
    EXPECT_TRUE(window.FStartCounterCompact());
    EXPECT_FALSE(window.FStartCounterCompact()) << "the counter began again";
}

namespace {

// What a person finds of the customer editions and the internal tools once the window has
// started: the export tab's report group and the support tab's button, menu and panel.
struct suOffered
{
    bool ReportGroup = false;
    int Editions = 0;
    bool ToolsButton = false;
    bool Menu = false;
    bool Panel = false;
};

suOffered suOfferedAfterStart(TfrmMDI& pWindow)
{
    suOffered seen;
    QTest::mouseClick(pWindow.MenuTitlePanels[6], Qt::LeftButton);
    QApplication::processEvents();
    seen.ReportGroup = pWindow.GroupLabels.value(QStringLiteral("lblMenuExport_30"))->isVisible();
    for (const char* name : {"actExportCustomWord_PDD", "actExportCustomWord_GAP", "actExportCustomWord_Morvaine",
                             "actExportCustomWord_Welbo", "actExportCustomWord_Ezzar"})
        seen.Editions += pWindow.cAction(QLatin1String(name))->isVisible() ? 1 : 0;
    QTest::mouseClick(pWindow.MenuTitlePanels[9], Qt::LeftButton);
    QApplication::processEvents();
    const auto* button = pWindow.findChild<QToolButton*>(QStringLiteral("btnHaldTools"));
    seen.ToolsButton = button && button->isVisible();
    seen.Menu = pWindow.mnuHaldTools->menuAction()->isVisible();
    seen.Panel = pWindow.pnlDevelop->isVisible();
    return seen;
}

}  // namespace

// With the settings of a normal build the window offers neither the customer editions nor the
// maker's internal tools: the report group is hidden and the support tab has no button for the
// menu, whose menu and panel stay hidden for the administrator too.
TEST(StartupSequence, ANormalBuildOffersNoCustomerEditionAndNoInternalTool)
{
    suHome home;
    suMessages messages;
    TfrmMDI window;
    ASSERT_TRUE(suStart(window)) << messages.Texts.join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(window.Services.CertifyUser.UserProfile, QStringLiteral("Master"));
    const suOffered seen = suOfferedAfterStart(window);
    EXPECT_FALSE(seen.ReportGroup);
    EXPECT_EQ(seen.Editions, 0);
    EXPECT_EQ(window.findChild<QToolButton*>(QStringLiteral("btnHaldTools")), nullptr);
    EXPECT_FALSE(seen.Menu);
    EXPECT_FALSE(seen.Panel);
}

// [Application] InternalTools=1: the administrator finds the button on the support tab; its menu
// runs a repair of the whole repository, and the developer panel writes the pictures of the
// selected project's models.
TEST(StartupSequence, InternalToolsSettingGivesTheAdministratorTheMenuAndThePanel)
{
    suHome home;
    ASSERT_TRUE(kfgIniWriteString(QStringLiteral("Application"), QStringLiteral("InternalTools"), QStringLiteral("1")));
    {
        AdoConnection setup;
        suMakeLocalRepository(setup);
        ASSERT_TRUE(setup.cOpen());
        AdoQuery q(&setup);
        suProject(&q, QStringLiteral("D-1"), QStringLiteral("Ventas"));
        suGroup(&q, QStringLiteral("D-1"), QStringLiteral("G-1"), QStringLiteral("Pedidos"));
        suModel(&q, QStringLiteral("G-1"), QStringLiteral("M-1"), QString(), QStringLiteral("Alta"), 1, 150);
        const QString u = QStringLiteral("tester"), pc = QStringLiteral("box");
        for (const auto& [object, occurrence, x] : {std::tuple{"OA", "SA", 100}, std::tuple{"OB", "SB", 500}}) {
            ASSERT_TRUE(kfgInsertObject(&q, QLatin1String(object), QStringLiteral("G-1"), QLatin1String(object), 190, QString(),
                                        QString(), u, pc, 2));
            ASSERT_TRUE(kfgInsertObjOcc(&q, QLatin1String(occurrence), 190, QLatin1String(object), QStringLiteral("M-1"), x,
                                        100, 160, 80, 0, -1, -1, -1, u, pc, 1, 0));
        }
        ASSERT_TRUE(kfgInsertConnector(&q, QStringLiteral("C-1"), QStringLiteral("G-1"), QString(), 1, QStringLiteral("OA"),
                                       QStringLiteral("OB"), u, pc));
        // Docks off the middle of their faces, which the repair moves there.
        ASSERT_TRUE(kfgInsertCxnOcc(&q, QStringLiteral("X-1"), QStringLiteral("C-1"), QStringLiteral("M-1"),
                                    QStringLiteral("SA"), QStringLiteral("SB"), 50, 3, 5));
        setup.cClose();
    }
    suMessages messages;
    TfrmMDI window;
    ASSERT_TRUE(suStart(window)) << messages.Texts.join(QStringLiteral(" | ")).toStdString();
    const suOffered seen = suOfferedAfterStart(window);
    EXPECT_FALSE(seen.ReportGroup) << "the editions have a setting of their own";
    ASSERT_TRUE(seen.ToolsButton);
    EXPECT_TRUE(seen.Menu);
    EXPECT_TRUE(seen.Panel);
    window.grab().save(QStringLiteral("internal_tools_support_tab.png"));

    // The button opens the menu; the user goes to the repository repairs and runs one.
    auto* button = window.findChild<QToolButton*>(QStringLiteral("btnHaldTools"));
    EXPECT_EQ(button->text(), QStringLiteral("Hald"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Internal use only"));
    vimotest::clickMenuEntry(&window, QStringLiteral("Database direct actions"),
                     [&window] { vimotest::clickMenuEntry(&window, QStringLiteral("All connectors - Suggest Dock Points")); });
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu closed with the command";
    AdoQuery* query = &window.Services.qryAux2;
    ASSERT_TRUE(kfgQueryOpen(query, QStringLiteral("SELECT DockOrigin, DockDestiny FROM dbConnectorOcc WHERE ConnectorOccID='X-1'")));
    EXPECT_EQ(query->Fields(0)->AsInteger(), 4);
    EXPECT_EQ(query->Fields(1)->AsInteger(), 4);
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QStringLiteral(" | ")).toStdString();

    // The panel's first button exports the pictures of the selected project's models.
    suClick(window.treProcessExplorer, window.treProcessExplorer->topLevelItem(0));
    QTest::mouseClick(window.MenuTitlePanels[9], Qt::LeftButton);
    ASSERT_TRUE(window.btnExportModel_List->isVisible());
    QTest::mouseClick(window.btnExportModel_List, Qt::LeftButton);
    const QStringList pictures =
        QDir(TfrmMDI::FExportModelFolder() + QStringLiteral("Project/PNG")).entryList({QStringLiteral("*.PNG"), QStringLiteral("*.png")}, QDir::Files);
    EXPECT_EQ(pictures.size(), 1) << messages.Texts.join(QStringLiteral(" | ")).toStdString();
}

// On a shared repository the setting offers the tools to the administrator's profile only.
TEST(StartupSequence, InternalToolsStayHiddenFromAUserWithoutTheAdministratorsProfile)
{
    suHome home;
    suServerRepository server;
    ASSERT_TRUE(kfgIniWriteString(QStringLiteral("Application"), QStringLiteral("InternalTools"), QStringLiteral("1")));
    suMessages messages;
    const struct
    {
        const char* user;
        const char* password;
        bool offered;
    } cases[] = {{"anabel", "ana-clave-22", false}, {"mvimo", "admin-clave-9", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        TfrmMDI window;
        suLoginDriver login(QLatin1String(c.user), QLatin1String(c.password));
        ASSERT_TRUE(suStart(window)) << messages.Texts.join(QStringLiteral(" | ")).toStdString();
        const suOffered seen = suOfferedAfterStart(window);
        EXPECT_EQ(seen.ToolsButton, c.offered);
        EXPECT_EQ(seen.Menu, c.offered);
        EXPECT_EQ(seen.Panel, c.offered);
        window.ConfirmOnClose = false;
        window.close();
    }
}
