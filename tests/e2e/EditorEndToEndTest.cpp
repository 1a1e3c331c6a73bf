// One analyst's session on a fresh program folder, through the real main window: a project, a
// group and a BPMN model made from the explorer commands, five objects placed from the sidebar,
// joined with the mouse, renamed, moved and resized, undone and redone, saved, closed, reopened
// unchanged, exported as PNG and PDF, and printed from the preview into a PDF page.
#include "app/FormMDI.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/FormEditObjName.h"
#include "editor/FormInsertConnection.h"
#include "editor/FormPrintPreview.h"
#include "editor/TfrmModel.h"
#include "explorer/FormEditGroup.h"
#include "explorer/FormEditModel.h"
#include "export/kClassModelExpoAgent.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "support/ModalSupport.h"
#include "support/TestEnv.h"
#include "util/kMessageWindows.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <deque>
#include <functional>

namespace {

// A fresh program folder for the session; the earlier one comes back at the end.
struct e2eHome
{
    e2eHome() : Old(qgetenv("VIMO_HOME")), Dir(vimotest::newTempDir()) { qputenv("VIMO_HOME", Dir.toUtf8()); }
    ~e2eHome() { qputenv("VIMO_HOME", Old); }
    QByteArray Old;
    QString Dir;
};

// Records every message and answers every question Yes.
struct e2eMessages : kMessageWindow
{
    void FSetMessage(const QString& pText, int) override { Pending = pText; }
    void FSetTitledMessage(const QString& pTitle, const QString& pText, bool, int) override
    {
        Pending = pTitle + QStringLiteral("\n") + pText;
    }
    void cShowModal() override { Texts << Pending; }
    QStringList Texts;
    QString Pending;
};
struct e2eYes : kConfirmationWindow
{
    void FSetMessage(const QString& pText) override { Asked << pText; }
    void FSetButtonsYesNo(bool) override {}
    void FSetButtonsYesNoCancel(bool) override {}
    void cShowModal() override {}
    bool cAnswerYes() const override { return true; }
    bool cAnswerCancel() const override { return false; }
    QStringList Asked;
};

bool e2eWaitFor(const std::function<bool()>& pDone, int pMilliseconds = 120000)
{
    QDeadlineTimer deadline(pMilliseconds);
    while (!pDone() && !deadline.hasExpired())
        QTest::qWait(20);
    return pDone();
}

void e2eType(QWidget* pField, const QString& pText)
{
    if (auto* line = qobject_cast<QLineEdit*>(pField))
        line->clear();
    QTest::keyClicks(pField, pText);
}

QTreeWidgetItem* e2eNode(QTreeWidget* pTree, const QString& pText)
{
    for (QTreeWidgetItemIterator it(pTree); *it; ++it)
        if ((*it)->text(0) == pText)
            return *it;
    return nullptr;
}

// The rows of the model that a save must keep: each occurrence with its object's name and its
// geometry, each relationship with its ends, in a stable order.
QStringList e2eModelRows(AdoQuery* pQuery, const QString& pModelID)
{
    QStringList rows;
    if (!kfgQueryOpen(pQuery,
                 QStringLiteral("SELECT o.Name, o.ObjectType, c.ObjectOccType, c.PositionX, c.PositionY, c.SizeX, c.SizeY"
                                " FROM dbObjectOcc c JOIN dbObject o ON o.ObjectID = c.ObjectID WHERE c.ModelID = :M"
                                " ORDER BY c.ObjectOccType, c.PositionX, c.PositionY"),
                 {{QStringLiteral("M"), pModelID}}))
        return {QStringLiteral("occurrence query failed")};
    for (; !pQuery->Eof(); pQuery->Next()) {
        QStringList fields;
        for (int i = 0; i < 7; ++i)
            fields << pQuery->Fields(i)->AsString();
        rows << fields.join(QLatin1Char('|'));
    }
    if (!kfgQueryOpen(pQuery,
                 QStringLiteral("SELECT oa.Name, ob.Name, d.ConnectorType FROM dbConnectorOcc x"
                                " JOIN dbConnector d ON d.ConnectorID = x.ConnectorID"
                                " JOIN dbObjectOcc a ON a.ObjectOccID = x.ObjectOccIDOrigin JOIN dbObject oa ON oa.ObjectID = a.ObjectID"
                                " JOIN dbObjectOcc b ON b.ObjectOccID = x.ObjectOccIDDestiny JOIN dbObject ob ON ob.ObjectID = b.ObjectID"
                                " WHERE x.ModelID = :M ORDER BY oa.Name, ob.Name"),
                 {{QStringLiteral("M"), pModelID}}))
        return {QStringLiteral("relationship query failed")};
    for (; !pQuery->Eof(); pQuery->Next())
        rows << QStringLiteral("cxn:") + pQuery->Fields(0)->AsString() + QStringLiteral("->")
                    + pQuery->Fields(1)->AsString() + QStringLiteral("|") + pQuery->Fields(2)->AsString();
    return rows;
}

// The model window's drawing area as a picture, written into the build folder.
QImage e2eGrab(TfrmModel* pModel, const QString& pFile)
{
    QApplication::processEvents();
    QWidget* canvas = pModel->findChild<QWidget*>(QStringLiteral("pnlCanvas"));
    const QImage picture = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    picture.save(QDir::current().filePath(pFile));
    return picture;
}

int e2eInk(const QImage& pImage, const QRect& pArea)
{
    int ink = 0;
    for (int y = std::max(0, pArea.top()); y <= std::min(pImage.height() - 1, pArea.bottom()); ++y)
        for (int x = std::max(0, pArea.left()); x <= std::min(pImage.width() - 1, pArea.right()); ++x)
            ink += pImage.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    return ink;
}

QString e2eRun(const QString& pProgram, const QStringList& pArguments)
{
    QProcess process;
    process.start(pProgram, pArguments);
    if (!process.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

TEST(EditorEndToEnd, BpmnModelMadeEditedSavedReopenedAndExported)
{
    e2eHome home;
    e2eMessages messages;
    e2eYes yes;
    kfgRegisterSystemWindows(&messages, &yes);
    struct Unregister
    {
        ~Unregister() { kfgRegisterSystemWindows(nullptr, nullptr); }
    } unregister;

    TfrmMDI window;
        window.ConfirmOnClose = false;
    window.StartupOnShow = true;
    window.show();
    ASSERT_TRUE(e2eWaitFor([&] { return window.StartupDone || window.StartupFailed; }) && window.StartupDone)
        << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    kClassMainServices& services = window.Services;
    AdoQuery* query = &services.qryMain;
    // The start-up places the window from the stored options; a large screen for the session.
    window.showNormal();
    window.setGeometry(0, 0, 1900, 1000);
    QApplication::processEvents();

    // ---- a project, a group and a BPMN model from the explorer commands ----
    window.ExplorerCommands.actProjectCreate_EmptyExecute();
    QTreeWidgetItem* project = e2eNode(window.treProcessExplorer, QStringLiteral("_Template Vacio"));
    ASSERT_TRUE(project) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    window.ExplorerServices.ProcessExplorer.cNodeSelect(project);
    window.ExplorerServices.ProcessExplorer.cSyncSelection();
    vimotest::onModal<TfrmEditGroup>(&window, [](TfrmEditGroup* pDialog) {
        e2eType(pDialog->edtName, QStringLiteral("Compras"));
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
    });
    window.ExplorerCommands.actGroupCreateExecute();
    QTreeWidgetItem* group = e2eNode(window.treProcessExplorer, QStringLiteral("Compras"));
    ASSERT_TRUE(group);
    window.ExplorerServices.ProcessExplorer.cNodeSelect(group);
    window.ExplorerServices.ProcessExplorer.cSyncSelection();
    vimotest::onModal<TfrmEditModel>(&window, [](TfrmEditModel* pDialog) {
        const auto& codes = pDialog->ModelTypeCodes;
        const auto bpmn = std::find(codes.begin(), codes.end(), 150);
        ASSERT_NE(bpmn, codes.end());
        e2eType(pDialog->edtName, QStringLiteral("Pedido de compra"));
        pDialog->cboType->setCurrentIndex(int(bpmn - codes.begin()));
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
    });
    window.ExplorerCommands.actModelOneCreateExecute();
    auto* model = qobject_cast<TfrmModel*>(services.pModelWindow);
    ASSERT_TRUE(model) << "the new model opens";
    // The layouts settle (the object sidebar comes in beside the model window).
    QTest::qWait(50);
    const QString modelID = model->ModelID;
    EXPECT_EQ(model->ModelType, 150);
    ASSERT_TRUE(model->LockHeld);
    QWidget* canvas = model->findChild<QWidget*>(QStringLiteral("pnlCanvas"));
    ASSERT_TRUE(canvas);
    ASSERT_GE(canvas->width(), 1000) << "the model window fills the work area";
    // The objects are joined by hand below, not by the placing suggestion.
    window.cAction(QStringLiteral("actOptionsSuggestCxn"))->setChecked(false);

    // ---- five objects from the sidebar, each placed by a click into the window ----
    EXPECT_TRUE(window.pnlObjects->isVisible()) << "the object sidebar of the model type";
    window.grab().save(QStringLiteral("e2e_main_window.png"));
    // Each from its section button of the sidebar, pressed with the pointer on it, then a click
    // into the window.
    const auto place = [&](const char* pSection, const QPoint& pAt) -> comTObj* {
        QToolButton* section = window.SidebarButtons.value(QLatin1String(pSection));
        if (!section)
            return nullptr;
        QCursor::setPos(section->mapToGlobal(section->rect().center()));
        QTest::mousePress(section, Qt::LeftButton);
        QTest::mouseRelease(section, Qt::LeftButton);
        if (services.EditMode != 3)
            return nullptr;
        const size_t before = model->cObjects().size();
        QCursor::setPos(canvas->mapToGlobal(pAt));
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, pAt);
        if (model->cObjects().size() != before + 1)
            return nullptr;
        for (comTObj* object : model->cObjects())
            if (object->Left + object->Width / 2 == pAt.x() && object->Top + object->Height / 2 == pAt.y())
                return object;
        return nullptr;
    };
    comTObj* start = place("btnSidebarEventsStart", QPoint(120, 300));
    comTObj* check = place("btnSidebarTasks", QPoint(300, 300));
    comTObj* gateway = place("btnSidebarGateways", QPoint(500, 300));
    comTObj* order = place("btnSidebarTasks", QPoint(700, 300));
    comTObj* end = place("btnSidebarEventsEnd", QPoint(900, 300));
    // A title below the flow, for the resize by its handle (activities keep their size).
    comTObj* title = place("btnSidebarTitles", QPoint(300, 560));
    ASSERT_TRUE(start && check && gateway && order && end && title) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(int(start->cObjOccType), 160);
    EXPECT_EQ(int(check->cObjOccType), 190);
    EXPECT_EQ(int(end->cObjOccType), 180);

    // ---- join them in the flow's order with the relationship tool and the mouse ----
    // A dialog asking which relationship type takes its first offer.
    QTimer* chooser = vimotest::onEveryModal<TfrmInsertConnection>(
        &window, [](TfrmInsertConnection* pDialog) { QTest::mouseClick(pDialog->btnSave, Qt::LeftButton); });
    QToolButton* connectorTool = window.SidebarButtons.value(QStringLiteral("btnModeConnector"));
    ASSERT_TRUE(connectorTool);
    const auto centreOf = [](const comTObj* pObject) {
        return QPoint(pObject->Left + pObject->Width / 2, pObject->Top + pObject->Height / 2);
    };
    // Pressed inside the origin by its right edge and released inside the target by its left
    // edge, the route leaves to the right and enters from the left; the snap option then puts
    // each target beside its origin, centred on it.
    const std::pair<comTObj*, comTObj*> flow[] = {{start, check}, {check, gateway}, {gateway, order}, {order, end}};
    for (const auto& [from, to] : flow) {
        // The window paints what the last one changed before a person draws the next: a
        // relationship is hit where it was last painted.
        QApplication::processEvents();
        QCursor::setPos(connectorTool->mapToGlobal(connectorTool->rect().center()));
        QTest::mouseClick(connectorTool, Qt::LeftButton);
        ASSERT_EQ(model->EditMode, 6) << "the relationship tool";
        const size_t before = model->cConnectors().size();
        const QPoint pressAt(from->Left + from->Width - 6, from->Top + from->Height / 2);
        const QPoint releaseAt(to->Left + 6, to->Top + to->Height / 2);
        QCursor::setPos(canvas->mapToGlobal(pressAt));
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, pressAt);
        for (int step = 1; step <= 4; ++step) {
            const QPoint at = pressAt + (releaseAt - pressAt) * step / 4;
            QCursor::setPos(canvas->mapToGlobal(at));
            QTest::mouseMove(canvas, at);
        }
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, releaseAt);
        ASSERT_EQ(model->cConnectors().size(), before + 1)
            << int(from->cObjOccType) << " -> " << int(to->cObjOccType) << " "
            << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        const comTCxn* made = model->cConnectors().back();
        EXPECT_TRUE(made->cOrigin() == from && made->cDestiny() == to);
        // Beside its origin at the gap of spacing level 3 at zoom 75, centred on it.
        EXPECT_EQ(to->Left, from->Left + from->Width + 36);
        EXPECT_EQ(to->Top + to->Height / 2, from->Top + from->Height / 2);
    }
    chooser->stop();
    window.btnModeEditMouseUp(window.SidebarButtons.value(QStringLiteral("btnModeEdit")));
    ASSERT_EQ(model->EditMode, 0);

    // The pointer as a person moves it: the screen cursor and the move event agree.
    const auto pointTo = [&](const QPoint& pAt, Qt::MouseButtons pHeld = Qt::NoButton) {
        QCursor::setPos(canvas->mapToGlobal(pAt));
        QMouseEvent move(QEvent::MouseMove, QPointF(pAt), QPointF(canvas->mapToGlobal(pAt)), Qt::NoButton, pHeld,
                         Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
    };
    const auto drag = [&](const QPoint& pFrom, const QPoint& pTo) {
        pointTo(pFrom);
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, pFrom);
        for (int step = 1; step <= 4; ++step)
            pointTo(pFrom + (pTo - pFrom) * step / 4, Qt::LeftButton);
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, pTo);
        QApplication::processEvents();
    };
    const auto click = [&](const QPoint& pAt) {
        pointTo(pAt);
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, pAt);
        QApplication::processEvents();
    };
    const auto rectOf = [](const comTObj* pObject) {
        return QRect(pObject->Left, pObject->Top, pObject->Width, pObject->Height);
    };

    // ---- F2 with the pointer over the first task renames it ----
    pointTo(centreOf(check));
    vimotest::onModal<TfrmEditObjName>(&window, [](TfrmEditObjName* pDialog) {
        pDialog->edtName->clear();
        QTest::keyClicks(pDialog->edtName, QStringLiteral("Revisar pedido"));
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
    });
    QTest::keyClick(canvas, Qt::Key_F2);
    EXPECT_EQ(check->cName, QStringLiteral("Revisar pedido"));
    ASSERT_TRUE(kfgQueryOpen(query, QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID = :O"),
                             {{QStringLiteral("O"), check->cObjectID}}));
    EXPECT_EQ(query->Fields(0)->AsString(), QStringLiteral("Revisar pedido")) << "the rename is written at once";

    // ---- the end event dragged down by the mouse; its relationship follows ----
    const QRect endBefore = rectOf(end);
    drag(centreOf(end), centreOf(end) + QPoint(0, 120));
    EXPECT_EQ(rectOf(end), endBefore.translated(0, 120));
    EXPECT_TRUE(model->cConnectors().back()->cGetCxnRect().Bottom >= end->Top) << "the route reaches the moved end";

    // ---- the title widened by its right handle, once it is selected ----
    click(centreOf(title));
    ASSERT_TRUE(title->cSelected() && title->cIsResizable());
    const QRect titleBefore = rectOf(title);
    const QPoint handle(title->Left + title->Width - 2, title->Top + title->Height / 2);
    drag(handle, handle + QPoint(48, 0));
    EXPECT_EQ(rectOf(title), QRect(titleBefore.topLeft(), titleBefore.size() + QSize(48, 0)))
        << "48 pixels at 75 % are 64 model units, four grid cells";

    // ---- the gateway moved by a key; undo puts it back, redo moves it again ----
    click(centreOf(gateway));
    ASSERT_TRUE(gateway->cSelected());
    ASSERT_FALSE(title->cSelected());
    const QRect gatewayBefore = rectOf(gateway);
    QTest::keyClick(canvas, Qt::Key_Down);
    const QRect gatewayMoved = rectOf(gateway);
    EXPECT_EQ(gatewayMoved.left(), gatewayBefore.left());
    EXPECT_GT(gatewayMoved.top(), gatewayBefore.top());
    // The undo rebuilds the controls: the pointers held so far go stale.
    const QPoint startAt = centreOf(start);
    const QPoint checkAt = centreOf(check);
    const QPoint orderAt = centreOf(order);
    const QPoint titleAt = titleBefore.center();
    window.actEditUndoExecute(nullptr);
    // Each control is found again by its place.
    const auto findAt = [&](const QPoint& pAt) -> comTObj* {
        for (comTObj* object : model->cObjects())
            if (rectOf(object).contains(pAt))
                return object;
        return nullptr;
    };
    gateway = findAt(gatewayBefore.center());
    ASSERT_TRUE(gateway && int(gateway->cObjOccType) == int(150)) << "undo puts the gateway back";
    EXPECT_EQ(rectOf(gateway), gatewayBefore);
    window.actEditRedoExecute(nullptr);
    gateway = findAt(gatewayMoved.center());
    ASSERT_TRUE(gateway) << "redo moves it again";
    EXPECT_EQ(rectOf(gateway), gatewayMoved);
    start = findAt(startAt);
    check = findAt(checkAt);
    order = findAt(orderAt);
    title = findAt(titleAt);
    end = findAt(endBefore.center() + QPoint(0, 120));
    ASSERT_TRUE(start && check && order && end && title);
    EXPECT_EQ(check->cName, QStringLiteral("Revisar pedido"));
    EXPECT_EQ(rectOf(title).width(), titleBefore.width() + 48) << "the earlier edits stay";

    // ---- save, picture, close, reopen: the same rows and the same picture ----
    window.actModelSaveExecute(nullptr);
    EXPECT_FALSE(model->Changed);
    const QStringList rowsBefore = e2eModelRows(query, modelID);
    kfgQueryOpen(query, QStringLiteral("SELECT FontName, FontSize, FontStyle, FontColor, ObjectOccType FROM dbObjectOcc"));
    EXPECT_EQ(rowsBefore.size(), 6 + 4) << rowsBefore.join(QStringLiteral("\n")).toStdString();
    window.actEditSelectNoneExecute(nullptr);
    const QImage before = e2eGrab(model, QStringLiteral("e2e_model_before_close.png"));
    for (const comTObj* object : {start, check, gateway, order, end, title})
        EXPECT_GT(e2eInk(before, QRect(object->Left, object->Top, object->Width, object->Height)), object->Width)
            << object->cName.toStdString();
    // Between two objects the relationship is drawn along the flow.
    EXPECT_GT(e2eInk(before, QRect(check->Left + check->Width + 4, check->Top, gateway->Left - check->Left - check->Width - 8,
                                   check->Height)), 10);

    window.actModelCloseExecute(nullptr);
    EXPECT_FALSE(services.pModelWindow);
    ASSERT_TRUE(window.FModelOpen(modelID, false));
    model = qobject_cast<TfrmModel*>(services.pModelWindow);
    ASSERT_TRUE(model);
    EXPECT_EQ(e2eModelRows(query, modelID), rowsBefore);
    const QImage after = e2eGrab(model, QStringLiteral("e2e_model_after_reopen.png"));
    ASSERT_EQ(after.size(), before.size());
    int differing = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            differing += after.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0) << "the reopened model looks as it was saved";

    // ---- export as PNG and PDF through the image command ----
    const QString exportDir = vimotest::newTempDir();
    const auto exportAs = [&](const QString& pFile, const QString& pFilterPart) {
        window.OnRunPictureDialog = [&](QFileDialog* pDialog) {
            for (const QString& filter : pDialog->nameFilters())
                if (filter.contains(pFilterPart, Qt::CaseInsensitive))
                    pDialog->selectNameFilter(filter);
            pDialog->selectFile(pFile);
            return true;
        };
        window.actExportImageExecute(nullptr);
    };
    exportAs(exportDir + QStringLiteral("/pedido.png"), QStringLiteral("png"));
    QImage png(exportDir + QStringLiteral("/pedido.png"));
    ASSERT_FALSE(png.isNull()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_GT(e2eInk(png.convertToFormat(QImage::Format_RGB32), png.rect()), 500);
    // The image command offers picture files only; the PDF comes from the same export engine
    // that the document exports use.
    kClassModelExpoAgent agent;
    ASSERT_TRUE(agent.cPrepareClass(query, &services.Methodology, &window.imgObjectIcon, &window.imgObjectStatus));
    ASSERT_TRUE(agent.cPrepareDirectory(exportDir, false));
    ASSERT_TRUE(agent.cExportModelToFile(modelID, QStringLiteral("pedido.pdf"), 75)) << agent.ResultText.toStdString();
    EXPECT_TRUE(e2eRun(QStringLiteral("pdfinfo"), {exportDir + QStringLiteral("/pedido.pdf")}).contains(QStringLiteral("Pages:")));
    EXPECT_TRUE(e2eRun(QStringLiteral("pdftotext"), {exportDir + QStringLiteral("/pedido.pdf"), QStringLiteral("-")})
                    .contains(QStringLiteral("abstrata")));

    // ---- print preview into a PDF page ----
    TfrmPrintPreview* preview = window.FPrintPreview();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(exportDir + QStringLiteral("/preview.pdf"));
    preview->Printer = &printer;
    QTimer::singleShot(0, preview, [preview] {
        preview->actPrint->trigger();
        preview->reject();
    });
    window.actExportPrinterExecute(nullptr);
    EXPECT_TRUE(e2eRun(QStringLiteral("pdfinfo"), {exportDir + QStringLiteral("/preview.pdf")})
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    EXPECT_TRUE(e2eRun(QStringLiteral("pdftotext"), {exportDir + QStringLiteral("/preview.pdf"), QStringLiteral("-")})
                    .contains(QStringLiteral("Pedido de compra")));

    window.actModelCloseExecute(nullptr);
}
