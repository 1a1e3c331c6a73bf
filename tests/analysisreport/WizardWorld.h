#pragma once

// The world of the report wizard tests: the main window's services on a seeded repository
// (SQLite or MariaDB) with an explorer tree of the project, recorders for the message boxes,
// and a runner that puts the wizard's clause texts together and opens the statement.

#include "support/ProjectWorld.h"
#include "support/RecordedMessages.h"

#include <QHash>
#include <QStringList>
#include <QTreeWidget>

class TfrmWizardProcess;
class QListWidget;
class QRadioButton;

namespace wizardtest {

// Project "Ventas" with groups "Grupo Norte" and "Grupo Sur" and its objects repository; project
// "Ajeno" with "Grupo Ajeno", whose rows no report of Ventas may show.
//  Grupo Norte: "Alta" (150, level 1) > "Alta detalle" (20, level 2) > "Alta fino" (150, 3);
//               "FAD alta" (21, level 2 below "Alta").
//  Grupo Sur:   "Cobro" (20, level 1) and a second "Cobro" (150, level 1), the same name.
//  Occurrences: Archivar (11), Registrar pedido (11), SAP (30) in Alta; Registrar pedido in the
//               first Cobro; "=SUMA(1)" (16) in Alta detalle; Aprobar (190) in Alta fino;
//               Pagar (11) and SAP in the second Cobro; Foráneo (11) in Ajeno (20).
//  Relationships: Registrar pedido -> Vendedor, -> Analista (23) by Ejecuta in FAD alta;
//                 SAP -> Pagar by Soporta in the second Cobro; Foráneo -> Foráneo by Soporta.
struct WizardWorld : vimotest::ProjectWorld
{
    explicit WizardWorld(vimotest::DbBackend pBackend = vimotest::DbBackend::SQLite);
    ~WizardWorld();

    QString addModel(const QString& pGroup, const QString& pParent, int pLevel, const QString& pName, int pType,
                     const QString& pKey = QString());
    QString addObject(const QString& pName, int pType, const QString& pGroup = QString());
    QString place(const QString& pObject, const QString& pModel);
    void relate(const QString& pFrom, const QString& pTo, int pType, const QString& pModel);

    // Hands the node's project, group and model to the wizard as the analysis report does
    // (names looked up; a project node gives no group or model).
    bool source(TfrmWizardProcess& pWizard, const QString& pId);

    // Every row of the statement as its values joined by "|", in the statement's order.
    QStringList rows(const QString& pSql, const QList<QVariant>& pValues = {});
    // The wizard's five texts put together as the query builder does, and opened on the
    // repository through the database layer; the rows as above.
    static QString statement(const TfrmWizardProcess& pWizard);
    QStringList wizardRows(const TfrmWizardProcess& pWizard);

    QString projectId, north, south, repo, otherProject, otherGroup;
    QHash<QString, QString> ids;  // by name, or by the key given
    static constexpr int Ejecuta = 14, Soporta = 17;
    QTreeWidget tree;
    QHash<QString, QTreeWidgetItem*> nodes;
    vimotest::RecordedMessages messages;
    QStringList plainMessages;
};

// The texts of a check list's rows, and of its checked rows.
QStringList listTexts(const QListWidget* pList);
QStringList checkedTexts(const QListWidget* pList);
// The user clicks the check box of the row.
void clickCheck(QListWidget* pList, int pRow);
// The user clicks the radio button's circle.
void clickRadio(QRadioButton* pRadio);
// The window left to the user for up to pWithinMs, until no relationship type waits for its hint;
// false when one still waits then.
bool idleUntilHints(TfrmWizardProcess& pWizard, int pWithinMs = 30000);
// The hint a person sees over the row: the mouse moved onto it and left there until the tooltip
// shows (the tooltip event Qt sends then); empty when none shows.
QString hoverHint(QListWidget* pList, int pRow);
// Collapses runs of blanks into one, as the worked examples print their texts.
QString oneBlank(QString pText);

}  // namespace wizardtest
