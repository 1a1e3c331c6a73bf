/*
 * Checks the import of spreadsheet text from the clipboard, from single numbers up to the rows
 * written to the repository. The first tests call the plain functions that clean numbers and split
 * lines into cells. The others run the import dialog over a seeded repository: a title line is
 * resolved to table fields, cell values are brought into range or replaced by defaults, and the
 * result fills a grid from which the row writers build their updates. Column titles depend on the
 * object type chosen in the dialog, so the fixture sets its labels first, and a read must succeed
 * before a row can be written.
 */
#include "editor/FormEditObject.h"
#include "excelimport/FormImportExcel.h"
#include "platform/AdoQuery.h"
#include "repository/kfgObjectTypes.h"
#include "support/ProjectWorld.h"
#include "support/QtPrintTo.h"
#include "support/RecordedMessages.h"
#include "util/kfgColours.h"
#include "util/kfgFonts.h"
#include "util/kfgNumberText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vimotest;

namespace {

// Raw cell text and the text it must become, used for both whole numbers and decimals.
struct TextCase
{
    const char* In;
    const char* Out;
};

// Whole numbers are cut and not rounded, so "12.99" gives "12". Characters that are neither digits
// nor a leading minus simply drop out, which is why "1e3" becomes "13" and "--3" becomes "-3".
TEST(ExcelNumberText, WholeNumbersKeepDigitsAndALeadingMinusOnly)
{
    // A default-constructed QLocale copies the current default. That default is process-wide, so
    // it is put back at the end to keep later tests from reading numbers by another locale.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const TextCase cases[] = {
        {"42", "42"},        {" 1,234 ", "1234"}, {"12.99", "12"},  {"-7", "-7"},  {"7-", "7"},
        {"--3", "-3"},       {"007", "7"},        {"100", "100"},   {"abc", "0"},  {"", "0"},
        {".5", "0"},         {"1e3", "13"},       {"-0", "-0"},     {"x\\", "0"},
        // No digit left is no number, a lone minus included.
        {"-", "0"},          {"-.5", "0"},        {" - ", "0"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(kfgNormalizeIntegerText(QString::fromUtf8(c.In)), QString::fromUtf8(c.Out)) << c.In;
    QLocale::setDefault(saved);
}

// Decimals are cut after two digits, "1,234.567" giving "1234.56". A second point is dropped and
// its digits join the first fraction, so "1.2.3" gives "1.23". Fractions are not padded: "12" and
// "10.0" stay as they are, and "0.00" appears where the text held no digit.
TEST(ExcelNumberText, DecimalsKeepOnePointAndTwoDigitsBehindIt)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const TextCase cases[] = {
        {"12.5", "12.5"},    {"12", "12"},         {"3.14159", "3.14"}, {"1,234.567", "1234.56"},
        {"0.5", ".5"},       {"-2.50", "-2.50"},   {"1.2.3", "1.23"},   {"", "0.00"},
        {"n/a", "0.00"},     {"10.0", "10.0"},
        // An accounting zero ("-") and lone separators keep no digit: no number.
        {"-", "0.00"},       {".", "0.00"},        {"-.", "0.00"},      {" - ", "0.00"},
        {"-.5", "-.5"},      {"-0", "-0"},         {"12.", "12."},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(kfgNormalizeDecimalText(QString::fromUtf8(c.In)), QString::fromUtf8(c.Out)) << c.In;
    // A comma locale: the comma is the decimal point and the full stop groups digits.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The separators are read by the locale, but the result uses a full stop whatever the locale:
    // "1.234,5" becomes "1234.5", and "1234" as a whole number.
    EXPECT_EQ(kfgNormalizeDecimalText(QStringLiteral("1.234,5")), QStringLiteral("1234.5"));
    EXPECT_EQ(kfgNormalizeIntegerText(QStringLiteral("1.234,5")), QStringLiteral("1234"));
    QLocale::setDefault(saved);
}

// Turns the split lines into plain lists that can be compared. A blank line becomes "<blank>",
// which keeps it apart from a line holding one empty cell.
QList<QStringList> cellsOf(const QString& pText)
{
    QList<QStringList> rows;
    for (const kExcelClipLine& line : kfgExcelClipLines(pText))
        rows << (line.Blank ? QStringList{QStringLiteral("<blank>")} : line.Cells);
    return rows;
}

// A break inside a quoted cell does not end the row, and a final break adds no further row. A line
// of tabs alone counts as blank, whereas tabs before a filled cell are columns.
TEST(ExcelClipLines, RowsEndAtCrLfOrLfOutsideQuotedCells)
{
    struct Case
    {
        QString Text;
        QList<QStringList> Rows;
    };
    const Case cases[] = {
        // Excel: CR LF.
        {QStringLiteral("Name\tDescription\r\nA\tfirst\r\n"), {{"Name", "Description"}, {"A", "first"}}},
        // LibreOffice: bare LF, no final break.
        {QStringLiteral("Name\tDescription\nA\tfirst"), {{"Name", "Description"}, {"A", "first"}}},
        // A quoted cell keeps its tab and its line break (made CR LF).
        {QStringLiteral("\"a\tb\nc\"\tx\n"), {{"a\tb\r\nc", "x"}}},
        {QStringLiteral("\"a\r\nb\"\tx\r\n"), {{"a\r\nb", "x"}}},
        // Doubled quotes inside a quoted cell, and quotes and apostrophes are removed anyway.
        {QStringLiteral("\"say \"\"hi\"\"\"\tO'Neil\n"), {{"say hi", "ONeil"}}},
        // Leading empty cells keep their columns.
        {QStringLiteral("\t\tC\n"), {{"", "", "C"}}},
        // Each cell is trimmed by itself.
        {QStringLiteral("  a  \t b \n"), {{"a", "b"}}},
        // A lone quote that never closes is plain text (and removed).
        {QStringLiteral("\"\tx\n"), {{"", "x"}}},
        // Blank lines.
        {QStringLiteral("a\n\t\t\nb\n"), {{"a"}, {"<blank>"}, {"b"}}},
        {QString(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cellsOf(c.Text), c.Rows) << c.Text.toStdString();
}

// The import dialog over a seeded repository, with the property dialog whose texts head the
// columns and a chosen object type with labels on some free slots.
class ExcelImportDialog : public ::testing::Test
{
protected:
    // Builds the dialog by hand instead of through FormShowFor, so each test knows exactly which
    // two types and which labels are on offer. A failed ASSERT here keeps the test body from
    // running.
    void SetUp() override
    {
        ASSERT_TRUE(World.problem().isEmpty()) << World.problem().toStdString();
        // Message texts go to two recorders, Plain for the plain handler and Messages for the
        // system windows, so a test can tell which kind was shown.
        kfgSetPlainMessageHandler([this](const QString& pText) { Plain << pText; });
        kfgRegisterSystemWindows(&Messages, nullptr);
        // The lowest and highest type numbers serve as the chosen and the other type. They must
        // differ, or the labels set below would land on the same row.
        Type = World.text(QStringLiteral("SELECT MIN(ObjectType) FROM dbObjectType")).toInt();
        OtherType = World.text(QStringLiteral("SELECT MAX(ObjectType) FROM dbObjectType")).toInt();
        ASSERT_NE(Type, OtherType);
        QStringList clear;
        // Goes through slots 1 to 10 and 21 to 40; 11 to 20 are left out.
        for (int i = 1; i <= 40; ++i) {
            if (i > 10 && i < 21)
                continue;
            // The number is padded to two digits, so slot 1 gives FreeText01Label and
            // FreeValue01Label.
            clear << QStringLiteral("FreeText%1Label = ''").arg(i, 2, 10, QLatin1Char('0'))
                  << QStringLiteral("FreeValue%1Label = ''").arg(i, 2, 10, QLatin1Char('0'));
        }
        // There is no WHERE on purpose of the tests: the labels of every type are emptied, so a
        // seeded label cannot match a title by accident.
        World.exec(QStringLiteral("UPDATE dbObjectType SET ") + clear.join(QStringLiteral(", ")));
        // Each label sets up one rule: the same text on a value slot and a higher text slot, a
        // label of one character, a label on a value slot, and one that collides with the text of
        // a fixed field.
        World.exec(QStringLiteral("UPDATE dbObjectType SET FreeText23Label = 'Riesgo operativo', "
                                  "FreeValue02Label = 'Riesgo operativo', FreeText03Label = 'X', "
                                  "FreeValue05Label = 'Puntaje', FreeText04Label = 'Gerente' WHERE ObjectType = ?"),
                   {Type});
        World.exec(QStringLiteral("UPDATE dbObjectType SET FreeText01Label = 'Otra cosa' WHERE ObjectType = ?"),
                   {OtherType});
        Edit = std::make_unique<TfrmEditObject>();
        Dialog = std::make_unique<TfrmImportExcel>();
        Dialog->pEditObject = Edit.get();
        Dialog->pLabelQuery = &World.Services.qryAux2;
        Dialog->pTypeDefaults = &World.Services.Methodology;
        // The arrays and the combo box run in parallel: the current index picks the entry, so
        // index 0 means Type and index 1 means OtherType. Adding an item to one without the others
        // breaks the match.
        Dialog->ObjectTypes[0] = Type;
        Dialog->ObjectOccTypes[0] = Type;
        Dialog->ObjectTypes[1] = OtherType;
        Dialog->ObjectOccTypes[1] = OtherType;
        Dialog->ObjectTypeCount = 2;
        Dialog->cboObject->addItems({QStringLiteral("first"), QStringLiteral("second")});
        Dialog->cboObject->setCurrentIndex(0);
    }

    void TearDown() override
    {
        // The handlers refer to this fixture's recorders, so they are taken out before those
        // members are destroyed.
        kfgRegisterSystemWindows(nullptr, nullptr);
        kfgSetPlainMessageHandler({});
    }

    QString resolve(const QString& pTitle, QString* pTable = nullptr, int* pKind = nullptr)
    {
        QString table = QStringLiteral("-"), field = QStringLiteral("-");
        int kind = -1;
        if (!Dialog->FResolveColumn(pTitle, table, kind, field))
            return QStringLiteral("<none>");
        if (pTable)
            *pTable = table;
        if (pKind)
            *pKind = kind;
        return field;
    }

    // A cell without an item and one with empty text both read as an empty string.
    QString cell(QTableWidget* pGrid, int pRow, int pColumn)
    {
        const QTableWidgetItem* item = pGrid->item(pRow, pColumn);
        return item ? item->text() : QString();
    }

    // Puts the text on the clipboard and clicks the page's read button, as the user does.
    void readClipboard(const QString& pText, QToolButton* pButton)
    {
        QGuiApplication::clipboard()->setText(pText);
        // The click needs a window on screen and the button's page in front, hence the wait and
        // the page change before it. If the wait fails, the ASSERT leaves this helper without
        // clicking and the calling test goes on.
        Dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Dialog.get()));
        Dialog->pagImport->setCurrentWidget(pButton->parentWidget());
        QTest::mouseClick(pButton, Qt::LeftButton);
    }

    // Members are destroyed in reverse order: the dialog first, then the property dialog, and
    // World last. The dialog holds plain pointers to both of those, so the order of these
    // declarations matters.
    ProjectWorld World;
    RecordedMessages Messages;
    QStringList Plain;
    std::unique_ptr<TfrmEditObject> Edit;
    std::unique_ptr<TfrmImportExcel> Dialog;
    int Type = 0;
    int OtherType = 0;
};

// Letter case, spaces and hyphens in a title make no difference: "tiempo-de espera" and "Link 1"
// find TimeWait and Link1. A title matches either the field name or the text that the property
// dialog shows for it.
TEST_F(ExcelImportDialog, FixedGroupsResolveByFieldNameOrTheDialogsText)
{
    struct Case
    {
        const char16_t* Title;
        const char* Table;
        const char* Field;
        // In these cases kind 3 goes with the dbObjectOcc fields, 7 with the time and cost fields
        // and 1 with the other dbObject fields.
        int Kind;
    };
    const Case cases[] = {
        {u"nombre", "dbObject", "Name", 1},
        {u"NOMBRE", "dbObject", "Name", 1},
        {u"Name", "dbObject", "Name", 1},
        {u"Person responsible", "dbObject", "PersonResponsible", 1},
        {u"Gerente", "dbObject", "PersonResponsible", 1},
        {u"Color", "dbObjectOcc", "Color", 3},
        {u"color del objeto", "dbObjectOcc", "Color", 3},
        {u"Link 1", "dbObject", "Link1", 1},
        {u"Versión", "dbObject", "Release", 1},
        {u"Descripción", "dbObject", "Description", 1},
        {u"Descripción del indicador 2", "dbObject", "Bench2Desc", 1},
        {u"Otros costos", "dbObject", "CostOthers", 7},
        {u"tiempo-de espera", "dbObject", "TimeWait", 7},
        {u"Título del link 3", "dbObject", "Link3Title", 1},
        {u"Estilo de la fuente", "dbObjectOcc", "FontStyle", 3},
        {u"Largura", "dbObjectOcc", "SizeX", 3},
    };
    for (const Case& c : cases) {
        QString table;
        int kind = 0;
        EXPECT_EQ(resolve(QString::fromUtf16(c.Title), &table, &kind), QLatin1String(c.Field))
            << QString::fromUtf16(c.Title).toStdString();
        EXPECT_EQ(table, QLatin1String(c.Table)) << QString::fromUtf16(c.Title).toStdString();
        EXPECT_EQ(kind, c.Kind) << QString::fromUtf16(c.Title).toStdString();
    }
    // Slot 23 cannot be reached by its field name even though it exists and carries a label; the
    // next test reaches it through that label.
    for (const char16_t* title : {u"Tamaño", u"FreeText11", u"FreeValue11", u"FreeText23", u"", u"X"})
        EXPECT_EQ(resolve(QString::fromUtf16(title)), QStringLiteral("<none>")) << QString::fromUtf16(title).toStdString();
}

TEST_F(ExcelImportDialog, FreeSlotsResolveByNameTypeLabelOrTheCaptionsForTheChosenType)
{
    QString table;
    int kind = 0;
    // Slots 1 to 10 can be named directly, again without regard to case or spaces.
    EXPECT_EQ(resolve(QStringLiteral("FreeText01"), &table, &kind), QStringLiteral("FreeText01"));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(resolve(QStringLiteral("free value 10"), &table, &kind), QStringLiteral("FreeValue10"));
    EXPECT_EQ(kind, 7);
    // The chosen type's labels reach slots 21 to 40; a label on both kinds gives the text slot.
    EXPECT_EQ(resolve(QStringLiteral("riesgo operativo"), &table, &kind), QStringLiteral("FreeText23"));
    EXPECT_EQ(table, QStringLiteral("dbObject"));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(resolve(QStringLiteral("Puntaje"), &table, &kind), QStringLiteral("FreeValue05"));
    EXPECT_EQ(kind, 7);
    // A one-character label never matches; an earlier group wins over a label.
    EXPECT_EQ(resolve(QStringLiteral("X")), QStringLiteral("<none>"));
    // FreeText04 carries the label "Gerente" for this type, but the fixed fields are searched
    // first and PersonResponsible takes the title.
    EXPECT_EQ(resolve(QStringLiteral("Gerente")), QStringLiteral("PersonResponsible"));
    // Unlabelled slots show "Custom Label NN" for the chosen type; text before value.
    EXPECT_EQ(resolve(QStringLiteral("Custom Label 01")), QStringLiteral("FreeText01"));
    // Value slot 05 has the label "Puntaje", but text slot 05 has none, so the general caption
    // belongs to the text slot.
    EXPECT_EQ(resolve(QStringLiteral("Custom Label 05")), QStringLiteral("FreeText05"));
}

TEST_F(ExcelImportDialog, FreeSlotCaptionsFollowTheChosenTypeNotTheLastObjectShown)
{
    // The property dialog last showed an object of the other type: its caption for text slot
    // 01 must not pull a column into that slot for the chosen type.
    Edit->FFreeTextLabels[0]->setText(QStringLiteral("Otra cosa"));
    EXPECT_EQ(resolve(QStringLiteral("Otra cosa")), QStringLiteral("<none>"));
    // Changing the index alone is enough: the labels are looked up for the type selected at the
    // moment of resolving.
    Dialog->cboObject->setCurrentIndex(1);
    EXPECT_EQ(resolve(QStringLiteral("Otra cosa")), QStringLiteral("FreeText01"));
    // The other type has no label on text slot 23.
    EXPECT_EQ(resolve(QStringLiteral("Riesgo operativo")), QStringLiteral("<none>"));
}

TEST_F(ExcelImportDialog, ALabelQueryThatFailsLeavesTheFreeGroupsUnrecognised)
{
    AdoQuery broken;  // no connection: every statement fails
    // Every lookup that needs the type's labels now finds nothing, the general captions included.
    // Field names and the fixed fields do not depend on the query and still resolve.
    Dialog->pLabelQuery = &broken;
    EXPECT_EQ(resolve(QStringLiteral("Riesgo operativo")), QStringLiteral("<none>"));
    EXPECT_EQ(resolve(QStringLiteral("Custom Label 01")), QStringLiteral("<none>"));
    EXPECT_EQ(resolve(QStringLiteral("FreeValue03")), QStringLiteral("FreeValue03"));
    EXPECT_EQ(resolve(QStringLiteral("Descripción")), QStringLiteral("Description"));
}

// A value out of range is replaced by the field's default and not moved to the nearest limit: a
// Status of 19 becomes 0, not 18, and a BorderSize of 0 becomes 2.
TEST_F(ExcelImportDialog, ValueRulesKeepWhatIsInRangeAndDefaultTheRest)
{
    const kClassMethodology& method = World.Services.Methodology;
    // The expected defaults come from the same services the dialog uses, so the test holds
    // whatever colours and sizes the seeded data defines.
    const QString typeColour = QString::number(method.cObjDataDefaultColor(Type));
    // The lane head takes its default from type 20, whichever type is chosen in the dialog.
    const QString laneColour = QString::number(method.cObjDataDefaultColor(20));
    const QString fontSize = QString::number(kfgGetObjDefaultFontSize(static_cast<eObjType>(Type)));
    struct Case
    {
        const char* Field;
        QString In;
        QString Out;
    };
    // Colours are given by name and stored as numbers with red in the lowest byte, so "Red" is 255
    // and "blue" is 0xFF0000. Text such as "#FF0000" is not taken as a colour, and "0" gives the
    // default too.
    const QList<Case> cases = {
        {"TimeWait", "12.5", "12.5"},
        {"TimeWait", "12", "12"},
        {"TimeWait", "99999999.00", "0.00"},
        {"TimeWait", "-3", "0.00"},
        {"TimeProcessing", "9999999.99", "9999999.99"},
        {"TimeOrientation", "", "0.00"},
        {"Status", "18", "18"},
        {"Status", "19", "0"},
        {"Status", "abc", "0"},
        {"BorderLine", "5", "5"},
        {"BorderLine", "6", "0"},
        {"BorderSize", "0", "2"},
        {"BorderSize", "20", "20"},
        {"BorderStyle", "4", "4"},
        {"BorderStyle", "0", "1"},
        {"FontStyle", "5", "1"},
        {"FontSize", "6", fontSize},
        {"FontSize", "200", "200"},
        {"Color", "Red", "255"},
        {"Color", "#FF0000", typeColour},
        {"Color", "0", typeColour},
        {"ColorLaneHead", "notacolour", laneColour},
        {"ColorLaneHead", "blue", QString::number(0xFF0000)},
        {"BorderColor", "", QString::number(method.cObjDataDefaultBorderColor(Type))},
        {"FontColor", "xyz", QString::number(kfgGetObjDefaultFontColor(static_cast<eObjType>(Type)))},
        {"Name", "", ""},
        {"Name", " a ' b ", " a ' b "},
        {"CostMaterial", "12.34", "12.34"},
        {"FreeText05", "anything", "anything"},
        {"status", "99", "99"},  // the field name is compared with its case
    };
    for (const Case& c : cases)
        EXPECT_EQ(Dialog->FNormalizeValue(QLatin1String(c.Field), c.In), c.Out) << c.Field << " " << c.In.toStdString();
    // Installed fonts differ between machines, so the accepted name is taken from the system's own
    // list, which must not be empty.
    const QStringList fonts = QFontDatabase::families();
    ASSERT_FALSE(fonts.isEmpty());
    EXPECT_EQ(Dialog->FNormalizeValue(QStringLiteral("FontName"), fonts.first()), fonts.first());
    EXPECT_EQ(Dialog->FNormalizeValue(QStringLiteral("FontName"), QStringLiteral("no such font at all")),
              kfgDefaultFontName());
}

// A title line is accepted whole or refused whole. A refusal sets ColumnCount to 0 and shows a
// single message that names the columns by position or text; an accepted line shows none.
TEST_F(ExcelImportDialog, TitleLinesAreCheckedWithThePartsMessages)
{
    struct Case
    {
        QStringList Titles;
        bool Accepted;
        int Columns;
        QString Message;  // start of the text shown, any kind of box
    };
    QStringList sixty;
    // "Name" is followed by zz1 to zz59, sixty titles of which just the first is valid.
    sixty << QStringLiteral("Name");
    for (int i = 1; i < 60; ++i)
        sixty << QStringLiteral("zz%1").arg(i);
    const QList<Case> cases = {
        {{"Name", "Description"}, true, 2, ""},
        {{"Name", "D"}, true, 1, ""},  // a final one-character title is not read
        {{"Name", "Description", "", ""}, true, 2, ""},  // trailing tabs make no titles
        {{"Name", "", "Description"}, false, 0, "Por favor escriba el título de la columna vacía: 2"},
        {{"", "Name", ""," Description"}, false, 0, "Por favor escriba los títulos de las columnas vacías: 1, 3"},
        {{"Name", "Colour", "Sizes"}, false, 0, "Por favor corrija los nombres de las columnas inválidas:\r\n\r\n 1. Colour\r\n\r\n 2. Sizes"},
        {{"Name", "Sizes"}, false, 0, "Por favor corrija el nombre de la columna inválida:\r\n\r\n 1. Sizes"},
        {{"Name", "Color", "color del objeto"}, false, 0, "Por favor corrija los nombres de las columnas: \r\n\r\n Hay dos columnas con el mismo FieldName (Color)"},
        {{"Description", "Status"}, false, 0, "Por favor corrija los nombres de las columnas: \r\n\r\n Debe existir una columna denominada 'Nombre'"},
        {sixty, false, 0, "Por favor corrija los nombres de las columnas inválidas:\r\n\r\n 1. zz1\r\n"},
    };
    for (const Case& c : cases) {
        // Both recorders are emptied for each case, so the count of one message below belongs to
        // this title line alone.
        Messages.texts.clear();
        Plain.clear();
        EXPECT_EQ(Dialog->FReadColumnTitles(c.Titles), c.Accepted) << c.Titles.join('|').toStdString();
        EXPECT_EQ(Dialog->ColumnCount, c.Columns) << c.Titles.join('|').toStdString();
        // The two recorders are joined because some refusals use the plain handler and others a
        // system window; this test does not mind which.
        const QStringList shown = Messages.texts + Plain;
        if (c.Message.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
        } else {
            ASSERT_EQ(shown.size(), 1) << c.Titles.join('|').toStdString();
            EXPECT_TRUE(shown.first().contains(c.Message)) << shown.first().toStdString();
        }
    }
    // Sixty titles: only the first fifty are taken (zz50 and later are never named).
    ASSERT_FALSE(Dialog->FReadColumnTitles(sixty));
    EXPECT_FALSE(Plain.last().contains(QStringLiteral("zz50")));
    // Fifty titles are "Name" and zz1 to zz49, so 49 of them are invalid and the numbered list
    // ends there.
    EXPECT_TRUE(Plain.last().contains(QStringLiteral("49. zz49\r\n")));
}

// Follows one read through every stage: splitting, titles, value rules and grid. Sizes come out as
// the nearest multiple of 16, so 100 becomes 96 and 105 becomes 112.
TEST_F(ExcelImportDialog, LeerObjetosReadsTheClipboardIntoTheGrid)
{
    const QString text = QStringLiteral("Name\tDescription\tSizeX\tTimeWait\tColor\r\n"
                                        "Alpha\t\"first\nline\"\t100\t1.234,5\tred\r\n"
                                        "\r\n"
                                        "O'Brien \"B\"\t\t105\t\tnope\r\n"
                                        "\t\t12.5\t3\t\r\n");
    // The locale decides how "1.234,5" is read. In US English the comma only groups digits,
    // leaving 1.2345, which is cut to "1.23".
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    readClipboard(text, Dialog->btnObjectRead);
    QLocale::setDefault(QLocale::c());
    // Three of the four lines after the titles hold data. The blank one counts as an error and
    // takes no grid row, so the grid has the title row and three others.
    EXPECT_EQ(Dialog->pnlObjectClipOK->text(), QStringLiteral("3"));
    EXPECT_EQ(Dialog->pnlObjectClipError->text(), QStringLiteral("1"));
    EXPECT_TRUE(Dialog->actObjectImport->isEnabled());
    QTableWidget* grid = Dialog->grdObject;
    ASSERT_EQ(grid->rowCount(), 4);
    ASSERT_EQ(grid->columnCount(), 5);
    // Titles are stored in the grid with a space in front, unlike the values below them.
    EXPECT_EQ(cell(grid, 0, 0), QStringLiteral(" Name"));
    EXPECT_EQ(cell(grid, 0, 4), QStringLiteral(" Color"));
    const QString typeColour = QString::number(World.Services.Methodology.cObjDataDefaultColor(Type));
    const QStringList expected[] = {
        {"Alpha", "first\r\nline", "96", "1.23", "255"},
        {"OBrien B", "", "112", "0.00", typeColour},
        // Leading empty cells keep their columns; a size that is not whole reads as empty.
        {"", "", "0", "3", typeColour},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(cell(grid, r + 1, c), expected[r][c]) << r << "," << c;
    // The picture is for looking at; no check depends on it.
    grid->grab().save(QStringLiteral("excel-object-grid.png"));
}

// A single column whose first line is not a known title is taken as a plain list of names, the
// first line included, under the heading " Nombre". When the first line is a title it is used up
// as one, and three lines give two names.
TEST_F(ExcelImportDialog, OneUntitledColumnIsReadAsNamesAndATitledOneIsNot)
{
    readClipboard(QStringLiteral("Lavar\nSecar\nPlanchar\n"), Dialog->btnObjectRead);
    EXPECT_EQ(Dialog->pnlObjectClipOK->text(), QStringLiteral("3"));
    EXPECT_TRUE(Dialog->SingleColumnMode);
    EXPECT_EQ(cell(Dialog->grdObject, 0, 0), QStringLiteral(" Nombre"));
    EXPECT_EQ(cell(Dialog->grdObject, 1, 0), QStringLiteral("Lavar"));
    EXPECT_EQ(cell(Dialog->grdObject, 3, 0), QStringLiteral("Planchar"));

    readClipboard(QStringLiteral("Name\nLavar\nSecar\n"), Dialog->btnObjectRead);
    EXPECT_EQ(Dialog->pnlObjectClipOK->text(), QStringLiteral("2"));
    EXPECT_FALSE(Dialog->SingleColumnMode);
    EXPECT_EQ(cell(Dialog->grdObject, 1, 0), QStringLiteral("Lavar"));
}

TEST_F(ExcelImportDialog, ReadingStopsAtEightyRowsAndRejectsBadTitlesAndEmptyClipboards)
{
    QString text = QStringLiteral("Name\r\n");
    // One row more than the limit of 80, so the last must be left out and reported.
    for (int i = 1; i <= 81; ++i)
        text += QStringLiteral("Obj %1\r\n").arg(i);
    readClipboard(text, Dialog->btnObjectRead);
    EXPECT_EQ(Dialog->pnlObjectClipOK->text(), QStringLiteral("80"));
    // 80 names and the title row.
    EXPECT_EQ(Dialog->grdObject->rowCount(), 81);
    ASSERT_EQ(Messages.texts.size(), 1);
    EXPECT_TRUE(Messages.texts.first().endsWith(QStringLiteral("máximo de: 80")));

    // A rejected title line resets the grid and disables the import; the counts stay.
    Messages.texts.clear();
    // These titles are both known, but there is no name column, so the line is refused.
    readClipboard(QStringLiteral("Description\tStatus\nA\t1\n"), Dialog->btnObjectRead);
    EXPECT_EQ(Dialog->grdObject->rowCount(), 12);
    EXPECT_EQ(Dialog->grdObject->columnCount(), 3);
    EXPECT_FALSE(Dialog->actObjectImport->isEnabled());
    EXPECT_EQ(Dialog->pnlObjectClipOK->text(), QStringLiteral("80"));

    Messages.texts.clear();
    QGuiApplication::clipboard()->clear();
    // The click is made directly because readClipboard would put text on the clipboard again. The
    // dialog is already showing the right page from the reads above.
    QTest::mouseClick(Dialog->btnObjectRead, Qt::LeftButton);
    ASSERT_EQ(Messages.texts.size(), 1);
    EXPECT_TRUE(Messages.texts.first().contains(QStringLiteral("Clipboard sin datos de texto")));
}

// The first line holds the titles, also when it is blank (tabs only included): its one empty
// title is refused, the grid is emptied and the import stays off.
TEST_F(ExcelImportDialog, ABlankFirstLineIsRefusedAsAnEmptyTitle)
{
    for (const QString& text : {QStringLiteral("\r\nName\r\nAlpha\r\n"), QStringLiteral("\t\t\nName\nAlpha\n"),
                                QStringLiteral("\n")}) {
        // A good read comes first in every round, so that there is a filled grid and an enabled
        // import for the refusal to undo.
        readClipboard(QStringLiteral("Name\nBeta\n"), Dialog->btnObjectRead);
        ASSERT_TRUE(Dialog->actObjectImport->isEnabled());
        Messages.texts.clear();
        Plain.clear();
        readClipboard(text, Dialog->btnObjectRead);
        EXPECT_EQ(Messages.texts, QStringList({QStringLiteral("Por favor escriba el título de la columna vacía: 1")}))
            << text.toStdString();
        EXPECT_TRUE(Plain.isEmpty());
        EXPECT_FALSE(Dialog->actObjectImport->isEnabled());
        EXPECT_EQ(Dialog->ColumnCount, 0);
        EXPECT_EQ(Dialog->grdObject->rowCount(), 12);
        // Row 1 held "Beta" after the good read, so an empty text here proves that the old rows
        // were cleared too.
        EXPECT_EQ(cell(Dialog->grdObject, 1, 0), QString());
    }
}

// This page has no title line: the first line is already data for its three columns. Of the six
// lines three are kept, and only two of the other three count as errors.
TEST_F(ExcelImportDialog, LeerProcesoSkipsBlankLinesRejectsNotDefinedAndCutsLongCells)
{
    const QString longCell(300, QLatin1Char('a'));
    const QString text = QStringLiteral("Recibir\tVentas\tSAP\n"
                                        "\n"
                                        "not defined\tX\tY\n"
                                        "\tOnly B\n") +
                         longCell + QStringLiteral("\tNOT DEFINED\n") + QStringLiteral("Enviar\n");
    readClipboard(text, Dialog->btnProcessRead);
    EXPECT_EQ(Dialog->pnlProcessClipOK->text(), QStringLiteral("3"));
    EXPECT_EQ(Dialog->pnlProcessClipError->text(), QStringLiteral("2"));
    EXPECT_TRUE(Dialog->actProcessImport->isEnabled());
    QTableWidget* grid = Dialog->grdProcess;
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(cell(grid, 1, 0), QStringLiteral("Recibir"));
    EXPECT_EQ(cell(grid, 1, 1), QStringLiteral("Ventas"));
    EXPECT_EQ(cell(grid, 1, 2), QStringLiteral("SAP"));
    // The 300 characters are cut to 219 without the row being refused.
    EXPECT_EQ(cell(grid, 2, 0), longCell.left(219));
    // The words "not defined" rule a line out in the first column, whatever their case; in the
    // second column they are kept as ordinary text.
    EXPECT_EQ(cell(grid, 2, 1), QStringLiteral("NOT DEFINED"));
    EXPECT_EQ(cell(grid, 3, 0), QStringLiteral("Enviar"));
    // Missing cells at the end of a line read as empty and do not make it an error.
    EXPECT_EQ(cell(grid, 3, 1), QString());
    // The three columns share the grid's width, so the names can be read.
    EXPECT_GE(grid->columnWidth(0) * 3, grid->viewport()->width() * 9 / 10);
    EXPECT_TRUE(Dialog->btnProcessImport->isVisible());
    EXPECT_FALSE(Dialog->btnObjectImport->isVisible());
    Dialog->grab().save(QStringLiteral("excel-process-page.png"));
}

}  // namespace

namespace {

TEST_F(ExcelImportDialog, ShowingOffersTheProcessPageOnlyForExtendedEpcAndAppliesTheEnablingRule)
{
    kClassMethodology& method = World.Services.Methodology;
    // The object rules are loaded before the dialog is shown, since the list of types and the
    // enabling checked below depend on them.
    ASSERT_TRUE(method.cLoadModelObjectRules(&World.Services.qryMethod));
    // The first argument is the model type: the same 150 is passed to cModObjCanCreateDef below.
    Dialog->FormShowFor(150, &method, 0);
    EXPECT_FALSE(Dialog->pagImport->isTabVisible(Dialog->pagImport->indexOf(Dialog->tabProcess)));
    ASSERT_GT(Dialog->ObjectTypeCount, 0);
    EXPECT_EQ(Dialog->cboObject->count(), Dialog->ObjectTypeCount);
    EXPECT_EQ(Dialog->cboObject->currentIndex(), 0);
    // Every offered type follows the rule: unique names keep the occurrence rules only; a type the
    // model may create gets only "Crear nuevo objeto".
    bool sawUnique = false, sawCreatable = false;
    // Each step selects a type as a user would and then reads the radio buttons, so the rule must
    // be applied again on every change of the selection.
    for (int i = 0; i < Dialog->ObjectTypeCount; ++i) {
        Dialog->cboObject->setCurrentIndex(i);
        const int type = Dialog->ObjectTypes[static_cast<std::size_t>(i)];
        // Uniqueness is asked first and decides alone: a type with unique names falls here even if
        // the model could also create it.
        if (method.cObjDataNameUniqueness(type)) {
            sawUnique = true;
            EXPECT_FALSE(Dialog->rdbObjDefCreate->isEnabled());
            EXPECT_TRUE(Dialog->rdbObjOccCreate->isChecked());
            EXPECT_TRUE(Dialog->rdbObjOccUpdate->isEnabled());
        } else if (method.cModObjCanCreateDef(150, type)) {
            sawCreatable = true;
            EXPECT_TRUE(Dialog->rdbObjDefCreate->isChecked());
            EXPECT_FALSE(Dialog->rdbObjOccCreate->isEnabled());
            EXPECT_FALSE(Dialog->rdbObjOccUpdate->isEnabled());
        }
    }
    // Types that fit neither branch go unchecked in the loop, so this makes sure that at least one
    // offered type was really tested.
    EXPECT_TRUE(sawUnique || sawCreatable);

    Dialog->FormShowFor(20, &method, 0);
    EXPECT_TRUE(Dialog->pagImport->isTabVisible(Dialog->pagImport->indexOf(Dialog->tabProcess)));
    EXPECT_EQ(Dialog->cboOrg->count(), Dialog->OrgTypeCount);
    EXPECT_EQ(Dialog->cboSys->count(), Dialog->SysTypeCount);

    // Changing the orientation after a read empties the grid and disables the import.
    readClipboard(QStringLiteral("Name\nA\n"), Dialog->btnObjectRead);
    ASSERT_TRUE(Dialog->actObjectImport->isEnabled());
    // The rows were read under the old orientation, so a change of it discards them and a new read
    // is needed before importing.
    Dialog->cboObjectOrientation->setCurrentIndex(1);
    EXPECT_FALSE(Dialog->actObjectImport->isEnabled());
    EXPECT_EQ(Dialog->grdObject->rowCount(), 12);
    EXPECT_EQ(cell(Dialog->grdObject, 1, 0), QString());
    EXPECT_EQ(Dialog->actObjectRead->text(), QStringLiteral("  Leer objetos"));
    EXPECT_EQ(Dialog->rdbObjOccUpdate->text(), QStringLiteral("Actualizar propiedades"));
}

}  // namespace

namespace {

// Grid values reach the database as bound parameters, so backslashes, statement text and
// characters beyond the basic plane must arrive unchanged as data.
TEST_F(ExcelImportDialog, RowWritersBindEveryValueAndReportFailedOrEmptyUpdates)
{
    const QString project = World.project(QStringLiteral("P"));
    const QString group = World.repository(project);
    const QString model = World.model(group);
    // A second object in the same group. Its row would show an update that reached more than the
    // object it was meant for.
    const QString bystander = World.object(group, QStringLiteral("Bystander"));
    World.exec(QStringLiteral("UPDATE dbObject SET Description = 'keep' WHERE ObjectID = ?"), {bystander});
    // An accented letter and an emoji, which take two and four bytes in UTF-8; the emoji also
    // takes two code units in a QString.
    const QString emoji = QString::fromUtf8("caf\xC3\xA9 \xF0\x9F\x98\x80");
    readClipboard(QStringLiteral("Name\tDescription\tStatus\tColor\tSizeX\n") +
                      QStringLiteral("One\tx\\\t3\tred\t100\n") +
                      QStringLiteral("Two\ta'; DROP TABLE dbObject; --\t19\t\t\n") +
                      QStringLiteral("Three\t\"\t\t\t\n") + QStringLiteral("Four\t") + emoji + QStringLiteral("\t\t\t\n"),
                  Dialog->btnObjectRead);
    ASSERT_EQ(Dialog->pnlObjectClipOK->text(), QStringLiteral("4"));
    // What must be stored for Description, Status and Color. The apostrophe and the lone quote are
    // already gone when the cells are read, and the Status of 19 has become 0. The colour is
    // compared for the first row alone.
    const QString expected[4][3] = {{"x\\", "3", "255"},
                                    {"a; DROP TABLE dbObject; --", "0", ""},
                                    {"", "0", ""},
                                    {emoji, "0", ""}};
    AdoQuery* query = &World.Services.qryAux2;
    // Grid row 0 holds the titles, so data starts at row 1 and the expected values sit at r - 1.
    for (int r = 1; r <= 4; ++r) {
        const QString object = World.object(group, QStringLiteral("Obj%1").arg(r));
        const QString occ = World.occurrence(object, model);
        EXPECT_TRUE(Dialog->FObjectUpdateFromRow(query, object, r)) << r;
        // One grid row feeds two tables: the first call writes its dbObject columns and this one
        // its dbObjectOcc columns.
        EXPECT_TRUE(Dialog->FObjectOccUpdateFromRow(query, occ, r)) << r;
        EXPECT_EQ(World.text(QStringLiteral("SELECT Description FROM dbObject WHERE ObjectID = ?"), {object}),
                  expected[r - 1][0]) << r;
        EXPECT_EQ(World.text(QStringLiteral("SELECT Status FROM dbObject WHERE ObjectID = ?"), {object}),
                  expected[r - 1][1]) << r;
        // The name is set at creation, never by the row.
        EXPECT_EQ(World.text(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID = ?"), {object}),
                  QStringLiteral("Obj%1").arg(r));
        if (r == 1) {
            EXPECT_EQ(World.text(QStringLiteral("SELECT Color FROM dbObjectOcc WHERE ObjectOccID = ?"), {occ}),
                      QStringLiteral("255"));
            EXPECT_EQ(World.text(QStringLiteral("SELECT SizeX FROM dbObjectOcc WHERE ObjectOccID = ?"), {occ}),
                      QStringLiteral("96"));
        }
    }
    EXPECT_EQ(World.text(QStringLiteral("SELECT Description FROM dbObject WHERE ObjectID = ?"), {bystander}),
              QStringLiteral("keep"));
    // The table still exists and the other object is still there once, so the statement text in
    // row two was stored and not run.
    EXPECT_EQ(World.count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE Name = 'Bystander'")), 1);

    // An UPDATE that changes no row is a failure; a table without columns runs nothing.
    EXPECT_FALSE(Dialog->FObjectUpdateFromRow(query, QStringLiteral("no-such-object"), 1));
    // LastUpdateRan tells the two failures apart: here the statement ran and matched no row,
    // whereas below no statement was run at all.
    EXPECT_TRUE(Dialog->LastUpdateRan);
    // Both titles belong to dbObject, so the occurrence update has no column to set.
    readClipboard(QStringLiteral("Name\tDescription\nA\tb\n"), Dialog->btnObjectRead);
    EXPECT_FALSE(Dialog->FObjectOccUpdateFromRow(query, QStringLiteral("whatever"), 1));
    EXPECT_FALSE(Dialog->LastUpdateRan);
}

}  // namespace
