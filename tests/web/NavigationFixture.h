#pragma once

#include "WebsiteFixture.h"
#include "support/ProjectWorld.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <sys/resource.h>

// What the tests of the site's navigation half share: the main window's explorer tree over a
// real repository, the publisher lent its queries, a target folder, and a disk that fills up.
namespace navtest {

// An explorer node whose reading fails, as a node of a tree changed under the writer would.
class FailingNode : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    QVariant data(int pColumn, int pRole) const override;

    enum Failure { None, Caption, IdWithMessage, IdWithoutMessage };
    Failure Fails = None;
};

// A project in the repository and its explorer tree, with the publisher's target folder set.
struct NavigationWorld
{
    NavigationWorld();

    // A project, group or model node below pParent (a top-level node without one).
    QTreeWidgetItem* node(QTreeWidgetItem* pParent, const QString& pCaption, const QString& pId);
    FailingNode* failingNode(QTreeWidgetItem* pParent, const QString& pCaption, const QString& pId);
    // A project row with its explorer node.
    QTreeWidgetItem* project(const QString& pName);
    QTreeWidgetItem* group(QTreeWidgetItem* pProject, const QString& pName);
    // A model row of the type below the group, under the parent model node (or the group).
    QTreeWidgetItem* model(QTreeWidgetItem* pParent, const QString& pName, int pType);
    // A placeholder node, which stands for children not read yet.
    void placeholder(QTreeWidgetItem* pParent);
    // A model id in the repository's form that no row holds.
    static QString unknownModelId();

    // Sets the scope from the nodes as the dialog does and loads the scope's models as the
    // preparation does; the file written by the data writer.
    void scope(int pScope, QTreeWidgetItem* pProject, QTreeWidgetItem* pGroup, QTreeWidgetItem* pModel);
    QString explorerFile() const { return Target + QStringLiteral("Explorer.js"); }

    vimotest::ProjectWorld World;
    webtest::EngineWorld Site;
    kClassWebsite& Engine = Site.Engine;
    QTreeWidget Tree;
    QString Target;
};

// The id as the site's scripts name it ("model_" follows) and as its page is named.
QString scriptName(const QString& pId);
QString pageName(const QString& pId);

// The file as UTF-8 text (after its mark when it has one).
QString readUtf8(const QString& pFile);

// Writes larger than pBytes fail while it lives (the file-size limit of the process), as on a
// disk that has filled up.
class FullDisk
{
public:
    explicit FullDisk(rlim_t pBytes);
    ~FullDisk();

private:
    rlimit mOld{};
    void (*mOldHandler)(int) = nullptr;
};

}  // namespace navtest
