/*
 * Drives the FAD report dialog with mouse and keys, once per database backend, and checks the
 * workbooks it writes. One dialog instance gets four sources in turn, and fadRunScope runs each of
 * them modally and returns the path of the new file, or an empty string if there is none. All four
 * files are then dumped to JSON in one call, from which cellText, cellFill and rowTexts read. The
 * ASSERT checks on the paths come before the dump, because each path is the key under which its
 * book is looked up afterwards.
 */
#include "fadraci/FormReportFADs.h"
#include "fadraci/ReportWorld.h"
#include "support/ModalSupport.h"
#include "support/OfficeTools.h"
#include "support/TestEnv.h"
#include "util/kfgSettings.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProgressBar>
#include <QRadioButton>
#include <QSet>
#include <QStatusBar>

using reporttest::ReportWorld;
using vimotest::DbBackend;

namespace {

// The user picks the scope and the width option with the mouse, presses F2 and closes the
// dialog with Esc; the workbook written is read back with openpyxl.
QString fadRunScope(TfrmReportFADs& pDialog, QRadioButton* TfrmReportFADs::*pScope,
                    QRadioButton* TfrmReportFADs::*pWidths, const QString& pPicture = QString())
{
    // The callback is registered before exec(), because exec() blocks until the dialog closes and
    // the clicks have to happen inside it. The captured references stay valid, as exec() returns
    // within this same function.
    vimotest::onModal<TfrmReportFADs>(&pDialog, [&](TfrmReportFADs* pShown) {
        vimotest::activate(pShown);
        QRadioButton* scope = pShown->*pScope;
        // The click lands near the left edge, on the button's indicator. A layout can stretch a
        // radio button beyond its text, and Qt ignores clicks on the empty part, where the centre
        // may lie.
        QTest::mouseClick(scope, Qt::LeftButton, {}, QPoint(8, scope->height() / 2));
        QRadioButton* widths = pShown->*pWidths;
        QTest::mouseClick(widths, Qt::LeftButton, {}, QPoint(8, widths->height() / 2));
        if (!pPicture.isEmpty())
            pShown->grab().save(QDir::current().filePath(pPicture + QStringLiteral("_before.png")));
        QTest::keyClick(pShown, Qt::Key_F2);
        if (!pPicture.isEmpty())
            pShown->grab().save(QDir::current().filePath(pPicture + QStringLiteral("_after.png")));
        // Esc ends exec(); without it the test would stay in the modal loop.
        QTest::keyClick(pShown, Qt::Key_Escape);
    });
    // The dialog is reused, so ResultFile may still hold the path of the run before. If the group
    // run wrote nothing and the project's path stayed in place, the comparison gives an empty
    // string, and the caller's check fails instead of reading the project's book twice.
    const QString before = pDialog.ResultFile;
    pDialog.exec();
    return pDialog.ResultFile == before ? QString() : pDialog.ResultFile;
}

// Each step of the chain falls back to an empty value, so a missing cell and an empty one both
// read as "". A number also gives "", because toString() does not convert; numeric cells have to
// be read with toInt().
QString cellText(const QJsonObject& pCells, const char* pAddress)
{
    return pCells.value(QLatin1String(pAddress)).toObject().value(QStringLiteral("v")).toString();
}

// An empty result means that the dump has no fill for the cell, which differs from "FFFFFF", a
// cell filled in white.
QString cellFill(const QJsonObject& pCells, const char* pAddress)
{
    return pCells.value(QLatin1String(pAddress)).toObject().value(QStringLiteral("fill")).toString();
}

// Column letters A.. of a row's texts, up to the last column given.
QStringList rowTexts(const QJsonObject& pCells, int pRow, int pLastColumn)
{
    QStringList texts;
    // The letter is 'A' plus the offset, which holds for up to 26 columns. Row 3 with 10 columns
    // reads A3 to J3.
    for (int c = 0; c < pLastColumn; ++c)
        texts << cellText(pCells, QStringLiteral("%1%2").arg(QChar(u'A' + c)).arg(pRow).toLatin1().constData());
    return texts;
}

// The fixture holds no state. It carries the backend parameter, from which the test builds its own
// world.
class FadReport : public ::testing::TestWithParam<DbBackend>
{
};

}  // namespace

// The project's workbook is checked in full. The other three are checked where the narrower scope
// changes the columns or the rows.
TEST_P(FadReport, FourScopesGiveTheConsolidatedWorkbook)
{
    ReportWorld world(GetParam());
    ASSERT_EQ(world.problem(), QString());
    const QString folder = vimotest::newTempDir() + u'/';
    // The path is stored before the dialog is built, since TargetPath is expected to hold it right
    // after construction. The closing slash belongs to the expected value, as the comparisons are
    // exact.
    kfgSetLastPath(QStringLiteral("Report.Fad"), folder);
    officetest::OpenRecorder desktop;
    TfrmReportFADs dialog(&world.Services);
    EXPECT_EQ(dialog.TargetPath, folder);
    const kClassMethodology& methodology = world.Services.Methodology;
    // The screenshots have fixed names in the current directory, so one backend alone takes them.
    // The PDF check at the end depends on the same flag.
    const bool sqlite = GetParam() == DbBackend::SQLite;

    ASSERT_TRUE(world.source(dialog, world.projectId));
    const QString project = fadRunScope(dialog, &TfrmReportFADs::rdbDatabase, &TfrmReportFADs::ckbAutofitLimited,
                                        sqlite ? QStringLiteral("reports_fad_dialog") : QString());
    ASSERT_FALSE(project.isEmpty()) << world.messages.texts.join(u'|').toStdString();
    // value(0) gives an empty string for an empty list, so a missing message fails the comparison
    // instead of stopping the program.
    EXPECT_EQ(world.messages.texts.value(0),
              QStringLiteral(" CREATE CONSOLIDATED FAD REPORT \r\n \r\n The consolidated FAD report \r\n \r\n has been created "));
    EXPECT_TRUE(dialog.actView->isEnabled());
    EXPECT_EQ(kfgIniReadString(QStringLiteral("Report.Fad"), QStringLiteral("LastPath")), folder);

    ASSERT_TRUE(world.source(dialog, world.groupNorth));
    const QString group = fadRunScope(dialog, &TfrmReportFADs::rdbGroup, &TfrmReportFADs::ckbAutofitSimple);
    ASSERT_TRUE(world.source(dialog, world.ids.value(QStringLiteral("Alta"))));
    const QString below = fadRunScope(dialog, &TfrmReportFADs::rdbModelList, &TfrmReportFADs::ckbAutofitNo);
    ASSERT_TRUE(world.source(dialog, world.ids.value(QStringLiteral("Alta fino"))));
    const QString single = fadRunScope(dialog, &TfrmReportFADs::rdbModelSingle, &TfrmReportFADs::ckbAutofitLimited);
    ASSERT_FALSE(group.isEmpty());
    ASSERT_FALSE(below.isEmpty());
    ASSERT_FALSE(single.isEmpty());
    // Each run proposed a new name, so no workbook overwrote another.
    EXPECT_EQ(QSet<QString>({project, group, below, single}).size(), 4);

    // The result is keyed by file path; each entry is an array of sheets, and a sheet holds its
    // cells by address.
    const QJsonObject books = reporttest::dumpWorkbooks({project, group, below, single});
    const QJsonObject all = books.value(project).toArray().at(0).toObject().value(QStringLiteral("cells")).toObject();
    const QString activityColor = reporttest::rgbText(methodology.cObjDataDefaultColor(11));
    // Header rows: fixed texts on the activity colour, the connector types by description with
    // their codes above on grey, the path headers on silver under black.
    EXPECT_EQ(rowTexts(all, 2, 10),
              (QStringList{"Tipo de Actividad", "Actividad", "Descripción de la Actividad", "Ejecuta", "Participa", "Soporta",
                           "Grupo", "Modelo de nivel 1", "Modelo de nivel 2", "Modelo de nivel 3"}));
    // Row 1 holds the connector type codes as numbers, hence toInt() here.
    EXPECT_EQ(all.value(QStringLiteral("D1")).toObject().value(QStringLiteral("v")).toInt(), ReportWorld::Ejecuta);
    EXPECT_EQ(all.value(QStringLiteral("F1")).toObject().value(QStringLiteral("v")).toInt(), ReportWorld::Soporta);
    // In the data rows the last cell of a path is E6E6E6 and the path cells before it are white.
    // Row 3 ends at level 1, so H3 is grey; row 5 ends at level 2, so I5 is; row 6 reaches level
    // 3, so I6 is white and J6 grey.
    const struct { const char* cell; QString fill; } fills[] = {
        {"A1", "000000"}, {"C1", "000000"}, {"D1", "808080"}, {"F1", "808080"}, {"G1", "000000"}, {"J1", "000000"},
        {"A2", activityColor}, {"C2", activityColor},
        {"D2", reporttest::rgbText(methodology.cObjDataDefaultColor(23))},
        {"E2", "C0C0C0"},
        {"F2", reporttest::rgbText(methodology.cObjDataDefaultColor(30))},
        {"G2", "C0C0C0"}, {"J2", "C0C0C0"},
        {"B3", "FFFFFF"}, {"H3", "E6E6E6"}, {"G3", "FFFFFF"}, {"I6", "FFFFFF"}, {"J6", "E6E6E6"}, {"I5", "E6E6E6"},
    };
    for (const auto& f : fills)
        EXPECT_EQ(cellFill(all, f.cell), f.fill) << f.cell;
    EXPECT_EQ(cellFill(all, "J5"), QString()) << "a cell beyond a shorter path has no fill";
    // Keeps the D2 check meaningful: if the colour of type 23 were silver, D2 could not be told
    // from the silver E2.
    EXPECT_NE(reporttest::rgbText(methodology.cObjDataDefaultColor(23)), QStringLiteral("C0C0C0"));

    // One row per activity occurrence, by model name, then activity name; the same activity in
    // two models gets the same allocations; names in name order on lines of their own.
    const QString manual = methodology.cObjDataDefaultName(11, true);
    // The model name that sorts the rows is the last filled path cell: Alta, Alta, Alta detalle,
    // Alta fino, Cobro for rows 3 to 7. Within Alta, "Archivar" comes before "Registrar pedido".
    EXPECT_EQ(rowTexts(all, 3, 10), (QStringList{manual, "Archivar", "Guarda el pedido", "", "", "", "Grupo Norte", "Alta", "", ""}));
    EXPECT_EQ(rowTexts(all, 4, 10),
              (QStringList{manual, "Registrar pedido", "Registra el pedido en el sistema", "Analista\r\nVendedor", "", "SAP",
                           "Grupo Norte", "Alta", "", ""}));
    EXPECT_EQ(rowTexts(all, 5, 10),
              (QStringList{methodology.cObjDataDefaultName(16, true), " SUMA(1)", "", "", "", "", "Grupo Norte", "Alta",
                           "Alta detalle", ""}));
    // The name in B5 looks like a formula call, so its cell type is checked as well: "s" is
    // openpyxl's mark for text, while a formula has "f".
    EXPECT_EQ(all.value(QStringLiteral("B5")).toObject().value(QStringLiteral("t")).toString(), QStringLiteral("s"));
    EXPECT_EQ(rowTexts(all, 6, 10),
              (QStringList{methodology.cObjDataDefaultName(190, true), "Aprobar", "", "", "Vendedor", "", "Grupo Norte",
                           "Alta", "Alta detalle", "Alta fino"}));
    EXPECT_EQ(rowTexts(all, 7, 10),
              (QStringList{manual, "Registrar pedido", "Registra el pedido en el sistema", "Analista\r\nVendedor", "", "SAP",
                           "Grupo Sur", "Cobro", "", ""}));
    // The data ends at row 7. The address itself must be absent, because an empty text would not
    // rule out an existing blank cell.
    EXPECT_FALSE(all.contains(QStringLiteral("A8")));

    // Fonts, alignment and borders.
    const QJsonArray headerFont = all.value(QStringLiteral("E2")).toObject().value(QStringLiteral("font")).toArray();
    // The font array begins with name, size and bold.
    EXPECT_EQ(headerFont.at(0).toString(), QStringLiteral("Verdana"));
    EXPECT_EQ(headerFont.at(1).toDouble(), 9.0);
    EXPECT_TRUE(headerFont.at(2).toBool());
    const QJsonArray dataFont = all.value(QStringLiteral("H6")).toObject().value(QStringLiteral("font")).toArray();
    EXPECT_EQ(dataFont.at(0).toString(), QStringLiteral("Verdana"));
    EXPECT_EQ(dataFont.at(1).toDouble(), 8.0);
    EXPECT_FALSE(dataFont.at(2).toBool());
    EXPECT_EQ(all.value(QStringLiteral("B2")).toObject().value(QStringLiteral("border")).toArray(),
              (QJsonArray{"thick", "000000"}));
    EXPECT_EQ(all.value(QStringLiteral("B4")).toObject().value(QStringLiteral("border")).toArray(),
              (QJsonArray{"thin", "808080"}));
    EXPECT_TRUE(all.value(QStringLiteral("D4")).toObject().value(QStringLiteral("wrap")).toBool());
    EXPECT_EQ(all.value(QStringLiteral("D2")).toObject().value(QStringLiteral("h")).toString(), QStringLiteral("center"));
    // "Autofit con límites" 20 to 80: every column inside.
    const QJsonObject widths = books.value(project).toArray().at(0).toObject().value(QStringLiteral("widths")).toObject();
    for (const char* letter : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}) {
        // A column without a width reads as 0 and so fails the lower bound.
        const double width = widths.value(QLatin1String(letter)).toDouble();
        EXPECT_GE(width, 20.0) << letter;
        EXPECT_LE(width, 80.0) << letter;
    }

    // The group: its own allocation models only (no "Soporta" from Grupo Sur).
    const QJsonObject north = books.value(group).toArray().at(0).toObject().value(QStringLiteral("cells")).toObject();
    // Connector columns exist just for the types found in the scope. Without "Soporta" there are
    // two of them, and the path starts one column earlier than in the project's book.
    EXPECT_EQ(rowTexts(north, 2, 5), (QStringList{"Tipo de Actividad", "Actividad", "Descripción de la Actividad", "Ejecuta", "Participa"}));
    EXPECT_EQ(cellText(north, "B7"), QString());
    EXPECT_EQ(cellText(north, "B6"), QStringLiteral("Aprobar"));
    // The model and those below it: "FAD alta" is below "Alta", "SIPOC norte" is not.
    const QJsonObject tree = books.value(below).toArray().at(0).toObject().value(QStringLiteral("cells")).toObject();
    // "Participa" came from "SIPOC norte", so its column is gone and "Aprobar" has no allocation
    // left. Three fixed columns, one connector type, the group and three levels make the eight
    // columns read below.
    EXPECT_EQ(rowTexts(tree, 2, 5), (QStringList{"Tipo de Actividad", "Actividad", "Descripción de la Actividad", "Ejecuta", "Grupo"}));
    EXPECT_EQ(rowTexts(tree, 6, 8), (QStringList{methodology.cObjDataDefaultName(190, true), "Aprobar", "", "", "Grupo Norte",
                                                 "Alta", "Alta detalle", "Alta fino"}));
    const QJsonObject standardWidths = books.value(below).toArray().at(0).toObject().value(QStringLiteral("widths")).toObject();
    // isNull() is false for a missing key, so the dump has to list column B with an explicit null.
    EXPECT_TRUE(standardWidths.value(QStringLiteral("B")).isNull()) << "standard width: none set";
    // The model alone, without any allocation model: the path begins in column D.
    const QJsonObject alone = books.value(single).toArray().at(0).toObject().value(QStringLiteral("cells")).toObject();
    // The path still starts at the top model, although "Alta fino" is the one model in scope.
    EXPECT_EQ(rowTexts(alone, 2, 7), (QStringList{"Tipo de Actividad", "Actividad", "Descripción de la Actividad", "Grupo",
                                                  "Modelo de nivel 1", "Modelo de nivel 2", "Modelo de nivel 3"}));
    EXPECT_EQ(rowTexts(alone, 3, 7), (QStringList{methodology.cObjDataDefaultName(190, true), "Aprobar", "", "Grupo Norte",
                                                  "Alta", "Alta detalle", "Alta fino"}));

    if (sqlite) {
        // An independent office reads the names in the project's workbook.
        const QString pdfFolder = vimotest::newTempDir();
        // The conversion reports a problem as text, so an empty string means success. The PDF is
        // then looked up under the workbook's name without its last suffix.
        ASSERT_EQ(officetest::soffice(QStringLiteral("pdf"), {project}, pdfFolder), QString());
        const QString text = officetest::pdfText(QDir(pdfFolder).filePath(QFileInfo(project).completeBaseName() + ".pdf"));
        for (const char* name : {"Registrar pedido", "Analista", "Vendedor", "SAP", "Alta fino", "Grupo Sur"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << name;
    }
}

// The name function ends each test name with the backend's name instead of an index. GoogleTest
// accepts only letters, digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Backends, FadReport, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
