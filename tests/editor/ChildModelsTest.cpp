/*
 * Checks how the diagram window treats sub-level models and how it chooses the defaults for an
 * automatic connection. The first two tests compare the model ids held by controls with those in
 * dbObject and dbModel, and run the delete actions through the OnSublevelDelete callback. The
 * others place bare controls and ask for nearness, docks, gateway flow and relationship type.
 * Several run tables of cases in one window, so controls, zoom and the remembered gateway flow
 * must be set anew for each case.
 */
#include "UndoFixture.h"

#include "diagram/kfgDocks.h"
#include "methodology/kClassMethodology.h"

namespace {

// Adds builders to the repository fixture: addModel writes a model row, while box and join make
// controls for the geometry tests.
class ChildModelsTest : public UndoRepositoryTest
{
protected:
    // A model row below the parent.
    void addModel(const QString& pModelID, const QString& pParentID, int pType = 150)
    {
        // The id doubles as the model's name, and the row is stored at level 2.
        ASSERT_TRUE(kfgInsertModel(Query, pModelID, QStringLiteral("G1"), pParentID, pModelID, pType, 2, QString(),
                                   QStringLiteral("tester"), QStringLiteral("bench")));
    }

    // A bare control of the occurrence type at the client rectangle (no rows).
    comTObj* box(const QString& pOccID, int pOccType, int pLeft, int pTop, int pWidth, int pHeight)
    {
        // The object id is the occurrence id with O in front, so boxes with different ids belong
        // to different objects.
        comTObj* object = control(pOccID, QStringLiteral("O") + pOccID, pOccID, pLeft, pTop, eObjType(pOccType));
        object->cObjOccType = eObjType(pOccType);
        object->Width = pWidth;
        object->Height = pHeight;
        return object;
    }

    // Connects two controls at given docks. The order of the arguments sets the direction, which
    // the gateway tests rely on to tell entering from leaving.
    comTCxn* join(comTObj* pOrigin, int pOriginDock, comTObj* pDestiny, int pDestinyDock)
    {
        // Counted up first, so the ids run X1/C1, X2/C2 and stay distinct within a test.
        ++Joins;
        comTCxn* connector = connectorControl(QStringLiteral("X%1").arg(Joins), QStringLiteral("C%1").arg(Joins),
                                              pOrigin, pDestiny);
        connector->cSetConnector(pOrigin, pOriginDock, pDestiny, pDestinyDock);
        return connector;
    }

    int Joins = 0;
};

// The entries "Delete Child Model" and "Delete FAD Model" stand only for the model the repository
// still holds for the object, and only while it hangs directly below the open model.
TEST_F(ChildModelsTest, StoredSubLevelMustMatchTheControlAndHangBelowTheModel)
{
    // MC and MA hang below the open model M1, MX below another parent. MZ, used in the last case,
    // gets no row at all.
    addModel(QStringLiteral("MC"), QStringLiteral("M1"));
    addModel(QStringLiteral("MA"), QStringLiteral("M1"), 21);
    addModel(QStringLiteral("MX"), QStringLiteral("MOTHER"));
    comTObj* object = addObject(QStringLiteral("S1"), QStringLiteral("A"), QStringLiteral("Alpha"), 100, 100);
    struct Case
    {
        const char* Label;
        const char* StoredChild;  // null: NULL
        const char* ControlChild;
        bool Child;
    };
    // Each false case breaks one condition. With MC stored and MA in the control, both models hang
    // below M1, so only the difference between them can cause the refusal.
    const Case cases[] = {
        {"stored, same, below", "MC", "MC", true},
        {"stored empty, control holds one", nullptr, "MC", false},
        {"stored empty text", "", "", false},
        {"stored other than the control's", "MC", "MA", false},
        {"moved under another parent", "MX", "MX", false},
        {"not a model at all", "MZ", "MZ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        QSqlQuery q(Services->Connection->database());
        // Child and allocated model get the same value, so one expected result serves both checks.
        q.prepare(QStringLiteral("UPDATE dbObject SET ModelIDChild=:C, ModelIDAlloc=:C WHERE ObjectID='A'"));
        // A null pointer is written as NULL and "" as empty text; both must read as no model.
        q.bindValue(QStringLiteral(":C"), c.StoredChild ? QVariant(QString::fromUtf8(c.StoredChild)) : QVariant());
        ASSERT_TRUE(q.exec());
        object->cChildModelID = QString::fromUtf8(c.ControlChild);
        object->cAllocModelID = QString::fromUtf8(c.ControlChild);
        EXPECT_EQ(Window->FChildModelMatches(object), c.Child);
        EXPECT_EQ(Window->FAllocModelMatches(object), c.Child);
        // The preset text shows that the output is overwritten even when the call returns false.
        QString stored = QStringLiteral("junk");
        // The getter reports only whether an id is stored. For MX and MZ it returns true although
        // the match above fails, since it does not look at the parent.
        EXPECT_EQ(Window->FGetStoredChildModel(QStringLiteral("A"), stored), c.StoredChild && *c.StoredChild);
        EXPECT_EQ(stored, c.StoredChild ? QString::fromUtf8(c.StoredChild) : QString());
    }
    QString stored = QStringLiteral("junk");
    // An object without a row gives false and an emptied output, the same as an object without a
    // model.
    EXPECT_FALSE(Window->FGetStoredAllocModel(QStringLiteral("NO-SUCH-OBJECT"), stored));
    EXPECT_TRUE(stored.isEmpty());
    EXPECT_TRUE(Window->FIsChildModelOf(QStringLiteral("MC"), QStringLiteral("M1")));
    EXPECT_FALSE(Window->FIsChildModelOf(QStringLiteral("MX"), QStringLiteral("M1")));
    // Without an object there is no match, so the check can be asked when nothing is selected.
    EXPECT_FALSE(Window->FChildModelMatches(nullptr));
}

// Deleting the child or allocated model through the main window: confirmed, every occurrence of the
// object forgets it; refused, the object keeps it.
TEST_F(ChildModelsTest, DeletedSubLevelIsForgottenOnlyWhenTheMainWindowDeleted)
{
    comTObj* a = addObject(QStringLiteral("S1"), QStringLiteral("A"), QStringLiteral("Alpha"), 100, 100);
    // A second occurrence of object A, made as a control only. It must lose its links together
    // with the first.
    comTObj* twin = control(QStringLiteral("S2"), QStringLiteral("A"), QStringLiteral("Alpha"), 400, 100);
    comTObj* other = addObject(QStringLiteral("S3"), QStringLiteral("B"), QStringLiteral("Beta"), 100, 400);
    for (comTObj* o : {a, twin, other}) {
        // Object B deliberately holds the same model ids as A. It must keep them, which shows that
        // the links are cleared by object and not by model id.
        o->cChildModelID = QStringLiteral("MC");
        o->cAllocModelID = QStringLiteral("MA");
    }
    QStringList asked;
    bool answer = false;
    // Stands in for the main window: it records each request and returns the answer, where false
    // means that nothing was deleted. The answer is captured by reference, so changing the
    // variable changes later replies.
    Window->OnSublevelDelete = [&](const QString& pModel, const QString& pSub) {
        asked << pModel + u'>' + pSub;
        return answer;
    };
    Window->CurrentObject = a;
    // Asked while the answer is still false, so the request is made but the link stays.
    Window->actObjDeleteChildExecute();
    EXPECT_EQ(a->cChildModelID, QStringLiteral("MC"));
    answer = true;
    Window->actObjDeleteChildExecute();
    Window->actObjDeleteAllocExecute();
    // The refused request appears too, hence M1>MC twice. The first part is the open model and the
    // second the model to delete.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("M1>MC"), QStringLiteral("M1>MC"), QStringLiteral("M1>MA")}));
    EXPECT_TRUE(a->cChildModelID.isEmpty());
    EXPECT_TRUE(twin->cChildModelID.isEmpty());
    EXPECT_TRUE(a->cAllocModelID.isEmpty());
    EXPECT_TRUE(twin->cAllocModelID.isEmpty());
    EXPECT_EQ(other->cChildModelID, QStringLiteral("MC"));
    EXPECT_EQ(other->cAllocModelID, QStringLiteral("MA"));
}

// Two objects are close enough to be joined when they lie within 48 units at 100 % on both axes;
// two processes only one above the other.
TEST_F(ChildModelsTest, AdjacencyTable)
{
    // Positions are those of B; A covers 200 to 300 across and 200 to 260 down. B at left 348
    // leaves 348 - 300 = 48, and at left 52 it ends at 152, leaving 200 - 152 = 48 on the other
    // side.
    struct Case
    {
        const char* Label;
        int Type;
        int BLeft, BTop;
        // The reach shrinks with the zoom: at 50 it is 48 * 0.5 = 24, so B at left 324 is near and
        // at 325 is not.
        double Zoom;
        bool Near;
        // Gaps are expected in the controls' own coordinates, not converted back to 100 %, and are
        // 0 where the ranges overlap or touch. They are reported for pairs that are not near as
        // well.
        int HorizontalGap, VerticalGap;
    };
    // A is 100 x 60 at (200, 200).
    const Case cases[] = {
        {"tasks, gap 48, overlapping rows", 190, 348, 220, 100, true, 48, 0},
        {"tasks, gap 49", 190, 349, 220, 100, false, 49, 0},
        {"tasks, gap 48 left", 190, 52, 200, 100, true, 48, 0},
        {"tasks, diagonal 48 / 48", 190, 348, 308, 100, true, 48, 48},
        {"tasks, diagonal 48 / 49", 190, 348, 309, 100, false, 48, 49},
        {"touching edges overlap", 190, 300, 200, 100, true, 0, 0},
        {"zoom 50: 24 is the reach", 190, 324, 200, 50, true, 24, 0},
        {"zoom 50: 25 is too far", 190, 325, 200, 50, false, 25, 0},
        {"processes side by side, 1 apart", 10, 301, 200, 100, false, 1, 0},
        {"processes stacked 40 apart", 10, 200, 300, 100, true, 0, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        // Every case reuses the ids A and B, so the controls of the previous case have to go
        // first.
        Window->cClearControls();
        Window->SetZoom(c.Zoom);
        comTObj* a = box(QStringLiteral("A"), c.Type, 200, 200, 100, 60);
        comTObj* b = box(QStringLiteral("B"), c.Type, c.BLeft, c.BTop, 100, 60);
        // Neither value can be a real gap, so a result of 0 proves that the call has written it.
        // The vertical gap comes first in the argument list.
        int vertical = -1, horizontal = -1;
        EXPECT_EQ(Window->FObjectsNear(a, b, vertical, horizontal), c.Near);
        EXPECT_EQ(horizontal, c.HorizontalGap);
        EXPECT_EQ(vertical, c.VerticalGap);
    }
}

// Default docks: an ordinary origin faces the destination's centre; a gateway follows its flow.
TEST_F(ChildModelsTest, DefaultDocksTable)
{
    // The origin covers 300 to 400 across and 300 to 360 down. With B at (360, 500) the centre is
    // (410, 530), right of and below the origin, and the right dock wins. At left 350 the centre
    // lies exactly on the edge, 400, and still counts as right.
    struct Case
    {
        const char* Label;
        // Type 154 is the gateway in these cases. Entered at the top it prefers its side docks,
        // and the bottom for an object straight below. Entered from the left it prefers top or
        // bottom, and the right dock for an object level with it.
        int OriginType;
        int BLeft, BTop;
        // Relationships of the origin: (dock at the origin, outgoing) pairs.
        std::vector<std::pair<int, bool>> Existing;
        // False when no docks are suggested: the centre lies inside the origin, or the gateway's
        // relationships give no usable direction, as with none or with exactly two.
        bool Found;
        int OriginDock, DestinyDock;
    };
    // The origin is 100 x 60 at (300, 300); the destination 100 x 60 (its centre at +50, +30).
    const Case cases[] = {
        {"destination left", 190, 100, 300, {}, true, eDockLeftMiddle, eDockRightMiddle},
        {"origin's right edge left of the centre", 190, 360, 500, {}, true, eDockRightMiddle, eDockLeftMiddle},
        {"right edge exactly at the centre", 190, 350, 500, {}, true, eDockRightMiddle, eDockLeftMiddle},
        {"above", 190, 300, 100, {}, true, eDockTopCenter, eDockBottomCenter},
        {"below", 190, 300, 500, {}, true, eDockBottomCenter, eDockTopCenter},
        {"centre inside the origin", 190, 310, 310, {}, false, 0, 0},
        {"gateway without relationships", 154, 600, 600, {}, false, 0, 0},
        {"gateway with exactly two", 154, 600, 600, {{eDockTopCenter, false}, {eDockRightMiddle, true}}, false, 0, 0},
        {"gateway entered at the top, object below right", 154, 500, 500, {{eDockTopCenter, false}}, true,
         eDockRightMiddle, eDockTopCenter},
        {"gateway entered at the top, object below", 154, 300, 500, {{eDockTopCenter, false}}, true,
         eDockBottomCenter, eDockTopCenter},
        {"gateway entered at the top, object above left", 154, 100, 100, {{eDockTopCenter, false}}, true,
         eDockLeftMiddle, eDockBottomCenter},
        {"gateway entered from the left, object right", 154, 600, 300, {{eDockLeftMiddle, false}}, true,
         eDockRightMiddle, eDockLeftMiddle},
        {"gateway entered from the left, object above", 154, 600, 100, {{eDockLeftMiddle, false}}, true,
         eDockTopCenter, eDockLeftMiddle},
        {"gateway entered from the left, object below left", 154, 100, 500, {{eDockLeftMiddle, false}}, true,
         eDockBottomCenter, eDockRightMiddle},
        {"gateway leaving once at the right", 154, 600, 300, {{eDockRightMiddle, true}}, true, eDockRightMiddle,
         eDockLeftMiddle},
        {"gateway leaving once at the bottom", 154, 600, 300, {{eDockBottomCenter, true}}, false, 0, 0},
        {"gateway leaving right and bottom, entered twice", 154, 300, 500,
         {{eDockRightMiddle, true}, {eDockBottomCenter, true}, {eDockTopCenter, false}, {eDockLeftMiddle, false}},
         true, eDockBottomCenter, eDockTopCenter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        Window->cClearControls();
        // The remembered flow outlives a single call, so a direction found for the gateway of the
        // previous case could otherwise answer for this one.
        Window->FlowCacheClear();
        comTObj* a = box(QStringLiteral("A"), c.OriginType, 300, 300, 100, 60);
        comTObj* b = box(QStringLiteral("B"), 190, c.BLeft, c.BTop, 100, 60);
        int n = 0;
        for (const auto& [dock, outgoing] : c.Existing) {
            ++n;
            // The neighbours stand far off at x 2200, 2400 and so on, clear of both boxes under
            // test; they only serve to give the origin its relationships.
            comTObj* other = box(QStringLiteral("N%1").arg(n), 190, 2000 + 200 * n, 2000, 100, 60);
            // An outgoing relationship uses the listed dock as its origin end, an incoming one as
            // its destination end. Either way the dock is the one on the box under test.
            if (outgoing)
                join(a, dock, other, eDockLeftMiddle);
            else
                join(other, eDockRightMiddle, a, dock);
        }
        // Docks are left alone when none is suggested.
        int originDock = 77, destinyDock = 88;
        EXPECT_EQ(TfrmModel::FCxnDocksDefault(a, b, originDock, destinyDock), c.Found);
        EXPECT_EQ(originDock, c.Found ? c.OriginDock : 77);
        EXPECT_EQ(destinyDock, c.Found ? c.DestinyDock : 88);
    }
}

// The flow of a gateway is remembered for one gateway; a new automatic connection looks again, so a
// relationship added meanwhile counts.
TEST_F(ChildModelsTest, GatewayFlowIsLookedAtAfreshForEachConnection)
{
    comTObj* gateway = box(QStringLiteral("G"), 154, 300, 300, 60, 60);
    comTObj* before = box(QStringLiteral("P"), 190, 300, 100, 100, 60);
    // 0 means that no direction is known. It must not stick, since the next call after the first
    // relationship has to give 2.
    EXPECT_EQ(Window->FGatewayFlowDirection(gateway), 0);
    join(before, eDockBottomCenter, gateway, eDockTopCenter);
    // Entering at the top gives 2, the vertical flow; entering at the left gives 1, the horizontal
    // one, as the last check shows.
    EXPECT_EQ(Window->FGatewayFlowDirection(gateway), 2);
    // The memory is one pair, the gateway and its direction, so it can answer for a single gateway
    // at a time.
    EXPECT_EQ(Window->FlowCacheObject, gateway);
    EXPECT_EQ(Window->FlowCacheResult, 2);
    // The remembered direction stands until the cache is cleared.
    Window->cFreeConnector(Window->cConnectors().front());
    // The flow is now horizontal, but the next call still returns the remembered 2. Only after
    // FlowCacheClear is the new relationship seen.
    join(before, eDockRightMiddle, gateway, eDockLeftMiddle);
    EXPECT_EQ(Window->FGatewayFlowDirection(gateway), 2);
    Window->FlowCacheClear();
    EXPECT_EQ(Window->FGatewayFlowDirection(gateway), 1);
}

// The relationship type for a pair: the forward rule wins, else the reverse rule with the
// direction turned; without either no type and the direction untouched.
TEST_F(ChildModelsTest, RelationshipTypeDefaultFollowsTheRules)
{
    // The type pairs are looked up in the rules instead of being fixed here, so the test follows
    // the rule table when it changes.
    const kClassMethodology& m = Services->Methodology;
    int forwardOnlyA = 0, forwardOnlyB = 0, sameType = 0, noneA = 0, noneB = 0;
    const int types[] = {10, 11, 13, 15, 16, 17, 20, 21, 90, 92, 130, 131, 151, 154, 160, 170, 180, 190, 191};
    for (int a : types)
        for (int b : types) {
            // f is the default type for a to b and r for b to a; 0 means that the rules allow
            // none. The tests for a still empty variable keep the first pair found.
            const int f = m.cModCxnDefaultType(150, a, b), r = m.cModCxnDefaultType(150, b, a);
            if (a != b && f == 0 && r != 0 && !forwardOnlyA) {
                forwardOnlyA = b;  // the rules go b -> a only
                forwardOnlyB = a;
            }
            if (a == b && f != 0 && !sameType)
                sameType = a;
            if (a != b && f == 0 && r == 0 && !noneA) {
                noneA = a;
                noneB = b;
            }
        }
    // Without such pairs the boxes below would be built with type 0 and the checks would mean
    // nothing, so the test stops here.
    ASSERT_NE(forwardOnlyA, 0);
    ASSERT_NE(noneA, 0);
    // x takes the type that the rule ends at and y the one it starts from. Asking for x to y
    // therefore finds only the reverse rule and must turn the direction.
    comTObj* x = box(QStringLiteral("X"), forwardOnlyB, 0, 0, 10, 10);
    comTObj* y = box(QStringLiteral("Y"), forwardOnlyA, 0, 0, 10, 10);
    bool reversed = false;
    int type = -1;
    ASSERT_TRUE(Window->FCxnTypeDefault(x, y, reversed, type));
    EXPECT_TRUE(reversed);
    EXPECT_EQ(type, m.cModCxnDefaultType(150, forwardOnlyA, forwardOnlyB));
    // The flag is still true from the call before, so this also shows that a forward match sets it
    // back to false.
    ASSERT_TRUE(Window->FCxnTypeDefault(y, x, reversed, type));
    EXPECT_FALSE(reversed);
    // Optional: when none of the listed types may be joined to itself, this part is skipped.
    if (sameType) {
        comTObj* s1 = box(QStringLiteral("S1"), sameType, 0, 0, 10, 10);
        comTObj* s2 = box(QStringLiteral("S2"), sameType, 0, 0, 10, 10);
        reversed = true;
        ASSERT_TRUE(Window->FCxnTypeDefault(s1, s2, reversed, type));
        EXPECT_FALSE(reversed);
    }
    comTObj* n1 = box(QStringLiteral("N1"), noneA, 0, 0, 10, 10);
    comTObj* n2 = box(QStringLiteral("N2"), noneB, 0, 0, 10, 10);
    // Preset to true to show that a pair without rules leaves the direction alone, while the type
    // is still set to 0.
    reversed = true;
    EXPECT_FALSE(Window->FCxnTypeDefault(n1, n2, reversed, type));
    EXPECT_EQ(type, 0);
    EXPECT_TRUE(reversed);
}

}  // namespace
