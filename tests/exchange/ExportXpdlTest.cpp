/*
 * Works the XPDL export dialog from the ribbon button to the message box and checks what it
 * proposes, writes and reports. bpmnModel fills a fresh world with a small process,
 * exportThroughDialog handles the modal dialog and returns the texts it showed, and readBack has
 * two outside programs parse the written file. The numbering test relies on the file its own first
 * export leaves, so its two runs must keep their order.
 */
#include "ExchangeWorld.h"

#include "exchange/FormExportXPDL.h"
#include "maintenance/MaintenanceWorld.h"
#include "util/kfgConvert.h"
#include "util/kfgFolders.h"

#include <QCheckBox>
#include <QProcess>
#include <QPushButton>

using exchangetest::ExchangeWorld;

namespace {

// A BPMN model of the world's group "G1" with a start, a task and an end joined by flows, and
// the given number of vertical lanes (occurrence type 148) and vertical occurrences of type 201.
void bpmnModel(ExchangeWorld& pWorld, const char* pModel, const char* pName, int pLanes, int pType201 = 0)
{
    pWorld.model(pWorld.group, pModel, pName, 150);
    const QString m = QLatin1String(pModel);
    // Kind, model and number make up the id, so "O", "M-ALTA" and 1 give "O-M-ALTA-1". An object
    // and its occurrence share the number, which lets the flows below rebuild both ids.
    const auto id = [&](const char* pKind, int pNumber) { return QStringLiteral("%1-%2-%3").arg(QLatin1String(pKind), m).arg(pNumber); };
    AdoQuery* q = pWorld.q();
    // Inserts a definition, then its drawing, which refers to the definition's id. A refused
    // insert throws, so a test does not go on with half a model.
    const auto element = [&](int pNumber, int pType, int pOccType, const QString& pName, int pX) {
        if (!kfgInsertObject(q, id("O", pNumber), QStringLiteral("G1"), pName, pType, QString(), QString(),
                             QStringLiteral("ana"), QStringLiteral("pc"), 2)
            || !kfgInsertObjOcc(q, id("S", pNumber), pOccType, id("O", pNumber), m, pX, 100, 120, 80, 0, -1, -1, -1,
                                QStringLiteral("ana"), QStringLiteral("pc"), pNumber, 0))
            throw std::runtime_error("element");
    };
    element(1, 160, 160, QStringLiteral("Inicio"), 40);
    element(2, 194, 194, QStringLiteral("Revisar pedido"), 200);
    element(3, 180, 180, QStringLiteral("Fin"), 400);
    // Lanes count from 10 and type 201 elements from 20, so up to ten lanes keep their ids apart
    // from the others.
    for (int lane = 0; lane < pLanes; ++lane)
        element(10 + lane, 148, 148, QStringLiteral("Carril %1").arg(lane + 1), 600 + 220 * lane);
    for (int other = 0; other < pType201; ++other)
        element(20 + other, 201, 201, QStringLiteral("Otro %1").arg(other + 1), 1200 + 220 * other);
    // Flow 1 joins element 1 to 2 and flow 2 joins 2 to 3, so start, task and end must keep
    // consecutive numbers.
    for (int flow = 1; flow <= 2; ++flow)
        if (!kfgInsertConnector(q, id("C", flow), QStringLiteral("G1"), QString(), 1, id("O", flow), id("O", flow + 1),
                                QStringLiteral("ana"), QStringLiteral("pc"))
            || !kfgInsertCxnOcc(q, id("X", flow), id("C", flow), m, id("S", flow), id("S", flow + 1), 50, 7, 3))
            throw std::runtime_error("flow");
}

// What one run of the export dialog showed.
struct XpdlSeen
{
    // Stays false when no dialog appears, which tells that case from a dialog with empty texts.
    bool opened = false;
    QString file;
    QString path;
    QString status;
    bool exportEnabled = false;
};

// Opens the dialog from the ribbon; with pExport clicks the big export button (after choosing
// pChosen in the save dialog when one is given), else presses Esc.
XpdlSeen exportThroughDialog(ExchangeWorld& pWorld, bool pExport, const QString& pChosen = QString())
{
    XpdlSeen seen;
    // Set up before the click below, because a modal dialog keeps the click from returning until
    // it closes.
    vimotest::onModal<TfrmExportXPDL>(&pWorld.mdi(), [&](TfrmExportXPDL* d) {
        seen.opened = true;
        EXPECT_TRUE(vimotest::activate(d));
        // Read before another file is chosen, so seen holds the dialog's own proposal even when
        // pChosen is given.
        seen.file = d->lblFile->text();
        seen.path = d->lblPath->text();
        seen.status = d->pnlMessage->text();
        seen.exportEnabled = d->actExecute->isEnabled();
        if (!pChosen.isEmpty()) {
            exchangetest::answerFileDialog(d, pChosen);
            QTest::mouseClick(d->btnFilenameBig, Qt::LeftButton);
            EXPECT_TRUE(vimotest::activate(d));
        }
        // A disabled export falls to Esc even when pExport is true, so the dialog still closes.
        if (pExport && seen.exportEnabled)
            QTest::mouseClick(d->btnExecuteBig, Qt::LeftButton);
        else
            QTest::keyClick(d, Qt::Key_Escape);
    });
    QToolButton* button = pWorld.ribbonButton(QStringLiteral("btnExportXpdl"));
    EXPECT_NE(button, nullptr);
    if (button)
        QTest::mouseClick(button, Qt::LeftButton);
    QTest::qWait(20);
    return seen;
}

QString xpdlFolder()
{
    return kfgProgramFolder() + QStringLiteral("Xpdl/");
}

// xmllint's verdict and python's count of Activity and Lane elements, or the reason it failed.
QString readBack(const QString& pFile)
{
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), pFile});
    // A program that does not start or exceeds 30 seconds fails the first condition. The text
    // returned then differs from the expected counts, so the caller's comparison fails and shows
    // the reason.
    if (!lint.waitForFinished(30000) || lint.exitCode() != 0)
        return QStringLiteral("xmllint: ") + QString::fromUtf8(lint.readAllStandardError());
    // Debian's interpreter itself: a launcher on the PATH (pyenv's shims) costs a second a start.
    QProcess python;
    // The file follows the script and so arrives as sys.argv[1]. Elements count at any depth, but
    // only in this namespace; three activities without lanes print "3 0".
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, xml.etree.ElementTree as E\n"
                                 "r = E.parse(sys.argv[1]).getroot()\n"
                                 "n = '{http://www.wfmc.org/2009/XPDL2.2}'\n"
                                 "print(len(list(r.iter(n + 'Activity'))), len(list(r.iter(n + 'Lane'))))"),
                  pFile});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return QStringLiteral("python: ") + QString::fromUtf8(python.readAllStandardError());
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
        // Both proposals are compared with this one prefix. For M-ODD the slash, colon, asterisk
        // and question mark each become a hyphen, while an empty name becomes "filename".
        const QString stem = kfgTimeStampPrefix() + c.cleaned;

        const XpdlSeen first = exportThroughDialog(w, true);
        ASSERT_TRUE(first.opened);
        EXPECT_TRUE(first.exportEnabled);
        EXPECT_EQ(first.status, QStringLiteral("  Exportación del modelo habilitada"));
        EXPECT_EQ(first.file, QLatin1Char(' ') + stem + QStringLiteral(".xpdl"));
        EXPECT_EQ(first.path, QLatin1Char(' ') + xpdlFolder());
        // value(0) gives an empty string when no message came, so the check fails instead of
        // reading past the list.
        EXPECT_EQ(w.dialogs.Messages.value(0), QStringLiteral("Exportación completada con éxito"));
        EXPECT_EQ(readBack(xpdlFolder() + stem + QStringLiteral(".xpdl")), QStringLiteral("3 0"));

        // The first export left its file under the plain name, so this proposal gets " (01)". Esc
        // ends the run, and the last check shows that proposing a name creates no file.
        const XpdlSeen second = exportThroughDialog(w, false);
        EXPECT_EQ(second.file, QLatin1Char(' ') + stem + QStringLiteral(" (01).xpdl"));
        EXPECT_FALSE(QFileInfo::exists(xpdlFolder() + stem + QStringLiteral(" (01).xpdl")));
    }
}

TEST(ExportXpdl, VerticalLaneWarningsAndFailedExport)
{
    const QString done = QStringLiteral("Exportación completada con éxito");
    const QString tail = QStringLiteral("\r\n\r\nEste objeto no puede ser importado en algunas herramientas BPM.\r\n\r\n\r\n") + done;
    struct Case
    {
        const char* model;
        int lanes;
        int type201;
        QString message;
    };
    // Type 201 occurrences must not count as lanes: M-LANE1 keeps the singular warning despite two
    // of them, and M-LANE0 with one gets no warning.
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
        // The whole list is compared, so the warning and the success text must arrive together in
        // a single box.
        EXPECT_EQ(w.dialogs.Messages, QStringList{c.message});
        EXPECT_EQ(w.mdi().frmExportXPDL->isVisible(), false);
    }

    // A file that cannot be written is reported as not exported, and the window closes.
    ExchangeWorld w(false);
    ASSERT_EQ(w.Problem, QString());
    bpmnModel(w, "M-FAIL", "Falla", 1);
    w.open("M-FAIL");
    w.login(QStringLiteral("mvimo"));
    const QString blocked = mainttest::unwritableFolder() + QStringLiteral("falla.xpdl");
    const XpdlSeen seen = exportThroughDialog(w, true, blocked);
    ASSERT_TRUE(seen.opened);
    // Asserted before Messages[0] is read. The model has a lane, so a size of 1 also rules out a
    // separate lane warning.
    ASSERT_EQ(w.dialogs.Messages.size(), 1);
    EXPECT_TRUE(w.dialogs.Messages[0].startsWith(QStringLiteral("Error al exportar el modelo a archivo XPDL")))
        << w.dialogs.Messages[0].toStdString();
    EXPECT_EQ(w.dialogs.Kinds.value(0), 2);
    EXPECT_FALSE(w.mdi().frmExportXPDL->isVisible());
}
