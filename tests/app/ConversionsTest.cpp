// The internal-use menu's conversions of the open model's type and of the selected objects'
// types, and its model tools, on a real SQLite repository (and MariaDB for a lock held by another
// client).

#include "ConvertWorld.h"

#include "core/kfgModelWriteCheck.h"

#include <QAction>
#include <QPointer>

using converttest::ConvertWorld;

namespace {

// Group G1 of project D1:
//   M1 "Cadena" (type 20, level 1) > M2 "Detalle" (type 20, level 2) > M4 "Paso" (level 3)
//   M3 "Otro" (type 20, level 1)
// O1 (EPC function 11) occurs in M2 (S1) and M3 (S1B); O2 (11) in M2 (S2); OP (11) in M1 (SP)
// has M2 as its sub-level model; OX (13) in M3 (SX) has M3 as its sub-level model.
struct ConvWorld : ConvertWorld
{
    ConvWorld()
    {
        // model() returns the tree node of the new model, and passing that node as parent creates
        // the next one beneath it. M2 under m1 gets level 2 and M4 under m2 gets level 3, while
        // models placed directly under the group get level 1.
        m1 = model(group, "M1", "Cadena", 20);
        m2 = model(m1, "M2", "Detalle", 20);
        model(m2, "M4", "Paso", 20);
        model(group, "M3", "Otro", 20);
        object("O1", 11, "Revisar pedido");
        object("O2", 11, "Enviar");
        object("OP", 11, "Gestionar");
        object("OX", 13, "Pedido recibido");
        // Makes OP the parent object of M2. The change to the FAD type and the refusal to create a
        // second parent object both depend on this link.
        exec(QStringLiteral("UPDATE dbObject SET ModelIDChild='M2' WHERE ObjectID='OP'"));
        exec(QStringLiteral("UPDATE dbObject SET ModelIDChild='M3' WHERE ObjectID='OX'"));
        occurrence("S1", "O1", "M2", 11, 100, 100);
        // O1 also appears in M3, which the object conversion tests do not open. That makes it
        // possible to see whether a conversion, or a lock, reaches models outside the window.
        occurrence("S1B", "O1", "M3", 11, 300, 100);
        occurrence("S2", "O2", "M2", 11, 400, 100);
        occurrence("SP", "OP", "M1", 11, 100, 100);
        occurrence("SX", "OX", "M3", 13, 100, 300);
    }
    // The null initialisers run before the constructor's body, so the nodes assigned there are
    // kept.
    QTreeWidgetItem* m1 = nullptr;
    QTreeWidgetItem* m2 = nullptr;
};

// Looks up a menu action by name and throws if there is none, so a missing entry is reported by
// its name instead of crashing on a null pointer.
QAction* convAction(ConvertWorld& pWorld, const char* pName)
{
    QAction* action = pWorld.mdi().cAction(QLatin1String(pName));
    if (!action)
        throw std::runtime_error(std::string("no action ") + pName);
    return action;
}

}  // namespace

TEST(Conversions, EachModelTypeEntryWritesItsTypeAndOnlyVacLevelOneMakesAFirstLevelModel)
{
    const struct { const char* entry; const char* caption; int type; } cases[] = {
        {"mnuConvModelVAC1", "Change to VAC Level 1", 10},  {"mnuConvModelVAC2", "Change to VAC Level 2", 231},
        {"mnuConvModelBPMN", "Change to BPMN", 150},        {"mnuConvModelEPC", "Change to EPC", 233},
        {"mnuConvModelEEPC", "Change to eEPC", 20},         {"mnuConvModelFAD", "Change to FAD", 21},
        {"mnuConvModelSIPOC", "Change to SIPOC", 238},      {"mnuConvModelFT", "Change to FT", 30},
        {"mnuConvModelORG", "Change to Organizational map", 40}, {"mnuConvModelSYS", "Change to System map", 50},
    };
    for (const auto& c : cases) {
        ConvWorld world;
        world.open("M2");
        // The expected census is the old one with only the rows edited that should change.
        // Comparing it whole also proves that every other listed row stayed as it was.
        QStringList expected = world.census();
        QAction* action = convAction(world, c.entry);
        EXPECT_EQ(action->text(), QString::fromUtf8(c.caption)) << c.entry;
        // Kept only for comparing addresses. It must not be dereferenced after the trigger, since
        // the window may be gone by then.
        const QWidget* before = world.services().pModelWindow;
        // The new window may be made where the closed one was: a closed window shows as gone.
        const QPointer<QWidget> beforeAlive(world.services().pModelWindow);
        action->trigger();
        // Type 10 gives "M2|10|1|NULL", a first-level model without a parent; type 150 gives
        // "M2|150|2|M1", which keeps level and parent. M4's row is not edited in either case, so
        // it stays at level 3 even when M2 moves to level 1.
        const QString m2 = c.type == 10 ? QStringLiteral("M2|10|1|NULL") : QStringLiteral("M2|%1|2|M1").arg(c.type);
        // indexOf returns -1 for a row that is not found, which is no valid index for replace. The
        // text must therefore match the set-up of M2 exactly.
        expected.replace(expected.indexOf(QStringLiteral("M2|20|2|M1")), m2);
        // To the FAD type the object whose sub-level it was now has it as its allocated model.
        if (c.type == 21)
            expected.replace(expected.indexOf(QStringLiteral("OP|11|Gestionar|M2|NULL")),
                             QStringLiteral("OP|11|Gestionar|NULL|M2"));
        EXPECT_EQ(world.census(), expected) << c.entry;
        EXPECT_TRUE(world.dialogs.Messages.isEmpty()) << c.entry;
        // The explorer was refreshed: the window was saved and closed (the refresh opens the
        // reselected model again in a new window).
        EXPECT_NE(world.services().pModelWindow, nullptr) << c.entry;
        EXPECT_TRUE(beforeAlive.isNull() || world.services().pModelWindow != before) << c.entry;
    }
}

TEST(Conversions, EachObjectTypeEntryRetypesEveryOccurrenceOfTheSelectedObjectsInAllModels)
{
    // type is expected in the definition row and occType in each occurrence row. They differ where
    // several entries share one object type: process start is 10 with 5, and the two lanes are
    // both 20 with 146 or 148.
    const struct { const char* entry; int type; int occType; } cases[] = {
        {"mnuConvObjProcessNormal", 10, 10}, {"mnuConvObjProcessStart", 10, 5},   {"mnuConvObjLaneHorz", 20, 146},
        {"mnuConvObjLaneVert", 20, 148},     {"mnuConvObjBpmnTask", 190, 190},    {"mnuConvObjBpmnGateway", 150, 150},
        {"mnuConvObjBpmnEventStart", 160, 160}, {"mnuConvObjBpmnEventInter", 170, 170},
        {"mnuConvObjBpmnEventEnd", 180, 180}, {"mnuConvObjEpcActivity", 11, 11}, {"mnuConvObjEvent", 13, 13},
        {"mnuConvObjProcInterface", 14, 14}, {"mnuConvObjOrgUnit", 20, 20},     {"mnuConvObjSystem", 30, 30},
    };
    for (const auto& c : cases) {
        ConvWorld world;
        TfrmModel* window = world.open("M2");
        comTObj* s1 = ConvertWorld::occ(window, "S1");
        ASSERT_NE(s1, nullptr);
        // The conversion applies the new type's default format, but the position is not part of it
        // and must stay.
        const QPoint place(s1->Left, s1->Top);
        s1->SetcSelected(true);
        const QStringList before = world.census();
        convAction(world, c.entry)->trigger();
        // The default size leaves lanes out, and the format service then says that nothing it
        // sizes is selected.
        const bool lane = c.occType == 146 || c.occType == 148;
        EXPECT_EQ(world.dialogs.Messages.size(), lane ? 1 : 0) << c.entry << world.dialogs.Messages.join(u'/').toStdString();
        // O1 keeps its name; its occurrence in the other model is retyped too; O2 is untouched.
        EXPECT_EQ(world.rows(QStringLiteral("SELECT ObjectType, Name FROM dbObject WHERE ObjectID='O1'")),
                  QStringList{QStringLiteral("%1|Revisar pedido").arg(c.type)})
            << c.entry;
        // S1B lies in M3, which has no open window, so its new type can only come from the
        // repository update.
        EXPECT_EQ(world.rows(QStringLiteral("SELECT ObjectOccID, ObjectOccType FROM dbObjectOcc WHERE ObjectID='O1' "
                                            "ORDER BY ObjectOccID")),
                  (QStringList{QStringLiteral("S1|%1").arg(c.occType), QStringLiteral("S1B|%1").arg(c.occType)}))
            << c.entry;
        QStringList untouched = before;
        QStringList after = world.census();
        // Removes the rows of O1 and its two occurrences, which were checked above, so the rest
        // can be compared as a whole. The bar in each prefix keeps the match exact: "S1|" does not
        // cover "S1B|", which is why that one is listed separately. The order of the remaining
        // rows is preserved.
        const auto dropO1 = [](QStringList& pRows) {
            pRows.erase(std::remove_if(pRows.begin(), pRows.end(),
                                       [](const QString& pRow) { return pRow.startsWith(QStringLiteral("O1|"))
                                                                        || pRow.startsWith(QStringLiteral("S1|"))
                                                                        || pRow.startsWith(QStringLiteral("S1B|")); }),
                        pRows.end());
        };
        dropO1(untouched);
        dropO1(after);
        EXPECT_EQ(after, untouched) << c.entry;
        // The open control has to follow the repository without the model being loaded again.
        EXPECT_EQ(int(s1->cObjectType()), c.type) << c.entry;
        EXPECT_EQ(int(s1->cObjOccType), c.occType) << c.entry;
        EXPECT_EQ(s1->cName, QStringLiteral("Revisar pedido")) << c.entry;
        EXPECT_EQ(QPoint(s1->Left, s1->Top), place) << c.entry;
        // The default format of the new type.
        EXPECT_EQ(s1->cColor, s1->cGetDefaultColor()) << c.entry;
        // The new types are already in the repository, yet the window still counts as changed.
        EXPECT_TRUE(window->Changed) << c.entry;
    }
}

TEST(Conversions, WithoutSelectionTheObjectConversionSaysSoOnceAndChangesNothing)
{
    ConvWorld world;
    TfrmModel* window = world.open("M2");
    const QStringList before = world.census();
    // With 0 as second argument no separate occurrence type is given, and the occurrences take the
    // object type itself.
    EXPECT_FALSE(world.mdi().FObjectTypeConvert(190, 0));
    EXPECT_EQ(world.dialogs.Messages,
              QStringList{QStringLiteral("S Y S T E M   M E S S A G E\r\n\r\nPlease select at least one object to use this function.\r\n")});
    EXPECT_EQ(world.census(), before);
    EXPECT_FALSE(window->Changed);
}

TEST(Conversions, WithoutAModelWindowEveryCommandSaysOpenAModelFirst)
{
    ConvWorld world;
    const QStringList before = world.census();
    // A sample of entries from each group: a model type, an object type and the three model tools.
    for (const char* entry : {"mnuConvModelBPMN", "mnuConvObjSystem", "mnuHaldModelFindParentObject",
                              "mnuHaldModelCreateParentObject", "mnuHaldModelUpdateChildLevels"}) {
        // Cleared for each entry, so the comparison below sees one message and not those of
        // earlier entries.
        world.dialogs.Messages.clear();
        convAction(world, entry)->trigger();
        EXPECT_EQ(world.dialogs.Messages, QStringList{QStringLiteral("Open a model before run this routine")}) << entry;
    }
    // The same refusal seen from the callers' side: both conversions return false when there is no
    // model window.
    EXPECT_FALSE(world.mdi().FModelTypeConvert(150));
    EXPECT_FALSE(world.mdi().FObjectTypeConvert(150, 0));
    EXPECT_EQ(world.census(), before);
}

TEST(Conversions, AnObjectShownInAModelAnotherUserEditsIsNotConvertedAnywhere)
{
    ConvWorld world;
    TfrmModel* window = world.open("M2");
    // The open model M2 is free. The lock is on M3, which shows O1 through S1B, and that is enough
    // to stop the conversion.
    world.lockByOther("M3");
    ConvertWorld::occ(window, "S1")->SetcSelected(true);
    const QStringList before = world.census();
    EXPECT_FALSE(world.mdi().FObjectTypeConvert(190, 0));
    EXPECT_EQ(world.census(), before);
    ASSERT_EQ(world.dialogs.Messages.size(), 1);
    EXPECT_TRUE(world.dialogs.Messages[0].contains(QStringLiteral("Otro")));
    EXPECT_TRUE(world.dialogs.Messages[0].contains(QStringLiteral("bruno (pc-bruno)")));
    // The control in the window keeps its type as well, so window and repository still agree.
    EXPECT_EQ(int(ConvertWorld::occ(window, "S1")->cObjectType()), 11);
    EXPECT_FALSE(window->Changed);

    // Once the lock is stale the conversion goes through.
    world.exec(QStringLiteral("UPDATE dbModel SET LastChangeDate=datetime('now','localtime','-300 seconds') WHERE ModelID='M3'"));
    world.dialogs.Messages.clear();
    EXPECT_TRUE(world.mdi().FObjectTypeConvert(190, 0));
    // S1B is in the model that was locked, so its new type shows that the second attempt reached
    // M3.
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ObjectOccType FROM dbObjectOcc WHERE ObjectOccID='S1B'")),
              QStringList{QStringLiteral("190")});
}

TEST(Conversions, AModelThisUserMayNotChangeRefusesTheWholeCommand)
{
    ConvWorld world;
    TfrmModel* window = world.open("M2");
    ConvertWorld::occ(window, "S1")->SetcSelected(true);
    // A user with no profile rights and no grants.
    world.services().CertifyUser.UserID = QStringLiteral("carla");
    const QStringList before = world.census();
    EXPECT_FALSE(world.mdi().FObjectTypeConvert(190, 0));
    EXPECT_FALSE(world.mdi().FModelTypeConvert(150));
    EXPECT_EQ(world.census(), before);
    // One message for each of the two refused commands.
    ASSERT_EQ(world.dialogs.Messages.size(), 2);
    for (const QString& text : world.dialogs.Messages)
        EXPECT_TRUE(text.contains(QStringLiteral("SIN PERMISO"))) << text.toStdString();
}

TEST(Conversions, AFailedStatementLeavesEveryRowAndControlAsItWasAndSaysSo)
{
    {
        // The retype of the occurrences fails after the definition row was written.
        ConvWorld world;
        TfrmModel* window = world.open("M2");
        comTObj* s1 = ConvertWorld::occ(window, "S1");
        s1->SetcSelected(true);
        // Colour is noted as well as type, because a conversion also applies the default format
        // and neither may remain after a failure.
        const TColor color = s1->cColor;
        // The trigger lets the definition row be written and then stops the occurrences. Since
        // ABORT cancels only its own statement, the definition returns to type 11 only through a
        // rollback by the command.
        world.exec(QStringLiteral("CREATE TRIGGER conv_fail BEFORE UPDATE ON dbObjectOcc BEGIN SELECT RAISE(ABORT, 'no'); END"));
        const QStringList before = world.census();
        EXPECT_FALSE(world.mdi().FObjectTypeConvert(190, 0));
        EXPECT_EQ(world.census(), before);
        EXPECT_EQ(world.dialogs.Messages.size(), 1);
        EXPECT_EQ(int(s1->cObjectType()), 11);
        EXPECT_EQ(s1->cColor, color);
    }
    {
        // To VAC level 1 the level update fails after the type was written: the type goes back.
        ConvWorld world;
        world.open("M2");
        // UPDATE OF ModelLevel fires only for statements that set that column, so the write of the
        // type passes and the one for the level fails.
        world.exec(QStringLiteral("CREATE TRIGGER conv_fail BEFORE UPDATE OF ModelLevel ON dbModel "
                                  "BEGIN SELECT RAISE(ABORT, 'no'); END"));
        const QStringList before = world.census();
        EXPECT_FALSE(world.mdi().FModelTypeConvert(10));
        EXPECT_EQ(world.census(), before);
        EXPECT_EQ(world.dialogs.Messages.size(), 1);
        // After the failure there is still an open model window, so the user is not left without
        // the model.
        EXPECT_NE(world.services().pModelWindow, nullptr);
    }
}

TEST(Conversions, UpdateChildLevelsRenumbersTheWholeSubtreeAndCountsTheRows)
{
    ConvWorld world;
    // Both levels are set to the same wrong value. Shifting them by a fixed amount would leave
    // them equal, so only counting down from M1 gives 2 for M2 and 3 for M4.
    world.exec(QStringLiteral("UPDATE dbModel SET ModelLevel=7 WHERE ModelID IN ('M2','M4')"));
    world.open("M1");
    convAction(world, "mnuHaldModelUpdateChildLevels")->trigger();
    // The count covers the models below the open one, M2 and M4, and not M1 itself.
    EXPECT_EQ(world.dialogs.Messages, QStringList{QStringLiteral("Quantity of level of childs updated: 2")});
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ModelID, ModelLevel FROM dbModel WHERE ModelID IN ('M2','M4') ORDER BY ModelID")),
              (QStringList{QStringLiteral("M2|2"), QStringLiteral("M4|3")}));
}

TEST(Conversions, UpdateChildLevelsOfAModelWithoutSubModelsReportsZero)
{
    ConvWorld world;
    world.open("M3");
    convAction(world, "mnuHaldModelUpdateChildLevels")->trigger();
    // Having nothing to renumber is no error: the message still comes, with a count of zero.
    EXPECT_EQ(world.dialogs.Messages, QStringList{QStringLiteral("Quantity of level of childs updated: 0")});
}

TEST(Conversions, CreateParentObjectRefusesLinkedModelsAndWrongTypesAndLinksANewProcess)
{
    ConvWorld world;
    // G1 is also the GroupID expected on the new object at the end of the test.
    world.explorerServices().ProcessExplorer.RepositoryID = QStringLiteral("G1");
    // The cases share one world, so their order matters. M2 already has OP as parent object, M4 is
    // first refused for its type 20 and then accepted as 150. The accepted case comes last,
    // because from then on M4 has a parent object too.
    const struct { const char* model; int type; const char* message; } cases[] = {
        {"M2", 231, "Model already has a parent object"},
        {"M4", 20, "Invalid model type for this routine"},
        {"M4", 150, "Um órfão a menos neste mundo"},
    };
    for (const auto& c : cases) {
        // The type is written before the model is opened, so the window loads the type of this
        // case.
        world.exec(QStringLiteral("UPDATE dbModel SET ModelType=%1 WHERE ModelID='%2'").arg(c.type).arg(QLatin1String(c.model)));
        world.open(c.model);
        world.dialogs.Messages.clear();
        convAction(world, "mnuHaldModelCreateParentObject")->trigger();
        EXPECT_EQ(world.dialogs.Messages, QStringList{QString::fromUtf8(c.message)}) << c.model;
        // Closes the window so the next round opens its model afresh. The second and third rounds
        // both use M4, with different types.
        world.mdi().FModelSaveClose(world.mdi().FModelWindow(), true);
    }
    // A single row shows that the refused round created nothing for M4. The new object is of type
    // 10 and takes its name from the model.
    EXPECT_EQ(world.rows(QStringLiteral("SELECT ObjectType, Name, GroupID FROM dbObject WHERE ModelIDChild='M4'")),
              QStringList{QStringLiteral("10|Paso|G1")});
}

TEST(Conversions, FindParentObjectReportsWhatItFindsAndGoesToTheOccurrence)
{
    ConvWorld world;
    // M3 is opened once and the three situations are then built in the repository behind the open
    // window. The command has to read the parent object from there each time.
    world.open("M3");
    // First situation: no object has M3 as its sub-level model.
    world.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild=NULL WHERE ObjectID='OX'"));
    convAction(world, "mnuHaldModelFindParentObject")->trigger();
    world.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild='M3' WHERE ObjectID='OX'"));
    // Second situation: the link is back, but the object is not drawn in any model.
    world.exec(QStringLiteral("DELETE FROM dbObjectOcc WHERE ObjectID='OX'"));
    convAction(world, "mnuHaldModelFindParentObject")->trigger();
    // Third situation: OX is drawn twice, both times in M1, so the navigation ends in M1 whichever
    // occurrence it takes.
    world.occurrence("SX1", "OX", "M1", 13);
    world.occurrence("SX2", "OX", "M1", 13, 300, 300);
    convAction(world, "mnuHaldModelFindParentObject")->trigger();
    // The messages are not cleared between the runs, so the list also proves their order and that
    // each run gave exactly one.
    EXPECT_EQ(world.dialogs.Messages, (QStringList{QStringLiteral("No parent object found for this model"),
                                                   QStringLiteral("No occurrence of the parent object found for this model"),
                                                   QStringLiteral("This object has 2 occurrences")}));
    // The navigation selects the model of the occurrence in the explorer.
    EXPECT_EQ(kfgTreeNodeID(world.mdi().treProcessExplorer->currentItem()), QStringLiteral("M1"));
}
