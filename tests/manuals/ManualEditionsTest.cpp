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
#include "support/ModalSupport.h"
#include "support/OneStateCheck.h"
#include "support/PlanCensus.h"
#include "support/SnapshotKill.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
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
    // The target of the last run, in a folder of its own.
    std::shared_ptr<QString> Target = std::make_shared<QString>();
};

// The edition's world, made, with what every edition tells of it.
template <typename World>
std::shared_ptr<World> snapWorld(DbBackend pBackend, SnapEdition& pEdition)
{
    auto world = std::make_shared<World>(pBackend);
    pEdition.World = world;
    pEdition.Problem = world->problem();
    pEdition.Connection = &world->connection();
    pEdition.Shown = [world] {
        if constexpr (requires { world->plainMessages; })
            return world->messages.texts + world->plainMessages;
        else
            return world->messages.texts;
    };
    return world;
}

template <typename Dialog>
QString snapPublish(Dialog& pDialog, const std::function<void(const QString&)>& pProgress, QString& pTarget)
{
    pDialog.OnShowProgress = [&](const QString& pText, int) { pProgress(pText); };
    pDialog.show();
    EXPECT_TRUE(vimotest::activate(&pDialog));
    QTest::mouseClick(pDialog.btnPublish2, Qt::LeftButton);
    pTarget = pDialog.SaveFileName;
    return pDialog.DocumentFile;
}

SnapEdition snapPdd(DbBackend pBackend)
{
    SnapEdition e;
    const auto world = snapWorld<quorveltest::QuorvelWorld>(pBackend, e);
    e.Run = [world, target = e.Target](const std::function<void(const QString&)>& pProgress) {
        TfrmExportManualQuorvel dialog(&world->Services);
        dialog.cSetSource_PDD(world->projectId, world->groupId, world->ids.value(QStringLiteral("Compras")), 4);
        dialog.SaveFileName = vimotest::newTempDir() + u'/';
        return snapPublish(dialog, pProgress, *target);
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
    SnapEdition e;
    const auto world = snapWorld<quorveltest::QuorvelWorld>(pBackend, e);
    if (!e.Problem.isEmpty())
        return e;
    const QString gap = world->ids.value(QStringLiteral("Aprovação em dois níveis"));
    world->setColumn(gap, QStringLiteral("FreeText02"), QStringLiteral("Compras"));
    world->exec(QStringLiteral("UPDATE dbObjectType SET FreeText02Label = 'Área' WHERE ObjectType = 70"));
    e.Run = [world, gap, target = e.Target](const std::function<void(const QString&)>& pProgress) {
        TfrmExportManualQuorvel dialog(&world->Services);
        dialog.cSetSource_GAP(gap);
        dialog.SaveFileName = vimotest::newTempDir() + u'/';
        return snapPublish(dialog, pProgress, *target);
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
    SnapEdition e;
    const auto world = snapWorld<morvainetest::MorvaineWorld>(pBackend, e);
    e.Run = [world, target = e.Target](const std::function<void(const QString&)>& pProgress) {
        std::unique_ptr<TfrmExportManualMorvaine> dialog = world->dialog();
        dialog->SaveFileName = vimotest::newTempDir() + u'/';
        dialog->FSetTarget(true);
        return snapPublish(*dialog, pProgress, *target);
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
    SnapEdition e;
    const auto world = snapWorld<ezzartest::EzzarWorld>(pBackend, e);
    e.Run = [world, target = e.Target](const std::function<void(const QString&)>& pProgress) {
        TfrmExportManualEzzar dialog(&world->Services);
        dialog.cSetSource(world->projectId, world->groupId, world->ids.value(QStringLiteral("P4")), 3);
        dialog.SaveFileName = vimotest::newTempDir() + u'/';
        return snapPublish(dialog, pProgress, *target);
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
    SnapEdition e;
    const auto world = snapWorld<welbotest::WelboWorld>(pBackend, e);
    e.Run = [world, target = e.Target](const std::function<void(const QString&)>& pProgress) {
        TfrmExportManualWelbo dialog(&world->Services);
        dialog.SaveFileName = vimotest::newTempDir() + u'/';
        dialog.ModelID = world->sub;
        dialog.OnExportModelImage = [](AdoQuery*, const QString&, const QString&, const QString&, const QString&, int) {
            return false;
        };
        return snapPublish(dialog, pProgress, *target);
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

const struct
{
    const char* Name;
    SnapEdition (*Make)(DbBackend);
} kSnapEditions[] = {
    {"PDD", snapPdd}, {"GAP", snapGap}, {"Morvaine", snapMorvaine}, {"Ezzar", snapEzzar}, {"Welbo", snapWelbo}};

class ManualSnapshot : public ::testing::TestWithParam<DbBackend>
{
};

TEST_P(ManualSnapshot, AManualMadeWhileAnotherUserSavesAndDeletesHoldsOneState)
{
    for (const auto& edition : kSnapEditions) {
        SCOPED_TRACE(edition.Name);
        SnapEdition e = edition.Make(GetParam());
        ASSERT_TRUE(e.Problem.isEmpty()) << e.Problem.toStdString();
        const auto none = [](const QString&) {};
        const qsizetype shownAtStart = e.Shown().size();
        const QString before = e.Run(none);
        ASSERT_FALSE(before.isEmpty()) << e.Shown().join(QStringLiteral(" | ")).toStdString();
        const QStringList shownBefore = e.Shown().mid(shownAtStart);
        const qsizetype shownAtDuring = e.Shown().size();

        QList<std::function<bool(AdoQuery*)>> writes = {e.Save};
        if (e.Delete)
            writes << e.Delete;
        vimotest::WriterAtMoment other(*e.Connection, writes);
        ASSERT_TRUE(other.problem().isEmpty()) << other.problem().toStdString();
        if (e.AtStatement)
            other.atStatement(e.Moment);
        const QString during = e.Run([&](const QString& pText) {
            if (!e.AtStatement && pText.contains(e.Moment))
                other.now();
        });
        // A writer refused while the document's reads stood writes now.
        const QString pending = other.finish();
        ASSERT_TRUE(other.Written) << e.Moment.toStdString();
        EXPECT_FALSE(other.MainHeld);
        ASSERT_FALSE(during.isEmpty()) << e.Shown().join(QStringLiteral(" | ")).toStdString();
        // The boxes of a run that read one state, nothing else.
        EXPECT_EQ(e.Shown().mid(shownAtDuring), shownBefore);
        ASSERT_EQ(pending.toStdString(), "");

        const QString after = e.Run(none);
        ASSERT_FALSE(after.isEmpty());
        EXPECT_TRUE(vimotest::holdsOneState(before, during, after));
    }
}

TEST_P(ManualSnapshot, EveryJoinOfAManualIsPlannedThroughIndexesWhateverTheStatistics)
{
    for (const auto& edition : kSnapEditions) {
        SCOPED_TRACE(edition.Name);
        SnapEdition e = edition.Make(GetParam());
        ASSERT_TRUE(e.Problem.isEmpty()) << e.Problem.toStdString();
        QString file;
        const QString faults = vimotest::joinPlanFaults(*e.Connection, [&] { file = e.Run([](const QString&) {}); });
        ASSERT_FALSE(file.isEmpty()) << e.Shown().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(faults.toStdString(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ManualSnapshot, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

// The server session that an edition reads its snapshot on is lost where the other user writes
// above (killed from another session, as a restart or a dropped network ends it): every later
// read of the readers gives nothing, which they would write as "Não se aplica"; the run saves no
// file, not even a temporary one, tells no success and says that the repository could not be
// read in one state.
TEST(ManualSnapshotLost, AManualWhoseSnapshotSessionIsLostLeavesNoFileAndSaysSo)
{
    const QString refusal = kManualDialog::kWordHeading
                            + QStringLiteral("No se creó el documento: el repositorio no pudo leerse en un solo estado.\r\n\r\n");
    for (const auto& edition : kSnapEditions) {
        SCOPED_TRACE(edition.Name);
        SnapEdition e = edition.Make(DbBackend::MariaDB);
        ASSERT_TRUE(e.Problem.isEmpty()) << e.Problem.toStdString();
        const qsizetype shownAtStart = e.Shown().size();
        vimotest::SnapshotKill kill(*e.Connection);
        if (e.AtStatement)
            kill.atStatement(e.Moment);
        const QString file = e.Run([&](const QString& pText) {
            if (!e.AtStatement && pText.contains(e.Moment))
                kill.now();
        });
        ASSERT_TRUE(kill.Killed) << kill.Problem.toStdString();
        EXPECT_TRUE(file.isEmpty()) << file.toStdString();
        ASSERT_FALSE(e.Target->isEmpty());
        EXPECT_EQ(QDir(QFileInfo(*e.Target).path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
        const QStringList shown = e.Shown().mid(shownAtStart);
        ASSERT_EQ(shown.size(), 1) << shown.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(shown[0].startsWith(refusal)) << shown[0].toStdString();
        EXPECT_GT(shown[0].size(), refusal.size()) << "the database's reason follows";
    }
}

}  // namespace
