// A deletion by one user while another writes into what it deletes, each in a program process of
// his own on one MariaDB repository: a copy of a model into the project being deleted, a merge of
// a whole project into it, an XPDL import into one of its models, a move of a model into a group
// being deleted. Run at once they must leave what they leave one after the other (no row of no
// project, no command told success that did not happen): the second either finds the target
// gone and says so in Spanish, writing nothing, or runs first and the deletion takes what it
// wrote. A deletion refused because the other user holds a model writes nothing either.
#include "app/FormMDI.h"
#include "explorer/FormMerge.h"
#include "imports/ImportWorld.h"
#include "maintenance/FormDelete.h"
#include "support/ProjectWorld.h"
#include "support/TeamCheck.h"
#include "support/TeamWindow.h"

#include <gtest/gtest.h>

#include <QLabel>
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
DeletionTeamIds buildDeletionWorld(ProjectWorld& w)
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

TEST(TeamDeletionAtOnce, ADeletionAndAWriteIntoWhatItDeletesExcludeEachOther)
{
    for (const DeletionMix& mix : kDeletionMixes) {
        SCOPED_TRACE(mix.Name);
        ProjectWorld world(vimotest::DbBackend::MariaDB);
        ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
        const DeletionTeamIds ids = buildDeletionWorld(world);
        QStringList writerArguments;
        for (QString DeletionTeamIds::*argument : mix.WriterArguments)
            writerArguments << ids.*argument;
        TeamCheck check = vimotest::teamCheckOf(
            kChildTest, world.connection().DatabaseName(),
            {vimotest::TeamMember{QStringLiteral("ana"), QLatin1String(mix.Deletion), {ids.*mix.Deleted}},
             vimotest::TeamMember{QStringLiteral("bea"), QLatin1String(mix.Writer), writerArguments}},
            QStringLiteral("done"));
        check.Refusals = {QStringLiteral("refused")};
        for (QString DeletionTeamIds::*project : mix.Untouched)
            check.UntouchedProjects << ids.*project;
        vimotest::expectTeamSerialisable(check);
    }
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
    else
        runMerge(task);
}

}  // namespace
}  // namespace teamdeletetest
