// Consolidation of objects from the open model window, on a real SQLite repository and, for a
// lock held by another client, on MariaDB.

#include "ConvertWorld.h"

#include "util/kfgText.h"

#include <QAction>

using converttest::ConvertWorld;

namespace {

// Model M1 "Pedidos" (BPMN 150) and M2 "Compras" (150), group G1:
//   OR "Revisar" (task 190): SR in M1, SR2 in M2 - the reference
//   OA "Revisar pedido" (190): SA in M1, SA2 in M2, joined to OE by connector CA (in M1 and M2)
//   OB "Revisión" (190): SB in M1
//   OE "Fin" (end event 180): SE in M1, SE2 in M2
//   OS "Con subnivel" (190) with sub-level model M2: SS in M1
struct ConsWorld : ConvertWorld
{
    // pMariaDb goes straight to the base class. The tests here run on SQLite by default, and only
    // the lock test with a second client asks for MariaDB.
    explicit ConsWorld(bool pMariaDb = false) : ConvertWorld(pMariaDb)
    {
        // When the base could not set up its repository, Problem holds the reason. Returning keeps
        // the inserts below from running without one, so a test that may meet this case has to
        // check Problem before it uses the world.
        if (!Problem.isEmpty())
            return;
        model(group, "M1", "Pedidos", 150);
        model(group, "M2", "Compras", 150);
        object("OR", 190, "Revisar");
        object("OA", 190, "Revisar pedido");
        object("OB", 190, "Revisión");
        object("OE", 180, "Fin");
        object("OS", 190, "Con subnivel");
        // The link to M2 is what makes OS an object with a sub-level, the kind that a merge has to
        // leave in place.
        exec(QStringLiteral("UPDATE dbObject SET ModelIDChild='M2', Description='d' WHERE ObjectID='OS'"));
        // OA gets neither text here, so finding them on SA later shows that they came from the
        // reference.
        exec(QStringLiteral("UPDATE dbObject SET Description='Texto de referencia', Identifier='R-1' WHERE ObjectID='OR'"));
        occurrence("SR", "OR", "M1", 190, 100, 100);
        occurrence("SA", "OA", "M1", 190, 300, 100);
        occurrence("SB", "OB", "M1", 190, 500, 100);
        occurrence("SE", "OE", "M1", 180, 700, 100);
        occurrence("SS", "OS", "M1", 190, 100, 300);
        occurrence("SR2", "OR", "M2", 190, 100, 100);
        // A second occurrence of OR in the same model as SR. It is a different control but the
        // same object, so it can be selected without being a candidate.
        occurrence("SR3", "OR", "M1", 190, 900, 100);
        occurrence("SA2", "OA", "M2", 190, 300, 100);
        occurrence("SE2", "OE", "M2", 180, 500, 100);
        connector("CA", "OA", "OE", "M1", "SA", "SE");
        // Gives connector CA a second occurrence, between SA2 and SE2 in M2. A failed insert
        // throws, so a broken set-up ends the test instead of showing up later as a wrong
        // expectation.
        if (!kfgInsertCxnOcc(q(), QStringLiteral("CA2-occ"), QStringLiteral("CA"), QStringLiteral("M2"),
                             QStringLiteral("SA2"), QStringLiteral("SE2"), 50, 7, 3))
            throw std::runtime_error("connector occurrence");
    }

    // Opens M1 and selects the given occurrences, then the reference. All ids are looked up in the
    // M1 window, so they must be occurrences of M1. Passing nullptr as the reference leaves the
    // window without a first-selected mark.
    TfrmModel* openWith(std::initializer_list<const char*> pSelected, const char* pReference = "SR")
    {
        TfrmModel* window = open("M1");
        for (const char* id : pSelected)
            occ(window, id)->SetcSelected(true);
        // Selecting and marking are two separate steps: a control that is selected but lacks
        // cFirstSelected does not serve as the reference.
        if (pReference) {
            occ(window, pReference)->SetcSelected(true);
            occ(window, pReference)->cFirstSelected = true;
        }
        return window;
    }
};

// Both the question and the messages start with this head, so the tests can compare whole texts.
const QString kConsHead = QStringLiteral(" CONSOLIDATION OF OBJECTS \r\n \r\n");

}  // namespace

TEST(Consolidation, OneCandidateIsMergedInEveryModelAndItsOccurrencesTakeTheReferenceIdentity)
{
    ConsWorld world;
    TfrmModel* window = world.openWith({"SA"});
    // Place and colour are read before the command runs, because they belong to the occurrence and
    // must survive the change of object.
    comTObj* sa = ConvertWorld::occ(window, "SA");
    const QRect place = QRect(sa->Left, sa->Top, sa->Width, sa->Height);
    const TColor color = sa->cColor;
    // The answer has to be in place before the trigger, since the question comes up while the
    // command is running.
    world.dialogs.Answers = {true};
    // Goes through the menu action, which also checks that the action is connected to the command.
    // The other tests call FObjConsolidate directly to get its result.
    world.mdi().cAction(QStringLiteral("actObjConsolidate"))->trigger();

    EXPECT_EQ(world.dialogs.Questions,
              QStringList{kConsHead + QStringLiteral(" Please confirm the consolidation of\r\n\r\n Revisar pedido with\r\n\r\nRevisar ?")});
    EXPECT_EQ(world.dialogs.YesFirst, QList<bool>{false});
    EXPECT_EQ(world.dialogs.Messages, QStringList{kConsHead + QStringLiteral(" The two objects have been consolidated")});
    // Repository: OA is gone, its occurrences in both models and its connector now belong to OR.
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ObjectID FROM dbObject WHERE ObjectID IN ('OA','OR') ORDER BY ObjectID")),
              QStringList{QStringLiteral("OR")});
    // All nine occurrences are still there: a merge rewrites their ObjectID and deletes none. SA2
    // lies in M2, which is not open, so the change reaches beyond the window.
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ObjectOccID, ObjectID FROM dbObjectOcc ORDER BY ObjectOccID")),
              (QStringList{QStringLiteral("SA|OR"), QStringLiteral("SA2|OR"), QStringLiteral("SB|OB"), QStringLiteral("SE|OE"),
                           QStringLiteral("SE2|OE"), QStringLiteral("SR|OR"), QStringLiteral("SR2|OR"), QStringLiteral("SR3|OR"),
                           QStringLiteral("SS|OS")}));
    // Only the origin end was OA, so only that end changes and OE stays the destiny.
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ObjectIDOrigin, ObjectIDDestiny FROM dbConnector WHERE ConnectorID='CA'")),
              QStringList{QStringLiteral("OR|OE")});
    // Window: identity and texts from the reference, place and colour kept; no undo, not changed.
    EXPECT_EQ(sa->cObjectID, QStringLiteral("OR"));
    EXPECT_EQ(sa->cName, ConvertWorld::occ(window, "SR")->cName);
    EXPECT_EQ(sa->cDescription, QStringLiteral("Texto de referencia"));
    EXPECT_EQ(sa->cIdentifier, QStringLiteral("R-1"));
    EXPECT_EQ(sa->cObjectOccID, QStringLiteral("SA"));
    EXPECT_EQ(QRect(sa->Left, sa->Top, sa->Width, sa->Height), place);
    EXPECT_EQ(sa->cColor, color);
    EXPECT_FALSE(window->Changed);
    EXPECT_TRUE(ConvertWorld::occ(window, "SR")->cSelected());
}

TEST(Consolidation, WithoutOtherObjectsOfTheReferenceTypesNothingIsAskedAndOthersLoseTheirSelection)
{
    // Nothing selected; the reference alone; with another occurrence of its own object; with an
    // occurrence of another type.
    const struct { std::initializer_list<const char*> selected; const char* reference; } cases[] = {
        {{}, nullptr},
        {{}, "SR"},
        {{"SR3"}, "SR"},
        {{"SE"}, "SR"},
    };
    // Each case gets its own world, so no selection or row is carried over from the case before.
    for (const auto& c : cases) {
        ConsWorld world;
        TfrmModel* window = world.openWith(c.selected, c.reference);
        // The census is a snapshot of repository rows. Comparing it before and after shows that
        // the command wrote nothing to them.
        const QStringList before = world.census();
        EXPECT_FALSE(world.mdi().FObjConsolidate());
        EXPECT_EQ(world.dialogs.Messages, QStringList{kConsHead + QStringLiteral(" Please select different objects to consolidate")});
        EXPECT_TRUE(world.dialogs.Questions.isEmpty());
        EXPECT_EQ(world.census(), before);
        // Only the last case selects SE, so that is where this line proves the deselection. In the
        // other three it was never selected.
        EXPECT_FALSE(ConvertWorld::occ(window, "SE")->cSelected());
        EXPECT_EQ(ConvertWorld::occ(window, "SR")->cSelected(), c.reference != nullptr);
        // SR3 has the reference's type and therefore keeps its selection, though it is no
        // candidate. The size test comes first so that begin() is not read from an empty list.
        // With {"SR3"} the expected value is true, with {"SE"} it is false.
        EXPECT_EQ(ConvertWorld::occ(window, "SR3")->cSelected(), c.selected.size() == 1 && c.reference
                                                                    && *c.selected.begin() == std::string("SR3"));
    }
}

TEST(Consolidation, AnOccurrenceOfAnotherTypeLosesItsSelectionEvenWhenTheAnswerIsNo)
{
    ConsWorld world;
    TfrmModel* window = world.openWith({"SA", "SE"});
    const QStringList before = world.census();
    world.dialogs.Answers = {false};
    EXPECT_FALSE(world.mdi().FObjConsolidate());
    EXPECT_EQ(world.dialogs.Questions.size(), 1);
    EXPECT_TRUE(world.dialogs.Messages.isEmpty());
    // The selection is cleaned up before the question is asked, so a No does not bring SE back.
    // SA, a real candidate, stays selected.
    EXPECT_FALSE(ConvertWorld::occ(window, "SE")->cSelected());
    EXPECT_TRUE(ConvertWorld::occ(window, "SA")->cSelected());
    EXPECT_EQ(world.census(), before);
}

TEST(Consolidation, SelectionWithoutReferenceMarkDoesNothingAndSaysNothing)
{
    ConsWorld world;
    TfrmModel* window = world.openWith({"SA", "SR", "SE"}, nullptr);
    const QStringList before = world.census();
    EXPECT_FALSE(world.mdi().FObjConsolidate());
    EXPECT_TRUE(world.dialogs.Messages.isEmpty());
    EXPECT_TRUE(world.dialogs.Questions.isEmpty());
    // Without a reference there is no type to compare with, so even the end event keeps its
    // selection here.
    EXPECT_TRUE(ConvertWorld::occ(window, "SE")->cSelected());
    EXPECT_EQ(world.census(), before);
}

TEST(Consolidation, ReportCountsWhatWasMergedAndKeepsObjectsWithASubLevel)
{
    // The result is true only when every candidate was merged. With SA and SS, OA goes into OR but
    // OS stays because of its sub-level, so the message counts one of 2 and the result is false.
    const struct { std::initializer_list<const char*> selected; bool result; const char* message; } cases[] = {
        {{"SS"}, false,
         " No object could be consolidated \r\n\r\n Please verify if the remaining objects have sublevel"},
        {{"SA", "SS"}, false,
         " One object has been consolidated\r\n\r\n of a total of 2 objects\r\n\r\n Please verify if the remaining "
         "objects have sublevel"},
        {{"SA", "SB"}, true, " All objects have been consolidated"},
    };
    for (const auto& c : cases) {
        ConsWorld world;
        world.openWith(c.selected);
        world.dialogs.Answers = {true};
        EXPECT_EQ(world.mdi().FObjConsolidate(), c.result);
        EXPECT_EQ(world.dialogs.Messages, QStringList{kConsHead + QString::fromUtf8(c.message)});
        EXPECT_EQ(world.rows(QStringLiteral("SELECT ObjectID FROM dbObject WHERE ObjectID='OS'")), QStringList{QStringLiteral("OS")});
    }
}

TEST(Consolidation, TwoOccurrencesOfOneObjectAreBothCountedAsConsolidated)
{
    ConsWorld world;
    // Added before the model is opened, so that the window loads it together with SA.
    world.occurrence("SA3", "OA", "M1", 190, 300, 300);
    TfrmModel* window = world.openWith({"SA", "SA3"});
    world.dialogs.Answers = {true};
    EXPECT_TRUE(world.mdi().FObjConsolidate());
    // The question counts selected occurrences, not objects: it says 2 although both belong to OA.
    EXPECT_TRUE(world.dialogs.Questions[0].contains(QStringLiteral(" 2 objects with\r\n\r\nRevisar ?")));
    EXPECT_EQ(world.dialogs.Messages, QStringList{kConsHead + QStringLiteral(" All objects have been consolidated")});
    // Merging SA already moves every row of OA to OR, so nothing of OA is left when SA3 has its
    // turn. SA3 must still count as done, or the report would not say that all objects were
    // consolidated.
    EXPECT_EQ(ConvertWorld::occ(window, "SA")->cObjectID, QStringLiteral("OR"));
    EXPECT_EQ(ConvertWorld::occ(window, "SA3")->cObjectID, QStringLiteral("OR"));
    // The reference's other occurrence is not touched by the second candidate.
    EXPECT_EQ(ConvertWorld::occ(window, "SR")->cObjectOccID, QStringLiteral("SR"));
}

TEST(Consolidation, AtMostOneHundredCandidatesAreTakenInControlOrder)
{
    ConsWorld world;
    // One more than the limit of 100, so exactly one candidate is left over.
    for (int i = 0; i < 101; ++i) {
        // The number is padded to three digits, so 7 gives OX007 and SX007. The byte arrays are
        // named variables because constData() points into them and must stay valid during the
        // calls below.
        const QByteArray id = QStringLiteral("OX%1").arg(i, 3, 10, QLatin1Char('0')).toLatin1();
        const QByteArray occ = QStringLiteral("SX%1").arg(i, 3, 10, QLatin1Char('0')).toLatin1();
        world.object(id.constData(), 190, "Tarea");
        // Lays the occurrences out in rows of 20. For i = 45 the position is 100 + 16 * 5 = 180
        // and 600 + 96 * 2 = 792, so no two share a place.
        world.occurrence(occ.constData(), id.constData(), "M1", 190, 100 + 16 * (i % 20), 600 + 96 * (i / 20));
    }
    TfrmModel* window = world.open("M1");
    std::vector<comTObj*> candidates;
    // Candidates are collected in the order of cObjects(), so back() is the last one in control
    // order, whatever its id.
    for (comTObj* object : window->cObjects())
        if (object->cObjectID.startsWith(QStringLiteral("OX"))) {
            object->SetcSelected(true);
            candidates.push_back(object);
        }
    ASSERT_EQ(candidates.size(), 101u);
    comTObj* reference = ConvertWorld::occ(window, "SR");
    reference->SetcSelected(true);
    reference->cFirstSelected = true;
    world.dialogs.Answers = {true};
    EXPECT_TRUE(world.mdi().FObjConsolidate());
    EXPECT_TRUE(world.dialogs.Questions[0].contains(QStringLiteral(" 100 objects with")));
    comTObj* last = candidates.back();
    // The candidate beyond the limit keeps its selection and its own object, both in the window
    // and in the repository.
    EXPECT_TRUE(last->cSelected());
    EXPECT_NE(last->cObjectID, QStringLiteral("OR"));
    EXPECT_EQ(world.rows(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectID LIKE 'OX%'")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(last->cObjectOccID)),
              QStringList{last->cObjectID});
}

TEST(Consolidation, NamesAreShownOnOneLineWithSingleBlanks)
{
    ConsWorld world;
    world.exec(QStringLiteral("UPDATE dbObject SET Name='Revisar\r\n   el   pedido' WHERE ObjectID='OA'"));
    TfrmModel* window = world.openWith({"SA"});
    // The control gets the same text as the row, so the line break and the repeated blanks are
    // sure to be in the name the question is built from.
    ConvertWorld::occ(window, "SA")->cName = QStringLiteral("Revisar\r\n   el   pedido");
    world.dialogs.Answers = {false};
    world.mdi().FObjConsolidate();
    // An ASSERT, because the next line reads the first question and must not run on an empty list.
    ASSERT_EQ(world.dialogs.Questions.size(), 1);
    EXPECT_TRUE(world.dialogs.Questions[0].contains(QStringLiteral("\r\n\r\n Revisar el pedido with\r\n\r\n")));
}

TEST(Consolidation, AFailedMergeUndoesEveryMergeOfTheCommandAndSaysSo)
{
    ConsWorld world;
    TfrmModel* window = world.openWith({"SA", "SB"});
    // The second merge fails when it deletes OB's definition.
    world.exec(QStringLiteral("CREATE TRIGGER cons_fail BEFORE DELETE ON dbObject WHEN OLD.ObjectID='OB' "
                              "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    const QStringList before = world.census();
    world.dialogs.Answers = {true};
    EXPECT_FALSE(world.mdi().FObjConsolidate());
    EXPECT_EQ(world.census(), before);
    ASSERT_EQ(world.dialogs.Messages.size(), 1);
    EXPECT_TRUE(world.dialogs.Messages[0].contains(QStringLiteral("No se ha cambiado nada")));
    // The controls must not run ahead of the repository: SA still shows OA although its merge had
    // already been carried out.
    EXPECT_EQ(ConvertWorld::occ(window, "SA")->cObjectID, QStringLiteral("OA"));
    EXPECT_EQ(ConvertWorld::occ(window, "SB")->cObjectID, QStringLiteral("OB"));
}

TEST(Consolidation, AnotherUserEditingAModelThatShowsACandidateRefusesTheWholeCommand)
{
    ConsWorld world;
    TfrmModel* window = world.openWith({"SA", "SB"});
    // M2 is not open here, but it shows OA through SA2. OB occurs only in M1 and is refused along
    // with it, because the command is all or nothing.
    world.lockByOther("M2");
    const QStringList before = world.census();
    world.dialogs.Answers = {true};
    EXPECT_FALSE(world.mdi().FObjConsolidate());
    EXPECT_EQ(world.census(), before);
    ASSERT_EQ(world.dialogs.Messages.size(), 1);
    EXPECT_TRUE(world.dialogs.Messages[0].contains(QStringLiteral("Compras")));
    EXPECT_TRUE(world.dialogs.Messages[0].contains(QStringLiteral("bruno (pc-bruno)")));
    EXPECT_EQ(ConvertWorld::occ(window, "SB")->cObjectID, QStringLiteral("OB"));
}

TEST(Consolidation, OnMariaDbALockTakenByASecondClientRefusesTheCommand)
{
    ConsWorld world(true);
    // Stops here when the MariaDB repository could not be set up; the constructor then returned
    // before adding any model or object.
    ASSERT_TRUE(world.Problem.isEmpty()) << world.Problem.toStdString();
    world.openWith({"SA"});
    // This lock is taken over a second connection, so the command has to find it in the shared
    // database.
    ASSERT_TRUE(world.lockBySecondClient("M2"));
    const QStringList before = world.census();
    world.dialogs.Answers = {true};
    EXPECT_FALSE(world.mdi().FObjConsolidate());
    EXPECT_EQ(world.census(), before);
    ASSERT_EQ(world.dialogs.Messages.size(), 1);
    EXPECT_TRUE(world.dialogs.Messages[0].contains(QStringLiteral("bruno (pc-bruno)")));

    // After the second client releases its lock the consolidation goes through.
    AdoQuery other(world.Other.get());
    // The lock is released under the user and machine that the refusal message named as its
    // holder.
    ASSERT_TRUE(kfgModelLockRelease(&other, QStringLiteral("M2"), QStringLiteral("bruno"), QStringLiteral("pc-bruno")));
    // Messages pile up between runs. Clearing them leaves only those of the second run to be
    // printed if it fails.
    world.dialogs.Messages.clear();
    world.dialogs.Answers = {true};
    EXPECT_TRUE(world.mdi().FObjConsolidate()) << world.dialogs.Messages.join(u'/').toStdString();
    // SA2 lies in the model that was locked, so its new object shows that the merge now reaches
    // M2.
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ObjectOccID='SA2'")),
              QStringList{QStringLiteral("OR")});
}
