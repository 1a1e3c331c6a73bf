// The explorer tree's data script "Explorer.js", read back byte by byte for every scope from a
// tree whose names need escaping, whose levels go down to 5 and whose types need padding; the
// writes split between nodes; the failure messages; the ids that are never written.
#include "NavigationFixture.h"
#include "WebFixture.h"
#include "util/kLogRecorder.h"
#include "util/kfgControls.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <vector>

using navtest::NavigationWorld;
using navtest::pageName;
using navtest::scriptName;

namespace {

// The script's own lines end in a bare LF. CR LF marks the end of a write, so in the file this
// block is followed by a CR LF after its last LF.
const QString explorerSettings = QStringLiteral("HIGHLIGHT    = 1;\n"
                                                "USETEXTLINKS = 1;\n"
                                                "STARTALLOPEN = 0;\n"
                                                "PATH_ICONS   = './VIMO_Images/';\n"
                                                "PATH_LINKS   = './VIMO_Data/';\n");
// 2 slashes and 98 stars make 100 characters. The heading rules have the same width: "//PROJECT"
// is 9 plus 91 stars, "//GROUP" is 7 plus 93.
const QString endRule = QStringLiteral("//") + QString(98, u'*') + u'\n';
// With the bold tags (7) and the quotes (2) this caption takes 66 characters and fills its column
// exactly, so lineM2 has no space before the comma where shorter captions are padded.
const QString modelName57 = QStringLiteral("Modelo de nivel uno con un nombre de cincuenta y siete c.");

// A project of two groups. The first holds a level-one model with sub-levels down to level 5 and
// a sub-level model the repository does not hold, then a level-one model of a 57-character name;
// the second holds only a placeholder.
struct ExplorerTree : NavigationWorld
{
    ExplorerTree()
    {
        // The project's caption keeps its double space and its line break, which becomes \n in the
        // script; the captions of groups and models are tidied instead.
        P = project(QStringLiteral("Acme  O'Neil\\<x>\nDos"));
        // Comes out as groupName1: the outer spaces go, and the line break with the spaces around
        // it shrinks to one space.
        G1 = group(P, QStringLiteral("  Ventas\r\n y   \"compras\" & más "));
        M1 = model(G1, QStringLiteral("Cadena 'valor'"), 7);
        M1a = model(M1, QStringLiteral("A\\B <c>"), 42);
        M1a1 = model(M1a, QString::fromUtf16(u"Nivel   4\u2028x"), 170);
        M1a1x = model(M1a1, QStringLiteral("Cinco"), 10);
        // The tab is dropped without a space in its place, giving "Tabhere".
        M1b = node(M1, QStringLiteral("Tab\there"), unknownModelId());
        M2 = model(G1, modelName57, 150);
        // A placeholder is not a child for the script: lineM2 ends in false, and so does the block
        // of the second group.
        placeholder(M2);
        G2 = group(P, QStringLiteral("Sin modelos"));
        placeholder(G2);
    }

    // The text with %Node% as the node's script name and @Node@ as its page name.
    QString withIds(QString pText) const
    {
        // The order of the pairs does not matter. Each marker is closed on both sides, so %M1%
        // cannot match inside %M1a%.
        const std::pair<const char*, QTreeWidgetItem*> nodes[] = {{"M1a1x", M1a1x}, {"M1a1", M1a1}, {"M1a", M1a},
                                                                  {"M1b", M1b},     {"M1", M1},     {"M2", M2}};
        for (const auto& [name, item] : nodes) {
            const QString id = kfgTreeNodeID(item);
            pText.replace(u'%' + QString::fromLatin1(name) + u'%', scriptName(id));
            pText.replace(u'@' + QString::fromLatin1(name) + u'@', pageName(id));
        }
        return pText;
    }

    QTreeWidgetItem *P, *G1, *G2, *M1, *M1a, *M1a1, *M1a1x, *M1b, *M2;
};

// A raw string, so its backslashes are those of the script. The caption is escaped twice: < and >
// as HTML entities, the apostrophe and the backslash for the string literal.
const QString projectBlock = QStringLiteral("//PROJECT") + QString(91, u'*') + u'\n'
                             + QStringLiteral(R"(  foldersTree = GetFolder('<b>Acme  O\'Neil\\&lt;x&gt;\nDos</b>', 'Welcome.html');
  foldersTree.treeID = 'Frameset';
)") + endRule;

// Puts pName in as it is, so the caller passes the caption already tidied and escaped.
QString groupBlock(const QString& pName, bool pHasChildren)
{
    return QStringLiteral("\n//GROUP") + QString(93, u'*') + QStringLiteral("\n  group   = AddGroup(foldersTree, GetFolder('<b>")
           + pName + QStringLiteral("</b>', 'Welcome.html'), ")
           + (pHasChildren ? QStringLiteral("true") : QStringLiteral("false"))
           + QStringLiteral(");\n") + endRule;
}

// A model with children is stored in a variable, which the lines of its children name as their
// parent; a leaf is a bare AddModel call. Level one has the group as parent, a bold caption and
// the trailing marker. The type is padded to three places: 7 becomes "  7".
const QString lineM1 = QStringLiteral(R"(  model_%M1% = 
    AddModel(  7, group                            , GetFolder('<b>Cadena \'valor\'</b>'                                         , PATH_LINKS+'@M1@'), true);//LEVEL-ONE-MODEL******************
)");
// Below level one the parent is the variable of the model above, and the bold tags and the marker
// are gone.
const QString lineM1a = QStringLiteral(R"(  model_%M1a% = 
    AddModel( 42, model_%M1%, GetFolder('A\\B &lt;c&gt;'                                                  , PATH_LINKS+'@M1a@'), true);
)");
const QString lineM1a1 = QStringLiteral(R"(  model_%M1a1% = 
    AddModel(170, model_%M1a%, GetFolder('Nivel 4\u2028x'                                                  , PATH_LINKS+'@M1a1@'), true);
)");
// The level 5 leaf: no variable, and false as the last argument.
const QString lineM1a1x = QStringLiteral(R"(    AddModel( 10, model_%M1a1%, GetFolder('Cinco'                                                           , PATH_LINKS+'@M1a1x@'), false);
)");
// The repository does not hold it, so no page is written for it: its caption without a link.
const QString lineM1b = QStringLiteral(R"(    AddModel(  0, model_%M1%, GetFolder('Tabhere'                                                         , ''), false);
)");
const QString lineM2 = QStringLiteral(R"(    AddModel(150, group                            , GetFolder('<b>Modelo de nivel uno con un nombre de cincuenta y siete c.</b>', PATH_LINKS+'@M2@'), false);//LEVEL-ONE-MODEL******************
)");
// Double quotes stay as they are, since the script's literal is in single quotes; only the
// ampersand becomes an entity.
const QString groupName1 = QString::fromUtf8(R"(Ventas y "compras" &amp; más)");

// The line of a model whose page is not written.
QString unlinked(QString pLine)
{
    // Looks for the @Node@ marker, so it has to run before withIds puts the page name in.
    // PATH_LINKS+'@M1@' becomes '' as a whole.
    static const QRegularExpression link(QStringLiteral("PATH_LINKS\\+'@[A-Za-z0-9]+@'"));
    return pLine.replace(link, QStringLiteral("''"));
}

// The writes of a file, each followed by the writer's CR LF, after the UTF-8 mark.
QByteArray explorerWrites(const QStringList& pWrites)
{
    // Keeps the boundaries between writes visible in the bytes: the same text split in another way
    // gives a different result.
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& text : pWrites)
        bytes += text.toUtf8() + "\r\n";
    return bytes;
}

}  // namespace

TEST(ExplorerData, EachScopeWritesItsNodesInTreeOrderOneWritePerBranch)
{
    ExplorerTree w;
    webtest::ShownMessages messages;
    const QString group1 = groupBlock(groupName1, true);
    const struct
    {
        int scope;
        QTreeWidgetItem* model;
        // One entry per write. Scope 1 puts a group and its whole branch into one write, while
        // scope 2 writes the group alone and then one write for each level-one model.
        QStringList writes;
    } cases[] = {
        {1, nullptr,
         {explorerSettings, projectBlock, group1 + lineM1 + lineM1a + lineM1a1 + lineM1a1x + lineM1b + lineM2,
          groupBlock(QStringLiteral("Sin modelos"), false)}},
        {2, nullptr,
         {explorerSettings, projectBlock, group1, lineM1 + lineM1a + lineM1a1 + lineM1a1x + lineM1b, lineM2}},
        // the level-4 model: its ancestors outermost first, each a write of its own
        {3, w.M1a1, {explorerSettings, projectBlock, group1, lineM1, lineM1a, lineM1a1}},
        {4, w.M1a1, {explorerSettings, projectBlock, group1, lineM1, lineM1a, lineM1a1 + lineM1a1x}},
        {4, w.M1, {explorerSettings, projectBlock, group1, lineM1 + lineM1a + lineM1a1 + lineM1a1x + lineM1b}},
        {3, w.M1, {explorerSettings, projectBlock, group1, lineM1}},
        {3, w.M2, {explorerSettings, projectBlock, group1, lineM2}},
        // any other code is the selected model alone, and without links: such a scope writes no
        // model page
        {7, w.M1a1, {explorerSettings, projectBlock, group1, unlinked(lineM1), unlinked(lineM1a), unlinked(lineM1a1)}},
    };
    // All cases share one tree and one engine, so this also shows that a narrow scope leaves
    // nothing behind from a wider one written before it.
    for (const auto& c : cases) {
        w.scope(c.scope, w.P, c.scope == 1 ? nullptr : w.G1, c.model);
        ASSERT_TRUE(w.Engine.FWrite_ExplorerData()) << c.scope;
        QStringList expected;
        for (const QString& text : c.writes)
            expected << w.withIds(text);
        // The last argument follows the tree and not the scope: in scope 3 the line of M1a1 still
        // says true, although its child is not written.
        EXPECT_EQ(webtest::readBytes(w.explorerFile()), explorerWrites(expected))
            << "scope " << c.scope << "\n" << navtest::readUtf8(w.explorerFile()).toStdString();
    }
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
}

TEST(ExplorerData, AbsentFirstNodeGivesTheSettingsAloneAndSucceeds)
{
    ExplorerTree w;
    webtest::ShownMessages messages;
    // the node tested first: the project, the group, the model
    const struct
    {
        // The scope decides which node is looked at first: the project for 1, the group for 2, the
        // model for 3 and above. The case leaves out just that node, and the model is null
        // throughout.
        int scope;
        bool project, group;
    } cases[] = {{1, false, false}, {2, true, false}, {3, true, true}, {4, true, true}, {5, true, true}};
    for (const auto& c : cases) {
        w.scope(c.scope, c.project ? w.P : nullptr, c.group ? w.G1 : nullptr, nullptr);
        // Nothing selected is not an error here. It differs from a project or group absent above a
        // node that is present, which EachFailureShowsItsMessageAndGivesFalse expects to fail.
        EXPECT_TRUE(w.Engine.FWrite_ExplorerData()) << c.scope;
        EXPECT_EQ(webtest::readBytes(w.explorerFile()), explorerWrites({explorerSettings})) << c.scope;
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST(ExplorerData, ProjectWithoutGroupsAndAnsiFile)
{
    NavigationWorld w;
    QTreeWidgetItem* project = w.project(QString::fromUtf16(u"Señal – 10 €"));
    // A project holding just a placeholder gets its own block and no group block.
    w.placeholder(project);
    w.Engine.Encoding = 0;
    w.scope(1, project, nullptr, nullptr);
    ASSERT_TRUE(w.Engine.FWrite_ExplorerData());
    // Windows-1252: ñ E1, the en dash 96, the euro sign 80; no mark
    const QByteArray expected = explorerSettings.toLatin1() + "\r\n//PROJECT" + QByteArray(91, '*')
                                + "\n  foldersTree = GetFolder('<b>Se\xF1" "al \x96 10 \x80</b>', 'Welcome.html');\n"
                                + "  foldersTree.treeID = 'Frameset';\n" + endRule.toLatin1() + "\r\n";
    // The literal is split after \xF1 because the "a" of "al" would otherwise be read as one more
    // hex digit. Every write still ends in CR LF in this encoding.
    EXPECT_EQ(webtest::readBytes(w.explorerFile()), expected);
}

TEST(ExplorerData, ABranchOverTheChunkSizeIsSplitBetweenNodes)
{
    NavigationWorld w;
    QTreeWidgetItem* project = w.project(QStringLiteral("Grande"));
    QTreeWidgetItem* group = w.group(project, QStringLiteral("Todo"));
    // level-one models of about 560 characters a line; the types and the pages come from what
    // the preparation found
    std::vector<QString> ids;
    // 1000 nodes of this length make some 560,000 characters, enough for the branch to pass the
    // chunk size twice.
    for (int i = 0; i < 1000; ++i)
        ids.push_back(kfgTreeNodeID(w.node(group, QStringLiteral("Modelo %1 ").arg(i) + QString(500, u'x'),
                                           NavigationWorld::unknownModelId())));
    w.scope(1, project, nullptr, nullptr);
    // Without these entries the ids would be written like M1b, with type 0 and an empty link. The
    // keys are the ids in upper case, and they are filled in after scope() has set the engine up.
    for (const QString& id : ids) {
        w.Engine.ModelTypeMap[id.toUpper()] = 20;
        w.Engine.ModelPageSet.insert(id.toUpper());
    }
    ASSERT_TRUE(w.Engine.FWrite_ExplorerData());
    const QString text = navtest::readUtf8(w.explorerFile());
    // Safe to split on CR LF, as the lines inside a write end in LF alone.
    QStringList pieces = text.split(QStringLiteral("\r\n"));
    // The file ends in CR LF, so the split leaves an empty last piece; anything else there would
    // be an unfinished write.
    ASSERT_EQ(pieces.takeLast(), QString());
    ASSERT_GE(pieces.size(), 5);
    // the settings, the project, then the group's branch in three writes
    const QStringList branch = pieces.mid(2);
    ASSERT_EQ(branch.size(), 3) << branch.size();
    int models = 0;
    for (qsizetype i = 0; i < branch.size(); ++i) {
        const QString& piece = branch[i];
        // A split falls between nodes: each piece ends with a complete line.
        EXPECT_TRUE(piece.endsWith(QStringLiteral(");//LEVEL-ONE-MODEL******************\n"))) << i;
        models += piece.count(QStringLiteral("    AddModel("));
        // The last piece is whatever is left over, so the size rule does not apply to it.
        if (i + 1 < branch.size()) {
            // written as soon as it reached the size, and not before
            EXPECT_GE(piece.size(), kClassWebsite::ExplorerWriteChunk) << i;
            // The last node starts before the limit and the piece ends at or after it, so it was
            // this node that made the text long enough to be written.
            const qsizetype lastNode = piece.lastIndexOf(QStringLiteral("    AddModel("));
            EXPECT_LT(lastNode, kClassWebsite::ExplorerWriteChunk) << i;
        }
    }
    // The heading of the group is not a write of its own: it opens the first chunk together with
    // the first models.
    EXPECT_TRUE(branch[0].startsWith(groupBlock(QStringLiteral("Todo"), true)));
    // None lost and none written twice at the two splits.
    EXPECT_EQ(models, 1000);
}

TEST(ExplorerData, ModelIdsOutOfTheRepositoryFormAreNeverWritten)
{
    ExplorerTree w;
    kLogRecorder log;
    // The quote and the brackets would end the string and the call if this id were copied into the
    // script.
    const QString hostile = QStringLiteral("M{1'});alert(document.cookie);//}");
    QTreeWidgetItem* bad = w.node(w.G2, QStringLiteral("Importado"), hostile);
    // A proper model under a node that is left out. Its line would name a parent variable that
    // does not exist, so it has to go as well.
    QTreeWidgetItem* below = w.model(bad, QStringLiteral("Debajo"), 20);
    // This one sits beside good models, to show that a skipped leaf does not take its siblings
    // with it.
    QTreeWidgetItem* badLeaf = w.node(w.M1, QStringLiteral("Hoja"), QStringLiteral("M{x-y}'"));
    w.scope(1, w.P, nullptr, nullptr);
    ASSERT_TRUE(w.Engine.FWrite_ExplorerData());
    const QString text = navtest::readUtf8(w.explorerFile());
    EXPECT_FALSE(text.contains(QStringLiteral("alert"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("x-y")));
    EXPECT_FALSE(text.contains(QStringLiteral("Importado")) || text.contains(QStringLiteral("Debajo"))
                 || text.contains(QStringLiteral("Hoja")));
    EXPECT_FALSE(text.contains(scriptName(kfgTreeNodeID(below))));
    // the rest of the tree as before
    EXPECT_TRUE(text.contains(w.withIds(lineM1 + lineM1a + lineM1a1 + lineM1a1x + lineM1b + lineM2)));
    // One warning for each of the two bad ids; the model below the first is left out without a
    // warning of this kind. Counted before the second write adds to the log.
    EXPECT_EQ(log.cTexts(eLogHook::Warning).filter(QStringLiteral("which is not a repository id")).size(), 2)
        << log.cAllTexts().join(u'\n').toStdString();
    Q_UNUSED(badLeaf);

    // a hostile ancestor of the selected model takes the model with it
    QTreeWidgetItem* selected = w.model(bad, QStringLiteral("Elegido"), 20);
    w.scope(4, w.P, w.G2, selected);
    ASSERT_TRUE(w.Engine.FWrite_ExplorerData());
    // The write still succeeds, but ends after the group. The group now says true because it has a
    // real child in the tree, even though no line follows for it.
    EXPECT_EQ(webtest::readBytes(w.explorerFile()),
              explorerWrites({explorerSettings, projectBlock, groupBlock(QStringLiteral("Sin modelos"), true)}));
}

TEST(ExplorerData, EachFailureShowsItsMessageAndGivesFalse)
{
    // Starts all the messages below but one: an error that carries no text gets a sentence of its
    // own.
    const QString heading = QStringLiteral("Error while creating the Process Explorer:\r\n");
    using navtest::FailingNode;
    const struct
    {
        const char* name;
        int scope;
        // which node fails, and how; the project and group nodes may be absent
        const char* failing;
        // None goes with the cases where a node is absent; there the null pointer alone causes the
        // failure.
        FailingNode::Failure failure;
        bool project, group;
        // An error inside a node's own lines is reported as the step that failed. An id of a
        // branch's child that cannot be read is met outside them, so the error's own text is
        // shown.
        QString message;
    } cases[] = {
        {"project node absent, scope 2", 2, "", FailingNode::None, false, true,
         heading + QStringLiteral("Error writing the project node")},
        {"project node absent, scope 3", 3, "", FailingNode::None, false, true,
         heading + QStringLiteral("Error writing the project node")},
        {"project node unreadable", 1, "P", FailingNode::IdWithMessage, true, false,
         heading + QStringLiteral("Error writing the project node")},
        {"group node absent, scope 4", 4, "", FailingNode::None, true, false,
         heading + QStringLiteral("Error writing the group node")},
        {"group node unreadable, scope 2", 2, "G", FailingNode::Caption, true, true,
         heading + QStringLiteral("Error writing the group node")},
        {"a project branch", 1, "Mb", FailingNode::Caption, true, false,
         heading + QStringLiteral("Error writing a project branch")},
        {"a group branch", 2, "Mb", FailingNode::Caption, true, true,
         heading + QStringLiteral("Error writing a group branch")},
        {"a parent model", 3, "Ma", FailingNode::Caption, true, true,
         heading + QStringLiteral("Error writing a parent model node")},
        {"the selected model", 4, "Mc", FailingNode::Caption, true, true,
         heading + QStringLiteral("Error writing the selected model branch")},
        // read outside the lines of a node: the ids of a branch's children
        {"an error with a message", 1, "Mb", FailingNode::IdWithMessage, true, false,
         heading + QStringLiteral("the node was removed while it was read")},
        {"an error without a message", 1, "Mb", FailingNode::IdWithoutMessage, true, false,
         QStringLiteral("Unexpected error while creating the Process Explorer.")},
    };
    // A new world for each case, so that a node set to fail cannot disturb the next one.
    for (const auto& c : cases) {
        NavigationWorld w;
        webtest::ShownMessages messages;
        std::vector<FailingNode*> nodes;
        // Makes a node and remembers it if the case names it. The names match P, G, Ma, Mb and Mc:
        // Mc lies under Ma, and Mb is a second model in the group.
        const auto make = [&](QTreeWidgetItem* pParent, const char* pName, const QString& pCaption, const QString& pId) {
            FailingNode* item = w.failingNode(pParent, pCaption, pId);
            // Compares the characters and not the two pointers. The empty name of the "absent"
            // cases matches no node.
            if (QByteArray(pName) == c.failing)
                nodes.push_back(item);
            return item;
        };
        FailingNode* p = make(nullptr, "P", QStringLiteral("Proyecto"), w.World.project(QStringLiteral("Proyecto"), false));
        FailingNode* g = make(p, "G", QStringLiteral("Grupo"), w.World.group(kfgTreeNodeID(p), QStringLiteral("Grupo")));
        FailingNode* ma = make(g, "Ma", QStringLiteral("A"), NavigationWorld::unknownModelId());
        make(g, "Mb", QStringLiteral("B"), NavigationWorld::unknownModelId());
        FailingNode* mc = make(ma, "Mc", QStringLiteral("C"), NavigationWorld::unknownModelId());
        // Set only once the tree is complete, because building it already reads the ids of the
        // project and the group.
        for (FailingNode* item : nodes)
            item->Fails = c.failure;
        // The model is Mc in every case, so a failing Ma in scope 3 is met as a parent, and a
        // failing Mc in scope 4 as the selection itself.
        w.Engine.cSetScope(c.scope, QString(), QString(), QString(), c.project ? p : nullptr, c.group ? g : nullptr, mc);
        w.Engine.DatabaseName = QStringLiteral("Proyecto");
        EXPECT_FALSE(w.Engine.FWrite_ExplorerData()) << c.name;
        // Exactly one message: a failure deep in a branch must not be reported again by the levels
        // above it.
        EXPECT_EQ(messages.texts, QStringList{c.message}) << c.name;
        // closed, holding what was written before
        EXPECT_TRUE(navtest::readUtf8(w.explorerFile()).startsWith(explorerSettings + QStringLiteral("\r\n"))) << c.name;
        // A failing run has to close the file too, not just a successful one.
        EXPECT_FALSE(w.Engine.HtmlExplorer.IsOpen) << c.name;
    }
}

TEST(ExplorerData, AFileThatCannotBeCreatedOrWrittenWholeEndsWithItsMessage)
{
    ExplorerTree w;
    w.scope(1, w.P, nullptr, nullptr);
    {
        // a folder where the file should be
        QDir().mkpath(w.explorerFile());
        webtest::ShownMessages messages;
        EXPECT_FALSE(w.Engine.FWrite_ExplorerData());
        EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Cannot create the Process Explorer file:\r\n") + w.explorerFile()});
        // The folder has to go, or the second part would meet the same failure and never get as
        // far as writing.
        QDir(w.explorerFile()).removeRecursively();
    }
    {
        webtest::ShownMessages messages;
        // Starts as true, so the check below can only pass on a false that the engine returned.
        bool written = true;
        {
            // Kept in a block of its own, so that the simulated full disk ends before the results
            // are checked.
            navtest::FullDisk disk(300);
            written = w.Engine.FWrite_ExplorerData();
        }
        EXPECT_FALSE(written);
        // A write cut short is told apart from a file that could not be created: the wording
        // differs, though both name the path.
        EXPECT_EQ(messages.texts,
                  QStringList{QStringLiteral("Error while creating the Process Explorer:\r\n"
                                             "The file could not be written whole: ")
                              + w.explorerFile()});
    }
}
