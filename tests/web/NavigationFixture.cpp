/*
 * Builds an explorer tree together with the repository rows behind it, so that the site's writers
 * can be run against both. A project, group or model gets its row first and then a node carrying
 * the row's id, and the lower ones read their parents' ids back from the nodes, so a tree is built
 * from the top down. The scope call comes after that, handing the chosen nodes to the engine and
 * loading the model lists. The other helpers read files back or make reads and writes fail.
 */
#include "NavigationFixture.h"

#include "WebFixture.h"
#include "support/TestEnv.h"
#include "util/kfgControls.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <csignal>
#include <stdexcept>

namespace navtest {

QVariant FailingNode::data(int pColumn, int pRole) const
{
    if (Fails == Caption && pRole == Qt::DisplayRole)
        throw std::runtime_error("the caption cannot be read");
    if (Fails == IdWithMessage && pRole == kTreeNodeIdRole)
        throw std::runtime_error("the node was removed while it was read");
    // An int is no std::exception, so a handler for that type alone lets it pass; the failure
    // carries no text to report.
    if (Fails == IdWithoutMessage && pRole == kTreeNodeIdRole)
        throw 42;
    return QTreeWidgetItem::data(pColumn, pRole);
}

NavigationWorld::NavigationWorld() : World(vimotest::DbBackend::SQLite)
{
    if (!World.problem().isEmpty())
        throw std::runtime_error(World.problem().toStdString());
    // The queries work on World's connection. World is declared before Site and so is destroyed
    // after it.
    Site.lendQueries(&World.connection());
    Target = vimotest::newTempDir() + QStringLiteral("/site/");
    for (const char* folder : {"", "VIMO_Data", "VIMO_Styles", "VIMO_Images"})
        QDir().mkpath(Target + QString::fromLatin1(folder));
    if (!Engine.FSetDir_Target(Target))
        throw std::runtime_error("the target folder was refused");
    Engine.Encoding = 1;
}

QTreeWidgetItem* NavigationWorld::node(QTreeWidgetItem* pParent, const QString& pCaption, const QString& pId)
{
    return kfgTreeAddNodeID(&Tree, pParent, pCaption, pId);
}

FailingNode* NavigationWorld::failingNode(QTreeWidgetItem* pParent, const QString& pCaption, const QString& pId)
{
    auto* item = pParent ? new FailingNode(pParent) : new FailingNode(&Tree);
    item->setText(0, pCaption);
    item->setData(0, kTreeNodeIdRole, pId);
    return item;
}

QTreeWidgetItem* NavigationWorld::project(const QString& pName)
{
    return node(nullptr, pName, World.project(pName, false));
}

QTreeWidgetItem* NavigationWorld::group(QTreeWidgetItem* pProject, const QString& pName)
{
    return node(pProject, pName, World.group(kfgTreeNodeID(pProject), pName));
}

QTreeWidgetItem* NavigationWorld::model(QTreeWidgetItem* pParent, const QString& pName, int pType)
{
    // Climbs until the node's parent is a project, which makes the node the group. For project P,
    // group G and model A, a model below A starts at A with level 1, moves to G with level 2 and
    // stops; its parent model is A. A model directly below G stays at level 1 with an empty parent
    // id.
    int level = 1;
    QTreeWidgetItem* group = pParent;
    while (group->parent() && group->parent()->parent()) {
        group = group->parent();
        ++level;
    }
    const QString parentModel = pParent == group ? QString() : kfgTreeNodeID(pParent);
    const QString id = World.model(kfgTreeNodeID(group), parentModel, level, pName);
    World.exec(QStringLiteral("UPDATE dbModel SET ModelType = ? WHERE ModelID = ?"), {pType, id});
    return node(pParent, pName, id);
}

void NavigationWorld::placeholder(QTreeWidgetItem* pParent)
{
    node(pParent, QString(), QStringLiteral("0"));
}

QString NavigationWorld::unknownModelId()
{
    return QStringLiteral("M") + QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

void NavigationWorld::scope(int pScope, QTreeWidgetItem* pProject, QTreeWidgetItem* pGroup, QTreeWidgetItem* pModel)
{
    Engine.cSetScope(pScope, kfgTreeNodeID(pProject), kfgTreeNodeID(pGroup), kfgTreeNodeID(pModel), pProject, pGroup,
                     pModel);
    // The model lists and the pages they give, read by the preparation before the tree is written.
    Engine.FModelList_Load(Site.QueryModel.get());
}

QString scriptName(const QString& pId)
{
    QString name = pId;
    for (const QChar dropped : {u'{', u'}', u'-'})
        name.remove(dropped);
    return name;
}

QString pageName(const QString& pId)
{
    QString name = pId;
    name.remove(u'{');
    name.remove(u'}');
    return name + QStringLiteral(".HTML");
}

QString readUtf8(const QString& pFile)
{
    QByteArray bytes = webtest::readBytes(pFile);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

FullDisk::FullDisk(rlim_t pBytes)
{
    // Past the limit the kernel refuses the write (EFBIG) and would end the process with SIGXFSZ.
    mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &mOld);
    // Lowers only the soft limit. The hard limit stays, so the destructor can raise the soft one
    // again without privileges.
    rlimit limit = mOld;
    limit.rlim_cur = pBytes;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        throw std::runtime_error("cannot limit the file size");
}

FullDisk::~FullDisk()
{
    ::setrlimit(RLIMIT_FSIZE, &mOld);
    // The signal stays ignored until the old limit is back.
    std::signal(SIGXFSZ, mOldHandler);
}

}  // namespace navtest
