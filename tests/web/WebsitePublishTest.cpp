// Whole publications as the export dialog runs them: a project of three groups published for
// each scope into an empty folder and again over the previous site, on SQLite and MariaDB, the
// file set compared with what the scope must give, every page read by html5lib and every
// relative link followed; the site in Chromium; the outcome boxes for links, the clean-up, a lost
// connection, files that could not be written and an exception; the theme and the customised
// files applied again to a published site.
#include "NavigationFixture.h"
#include "WebFixture.h"
#include "WebsitePagesFixture.h"
#include "export/kClassModelExpoAgent.h"
#include "platform/AdoConnection.h"
#include "support/MariaDbSessions.h"
#include "support/TeamCommandRun.h"
#include "support/TestEnv.h"
#include "util/kMessageWindows.h"
#include "util/kfgControls.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"
#include "web/kfgWebsiteFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <map>
#include <set>
#include <stdexcept>

using pagestest::noBraces;
using vimotest::DbBackend;

namespace {

// Compared whole, the four leading spaces included. Several tests also read the status line while
// a box is open and use this text to tell whether the box came before or after the completion.
const QString publishDone = QStringLiteral("    Publicación del website completada");

// One message box as the user saw it.
struct Box
{
    // A box recorded before either set call has run would carry -1 and an empty text, so a show
    // without a message doesn't pass for an expected box.
    int Kind = -1;
    QString Text;
    // Kind and text both count, so comparing two lists of boxes checks their number, order, kind
    // and wording in one step.
    bool operator==(const Box& pOther) const { return Kind == pOther.Kind && Text == pOther.Text; }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Box.
// Without it a failed comparison would print the raw bytes of the struct instead of the kind and
// the text.
void PrintTo(const Box& pBox, std::ostream* pOut)
{
    *pOut << "{" << pBox.Kind << ", \"" << pBox.Text.toStdString() << "\"}";
}

// Stands in for the message window: keeps every box, and runs OnShow while a box is open.
struct BoxRecorder : kMessageWindow
{
    // The recorder registers itself for as long as it lives and registers null when it goes, so no
    // pointer to a dead recorder is left behind. Keep one alive at a time: the first one destroyed
    // clears the registration for the other as well. Tests that loop build their site inside the
    // loop body, which keeps to this.
    BoxRecorder() { kfgRegisterSystemWindows(this, nullptr); }
    ~BoxRecorder() override { kfgRegisterSystemWindows(nullptr, nullptr); }
    void FSetMessage(const QString& pText, int pKind) override { mPending = {pKind, pText}; }
    // Title and text are joined by a blank line, so a titled box is compared as one string like
    // the others. The flag between them is not recorded.
    void FSetTitledMessage(const QString& pTitle, const QString& pText, bool, int pKind) override
    {
        mPending = {pKind, pTitle + QStringLiteral("\r\n\r\n") + pText};
    }
    void cShowModal() override
    {
        // The box is stored before OnShow runs, so the list already holds it when the callback
        // looks. The method returns at once, so the publication goes on as if the user had closed
        // the box, and no test waits for a click.
        Shown << mPending;
        if (OnShow)
            OnShow(mPending);
    }
    QList<Box> Shown;
    // Empty unless a test sets it. Tests use it to capture what the status line says at the moment
    // a box appears, which can't be reconstructed after the publication has ended.
    std::function<void(const Box&)> OnShow;

private:
    Box mPending;
};

// This and warning() build the expected side of a comparison with the recorded boxes.
Box error(const QString& pText)
{
    return {eMsgError, pText};
}

Box warning(const QString& pText)
{
    return {eMsgWarning, pText};
}

// Every file under the folder, by its name relative to it.
std::set<QString> filesUnder(const QString& pFolder)
{
    // A sorted set makes the result independent of the order in which the file system lists
    // entries, so it can be compared directly with the expected names.
    std::set<QString> files;
    // Hidden and system files are included, so a stray dot file would be noticed. Folders
    // themselves are not listed, so an empty folder left behind goes unseen, and a folder that
    // doesn't exist gives an empty set.
    QDirIterator entries(pFolder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (entries.hasNext())
        files.insert(QDir(pFolder).relativeFilePath(entries.next()));
    return files;
}

std::string listed(const std::set<QString>& pFiles)
{
    QStringList names(pFiles.begin(), pFiles.end());
    return names.join(u'\n').toStdString();
}

// A project of three groups. "Ventas": M1 (two swimlanes, so a process report) with M1a > M1a1
// and M1b below it; "Compras": M2 > M2a; "Vacío" without models. An object of M1b opens M2 as
// its sub-level. Objects with pages: the tasks T1..T5, the lanes and a shape with a
// description; without one: a shape without content and an object placed nowhere. T1 links a
// web address and a file of the program folder.
struct PublishSite
{
    // When the repository could not be set up, the constructor returns early and leaves the ids
    // empty and the nodes null. That is why each test asserts that w.problem() is empty before it
    // uses any of them.
    explicit PublishSite(DbBackend pBackend = DbBackend::SQLite) : w(pBackend)
    {
        if (!w.problem().isEmpty())
            return;
        // The angle brackets and the accent are deliberate test data: a page that wrote this name
        // without escaping would contain a bogus tag, which the strict HTML reading in expectSound
        // is there to report.
        P = w.World.project(QStringLiteral("Compañía <Demo>"), false);
        G1 = w.World.group(P, QStringLiteral("Ventas"));
        G2 = w.World.group(P, QStringLiteral("Compras"));
        G3 = w.World.group(P, QStringLiteral("Vacío"));
        // Models are created parent first, because a child needs the id its parent was given.
        M1 = w.model(G1, QString(), 1, QStringLiteral("Cadena de valor"), 20);
        M1a = w.model(G1, M1, 2, QStringLiteral("Pedidos"), 10);
        M1a1 = w.model(G1, M1a, 3, QStringLiteral("Detalle"), 10);
        M1b = w.model(G1, M1, 2, QStringLiteral("Facturas"), 10);
        M2 = w.model(G2, QString(), 1, QStringLiteral("Compras"), 10);
        M2a = w.model(G2, M2, 2, QStringLiteral("Pagos"), 10);

        // The two lanes adjoin: the first covers heights 0 to 300, the second 300 to 600. The
        // tasks at height 100 therefore lie in the first lane and the two shapes at height 400 in
        // the second.
        L1 = w.object(G1, QStringLiteral("Carril uno"), 146);
        L2 = w.object(G1, QStringLiteral("Carril dos"), 146);
        w.occurrence(L1, M1, 0, 0, 1400, 300, 146, 40);
        w.occurrence(L2, M1, 0, 300, 1400, 300, 146, 40);
        // T1 is the one task placed in two models, so it has one page that both M1 and M1a link
        // to. The remaining tasks stand in one model each, which makes the object lists of the
        // scopes differ.
        T1 = task(G1, QStringLiteral("Vender"), {M1, M1a});
        T2 = task(G1, QStringLiteral("Facturar"), {M1b});
        T3 = task(G1, QStringLiteral("Detallar"), {M1a1});
        T4 = task(G2, QStringLiteral("Comprar"), {M2});
        T5 = task(G2, QStringLiteral("Pagar"), {M2a});
        // The sub-level crosses from one group to the other. It is the reason why scope 4, started
        // at M1b in "Ventas", also has to bring in M2 and M2a from "Compras".
        w.setObject(T2, QStringLiteral("ModelIDChild"), M2);
        w.setObject(T1, QStringLiteral("Link1"), QStringLiteral("www.example.org"));
        w.setObject(T1, QStringLiteral("Link2"), QStringLiteral(".\\Data\\Link\\manual.pdf"));
        // The second link of T1 is relative to the program folder, so the file must exist there
        // for the link to count as approved and for a copy to reach the site.
        webtest::writeSiteFile(w.Home.Dir + QStringLiteral("/Data/Link/manual.pdf"), "manual");
        // S1 and S2 have the same type and stand in the same model; the description alone
        // separates them. S2 is in the expected object lists and S1 is not, so a page for S1 would
        // show up as a surplus file.
        S1 = w.object(G1, QStringLiteral("Forma vacía"), 81);
        S2 = w.object(G1, QStringLiteral("Forma"), 81, QStringLiteral("Con contenido"));
        w.occurrence(S1, M1, 700, 400, 100, 60);
        w.occurrence(S2, M1, 900, 400, 100, 60);
        // It has a description but no occurrence. No expected list names it, so a publication that
        // picked objects by content alone would be caught.
        Nowhere = w.object(G1, QStringLiteral("Sin lugar"), 190, QStringLiteral("d"));
        // This touches the occurrences inserted so far. Occurrences that a test adds after
        // construction are not covered by it.
        w.World.exec(QStringLiteral("UPDATE dbObjectOcc SET Color = 14745599"));

        // The tree repeats the repository's hierarchy by hand, since publish() hands over both ids
        // and nodes. A test that adds a model to the project must add its node too. Pointers are
        // kept for the nodes that a scope or a test refers to later.
        NP = node(nullptr, QStringLiteral("Compañía <Demo>"), P);
        NG1 = node(NP, QStringLiteral("Ventas"), G1);
        NG2 = node(NP, QStringLiteral("Compras"), G2);
        node(NP, QStringLiteral("Vacío"), G3);
        NM1 = node(NG1, QStringLiteral("Cadena de valor"), M1);
        NM1a = node(NM1, QStringLiteral("Pedidos"), M1a);
        node(NM1a, QStringLiteral("Detalle"), M1a1);
        NM1b = node(NM1, QStringLiteral("Facturas"), M1b);
        NM2 = node(NG2, QStringLiteral("Compras"), M2);
        node(NM2, QStringLiteral("Pagos"), M2a);
    }

    // Creates one object with a description, which earns it a page, and one occurrence per model.
    // The horizontal position advances by 300 for each model: T1 stands at 100 in M1 and at 400 in
    // M1a.
    QString task(const QString& pGroup, const QString& pName, const QStringList& pModels)
    {
        const QString id = w.object(pGroup, pName, 190, QStringLiteral("Paso ") + pName);
        int x = 100;
        for (const QString& model : pModels) {
            w.occurrence(id, model, x, 100, 160, 80);
            x += 300;
        }
        return id;
    }

    QTreeWidgetItem* node(QTreeWidgetItem* pParent, const QString& pCaption, const QString& pId)
    {
        return kfgTreeAddNodeID(&Tree, pParent, pCaption, pId);
    }

    // The same engine serves every publication of one site, so flags, counts and login data of an
    // earlier run are still there when the next begins. Several tests depend on that to see
    // whether they are reset.
    kClassWebsite& engine() { return w.engine(); }

    // The dialog's run: the queries handed over again, the scope with its explorer nodes, the
    // object options, the encoding, the logo option and the theme texts, then the publication.
    bool publish(int pScope, QTreeWidgetItem* pGroup = nullptr, QTreeWidgetItem* pModel = nullptr, bool pLogin = false,
                 const QString& pUser = QString(), const QString& pPassword = QString(), bool pProperties = true)
    {
        // The target folder is not set here, so call newTarget or FSetDir_Target first. A further
        // call without a new target publishes over the previous site, which is how the repeated
        // runs are made.
        kClassWebsite& e = engine();
        e.cSetDatasets(w.Site.QueryModel.get(), w.Site.QueryPage.get(), w.Site.QueryAux.get(),
                       w.Site.QueryKeepAlive.get());
        // A missing group or model node is passed as an empty id together with a null node; the
        // project and its node are passed for every scope.
        e.cSetScope(pScope, P, pGroup ? kfgTreeNodeID(pGroup) : QString(), pModel ? kfgTreeNodeID(pModel) : QString(),
                    NP, pGroup, pModel);
        // The first option decides whether object pages are written, and with it the link check;
        // the other two stay on in all tests.
        e.cSetObjectOptions(pProperties, true, true);
        e.cSetEncoding(false);
        e.cSetShowLogo();
        const webtest::ThemeTexts theme = webtest::themeTexts();
        e.cSetStyles(theme.Model, theme.Explorer, theme.Report, theme.Welcome, theme.Highlight);
        // The login arguments go through unchanged, so it is the engine that decides whether an
        // empty name or password counts as a login.
        return e.cPublish(pLogin, pUser, pPassword);
    }

    // The whole project published into a new folder from a customisation folder that holds
    // each customisable file as "customised" and its name; the site folder, empty on failure.
    QString publishCustomised()
    {
        const QString custom = vimotest::newTempDir() + QStringLiteral("/custom/");
        webtest::writeSiteFiles(custom, webtest::CustomisableFiles, "customised");
        // The source must be set before the publication, which takes the customised files from it.
        // An empty return value tells the caller that a step failed, and callers assert on it.
        if (!engine().FSetDir_Source(custom))
            return QString();
        const QString target = newTarget(QStringLiteral("site"));
        return publish(1) ? target : QString();
    }

    // A new empty target folder, set as the dialog sets it.
    QString newTarget(const QString& pName)
    {
        // The closing slash is part of the contract: tests append file names straight to the
        // returned path.
        const QString folder = vimotest::newTempDir() + u'/' + pName + u'/';
        // An EXPECT rather than an ASSERT, because GoogleTest's fatal assertions can't be used in
        // a function that returns a value. A failure here is reported, but the test runs on.
        EXPECT_TRUE(engine().FSetDir_Target(folder));
        return folder;
    }

    // What a publication of these models and objects leaves in the site folder.
    std::set<QString> expected(const QStringList& pModels, const QStringList& pObjects, bool pLogin = false,
                               bool pProperties = true) const
    {
        // The customisable files are all generated or copied, with the tree's data and scripts.
        std::set<QString> files(webtest::CustomisableFiles.begin(), webtest::CustomisableFiles.end());
        // These scripts are written in each successful publication but are not among the files a
        // user can customise, so they are added by hand.
        for (const char* file : {"Explorer.js", "VIMO_Data/@Explorer_Browser.js", "VIMO_Data/@Explorer_Email.js",
                                 "VIMO_Data/@Model_Display.js"})
            files.insert(QString::fromLatin1(file));
        int images = 0;
        for (const QString& asset : kfgWebsiteDefaultFiles())
            if (asset.startsWith(QStringLiteral("VIMO_Images/"))) {
                files.insert(asset);
                ++images;
            }
        // The list of images comes from the program itself, so an image dropped from it would
        // vanish from the expected set as well as from the site. The fixed count catches that;
        // whoever adds or removes an image has to change it here.
        EXPECT_EQ(images, 100);
        if (pLogin)
            files.insert(QStringLiteral("VIMO_Data/@Explorer_Login.js"));
        for (const QString& model : pModels) {
            files.insert(QStringLiteral("VIMO_Data/") + noBraces(model) + QStringLiteral(".HTML"));
            files.insert(QStringLiteral("VIMO_Data/") + noBraces(model) + QStringLiteral(".png"));
            // M1 is the one model with swimlanes in the basic project, hence the one with a report
            // page. The report belongs to the model pages and is expected even when object pages
            // are switched off.
            if (model == M1)
                files.insert(QStringLiteral("VIMO_Data/") + noBraces(model) + QStringLiteral("_REPT.html"));
        }
        // Object pages, the link report and the copies of linked files go together: with the
        // option off, none of the three is expected.
        if (pProperties) {
            files.insert(QStringLiteral("VIMO_Data/@Website_Links.html"));
            for (const QString& object : pObjects)
                files.insert(QStringLiteral("VIMO_Data/") + noBraces(object) + QStringLiteral(".HTML"));
            // The copy keeps its Data/Link path below VIMO_Data. The pages lie in VIMO_Data, so
            // the relative link .\Data\Link\manual.pdf leads from a page to this copy. It is there
            // only when T1, the object that links it, is published.
            if (pObjects.contains(T1))
                files.insert(QStringLiteral("VIMO_Data/Data/Link/manual.pdf"));
        }
        return files;
    }

    // Members are destroyed in reverse order, so the tree and the box recorder go before the world
    // with its engine. The recorder is registered before the constructor body runs, which means
    // boxes raised while the project is built would be recorded too.
    pagestest::PagesWorld w;
    BoxRecorder Boxes;
    QTreeWidget Tree;
    // These point into Tree and are owned by it. They stay null when the constructor returned
    // early.
    QTreeWidgetItem *NP = nullptr, *NG1 = nullptr, *NG2 = nullptr, *NM1 = nullptr, *NM1a = nullptr, *NM1b = nullptr,
                    *NM2 = nullptr;
    QString P, G1, G2, G3, M1, M1a, M1a1, M1b, M2, M2a, L1, L2, T1, T2, T3, T4, T5, S1, S2, Nowhere;
};

// A scope as the dialog hands it over, and the models and objects its site must have.
struct ScopeCase
{
    // Group and Model are null where the scope doesn't need them: both for the whole project,
    // Model for a single group.
    int Scope;
    QTreeWidgetItem* Group;
    QTreeWidgetItem* Model;
    QStringList Models;
    QStringList Objects;
};

// Tests pick cases by position, with scope n at index n - 1, so new cases belong at the end. The
// site must be fully built, since the ids and nodes are copied out of it here.
std::vector<ScopeCase> scopeCases(const PublishSite& s)
{
    // Scope 1 has 6 models and 8 objects; S1 and Nowhere are left out as they get no page. Scope 3
    // lacks T2, which stands in M1b alone. In scope 4 M1b brings its parent M1, T2 opens M2 and
    // M2a follows below it, while M1a stays out although T1 also stands there.
    return {
        {1, nullptr, nullptr, {s.M1, s.M1a, s.M1a1, s.M1b, s.M2, s.M2a}, {s.T1, s.T2, s.T3, s.T4, s.T5, s.L1, s.L2, s.S2}},
        {2, s.NG2, nullptr, {s.M2, s.M2a}, {s.T4, s.T5}},
        // the model with its parent models
        {3, s.NG1, s.NM1a, {s.M1, s.M1a}, {s.T1, s.L1, s.L2, s.S2}},
        // its parents, its sub-levels and the models its objects open, with theirs
        {4, s.NG1, s.NM1b, {s.M1, s.M1b, s.M2, s.M2a}, {s.T1, s.L1, s.L2, s.S2, s.T2, s.T4, s.T5}},
    };
}

// The site is complete, reads as strict HTML and links nothing that is not there.
void expectSound(const QString& pFolder, const std::set<QString>& pExpected, const std::string& pWhat)
{
    // The file sets are compared first, in both directions: a missing file and a surplus one fail
    // alike. Both lists are printed, since the set difference is hard to read from GoogleTest's
    // own output.
    const std::set<QString> files = filesUnder(pFolder);
    EXPECT_EQ(files, pExpected) << pWhat << "\nfound:\n" << listed(files) << "\nexpected:\n" << listed(pExpected);
    const webtest::Walk walk = webtest::walkSite(pFolder);
    int pages = 0;
    // Model and object pages end in .HTML and others in .html, so the count ignores case.
    for (const QString& file : files)
        pages += file.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive) ? 1 : 0;
    // This guards the two checks below it: a walk that skipped pages, or read none, would also
    // return empty lists of errors and missing links.
    EXPECT_EQ(walk.Pages, pages) << pWhat;
    // Joined into one text and compared with an empty one, so a failure prints the entries
    // themselves rather than just a count.
    EXPECT_EQ(walk.Errors.join(u'\n').toStdString(), "") << pWhat;
    EXPECT_EQ(walk.Missing.join(u'\n').toStdString(), "") << pWhat;
}

class WebsitePublishDb : public ::testing::TestWithParam<DbBackend>
{
};

}  // namespace

TEST_P(WebsitePublishDb, EachScopeIntoAnEmptyFolderAndAgainOverThePreviousSite)
{
    // One site and one engine serve the four scopes in turn, so the test also shows that nothing
    // of an earlier scope leaks into the next.
    PublishSite s(GetParam());
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    for (const ScopeCase& c : scopeCases(s)) {
        const std::string what = "scope " + std::to_string(c.Scope);
        // Each scope gets a folder of its own; otherwise its first run would not start from an
        // empty one.
        const QString target = s.newTarget(QStringLiteral("scope%1").arg(c.Scope));
        ASSERT_TRUE(s.publish(c.Scope, c.Group, c.Model)) << what;
        EXPECT_TRUE(s.Boxes.Shown.isEmpty()) << what << ": " << s.Boxes.Shown.value(0).Text.toStdString();
        EXPECT_EQ(s.w.Site.Message->text(), publishDone) << what;
        EXPECT_FALSE(s.w.Site.Bar->isVisible()) << what;
        // The running flag has to be down again after success, or the next publication in this
        // loop would be refused.
        EXPECT_FALSE(s.engine().FlagPublishing);
        EXPECT_TRUE(s.engine().ModelExpoAgent == nullptr) << what << ": released after the model pages";
        expectSound(target, s.expected(c.Models, c.Objects), what + " in an empty folder");
        // The links of T1: a web address and a file of the program folder, both approved.
        EXPECT_EQ(s.engine().WebLink.CountApproved, c.Objects.contains(s.T1) ? 2 : 0) << what;
        EXPECT_EQ(s.engine().WebLink.CountAlert + s.engine().WebLink.CountNotApproved, 0) << what;

        // Again over it: a stale page goes, what the user keeps beside the site stays.
        webtest::writeSiteFile(target + QStringLiteral("VIMO_Data/MSTALE.HTML"), "<p>old</p>");
        webtest::writeSiteFile(target + QStringLiteral("VIMO_Data/Link/old.pdf"), "old");
        webtest::writeSiteFile(target + QStringLiteral("Notas.txt"), "mine");
        webtest::writeSiteFile(target + QStringLiteral("VIMO_Images/Propia.png"), "mine");
        ASSERT_TRUE(s.publish(c.Scope, c.Group, c.Model)) << what;
        EXPECT_TRUE(s.Boxes.Shown.isEmpty()) << what;
        std::set<QString> again = s.expected(c.Models, c.Objects);
        again.insert(QStringLiteral("Notas.txt"));
        again.insert(QStringLiteral("VIMO_Images/Propia.png"));
        expectSound(target, again, what + " over the previous site");
    }
}

// GoogleTest combines suites and parameters when it starts, so this also covers the worker thread
// test on the same fixture near the end. The name function makes results readable by backend
// instead of by index.
INSTANTIATE_TEST_SUITE_P(Backends, WebsitePublishDb, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

// The whole project with what gets no page: relationships to a shape without content, an
// object opening a sub-level the repository does not hold, an object and a model of another
// project that the project's objects meet, and a tree node of a model removed since the tree
// was read. Every link and area leads to a written page; the cells keep their texts.
TEST(WebsitePublish, AWholeProjectLinksAndMapsOnlyPagesItWrites)
{
    PublishSite s;
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    pagestest::PagesWorld& w = s.w;
    // Gives the id of the object's occurrence in that model, or an empty text when there is none.
    // A connector needs the ids of the two occurrences it joins as well as those of the objects.
    const auto occurrenceOf = [&](const QString& pObject, const QString& pModel) {
        return w.column(QStringLiteral("SELECT ObjectOccID FROM dbObjectOcc WHERE ObjectID = ? AND ModelID = ?"),
                        {pObject, pModel})
            .value(0);
    };
    // Any existing connector type will do; taking the smallest avoids tying the test to a
    // catalogue number. Its description is read back later for the expected table rows.
    const int flow = w.column(QStringLiteral("SELECT MIN(ConnectorType) FROM dbConnectorType")).value(0).toInt();
    const QString shape = w.object(s.G1, QStringLiteral("Forma libre"), 97);
    // The call in the argument list places the shape in M1 while the connector is made, so T1 gets
    // a relationship to an object without a page.
    w.connector(s.G1, flow, s.T1, shape, s.M1, occurrenceOf(s.T1, s.M1), w.occurrence(shape, s.M1, 1100, 400, 100, 60));

    // The id has the form of a model id, but no model row is made for it. The object that refers
    // to it has a description, so it gets a page and has to appear in the expected list.
    const QString ghost = QStringLiteral("M{0BADF00D-0000-0000-0000-000000000001}");
    const QString opener = w.object(s.G1, QStringLiteral("Abre un hueco"), 190, QStringLiteral("Sin subnivel"));
    w.setObject(opener, QStringLiteral("ModelIDChild"), ghost);
    w.occurrence(opener, s.M1a, 500, 100, 160, 80);

    // The second project isn't in the tree. Its object also stands in M2, and T4 also stands in
    // its model, so the published pages meet foreign items from both directions. The connector
    // between T4 and the stranger lies in the foreign model.
    const QString q = w.World.project(QStringLiteral("Otro proyecto"), false);
    const QString qGroup = w.World.group(q, QStringLiteral("Ajeno"));
    const QString qModel = w.model(qGroup, QString(), 1, QStringLiteral("Modelo ajeno"), 10);
    const QString stranger = w.object(qGroup, QStringLiteral("Objeto ajeno"), 190, QStringLiteral("De otro"));
    const QString strangerInQ = w.occurrence(stranger, qModel, 100, 100, 160, 80);
    w.occurrence(stranger, s.M2, 500, 100, 160, 80);
    const QString buyerInQ = w.occurrence(s.T4, qModel, 400, 100, 160, 80);
    w.connector(s.G2, flow, s.T4, stranger, qModel, buyerInQ, strangerInQ);

    const QString removed = navtest::NavigationWorld::unknownModelId();
    // The node goes directly below the group, at the level of a first model, with an id the
    // repository doesn't know. The tree script must cope with the caption alone.
    s.node(s.NG1, QStringLiteral("Borrado"), removed);

    const QString target = s.newTarget(QStringLiteral("site"));
    ASSERT_TRUE(s.publish(1));
    EXPECT_TRUE(s.Boxes.Shown.isEmpty()) << s.Boxes.Shown.value(0).Text.toStdString();
    // Of the items added above, only the opener earns a page. The shape, the stranger, the foreign
    // model, the absent sub-level and the removed model must leave no file, which the set
    // comparison proves.
    std::set<QString> files = s.expected({s.M1, s.M1a, s.M1a1, s.M1b, s.M2, s.M2a},
                                         {s.T1, s.T2, s.T3, s.T4, s.T5, s.L1, s.L2, s.S2, opener});
    expectSound(target, files, "whole project");

    const auto page = [&](const QString& pId) { return w.text(w.pagePath(pId)); };
    // Looks for the page's file name anywhere in the text, so it catches table links, image map
    // areas and tree script addresses alike.
    const auto linksTo = [&](const QString& pText, const QString& pId) {
        return pText.contains(noBraces(pId) + QStringLiteral(".HTML"));
    };
    // Expected texts are built from the catalogue rows with the program's own escaping, so the
    // test holds whatever wording the catalogue has. Object type texts are normalised before they
    // are escaped.
    const QString flowText =
        kClassFormatHTML::cEscape(w.column(QStringLiteral("SELECT Description FROM dbConnectorType WHERE ConnectorType = ?"),
                                           {flow})
                                      .value(0));
    const auto typeText = [&](int pType) {
        return kClassFormatHTML::cEscape(kfgNormalizeText(
            w.column(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = ?"), {pType}).value(0)));
    };
    const auto modelCell = [&](const QString& pModel, const QString& pName) {
        return QStringLiteral("<td class='tdLink'> <a href='") + noBraces(pModel)
               + QStringLiteral(".HTML' title='Click para ver el modelo'>") + pName + QStringLiteral("</a> </td>");
    };

    // The shape without content: its name stays as text in the row, the model still a link.
    const QStringList t1 = w.lines(w.pagePath(s.T1));
    // The list contains whole lines, so the row must match from its leading spaces to its closing
    // tag. That proves both halves at once: the name without an anchor and the model with one.
    EXPECT_TRUE(t1.contains(QStringLiteral("     <tr><td>") + flowText + QStringLiteral("</td><td>Forma libre</td><td>")
                            + typeText(97) + QStringLiteral("</td>") + modelCell(s.M1, QStringLiteral("Cadena de valor"))
                            + QStringLiteral("</tr>")))
        << t1.filter(QStringLiteral("Forma libre")).join(u'\n').toStdString();
    EXPECT_FALSE(linksTo(page(s.T1), shape));
    // What the clean project linked stays linked: T1's models, T2's sub-level M2.
    EXPECT_TRUE(linksTo(page(s.T1), s.M1) && linksTo(page(s.T1), s.M1a));
    EXPECT_TRUE(page(s.T2).contains(QStringLiteral("Modelo de subnivel")) && linksTo(page(s.T2), s.M2));

    // The sub-level that does not exist: no row, no corner area, the object's own area stays.
    EXPECT_FALSE(page(opener).contains(QStringLiteral("Modelo de subnivel"))) << page(opener).toStdString();
    EXPECT_FALSE(page(s.M1a).contains(QStringLiteral("Abrir sub-nivel")));
    EXPECT_FALSE(linksTo(page(s.M1a), ghost));
    // The opener's own area is checked beside the absent one, so a map that had lost the whole
    // object would not pass.
    EXPECT_TRUE(linksTo(page(s.M1a), opener));

    // Another project's object and model: named, not linked, in T4's tables and M2's map.
    const QStringList t4 = w.lines(w.pagePath(s.T4));
    EXPECT_TRUE(t4.contains(QStringLiteral("     <tr><td>") + flowText + QStringLiteral("</td><td>Objeto ajeno</td><td>")
                            + typeText(190) + QStringLiteral("</td><td>Modelo ajeno</td></tr>")))
        << t4.filter(QStringLiteral("ajeno")).join(u'\n').toStdString();
    // T4 meets the foreign model twice, once through its own occurrence there and once through the
    // connector, and each table names it in a last cell without a link.
    EXPECT_EQ(t4.filter(QStringLiteral("<td>Modelo ajeno</td></tr>")).size(), 2) << "occurrence and relationship";
    EXPECT_FALSE(linksTo(page(s.T4), stranger) || linksTo(page(s.T4), qModel));
    EXPECT_FALSE(linksTo(page(s.M2), stranger));
    EXPECT_TRUE(linksTo(page(s.M2), s.T4));

    // The removed model keeps its place in the tree, without an address.
    const QString tree = navtest::readUtf8(target + QStringLiteral("Explorer.js"));
    // The caption is padded to 64 characters: <b>Borrado</b> has 14, so 50 spaces follow. The
    // empty second argument is the address, which a model with a page would have filled.
    EXPECT_TRUE(tree.contains(QStringLiteral("GetFolder('<b>Borrado</b>'") + QString(64 - 14, u' ')
                              + QStringLiteral(", ''), false);//LEVEL-ONE-MODEL")))
        << tree.toStdString();
    EXPECT_FALSE(linksTo(tree, removed));
    EXPECT_TRUE(linksTo(tree, s.M1));
}

TEST(WebsitePublish, ANarrowerScopeOverAWholeProjectLeavesOnlyItsOwnPages)
{
    PublishSite s;
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    const QString target = s.newTarget(QStringLiteral("site"));
    ASSERT_TRUE(s.publish(1));
    // The first run left pages for 6 models and 8 objects. Scope 3 keeps M1, M1a and four objects,
    // so the pages of M1a1, M1b, M2, M2a and T2 to T5 must be gone.
    const ScopeCase three = scopeCases(s)[2];
    ASSERT_TRUE(s.publish(three.Scope, three.Group, three.Model));
    expectSound(target, s.expected(three.Models, three.Objects), "scope 3 over scope 1");
}

TEST(WebsitePublish, TheDefaultFoldersGiveASoundSiteInTheProgramFolder)
{
    PublishSite s;
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    // Both folders are the program folder's "Website" when the dialog starts.
    kClassWebsite& engine = s.engine();
    // Source and target are the same folder here. The customisable files lie in the folder that is
    // cleared and written, so a clean-up or a copy that didn't allow for this could lose them.
    ASSERT_TRUE(engine.FSetDir_Source(engine.ProgramWebsiteDir));
    ASSERT_TRUE(engine.FSetDir_Target(engine.ProgramWebsiteDir));
    EXPECT_EQ(engine.ProgramWebsiteDir, s.w.Home.Dir + QStringLiteral("/Website/"));
    // The first run starts in a folder without a site; the second finds the first one's output,
    // which now serves both as the previous site and as the source of customisations.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(s.publish(1)) << run;
        EXPECT_TRUE(s.Boxes.Shown.isEmpty()) << s.Boxes.Shown.value(0).Text.toStdString();
        const ScopeCase one = scopeCases(s)[0];
        expectSound(engine.ProgramWebsiteDir, s.expected(one.Models, one.Objects), "default folders, run " + std::to_string(run));
    }
}

TEST(WebsitePublish, ChromiumShowsTheTreeAndTheWelcomePageOfIndexHtml)
{
    const QString chromium = webtest::chromiumBinary();
    // A missing browser fails the test instead of skipping it, so a machine without one can't
    // report success.
    ASSERT_FALSE(chromium.isEmpty()) << "chromium-headless-shell is not installed";
    PublishSite s;
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    const QString target = s.newTarget(QStringLiteral("site"));
    ASSERT_TRUE(s.publish(1));

    // The entry page itself, as the browser built it.
    const QStringList common = {QStringLiteral("--headless"), QStringLiteral("--disable-gpu"),
                                QStringLiteral("--no-first-run"), QStringLiteral("--hide-scrollbars"),
                                QStringLiteral("--user-data-dir=") + vimotest::newTempDir(),
                                QStringLiteral("--window-size=1000,700"), QStringLiteral("--virtual-time-budget=5000")};
    // Chromium refuses to run as root with its sandbox on. Unprivileged::possible() is true for a
    // test run as root, so the option is added in that case and the sandbox stays on otherwise.
    const QStringList sandbox = webtest::Unprivileged::possible() ? QStringList{QStringLiteral("--no-sandbox")} : QStringList();
    const QString index = QUrl::fromLocalFile(target + QStringLiteral("Index.html")).toString();
    QProcess dump;
    // The DOM is printed after the page's scripts have run, within the virtual time granted above.
    // The entry page therefore has to have built its two frames by then.
    dump.start(chromium, common + sandbox + QStringList{QStringLiteral("--dump-dom"), index});
    ASSERT_TRUE(dump.waitForFinished(120000));
    const QString dom = QString::fromUtf8(dump.readAllStandardOutput());
    EXPECT_TRUE(dom.contains(QStringLiteral("<iframe src=\"Explorer.html\" name=\"FRAME_EXPLORER\""))) << dom.toStdString();
    EXPECT_TRUE(dom.contains(QStringLiteral("<iframe src=\"Welcome.html\" name=\"FRAME_PROCESS\""))) << dom.toStdString();

    const QString screenshot = QDir::currentPath() + QStringLiteral("/website_published_index.png");
    // An older picture is removed first. Otherwise a browser run that wrote nothing would be
    // judged by the picture of an earlier one.
    QFile::remove(screenshot);
    QProcess shot;
    shot.start(chromium, common + sandbox + QStringList{QStringLiteral("--screenshot=") + screenshot, index});
    ASSERT_TRUE(shot.waitForFinished(120000));
    const QImage picture(screenshot);
    // The window size is requested as 1000 by 700 and scroll bars are hidden, so the pixel
    // positions below hold. An unreadable or absent picture has another size and stops the test
    // before any pixel is read.
    ASSERT_EQ(picture.size(), QSize(1000, 700));
    // The tree pane: dark text on its light ground; the bar between the panes; the welcome
    // page's title bar across the right pane.
    int treeInk = 0;
    // A pixel with a grey value below 100 counts as ink. The sum covers rows 50 to 249 of the left
    // pane.
    for (int y = 50; y < 250; ++y)
        for (int x = 0; x < 330; ++x)
            treeInk += qGray(picture.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(treeInk, 200) << "the tree's entries";
    int belowGroups = 0;
    // Starts at row 150 and demands no ink at all, so the more than 200 dark pixels counted before
    // must lie in rows 50 to 149. If a group were open at the start, its models would push entries
    // into this area.
    for (int y = 150; y < 700; ++y)
        for (int x = 0; x < 330; ++x)
            belowGroups += qGray(picture.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_EQ(belowGroups, 0) << "the project and its three groups, their models closed";
    // The mask drops the alpha byte, so just red, green and blue are compared.
    EXPECT_EQ(picture.pixel(342, 600) & 0xFFFFFFu, 0xCCCCCCu) << "the bar between the panes";
    int welcomeInk = 0;
    for (int y = 60; y < 400; ++y)
        for (int x = 360; x < 990; ++x)
            welcomeInk += qGray(picture.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(welcomeInk, 2000) << "the welcome page's text";

    // In a visitor's browser: the project and its groups in the tree, the welcome page beside
    // it, a model opened from the tree with its picture.
    QJsonObject description{{"project", QStringLiteral("Compañía <Demo>")},
                            {"groups", QJsonArray{QStringLiteral("Ventas"), QStringLiteral("Compras"), QStringLiteral("Vacío")}},
                            {"model", QStringLiteral("Cadena de valor")},
                            {"page", noBraces(s.M1) + QStringLiteral(".HTML")}};
    const QString report = webtest::explorerBrowser(QStringLiteral("published"), target, description);
    EXPECT_TRUE(report.endsWith(QStringLiteral("checks passed"))) << report.toStdString();
}

TEST(WebsitePublish, ASecondPublicationStartedDuringTheFirstIsRefused)
{
    PublishSite s;
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    const QString target = s.newTarget(QStringLiteral("site"));
    // Queued now, it runs when the first publication lets the interface work.
    int attempts = 0;
    // The starting values are the opposite of what is expected, so a timer that never fired would
    // fail these checks instead of passing them.
    bool second = true;
    bool runningThen = false;
    QTimer::singleShot(0, [&] {
        ++attempts;
        runningThen = s.engine().FlagPublishing;
        // The engine is called directly, not through publish(). The helper would hand over
        // datasets, scope and options again while the first publication is using them, and the
        // test would no longer show the refusal alone.
        second = s.engine().cPublish(false, QString(), QString());
    });
    ASSERT_TRUE(s.publish(1));
    EXPECT_EQ(attempts, 1);
    EXPECT_TRUE(runningThen);
    EXPECT_FALSE(second);
    EXPECT_EQ(s.Boxes.Shown, (QList<Box>{warning(QStringLiteral("A website publication is already running."))}));
    EXPECT_FALSE(s.engine().FlagPublishing) << "the first one clears it";
    EXPECT_EQ(s.w.Site.Message->text(), publishDone);
    const ScopeCase one = scopeCases(s)[0];
    // The refused attempt must leave the running one alone: the flag still up for it, its
    // completion text shown and its site whole.
    expectSound(target, s.expected(one.Models, one.Objects), "the first publication");
}

TEST(WebsitePublish, TheLoginScriptOnlyWithAUserNameAndAPassword)
{
    PublishSite s;
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    const QString target = s.newTarget(QStringLiteral("site"));
    const QString script = target + QStringLiteral("VIMO_Data/@Explorer_Login.js");
    const struct
    {
        bool wanted;
        const char* user;
        const char* password;
        bool login;
    } cases[] = {
        {true, "ana", "clave", true}, {true, "", "clave", false}, {true, "ana", "", false}, {false, "ana", "clave", false},
    };
    // The narrow scope keeps the four publications short; the login doesn't depend on the scope.
    const ScopeCase three = scopeCases(s)[2];
    // The order matters. The first case writes the script and the login data into the same folder
    // and engine, so each later case also proves that the old script was removed and the stored
    // name and password were emptied.
    for (const auto& c : cases) {
        const QString what = QStringLiteral("%1 '%2' '%3'").arg(c.wanted).arg(c.user, c.password);
        ASSERT_TRUE(s.publish(3, three.Group, three.Model, c.wanted, QString::fromLatin1(c.user),
                              QString::fromLatin1(c.password)))
            << what.toStdString();
        const kClassWebsite& e = s.engine();
        EXPECT_EQ(e.FlagLogin, c.login) << what.toStdString();
        EXPECT_EQ(e.LoginUser, c.login ? QStringLiteral("ana") : QString()) << what.toStdString();
        EXPECT_EQ(e.LoginPassword, c.login ? QStringLiteral("clave") : QString()) << what.toStdString();
        EXPECT_EQ(e.LoginScriptFile, c.login ? script : QString()) << what.toStdString();
        EXPECT_EQ(QFileInfo::exists(script), c.login) << what.toStdString();
        if (c.login) {
            const QByteArray text = webtest::readBytes(script);
            // The name may stand in the script as it is; the password must not, since anyone who
            // can read the site can read this file.
            EXPECT_TRUE(text.contains("ana"));
            EXPECT_FALSE(text.contains("clave")) << "the password is kept only as a digest";
        }
    }
    EXPECT_TRUE(s.Boxes.Shown.isEmpty());
}

TEST(WebsitePublish, CustomisedPagesAndSheetsStayAndTheEngineComesBackWithTheCustomisations)
{
    PublishSite s;
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    kClassWebsite& engine = s.engine();
    const QString target = s.publishCustomised();
    ASSERT_FALSE(target.isEmpty());
    EXPECT_TRUE(s.Boxes.Shown.isEmpty());
    const QString engineScript = QStringLiteral("VIMO_Data/@Explorer_Engine.js");
    for (const QString& file : webtest::CustomisableFiles) {
        // Left out of this loop because a publication overwrites it with a generated one, which
        // the second half of the test looks at.
        if (file == engineScript)
            continue;
        EXPECT_EQ(webtest::readBytes(target + file), "customised " + file.toUtf8()) << file.toStdString();
    }
    // The engine is generated in every publication, then the customised one comes back.
    const QByteArray generated = webtest::readBytes(target + engineScript);
    // Both states are needed: first the generated engine with the theme's highlight, then the
    // customised bytes after the call. Without the first check, an engine that was never generated
    // would pass.
    EXPECT_NE(generated, "customised " + engineScript.toUtf8());
    EXPECT_TRUE(generated.contains(engine.ThemeColorScript.toUtf8())) << "the theme's highlight";
    EXPECT_TRUE(engine.cCustomization_Apply());
    EXPECT_EQ(webtest::readBytes(target + engineScript), "customised " + engineScript.toUtf8());
    EXPECT_TRUE(s.Boxes.Shown.isEmpty());
}

TEST(WebsitePublish, ApplyingTheCustomisationsFromTheSiteItselfCopiesNothing)
{
    PublishSite s;
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    kClassWebsite& engine = s.engine();
    const QString target = s.newTarget(QStringLiteral("site"));
    ASSERT_TRUE(s.publish(3, scopeCases(s)[2].Group, scopeCases(s)[2].Model));
    // The same folder under another spelling, then the same text.
    for (const QString& source : {target + QStringLiteral("VIMO_Data/.."), target}) {
        ASSERT_TRUE(engine.FSetDir_Source(source));
        std::map<QString, QByteArray> before;
        for (const QString& file : filesUnder(target))
            before[file] = webtest::readBytes(target + file);
        // The bytes alone can't show that a file was written again with the same content; the
        // modification time of one page can.
        const QDateTime changed = QFileInfo(target + QStringLiteral("Index.html")).lastModified();
        EXPECT_TRUE(engine.cCustomization_Apply()) << source.toStdString();
        std::map<QString, QByteArray> after;
        for (const QString& file : filesUnder(target))
            after[file] = webtest::readBytes(target + file);
        // Maps of name to content are compared, so an added, lost or emptied file would show as
        // well as a changed one. Copying a file onto itself is the risk here, since opening it for
        // writing would truncate it first.
        EXPECT_EQ(after, before) << source.toStdString();
        EXPECT_EQ(QFileInfo(target + QStringLiteral("Index.html")).lastModified(), changed);
    }
    EXPECT_TRUE(s.Boxes.Shown.isEmpty());
}

TEST(WebsitePublish, WithoutObjectPagesThereIsNoLinkCheckAndNoReport)
{
    PublishSite s;
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    const QString target = s.newTarget(QStringLiteral("site"));
    // A problem link that would be warned about with the object pages.
    s.w.setObject(s.T4, QStringLiteral("Link1"), QStringLiteral("C:\\docs\\falta.pdf"));
    ASSERT_TRUE(s.publish(1));
    // The first run proves that the link does give a warning and a report, so their absence after
    // the second run is due to the option and not to the link.
    ASSERT_EQ(s.Boxes.Shown.size(), 1);
    EXPECT_TRUE(s.engine().cLinksReport_Exists());
    s.Boxes.Shown.clear();

    ASSERT_TRUE(s.publish(1, nullptr, nullptr, false, QString(), QString(), false));
    EXPECT_TRUE(s.Boxes.Shown.isEmpty()) << "no link warning";
    const ScopeCase one = scopeCases(s)[0];
    // The clean-up takes the earlier copy of the linked file of the program folder too, and
    // without object pages no link is checked, so none is copied: the model pages of T1 link a
    // file the site does not hold, as a first publication without object pages does.
    EXPECT_EQ(filesUnder(target), s.expected(one.Models, one.Objects, false, false));
    // The walk is used directly, because expectSound demands that no link is missing and here two
    // are expected.
    const webtest::Walk walk = webtest::walkSite(target);
    EXPECT_EQ(walk.Errors.join(u'\n').toStdString(), "");
    QStringList missing = walk.Missing;
    missing.sort();
    QStringList linking;
    // T1 stands in M1 and M1a, so each of these pages names the manual once. The entry gives the
    // page, the link as written and the file it resolves to.
    for (const QString& model : {s.M1, s.M1a})
        linking << QStringLiteral("VIMO_Data/") + noBraces(model)
                       + QStringLiteral(".HTML: .\\Data\\Link\\manual.pdf -> VIMO_Data/Data/Link/manual.pdf");
    // Both lists are sorted, because the ids are generated and the order of the pages varies with
    // them.
    linking.sort();
    EXPECT_EQ(missing, linking);
    EXPECT_FALSE(s.engine().cLinksReport_Exists()) << "the clean-up removed the earlier report";
    QString path = QStringLiteral("earlier");
    EXPECT_FALSE(s.engine().cLinksReport_Get(path));
}

TEST(WebsitePublish, ProblemLinksAreCountedInOneWarningAfterTheCompletion)
{
    const QString hint = QStringLiteral("Para consultar el informe detallado, por favor,\r\n"
                                        "haga clic en el botón 'Ver análisis' abajo.");
    // In the last case three links are set and two are counted, as the web address in the middle
    // is in order. The first case has two good links and gives no box at all; the second tests the
    // wording for a single problem.
    const struct
    {
        QStringList links;  // for T3, T4 and T5's first link
        QString warned;     // empty: no warning
    } cases[] = {
        {{QStringLiteral("mailto:ana@example.org"), QStringLiteral("https://example.org/a")}, QString()},
        {{QStringLiteral("C:\\docs\\falta.pdf")},
         QStringLiteral("El sistema detectó 1 una inconsistencia en un enlace de objeto.\r\n") + hint},
        {{QStringLiteral("C:\\docs\\falta.pdf"), QStringLiteral("ab")},
         QStringLiteral("El sistema detectó 2 inconsistencias en enlaces de objetos.\r\n") + hint},
        {{QStringLiteral("ab"), QStringLiteral("www.example.org"), QStringLiteral("setup.exe")},
         QStringLiteral("El sistema detectó 2 inconsistencias en enlaces de objetos.\r\n") + hint},
    };
    for (const auto& c : cases) {
        // A new site per case, so the links of one case are not counted in the next.
        PublishSite s;
        ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
        const QStringList objects = {s.T3, s.T4, s.T5};
        // The links go to T3, T4 and T5 in turn, so a case can hold at most three.
        for (qsizetype i = 0; i < c.links.size(); ++i)
            s.w.setObject(objects[i], QStringLiteral("Link1"), c.links[i]);
        s.newTarget(QStringLiteral("site"));
        QString statusWhenWarned;
        s.Boxes.OnShow = [&](const Box&) { statusWhenWarned = s.w.Site.Message->text(); };
        ASSERT_TRUE(s.publish(1)) << c.links.join(u' ').toStdString();
        EXPECT_EQ(s.Boxes.Shown, c.warned.isEmpty() ? QList<Box>{} : QList<Box>{warning(c.warned)})
            << c.links.join(u' ').toStdString();
        if (!c.warned.isEmpty()) {
            EXPECT_EQ(statusWhenWarned, publishDone) << "the warning comes after the completion";
        }
        // The report is written in the case without problems too; the warning alone depends on
        // them.
        EXPECT_TRUE(s.engine().cLinksReport_Exists());
    }
}

TEST(WebsitePublish, ACleanUpThatLeftAFileIsWarnedAboutAfterTheCompletion)
{
    // Root may delete files whatever the permission bits say, so the failure has to be provoked
    // under another user, and changing to one needs root.
    if (!webtest::Unprivileged::possible())
        GTEST_SKIP() << "needs root, to publish as an unprivileged user";
    PublishSite s;
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    const QString root = vimotest::newTempDir() + QStringLiteral("/user");
    ASSERT_TRUE(s.engine().FSetDir_Target(root + QStringLiteral("/site/")));
    const QString target = s.engine().TargetDir;
    const ScopeCase three = scopeCases(s)[2];
    ASSERT_TRUE(s.publish(three.Scope, three.Group, three.Model));
    // A folder of the previous site's copied links that the user may not change.
    const QString locked = target + QStringLiteral("VIMO_Data/Link/locked/");
    webtest::writeSiteFile(locked + QStringLiteral("kept.pdf"), "kept");
    webtest::giveToUnprivileged(root);
    // Deleting a file takes write permission on the folder that holds it, not on the file. Mode
    // 0555 therefore keeps kept.pdf in place while it can still be listed and read.
    webtest::setMode(locked, 0555);
    // The program folder, whose assets and linked files the publication reads, is readable to
    // any user as an installed program's is.
    webtest::setMode(QFileInfo(s.w.Home.Dir).absolutePath(), 0711);

    std::vector<QString> statusAtBox;
    s.Boxes.OnShow = [&](const Box&) { statusAtBox.push_back(s.w.Site.Message->text()); };
    bool published = false;
    {
        // The change of user ends with this block. Everything after it, above all giving the
        // folder its permissions back, needs the former rights again, so the result is carried out
        // in a variable and checked later.
        webtest::Unprivileged nobody(root);
        published = s.publish(three.Scope, three.Group, three.Model);
    }
    webtest::setMode(locked, 0755);
    EXPECT_TRUE(published);
    const QString reason = QStringLiteral("Cannot delete file:\r\n") + locked
                           + QStringLiteral("kept.pdf\r\nSystem error 13: Permission denied");
    EXPECT_TRUE(s.engine().FlagCleanupFailed);
    // Just the beginning is compared, so further text after the first reason is allowed. The box
    // is then checked against the full LastError.
    EXPECT_EQ(s.engine().LastError.left(reason.size()), reason) << s.engine().LastError.toStdString();
    ASSERT_EQ(s.Boxes.Shown.size(), 1) << s.Boxes.Shown.value(0).Text.toStdString();
    EXPECT_EQ(s.Boxes.Shown[0],
              warning(QStringLiteral("No se pudieron eliminar algunos archivos de la exportación anterior. La nueva "
                                     "exportación continuará.\r\n\r\n")
                      + s.engine().LastError));
    // One entry with the completion text proves both that there was a single box and that it came
    // after the completion.
    EXPECT_EQ(statusAtBox, std::vector<QString>{publishDone});
    std::set<QString> files = s.expected(three.Models, three.Objects);
    files.insert(QStringLiteral("VIMO_Data/Link/locked/kept.pdf"));
    expectSound(target, files, "after a clean-up that left a file");
}

TEST(WebsitePublish, ATargetThatCannotBeCreatedGivesThePreparationsBoxAndNothingElse)
{
    PublishSite s;
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    const QString root = vimotest::newTempDir();
    webtest::writeSiteFile(root + QStringLiteral("/file"), "a file, not a folder");
    // A folder can't be made below a regular file, whoever runs the test, so this works for root
    // too. Setting the target succeeds all the same; the failure comes with the publication.
    ASSERT_TRUE(s.engine().FSetDir_Target(root + QStringLiteral("/file/site/")));
    EXPECT_FALSE(s.publish(1));
    EXPECT_EQ(s.Boxes.Shown, (QList<Box>{error(QStringLiteral("El sistema no pudo crear subdirectorios para el website"))}));
    // The file in the way must still be there and nothing else may have been written beside it.
    EXPECT_EQ(filesUnder(root), std::set<QString>{QStringLiteral("file")});
    EXPECT_FALSE(s.engine().FlagPublishing);
    EXPECT_FALSE(s.w.Site.Bar->isVisible());
}

TEST(WebsitePublish, ADirectoryInPlaceOfTheTreeScriptEndsWithThatWritersBoxAlone)
{
    PublishSite s;
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    const QString target = s.newTarget(QStringLiteral("site"));
    // A file can't be opened for writing where a folder of that name stands. Losing the tree
    // script ends the publication, while a lost page such as Welcome.html is noted and the work
    // goes on, as the next test shows.
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("Explorer.js")));
    EXPECT_FALSE(s.publish(1));
    EXPECT_EQ(s.Boxes.Shown,
              (QList<Box>{error(QStringLiteral("Cannot create the Process Explorer file:\r\n") + target + QStringLiteral("Explorer.js"))}));
    EXPECT_NE(s.w.Site.Message->text(), publishDone);
    EXPECT_FALSE(s.w.Site.Bar->isVisible());
    EXPECT_FALSE(s.engine().FlagPublishing);
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("VIMO_Data/") + noBraces(s.M1) + QStringLiteral(".HTML")))
        << "no model page after the failed step";
    // After a success or an exception this pointer is null. A step that fails in between leaves it
    // set, so code that reads it must not take it as a sign of a running publication.
    EXPECT_TRUE(s.engine().ModelExpoAgent != nullptr) << "kept until the next preparation replaces it";
}

TEST(WebsitePublish, FilesThatCouldNotBeWrittenAreNamedInOneBoxInsteadOfTheCompletion)
{
    PublishSite s;
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    const QString target = s.newTarget(QStringLiteral("site"));
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("Welcome.html")));
    // A bad link is added on purpose, so the test shows that the link check still runs after a
    // file has failed and that its box comes second.
    s.w.setObject(s.T4, QStringLiteral("Link1"), QStringLiteral("C:\\docs\\falta.pdf"));
    QStringList statusAtBox;
    s.Boxes.OnShow = [&](const Box&) { statusAtBox << s.w.Site.Message->text(); };
    EXPECT_FALSE(s.publish(1));
    ASSERT_EQ(s.Boxes.Shown.size(), 2);
    EXPECT_EQ(s.Boxes.Shown[0], error(QStringLiteral("Some files of the website could not be written:\r\n") + target
                                      + QStringLiteral("Welcome.html\r\n\r\nFiles not written: 1")));
    EXPECT_EQ(s.Boxes.Shown[1].Kind, eMsgWarning) << "the link warning still follows";
    // Neither of the two boxes may find the completion text: with a file missing, it is withheld
    // although the link warning follows.
    EXPECT_FALSE(statusAtBox.contains(publishDone)) << statusAtBox.join(u'|').toStdString();
    EXPECT_FALSE(s.engine().FlagPublishing);
    // Everything else was written.
    const ScopeCase one = scopeCases(s)[0];
    std::set<QString> files = s.expected(one.Models, one.Objects);
    files.erase(QStringLiteral("Welcome.html"));
    EXPECT_EQ(filesUnder(target), files);
}

TEST(WebsitePublish, MoreThanTenFilesNotWrittenAreNamedUpToTenThenCounted)
{
    PublishSite s;
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    const QString target = s.newTarget(QStringLiteral("site"));
    const ScopeCase one = scopeCases(s)[0];
    QStringList blocked;
    // 6 models and 8 objects make 14 blocked pages, more than the 10 that the box names.
    for (const QString& id : one.Models + one.Objects) {
        blocked << target + QStringLiteral("VIMO_Data/") + noBraces(id) + QStringLiteral(".HTML");
        ASSERT_TRUE(QDir().mkpath(blocked.last()));
    }
    ASSERT_EQ(blocked.size(), 14);
    EXPECT_FALSE(s.publish(1));
    ASSERT_EQ(s.Boxes.Shown.size(), 1);
    const QStringList lines = s.Boxes.Shown[0].Text.split(QStringLiteral("\r\n"));
    // One heading, ten names, an empty line and the total make 13 lines.
    ASSERT_EQ(lines.size(), 13) << s.Boxes.Shown[0].Text.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Some files of the website could not be written:"));
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(blocked.contains(lines[i])) << lines[i].toStdString();
    // Ten distinct names; a box that repeated one page would fill the lines just as well. Which
    // ten are named is left open.
    EXPECT_EQ(std::set<QString>(lines.begin() + 1, lines.begin() + 11).size(), 10u);
    EXPECT_EQ(lines[11], QString());
    EXPECT_EQ(lines[12], QStringLiteral("Files not written: 14"));
    // The engine's own list is complete; the limit of ten applies to the box alone.
    EXPECT_EQ(s.engine().FailedFiles.size(), 14);
}

TEST(WebsitePublish, AnExceptionIsShownWithItsMessageAndEndsThePublication)
{
    // The second case throws an int, which no handler for std::exception catches. It needs a
    // handler of its own and leaves no message to show.
    const struct
    {
        bool withMessage;
        QString box;
    } cases[] = {
        {true, QStringLiteral("Unexpected website publishing error:\r\nel reloj se detuvo")},
        {false, QStringLiteral("Unexpected website publishing error.")},
    };
    for (const auto& c : cases) {
        PublishSite s;
        ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
        s.newTarget(QStringLiteral("site"));
        // The clock fails while the object pages are written.
        const std::function<uint64_t()> tick = s.engine().WebClock.Tick;
        const QString writing = QStringLiteral("    Publicando propiedades del objeto");
        // The replacement counts as usual until the status line shows that object pages are being
        // written, then throws from deep inside the engine. It keeps the original clock as its own
        // copy and refers to the case and the site by reference, so it must not outlive this
        // round.
        s.engine().WebClock.Tick = [&, tick]() -> uint64_t {
            if (s.w.Site.Message->text().startsWith(writing)) {
                if (c.withMessage)
                    throw std::runtime_error("el reloj se detuvo");
                throw 42;
            }
            return tick();
        };
        EXPECT_FALSE(s.publish(1));
        EXPECT_EQ(s.Boxes.Shown, (QList<Box>{error(c.box)}));
        EXPECT_FALSE(s.engine().FlagPublishing);
        EXPECT_TRUE(s.engine().ModelExpoAgent == nullptr);
        // Just the indent is left, so the status line claims neither a running step nor a
        // completion.
        EXPECT_EQ(s.w.Site.Message->text(), QStringLiteral("    "));
        EXPECT_EQ(s.w.Site.Bar->value(), 100);
        EXPECT_FALSE(s.w.Site.Bar->isVisible());
        // The link report comes after the object pages, so an exception among these must leave it
        // unwritten.
        EXPECT_FALSE(QFileInfo::exists(s.engine().TargetDataDir + QStringLiteral("@Website_Links.html")));
        s.engine().WebClock.Tick = tick;
    }
}

TEST(WebsitePublish, TheThemeReplacesCustomisedSheetsAndTheEngineScript)
{
    PublishSite s;
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    kClassWebsite& engine = s.engine();
    const QString target = s.publishCustomised();
    ASSERT_FALSE(target.isEmpty());
    // The publication left a generated engine script. Applying the customisations first makes all
    // five files below customised ones, so the theme has something to replace in each.
    ASSERT_TRUE(engine.cCustomization_Apply());

    // Theme 5 handed over as "Apply Color Theme" does, then applied.
    const webtest::ThemeTexts theme = webtest::themeTexts(4);
    engine.cSetStyles(theme.Model, theme.Explorer, theme.Report, theme.Welcome, theme.Highlight);
    const QByteArray index = webtest::readBytes(target + QStringLiteral("Index.html"));
    EXPECT_TRUE(engine.cTheme_Apply());
    EXPECT_TRUE(s.Boxes.Shown.isEmpty());
    // The UTF-8 byte order mark. It is stripped when present, so the comparison is about the text
    // and holds for files with and without it.
    const QByteArray mark = "\xEF\xBB\xBF";
    const struct
    {
        const char* file;
        QString text;
    } sheets[] = {{"VIMO_Styles/Style_Explorer.css", theme.Explorer},
                  {"VIMO_Styles/Style_Model.css", theme.Model},
                  {"VIMO_Styles/Style_Report.css", theme.Report},
                  {"VIMO_Styles/Style_Welcome.css", theme.Welcome},
                  {"VIMO_Data/@Explorer_Engine.js", engine.FExplorerEngine_Text(theme.Highlight) + QStringLiteral("\r\n")}};
    for (const auto& sheet : sheets) {
        QByteArray bytes = webtest::readBytes(target + QString::fromLatin1(sheet.file));
        if (bytes.startsWith(mark))
            bytes.remove(0, 3);
        EXPECT_EQ(QString::fromUtf8(bytes), sheet.text) << sheet.file;
    }
    // The index still holds its customised content from before, which shows that a theme reaches
    // the sheets and the engine script but not the pages.
    EXPECT_EQ(webtest::readBytes(target + QStringLiteral("Index.html")), index) << "the pages stay";

    // A directory in place of one sheet: the others are written, one box names it.
    QFile::remove(target + QStringLiteral("VIMO_Styles/Style_Model.css"));
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("VIMO_Styles/Style_Model.css")));
    // A different theme from the one just applied, so a sheet that was left unwritten can't pass
    // for a new one.
    const webtest::ThemeTexts other = webtest::themeTexts(2);
    engine.cSetStyles(other.Model, other.Explorer, other.Report, other.Welcome, other.Highlight);
    EXPECT_FALSE(engine.cTheme_Apply());
    EXPECT_EQ(s.Boxes.Shown, (QList<Box>{error(QStringLiteral("Some files of the website could not be written:\r\n") + target
                                               + QStringLiteral("VIMO_Styles/Style_Model.css\r\n\r\nFiles not written: 1"))}));
    QByteArray welcome = webtest::readBytes(target + QStringLiteral("VIMO_Styles/Style_Welcome.css"));
    if (welcome.startsWith(mark))
        welcome.remove(0, 3);
    EXPECT_EQ(QString::fromUtf8(welcome), other.Welcome);
}

TEST(WebsitePublishMariaDb, AKilledSessionIsReplacedAndThePublicationCompletes)
{
    PublishSite s(DbBackend::MariaDB);
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    const QString target = s.newTarget(QStringLiteral("site"));
    ASSERT_TRUE(s.publish(2, s.NG2));
    const QString session = vimotest::mariaDbSessionOf(s.w.World.connection());
    // The port stays as it is, so a reconnection can succeed. The changed session id afterwards
    // proves that the connection was replaced and not simply left unharmed.
    vimotest::killMariaDbSession(session);
    ASSERT_TRUE(s.publish(2, s.NG2));
    EXPECT_TRUE(s.Boxes.Shown.isEmpty()) << s.Boxes.Shown.value(0).Text.toStdString();
    EXPECT_NE(vimotest::mariaDbSessionOf(s.w.World.connection()), session);
    const ScopeCase two = scopeCases(s)[1];
    expectSound(target, s.expected(two.Models, two.Objects), "after a killed session");
}

TEST(WebsitePublishMariaDb, ALostConnectionAtTheStartGivesTheConnectionBoxAndKeepsTheLogin)
{
    PublishSite s(DbBackend::MariaDB);
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    const QString target = s.newTarget(QStringLiteral("site"));
    // This run leaves a site, a login and a login script behind, all of which the failed attempt
    // below must not touch.
    ASSERT_TRUE(s.publish(2, s.NG2, nullptr, true, QStringLiteral("ana"), QStringLiteral("clave")));
    std::map<QString, QByteArray> before;
    for (const QString& file : filesUnder(target))
        before[file] = webtest::readBytes(target + file);
    // An arbitrary mark: a publication that got as far as resetting its progress would change it.
    s.w.Site.Bar->setValue(40);

    AdoConnection& connection = s.w.World.connection();
    const int port = connection.Port();
    vimotest::killMariaDbSession(vimotest::mariaDbSessionOf(connection));
    // Killing the session alone would be repaired by a reconnection. Pointing the connection at a
    // closed port makes every new attempt fail too. The old port is put back right after the call,
    // with no fatal assertion in between that could skip it.
    connection.cSetPort(webtest::closedPort());
    EXPECT_FALSE(s.publish(2, s.NG2));
    connection.cSetPort(port);

    const kClassWebsite& e = s.engine();
    ASSERT_FALSE(e.KeepAliveError.isEmpty());
    EXPECT_EQ(s.Boxes.Shown, (QList<Box>{error(QStringLiteral("No fue posible mantener la conexión con el servidor durante la "
                                                              "exportación del website.\r\n\r\n")
                                               + e.KeepAliveError)}));
    // The failed call asked for no login. That the earlier one is still set shows that the
    // connection is tested before the new login data are taken over.
    EXPECT_TRUE(e.FlagLogin) << "the previous publication's login stays";
    EXPECT_EQ(e.LoginUser, QStringLiteral("ana"));
    EXPECT_EQ(e.LoginPassword, QStringLiteral("clave"));
    EXPECT_EQ(e.LoginScriptFile, target + QStringLiteral("VIMO_Data/@Explorer_Login.js"));
    EXPECT_FALSE(e.FlagPublishing);
    EXPECT_EQ(s.w.Site.Bar->value(), 40) << "the bar was not touched";
    std::map<QString, QByteArray> after;
    for (const QString& file : filesUnder(target))
        after[file] = webtest::readBytes(target + file);
    // The connection is also tested before the clean-up, so a user who loses the server keeps the
    // previous site whole.
    EXPECT_EQ(after, before) << "nothing was cleared";
}

TEST(WebsitePublishMariaDb, AConnectionLostBeforeTheModelPagesGivesTheReconnectionDetails)
{
    PublishSite s(DbBackend::MariaDB);
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    const QString target = s.newTarget(QStringLiteral("site"));
    // The server goes away once the navigation pages are being written: the session the
    // publication reads its snapshot on.
    bool lost = false;
    // The callback runs when the status line is painted, which gives the test a fixed point inside
    // the publication without a second thread.
    webtest::PaintWatch watch(s.w.Site.Message, [&] {
        // The status text alone isn't enough; the agent must exist too, which shows that the
        // preparation is over. The flag makes the loss happen once, as the same text can be
        // painted again.
        if (!lost && s.engine().ModelExpoAgent
            && s.w.Site.Message->text() == QStringLiteral("    Iniciando publicación del website")) {
            lost = true;
            // The publication reads on a connection of its own. Cutting the main one instead would
            // not test the reading, hence the check that the two differ.
            AdoConnection& reading = *s.engine().FConnection();
            EXPECT_NE(&reading, &s.w.World.connection());
            vimotest::killMariaDbSession(vimotest::mariaDbSessionOf(reading));
            reading.cSetPort(webtest::closedPort());
        }
    });
    EXPECT_FALSE(s.publish(1));
    ASSERT_TRUE(lost);
    const kClassWebsite& e = s.engine();
    ASSERT_FALSE(e.KeepAliveError.isEmpty());
    EXPECT_EQ(s.Boxes.Shown, (QList<Box>{error(QStringLiteral("No fue posible mantener la conexión con el servidor durante la "
                                                              "exportación del website.\r\n\r\n")
                                               + e.KeepAliveError)}));
    // Two waits lie between three attempts, the second twice as long as the first.
    EXPECT_EQ(s.w.Site.sleeps(), (QList<int>{250, 500})) << "three attempts";
    // The tree script was written before the loss was noticed and stays; no model page follows it.
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("Explorer.js")));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("VIMO_Data/") + noBraces(s.M1) + QStringLiteral(".HTML")));
    EXPECT_FALSE(e.FlagPublishing);
    EXPECT_FALSE(s.w.Site.Bar->isVisible());
}

namespace {

// Another user deletes a published model, with the task shown only there, once the model pages
// but the last are written: the site is the one state the repository had when the publication
// began, every page its pages map or link to written.
TEST(WebsitePublishMariaDb, AModelAnotherUserDeletesDuringThePublicationIsPublishedAsItStood)
{
    PublishSite s(DbBackend::MariaDB);
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    const QString target = s.newTarget(QStringLiteral("site"));
    vimotest::TeamServer other(s.w.World.connection().DatabaseName());
    // The whole project has 6 models, so this ending marks the last one, by which time pages of
    // earlier models are on disk.
    const QString lastModel = QStringLiteral(" 6 / 6");
    QString deleted;
    bool tickWaited = false;
    webtest::PaintWatch watch(s.w.Site.Message, [&] {
        // The main connection holds no transaction meanwhile: the lock's tick runs at once.
        tickWaited = tickWaited || s.w.World.connection().cDeferWhileInTransaction(s.w.Site.Message, [] {});
        if (!deleted.isEmpty() || !s.w.Site.Message->text().endsWith(lastModel))
            return;
        // A model whose page is written already.
        for (const QString& model : {s.M2a, s.M1a1})
            if (deleted.isEmpty() && QFileInfo::exists(s.w.pagePath(model)))
                deleted = model;
        // A fatal assertion inside the callback leaves just the callback, so the same condition is
        // asserted again after the publication.
        ASSERT_FALSE(deleted.isEmpty());
        // The order matters: the objects go first, because that statement finds them through the
        // occurrences the second one deletes.
        for (const QString& sql : {QStringLiteral("DELETE FROM dbObject WHERE ObjectID IN (SELECT ObjectID FROM dbObjectOcc"
                                                  " WHERE ModelID = '%1') AND ObjectID NOT IN (SELECT ObjectID FROM"
                                                  " dbObjectOcc WHERE ModelID <> '%1')"),
                                   QStringLiteral("DELETE FROM dbObjectOcc WHERE ModelID = '%1'"),
                                   QStringLiteral("DELETE FROM dbModel WHERE ModelID = '%1'")})
            EXPECT_TRUE(other.exec(sql.arg(deleted))) << other.problem().toStdString();
    });
    ASSERT_TRUE(s.publish(1));
    ASSERT_FALSE(deleted.isEmpty());
    EXPECT_FALSE(tickWaited);
    EXPECT_TRUE(s.Boxes.Shown.isEmpty()) << s.Boxes.Shown.value(0).Text.toStdString();
    EXPECT_EQ(s.w.Site.Message->text(), publishDone);
    // The deleted model and the task shown only there, T5 with M2a or T3 with M1a1, are still
    // expected. The snapshot, not the present state of the repository, decides what the site
    // holds.
    expectSound(target,
                s.expected({s.M1, s.M1a, s.M1a1, s.M1b, s.M2, s.M2a}, {s.T1, s.T2, s.T3, s.T4, s.T5, s.L1, s.L2, s.S2}),
                "a model deleted meanwhile");
}

// The session the publication reads on is lost once the preparation has settled which models get
// a page, while another user has just deleted one of them or moved it to another project: the
// reconnection reads the rest from a later state, whose model rows lack it, though the tree and
// its parent's page were given its page. The site is not told complete: the page it lacks is
// named, as a linked object page never written is.
TEST(WebsitePublishMariaDb, AModelGoneBeforeAReconnectionIsNamedAsAPageNotWritten)
{
    // Both cases take M1b out of the project's models, once by removing its rows and once by
    // giving it a group of another project. For the publication they must look the same.
    const struct { const char* what; QStringList sql; } cases[] = {
        {"deleted",
         {QStringLiteral("DELETE FROM dbObjectOcc WHERE ModelID = '%1'"), QStringLiteral("DELETE FROM dbModel WHERE ModelID = '%1'")}},
        {"moved to another project", {QStringLiteral("UPDATE dbModel SET GroupID = '%2' WHERE ModelID = '%1'")}},
    };
    for (const auto& c : cases) {
        PublishSite s(DbBackend::MariaDB);
        ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
        // Created before the publication starts, so the move itself is a single update at the
        // critical moment.
        const QString elsewhere = s.w.World.group(s.w.World.project(QStringLiteral("Otra")), QStringLiteral("Otro"));
        const QString target = s.newTarget(QStringLiteral("site"));
        vimotest::TeamServer other(s.w.World.connection().DatabaseName());
        bool lost = false;
        webtest::PaintWatch watch(s.w.Site.Message, [&] {
            if (lost || !s.engine().ModelExpoAgent
                || s.w.Site.Message->text() != QStringLiteral("    Iniciando publicación del website"))
                return;
            lost = true;
            // The change is made before the session is cut. The reconnection then has to read a
            // state that already lacks the model, which is the situation under test.
            for (const QString& sql : c.sql)
                EXPECT_TRUE(other.exec(sql.arg(s.M1b, elsewhere))) << other.problem().toStdString();
            AdoConnection& reading = *s.engine().FConnection();
            EXPECT_NE(&reading, &s.w.World.connection());
            // Unlike in the test before the last, the port is left alone: the reconnection is
            // meant to succeed, just with a later view of the data.
            vimotest::killMariaDbSession(vimotest::mariaDbSessionOf(reading));
        });
        EXPECT_FALSE(s.publish(1)) << c.what;
        ASSERT_TRUE(lost) << c.what;
        const QString page = target + QStringLiteral("VIMO_Data/") + noBraces(s.M1b) + QStringLiteral(".HTML");
        EXPECT_EQ(s.Boxes.Shown, (QList<Box>{error(QStringLiteral("Some files of the website could not be written:\r\n") + page
                                                   + QStringLiteral("\r\n\r\nFiles not written: 1"))}))
            << c.what;
        EXPECT_NE(s.w.Site.Message->text(), publishDone) << c.what;
        EXPECT_FALSE(QFileInfo::exists(page)) << c.what;
        // The tree was settled before the loss and leads to a page that doesn't exist. That dead
        // link is why the publication must report failure and name the page instead of showing the
        // completion.
        EXPECT_TRUE(webtest::readBytes(target + QStringLiteral("Explorer.js")).contains(noBraces(s.M1b).toUtf8()))
            << c.what << ": the tree leads to the page";
        // The models still there are written whole.
        for (const QString& model : {s.M1, s.M1a, s.M1a1, s.M2, s.M2a})
            EXPECT_TRUE(QFileInfo::exists(s.w.pagePath(model))) << c.what;
        EXPECT_FALSE(s.engine().FlagPublishing);
    }
}

}  // namespace

namespace {

// Every file of the folder with its bytes, by its name relative to the folder.
std::map<QString, QByteArray> siteBytes(const QString& pFolder)
{
    std::map<QString, QByteArray> files;
    for (const QString& name : filesUnder(pFolder)) {
        QFile file(QDir(pFolder).filePath(name));
        // Not fatal, because the function returns a value. An unreadable file is reported and
        // enters the map with empty content.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        files[name] = file.readAll();
    }
    return files;
}

}  // namespace

// The pictures drawn on worker threads give the site the interface thread alone gives, byte for
// byte (pictures, pages with their image maps, scripts, the link report) and with the same
// progress, with more models than the workers read ahead, on both engines.
TEST_P(WebsitePublishDb, PicturesDrawnOnWorkerThreadsGiveTheSiteOfTheInterfaceThreadByteForByte)
{
    PublishSite s(GetParam());
    ASSERT_TRUE(s.w.problem().isEmpty()) << s.w.problem().toStdString();
    // Models of every size, some sharing their tasks, a few with lanes and a shape.
    QString previous = s.M2;
    // 14 more models below M2 bring the total to 20, the number of pictures expected later. Each
    // gets its tree node as well, to be part of the project the dialog sees.
    for (int k = 0; k < 14; ++k) {
        const QString model = s.w.model(s.G2, s.M2, 2, QStringLiteral("Extra %1").arg(k), 10);
        s.node(s.NM2, QStringLiteral("Extra %1").arg(k), model);
        // The number of tasks varies between 1 and 17 without a visible pattern: 1 for k = 0, 16
        // for k = 3, 17 for k = 10. Pictures of unequal cost finish out of order on several
        // threads, which is what could upset the result.
        for (int t = 0; t < (k * 5) % 17 + 1; ++t) {
            const QString task = s.w.object(s.G2, QStringLiteral("Paso %1.%2").arg(k).arg(t), 190,
                                            t % 3 == 0 ? QStringLiteral("Con descripción") : QString());
            // Rows of five: task 7 stands at 60 + 2 * 220 = 500 across and 80 + 140 = 220 down.
            s.w.occurrence(task, model, 60 + (t % 5) * 220, 80 + (t / 5) * 140, 160, 80);
            // Tasks 1, 5, 9 and so on are also placed in the model made before this one, M2 for
            // the first round, so their pages list two models.
            if (t % 4 == 1)
                s.w.occurrence(task, previous, 60 + t * 40, 500, 160, 80);
        }
        // True for k = 2, 7 and 12.
        if (k % 5 == 2) {
            const QString lane = s.w.object(s.G2, QStringLiteral("Carril %1").arg(k), 146);
            s.w.occurrence(lane, model, 0, 0, 1200, 700, 146, 40);
            s.w.occurrence(s.w.object(s.G2, QStringLiteral("Nota %1").arg(k), 81, QStringLiteral("Texto")), model,
                           900, 600, 100, 60);
        }
        previous = model;
    }
    const QString target = s.newTarget(QStringLiteral("site"));
    std::map<QString, QByteArray> reference;
    QList<int> referencePercents;
    QStringList referencePainted;
    // The run with one thread has to come first, since it supplies the reference for the others.
    // Going from 4 back to 3 also shows that the number can be lowered between publications.
    for (const int threads : {1, 2, 4, 3}) {
        const std::string what = std::to_string(threads) + " threads";
        // The whole folder goes, so no file of the run before can stand in for one that this run
        // failed to write.
        ASSERT_TRUE(QDir(target).removeRecursively()) << what;
        s.w.Site.Percents.clear();
        // Each run starts from the empty status line the first one found.
        s.w.Site.Message->setText(QString());
        // Cleared after the text was reset, so a paint caused by the reset itself isn't counted in
        // the run's progress.
        s.w.Site.Message->Painted.clear();
        s.engine().PictureThreads = threads;
        ASSERT_TRUE(s.publish(1)) << what << ": " << s.Boxes.Shown.value(0).Text.toStdString();
        EXPECT_TRUE(s.Boxes.Shown.isEmpty()) << what;
        const std::map<QString, QByteArray> site = siteBytes(target);
        if (threads == 1) {
            reference = site;
            referencePercents = s.w.Site.Percents;
            referencePainted = s.w.Site.Message->Painted;
            int pictures = 0;
            for (const auto& [name, bytes] : site)
                pictures += name.endsWith(QStringLiteral(".png")) && name.startsWith(QStringLiteral("VIMO_Data/")) ? 1 : 0;
            // The 6 models of the basic project and the 14 added ones. It makes sure that the
            // reference itself is complete before anything is measured against it.
            EXPECT_EQ(pictures, 20);
            continue;
        }
        // Progress values and painted texts are compared in order, so workers that finish early
        // must not show in what the user sees.
        EXPECT_EQ(s.w.Site.Percents, referencePercents) << what;
        EXPECT_EQ(s.w.Site.Message->Painted, referencePainted) << what;
        std::set<QString> names, referenceNames;
        for (const auto& entry : site)
            names.insert(entry.first);
        for (const auto& entry : reference)
            referenceNames.insert(entry.first);
        // Fatal, because the lookups by name below throw for a file the reference doesn't have.
        ASSERT_EQ(names, referenceNames) << what;
        for (const auto& [name, bytes] : site) {
            if (name.endsWith(QStringLiteral(".png"))) {
                // The decoded pixels are compared before the bytes. When both differ the drawing
                // is at fault; when only the bytes differ it is the encoding.
                const QImage picture = QImage::fromData(bytes), expected = QImage::fromData(reference.at(name));
                ASSERT_FALSE(expected.isNull()) << name.toStdString();
                EXPECT_EQ(picture, expected) << what << ": the pixels of " << name.toStdString();
            }
            // Written as a plain truth value so that a failure names the file instead of printing
            // the content of both versions.
            EXPECT_TRUE(bytes == reference.at(name)) << what << ": " << name.toStdString();
        }
    }
}
