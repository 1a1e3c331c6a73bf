// kClassFileImport: construction, opening and checking a backup file, counting its rows, and the
// field-name and value helpers that the restore and the methodology import share.
#include "files/kClassFileImport.h"
#include "files/kBackupBlocks.h"
#include "files/kClassSQL.h"

#include "files/kClassFileUtils.h"
#include "util/kMessageWindows.h"
#include "util/kfgConvert.h"
#include "util/kfgDates.h"
#include "util/kfgLineBreaks.h"
#include "util/kfgMessages.h"
#include "util/kfgVersion.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QRegularExpression>

using kBackupBlocks::kMarkers;
using kBackupBlocks::S;
using kBackupBlocks::FShow;

namespace {

// The four characters after this text are the version, so a line that goes on with 2.15 gives
// "2.15". FGet_FileVersion finds it at any place in a line, FCount_Rows accepts it only at the
// start of one.
const QString kVersionPrefix = QStringLiteral("<<BACKUP FILE FOR VIMO VERSION ");

// The blocks of the structure check: header, field-name line start and data-row start.
struct CheckBlock
{
    // Header texts are compared case-sensitively from the first character of a line. The last
    // entry has a header only; its two null pointers are never read, because the loops over field
    // names and rows stop at index 6.
    const char16_t* Header;
    const char16_t* FieldStart;
    const char16_t* RowStart;
};
// The order is the order the blocks must have in the file: block b ends where header b + 1 stands.
// The database and connector occurrence rows share the start 'D{ and are told apart only by the
// block they lie in, so rows must be counted between two headers, not over the whole file.
const CheckBlock kCheckBlocks[8] = {
    {u"<<HEADER_DATABASE>>", u"DatabaseID", u"'D{"},     {u"<<HEADER_GROUP>>", u"GroupID", u"'G{"},
    {u"<<HEADER_MODEL>>", u"ModelID", u"'M{"},           {u"<<HEADER_OBJECT>>", u"ObjectID", u"'O{"},
    {u"<<HEADER_OBJECTOCC>>", u"ObjectOccID", u"'S{"},   {u"<<HEADER_CONNECTOR>>", u"ConnectorID", u"'C{"},
    {u"<<HEADER_CONNECTOROCC>>", u"ConnectorOccID", u"'D{"}, {u"<<END_OF_FILE>>", nullptr, nullptr},
};

}  // namespace

kClassFileImport::kClassFileImport()
    : FileOpen(false), CreateNewObjects(true), InsertMissing(false), UpdateExisting(false), RestoreRight(false),
      FileRows{}, RestoredRows{}, RestoreMode(0), FileCountLabels{}, FileLabels{}, FileCurrentLabel(nullptr),
      RestoredCountLabels{}, RestoredCurrentLabel(nullptr), ProgressBar(nullptr), ShowCounts(false),
      ShowProgress(false), MsgNotCompatible(QStringLiteral("Backup file not compatible with this version of VIMO.")),
      MsgUpdateSystem(QStringLiteral("Please update your system")),
      MsgAtLeastVersion(QStringLiteral("at least to version")),
      MsgToRestore(QStringLiteral("to restore this backup file.")), BlockKind(0), MethodBlockKind(0),
      FieldCount(0), VersionOK(true), ColorFix(false), Query(nullptr), QueryAux(nullptr), Methodology(nullptr),
      DecodeErrorLines(0), RemovedOrphanModels(0), FParentsDone(false)
{
    SQLHolder = std::make_unique<kClassSQL>();
}

// SQLHolder destroys the kClassSQL object it owns here, which needs the complete type from
// kClassSQL.h.
kClassFileImport::~kClassFileImport() = default;

void kClassFileImport::cSetQueries(AdoQuery* pQuery, AdoQuery* pQueryAux, const kClassMethodology* pMethodology)
{
    // The pointers are only stored, not owned: the caller keeps the queries and the methodology
    // alive for as long as this object uses them.
    Query = pQuery;
    QueryAux = pQueryAux;
    Methodology = pMethodology;
}

void kClassFileImport::cSetFileControls(QLabel* pGroups, QLabel* pModels, QLabel* pObjects, QLabel* pObjectOccs,
                                        QLabel* pConnectors, QLabel* pConnectorOccs, QLabel* pProjects)
{
    // The project label comes last here and first in FileLabels, so one index means different
    // blocks in the two arrays. FCount_Rows picks from this one by marker number minus one.
    FileCountLabels = {pGroups, pModels, pObjects, pObjectOccs, pConnectors, pConnectorOccs, pProjects};
    FileCurrentLabel = pGroups;
}

void kClassFileImport::cSetFileLabels(QLabel* pProject, QLabel* pGroups, QLabel* pModels, QLabel* pObjects,
                                      QLabel* pObjectOccs, QLabel* pConnectors, QLabel* pConnectorOccs)
{
    // The project label stands first so that the index equals the block index of kCheckBlocks;
    // FCheck_Structure relies on that when it shows its row counts.
    FileLabels = {pProject, pGroups, pModels, pObjects, pObjectOccs, pConnectors, pConnectorOccs};
}

void kClassFileImport::cSetRestoreControls(QProgressBar* pProgressBar, QLabel* pGroups, QLabel* pModels,
                                           QLabel* pObjects, QLabel* pObjectOccs, QLabel* pConnectors,
                                           QLabel* pConnectorOccs, QLabel* pProjects)
{
    ProgressBar = pProgressBar;
    RestoredCountLabels = {pGroups, pModels, pObjects, pObjectOccs, pConnectors, pConnectorOccs, pProjects};
    RestoredCurrentLabel = pGroups;
    // FCount_Rows paints its running count only when ShowCounts is set. The constructor leaves
    // both switches off, so an import without these controls counts silently.
    ShowCounts = true;
    ShowProgress = true;
}

// --- versions ---

bool kClassFileImport::FGet_FileVersion(const QString& pLine, QString& pVersion)
{
    // A line without the prefix yields version "1.00" together with false, so the caller can still
    // tell an assumed version from a stated one.
    const qsizetype at = pLine.indexOf(kVersionPrefix);
    if (at < 0) {
        pVersion = QStringLiteral("1.00");
        return false;
    }
    pVersion = pLine.mid(at + kVersionPrefix.size(), 4);
    return true;
}

bool kClassFileImport::FSplitVersion(const QString& pVersion, int& pMajor, int& pMinor)
{
    // Both numbers are -1 on every refusal; they are set only after the whole text has passed.
    pMajor = -1;
    pMinor = -1;
    const QString text = pVersion.trimmed();
    // One digit, one character between, two digits: "2.05" becomes 2 and 5. A text of any other
    // length after trimming, such as "2.5" or "10.05", is refused.
    if (text.size() != 4)
        return false;
    bool okMajor = false;
    bool okMinor = false;
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString majorText = text.left(1);
    const QString minorText = text.right(2);
    if (!digits.match(majorText).hasMatch() || !digits.match(minorText).hasMatch())
        return false;
    const int major = majorText.toInt(&okMajor);
    const int minor = minorText.toInt(&okMinor);
    if (!okMajor || !okMinor)
        return false;
    pMajor = major;
    pMinor = minor;
    return true;
}

bool kClassFileImport::FIsVersionCompatible(const QString& pFileVersion)
{
    // Identical texts are accepted before any parsing, so a version that FSplitVersion would
    // refuse still matches itself.
    const QString program = kfgGetVersion(0);
    if (program == pFileVersion)
        return true;
    int programMajor = 0, programMinor = 0, fileMajor = 0, fileMinor = 0;
    if (!FSplitVersion(program, programMajor, programMinor) || !FSplitVersion(pFileVersion, fileMajor, fileMinor))
        return false;
    // The minor number has two digits at most, so major * 100 + minor keeps the order: program
    // 2.15 (215) accepts a file of 2.09 (209) but not one of 2.16 (216).
    return programMajor * 100 + programMinor >= fileMajor * 100 + fileMinor;
}

// --- lines and markers ---

bool kClassFileImport::FStartsWith(const QString& pText, const QString& pPrefix)
{
    return pText.size() >= pPrefix.size() && pText.startsWith(pPrefix, Qt::CaseSensitive);
}

bool kClassFileImport::FRead_Line(QString& pLine)
{
    // Lines held in FAhead come before anything the reader still has, so whoever fills it decides
    // what is read next.
    if (!FAhead.isEmpty()) {
        pLine = FAhead.takeFirst();
        return true;
    }
    if (!Reader.cReadLine(pLine, true)) {
        // At the end of the input the line is replaced by the end marker as well as returning
        // false, so a caller that only compares markers stops too.
        pLine = QStringLiteral("<<END_OF_FILE>>");
        return false;
    }
    return true;
}

bool kClassFileImport::FFind_LineStartingWith(const QString& pPrefix, int pFirst, int& pIndex) const
{
    // A negative start counts as 0. When nothing matches, pIndex keeps the value the caller gave
    // it.
    for (int i = std::max(0, pFirst); i < FileLines.size(); ++i) {
        if (FStartsWith(FileLines.at(i), pPrefix)) {
            pIndex = i;
            return true;
        }
    }
    return false;
}

// Learns the separator from the file itself: it is the character right behind the field name. In
// "DatabaseID;DatabaseName;" the key DATABASEID covers positions 0 to 9, and position 10 gives the
// semicolon. Only the first occurrence of the key is tried, and FieldSeparator changes only on
// success.
bool kClassFileImport::FFindSeparator(const QString& pLine, const QString& pKey)
{
    const QString line = pLine.toUpper();
    const QString key = pKey.toUpper();
    const qsizetype at = line.indexOf(key);
    if (at < 0 || at + key.size() >= line.size())
        return false;
    const QChar next = pLine.at(at + key.size());
    // U+00A4, the currency sign, and the semicolon are the two separators accepted. Any other
    // character means the key is part of a longer word or of data.
    if (next != QChar(0x00A4) && next != u';')
        return false;
    FieldSeparator = QString(next);
    return true;
}

// Finding the line also sets FieldSeparator, which FSet_FieldNames, FSet_DateFlags and
// FSplitValues need; with an empty separator they deliver nothing.
bool kClassFileImport::FFind_FieldNameLine(const QString& pFieldName, int pFirst, int& pIndex)
{
    for (int i = std::max(0, pFirst); i < FileLines.size(); ++i) {
        if (FFindSeparator(FileLines.at(i), pFieldName)) {
            pIndex = i;
            return true;
        }
    }
    return false;
}

// Works on FileLines alone, in three passes: locate the headers, locate the field-name line of
// each block, count the data rows. A refusal leaves its text in LastErrorText and shows it to the
// user.
bool kClassFileImport::FCheck_Structure()
{
    const int n = FileLines.size();
    int headerLine[8];
    int start = 0;
    for (int b = 0; b < 8; ++b) {
        headerLine[b] = -1;
        int found = -1;
        // Each search starts behind the last header found, so a header that stands too early
        // counts as missing. A header that is not found leaves start alone, and the next one is
        // sought from the same place.
        if (FFind_LineStartingWith(S(kCheckBlocks[b].Header), start, found)) {
            headerLine[b] = found;
            start = found + 1;
        }
    }
    auto refuse = [this](const QString& pText) {
        LastErrorText = pText;
        kfgShowPlainMessage(pText);
        return false;
    };
    // Blocks 5 and 6, the connectors and their occurrences, may be absent; the other headers and
    // the end marker must be there.
    for (int b : {0, 1, 2, 3, 4, 7}) {
        if (headerLine[b] < 0)
            return refuse(QStringLiteral("File has not the mandatory header ") + S(kCheckBlocks[b].Header));
    }
    int fieldLine[7];
    for (int b = 0; b < 7; ++b) {
        fieldLine[b] = -1;
        // A block is examined only when its own header and the next one are known, since the next
        // one is its end. A skipped block keeps field line -1 and a row count of 0.
        if (headerLine[b] < 0 || headerLine[b + 1] < 0)
            continue;
        for (int i = headerLine[b]; i < headerLine[b + 1] && i < n; ++i) {
            if (FStartsWith(FileLines.at(i), S(kCheckBlocks[b].FieldStart))) {
                fieldLine[b] = i;
                break;
            }
        }
    }
    for (int b = 0; b < 5; ++b) {
        if (fieldLine[b] < 0)
            return refuse(QStringLiteral("Block has no information about fieldnames: ") + S(kCheckBlocks[b].Header));
    }
    int rows[7] = {};
    for (int b = 0; b < 7; ++b) {
        if (fieldLine[b] < 0)
            continue;
        // Only lines that begin like an id of the block count as rows, which leaves out blank
        // closing lines and the continuation of anything else.
        for (int i = fieldLine[b] + 1; i < headerLine[b + 1] && i < n; ++i)
            if (FStartsWith(FileLines.at(i), S(kCheckBlocks[b].RowStart)))
                ++rows[b];
    }
    if (rows[0] < 1)
        return refuse(QStringLiteral("File has no information about the Database"));
    for (int b = 1; b <= 5; ++b)
        FShow(FileLabels[b], kfgFormatThousands(rows[b]));
    return true;
}

// --- field names and values ---

void kClassFileImport::FSet_FieldNames(const QString& pLine)
{
    FieldNames.clear();
    FFieldPositions.clear();
    FFieldPositionsAsked.clear();
    if (FieldSeparator.isEmpty()) {
        FieldCount = 0;
        return;
    }
    // Every name is followed by a separator, so the split ends in a piece that is no name and the
    // loop stops before it: "A;B;" gives three pieces and two names.
    const QStringList pieces = pLine.split(FieldSeparator);
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        QString name = pieces.at(i);
        const QString upper = name.toUpper();
        // Names from other file forms are mapped to the ones used here. The position names depend
        // on MethodBlockKind, so it must be set before this method is called.
        if (upper == QLatin1String("RELEASE") || upper == QLatin1String("RELEASEDATA"))
            name = QStringLiteral("Release");
        else if (upper == QLatin1String("POSITION")
                 && (MethodBlockKind == 1 || MethodBlockKind == 2 || MethodBlockKind == 5 || MethodBlockKind == 6))
            name = QStringLiteral("ListPosition");
        else if (upper == QLatin1String("DIMENSIONPOSITION") && MethodBlockKind == 3)
            name = QStringLiteral("ListPosition");
        FieldNames.append(name);
        if (FieldNames.size() == FILE_IMPORT_FIELDS_QUANT_MAX) {
            kfgLogInfo(QStringLiteral("Quantity of fields in the file is greather than \r\n the limit of "
                                      "FILE_IMPORT_FIELDS_QUANT_MAX"));
            break;
        }
    }
    FieldCount = FieldNames.size();
    // Filled from the last name to the first, so that of two equal names the first one stays in
    // the map. With names A, B, A the key A is inserted as 2 and then overwritten with 0.
    for (int i = FieldCount - 1; i >= 0; --i)
        FFieldPositions.insert(FieldNames.at(i).toUpper(), i);
}

void kClassFileImport::FSet_DateFlags(const QString& pLine)
{
    // The flags run parallel to FieldNames: same pieces, same order, same limit. Both methods must
    // be given the same line, or FSplitValues would convert the wrong columns.
    FieldIsDate.clear();
    if (FieldSeparator.isEmpty())
        return;
    const QStringList pieces = pLine.split(FieldSeparator);
    for (qsizetype i = 0; i + 1 < pieces.size() && i < FILE_IMPORT_FIELDS_QUANT_MAX; ++i) {
        const QString upper = pieces.at(i).toUpper();
        // The column name alone decides: any name ending in DATE, in whatever case, is treated as
        // a date.
        FieldIsDate.append(upper.size() >= 4 && upper.endsWith(QLatin1String("DATE")));
    }
}

void kClassFileImport::FSplitValues(const QString& pLine)
{
    // A short row never keeps values of the row before it.
    FieldValues.clear();
    if (FieldSeparator.isEmpty())
        return;
    // Only a comma directly before a digit is a decimal comma: an unquoted 3,5 becomes 3.5.
    static const QRegularExpression commaBeforeDigit(QStringLiteral(",(?=[0-9])"));
    static const QRegularExpression sqlDate(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}( [0-9]{2}:[0-9]{2}:[0-9]{2})?$"));
    qsizetype from = 0;
    // One more than the limit is kept, so a row with too many values is seen as such.
    while (FieldValues.size() <= FILE_IMPORT_FIELDS_QUANT_MAX) {
        const qsizetype at = pLine.indexOf(FieldSeparator, from);
        if (at < 0)
            break;
        QString value = pLine.mid(from, at - from);
        from = at + FieldSeparator.size();
        // The length test keeps a lone apostrophe from counting as both the opening and the
        // closing one.
        const bool quoted = value.size() >= 2 && value.startsWith(u'\'') && value.endsWith(u'\'');
        // Older files wrote numbers with the machine's decimal comma; texts keep their commas.
        if (!quoted && value.contains(u','))
            value.replace(commaBeforeDigit, QStringLiteral("."));
        const int position = FieldValues.size();
        if (quoted && position < FieldIsDate.size() && FieldIsDate.at(position)) {
            const QString inner = value.mid(1, value.size() - 2);
            // Empty dates and dates already in SQL form pass unchanged. The others are rewritten
            // when they can be parsed; one that cannot be parsed keeps its text from the file.
            if (!inner.isEmpty() && !kBackupBlocks::FIsPlainSqlDate(inner) && !sqlDate.match(inner).hasMatch()) {
                QDateTime date;
                if (kfgParseDateTime(inner, date))
                    value = kfgDateTimeToSQL(date);
            }
        }
        FieldValues.append(value);
    }
}

int kClassFileImport::FFieldPosition(const QString& pName) const
{
    // Answers are remembered under the exact spelling asked for, which spares the upper-casing on
    // later rows. A miss is remembered too, as -1, so FSet_FieldNames has to clear this cache
    // whenever the names change.
    const auto asked = FFieldPositionsAsked.constFind(pName);
    if (asked != FFieldPositionsAsked.constEnd())
        return asked.value();
    const int position = FFieldPositions.value(pName.toUpper(), -1);
    FFieldPositionsAsked.insert(pName, position);
    return position;
}

// Returns -1 and logs a warning for an unknown field; FFieldPosition gives the same answer without
// the log entry.
int kClassFileImport::FFindFieldIndex(const QString& pName) const
{
    const int position = FFieldPosition(pName);
    if (position >= 0)
        return position;
    kfgLogWarning(QStringLiteral("Field Index Not Found"));
    return -1;
}

// An unknown field yields 0, which is also the index of the first column. A caller that has to
// tell the two apart needs FFindFieldIndex.
int kClassFileImport::FGetFieldIndex(const QString& pName) const
{
    const int index = FFindFieldIndex(pName);
    return index < 0 ? 0 : index;
}

QString kClassFileImport::FQuote(const QString& pText)
{
    QString text = pText;
    // Apostrophes are doubled before the outer ones are added: O'Neil becomes 'O''Neil'. Doing it
    // afterwards would double the enclosing pair as well.
    text.replace(u'\'', QStringLiteral("''"));
    return u'\'' + text + u'\'';
}

QString kClassFileImport::FValueOrNull(const QString& pValue)
{
    // Expects a value as FSplitValues leaves it, with its apostrophes. U+FFFD marks bytes that
    // could not be decoded; a single one turns the whole value into NULL, so no half-readable text
    // is stored.
    if (pValue.isEmpty() || pValue == QLatin1String("''") || pValue.contains(QChar(0xFFFD)))
        return QStringLiteral("NULL");
    return pValue;
}

bool kClassFileImport::FIsValidId(const QString& pId)
{
    // The form every id of the program has, told without the pattern; anything else is left to it.
    const auto hex = [](char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'); };
    // The braces and the 36 characters between them make 38; a 39th can only be a letter in front,
    // which moves every position by one.
    const qsizetype letter = pId.size() == 39 ? 1 : 0;
    if ((pId.size() == 38 || pId.size() == 39)
        && (letter == 0 || (pId[0].unicode() < 128 && QChar::isLetter(pId[0].unicode()))) && pId[letter] == u'{'
        && pId[letter + 37] == u'}') {
        bool plain = true;
        for (qsizetype i = 1; i < 37 && plain; ++i) {
            const char16_t c = pId[letter + i].unicode();
            // Counted from the opening brace at 0, the groups of 8, 4, 4, 4 and 12 digits put the
            // hyphens at 9, 14, 19 and 24.
            plain = (i == 9 || i == 14 || i == 19 || i == 24) ? c == u'-' : hex(c);
        }
        if (plain)
            return true;
    }
    static const QRegularExpression form(QStringLiteral(
        "^[A-Za-z]?\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}$"));
    return form.match(pId).hasMatch();
}

// --- opening ---

bool kClassFileImport::FRead_DatabaseHeader()
{
    // These placeholders stay in place when the method fails, so the two fields never show the
    // project of a file opened earlier.
    FileDatabaseID = QStringLiteral(" ID Not Found ");
    FileDatabaseName = QStringLiteral(" Name Not Found ");
    if (!FileOpen || !FCheck_Structure())
        return false;
    int header = -1;
    if (!FFind_LineStartingWith(QStringLiteral("<<HEADER_DATABASE>>"), 0, header))
        return false;
    int fieldLine = -1;
    if (!FFind_FieldNameLine(QStringLiteral("DATABASEID"), header + 1, fieldLine)) {
        kfgLogWarning(QStringLiteral("Field separator not found 1"));
        LastErrorText = QStringLiteral("Field separator not found 1");
        return false;
    }
    // Kind 0 keeps FSet_FieldNames from renaming position columns. The order matters from here on:
    // the separator is already known from the search above, then come the names, the date flags,
    // and last the values that use both.
    MethodBlockKind = 0;
    FSet_FieldNames(FileLines.at(fieldLine));
    FSet_DateFlags(FileLines.at(fieldLine));
    // The project row is expected directly below the field names. If the file ends there, an empty
    // line is split and no values result.
    FSplitValues(fieldLine + 1 < FileLines.size() ? FileLines.at(fieldLine + 1) : QString());
    auto unquote = [](const QString& pValue) { return pValue.size() < 2 ? QString() : pValue.mid(1, pValue.size() - 2); };
    // Id and name are taken as the first and second column, not looked up by name. A missing value
    // or one shorter than two characters becomes an empty text.
    FileDatabaseID = unquote(FieldValues.value(0));
    FileDatabaseName = kfgDecodeLineBreaks(unquote(FieldValues.value(1)));
    return true;
}

bool kClassFileImport::FCount_Rows()
{
    // Lines read ahead belong to the old position and would be counted twice after the rewind.
    FAhead.clear();
    if (!FileOpen || !Reader.cRewind())
        return false;
    int counter = 0;
    bool inBlocks = false;
    // The count is painted a few times a second and with its block's last value: painted at
    // every row it cost more than reading the row.
    constexpr int kCountShownMs = 100;
    QDeadlineTimer shown(kCountShownMs);
    bool unshown = false;
    const auto showCount = [&](int pValue) {
        if (ShowCounts)
            FShow(FileCurrentLabel, kfgFormatThousands(pValue));
        QCoreApplication::processEvents();
        unshown = false;
        shown.setRemainingTime(kCountShownMs);
    };
    QString line;
    while (FRead_Line(line)) {
        // Very short lines, such as the blank line that closes a block, are neither markers nor
        // rows.
        if (line.size() < 6)
            continue;
        // Only a line before the first block is the version line; a data row that holds the
        // same text is data.
        if (!inBlocks && FStartsWith(line, kVersionPrefix)) {
            FGet_FileVersion(line, FileVersion);
            VersionOK = FIsVersionCompatible(FileVersion);
            // VersionOK is what tells cFile_Open that the version was the reason for false, and
            // not a failed rewind.
            if (!VersionOK)
                return false;
        }
        int marker = -1;
        for (int m = 0; m < 9; ++m) {
            if (FStartsWith(line, S(kMarkers[m]))) {
                marker = m;
                break;
            }
        }
        if (marker == 0) {
            inBlocks = true;
            FileCurrentLabel = FileCountLabels[0];
            counter = 0;
            continue;
        }
        // A marker closes the block before it: its count goes to FileRows[marker - 1]. The
        // field-name line was counted as well, hence the minus one: one name line and three rows
        // make 4, stored as 3.
        if (marker > 0) {
            if (unshown)
                showCount(counter - 1);
            FileRows[marker - 1] = counter - 1;
            if (marker == 8)
                return true;
            FileCurrentLabel = FileCountLabels[marker - 1];
            // The block opened by marker 1 starts one lower, so two of its lines stay out of the
            // count instead of one.
            counter = marker == 1 ? -1 : 0;
            continue;
        }
        // The count is shown before it is raised, so the field-name line shows 0 and the first row
        // 1, in step with the counter - 1 painted at the end of a block.
        if (shown.hasExpired())
            showCount(counter);
        else
            unshown = true;
        ++counter;
    }
    if (unshown)
        showCount(counter - 1);
    return true;
}

// Reads the file in two ways: whole into FileLines for the structure check and the project header,
// then line by line through Reader for the counts. On success Reader stays open but has been read
// forward, so reading from the start needs a rewind. On failure it is closed and FileOpen is
// false.
bool kClassFileImport::cFile_Open(const QString& pFileName)
{
    VersionOK = true;
    Reader.cClose();
    FileOpen = false;
    LastErrorText.clear();
    FileVersion.clear();
    FieldSeparator.clear();
    MethodBlockKind = 0;
    try {
        FileOpen = Reader.cOpen(pFileName);
        if (!FileOpen) {
            LastErrorText = Reader.LastError;
            return false;
        }
        QString error;
        DecodeErrorLines = 0;
        FileOpen = kClassFileUtils::FFileRead_List(pFileName, &FileLines, error, &DecodeErrorLines);
        if (!FileOpen) {
            LastErrorText = error;
            Reader.cClose();
            return false;
        }
        if (!FRead_DatabaseHeader()) {
            Reader.cClose();
            FileOpen = false;
            return false;
        }
        // Cleared before counting, because FCount_Rows writes an entry only when it meets the
        // marker that ends the block.
        FileRows.fill(0);
        if (FCount_Rows()) {
            if (DecodeErrorLines > 0)
                kfgMessageWarning(QStringLiteral("%1 line(s) of the backup file hold bytes that could not be decoded; "
                                                 "their values are restored as empty.")
                                      .arg(DecodeErrorLines));
            return true;
        }
        int major = 0, minor = 0;
        const QString trimmed = FileVersion.trimmed();
        // Four characters that do not split, such as "2.x5", are reported as unreadable. Any other
        // refused version gets the request to update the system.
        if (!VersionOK && trimmed.size() == 4 && !FSplitVersion(trimmed, major, minor)) {
            // A version that is not a number is damage, not a newer program.
            LastErrorText = QStringLiteral("The version of this backup file cannot be read: \"%1\"").arg(FileVersion);
            kfgShowPlainMessage(LastErrorText);
        } else if (!VersionOK) {
            LastErrorText = MsgNotCompatible + QStringLiteral("\r\n\r\n") + MsgUpdateSystem + QStringLiteral("\r\n\r\n")
                            + MsgAtLeastVersion + u' ' + FileVersion + QStringLiteral("\r\n\r\n") + MsgToRestore;
            kfgShowPlainMessage(LastErrorText);
        }
        FileRows.fill(0);
        Reader.cClose();
        FileOpen = false;
        return false;
    } catch (const std::exception& error) {
        // An exception goes no further than this method: it is logged, and control falls through
        // to the clean-up below, which returns false.
        kfgLogError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on kClassFileImport::cFile_Open"));
    }
    Reader.cClose();
    FileOpen = false;
    return false;
}

bool kClassFileImport::cResetState()
{
    // Resets the counts, the lines read ahead and the reader. FileLines, the field names and
    // LastErrorText keep their contents until the next cFile_Open.
    FileRows.fill(0);
    FAhead.clear();
    Reader.cClose();
    FileOpen = false;
    return true;
}
