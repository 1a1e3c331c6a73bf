/*
 * Reads a project workbook into in-memory tables of groups, models and objects that a later import
 * can use. cReadWorkbook drives it: it clears the state, opens the workbook, reads the project
 * sheet and, if that is accepted, the models sheet, then closes the workbook on success and
 * failure alike. Both sheet readers select their sheet by its Spanish or English name and check
 * the titles before they walk the rows through FCellText. A refused sheet can leave rows in the
 * tables, so ReadyToImport tells whether they may be used.
 */
#include "aimodel/kClassVimoImporter.h"

#include "util/kfgMessages.h"

#include <QFileInfo>
#include <QLabel>

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// Rows of the two sheets: titles in row 2, data from row 3 up to the last row read.
constexpr int kTitleRow = 2;
constexpr int kFirstDataRow = 3;
constexpr int kLastProjectRow = 499;
constexpr int kLastModelsRow = 2499;
// A pass ends at the 16th consecutive row that carries nothing it reads.
constexpr int kMissLimit = 14;
// The progress text is repainted every so many rows, so that a long read does not spend its
// time painting.
constexpr int kProgressRepaintEvery = 25;

// Column numbers as FCellText takes them. FCheckTitles pairs title i of its lists with column i +
// 2, so moving a column here means moving its title as well.
enum eProjectColumn
{
    colProjectName = 2,
    colGroupName = 3,
    colModelName = 4,
    colModelType = 5,
};

// colLevel1 to colLevel5 must stay consecutive: FReadModelsSheet loops over them and takes the
// level from the distance to colLevel1, so column 5 is level 3.
enum eModelsColumn
{
    colLevelOneModel = 2,
    colLevel1 = 3,
    colLevel5 = 7,
    colObjectType = 8,
    colDescription = 9,
    colIdentifier = 10,
    colSublevel = 11,
};

// Besides everything up to U+0020 this covers the control range U+007F to U+009F. A no-break space
// (U+00A0) is a separator, not a control character, and is kept.
bool isTrimmed(QChar pChar)
{
    return pChar.unicode() <= 0x20 || pChar.category() == QChar::Other_Control;
}

// Blanks and control characters off both ends.
QString trimCell(const QString& pText)
{
    qsizetype first = 0;
    qsizetype end = pText.size();
    while (first < end && isTrimmed(pText.at(first)))
        ++first;
    while (end > first && isTrimmed(pText.at(end - 1)))
        --end;
    // A text of blanks only brings first up to end and gives an empty string, which the callers
    // treat as an empty cell. For "  A " the bounds are 2 and 3, so one character is copied.
    return first == 0 && end == pText.size() ? pText : pText.mid(first, end - first);
}

// Characters, not UTF-16 units: a name of three Chinese characters or of three emoji is a name.
qsizetype characterCount(const QString& pText)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < pText.size(); ++i) {
        // A surrogate pair advances the index twice but counts once; a lone surrogate counts as
        // one character.
        if (pText.at(i).isHighSurrogate() && i + 1 < pText.size() && pText.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

}  // namespace

bool kClassVimoImporter::cReadWorkbook(const QString& pFileName)
{
    bool modelsAccepted = false;
    try {
        // Cleared before anything can fail, so that an earlier successful read cannot leave the
        // flag set for this one.
        ReadyToImport = false;
        ProjectRow = kExcelProjectRow();
        GroupTable.clear();
        ModelTable.clear();
        ObjectTable.clear();
        ModelTable.reserve(kModelCapacity);
        ObjectTable.reserve(kObjectCapacity);
        // Each count runs beside its table and has to be cleared with it: FGroupIndex loops up to
        // GroupCount and indexes GroupTable, so a leftover count would reach past the end.
        ProjectCount = 0;
        GroupCount = 0;
        ModelCount = 0;
        ObjectCount = 0;
        ImportedGroups = 0;
        ImportedModels = 0;
        ImportedObjects = 0;
        ImportedOccurrences = 0;
        ImportedSublevels = 0;
        ImportedConnectors = 0;
        FClearSourceDisplay();
        FClearImportDisplay();

        if (FOpenWorkbook(pFileName)) {
            // A failure while a sheet is read rejects that sheet.
            bool projectAccepted = false;
            try {
                projectAccepted = FReadProjectSheet();
            } catch (...) {
            }
            // The result is shown for a refused sheet too; the models sheet is not opened for
            // reading unless the project sheet was accepted.
            FShowProjectSheetResult(projectAccepted);
            if (projectAccepted) {
                try {
                    modelsAccepted = FReadModelsSheet();
                } catch (...) {
                    modelsAccepted = false;
                }
                FShowModelsSheetResult(modelsAccepted);
            }
        }
        FCloseWorkbook();
    } catch (...) {
        FCloseWorkbook();
        ReadyToImport = false;
        return false;
    }
    // Both sheets must have been accepted, with a project and at least one group. Models and
    // objects may be absent: a project with empty groups still counts as ready.
    ReadyToImport = modelsAccepted && ProjectCount >= 1 && GroupCount >= 1;
    return ReadyToImport;
}

void kClassVimoImporter::FCloseWorkbook()
{
    if (!ExcelStarted)
        return;
    // The flag drops before the calls, so if one of them throws, the second FCloseWorkbook in the
    // handler of cReadWorkbook returns at once instead of repeating them.
    ExcelStarted = false;
    Excel.cWorkbook_Close();
    Excel.cExcel_Quit();
}

bool kClassVimoImporter::FOpenWorkbook(const QString& pFileName)
{
    ExcelStarted = false;
    const QString refused = ImporterTexts[22] + QStringLiteral(":") + kLineBreak + pFileName;
    try {
        if (!QFileInfo(pFileName).isFile()) {
            kfgMessageError(ImporterTexts[21] + QStringLiteral(":") + kLineBreak + pFileName);
            return false;
        }
        ExcelStarted = Excel.cExcel_Start(false);
        // A missing file and an application that does not start have their own messages and return
        // here; a workbook that does not open, or an exception, falls through to the refusal
        // below.
        if (!ExcelStarted) {
            kfgMessageError(ImporterTexts[20]);
            return false;
        }
        // A file the workbook object cannot read (a 97-2003 .xls, no package, damaged, over the
        // bounds) gets this importer's one message, not the object's "File not found" box.
        if (Excel.cWorkbook_Open(pFileName, false))
            return true;
    } catch (...) {
    }
    kfgMessageError(refused);
    // No workbook is open at this point, so only the application is ended. With ExcelStarted false
    // afterwards, the FCloseWorkbook call in cReadWorkbook does nothing.
    if (ExcelStarted)
        Excel.cExcel_Quit();
    ExcelStarted = false;
    return false;
}

// Sheets are numbered from 1. pIndex is -1 whenever the result is false, and a sheet whose name
// cannot be read ends the search rather than being skipped.
bool kClassVimoImporter::FFindSheet(const QString& pName, int& pIndex)
{
    pIndex = -1;
    const int count = Excel.cWorksheet_Count();
    for (int index = 1; index <= count; ++index) {
        QString name;
        if (!Excel.cWorksheet_GetName(index, name))
            return false;
        if (FSameText(name, pName)) {
            pIndex = index;
            return true;
        }
    }
    return false;
}

QString kClassVimoImporter::FCellText(int pColumn, int pRow)
{
    QString address;
    QString text;
    // text starts out empty, so a cell for which the call writes nothing reads as blank.
    Excel.cCell_Address(pColumn, pRow, address);
    Excel.cCell_GetText(address, text);
    return trimCell(text);
}

// Names need at least three characters; a shorter text such as "AB" is handled like an empty cell.
// pName is written only on success.
bool kClassVimoImporter::FCellName(int pColumn, int pRow, QString& pName)
{
    const QString text = FCellText(pColumn, pRow);
    if (characterCount(text) < 3)
        return false;
    pName = text;
    return true;
}

// pCode is 0 unless a valid code was read, so callers may ignore the result and take 0 as "no
// code". pDefault is the answer for text under three characters only; three or more characters
// that do not begin with a number from 001 to 255 give false whatever pDefault says.
bool kClassVimoImporter::FTypeCode(const QString& pText, int& pCode, bool pDefault)
{
    pCode = 0;
    if (characterCount(pText) < 3)
        return pDefault;
    // Three digits: "011" is 11, while "+12", " 12" or "1e2" are no code.
    int number = 0;
    // Only the first three characters count: "011 text" gives 0, 1, 11 and so code 11, while "300"
    // passes the loop and fails the range check. Indexing is in bounds because a text has at least
    // as many UTF-16 units as characters.
    for (int i = 0; i < 3; ++i) {
        const QChar c = pText.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        number = number * 10 + (c.unicode() - u'0');
    }
    if (number < 1 || number > 255)
        return false;
    pCode = number;
    return true;
}

// The comparison is exact and case-sensitive: "Sales" and "SALES" are two groups.
int kClassVimoImporter::FGroupIndex(const QString& pName) const
{
    for (int i = 0; i < GroupCount; ++i)
        if (GroupTable[static_cast<size_t>(i)].Name == pName)
            return i;
    return -1;
}

// False means either that the name is already there or that the table is full. FReadProjectSheet
// tells the two apart by asking FGroupIndex again.
bool kClassVimoImporter::FAddGroup(const QString& pProjectName, const QString& pGroupName)
{
    if (FGroupIndex(pGroupName) >= 0 || GroupCount >= kGroupCapacity)
        return false;
    kExcelGroupRow row;
    row.Name = pGroupName;
    row.ProjectName = pProjectName;
    GroupTable.push_back(row);
    ++GroupCount;
    return true;
}

bool kClassVimoImporter::FAddModel(const QString& pGroupName, const QString& pModelName, const QString& pModelType)
{
    if (pGroupName.isEmpty() || pModelName.isEmpty() || ModelCount >= kModelCapacity)
        return false;
    int code = 0;
    // A model without a valid type code is not stored, whereas an object without one is kept with
    // type 0 in FReadModelsSheet.
    if (!FTypeCode(pModelType, code, false))
        return false;
    kExcelModelRow row;
    row.Name = pModelName;
    row.GroupName = pGroupName;
    row.ModelType = code;
    // Every model from the project sheet is a level-one model, hence the parent id "0".
    row.ModelLevel = 1;
    row.ModelIDParent = QStringLiteral("0");
    ModelTable.push_back(row);
    ++ModelCount;
    return true;
}

void kClassVimoImporter::FShowProgress(const QString& pText, int pCount)
{
    // The cast gives null when there is no panel or it is not a label; progress is then dropped
    // and the reading goes on.
    auto* panel = qobject_cast<QLabel*>(MessagePanel);
    if (!panel)
        return;
    panel->setText(QStringLiteral("   ") + pText + QStringLiteral(" ") + QString::number(pCount));
    // Repaints at counts 1, 26, 51 and so on, so the first row shows immediately.
    if (pCount % kProgressRepaintEvery == 1)
        panel->repaint();
}

bool kClassVimoImporter::FSelectSheet(const QString& pNameEs, const QString& pNameEn, QString& pNameRead)
{
    int index = -1;
    // The Spanish name is tried first. pNameRead then receives the name as the workbook spells it,
    // which the row error messages quote.
    if (!FFindSheet(pNameEs, index) && !FFindSheet(pNameEn, index)) {
        kfgMessageError(ImporterMessages[0] + kLineBreak + pNameEn);
        return false;
    }
    Excel.cWorksheet_GetName(index, pNameRead);
    return Excel.cWorksheet_Select(index);
}

// The two lists must run in parallel, since the index taken from the Spanish list is used on the
// English one. Each title may be in either language, independently of the others. An entry shorter
// than two characters leaves its column unchecked.
bool kClassVimoImporter::FCheckTitles(const QStringList& pTitlesEs, const QStringList& pTitlesEn, int pMessage)
{
    for (int i = 0; i < pTitlesEs.size(); ++i) {
        if (pTitlesEs[i].size() < 2)
            continue;
        const QString title = FCellText(i + 2, kTitleRow);
        if (FSameText(title, pTitlesEs[i]) || FSameText(title, pTitlesEn[i]))
            continue;
        kfgMessageError(ImporterMessages[pMessage] + kLineBreak + pTitlesEn[i]);
        return false;
    }
    return true;
}

bool kClassVimoImporter::FReadProjectSheet()
{
    QString sheetName;
    if (!FSelectSheet(SheetProjectEs, SheetProjectEn, sheetName))
        return false;
    if (!FCheckTitles(ProjectColumnsEs, ProjectColumnsEn, 1))
        return false;

    // The project name is taken from the first data row alone; names further down that column are
    // not read.
    const QString projectName = FCellText(colProjectName, kFirstDataRow);
    if (projectName.isEmpty()) {
        kfgMessageError(ImporterMessages[3]);
        return false;
    }
    ProjectRow.Name = projectName;
    ProjectCount = 1;

    // The first pass collects groups only, so a workbook with too many of them is refused before
    // any model has been stored.
    int misses = 0;
    for (int row = kFirstDataRow; row <= kLastProjectRow; ++row) {
        const QString group = FCellText(colGroupName, row);
        if (!group.isEmpty() && group != QLatin1String("0")) {
            misses = 0;
            // A repeated group name also makes FAddGroup return false, but FGroupIndex then finds
            // it and the row passes. Only a name that is still absent, because the table is full,
            // ends the read.
            if (!FAddGroup(projectName, group) && FGroupIndex(group) < 0) {
                // The table holds a fixed number of groups; a workbook naming more is refused
                // whole rather than imported without some of its groups.
                kfgMessageError(ImporterTexts[12] + QStringLiteral("Hoja ") + sheetName + kLineBreak
                                + QStringLiteral("Se admiten como máximo %1 grupos.").arg(kGroupCapacity) + kLineBreak
                                + QStringLiteral("Favor verificar datos de la línea %1.").arg(row));
                return false;
            }
            continue;
        }
        if (misses > kMissLimit)
            break;
        ++misses;
    }
    if (GroupCount == 0) {
        kfgMessageError(ImporterMessages[4]);
        return false;
    }

    misses = 0;
    // The second pass carries the group downwards: with a group in row 3 and models in rows 4 and
    // 5, both models belong to it. A row with a group is a heading, and its model column is not
    // looked at.
    QString currentGroup = QStringLiteral("0");
    for (int row = kFirstDataRow; row <= kLastProjectRow; ++row) {
        const QString group = FCellText(colGroupName, row);
        if (!group.isEmpty()) {
            currentGroup = group;
            continue;
        }
        const QString model = FCellText(colModelName, row);
        if (!model.isEmpty()) {
            misses = 0;
            // The result is ignored on purpose of the flow: a model that is refused is left out
            // without rejecting the sheet, and its row still counts as used.
            FAddModel(currentGroup, model, FCellText(colModelType, row));
            FShowProgress(ImporterTexts[6], ModelCount);
            continue;
        }
        if (misses > kMissLimit)
            break;
        ++misses;
    }
    return true;
}

bool kClassVimoImporter::FReadModelsSheet()
{
    QString sheetName;
    if (!FSelectSheet(SheetModelsEs, SheetModelsEn, sheetName))
        return false;
    if (!FCheckTitles(ModelsColumnsEs, ModelsColumnsEn, 2))
        return false;

    ObjectTable.clear();
    ObjectCount = 0;
    int misses = 0;
    int precedingLevel = -1;
    QString currentModel;
    for (int row = kFirstDataRow; row <= kLastModelsRow; ++row) {
        QString name;
        // A name in this column opens a model, and the object rows below carry it as ModelName
        // until the next such row.
        if (FCellName(colLevelOneModel, row, name)) {
            currentModel = name;
            continue;
        }
        int level = -1;
        // The leftmost level column holding a name decides both the level and the name; columns to
        // its right are ignored for that row.
        for (int column = colLevel1; column <= colLevel5; ++column) {
            if (FCellName(column, row, name)) {
                level = column - colLevel1 + 1;
                break;
            }
        }
        if (level == -1) {
            if (misses > kMissLimit)
                break;
            ++misses;
            continue;
        }
        // The first object must be at level 1. After that a row may go one level deeper, stay, or
        // climb back by any number: after level 2, levels 1, 2 and 3 are accepted and level 4
        // rejects the sheet.
        const bool inSequence = precedingLevel == -1 ? level == 1 : level <= precedingLevel + 1;
        if (!inSequence) {
            kfgMessageError(ImporterMessages[5] + QStringLiteral("Hoja ") + sheetName + kLineBreak
                            + QStringLiteral("Secuencia de niveles inconsistente.") + kLineBreak
                            + QStringLiteral("Favor verificar datos de la línea ") + QString::number(row)
                            + QStringLiteral("."));
            return false;
        }
        // A full object table ends the reading but not the acceptance: the objects stored so far
        // go through the type mapping below.
        if (ObjectCount >= kObjectCapacity)
            break;
        kExcelObjectRow object;
        object.ModelName = currentModel;
        object.Name = name;
        object.Level = level;
        // An unreadable type code leaves 0 in the row and does not reject it; the same holds for
        // the sublevel type.
        FTypeCode(FCellText(colObjectType, row), object.ObjectType, false);
        object.Description = FCellText(colDescription, row);
        object.Identifier = FCellText(colIdentifier, row);
        FTypeCode(FCellText(colSublevel, row), object.SublevelModelType, true);
        ObjectTable.push_back(object);
        ++ObjectCount;
        precedingLevel = level;
        misses = 0;
        FShowProgress(ImporterTexts[7], ObjectCount);
    }

    // Runs after all rows are in, splitting the code from the sheet into an object type and an
    // occurrence type. A row read with 145 ends as type 20 with occurrence type 146; a code not
    // listed, such as 30, is used for both.
    for (kExcelObjectRow& object : ObjectTable) {
        switch (object.ObjectType) {
        case 5:
            object.ObjectType = 10;
            object.ObjectOccType = 5;
            break;
        case 145:
        case 146:
            object.ObjectType = 20;
            object.ObjectOccType = 146;
            break;
        case 147:
        case 148:
            object.ObjectType = 20;
            object.ObjectOccType = 148;
            break;
        default:
            object.ObjectOccType = object.ObjectType;
            break;
        }
    }
    return true;
}
