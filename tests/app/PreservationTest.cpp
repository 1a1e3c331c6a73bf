// Nothing a user wrote is lost. Every write path, driven as a user drives it, runs on a
// repository in which every column of every content row holds a value of its own (texts with
// quotes, accents and line breaks; numbers; dates). Every column of every row is compared before
// and after: only the columns that the path writes may differ, only the rows it creates may
// appear and only those it deletes may go. On SQLite and on the MariaDB test server (which must
// be running). A new write path adds one entry to kPreservePaths.
#include "ModelOpenWorld.h"

#include "editor/FormEditConnector.h"
#include "editor/FormEditObjName.h"
#include "editor/FormEditObject.h"
#include "explorer/FormEditGroup.h"
#include "explorer/FormEditModel.h"
#include "explorer/FormMerge.h"
#include "explorer/FormReorganize.h"
#include "maintenance/FormDefrag.h"
#include "maintenance/FormExportBackup.h"
#include "repository/kRepositorySchema.h"
#include "util/kfgSettings.h"
#include "support/ExplorerMouseDrag.h"
#include "support/ModalSupport.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <map>
#include <set>

namespace modelopentest {
namespace {

// ---------------------------------------------------------------------------------------------
// The census: every row of the content tables, column by column, as text.

using CensusRow = std::map<QString, QString>;
using CensusTable = std::map<QString, CensusRow>;  // by the row's id (its first column)
using Census = std::map<QString, CensusTable>;

const char* const kPreserveTables[] = {"dbDatabase", "dbProject", "dbGroup", "dbModel", "dbObject", "dbObjectOcc",
                                       "dbConnector", "dbConnectorOcc"};

QString preserveCell(const QVariant& pValue)
{
    if (pValue.isNull())
        return QStringLiteral("NULL");
    if (pValue.typeId() == QMetaType::QByteArray)
        return QStringLiteral("0x") + QString::fromLatin1(pValue.toByteArray().toHex());
    if (pValue.typeId() == QMetaType::QDateTime)
        return pValue.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return pValue.toString();
}

Census preserveCensus(QSqlDatabase& pDatabase)
{
    Census census;
    for (const char* table : kPreserveTables) {
        QSqlQuery query(pDatabase);
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM ") + QLatin1String(table))) << table;
        CensusTable& rows = census[QLatin1String(table)];
        while (query.next()) {
            CensusRow row;
            const QSqlRecord record = query.record();
            for (int i = 0; i < record.count(); ++i)
                row[record.fieldName(i)] = preserveCell(query.value(i));
            rows[preserveCell(query.value(0))] = row;
        }
    }
    return census;
}

// The repository's form of the fixture's short names: a prefix letter and an upper-case GUID
// in braces, as the program makes its ids (relationship occurrences take "D"); the short name
// stays readable in the last group.
QString preserveId(const QString& pAlias)
{
    const QChar letter = pAlias.startsWith(u'X') ? QChar(u'D') : pAlias.front();
    return letter + QStringLiteral("{5EED0000-0000-4000-8000-")
           + QString::fromLatin1(pAlias.toLatin1().toHex().toUpper()).rightJustified(12, u'0') + u'}';
}

QString preserveId(const char* pAlias)
{
    return preserveId(QLatin1String(pAlias));
}

// The short name of an id, for the messages; the id itself when it is none of the fixture's.
QString preserveAlias(const QString& pId)
{
    if (pId.size() != 39 || pId.mid(1, 25) != QStringLiteral("{5EED0000-0000-4000-8000-"))
        return pId;
    QByteArray alias = QByteArray::fromHex(pId.mid(26, 12).toLatin1());
    while (alias.startsWith('\0'))
        alias.remove(0, 1);
    return QString::fromLatin1(alias);
}

// ---------------------------------------------------------------------------------------------
// What a path may change.

using RowTest = std::function<bool(const QString& pId, const CensusRow& pRow)>;

// Columns that may differ in the rows of a table that the test selects.
struct MayDiffer
{
    QString Table;
    RowTest Rows;
    QStringList Columns;
};

RowTest rowsWithId(QStringList pAliases)
{
    QStringList ids;
    for (const QString& alias : pAliases)
        ids << preserveId(alias);
    return [ids](const QString& pId, const CensusRow&) { return ids.contains(pId); };
}

// The rows whose column holds the fixture's id of that short name.
RowTest rowsWhere(QString pColumn, const char* pAlias)
{
    const QString id = preserveId(pAlias);
    return [pColumn, id](const QString&, const CensusRow& pRow) {
        const auto it = pRow.find(pColumn);
        return it != pRow.end() && it->second == id;
    };
}

const QStringList kStamp{QStringLiteral("LastChangeUser"), QStringLiteral("LastChangeMachine"),
                         QStringLiteral("LastChangeDate")};

QStringList withStamp(QStringList pColumns)
{
    return pColumns + kStamp;
}

// Opening a model locks it in its row.
std::vector<MayDiffer> lockOf(const char* pModel)
{
    return {{QStringLiteral("dbModel"), rowsWithId({QLatin1String(pModel)}), withStamp({QStringLiteral("FlagOpen")})}};
}

// Saving the open model rewrites its occurrences (z-orders renumbered by the load) and stamps them.
std::vector<MayDiffer> saveOf(const char* pModel)
{
    auto allowed = lockOf(pModel);
    allowed.push_back({QStringLiteral("dbObjectOcc"), rowsWhere(QStringLiteral("ModelID"), pModel),
                       withStamp({QStringLiteral("ZOrder"), QStringLiteral("FlagOpen")})});
    allowed.push_back({QStringLiteral("dbConnectorOcc"), rowsWhere(QStringLiteral("ModelID"), pModel),
                       {QStringLiteral("FlagOpen")}});
    return allowed;
}

// Closing the model writes the view the user leaves behind and releases the lock.
std::vector<MayDiffer> closeOf(const char* pModel)
{
    auto allowed = saveOf(pModel);
    allowed.push_back({QStringLiteral("dbModel"), rowsWithId({QLatin1String(pModel)}),
                       {QStringLiteral("Bench1Value"), QStringLiteral("Bench2Value"), QStringLiteral("Bench3Value"),
                        QStringLiteral("FreeValue01"), QStringLiteral("FreeValue02")}});
    return allowed;
}

// The moved occurrence gets its place; its relationships may take other docks and breaks.
std::vector<MayDiffer> moveOf(const char* pOccurrence, QStringList pConnectorOccs)
{
    return {{QStringLiteral("dbObjectOcc"), rowsWithId({QLatin1String(pOccurrence)}),
             {QStringLiteral("PositionX"), QStringLiteral("PositionY")}},
            {QStringLiteral("dbConnectorOcc"), rowsWithId(pConnectorOccs),
             {QStringLiteral("DockOrigin"), QStringLiteral("DockDestiny"), QStringLiteral("BreakX")}}};
}

std::vector<MayDiffer> operator+(std::vector<MayDiffer> pA, const std::vector<MayDiffer>& pB)
{
    pA.insert(pA.end(), pB.begin(), pB.end());
    return pA;
}

struct CellRef
{
    const char* Table;
    const char* Id;
    const char* Column;
};

struct RowRef
{
    const char* Table;
    const char* Id;
};

class Session;

// One write path: the user's steps and what the path's Part lets them change.
struct PreservePath
{
    const char* Name;
    std::function<void(Session&)> Drive;
    std::vector<MayDiffer> Allowed;
    // Cells the path must change: proof that it ran.
    std::vector<CellRef> MustChange;
    // Tables in which the path creates rows.
    QStringList Creates;
    // Rows the path deletes; every one of them must be gone.
    std::vector<RowRef> Deletes;
};

// ---------------------------------------------------------------------------------------------
// The fixture: two projects, each column of each row with a value of its own.

// A small picture, different for every row that holds one.
QByteArray preservePicture(int pSeed)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((pSeed * 37) % 360, 200, 220));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The value of a column that the fixture does not set itself: distinct for each row and column.
QVariant preserveValue(const kColumnDef& pColumn, const QString& pTag, int pRow, int pIndex)
{
    switch (pColumn.Type) {
    case kColumnType::Text:
        return QStringLiteral("%1·%2 d'Ñ\"\r\n«ú» \"cita\" y más").arg(pTag).arg(pIndex).left(pColumn.Size);
    case kColumnType::Memo:
        return QStringLiteral("%1·%2 l'«Descripción» \"larga\"\r\nsegunda línea: ñandú\r\n\ttercera").arg(pTag).arg(pIndex);
    case kColumnType::Smallint: return 1000 + pRow * 100 + pIndex;
    case kColumnType::Integer: return 200000 + pRow * 1000 + pIndex;
    case kColumnType::Currency: return pRow * 100 + pIndex + 0.3125;
    case kColumnType::Double: return pRow * 10 + pIndex + 0.625;
    case kColumnType::DateTime:
        return QDateTime(QDate(2019, 2, 3).addDays(pRow * 5 + pIndex), QTime(8, 0).addSecs(pIndex * 97))
            .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case kColumnType::Blob: return preservePicture(pRow * 7 + pIndex);
    }
    return QVariant();
}

struct FixtureRow
{
    const char* Table;
    const char* Id;
    QVariantMap Values;  // the columns whose values carry meaning; NULL where the link is absent
};

// Integer colours of the platform (0x00BBGGRR), one set per occurrence.
QVariantMap occurrenceLook(int pSeed, const QString& pFont)
{
    return {{QStringLiteral("Color"), 0x00C0D0E0 + pSeed * 0x010203},
            {QStringLiteral("ColorLaneHead"), 0x00405060 + pSeed * 0x020301},
            {QStringLiteral("BorderLine"), 1 + pSeed % 4},
            {QStringLiteral("BorderSize"), 2 + pSeed % 3},
            {QStringLiteral("BorderColor"), 0x00203040 + pSeed * 0x030102},
            {QStringLiteral("BorderStyle"), 1 + pSeed % 4},
            {QStringLiteral("FontName"), pFont},
            {QStringLiteral("FontSize"), 9 + pSeed % 4},
            {QStringLiteral("FontColor"), 0x00102030 + pSeed * 0x010101},
            {QStringLiteral("FontStyle"), 1 + (pSeed + 1) % 4},
            {QStringLiteral("NamePosition"), pSeed % 4},
            {QStringLiteral("FlagHideName"), pSeed % 2},
            {QStringLiteral("FlagOpen"), 1}};
}

QVariantMap occurrence(const char* pObject, const char* pModel, int pType, int pX, int pY, int pWidth, int pHeight,
                       int pSeed, const QString& pFont)
{
    QVariantMap values = occurrenceLook(pSeed, pFont);
    values.insert({{QStringLiteral("ObjectID"), preserveId(pObject)},
                   {QStringLiteral("ModelID"), preserveId(pModel)},
                   {QStringLiteral("ObjectOccType"), pType},
                   {QStringLiteral("PositionX"), pX},
                   {QStringLiteral("PositionY"), pY},
                   {QStringLiteral("SizeX"), pWidth},
                   {QStringLiteral("SizeY"), pHeight},
                   {QStringLiteral("SizeLane"), 32 + 16 * pSeed}});
    return values;
}

// A null link where the object has no sub-level or detailed view.
QVariant link(const char* pAlias)
{
    return pAlias ? QVariant(preserveId(pAlias)) : QVariant();
}

QVariantMap object(const char* pGroup, int pType, const char* pChild, const char* pAlloc, int pSeed)
{
    return {{QStringLiteral("GroupID"), preserveId(pGroup)},
            {QStringLiteral("ObjectType"), pType},
            {QStringLiteral("ModelIDChild"), link(pChild)},
            {QStringLiteral("ModelIDAlloc"), link(pAlloc)},
            {QStringLiteral("Status"), 1 + pSeed % 3},
            {QStringLiteral("Subtype"), 0},
            {QStringLiteral("VolumePeriodUnit"), 1 + pSeed % 3},
            {QStringLiteral("TimeUnit"), 1 + (pSeed + 1) % 3},
            {QStringLiteral("CostUnit"), 1 + (pSeed + 2) % 3},
            {QStringLiteral("NamePosition"), pSeed % 4},
            {QStringLiteral("FlagOpen"), 1}};
}

QVariantMap model(const char* pGroup, int pType, int pLevel, const char* pParent, int pSeed)
{
    return {{QStringLiteral("GroupID"), preserveId(pGroup)},
            {QStringLiteral("ModelType"), pType},
            {QStringLiteral("ModelLevel"), pLevel},
            {QStringLiteral("ModelIDParent"), link(pParent)},
            {QStringLiteral("ModelStatus"), 1 + pSeed % 3},
            {QStringLiteral("Width"), 32000},
            {QStringLiteral("Height"), 32000},
            // The stored view: zoom 100, no scrolling, print scale and orientation.
            {QStringLiteral("Bench1Value"), 100},
            {QStringLiteral("Bench2Value"), 0},
            {QStringLiteral("Bench3Value"), 0},
            {QStringLiteral("FreeValue01"), 80 + pSeed},
            {QStringLiteral("FreeValue02"), 2},
            {QStringLiteral("FlagOpen"), 0}};
}

QVariantMap connectorOcc(const char* pConnector, const char* pModel, const char* pFrom, const char* pTo, int pDockFrom,
                         int pDockTo, int pBreak, int pLabel)
{
    return {{QStringLiteral("ConnectorID"), preserveId(pConnector)},
            {QStringLiteral("ModelID"), preserveId(pModel)},
            {QStringLiteral("ObjectOccIDOrigin"), preserveId(pFrom)},
            {QStringLiteral("ObjectOccIDDestiny"), preserveId(pTo)},
            {QStringLiteral("DockOrigin"), pDockFrom},
            {QStringLiteral("DockDestiny"), pDockTo},
            {QStringLiteral("BreakX"), pBreak},
            {QStringLiteral("BreakY"), pLabel},
            {QStringLiteral("FlagOpen"), 1}};
}

// Project D1: group G1 with the BPMN model M1 (start SS, tasks ST1 and ST2, end SE, joined by
// X1, X2, X3, and a pool SP below them), M2 (a second occurrence of each task and of X2), the
// sub-level MS of ST2's object and the detailed view MA of ST1's object; an object OORPH without
// occurrence. Project D2: group G2 with model M3. Objects live in each project's objects
// repository group. The start and end events and the pool have neither sub-level nor detailed
// view, and a header size belongs to pools and lanes only: those columns hold nothing.
std::vector<FixtureRow> preserveFixture(int pSequenceType)
{
    const QString serif = QStringLiteral("DejaVu Serif"), mono = QStringLiteral("DejaVu Sans Mono"),
                  liberation = QStringLiteral("Liberation Sans"), sans = QStringLiteral("DejaVu Sans");
    const auto cxn = [&](const char* pFrom, const char* pTo) {
        return QVariantMap{{QStringLiteral("GroupID"), preserveId("GR1")},
                           {QStringLiteral("ConnectorType"), pSequenceType},
                           {QStringLiteral("ObjectIDOrigin"), preserveId(pFrom)},
                           {QStringLiteral("ObjectIDDestiny"), preserveId(pTo)},
                           {QStringLiteral("FlagOpen"), 1}};
    };
    const auto group = [](const char* pProject, const char* pName) {
        QVariantMap values{{QStringLiteral("DatabaseID"), preserveId(pProject)}, {QStringLiteral("GroupLevel"), 1}};
        if (pName)
            values.insert(QStringLiteral("Name"), QLatin1String(pName));
        return values;
    };
    const auto flat = [](QVariantMap pValues) {
        pValues.insert(QStringLiteral("SizeLane"), 0);
        return pValues;
    };
    const char* const repository = "VIMO_Objects_Repository";
    return {
        {"dbDatabase", "D1", {}},
        {"dbDatabase", "D2", {}},
        {"dbProject", "C2", {{QStringLiteral("DatabaseID"), preserveId("D1")}, {QStringLiteral("Status"), 2}}},
        {"dbGroup", "GR1", group("D1", repository)},
        {"dbGroup", "G1", group("D1", nullptr)},
        {"dbGroup", "GR2", group("D2", repository)},
        {"dbGroup", "G2", group("D2", nullptr)},
        {"dbModel", "M1", model("G1", 150, 1, nullptr, 1)},
        {"dbModel", "M2", model("G1", 150, 1, nullptr, 2)},
        {"dbModel", "MS", model("G1", 150, 2, "M1", 3)},
        {"dbModel", "MA", model("G1", 21, 2, "M1", 4)},
        {"dbModel", "M3", model("G2", 150, 1, nullptr, 5)},
        {"dbObject", "OS", object("GR1", 160, nullptr, nullptr, 1)},
        {"dbObject", "OT1", object("GR1", 190, nullptr, "MA", 2)},
        {"dbObject", "OT2", object("GR1", 190, "MS", nullptr, 3)},
        {"dbObject", "OE", object("GR1", 180, nullptr, nullptr, 4)},
        {"dbObject", "OP", object("GR1", 145, nullptr, nullptr, 5)},
        {"dbObject", "OORPH", object("GR1", 190, nullptr, nullptr, 6)},
        {"dbObject", "OX", object("GR2", 190, nullptr, nullptr, 7)},
        {"dbObjectOcc", "SS", flat(occurrence("OS", "M1", 160, 96, 176, 48, 48, 1, serif))},
        {"dbObjectOcc", "ST1", flat(occurrence("OT1", "M1", 190, 224, 160, 160, 80, 2, mono))},
        {"dbObjectOcc", "ST2", flat(occurrence("OT2", "M1", 190, 512, 160, 160, 80, 3, liberation))},
        {"dbObjectOcc", "SE", flat(occurrence("OE", "M1", 180, 800, 176, 48, 48, 4, sans))},
        {"dbObjectOcc", "SP", occurrence("OP", "M1", 145, 96, 480, 896, 208, 5, serif)},
        {"dbObjectOcc", "ST1B", flat(occurrence("OT1", "M2", 190, 224, 160, 160, 80, 6, mono))},
        {"dbObjectOcc", "ST2B", flat(occurrence("OT2", "M2", 190, 512, 160, 160, 80, 7, liberation))},
        {"dbObjectOcc", "SMS", flat(occurrence("OT1", "MS", 190, 224, 160, 160, 80, 8, sans))},
        {"dbObjectOcc", "SX", flat(occurrence("OX", "M3", 190, 224, 160, 160, 80, 9, serif))},
        {"dbConnector", "C1", cxn("OS", "OT1")},
        {"dbConnector", "C2", cxn("OT1", "OT2")},
        {"dbConnector", "C3", cxn("OT2", "OE")},
        {"dbConnectorOcc", "X1", connectorOcc("C1", "M1", "SS", "ST1", 13, 10, 40, 62)},
        {"dbConnectorOcc", "X2", connectorOcc("C2", "M1", "ST1", "ST2", 13, 10, 45, 65)},
        {"dbConnectorOcc", "X3", connectorOcc("C3", "M1", "ST2", "SE", 13, 10, 55, 70)},
        {"dbConnectorOcc", "X2B", connectorOcc("C2", "M2", "ST1B", "ST2B", 13, 10, 60, 73)},
    };
}

void preserveWrite(World& pWorld)
{
    TfrmMDI& window = *pWorld.first().Window;
    QSqlDatabase& database = window.Services.pConnection->database();
    // The relationships take a type of the repository's own methodology.
    ASSERT_TRUE(window.FQueriesAttach());
    window.FMethodologyLoad(&window.Services.qryMethod);
    ASSERT_GT(pWorld.arrowType(), 0);
    const std::vector<FixtureRow> rows = preserveFixture(pWorld.arrowType());
    for (size_t number = 0; number < rows.size(); ++number) {
        const FixtureRow& row = rows[number];
        const kTableDef* table = kfgFindRepositoryTable(QLatin1String(row.Table));
        ASSERT_NE(table, nullptr) << row.Table;
        QStringList columns, marks;
        QVariantList values;
        int index = 0;
        for (const kColumnDef& column : *table) {
            const QString name = QString::fromUtf16(column.Name);
            // MySQL reserves the word: the repository there names the column ReleaseData.
            const bool renamed = name == QStringLiteral("Release") && pWorld.Mode == Backend::MariaDB;
            columns << (renamed ? QStringLiteral("ReleaseData") : name);
            marks << QStringLiteral("?");
            if (index == 0)
                values << preserveId(row.Id);
            else if (row.Values.contains(name))
                values << row.Values.value(name);
            else
                values << preserveValue(column, QLatin1String(row.Id), int(number), index);
            ++index;
        }
        QSqlQuery insert(database);
        ASSERT_TRUE(insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(QLatin1String(row.Table), columns.join(u','), marks.join(u','))))
            << insert.lastError().text().toStdString();
        for (const QVariant& value : values)
            insert.addBindValue(value);
        ASSERT_TRUE(insert.exec()) << row.Table << " " << row.Id << ": " << insert.lastError().text().toStdString();
    }
}

// ---------------------------------------------------------------------------------------------
// The user at the main window.

class Session
{
public:
    Session(World& pWorld) : Env(pWorld) {}

    Client& client() { return Env.first(); }
    TfrmMDI& mdi() { return *client().Window; }
    TfrmModel* model() { return client().model(); }
    QWidget* canvas() { return client().canvas(); }
    comTObj* occ(const char* pId) { return client().object(preserveId(pId)); }
    static QPoint centre(const comTObj* pObject) { return Client::centreOf(pObject); }
    void pointTo(const QPoint& pAt) { client().pointTo(pAt); }
    void click(const QPoint& pAt, Qt::MouseButton pButton = Qt::LeftButton) { client().clickAt(pAt, pButton); }

    // The explorer's project row, then the model's.
    void open(const char* pModel = "M1")
    {
        ASSERT_TRUE(client().node(preserveId(pModel)) || client().click(preserveId("D1")));
        ASSERT_TRUE(client().click(preserveId(pModel)));
        ASSERT_NE(model(), nullptr);
        ASSERT_EQ(model()->ModelID, preserveId(pModel));
        ASSERT_TRUE(model()->LockHeld) << Env.Messages.join(QStringLiteral(" | ")).toStdString();
        QTest::qWait(20);
    }

    // Drags the occurrence by the offset with the mouse.
    void drag(const char* pOccurrence, const QPoint& pBy)
    {
        comTObj* object = occ(pOccurrence);
        ASSERT_NE(object, nullptr) << pOccurrence;
        const QPoint from = centre(object);
        const QPoint before(object->Left, object->Top);
        client().pointTo(from);
        QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 4; ++step)
            client().pointTo(from + pBy * step / 4, Qt::LeftButton);
        QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, from + pBy);
        QApplication::processEvents();
        object = occ(pOccurrence);
        ASSERT_NE(QPoint(object->Left, object->Top), before) << "the drag moved the object";
        ASSERT_TRUE(model()->Changed);
    }

    // The command's button, once the action states are up to date.
    void trigger(const char* pAction)
    {
        mdi().FUpdateActions();
        ASSERT_TRUE(client().command(pAction)) << pAction << " is enabled";
    }

    template <typename Dialog>
    std::shared_ptr<bool> onModalReady(std::function<bool(Dialog*)> pReady, std::function<void(Dialog*)> pSteps)
    {
        auto shown = std::make_shared<bool>(false);
        vimotest::onModalReady<Dialog>(&mdi(), pReady, [shown, pSteps](Dialog* pDialog) {
            *shown = true;
            pSteps(pDialog);
        });
        return shown;
    }

    template <typename Dialog>
    std::shared_ptr<bool> onModal(std::function<void(Dialog*)> pSteps)
    {
        auto shown = std::make_shared<bool>(false);
        vimotest::onModal<Dialog>(&mdi(), [shown, pSteps](Dialog* pDialog) {
            *shown = true;
            pSteps(pDialog);
        });
        return shown;
    }

    World& Env;
};

void typeInto(QWidget* pField, const QString& pText)
{
    pField->setFocus();
    QTest::keyClick(pField, Qt::Key_End);
    // Key by key, accented letters included.
    for (const QChar ch : pText) {
        QTest::sendKeyEvent(QTest::Press, pField, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, pField, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// ---------------------------------------------------------------------------------------------
// The write paths.

void moveAndSave(Session& pSession)
{
    pSession.open();
    pSession.drag("ST1", QPoint(64, 48));
    pSession.trigger("actModelSave");
    ASSERT_FALSE(pSession.model()->Changed);
}

void autosaveTick(Session& pSession)
{
    pSession.open();
    pSession.drag("ST1", QPoint(64, 48));
    kClassMainServices& s = pSession.client().services();
    ASSERT_TRUE(s.UserWorking.cUserWorking_Start(&s.qryLog, s.CurrentUserID, s.MachineName, QStringLiteral("hw")));
    // The user leaves the model alone; the timer comes round.
    QTimer* timer = pSession.mdi().tmrAutosave;
    timer->setInterval(30);
    timer->start();
    QDeadlineTimer deadline(20000);
    while (pSession.model()->Changed && !deadline.hasExpired())
        QTest::qWait(20);
    timer->stop();
    ASSERT_FALSE(pSession.model()->Changed) << "the tick saved the model";
}

void undoThenSave(Session& pSession)
{
    pSession.open();
    const QPoint before(pSession.occ("ST1")->Left, pSession.occ("ST1")->Top);
    pSession.drag("ST1", QPoint(64, 48));
    pSession.trigger("actEditUndo");
    comTObj* back = pSession.occ("ST1");
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(QPoint(back->Left, back->Top), before) << "undo puts the object back";
    pSession.trigger("actModelSave");
    ASSERT_FALSE(pSession.model()->Changed);
}

// A double click on the second task opens its properties; the user adds to the responsible
// person and saves.
void objectDialogSave(Session& pSession)
{
    pSession.open();
    const QPoint at = Session::centre(pSession.occ("ST2"));
    const auto shown = pSession.onModal<TfrmEditObject>([](TfrmEditObject* pDialog) {
        typeInto(pDialog->edtPersonResponsible, QStringLiteral(" y Ñúñez"));
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
        if (pDialog->isVisible()) {
            ADD_FAILURE() << "the object dialog stayed open";
            pDialog->reject();
        }
    });
    pSession.click(at);
    pSession.pointTo(at);
    QTest::mouseDClick(pSession.canvas(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(pSession.canvas(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
    ASSERT_TRUE(*shown) << "the object dialog opened";
}

// A right click on the relationship between the two tasks opens its properties; the user adds to
// its name and saves.
void relationshipDialogSave(Session& pSession)
{
    pSession.open();
    const comTObj* from = pSession.occ("ST1");
    const comTObj* to = pSession.occ("ST2");
    const QPoint at((from->Left + from->Width + to->Left) / 2, Session::centre(from).y());
    const auto shown = pSession.onModal<TfrmEditConnector>([](TfrmEditConnector* pDialog) {
        typeInto(pDialog->edtName, QStringLiteral(" sí"));
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
        if (pDialog->isVisible()) {
            ADD_FAILURE() << "the relationship dialog stayed open";
            pDialog->reject();
        }
    });
    pSession.click(at, Qt::RightButton);
    ASSERT_TRUE(*shown) << "the relationship dialog opened";
}

// F2 with the pointer over the second task renames its object (and its sub-level model).
void renameObject(Session& pSession)
{
    pSession.open();
    const QPoint at = Session::centre(pSession.occ("ST2"));
    const auto shown = pSession.onModal<TfrmEditObjName>([](TfrmEditObjName* pDialog) {
        pDialog->edtName->selectAll();
        typeInto(pDialog->edtName, QStringLiteral("Revisión del «pedido»"));
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
        if (pDialog->isVisible()) {
            ADD_FAILURE() << "the rename dialog stayed open";
            pDialog->reject();
        }
    });
    pSession.pointTo(at);
    pSession.canvas()->setFocus();
    QTest::keyClick(pSession.canvas(), Qt::Key_F2);
    QApplication::processEvents();
    ASSERT_TRUE(*shown) << "the rename dialog opened";
}

void unlock(Session& pSession)
{
    pSession.open();
    pSession.drag("ST1", QPoint(64, 48));
    pSession.trigger("actMvimoUnlockModel");
    ASSERT_NE(pSession.model(), nullptr) << "the model is loaded again";
    ASSERT_FALSE(pSession.model()->Changed);
}

void clickAway(Session& pSession, const char* pNode)
{
    pSession.open();
    pSession.drag("ST1", QPoint(64, 48));
    ASSERT_TRUE(pSession.client().click(preserveId(pNode)));
    QApplication::processEvents();
    ASSERT_EQ(pSession.model(), nullptr) << "the click closes the model";
}

// The node dragged by mouse onto the other project's node: the copy dialog, confirmed.
void dragOnto(Session& pSession, const char* pSource, const char* pTarget)
{
    ASSERT_TRUE(pSession.client().click(preserveId("D2")));  // loads the target project
    ASSERT_TRUE(pSession.client().click(preserveId("D1")));
    ASSERT_TRUE(pSession.client().click(preserveId(pSource)));
    QTreeWidgetItem* source = pSession.client().node(preserveId(pSource));
    QTreeWidgetItem* target = pSession.client().node(preserveId(pTarget));
    ASSERT_NE(target, nullptr);
    vimotest::ExplorerMouseDrag mouse(pSession.mdi());
    ASSERT_TRUE(mouse.onto(source, target)) << "the drop is offered";
    const auto shown = pSession.onModal<TfrmMerge>([](TfrmMerge* pDialog) {
        QTest::mouseClick(pDialog->btnYes, Qt::LeftButton);
        if (pDialog->isVisible()) {
            ADD_FAILURE() << "the copy dialog stayed open: " << pDialog->LastErrorText.toStdString();
            pDialog->done(QDialog::Rejected);
        }
    });
    mouse.drop();
    mouse.release();
    ASSERT_TRUE(*shown) << "the drop shows the copy dialog";
    ASSERT_TRUE(frmMerge->cResult) << frmMerge->LastErrorText.toStdString();
}

void reorganise(Session& pSession)
{
    ASSERT_TRUE(pSession.client().click(preserveId("D1")));
    pSession.Env.Messages.clear();
    // The user presses OK once the run is over and the button is enabled again.
    const auto shown = pSession.onModalReady<TfrmReorganize>(
        [](TfrmReorganize* pDialog) { return pDialog->RunDone && pDialog->btnClose->isEnabled(); },
        [](TfrmReorganize* pDialog) { QTest::mouseClick(pDialog->btnClose, Qt::LeftButton); });
    // The confirmation is answered Yes.
    pSession.trigger("actProjectReorganize");
    ASSERT_TRUE(*shown);
}

// The end event clicked and the edit page's Delete button pressed.
void deleteOneObject(Session& pSession)
{
    pSession.open();
    pSession.click(Session::centre(pSession.occ("SE")));
    ASSERT_TRUE(pSession.occ("SE")->cSelected());
    pSession.trigger("actEditClear");
    ASSERT_EQ(pSession.occ("SE"), nullptr) << "the occurrence left the window";
}

// The explorer's defragment command on the project: the dialog runs by itself and is closed with F2.
void defragment(Session& pSession)
{
    ASSERT_TRUE(pSession.client().click(preserveId("D1")));
    const auto shown = pSession.onModalReady<TfrmDefrag>([](TfrmDefrag* pDialog) { return pDialog->RunDone; },
                                                         [](TfrmDefrag* pDialog) {
        EXPECT_TRUE(pDialog->RunStarted) << "the run looked at the project";
        EXPECT_FALSE(pDialog->RunFailed);
        EXPECT_TRUE(vimotest::activate(pDialog));
        QTest::keyClick(pDialog, Qt::Key_F2);
        if (pDialog->isVisible()) {
            ADD_FAILURE() << "the defragment dialog stayed open";
            pDialog->reject();
        }
    });
    pSession.trigger("actProjectDefrag");
    ASSERT_TRUE(*shown) << "the defragment dialog opened";
}

// The backup command on the project: F2 in the dialog checks the project and writes the file into
// a scratch folder; Esc closes it.
void backUp(Session& pSession)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    kfgSetLastPath(QStringLiteral("Project.Backup"), folder.path() + QLatin1Char('/'));
    ASSERT_TRUE(pSession.client().click(preserveId("D1")));
    const auto shown = pSession.onModal<TfrmExportBackup>([](TfrmExportBackup* pDialog) {
        EXPECT_TRUE(vimotest::activate(pDialog));
        pDialog->treDatabase->setFocus();
        QTest::keyClick(pDialog->treDatabase, Qt::Key_F2);
        QTest::keyClick(pDialog->treDatabase, Qt::Key_Escape);
        if (pDialog->isVisible()) {
            ADD_FAILURE() << "the backup dialog stayed open";
            pDialog->reject();
        }
    });
    pSession.trigger("actBackupCreate");
    kfgSetLastPath(QStringLiteral("Project.Backup"), QString());
    ASSERT_TRUE(*shown) << "the backup dialog opened";
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.vbk")}, QDir::Files).size(), 1)
        << "the file is written: " << pSession.Env.Messages.join(QStringLiteral(" | ")).toStdString();
}

// The explorer's property dialog of the current group or model: the user adds to the name and
// saves; the description is left as it was.
template <typename Dialog>
void renameInExplorer(Session& pSession, const char* pAction)
{
    const auto shown = pSession.onModal<Dialog>([](Dialog* pDialog) {
        typeInto(pDialog->edtName, QStringLiteral(" Sur"));
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
        if (pDialog->isVisible()) {
            ADD_FAILURE() << "the property dialog stayed open";
            pDialog->reject();
        }
    });
    pSession.trigger(pAction);
    ASSERT_TRUE(*shown) << "the property dialog opened";
}

// The explorer's delete command on a sub-level model, confirmed; the deletion dialog runs by
// itself and closes when done.
void deleteSublevel(Session& pSession, const char* pModel)
{
    pSession.open(pModel);
    pSession.Env.Messages.clear();
    pSession.trigger("actExplorerDelete");
    ASSERT_EQ(pSession.client().node(preserveId(pModel)), nullptr) << "the model left the explorer";
}

const std::vector<PreservePath>& preservePaths()
{
    static const std::vector<PreservePath> paths = {
        {"OpenMoveOneObjectSave", moveAndSave, saveOf("M1") + moveOf("ST1", {"X1", "X2"}),
         {{"dbObjectOcc", "ST1", "PositionX"}}, {}, {}},
        {"AutosaveTick", autosaveTick, saveOf("M1") + moveOf("ST1", {"X1", "X2"}), {{"dbObjectOcc", "ST1", "PositionX"}},
         {}, {}},
        {"UndoThenSave", undoThenSave, saveOf("M1"), {}, {}, {}},
        {"ObjectDialogSave", objectDialogSave,
         // The two totals are the sums of their figures, written with every save of the dialog.
         lockOf("M1") + std::vector<MayDiffer>{{QStringLiteral("dbObject"), rowsWithId({QStringLiteral("OT2")}),
                                                withStamp({QStringLiteral("PersonResponsible"),
                                                           QStringLiteral("CostTotal"),
                                                           QStringLiteral("TimeThroughput")})}},
         {{"dbObject", "OT2", "PersonResponsible"}}, {}, {}},
        {"RelationshipDialogSave", relationshipDialogSave,
         lockOf("M1") + std::vector<MayDiffer>{{QStringLiteral("dbConnector"), rowsWithId({QStringLiteral("C2")}),
                                                withStamp({QStringLiteral("Name")})}},
         {{"dbConnector", "C2", "Name"}}, {}, {}},
        {"RenameObject", renameObject,
         lockOf("M1")
             + std::vector<MayDiffer>{{QStringLiteral("dbObject"), rowsWithId({QStringLiteral("OT2")}),
                                       withStamp({QStringLiteral("Name")})},
                                      {QStringLiteral("dbModel"), rowsWithId({QStringLiteral("MS")}),
                                       withStamp({QStringLiteral("Name")})}},
         {{"dbObject", "OT2", "Name"}, {"dbModel", "MS", "Name"}}, {}, {}},
        {"Unlock", unlock, closeOf("M1") + moveOf("ST1", {"X1", "X2"}), {{"dbObjectOcc", "ST1", "PositionX"}}, {}, {}},
        {"ProjectClickWithModelOpen", [](Session& s) { clickAway(s, "D1"); }, closeOf("M1") + moveOf("ST1", {"X1", "X2"}),
         {{"dbObjectOcc", "ST1", "PositionX"}}, {}, {}},
        {"GroupClickWithModelOpen", [](Session& s) { clickAway(s, "G1"); }, closeOf("M1") + moveOf("ST1", {"X1", "X2"}),
         {{"dbObjectOcc", "ST1", "PositionX"}}, {}, {}},
        {"CopyModelIntoAnotherProject", [](Session& s) { dragOnto(s, "M1", "D2"); }, lockOf("M1"), {},
         {QStringLiteral("dbGroup"), QStringLiteral("dbModel"), QStringLiteral("dbObject"), QStringLiteral("dbObjectOcc"),
          QStringLiteral("dbConnector"), QStringLiteral("dbConnectorOcc"), QStringLiteral("dbProject")},
         {}},
        {"MergeProjectIntoAnother", [](Session& s) { dragOnto(s, "D1", "D2"); }, {}, {},
         {QStringLiteral("dbGroup"), QStringLiteral("dbModel"), QStringLiteral("dbObject"), QStringLiteral("dbObjectOcc"),
          QStringLiteral("dbConnector"), QStringLiteral("dbConnectorOcc"), QStringLiteral("dbProject")},
         {}},
        {"RenameGroupInExplorer",
         [](Session& s) {
             ASSERT_TRUE(s.client().click(preserveId("D1")));
             ASSERT_TRUE(s.client().click(preserveId("G1")));
             renameInExplorer<TfrmEditGroup>(s, "actGroupRename");
         },
         {{QStringLiteral("dbGroup"), rowsWithId({QStringLiteral("G1")}), withStamp({QStringLiteral("Name")})}},
         {{"dbGroup", "G1", "Name"}}, {}, {}},
        {"RenameModelInExplorer",
         [](Session& s) {
             s.open("M2");
             renameInExplorer<TfrmEditModel>(s, "actModelOneRename");
         },
         lockOf("M2") + std::vector<MayDiffer>{{QStringLiteral("dbModel"), rowsWithId({QStringLiteral("M2")}),
                                                withStamp({QStringLiteral("Name")})}},
         {{"dbModel", "M2", "Name"}}, {}, {}},
        {"ReorganiseProject", reorganise, {}, {}, {}, {{"dbObject", "OORPH"}}},
        {"DefragmentProject", defragment, {}, {}, {}, {}},
        {"BackUpProject", backUp, {}, {}, {}, {}},
        {"DeleteOneObject", deleteOneObject, lockOf("M1"), {}, {},
         {{"dbObjectOcc", "SE"}, {"dbConnectorOcc", "X3"}, {"dbConnector", "C3"}}},
        // The sub-level goes with its occurrence; the object that led to it loses the link.
        // The explorer then selects the parent, which opens it.
        {"DeleteSublevelModel", [](Session& s) { deleteSublevel(s, "MS"); },
         lockOf("M1")
             + std::vector<MayDiffer>{{QStringLiteral("dbObject"), rowsWithId({QStringLiteral("OT2")}),
                                       {QStringLiteral("ModelIDChild")}}},
         {{"dbObject", "OT2", "ModelIDChild"}}, {}, {{"dbModel", "MS"}, {"dbObjectOcc", "SMS"}}},
    };
    return paths;
}

// ---------------------------------------------------------------------------------------------

struct PreserveCase
{
    Backend Db;
    size_t Path;
};

void PrintTo(const PreserveCase& pCase, std::ostream* pOut)
{
    *pOut << backendName(pCase.Db) << " " << preservePaths()[pCase.Path].Name;
}

class Preservation : public ::testing::TestWithParam<PreserveCase>
{
protected:
    void SetUp() override
    {
        Env.Content = preserveWrite;
        Env.ProjectNode = preserveId("D1");
        const QString problem = Env.create(QStringLiteral("ana"), QStringLiteral("pc-ana"));
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        // Questions (the reorganisation's confirmation) are answered Yes.
        Answers.Default = true;
    }

    World Env{GetParam().Db};
    QueuedAnswers Answers;
};

bool preserveAllowed(const std::vector<MayDiffer>& pAllowed, const QString& pTable, const QString& pId,
                     const CensusRow& pRow, const QString& pColumn)
{
    for (const MayDiffer& allowed : pAllowed)
        if (allowed.Table == pTable && allowed.Columns.contains(pColumn) && allowed.Rows(pId, pRow))
            return true;
    return false;
}

TEST_P(Preservation, OnlyTheColumnsThePathWritesChange)
{
    const PreservePath& path = preservePaths()[GetParam().Path];
    QSqlDatabase& database = Env.first().services().pConnection->database();
    const Census before = preserveCensus(database);
    for (const char* table : kPreserveTables)
        ASSERT_FALSE(before.at(QLatin1String(table)).empty()) << table;

    Session session(Env);
    path.Drive(session);
    ASSERT_FALSE(HasFatalFailure()) << "messages: " << Env.Messages.join(QStringLiteral(" | ")).toStdString();
    const Census after = preserveCensus(database);

    for (const char* tableName : kPreserveTables) {
        const QString table = QLatin1String(tableName);
        const CensusTable& was = before.at(table);
        const CensusTable& now = after.at(table);
        for (const auto& [id, row] : was) {
            const bool deletes = std::any_of(path.Deletes.begin(), path.Deletes.end(), [&](const RowRef& pRow) {
                return table == QLatin1String(pRow.Table) && id == preserveId(pRow.Id);
            });
            const auto found = now.find(id);
            if (found == now.end()) {
                EXPECT_TRUE(deletes) << table.toStdString() << " " << preserveAlias(id).toStdString() << " was deleted";
                continue;
            }
            EXPECT_FALSE(deletes) << table.toStdString() << " " << preserveAlias(id).toStdString()
                                  << " should have been deleted";
            for (const auto& [column, value] : row) {
                const QString& current = found->second.at(column);
                if (current != value && !preserveAllowed(path.Allowed, table, id, row, column))
                    ADD_FAILURE() << table.toStdString() << " " << preserveAlias(id).toStdString() << " " << column.toStdString()
                                  << ": was [" << value.toStdString() << "], now [" << current.toStdString() << "]";
            }
        }
        for (const auto& [id, row] : now) {
            if (!was.count(id)) {
                EXPECT_TRUE(path.Creates.contains(table)) << table.toStdString() << " " << id.toStdString() << " is new";
            }
        }
    }
    for (const CellRef& cell : path.MustChange) {
        const QString table = QLatin1String(cell.Table), id = preserveId(cell.Id), column = QLatin1String(cell.Column);
        ASSERT_TRUE(before.at(table).count(id) && after.at(table).count(id)) << cell.Table << " " << cell.Id;
        EXPECT_NE(before.at(table).at(id).at(column), after.at(table).at(id).at(column))
            << cell.Table << " " << cell.Id << " " << cell.Column << " was not written";
    }
    if (!path.Creates.isEmpty()) {
        size_t added = 0;
        for (const char* table : kPreserveTables)
            added += after.at(QLatin1String(table)).size() - std::min(after.at(QLatin1String(table)).size(),
                                                                      before.at(QLatin1String(table)).size());
        EXPECT_GT(added, 0u) << "the path created nothing";
    }
}

std::vector<PreserveCase> preserveCases()
{
    std::vector<PreserveCase> cases;
    for (Backend db : {Backend::SQLite, Backend::MariaDB})
        for (size_t path = 0; path < preservePaths().size(); ++path)
            cases.push_back({db, path});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(WritePaths, Preservation, ::testing::ValuesIn(preserveCases()),
                         [](const ::testing::TestParamInfo<PreserveCase>& pInfo) {
                             return std::string(backendName(pInfo.param.Db)) + "_"
                                    + preservePaths()[pInfo.param.Path].Name;
                         });

}  // namespace
}  // namespace modelopentest
