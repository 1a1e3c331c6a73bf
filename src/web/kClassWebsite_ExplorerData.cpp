// The data script "Explorer.js" of the site's explorer tree: the engine settings and the folder
// tree of the published scope, read from the main window's explorer nodes.
#include "web/kClassWebsite.h"

#include "util/kfgControls.h"
#include "util/kfgFolders.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"
#include "web/kfgWebsiteFiles.h"

#include <QTreeWidgetItem>

#include <stdexcept>
#include <vector>

namespace {

const QString explorerDataFile = QStringLiteral("Explorer.js");
const QString explorerWelcomePage = QStringLiteral("Welcome.html");
// A child with this ID is no real node. It is passed over both when children are collected and
// when they are looked for, so a node holding nothing else is written as one without children.
const QString explorerPlaceholderID = QStringLiteral("0");
const QString explorerErrorHeading = QStringLiteral("Error while creating the Process Explorer:");

// A failed step of the writer, carrying the text its message shows.
struct ExplorerDataError : std::runtime_error
{
    // The text is stored as UTF-8, so whoever reads what() has to decode it as UTF-8 to keep
    // accented names and paths intact.
    explicit ExplorerDataError(const QString& pText) : std::runtime_error(pText.toStdString()) {}
};

// Counts the parents: 0 is the project, 1 a group, 2 a model directly below a group, and higher
// numbers are models below models. The node must not be null.
int explorerNodeLevel(const QTreeWidgetItem* pNode)
{
    int level = 0;
    for (const QTreeWidgetItem* parent = pNode->parent(); parent; parent = parent->parent())
        ++level;
    return level;
}

// The children in tree order, placeholders left out.
std::vector<const QTreeWidgetItem*> explorerNodeChildren(const QTreeWidgetItem* pNode)
{
    std::vector<const QTreeWidgetItem*> children;
    children.reserve(size_t(pNode->childCount()));
    for (int i = 0; i < pNode->childCount(); ++i) {
        const QTreeWidgetItem* child = pNode->child(i);
        if (kfgTreeNodeID(child) != explorerPlaceholderID)
            children.push_back(child);
    }
    return children;
}

// The answer comes from the tree, not from what gets written: an ancestor written without its
// sub-levels still counts as having children, and so gets the variable that the line below it
// refers to.
bool explorerNodeHasChildren(const QTreeWidgetItem* pNode)
{
    for (int i = 0; i < pNode->childCount(); ++i)
        if (kfgTreeNodeID(pNode->child(i)) != explorerPlaceholderID)
            return true;
    return false;
}

// The engine writes every label into the page as markup: the characters must show as text.
QString explorerMarkupSafe(QString pText)
{
    // The ampersand has to go first; otherwise the "&" of a fresh "&lt;" would be replaced again
    // and show as "&amp;lt;". "A<B & C" becomes "A&lt;B &amp; C".
    pText.replace(u'&', QStringLiteral("&amp;"));
    pText.replace(u'<', QStringLiteral("&lt;"));
    pText.replace(u'>', QStringLiteral("&gt;"));
    return pText;
}

// pLength is the length of the whole line, start included: "//GROUP" with 100 gets 93 asterisks.
// The start must not be longer than pLength.
QString explorerRule(const QString& pStart, int pLength)
{
    return pStart + QString(pLength - pStart.size(), u'*');
}

// One write of the data script; a write the file does not take ends the script.
void explorerWrite(kClassHTML& pWriter, const QString& pText, const QString& pFileName)
{
    pWriter.cWrite_Line(pText);
    if (!pWriter.cFile_Whole())
        throw ExplorerDataError(QStringLiteral("The file could not be written whole: ") + pFileName);
}

}  // namespace

// Zero and negative counts give an empty text, and the padding of long captions relies on that.
QString kClassWebsite::FBlanks_Make(int pCount)
{
    try {
        return pCount > 0 ? QString(pCount, u' ') : QString();
    } catch (...) {
        return QString();
    }
}

// Returns the script lines of one node without writing them. A null node or an exception gives the
// text NodeNotFound, which the caller has to compare against before using the result.
QString kClassWebsite::FWrite_ExplorerNode(const QTreeWidgetItem* pNode)
{
    if (!pNode)
        return NodeNotFound;
    try {
        const QString id = kfgTreeNodeID(pNode);
        const QString hasChildren =
            explorerNodeHasChildren(pNode) ? QStringLiteral("true") : QStringLiteral("false");
        const int level = explorerNodeLevel(pNode);
        QString lines;
        if (level == 0) {
            // The root's label is the project name as the scope keeps it, not normalised.
            const QString name = FText_ScriptEscape(explorerMarkupSafe(DatabaseName));
            lines += explorerRule(QStringLiteral("//PROJECT"), 100) + LineEnd;
            // This line creates foldersTree, which the group lines name as their parent, so the
            // project node has to be written before any group.
            lines += QStringLiteral("  foldersTree = GetFolder('<b>") + name + QStringLiteral("</b>', '")
                     + explorerWelcomePage + QStringLiteral("');") + LineEnd;
            lines += QStringLiteral("  foldersTree.treeID = 'Frameset';") + LineEnd;
            lines += explorerRule(QStringLiteral("//"), 100) + LineEnd;
            return lines;
        }
        // The order matters: the browser first undoes the script escaping when it reads the quoted
        // string, then the markup escaping when it draws the label, so the script escaping is
        // applied last.
        const QString name = FText_ScriptEscape(explorerMarkupSafe(kfgNormalizeText(pNode->text(0))));
        if (level == 1) {
            lines += LineEnd;
            lines += explorerRule(QStringLiteral("//GROUP"), 100) + LineEnd;
            // The variable "group" is reused for each group, so the models of a group have to
            // follow its line before the next group is written.
            lines += QStringLiteral("  group   = AddGroup(foldersTree, GetFolder('<b>") + name + QStringLiteral("</b>', '")
                     + explorerWelcomePage + QStringLiteral("'), ") + hasChildren + QStringLiteral(");") + LineEnd;
            lines += explorerRule(QStringLiteral("//"), 100) + LineEnd;
            return lines;
        }
        const QString type = FInt_PadLeft3(FModel_GetType(pQueryModel, id));
        QString parent;
        QString ending;
        QString field;
        if (level == 2) {
            parent = QStringLiteral("group") + FBlanks_Make(28);
            ending = QStringLiteral(");//LEVEL-ONE-MODEL") + QString(18, u'*');
            field = QStringLiteral("<b>") + name + QStringLiteral("</b>");
        } else {
            // This is the variable that the parent's own line assigned, so the parent has to come
            // earlier in the file.
            parent = QStringLiteral("model_") + FID_ScriptName(kfgTreeNodeID(pNode->parent()));
            ending = QStringLiteral(");");
            field = name;
        }
        if (hasChildren == QStringLiteral("true") && id.size() >= 4)
            lines += QStringLiteral("  model_") + FID_ScriptName(id) + QStringLiteral(" = ") + LineEnd;
        // A node whose page is not written (the tree may show a model that was removed since it
        // was loaded) keeps its caption and sub-levels without a link: the engine draws a folder
        // without an address as plain text.
        const QString link = FModel_HasPage(id) ? QStringLiteral("PATH_LINKS+") + QStringLiteral("'") + kfgGuidNoBraces(id)
                                                      + QStringLiteral(".HTML") + QStringLiteral("'")
                                                : QStringLiteral("''");
        // The blanks only align the columns. "<b>Sales</b>" has 12 characters and gets 52 blanks;
        // a field of 70 gives -6 and gets none.
        lines += QStringLiteral("    AddModel(") + type + QStringLiteral(", ") + parent + QStringLiteral(", GetFolder('")
                 + field + QStringLiteral("'") + FBlanks_Make(64 - int(field.size())) + QStringLiteral(", ") + link
                 + QStringLiteral("), ") + hasChildren + ending + LineEnd;
        return lines;
    } catch (...) {
        return NodeNotFound;
    }
}

// Writes a node, and its sub-levels on request, depth first with a stack of its own instead of
// recursion. A null or failed node gives false, and text gathered but not yet written is then
// dropped; a failed write throws instead. The file must already be open and stays open.
bool kClassWebsite::FWrite_ExplorerBranch(const QTreeWidgetItem* pNode, bool pWithChildren)
{
    if (!pNode)
        return false;
    const QString fileName = TargetDir + explorerDataFile;
    std::vector<const QTreeWidgetItem*> stack{pNode};
    QString pending;
    while (!stack.empty()) {
        const QTreeWidgetItem* node = stack.back();
        stack.pop_back();
        // A model's id goes into script names and a quoted link: only the repository's own form
        // is fit for that (an imported or shared-server id could carry script), and such a model
        // has no page either.
        if (explorerNodeLevel(node) >= 2 && !FId_IsSafe(kfgTreeNodeID(node)))
            continue;
        const QString lines = FWrite_ExplorerNode(node);
        if (lines == NodeNotFound)
            return false;
        pending += lines;
        // Text is gathered to save many small writes; a chunk may exceed the limit by the lines of
        // its last node.
        if (pending.size() >= ExplorerWriteChunk) {
            explorerWrite(HtmlExplorer, pending, fileName);
            pending.clear();
        }
        // A node skipped above never gets here, so its whole subtree is left out with it.
        if (pWithChildren) {
            const std::vector<const QTreeWidgetItem*> children = explorerNodeChildren(node);
            // The children go on in reverse because the last one added is taken first: A, B, C are
            // stored as C, B, A, then A comes out, followed by its own sub-levels, then B.
            stack.insert(stack.end(), children.rbegin(), children.rend());
        }
    }
    if (!pending.isEmpty())
        explorerWrite(HtmlExplorer, pending, fileName);
    return true;
}

// Returns true only when the file was closed and is whole. If the node that the scope calls for is
// null, the file holds just the settings and still counts as written.
bool kClassWebsite::FWrite_ExplorerData()
{
    const QString fileName = TargetDir + explorerDataFile;
    FProgress_Show(TextPublishStart, 0);
    HtmlExplorer.Encoding = Encoding;
    if (!HtmlExplorer.cFile_Open(fileName)) {
        kfgMessageError(QStringLiteral("Cannot create the Process Explorer file:\r\n") + fileName);
        return false;
    }
    QString failure;
    try {
        // Turns a false result into an exception, so that failed branches and failed writes end in
        // the one handler that closes the file.
        const auto step = [&](bool pDone, const char* pText) {
            if (!pDone)
                throw ExplorerDataError(QString::fromLatin1(pText));
        };
        // The settings come first because the script runs from top to bottom and the model lines
        // use PATH_LINKS.
        QString settings;
        settings += QStringLiteral("HIGHLIGHT    = 1;") + LineEnd;
        settings += QStringLiteral("USETEXTLINKS = 1;") + LineEnd;
        settings += QStringLiteral("STARTALLOPEN = 0;") + LineEnd;
        settings += QStringLiteral("PATH_ICONS   = './") + ImagesFolder + QStringLiteral("/';") + LineEnd;
        settings += QStringLiteral("PATH_LINKS   = './") + DataFolder + QStringLiteral("/';") + LineEnd;
        explorerWrite(HtmlExplorer, settings, fileName);

        if (Scope == 1) {
            if (pNodeDatabase) {
                step(FWrite_ExplorerBranch(pNodeDatabase, false), "Error writing the project node");
                for (const QTreeWidgetItem* child : explorerNodeChildren(pNodeDatabase))
                    step(FWrite_ExplorerBranch(child, true), "Error writing a project branch");
            }
        } else if (Scope == 2) {
            if (pNodeGroup) {
                step(FWrite_ExplorerBranch(pNodeDatabase, false), "Error writing the project node");
                step(FWrite_ExplorerBranch(pNodeGroup, false), "Error writing the group node");
                for (const QTreeWidgetItem* child : explorerNodeChildren(pNodeGroup))
                    step(FWrite_ExplorerBranch(child, true), "Error writing a group branch");
            }
        } else if (pNodeModel) {
            step(FWrite_ExplorerBranch(pNodeDatabase, false), "Error writing the project node");
            step(FWrite_ExplorerBranch(pNodeGroup, false), "Error writing the group node");
            std::vector<const QTreeWidgetItem*> ancestors;
            const QTreeWidgetItem* node = pNodeModel;
            // Climbs to level 2 and collects the nearest parent first: a model at level 5 yields
            // its ancestors at levels 4, 3 and 2, a model at level 2 none.
            while (node && explorerNodeLevel(node) > 2 && node->parent()) {
                node = node->parent();
                ancestors.push_back(node);
            }
            // An ancestor left out takes its sub-levels with it: their lines would name its variable.
            bool usable = true;
            // Runs backwards so that the outermost ancestor is written first, as each line names
            // the variable of the one above it.
            for (auto ancestor = ancestors.rbegin(); ancestor != ancestors.rend() && usable; ++ancestor) {
                // The test is needed here because FWrite_ExplorerBranch() passes over such a node
                // and still returns true.
                usable = FId_IsSafe(kfgTreeNodeID(*ancestor));
                if (usable)
                    step(FWrite_ExplorerBranch(*ancestor, false), "Error writing a parent model node");
            }
            // Scope 4 takes the model with its sub-levels; the other scopes that reach this branch
            // take the model alone.
            if (usable)
                step(FWrite_ExplorerBranch(pNodeModel, Scope == 4), "Error writing the selected model branch");
        }
        HtmlExplorer.cFile_Close();
        if (HtmlExplorer.cFile_Whole())
            return true;
        failure = explorerErrorHeading + QStringLiteral("\r\n") + QStringLiteral("The file could not be written whole: ")
                  + fileName;
    } catch (...) {
        // The file is closed on this path too, so the writer is not left open after a failure.
        HtmlExplorer.cFile_Close();
        const QString text = kfgWebExceptionReason(std::current_exception());
        failure = text.isEmpty() ? QStringLiteral("Unexpected error while creating the Process Explorer.")
                                 : explorerErrorHeading + QStringLiteral("\r\n") + text;
    }
    // A publication given up says so itself.
    if (!FGivenUp())
        kfgMessageError(failure);
    return false;
}
