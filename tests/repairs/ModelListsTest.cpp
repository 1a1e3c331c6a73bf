// The model lists of a project, a group and a model tree, the explorer's id getters and the
// file-name tests of the image export.

#include "ToolsWorld.h"

#include "export/kClassModelExport.h"
#include "repairs/kClassModelLists.h"

using toolstest::Backend;
using toolstest::ToolsWorld;
using toolstest::Writer;

namespace {

// G1: M1 > M11 > M111; G2: M2 > M21, M22. Project D2 holds N1; model "Q" has a one-character id.
void listTree(Writer& w)
{
    // D1 and G1 are used below without being written here, so the base data has to supply them.
    // The last number of each model is its level, which the ModelLevel condition in the first test
    // selects on.
    w.group("G2", "D1", "Segundo");
    w.model("M1", "G1", nullptr, "Uno", 150, 1);
    w.model("M11", "G1", "M1", "Uno uno", 150, 2);
    w.model("M111", "G1", "M11", "Uno uno uno", 150, 3);
    w.model("M2", "G2", nullptr, "Dos", 150, 1);
    w.model("M21", "G2", "M2", "Dos uno", 150, 2);
    w.model("M22", "G2", "M2", "Dos dos", 150, 2);
    w.model("Q", "G2", nullptr, "Letra", 150, 1);
    // The second project is there as a counter-check: N1 must not turn up in any list read for D1.
    w.project("D2", "Otro");
    w.group("H1", "D2", "Otro grupo");
    w.model("N1", "H1", nullptr, "Ajeno", 150, 1);
}

// The list is taken by value, so the caller's order is kept. It serves the project and group
// readers, whose order is not part of what is tested.
QStringList sorted(QStringList pList)
{
    pList.sort();
    return pList;
}

}  // namespace

TEST(ModelLists, ProjectAndGroupReplaceTheListChildrenAppendEachModelOnce)
{
    ToolsWorld world(Backend::SQLite, [](Writer& w) {
        listTree(w);
        // A damaged chain: M111 is also the parent of M1.
        w.exec(QStringLiteral("UPDATE dbModel SET ModelIDParent='M111' WHERE ModelID='M1'"));
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    AdoQuery* q = &world.services().qryMain;
    using L = kClassModelLists;

    QStringList list{QStringLiteral("OLD")};
    // The blank and the tab around the id must be trimmed for D1 to be found. "OLD" missing from
    // the result shows that the list was replaced.
    ASSERT_TRUE(L::FReadModelList_Project(q, QStringLiteral(" D1\t"), &list, QString()));
    EXPECT_EQ(sorted(list), (QStringList{"M1", "M11", "M111", "M2", "M21", "M22", "Q"}));
    list = QStringList{QStringLiteral("OLD")};
    ASSERT_TRUE(L::FReadModelList_Group(q, QStringLiteral("G2"), &list, QString()));
    EXPECT_EQ(sorted(list), (QStringList{"M2", "M21", "M22", "Q"}));
    list = QStringList{QStringLiteral("OLD")};
    // A group that does not exist is no failure: the statement runs, finds no rows and leaves an
    // empty list.
    ASSERT_TRUE(L::FReadModelList_Group(q, QStringLiteral("NOGROUP"), &list, QString()));
    EXPECT_TRUE(list.isEmpty());

    // The model first, then its children, each once although M111 leads back to M1.
    list = QStringList{QStringLiteral("OLD")};
    // M11 is added first, then its child M111, then M1 as the child of M111. The child of M1 is
    // M11, already listed, so the walk ends there; without that check the loop in the data would
    // keep it going for ever.
    ASSERT_TRUE(L::FReadModelList_Children(q, QStringLiteral("M11"), &list, QString()));
    EXPECT_EQ(list, (QStringList{"OLD", "M11", "M111", "M1"}));
    list = QStringList{QStringLiteral("m21")};
    ASSERT_TRUE(L::FReadModelList_Children(q, QStringLiteral("M2"), &list, QString()));
    // M2 is appended, its child M21 is skipped because of "m21", and M22 is added, which makes
    // three.
    EXPECT_EQ(list.size(), 3) << list.join(u',').toStdString();
    EXPECT_EQ(list.mid(0, 2), (QStringList{"m21", "M2"})) << "an id already listed, in any case, is not added again";
    list.clear();
    ASSERT_TRUE(L::FReadModelList_Children(q, QStringLiteral("M22"), &list, QString()));
    EXPECT_EQ(list, QStringList{"M22"});

    // An extra condition of two characters is ignored (this one would not parse); three are appended.
    const struct { const char* condition; QStringList project; } conditions[] = {
        {"", {"M1", "M11", "M111", "M2", "M21", "M22", "Q"}},
        {"xx", {"M1", "M11", "M111", "M2", "M21", "M22", "Q"}},
        {"1=0", {}},
        {"ModelLevel = 1", {"M1", "M2", "Q"}},
    };
    for (const auto& c : conditions) {
        list.clear();
        // "1=0" has exactly three characters and empties the result, so the limit lies between two
        // and three. "ModelLevel = 1" keeps M1, M2 and Q.
        ASSERT_TRUE(L::FReadModelList_Project(q, QStringLiteral("D1"), &list, QLatin1String(c.condition))) << c.condition;
        EXPECT_EQ(sorted(list), c.project) << c.condition;
    }
    // The condition also cuts the sub-levels of a child it leaves out.
    list.clear();
    // M111 meets the condition itself, but it is reached only through M11, so it drops out as
    // well.
    ASSERT_TRUE(L::FReadModelList_Children(q, QStringLiteral("M1"), &list, QStringLiteral("ModelID <> 'M11'")));
    EXPECT_EQ(list, QStringList{"M1"});

    // No query, no list, a blank id or a failing statement: false, the list as it was.
    list = QStringList{QStringLiteral("OLD")};
    EXPECT_FALSE(L::FReadModelList_Project(nullptr, QStringLiteral("D1"), &list, QString()));
    EXPECT_FALSE(L::FReadModelList_Project(q, QStringLiteral("D1"), nullptr, QString()));
    // An id made only of white space counts as blank once trimmed.
    EXPECT_FALSE(L::FReadModelList_Group(q, QStringLiteral(" \r\n"), &list, QString()));
    EXPECT_FALSE(L::FReadModelList_Children(q, QStringLiteral(""), &list, QString()));
    // The project reader may replace the list only after its statement has succeeded; clearing it
    // beforehand would lose "OLD" here.
    EXPECT_FALSE(L::FReadModelList_Project(q, QStringLiteral("D1"), &list, QStringLiteral("NoSuchColumn = 1")));
    EXPECT_EQ(list, QStringList{"OLD"});
    // The children reader keeps what it added before its failing statement.
    EXPECT_FALSE(L::FReadModelList_Children(q, QStringLiteral("M2"), &list, QStringLiteral("NoSuchColumn = 1")));
    // M2 itself goes in before its children are queried, so after a false result from this reader
    // the caller cannot assume an unchanged list.
    EXPECT_EQ(list, (QStringList{"OLD", "M2"}));

    // Ids with quotes go bound.
    list.clear();
    // Pasted into the statement, this text would make the condition true for every model. Bound,
    // it is just an id that no group has, so the call succeeds with nothing found.
    ASSERT_TRUE(L::FReadModelList_Group(q, QStringLiteral("G2' OR '1'='1"), &list, QString()));
    EXPECT_TRUE(list.isEmpty());
}

TEST(ModelLists, TheExplorerGettersFollowTheCurrentNodeAndCountAOneCharacterIdAsMissing)
{
    ToolsWorld world(Backend::SQLite, listTree);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    TfrmMDI& mdi = world.mdi();
    const auto ids = [&mdi] {
        QString project, group, model;
        const bool p = mdi.FGetExplorerProjectID(project), g = mdi.FGetExplorerGroupID(group),
                   m = mdi.FGetExplorerModelID(model);
        // Each entry is the getter's result as a digit followed by the id, so "1D1" is success
        // with D1, and a bare "0" shows both the failure and an id left empty.
        return QStringList{QString::number(p) + project, QString::number(g) + group, QString::number(m) + model};
    };
    // Selecting no node gives a known start in which all three getters must fail.
    mdi.ExplorerServices.ProcessExplorer.cNodeSelect(nullptr);
    EXPECT_EQ(ids(), (QStringList{"0", "0", "0"}));
    ASSERT_TRUE(world.client().click(QStringLiteral("D1")));
    EXPECT_EQ(ids(), (QStringList{"1D1", "0", "0"}));
    ASSERT_TRUE(world.client().click(QStringLiteral("G2")));
    // From a group the project above it is found as well, while there is no model to report.
    EXPECT_EQ(ids(), (QStringList{"1D1", "1G2", "0"}));
    ASSERT_TRUE(world.open("M21"));
    // M21 lies below M2, so the getters have to climb past a parent model to reach the group and
    // the project.
    EXPECT_EQ(ids(), (QStringList{"1D1", "1G2", "1M21"}));
    ASSERT_TRUE(world.open("Q"));
    // The project and the group are still found from Q; only the model getter refuses, because of
    // the length of the id.
    EXPECT_EQ(ids(), (QStringList{"1D1", "1G2", "0"}));
}

TEST(FileNames, TheExtensionNameAndSplitTests)
{
    const struct { const char* extension; bool image, pdf; } extensions[] = {
        {".png", true, false}, {" .PNG ", true, false}, {".Jpeg", true, false}, {".jpg", true, false},
        {".webp", true, false}, {".EMF", true, false},  {".bmp", true, false},   {".pdf", false, true},
        {".PDF", false, true}, {"\t.pdf\n", false, true}, {"", false, false},   {"  ", false, false},
        {".gif", false, false}, {"png", false, false},  {".tiff", false, false},
    };
    for (const auto& e : extensions) {
        // Each row goes through both tests, so an extension accepted by the wrong one is noticed.
        // Blanks around it and its case do not matter, but the dot does: "png" is neither.
        EXPECT_EQ(TfrmMDI::FIsImageFileExt(QLatin1String(e.extension)), e.image) << e.extension;
        EXPECT_EQ(TfrmMDI::FIsPdfFileExt(QLatin1String(e.extension)), e.pdf) << e.extension;
    }

    // Outer blanks are tolerated and a dot inside is fine, as in "M1.png". A dot at the end, a
    // control character such as the tab, and any of the reserved characters make the name invalid.
    const struct { const char* name; bool valid; } names[] = {
        {"Modelo 1", true}, {"  Modelo 1  ", true}, {"M1.png", true}, {"Modelo.", false}, {".", false},
        {"..", false},      {"a|b", false},         {"a\tb", false},  {"", false},        {"   ", false},
        {"a<b", false},     {"a>b", false},         {"a:b", false},   {"a\"b", false},    {"a/b", false},
        {"a\\b", false},    {"a?b", false},         {"a*b", false},   {"ação", true},
    };
    for (const auto& n : names)
        EXPECT_EQ(kClassModelExport::FIsValidFileName(QString::fromUtf8(n.name)), n.valid) << n.name;

    // The split is at the last dot, so "a.b.WEBP" gives "a.b" and ".webp": the extension is
    // lowered while the name keeps its case. The directory loses its closing slash except for the
    // root. A path lacking a directory, a name or an extension is refused.
    const struct { const char* path; bool split; const char* directory, *name, *extension; } paths[] = {
        {"/tmp/out/Model.PNG", true, "/tmp/out", "Model", ".png"},
        {"/tmp/out/Proceso Ñandú.JpEg", true, "/tmp/out", "Proceso Ñandú", ".jpeg"},
        {"/tmp/out/a.b.WEBP", true, "/tmp/out", "a.b", ".webp"},
        {"/Model.bmp", true, "/", "Model", ".bmp"},
        {"/tmp/out/Model", false, "", "", ""},
        {"Model.png", false, "", "", ""},
        {"/tmp/out/.png", false, "", "", ""},
        {"", false, "", "", ""},
    };
    for (const auto& p : paths) {
        // The three outputs start with marker letters, so a refused path must leave "den" behind.
        // Note the parameter order: the extension comes before the name.
        QString directory = QStringLiteral("d"), extension = QStringLiteral("e"), name = QStringLiteral("n");
        EXPECT_EQ(TfrmMDI::FSplitFileName(QString::fromUtf8(p.path), directory, extension, name), p.split) << p.path;
        if (p.split) {
            EXPECT_EQ(directory, QString::fromUtf8(p.directory)) << p.path;
            EXPECT_EQ(name, QString::fromUtf8(p.name)) << p.path;
            EXPECT_EQ(extension, QString::fromUtf8(p.extension)) << p.path;
        } else {
            EXPECT_EQ(directory + extension + name, QStringLiteral("den")) << "nothing delivered: " << p.path;
        }
    }
}
