// A project whose integrity pass leaves a definition in another project, backed up and restored
// from the ribbon as a user does: the file is made and told of low integrity, and its restore
// leaves out the relationship occurrence that joins the occurrence the file lacks, and says so.
#include "ExchangeWorld.h"
#include "MaintenanceWorld.h"

#include "maintenance/FormExportBackup.h"
#include "maintenance/FormImportBackup.h"

#include <QPushButton>
#include <QTreeWidget>

using exchangetest::ExchangeWorld;
using exchangetest::guid;

namespace {

const QStringList kLowIntegrityTexts = {
    QStringLiteral("IMPORTANTE MENSAJE DEL SISTEMA \r\n\r\n\r\n POR FAVOR LEA LAS SIGUIENTES INSTRUCCIONES CON ATENCIÓN"),
    QStringLiteral("El archivo de backup fue creado con baja integridad \r\n\r\n\r\n Por favor, genere nuevo backup del "
                   "proyecto")};
const QString kLinkLeftOut = QStringLiteral("No fueron restauradas 1 relación y 1 ocurrencia de relación del archivo, porque el "
                                            "archivo no contiene lo que unen.\r\n\r\nEl resto del proyecto fue restaurado.");

// Project Ventas: two tasks of its own on its main model joined by a relationship, and on the
// same model an occurrence of project Compras' supplier; the first task is joined to that
// occurrence by a relationship of Ventas' group when pLinked.
struct LentWorld
{
    LentWorld(ExchangeWorld& pWorld, bool pRepository, bool pLinked) : w(pWorld)
    {
        AdoQuery* query = w.q();
        const QString user = QStringLiteral("tester"), machine = QStringLiteral("box");
        project = guid("D");
        const QString group = guid("G"), main = guid("M");
        const QString own = guid("O"), next = guid("O");
        ownOcc = guid("S");
        nextOcc = guid("S");
        other = guid("D");
        otherGroup = guid("G");
        const QString home = guid("M");
        lent = guid("O");
        lentOcc = guid("S");
        sound = guid("C");
        soundOcc = guid("D");
        QString repository;
        bool ok = kfgInsertDatabase(query, project, QStringLiteral("Ventas"), QString(), user, machine)
                  && (!pRepository || kfgGetRepositoryID(query, project, repository))
                  && kfgInsertGroup(query, group, QStringLiteral("Pedidos"), project, QString(), user, machine)
                  && kfgInsertModel(query, main, group, QString(), QStringLiteral("Alta"), 150, 1, QString(), user, machine)
                  && kfgInsertObject(query, own, group, QStringLiteral("Tomar pedido"), 194, QString(), QString(), user, machine, 0)
                  && kfgInsertObject(query, next, group, QStringLiteral("Enviar"), 194, QString(), QString(), user, machine, 0)
                  && kfgInsertObjOcc(query, ownOcc, 194, own, main, 10, 20, 100, 60, 0, 0, 0, 0, user, machine, 0, 0)
                  && kfgInsertObjOcc(query, nextOcc, 194, next, main, 210, 20, 100, 60, 0, 0, 0, 0, user, machine, 1, 0)
                  && kfgInsertConnector(query, sound, group, QString(), 1, own, next, user, machine)
                  && kfgInsertCxnOcc(query, soundOcc, sound, main, ownOcc, nextOcc, 0, 0, 0)
                  && kfgInsertDatabase(query, other, QStringLiteral("Compras"), QString(), user, machine)
                  && kfgGetRepositoryID(query, other, repository)
                  && kfgInsertGroup(query, otherGroup, QStringLiteral("Proveedores"), other, QString(), user, machine)
                  && kfgInsertModel(query, home, otherGroup, QString(), QStringLiteral("Compra"), 150, 1, QString(), user, machine)
                  && kfgInsertObject(query, lent, otherGroup, QStringLiteral("Proveedor"), 194, QString(), QString(), user, machine, 0)
                  && kfgInsertObjOcc(query, lentOcc, 194, lent, main, 410, 20, 100, 60, 0, 0, 0, 0, user, machine, 2, 0)
                  && kfgInsertObjOcc(query, guid("S"), 194, lent, home, 10, 20, 100, 60, 0, 0, 0, 0, user, machine, 0, 0);
        if (ok && pLinked) {
            const QString link = guid("C");
            linkOcc = guid("D");
            ok = kfgInsertConnector(query, link, group, QString(), 1, own, lent, user, machine)
                 && kfgInsertCxnOcc(query, linkOcc, link, main, ownOcc, lentOcc, 0, 0, 0);
        }
        if (!ok)
            throw std::runtime_error("the lent world");
    }

    // Takes the NOT NULL off a column, as a repository of an older program has it.
    void allowNull(const QString& pTable, const QString& pColumn)
    {
        if (w.DatabaseName.isEmpty()) {
            w.exec(QStringLiteral("CREATE TABLE %1_loose AS SELECT * FROM %1").arg(pTable));
            w.exec(QStringLiteral("DROP TABLE %1").arg(pTable));
            w.exec(QStringLiteral("ALTER TABLE %1_loose RENAME TO %1").arg(pTable));
            return;
        }
        const QStringList type = w.rows(QStringLiteral("SELECT COLUMN_TYPE, COLLATION_NAME FROM information_schema.COLUMNS WHERE "
                                                       "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%1' AND COLUMN_NAME = '%2'")
                                            .arg(pTable, pColumn))
                                     .value(0)
                                     .split(u'|');
        w.exec(QStringLiteral("ALTER TABLE %1 MODIFY %2 %3 COLLATE %4 NULL").arg(pTable, pColumn, type.value(0), type.value(1)));
    }

    ExchangeWorld& w;
    QString project, other, otherGroup, lent, ownOcc, nextOcc, lentOcc, sound, soundOcc, linkOcc;
};

// An UPDATE of the lent definition fails with a database error.
void refuseTheLentMove(LentWorld& l)
{
    l.w.exec(l.w.DatabaseName.isEmpty()
                 ? QStringLiteral("CREATE TRIGGER refuse_move BEFORE UPDATE ON dbObject WHEN OLD.ObjectID = '%1' BEGIN "
                                  "SELECT RAISE(ABORT, 'refused'); END")
                       .arg(l.lent)
                 : QStringLiteral("CREATE TRIGGER refuse_move BEFORE UPDATE ON dbObject FOR EACH ROW BEGIN IF OLD.ObjectID "
                                  "= '%1' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF; END")
                       .arg(l.lent));
}

// A group of the project whose id is NULL, on tables that allow it.
void addAGroupWithoutId(LentWorld& l)
{
    l.allowNull(QStringLiteral("dbGroup"), QStringLiteral("GroupID"));
    l.w.exec(QStringLiteral("INSERT INTO dbGroup (GroupID, DatabaseID, GroupLevel, Name) VALUES (NULL, '%1', 1, 'Sin id')")
                 .arg(l.project));
}

struct PassCase
{
    const char* Name;
    bool Repository;  // the project has its objects-repository group
    bool Linked;      // a relationship of the project joins the lent occurrence
    // What keeps the lent definition where it is.
    std::function<void(LentWorld&)> Spoil;
};

const PassCase kPassCases[] = {
    {"no objects-repository group", false, true, [](LentWorld&) {}},
    {"two rows for one id", true, true,
     [](LentWorld& l) { l.w.exec(QStringLiteral("INSERT INTO dbObject SELECT * FROM dbObject WHERE ObjectID = '%1'").arg(l.lent)); }},
    {"a refused UPDATE", true, true, refuseTheLentMove},
    {"a refused UPDATE, nothing linked", true, false, refuseTheLentMove},
    // A group of the project without an id keeps nothing where it is: its backup has its own test.
};

class LowIntegrityBackup : public ::testing::TestWithParam<bool>
{
};

// The user clicks the project's row in the backup dialog, then presses F2 with the list focused;
// the file the dialog wrote.
QString backupFromTheRibbon(ExchangeWorld& pWorld, const QString& pProject)
{
    QString file;
    vimotest::onModal<TfrmExportBackup>(&pWorld.mdi(), [&](TfrmExportBackup* d) {
        EXPECT_TRUE(vimotest::activate(d));
        QTreeWidgetItem* row = nullptr;
        for (int i = 0; i < d->treDatabase->topLevelItemCount(); ++i)
            if (kfgTreeNodeID(d->treDatabase->topLevelItem(i)) == pProject)
                row = d->treDatabase->topLevelItem(i);
        EXPECT_NE(row, nullptr);
        if (row) {
            d->treDatabase->scrollToItem(row);
            QTest::mouseClick(d->treDatabase->viewport(), Qt::LeftButton, {}, d->treDatabase->visualItemRect(row).center());
            d->treDatabase->setFocus();
            QTest::keyClick(d->treDatabase, Qt::Key_F2);
            file = d->FSaveFileName;
        }
        QTest::keyClick(d->treDatabase, Qt::Key_Escape);
    });
    QToolButton* button = pWorld.ribbonButton(QStringLiteral("btnBackupCreate"));
    EXPECT_TRUE(button && button->isEnabled());
    if (button)
        QTest::mouseClick(button, Qt::LeftButton);
    QTest::qWait(20);
    return file;
}

// What the restore dialog showed after the user chose the file and clicked its big button.
struct RestoreSeen
{
    QStringList fileCounts, restoredCounts;
    QString status;
    bool statusWhole = false;  // the status line holds its whole text
    QImage picture;
};

RestoreSeen restoreFromTheRibbon(ExchangeWorld& pWorld, const QString& pFile)
{
    RestoreSeen seen;
    vimotest::onModal<TfrmImportBackup>(&pWorld.mdi(), [&](TfrmImportBackup* d) {
        EXPECT_TRUE(vimotest::activate(d));
        exchangetest::answerFileDialog(d, pFile);
        QTest::mouseClick(d->lblFilename, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(vimotest::activate(d));
        QTest::mouseClick(d->btnBigSave, Qt::LeftButton);
        for (int i = 0; i < 6; ++i) {
            seen.fileCounts << d->valFile[i]->text();
            seen.restoredCounts << d->valRest[i]->text();
        }
        seen.status = d->pnlMessage->text();
        seen.statusWhole = d->pnlMessage->fontMetrics().horizontalAdvance(seen.status) <= d->pnlMessage->contentsRect().width();
        seen.picture = d->grab().toImage();
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QToolButton* button = pWorld.ribbonButton(QStringLiteral("btnBackupRestore"));
    EXPECT_TRUE(button && button->isEnabled());
    if (button)
        QTest::mouseClick(button, Qt::LeftButton);
    QTest::qWait(20);
    return seen;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Databases, LowIntegrityBackup, ::testing::Values(false, true),
                         [](const auto& pInfo) { return std::string(pInfo.param ? "MariaDB" : "SQLite"); });

TEST_P(LowIntegrityBackup, TheFileIsMadeAndItsRestoreLeavesOutAndCountsTheLinkToWhatItLacks)
{
    for (const PassCase& c : kPassCases) {
        SCOPED_TRACE(c.Name);
        ExchangeWorld w(GetParam());
        ASSERT_EQ(w.Problem, QString());
        w.login(QStringLiteral("mvimo"));
        LentWorld l(w, c.Repository, c.Linked);
        c.Spoil(l);

        const QString file = backupFromTheRibbon(w, l.project);
        EXPECT_EQ(w.dialogs.Messages, kLowIntegrityTexts);
        // The pass could not move it: the supplier is still Compras'.
        EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectID = '%1' AND GroupID = '%2'")
                              .arg(l.lent, l.otherGroup)),
                  c.Name == std::string("two rows for one id") ? 2 : 1);
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
        const auto read = mainttest::readBackupFolder(QFileInfo(file).absolutePath());
        ASSERT_TRUE(read.count(QFileInfo(file).fileName()));
        const mainttest::BackupFileSeen& seen = read.at(QFileInfo(file).fileName());
        EXPECT_TRUE(seen.problem.isEmpty()) << seen.problem.toStdString();
        EXPECT_EQ(seen.databaseId, l.project);
        EXPECT_EQ(seen.objectOccurrences, 2) << "the project's own two tasks";
        // The link is in the file as it stands; the occurrence it joins is not.
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        EXPECT_FALSE(bytes.contains("\r\n'" + l.lentOcc.toUtf8() + "'"));
        if (c.Linked) {
            EXPECT_TRUE(bytes.contains(l.linkOcc.toUtf8()));
        }

        w.dialogs.Messages.clear();
        const QStringList projectsBefore = w.rows(QStringLiteral("SELECT DatabaseID FROM dbDatabase"));
        const RestoreSeen restored = restoreFromTheRibbon(w, file);
        QStringList made;
        for (const QString& id : w.rows(QStringLiteral("SELECT DatabaseID FROM dbDatabase")))
            if (!projectsBefore.contains(id))
                made << id;
        ASSERT_EQ(made.size(), 1) << w.dialogs.Messages.join(u'|').toStdString();
        const QString linkCount = c.Linked ? QStringLiteral("2") : QStringLiteral("1");
        EXPECT_EQ(restored.fileCounts.mid(1), (QStringList{"1", "2", "2", linkCount, linkCount}));
        EXPECT_EQ(restored.restoredCounts.mid(1), (QStringList{"1", "2", "2", "1", "1"}));
        EXPECT_TRUE(restored.statusWhole) << restored.status.toStdString();
        if (c.Linked) {
            EXPECT_TRUE(restored.picture.save(QStringLiteral("restore-left-out-%1.png")
                                                  .arg(GetParam() ? QStringLiteral("mariadb") : QStringLiteral("sqlite"))));
            EXPECT_EQ(w.dialogs.Messages, QStringList{kLinkLeftOut});
            EXPECT_EQ(restored.status,
                      QStringLiteral("   Backup del proyecto restaurado con éxito: Ventas #01 (no restauradas: 1 relación y 1 "
                                     "ocurrencia de relación)"));
        } else {
            EXPECT_TRUE(w.dialogs.Messages.isEmpty()) << w.dialogs.Messages.join(u'|').toStdString();
            EXPECT_EQ(restored.status, QStringLiteral("   Backup del proyecto restaurado con éxito: Ventas #01"));
        }
        // The restored project holds its sound relationship occurrence with both ends, and no
        // relationship occurrence of the repository joins an occurrence that is not there.
        const QString ofMade = QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc X, dbConnector C, dbGroup G WHERE "
                                              "X.ConnectorID = C.ConnectorID AND C.GroupID = G.GroupID AND G.DatabaseID = '%1'")
                                   .arg(made.first());
        EXPECT_EQ(w.count(ofMade), 1);
        EXPECT_EQ(w.count(ofMade + QStringLiteral(" AND X.ObjectOccIDOrigin IN (SELECT ObjectOccID FROM dbObjectOcc) AND "
                                                  "X.ObjectOccIDDestiny IN (SELECT ObjectOccID FROM dbObjectOcc)")),
                  1);
        EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ObjectOccIDOrigin NOT IN (SELECT "
                                         "ObjectOccID FROM dbObjectOcc WHERE ObjectOccID IS NOT NULL) OR ObjectOccIDDestiny "
                                         "NOT IN (SELECT ObjectOccID FROM dbObjectOcc WHERE ObjectOccID IS NOT NULL)")),
                  0);
    }
}

// A group of the project whose id is NULL, on a repository whose tables allow it, hid every
// definition outside the project from the integrity pass, which took the project as whole: the
// file was told of low integrity. The pass now takes the lent definition in, and the file is whole.
TEST_P(LowIntegrityBackup, AGroupOfTheProjectWithoutAnIdHidesNoLentDefinitionFromTheBackup)
{
    ExchangeWorld w(GetParam());
    ASSERT_EQ(w.Problem, QString());
    w.login(QStringLiteral("mvimo"));
    LentWorld l(w, true, true);
    addAGroupWithoutId(l);
    const QString file = backupFromTheRibbon(w, l.project);
    EXPECT_EQ(w.dialogs.Messages, QStringList{QStringLiteral("Backup del proyecto creado con éxito\r\n\r\nVentas")});
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject O, dbGroup G WHERE O.ObjectID = '%1' AND G.GroupID = "
                                     "O.GroupID AND G.DatabaseID = '%2' AND G.Name = 'VIMO_Objects_Repository'")
                          .arg(l.lent, l.project)),
              1)
        << "the supplier is in Ventas' objects-repository group";
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << file.toStdString();
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.contains("\r\n'" + l.lentOcc.toUtf8() + "'")) << "the file holds the supplier's occurrence";
    EXPECT_TRUE(bytes.contains(l.linkOcc.toUtf8()));
}
