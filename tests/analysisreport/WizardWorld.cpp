/*
 * Seeds a repository through SQL, mirrors it in an explorer tree, and drives the report wizard
 * against both. The constructor fills ids and nodes; source() climbs the tree from a node to find
 * the project, group and model the wizard is given, and wizardRows() then runs the clauses it
 * produced. rows() reads the repository directly, so expected rows can be fetched without the
 * wizard. The free helpers act on widgets through mouse and tooltip events instead of setting
 * their state.
 */
#include "analysisreport/WizardWorld.h"

#include "analysisreport/FormWizardProcess.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kMessageWindows.h"
#include "util/kfgControls.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QHelpEvent>
#include <QListWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolTip>

#include <stdexcept>

namespace wizardtest {

WizardWorld::WizardWorld(vimotest::DbBackend pBackend) : vimotest::ProjectWorld(pBackend)
{
    // With a problem reported, nothing is seeded: ids and nodes stay empty and source() returns
    // false. Tests therefore assert on problem() first.
    if (!problem().isEmpty())
        return;
    // Both registrations refer to members of this object, so the destructor has to undo them.
    kfgRegisterSystemWindows(&messages, nullptr);
    kfgSetPlainMessageHandler([this](const QString& pText) { plainMessages << pText; });
    projectId = project(QStringLiteral("Ventas"));
    repo = repository(projectId);
    north = group(projectId, QStringLiteral("Grupo Norte"));
    south = group(projectId, QStringLiteral("Grupo Sur"));
    otherProject = project(QStringLiteral("Ajeno"));
    otherGroup = group(otherProject, QStringLiteral("Grupo Ajeno"));
    // Groups must be in nodes before the models are added, because addModel() looks its parent
    // node up there.
    QTreeWidgetItem* projectNode = kfgTreeAddNodeID(&tree, nullptr, QStringLiteral("Ventas"), projectId);
    nodes.insert(projectId, projectNode);
    nodes.insert(north, kfgTreeAddNodeID(&tree, projectNode, QStringLiteral("Grupo Norte"), north));
    nodes.insert(south, kfgTreeAddNodeID(&tree, projectNode, QStringLiteral("Grupo Sur"), south));
    QTreeWidgetItem* otherNode = kfgTreeAddNodeID(&tree, nullptr, QStringLiteral("Ajeno"), otherProject);
    nodes.insert(otherProject, otherNode);
    nodes.insert(otherGroup, kfgTreeAddNodeID(&tree, otherNode, QStringLiteral("Grupo Ajeno"), otherGroup));
    exec(QStringLiteral("UPDATE dbConnectorType SET Description = ? WHERE ConnectorType = ?"),
         {QStringLiteral("Ejecuta"), Ejecuta});
    exec(QStringLiteral("UPDATE dbConnectorType SET Description = ? WHERE ConnectorType = ?"),
         {QStringLiteral("Soporta"), Soporta});

    // Parents come before their children: each addModel() needs the parent's id and its tree node.
    bulk([&] {
        const QString alta = addModel(north, QString(), 1, QStringLiteral("Alta"), 150);
        const QString detalle = addModel(north, alta, 2, QStringLiteral("Alta detalle"), 20);
        const QString fino = addModel(north, detalle, 3, QStringLiteral("Alta fino"), 150);
        const QString fad = addModel(north, alta, 2, QStringLiteral("FAD alta"), 21);
        const QString cobro = addModel(south, QString(), 1, QStringLiteral("Cobro"), 20);
        // Without a key of its own this model would replace the first "Cobro" in ids, which is
        // indexed by name.
        const QString cobro2 = addModel(south, QString(), 1, QStringLiteral("Cobro"), 150, QStringLiteral("Cobro 2"));
        const QString ajeno = addModel(otherGroup, QString(), 1, QStringLiteral("Ajeno"), 20);

        const QString archivar = addObject(QStringLiteral("Archivar"), 11);
        const QString registrar = addObject(QStringLiteral("Registrar pedido"), 11);
        // The leading equals sign makes this name one that a spreadsheet would read as a formula.
        const QString suma = addObject(QStringLiteral("=SUMA(1)"), 16);
        const QString aprobar = addObject(QStringLiteral("Aprobar"), 190);
        const QString sap = addObject(QStringLiteral("SAP"), 30);
        const QString vendedor = addObject(QStringLiteral("Vendedor"), 23);
        const QString analista = addObject(QStringLiteral("Analista"), 23);
        const QString pagar = addObject(QStringLiteral("Pagar"), 11);
        const QString foraneo = addObject(QStringLiteral("Foráneo"), 11, repository(otherProject));
        place(archivar, alta);
        place(registrar, alta);
        place(sap, alta);
        place(registrar, cobro);
        place(suma, detalle);
        place(aprobar, fino);
        relate(registrar, vendedor, Ejecuta, fad);
        relate(registrar, analista, Ejecuta, fad);
        relate(sap, pagar, Soporta, cobro2);
        relate(foraneo, foraneo, Soporta, ajeno);
    });
    ExplorerServices.ProcessExplorer.Tree = &tree;
}

// The tree is a member and is destroyed before the base class, so the explorer's pointer to it is
// cleared here.
WizardWorld::~WizardWorld()
{
    kfgRegisterSystemWindows(nullptr, nullptr);
    kfgSetPlainMessageHandler({});
    ExplorerServices.ProcessExplorer.Tree = nullptr;
}

QString WizardWorld::addModel(const QString& pGroup, const QString& pParent, int pLevel, const QString& pName,
                              int pType, const QString& pKey)
{
    const QString id = model(pGroup, pParent, pLevel, pName);
    exec(QStringLiteral("UPDATE dbModel SET ModelType = ? WHERE ModelID = ?"), {pType, id});
    ids.insert(pKey.isEmpty() ? pName : pKey, id);
    // The node hangs below the parent model, or below the group when there is none. An unknown
    // parent yields null, which would make the model a root node, and source() would take it for a
    // project.
    nodes.insert(id, kfgTreeAddNodeID(&tree, nodes.value(pParent.isEmpty() ? pGroup : pParent), pName, id));
    return id;
}

QString WizardWorld::addObject(const QString& pName, int pType, const QString& pGroup)
{
    const QString id = object(pGroup.isEmpty() ? repo : pGroup, pName);
    exec(QStringLiteral("UPDATE dbObject SET ObjectType = ? WHERE ObjectID = ?"), {pType, id});
    // Models and objects share ids, so an object named like a model would replace that model's id.
    ids.insert(pName, id);
    return id;
}

QString WizardWorld::place(const QString& pObject, const QString& pModel)
{
    return occurrence(pObject, pModel);
}

// Gets the occurrences of both ends itself, so neither object needs an earlier place() in that
// model. The connector comes first because the type update and its occurrence both need its id.
void WizardWorld::relate(const QString& pFrom, const QString& pTo, int pType, const QString& pModel)
{
    const QString id = connector(groupOf(pFrom), pFrom, pTo);
    exec(QStringLiteral("UPDATE dbConnector SET ConnectorType = ? WHERE ConnectorID = ?"), {pType, id});
    connectorOcc(id, pModel, place(pFrom, pModel), place(pTo, pModel));
}

// For "Alta fino" the path is Ventas > Grupo Norte > Alta > Alta detalle > Alta fino: depth 4,
// project Ventas, group Grupo Norte, and the node itself as the model. False means either an
// unknown id, with the wizard untouched, or the wizard's own refusal.
bool WizardWorld::source(TfrmWizardProcess& pWizard, const QString& pId)
{
    QTreeWidgetItem* node = nodes.value(pId);
    if (!node)
        return false;
    int depth = 0;
    for (QTreeWidgetItem* up = node; up->parent(); up = up->parent())
        ++depth;
    QTreeWidgetItem* projectNode = node;
    while (projectNode->parent())
        projectNode = projectNode->parent();
    QTreeWidgetItem* groupNode = node;
    // Stops at the node directly below the root. For a project node it does not move at all, which
    // is why the group id depends on depth and not on groupNode.
    while (groupNode->parent() && groupNode->parent()->parent())
        groupNode = groupNode->parent();
    AdoQuery* names = &Services.qryAux1;
    const QString project = kfgTreeNodeID(projectNode);
    const QString groupId = depth >= 1 ? kfgTreeNodeID(groupNode) : QString();
    const QString modelId = depth >= 2 ? pId : QString();
    return pWizard.cSetSource(project, groupId, modelId, kfgGetDatabaseName(names, project),
                              groupId.isEmpty() ? QStringLiteral("Group not defined") : kfgGetGroupName(names, groupId),
                              modelId.isEmpty() ? QStringLiteral("Model not defined") : kfgGetModelName(names, modelId));
}

// Values are bound by position. A NULL becomes an empty text, so (Alta, NULL, 20) reads
// "Alta||20". Errors throw, so a failed query cannot pass for an empty result.
QStringList WizardWorld::rows(const QString& pSql, const QList<QVariant>& pValues)
{
    QSqlQuery query(connection().database());
    query.setForwardOnly(true);
    if (!query.prepare(pSql))
        throw std::runtime_error((pSql + QStringLiteral(": ") + query.lastError().text()).toStdString());
    for (const QVariant& value : pValues)
        query.addBindValue(value);
    if (!query.exec())
        throw std::runtime_error((pSql + QStringLiteral(": ") + query.lastError().text()).toStdString());
    QStringList result;
    while (query.next()) {
        QStringList values;
        for (int i = 0, fieldCount = query.record().count(); i < fieldCount; ++i)
            values << query.value(i).toString();
        result << values.join(u'|');
    }
    return result;
}

QString WizardWorld::statement(const TfrmWizardProcess& pWizard)
{
    QString sql = QStringLiteral("SELECT ") + pWizard.ResultSelect + QStringLiteral(" FROM ") + pWizard.ResultFrom
                  + QStringLiteral(" WHERE ") + pWizard.ResultWhere;
    // The order is optional, and the keyword without columns would be invalid SQL. WHERE is always
    // written, so its text must not be empty.
    if (!pWizard.ResultOrderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + pWizard.ResultOrderBy;
    return sql;
}

QStringList WizardWorld::wizardRows(const TfrmWizardProcess& pWizard)
{
    AdoQuery query(&connection());
    const QString sql = statement(pWizard);
    // A refused statement throws with its full text instead of looking like a report without rows.
    if (!kfgQueryOpen(&query, sql))
        throw std::runtime_error(("wizard statement refused: " + sql).toStdString());
    QStringList result;
    for (query.First(); !query.Eof(); query.Next()) {
        QStringList values;
        for (int i = 0; i < query.FieldCount(); ++i)
            values << query.Fields(i)->Value().toString();
        result << values.join(u'|');
    }
    return result;
}

QStringList listTexts(const QListWidget* pList)
{
    QStringList texts;
    for (int row = 0; row < pList->count(); ++row)
        texts << pList->item(row)->text();
    return texts;
}

QStringList checkedTexts(const QListWidget* pList)
{
    QStringList texts;
    // Partially checked rows are left out.
    for (int row = 0; row < pList->count(); ++row)
        if (pList->item(row)->checkState() == Qt::Checked)
            texts << pList->item(row)->text();
    return texts;
}

void clickRadio(QRadioButton* pRadio)
{
    // A click at the default centre could miss on a wide button, since Qt ignores clicks beyond
    // the circle and label.
    QTest::mouseClick(pRadio, Qt::LeftButton, {}, QPoint(8, pRadio->height() / 2));
}

void clickCheck(QListWidget* pList, int pRow)
{
    QListWidgetItem* item = pList->item(pRow);
    // Scrolling comes first because the item's rectangle is relative to the viewport; a row such
    // as 133 could otherwise lie outside it.
    pList->scrollToItem(item);
    QStyleOptionViewItem option;
    option.initFrom(pList);
    option.rect = pList->visualItemRect(item);
    // The style lays out a check box only when this feature is set; without it there would be no
    // box to aim at.
    option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = item->text();
    const QRect box = pList->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, pList);
    QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, box.center());
}

bool idleUntilHints(TfrmWizardProcess& pWizard, int pWithinMs)
{
    QDeadlineTimer deadline(pWithinMs);
    while (pWizard.FCxnHintsPending() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked again after the loop, so hints completed in the last slice still count. With a limit
    // of 0 no events are processed and the current state is returned.
    return !pWizard.FCxnHintsPending();
}

QString hoverHint(QListWidget* pList, int pRow)
{
    QWidget* viewport = pList->viewport();
    QToolTip::hideText();
    // The list is not scrolled here, so the row must already be in view.
    const QPoint at = pList->visualItemRect(pList->item(pRow)).center();
    QTest::mouseMove(viewport, at);
    QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &help);
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return shown;
}

QString oneBlank(QString pText)
{
    // One pass only halves a run: four blanks become two, then one. Tabs and line breaks stay.
    while (pText.contains(QStringLiteral("  ")))
        pText.replace(QStringLiteral("  "), QStringLiteral(" "));
    return pText;
}

}  // namespace wizardtest
