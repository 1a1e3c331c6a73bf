// The semantic analysis window: rows and texts per model type, the block height, hints, the
// keys and clicks a person uses, and offscreen pictures of three outcomes.

#include "SemanticWorld.h"

#include "core/kClassAppSkin.h"
#include "support/ModalSupport.h"
#include "util/kfgText.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>

using namespace semantictest;

namespace {

// An EPC model whose rule 3 finds three functions without an incoming flow.
std::vector<SemObj> threeLooseObjects()
{
    // Each function is listed before the event it leads to, in the order Alpha, Beta, Gamma. The
    // tests rely on that order when they compare the message line and the selected keys F1, F2,
    // F3.
    return {{"F1", FUNCTION, "Alpha"}, {"E1", EVENT, "A done"}, {"F2", FUNCTION, "Beta"},
            {"E2", EVENT, "B done"},   {"F3", FUNCTION, "Gamma"}, {"E3", EVENT, "C done"}};
}
// Goes with threeLooseObjects, whose keys it names. Each object takes part in one flow, so rule 1
// passes, and no function has a second outgoing flow, so rule 2 passes too. Rule 3 is then the
// first to fail, once for each function.
std::vector<SemCxn> threeLooseCxns()
{
    return {{"F1", "E1"}, {"F2", "E2"}, {"F3", "E3"}};
}

// The dialog shown and active, as after the main window's command.
TfrmAnalyseSemantic& activeDialog(SemanticWorld& pWorld)
{
    TfrmAnalyseSemantic& dialog = pWorld.showDialog();
    // EXPECT rather than ASSERT, because the fatal gtest macros return without a value and this
    // function must return the dialog.
    EXPECT_TRUE(vimotest::activate(&dialog));
    return dialog;
}

}  // namespace

// gtest builds a new fixture for each test, so open models, selection and collected messages do
// not carry over from one test to the next.
class SemanticDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The returned text is empty on success. A fatal failure in SetUp keeps the test body from
        // running on a world that was not built.
        const QString problem = world.create();
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        // The tests count messages from zero, for example exactly one after a click on an info
        // button, so whatever was collected during set-up is dropped here.
        world.Base.Messages.clear();
    }
    SemanticWorld world;
};

TEST_F(SemanticDialog, RowsCaptionsAndHintsFollowTheModelType)
{
    const struct
    {
        int modelType;
        QStringList rows;
        // A fixed 20 pixels plus 39 for each visible row: eight rows give 332 and seven give 293.
        // Two rows would give only 98, so the least height of 256 applies.
        int blockHeight;
    } cases[] = {
        {20,
         {"R1 Objetos sin relación", "R2 Relaciones por objeto", "R3 Procesos con principio y final",
          "R4 Relaciones por regla", "R5 Evento antes de apertura de regla",
          "R6 Objetos antes/después de regla (opcional)", "R7 Objetos com nombre estándar",
          "R8 Cantidad de objetos en el modelo"},
         9 + 8 * 39 + 11},
        {150,
         {"R1 Objetos sin relación", "R2 Relaciones por objeto", "R3 Procesos con principio y final",
          "R4 Relaciones de operadores lógicos", "R5 Salidas de operadores lógicos OR y XOR",
          "R6 Objetos com nombre estándar", "R7 Cantidad de objetos en el modelo"},
         9 + 7 * 39 + 11},
        // Two rows: the block keeps its least height.
        {10, {"R1 Objetos com nombre estándar", "R2 Cantidad de objetos en el modelo"}, 256},
        {21, {"R1 Objetos com nombre estándar", "R2 Cantidad de objetos en el modelo"}, 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modelType);
        // One object is enough here: captions, sizes and hints depend on the model type, and the
        // outcome of the rules is not compared.
        world.open(world.model(c.modelType, {{"A", c.modelType == 10 ? PROCESS : FUNCTION, "Alpha"}}, {}));
        TfrmAnalyseSemantic& dialog = world.showDialog();
        QStringList captions;
        // Keeps the part of each row before the first ": ", which drops the state. The expected
        // captions must therefore not contain that separator themselves.
        for (const QString& row : world.rows())
            captions << row.section(QStringLiteral(": "), 0, 0);
        EXPECT_EQ(captions, c.rows);
        EXPECT_EQ(dialog.pnlBlock_1->height(), c.blockHeight);
        // The outer sizes follow from the block height, so a change in the number of rows must
        // move the message line and resize the form and the window with it.
        EXPECT_EQ(dialog.pnlForm->height(),
                  dialog.pnlBlock_1->height() + dialog.pnlBlock_1->y() + dialog.pnlMessage->height() + 11);
        EXPECT_EQ(dialog.height(), dialog.pnlForm->height() + 2 * dialog.pnlForm->y() + 1);
        // The hints of rules 3 and 5 have a wording of their own for type 20. They are also read
        // for types 10 and 21, where those rows are not shown, and must not carry that wording
        // there.
        const bool epc = c.modelType == 20;
        EXPECT_EQ(dialog.Rule[3].btnInfo->toolTip().startsWith(QStringLiteral("Cada pieza del proceso debe ser")), epc);
        EXPECT_EQ(dialog.Rule[5].btnInfo->toolTip().startsWith(QStringLiteral("Un objeto de tipo evento")), epc);
        const QString limit = c.modelType == 21 ? QStringLiteral("40") : QStringLiteral("60");
        const QString word = c.modelType == 20   ? QStringLiteral("actividades")
                             : c.modelType == 150 ? QStringLiteral("tareas")
                             : c.modelType == 10  ? QStringLiteral("procesos")
                                                  : QStringLiteral("objetos");
        // Rule is indexed by rule number and not by the number on screen: in a type 10 model this
        // is the row captioned R2. The limit and the counted noun change with the model type, and
        // the type's name comes from the methodology data.
        EXPECT_EQ(dialog.Rule[8].btnInfo->toolTip(),
                  QStringLiteral("Modelos con gran cantidad de objetos\r\nson de difícil interpretación por el "
                                 "usuario.\r\nPara modelos del tipo ")
                      + world.services().Methodology.cModDataName(c.modelType)
                      + QStringLiteral("\r\nlas mejores prácticas sugieren como máximo ") + limit + u' ' + word
                      + u'.');
        dialog.hide();
    }
}

TEST_F(SemanticDialog, ErrorCellHintSaysOneOrSeveralPlaces)
{
    world.open(world.model(20, threeLooseObjects(), threeLooseCxns()));
    TfrmAnalyseSemantic& dialog = world.showDialog();
    EXPECT_EQ(dialog.Rule[3].pnlResult->text(), QStringLiteral("3 Errores"));
    EXPECT_EQ(dialog.Rule[3].pnlResult->toolTip(),
              QStringLiteral("Para identificar los lugares donde se ha infringido la regla \r\n localice los objetos "
                             "seleccionados en el modelo"));
    // A row that passed has no places to look for, so its hint is empty.
    EXPECT_EQ(dialog.Rule[1].pnlResult->toolTip(), QString());
    dialog.hide();

    // F1 has no relation while F2 and E1 have one, so rule 1 finds a single offender and the hint
    // must use the singular.
    world.open(world.model(20, {{"F1", FUNCTION, "Alone"}, {"F2", FUNCTION, "Related"}, {"E1", EVENT, "Done"}},
                           {{"F2", "E1"}}));
    // The checks below read the reference taken from the first call, so they also need showDialog
    // to reuse one window and refresh its rows.
    world.showDialog();
    EXPECT_EQ(dialog.Rule[1].pnlResult->text(), QStringLiteral("1 Error"));
    EXPECT_EQ(dialog.Rule[1].pnlResult->toolTip(),
              QStringLiteral("Para identificar el lugar donde se ha infringido la regla \r\n localice el objeto "
                             "seleccionado en el modelo"));
    // The run stops at the first rule that fails, so rule 2 stays unchecked.
    EXPECT_EQ(dialog.Rule[2].pnlResult->text(), QStringLiteral("No verificada"));
    EXPECT_EQ(dialog.Rule[1].pnlResult->palette().color(QPalette::WindowText), QColor(156, 0, 6));
}

// F9 runs the rules again from zero: the counts and the message stay as they were.
TEST_F(SemanticDialog, F9RunsAgainWithoutCountsAddingUp)
{
    world.open(world.model(20, threeLooseObjects(), threeLooseCxns()));
    TfrmAnalyseSemantic& dialog = activeDialog(world);
    const QString message = dialog.pnlMessage->text();
    EXPECT_EQ(message, QStringLiteral("    3 Errores: Alpha, Beta, Gamma"));
    // The user clears the selection in between; F9 marks the offenders again.
    world.window()->FDeselectAll();
    // A count that was not reset would read 6 after the first F9 and 9 after the second. The first
    // pass starts with nothing selected and the second with the offenders already selected; both
    // must end in the same state.
    for (int run = 0; run < 2; ++run) {
        QTest::keyClick(&dialog, Qt::Key_F9);
        EXPECT_EQ(dialog.Rule[3].pnlResult->text(), QStringLiteral("3 Errores"));
        EXPECT_EQ(dialog.pnlMessage->text(), message);
        EXPECT_EQ(world.selectedKeys(), (QStringList{"F1", "F2", "F3"}));
    }
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(world.Base.Messages.isEmpty());
}

TEST_F(SemanticDialog, EscTheCloseButtonAndClicksInTheRuleBlockClose)
{
    world.open(world.model(20, threeLooseObjects(), threeLooseCxns()));
    // One closer for each way out. The clicks cover the result, description and number cells of
    // different rows, because each cell is a widget of its own that has to pass the click on.
    const std::vector<std::function<void(TfrmAnalyseSemantic&)>> closers = {
        [](TfrmAnalyseSemantic& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](TfrmAnalyseSemantic& d) { QTest::mouseClick(d.btnClose, Qt::LeftButton); },
        [](TfrmAnalyseSemantic& d) { QTest::mouseClick(d.Rule[3].pnlResult, Qt::LeftButton); },
        [](TfrmAnalyseSemantic& d) { QTest::mouseClick(d.Rule[2].pnlDescription, Qt::LeftButton); },
        [](TfrmAnalyseSemantic& d) { QTest::mouseClick(d.Rule[1].pnlNumber, Qt::LeftButton); },
        // Below the last row, inside the block.
        [](TfrmAnalyseSemantic& d) {
            // Four pixels above the lower edge: with eight rows the block is 332 high, so the
            // click lands at y 328.
            QTest::mouseClick(d.pnlBlock_1, Qt::LeftButton, {}, QPoint(4, d.pnlBlock_1->height() - 4));
        },
    };
    int index = 0;
    for (const auto& close : closers) {
        // The closers have no names, so a failure is traced by its position in the list, counted
        // from 0.
        SCOPED_TRACE(index++);
        // Each closer hides the window, so it has to be shown and activated again for the next
        // one.
        TfrmAnalyseSemantic& dialog = activeDialog(world);
        close(dialog);
        QApplication::processEvents();
        EXPECT_FALSE(dialog.isVisible());
        // The offenders stay selected in the model window.
        EXPECT_EQ(world.selectedKeys(), (QStringList{"F1", "F2", "F3"}));
    }
}

TEST_F(SemanticDialog, InfoButtonShowsItsExplanationAndF1DoesNothing)
{
    world.open(world.model(20, threeLooseObjects(), threeLooseCxns()));
    TfrmAnalyseSemantic& dialog = activeDialog(world);
    QTest::mouseClick(dialog.Rule[1].btnInfo, Qt::LeftButton);
    // Fatal, since the next check reads the first message.
    ASSERT_EQ(world.Base.Messages.size(), 1);
    EXPECT_TRUE(world.Base.Messages[0].contains(QStringLiteral("al menos una relación")))
        << world.Base.Messages[0].toStdString();
    EXPECT_TRUE(dialog.isVisible());
    // Emptied so that the check after F1 sees only what F1 itself would add.
    world.Base.Messages.clear();
    QTest::keyClick(&dialog, Qt::Key_F1);
    QApplication::processEvents();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(world.Base.Messages.isEmpty());
    EXPECT_EQ(dialog.Rule[3].pnlResult->text(), QStringLiteral("3 Errores"));
    dialog.hide();
}

// With no open model every row is hidden and nothing runs; F9 then says the model is missing.
TEST_F(SemanticDialog, NoOpenModelHidesEveryRow)
{
    // Must come before the dialog is shown, because showing it is what runs the rules.
    world.services().pModelWindow = nullptr;
    TfrmAnalyseSemantic& dialog = activeDialog(world);
    EXPECT_TRUE(world.rows().isEmpty());
    EXPECT_EQ(dialog.pnlBlock_1->height(), 256);
    // Showing the window without a model is silent; only the explicit F9 below reports it.
    EXPECT_TRUE(world.Base.Messages.isEmpty());
    QTest::keyClick(&dialog, Qt::Key_F9);
    EXPECT_EQ(world.Base.Messages, QStringList{QStringLiteral("Model not found")});
    QTest::keyClick(&dialog, Qt::Key_F1);
    // Still the one message from F9: F1 adds none.
    EXPECT_EQ(world.Base.Messages.size(), 1);
    dialog.hide();
}

// Pictures of three outcomes: an EPC error, a BPMN quantity alert, an approved value chain.
TEST_F(SemanticDialog, PicturesShowTheOutcomeColours)
{
    std::vector<SemObj> tasks;
    std::vector<SemCxn> flows;
    // 61 tasks are one more than the limit of 60 for this model type, the smallest number that
    // raises the alert.
    bpmnChain(61, tasks, flows);
    const struct
    {
        const char* file;
        QString model;
        // The rule whose result cell is examined: the failing one in the first two cases, and in
        // the third the last rule, which passes.
        int rule;
        QColor back;
        QColor font;
    } cases[] = {
        {"semantic_epc_error.png", world.model(20, threeLooseObjects(), threeLooseCxns()), 3, QColor(255, 199, 206),
         QColor(156, 0, 6)},
        {"semantic_bpmn_alert.png", world.model(150, tasks, flows), 8, QColor(255, 235, 156), QColor(156, 87, 0)},
        {"semantic_valuechain_approved.png",
         world.model(10, {{"P1", PROCESS, "Sell"}, {"P2", PROCESS, "Deliver"}}, {}), 8, QColor(198, 239, 206),
         QColor(0, 97, 0)},
    };
    kClassAppSkin skin;
    skin.cSelect(kClassAppSkin::DefaultSkin);
    // The skin has to be on the dialog before the first grab, as the title bar and the message
    // line are compared with its colours.
    world.dialog().cApplySkin(skin.cDialogSkin());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        world.open(c.model);
        TfrmAnalyseSemantic& dialog = activeDialog(world);
        const QImage shot = dialog.grab().toImage();
        // The picture is written to the working directory for a person to look at. The checks
        // below read the image in memory.
        shot.save(QDir::current().filePath(QLatin1String(c.file)));
        // The skin's third colour fills the title bar, its fourth the message line.
        EXPECT_EQ(shot.pixelColor(dialog.pnlMenu->mapTo(&dialog, QPoint(dialog.pnlMenu->width() - 6, 40))).name(),
                  skin.cDialogSkin()[2].name());
        EXPECT_EQ(shot.pixelColor(dialog.pnlMessage->mapTo(&dialog, QPoint(dialog.pnlMessage->width() - 6, 4))).name(),
                  skin.cDialogSkin()[3].name());
        // Positions inside a cell are mapped to the dialog first, because the grabbed image uses
        // the dialog's coordinates.
        const QWidget* result = dialog.Rule[size_t(c.rule)].pnlResult;
        // Inside the cell, off its caption: the state colour; the caption itself in its text colour.
        const QPoint corner = result->mapTo(&dialog, QPoint(4, 4));
        EXPECT_EQ(shot.pixelColor(corner), c.back);
        // Text edges are usually blended with the background, so the scan looks for one pixel of
        // the exact text colour and stops there. The margin of two pixels keeps the cell's edge
        // out of the search.
        bool fontInk = false;
        const QRect cell(result->mapTo(&dialog, QPoint(0, 0)), result->size());
        for (int y = cell.top() + 2; y < cell.bottom() - 2 && !fontInk; ++y)
            for (int x = cell.left() + 2; x < cell.right() - 2 && !fontInk; ++x)
                fontInk = shot.pixelColor(x, y) == c.font;
        EXPECT_TRUE(fontInk);
        // The number cell of the first row shows white text on its skin colour.
        const QWidget* number = dialog.Rule[c.rule == 8 && c.model == cases[2].model ? 7 : 1].pnlNumber;
        // The same search as for the caption, now for pure white in the number cell.
        bool white = false;
        const QRect numberCell(number->mapTo(&dialog, QPoint(0, 0)), number->size());
        for (int y = numberCell.top() + 2; y < numberCell.bottom() - 2 && !white; ++y)
            for (int x = numberCell.left() + 2; x < numberCell.right() - 2 && !white; ++x)
                white = shot.pixelColor(x, y) == QColor(Qt::white);
        EXPECT_TRUE(white);
        dialog.hide();
    }
}
