// One definition shown in two models, each model open in a program process of its own logged in
// through the login dialog on one MariaDB repository (TeamAtOnce.h): what one user's Delete,
// Ctrl+Z and Ctrl+X leave of a definition the other user's model shows too; and one user's redo
// that takes the definition's last occurrence while the other's Ctrl+Z brings an occurrence of it
// back, or his "Pegar ocurrencia" pastes it, round after round with other timing. Every column of
// the definition's row is compared.
#include "TeamAtOnce.h"

#include "editor/FormEditConnector.h"
#include "editor/kClassUndoRestore.h"
#include "repository/kRepositorySchema.h"
#include "support/MariaDbSessions.h"
#include "support/TeamCommandRun.h"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QImage>
#include <QPlainTextEdit>
#include <QSqlRecord>

#include <chrono>
#include <cstring>
#include <thread>

namespace teamdefinitions {
namespace {

using namespace teamtest;

// The shared task X, default-named, shown in the first model by SX1 and in the second by SX2;
// and the relationship R between two named tasks, shown in both models.
const QString kX = QStringLiteral("OTEAM-X");
const QString kX1 = QStringLiteral("STEAM-X1");
const QString kX2 = QStringLiteral("STEAM-X2");
const QString kR = QStringLiteral("CTEAM-R");
const QString kR1 = QStringLiteral("DTEAM-R1");
const QString kR2 = QStringLiteral("DTEAM-R2");
const QString kFromA = QStringLiteral("STEAM-F1"), kToA = QStringLiteral("STEAM-T1");
const QString kFromB = QStringLiteral("STEAM-F2"), kToB = QStringLiteral("STEAM-T2");
const QString kRenamed = QStringLiteral("Tarea de Ana");
const QString kRelationshipTail = QStringLiteral(" por Bea");

// What a refused command may say, and nothing else: the repository ended its transaction (a paste
// says why nothing came).
const QString kPasteRefused = QStringLiteral(
    " ERROR DEL SISTEMA \r\n \r\n El repositorio no aceptó \r\n \r\n los objetos pegados: otro usuario escribía los mismos "
    "datos al mismo tiempo y el repositorio deshizo esta operación. \r\n \r\n Nada fue pegado; puede pegarlos de nuevo. ");
const QString kUndoRefused =
    QStringLiteral(" ERROR DEL SISTEMA \r\n \r\n El repositorio no aceptó el cambio: \r\n \r\n el modelo quedó como estaba. ");

const QStringList& sharedDefinitionArguments()
{
    static const QStringList arguments = {QStringLiteral("--gtest_also_run_disabled_tests"),
                                          QStringLiteral("--gtest_filter=TeamSharedDefinition.DISABLED_Child")};
    return arguments;
}

// ---- the rows -----------------------------------------------------------------------------------

// A value of its own for a column the row's meaning leaves free: distinct per row and column.
QVariant sharedDefinitionValue(const kColumnDef& pColumn, int pRow, int pIndex)
{
    switch (pColumn.Type) {
    case kColumnType::Text: return QStringLiteral("t%1·%2 d'Ñ «ú»").arg(pRow).arg(pIndex).left(pColumn.Size);
    case kColumnType::Memo: return QStringLiteral("m%1·%2 «larga»\r\nsegunda línea").arg(pRow).arg(pIndex);
    case kColumnType::Smallint: return 1000 + pRow * 100 + pIndex;
    case kColumnType::Integer: return 200000 + pRow * 1000 + pIndex;
    case kColumnType::Currency: return pRow * 100 + pIndex + 0.3125;
    case kColumnType::Double: return pRow * 10 + pIndex + 0.625;
    case kColumnType::DateTime:
        return QDateTime(QDate(2011, 4, 5).addDays(pRow * 7 + pIndex), QTime(9, 0).addSecs(pIndex * 61))
            .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case kColumnType::Blob: {
        QImage image(5, 3, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((pRow * 53 + pIndex) % 360, 180, 210));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
    }
    return QVariant();
}

// The row with every column filled: the id, the values given, and a value of its own elsewhere.
QString insertWhole(QSqlDatabase pDatabase, const char* pTable, const QString& pId, const QVariantMap& pValues, int pRow)
{
    const kTableDef* table = kfgFindRepositoryTable(QLatin1String(pTable));
    if (!table)
        return QStringLiteral("no table ") + QLatin1String(pTable);
    QStringList columns, marks;
    QVariantList values;
    int index = 0;
    for (const kColumnDef& column : *table) {
        const QString name = QString::fromUtf16(column.Name);
        // MySQL reserves the word: the repository there names the column ReleaseData.
        columns << (name == QStringLiteral("Release") ? QStringLiteral("ReleaseData") : name);
        marks << QStringLiteral("?");
        values << (index == 0 ? QVariant(pId) : pValues.contains(name) ? pValues.value(name) : sharedDefinitionValue(column, pRow, index));
        ++index;
    }
    QSqlQuery insert(pDatabase);
    insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(QLatin1String(pTable), columns.join(u','), marks.join(u',')));
    for (const QVariant& value : values)
        insert.addBindValue(value);
    return insert.exec() ? QString() : QLatin1String(pTable) + QStringLiteral(": ") + insert.lastError().text();
}

// The whole row as stored, "column=value" joined by '|'; empty when there is none.
QString wholeRow(const QSqlDatabase& pDatabase, const QString& pTable, const QString& pKey, const QString& pId)
{
    QSqlQuery query(pDatabase);
    query.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(pTable, pKey));
    query.addBindValue(pId);
    if (!query.exec() || !query.next())
        return QString();
    const QSqlRecord record = query.record();
    QStringList cells;
    for (int i = 0; i < record.count(); ++i) {
        const QVariant value = query.value(i);
        cells << record.fieldName(i) + u'='
                     + (value.isNull()                                 ? QStringLiteral("<null>")
                        : value.typeId() == QMetaType::QByteArray ? QString::fromLatin1(value.toByteArray().toHex())
                                                                       : value.toString());
    }
    return cells.join(u'|');
}

QString objectRowOf(const QSqlDatabase& pDatabase, const QString& pId)
{
    return wholeRow(pDatabase, QStringLiteral("dbObject"), QStringLiteral("ObjectID"), pId);
}
QString relationshipRowOf(const QSqlDatabase& pDatabase, const QString& pId)
{
    return wholeRow(pDatabase, QStringLiteral("dbConnector"), QStringLiteral("ConnectorID"), pId);
}

QStringList columnOf(const QSqlDatabase& pDatabase, const QString& pSql)
{
    QStringList found;
    QSqlQuery query(pDatabase);
    if (!query.exec(pSql))
        return {QStringLiteral("failed: ") + query.lastError().text()};
    while (query.next())
        found << query.value(0).toString();
    found.sort();
    return found;
}

// Occurrences and relationship occurrences whose definition or end is not there.
QStringList orphansOf(const QSqlDatabase& pDatabase)
{
    return columnOf(pDatabase, QStringLiteral("SELECT ObjectOccID FROM dbObjectOcc WHERE ObjectID NOT IN (SELECT ObjectID FROM dbObject)"))
           + columnOf(pDatabase, QStringLiteral("SELECT ConnectorOccID FROM dbConnectorOcc WHERE ConnectorID NOT IN "
                                                "(SELECT ConnectorID FROM dbConnector) OR ObjectOccIDOrigin NOT IN "
                                                "(SELECT ObjectOccID FROM dbObjectOcc) OR ObjectOccIDDestiny NOT IN "
                                                "(SELECT ObjectOccID FROM dbObjectOcc)"));
}

QStringList occurrencesOfX(const QSqlDatabase& pDatabase)
{
    return columnOf(pDatabase, QStringLiteral("SELECT ObjectOccID FROM dbObjectOcc WHERE ObjectID = '%1'").arg(kX));
}

// The team's repository with two models of four tasks, X shown in each, and R in each between
// two named tasks; every column of X's and R's rows holds a value of its own.
QString writeSharedWorld(vimotest::TeamRepository& pRepository, QStringList& pPasswords)
{
    teamtest::Plan plan = twoUserPlan(4);
    plan.SharedObjects = {4, 4};
    if (QString problem = writeTeamRepository(pRepository, plan, pPasswords); !problem.isEmpty())
        return problem;
    QSqlDatabase database = pRepository.connection().database();
    AdoQuery query(&pRepository.connection());
    const int flow = sequenceFlowType(&query);
    const QString defaultName = pRepository.value(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 190")).toString();
    if (defaultName.isEmpty() || flow == 0)
        return QStringLiteral("no task type or flow");
    const auto task = [&](const QString& pName) {
        return QVariantMap{{QStringLiteral("GroupID"), kTeamGroup},  {QStringLiteral("Name"), pName},
                           {QStringLiteral("ObjectType"), 190},      {QStringLiteral("ModelIDChild"), QVariant()},
                           {QStringLiteral("ModelIDAlloc"), QVariant()}, {QStringLiteral("Status"), 1},
                           {QStringLiteral("Subtype"), 0},           {QStringLiteral("NamePosition"), 1},
                           {QStringLiteral("VolumePeriodUnit"), 1},  {QStringLiteral("TimeUnit"), 2},
                           {QStringLiteral("CostUnit"), 3},          {QStringLiteral("FlagOpen"), 1}};
    };
    const QString u = QStringLiteral("preparacion"), pc = QStringLiteral("pc");
    for (const QString& problem :
         {insertWhole(database, "dbObject", kX, task(defaultName), 1),
          insertWhole(database, "dbObject", QStringLiteral("OTEAM-F"), task(QStringLiteral("Recibir pedido")), 2),
          insertWhole(database, "dbObject", QStringLiteral("OTEAM-T"), task(QStringLiteral("Revisar stock")), 3),
          insertWhole(database, "dbConnector", kR,
                      {{QStringLiteral("GroupID"), kTeamGroup},
                       {QStringLiteral("ConnectorType"), flow},
                       {QStringLiteral("ObjectIDOrigin"), QStringLiteral("OTEAM-F")},
                       {QStringLiteral("ObjectIDDestiny"), QStringLiteral("OTEAM-T")},
                       {QStringLiteral("Name"), QStringLiteral("Comprueba")},
                       {QStringLiteral("FlagOpen"), 1}},
                      4)})
        if (!problem.isEmpty())
            return problem;
    // Below the models' own row of tasks, in view.
    for (int m = 0; m < 2; ++m) {
        const QString model = sharedModelOf(m);
        const QString from = m == 0 ? kFromA : kFromB, to = m == 0 ? kToA : kToB;
        if (!kfgInsertObjOcc(&query, m == 0 ? kX1 : kX2, 190, kX, model, 64, 288, 160, 80, 0, -1, -1, -1, u, pc, 20, 0)
            || !kfgInsertObjOcc(&query, from, 190, QStringLiteral("OTEAM-F"), model, 448, 288, 160, 80, 0, -1, -1, -1, u, pc, 21, 0)
            || !kfgInsertObjOcc(&query, to, 190, QStringLiteral("OTEAM-T"), model, 832, 288, 160, 80, 0, -1, -1, -1, u, pc, 22, 0)
            || !kfgInsertCxnOcc(&query, m == 0 ? kR1 : kR2, kR, model, from, to, 50, eDockRightMiddle, eDockLeftMiddle))
            return QStringLiteral("the occurrences were not written");
    }
    return QString();
}

// ---- the children -------------------------------------------------------------------------------

comTObj* occurrenceShown(TeamHand& pHand, const QString& pOccID)
{
    return pHand.model() ? TfrmModel::FFindOccurrence(pHand.model(), pOccID) : nullptr;
}

comTCxn* relationshipShown(TeamHand& pHand, const QString& pOccID)
{
    if (pHand.model())
        for (comTCxn* connector : pHand.model()->cConnectors())
            if (connector->cConnectorOccID == pOccID)
                return connector;
    return nullptr;
}

// A click on the occurrence; false when it is not shown or the click did not select it.
bool selectShown(TeamHand& pHand, const QString& pOccID)
{
    comTObj* object = occurrenceShown(pHand, pOccID);
    if (!object)
        return false;
    pHand.Hand.click(TeamHand::centre(object));
    return object->cSelected();
}

// The rows without the definitions' names: a window goes on showing the name it read while
// another user renames the definition in his model.
ModelRows withoutNames(ModelRows pRows)
{
    for (auto it = pRows.Objects.begin(); it != pRows.Objects.end(); ++it)
        it.value() = it.value().section(u'|', 0, 2);
    return pRows;
}

// What the window and the repository hold now: the window's occurrences against the
// repository's, X's row and occurrences, and the rows that lost their definition.
QJsonObject stateOf(TeamHand& pHand, const QString& pModelID)
{
    const ModelRows shown = withoutNames(windowRows(pHand.model()));
    const ModelRows held = withoutNames(pHand.heldRows(pModelID));
    return {{QStringLiteral("equal"), shown == held},
            {QStringLiteral("differences"), jsonList(rowDifferences(shown, held))},
            {QStringLiteral("x"), objectRowOf(pHand.Check, kX)},
            {QStringLiteral("xOccurrences"), jsonList(occurrencesOfX(pHand.Check))},
            {QStringLiteral("orphans"), jsonList(orphansOf(pHand.Check))}};
}

void logStep(const QString& pKind, TeamHand& pHand, const QString& pModelID, QJsonObject pFields)
{
    const QJsonObject state = stateOf(pHand, pModelID);
    for (auto it = state.begin(); it != state.end(); ++it)
        pFields.insert(it.key(), it.value());
    vimotest::teamLog(pKind, pFields);
}

TfrmModel* openShared(TeamHand& pHand, const QString& pModelID)
{
    TfrmModel* opened = pHand.openByClicks(kTeamProject, pModelID);
    if (!opened || !opened->LockHeld)
        pHand.problem(QStringLiteral("%1 was not opened for editing").arg(pModelID));
    return opened && opened->LockHeld ? opened : nullptr;
}

// The first user: X's occurrence deleted, Ctrl+Z after the other user took X's last occurrence,
// X renamed with F2; then an end of R deleted and, after the other user renamed R, Ctrl+Z.
void scenarioFirst(vimotest::TeamProgram& pProgram, const QJsonObject& pConfig)
{
    TeamHand hand(pProgram, pConfig);
    const QString model = sharedModelOf(0);
    const bool opened = openShared(hand, model) != nullptr;
    vimotest::teamBarrier(QStringLiteral("open"));
    if (!opened)
        return;
    const bool selected = selectShown(hand, kX1);
    if (selected)
        hand.Hand.key(Qt::Key_Delete);
    logStep(QStringLiteral("a-deleted"), hand, model, {{QStringLiteral("selected"), selected},
                                                       {QStringLiteral("shown"), occurrenceShown(hand, kX1) != nullptr}});
    vimotest::teamBarrier(QStringLiteral("a-deleted"));
    vimotest::teamBarrier(QStringLiteral("b-deleted"));
    hand.Hand.key(Qt::Key_Z, Qt::ControlModifier);
    logStep(QStringLiteral("a-undone"), hand, model, {{QStringLiteral("shown"), occurrenceShown(hand, kX1) != nullptr}});
    // The object named with F2 over its occurrence, as a person names it.
    if (comTObj* object = occurrenceShown(hand, kX1)) {
        vimotest::onModal<TfrmEditObjName>(hand.window(), [](TfrmEditObjName* pDialog) {
            modelinputtest::typeObjectName(pDialog, kRenamed);
        });
        hand.Hand.pointTo(TeamHand::centre(object));
        hand.Hand.key(Qt::Key_F2);
        hand.window()->activateWindow();
        QApplication::setActiveWindow(hand.window());
        QApplication::processEvents();
    }
    logStep(QStringLiteral("a-renamed"), hand, model, {{QStringLiteral("messages"), jsonList(pProgram.Messages)}});
    vimotest::teamBarrier(QStringLiteral("a-undone"));
    vimotest::teamBarrier(QStringLiteral("b-undone"));

    const bool endSelected = selectShown(hand, kToA);
    if (endSelected)
        hand.Hand.key(Qt::Key_Delete);
    vimotest::teamLog(QStringLiteral("r-deleted"), {{QStringLiteral("selected"), endSelected},
                                                    {QStringLiteral("shown"), relationshipShown(hand, kR1) != nullptr},
                                                    {QStringLiteral("r"), relationshipRowOf(hand.Check, kR)}});
    vimotest::teamBarrier(QStringLiteral("r-a-deleted"));
    vimotest::teamBarrier(QStringLiteral("r-b-renamed"));
    hand.Hand.key(Qt::Key_Z, Qt::ControlModifier);
    comTCxn* back = relationshipShown(hand, kR1);
    logStep(QStringLiteral("r-undone"), hand, model,
            {{QStringLiteral("shown"), back != nullptr},
             {QStringLiteral("r"), relationshipRowOf(hand.Check, kR)},
             {QStringLiteral("ends"), columnOf(hand.Check, QStringLiteral("SELECT CONCAT(ObjectOccIDOrigin, '>', ObjectOccIDDestiny) "
                                                                          "FROM dbConnectorOcc WHERE ConnectorOccID = '%1'")
                                                               .arg(kR1))
                                          .join(u',')},
             {QStringLiteral("messages"), jsonList(pProgram.Messages)}});
    vimotest::teamBarrier(QStringLiteral("r-a-undone"));
    hand.close(model, true);
}

// The second user: X's last occurrence deleted after the first user's deletion, Ctrl+Z after the
// first user's; R renamed in his model through its properties (a right click on it).
void scenarioSecond(vimotest::TeamProgram& pProgram, const QJsonObject& pConfig)
{
    TeamHand hand(pProgram, pConfig);
    hand.LeaveOpen = {QStringLiteral("TfrmEditConnector")};
    const QString model = sharedModelOf(1);
    const bool opened = openShared(hand, model) != nullptr;
    vimotest::teamBarrier(QStringLiteral("open"));
    if (!opened)
        return;
    vimotest::teamBarrier(QStringLiteral("a-deleted"));
    const bool selected = selectShown(hand, kX2);
    if (selected)
        hand.Hand.key(Qt::Key_Delete);
    logStep(QStringLiteral("b-deleted"), hand, model, {{QStringLiteral("selected"), selected},
                                                       {QStringLiteral("shown"), occurrenceShown(hand, kX2) != nullptr}});
    vimotest::teamBarrier(QStringLiteral("b-deleted"));
    vimotest::teamBarrier(QStringLiteral("a-undone"));
    hand.Hand.key(Qt::Key_Z, Qt::ControlModifier);
    logStep(QStringLiteral("b-undone"), hand, model, {{QStringLiteral("shown"), occurrenceShown(hand, kX2) != nullptr},
                                                      {QStringLiteral("messages"), jsonList(pProgram.Messages)}});
    vimotest::teamBarrier(QStringLiteral("b-undone"));

    vimotest::teamBarrier(QStringLiteral("r-a-deleted"));
    bool shown = false;
    const comTObj* from = occurrenceShown(hand, kFromB);
    const comTObj* to = occurrenceShown(hand, kToB);
    if (from && to) {
        vimotest::onModal<TfrmEditConnector>(hand.window(), [&](TfrmEditConnector* pDialog) {
            shown = true;
            vimotest::activate(pDialog);
            pDialog->edtName->setFocus();
            QTest::keyClick(pDialog->edtName, Qt::Key_End);
            QTest::keyClicks(pDialog->edtName, kRelationshipTail);
            QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
            if (pDialog->isVisible())
                pDialog->reject();
        });
        hand.Hand.click(QPoint((from->Left + from->Width + to->Left) / 2, TeamHand::centre(from).y()), {}, Qt::RightButton);
        QApplication::processEvents();
    }
    vimotest::teamLog(QStringLiteral("r-renamed"), {{QStringLiteral("dialog"), shown}, {QStringLiteral("r"), relationshipRowOf(hand.Check, kR)}});
    vimotest::teamBarrier(QStringLiteral("r-b-renamed"));
    vimotest::teamBarrier(QStringLiteral("r-a-undone"));
    hand.close(model, true);
}

// The moment each user's command of the round goes, after the round's barrier.
void waitRound(const QJsonObject& pConfig, int pRound)
{
    const int ms = pConfig.value(QStringLiteral("Delays")).toArray().at(pRound).toInt();
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

QString roundBarrier(const char* pName, int pRound)
{
    return QStringLiteral("%1-%2").arg(QLatin1String(pName)).arg(pRound);
}

// The first user of the race: X's only occurrence deleted and Ctrl+Z, then in every round Ctrl+X
// (the redo takes X with its last occurrence) at the moment the other user's command runs, and Ctrl+Z
// again where the redo went through.
void raceRedo(vimotest::TeamProgram& pProgram, const QJsonObject& pConfig)
{
    TeamHand hand(pProgram, pConfig);
    const QString model = sharedModelOf(0);
    const bool opened = openShared(hand, model) != nullptr;
    vimotest::teamBarrier(QStringLiteral("open"));
    vimotest::teamBarrier(QStringLiteral("copied"));
    if (!opened)
        return;
    const bool selected = selectShown(hand, kX1);
    if (selected)
        hand.Hand.key(Qt::Key_Delete);
    const bool deleted = occurrenceShown(hand, kX1) == nullptr;
    hand.Hand.key(Qt::Key_Z, Qt::ControlModifier);
    logStep(QStringLiteral("ready"), hand, model, {{QStringLiteral("deleted"), selected && deleted},
                                                   {QStringLiteral("shown"), occurrenceShown(hand, kX1) != nullptr}});
    vimotest::teamBarrier(QStringLiteral("ready"));
    const int rounds = pConfig.value(QStringLiteral("Rounds")).toInt();
    // Against the paste, the redo lets the other user go once it has counted X's occurrences, and
    // goes on to delete X only once his paste has ended or waits for a row the redo holds.
    const bool placePaste = pConfig.value(QStringLiteral("Command")).toString() == QLatin1String("paste");
    int round = 0;
    bool counted = false, placed = false;
    if (placePaste)
        kClassUndoRestore::cSetCountedHook([&](AdoQuery* pQuery, const QStringList& pGoing) {
            if (counted || !pGoing.contains(kX))
                return;
            counted = true;
            vimotest::teamBarrier(roundBarrier("counted", round), 120, false);
            // Only the two users work on the repository: a session waiting for one of its rows is
            // the other user's paste, which waits for the redo.
            AdoConnection* connection = pQuery->Connection();
            QDeadlineTimer bound(60000);
            while (!placed && !bound.hasExpired()) {
                placed = vimotest::teamMarked(roundBarrier("pasted", round))
                         || !vimotest::mariaDbSessionsWaiting(connection->database(), connection->DatabaseName()).isEmpty();
                if (!placed)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    for (; round < rounds; ++round) {
        vimotest::teamBarrier(roundBarrier("go", round));
        waitRound(pConfig, round);
        const qsizetype before = pProgram.Messages.size();
        counted = placed = false;
        const qint64 started = vimotest::teamNow();
        hand.Hand.key(Qt::Key_X, Qt::ControlModifier);
        const qint64 ended = vimotest::teamNow();
        // A redo that never counted lets the other go after it, so that the round still ends.
        if (placePaste && !counted)
            vimotest::teamBarrier(roundBarrier("counted", round));
        const bool redone = occurrenceShown(hand, kX1) == nullptr;
        const QStringList said = pProgram.Messages.mid(before);
        vimotest::teamBarrier(roundBarrier("raced", round));
        logStep(QStringLiteral("redo"), hand, model, {{QStringLiteral("round"), round},
                                                      {QStringLiteral("t0"), started},
                                                      {QStringLiteral("t1"), ended},
                                                      {QStringLiteral("redone"), redone},
                                                      {QStringLiteral("placed"), counted && placed},
                                                      {QStringLiteral("messages"), jsonList(said)}});
        // Both users look at what both commands left before the reset changes it: a look is
        // several reads, and one made while the reset commits sees half of each state.
        vimotest::teamBarrier(roundBarrier("seen", round));
        if (redone)
            hand.Hand.key(Qt::Key_Z, Qt::ControlModifier);
        vimotest::teamLog(QStringLiteral("reset"), {{QStringLiteral("round"), round},
                                                    {QStringLiteral("shown"), occurrenceShown(hand, kX1) != nullptr}});
        vimotest::teamBarrier(roundBarrier("a-reset", round));
        vimotest::teamBarrier(roundBarrier("b-reset", round));
        logStep(QStringLiteral("settled"), hand, model, {{QStringLiteral("round"), round}});
    }
    kClassUndoRestore::cSetCountedHook({});
    hand.close(model, true);
}

// The second user of the race: X's occurrence in his model deleted (X stays, the first model shows
// it), X copied first where he pastes. Then in every round, at the moment the first user's redo
// runs, his command: "Pegar ocurrencia" with Ctrl+O (of a default-named object it pastes a
// definition of its own) and what it made deleted again; or Ctrl+Z, which brings X's occurrence
// back into his model, and Ctrl+X again.
void raceOther(vimotest::TeamProgram& pProgram, const QJsonObject& pConfig)
{
    TeamHand hand(pProgram, pConfig);
    const QString model = sharedModelOf(1);
    const bool paste = pConfig.value(QStringLiteral("Command")).toString() == QLatin1String("paste");
    const bool opened = openShared(hand, model) != nullptr;
    vimotest::teamBarrier(QStringLiteral("open"));
    bool deleted = false;
    if (opened && selectShown(hand, kX2)) {
        if (paste)
            hand.Hand.key(Qt::Key_C, Qt::ControlModifier);
        hand.Hand.key(Qt::Key_Delete);
        deleted = occurrenceShown(hand, kX2) == nullptr;
    }
    const std::optional<QPoint> at = opened ? hand.freePoint(QSize(176, 96)) : std::nullopt;
    vimotest::teamLog(QStringLiteral("copied"), {{QStringLiteral("copied"), deleted}, {QStringLiteral("point"), bool(at)}});
    vimotest::teamBarrier(QStringLiteral("copied"));
    vimotest::teamBarrier(QStringLiteral("ready"));
    if (!opened)
        return;
    const int rounds = pConfig.value(QStringLiteral("Rounds")).toInt();
    for (int round = 0; round < rounds; ++round) {
        QSet<QString> before;
        for (const comTObj* object : hand.model()->cObjects())
            before << object->cObjectOccID;
        if (at)
            hand.Hand.pointTo(*at);
        vimotest::teamBarrier(roundBarrier("go", round));
        // The paste goes once the first user's redo has counted X's occurrences.
        if (paste)
            vimotest::teamBarrier(roundBarrier("counted", round));
        else
            waitRound(pConfig, round);
        const qsizetype messagesBefore = pProgram.Messages.size();
        const qint64 started = vimotest::teamNow();
        hand.Hand.key(paste ? Qt::Key_O : Qt::Key_Z, Qt::ControlModifier);
        const qint64 ended = vimotest::teamNow();
        if (paste)
            vimotest::teamMark(roundBarrier("pasted", round));
        QStringList made;
        QList<comTObj*> shown;
        for (comTObj* object : hand.model()->cObjects())
            if (!before.contains(object->cObjectOccID)) {
                made << object->cObjectOccID + u'|' + object->cObjectID;
                shown << object;
            }
        const QStringList said = pProgram.Messages.mid(messagesBefore);
        vimotest::teamBarrier(roundBarrier("raced", round));
        logStep(QStringLiteral("other"), hand, model, {{QStringLiteral("round"), round},
                                                       {QStringLiteral("t0"), started},
                                                       {QStringLiteral("t1"), ended},
                                                       {QStringLiteral("made"), jsonList(made)},
                                                       {QStringLiteral("messages"), jsonList(said)}});
        vimotest::teamBarrier(roundBarrier("seen", round));
        vimotest::teamBarrier(roundBarrier("a-reset", round));
        if (!shown.isEmpty() && !paste) {
            hand.Hand.key(Qt::Key_X, Qt::ControlModifier);
        } else {
            // What the paste made goes again, with the definition it made.
            for (comTObj* object : shown) {
                hand.Hand.click(TeamHand::centre(object));
                if (object->cSelected())
                    hand.Hand.key(Qt::Key_Delete);
            }
        }
        logStep(QStringLiteral("cleared"), hand, model, {{QStringLiteral("round"), round}});
        vimotest::teamBarrier(roundBarrier("b-reset", round));
    }
    hand.close(model, true);
}

int sharedDefinitionChild()
{
    return vimotest::teamChildRun([](vimotest::TeamProgram& pProgram, const QJsonObject& pConfig) {
        const QString role = pConfig.value(QStringLiteral("Role")).toString();
        if (role == QLatin1String("scenario-first"))
            scenarioFirst(pProgram, pConfig);
        else if (role == QLatin1String("scenario-second"))
            scenarioSecond(pProgram, pConfig);
        else if (role == QLatin1String("race-redo"))
            raceRedo(pProgram, pConfig);
        else if (role == QLatin1String("race-other"))
            raceOther(pProgram, pConfig);
    });
}

// ---- the parent ---------------------------------------------------------------------------------

QJsonObject onlyEvent(const vimotest::TeamChildResult& pChild, const char* pKind)
{
    const QList<QJsonObject> found = pChild.eventsOf(pKind);
    EXPECT_EQ(found.size(), 1) << pChild.Name.toStdString() << " logged " << pKind << " " << found.size() << " times";
    return found.value(0);
}

QStringList textsOf(const QJsonObject& pEvent, const char* pKey)
{
    return pEvent.value(QLatin1String(pKey)).toVariant().toStringList();
}

// The children ran to their end, logged no problem, and each step's window showed what the
// repository held, with no row that lost its definition.
void expectCleanRun(const std::vector<vimotest::TeamChildResult>& pChildren)
{
    for (const vimotest::TeamChildResult& child : pChildren) {
        EXPECT_TRUE(child.Ended && child.ExitCode == 0) << child.Name.toStdString() << "\n" << child.OutputTail.toStdString();
        for (const QJsonObject& problem : child.eventsOf("problem"))
            ADD_FAILURE() << child.Name.toStdString() << ": " << eventText(problem).toStdString();
        EXPECT_EQ(child.eventsOf("done").size(), 1) << child.Name.toStdString() << " did not finish";
        for (const QJsonObject& event : child.Events) {
            if (!event.contains(QStringLiteral("equal")))
                continue;
            EXPECT_TRUE(event.value(QStringLiteral("equal")).toBool())
                << child.Name.toStdString() << " shows other rows than stored: " << eventText(event).toStdString();
            EXPECT_EQ(textsOf(event, "orphans"), QStringList()) << child.Name.toStdString() << ": " << eventText(event).toStdString();
        }
    }
}

// A column of a whole row ("column=value|...").
QString cellOf(const QString& pRow, const QString& pColumn)
{
    for (const QString& cell : pRow.split(u'|'))
        if (cell.startsWith(pColumn + u'='))
            return cell.mid(pColumn.size() + 1);
    return QStringLiteral("<absent>");
}

// The row without the columns named.
QString rowWithout(const QString& pRow, const QStringList& pColumns)
{
    QStringList kept;
    for (const QString& cell : pRow.split(u'|'))
        if (!pColumns.contains(cell.section(u'=', 0, 0)))
            kept << cell;
    return kept.join(u'|');
}

TEST(TeamSharedDefinition, DISABLED_Child)
{
    ASSERT_TRUE(vimotest::teamIsChild()) << "run by TeamSharedDefinition's other cases only";
    EXPECT_EQ(sharedDefinitionChild(), 0);
}

// Ana deletes X's occurrence in her model, Bea X's last one in hers; Ana's Ctrl+Z writes X back
// whole, Bea's leaves the row Ana renamed as it stands. Then Ana deletes an end of R, Bea renames R
// in her model, and Ana's Ctrl+Z gives back R's occurrence and leaves Bea's name.
TEST(TeamSharedDefinition, EachUndoWritesTheDefinitionBackWholeOrLeavesTheOtherUsersRow)
{
    vimotest::TeamRepository repository;
    QStringList passwords;
    const QString problem = writeSharedWorld(repository, passwords);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    const QSqlDatabase database = repository.connection().database();
    const QString storedX = objectRowOf(database, kX);
    const QString storedR = relationshipRowOf(database, kR);
    ASSERT_FALSE(storedX.isEmpty());
    ASSERT_FALSE(storedR.isEmpty());

    teamtest::Plan plan = twoUserPlan(4);
    vimotest::TeamRun run(QCoreApplication::applicationFilePath(), sharedDefinitionArguments());
    const QStringList barriers = {QStringLiteral("open"),        QStringLiteral("a-deleted"),   QStringLiteral("b-deleted"),
                                  QStringLiteral("a-undone"),    QStringLiteral("b-undone"),    QStringLiteral("r-a-deleted"),
                                  QStringLiteral("r-b-renamed"), QStringLiteral("r-a-undone")};
    for (int u = 0; u < 2; ++u) {
        QJsonObject config = childConfig(u == 0 ? QStringLiteral("scenario-first") : QStringLiteral("scenario-second"), plan,
                                         repository.database(), u, passwords[u]);
        config.insert(QStringLiteral("Barriers"), jsonList(barriers));
        ASSERT_TRUE(run.start(userOf(u), config));
    }
    EXPECT_TRUE(run.wait(300)) << "the users ran past their time";
    const std::vector<vimotest::TeamChildResult> children = run.results();
    ASSERT_EQ(children.size(), 2u);
    expectCleanRun(children);
    const vimotest::TeamChildResult& ana = children[0];
    const vimotest::TeamChildResult& bea = children[1];

    const QJsonObject anaDeleted = onlyEvent(ana, "a-deleted");
    EXPECT_TRUE(anaDeleted.value(QStringLiteral("selected")).toBool() && !anaDeleted.value(QStringLiteral("shown")).toBool())
        << eventText(anaDeleted).toStdString();
    EXPECT_EQ(anaDeleted.value(QStringLiteral("x")).toString(), storedX) << "Bea's model still shows X";
    const QJsonObject beaDeleted = onlyEvent(bea, "b-deleted");
    EXPECT_FALSE(beaDeleted.value(QStringLiteral("shown")).toBool()) << eventText(beaDeleted).toStdString();
    EXPECT_EQ(beaDeleted.value(QStringLiteral("x")).toString(), QString()) << "X went with its last occurrence";

    const QJsonObject anaUndone = onlyEvent(ana, "a-undone");
    EXPECT_TRUE(anaUndone.value(QStringLiteral("shown")).toBool());
    EXPECT_EQ(anaUndone.value(QStringLiteral("x")).toString(), storedX) << "Ana's Ctrl+Z wrote X back whole";
    EXPECT_EQ(textsOf(anaUndone, "xOccurrences"), QStringList{kX1});

    const QJsonObject anaRenamed = onlyEvent(ana, "a-renamed");
    const QString renamedX = anaRenamed.value(QStringLiteral("x")).toString();
    EXPECT_EQ(cellOf(renamedX, QStringLiteral("Name")), kRenamed) << eventText(anaRenamed).toStdString();
    const QStringList renameColumns = {QStringLiteral("Name"), QStringLiteral("LastChangeUser"), QStringLiteral("LastChangeMachine"),
                                       QStringLiteral("LastChangeDate")};
    EXPECT_EQ(rowWithout(renamedX, renameColumns), rowWithout(storedX, renameColumns));

    const QJsonObject beaUndone = onlyEvent(bea, "b-undone");
    EXPECT_TRUE(beaUndone.value(QStringLiteral("shown")).toBool());
    EXPECT_EQ(beaUndone.value(QStringLiteral("x")).toString(), renamedX) << "Bea's Ctrl+Z left Ana's row as it stands";
    EXPECT_EQ(textsOf(beaUndone, "xOccurrences"), (QStringList{kX1, kX2}));
    for (const QJsonObject& said : {anaRenamed, beaUndone})
        EXPECT_EQ(textsOf(said, "messages"), QStringList()) << eventText(said).toStdString();

    // R stayed for Bea's model when its occurrence went in Ana's.
    const QJsonObject relationshipDeleted = onlyEvent(ana, "r-deleted");
    EXPECT_TRUE(relationshipDeleted.value(QStringLiteral("selected")).toBool()
                && !relationshipDeleted.value(QStringLiteral("shown")).toBool())
        << eventText(relationshipDeleted).toStdString();
    EXPECT_EQ(relationshipDeleted.value(QStringLiteral("r")).toString(), storedR);
    const QJsonObject relationshipRenamed = onlyEvent(bea, "r-renamed");
    ASSERT_TRUE(relationshipRenamed.value(QStringLiteral("dialog")).toBool());
    const QString renamedR = relationshipRenamed.value(QStringLiteral("r")).toString();
    EXPECT_EQ(cellOf(renamedR, QStringLiteral("Name")), QStringLiteral("Comprueba") + kRelationshipTail) << renamedR.toStdString();
    const QJsonObject relationshipUndone = onlyEvent(ana, "r-undone");
    EXPECT_TRUE(relationshipUndone.value(QStringLiteral("shown")).toBool());
    EXPECT_EQ(relationshipUndone.value(QStringLiteral("ends")).toString(), kFromA + u'>' + kToA);
    EXPECT_EQ(relationshipUndone.value(QStringLiteral("r")).toString(), renamedR) << "Ana's Ctrl+Z left Bea's name";
    EXPECT_EQ(textsOf(relationshipUndone, "messages"), QStringList()) << eventText(relationshipUndone).toStdString();

    EXPECT_EQ(repository.table(QStringLiteral("SELECT ModelID FROM dbModel WHERE FlagOpen = 1")), QStringList());
}

// Ana's Ctrl+X takes X's last occurrence in her model while Bea's command in hers runs, round
// after round, one starting before, with or after the other. Whichever comes first, X's row is
// never gone while an occurrence shows it nor left without an occurrence, and never loses a
// column; a command the repository ends (a deadlock's victim) says so in Spanish and leaves its
// window as stored; and once both are undone X stands as it was stored.
void expectRaceHolds(const QString& pCommand, const QString& pRefused)
{
    vimotest::TeamRepository repository;
    QStringList passwords;
    const QString problem = writeSharedWorld(repository, passwords);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    const QString storedX = objectRowOf(repository.connection().database(), kX);
    ASSERT_FALSE(storedX.isEmpty());

    // Bea's start against Ana's, in milliseconds: before, at once, after.
    const QList<int> offsets = {0, -4, 4, -8, 8, 2, -40, 40, -2, -6, 6, 12, -12, 1, -1, 20};
    const int rounds = std::min(int(offsets.size()), vimotest::teamRepeats(2) * 4);
    QJsonArray anaDelays, beaDelays;
    QStringList barriers = {QStringLiteral("open"), QStringLiteral("copied"), QStringLiteral("ready")};
    for (int round = 0; round < rounds; ++round) {
        anaDelays << std::max(0, -offsets[round]);
        beaDelays << std::max(0, offsets[round]);
        for (const char* name : {"go", "counted", "raced", "seen", "a-reset", "b-reset"})
            if (std::strcmp(name, "counted") != 0 || pCommand == QLatin1String("paste"))
                barriers << roundBarrier(name, round);
    }
    teamtest::Plan plan = twoUserPlan(4);
    vimotest::TeamRun run(QCoreApplication::applicationFilePath(), sharedDefinitionArguments());
    for (int u = 0; u < 2; ++u) {
        QJsonObject config = childConfig(u == 0 ? QStringLiteral("race-redo") : QStringLiteral("race-other"), plan,
                                         repository.database(), u, passwords[u]);
        config.insert(QStringLiteral("Barriers"), jsonList(barriers));
        config.insert(QStringLiteral("Rounds"), rounds);
        config.insert(QStringLiteral("Delays"), u == 0 ? anaDelays : beaDelays);
        config.insert(QStringLiteral("Command"), pCommand);
        ASSERT_TRUE(run.start(userOf(u), config));
    }
    EXPECT_TRUE(run.wait(600)) << "the users ran past their time";
    const std::vector<vimotest::TeamChildResult> children = run.results();
    ASSERT_EQ(children.size(), 2u);
    expectCleanRun(children);
    const vimotest::TeamChildResult& ana = children[0];
    const vimotest::TeamChildResult& bea = children[1];

    const QJsonObject copied = onlyEvent(bea, "copied");
    ASSERT_TRUE(copied.value(QStringLiteral("copied")).toBool() && copied.value(QStringLiteral("point")).toBool())
        << eventText(copied).toStdString();
    const QJsonObject ready = onlyEvent(ana, "ready");
    ASSERT_TRUE(ready.value(QStringLiteral("deleted")).toBool() && ready.value(QStringLiteral("shown")).toBool())
        << eventText(ready).toStdString();
    ASSERT_EQ(ready.value(QStringLiteral("x")).toString(), storedX);

    const QList<QJsonObject> redos = ana.eventsOf("redo"), others = bea.eventsOf("other");
    const QList<QJsonObject> settled = ana.eventsOf("settled");
    ASSERT_EQ(redos.size(), rounds);
    ASSERT_EQ(others.size(), rounds);
    ASSERT_EQ(settled.size(), rounds);
    QMap<QString, int> outcomes;
    int overlapped = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        const QJsonObject& redo = redos[round];
        const QJsonObject& other = others[round];
        const bool redone = redo.value(QStringLiteral("redone")).toBool();
        const QStringList made = textsOf(other, "made");
        for (const QString& said : textsOf(redo, "messages"))
            EXPECT_EQ(said, kUndoRefused) << eventText(redo).toStdString();
        for (const QString& said : textsOf(other, "messages"))
            EXPECT_EQ(said, pRefused) << eventText(other).toStdString();
        EXPECT_EQ(redone, textsOf(redo, "messages").isEmpty()) << "a redo is done or refused: " << eventText(redo).toStdString();
        EXPECT_EQ(!made.isEmpty(), textsOf(other, "messages").isEmpty())
            << "Bea's command is done or refused: " << eventText(other).toStdString();
        EXPECT_LE(made.size(), 1) << eventText(other).toStdString();
        const bool ontoX = made.size() == 1 && made[0].section(u'|', 1) == kX;

        // After both: X stands whole while an occurrence shows it, and goes with its last one.
        const QString x = other.value(QStringLiteral("x")).toString();
        const QStringList xOccurrences = textsOf(other, "xOccurrences");
        if (x.isEmpty()) {
            EXPECT_TRUE(redone && !ontoX) << eventText(other).toStdString();
            EXPECT_EQ(xOccurrences, QStringList());
        } else {
            EXPECT_EQ(x, storedX) << "X lost columns";
            EXPECT_FALSE(xOccurrences.isEmpty()) << "X was left without an occurrence: " << eventText(other).toStdString();
        }
        const QString outcome = redone && ontoX      ? QStringLiteral("both done, X stays shown by Bea")
                                : redone && !made.isEmpty() ? QStringLiteral("both done, Bea's paste made a definition of its own")
                                : redone             ? QStringLiteral("Bea's command refused")
                                : !made.isEmpty()    ? QStringLiteral("Ana's redo refused")
                                                     : QStringLiteral("both refused");
        ++outcomes[outcome];
        const qint64 t0 = redo.value(QStringLiteral("t0")).toInteger();
        const bool through = other.value(QStringLiteral("t0")).toInteger() < redo.value(QStringLiteral("t1")).toInteger()
                             && t0 < other.value(QStringLiteral("t1")).toInteger();
        overlapped += through ? 1 : 0;
        // The paste went between the redo's count of X's occurrences and its deletion of X.
        if (pCommand == QLatin1String("paste")) {
            EXPECT_TRUE(redo.value(QStringLiteral("placed")).toBool() && through)
                << "the paste did not run inside the redo: " << eventText(redo).toStdString() << " / "
                << eventText(other).toStdString();
        }
        if (qEnvironmentVariableIsSet("VIMO_TEAM_VERBOSE"))
            std::printf("round %d: redo 0-%lld, Bea %lld-%lld ms: %s\n", round, redo.value(QStringLiteral("t1")).toInteger() - t0,
                        other.value(QStringLiteral("t0")).toInteger() - t0, other.value(QStringLiteral("t1")).toInteger() - t0,
                        qPrintable(outcome));

        // Both undone: X as stored, shown once, in Ana's model.
        EXPECT_EQ(settled[round].value(QStringLiteral("x")).toString(), storedX);
        EXPECT_EQ(textsOf(settled[round], "xOccurrences"), QStringList{kX1}) << eventText(settled[round]).toStdString();
    }
    for (auto it = outcomes.begin(); it != outcomes.end(); ++it)
        std::printf("%s: %d of %d\n", qPrintable(it.key()), it.value(), rounds);
    std::printf("the commands ran through each other in %d of %d rounds\n", overlapped, rounds);
    EXPECT_EQ(repository.table(QStringLiteral("SELECT ModelID FROM dbModel WHERE FlagOpen = 1")), QStringList());
}

// Bea's Ctrl+Z brings X's occurrence back into her model while Ana's redo takes its last one.
TEST(TeamSharedDefinition, AnUndoThatBringsAnOccurrenceBackAndARedoThatTakesTheLastOneKeepTheDefinitionWithIt)
{
    expectRaceHolds(QStringLiteral("undo"), kUndoRefused);
}

// Bea's "Pegar ocurrencia" of X while Ana's redo takes X's last occurrence: of a default-named
// object the paste makes a definition of its own, read from X's row as it stood.
TEST(TeamSharedDefinition, APasteOfTheObjectWhileARedoTakesItsLastOccurrenceLeavesNoOccurrenceWithoutItsDefinition)
{
    expectRaceHolds(QStringLiteral("paste"), kPasteRefused);
}

}  // namespace
}  // namespace teamdefinitions
