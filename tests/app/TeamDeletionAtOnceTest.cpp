// A deletion by one user while another writes into what it deletes, each in a program process of
// his own on one MariaDB repository: a copy of a model into the project being deleted, a merge of
// a whole project into it, an XPDL import into one of its models, a move of a model into a group
// being deleted. Run at once they must leave what they leave one after the other (no row of no
// project, no command told success that did not happen): the second either finds the target
// gone and says so in Spanish, writing nothing, or runs first and the deletion takes what it
// wrote. A deletion refused because the other user holds a model writes nothing either.
#include "app/FormMDI.h"
#include "ModelOpenWorld.h"
#include "explorer/FormEditGroup.h"
#include "explorer/FormEditModel.h"
#include "explorer/FormMerge.h"
#include "imports/ImportWorld.h"
#include "maintenance/FormDelete.h"
#include "support/ProjectWorld.h"
#include "support/TeamCheck.h"
#include "support/ModalSupport.h"
#include "support/TeamWindow.h"
#include "util/kfgControls.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QRegularExpression>

namespace teamdeletetest {
namespace {

using vimotest::ProjectWorld;
using vimotest::TeamCheck;

const QString kChildTest = QStringLiteral("TeamDeletionAtOnce.DISABLED_Member");

// The ids the commands name.
struct DeletionTeamIds
{
    QString Alfa, AlfaModel, Gamma, GammaGroup, GammaModel, GammaImported, GammaArchive, Beta;
};

// Alfa, the source: a group with a model, its sub-level, definitions (one of a name-unique type
// that Gamma holds under the same name) and a relationship. Gamma, which the deletions take: a
// group with a model that shows a definition of Alfa's, an empty BPMN model to import into and
// an empty group to move into. Beta, which nobody touches, holds the same names.
DeletionTeamIds buildDeletionWorld(ProjectWorld& w, int pArchiveModels = 0)
{
    DeletionTeamIds ids;
    w.bulk([&] {
        ids.Alfa = w.project(QStringLiteral("Alfa"));
        const QString group = w.group(ids.Alfa, QStringLiteral("Procesos"));
        ids.AlfaModel = w.model(group, QString(), 1, QStringLiteral("Ventas"));
        const QString sub = w.model(group, ids.AlfaModel, 2, QStringLiteral("Pedido"));
        const QString task = w.object(group, QStringLiteral("Pedido"));
        const QString clerk = w.object(w.repository(ids.Alfa), QStringLiteral("Vendedor"));
        w.exec(QStringLiteral("UPDATE dbObject SET ObjectType = 21 WHERE ObjectID = ?"), {clerk});
        w.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = ? WHERE ObjectID = ?"), {sub, task});
        const QString taskOcc = w.occurrence(task, ids.AlfaModel);
        const QString clerkOcc = w.occurrence(clerk, ids.AlfaModel);
        w.occurrence(task, sub);
        const QString flow = w.connector(group, clerk, task);
        w.connectorOcc(flow, ids.AlfaModel, clerkOcc, taskOcc);

        ids.Gamma = w.project(QStringLiteral("Gamma"));
        ids.GammaGroup = w.group(ids.Gamma, QStringLiteral("Procesos"));
        ids.GammaModel = w.model(ids.GammaGroup, QString(), 1, QStringLiteral("Mapa"));
        const QString gammaClerk = w.object(w.repository(ids.Gamma), QStringLiteral("Vendedor"));
        w.exec(QStringLiteral("UPDATE dbObject SET ObjectType = 21 WHERE ObjectID = ?"), {gammaClerk});
        const QString step = w.object(ids.GammaGroup, QStringLiteral("Registrar"));
        const QString stepOcc = w.occurrence(step, ids.GammaModel);
        const QString gammaClerkOcc = w.occurrence(gammaClerk, ids.GammaModel);
        w.connectorOcc(w.connector(ids.GammaGroup, gammaClerk, step), ids.GammaModel, gammaClerkOcc, stepOcc);
        w.occurrence(task, ids.GammaModel);
        ids.GammaImported = w.model(ids.GammaGroup, QString(), 1, QStringLiteral("Importado"));
        w.exec(QStringLiteral("UPDATE dbModel SET ModelType = 150 WHERE ModelID = ?"), {ids.GammaImported});
        ids.GammaArchive = w.group(ids.Gamma, QStringLiteral("Archivo"));
        // Kept models, so that a deletion of the archive runs long after it read what it takes.
        for (int m = 0; m < pArchiveModels; ++m) {
            const QString kept = w.model(ids.GammaArchive, QString(), 1, QStringLiteral("Archivado %1").arg(m + 1));
            for (int o = 0; o < 40; ++o)
                w.occurrence(w.object(ids.GammaArchive, QStringLiteral("Paso %1-%2").arg(m + 1).arg(o + 1)), kept);
        }

        ids.Beta = w.project(QStringLiteral("Beta"));
        const QString betaGroup = w.group(ids.Beta, QStringLiteral("Procesos"));
        const QString betaModel = w.model(betaGroup, QString(), 1, QStringLiteral("Ventas"));
        const QString betaClerk = w.object(w.repository(ids.Beta), QStringLiteral("Vendedor"));
        w.exec(QStringLiteral("UPDATE dbObject SET ObjectType = 21 WHERE ObjectID = ?"), {betaClerk});
        w.occurrence(betaClerk, betaModel);
    });
    return ids;
}

struct DeletionMix
{
    const char* Name;
    const char* Deletion;  // "project" or "group"
    QString DeletionTeamIds::*Deleted;
    const char* Writer;
    std::vector<QString DeletionTeamIds::*> WriterArguments;
    std::vector<QString DeletionTeamIds::*> Untouched;
};

const DeletionMix kDeletionMixes[] = {
    {"a copy of a model into the project", "project", &DeletionTeamIds::Gamma, "copy-model",
     {&DeletionTeamIds::AlfaModel, &DeletionTeamIds::Gamma}, {&DeletionTeamIds::Alfa, &DeletionTeamIds::Beta}},
    {"a merge of a project into the project", "project", &DeletionTeamIds::Gamma, "merge-project",
     {&DeletionTeamIds::Alfa, &DeletionTeamIds::Gamma}, {&DeletionTeamIds::Alfa, &DeletionTeamIds::Beta}},
    {"a move of a model into the group", "group", &DeletionTeamIds::GammaArchive, "move-model",
     {&DeletionTeamIds::GammaModel, &DeletionTeamIds::GammaArchive}, {&DeletionTeamIds::Alfa, &DeletionTeamIds::Beta}},
    {"an import into a model of the project", "project", &DeletionTeamIds::Gamma, "import",
     {&DeletionTeamIds::Gamma, &DeletionTeamIds::GammaGroup, &DeletionTeamIds::GammaImported},
     {&DeletionTeamIds::Alfa, &DeletionTeamIds::Beta}},
};

// A model or a group made from an explorer that still shows the group or project being deleted.
const DeletionMix kCreationMixes[] = {
    {"a new model in the group", "group", &DeletionTeamIds::GammaArchive, "new-model",
     {&DeletionTeamIds::Gamma, &DeletionTeamIds::GammaArchive}, {&DeletionTeamIds::Alfa, &DeletionTeamIds::Beta}},
    {"a new group in the project", "project", &DeletionTeamIds::Gamma, "new-group", {&DeletionTeamIds::Gamma},
     {&DeletionTeamIds::Alfa, &DeletionTeamIds::Beta}},
};

// Rows of a group or project no longer there, which no explorer shows.
QString deletionOrphans(const QString& pDatabase)
{
    vimotest::TeamServer server(pDatabase);
    QStringList found;
    const QStringList groups
        = server.column(QStringLiteral("SELECT GroupID FROM dbGroup WHERE DatabaseID NOT IN (SELECT DatabaseID FROM dbDatabase)"));
    if (!groups.isEmpty())
        found << QStringLiteral("groups of no project: ") + groups.join(u' ');
    const QStringList models
        = server.column(QStringLiteral("SELECT ModelID FROM dbModel WHERE GroupID NOT IN (SELECT GroupID FROM dbGroup)"));
    if (!models.isEmpty())
        found << QStringLiteral("models of no group: ") + models.join(u' ');
    return (found + QStringList(server.problem())).join(u'\n').trimmed();
}

template <size_t N>
void expectDeletionMixesSerialisable(const DeletionMix (&pMixes)[N], int pArchiveModels = 0)
{
    for (const DeletionMix& mix : pMixes) {
        SCOPED_TRACE(mix.Name);
        ProjectWorld world(vimotest::DbBackend::MariaDB);
        ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
        const DeletionTeamIds ids = buildDeletionWorld(world, pArchiveModels);
        QStringList writerArguments;
        for (QString DeletionTeamIds::*argument : mix.WriterArguments)
            writerArguments << ids.*argument;
        TeamCheck check = vimotest::teamCheckOf(
            kChildTest, world.connection().DatabaseName(),
            {vimotest::TeamMember{QStringLiteral("ana"), QLatin1String(mix.Deletion), {ids.*mix.Deleted}},
             vimotest::TeamMember{QStringLiteral("bea"), QLatin1String(mix.Writer), writerArguments}},
            QStringLiteral("done"));
        check.Refusals = {QStringLiteral("refused")};
        check.Holds = deletionOrphans;
        for (QString DeletionTeamIds::*project : mix.Untouched)
            check.UntouchedProjects << ids.*project;
        vimotest::expectTeamSerialisable(check);
    }
}

TEST(TeamDeletionAtOnce, ADeletionAndAWriteIntoWhatItDeletesExcludeEachOther)
{
    expectDeletionMixesSerialisable(kDeletionMixes);
}

TEST(TeamDeletionAtOnce, ADeletionAndAModelOrGroupMadeInWhatItDeletesExcludeEachOther)
{
    expectDeletionMixesSerialisable(kCreationMixes, 25);
}

// ---- one member's command ---------------------------------------------------------------------

// Words of the English texts the program once showed beside its Spanish ones.
bool teamEnglish(const QString& pText)
{
    static const QRegularExpression english(
        QStringLiteral("\\b(the|does|could|not open|exist|failed|target|transaction|connection|Deadlock|restarting)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return english.match(pText).hasMatch();
}

// "done", "refused <why>" when the command wrote nothing because its target was gone or in
// use, "failed <what>" otherwise; a text in English is a failure however the command ended.
QString teamOutcome(bool pDone, bool pRefused, const QString& pWhy, const QStringList& pShown)
{
    const QString shown = pShown.join(QLatin1Char('|'));
    if (teamEnglish(shown) || teamEnglish(pWhy))
        return QStringLiteral("failed: English shown: ") + pWhy + QStringLiteral(" | ") + shown;
    if (pDone)
        return QStringLiteral("done ") + pWhy + QStringLiteral(" | ") + shown;
    if (pRefused)
        return QStringLiteral("refused ") + pWhy + QStringLiteral(" | ") + shown;
    return QStringLiteral("failed ") + pWhy + QStringLiteral(" | ") + shown;
}

void runDeletion(const vimotest::TeamTask& pTask)
{
    vimotest::TeamSession session(pTask.Database, pTask.Member.User);
    ASSERT_TRUE(session.problem().isEmpty()) << session.problem().toStdString();
    TfrmDelete dialog;
    dialog.FSetQueries(&session.Services.qryExclusive, &session.Services.qryPrintAux);
    if (pTask.Member.Command == QLatin1String("project"))
        dialog.FSetProject(pTask.Member.Arguments.value(0));
    else
        dialog.FSetGroup(pTask.Member.Arguments.value(0));
    vimotest::teamStart();
    dialog.FExecute();
    QStringList counters;
    for (const QLabel* counter : {dialog.valGroup, dialog.valModel, dialog.valObjDef, dialog.valObjOcc, dialog.valCxnDef,
                                  dialog.valCxnOcc})
        counters << counter->text();
    const QString why = (dialog.FRefusal.isEmpty()
                             ? QStringLiteral("deleted %1, undone %2").arg(dialog.FDeleteOK).arg(dialog.FRolledBack)
                             : dialog.FRefusal)
                        + QStringLiteral(", counters ") + counters.join(QLatin1Char(' '));
    vimotest::teamReport(teamOutcome(dialog.FDeleteOK, dialog.FRolledBack && !dialog.FRefusal.isEmpty(), why,
                                     session.Messages.shown()));
}

void runMerge(const vimotest::TeamTask& pTask)
{
    vimotest::TeamSession session(pTask.Database, pTask.Member.User);
    ASSERT_TRUE(session.problem().isEmpty()) << session.problem().toStdString();
    TfrmMerge dialog;
    const QString source = pTask.Member.Arguments.value(0);
    const QString target = pTask.Member.Arguments.value(1);
    if (pTask.Member.Command == QLatin1String("copy-model"))
        dialog.cPrepareCopyModel(source, target);
    else if (pTask.Member.Command == QLatin1String("merge-project"))
        dialog.cPrepareCopyProject(source, target);
    else
        dialog.cPrepareMoveToGroup(source, target);
    vimotest::teamStart();
    const bool done = dialog.FExecute();
    const QStringList shown = session.Messages.shown();
    vimotest::teamReport(teamOutcome(done, !done && shown.join(u'|').contains(QStringLiteral("ya no existe")),
                                     dialog.LastErrorText, shown));
}

const std::vector<importtest::Node> kTeamDeletionFlow = {
    {"N-Start", "Inicio", 5, 160, 150, 255, 40, 40},
    {"N-Task", "Revisar pedido", 3, 190, 300, 245, 100, 60},
};
const std::vector<importtest::Link> kTeamDeletionLinks = {{"L-1", "N-Start", "N-Task"}};

void runImport(const vimotest::TeamTask& pTask)
{
    vimotest::TeamWindow team(pTask);
    if (!team.problem().isEmpty()) {
        // The deletion came first: the model is not there to open.
        const bool gone = team.Window.Services.pConnection->cConnected()
                          && !kfgModelExists(&team.Window.Services.qryMain, pTask.Member.Arguments.value(2));
        vimotest::teamReport(teamOutcome(false, gone, QStringLiteral("sin modelo"), {}));
        return;
    }
    TfrmMDI& window = team.Window;
    TfrmImportXPDL* dialog = window.FImportXpdlDialog();
    dialog->OnReadTables = [](kClassXPDLImport& pReader, QProgressBar*) {
        importtest::fillTables(pReader, kTeamDeletionFlow, kTeamDeletionLinks);
        return true;
    };
    dialog->DialogFileName = importtest::xpdlFile();
    dialog->FFileRead();
    vimotest::teamStart();
    dialog->actExecuteExecute();
    const bool imported = dialog->LastRunOK && dialog->LastFailure.isEmpty();
    // The window goes on working: it saves and closes, and gives its lock back.
    const bool closed = window.FModelSaveClose(window.FModelWindow(), true);
    const bool connected = window.Services.pConnection->cConnected();
    vimotest::teamReport(teamOutcome(imported && closed && connected,
                                     !imported && dialog->LastFailure.contains(QStringLiteral("MODELO BORRADO")),
                                     QStringLiteral("closed %1, connected %2, ").arg(closed).arg(connected) + dialog->LastFailure,
                                     team.Messages.shown()));
}

// A model or a group made from the explorer, whose project and group it still shows: the node
// clicked, the command chosen, the name typed and the dialog's save clicked; a new model opens
// and is closed again. What the save showed is the outcome; what the open showed is not, since
// the deletion may take the model between its insert and its open.
void runCreation(const vimotest::TeamTask& pTask)
{
    const bool model = pTask.Member.Command == QLatin1String("new-model");
    const QString project = pTask.Member.Arguments.value(0);
    const QString group = pTask.Member.Arguments.value(1);
    vimotest::TeamMessages messages;
    TfrmMDI window;
    const QString problem = vimotest::teamConnect(window.Services, pTask.Database, pTask.Member.User);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    QTreeWidgetItem* node = kfgTreeAddNodeID(window.treProcessExplorer, nullptr, QStringLiteral("Gamma"), project);
    if (model)
        kfgTreeAddNodeID(window.treProcessExplorer, node, QStringLiteral("Archivo"), group);
    window.ExplorerServices.ProcessExplorer.ProjectID = project;
    window.LoadedProjects << project;
    window.show();
    window.FUpdateActions();
    const QString target = model ? group : project;
    ASSERT_TRUE(modelopentest::clickExplorerNode(window, target));
    QDeadlineTimer settle(10000);
    while (!(window.FlagExplorerReady && !window.FlagTreeSelecting && !window.SelectingNode) && !settle.hasExpired())
        QTest::qWait(5);
    QAction* command = window.cAction(model ? QStringLiteral("actModelOneCreate") : QStringLiteral("actGroupCreate"));
    ASSERT_TRUE(command && command->isEnabled()) << "the explorer does not offer the command";
    bool saved = false;
    qsizetype beforeOpen = -1;
    const auto fill = [&](TfrmEditProperties* pDialog, QComboBox* pType) {
        vimotest::activate(pDialog);
        pDialog->edtName->setFocus();
        QTest::keyClicks(pDialog->edtName, model ? QStringLiteral("Nuevo modelo") : QStringLiteral("Nuevo grupo"));
        if (pType)
            pType->setCurrentIndex(0);
        // The save comes while the other's deletion runs, when it runs at once: a person who
        // clicks a moment after the deletion began.
        vimotest::TeamServer server(pTask.Database);
        for (QDeadlineTimer wait(3000); !wait.hasExpired(); QTest::qWait(5))
            if (!server.column(QStringLiteral("SELECT IS_USED_LOCK(SHA1(CONCAT(DATABASE(), '.', 'deletion')))"))
                     .value(0)
                     .isEmpty()) {
                QTest::qWait(300);
                break;
            }
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
        saved = !pDialog->isVisible();
        if (!saved)
            pDialog->reject();
    };
    if (model)
        vimotest::onModal<TfrmEditModel>(&window, [&](TfrmEditModel* pDialog) {
            const auto open = pDialog->ModelOpen;
            pDialog->ModelOpen = [&, open](const QString& pModel, bool pKeep) {
                beforeOpen = messages.shown().size();
                return open && open(pModel, pKeep);
            };
            fill(pDialog, pDialog->cboType);
        });
    else
        vimotest::onModal<TfrmEditGroup>(&window, [&](TfrmEditGroup* pDialog) { fill(pDialog, nullptr); });
    vimotest::teamStart();
    command->trigger();
    QApplication::processEvents();
    QStringList shown = messages.shown();
    if (beforeOpen >= 0)
        shown = shown.mid(0, beforeOpen);
    for (int attempt = 0; attempt < 5 && window.FModelWindow(); ++attempt)
        window.FModelSaveClose(window.FModelWindow(), true);
    const QString gone = model ? QStringLiteral("El grupo ya no existe") : QStringLiteral("El proyecto ya no existe");
    vimotest::teamReport(teamOutcome(saved, !saved && shown.join(u'|').contains(gone),
                                     saved ? QStringLiteral("saved") : QStringLiteral("not saved"), shown));
}

// One user's command, as the explorer or its dialog runs it; its outcome as teamOutcome tells it.
TEST(TeamDeletionAtOnce, DISABLED_Member)
{
    const vimotest::TeamTask task = vimotest::teamTask();
    if (!task.Valid)
        return;
    const QString command = task.Member.Command;
    if (command == QLatin1String("project") || command == QLatin1String("group"))
        runDeletion(task);
    else if (command == QLatin1String("import"))
        runImport(task);
    else if (command == QLatin1String("new-model") || command == QLatin1String("new-group"))
        runCreation(task);
    else
        runMerge(task);
}

}  // namespace
}  // namespace teamdeletetest
