/*
 * Checks the texts that two database windows carry straight after construction, then closes each
 * one through its own button. The tests open no repository themselves and set no value first, so
 * what they compare are the windows' starting texts. Each also hands its window to grabInto and
 * measures labels with textFits.
 */
#include "account/FormDatabaseScript.h"
#include "account/FormDatabaseStructure.h"

#include "AdminFixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TEST(DatabaseStructureWindow, TextsAfterCreation)
{
    TfrmDatabaseStructure window;
    EXPECT_EQ(window.windowTitle(),
              QStringLiteral("   V I M O   -   S U M M A R Y   O F   T H E   D A T A B A S E   S T R U C T U R E"));
    for (const QLabel* value : {window.pnlValue_DatabaseType, window.pnlValue_QuantUsers, window.pnlValue_VersionCurrent,
                                window.pnlValue_VersionDetected, window.pnlValue_VersionRegistered,
                                window.pnlValue_UpdateRequired})
        EXPECT_EQ(value->text(), QStringLiteral("?"));
    // The labels are found by object name: "System" leads to pnlTableName_System,
    // pnlTableRecords_System and pnlValue_System01. findChild gives null for an unknown name and
    // the result is used directly, so a label renamed in the window must be renamed here too.
    for (const char* group : {"System", "Method", "Modeling"}) {
        EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("pnlTableName_") + QLatin1String(group))->text(),
                  QStringLiteral("Table name"));
        EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("pnlTableRecords_") + QLatin1String(group))->text(),
                  QStringLiteral("Records"));
        // The spaces after the zero belong to the expected text.
        EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("pnlValue_") + QLatin1String(group) + QStringLiteral("01"))->text(),
                  QStringLiteral("0   "));
    }
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("pnlTable_System01"))->text(), QStringLiteral(" dbSoftware"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("pnlTable_Modeling09"))->text(), QStringLiteral(" dbProject"));
    EXPECT_EQ(window.lblError_NoTable->text(), QStringLiteral("Total of NoTable Errors: 0"));
    EXPECT_EQ(window.TextNoTable, QStringLiteral("No table  "));
    grabInto(&window, QStringLiteral("database_structure"));
    // findChildren searches nested widgets too, so labels inside panels are measured as well.
    for (const QLabel* label : window.findChildren<QLabel*>())
        EXPECT_TRUE(textFits(label)) << label->objectName().toStdString();
    window.btnClose->click();
    EXPECT_FALSE(window.isVisible());
}

TEST(DatabaseScriptWindow, TextsAfterCreation)
{
    TfrmDatabaseScript window;
    EXPECT_EQ(window.pnlRdbms->text(), QStringLiteral("N/D"));
    EXPECT_EQ(window.txtScript->toPlainText(), QStringLiteral("Linha 1\n*******"));
    EXPECT_EQ(window.txtScript->lineWrapMode(), QPlainTextEdit::NoWrap);
    // Two line breaks mean a tooltip of three lines.
    EXPECT_EQ(window.pnlHow->toolTip().count(QStringLiteral("\r\n")), 2);
    grabInto(&window, QStringLiteral("database_script"));
    EXPECT_TRUE(textFits(window.pnlTitle));
    window.btnOK->click();
    EXPECT_FALSE(window.isVisible());
}
