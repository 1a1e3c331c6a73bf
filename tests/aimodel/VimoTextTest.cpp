/*
 * Pins the exact results of the static text functions in kClassVimoShared and of the label and
 * message texts in kClassVimoImporter. The text tests share nothing: most walk a local table of
 * inputs and expected outputs with EXPECT_EQ, so one failing row is reported with its input and
 * the remaining rows still run. The importer tests create their own importer. The display test
 * depends on its order: labels are connected first, then counters are set and shown, and the reset
 * comes last so that it has something to clear.
 */
#include "aimodel/kClassVimoImporter.h"
#include "aimodel/kClassVimoShared.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

QString blanks(int pCount)
{
    return QString(pCount, QLatin1Char(' '));
}

}  // namespace

TEST(VimoText, CleanTextMakesOneLineWithoutApostrophesAndCollapsesBlankRuns)
{
    // The first row covers several rules at once: outer blanks go, the apostrophe and the \r\n
    // pair each become one blank, and the tab vanishes without leaving one, which joins "sales"
    // and "team". An input of nothing but such characters ends empty. QString compares null and
    // empty as equal, so QString() as expected value accepts both.
    const struct
    {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("  O'Brien\r\nsales\tteam  "), QStringLiteral("O Brien salesteam")},
        {QStringLiteral("a") + blanks(38) + QStringLiteral("b"), QStringLiteral("a b")},
        // One pass per run length: 39 blanks end as two.
        {QStringLiteral("a") + blanks(39) + QStringLiteral("b"), QStringLiteral("a  b")},
        {QStringLiteral("a\n\rb\rc\nd"), QStringLiteral("a b c d")},
        {QStringLiteral("x\x0by"), QStringLiteral("xy")},
        // Nothing is trimmed after the first step: a trailing apostrophe leaves a blank.
        {QStringLiteral("Rock'"), QStringLiteral("Rock ")},
        {QStringLiteral("\t\r\n"), QString()},
        {QStringLiteral("Robert'); DROP TABLE dbObject;--"), QStringLiteral("Robert ); DROP TABLE dbObject;--")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kClassVimoShared::FCleanText(c.in), c.out) << c.in.toStdString();
}

TEST(VimoText, CleanTextLimitCutsTheCleanedText)
{
    EXPECT_EQ(kClassVimoShared::FCleanTextLimit(QString(), 90), QString());
    // The input has 2 + 98 = 100 characters and keeps that length when the apostrophe turns into a
    // blank. The limit of 90 then leaves "N " and 88 of the x.
    const QString name = QStringLiteral("N'") + QString(98, QLatin1Char('x'));
    EXPECT_EQ(kClassVimoShared::FCleanTextLimit(name, 90), QStringLiteral("N ") + QString(88, QLatin1Char('x')));
    EXPECT_EQ(kClassVimoShared::FCleanTextLimit(QStringLiteral("  short  "), 90), QStringLiteral("short"));
}

TEST(VimoText, ChangeCaseModes)
{
    // Modes 0 and 9 give the same result as 5: words are capitalised except small ones such as
    // "de" and "y", unless they come first. Mode 4 trims and capitalises only the first letter,
    // while mode 1 returns the text with its outer blanks intact. Upper case in mode 2 keeps "ß",
    // unlike QString::toUpper, which would write "SS" and change the length.
    const struct
    {
        QString in;
        int mode;
        QString out;
    } cases[] = {
        {QStringLiteral("GESTIÓN DE COMPRAS Y PAGOS"), 5, QStringLiteral("Gestión de Compras y Pagos")},
        {QStringLiteral("de la empresa"), 5, QStringLiteral("De la Empresa")},
        {QStringLiteral("GESTIÓN DE COMPRAS Y PAGOS"), 0, QStringLiteral("Gestión de Compras y Pagos")},
        {QStringLiteral("GESTIÓN DE COMPRAS Y PAGOS"), 9, QStringLiteral("Gestión de Compras y Pagos")},
        {QStringLiteral("  PAY SUPPLIER "), 4, QStringLiteral("Pay supplier")},
        {QStringLiteral("  PAY SUPPLIER "), 1, QStringLiteral("  PAY SUPPLIER ")},
        {QStringLiteral("straße maß"), 2, QStringLiteral("STRAßE MAß")},
        {QStringLiteral("ÁREA De VENTAS"), 3, QStringLiteral("área de ventas")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kClassVimoShared::FChangeCase(c.in, c.mode), c.out) << c.in.toStdString() << " mode " << c.mode;
}

TEST(VimoText, UpperWordsAndUpperFirst)
{
    // Only first letters change, so "OSO" stays as it is. The line break and \x0b start a new word
    // but the tab does not, which is why "big" stays lower case. In these literals the letter
    // after \x0b must not be a hex digit, or the escape would absorb it.
    const struct
    {
        QString in;
        QString out;
    } words[] = {
        {QStringLiteral("de la empresa"), QStringLiteral("De la Empresa")},
        // The first word is what stands before the first separator, even when empty.
        {QStringLiteral(" de la casa"), QStringLiteral(" de la Casa")},
        {QStringLiteral("a\tbig\r\nlong\x0bword"), QStringLiteral("A\tbig\r\nLong\x0bWord")},
        {QStringLiteral("el OSO"), QStringLiteral("El OSO")},
        {QString(), QString()},
    };
    for (const auto& c : words)
        EXPECT_EQ(kClassVimoShared::FUpperWords(c.in), c.out) << c.in.toStdString();
    // Unlike FUpperWords, this function trims both ends, tabs included, before it raises the first
    // letter, so a text of blanks alone ends empty.
    EXPECT_EQ(kClassVimoShared::FUpperFirst(QStringLiteral(" \tárbol verde ")), QStringLiteral("Árbol verde"));
    EXPECT_EQ(kClassVimoShared::FUpperFirst(QStringLiteral("   ")), QString());
}

TEST(VimoText, SplitTwoLinesBreaksAtOneBlank)
{
    // The \r\n replaces the blank it breaks at. "Approve purchase order" could split into 7 and 14
    // characters or into 16 and 5, and the expected split is the one whose longer line is shorter;
    // the other broken rows agree. Two short words, as in "Pay invoices", stay on one line.
    const struct
    {
        QString in;
        int column;
        QString out;
    } cases[] = {
        {QStringLiteral("Approve purchase order"), 0, QStringLiteral("Approve\r\npurchase order")},
        {QStringLiteral("Pay supplier invoices"), 0, QStringLiteral("Pay supplier\r\ninvoices")},
        {QStringLiteral("To approve order"), 0, QStringLiteral("To approve\r\norder")},
        {QStringLiteral("Pay invoices"), 0, QStringLiteral("Pay invoices")},
        {QStringLiteral("Go"), 0, QStringLiteral("Go")},
        {QStringLiteral("Invoicing"), 0, QStringLiteral("Invoicing")},
        {QStringLiteral("1.2. Approve purchase order"), 3, QStringLiteral("1.2. Approve\r\npurchase order")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kClassVimoShared::FSplitTwoLines(c.in, c.column), c.out) << c.in.toStdString();
    // Positions count from 1: "ab cd ef" has blanks at 3 and 6, and a search from 3 passes over
    // the blank it starts on and yields 6. The value -7 cannot be a position, so it reveals
    // whether the output was written.
    int position = -7;
    EXPECT_TRUE(kClassVimoShared::FFindNextBlank(QStringLiteral("ab cd ef"), 3, position));
    EXPECT_EQ(position, 6);
    // Set again because the successful search overwrote it; a failed search must leave the
    // caller's variable alone.
    position = -7;
    EXPECT_FALSE(kClassVimoShared::FFindNextBlank(QStringLiteral("ab cd"), 3, position));
    EXPECT_EQ(position, -7);
}

TEST(VimoText, SameTextIgnoresCaseOnly)
{
    // Accented letters match across case, but an accent or a trailing blank makes a difference,
    // and "ß" is not expanded to "SS".
    const struct
    {
        QString a;
        QString b;
        bool same;
    } cases[] = {
        {QStringLiteral("Área"), QStringLiteral("ÁREA"), true},
        {QStringLiteral("Area"), QStringLiteral("Área"), false},
        {QStringLiteral("Sales "), QStringLiteral("Sales"), false},
        {QStringLiteral("straße"), QStringLiteral("STRASSE"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kClassVimoShared::FSameText(c.a, c.b), c.same) << c.a.toStdString() << " / " << c.b.toStdString();
}

TEST(VimoImporter, DisplaysShowVerdictsAndCountsAndResetClearsThem)
{
    kClassVimoImporter importer;
    // QLabel is a widget, so a QApplication has to exist before this test runs.
    QLabel projectSheet, modelsSheet, groups, models, objects;
    QLabel name, importedGroups, importedModels, importedObjects, occurrences, connectors;
    ASSERT_TRUE(importer.cSetSourceDisplay(&projectSheet, &modelsSheet, &groups, &models, &objects));
    ASSERT_TRUE(importer.cSetImportDisplay(&name, &importedGroups, &importedModels, &importedObjects, &occurrences, &connectors));
    importer.GroupCount = 3;
    importer.ModelCount = 12;
    importer.ObjectCount = 140;
    importer.FShowProjectSheetResult(true);
    // The rejected models sheet leaves the object label empty although ObjectCount is 140, while
    // the group and model counts appear with the approved project sheet.
    importer.FShowModelsSheetResult(false);
    EXPECT_EQ(QStringList({projectSheet.text(), groups.text(), models.text(), modelsSheet.text(), objects.text()}),
              (QStringList{"Aprobada", "3", "12", "Rechazada", ""}));
    importer.ProjectAccess.Name = QStringLiteral("Acme");
    importer.ImportedGroups = 3;
    importer.ImportedModels = 12;
    // Sublevels have no label of their own; they are added to the models, so 12 + 4 shows as 16.
    // The connector counter is never set here and shows as "0", not as an empty text.
    importer.ImportedSublevels = 4;
    importer.ImportedObjects = 140;
    importer.ImportedOccurrences = 139;
    importer.FShowImportResult();
    EXPECT_EQ(QStringList({name.text(), importedGroups.text(), importedModels.text(), importedObjects.text(), occurrences.text(),
                           connectors.text()}),
              (QStringList{"  Nombre: Acme", "3", "16", "140", "139", "0"}));
    // Raised by hand so that the check after the reset proves it was cleared.
    importer.ReadyToImport = true;
    ASSERT_TRUE(importer.cReset());
    EXPECT_FALSE(importer.ReadyToImport);
    // The name label is left out because it returns to its bare heading instead of becoming empty.
    for (QLabel* label : {&projectSheet, &modelsSheet, &groups, &models, &objects, &importedGroups, &importedModels, &importedObjects,
                          &occurrences, &connectors})
        EXPECT_EQ(label->text(), QString());
    EXPECT_EQ(name.text(), QStringLiteral("  Nombre:"));
    // A reset without displays touches nothing.
    kClassVimoImporter bare;
    EXPECT_TRUE(bare.cReset());
}

TEST(VimoImporter, MessagesAreComposedFromTheirHeadings)
{
    kClassVimoImporter importer;
    // These sizes are asserted, not merely expected, because the indexes below, up to 21 and 13,
    // must exist before they are read.
    ASSERT_EQ(importer.ImporterTexts.size(), 23);
    ASSERT_EQ(importer.ImporterMessages.size(), 14);
    EXPECT_EQ(importer.ImporterTexts[21],
              QStringLiteral("ERROR AL INTENTAR ABRIR ARCHIVO MS-EXCEL\r\nArchivo MS-Excel no encontrado"));
    // Messages 3 and 4 share heading and sheet line and differ only in the cell named, so a shift
    // by one in the list would show here.
    EXPECT_EQ(importer.ImporterMessages[3], QStringLiteral("CÉLULA OBLIGATORIA NO LLENADA\r\nHoja Proyecto\r\nCélula NOMBRE DEL "
                                                           "PROYECTO no llenada."));
    EXPECT_EQ(importer.ImporterMessages[4], QStringLiteral("CÉLULA OBLIGATORIA NO LLENADA\r\nHoja Proyecto\r\nCélula NOMBRE DEL "
                                                           "GRUPO no llenada."));
    EXPECT_EQ(importer.ImporterMessages[13],
              QStringLiteral("DATO DE OBJETO NO IMPORTADO\r\nEl sistema no creó subnivel para objeto"));
    EXPECT_EQ(importer.ModelsColumnsEn.size(), 10);
    EXPECT_EQ(importer.ModelsColumnsEs[2], QString());
}
