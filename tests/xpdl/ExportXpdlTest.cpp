/*
 * Works the XPDL export dialog with mouse and keyboard on a model inserted straight into a test
 * database, then checks its labels, the messages shown and the file written. Each test builds a
 * world, inserts a model, opens it, logs in and then clicks the ribbon button, in that order. The
 * dialog is modal, so a callback running while it is open copies out what it shows, and most
 * checks follow once it has closed. The name test reads the real file back with xmllint and
 * Python, so both must be installed.
 */
#include "maintenance/ExchangeWorld.h"

#include "maintenance/MaintenanceWorld.h"
#include "util/kfgConvert.h"
#include "util/kfgFolders.h"
#include "xpdl/FormExportXPDL.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QProcess>
#include <QPushButton>

using exchangetest::ExchangeWorld;

namespace {

// A BPMN model of the world's group "G1" with a start, a task and an end joined by flows, and
// the given number of vertical lanes (occurrence type 148) and vertical occurrences of type 201.
void bpmnModel(ExchangeWorld& pWorld, const char* pModel, const char* pName, int pLanes, int pType201 = 0)
{
    // The model goes in before its elements, whose occurrences refer to it by this id.
    pWorld.model(pWorld.group, pModel, pName, 150);
    const QString m = QLatin1String(pModel);
    // The ids contain the model's id: kind "O" and number 2 in "M-ALTA" give "O-M-ALTA-2". The
    // two-argument arg fills %1 and %2 in one pass, and the number then takes the remaining %3.
    const auto id = [&](const char* pKind, int pNumber) { return QStringLiteral("%1-%2-%3").arg(QLatin1String(pKind), m).arg(pNumber); };
    AdoQuery* q = pWorld.q();
    // Writes an object and its occurrence under the same number, which is what lets the flows
    // below find both ends by number. A failed insert throws, so the test stops instead of
    // exporting half a model.
    const auto element = [&](int pNumber, int pType, int pOccType, const QString& pName, int pX) {
        if (!kfgInsertObject(q, id("O", pNumber), QStringLiteral("G1"), pName, pType, QString(), QString(),
                             QStringLiteral("ana"), QStringLiteral("pc"), 2)
            || !kfgInsertObjOcc(q, id("S", pNumber), pOccType, id("O", pNumber), m, pX, 100, 120, 80, 0, -1, -1, -1,
                                QStringLiteral("ana"), QStringLiteral("pc"), pNumber, 0))
            throw std::runtime_error("element");
    };
    // These three must keep the consecutive numbers 1 to 3, because each flow joins an element to
    // the one numbered after it.
    element(1, 160, 160, QStringLiteral("Inicio"), 40);
    element(2, 194, 194, QStringLiteral("Revisar pedido"), 200);
    element(3, 180, 180, QStringLiteral("Fin"), 400);
    // Lanes are numbered from 10 and the type 201 elements from 20, so with both present an
    // eleventh lane would take the id of the first type 201 element.
    for (int lane = 0; lane < pLanes; ++lane)
        element(10 + lane, 148, 148, QStringLiteral("Carril %1").arg(lane + 1), 600 + 220 * lane);
    for (int other = 0; other < pType201; ++other)
        element(20 + other, 201, 201, QStringLiteral("Otro %1").arg(other + 1), 1200 + 220 * other);
    // Flow 1 joins elements 1 and 2, and flow 2 joins 2 and 3. The connector is inserted before
    // its occurrence, which names it.
    for (int flow = 1; flow <= 2; ++flow)
        if (!kfgInsertConnector(q, id("C", flow), QStringLiteral("G1"), QString(), 1, id("O", flow), id("O", flow + 1),
                                QStringLiteral("ana"), QStringLiteral("pc"))
            || !kfgInsertCxnOcc(q, id("X", flow), id("C", flow), m, id("S", flow), id("S", flow + 1), 50, 7, 3))
            throw std::runtime_error("flow");
}

// What one run of the export dialog showed.
struct XpdlSeen
{
    // Stays false when the callback never ran, which tells a dialog that did not open from one
    // with empty labels.
    bool opened = false;
    QString file;
    QString path;
    QString pathWhole;
    QString status;
    bool exportEnabled = false;
};

// Opens the dialog from the ribbon; with pExport clicks the big export button (after choosing
// pChosen in the save dialog when one is given), else presses Esc.
XpdlSeen exportThroughDialog(ExchangeWorld& pWorld, bool pExport, const QString& pChosen = QString())
{
    XpdlSeen seen;
    // The callback is registered before the ribbon button is clicked, since that click opens the
    // modal dialog and does not return while it is up. It holds seen by reference and so has to
    // run before this function returns.
    vimotest::onModal<TfrmExportXPDL>(&pWorld.mdi(), [&](TfrmExportXPDL* d) {
        seen.opened = true;
        EXPECT_TRUE(vimotest::activate(d));
        // The labels are copied before another file is chosen, so they show what the dialog
        // proposed by itself, even when pChosen is given.
        seen.file = d->lblFile->text();
        seen.path = d->lblPath->text();
        seen.pathWhole = d->lblPath->toolTip();
        seen.status = d->pnlMessage->text();
        seen.exportEnabled = d->actExecute->isEnabled();
        if (!pChosen.isEmpty()) {
            // The answer has to be prepared before the click, because the save dialog opens inside
            // it and blocks. Afterwards the export dialog is activated again before it receives
            // more input.
            exchangetest::answerFileDialog(d, pChosen);
            QTest::mouseClick(d->btnFilenameBig, Qt::LeftButton);
            EXPECT_TRUE(vimotest::activate(d));
        }
        // Esc is also the way out when exporting is disabled; otherwise the modal dialog would
        // stay open and the test would hang. Callers see that case in exportEnabled.
        if (pExport && seen.exportEnabled)
            QTest::mouseClick(d->btnExecuteBig, Qt::LeftButton);
        else
            QTest::keyClick(d, Qt::Key_Escape);
    });
    QToolButton* button = pWorld.ribbonButton(QStringLiteral("btnExportXpdl"));
    // A fatal ASSERT cannot be used in a function that returns a value, so a missing button is
    // recorded here and the click is guarded separately.
    EXPECT_NE(button, nullptr);
    if (button)
        QTest::mouseClick(button, Qt::LeftButton);
    QTest::qWait(20);
    return seen;
}

// The result ends in a slash, so callers append the file name directly.
QString xpdlFolder()
{
    return kfgProgramFolder() + QStringLiteral("Xpdl/");
}

// xmllint's verdict and python's count of Activity and Lane elements, or the reason it failed.
QString readBack(const QString& pFile)
{
    // Each program gets 30 seconds. A failure returns its error text in place of the counts, so
    // the caller's comparison with "3 0" prints the reason. A program that could not be started
    // leaves just the prefix, as it wrote no error text.
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), pFile});
    if (!lint.waitForFinished(30000) || lint.exitCode() != 0)
        return QStringLiteral("xmllint: ") + QString::fromUtf8(lint.readAllStandardError());
    // Debian's interpreter itself: a launcher on the PATH (pyenv's shims) costs a second a start.
    QProcess python;
    // With -c the file arrives as sys.argv[1]. Elements are matched with their namespace, so a
    // file written under a different one would count as "0 0".
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, xml.etree.ElementTree as E\n"
                                 "r = E.parse(sys.argv[1]).getroot()\n"
                                 "n = '{http://www.wfmc.org/2009/XPDL2.2}'\n"
                                 "print(len(list(r.iter(n + 'Activity'))), len(list(r.iter(n + 'Lane'))))"),
                  pFile});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return QStringLiteral("python: ") + QString::fromUtf8(python.readAllStandardError());
    // print ends its line with a newline, which has to go before the text can equal "3 0".
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

}  // namespace

TEST(ExportXpdl, ProposedNamesAndNumberedSecondExport)
{
    struct Case
    {
        const char* model;
        const char* name;
        QString cleaned;
    };
    // The slash, colon, asterisk and question mark each turn into a hyphen, so "a/b:c*d?" becomes
    // "a-b-c-d-". An empty model name falls back to "filename".
    const Case cases[] = {
        {"M-ALTA", "Alta de pedidos", QStringLiteral("Alta de pedidos")},
        {"M-ODD", "a/b:c*d?", QStringLiteral("a-b-c-d-")},
        {"M-EMPTY", "", QStringLiteral("filename")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        ExchangeWorld w(false);
        ASSERT_EQ(w.Problem, QString());
        bpmnModel(w, c.model, c.name, 0);
        w.open(c.model);
        w.login(QStringLiteral("mvimo"));
        const QString stem = kfgTimeStampPrefix() + c.cleaned;

        const XpdlSeen first = exportThroughDialog(w, true);
        ASSERT_TRUE(first.opened);
        EXPECT_TRUE(first.exportEnabled);
        EXPECT_EQ(first.status, QStringLiteral("  Exportación del modelo habilitada"));
        // The label puts a space before the name; the file on disk does not have it.
        EXPECT_EQ(first.file, QLatin1Char(' ') + stem + QStringLiteral(".xpdl"));
        // A folder too long for its box shows its start and end, the whole of it in the tooltip.
        EXPECT_EQ(first.pathWhole, xpdlFolder());
        // The label may show the folder whole or shortened. If shortened, it must keep the first
        // eight and last eight characters, with an ellipsis (U+2026) in it.
        if (first.path != QLatin1Char(' ') + xpdlFolder()) {
            EXPECT_TRUE(first.path.startsWith(QLatin1Char(' ') + xpdlFolder().left(8))) << first.path.toStdString();
            EXPECT_TRUE(first.path.contains(QChar(0x2026))) << first.path.toStdString();
            EXPECT_TRUE(first.path.endsWith(xpdlFolder().right(8))) << first.path.toStdString();
        }
        EXPECT_EQ(w.dialogs.Messages.value(0), QStringLiteral("Exportación completada con éxito"));
        // Start, task and end each count as an Activity, which makes 3; the model has no lanes,
        // hence 0.
        EXPECT_EQ(readBack(xpdlFolder() + stem + QStringLiteral(".xpdl")), QStringLiteral("3 0"));

        // The first export's file now exists, so the dialog proposes the name with " (01)". This
        // run leaves with Esc, and the check on disk shows that proposing a name creates no file.
        const XpdlSeen second = exportThroughDialog(w, false);
        EXPECT_EQ(second.file, QLatin1Char(' ') + stem + QStringLiteral(" (01).xpdl"));
        EXPECT_FALSE(QFileInfo::exists(xpdlFolder() + stem + QStringLiteral(" (01).xpdl")));
    }
}

TEST(ExportXpdl, VerticalLaneWarningsAndFailedExport)
{
    const QString done = QStringLiteral("Exportación completada con éxito");
    // The warning and the success text arrive joined in a single message, which is why the list
    // compared below has one entry.
    const QString tail = QStringLiteral("\r\n\r\nEste objeto no puede ser importado en algunas herramientas BPM.\r\n\r\n\r\n") + done;
    struct Case
    {
        const char* model;
        int lanes;
        int type201;
        QString message;
    };
    // The first case has one lane and two type 201 elements and still expects the singular text,
    // so those elements must not count as lanes. The last has one such element alone and expects
    // no warning.
    const Case cases[] = {
        {"M-LANE1", 1, 2, QStringLiteral("El modelo contiene una lane vertical.") + tail},
        {"M-LANE2", 2, 0, QStringLiteral("El modelo contiene lanes verticales.") + tail},
        {"M-LANE0", 0, 1, done},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        ExchangeWorld w(false);
        ASSERT_EQ(w.Problem, QString());
        bpmnModel(w, c.model, c.model, c.lanes, c.type201);
        w.open(c.model);
        w.login(QStringLiteral("mvimo"));
        const XpdlSeen seen = exportThroughDialog(w, true);
        ASSERT_TRUE(seen.opened);
        EXPECT_EQ(w.dialogs.Messages, QStringList{c.message});
        // The form is read through its pointer after closing, so closing must hide it and not
        // destroy it.
        EXPECT_EQ(w.mdi().frmExportXPDL->isVisible(), false);
    }

    // A file that cannot be written is reported as not exported, and the window closes.
    ExchangeWorld w(false);
    ASSERT_EQ(w.Problem, QString());
    // The model has a vertical lane on purpose: the single message expected below holds the error
    // alone, without the lane warning.
    bpmnModel(w, "M-FAIL", "Falla", 1);
    w.open("M-FAIL");
    w.login(QStringLiteral("mvimo"));
    const QString blocked = mainttest::unwritableFolder() + QStringLiteral("falla.xpdl");
    const XpdlSeen seen = exportThroughDialog(w, true, blocked);
    ASSERT_TRUE(seen.opened);
    ASSERT_EQ(w.dialogs.Messages.size(), 1);
    EXPECT_EQ(w.dialogs.Messages[0], QStringLiteral("Error al exportar el modelo a archivo XPDL\r\n\r\n"
                                                    "No se pudo crear el archivo: ")
                                         + blocked);
    EXPECT_EQ(w.dialogs.Kinds.value(0), 2);
    EXPECT_FALSE(w.mdi().frmExportXPDL->isVisible());
}

// The dialog sits centred inside the main window each time it is activated, also after the user
// moved it; a long model name or a deep folder is shortened in its two boxes instead of widening
// the window.
TEST(ExportXpdl, TheDialogStaysCentredInsideTheMainWindowWithLongNamesShortened)
{
    ExchangeWorld w(false);
    ASSERT_EQ(w.Problem, QString());
    const QString longName = QStringLiteral("Alta de pedidos de clientes nacionales y de exportación con revisión "
                                            "de crédito, de existencias y de condiciones de entrega");
    // The temporary byte array lives until the end of this statement, so its pointer is valid
    // during the call but must not be kept beyond it.
    bpmnModel(w, "M-LONG", longName.toUtf8().constData(), 0);
    w.open("M-LONG");
    w.login(QStringLiteral("mvimo"));
    const QString deep = vimotest::newTempDir() + QStringLiteral("/carpeta con un nombre bastante largo/otra carpeta "
                                                                "con un nombre todavía más largo que la anterior/");
    // The folder has to exist for the choice made in the save dialog. No file is exported into it,
    // since each case ends with Esc.
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString chosenFile = deep + QStringLiteral("archivo exportado con un nombre muy largo.xpdl");
    struct Case
    {
        const char* name;
        QRect main;
        QString chosen;
    };
    const Case cases[] = {
        {"long model name", QRect(0, 0, 1280, 800), QString()},
        {"long folder, moved first", QRect(150, 90, 1100, 760), chosenFile},
        // Narrower than the dialog: its top-left corner stays inside.
        {"small main window", QRect(40, 30, 760, 200), QString()},
    };
    // The folder chosen last is where the next showing proposes its file.
    QString folder = xpdlFolder();
    // The cases share one world, so their order matters: the third chooses no file, yet expects
    // the folder that the second one chose.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.mdi().setGeometry(c.main);
        QApplication::processEvents();
        QRect dialog;
        QString file, path, fileTip, pathTip;
        bool fits = false;
        vimotest::onModal<TfrmExportXPDL>(&w.mdi(), [&](TfrmExportXPDL* d) {
            EXPECT_TRUE(vimotest::activate(d));
            if (!c.chosen.isEmpty()) {
                // The user drags it aside, chooses the file and comes back to it.
                d->move(d->pos() + QPoint(200, 120));
                exchangetest::answerFileDialog(d, c.chosen);
                QTest::mouseClick(d->btnFilenameBig, Qt::LeftButton);
                EXPECT_TRUE(vimotest::activate(d));
            }
            // Lets pending moves and layout finish before positions and label widths are read.
            QApplication::processEvents();
            dialog = d->frameGeometry();
            file = d->lblFile->text();
            path = d->lblPath->text();
            fileTip = d->lblFile->toolTip();
            pathTip = d->lblPath->toolTip();
            // Both texts are measured with the font of lblFile, which holds as long as the two
            // labels share a font.
            const QFontMetrics metrics(d->lblFile->font());
            fits = metrics.horizontalAdvance(file) < d->lblFile->width()
                   && metrics.horizontalAdvance(path) < d->lblPath->width();
            // Leaves a picture in the working directory, such as xpdl-export-long-model-name.png;
            // whether saving worked is not checked.
            d->grab().save(QStringLiteral("xpdl-export-%1.png").arg(QString::fromLatin1(c.name).replace(u' ', u'-')));
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QTest::mouseClick(w.ribbonButton(QStringLiteral("btnExportXpdl")), Qt::LeftButton);
        QTest::qWait(20);
        const QRect main = w.mdi().frameGeometry();
        ASSERT_TRUE(dialog.isValid());
        // A dialog taller than the main window cannot lie inside it, so in that case only its
        // top-left corner is checked.
        if (dialog.height() <= main.height()) {
            EXPECT_TRUE(main.contains(dialog)) << dialog.x() << "-" << dialog.right() << " over " << main.x() << "-"
                                               << main.right();
            // One pixel is allowed because QRect::center works in whole pixels, so an odd and an
            // even width cannot share an exact centre.
            EXPECT_LE(std::abs(dialog.center().x() - main.center().x()), 1);
            EXPECT_LE(std::abs(dialog.center().y() - main.center().y()), 1);
        } else {
            EXPECT_TRUE(main.contains(dialog.topLeft())) << dialog.x() << "," << dialog.y();
        }
        EXPECT_TRUE(fits) << file.toStdString() << " | " << path.toStdString();
        // The whole name is one pointer rest away; the shortened text keeps its start and end.
        const QString fullFile = c.chosen.isEmpty() ? kfgTimeStampPrefix() + longName + QStringLiteral(".xpdl")
                                                    : QFileInfo(c.chosen).fileName();
        // Updated before the tooltip check, so the case that chooses the file already expects the
        // new folder, and the case after it does too.
        if (!c.chosen.isEmpty())
            folder = deep;
        EXPECT_EQ(fileTip, fullFile);
        EXPECT_EQ(pathTip, folder);
        EXPECT_TRUE(file.startsWith(QLatin1Char(' ') + fullFile.left(4))) << file.toStdString();
        EXPECT_TRUE(file.endsWith(QStringLiteral(".xpdl"))) << file.toStdString();
        EXPECT_TRUE(path.endsWith(QLatin1Char('/'))) << path.toStdString();
    }
}
