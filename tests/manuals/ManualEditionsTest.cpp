// Each manual edition's document, made by the dialog's create button, while another user saves what it
// documents and deletes a model it reads, on both databases: the file holds one state the
// repository had (its parts those of the document made before both changes or after them), never
// chapters of two moments nor a model deleted half-way, and the run shows no error for it. The
// other user writes once part of the document is read: at a chapter's progress, or where an
// edition reads everything before its first progress (GAP, Ezzar), between two of its reads.
#include "EzzarWorld.h"
#include "MorvaineWorld.h"
#include "QuorvelWorld.h"
#include "WelboWorld.h"

#include "manuals/FormExportManualEzzar.h"
#include "manuals/FormExportManualMorvaine.h"
#include "manuals/FormExportManualQuorvel.h"
#include "manuals/FormExportManualWelbo.h"
#include "support/LateWriter.h"
#include "support/ModalSupport.h"
#include "support/PlanCensus.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScopeGuard>
#include <QTest>

#include <functional>
#include <memory>

using vimotest::DbBackend;

namespace {

// The other user's deletion of a model with everything only it held.
bool snapDeleteModel(AdoQuery* pQuery, const QString& pModel)
{
    const kSqlParams model = {{QStringLiteral("ModelID"), pModel}};
    kfgQueryExec(pQuery,
                 QStringLiteral("DELETE FROM dbConnector WHERE ConnectorID IN (SELECT ConnectorID FROM dbConnectorOcc"
                                " WHERE ModelID = :ModelID)"),
                 model);
    kfgQueryExec(pQuery, QStringLiteral("DELETE FROM dbConnectorOcc WHERE ModelID = :ModelID"), model);
    kfgQueryExec(
        pQuery,
        QStringLiteral("DELETE FROM dbObject WHERE ObjectID IN (SELECT ObjectID FROM dbObjectOcc WHERE ModelID ="
                       " :ModelID) AND ObjectID NOT IN (SELECT ObjectID FROM dbObjectOcc WHERE ModelID <> :ModelID)"),
        model);
    kfgQueryExec(pQuery, QStringLiteral("DELETE FROM dbObjectOcc WHERE ModelID = :ModelID"), model);
    return kfgQueryExec(pQuery, QStringLiteral("DELETE FROM dbModel WHERE ModelID = :ModelID"), model) == 1;
}

// A column of one row, set by the other user; false unless exactly that row changed.
bool snapSet(AdoQuery* pQuery, const QString& pTable, const QString& pKey, const QString& pId, const QString& pColumn,
             const QString& pValue)
{
    return kfgQueryExec(pQuery, QStringLiteral("UPDATE %1 SET %2 = :Value WHERE %3 = :ID").arg(pTable, pColumn, pKey),
                        {{QStringLiteral("Value"), pValue}, {QStringLiteral("ID"), pId}})
           == 1;
}

bool snapRename(AdoQuery* pQuery, const QString& pObject, const QString& pName)
{
    return snapSet(pQuery, QStringLiteral("dbObject"), QStringLiteral("ObjectID"), pObject, QStringLiteral("Name"),
                   pName);
}

// One edition on its world: how its document is made, where the other user writes and what.
struct SnapEdition
{
    std::shared_ptr<void> World;
    QString Problem;
    AdoConnection* Connection = nullptr;
    // The texts shown in message boxes so far, of every kind.
    std::function<QStringList()> Shown;
    // Makes the document in a dialog of its own, by its create button; pProgress sees each progress text.
    // The file written, or empty.
    std::function<QString(const std::function<void(const QString&)>& pProgress)> Run;
    // The progress text (or, with AtStatement, a text of the statement) at which he writes.
    QString Moment;
    bool AtStatement = false;
    std::function<bool(AdoQuery*)> Save, Delete;
};

template <typename Dialog>
QString snapPublish(Dialog& pDialog, const std::function<void(const QString&)>& pProgress)
{
    pDialog.OnShowProgress = [&](const QString& pText, int) { pProgress(pText); };
    pDialog.show();
    EXPECT_TRUE(vimotest::activate(&pDialog));
    QTest::mouseClick(pDialog.btnPublish2, Qt::LeftButton);
    return pDialog.DocumentFile;
}

SnapEdition snapPdd(DbBackend pBackend)
{
    auto world = std::make_shared<quorveltest::QuorvelWorld>(pBackend);
    SnapEdition e;
    e.World = world;
    e.Problem = world->problem();
    e.Connection = &world->connection();
    e.Shown = [world] { return world->messages.texts + world->plainMessages; };
    e.Run = [world](const std::function<void(const QString&)>& pProgress) {
        TfrmExportManualQuorvel dialog(&world->Services);
        dialog.cSetSource_PDD(world->projectId, world->groupId, world->ids.value(QStringLiteral("Compras")), 4);
        return snapPublish(dialog, pProgress);
    };
    // The indicators of the process's allocation model are written, its impacts not yet read.
    e.Moment = QStringLiteral("3. Atividades do Processo");
    e.Save = [world](AdoQuery* pQuery) {
        return snapRename(pQuery, world->ids.value(QStringLiteral("Tempo de ciclo")),
                          QStringLiteral("Tempo de ciclo total"))
               && snapRename(pQuery, world->ids.value(QStringLiteral("Novo fluxo")),
                             QStringLiteral("Novo fluxo aprovado"));
    };
    e.Delete = [world](AdoQuery* pQuery) {
        return snapDeleteModel(pQuery, world->ids.value(QStringLiteral("FAD Aprovar")));
    };
    return e;
}

SnapEdition snapGap(DbBackend pBackend)
{
    auto world = std::make_shared<quorveltest::QuorvelWorld>(pBackend);
    SnapEdition e;
    e.World = world;
    e.Problem = world->problem();
    if (!e.Problem.isEmpty())
        return e;
    const QString gap = world->ids.value(QStringLiteral("Aprovação em dois níveis"));
    world->setColumn(gap, QStringLiteral("FreeText02"), QStringLiteral("Compras"));
    world->exec(QStringLiteral("UPDATE dbObjectType SET FreeText02Label = 'Área' WHERE ObjectType = 70"));
    e.Connection = &world->connection();
    e.Shown = [world] { return world->messages.texts + world->plainMessages; };
    e.Run = [world, gap](const std::function<void(const QString&)>& pProgress) {
        TfrmExportManualQuorvel dialog(&world->Services);
        dialog.cSetSource_GAP(gap);
        return snapPublish(dialog, pProgress);
    };
    // The GAP object's row is read, its type's labels not yet.
    e.Moment = QStringLiteral("FreeText02Label");
    e.AtStatement = true;
    e.Save = [gap](AdoQuery* pQuery) {
        return snapSet(pQuery, QStringLiteral("dbObject"), QStringLiteral("ObjectID"), gap,
                       QStringLiteral("FreeText02"), QStringLiteral("Suprimentos"))
               && kfgQueryExec(pQuery, QStringLiteral("UPDATE dbObjectType SET FreeText02Label = 'Área responsável'"
                                                      " WHERE ObjectType = 70"))
                      == 1;
    };
    return e;
}

SnapEdition snapMorvaine(DbBackend pBackend)
{
    auto world = std::make_shared<morvainetest::MorvaineWorld>(pBackend);
    SnapEdition e;
    e.World = world;
    e.Problem = world->problem();
    e.Connection = &world->connection();
    e.Shown = [world] { return world->messages.texts + world->plainMessages; };
    e.Run = [world](const std::function<void(const QString&)>& pProgress) {
        std::unique_ptr<TfrmExportManualMorvaine> dialog = world->dialog();
        dialog->SaveFileName = vimotest::newTempDir() + u'/';
        dialog->FSetTarget(true);
        return snapPublish(*dialog, pProgress);
    };
    // The process's flow picture is drawn, its steps not yet read.
    e.Moment = QStringLiteral("Passos do processo (Nível 3)");
    e.Save = [world](AdoQuery* pQuery) {
        return snapRename(pQuery, world->ids.value(QStringLiteral("Aprovar crédito")),
                          QStringLiteral("Aprovar crédito revisado"));
    };
    e.Delete = [world](AdoQuery* pQuery) {
        return snapDeleteModel(pQuery, world->ids.value(QStringLiteral("Aloc Registrar")));
    };
    return e;
}

SnapEdition snapEzzar(DbBackend pBackend)
{
    auto world = std::make_shared<ezzartest::EzzarWorld>(pBackend);
    SnapEdition e;
    e.World = world;
    e.Problem = world->problem();
    e.Connection = &world->connection();
    e.Shown = [world] { return world->messages.texts + world->plainMessages; };
    e.Run = [world](const std::function<void(const QString&)>& pProgress) {
        TfrmExportManualEzzar dialog(&world->Services);
        dialog.cSetSource(world->projectId, world->groupId, world->ids.value(QStringLiteral("P4")), 3);
        dialog.SaveFileName = vimotest::newTempDir() + u'/';
        return snapPublish(dialog, pProgress);
    };
    // The process and its document control are read, its departments not yet.
    e.Moment = QStringLiteral("SELECT DISTINCT dbObject.Name, dbObject.Description FROM ");
    e.AtStatement = true;
    e.Save = [world](AdoQuery* pQuery) {
        return snapSet(pQuery, QStringLiteral("dbObject"), QStringLiteral("ObjectID"),
                       world->ids.value(QStringLiteral("oP")), QStringLiteral("FreeText05"), QStringLiteral("N-18"))
               && snapRename(pQuery, world->ids.value(QStringLiteral("Check")), QStringLiteral("Check the request"));
    };
    e.Delete = [world](AdoQuery* pQuery) { return snapDeleteModel(pQuery, world->ids.value(QStringLiteral("A"))); };
    return e;
}

SnapEdition snapWelbo(DbBackend pBackend)
{
    auto world = std::make_shared<welbotest::WelboWorld>(pBackend);
    SnapEdition e;
    e.World = world;
    e.Problem = world->problem();
    e.Connection = &world->connection();
    e.Shown = [world] { return world->messages.texts; };
    e.Run = [world](const std::function<void(const QString&)>& pProgress) {
        TfrmExportManualWelbo dialog(&world->Services);
        dialog.SaveFileName = vimotest::newTempDir() + u'/';
        dialog.ModelID = world->sub;
        dialog.OnExportModelImage = [](AdoQuery*, const QString&, const QString&, const QString&, const QString&, int) {
            return false;
        };
        return snapPublish(dialog, pProgress);
    };
    // The control information of the process object is written, the allocated models not yet read.
    e.Moment = QStringLiteral("Criando tópico 4");
    e.Save = [world](AdoQuery* pQuery) {
        return snapSet(pQuery, QStringLiteral("dbObject"), QStringLiteral("ObjectID"), world->processObject,
                       QStringLiteral("FreeText01"), QStringLiteral("Rev 9"))
               && kfgQueryExec(pQuery,
                               QStringLiteral("UPDATE dbObject SET Name = 'Sistema 02 novo' WHERE Name = 'Sistema 02'"))
                      == 1;
    };
    e.Delete = [world](AdoQuery* pQuery) { return snapDeleteModel(pQuery, world->alloc2); };
    return e;
}

QStringList snapParts(const QString& pFile)
{
    QString problem;
    const QStringList parts = vimotest::documentParts(pFile, &problem);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    return parts;
}

class ManualSnapshot : public ::testing::TestWithParam<DbBackend>
{
};

TEST_P(ManualSnapshot, AManualMadeWhileAnotherUserSavesAndDeletesHoldsOneState)
{
    const struct
    {
        const char* Name;
        SnapEdition (*Make)(DbBackend);
    } editions[] = {
        {"PDD", snapPdd}, {"GAP", snapGap}, {"Morvaine", snapMorvaine}, {"Ezzar", snapEzzar}, {"Welbo", snapWelbo}};
    for (const auto& edition : editions) {
        SCOPED_TRACE(edition.Name);
        SnapEdition e = edition.Make(GetParam());
        ASSERT_TRUE(e.Problem.isEmpty()) << e.Problem.toStdString();
        const auto none = [](const QString&) {};
        const qsizetype shownAtStart = e.Shown().size();
        const QString before = e.Run(none);
        ASSERT_FALSE(before.isEmpty()) << e.Shown().join(QStringLiteral(" | ")).toStdString();
        const QStringList shownBefore = e.Shown().mid(shownAtStart);
        const qsizetype shownAtDuring = e.Shown().size();

        vimotest::LateWriter other(*e.Connection);
        ASSERT_TRUE(other.problem().isEmpty()) << other.problem().toStdString();
        bool written = false;
        bool mainHeld = false;
        const auto write = [&] {
            written = true;
            // On a server the shared connection holds no transaction meanwhile: its timers write.
            mainHeld = e.Connection->Driver() != AdoDriver::SQLite && e.Connection->InTransaction();
            other.commit(e.Save);
            if (e.Delete)
                other.commit(e.Delete);
        };
        const auto unhook = qScopeGuard([] { AdoConnection::cSetStatementHook({}); });
        if (e.AtStatement)
            AdoConnection::cSetStatementHook([&](const AdoQuery& pQuery) {
                if (!written && pQuery.SQL().contains(e.Moment))
                    write();
            });
        const QString during = e.Run([&](const QString& pText) {
            if (!e.AtStatement && !written && pText.contains(e.Moment))
                write();
        });
        AdoConnection::cSetStatementHook({});
        ASSERT_TRUE(written) << e.Moment.toStdString();
        EXPECT_FALSE(mainHeld);
        ASSERT_FALSE(during.isEmpty()) << e.Shown().join(QStringLiteral(" | ")).toStdString();
        // The boxes of a run that read one state, nothing else.
        EXPECT_EQ(e.Shown().mid(shownAtDuring), shownBefore);
        // A writer refused while the document's reads stood writes now.
        ASSERT_EQ(other.commitPending().toStdString(), "");

        const QString after = e.Run(none);
        ASSERT_FALSE(after.isEmpty());
        const QStringList beforeParts = snapParts(before), duringParts = snapParts(during),
                          afterParts = snapParts(after);
        ASSERT_NE(beforeParts, afterParts) << "the changes do not show in the document";
        EXPECT_TRUE(duringParts == beforeParts || duringParts == afterParts)
            << "during: " << duringParts.join(QStringLiteral("\n")).toStdString()
            << "\nbefore: " << beforeParts.join(QStringLiteral("\n")).toStdString()
            << "\nafter: " << afterParts.join(QStringLiteral("\n")).toStdString();
    }
}

// Statements that read two tables or more, whatever else they read.
bool snapJoins(const QString& pSql)
{
    const QString sql = pSql.simplified();
    const qsizetype from = sql.indexOf(QStringLiteral(" FROM "), 0, Qt::CaseInsensitive);
    if (!sql.startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive) || from < 0)
        return false;
    const qsizetype where = sql.indexOf(QStringLiteral(" WHERE "), from, Qt::CaseInsensitive);
    const QString tables = sql.mid(from, where < 0 ? -1 : where - from);
    return (tables.contains(u',') || tables.contains(QStringLiteral("JOIN"), Qt::CaseInsensitive))
           && (tables.contains(QStringLiteral("dbObject")) || tables.contains(QStringLiteral("dbConnector")));
}

TEST_P(ManualSnapshot, EveryJoinOfAManualIsPlannedThroughIndexesWhateverTheStatistics)
{
    const struct
    {
        const char* Name;
        SnapEdition (*Make)(DbBackend);
    } editions[] = {
        {"PDD", snapPdd}, {"GAP", snapGap}, {"Morvaine", snapMorvaine}, {"Ezzar", snapEzzar}, {"Welbo", snapWelbo}};
    for (const auto& edition : editions) {
        SCOPED_TRACE(edition.Name);
        SnapEdition e = edition.Make(GetParam());
        ASSERT_TRUE(e.Problem.isEmpty()) << e.Problem.toStdString();
        vimotest::PlanCensus census;
        QString file;
        census.gather([&] { file = e.Run([](const QString&) {}); }, snapJoins);
        ASSERT_FALSE(file.isEmpty()) << e.Shown().join(QStringLiteral(" | ")).toStdString();
        const QStringList faults = census.faults(*e.Connection);
        EXPECT_TRUE(faults.isEmpty()) << census.statements().size() << " statements; "
                                      << faults.mid(0, 15).join(QStringLiteral("\n")).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ManualSnapshot, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

}  // namespace
