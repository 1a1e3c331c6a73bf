// The main window's check command: it saves the open model, clears its selection and shows
// the semantic analysis, whose offenders stay selected after the dialog closes. On SQLite and
// on the MariaDB server the test script starts.

#include "app/ModelOpenWorld.h"
#include "semanticcheck/FormAnalyseSemantic.h"
#include "support/ModalSupport.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace modelopentest;

namespace {

// An EPC model M1: an event, a function, an event, and a function that nothing relates to.
void epcContent(World& pWorld)
{
    Client& c = pWorld.first();
    c.activate();
    AdoQuery* q = &c.services().qryMain;
    const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc");
    ASSERT_TRUE(kfgInsertDatabase(q, QStringLiteral("D1"), QStringLiteral("Project"), QString(), u, pc));
    ASSERT_TRUE(kfgInsertGroup(q, QStringLiteral("G1"), QStringLiteral("Sales"), QStringLiteral("D1"), QString(), u, pc));
    ASSERT_TRUE(kfgInsertModel(q, QStringLiteral("M1"), QStringLiteral("G1"), QString(), QStringLiteral("Orders"), 20, 1,
                               QString(), u, pc));
    const struct
    {
        const char* occ;
        int type;
        const char* name;
        int x;
    } objects[] = {{"SE1", 13, "Order in", 64}, {"SF1", 11, "Check order", 304}, {"SE2", 13, "Order checked", 544},
                   {"SF2", 11, "File order", 784}};
    for (const auto& o : objects) {
        const QString id = u'O' + QLatin1String(o.occ).mid(1);
        ASSERT_TRUE(kfgInsertObject(q, id, QStringLiteral("G1"), QLatin1String(o.name), o.type, QString(), QString(), u,
                                    pc, 2));
        ASSERT_TRUE(kfgInsertObjOcc(q, QLatin1String(o.occ), o.type, id, QStringLiteral("M1"), o.x, 96, 160, 80, 0, -1,
                                    -1, -1, u, pc, 1, 0));
    }
    const int arrow = pWorld.arrowType();
    const struct
    {
        const char* id;
        const char* from;
        const char* to;
    } cxns[] = {{"C1", "E1", "F1"}, {"C2", "F1", "E2"}};
    for (const auto& x : cxns) {
        ASSERT_TRUE(kfgInsertConnector(q, QLatin1String(x.id), QStringLiteral("G1"), QString(), arrow,
                                       u'O' + QLatin1String(x.from), u'O' + QLatin1String(x.to), u, pc));
        ASSERT_TRUE(kfgInsertCxnOcc(q, QLatin1String(x.id) + QStringLiteral("-occ"), QLatin1String(x.id),
                                    QStringLiteral("M1"), u'S' + QLatin1String(x.from), u'S' + QLatin1String(x.to), 50,
                                    eDockRightMiddle, eDockLeftMiddle));
    }
}

QStringList selectedOccurrences(TfrmModel* pWindow)
{
    QStringList ids;
    for (comTObj* object : pWindow->cObjects())
        if (object->cSelected())
            ids << object->cObjectOccID;
    return ids;
}

}  // namespace

class SemanticCommand : public ::testing::TestWithParam<Backend>
{
};

TEST_P(SemanticCommand, SavesTheModelThenShowsTheCheckWhoseOffendersStaySelected)
{
    World world(GetParam());
    world.Content = epcContent;
    const QString problem = world.create(QStringLiteral("ana"), QStringLiteral("pc-ana"));
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    Client& ana = world.first();
    ASSERT_TRUE(ana.openByClicks(QStringLiteral("M1")));
    ASSERT_NE(ana.model(), nullptr);
    const int storedBefore =
        world.value(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID='SF1'")).toInt();
    // The user selects the function and moves it: the model is changed and F1 is selected.
    ASSERT_TRUE(ana.nudge(QStringLiteral("SF1")));
    ASSERT_TRUE(ana.model()->Changed);

    // Then selects all objects: the status bar counts four, and they may be aligned.
    TfrmMDI& mdi = *ana.Window;
    ASSERT_TRUE(ana.command("actEditSelectAllObj"));
    ASSERT_EQ(mdi.staPanels[3]->text(), QStringLiteral("4 seleccionados"));
    ASSERT_TRUE(mdi.cAction(QStringLiteral("actToolsAlignLeft"))->isEnabled());

    // The check button on the Analyse tab.
    mdi.FSelectMenuTab(4);
    auto* button = mdi.findChild<QToolButton*>(QStringLiteral("btnReportSemantic"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible() && button->isEnabled());
    bool shown = false;
    QString storedDuringCheck;
    QStringList selectedDuringCheck;
    vimotest::onModal<TfrmAnalyseSemantic>(&mdi, [&](TfrmAnalyseSemantic* pDialog) {
        shown = true;
        storedDuringCheck =
            world.value(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID='SF1'")).toString();
        selectedDuringCheck = selectedOccurrences(ana.model());
        EXPECT_EQ(pDialog->Rule[1].pnlResult->text(), QStringLiteral("1 Error"));
        EXPECT_EQ(pDialog->pnlMessage->text(), QStringLiteral("    1 Error: File order"));
        EXPECT_EQ(pDialog->Rule[2].pnlResult->text(), QStringLiteral("No verificada"));
        EXPECT_TRUE(vimotest::activate(pDialog));
        QTest::keyClick(pDialog, Qt::Key_Escape);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(shown);

    // Saved before the rules ran: the moved function's row holds the window's position.
    EXPECT_FALSE(ana.model()->Changed);
    EXPECT_GT(storedDuringCheck.toInt(), storedBefore);
    // The user's selection was cleared; only the offender is selected, during and after.
    EXPECT_EQ(selectedDuringCheck, QStringList{QStringLiteral("SF2")});
    EXPECT_EQ(selectedOccurrences(ana.model()), QStringList{QStringLiteral("SF2")});
    EXPECT_FALSE(mdi.frmAnalyseSemantic->isVisible());
    // The status bar counts the offender, and the commands on a selection take it.
    EXPECT_EQ(mdi.staPanels[3]->text(), QStringLiteral("1 seleccionado"));
    mdi.FSelectMenuTab(1);
    auto* clear = mdi.findChild<QToolButton*>(QStringLiteral("btnEditClear"));
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->isEnabled());
    mdi.FSelectMenuTab(2);
    auto* alignLeft = mdi.findChild<QToolButton*>(QStringLiteral("btnToolsAlignLeft"));
    ASSERT_NE(alignLeft, nullptr);
    EXPECT_FALSE(alignLeft->isEnabled()) << "one object selected: nothing to align";
}

INSTANTIATE_TEST_SUITE_P(Backends, SemanticCommand, ::testing::Values(Backend::SQLite, Backend::MariaDB),
                         [](const ::testing::TestParamInfo<Backend>& pInfo) {
                             return std::string(backendName(pInfo.param));
                         });
