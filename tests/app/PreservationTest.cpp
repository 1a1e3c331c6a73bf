// Nothing a user wrote is lost. Every write path, driven as a user drives it, runs on a
// repository in which every column of every content row holds a value of its own (texts with
// quotes, accents and line breaks; numbers; dates). Every column of every row is compared before
// and after: only the columns that the path writes may differ, only the rows it creates may
// appear and only those it deletes may go. On SQLite and on the MariaDB test server (which must
// be running). A new write path adds one entry to kPreservePaths.
#include "ModelOpenWorld.h"

#include "ai/FormChatCalling.h"
#include "ai/FormChatCockpit.h"
#include "ai/kfgChatService.h"
#include "aimodel/kClassVimoImporter.h"
#include "core/kSetCommand.h"
#include "editor/FormEditConnector.h"
#include "editor/FormEditObjName.h"
#include "editor/FormEditObject.h"
#include "excelimport/FormImportExcel.h"
#include "explorer/FormEditGroup.h"
#include "explorer/FormEditModel.h"
#include "explorer/FormMerge.h"
#include "explorer/FormObjPopup.h"
#include "explorer/FormReorganize.h"
#include "explorer/FormTemplateGroups.h"
#include "files/kClassFile.h"
#include "files/kClassFileImport.h"
#include "imports/FormImportBPMN.h"
#include "imports/FormImportVisio.h"
#include "imports/FormImportXPDL.h"
#include "imports/kClassXPDLImport.h"
#include "maintenance/FormDefrag.h"
#include "maintenance/FormExportBackup.h"
#include "maintenance/FormImportBackup.h"
#include "manuals/FormExportManualEzzar.h"
#include "manuals/FormExportManualMorvaine.h"
#include "manuals/FormExportManualQuorvel.h"
#include "manuals/FormExportManualWelbo.h"
#include "methodeditor/FormCockpitProcess.h"
#include "methodeditor/FormMethodObject.h"
#include "methodeditor/FormMethodProperty.h"
#include "methodeditor/FormMethodSizeColor.h"
#include "office/kClassMSVisio.h"
#include "officeexport/FormExportWord.h"
#include "repository/kRepositorySchema.h"
#include "support/BpmnFixtures.h"
#include "support/CanvasHand.h"
#include "support/ChatTestServer.h"
#include "support/ExplorerMouseDrag.h"
#include "support/ModalSupport.h"
#include "templates/kClassProjTemplate.h"
#include "util/kfgDialogs.h"
#include "util/kfgFolders.h"
#include "util/kfgSettings.h"
#include "util/kfgText.h"
#include "web/FormExportWebsite.h"
#include "web/kfgWebsiteFiles.h"

#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTreeWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QSet>
#include <QSqlRecord>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace modelopentest {
namespace {

// ---------------------------------------------------------------------------------------------
// The census: every row of the content tables, column by column, as text.

// A row's cells by column name, in name order: one allocation a row, where a map took one a cell
// (the census reads some 60,000 cells twice a case).
class CensusRow
{
public:
    using Cell = std::pair<QString, QString>;
    using const_iterator = std::vector<Cell>::const_iterator;

    // Cells are added in name order.
    void add(const QString& pColumn, QString pValue) { Cells.emplace_back(pColumn, std::move(pValue)); }
    void reserve(size_t pCount) { Cells.reserve(pCount); }
    const_iterator begin() const { return Cells.begin(); }
    const_iterator end() const { return Cells.end(); }
    const_iterator find(const QString& pColumn) const
    {
        const auto it = std::lower_bound(Cells.begin(), Cells.end(), pColumn,
                                         [](const Cell& pCell, const QString& pName) { return pCell.first < pName; });
        return it != Cells.end() && it->first == pColumn ? it : Cells.end();
    }
    const QString& at(const QString& pColumn) const
    {
        const auto it = find(pColumn);
        if (it == Cells.end())
            throw std::out_of_range("no column " + pColumn.toStdString());
        return it->second;
    }
    // The same, for a walk over the columns of another row of the table in their order: pNext is
    // this row's cell after the one found before, so the columns both rows share are found
    // without a search (a search for every cell was most of what comparing two censuses cost).
    const QString& at(const QString& pColumn, const_iterator& pNext) const
    {
        if (pNext != Cells.end() && pNext->first == pColumn)
            return (pNext++)->second;
        const auto it = find(pColumn);
        if (it == Cells.end())
            throw std::out_of_range("no column " + pColumn.toStdString());
        pNext = it + 1;
        return it->second;
    }

private:
    std::vector<Cell> Cells;
};
using CensusTable = std::map<QString, CensusRow>;  // by the row's id (its first column)
using Census = std::map<QString, CensusTable>;

// The content tables, each row known by its id (its first column), and the methodology tables,
// each row known by its key columns.
struct CensusTableDef
{
    const char* Name;
    QStringList Keys;
};

const std::vector<CensusTableDef>& censusTables()
{
    static const std::vector<CensusTableDef> tables = {
        {"dbDatabase", {}},
        {"dbProject", {}},
        {"dbGroup", {}},
        {"dbModel", {}},
        {"dbObject", {}},
        {"dbObjectOcc", {}},
        {"dbConnector", {}},
        {"dbConnectorOcc", {}},
        {"dbDimensionType", {QStringLiteral("DimensionType")}},
        {"dbModelType", {QStringLiteral("ModelType")}},
        {"dbObjectType", {QStringLiteral("ObjectType")}},
        {"dbConnectorType", {QStringLiteral("ConnectorType")}},
        {"dbObjectTypeAlternative", {QStringLiteral("ObjectType"), QStringLiteral("ObjectTypeAlternative")}},
        {"dbModelObject", {QStringLiteral("ModelType"), QStringLiteral("ListPosition"), QStringLiteral("ObjectType")}},
        {"dbModelConnector",
         {QStringLiteral("ModelType"), QStringLiteral("ObjectTypeOrigin"), QStringLiteral("ObjectTypeDestiny"),
          QStringLiteral("ConnectorType")}},
    };
    return tables;
}

bool isMethodologyTable(const QString& pTable)
{
    for (const CensusTableDef& table : censusTables())
        if (pTable == QLatin1String(table.Name))
            return !table.Keys.isEmpty();
    return false;
}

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
    for (const CensusTableDef& table : censusTables()) {
        QSqlQuery query(pDatabase);
        // Read once, front to back: the methodology tables hold thousands of rows.
        query.setForwardOnly(true);
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM ") + QLatin1String(table.Name))) << table.Name;
        CensusTable& rows = census[QLatin1String(table.Name)];
        // The columns in the row map's order, so that each cell goes in at the map's end.
        const QSqlRecord record = query.record();
        std::vector<std::pair<QString, int>> columns;
        for (int i = 0; i < record.count(); ++i)
            columns.emplace_back(record.fieldName(i), i);
        std::sort(columns.begin(), columns.end());
        while (query.next()) {
            CensusRow row;
            row.reserve(columns.size());
            for (const auto& [name, i] : columns)
                row.add(name, preserveCell(query.value(i)));
            QStringList key;
            for (const QString& column : table.Keys)
                key << row.at(column);
            const QString id = table.Keys.isEmpty() ? preserveCell(query.value(0)) : key.join(u'/');
            const bool added = rows.try_emplace(id, std::move(row)).second;
            EXPECT_TRUE(added) << table.Name << " holds the key " << id.toStdString() << " twice";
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

// The census id of a row named in a path: the fixture's id of a short name in the content tables,
// the key itself ("190", "150/3/190") in the methodology tables.
QString censusId(const QString& pTable, const char* pAlias)
{
    return isMethodologyTable(pTable) ? QLatin1String(pAlias) : preserveId(pAlias);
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

using GoneTest = std::function<bool(const CensusRow& pRow, const Census& pAfter)>;

struct MayGo
{
    QString Table;
    GoneTest Rows;
};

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
    // Rows the path may delete, told by what they held and by what the tables hold afterwards.
    std::vector<MayGo> MayDelete = {};
    // Checks of the rows the path creates against what they were made from.
    std::function<void(const Census& pBefore, const Census& pAfter)> Compare = {};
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

// Project D1: group G1 with the empty BPMN model ME and the BPMN model M1 (start SS, tasks ST1 and ST2, end SE, joined by
// X1, X2, X3, and a pool SP below them), M2 (a second occurrence of each task and of X2), the
// sub-level MS of ST2's object and the detailed view MA of ST1's object; an object OORPH without
// occurrence. Project D2: group G2 with model M3, which shows ORN, a task named as its type is
// named (pTaskTypeName), with its sub-level MRN and detailed view MRA named after it, and ORK, an
// object of another type with that name and its sub-level MRK. Objects live in each project's
// objects repository group. The start and end events and the pool have neither sub-level nor
// For the maintenance tools, the BPMN model MC of G1 shows two tasks of similar names (OC1 and OC2,
// joined by X4 at side docks), two organisational units of similar names (OU1, OU2), a gateway OG
// and a start event OEV of two occurrences each (X5 and X6 join OG's two occurrences to OC1 and
// belong to one definition), and the placeholder OPH ("Process Alt 1"); its sub-levels are the
// BPMN model MCK and the FAD MCF, which shows OC1 again.
// detailed view, and a header size belongs to pools and lanes only: those columns hold nothing.
std::vector<FixtureRow> preserveFixture(int pSequenceType, const QString& pTaskTypeName)
{
    const auto named = [&](QVariantMap pValues) {
        pValues.insert(QStringLiteral("Name"), pTaskTypeName);
        return pValues;
    };
    const auto nameAs = [](QVariantMap pValues, const char* pName) {
        pValues.insert(QStringLiteral("Name"), QString::fromUtf8(pName));
        return pValues;
    };
    // Models bear an object's name in one line.
    const auto namedModel = [&](QVariantMap pValues) {
        pValues.insert(QStringLiteral("Name"), kfgNormalizeText(pTaskTypeName));
        return pValues;
    };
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
        {"dbModel", "ME", model("G1", 150, 1, nullptr, 6)},
        {"dbModel", "MV", model("G1", 150, 1, nullptr, 7)},
        {"dbModel", "MX", model("G1", 20, 1, nullptr, 12)},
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
        {"dbModel", "MRN", namedModel(model("G2", 150, 2, "M3", 9))},
        {"dbModel", "MRA", namedModel(model("G2", 21, 2, "M3", 10))},
        {"dbModel", "MRK", namedModel(model("G2", 150, 2, "M3", 11))},
        {"dbObject", "ORN", named(object("GR2", 190, "MRN", "MRA", 8))},
        {"dbObject", "ORK", named(object("GR2", 191, "MRK", nullptr, 9))},
        {"dbObjectOcc", "SRN", flat(occurrence("ORN", "M3", 190, 224, 400, 160, 80, 10, mono))},
        {"dbObjectOcc", "SRK", flat(occurrence("ORK", "M3", 191, 512, 400, 160, 80, 11, sans))},
        {"dbModel", "MC", model("G1", 150, 1, nullptr, 13)},
        {"dbModel", "MCK", model("G1", 150, 2, "MC", 14)},
        {"dbModel", "MCF", model("G1", 21, 2, "MC", 15)},
        {"dbObject", "OC1", nameAs(object("GR1", 190, nullptr, nullptr, 10), "Revisar pedido")},
        {"dbObject", "OC2", nameAs(object("GR1", 190, nullptr, nullptr, 11), "Revisar pedido.")},
        {"dbObject", "OU1", nameAs(object("GR1", 20, nullptr, nullptr, 12), "Ventas")},
        {"dbObject", "OU2", nameAs(object("GR1", 20, nullptr, nullptr, 13), "VENTAS.")},
        {"dbObject", "OG", object("GR1", 150, nullptr, nullptr, 14)},
        {"dbObject", "OEV", object("GR1", 160, nullptr, nullptr, 15)},
        {"dbObject", "OPH", nameAs(object("GR1", 231, nullptr, nullptr, 16), "Process Alt 1")},
        {"dbObjectOcc", "SC1", flat(occurrence("OC1", "MC", 190, 128, 96, 160, 80, 12, sans))},
        {"dbObjectOcc", "SC2", flat(occurrence("OC2", "MC", 190, 128, 416, 160, 80, 13, mono))},
        {"dbObjectOcc", "SU1", flat(occurrence("OU1", "MC", 20, 480, 96, 160, 80, 14, serif))},
        {"dbObjectOcc", "SU2", flat(occurrence("OU2", "MC", 20, 480, 416, 160, 80, 15, sans))},
        {"dbObjectOcc", "SG1", flat(occurrence("OG", "MC", 150, 800, 96, 48, 48, 16, mono))},
        {"dbObjectOcc", "SG2", flat(occurrence("OG", "MC", 150, 800, 416, 48, 48, 17, serif))},
        {"dbObjectOcc", "SV1", flat(occurrence("OEV", "MC", 160, 960, 96, 48, 48, 18, sans))},
        {"dbObjectOcc", "SV2", flat(occurrence("OEV", "MC", 160, 960, 416, 48, 48, 19, liberation))},
        {"dbObjectOcc", "SPH", flat(occurrence("OPH", "MC", 231, 1120, 96, 160, 80, 20, sans))},
        {"dbObjectOcc", "SCF", flat(occurrence("OC1", "MCF", 190, 96, 96, 160, 80, 21, mono))},
        {"dbConnector", "C4", cxn("OC2", "OC1")},
        {"dbConnector", "C5", cxn("OG", "OC1")},
        {"dbConnectorOcc", "X4", connectorOcc("C4", "MC", "SC2", "SC1", 12, 3, 50, 62)},
        {"dbConnectorOcc", "X5", connectorOcc("C5", "MC", "SG1", "SC1", 13, 10, 45, 65)},
        {"dbConnectorOcc", "X6", connectorOcc("C5", "MC", "SG2", "SC1", 13, 10, 55, 70)},
        // An extended EPC flow for the flow formats and the BPMN conversion: the event SQ2 left
        // of and below the function SQ1 that leads to it.
        {"dbModel", "MQ", model("G1", 20, 1, nullptr, 16)},
        {"dbObject", "OQ1", object("GR1", 11, nullptr, nullptr, 17)},
        {"dbObject", "OQ2", object("GR1", 13, nullptr, nullptr, 18)},
        {"dbObjectOcc", "SQ1", flat(occurrence("OQ1", "MQ", 11, 480, 160, 160, 80, 22, serif))},
        {"dbObjectOcc", "SQ2", flat(occurrence("OQ2", "MQ", 13, 96, 480, 160, 80, 23, mono))},
        {"dbConnector", "C7", cxn("OQ1", "OQ2")},
        {"dbConnectorOcc", "X7", connectorOcc("C7", "MQ", "SQ1", "SQ2", 13, 10, 40, 62)},
    };
}

// Writes the row with every column filled: its id, its meaningful values, and a value of its own
// (made from the row's number) in every other column.
void preserveInsert(World& pWorld, const FixtureRow& pRow, int pNumber)
{
    QSqlDatabase& database = pWorld.first().Window->Services.pConnection->database();
    const kTableDef* table = kfgFindRepositoryTable(QLatin1String(pRow.Table));
    ASSERT_NE(table, nullptr) << pRow.Table;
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
            values << preserveId(pRow.Id);
        else if (pRow.Values.contains(name))
            values << pRow.Values.value(name);
        else
            values << preserveValue(column, QLatin1String(pRow.Id), pNumber, index);
        ++index;
    }
    QSqlQuery insert(database);
    ASSERT_TRUE(insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(QLatin1String(pRow.Table), columns.join(u','), marks.join(u','))))
        << insert.lastError().text().toStdString();
    for (const QVariant& value : values)
        insert.addBindValue(value);
    ASSERT_TRUE(insert.exec()) << pRow.Table << " " << pRow.Id << ": " << insert.lastError().text().toStdString();
}

void preserveWrite(World& pWorld)
{
    TfrmMDI& window = *pWorld.first().Window;
    QSqlDatabase& database = window.Services.pConnection->database();
    // The relationships take a type of the repository's own methodology.
    ASSERT_TRUE(window.FQueriesAttach());
    window.FMethodologyLoad(&window.Services.qryMethod);
    ASSERT_GT(pWorld.arrowType(), 0);
    const QString taskTypeName = pWorld.value(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 190")).toString();
    ASSERT_FALSE(taskTypeName.isEmpty());
    const std::vector<FixtureRow> rows = preserveFixture(pWorld.arrowType(), taskTypeName);
    for (size_t number = 0; number < rows.size(); ++number)
        ASSERT_NO_FATAL_FAILURE(preserveInsert(pWorld, rows[number], int(number)));
    // Two task types hold a head-band colour, which only pools and lanes use, and type 191 a
    // numeric property with its values.
    const auto update = [&](const QString& pSql, const QVariantList& pValues) {
        QSqlQuery type(database);
        ASSERT_TRUE(type.prepare(pSql)) << type.lastError().text().toStdString();
        for (const QVariant& value : pValues)
            type.addBindValue(value);
        ASSERT_TRUE(type.exec()) << type.lastError().text().toStdString();
        ASSERT_EQ(type.numRowsAffected(), 1) << pSql.toStdString();
    };
    for (const int code : {191, 192})
        update(QStringLiteral("UPDATE dbObjectType SET ColorLaneHead = ? WHERE ObjectType = ?"), {0x00304050 + code, code});
    update(QStringLiteral("UPDATE dbObjectType SET FreeValue02Label = ?, FreeValue02Combo = ? WHERE ObjectType = 191"),
           {QStringLiteral("Peso «kg» d'él"), QStringLiteral("1;2,5;7")});
    // Texts of a type nobody edits, with what a careless save would strip: quotes, a tab, a double
    // blank.
    update(QStringLiteral("UPDATE dbObjectType SET Description = ?, FreeText01Label = ? WHERE ObjectType = 191"),
           {QStringLiteral("Evento d'inicio \"x\"  y\tz"), QStringLiteral("Nota 'a'  \"b\"\tc")});
}

// ---------------------------------------------------------------------------------------------
// The filled repository is written once and copied into every case: writing it costs a second
// under the sanitizers (a commit per row on SQLite), copying it a fraction.

const QString kPreservePassword = QStringLiteral("test-admin");

// On SQLite a file of this process, made by its first case.
QString preserveTemplateFile()
{
    static const QString file = vimotest::newTempDir() + QStringLiteral("/preserve-template.db");
    return file;
}

// On MariaDB a database of this process, dropped when the suite ends.
QString& preserveTemplateDatabase()
{
    static QString name;
    return name;
}

bool preserveSql(QSqlDatabase& pDatabase, const QString& pSql, QString* pProblem)
{
    QSqlQuery query(pDatabase);
    if (query.exec(pSql))
        return true;
    *pProblem = pSql + QStringLiteral(": ") + query.lastError().text();
    return false;
}

// Every repository table from one database into another, as the repository defines them.
bool preserveCopyTables(QSqlDatabase& pDatabase, const QString& pFrom, const QString& pTo, QString* pProblem)
{
    // As the repository's own table creation: strict mode would refuse the wide tables.
    if (!preserveSql(pDatabase, QStringLiteral("SET SESSION innodb_strict_mode = OFF"), pProblem))
        return false;
    for (const kTableDef& table : kfgRepositoryTables()) {
        const QString name = table.cName();
        if (!preserveSql(pDatabase, QStringLiteral("CREATE TABLE %1.%3 LIKE %2.%3").arg(pTo, pFrom, name), pProblem)
            || !preserveSql(pDatabase, QStringLiteral("INSERT INTO %1.%3 SELECT * FROM %2.%3").arg(pTo, pFrom, name),
                            pProblem))
            return false;
    }
    return preserveSql(pDatabase, QStringLiteral("SET SESSION innodb_strict_mode = DEFAULT"), pProblem);
}

bool preserveRepository(World& pWorld, AdoConnection& pConnection, QString* pProblem)
{
    if (pWorld.Mode == Backend::SQLite) {
        const QString file = preserveTemplateFile();
        if (!QFileInfo::exists(file)) {
            if (!vimotest::createRepository(pConnection, pProblem, kPreservePassword))
                return false;
            preserveWrite(pWorld);
            if (::testing::Test::HasFatalFailure())
                return false;
            // Every row is committed: the file holds them all.
            if (!QFile::copy(pConnection.Server(), file)) {
                QFile::remove(file);
                *pProblem = QStringLiteral("The filled repository cannot be kept in ") + file;
                return false;
            }
            return true;
        }
        if (!QFile::copy(file, pConnection.Server())) {
            *pProblem = QStringLiteral("The filled repository cannot be copied to ") + pConnection.Server();
            return false;
        }
        QFile(pConnection.Server())
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                            | QFileDevice::ReadOther);
        return pConnection.cOpen(pProblem);
    }
    QString& templateName = preserveTemplateDatabase();
    if (templateName.isEmpty()) {
        if (!vimotest::createRepository(pConnection, pProblem, kPreservePassword))
            return false;
        preserveWrite(pWorld);
        if (::testing::Test::HasFatalFailure())
            return false;
        const QString name = vimotest::createMariaDbDatabase(pProblem);
        if (name.isEmpty())
            return false;
        templateName = name;
        return preserveCopyTables(pConnection.database(), pWorld.DatabaseName, templateName, pProblem);
    }
    return pConnection.cOpen(pProblem)
           && preserveCopyTables(pConnection.database(), templateName, pWorld.DatabaseName, pProblem);
}

// ---------------------------------------------------------------------------------------------
// The census every case starts from. Each case's repository is a copy of the same filled one, so
// the census of the first is that of every other as long as the case's copy holds the same rows:
// on SQLite its connection (the only one) has written nothing since the byte copy, on MariaDB the
// server's checksums of the census tables are those of the case that was read. A case that fails
// the check reads its own. Reading it cost a fifth of each case under the sanitizers.

struct StartCensus
{
    Census Rows;
    QStringList Checksums;  // MariaDB: "table checksum" of each census table
    bool Read = false;
};

StartCensus& startCensusOf(Backend pBackend)
{
    static StartCensus censuses[2];
    return censuses[pBackend == Backend::SQLite ? 0 : 1];
}

// The copy's fingerprint; empty when it cannot vouch for the rows (then the census is read).
QStringList startFingerprint(World& pWorld, QSqlDatabase& pDatabase)
{
    QSqlQuery query(pDatabase);
    if (pWorld.Mode == Backend::SQLite) {
        if (!query.exec(QStringLiteral("SELECT total_changes()")) || !query.next() || query.value(0).toLongLong() != 0)
            return {};
        return {QStringLiteral("unwritten copy")};
    }
    QStringList names;
    for (const CensusTableDef& table : censusTables())
        names << QLatin1String(table.Name);
    if (!query.exec(QStringLiteral("CHECKSUM TABLE ") + names.join(u',') + QStringLiteral(" EXTENDED")))
        return {};
    QStringList checksums;
    while (query.next()) {
        if (query.value(1).isNull())
            return {};
        checksums << query.value(0).toString().section(u'.', -1) + u' ' + query.value(1).toString();
    }
    return checksums.size() == names.size() ? checksums : QStringList();
}

const Census& startCensus(World& pWorld, QSqlDatabase& pDatabase, Census& pOwn)
{
    StartCensus& start = startCensusOf(pWorld.Mode);
    const QStringList fingerprint = startFingerprint(pWorld, pDatabase);
    if (start.Read && !fingerprint.isEmpty() && fingerprint == start.Checksums)
        return start.Rows;
    pOwn = preserveCensus(pDatabase);
    if (!fingerprint.isEmpty() && !::testing::Test::HasFailure()) {
        start.Rows = pOwn;
        start.Checksums = fingerprint;
        start.Read = true;
    }
    return pOwn;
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

// The process-definition document over an unsaved move: the command saves the open model, then
// the document is published from its dialog. The command is hidden and is run as its action
// would run it; the model's chain ends above it, so the run stops at its check.
void manualQuorvelOverMove(Session& pSession)
{
    pSession.open();
    pSession.drag("ST1", QPoint(64, 48));
    bool shown = false;
    QObject owner;
    vimotest::onModal<TfrmExportManualQuorvel>(&owner, [&](TfrmExportManualQuorvel* pDialog) {
        shown = true;
        vimotest::activate(pDialog);
        QTest::mouseClick(pDialog->btnPublish2, Qt::LeftButton);
        QTest::keyClick(pDialog, Qt::Key_Escape);
    });
    pSession.mdi().actExportCustomWord_PDDExecute(nullptr);
    ASSERT_TRUE(shown);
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

// The Welbo process manual over an unsaved move: the command saves the open model, then the
// manual is written from its dialog, which only reads. The command is hidden and is run as its
// action would run it.
void manualWelboOverMove(Session& pSession)
{
    pSession.open();
    pSession.drag("ST1", QPoint(64, 48));
    bool shown = false;
    QObject owner;
    vimotest::onModal<TfrmExportManualWelbo>(&owner, [&](TfrmExportManualWelbo* pDialog) {
        shown = true;
        vimotest::activate(pDialog);
        QTest::mouseClick(pDialog->btnPublish2, Qt::LeftButton);
        QTest::keyClick(pDialog, Qt::Key_Escape);
    });
    pSession.mdi().actExportCustomWord_WelboExecute(nullptr);
    ASSERT_TRUE(shown);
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

// A model opened while a command of every model runs (here this program's own theme, its run held
// as the command holds it): the lock is taken, the command seen, the lock let go again, and the
// model opens read-only; nothing but the model's lock columns is written.
void openWhileACommandOfEveryModelRuns(Session& pSession)
{
    kSetCommand run(pSession.mdi().Services, AdoConnection::WriterWork::ApplyingTheme);
    ASSERT_EQ(run.cBegin(), QString());
    ASSERT_TRUE(pSession.client().click(preserveId("D1")));
    ASSERT_TRUE(pSession.client().click(preserveId("M1")));
    ASSERT_NE(pSession.model(), nullptr);
    ASSERT_FALSE(pSession.model()->LockHeld);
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

// A move left unsaved, then the Word document of the open model: the command saves the model
// before its dialog shows; the document only reads.
void exportWordOverMove(Session& pSession)
{
    pSession.open();
    pSession.drag("ST1", QPoint(64, 48));
    const QString target = vimotest::newTempDir() + QStringLiteral("/preserve.docx");
    kfgSetFileDialogRunner([target](QFileDialog*) { return target; });
    bool written = false;
    QObject owner;
    vimotest::onModal<TfrmExportWord>(&owner, [&](TfrmExportWord* pDialog) {
        vimotest::activate(pDialog);
        QTest::mouseClick(pDialog->rdbModelSingle, Qt::LeftButton);
        QTest::mouseClick(pDialog->btnTarget, Qt::LeftButton);
        QTest::keyClick(pDialog, Qt::Key_F2);
        written = pDialog->LastFile == target;
        QTest::keyClick(pDialog, Qt::Key_Escape);
    });
    pSession.trigger("actExportWord");
    kfgSetFileDialogRunner({});
    ASSERT_TRUE(written) << "the document was written";
    ASSERT_TRUE(QFileInfo::exists(target));
    ASSERT_FALSE(pSession.model()->Changed) << "the model was saved first";
}

// A move left unsaved, then the web site published from the ribbon: the command saves the model
// before its dialog shows; the publication only reads.
void exportWebsiteOverMove(Session& pSession)
{
    pSession.open();
    pSession.drag("ST1", QPoint(64, 48));
    const QString target = vimotest::newTempDir() + QStringLiteral("/sitio/");
    QDir().mkpath(target);
    // The images the program ships with its site folder.
    ASSERT_TRUE(kfgWebsiteDefaultsWrite(kfgProgramFolder() + QStringLiteral("Website/")));
    kfgSetFolderChooser([target](const QString&) { return target; });
    bool published = false;
    QObject owner;
    vimotest::onModal<TfrmExportWebsite>(&owner, [&](TfrmExportWebsite* pDialog) {
        vimotest::activate(pDialog);
        QTest::mouseClick(pDialog->btnTarget, Qt::LeftButton);
        QTest::keyClick(pDialog, Qt::Key_F2);
        published = QFileInfo::exists(target + QStringLiteral("Index.html"));
        QTest::keyClick(pDialog, Qt::Key_Escape);
    });
    pSession.trigger("actExportWebsite");
    kfgSetFolderChooser({});
    ASSERT_TRUE(published) << "the site was published";
    ASSERT_FALSE(pSession.model()->Changed) << "the model was saved first";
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

// The start and the end event selected by clicks (Ctrl held for the second) and deleted; the
// deletion undone and redone by the keys, then saved: the rows the deletion takes are gone
// again and every other row keeps what it held.
void deleteUndoRedoThenSave(Session& pSession)
{
    pSession.open();
    pSession.click(Session::centre(pSession.occ("SE")));
    const QPoint start = Session::centre(pSession.occ("SS"));
    pSession.pointTo(start);
    QTest::mouseClick(pSession.canvas(), Qt::LeftButton, Qt::ControlModifier, start);
    QApplication::processEvents();
    ASSERT_TRUE(pSession.occ("SE")->cSelected() && pSession.occ("SS")->cSelected());
    QTest::keyClick(pSession.canvas(), Qt::Key_Delete);
    QApplication::processEvents();
    ASSERT_EQ(pSession.occ("SE"), nullptr);
    QTest::keyClick(pSession.canvas(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_NE(pSession.occ("SE"), nullptr) << "the undo put the end event back";
    QTest::keyClick(pSession.canvas(), Qt::Key_X, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(pSession.occ("SE"), nullptr) << "the redo took it away again";
    ASSERT_EQ(pSession.occ("SS"), nullptr);
    pSession.trigger("actModelSave");
    ASSERT_FALSE(pSession.model()->Changed);
}

// Everything of the model copied, then pasted as new definitions and as new occurrences, and
// saved: the pastes only add rows; the copied objects, occurrences and relationships keep every
// column (the save stamps the model's occurrences as every save does).
void pasteThenSave(Session& pSession)
{
    pSession.open();
    const size_t objects = pSession.model()->cObjects().size();
    pSession.trigger("actEditSelectAll");
    pSession.trigger("actEditCopy");
    pSession.trigger("actEditPasteDefinition");
    const size_t defined = pSession.model()->cObjects().size();
    ASSERT_GT(defined, objects) << "the definitions were pasted";
    pSession.trigger("actEditPasteOccurrence");
    ASSERT_EQ(pSession.model()->cObjects().size() - defined, defined - objects) << "both pastes made the same objects";
    pSession.trigger("actModelSave");
    ASSERT_FALSE(pSession.model()->Changed);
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

// The Morvaine document over an unsaved move: the command saves the model, the dialog's
// run reads the chain (and writes its document when there is one), and Esc closes it.
void morvaineDocument(Session& pSession)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    kfgSetLastPath(QStringLiteral("Export.Welbo"), folder.path() + QLatin1Char('/'));
    pSession.open();
    pSession.drag("ST1", QPoint(64, 48));
    const auto shown = pSession.onModal<TfrmExportManualMorvaine>([](TfrmExportManualMorvaine* pDialog) {
        EXPECT_TRUE(vimotest::activate(pDialog));
        QTest::keyClick(pDialog, Qt::Key_F2);
        QTest::keyClick(pDialog, Qt::Key_Escape);
        if (pDialog->isVisible()) {
            ADD_FAILURE() << "the Morvaine dialog stayed open";
            pDialog->reject();
        }
    });
    // Hidden in this build, the command is shown as a customer's build shows it.
    pSession.mdi().cAction(QStringLiteral("actExportCustomWord_Morvaine"))->setVisible(true);
    pSession.trigger("actExportCustomWord_Morvaine");
    kfgSetLastPath(QStringLiteral("Export.Welbo"), QString());
    ASSERT_TRUE(*shown) << "the Morvaine dialog opened";
    ASSERT_FALSE(pSession.model()->Changed);
}

// The Ezzar manual over an unsaved move: the command saves the model, the dialog's run reads
// the process and writes the manual, its message box is answered, and Esc closes it.
void ezzarManual(Session& pSession)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    kfgSetLastPath(QStringLiteral("Export.Ezzar"), folder.path() + QLatin1Char('/'));
    pSession.open();
    pSession.drag("ST1", QPoint(64, 48));
    const auto shown = pSession.onModal<TfrmExportManualEzzar>([](TfrmExportManualEzzar* pDialog) {
        EXPECT_TRUE(vimotest::activate(pDialog));
        QTest::keyClick(pDialog, Qt::Key_F2);
        QTest::keyClick(pDialog, Qt::Key_Escape);
        if (pDialog->isVisible()) {
            ADD_FAILURE() << "the Ezzar dialog stayed open";
            pDialog->reject();
        }
    });
    // Shown as a customer's build shows it; its rule wants a model five levels down the
    // explorer, which this fixture has not, so it is switched on by hand after the update.
    QAction* command = pSession.mdi().cAction(QStringLiteral("actExportCustomWord_Ezzar"));
    command->setVisible(true);
    pSession.mdi().FUpdateActions();
    command->setEnabled(true);
    ASSERT_TRUE(pSession.client().command("actExportCustomWord_Ezzar"));
    kfgSetLastPath(QStringLiteral("Export.Ezzar"), QString());
    ASSERT_TRUE(*shown) << "the Ezzar dialog opened";
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.docx")}, QDir::Files).size(), 1) << "the manual is written";
    ASSERT_FALSE(pSession.model()->Changed);
}

// The Visio import into the empty model: a drawing of two tasks joined by a connector, the
// rules suggested and the import run. It adds rows and changes none but the model's lock.
void visioImport(Session& pSession)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("tasks.vsdx"));
    {
        kClassMSVisio visio;
        ASSERT_TRUE(visio.cVisio_Start(false));
        visio.cStencils_Open(false);
        ASSERT_TRUE(visio.cDrawing_New(QStringLiteral("VIMO Derariz")) && visio.cPage_New(QStringLiteral("Tasks")));
        ASSERT_TRUE(visio.cShape_Draw(QStringLiteral("V1"), 191, 0xFFFFFF, TRect{40, 40, 160, 100}, QStringLiteral("Task"), 0));
        ASSERT_TRUE(visio.cShape_SetText(QStringLiteral("Serve"), 191, true));
        ASSERT_TRUE(visio.cShape_Draw(QStringLiteral("V2"), 191, 0xFFFFFF, TRect{260, 40, 380, 100}, QStringLiteral("Task"), 0));
        ASSERT_TRUE(visio.cShape_SetText(QStringLiteral("Deliver"), 191, true));
        ASSERT_TRUE(visio.cConnector_Add(1, QStringLiteral("V1"), QStringLiteral("then"), 10, 13, QStringLiteral("V2")));
        ASSERT_TRUE(visio.cDrawing_SaveAsClose(file) && visio.cVisio_Quit());
    }
    pSession.open("MV");
    pSession.mdi().FImportVisioDialog()->OnRunOpenDialog = [file](QFileDialog* pDialog) {
        pDialog->selectFile(file);
        return true;
    };
    const auto shown = pSession.onModal<TfrmImportVisio>([](TfrmImportVisio* pDialog) {
        QTest::mouseClick(pDialog->SpeedButton1, Qt::LeftButton);
        EXPECT_EQ(pDialog->lisObjRule->count(), 1);
        QTest::mouseClick(pDialog->btnExecute, Qt::LeftButton);
        if (pDialog->isVisible()) {
            ADD_FAILURE() << "the import dialog stayed open";
            pDialog->reject();
        }
    });
    pSession.trigger("actImportVisio");
    ASSERT_TRUE(*shown) << "the import dialog opened";
    ASSERT_NE(pSession.model(), nullptr);
    EXPECT_EQ(pSession.model()->cObjects().size(), 2u);
    EXPECT_EQ(pSession.model()->cConnectors().size(), 1u);
}

// The process page of the Excel import on the empty extended EPC model MX: three rows on the
// clipboard, read and imported with the page's buttons; a repeated organisation is reused.
void importExcelProcess(Session& pSession)
{
    pSession.open("MX");
    TfrmImportExcel dialog(&pSession.mdi());
    kClassMainServices& services = pSession.mdi().Services;
    dialog.OnLanesReformat = [&pSession] { pSession.mdi().FLanesReformat(); };
    dialog.FormShowFor(20, &services.Methodology, pSession.mdi().FDefaultEpcFunctionType(20));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTabBar* tabs = dialog.pagImport->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(dialog.pagImport->indexOf(dialog.tabProcess)).center());
    QGuiApplication::clipboard()->setText(QStringLiteral("Recibir «pedido»\tVentas d'él\tSAP\n"
                                                         "Revisar\tNOT DEFINED\t\n"
                                                         "Enviar\tVentas d'él\tCRM\n"));
    QTest::mouseClick(dialog.btnProcessRead, Qt::LeftButton);
    ASSERT_TRUE(dialog.SpeedButton2->isEnabled());
    QTest::mouseClick(dialog.SpeedButton2, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible()) << "the import dialog stayed open";
    ASSERT_NE(pSession.model(), nullptr);
    EXPECT_EQ(pSession.model()->cObjects().size(), 7u);
    EXPECT_EQ(pSession.model()->cConnectors().size(), 6u);
}

// Rows pasted from a spreadsheet beside the selected task, as new tasks joined to it: it adds
// rows and changes none but the model's save and close.
void excelObjectImport(Session& pSession)
{
    pSession.open("M1");
    comTObj* selected = pSession.occ("ST2");
    ASSERT_NE(selected, nullptr);
    pSession.click(Session::centre(selected));
    ASSERT_EQ(pSession.model()->FGetSingleSelected(), selected);
    const size_t objects = pSession.model()->cObjects().size(), connectors = pSession.model()->cConnectors().size();
    QGuiApplication::clipboard()->setText(QStringLiteral("Name\tDescription\tStatus\tColor\nRevisar\tuna\t2\tred\n"
                                                         "Aprobar\tdos\t3\t\n"));
    const auto shown = pSession.onModal<TfrmImportExcel>([](TfrmImportExcel* pDialog) {
        int task = -1;
        for (int i = 0; i < pDialog->ObjectTypeCount; ++i)
            if (pDialog->ObjectTypes[size_t(i)] == 190)
                task = i;
        ASSERT_GE(task, 0);
        const auto choose = [](QComboBox* pCombo, int pRow) {
            QTest::mouseClick(pCombo, Qt::LeftButton);
            QAbstractItemView* view = pCombo->view();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(view->window()));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(pRow, 0)).center());
            QApplication::processEvents();
        };
        if (pDialog->cboObject->currentIndex() != task)
            choose(pDialog->cboObject, task);
        choose(pDialog->cboObjectOrientation, 1);
        QTest::mouseClick(pDialog->btnObjectRead, Qt::LeftButton);
        EXPECT_EQ(pDialog->pnlObjectClipOK->text(), QStringLiteral("2"));
        QTest::mouseClick(pDialog->ckbObjectConnected, Qt::LeftButton);
        QTest::mouseClick(pDialog->SpeedButton1, Qt::LeftButton);
        pDialog->ckbObjectConnected->setChecked(false);
        pDialog->cboObjectOrientation->setCurrentIndex(0);
        if (pDialog->isVisible()) {
            ADD_FAILURE() << "the import dialog stayed open";
            pDialog->reject();
        }
    });
    pSession.trigger("actImportExcel");
    ASSERT_TRUE(*shown) << "the import dialog opened";
    ASSERT_NE(pSession.model(), nullptr);
    EXPECT_EQ(pSession.model()->cObjects().size(), objects + 2);
    EXPECT_EQ(pSession.model()->cConnectors().size(), connectors + 2);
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

// The AI create-model command on the sub-level MS, answered by a loopback chat service with two
// processes: they become objects, occurrences and relationships from the parent, and the model
// is reloaded.
void aiCreateModel(Session& pSession)
{
    vimotest::ChatTestServer server;
    ASSERT_TRUE(kfgSetChatService(server.address(), QStringLiteral("sk-preserve-4711")));
    pSession.open("MS");
    TfrmChatCockpit* cockpit = pSession.mdi().FChatCockpitDialog();
    cockpit->API_Client.TimeoutMs = cockpit->AUX_Client.TimeoutMs = 2000;
    server.reply(200, vimotest::ChatTestServer::answer(QStringLiteral("Hello")));
    server.reply(200, vimotest::ChatTestServer::answer(QStringLiteral(
                          "{\"processes_array\":[{\"process\":\"Take orders\",\"description\":\"d1\"},"
                          "{\"process\":\"Ship orders\",\"description\":\"d2\"}]}")));
    pSession.mdi().actAI_CreateModelExecute(nullptr);
    TfrmChatCalling* progress = pSession.mdi().frmChatCalling;
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->isVisible()) << "a step failed";
    progress->close();
    ASSERT_NE(pSession.model(), nullptr);
    EXPECT_TRUE(pSession.model()->Changed);
}

// The structure import of a read workbook whose names are those of rows already there (the
// project, a group, a model and an object of the first project), with both options; the explorer
// gets the new nodes once the import is kept.
void structureImport(Session& pSession)
{
    kClassMainServices& services = pSession.client().services();
    const auto stored = [&](const char* pSql, const char* pId) {
        QSqlQuery query(services.pConnection->database());
        query.prepare(QLatin1String(pSql));
        query.addBindValue(preserveId(pId));
        EXPECT_TRUE(query.exec() && query.next()) << pSql;
        return query.value(0).toString();
    };
    const QString projectName = stored("SELECT Name FROM dbDatabase WHERE DatabaseID = ?", "D1");
    const QString groupName = stored("SELECT Name FROM dbGroup WHERE GroupID = ?", "G1");
    const QString modelName = stored("SELECT Name FROM dbModel WHERE ModelID = ?", "M1");
    const QString objectName = stored("SELECT Name FROM dbObject WHERE ObjectID = ?", "OT2");
    int sublevel = 0;
    for (int type = 1; type < 256 && !sublevel; ++type)
        if (services.Methodology.cModObjSublevelAllowed(150, 190, type))
            sublevel = type;
    ASSERT_NE(sublevel, 0);

    kClassVimoImporter importer;
    importer.cSetEnvironment(&services.qryAux2, pSession.mdi().treProcessExplorer, nullptr);
    importer.cSetUser(services.UserName, services.MachineName);
    importer.ProjectRow.Name = projectName;
    importer.ProjectCount = 1;
    kExcelGroupRow group;
    group.Name = groupName;
    group.ProjectName = projectName;
    importer.GroupTable = {group};
    importer.GroupCount = 1;
    kExcelModelRow model;
    model.Name = modelName;
    model.GroupName = groupName;
    model.ModelType = 150;
    model.ModelLevel = 1;
    model.ModelIDParent = QStringLiteral("0");
    importer.ModelTable = {model};
    importer.ModelCount = 1;
    for (int level = 1; level <= 2; ++level) {
        kExcelObjectRow row;
        row.ModelName = level == 1 ? modelName : QString();
        row.Name = objectName;
        row.Level = level;
        row.ObjectType = row.ObjectOccType = 190;
        row.SublevelModelType = level == 1 ? sublevel : 0;
        row.Identifier = QStringLiteral("1.%1").arg(level);
        importer.ObjectTable.push_back(row);
    }
    importer.ObjectCount = 2;
    importer.ReadyToImport = true;
    ASSERT_TRUE(importer.cImportStructure(true, true));
    EXPECT_EQ(importer.ImportedObjects, 2);
    EXPECT_EQ(importer.ImportedSublevels, 1);
    ASSERT_TRUE(importer.cAddExplorerNodes());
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

// The open dialog that the owner shows next answers with the file, typed into its name box.
void answerOpenDialog(QObject* pOwner, const QString& pFile)
{
    vimotest::onModal<QFileDialog>(pOwner, [pFile](QFileDialog* pOpen) {
        auto* edit = pOpen->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->setText(pFile);
        QTest::keyClick(edit, Qt::Key_Return);
    });
}

// ---- deletion, restore and templates: sets of rows written or deleted a batch at a time ----

// The fixture's rows that deleting the project (or only its group) must take: the project's
// groups, their models with every occurrence drawn in them, and the definitions of the project's
// groups; of a group only, the definitions whose every occurrence is drawn in its models.
std::vector<RowRef> fixtureSubtree(const char* pProject, const char* pGroup)
{
    static const std::vector<FixtureRow> rows = preserveFixture(0, QString());
    const auto holds = [](const FixtureRow& pRow, const char* pColumn, const QSet<QString>& pIds) {
        return pIds.contains(pRow.Values.value(QLatin1String(pColumn)).toString());
    };
    const auto ofTable = [](const FixtureRow& pRow, const char* pTable) { return qstrcmp(pRow.Table, pTable) == 0; };
    QSet<QString> groups, models, gone;
    for (const FixtureRow& row : rows)
        if (ofTable(row, "dbGroup")
            && (pGroup ? qstrcmp(row.Id, pGroup) == 0 : row.Values.value(QStringLiteral("DatabaseID")) == preserveId(pProject)))
            groups << preserveId(row.Id);
    for (const FixtureRow& row : rows)
        if (ofTable(row, "dbModel") && holds(row, "GroupID", groups))
            models << preserveId(row.Id);
    std::vector<RowRef> result;
    const auto take = [&](const FixtureRow& pRow) {
        result.push_back({pRow.Table, pRow.Id});
        gone << preserveId(pRow.Id);
    };
    // A definition goes when its group goes, or (a group's deletion) when it is drawn and every
    // occurrence of it goes.
    const auto definitionGoes = [&](const FixtureRow& pRow, const char* pOccTable, const char* pLink) {
        if (!pGroup)
            return holds(pRow, "GroupID", groups);
        int drawn = 0, kept = 0;
        for (const FixtureRow& occ : rows)
            if (ofTable(occ, pOccTable) && occ.Values.value(QLatin1String(pLink)) == preserveId(pRow.Id)) {
                ++drawn;
                kept += gone.contains(preserveId(occ.Id)) ? 0 : 1;
            }
        return drawn > 0 && kept == 0;
    };
    for (const FixtureRow& row : rows) {
        const bool projectRow = !pGroup
                                && ((ofTable(row, "dbDatabase") && qstrcmp(row.Id, pProject) == 0)
                                    || (ofTable(row, "dbProject") && row.Values.value(QStringLiteral("DatabaseID")) == preserveId(pProject)));
        if (projectRow || (ofTable(row, "dbGroup") && groups.contains(preserveId(row.Id)))
            || (ofTable(row, "dbModel") && models.contains(preserveId(row.Id)))
            || ((ofTable(row, "dbObjectOcc") || ofTable(row, "dbConnectorOcc")) && holds(row, "ModelID", models)))
            take(row);
    }
    for (const FixtureRow& row : rows)
        if ((ofTable(row, "dbObject") && definitionGoes(row, "dbObjectOcc", "ObjectID"))
            || (ofTable(row, "dbConnector") && definitionGoes(row, "dbConnectorOcc", "ConnectorID")))
            take(row);
    return result;
}

// The rows of the first project in the fixture.
RowTest rowsOfFirstProject()
{
    QStringList aliases;
    for (const RowRef& row : fixtureSubtree("D1", nullptr))
        aliases << QLatin1String(row.Id);
    return rowsWithId(aliases);
}

// The explorer's delete command on the clicked project or group, each confirmation answered Yes;
// the deletion dialog runs by itself and closes when done.
void deleteFromExplorer(Session& pSession, const char* pNode)
{
    ASSERT_TRUE(pSession.client().click(preserveId("D1")));
    ASSERT_TRUE(pSession.client().click(preserveId(pNode)));
    pSession.Env.Messages.clear();
    pSession.trigger("actExplorerDelete");
    ASSERT_EQ(pSession.client().node(preserveId(pNode)), nullptr)
        << "the node left the explorer: " << pSession.Env.Messages.join(QStringLiteral(" | ")).toStdString();
}

// The first project's backup in a scratch file, as the backup command writes it.
QString preserveBackup(Session& pSession)
{
    static QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("d1-%1.vbk").arg(QUuid::createUuid().toString(QUuid::Id128)));
    kClassFile backup;
    EXPECT_TRUE(backup.cExport_ProjectData(&pSession.client().services().qryAux1, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, preserveId("D1"), file));
    return file;
}

// The restore command on the ribbon: the file chosen in the open dialog (a click on the file
// name box), the big restore button, Esc.
void restoreAsNewProject(Session& pSession)
{
    const QString file = preserveBackup(pSession);
    const auto shown = pSession.onModal<TfrmImportBackup>([file](TfrmImportBackup* pDialog) {
        EXPECT_TRUE(vimotest::activate(pDialog));
        answerOpenDialog(pDialog, file);
        QTest::mouseClick(pDialog->lblFilename, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(vimotest::activate(pDialog));
        QTest::mouseClick(pDialog->btnBigSave, Qt::LeftButton);
        EXPECT_FALSE(pDialog->RestoredDatabaseID.isEmpty()) << pDialog->pnlMessage->text().toStdString();
        QTest::keyClick(pDialog, Qt::Key_Escape);
    });
    pSession.trigger("actBackupRestore");
    ASSERT_TRUE(*shown) << "the restore dialog opened";
}

// The restore engine's own entry point in the mode that keeps the file's ids (no window offers
// it), inserting what is missing and updating what is there: the backup of the first project is
// restored over the project after a model's occurrences, a relationship and a sub-level were
// deleted, so that rows of both kinds are written.
void restoreKeepingIds(Session& pSession)
{
    const QString file = preserveBackup(pSession);
    kClassMainServices& services = pSession.client().services();
    QSqlQuery remove(services.pConnection->database());
    for (const auto& [table, column, alias] :
         {std::tuple{"dbConnectorOcc", "ConnectorOccID", "X4"}, {"dbConnectorOcc", "ConnectorOccID", "X5"},
          {"dbConnectorOcc", "ConnectorOccID", "X6"}, {"dbConnector", "ConnectorID", "C4"},
          {"dbObjectOcc", "ObjectOccID", "SC1"}, {"dbObjectOcc", "ObjectOccID", "SC2"},
          {"dbObjectOcc", "ObjectOccID", "SCF"}, {"dbModel", "ModelID", "MCF"}}) {
        ASSERT_TRUE(remove.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(QLatin1String(table), QLatin1String(column))));
        remove.addBindValue(preserveId(alias));
        ASSERT_TRUE(remove.exec()) << remove.lastError().text().toStdString();
        ASSERT_EQ(remove.numRowsAffected(), 1) << alias;
    }
    kClassFileImport restore;
    restore.cSetQueries(&services.qryMain, &services.qryAux1, &services.Methodology);
    restore.InsertMissing = restore.UpdateExisting = restore.RestoreRight = true;
    restore.CurrentUser = services.UserName;
    restore.CurrentMachine = services.MachineName;
    ASSERT_TRUE(restore.cFile_Open(file)) << restore.LastErrorText.toStdString();
    ASSERT_TRUE(restore.cImport_ProjectData(0, QStringLiteral("0"))) << restore.LastErrorText.toStdString();
    restore.cResetState();
}

// The alias of the fixture row that a restored copy was made from: every text the fixture
// writes itself begins with the row's short name.
QString copiedFrom(const CensusRow& pRow)
{
    static const QRegularExpression tag(QStringLiteral("^([A-Z][A-Z0-9]*)·[0-9]+ "));
    for (const auto& [column, value] : pRow)
        if (const QRegularExpressionMatch match = tag.match(value); match.hasMatch())
            return match.captured(1);
    return QString();
}

// The restore as a new project: each row of the backed-up project has one copy, column for
// column the same once the ids are read through the restore's new ones. Only these differ:
// the ids themselves; the project's name, made unique since the original is still there;
// FlagOpen, which the restore clears (nothing restored is open); and the project's five
// options, which the file holds as flags and the restore writes as 0 or 1.
// What a restore must make of the backed-up rows: a copy of each of Rows, its references read
// through the new ids and through Mapped (rows of the file that the restore found in the target
// instead of writing them), alike in every column but those MayDiffer names.
struct CopyRules
{
    std::vector<RowRef> Rows;
    QHash<QString, QString> Mapped;
    std::function<bool(const QString& pTable, const QString& pOld, const QString& pColumn)> MayDiffer;
};

void compareCopies(const Census& pBefore, const Census& pAfter, const CopyRules& pRules)
{
    const std::vector<RowRef>& project = pRules.Rows;
    const auto& mayDiffer = pRules.MayDiffer;
    // Old id -> new id, for reading the references. The fixture gives a project and a
    // relationship one short name; no row refers to the project's, so the relationship's wins
    // (its table comes later).
    QHash<QString, QString> newIds = pRules.Mapped;
    std::map<QString, std::vector<std::pair<QString, QString>>> pairs;  // table -> (old, new)
    std::map<QString, std::vector<QString>> untagged;                  // table -> new ids
    for (const CensusTableDef& tableDef : censusTables()) {
        const QString table = QLatin1String(tableDef.Name);
        if (isMethodologyTable(table))
            continue;
        QSet<QString> mapped;
        for (const auto& [id, row] : pAfter.at(table)) {
            if (pBefore.at(table).count(id))
                continue;
            const QString alias = copiedFrom(row);
            if (alias.isEmpty()) {
                untagged[table].push_back(id);
                continue;
            }
            const bool ofProject = std::any_of(project.begin(), project.end(), [&, &alias = alias](const RowRef& pRow) {
                return table == QLatin1String(pRow.Table) && alias == QLatin1String(pRow.Id);
            });
            const QString old = preserveId(alias);
            if (!ofProject || mapped.contains(old)) {
                ADD_FAILURE() << table.toStdString() << " " << id.toStdString() << " is no copy of a row of the project, or "
                              << alias.toStdString() << " is restored twice";
                continue;
            }
            mapped << old;
            newIds.insert(old, id);
            pairs[table].push_back({old, id});
        }
    }
    // A row without a text of its own (a relationship occurrence) is the copy of the row whose
    // every cell it holds, its references read through the new ids.
    const auto sameCells = [&](const QString& pTable, const QString& pOld, const CensusRow& pWas, const CensusRow& pNow) {
        for (const auto& [column, value] : pWas)
            if (value != pOld && !mayDiffer(pTable, pOld, column) && pNow.at(column) != newIds.value(value, value))
                return false;
        return true;
    };
    for (const auto& [table, ids] : untagged)
        for (const QString& id : ids) {
            const CensusRow& now = pAfter.at(table).at(id);
            QString source;
            for (const RowRef& row : project) {
                const QString old = preserveId(row.Id);
                const auto& list = pairs[table];
                const bool taken = std::any_of(list.begin(), list.end(), [&](const auto& pPair) { return pPair.first == old; });
                if (table == QLatin1String(row.Table) && !taken && sameCells(table, old, pBefore.at(table).at(old), now)) {
                    source = old;
                    break;
                }
            }
            if (source.isEmpty()) {
                ADD_FAILURE() << table.toStdString() << " " << id.toStdString() << " is the copy of no row of the project";
                continue;
            }
            pairs[table].push_back({source, id});
            newIds.insert(source, id);
        }
    for (const RowRef& row : project) {
        const auto& list = pairs[QLatin1String(row.Table)];
        EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](const auto& pPair) { return pPair.first == preserveId(row.Id); }))
            << row.Table << " " << row.Id << " was not restored";
    }
    for (const auto& [table, list] : pairs)
        for (const auto& [old, copy] : list) {
            const CensusRow& was = pBefore.at(table).at(old);
            const CensusRow& now = pAfter.at(table).at(copy);
            for (const auto& [column, value] : was) {
                const QString& current = now.at(column);
                if (current != newIds.value(value, value) && !mayDiffer(table, old, column))
                    ADD_FAILURE() << table.toStdString() << " copy of " << preserveAlias(old).toStdString() << " "
                                  << column.toStdString() << ": was [" << value.toStdString() << "], now ["
                                  << current.toStdString() << "]";
            }
        }
}

void compareRestoredCopy(const Census& pBefore, const Census& pAfter)
{
    const QStringList options{QStringLiteral("Option01"), QStringLiteral("Option02"), QStringLiteral("Option03"),
                              QStringLiteral("Option04"), QStringLiteral("Option05")};
    compareCopies(pBefore, pAfter,
                  {fixtureSubtree("D1", nullptr), {}, [options](const QString& pTable, const QString&, const QString& pColumn) {
                       return pColumn == QStringLiteral("FlagOpen")
                              || (pTable == QStringLiteral("dbDatabase")
                                  && (pColumn == QStringLiteral("Name") || options.contains(pColumn)));
                   }});
}

// The merge of the first project into the second: the project row and the objects' group are
// found in the target, everything else comes as a copy, but for what the merge's clean-up and
// its rule of unique names must change: the sub-levels MCK and MCF, which no object owns, go
// again with SCF, drawn in MCF; the sub-level MS and the detailed view MA take the names of the
// objects that lead to them; the organisational unit OU2, named as OU1 is but for case and a
// full stop, is OU1's copy in the target, so that its occurrence SU2 shows that copy. FlagOpen
// the restore clears.
void compareMergedCopy(const Census& pBefore, const Census& pAfter)
{
    std::vector<RowRef> rows;
    for (const RowRef& row : fixtureSubtree("D1", nullptr))
        if (qstrcmp(row.Table, "dbDatabase") != 0
            && !QStringList{QStringLiteral("GR1"), QStringLiteral("MCK"), QStringLiteral("MCF"), QStringLiteral("SCF"),
                            QStringLiteral("OU2")}
                    .contains(QLatin1String(row.Id)))
            rows.push_back(row);
    compareCopies(pBefore, pAfter,
                  {rows, {{preserveId("D1"), preserveId("D2")}, {preserveId("GR1"), preserveId("GR2")}},
                   [](const QString& pTable, const QString& pOld, const QString& pColumn) {
                       const QString alias = preserveAlias(pOld);
                       return pColumn == QStringLiteral("FlagOpen")
                              || (pTable == QStringLiteral("dbModel") && pColumn == QStringLiteral("Name")
                                  && (alias == QStringLiteral("MS") || alias == QStringLiteral("MA")))
                              || (pTable == QStringLiteral("dbObjectOcc") && pColumn == QStringLiteral("ObjectID")
                                  && alias == QStringLiteral("SU2"));
                   }});
    // The renamed sub-levels bear their owners' names, and SU2 shows OU1's copy.
    const auto copyOf = [&](const char* pTable, const char* pAlias) {
        for (const auto& [id, row] : pAfter.at(QLatin1String(pTable)))
            if (!pBefore.at(QLatin1String(pTable)).count(id) && copiedFrom(row) == QLatin1String(pAlias))
                return &row;
        return static_cast<const CensusRow*>(nullptr);
    };
    for (const auto& [sublevel, owner] : {std::pair{"MS", "OT2"}, {"MA", "OT1"}}) {
        const CensusRow* model = copyOf("dbModel", sublevel);
        const CensusRow* object = copyOf("dbObject", owner);
        ASSERT_TRUE(model && object) << sublevel;
        EXPECT_EQ(model->at(QStringLiteral("Name")), kfgTextOneLine(object->at(QStringLiteral("Name")))) << sublevel;
    }
    const CensusRow* unit = copyOf("dbObject", "OU1");
    const CensusRow* occurrence = copyOf("dbObjectOcc", "SU2");
    ASSERT_TRUE(unit && occurrence);
    EXPECT_EQ(occurrence->at(QStringLiteral("ObjectID")), unit->at(QStringLiteral("ObjectID")));
}

// The template the last project creation was handed, as it wrote it (names made unique).
kClassProjTemplate& lastTemplate()
{
    static kClassProjTemplate kept;
    return kept;
}

// The group template from the ribbon with its defaults (four groups of four models), the project
// named with a quote and a backslash, saved with the big button.
void projectFromTemplate(Session& pSession)
{
    const auto shown = pSession.onModal<TfrmTemplateGroups>([](TfrmTemplateGroups* pDialog) {
        EXPECT_TRUE(vimotest::activate(pDialog));
        const auto create = pDialog->CreateFromTemplate;
        ASSERT_TRUE(create);
        pDialog->CreateFromTemplate = [create](kClassProjTemplate& pTemplate, int pColumns) {
            const bool done = create(pTemplate, pColumns);
            lastTemplate() = pTemplate;
            return done;
        };
        pDialog->edtProjectName->setFocus();
        pDialog->edtProjectName->selectAll();
        QTest::keyClick(pDialog->edtProjectName, Qt::Key_Delete);
        typeInto(pDialog->edtProjectName, QStringLiteral("O'Brien \\ x «plantilla»"));
        QTest::mouseClick(pDialog->btnBigSave, Qt::LeftButton);
        if (pDialog->isVisible()) {
            ADD_FAILURE() << "the template dialog stayed open";
            pDialog->reject();
        }
    });
    pSession.trigger("actProjectCreate_Groups");
    ASSERT_TRUE(*shown) << "the template dialog opened";
    ASSERT_EQ(lastTemplate().ProjectName, QStringLiteral("O'Brien \\ x «plantilla»"));
}

// The new rows carry the template's values: the project's name, each group's name, each
// first-level model's name and type in its group, each object's name, description, identifier
// and type with its occurrence in its model, and each sub-level named after its object.
void compareTemplateRows(const Census& pBefore, const Census& pAfter)
{
    const auto added = [&](const char* pTable) {
        std::vector<const CensusRow*> rows;
        for (const auto& [id, row] : pAfter.at(QLatin1String(pTable)))
            if (!pBefore.at(QLatin1String(pTable)).count(id))
                rows.push_back(&row);
        return rows;
    };
    const kClassProjTemplate& t = lastTemplate();
    const auto projects = added("dbDatabase");
    ASSERT_EQ(projects.size(), 1u);
    EXPECT_EQ(projects[0]->at(QStringLiteral("Name")), t.ProjectName);
    const QString project = projects[0]->at(QStringLiteral("DatabaseID"));
    QStringList wantGroups{QStringLiteral("VIMO_Objects_Repository")}, wantModels, wantObjects, gotGroups, gotModels,
        gotObjects;
    for (int g = 0; g < t.GroupCount; ++g) {
        if (!t.GroupCreate[g])
            continue;
        wantGroups << t.GroupName[g];
        // An empty text is stored as NULL, as every row builder of the repository stores it.
        const auto stored = [](const QString& pText) { return pText.isEmpty() ? QStringLiteral("NULL") : pText; };
        for (int m = 0; m < t.ModelCount[g]; ++m) {
            if (!t.ModelCreate[g][m])
                continue;
            wantModels << QStringList{t.GroupName[g], t.ModelName[g][m], QString::number(t.ModelType[g][m])}.join(u'|');
            for (int k = 0; k < t.ObjectCount[g][m]; ++k)
                wantObjects << QStringList{t.ModelName[g][m], stored(t.ObjectName[g][m][k]),
                                           stored(t.ObjectDescription[g][m][k]), stored(t.ObjectIdentifier[g][m][k]),
                                           QString::number(t.ObjectType[g][m][k]),
                                           QString::number(t.ObjectOccType[g][m][k])}
                                   .join(u'|');
        }
    }
    QHash<QString, QString> groupName, modelName;
    for (const CensusRow* row : added("dbGroup")) {
        EXPECT_EQ(row->at(QStringLiteral("DatabaseID")), project);
        gotGroups << row->at(QStringLiteral("Name"));
        groupName.insert(row->at(QStringLiteral("GroupID")), row->at(QStringLiteral("Name")));
    }
    std::map<QString, const CensusRow*> sublevels;
    for (const CensusRow* row : added("dbModel")) {
        modelName.insert(row->at(QStringLiteral("ModelID")), row->at(QStringLiteral("Name")));
        if (row->at(QStringLiteral("ModelLevel")) == QStringLiteral("1"))
            gotModels << QStringList{groupName.value(row->at(QStringLiteral("GroupID")), QStringLiteral("?")),
                                     row->at(QStringLiteral("Name")), row->at(QStringLiteral("ModelType"))}
                             .join(u'|');
        else
            sublevels[row->at(QStringLiteral("ModelID"))] = row;
    }
    std::map<QString, const CensusRow*> objects;
    for (const CensusRow* row : added("dbObject"))
        objects[row->at(QStringLiteral("ObjectID"))] = row;
    for (const CensusRow* occ : added("dbObjectOcc")) {
        const auto object = objects.find(occ->at(QStringLiteral("ObjectID")));
        ASSERT_NE(object, objects.end()) << "an occurrence of a new object";
        if (sublevels.count(occ->at(QStringLiteral("ModelID"))))
            continue;
        const CensusRow& o = *object->second;
        gotObjects << QStringList{modelName.value(occ->at(QStringLiteral("ModelID"))), o.at(QStringLiteral("Name")),
                                  o.at(QStringLiteral("Description")), o.at(QStringLiteral("Identifier")),
                                  o.at(QStringLiteral("ObjectType")), occ->at(QStringLiteral("ObjectOccType"))}
                          .join(u'|');
    }
    for (const auto& [id, model] : sublevels) {
        const auto owner = std::find_if(objects.begin(), objects.end(), [&, &id = id](const auto& pObject) {
            return pObject.second->at(QStringLiteral("ModelIDChild")) == id;
        });
        ASSERT_NE(owner, objects.end()) << "the sub-level " << id.toStdString() << " has its object";
        EXPECT_EQ(model->at(QStringLiteral("Name")), kfgTextOneLine(owner->second->at(QStringLiteral("Name"))));
    }
    for (QStringList* list : {&wantGroups, &gotGroups, &wantModels, &gotModels, &wantObjects, &gotObjects})
        list->sort();
    EXPECT_EQ(gotGroups, wantGroups);
    EXPECT_EQ(gotModels, wantModels);
    EXPECT_GT(wantObjects.size(), 0);
    EXPECT_EQ(gotObjects, wantObjects);
}

// The file import dialogs on the empty model: the file chosen in the open dialog, the import
// button. The XPDL dialog is given its tables; the BPMN engine reads its file.
void chooseImportFile(TfrmImportModelFile* pDialog, const QString& pFile)
{
    answerOpenDialog(pDialog, pFile);
    QTest::mouseClick(pDialog->btnFilenameBig, Qt::LeftButton);
    ASSERT_TRUE(pDialog->actExecute->isEnabled()) << pDialog->pnlMessage->text().toStdString();
    QTest::mouseClick(pDialog->btnExecuteBig, Qt::LeftButton);
    ASSERT_TRUE(pDialog->LastRunOK) << pDialog->LastFailure.toStdString();
}

QString importFile(const char* pName, const QByteArray& pBytes)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QLatin1String(pName));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(pBytes);
    return path;
}

void importXpdl(Session& pSession)
{
    pSession.open("ME");
    TfrmImportXPDL* dialog = pSession.mdi().FImportXpdlDialog();
    dialog->OnReadTables = [](kClassXPDLImport& pReader, QProgressBar*) {
        pReader.QuantPools = pReader.QuantConnections = 0;
        pReader.Lanes[0] = kXPDLNode{};
        pReader.Lanes[0].Id = QStringLiteral("L");
        pReader.Lanes[0].Name = QStringLiteral("Área «nueva»");
        pReader.Lanes[0].X = 40, pReader.Lanes[0].Y = 40, pReader.Lanes[0].Width = 500, pReader.Lanes[0].Height = 200;
        pReader.Lanes[0].ElementKind = 2, pReader.Lanes[0].ObjectType = 20, pReader.Lanes[0].ObjOccType = 146;
        pReader.QuantLanes = 1;
        const struct { const char* Id; const char* Name; int Kind; int Type; int X; } nodes[] = {
            {"A", "Comienzo importado", 5, 160, 80}, {"B", "Tarea d'importación", 3, 194, 200}, {"C", "Final", 5, 180, 400}};
        pReader.QuantNodes = 0;
        for (const auto& n : nodes) {
            kXPDLNode& node = pReader.Nodes[size_t(pReader.QuantNodes++)];
            node = kXPDLNode{};
            node.Id = QLatin1String(n.Id);
            node.Name = QString::fromUtf8(n.Name);
            node.ElementKind = n.Kind, node.ObjectType = n.Type;
            node.X = n.X, node.Y = 100, node.Width = n.Kind == 3 ? 100 : 40, node.Height = n.Kind == 3 ? 60 : 40;
        }
        for (const char* pair : {"AB", "BC"}) {
            kXPDLConnection& link = pReader.Connections[size_t(pReader.QuantConnections++)];
            link = kXPDLConnection{};
            link.Id = QLatin1String(pair);
            link.From = QString(QLatin1Char(pair[0]));
            link.To = QString(QLatin1Char(pair[1]));
            link.OriginDock = 10, link.DestinyDock = 6;
        }
        pReader.QuantTasks = 1, pReader.QuantEvents = 2, pReader.QuantTransitions = 2;
        return true;
    };
    const QString file = importFile("preservar.xpdl", "<?xml version=\"1.0\"?>\n<Package/>\n");
    const auto shown = pSession.onModal<TfrmImportXPDL>([file](TfrmImportXPDL* pDialog) {
        chooseImportFile(pDialog, file);
        if (pDialog->isVisible())
            pDialog->close();
    });
    pSession.trigger("actImportXPDL");
    ASSERT_TRUE(*shown) << "the XPDL import dialog opened";
}

void importBpmn(Session& pSession)
{
    pSession.open("ME");
    const QString file =
        importFile("preservar.bpmn", bpmnfixtures::plainProcess("Comienzo importado", "Tarea d'importación", "Final"));
    const auto shown = pSession.onModal<TfrmImportBPMN>([file](TfrmImportBPMN* pDialog) {
        chooseImportFile(pDialog, file);
        if (pDialog->isVisible())
            pDialog->close();
    });
    pSession.trigger("actImportBPMN");
    ASSERT_TRUE(*shown) << "the BPMN import dialog opened";
}

// ---------------------------------------------------------------------------------------------
// The methodology editor's write paths.

bool isLaneCode(const QString& pCode)
{
    static const QStringList lanes = {QStringLiteral("145"), QStringLiteral("146"), QStringLiteral("147"),
                                      QStringLiteral("148"), QStringLiteral("200"), QStringLiteral("201"),
                                      QStringLiteral("239"), QStringLiteral("240"), QStringLiteral("241"),
                                      QStringLiteral("242"), QStringLiteral("243"), QStringLiteral("244"),
                                      QStringLiteral("245"), QStringLiteral("246")};
    return lanes.contains(pCode);
}

bool isTitleOrShapeCode(const QString& pCode)
{
    const int code = pCode.toInt();
    return (code >= 81 && code <= 89) || (code >= 93 && code <= 99) || code == 109;
}

RowTest everyRow()
{
    return [](const QString&, const CensusRow&) { return true; };
}

RowTest rowsWithLaneCode(QString pColumn)
{
    return [pColumn](const QString&, const CensusRow& pRow) { return isLaneCode(pRow.at(pColumn)); };
}

// The rows whose column held one of the values.
RowTest rowsHolding(QString pColumn, QStringList pValues)
{
    return [pColumn, pValues](const QString&, const CensusRow& pRow) { return pValues.contains(pRow.at(pColumn)); };
}

// The cells of one object type's row, told by its code.
std::vector<MayDiffer> typeCells(QString pObjectType, QStringList pColumns)
{
    return {{QStringLiteral("dbObjectType"), [pObjectType](const QString& pId, const CensusRow&) { return pId == pObjectType; },
             pColumns}};
}

// A colour theme and the synchronisation write the colours and effects of the object types and
// the colours and border style of every occurrence but those of titles and free shapes; head-band
// colours of pools and lanes only.
std::vector<MayDiffer> themeColours()
{
    const RowTest occurrences = [](const QString&, const CensusRow& pRow) {
        return !isTitleOrShapeCode(pRow.at(QStringLiteral("ObjectOccType")));
    };
    const RowTest laneOccurrences = [](const QString&, const CensusRow& pRow) {
        return isLaneCode(pRow.at(QStringLiteral("ObjectOccType")));
    };
    return {{QStringLiteral("dbObjectType"), everyRow(),
             {QStringLiteral("ColorR"), QStringLiteral("ColorG"), QStringLiteral("ColorB"), QStringLiteral("Color"),
              QStringLiteral("BorderColor"), QStringLiteral("Draw3D"), QStringLiteral("DrawShadow")}},
            {QStringLiteral("dbObjectType"), rowsWithLaneCode(QStringLiteral("ObjectType")), {QStringLiteral("ColorLaneHead")}},
            {QStringLiteral("dbObjectOcc"), occurrences,
             {QStringLiteral("Color"), QStringLiteral("BorderColor"), QStringLiteral("BorderStyle")}},
            {QStringLiteral("dbObjectOcc"), laneOccurrences, {QStringLiteral("ColorLaneHead")}}};
}

void clickWidget(QWidget* pWidget)
{
    QTest::mouseClick(pWidget, Qt::LeftButton, Qt::NoModifier, pWidget->rect().center());
}

// A click on a line of the editor's tree, on its text, the tree focused.
void clickLine(QTreeWidget* pTree, QTreeWidgetItem* pLine, bool pDouble = false)
{
    for (QTreeWidgetItem* up = pLine->parent(); up; up = up->parent())
        up->setExpanded(true);
    pTree->scrollToItem(pLine);
    const QRect row = pTree->visualItemRect(pLine);
    const QPoint at(row.left() + row.width() / 3, row.center().y());
    pTree->setFocus();
    QTest::mouseClick(pTree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (pDouble)
        QTest::mouseDClick(pTree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// A line under an object type: the group (0 characteristics, 1 text, 2 numeric properties) and
// the item in it, or the group itself.
QTreeWidgetItem* typeLine(TfrmMethodObject& pEditor, int pObjectType, int pGroup, int pItem = -1)
{
    for (int i = 0; i < pEditor.ObjTypeCount; ++i)
        if (pEditor.ObjType[size_t(i)].ObjectType == pObjectType) {
            QTreeWidgetItem* group = pEditor.ObjTypeNode[size_t(i)]->child(pGroup);
            return pItem < 0 || !group ? group : group->child(pItem);
        }
    return nullptr;
}

// The main window's methodology command ("Cambiar"); the steps run in the modal editor, and its
// close image ends it.
void inEditor(Session& pSession, std::function<void(TfrmMethodObject&)> pSteps)
{
    const auto shown = pSession.onModal<TfrmMethodObject>([pSteps](TfrmMethodObject* pEditor) {
        pSteps(*pEditor);
        if (pEditor->isVisible())
            clickWidget(pEditor->imgClose);
        if (pEditor->isVisible()) {
            ADD_FAILURE() << "the editor stayed open";
            pEditor->close();
        }
    });
    pSession.trigger("actMvimoMethodology");
    ASSERT_TRUE(*shown) << "the editor opened";
}

// The task type renamed in its characteristics and the object types saved: the task named as the
// type was, and its sub-level and detailed view, take the new name.
void renameTaskType(Session& pSession)
{
    inEditor(pSession, [&](TfrmMethodObject& pEditor) {
        QTreeWidgetItem* group = typeLine(pEditor, 190, 0);
        ASSERT_NE(group, nullptr);
        bool saved = false;
        vimotest::onModal<TfrmMethodSizeColor>(&pSession.mdi(), [&saved](TfrmMethodSizeColor* pDialog) {
            pDialog->edtName->setFocus();
            QTest::keyClick(pDialog->edtName, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(pDialog->edtName, QStringLiteral("Tarea «revisada»"));
            clickWidget(pDialog->btnSave);
            saved = !pDialog->isVisible();
            if (pDialog->isVisible())
                clickWidget(pDialog->btnClose);
        });
        clickLine(pEditor.treObject, group, true);
        ASSERT_TRUE(saved) << "the characteristics dialog saved";
        ASSERT_TRUE(pEditor.btnObjTree_SaveMethodology->isEnabled());
        clickWidget(pEditor.btnObjTree_SaveMethodology);
        ASSERT_FALSE(pEditor.ObjTypesChanged) << "saved";
        ASSERT_TRUE(pEditor.ObjNamesChanged);
    });
}

// A text property defined on type 192 in the property dialog, the numeric property of type 191
// cleared, and the object types saved.
void editProperties(Session& pSession)
{
    inEditor(pSession, [&](TfrmMethodObject& pEditor) {
        QTreeWidgetItem* text = typeLine(pEditor, 192, 1, 0);
        QTreeWidgetItem* numeric = typeLine(pEditor, 191, 2, 1);
        ASSERT_TRUE(text && numeric);
        ASSERT_EQ(numeric->text(0), QStringLiteral("Peso «kg» d'él / 1;2,5;7"));
        bool saved = false;
        vimotest::onModal<TfrmMethodProperty>(&pSession.mdi(), [&saved](TfrmMethodProperty* pDialog) {
            pDialog->edtName->setFocus();
            pDialog->edtName->selectAll();
            QTest::keyClicks(pDialog->edtName, QStringLiteral("Riesgo"));
            for (const QString& value : {QStringLiteral("alto"), QStringLiteral("bajo")}) {
                pDialog->edtAdd->setFocus();
                pDialog->edtAdd->selectAll();
                QTest::keyClicks(pDialog->edtAdd, value);
                clickWidget(pDialog->btnListAdd);
            }
            clickWidget(pDialog->btnSave);
            saved = !pDialog->isVisible();
            if (pDialog->isVisible())
                clickWidget(pDialog->btnClose);
        });
        clickLine(pEditor.treObject, text, true);
        ASSERT_TRUE(saved) << "the property dialog saved";
        clickLine(pEditor.treObject, numeric);
        ASSERT_TRUE(pEditor.btnObjTree_PropertyDelete->isEnabled());
        clickWidget(pEditor.btnObjTree_PropertyDelete);
        ASSERT_EQ(numeric->text(0), QStringLiteral("NO DEFINIDA"));
        clickWidget(pEditor.btnObjTree_SaveMethodology);
        ASSERT_FALSE(pEditor.ObjTypesChanged) << "saved";
        ASSERT_FALSE(pEditor.ObjNamesChanged);
    });
}

const QStringList kBpmnModelTypes = {QStringLiteral("150"), QStringLiteral("235"), QStringLiteral("236")};
const QStringList kExtendedEpcModelTypes = {QStringLiteral("20"), QStringLiteral("234")};

// "Personalizar": the process cockpit, with "Modelo Extended EPC" and the BPMN service task
// unticked and saved.
void customise(Session& pSession)
{
    inEditor(pSession, [&](TfrmMethodObject& pEditor) {
        bool saved = false;
        vimotest::onModal<TfrmCockpitProcess>(&pSession.mdi(), [&saved](TfrmCockpitProcess* pCockpit) {
            for (const char* name : {"ckbModelEEPC", "ckbBpmnTaskService"}) {
                QCheckBox* box = pCockpit->cBox(QLatin1String(name));
                ASSERT_TRUE(box && box->isEnabled() && box->isChecked()) << name;
                QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
                ASSERT_FALSE(box->isChecked()) << name;
            }
            clickWidget(pCockpit->btnSave);
            saved = pCockpit->FMethodologyChanged;
            clickWidget(pCockpit->btnClose);
        });
        clickWidget(pEditor.pnlMenu_01);
        clickWidget(pEditor.SpeedButton81);
        ASSERT_TRUE(saved) << "the cockpit saved";
    });
    EXPECT_EQ(pSession.Env.value(QStringLiteral("SELECT COUNT(*) FROM dbModelObject WHERE ModelType IN (20, 234)"
                                                " OR (ObjectType = 191 AND ModelType IN (150, 235, 236))"))
                  .toInt(),
              0)
        << "the rules of the unticked boxes are gone";
}

std::vector<MayDiffer> cockpitChanges()
{
    std::vector<MayDiffer> allowed;
    allowed.push_back({QStringLiteral("dbModelType"), rowsHolding(QStringLiteral("ModelType"), kExtendedEpcModelTypes),
                       {QStringLiteral("AvailableSinceLevelOne")}});
    // Every save rewrites which rules may create object definitions.
    allowed.push_back({QStringLiteral("dbModelObject"), everyRow(), {QStringLiteral("CanCreateObjectDef")}});
    allowed.push_back({QStringLiteral("dbModelObject"),
                       [](const QString&, const CensusRow& pRow) {
                           return pRow.at(QStringLiteral("ObjectType")) == QStringLiteral("191")
                                  && kBpmnModelTypes.contains(pRow.at(QStringLiteral("ModelType")));
                       },
                       {QStringLiteral("AvailableOnToolbar")}});
    // Sub-levels of a removed model type are taken off the rules that led to them.
    for (int n = 1; n <= 5; ++n)
        allowed.push_back({QStringLiteral("dbModelObject"),
                           rowsHolding(QStringLiteral("SubLevelType%1").arg(n), kExtendedEpcModelTypes),
                           {QStringLiteral("SubLevelType%1").arg(n), QStringLiteral("SublevelWithOcc%1").arg(n)}});
    return allowed;
}

std::vector<MayGo> cockpitRemovals()
{
    const auto usedType = [](const Census& pAfter, const QString& pType) {
        for (const auto& [key, rule] : pAfter.at(QStringLiteral("dbModelObject")))
            if (rule.at(QStringLiteral("ObjectType")) == pType)
                return true;
        return false;
    };
    return {
        {QStringLiteral("dbModelObject"),
         [](const CensusRow& pRow, const Census&) {
             const QString model = pRow.at(QStringLiteral("ModelType"));
             return kExtendedEpcModelTypes.contains(model)
                    || (pRow.at(QStringLiteral("ObjectType")) == QStringLiteral("191") && kBpmnModelTypes.contains(model));
         }},
        {QStringLiteral("dbModelConnector"),
         [](const CensusRow& pRow, const Census&) {
             const QString model = pRow.at(QStringLiteral("ModelType"));
             return kExtendedEpcModelTypes.contains(model)
                    || (kBpmnModelTypes.contains(model)
                        && (pRow.at(QStringLiteral("ObjectTypeOrigin")) == QStringLiteral("191")
                            || pRow.at(QStringLiteral("ObjectTypeDestiny")) == QStringLiteral("191")));
         }},
        // Alternatives go with the last rule of their type.
        {QStringLiteral("dbObjectTypeAlternative"),
         [usedType](const CensusRow& pRow, const Census& pAfter) {
             return !usedType(pAfter, pRow.at(QStringLiteral("ObjectType")))
                    || !usedType(pAfter, pRow.at(QStringLiteral("ObjectTypeAlternative")));
         }},
    };
}

// The fixed theme "Bizagi" on the colour-theme page.
void applyTheme(Session& pSession)
{
    inEditor(pSession, [&](TfrmMethodObject& pEditor) {
        clickWidget(pEditor.pnlMenu_03);
        clickWidget(pEditor.btnTheme_Bizagi);
        ASSERT_TRUE(pEditor.ThemeApplied);
    });
}

// Bob's program opened M2 and went silent past the stale time; with pSwept carol's explorer then
// read the project, which swept his lock. This user applies a theme then.
void themeOverBobsStaleLock(Session& pSession, bool pSwept)
{
    Client& bob = pSession.Env.addClient(QStringLiteral("bob"), QStringLiteral("pc-bob"));
    ASSERT_TRUE(bob.click(preserveId("D1")) && bob.click(preserveId("M2")));
    ASSERT_TRUE(bob.model() && bob.model()->LockHeld);
    ASSERT_TRUE(pSession.Env.exec(QStringLiteral("UPDATE dbModel SET LastChangeDate = '2001-01-01 00:00:00' WHERE ModelID = '%1'")
                                      .arg(preserveId("M2"))));
    if (pSwept) {
        Client& carol = pSession.Env.addClient(QStringLiteral("carol"), QStringLiteral("pc-carol"));
        ASSERT_TRUE(carol.click(preserveId("D1")));
    }
    pSession.client().activate();
    applyTheme(pSession);
}

// Bob's lock on M2 was taken over in this user's name and cleared.
void bobsLockTakenOver(const Census&, const Census& pAfter)
{
    const CensusRow& row = pAfter.at(QStringLiteral("dbModel")).at(censusId(QStringLiteral("dbModel"), "M2"));
    EXPECT_EQ(row.at(QStringLiteral("FlagOpen")), QStringLiteral("0"));
    EXPECT_NE(row.at(QStringLiteral("LastChangeUser")), QStringLiteral("bob")) << "bob's lock was not taken over";
}

// The synchronisation page's command: the object types saved, then their colours pushed to every
// occurrence.
void synchronise(Session& pSession)
{
    inEditor(pSession, [&](TfrmMethodObject& pEditor) {
        clickWidget(pEditor.pnlMenu_05);
        clickWidget(pEditor.SpeedButton8);
        ASSERT_FALSE(pEditor.ObjTypesChanged);
    });
}

// The object types written to an objects methodology file and the file restored at once, on
// the methodology page; the file dialogs answer with a scratch file.
void objectTypesFileRoundTrip(Session& pSession)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("tipos.vmo"));
    kfgSetFileDialogRunner([file](QFileDialog*) { return file; });
    inEditor(pSession, [&](TfrmMethodObject& pEditor) {
        clickWidget(pEditor.pnlMenu_01);
        clickWidget(pEditor.btnBackupObjects_Create);
        ASSERT_TRUE(QFileInfo(file).size() > 0) << "the file is written";
        // Changed after the file was written, so that the restore has something to put back.
        ASSERT_TRUE(pSession.Env.exec(QStringLiteral("UPDATE dbObjectType SET SizeX = 777, Description = 'Otra'"
                                                     " WHERE ObjectType = 191")));
        clickWidget(pEditor.btnBackupObjects_Restore);
        EXPECT_EQ(pSession.Env.value(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 191")).toString(),
                  QStringLiteral("Evento d'inicio \"x\"  y\tz"));
    });
    kfgSetFileDialogRunner({});
    EXPECT_TRUE(pSession.Env.Messages.join(u'|').contains(QStringLiteral("Backup de objetos \r\n\r\n restaurado con éxito")))
        << pSession.Env.Messages.join(QStringLiteral(" | ")).toStdString();
}

// A methodology backup made on the methodology page; the file dialog answers with a scratch file.
void systemFileCreate(Session& pSession)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("metodologia.vms"));
    kfgSetFileDialogRunner([file](QFileDialog*) { return file; });
    inEditor(pSession, [&](TfrmMethodObject& pEditor) {
        clickWidget(pEditor.pnlMenu_01);
        clickWidget(pEditor.btnBackupSystem_Create);
    });
    kfgSetFileDialogRunner({});
    EXPECT_TRUE(QFileInfo(file).size() > 0) << "the file is written";
    EXPECT_TRUE(pSession.Env.Messages.join(u'|').contains(QStringLiteral("Backup de metodología \r\n\r\n creado con éxito")))
        << pSession.Env.Messages.join(QStringLiteral(" | ")).toStdString();
}

// ---- the maintenance tools of the internal-use menu ----

// Opens the model, clicks the occurrence and triggers the menu entry (questions answered Yes).
void toolOnSelected(Session& pSession, const char* pModel, const char* pOccurrence, const char* pEntry)
{
    pSession.open(pModel);
    if (pOccurrence) {
        comTObj* object = pSession.occ(pOccurrence);
        ASSERT_NE(object, nullptr) << pOccurrence;
        pSession.click(Session::centre(object));
        ASSERT_TRUE(pSession.occ(pOccurrence)->cSelected()) << pOccurrence;
    }
    // An item the menu hides is offered for the moment, as a developer would.
    QAction* action = pSession.mdi().cAction(QLatin1String(pEntry));
    ASSERT_NE(action, nullptr) << pEntry;
    if (!action->isVisible()) {
        action->setVisible(true);
        action->setProperty("Tag", 10);
    }
    pSession.trigger(pEntry);
}

// The visit of every model over an unsaved move of the open model.
void visitOverMove(Session& pSession)
{
    pSession.open();
    pSession.drag("ST1", QPoint(64, 48));
    pSession.trigger("mnuDeliveryVisitAllModels");
    ASSERT_EQ(pSession.model(), nullptr);
}

// A flow format from the clicked function, then the model saved.
void formatFlowSaved(Session& pSession, const char* pEntry)
{
    toolOnSelected(pSession, "MQ", "SQ1", pEntry);
    ASSERT_TRUE(pSession.model()->Changed);
    pSession.trigger("actModelSave");
    ASSERT_FALSE(pSession.model()->Changed);
}

// The conversion of the open model with the occurrences' table refusing every change: the
// objects cannot take the task type, so the model keeps its own type too.
void convertRefused(Session& pSession)
{
    pSession.open("MQ");
    const bool sqlite = pSession.Env.Mode == Backend::SQLite;
    ASSERT_TRUE(pSession.Env.exec(sqlite ? QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON dbObjectOcc BEGIN "
                                                          "SELECT RAISE(ABORT, 'refused'); END")
                                         : QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON dbObjectOcc FOR EACH "
                                                          "ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'")));
    toolOnSelected(pSession, "MQ", nullptr, "xxx1");
    ASSERT_TRUE(pSession.Env.exec(QStringLiteral("DROP TRIGGER refuse")));
    ASSERT_EQ(pSession.occ("SQ1")->cObjectType(), 11);
}

// Ctrl+Z or the redo's Ctrl+X on the drawing area.
void undoKey(Session& pSession, bool pRedo = false)
{
    QTest::keyClick(pSession.canvas(), pRedo ? Qt::Key_X : Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
}

// The end event clicked, deleted by the Delete key and put back by Ctrl+Z: every row the deletion
// took (the occurrence, its relationship's occurrence and definition) is written back as it was.
void deleteThenUndo(Session& pSession)
{
    pSession.open();
    pSession.click(Session::centre(pSession.occ("SE")));
    ASSERT_TRUE(pSession.occ("SE")->cSelected());
    QTest::keyClick(pSession.canvas(), Qt::Key_Delete);
    QApplication::processEvents();
    ASSERT_EQ(pSession.occ("SE"), nullptr);
    undoKey(pSession);
    ASSERT_NE(pSession.occ("SE"), nullptr) << "the undo put the end event back";
}

// In the second model, the second task clicked and deleted by the Delete key: its object and the
// relationship from the first task stay, the first model shows them.
void deleteSharedTask(Session& pSession)
{
    pSession.open("M2");
    pSession.click(Session::centre(pSession.occ("ST2B")));
    ASSERT_TRUE(pSession.occ("ST2B")->cSelected());
    QTest::keyClick(pSession.canvas(), Qt::Key_Delete);
    QApplication::processEvents();
    ASSERT_EQ(pSession.occ("ST2B"), nullptr);
}

// ... and put back by Ctrl+Z: the relationship, which stood all along, gets only its occurrence
// written; its definition is the first model's too.
void deleteSharedTaskThenUndo(Session& pSession)
{
    deleteSharedTask(pSession);
    undoKey(pSession);
    ASSERT_NE(pSession.occ("ST2B"), nullptr) << "the undo put the task back";
}

// ... while another user deletes the task's object from the repository with its occurrence in the
// first model (rows written here as his command leaves them); then Ctrl+Z: the object the
// deletion left standing is written back whole from what the deletion kept of it.
void deleteSharedTaskOtherTakesItThenUndo(Session& pSession)
{
    deleteSharedTask(pSession);
    for (const QString& gone :
         {QStringLiteral("DELETE FROM dbConnectorOcc WHERE ConnectorOccID IN ('%1', '%2')").arg(preserveId("X2"), preserveId("X3")),
          QStringLiteral("DELETE FROM dbObjectOcc WHERE ObjectOccID = '%1'").arg(preserveId("ST2")),
          QStringLiteral("DELETE FROM dbObject WHERE ObjectID = '%1'").arg(preserveId("OT2"))})
        ASSERT_TRUE(pSession.Env.exec(gone)) << gone.toStdString();
    undoKey(pSession);
    ASSERT_NE(pSession.occ("ST2B"), nullptr) << "the undo put the task back";
}

// The first task clicked and copied, pasted as a new object at a free point of the drawing; the
// new occurrence, if there is one.
comTObj* pasteCopyOfTask(Session& pSession)
{
    pSession.open();
    pSession.click(Session::centre(pSession.occ("ST1")));
    pSession.trigger("actEditCopy");
    QSet<QString> before;
    for (const comTObj* object : pSession.model()->cObjects())
        before << object->cObjectOccID;
    pSession.pointTo(QPoint(650, 360));
    pSession.trigger("actEditPasteDefinition");
    for (comTObj* object : pSession.model()->cObjects())
        if (!before.contains(object->cObjectOccID))
            return object;
    return nullptr;
}

// The copy taken back by Ctrl+Z: its definition and occurrence go with it.
void pasteThenUndo(Session& pSession)
{
    comTObj* copy = pasteCopyOfTask(pSession);
    ASSERT_NE(copy, nullptr) << "the copy was pasted";
    const QString occurrence = copy->cObjectOccID;
    undoKey(pSession);
    ASSERT_EQ(pSession.client().object(occurrence), nullptr) << "the undo took the copy away";
}

bool preserveAllowed(const std::vector<MayDiffer>& pAllowed, const QString& pTable, const QString& pId,
                     const CensusRow& pRow, const QString& pColumn);

// The first difference between two censuses but in the cells allowed; empty for none.
std::string censusDifferenceBut(const Census& pWas, const Census& pNow, const std::vector<MayDiffer>& pAllowed)
{
    for (const auto& [table, rows] : pWas) {
        const CensusTable& now = pNow.at(table);
        for (const auto& [id, row] : rows) {
            const auto found = now.find(id);
            if (found == now.end())
                return table.toStdString() + " " + id.toStdString() + " is missing";
            auto next = found->second.begin();
            for (const auto& [column, value] : row) {
                const QString& current = found->second.at(column, next);
                if (current != value && !preserveAllowed(pAllowed, table, id, row, column))
                    return table.toStdString() + " " + id.toStdString() + " " + column.toStdString() + ": was ["
                           + value.toStdString() + "], now [" + current.toStdString() + "]";
            }
        }
        for (const auto& [id, row] : now)
            if (!rows.count(id))
                return table.toStdString() + " " + id.toStdString() + " is new";
    }
    return {};
}

// The copy taken back by Ctrl+Z and done again by Ctrl+X, then saved: it comes back whole (every
// row as the paste wrote it, but what the save writes), and every other row keeps what it held.
void pasteUndoRedoThenSave(Session& pSession)
{
    comTObj* copy = pasteCopyOfTask(pSession);
    ASSERT_NE(copy, nullptr) << "the copy was pasted";
    const QString occurrence = copy->cObjectOccID;
    QSqlDatabase& database = pSession.client().services().pConnection->database();
    const Census pasted = preserveCensus(database);
    undoKey(pSession);
    ASSERT_EQ(pSession.client().object(occurrence), nullptr);
    undoKey(pSession, true);
    ASSERT_NE(pSession.client().object(occurrence), nullptr) << "the redo put the copy back";
    pSession.trigger("actModelSave");
    ASSERT_FALSE(pSession.model()->Changed);
    // The save writes the copy's format as the window shows it, where the paste left some of it
    // empty; its place and size are the paste's.
    std::vector<MayDiffer> saved = saveOf("M1");
    saved.push_back({QStringLiteral("dbObjectOcc"), [occurrence](const QString& pId, const CensusRow&) { return pId == occurrence; },
                     {QStringLiteral("SizeLane"), QStringLiteral("Color"), QStringLiteral("ColorLaneHead"),
                      QStringLiteral("BorderLine"), QStringLiteral("BorderSize"), QStringLiteral("BorderColor"),
                      QStringLiteral("BorderStyle"), QStringLiteral("FontName"), QStringLiteral("FontSize"),
                      QStringLiteral("FontColor"), QStringLiteral("FontStyle"), QStringLiteral("FlagHideName"),
                      QStringLiteral("NamePosition")}});
    EXPECT_EQ(censusDifferenceBut(pasted, preserveCensus(database), saved), "")
        << "the rows after the redo and the save against those after the paste";
}

// A task placed from the sidebar at a free point and taken back by Ctrl+Z.
void newTaskThenUndo(Session& pSession)
{
    pSession.open();
    const size_t objects = pSession.model()->cObjects().size();
    QAbstractButton* tasks = pSession.mdi().SidebarButtons.value(QStringLiteral("btnSidebarTasks"));
    ASSERT_NE(tasks, nullptr);
    vimotest::CanvasHand::clickButton(tasks);
    pSession.click(QPoint(650, 360));
    ASSERT_EQ(pSession.model()->cObjects().size(), objects + 1) << "the task was placed";
    for (int i = 0; i < 3 && pSession.model()->cObjects().size() > objects; ++i)
        undoKey(pSession);
    ASSERT_EQ(pSession.model()->cObjects().size(), objects) << "the undo took the task away";
}

void toolOnRepository(Session& pSession, const char* pEntry)
{
    pSession.trigger(pEntry);
}

// Allowed in every row of the table.
std::vector<MayDiffer> toolColumns(const char* pTable, QStringList pColumns)
{
    return {{QLatin1String(pTable), everyRow(), pColumns}};
}

std::vector<MayDiffer> toolCells(const char* pTable, QStringList pRows, QStringList pColumns)
{
    return {{QLatin1String(pTable), rowsWithId(pRows), pColumns}};
}

const std::vector<PreservePath>& preservePaths()
{
    static const std::vector<PreservePath> paths = {
        {"OpenMoveOneObjectSave", moveAndSave, saveOf("M1") + moveOf("ST1", {"X1", "X2"}),
         {{"dbObjectOcc", "ST1", "PositionX"}}, {}, {}},
        {"OpenWhileACommandOfEveryModelRuns", openWhileACommandOfEveryModelRuns, lockOf("M1"),
         {{"dbModel", "M1", "LastChangeUser"}}, {}, {}},
        {"ManualQuorvelOverMove", manualQuorvelOverMove, saveOf("M1") + moveOf("ST1", {"X1", "X2"}),
         {{"dbObjectOcc", "ST1", "PositionX"}}, {}, {}},
        {"AutosaveTick", autosaveTick, saveOf("M1") + moveOf("ST1", {"X1", "X2"}), {{"dbObjectOcc", "ST1", "PositionX"}},
         {}, {}},
        {"UndoThenSave", undoThenSave, saveOf("M1"), {}, {}, {}},
        {"ManualWelboOverMove", manualWelboOverMove, saveOf("M1") + moveOf("ST1", {"X1", "X2"}),
         {{"dbObjectOcc", "ST1", "PositionX"}}, {}, {}},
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
        {"ExportWebsiteOverAnUnsavedMove", exportWebsiteOverMove, saveOf("M1") + moveOf("ST1", {"X1", "X2"}),
         {{"dbObjectOcc", "ST1", "PositionX"}}, {}, {}},
        {"ExportWordOverAnUnsavedMove", exportWordOverMove, saveOf("M1") + moveOf("ST1", {"X1", "X2"}),
         {{"dbObjectOcc", "ST1", "PositionX"}}, {}, {}},
        {"CopyModelIntoAnotherProject", [](Session& s) { dragOnto(s, "M1", "D2"); }, lockOf("M1"), {},
         {QStringLiteral("dbGroup"), QStringLiteral("dbModel"), QStringLiteral("dbObject"), QStringLiteral("dbObjectOcc"),
          QStringLiteral("dbConnector"), QStringLiteral("dbConnectorOcc"), QStringLiteral("dbProject")},
         {}},
        {"MergeProjectIntoAnother", [](Session& s) { dragOnto(s, "D1", "D2"); }, {}, {},
         {QStringLiteral("dbGroup"), QStringLiteral("dbModel"), QStringLiteral("dbObject"), QStringLiteral("dbObjectOcc"),
          QStringLiteral("dbConnector"), QStringLiteral("dbConnectorOcc"), QStringLiteral("dbProject")},
         {}, {}, compareMergedCopy},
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
        // Bob edits M2 and ana, who opened it read-only, renames it: her name is written, the
        // columns that name the lock's holder keep naming bob.
        {"RenameModelInExplorerHeldByAnother",
         [](Session& s) {
             Client& bob = s.Env.addClient(QStringLiteral("bob"), QStringLiteral("pc-bob"));
             ASSERT_TRUE(bob.click(preserveId("D1")) && bob.click(preserveId("M2")));
             ASSERT_TRUE(bob.model() && bob.model()->LockHeld);
             ASSERT_TRUE(s.client().click(preserveId("D1")) && s.client().click(preserveId("M2")));
             ASSERT_TRUE(s.model() && !s.model()->LockHeld);
             renameInExplorer<TfrmEditModel>(s, "actModelOneRename");
         },
         lockOf("M2") + std::vector<MayDiffer>{{QStringLiteral("dbModel"), rowsWithId({QStringLiteral("M2")}),
                                                {QStringLiteral("Name")}}},
         {{"dbModel", "M2", "Name"}}, {}, {}, {},
         [](const Census&, const Census& pAfter) {
             const CensusRow& row = pAfter.at(QStringLiteral("dbModel")).at(censusId(QStringLiteral("dbModel"), "M2"));
             EXPECT_EQ(row.at(QStringLiteral("FlagOpen")), QStringLiteral("1"));
             EXPECT_EQ(row.at(QStringLiteral("LastChangeUser")), QStringLiteral("bob"));
             EXPECT_EQ(row.at(QStringLiteral("LastChangeMachine")), QStringLiteral("pc-bob"));
         }},
        {"ReorganiseProject", reorganise, {}, {}, {}, {{"dbObject", "OORPH"}}},
        {"DefragmentProject", defragment, {}, {}, {}, {}},
        {"BackUpProject", backUp, {}, {}, {}, {}},
        {"EzzarManualOverAnUnsavedMove", ezzarManual, saveOf("M1") + moveOf("ST1", {"X1", "X2"}),
         {{"dbObjectOcc", "ST1", "PositionX"}}, {}, {}},
        {"MorvaineDocumentOverAnUnsavedMove", morvaineDocument, saveOf("M1") + moveOf("ST1", {"X1", "X2"}),
         {{"dbObjectOcc", "ST1", "PositionX"}}, {}, {}},
        // The model is saved, closed and opened again after the import.
        {"ImportVisio", visioImport, closeOf("MV"), {},
         {QStringLiteral("dbObject"), QStringLiteral("dbObjectOcc"), QStringLiteral("dbConnector"),
          QStringLiteral("dbConnectorOcc")},
         {}},
        // The process import adds definitions, occurrences and relationships to the open model.
        {"ImportExcelProcess", importExcelProcess, saveOf("MX"), {},
         {QStringLiteral("dbObject"), QStringLiteral("dbObjectOcc"), QStringLiteral("dbConnector"),
          QStringLiteral("dbConnectorOcc")},
         {}},
        // The model is reloaded after the import, and its pool formatted again on the way.
        {"ImportExcelObjects", excelObjectImport,
         closeOf("M1")
             + std::vector<MayDiffer>{{QStringLiteral("dbObjectOcc"), rowsWithId({QStringLiteral("SP")}),
                                       {QStringLiteral("PositionX"), QStringLiteral("PositionY"), QStringLiteral("SizeX"),
                                        QStringLiteral("SizeY")}}},
         {},
         {QStringLiteral("dbObject"), QStringLiteral("dbObjectOcc"), QStringLiteral("dbConnector"),
          QStringLiteral("dbConnectorOcc")},
         {}},
        {"PasteDefinitionAndOccurrenceThenSave", pasteThenSave, saveOf("M1"), {},
         {QStringLiteral("dbObject"), QStringLiteral("dbObjectOcc"), QStringLiteral("dbConnector"),
          QStringLiteral("dbConnectorOcc")},
         {}},
        {"DeleteOneObject", deleteOneObject, lockOf("M1"), {}, {},
         {{"dbObjectOcc", "SE"}, {"dbConnectorOcc", "X3"}, {"dbConnector", "C3"}}},
        // Undos and redos write back, and take again, the rows of the step they go to.
        {"DeleteThenUndo", deleteThenUndo, lockOf("M1"), {}, {}, {}},
        {"PasteThenUndo", pasteThenUndo, lockOf("M1"), {}, {}, {}},
        {"DeleteSharedTaskThenUndo", deleteSharedTaskThenUndo, lockOf("M2"), {},
         {}, {}},
        {"DeleteSharedTaskOtherTakesItThenUndo", deleteSharedTaskOtherTakesItThenUndo,
         lockOf("M2"), {}, {},
         {{"dbObjectOcc", "ST2"}, {"dbConnectorOcc", "X2"}, {"dbConnectorOcc", "X3"}}},
        {"PasteUndoRedoThenSave", pasteUndoRedoThenSave, saveOf("M1"), {},
         {QStringLiteral("dbObject"), QStringLiteral("dbObjectOcc")}, {}},
        {"NewTaskThenUndo", newTaskThenUndo, lockOf("M1"), {}, {}, {}},
        {"DeleteUndoRedoThenSave", deleteUndoRedoThenSave, saveOf("M1"), {}, {},
         {{"dbObjectOcc", "SE"}, {"dbObjectOcc", "SS"}, {"dbConnectorOcc", "X1"}, {"dbConnectorOcc", "X3"},
          {"dbConnector", "C1"}, {"dbConnector", "C3"}}},
        // The sub-level goes with its occurrence; the object that led to it loses the link.
        // The explorer then selects the parent, which opens it.
        // An import into the empty model adds definitions, occurrences and relationships and
        // changes no row that was there.
        {"ImportXpdlIntoEmptyModel", importXpdl, saveOf("ME"), {},
         {QStringLiteral("dbObject"), QStringLiteral("dbObjectOcc"), QStringLiteral("dbConnector"),
          QStringLiteral("dbConnectorOcc")},
         {}},
        {"ImportBpmnIntoEmptyModel", importBpmn, saveOf("ME"), {},
         {QStringLiteral("dbObject"), QStringLiteral("dbObjectOcc"), QStringLiteral("dbConnector"),
          QStringLiteral("dbConnectorOcc")},
         {}},
        // Only the renamed type's name and the names that follow it: the other types keep their
        // texts as stored, quotes, tabs and double blanks included.
        {"EditorRenameTypeAndSave", renameTaskType,
         typeCells(QStringLiteral("190"), {QStringLiteral("Description")})
             + std::vector<MayDiffer>{{QStringLiteral("dbObject"), rowsWithId({QStringLiteral("ORN")}), {QStringLiteral("Name")}},
                                      {QStringLiteral("dbModel"), rowsWithId({QStringLiteral("MRN"), QStringLiteral("MRA")}),
                                       {QStringLiteral("Name")}}},
         {{"dbObjectType", "190", "Description"}, {"dbObject", "ORN", "Name"}, {"dbModel", "MRN", "Name"}, {"dbModel", "MRA", "Name"}},
         {},
         {}},
        {"EditorPropertiesDefineClearAndSave", editProperties,
         typeCells(QStringLiteral("192"), {QStringLiteral("FreeText01Label"), QStringLiteral("FreeText01Combo")})
             + typeCells(QStringLiteral("191"), {QStringLiteral("FreeValue02Label"), QStringLiteral("FreeValue02Combo")}),
         {{"dbObjectType", "192", "FreeText01Label"}, {"dbObjectType", "191", "FreeValue02Label"},
          {"dbObjectType", "191", "FreeValue02Combo"}},
         {},
         {}},
        {"EditorCockpitSave", customise, cockpitChanges(), {{"dbModelType", "20", "AvailableSinceLevelOne"}}, {}, {},
         cockpitRemovals()},
        {"EditorColourTheme", applyTheme, themeColours(),
         {{"dbObjectOcc", "ST1", "Color"}, {"dbObjectOcc", "SP", "ColorLaneHead"}}, {}, {}},
        // The save before the file changes nothing unedited, and the restore puts back what the
        // file holds, texts included: nothing differs, the dimension and list position least of all.
        {"EditorObjectTypesFileRestore", objectTypesFileRoundTrip, {}, {}, {}, {}},
        // A backup of the methodology saves the unedited object types first and changes nothing.
        {"EditorSystemFileCreate", systemFileCreate, {}, {}, {}, {}},
        {"EditorSynchronise", synchronise, themeColours(), {{"dbObjectOcc", "ST1", "Color"}}, {}, {}},
        // Bob's program went silent with M2 open past the stale time: the theme takes his lock
        // over in this user's name before it writes, and clears it; the model's other columns stay.
        {"EditorColourThemeOverAStaleLock", [](Session& s) { themeOverBobsStaleLock(s, false); },
         themeColours() + lockOf("M2"), {{"dbModel", "M2", "LastChangeUser"}}, {}, {}, {}, bobsLockTakenOver},
        // The same where carol's explorer swept bob's stale lock first, reading the project: the
        // swept lock still names bob, and the theme takes it over as it takes a stale one.
        {"EditorColourThemeOverASweptLock", [](Session& s) { themeOverBobsStaleLock(s, true); },
         themeColours() + lockOf("M2"), {{"dbModel", "M2", "LastChangeUser"}}, {}, {}, {}, bobsLockTakenOver},
        {"DeleteSublevelModel", [](Session& s) { deleteSublevel(s, "MS"); },
         lockOf("M1")
             + std::vector<MayDiffer>{{QStringLiteral("dbObject"), rowsWithId({QStringLiteral("OT2")}),
                                       {QStringLiteral("ModelIDChild")}}},
         {{"dbObject", "OT2", "ModelIDChild"}}, {}, {{"dbModel", "MS"}, {"dbObjectOcc", "SMS"}}},
        // The project goes whole with the explorer's delete; the other project and the
        // methodology stay as they were.
        {"DeleteProject", [](Session& s) { deleteFromExplorer(s, "D1"); }, {}, {}, {}, fixtureSubtree("D1", nullptr)},
        // The group's models go with every occurrence drawn in them, and the definitions that
        // only those models show; the project, its objects' group and what it keeps stay.
        {"DeleteGroup", [](Session& s) { deleteFromExplorer(s, "G1"); }, {}, {}, {}, fixtureSubtree(nullptr, "G1")},
        // A new project with new ids beside the original; its rows are compared with the rows
        // they were restored from.
        {"RestoreBackupAsNewProject", restoreAsNewProject, {}, {},
         {QStringLiteral("dbDatabase"), QStringLiteral("dbProject"), QStringLiteral("dbGroup"), QStringLiteral("dbModel"),
          QStringLiteral("dbObject"), QStringLiteral("dbObjectOcc"), QStringLiteral("dbConnector"),
          QStringLiteral("dbConnectorOcc")},
         {}, {}, compareRestoredCopy},
        // Keeping the ids, the deleted rows come back and the others are written over with what
        // the file holds: column for column as they were, but for FlagOpen, which the restore
        // clears (nothing restored is open), and the project's options, flags that it writes
        // as 0 or 1.
        {"RestoreBackupKeepingIds", restoreKeepingIds,
         {{QStringLiteral("dbDatabase"), rowsWithId({QStringLiteral("D1")}),
           {QStringLiteral("Option01"), QStringLiteral("Option02"), QStringLiteral("Option03"), QStringLiteral("Option04"),
            QStringLiteral("Option05")}},
          {QStringLiteral("dbModel"), rowsOfFirstProject(), {QStringLiteral("FlagOpen")}},
          {QStringLiteral("dbObject"), rowsOfFirstProject(), {QStringLiteral("FlagOpen")}},
          {QStringLiteral("dbObjectOcc"), rowsOfFirstProject(), {QStringLiteral("FlagOpen")}},
          {QStringLiteral("dbConnector"), rowsOfFirstProject(), {QStringLiteral("FlagOpen")}},
          {QStringLiteral("dbConnectorOcc"), rowsOfFirstProject(), {QStringLiteral("FlagOpen")}},
          {QStringLiteral("dbProject"), rowsOfFirstProject(), {QStringLiteral("FlagOpen")}}},
         {{"dbObject", "OT1", "FlagOpen"}}, {}, {}},
        {"ProjectFromGroupTemplate", projectFromTemplate, {}, {},
         {QStringLiteral("dbDatabase"), QStringLiteral("dbProject"), QStringLiteral("dbGroup"), QStringLiteral("dbModel"),
          QStringLiteral("dbObject"), QStringLiteral("dbObjectOcc")},
         {}, {}, compareTemplateRows},
        // Reloading saves and closes the window first.
        {"StructureImport", structureImport, {}, {},
         {QStringLiteral("dbDatabase"), QStringLiteral("dbGroup"), QStringLiteral("dbModel"), QStringLiteral("dbObject"),
          QStringLiteral("dbObjectOcc")},
         {}},
        // The merged object's occurrence and relationship end go to the survivor, its row goes;
        // the open model is loaded again.
        {"ToolConsolidateSimilarNames", [](Session& s) { toolOnSelected(s, "MC", "SC2", "mnuHaldObjConsolidateNames"); },
         closeOf("MC") + toolCells("dbObjectOcc", {"SC2"}, {"ObjectID"}) + toolCells("dbConnector", {"C4"}, {"ObjectIDOrigin"}),
         {{"dbObjectOcc", "SC2", "ObjectID"}}, {}, {{"dbObject", "OC2"}}},
        {"ToolConsolidateObjectType", [](Session& s) { toolOnSelected(s, "MC", nullptr, "mnuHaldDatabaseConsolidateObjType"); },
         closeOf("MC") + toolCells("dbObjectOcc", {"SU2"}, {"ObjectID"}), {{"dbObjectOcc", "SU2", "ObjectID"}}, {},
         {{"dbObject", "OU2"}}},
        // The levels below the model are consistent already: the update writes them as they are.
        {"ToolUpdateChildLevels", [](Session& s) { toolOnSelected(s, "MC", nullptr, "mnuHaldModelUpdateChildLevels"); },
         lockOf("MC") + toolCells("dbModel", {"MCK", "MCF"}, {"ModelLevel"}), {}, {}, {}},
        {"ToolCreateParentObject", [](Session& s) { toolOnSelected(s, "ME", nullptr, "mnuHaldModelCreateParentObject"); },
         lockOf("ME"), {}, {QStringLiteral("dbObject")}, {}},
        {"ToolMoveIdentifierToName", [](Session& s) { toolOnSelected(s, "M1", "ST1", "mnuHaldObjMoveIdentifer"); },
         lockOf("M1") + toolCells("dbObject", {"OT1"}, {"Name", "Identifier"}), {{"dbObject", "OT1", "Identifier"}}, {}, {}},
        // The moves refresh the explorer, which saves, closes and opens the model again.
        {"ToolMoveAssignments", [](Session& s) { toolOnSelected(s, "M2", "ST2B", "mnuHaldObjMoveAssignments"); },
         closeOf("M2") + toolCells("dbModel", {"MS"}, {"ModelIDParent", "GroupID", "ModelLevel"}),
         {{"dbModel", "MS", "ModelIDParent"}}, {}, {}},
        {"ToolMoveFads", [](Session& s) { toolOnSelected(s, "M2", "ST1B", "mnuHaldObjMoveFads"); },
         closeOf("M2") + toolCells("dbModel", {"MA"}, {"ModelIDParent", "GroupID", "ModelLevel", "ModelType"}),
         {{"dbModel", "MA", "ModelType"}}, {}, {}},
        {"ToolNormalizeFads", [](Session& s) { toolOnSelected(s, "MC", "SC1", "mnuHaldObjNormalizeFADs"); },
         lockOf("MC") + toolCells("dbObjectOcc", {"SCF"}, {"SizeX", "SizeY", "SizeLane", "Color"}),
         {{"dbObjectOcc", "SCF", "Color"}}, {}, {}},
        {"ToolApplyDefaultSizeColor", [](Session& s) { toolOnRepository(s, "mnuHaldDatabaseApplyDefaultSizeColor"); },
         toolColumns("dbObjectOcc", {"SizeX", "SizeY", "Color"}), {{"dbObjectOcc", "ST1", "Color"}}, {}, {}},
        {"ToolSuggestNamePositions", [](Session& s) { toolOnRepository(s, "mnuHaldDatabaseSuggestNamePosition"); },
         toolColumns("dbObject", {"NamePosition"}), {{"dbObject", "OEV", "NamePosition"}}, {}, {}},
        {"ToolSuggestDockPoints", [](Session& s) { toolOnRepository(s, "mnuHaldDatabaseSuggestDockpoints"); },
         toolColumns("dbConnectorOcc", {"DockOrigin", "DockDestiny"}), {{"dbConnectorOcc", "X4", "DockOrigin"}}, {}, {}},
        // The gateway's second occurrence takes a copy of the definition its relationship shows.
        {"ToolSplitGateways", [](Session& s) { toolOnRepository(s, "mnuHaldDatabaseEnsureOccGateway"); },
         toolCells("dbObjectOcc", {"SG1", "SG2"}, {"ObjectID"}) + toolCells("dbConnector", {"C5"}, {"ObjectIDOrigin"})
             + toolCells("dbConnectorOcc", {"X6"}, {"ConnectorID"}),
         {{"dbObjectOcc", "SG1", "ObjectID"}, {"dbObjectOcc", "SG2", "ObjectID"}, {"dbConnectorOcc", "X6", "ConnectorID"}},
         {QStringLiteral("dbObject"), QStringLiteral("dbConnector")}, {}},
        {"ToolSplitEvents", [](Session& s) { toolOnRepository(s, "mnuHaldDatabaseEnsureOccEvent"); },
         toolCells("dbObjectOcc", {"SV1", "SV2"}, {"ObjectID"}), {{"dbObjectOcc", "SV1", "ObjectID"}},
         {QStringLiteral("dbObject")}, {}},
        // The developer commands, called as no control calls them: the placeholder becomes the
        // parent object of the sub-level, named after it.
        {"ToolLinkPlaceholderOpenModel",
         [](Session& s) {
             s.open("MCK");
             s.mdi().btnDev1Click();
         },
         lockOf("MCK") + toolCells("dbObject", {"OPH"}, {"ModelIDChild", "Name"}), {{"dbObject", "OPH", "ModelIDChild"}}, {}, {}},
        {"ToolLinkPlaceholderChildren",
         [](Session& s) {
             s.open("MC");
             s.mdi().btnDev2Click();
         },
         lockOf("MC") + toolCells("dbObject", {"OPH"}, {"ModelIDChild", "Name"}), {{"dbObject", "OPH", "Name"}}, {}, {}},
        // Every model of both projects is opened and saved once; the open model's move is saved
        // first. The saves write the occurrences as loaded.
        {"ToolVisitAllModels", visitOverMove,
         moveOf("ST1", {"X1", "X2"})
             + std::vector<MayDiffer>{{QStringLiteral("dbModel"), everyRow(),
                                       withStamp({QStringLiteral("FlagOpen"), QStringLiteral("Bench1Value"),
                                                  QStringLiteral("Bench2Value"), QStringLiteral("Bench3Value"),
                                                  QStringLiteral("FreeValue01"), QStringLiteral("FreeValue02")})},
                                      {QStringLiteral("dbObjectOcc"), everyRow(),
                                       withStamp({QStringLiteral("ZOrder"), QStringLiteral("FlagOpen")})},
                                      {QStringLiteral("dbConnectorOcc"), everyRow(), {QStringLiteral("FlagOpen")}}},
         {{"dbObjectOcc", "ST1", "PositionX"}, {"dbObjectOcc", "SX", "LastChangeUser"}, {"dbObjectOcc", "SQ2", "LastChangeUser"}},
         {}, {}},
        // The flow to the right of the selected function, saved: the event takes its place.
        {"ToolFormatFlowChangeY", [](Session& s) { formatFlowSaved(s, "mnuHaldMigrationQorvFormatA"); },
         saveOf("MQ") + moveOf("SQ2", {"X7"}), {{"dbObjectOcc", "SQ2", "PositionX"}, {"dbObjectOcc", "SQ2", "PositionY"}},
         {}, {}},
        {"ToolFormatFlowKeepY", [](Session& s) { formatFlowSaved(s, "mnuHaldMigrationQorvFormatB"); },
         saveOf("MQ") + moveOf("SQ2", {"X7"}), {{"dbObjectOcc", "SQ2", "PositionX"}}, {}, {}},
        // The open model becomes a BPMN activities model; its objects plain tasks with the task's
        // default size and colour.
        {"ToolConvertModelToBpmn", [](Session& s) { toolOnSelected(s, "MQ", nullptr, "xxx1"); },
         saveOf("MQ") + toolCells("dbModel", {"MQ"}, {"ModelType"}) + toolCells("dbObject", {"OQ1", "OQ2"}, {"ObjectType"})
             + toolCells("dbObjectOcc", {"SQ1", "SQ2"}, {"ObjectOccType", "SizeX", "SizeY", "Color"}),
         {{"dbModel", "MQ", "ModelType"}, {"dbObject", "OQ1", "ObjectType"}, {"dbObjectOcc", "SQ2", "ObjectOccType"}}, {}, {}},
        // A refused conversion changes nothing but the lock of the model it opened.
        {"ToolConvertModelToBpmnRefused", convertRefused, lockOf("MQ"), {{"dbModel", "MQ", "FlagOpen"}}, {}, {}},
        {"AiCreateModel", aiCreateModel, closeOf("MS"), {},
         {QStringLiteral("dbObject"), QStringLiteral("dbObjectOcc"), QStringLiteral("dbConnector"),
          QStringLiteral("dbConnectorOcc")},
         {}},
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

inline Backend preserveBackendOf(const PreserveCase& pCase)
{
    return pCase.Db;
}

inline Backend preserveBackendOf(Backend pBackend)
{
    return pBackend;
}

// The filled repository on the parameter's engine, ana logged in on pc-ana.
template <typename Param>
class PreservedWorld : public ::testing::TestWithParam<Param>
{
protected:
    void SetUp() override
    {
        Env.MakeRepository = preserveRepository;
        Env.ProjectNode = preserveId("D1");
        const QString problem = Env.create(QStringLiteral("ana"), QStringLiteral("pc-ana"));
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        // Questions (the reorganisation's confirmation) are answered Yes.
        Answers.Default = true;
    }

    static void TearDownTestSuite()
    {
        vimotest::dropMariaDbDatabase(preserveTemplateDatabase());
        preserveTemplateDatabase().clear();
        startCensusOf(Backend::MariaDB) = StartCensus();
    }

    World Env{preserveBackendOf(this->GetParam())};
    QueuedAnswers Answers;
};

class Preservation : public PreservedWorld<PreserveCase>
{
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
    Census own;
    const Census& before = startCensus(Env, database, own);
    for (const CensusTableDef& table : censusTables())
        ASSERT_FALSE(before.at(QLatin1String(table.Name)).empty()) << table.Name;

    Session session(Env);
    path.Drive(session);
    ASSERT_FALSE(HasFatalFailure()) << "messages: " << Env.Messages.join(QStringLiteral(" | ")).toStdString();
    const Census after = preserveCensus(database);

    for (const CensusTableDef& tableDef : censusTables()) {
        const QString table = QLatin1String(tableDef.Name);
        const CensusTable& was = before.at(table);
        const CensusTable& now = after.at(table);
        // The ids the path deletes in this table, made once rather than for every row.
        QSet<QString> deleted;
        for (const RowRef& row : path.Deletes)
            if (table == QLatin1String(row.Table))
                deleted.insert(censusId(table, row.Id));
        for (const auto& [id, row] : was) {
            const bool deletes = deleted.contains(id);
            const auto found = now.find(id);
            if (found == now.end()) {
                const bool mayGo = std::any_of(path.MayDelete.begin(), path.MayDelete.end(), [&, &row = row](const MayGo& pRow) {
                    return table == pRow.Table && pRow.Rows(row, after);
                });
                EXPECT_TRUE(deletes || mayGo) << table.toStdString() << " " << preserveAlias(id).toStdString()
                                              << " was deleted";
                continue;
            }
            EXPECT_FALSE(deletes) << table.toStdString() << " " << preserveAlias(id).toStdString()
                                  << " should have been deleted";
            auto next = found->second.begin();
            for (const auto& [column, value] : row) {
                const QString& current = found->second.at(column, next);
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
        const QString table = QLatin1String(cell.Table), id = censusId(table, cell.Id), column = QLatin1String(cell.Column);
        ASSERT_TRUE(before.at(table).count(id) && after.at(table).count(id)) << cell.Table << " " << cell.Id;
        EXPECT_NE(before.at(table).at(id).at(column), after.at(table).at(id).at(column))
            << cell.Table << " " << cell.Id << " " << cell.Column << " was not written";
    }
    if (path.Compare)
        path.Compare(before, after);
    if (!path.Creates.isEmpty()) {
        size_t added = 0;
        for (const CensusTableDef& tableDef : censusTables()) {
            const QString table = QLatin1String(tableDef.Name);
            added += after.at(table).size() - std::min(after.at(table).size(), before.at(table).size());
        }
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


// ---------------------------------------------------------------------------------------------
// What an undo and a redo write: the rows of the step they go to, every column of every row.

// The first cell, row or table in which the two censuses differ; empty when they are equal.
std::string censusDifference(const Census& pWas, const Census& pNow)
{
    for (const auto& [table, rows] : pWas) {
        const auto now = pNow.find(table);
        if (now == pNow.end())
            return table.toStdString() + " is missing";
        for (const auto& [id, row] : rows) {
            const auto found = now->second.find(id);
            if (found == now->second.end())
                return table.toStdString() + " " + preserveAlias(id).toStdString() + " is missing";
            auto next = found->second.begin();
            for (const auto& [column, value] : row) {
                const bool aligned = next != found->second.end() && next->first == column;
                const auto cell = aligned ? next : found->second.find(column);
                if (cell != found->second.end())
                    next = cell + 1;
                const QString current = cell == found->second.end() ? QStringLiteral("<no column>") : cell->second;
                if (current != value)
                    return table.toStdString() + " " + preserveAlias(id).toStdString() + " " + column.toStdString()
                           + ": was [" + value.toStdString() + "], now [" + current.toStdString() + "]";
            }
        }
        for (const auto& [id, row] : now->second)
            if (!rows.count(id))
                return table.toStdString() + " " + preserveAlias(id).toStdString() + " is new";
    }
    return {};
}

class UndoRows : public PreservedWorld<Backend>
{
protected:

    // A task STD of OTD in M1 that bears its type's default name, shown nowhere else, with a
    // sub-level and a detailed view that hang below other models, joined from ST2 by X8 (C8) and
    // to SE by X9 (C9): every column of its rows filled.
    void addDefaultNamedTask()
    {
        const QString name = Env.first().services().Methodology.cObjDataDefaultName(190, false);
        ASSERT_FALSE(name.isEmpty());
        QVariantMap task = object("GR1", 190, "MX", "M3", 24);
        task.insert(QStringLiteral("Name"), name);
        QVariantMap shown = occurrence("OTD", "M1", 190, 1088, 160, 160, 80, 24, QStringLiteral("DejaVu Sans"));
        shown.insert(QStringLiteral("SizeLane"), 0);
        const auto cxn = [&](const char* pFrom, const char* pTo) {
            return QVariantMap{{QStringLiteral("GroupID"), preserveId("GR1")},
                               {QStringLiteral("ConnectorType"), Env.arrowType()},
                               {QStringLiteral("ObjectIDOrigin"), preserveId(pFrom)},
                               {QStringLiteral("ObjectIDDestiny"), preserveId(pTo)},
                               {QStringLiteral("FlagOpen"), 1}};
        };
        const std::vector<FixtureRow> rows = {
            {"dbObject", "OTD", task},
            {"dbObjectOcc", "STD", shown},
            {"dbConnector", "C8", cxn("OT2", "OTD")},
            {"dbConnector", "C9", cxn("OTD", "OE")},
            {"dbConnectorOcc", "X8", connectorOcc("C8", "M1", "ST2", "STD", 13, 10, 52, 64)},
            {"dbConnectorOcc", "X9", connectorOcc("C9", "M1", "STD", "SE", 13, 10, 47, 61)},
        };
        for (size_t i = 0; i < rows.size(); ++i)
            ASSERT_NO_FATAL_FAILURE(preserveInsert(Env, rows[i], 90 + int(i)));
    }

};

// The default-named task deleted by the Delete key takes its definition, its occurrence and both
// relationships with it; Ctrl+Z writes every one of those rows back as it was (ids, creation
// stamps, points and every other column), Ctrl+X deletes them again, and Ctrl+Z after the redo
// gives them back once more.
TEST_P(UndoRows, ADeletedDefinitionComesBackWholeAndTheRedoTakesItAgain)
{
    ASSERT_NO_FATAL_FAILURE(addDefaultNamedTask());
    Session session(Env);
    ASSERT_NO_FATAL_FAILURE(session.open());
    QSqlDatabase& database = Env.first().services().pConnection->database();
    ASSERT_NE(session.occ("STD"), nullptr);
    const QString description = session.occ("STD")->cDescription;
    ASSERT_FALSE(description.isEmpty());
    const Census before = preserveCensus(database);

    session.click(Session::centre(session.occ("STD")));
    ASSERT_TRUE(session.occ("STD")->cSelected());
    QTest::keyClick(session.canvas(), Qt::Key_Delete);
    QApplication::processEvents();
    ASSERT_EQ(session.occ("STD"), nullptr);
    const Census deleted = preserveCensus(database);
    for (const auto& [table, id] : std::vector<std::pair<const char*, const char*>>{
             {"dbObject", "OTD"}, {"dbObjectOcc", "STD"}, {"dbConnector", "C8"}, {"dbConnector", "C9"},
             {"dbConnectorOcc", "X8"}, {"dbConnectorOcc", "X9"}})
        EXPECT_FALSE(deleted.at(QLatin1String(table)).count(preserveId(id))) << table << " " << id << " stayed";

    const auto key = [&](Qt::Key pKey) {
        QTest::keyClick(session.canvas(), pKey, Qt::ControlModifier);
        QApplication::processEvents();
    };
    key(Qt::Key_Z);
    ASSERT_NE(session.occ("STD"), nullptr) << "the undo put the task back";
    EXPECT_EQ(session.occ("STD")->cDescription, description);
    EXPECT_EQ(censusDifference(before, preserveCensus(database)), "") << "after the undo";
    key(Qt::Key_X);
    EXPECT_EQ(session.occ("STD"), nullptr) << "the redo took the task again";
    EXPECT_EQ(censusDifference(deleted, preserveCensus(database)), "") << "after the redo";
    key(Qt::Key_Z);
    EXPECT_EQ(censusDifference(before, preserveCensus(database)), "") << "after the second undo";
    EXPECT_TRUE(Env.Messages.isEmpty()) << Env.Messages.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, UndoRows, ::testing::Values(Backend::SQLite, Backend::MariaDB),
                         [](const ::testing::TestParamInfo<Backend>& pInfo) { return std::string(backendName(pInfo.param)); });

// ---------------------------------------------------------------------------------------------
// One command of the user's, undone by Ctrl+Z and done again by Ctrl+X, a save after each: the
// undo leaves every row as it stood before the command, the redo as the command left it.

// The census without the columns every save writes (its stamps, the z-orders the load
// renumbers, the open marks): what a save after an undo may write anew.
Census unstamped(const Census& pCensus)
{
    static const QStringList written = kStamp + QStringList{QStringLiteral("ZOrder"), QStringLiteral("FlagOpen")};
    Census kept;
    for (const auto& [table, rows] : pCensus) {
        CensusTable& into = kept[table];
        for (const auto& [id, row] : rows) {
            CensusRow copy;
            for (const auto& [column, value] : row)
                copy.add(column, written.contains(column) ? QString() : value);
            into.emplace(id, std::move(copy));
        }
    }
    return kept;
}

void saveIfChanged(Session& pSession)
{
    if (pSession.model()->Changed)
        pSession.trigger("actModelSave");
    ASSERT_FALSE(pSession.model()->Changed);
}

// The right button on the empty canvas, then the pattern menu's entry (the n-th of its submenu).
void patternAt(Session& pSession, const QPoint& pAt, const char* pEntry, int pCount = 0)
{
    pSession.click(pAt, Qt::RightButton);
    QMenu* menu = pSession.model()->popBPMN;
    ASSERT_NE(menu, nullptr);
    QAction* entry = menu->findChild<QAction*>(QLatin1String(pEntry));
    ASSERT_NE(entry, nullptr) << pEntry;
    if (pCount > 0) {
        ASSERT_NE(entry->menu(), nullptr);
        const QList<QAction*> counts = entry->menu()->actions();
        ASSERT_GE(counts.size(), pCount);
        entry = counts[pCount - 1];
    }
    const size_t objects = pSession.model()->cObjects().size();
    entry->trigger();
    menu->hide();
    QApplication::processEvents();
    ASSERT_GT(pSession.model()->cObjects().size(), objects) << "the pattern built objects";
}

// A point on the relationship's first segment.
QPoint onFirstSegment(const comTCxn* pConnector)
{
    const auto& points = pConnector->cDrawPoints();
    const QPoint a = points[0], b = points[1];
    return a + (b - a) / 2;
}

comTCxn* connectorOf(Session& pSession, const char* pAlias)
{
    for (comTCxn* connector : pSession.model()->cConnectors())
        if (connector->cConnectorOccID == preserveId(pAlias))
            return connector;
    return nullptr;
}

// The relationship selected by a click on its first segment, then its hot spot dragged 30
// pixels across its movable segment by the mouse.
void dragHotSpot(Session& pSession, const char* pAlias)
{
    comTCxn* route = connectorOf(pSession, pAlias);
    ASSERT_NE(route, nullptr);
    ASSERT_TRUE(route->cHotSpotExists);
    pSession.click(onFirstSegment(route));
    QApplication::processEvents();
    ASSERT_TRUE(route->cSelected());
    ASSERT_TRUE(route->cHotSpotVisible);
    const int spot = route->cHotSpotPercent();
    const QPoint from(route->cHotSpotPointX, route->cHotSpotPointY);
    const QPoint by = route->cHotSpotVertical ? QPoint(0, 30) : QPoint(30, 0);
    pSession.pointTo(from);
    QTest::mousePress(pSession.canvas(), Qt::LeftButton, Qt::NoModifier, from);
    ASSERT_EQ(pSession.model()->EditMode, 10) << "the hot spot is being dragged";
    for (int step = 1; step <= 3; ++step)
        pSession.client().pointTo(from + by * step / 3, Qt::LeftButton);
    QTest::mouseRelease(pSession.canvas(), Qt::LeftButton, Qt::NoModifier, from + by);
    QApplication::processEvents();
    ASSERT_NE(route->cHotSpotPercent(), spot) << "the hot spot moved";
}

struct UndoCommandCase
{
    Backend Db;
    size_t Command;
};

void PrintTo(const UndoCommandCase& pCase, std::ostream* pOut);

inline Backend preserveBackendOf(const UndoCommandCase& pCase)
{
    return pCase.Db;
}

struct UndoCommand
{
    const char* Name;
    const char* Model;
    // Rows set before the model opens.
    QStringList Sql;
    // Steps before the command, saved with it before the rows are counted.
    std::function<void(Session&)> Prepare;
    std::function<void(Session&)> Command;
};

const std::vector<UndoCommand>& undoCommands()
{
    static const std::vector<UndoCommand> commands = {
        // Two AND branches hung from the gateway SG1 of the model without pool: the pattern
        // places the gateway's caption, also its definition's, where the new relationships leave
        // it free.
        {"BranchesFromAGateway", "MC",
         {QStringLiteral("UPDATE dbObjectOcc SET NamePosition=1 WHERE ObjectOccID='%1'").arg(preserveId("SG1"))}, nullptr,
         [](Session& s) { ASSERT_NO_FATAL_FAILURE(patternAt(s, QPoint(880, 120), "N217")); }},
        // A task line in the pool: the lanes take it in, in the same step.
        {"TaskLineInThePool", "M1", {}, nullptr,
         [](Session& s) { ASSERT_NO_FATAL_FAILURE(patternAt(s, QPoint(620, 600), "mnuBpmnActivityH", 1)); }},
        // Space opened with the pointer between the two tasks of the pool's model.
        {"InsertSpace", "M1", {}, nullptr,
         [](Session& s) {
             const int left = s.occ("ST2")->Left;
             s.pointTo(QPoint(440, 120));
             s.trigger("actInsertSpaceHorizontal");
             ASSERT_GT(s.occ("ST2")->Left, left) << "the space was opened";
         }},
        // Both tasks copied and pasted as new objects, with a new relationship between them,
        // then the copies dragged.
        {"DragOfPastedCopies", "M1",
         {QStringLiteral("UPDATE dbConnector SET Name='' WHERE ConnectorID='%1'").arg(preserveId("C2"))},
         [](Session& s) {
             s.click(Session::centre(s.occ("ST1")));
             s.pointTo(Session::centre(s.occ("ST2")));
             QTest::mouseClick(s.canvas(), Qt::LeftButton, Qt::ControlModifier, Session::centre(s.occ("ST2")));
             QApplication::processEvents();
             ASSERT_TRUE(s.occ("ST1")->cSelected() && s.occ("ST2")->cSelected());
             s.trigger("actEditCopy");
             const size_t connectors = s.model()->cConnectors().size();
             s.pointTo(QPoint(300, 330));
             s.trigger("actEditPasteDefinition");
             ASSERT_EQ(s.model()->cConnectors().size(), connectors + 1) << "the relationship was pasted";
         },
         [](Session& s) {
             comTObj* copy = nullptr;
             for (comTObj* object : s.model()->cObjects())
                 if (object->cSelected() && object->cObjectOccID != preserveId("ST1")
                     && object->cObjectOccID != preserveId("ST2"))
                     copy = object;
             ASSERT_NE(copy, nullptr) << "the copies are selected";
             const QPoint from = Session::centre(copy), by(48, 24), before(copy->Left, copy->Top);
             s.pointTo(from);
             QTest::mousePress(s.canvas(), Qt::LeftButton, Qt::NoModifier, from);
             for (int step = 1; step <= 4; ++step)
                 s.client().pointTo(from + by * step / 4, Qt::LeftButton);
             QTest::mouseRelease(s.canvas(), Qt::LeftButton, Qt::NoModifier, from + by);
             QApplication::processEvents();
             ASSERT_NE(QPoint(copy->Left, copy->Top), before) << "the drag moved the copies";
         }},
        // The end event below the second task, so that X3 turns at a hot spot stored at 0; its
        // hot spot dragged as the first command after the open.
        {"HotSpotStoredAtZero", "M1",
         {QStringLiteral("UPDATE dbObjectOcc SET PositionY=330 WHERE ObjectOccID='%1'").arg(preserveId("SE")),
          QStringLiteral("UPDATE dbConnectorOcc SET BreakX=0 WHERE ConnectorOccID='%1'").arg(preserveId("X3"))},
         nullptr, [](Session& s) { ASSERT_NO_FATAL_FAILURE(dragHotSpot(s, "X3")); }},
        // The end event above and left of the second task, entered from its right: X3 makes a
        // detour (hot spot up to 350), stored at 0, which the drag takes to 2.
        {"DetourHotSpotStoredAtZero", "M1",
         {QStringLiteral("UPDATE dbObjectOcc SET PositionX=300, PositionY=40 WHERE ObjectOccID='%1'").arg(preserveId("SE")),
          QStringLiteral("UPDATE dbConnectorOcc SET BreakX=0, DockDestiny=13 WHERE ConnectorOccID='%1'")
              .arg(preserveId("X3"))},
         nullptr,
         [](Session& s) {
             ASSERT_NE(connectorOf(s, "X3"), nullptr);
             ASSERT_EQ(connectorOf(s, "X3")->cPathType, ePathTypeSpecial) << "X3 makes a detour";
             ASSERT_NO_FATAL_FAILURE(dragHotSpot(s, "X3"));
         }},
        // The stored task OORPH picked in the tasks' list and dropped onto ST1, whose place it
        // takes.
        {"AgressiveDrop", "M1",
         {QStringLiteral("UPDATE dbObject SET Name='Tarea suelta' WHERE ObjectID='%1'").arg(preserveId("OORPH")),
          QStringLiteral("UPDATE dbObjectType SET NameUniqueness=1 WHERE ObjectType=190"),
          // Without its detailed view, so that nothing keeps the replaced occurrence.
          QStringLiteral("UPDATE dbObject SET ModelIDAlloc=NULL WHERE ObjectID='%1'").arg(preserveId("OT1"))},
         // Tasks of unique names are picked from the stored ones.
         [](Session& s) { s.mdi().FMethodologyLoad(&s.client().services().qryMethod); },
         [](Session& s) {
             bool offered = false;
             s.onModal<TfrmObjPopup>([&offered](TfrmObjPopup* pDialog) {
                 QTreeWidget* tree = pDialog->treObjDefNames;
                 const QList<QTreeWidgetItem*> rows =
                     tree->findItems(QStringLiteral("Tarea suelta"), Qt::MatchExactly | Qt::MatchRecursive);
                 offered = rows.size() == 1;
                 if (!offered) {
                     pDialog->reject();
                     return;
                 }
                 tree->scrollToItem(rows.front());
                 QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(rows.front()).center());
                 QTest::mouseClick(pDialog->btnCreateObjOcc, Qt::LeftButton);
             });
             vimotest::CanvasHand::clickButton(s.mdi().SidebarButtons.value(QStringLiteral("btnSidebarTasks")),
                                               Qt::RightButton);
             ASSERT_TRUE(offered) << "the list offered the task";
             ASSERT_EQ(s.client().services().EditMode, 3);
             s.click(Session::centre(s.occ("ST1")));
             ASSERT_EQ(s.occ("ST1"), nullptr) << "the dropped task took the place of ST1";
         }},
    };
    return commands;
}

class UndoCommands : public PreservedWorld<UndoCommandCase>
{
};

TEST_P(UndoCommands, CtrlZGivesBackEveryRowTheCommandChangedAndTheRedoDoesItAgain)
{
    const UndoCommand& command = undoCommands()[GetParam().Command];
    for (const QString& sql : command.Sql)
        ASSERT_TRUE(Env.exec(sql));
    Session session(Env);
    ASSERT_NO_FATAL_FAILURE(session.open(command.Model));
    if (command.Prepare) {
        ASSERT_NO_FATAL_FAILURE(command.Prepare(session));
    }
    ASSERT_NO_FATAL_FAILURE(saveIfChanged(session));
    QSqlDatabase& database = Env.first().services().pConnection->database();
    const Census before = unstamped(preserveCensus(database));

    ASSERT_NO_FATAL_FAILURE(command.Command(session));
    ASSERT_NO_FATAL_FAILURE(saveIfChanged(session));
    const Census done = unstamped(preserveCensus(database));
    ASSERT_NE(censusDifference(before, done), "") << "the command changed no row";

    const auto key = [&](Qt::Key pKey) {
        QTest::keyClick(session.canvas(), pKey, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(saveIfChanged(session));
    };
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Z));
    EXPECT_EQ(censusDifference(before, unstamped(preserveCensus(database))), "") << "after the undo";
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_X));
    EXPECT_EQ(censusDifference(done, unstamped(preserveCensus(database))), "") << "after the redo";
    ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Z));
    EXPECT_EQ(censusDifference(before, unstamped(preserveCensus(database))), "") << "after the second undo";
    EXPECT_TRUE(Env.Messages.isEmpty()) << Env.Messages.join(u'\n').toStdString();
}

void PrintTo(const UndoCommandCase& pCase, std::ostream* pOut)
{
    *pOut << backendName(pCase.Db) << " " << undoCommands()[pCase.Command].Name;
}

std::vector<UndoCommandCase> undoCommandCases()
{
    std::vector<UndoCommandCase> cases;
    for (Backend db : {Backend::SQLite, Backend::MariaDB})
        for (size_t command = 0; command < undoCommands().size(); ++command)
            cases.push_back({db, command});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Commands, UndoCommands, ::testing::ValuesIn(undoCommandCases()),
                         [](const ::testing::TestParamInfo<UndoCommandCase>& pInfo) {
                             return std::string(backendName(pInfo.param.Db)) + "_"
                                    + undoCommands()[pInfo.param.Command].Name;
                         });

}  // namespace
}  // namespace modelopentest
