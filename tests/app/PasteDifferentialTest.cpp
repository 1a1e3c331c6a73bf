// Seeded random copies and pastes in every mode, on SQLite and on the MariaDB test server, held
// to reference dumps recorded from the commands before they were made to cost what the selection
// costs: every row of the tables a paste writes (every column, new ids and stamps normalised),
// the pasted window's controls and view, the undo history, the copy buffer and the messages,
// after every step. A paste goes between models of one project, into the EPC model (conversion)
// and into another project, at the pointer and by offset steps, over sources whose rows went
// behind the window's back, and is sometimes undone.
//
// VIMO_PASTE_REFERENCE_RECORD=1 writes the references anew (paste_reference/ beside this file).
#include "PasteWorld.h"

#include "editor/kClassUndoStack.h"
#include "repository/kRepositorySchema.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QSqlField>

#include <algorithm>
#include <cstdint>

namespace {

// A small generator of our own: the same numbers on every compiler and library.
struct pdRandom
{
    // State must never be zero: each shift step turns zero into zero, so the generator would then
    // repeat zero forever. From any other value the steps cannot reach zero.
    std::uint64_t State;
    // The multiplication and addition wrap modulo 2^64 and spread a small seed over the whole
    // word. As the multiplier is odd, two different seeds never give the same starting state.
    explicit pdRandom(std::uint64_t pSeed) : State(pSeed * 6364136223846793005ULL + 1442695040888963407ULL) {}
    // Advances the state by three xorshift steps and returns 32 bits of it, from bit 11 upwards.
    // The arithmetic is all unsigned, so overflow and shifts are fully defined and the sequence
    // cannot differ between platforms.
    std::uint32_t next()
    {
        State ^= State << 13;
        State ^= State >> 7;
        State ^= State << 17;
        return std::uint32_t(State >> 11);
    }
    // A number from 0 to pCount - 1. A count of zero or less gives 0 without drawing, so the state
    // does not move; a count of 1 also gives 0 but does use up a draw. The references depend on
    // that difference.
    int below(int pCount) { return pCount > 0 ? int(next() % std::uint32_t(pCount)) : 0; }
    // True in about pPercent of 100 cases, for exactly one draw. With 15, the draws 0 to 14 count
    // as true; 0 is never true and 100 is true whatever is drawn.
    bool chance(int pPercent) { return below(100) < pPercent; }
    // The list must not be empty, for an index of 0 is used even then. The result refers into the
    // list: with a temporary list it has to be copied or used within the same expression, as the
    // callers here do.
    template <typename T>
    const T& pick(const std::vector<T>& pValues) { return pValues[size_t(below(int(pValues.size())))]; }
};

// Matches a whole value made of one optional capital letter and a braced id of 36 hexadecimal
// digits or hyphens. The letter is captured so that label() can keep it: it is part of what is
// compared, while the digits are not.
const QRegularExpression& pdGuid()
{
    static const QRegularExpression guid(QStringLiteral("^([A-Z]?)\\{[0-9A-Fa-f-]{36}\\}$"));
    return guid;
}

// Anchored at the start only, so whatever follows the seconds, such as a fraction, is accepted
// too. Either a blank or a T may stand between day and time, as the backends and Qt write it
// differently.
const QRegularExpression& pdStamp()
{
    static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}[ T]\\d{2}:\\d{2}:\\d{2}"));
    return stamp;
}

// One seed played on one backend. build() makes the sources, step() copies and pastes, and
// dumpTables() closes the run; each adds lines to Out, which pdCompare() then holds to the
// reference. The steps build on one another: windows, labels, deleted rows and generator states
// carry over, so the calls must come in that order and none can be replayed alone.
struct pdRun
{
    // Extra starts from another seed than Random, so that the two sequences do not run in
    // parallel: for the seeds 1 to 8 it gets 10, 17 and so on up to 59, none of which is a seed of
    // Random in these tests.
    explicit pdRun(vimotest::DbBackend pBackend, std::uint64_t pSeed)
        : w(pBackend), Random(pSeed), Extra(pSeed * 7 + 3), MariaDb(pBackend == vimotest::DbBackend::MariaDB)
    {
    }

    pastetest::World w;
    // Decides the models' content and the steps. One draw added, removed or moved shifts every
    // later decision of the run, and the recorded references no longer fit.
    pdRandom Random;
    // The draws of the values every other column of a source's rows gets: apart, so that the
    // steps draw as they did before those columns were filled.
    pdRandom Extra;
    bool MariaDb = false;
    // The dump so far, in the order things happened. An entry may still contain line breaks;
    // pdCompare() escapes them.
    QStringList Out;
    // Real id to label, for the whole run. It is never cleared, so an id keeps its label across
    // windows, steps and the final table dump, and equal labels mean the same id.
    QHash<QString, QString> Labels;
    // The model windows opened so far, by model id; window() fills it on first use.
    QMap<QString, TfrmModel*> Windows;
    // Index of the first entry in w.Messages that no dump has written yet.
    int MessagesSeen = 0;
    // What each window's last dump showed, control by control, and the order of its controls: a
    // dump writes only what changed since.
    QHash<const TfrmModel*, QHash<QString, QString>> Shown;
    // A digest of the controls' order for each window, enough to see whether the order changed
    // since that window's last dump.
    QHash<const TfrmModel*, QByteArray> ShownOrder;
    // Digest of the copy buffer's records at the last dump. It is shared by all windows, as there
    // is one buffer. It starts empty, which no digest equals, so the first dump writes the records
    // there are.
    QByteArray ShownBuffer;

    // A new id (one the program made at random) gets a label in the order ids are first met.
    QString label(const QString& pValue)
    {
        // Ids the test itself chose, such as M-A or D-Q, do not match and stay readable; so does
        // ordinary text.
        const QRegularExpressionMatch match = pdGuid().match(pValue);
        if (!match.hasMatch())
            return pValue;
        // One counter serves all prefixes: if the first id met bears the letter X and the second
        // none, they become X#1 and #2. The number depends on when label() first sees the id, so a
        // change in the order of the dump's calls renumbers everything after it.
        auto found = Labels.constFind(pValue);
        if (found == Labels.constEnd())
            found = Labels.insert(pValue, match.captured(1) + u'#' + QString::number(Labels.size() + 1));
        return *found;
    }
    QString cell(const QVariant& pValue)
    {
        if (pValue.isNull())
            return QStringLiteral("NULL");
        // Binary content is reduced to its length and the first 12 hexadecimal digits of its MD5.
        // That keeps the reference files plain text and short, and a changed picture still shows
        // as a changed line.
        if (pValue.typeId() == QMetaType::QByteArray) {
            const QByteArray bytes = pValue.toByteArray();
            return QStringLiteral("blob:%1:%2").arg(bytes.size()).arg(
                QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().left(12)));
        }
        const QString text = pValue.toString();
        // Times differ from run to run, so the whole value is replaced, including any text after
        // the seconds. Only the fact that a stamp was written is compared.
        if (pdStamp().match(text).hasMatch())
            return QStringLiteral("<stamp>");
        return label(text);
    }

    // Returns the model's window, opening it on first use, and makes it the current one in the
    // services each time. The first call for a model also takes three draws from Random for zoom
    // and scrolling, so the moment a window is first asked for is part of the recorded sequence.
    TfrmModel* window(const QString& pModel)
    {
        // A reference into the map: an unknown model gets a null entry here, which the assignment
        // below fills.
        TfrmModel*& model = Windows[pModel];
        if (!model) {
            const bool epc = pModel == QStringLiteral("M-E");
            model = w.open(pModel, epc ? 233 : 150);
            // This model belongs to the second project that build() adds, so its window must carry
            // that project's and group's ids for a paste to count as one into another project.
            if (pModel == QStringLiteral("M-Q")) {
                model->DatabaseID = QStringLiteral("D-Q");
                model->GroupID = QStringLiteral("G-Q");
            }
            // The view a person left the model at.
            const double zooms[] = {100, 75, 50};
            model->SetZoom(zooms[Random.below(3)]);
            // The work area is sized for the new zoom before the scroll values are set, since a Qt
            // scroll bar cuts a value to the range it has at that moment.
            TfrmModel::FResizeWorkArea(model);
            // The doubled zero weighs the draw: half of the windows start unscrolled in this
            // direction, and a quarter at each of the other two positions.
            model->HorzScrollBar->setValue(Random.pick(std::vector<int>{0, 0, 40, 96}));
            model->VertScrollBar->setValue(Random.pick(std::vector<int>{0, 0, 24, 80}));
        }
        // Needed for windows opened earlier as well: whichever one step() asked for last is the
        // one the services name as current during the next copy or paste.
        w.window.Services.pModelWindow = model;
        return model;
    }

    // The window as a person sees it and the program keeps it, one line a control.
    void dumpWindow(const QString& pStep, TfrmModel* pModel)
    {
        // The "== " prefix marks where a step begins. pdCompare() searches backwards for it to
        // name the step of a difference.
        Out << QStringLiteral("== ") + pStep;
        Out << QStringLiteral("view %1 zoom=%2 scroll=%3,%4 changed=%5 undo=%6/%7")
                   .arg(pModel->ModelID)
                   .arg(pModel->Zoom)
                   .arg(pModel->HorzScrollBar->value())
                   .arg(pModel->VertScrollBar->value())
                   .arg(int(pModel->Changed))
                   .arg(w.window.EditorServices.UndoStack.cGetCount())
                   .arg(w.window.EditorServices.UndoStack.Position);
        // Two parallel lists: controls[i] is the full line of the control whose key is keys[i].
        // The key is made of the kind and the labelled occurrence id, since two occurrences may
        // share one definition.
        QStringList controls, keys;
        for (int i = 0; i < pModel->cControlCount(); ++i) {
            if (const comTObj* o = pModel->cObjectAt(i)) {
                keys << QStringLiteral("obj ") + label(o->cObjectOccID);
                // The elements of a braced list are evaluated from left to right, so label() meets
                // new ids in the same order with every compiler. Passing them as ordinary function
                // arguments would lose that guarantee.
                controls << QStringList{QStringLiteral("obj"), label(o->cObjectOccID), label(o->cObjectID),
                                   QString::number(o->cObjectType()), QString::number(o->cObjOccType),
                                   QStringLiteral("%1,%2,%3,%4").arg(o->Left).arg(o->Top).arg(o->Width).arg(o->Height),
                                   QStringLiteral("meta=%1,%2,%3,%4").arg(o->cMetaWidth).arg(o->cMetaHeight)
                                       .arg(o->cMetaLane).arg(o->cSizeLane),
                                   QStringLiteral("z=%1").arg(o->cZOrder), o->cName, o->cIdentifier, o->cDescription,
                                   o->cHint(), o->cLink1, o->cLink2, o->cLink3, label(o->cChildModelID),
                                   label(o->cAllocModelID), label(o->cGroupID),
                                   QStringLiteral("sel=%1%2").arg(int(o->cSelected())).arg(int(o->cFirstSelected)),
                                   QStringLiteral("chg=%1 fit=%2").arg(int(o->cPositionChanged)).arg(int(o->cFlagResizeObjText)),
                                   QStringLiteral("np=%1 dn=%2 st=%3 ic=%4 img=%5")
                                       .arg(int(o->cNamePosition())).arg(int(o->cDisplayName)).arg(int(o->cSubtype))
                                       .arg(o->cIndexIconStatus).arg(int(o->cHasImageBack())),
                                   QStringLiteral("col=%1,%2 border=%3,%4,%5,%6,%7 font=%8,%9,%10,%11,%12")
                                       .arg(o->cColor).arg(o->cHeadColor).arg(int(o->cBorderLine)).arg(o->cBorderSize)
                                       .arg(o->cBorderColor()).arg(int(o->cBorderShadow)).arg(int(o->cBorderFuzzy))
                                       .arg(o->cFontName()).arg(o->cFontSize).arg(o->cFontColor).arg(int(o->cFontBold))
                                       .arg(int(o->cFontItalic))}
                           .join(u'|');
            } else if (const comTCxn* c = pModel->cConnectorAt(i)) {
                // The array holds six points, so the loop below stops at six even if a larger
                // quantity is reported.
                int quant = 0;
                std::array<QPoint, 6> points{};
                c->cReadPoints(quant, points);
                QStringList route;
                for (int p = 0; p < quant && p < 6; ++p)
                    route << QStringLiteral("%1,%2").arg(points[size_t(p)].x()).arg(points[size_t(p)].y());
                keys << QStringLiteral("cxn ") + label(c->cConnectorOccID);
                // An end without an object is written as "-", which keeps the number of fields the
                // same and cannot be taken for a label.
                controls << QStringList{QStringLiteral("cxn"), label(c->cConnectorOccID), label(c->cConnectorID),
                                   c->cOrigin() ? label(c->cOrigin()->cObjectOccID) : QStringLiteral("-"),
                                   c->cDestiny() ? label(c->cDestiny()->cObjectOccID) : QStringLiteral("-"),
                                   QString::number(int(c->cConnectorType())),
                                   QStringLiteral("%1>%2").arg(c->cOriginDock).arg(c->cDestinyDock), c->cName,
                                   c->cDescription, QStringLiteral("hs=%1 path=%2").arg(c->cHotSpotPercent()).arg(int(c->cPathType)),
                                   QStringLiteral("sel=%1 chg=%2").arg(int(c->cSelected())).arg(int(c->cPositionChanged)),
                                   QStringLiteral("q=%1,%2").arg(int(c->cFlagQuantity)).arg(c->cValueQuantity.toText()),
                                   route.join(u' ')}
                           .join(u'|');
            }
        }
        // Empty at a window's first dump, so that one writes every control. Later dumps of the
        // same window write the new and the changed ones only.
        QHash<QString, QString>& shown = Shown[pModel];
        QHash<QString, QString> now;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            now.insert(keys[i], controls[i]);
            // A key not shown before yields an empty string, which no control's line equals, so a
            // new control is written without a test of its own.
            if (shown.value(keys[i]) != controls[i])
                Out << controls[i];
        }
        QStringList gone;
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            if (!now.contains(it.key()))
                gone << it.key();
        // QHash gives its keys in an order that can change from one process to the next; without
        // sorting, the same deletions could read differently on each run.
        gone.sort();
        for (const QString& key : gone)
            Out << QStringLiteral("gone ") + key;
        shown = now;
        // The order is compared apart from the lines: two controls may change places in the list
        // while neither line changes, and the loop above would write nothing then.
        const QByteArray order = QCryptographicHash::hash(keys.join(u',').toUtf8(), QCryptographicHash::Md5).toHex();
        if (ShownOrder.value(pModel) != order)
            Out << QStringLiteral("order ") + keys.join(u',');
        ShownOrder[pModel] = order;
        const kClassCopyBuffer& buffer = w.window.EditorServices.CopyBuffer;
        Out << QStringLiteral("buffer steps=%1,%2 target=%3 map=%4")
                   .arg(buffer.PasteStepSameModel)
                   .arg(buffer.PasteStepOtherModel)
                   .arg(buffer.PasteTargetModelID)
                   .arg(buffer.PasteOccMapCount);
        // The records are built, and their ids labelled, at every dump, even when the digest then
        // shows them unchanged and nothing is written. Moving the label() calls behind that test
        // would change the numbers of later ids.
        QStringList records;
        // ObjDataCount, not the size of the buffer, says how many records are read.
        for (int i = 0; i < w.window.EditorServices.ObjDataCount; ++i) {
            const kClassObjData& r = w.window.EditorServices.ObjDataBuffer[size_t(i)];
            records << QStringLiteral("rec %1 %2/%3 %4,%5,%6,%7 %8 %9")
                       .arg(label(r.ObjectOccID))
                       .arg(r.ObjectType)
                       .arg(r.ObjOccType)
                       .arg(r.Left)
                       .arg(r.Top)
                       .arg(r.Width)
                       .arg(r.Height)
                       .arg(r.Color)
                       .arg(r.Name);
        }
        const QByteArray recorded = QCryptographicHash::hash(records.join(u',').toUtf8(), QCryptographicHash::Md5);
        if (recorded != ShownBuffer)
            Out << records;
        ShownBuffer = recorded;
        // Messages are appended to w.Messages during the run, so each one is written once, in the
        // dump that follows it.
        for (int i = MessagesSeen; i < w.Messages.size(); ++i)
            Out << QStringLiteral("message ") + QString(w.Messages[i]).replace(QStringLiteral("\r\n"), QStringLiteral("/"));
        MessagesSeen = int(w.Messages.size());
    }

    // Every row of the tables a paste writes, every column that holds a value, ids normalised.
    void dumpTables()
    {
        // A table row read into memory. All rows have to be there before the first one is written,
        // because new ids are named only after sorting them.
        struct Row
        {
            QString Table;
            std::vector<std::pair<QString, QVariant>> Cells;
        };
        std::vector<Row> rows;
        for (const char* table : {"dbModel", "dbObject", "dbObjectOcc", "dbConnector", "dbConnectorOcc"}) {
            QSqlQuery query(w.window.Services.Connection->database());
            EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM ") + QLatin1String(table))) << table;
            while (query.next()) {
                Row row{QLatin1String(table), {}};
                const QSqlRecord record = query.record();
                // A NULL column is left out of the row, while an empty string is written as
                // "Name=". A column that turns from NULL to empty therefore still shows as a
                // difference.
                for (int i = 0; i < record.count(); ++i)
                    if (!query.value(i).isNull())
                        row.Cells.emplace_back(record.fieldName(i), query.value(i));
                // Sorted by column name, so the line does not depend on the order in which the
                // table declares its columns. It also fixes the order in which the ids of one row
                // get their labels.
                std::sort(row.Cells.begin(), row.Cells.end(),
                          [](const auto& pA, const auto& pB) { return pA.first < pB.first; });
                rows.push_back(std::move(row));
            }
        }
        // Ids no window showed (models made for allocated copies and their content) are named in
        // the order of the rows as they read with such ids left open.
        const auto text = [&](const Row& pRow, bool pOpen) {
            QStringList cells{pRow.Table};
            for (const auto& [column, value] : pRow.Cells) {
                const QString raw = value.toString();
                // With pOpen, an id without a label reads as "?" and cell() is not called for it.
                // That matters: cell() would label it at once, in the order the database happened
                // to return the rows.
                const bool unknown = pOpen && pdGuid().match(raw).hasMatch() && !Labels.contains(raw);
                cells << column + u'=' + (unknown ? QStringLiteral("?") : cell(value));
            }
            return cells.join(u'|');
        };
        // First pass: each row's text with unlabelled ids left open. The pointers into rows stay
        // valid because nothing is added to that vector any more.
        std::vector<std::pair<QString, const Row*>> open;
        for (const Row& row : rows)
            open.emplace_back(text(row, true), &row);
        // Rows with equal open text keep the order they were fetched in, as nothing else tells
        // them apart.
        std::stable_sort(open.begin(), open.end(), [](const auto& pA, const auto& pB) { return pA.first < pB.first; });
        // Second pass: writing the rows in the sorted order now gives the remaining ids their
        // labels, which makes the numbering repeatable although the ids themselves are random.
        QStringList lines;
        for (const auto& [key, row] : open)
            lines << text(*row, false);
        // Sorted again, as the labels that replaced the question marks can change how the lines
        // compare.
        lines.sort();
        Out << QStringLiteral("== tables");
        Out << lines;
    }

    // ---- the source models ------------------------------------------------------------------

    // A free place on the model's grid. (The draws of one expression are made one by one, in the
    // order the references were recorded in.)
    QPoint place()
    {
        // Heights from 110 to 660 and, below, positions from 120 to 1160: 54 places in all.
        // Nothing keeps two objects from getting the same one.
        const int y = 110 + Random.below(6) * 110;
        const int x = 120 + Random.below(9) * 130;
        return QPoint(x, y);
    }

    // Creates an object at a random place. A refusal is reported as a failure but does not end the
    // test, so the caller must be ready for a null result.
    comTObj* make(TfrmModel* pModel, eObjType pType, const QString& pName)
    {
        const QPoint at = place();
        comTObj* object = pModel->FObjCreateNew(pType, pType, at, pName, QString(), QString(), 0, 0, 0,
                                                TfrmModel::kFactoryTypeColour, 0);
        EXPECT_NE(object, nullptr) << "type " << pType;
        return object;
    }

    // A value of the column's kind for a source row: a text of its size (now and then blank,
    // which a copy stores as NULL), a small number, an amount with four decimals.
    QVariant extraValue(const kColumnDef& pColumn)
    {
        const QString name = QString::fromUtf16(pColumn.Name);
        switch (pColumn.Type) {
        case kColumnType::Text:
        case kColumnType::Memo: {
            // Half of these are empty and half are two blanks, two different ways for a text to be
            // blank.
            if (Extra.chance(15))
                return Extra.chance(50) ? QStringLiteral("") : QStringLiteral("  ");
            // Quotes and characters outside ASCII go through the database along with the column's
            // name, which tells in a difference where a value came from. The text is cut to the
            // column's size: with a size of 10, "Keyword «123» 'x'" becomes "Keyword «1".
            const QString text = QStringLiteral("%1 «%2» 'x'").arg(name).arg(Extra.below(1000));
            return pColumn.Size > 0 ? text.left(pColumn.Size) : text;
        }
        case kColumnType::Smallint:
        case kColumnType::Integer:
            return Extra.below(4);
        case kColumnType::Currency:
        case kColumnType::Double:
            // From 0 to 999.9999. Dividing a whole number by 10000 uses all four decimals, so a
            // copy that rounded to two would show.
            return double(Extra.below(10000000)) / 10000.0;
        default:
            // Any other kind of column gets a null value, which the UPDATE in decorateEvery()
            // writes as NULL.
            return QVariant();
        }
    }

    // Every column a pasted copy takes from the source's rows now and then holds a value (or
    // none, where the row was written with one): what a copy writes is compared column by column.
    void decorateEvery(const comTObj* pObject)
    {
        AdoQuery* query = &w.window.Services.qryMain;
        // Columns not to be overwritten here: the row's identity and links, its type and name, the
        // picture, which fill() sets itself, and FlagOpen.
        const QStringList leftOut = {QStringLiteral("ObjectID"), QStringLiteral("GroupID"), QStringLiteral("ModelIDChild"),
                                     QStringLiteral("ModelIDAlloc"), QStringLiteral("ObjectType"), QStringLiteral("Name"),
                                     QStringLiteral("BlobImage"), QStringLiteral("FlagOpen")};
        // The columns come from the schema, so one added there is covered without a change here.
        // It also adds draws to Extra, which changes the values of the columns and objects after
        // it, and the references with them.
        for (const kColumnDef& column : *kfgFindRepositoryTable(QStringLiteral("dbObject"))) {
            QString name = QString::fromUtf16(column.Name);
            if (leftOut.contains(name) || name.startsWith(QStringLiteral("Creation")) || name.startsWith(QStringLiteral("LastChange"))
                || !Extra.chance(12))
                continue;
            // "Release" is a reserved word in MariaDB, whose repositories name the column "ReleaseData".
            if (MariaDb && name == QStringLiteral("Release"))
                name = QStringLiteral("ReleaseData");
            // The second draw is made for NamePosition alone, as the name is tested first. In 40
            // of 100 such cases the column is set to NULL instead of a number.
            const bool none = name == QStringLiteral("NamePosition") && Extra.chance(40);
            // A column name cannot be bound as a parameter, so it is put into the statement's
            // text; the value and the id are bound.
            kfgQueryExec(query, QStringLiteral("UPDATE dbObject SET %1=:V WHERE ObjectID=:ID").arg(name),
                         {{QStringLiteral("V"), none ? QVariant() : extraValue(column)}, {QStringLiteral("ID"), pObject->cObjectID}});
        }
        for (const char* column : {"ColorLaneHead", "BorderColor", "BorderStyle", "FontColor", "FontName"}) {
            if (!Extra.chance(25))
                continue;
            const QLatin1String name(column);
            // Drawn for all five columns, also for the two whose value is replaced just below.
            // Skipping it for those would shift every later draw of Extra.
            QVariant value = Extra.chance(30) ? QVariant() : QVariant(Extra.below(0xFFFFFF));
            if (name == QLatin1String("BorderStyle"))
                value = Extra.below(4);
            else if (name == QLatin1String("FontName"))
                value = Extra.chance(50) ? QStringLiteral("") : QStringLiteral("Courier New");
            kfgQueryExec(query, QStringLiteral("UPDATE dbObjectOcc SET %1=:V WHERE ObjectOccID=:ID").arg(name),
                         {{QStringLiteral("V"), value}, {QStringLiteral("ID"), pObject->cObjectOccID}});
        }
    }

    // The relationship's counterpart, with two columns only: an amount of up to 99.9999 with four
    // decimals, and an identifier that is empty or a single blank.
    void decorateEvery(const comTCxn* pConnector)
    {
        AdoQuery* query = &w.window.Services.qryMain;
        if (Extra.chance(40))
            kfgQueryExec(query, QStringLiteral("UPDATE dbConnector SET FreeValue02=:V WHERE ConnectorID=:ID"),
                         {{QStringLiteral("V"), double(Extra.below(1000000)) / 10000.0}, {QStringLiteral("ID"), pConnector->cConnectorID}});
        if (Extra.chance(20))
            kfgQueryExec(query, QStringLiteral("UPDATE dbConnector SET Identifier=:V WHERE ConnectorID=:ID"),
                         {{QStringLiteral("V"), Extra.chance(50) ? QStringLiteral("") : QStringLiteral(" ")},
                          {QStringLiteral("ID"), pConnector->cConnectorID}});
    }

    // Values of their own in the object's row, its occurrence's row and the control.
    void decorate(comTObj* pObject)
    {
        // Comes first on purpose: where both pick the same column, the values written below
        // replace the ones from Extra.
        decorateEvery(pObject);
        AdoQuery* query = &w.window.Services.qryMain;
        const QStringList texts = {QStringLiteral("Identifier"), QStringLiteral("FullName"), QStringLiteral("Example"),
                                   QStringLiteral("Author"), QStringLiteral("Link1Title"), QStringLiteral("FreeText01"),
                                   QStringLiteral("FreeText22"), QStringLiteral("Keyword"), QStringLiteral("Description")};
        const QStringList values = {QStringLiteral("FreeValue01"), QStringLiteral("FreeValue25"),
                                    QStringLiteral("CostTotal"), QStringLiteral("TimeWait")};
        const QStringList integers = {QStringLiteral("Status"), QStringLiteral("VolumeValue"), QStringLiteral("TimeUnit")};
        // These statements change the database row only; the control keeps what it held. Row and
        // window may thus disagree, and the dumps show which of the two a paste took its value
        // from.
        for (const QString& column : texts)
            if (Random.chance(35))
                kfgQueryExec(query, QStringLiteral("UPDATE dbObject SET %1=:V WHERE ObjectID=:ID").arg(column),
                             {{QStringLiteral("V"), QStringLiteral("%1 «%2» 'x'").arg(column).arg(Random.below(1000))},
                              {QStringLiteral("ID"), pObject->cObjectID}});
        for (const QString& column : values)
            if (Random.chance(30))
                kfgQueryExec(query, QStringLiteral("UPDATE dbObject SET %1=:V WHERE ObjectID=:ID").arg(column),
                             {{QStringLiteral("V"), double(Random.below(100000)) / 100.0},
                              {QStringLiteral("ID"), pObject->cObjectID}});
        for (const QString& column : integers)
            if (Random.chance(30))
                kfgQueryExec(query, QStringLiteral("UPDATE dbObject SET %1=:V WHERE ObjectID=:ID").arg(column),
                             {{QStringLiteral("V"), Random.below(5)}, {QStringLiteral("ID"), pObject->cObjectID}});
        // The braced parameters are evaluated in the order written, so the draws are made for
        // colour, line, size, font, font size and style, in that order. Font sizes run from 8 to
        // 13.
        if (Random.chance(40))
            kfgQueryExec(query,
                         QStringLiteral("UPDATE dbObjectOcc SET Color=:C, BorderLine=:L, BorderSize=:S, FontName=:F, "
                                        "FontSize=:Z, FontStyle=:Y WHERE ObjectOccID=:ID"),
                         {{QStringLiteral("C"), Random.below(0xFFFFFF)},
                          {QStringLiteral("L"), Random.below(3)},
                          {QStringLiteral("S"), 1 + Random.below(4)},
                          {QStringLiteral("F"), Random.chance(50) ? QStringLiteral("Verdana") : QStringLiteral("Tahoma")},
                          {QStringLiteral("Z"), 8 + Random.below(6)},
                          {QStringLiteral("Y"), Random.below(4)},
                          {QStringLiteral("ID"), pObject->cObjectOccID}});
        // The opposite case: values set on the control, with no UPDATE of its row here.
        if (Random.chance(40)) {
            pObject->cColor = TColor(Random.below(0xFFFFFF));
            pObject->cFontSize = 8 + Random.below(6);
            pObject->cBorderSize = 1 + Random.below(4);
            pObject->SetcBorderColor(TColor(Random.below(0xFFFFFF)));
            pObject->cFontItalic = Random.chance(50);
        }
        if (Random.chance(30)) {
            pObject->cIdentifier = QStringLiteral("ID-%1").arg(Random.below(100));
            // The line break is deliberate. It reaches the dump as it is and is escaped only when
            // pdCompare() makes the file's lines.
            pObject->cDescription = QStringLiteral("Descripción %1\nsegunda línea").arg(Random.below(100));
            pObject->cLink1 = QStringLiteral("https://example.org/%1").arg(Random.below(100));
            pObject->cDisplayName = Random.chance(70);
            pObject->SetcNamePosition(Random.below(4));
        }
    }

    void decorate(comTCxn* pConnector)
    {
        // Runs before the UPDATE below, which in half of the cases replaces the blank identifier
        // it may have written.
        decorateEvery(pConnector);
        AdoQuery* query = &w.window.Services.qryMain;
        if (Random.chance(50))
            kfgQueryExec(query,
                         QStringLiteral("UPDATE dbConnector SET Identifier=:I, Description=:D, FreeValue01=:A, "
                                        "FreeValue03=:B WHERE ConnectorID=:ID"),
                         {{QStringLiteral("I"), QStringLiteral("R-%1").arg(Random.below(100))},
                          {QStringLiteral("D"), QStringLiteral("Relación «%1»").arg(Random.below(100))},
                          {QStringLiteral("A"), double(Random.below(10000)) / 100.0},
                          {QStringLiteral("B"), Random.chance(50) ? QVariant(double(Random.below(100))) : QVariant()},
                          {QStringLiteral("ID"), pConnector->cConnectorID}});
        // Selected by ConnectorID, so every occurrence of this relationship gets the same break,
        // with both values between 10 and 89.
        if (Random.chance(50))
            kfgQueryExec(query, QStringLiteral("UPDATE dbConnectorOcc SET BreakX=:X, BreakY=:Y WHERE ConnectorID=:ID"),
                         {{QStringLiteral("X"), 10 + Random.below(80)},
                          {QStringLiteral("Y"), 10 + Random.below(80)},
                          {QStringLiteral("ID"), pConnector->cConnectorID}});
        if (Random.chance(40))
            pConnector->cName = Random.pick(std::vector<QString>{QStringLiteral("sí"), QStringLiteral("no"),
                                                                 QStringLiteral("Alta"), QString()});
        if (Random.chance(30)) {
            pConnector->cFlagQuantity = true;
            pConnector->cValueQuantity = Currency::fromDouble(double(Random.below(50)));
        }
    }

    // Tries to relate two objects and quietly does nothing when the methodology gives no default
    // type for the pair or both are the same object. Those cases take no draws, so the sequence
    // depends on which pairs are allowed.
    void join(TfrmModel* pModel, comTObj* pOrigin, comTObj* pDestiny)
    {
        const kClassMethodology& m = w.window.Services.Methodology;
        const int type = m.cModCxnDefaultType(pModel->ModelType, pOrigin->cObjectType(), pDestiny->cObjectType());
        if (type == 0 || pOrigin == pDestiny)
            return;
        // Three ways to leave and arrive: right to left, bottom to top, and right to top, which
        // give differently shaped routes.
        const int docks[][2] = {{eDockRightMiddle, eDockLeftMiddle}, {eDockBottomCenter, eDockTopCenter},
                                {eDockRightMiddle, eDockTopCenter}};
        const auto& dock = docks[Random.below(3)];
        if (comTCxn* connector = pModel->FCxnCreateNew(pOrigin, dock[0], pDestiny, dock[1], eCxnType(type), QString(),
                                                       -10, 1, false, false))
            decorate(connector);
    }

    // One model of the types given, some names shared, some definitions with a second occurrence,
    // relationships between them.
    void fill(TfrmModel* pModel, const std::vector<eObjType>& pTypes, int pCount)
    {
        const kClassMethodology& m = w.window.Services.Methodology;
        // Keeps only the types that this kind of model accepts and lets a user define, so callers
        // may list types freely. A 0, build()'s sign that no pool type was found, is dropped here.
        // A type listed twice stays twice and is picked twice as often.
        std::vector<eObjType> types;
        for (eObjType type : pTypes)
            if (type != 0 && m.cModObjAllowedWithOcc(pModel->ModelType, type, type)
                && m.cModObjCanCreateDef(pModel->ModelType, type))
                types.push_back(type);
        // Random.pick() needs at least one type. The assertion leaves fill() only; pdCompare()
        // checks afterwards whether to go on.
        ASSERT_FALSE(types.empty());
        // Few names for many objects, so that some coincide, some differ only in case, and one
        // already ends in a number. The empty name is listed twice and comes up in two of seven
        // draws.
        const std::vector<QString> names = {QString(), QString(), QStringLiteral("Ventas"), QStringLiteral("VENTAS"),
                                            QStringLiteral("Compras"), QStringLiteral("Ventas #01"),
                                            QStringLiteral("Revisar pedido")};
        std::vector<comTObj*> made;
        for (int i = 0; i < pCount; ++i) {
            // While nothing is made yet, no draw is taken and a new definition is tried.
            if (!made.empty() && Random.chance(15)) {
                // A second occurrence of a definition already in the model.
                comTObj* shared = made[size_t(Random.below(int(made.size())))];
                const QPoint at = place();
                if (comTObj* again = pModel->FOccurrenceCreate(shared->cObjectID, shared->cObjOccType, at, 0, 0, 0,
                                                               TfrmModel::kFactoryTypeColour, 0))
                    made.push_back(again);
                // The turn is used up even if no occurrence was created, so pCount is the number
                // of attempts, and the model may end up with fewer objects.
                continue;
            }
            const QString& name = Random.pick(names);
            const eObjType type = Random.pick(types);
            comTObj* object = make(pModel, type, name);
            if (!object)
                continue;
            decorate(object);
            made.push_back(object);
        }
        if (!made.empty() && Random.chance(60)) {
            // A picture on one of them, in its row and on the control.
            QImage picture(8, 6, QImage::Format_RGB32);
            // The colour is random, so the bytes, and with them the digest in the table dump, can
            // differ from one model to another.
            picture.fill(QColor::fromHsv(Random.below(360), 200, 220));
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
            // Both the row and the control get the same picture; the table dump shows the one as a
            // digest, the window dump the other as its img flag.
            comTObj* pictured = made[size_t(Random.below(int(made.size())))];
            kfgQueryExec(&w.window.Services.qryMain, QStringLiteral("UPDATE dbObject SET BlobImage=:B WHERE ObjectID=:ID"),
                         {{QStringLiteral("B"), bytes}, {QStringLiteral("ID"), pictured->cObjectID}});
            pictured->SetcImageBack(&picture);
        }
        // Between once and twice the number of objects: for 10 objects, 10 to 20 attempts. join()
        // may turn some of them down, so the model can have fewer relationships.
        const int links = int(made.size()) + Random.below(int(made.size()) + 1);
        for (int i = 0; i < links && made.size() > 1; ++i) {
            // The destination is drawn before the origin, in statements of their own, as the
            // references were recorded that way.
            comTObj* destiny = made[size_t(Random.below(int(made.size())))];
            comTObj* origin = made[size_t(Random.below(int(made.size())))];
            join(pModel, origin, destiny);
        }
        // A decision with several ways out.
        for (comTObj* object : made)
            if (object->cObjectType() == 15)
                for (int k = 0; k < 3; ++k)
                    join(pModel, object, made[size_t(Random.below(int(made.size())))]);
    }

    void build()
    {
        // The second project, its group and its model must exist before any step asks window() for
        // M-Q.
        QTreeWidgetItem* other = w.addProject(QStringLiteral("D-Q"), QStringLiteral("Otro"));
        QTreeWidgetItem* otherGroup = w.addGroup(other, QStringLiteral("G-Q"), QStringLiteral("Grupo Q"));
        w.addModel(otherGroup, QStringLiteral("M-Q"), QStringLiteral("Modelo Q"), 150);
        EXPECT_TRUE(w.addFadModel());
        // The EPC model holds tasks only as occurrences of existing definitions.
        w.addToolbarRule(233, 190, 190, 999, false);
        // The first type below 250 that is a pool and is allowed in this kind of model. It stays 0
        // if there is none.
        eObjType pool = 0;
        for (eObjType type = 1; type < 250 && pool == 0; ++type)
            if (kClassMethodology::cIsPool(type) && w.window.Services.Methodology.cModObjAllowedWithOcc(150, type, type))
                pool = type;
        // Each window is opened and filled in turn, because both take draws from Random. This
        // model gets 8 to 17 attempts at an object, the next one 6 to 13.
        TfrmModel* a = window(QStringLiteral("M-A"));
        fill(a, {190, 190, 191, 197, 160, 170, 180, 150, 151, 154, 80, w.uniqueType(), w.uniqueType(), pool},
             8 + Random.below(10));
        TfrmModel* e = window(QStringLiteral("M-E"));
        fill(e, {11, 11, 13, 14, 15, 15, 16, 17, 90, 91, 92, 80}, 6 + Random.below(8));
        // An allocated model on one of the tasks.
        for (comTObj* object : a->cObjects()) {
            // Only the first object of this type gets an allocated model; if the draws made none,
            // nothing is allocated.
            if (object->cObjectType() != 190)
                continue;
            EXPECT_TRUE(w.allocateFad(object));
            break;
        }
        // These dumps show both sources in full and label their ids. From here on, the dumps of
        // these windows hold only what a step changed.
        dumpWindow(QStringLiteral("source A"), a);
        dumpWindow(QStringLiteral("source E"), e);
    }

    // ---- the steps --------------------------------------------------------------------------

    void step(int pIndex)
    {
        // Two copies in three, roughly, come from M-A. Asking for the source through window() also
        // makes it the current window before w.copy() runs.
        const QString sourceId = Random.chance(65) ? QStringLiteral("M-A") : QStringLiteral("M-E");
        TfrmModel* source = window(sourceId);
        // The selection left by the step before is cleared, then each control is drawn anew. The
        // number of draws equals the number of controls, so one object more or less in the source
        // alters all that follows.
        source->FDeselectAll();
        for (comTObj* object : source->cObjects())
            object->SetcSelected(Random.chance(60));
        for (comTCxn* connector : source->cConnectors())
            connector->SetcSelected(Random.chance(80));
        w.copy();
        // Becomes the heading of this step's dumps. It names the rows deleted below, so a
        // difference can be read together with its cause.
        QString note = QStringLiteral("step %1 copy %2").arg(pIndex).arg(sourceId);
        if (Random.chance(25)) {
            // Rows that went behind the window's back after the copy.
            AdoQuery* query = &w.window.Services.qryMain;
            const std::vector<comTObj*> selected = w.selectedObjects(source);
            if (!selected.empty()) {
                const comTObj* gone = selected[size_t(Random.below(int(selected.size())))];
                // Either the definition goes and its occurrences stay, or the one occurrence goes
                // and the definition stays. The rows are not restored, so later steps meet the
                // same holes.
                const bool definition = Random.chance(50);
                kfgQueryExec(query,
                             definition ? QStringLiteral("DELETE FROM dbObject WHERE ObjectID=:ID")
                                        : QStringLiteral("DELETE FROM dbObjectOcc WHERE ObjectOccID=:ID"),
                             {{QStringLiteral("ID"), definition ? gone->cObjectID : gone->cObjectOccID}});
                // The ids are written as labels; the random ones would make the heading differ on
                // every run.
                note += QStringLiteral(" gone %1 %2").arg(definition ? QStringLiteral("object") : QStringLiteral("occurrence"),
                                                           label(definition ? gone->cObjectID : gone->cObjectOccID));
            }
            for (comTCxn* connector : source->cConnectors()) {
                // Only selected relationships take a draw. At most one is deleted in a step, as
                // the loop ends after the first.
                if (!connector->cSelected() || !Random.chance(40))
                    continue;
                const bool definition = Random.chance(50);
                kfgQueryExec(query,
                             definition ? QStringLiteral("DELETE FROM dbConnector WHERE ConnectorID=:ID")
                                        : QStringLiteral("DELETE FROM dbConnectorOcc WHERE ConnectorID=:ID"),
                             {{QStringLiteral("ID"), connector->cConnectorID}});
                note += QStringLiteral(" gone %1 %2").arg(definition ? QStringLiteral("connector") : QStringLiteral("connector occurrence"),
                                                           label(connector->cConnectorID));
                break;
            }
        }
        // One or two pastes of the same copy: the second starts from the offset steps and target
        // that the first left in the copy buffer.
        const int pastes = 1 + Random.below(2);
        for (int p = 0; p < pastes; ++p) {
            // The source is listed twice, and M-A and M-E once more each, so half of the pastes go
            // back into the model they were copied from.
            const QString target = Random.pick(std::vector<QString>{sourceId, sourceId, QStringLiteral("M-A"),
                                                                   QStringLiteral("M-B"), QStringLiteral("M-E"),
                                                                   QStringLiteral("M-Q")});
            // The target becomes the current window after the copy was made. A model not used
            // before is opened here, which takes its draws in the middle of the step.
            TfrmModel* model = window(target);
            const int mode = Random.below(6);
            // Negative coordinates place the pointer outside the window; half of the pastes keep
            // them, and the others get a point with x from 100 to 999 and y from 80 to 729.
            w.Mouse = QPoint(-50, -50);
            if (!Random.chance(50)) {
                // Drawn in a statement of its own: C++ does not fix the order in which the two
                // arguments of QPoint are evaluated.
                const int y = 80 + Random.below(650);
                w.Mouse = QPoint(100 + Random.below(900), y);
            }
            w.paste(mode);
            dumpWindow(note + QStringLiteral(" paste %1 mode %2 into %3 at %4,%5")
                                  .arg(p).arg(mode).arg(target).arg(w.Mouse.x()).arg(w.Mouse.y()),
                       model);
            // For mode 4 the draw is not even taken, as the mode is tested first. An undone paste
            // stays undone for the steps that follow.
            if (mode != 4 && Random.chance(20)) {
                w.window.EditorServices.UndoStack.cUndo(model);
                // As only changes are written, this dump lists what the undo took away or altered
                // since the paste's dump just before it.
                dumpWindow(QStringLiteral("undo"), model);
            }
        }
    }
};

// One file for each backend and seed, for example mariadb-3.txt, in a folder beside this source
// file.
QString pdReferenceFile(vimotest::DbBackend pBackend, int pSeed)
{
    return vimotest::sourceFolder(__FILE__) + QStringLiteral("/paste_reference/%1-%2.txt")
                                                  .arg(pBackend == vimotest::DbBackend::MariaDB ? QStringLiteral("mariadb")
                                                                                               : QStringLiteral("sqlite"))
                                                  .arg(pSeed);
}

// Plays one seed from start to end, then either records the result or compares it with the
// reference line by line.
void pdCompare(vimotest::DbBackend pBackend, int pSeed)
{
    pdRun run(pBackend, std::uint64_t(pSeed));
    run.build();
    // An assertion that fails inside build() ends only the function it stands in, so it is checked
    // here. The question covers the whole test: after a fatal failure in one seed, the seeds after
    // it stop here too.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    for (int i = 0; i < 5; ++i)
        run.step(i);
    // Once, after the last step. By then the windows' ids have their labels, and dumpTables() has
    // to name only those no window showed.
    run.dumpTables();
    const QString file = pdReferenceFile(pBackend, pSeed);
    QStringList lines;
    // Breaks inside a description or message are escaped, so that each entry is exactly one line
    // of the file and line numbers stay meaningful.
    for (const QString& line : run.Out)
        lines << QString(line).replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    const QByteArray got = lines.join(u'\n').toUtf8() + '\n';
    // Recording overwrites the reference and returns before any comparison, so a run in this mode
    // says nothing about whether the results still agree.
    if (qEnvironmentVariableIntValue("VIMO_PASTE_REFERENCE_RECORD") == 1) {
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
        out.write(got);
        return;
    }
    // Opened without text conversion, as when written: the comparison is byte by byte, and a
    // reference whose line ends were converted would differ from its first line.
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "no reference " << file.toStdString();
    const QList<QByteArray> want = in.readAll().split('\n');
    const QList<QByteArray> have = got.split('\n');
    for (qsizetype i = 0; i < std::max(want.size(), have.size()); ++i) {
        const QByteArray a = i < want.size() ? want[i] : QByteArray("<none>");
        const QByteArray b = i < have.size() ? have[i] : QByteArray("<none>");
        if (a != b) {
            // The step the first difference belongs to.
            QByteArray step;
            // If the dump ended before line i, the search starts from its last line instead.
            for (qsizetype k = std::min(i, have.size() - 1); k >= 0 && step.isEmpty(); --k)
                if (have[k].startsWith("== "))
                    step = have[k];
            ADD_FAILURE() << "seed " << pSeed << " line " << i + 1 << " (" << step.toStdString() << ")\n  was: "
                          << a.toStdString() << "\n  now: " << b.toStdString();
            // Stops at the first difference, since one shifted label or draw usually changes much
            // of what follows. The failure is not fatal, so the remaining seeds still run and
            // report their own.
            return;
        }
    }
}

// The seeds run from 1 to this number, on each backend. Raising it needs new references for both,
// or the added seeds fail for want of a file.
constexpr int kPdSeeds = 8;

}  // namespace

TEST(PasteDifferential, EveryModeWritesAndShowsWhatItDidBefore)
{
    for (int seed = 1; seed <= kPdSeeds; ++seed) {
        // Names the seed in failures raised while it runs, also in those from build() and step(),
        // which do not mention it themselves.
        SCOPED_TRACE("seed " + std::to_string(seed));
        pdCompare(vimotest::DbBackend::SQLite, seed);
    }
}

// Needs the MariaDB test server (scripts/test starts it); fails without it.
TEST(PasteDifferential, EveryModeWritesAndShowsWhatItDidBeforeOnMariaDb)
{
    // The same seeds as on SQLite but with references of their own, so the two backends are never
    // compared with each other.
    for (int seed = 1; seed <= kPdSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        pdCompare(vimotest::DbBackend::MariaDB, seed);
    }
}
