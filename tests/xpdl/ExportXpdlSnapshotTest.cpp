// The XPDL export of the open model, clicked in its dialog, while another user saves the model or
// deletes it once the package's header is written (its first new id), on both databases: the
// file told exported is the package of one state the repository had, and a model deleted
// meanwhile is exported whole as it stood or not at all.
#include "maintenance/ExchangeWorld.h"

#include "support/OneStateCheck.h"
#include "support/OfficeTools.h"
#include "support/PlanCensus.h"
#include "support/SnapshotKill.h"
#include "util/kfgConvert.h"
#include "xpdl/FormExportXPDL.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

using exchangetest::ExchangeWorld;

namespace {

// A BPMN model of the world's group with a start, two tasks and an end joined by flows.
void snapshotModel(ExchangeWorld& pWorld, const QString& pModel)
{
    pWorld.model(pWorld.group, pModel.toLatin1().constData(), "Pedidos", 150);
    AdoQuery* q = pWorld.q();
    const struct
    {
        int Type;
        const char* Name;
    } elements[] = {{160, "Inicio"}, {194, "Revisar pedido"}, {194, "Aprobar pedido"}, {180, "Fin"}};
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        if (!kfgInsertObject(q, QStringLiteral("O-XS-") + n, QStringLiteral("G1"), QLatin1String(elements[i].Name),
                             elements[i].Type, QString(), QStringLiteral("Paso ") + n, QStringLiteral("ana"),
                             QStringLiteral("pc"), 2)
            || !kfgInsertObjOcc(q, QStringLiteral("S-XS-") + n, elements[i].Type, QStringLiteral("O-XS-") + n, pModel,
                                40 + 200 * i, 100, 120, 80, 0, -1, -1, -1, QStringLiteral("ana"), QStringLiteral("pc"),
                                i, 0))
            throw std::runtime_error("element");
    }
    for (int flow = 1; flow <= 3; ++flow) {
        const QString from = QString::number(flow), to = QString::number(flow + 1);
        if (!kfgInsertConnector(q, QStringLiteral("C-XS-") + from, QStringLiteral("G1"), QString(), 1,
                                QStringLiteral("O-XS-") + from, QStringLiteral("O-XS-") + to, QStringLiteral("ana"),
                                QStringLiteral("pc"))
            || !kfgInsertCxnOcc(q, QStringLiteral("X-XS-") + from, QStringLiteral("C-XS-") + from, pModel,
                                QStringLiteral("S-XS-") + from, QStringLiteral("S-XS-") + to, 50, 7, 3))
            throw std::runtime_error("flow");
    }
}

// The other user's save: the model renamed, the second task renamed, the third one deleted with
// its flows and a new task put in its place.
bool saveModel(AdoQuery* pQuery, const QString& pModel)
{
    const kSqlParams model = {{QStringLiteral("ModelID"), pModel}};
    return kfgQueryExec(pQuery,
                        QStringLiteral("UPDATE dbModel SET Name = 'Pedidos revisados' WHERE ModelID = :ModelID"), model)
               == 1
           && kfgQueryExec(pQuery,
                           QStringLiteral("UPDATE dbObject SET Name = 'Revisar y anotar' WHERE ObjectID = 'O-XS-2'"))
                  == 1
           && kfgQueryExec(pQuery,
                           QStringLiteral("DELETE FROM dbConnectorOcc WHERE ConnectorOccID IN ('X-XS-2', 'X-XS-3')"))
                  == 2
           && kfgQueryExec(pQuery, QStringLiteral("DELETE FROM dbConnector WHERE ConnectorID IN ('C-XS-2', 'C-XS-3')"))
                  == 2
           && kfgQueryExec(pQuery, QStringLiteral("DELETE FROM dbObjectOcc WHERE ObjectOccID = 'S-XS-3'")) == 1
           && kfgQueryExec(pQuery, QStringLiteral("DELETE FROM dbObject WHERE ObjectID = 'O-XS-3'")) == 1
           && kfgInsertObject(pQuery, QStringLiteral("O-XS-5"), QStringLiteral("G1"), QStringLiteral("Firmar pedido"),
                              194, QString(), QStringLiteral("Nuevo"), QStringLiteral("bea"), QStringLiteral("pc-bea"),
                              2)
           && kfgInsertObjOcc(pQuery, QStringLiteral("S-XS-5"), 194, QStringLiteral("O-XS-5"), pModel, 440, 300, 120,
                              80, 0, -1, -1, -1, QStringLiteral("bea"), QStringLiteral("pc-bea"), 5, 0)
           && kfgInsertConnector(pQuery, QStringLiteral("C-XS-5"), QStringLiteral("G1"), QString(), 1,
                                 QStringLiteral("O-XS-2"), QStringLiteral("O-XS-5"), QStringLiteral("bea"),
                                 QStringLiteral("pc-bea"))
           && kfgInsertCxnOcc(pQuery, QStringLiteral("X-XS-5"), QStringLiteral("C-XS-5"), pModel,
                              QStringLiteral("S-XS-2"), QStringLiteral("S-XS-5"), 50, 7, 3)
           && kfgInsertConnector(pQuery, QStringLiteral("C-XS-6"), QStringLiteral("G1"), QString(), 1,
                                 QStringLiteral("O-XS-5"), QStringLiteral("O-XS-4"), QStringLiteral("bea"),
                                 QStringLiteral("pc-bea"))
           && kfgInsertCxnOcc(pQuery, QStringLiteral("X-XS-6"), QStringLiteral("C-XS-6"), pModel,
                              QStringLiteral("S-XS-5"), QStringLiteral("S-XS-4"), 50, 7, 3);
}

// The other user's deletion of the model with everything it held.
bool deleteModel(AdoQuery* pQuery, const QString& pModel)
{
    const kSqlParams model = {{QStringLiteral("ModelID"), pModel}};
    return kfgQueryExec(pQuery, QStringLiteral("DELETE FROM dbConnectorOcc WHERE ModelID = :ModelID"), model) == 3
           && kfgQueryExec(pQuery, QStringLiteral("DELETE FROM dbConnector WHERE ConnectorID LIKE 'C-XS-%'")) == 3
           && kfgQueryExec(pQuery, QStringLiteral("DELETE FROM dbObjectOcc WHERE ModelID = :ModelID"), model) == 4
           && kfgQueryExec(pQuery, QStringLiteral("DELETE FROM dbObject WHERE ObjectID LIKE 'O-XS-%'")) == 4
           && kfgQueryExec(pQuery, QStringLiteral("DELETE FROM dbModel WHERE ModelID = :ModelID"), model) == 1;
}

// What one export through the dialog gave.
struct XpdlRun
{
    bool Opened = false;
    QString File;
    QStringList Messages;
};

// Opens the dialog from the ribbon and clicks the big export button; pOnFirstId runs at the
// package's first new id. The ids count from 1 and the clock stands still, as in every run.
XpdlRun exportWithHook(ExchangeWorld& pWorld, const std::function<void()>& pOnFirstId)
{
    XpdlRun run;
    pWorld.dialogs.Messages.clear();
    vimotest::onModal<TfrmExportXPDL>(&pWorld.mdi(), [&](TfrmExportXPDL* d) {
        run.Opened = true;
        EXPECT_TRUE(vimotest::activate(d));
        run.File = d->SaveFileName;
        auto ids = std::make_shared<int>(0);
        d->Exporter.GuidSource = [ids, pOnFirstId] {
            if (++*ids == 1 && pOnFirstId)
                pOnFirstId();
            return QStringLiteral("00000000-0000-0000-0000-%1").arg(*ids, 12, 10, QLatin1Char('0'));
        };
        d->Exporter.Clock = [] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)); };
        QTest::mouseClick(d->btnExecuteBig, Qt::LeftButton);
    });
    QToolButton* button = pWorld.ribbonButton(QStringLiteral("btnExportXpdl"));
    EXPECT_NE(button, nullptr);
    if (button)
        QTest::mouseClick(button, Qt::LeftButton);
    QTest::qWait(20);
    run.Messages = pWorld.dialogs.Messages;
    return run;
}

class ExportXpdlSnapshot : public ::testing::TestWithParam<bool>
{
};

TEST_P(ExportXpdlSnapshot, AModelSavedOrDeletedByAnotherUserDuringTheExportIsWrittenAsOneStateOrNotAtAll)
{
    const QString done = QStringLiteral("Exportación completada con éxito");
    const struct
    {
        const char* Name;
        bool Deleted;
    } cases[] = {{"saved", false}, {"deleted", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ExchangeWorld w(GetParam());
        ASSERT_EQ(w.Problem, QString());
        const QString model = QStringLiteral("M-XS");
        snapshotModel(w, model);
        w.open("M-XS");
        w.login(QStringLiteral("mvimo"));

        const XpdlRun before = exportWithHook(w, {});
        ASSERT_TRUE(before.Opened);
        ASSERT_EQ(before.Messages, QStringList{done});

        vimotest::WriterAtMoment other(
            *w.services().pConnection,
            {[&](AdoQuery* pQuery) { return c.Deleted ? deleteModel(pQuery, model) : saveModel(pQuery, model); }});
        ASSERT_TRUE(other.problem().isEmpty()) << other.problem().toStdString();
        const XpdlRun during = exportWithHook(w, [&] { other.now(); });
        ASSERT_TRUE(during.Opened);
        ASSERT_TRUE(other.Written);
        ASSERT_EQ(other.finish().toStdString(), "");
        ASSERT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE ModelID = 'M-XS'")), c.Deleted ? 0 : 1);

        if (c.Deleted) {
            // The model as it stood, whole, or no file told exported.
            if (QFileInfo::exists(during.File)) {
                EXPECT_EQ(during.Messages, QStringList{done});
                EXPECT_EQ(vimotest::readParts(during.File), vimotest::readParts(before.File));
            } else {
                EXPECT_NE(during.Messages.value(0), done);
            }
            continue;
        }
        ASSERT_EQ(during.Messages, QStringList{done});
        const XpdlRun after = exportWithHook(w, {});
        ASSERT_EQ(after.Messages, QStringList{done});
        EXPECT_TRUE(vimotest::holdsOneState(before.File, during.File, after.File));
    }
}

// The joins of the export are planned through indexes in every state of the statistics
// (PlanCensus).
TEST_P(ExportXpdlSnapshot, EveryJoinOfTheExportIsPlannedThroughIndexesWhateverTheStatistics)
{
    ExchangeWorld w(GetParam());
    ASSERT_EQ(w.Problem, QString());
    snapshotModel(w, QStringLiteral("M-XS"));
    w.open("M-XS");
    w.login(QStringLiteral("mvimo"));
    XpdlRun run;
    const QString faults = vimotest::joinPlanFaults(*w.services().pConnection, [&] { run = exportWithHook(w, {}); });
    ASSERT_EQ(run.Messages, QStringList{QStringLiteral("Exportación completada con éxito")});
    EXPECT_EQ(faults.toStdString(), "");
}

// The server session that the export reads its snapshot on is lost once the package's header is
// written (killed from another session, as a restart or a dropped network ends it): no package,
// not even its temporary file, nothing told exported, the refusal with the database's reason; the
// file of the run before stays as it was.
TEST(ExportXpdlSnapshotLost, AnExportWhoseSnapshotSessionIsLostLeavesNoFileAndSaysSo)
{
    ExchangeWorld w(true);
    ASSERT_EQ(w.Problem, QString());
    snapshotModel(w, QStringLiteral("M-XS"));
    w.open("M-XS");
    w.login(QStringLiteral("mvimo"));
    const XpdlRun before = exportWithHook(w, {});
    ASSERT_EQ(before.Messages, QStringList{QStringLiteral("Exportación completada con éxito")});
    const QStringList files = QDir(QFileInfo(before.File).path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    const QByteArray earlier = officetest::readFile(before.File);

    vimotest::SnapshotKill kill(*w.services().pConnection);
    const XpdlRun lost = exportWithHook(w, [&] { kill.now(); });
    ASSERT_TRUE(lost.Opened);
    ASSERT_TRUE(kill.Killed) << kill.Problem.toStdString();
    const QString refusal = QStringLiteral("Error al exportar el modelo a archivo XPDL\r\n\r\nNo se creó el archivo XPDL:"
                                           " el repositorio no pudo leerse en un solo estado.\r\n\r\n");
    ASSERT_EQ(lost.Messages.size(), 1) << lost.Messages.join(u'|').toStdString();
    EXPECT_TRUE(lost.Messages[0].startsWith(refusal)) << lost.Messages[0].toStdString();
    EXPECT_GT(lost.Messages[0].size(), refusal.size()) << "the database's reason follows";
    EXPECT_EQ(QDir(QFileInfo(lost.File).path()).entryList(QDir::Files | QDir::Hidden | QDir::System), files);
    EXPECT_EQ(officetest::readFile(before.File), earlier);
}

INSTANTIATE_TEST_SUITE_P(Backends, ExportXpdlSnapshot, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& pInfo) {
                             return pInfo.param ? "MariaDB" : "SQLite";
                         });

}  // namespace
