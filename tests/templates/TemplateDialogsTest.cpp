// The two template dialogs, opened from the ribbon of a main window on a new repository with the
// standard methodology, driven through their boxes, lists and edits, and the project their Save
// writes read back from the repository.

#include "core/kClassAppSkin.h"
#include "explorer/FormTemplateDimensions.h"
#include "explorer/FormTemplateGroups.h"
#include "explorer/OrgWorld.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Joins a main window, whose session is filled in by hand, with queries that read a saved project
// back as text lines. Apart from projectId, the query helpers take the project's DatabaseID and
// not its name, so a test first turns the name into an ID and then passes that ID on.
struct DialogWorld : orgtest::OrgWorld
{
    DialogWorld()
    {
        window.Services.CurrentUserID = QStringLiteral("mvimo");
        window.Services.CertifyUser.UserID = QStringLiteral("mvimo");
        window.Services.CertifyUser.IsLogged = true;
        window.Services.UserName = QStringLiteral("mvimo");
        window.Services.MachineName = QStringLiteral("box");
        window.resize(1400, 900);
    }

    // The user clicks the command's button on the ribbon; the modal dialog runs pSteps.
    template <typename Dialog>
    void runFromRibbon(const char* pAction, std::function<void(Dialog*)> pSteps)
    {
        // The enabled check further down reads the button as it stands at that moment, so the
        // actions are brought up to date before the button is looked up.
        window.FUpdateActions();
        // pAction + 3 skips the three letters "act", so "actProjectCreate_Groups" looks for the
        // button "btnProjectCreate_Groups". A name passed here must start with a prefix of that
        // length.
        auto* button = window.findChild<QToolButton*>(QStringLiteral("btn") + QLatin1String(pAction + 3));
        // A failing ASSERT returns from this function alone; the calling test carries on with its
        // repository checks.
        ASSERT_NE(button, nullptr) << pAction;
        // A Qt widget counts as visible only when its parents are shown too, so a button on a tab
        // at the back is found but not visible. Tabs 0 to 7 are brought forward in turn until the
        // button shows; if it shows already, no tab is changed.
        for (int tab = 0; tab < 8 && !button->isVisible(); ++tab)
            window.FSelectMenuTab(tab);
        ASSERT_TRUE(button->isVisible()) << pAction;
        ASSERT_TRUE(button->isEnabled()) << pAction;
        // Tells a dialog that ran its steps from a click that opened nothing. Without it the
        // expectations inside the steps would be skipped unnoticed and the test could still pass.
        bool ran = false;
        // The handler has to be in place before the click, because a modal dialog holds up the
        // code that opened it until it closes. The flag is captured by reference so that the check
        // after the click sees the change.
        onModal<Dialog>([&ran, pSteps](Dialog* pDialog) {
            ran = true;
            // Keys go to the dialog the person looks at.
            EXPECT_TRUE(vimotest::activate(pDialog));
            // An ASSERT that fails inside the steps returns only from the steps, so the close
            // button below is still clicked and the modal dialog does not stay open for good.
            pSteps(pDialog);
            // Steps that leave the dialog open end with the close button.
            if (pDialog->isVisible())
                QTest::mouseClick(pDialog->btnClose, Qt::LeftButton);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(ran) << pAction;
    }

    // value(0) gives an empty string when no row matches, so a project that was not written shows
    // as an empty ID. The tests assert on that before they use the ID in further queries.
    QString projectId(const QString& pName)
    {
        return column(QStringLiteral("SELECT DatabaseID FROM dbDatabase WHERE Name = :N"), {{QStringLiteral("N"), pName}})
            .value(0);
    }
    // The order is by name and not by creation, so expected lists are written sorted: "01. Group
    // A" comes first and "VIMO_Objects_Repository" last.
    QStringList groups(const QString& pProject)
    {
        return column(QStringLiteral("SELECT Name FROM dbGroup WHERE DatabaseID = :D ORDER BY Name"),
                      {{QStringLiteral("D"), pProject}});
    }
    // "name|type|level" of the project's models.
    QStringList models(const QString& pProject)
    {
        // The level at the end tells the template's own models, level 1, from the sub-level models
        // made beneath single objects, level 2.
        return column(QStringLiteral("SELECT m.Name || '|' || m.ModelType || '|' || m.ModelLevel FROM dbModel m, dbGroup g"
                                     " WHERE m.GroupID = g.GroupID AND g.DatabaseID = :D ORDER BY m.Name"),
                      {{QStringLiteral("D"), pProject}});
    }
    // "name|description|identifier|type" of the objects in the project's repository group.
    QStringList objects(const QString& pProject)
    {
        // In SQL one NULL operand makes the whole concatenation NULL, so description and
        // identifier are turned into empty text first. An object without an identifier then reads
        // "Proceso A 01|Descripción del proceso A 01||10", with nothing between the two bars.
        return column(QStringLiteral("SELECT o.Name || '|' || COALESCE(o.Description, '') || '|' || COALESCE(o.Identifier, '')"
                                     " || '|' || o.ObjectType FROM dbObject o, dbGroup g"
                                     " WHERE o.GroupID = g.GroupID AND g.DatabaseID = :D ORDER BY o.Name"),
                      {{QStringLiteral("D"), pProject}});
    }
    // Counts placements on models, not objects: an object shown on its process model and again on
    // its own sub-level model counts twice.
    int occurrences(const QString& pProject)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc oc, dbModel m, dbGroup g WHERE oc.ModelID = m.ModelID"
                                    " AND m.GroupID = g.GroupID AND g.DatabaseID = :D"),
                     {{QStringLiteral("D"), pProject}});
    }
    // Takes a model type out of the repository and the methodology in memory.
    void dropModelType(int pType)
    {
        exec(QStringLiteral("DELETE FROM dbModelType WHERE ModelType = %1").arg(pType));
        // Deleting the row leaves the copy already loaded as it was, so the model types are read
        // again. Call this while no dialog is open, as the tests do; a dialog then meets the
        // changed methodology when it is next opened.
        ASSERT_TRUE(window.Services.Methodology.cLoadModelTypes(&window.Services.qryMethod));
        // Proves that the reload also forgets types that are gone and does not merely add new
        // ones; otherwise the tests built on a missing type would check nothing.
        ASSERT_FALSE(window.Services.Methodology.cModDataExists(pType));
    }
};

// A click on the box's or radio button's indicator, where a person clicks.
void clickIndicator(QAbstractButton* pButton)
{
    ASSERT_TRUE(pButton->isVisible()) << pButton->objectName().toStdString();
    QStyleOptionButton option;
    // The style works out the indicator's place from the widget's rectangle, state and direction,
    // which initFrom copies into the option.
    option.initFrom(pButton);
    const bool radio = qobject_cast<QRadioButton*>(pButton) != nullptr;
    const QRect indicator = pButton->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, pButton);
    // Without a position QTest clicks the middle of the widget, and in a box stretched wider than
    // its label that point can lie outside the area that reacts to a click.
    QTest::mouseClick(pButton, Qt::LeftButton, {}, indicator.center());
}

// Opens the list and picks the entry with the keys, as the list's own keyboard takes it.
void pick(QComboBox* pCombo, const QString& pEntry)
{
    // The search is for the exact text, spaces included: the group counts are padded, so " 1" is
    // an entry of that list and "1" would not be found.
    const int index = pCombo->findText(pEntry);
    ASSERT_GE(index, 0) << pEntry.toStdString();
    QTest::mouseClick(pCombo, Qt::LeftButton);
    QAbstractItemView* view = pCombo->view();
    ASSERT_TRUE(view->isVisible());
    // Home puts the cursor on entry 0 whatever was chosen before, so the number of Down presses
    // equals the index: entry 3 takes Home and three times Down.
    QTest::keyClick(view, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(pCombo->currentIndex(), index) << pEntry.toStdString();
}

// Types the text key by key; a character without a key of its own comes as its text, as an
// input method sends it.
void typeText(QWidget* pWidget, const QString& pText)
{
    for (int i = 0; i < pText.size(); ++i) {
        const QChar c = pText.at(i);
        // Characters below 0x7f can be sent as plain key clicks; "Ñ" or an emoji goes on to the
        // text event below.
        if (c.unicode() < 0x7f) {
            QTest::keyClick(pWidget, c.toLatin1());
            continue;
        }
        // An emoji takes two UTF-16 units and must arrive in one event, since half of a pair is no
        // character. For "😀" units is 2 and i moves on by one more, so the loop does not send the
        // second half again; for "Ñ" units is 1 and i stays.
        const int units = c.isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, pWidget, Qt::Key_unknown, pText.mid(i, units), Qt::NoModifier);
        i += units - 1;
    }
}

// Selects the edit's text and types over it.
void typeInto(QLineEdit* pEdit, const QString& pText)
{
    QTest::mouseClick(pEdit, Qt::LeftButton);
    QTest::keyClick(pEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(pEdit, Qt::Key_Delete);
    typeText(pEdit, pText);
    // A line edit takes no more than maxLength characters, so the expected text is cut to the same
    // length before it is compared.
    ASSERT_EQ(pEdit->text(), pText.left(pEdit->maxLength()));
}

// The dialog as a person sees it, in the build folder; the colour at the centre of a panel.
QColor shownColour(QWidget* pDialog, QWidget* pPanel, const char* pFile)
{
    const QImage picture = pDialog->grab().toImage();
    // Calls with the same file name overwrite each other's picture, so the last one in a test is
    // what stays on disk.
    picture.save(QDir::current().filePath(QLatin1String(pFile)));
    // The point read lies three pixels in from the panel's right and bottom edges, in the dialog's
    // coordinates. In a panel of 200 by 40 that is (197, 37) before mapping.
    const QPoint at = pPanel->mapTo(pDialog, QPoint(pPanel->width() - 3, pPanel->height() - 3));
    // The grabbed picture is in device pixels while the point is in logical ones. At a ratio of 2
    // the point (197, 37) is read at (394, 74); without the factor the colour would come from
    // another place.
    return picture.pixelColor(at * picture.devicePixelRatio());
}

// Numbers are padded to two digits, so ("Proceso A", 2) gives "Proceso A 01" and "Proceso A 02".
// Sorted by name they keep their numeric order up to 99, as the ORDER BY of the queries needs.
QStringList numbered(const QString& pStem, int pCount, const QString& pTail = QString())
{
    QStringList names;
    for (int i = 1; i <= pCount; ++i)
        names << pStem + QStringLiteral(" %1").arg(i, 2, 10, QLatin1Char('0')) + pTail;
    return names;
}

}  // namespace

// The expected totals follow from the defaults checked first: 4 groups with 4 models each make 16
// models, and 8 process objects plus 4 for each of three dimensions make 20 objects a group, 80 in
// all.
TEST(TemplateGroupsDialog, SaveWithTheDefaultsWritesTheWorkedContentAndNothingElse)
{
    DialogWorld world;
    world.runFromRibbon<TfrmTemplateGroups>("actProjectCreate_Groups", [&](TfrmTemplateGroups* dialog) {
        EXPECT_TRUE(dialog->rdbModVAC->isChecked());
        EXPECT_EQ(dialog->edtProjectName->text(), QStringLiteral("_Plantilla Grupos"));
        EXPECT_EQ(dialog->edtGroupName->text(), QStringLiteral("Group"));
        EXPECT_EQ(dialog->cboGroupQuant->currentText(), QStringLiteral(" 4"));
        EXPECT_EQ(dialog->cboProcessQuantObjects->currentText(), QStringLiteral("8"));
        EXPECT_EQ(dialog->cboOtherQuantObjects->currentText(), QStringLiteral("4"));
        EXPECT_TRUE(dialog->actSave->isEnabled());
        const kSkinColors skin = world.window.AppSkin.cDialogSkin();
        // The colours are read before Save is clicked, because Save closes the dialog.
        EXPECT_EQ(shownColour(dialog, dialog->pnlMenu, "template-groups-dialog.png"), kfgSkinColor(skin, 3));
        EXPECT_EQ(shownColour(dialog, dialog->pnlTitle[0], "template-groups-dialog.png"), kfgSkinColor(skin, 7));
        EXPECT_EQ(shownColour(dialog, dialog->pnlPanel_12, "template-groups-dialog.png"), kfgSkinColor(skin, 8));
        QTest::mouseClick(dialog->btnBigSave, Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
    });
    const QString project = world.projectId(QStringLiteral("_Plantilla Grupos"));
    ASSERT_FALSE(project.isEmpty());
    EXPECT_EQ(world.groups(project), (QStringList{"01. Group A", "02. Group B", "03. Group C", "04. Group D",
                                                  "VIMO_Objects_Repository"}));
    const QStringList models = world.models(project);
    ASSERT_EQ(models.size(), 16);
    // Sorted by name, the first four lines are the models of group A. Process models have type 10
    // here, and the three dimensions 40, 50 and 60.
    EXPECT_EQ(models.mid(0, 4), (QStringList{QStringLiteral("01.1 Procesos (Group A)|10|1"),
                                             QString::fromUtf8("01.2 Organización (Group A)|40|1"),
                                             QStringLiteral("01.3 Sistemas (Group A)|50|1"),
                                             QString::fromUtf8("01.4 Información (Group A)|60|1")}));
    const QStringList objects = world.objects(project);
    EXPECT_EQ(objects.size(), 4 * (8 + 3 * 4));
    QStringList processA;
    for (const QString& name : numbered(QStringLiteral("Proceso A"), 8))
        processA << name + QStringLiteral("|Descripción del proceso A") + name.right(3) + QStringLiteral("||10");
    // The filter matches case and keeps the trailing space, so it picks the eight process objects
    // of group A out of the 80 lines.
    EXPECT_EQ(objects.filter(QStringLiteral("Proceso A ")), processA);
    EXPECT_EQ(world.occurrences(project), objects.size());
    // The process objects stand in rows of four.
    const QStringList places = world.column(QStringLiteral(
        "SELECT oc.PositionX || ',' || oc.PositionY FROM dbObjectOcc oc, dbObject o WHERE oc.ObjectID = o.ObjectID"
        " AND o.Name IN ('Proceso A 01', 'Proceso A 04', 'Proceso A 05') ORDER BY o.Name"));
    // With four to a row, object 01 stands at the start, 04 is the last of the first row and keeps
    // y = 60, and 05 begins the second row, back at x = 80.
    ASSERT_EQ(places.size(), 3);
    EXPECT_EQ(places[0], QStringLiteral("80,60"));
    EXPECT_TRUE(places[1].endsWith(QStringLiteral(",60")));
    EXPECT_TRUE(places[2].startsWith(QStringLiteral("80,")));
    EXPECT_EQ(world.messages.texts.size(), 1);
    EXPECT_TRUE(world.messages.texts.value(0).contains(QStringLiteral("Proyecto creado (Template Grupos)")));
}

// Typed text goes through the edits here and Save is given by key, so trimming, capitalising and
// F2 are checked along the whole way to the repository.
TEST(TemplateGroupsDialog, OnlyInformationChosenWritesTheProcessAndInformationModels)
{
    DialogWorld world;
    world.runFromRibbon<TfrmTemplateGroups>("actProjectCreate_Groups", [&](TfrmTemplateGroups* dialog) {
        clickIndicator(dialog->ckbDim_ORGZ);
        clickIndicator(dialog->ckbDim_SYST);
        // One dimension is still ticked at this point, so the options for the other objects must
        // stay on; they go off with the last one.
        EXPECT_TRUE(dialog->ckbOtherCreateObjects->isEnabled());
        clickIndicator(dialog->ckbDim_DATA);
        // Nothing chosen: the other options go off, Save stays on for the process models.
        EXPECT_FALSE(dialog->cboOtherQuantObjects->isEnabled());
        EXPECT_TRUE(dialog->actSave->isEnabled());
        clickIndicator(dialog->ckbDim_DATA);
        EXPECT_TRUE(dialog->cboOtherQuantObjects->isEnabled());
        pick(dialog->cboGroupQuant, QStringLiteral(" 1"));
        typeInto(dialog->edtGroupName, QStringLiteral("  vENTAS nORTE  "));
        typeInto(dialog->edtProjectName, QString::fromUtf8("  O'Brien \"Ñandú\" 😀  "));
        // F2 stands in for the Save button and is sent to the edit that has the focus, so it must
        // work while a name is being typed.
        QTest::keyClick(dialog->edtProjectName, Qt::Key_F2);
    });
    const QString project = world.projectId(QString::fromUtf8("O'Brien \"Ñandú\" 😀"));
    ASSERT_FALSE(project.isEmpty()) << world.column(QStringLiteral("SELECT Name FROM dbDatabase")).join(QStringLiteral(";")).toStdString();
    EXPECT_EQ(world.groups(project), (QStringList{"01. Ventas norte A", "VIMO_Objects_Repository"}));
    // Information is numbered 01.2 because the two dimensions left out use up no number. The base
    // name is trimmed and recased to "Ventas norte", while the project name is only trimmed.
    EXPECT_EQ(world.models(project), (QStringList{QStringLiteral("01.1 Procesos (Ventas norte A)|10|1"),
                                                  QString::fromUtf8("01.2 Información (Ventas norte A)|60|1")}));
    EXPECT_EQ(world.objects(project).size(), 8 + 4);
}

// The choice passes from VAC to BPMN to EPC as types 10, 150 and 233 go missing one after the
// other. With all three gone it rests on VAC, whose button is then enabled.
TEST(TemplateGroupsDialog, TheChoiceMovesOffAModelTypeTheMethodologyLacks)
{
    const struct
    {
        std::vector<int> missing;
        const char* chosen;
        bool vacEnabled;
    } cases[] = {
        {{10}, "rdbModBPMN", false},
        {{10, 150}, "rdbModEPC", false},
        {{10, 150, 233}, "rdbModVAC", true},
    };
    for (const auto& c : cases) {
        // Each case gets its own repository, so the types dropped in one case are still there at
        // the start of the next.
        DialogWorld world;
        for (int type : c.missing)
            world.dropModelType(type);
        world.runFromRibbon<TfrmTemplateGroups>("actProjectCreate_Groups", [&](TfrmTemplateGroups* dialog) {
            EXPECT_TRUE(dialog->findChild<QRadioButton*>(QLatin1String(c.chosen))->isChecked()) << c.chosen;
            EXPECT_EQ(dialog->rdbModVAC->isEnabled(), c.vacEnabled) << c.chosen;
            EXPECT_TRUE(dialog->actSave->isEnabled());
        });
    }
}

// Four ticked dimensions give four groups with one model each; 8 process objects and 4 for each of
// the other three make 20.
TEST(TemplateDimensionsDialog, SaveWithTheDefaultsWritesTheWorkedContentAndNothingElse)
{
    DialogWorld world;
    world.runFromRibbon<TfrmTemplateDimensions>("actProjectCreate_Dimensions", [&](TfrmTemplateDimensions* dialog) {
        EXPECT_TRUE(dialog->ckbModVAC->isChecked());
        EXPECT_FALSE(dialog->ckbModBPMN->isChecked());
        EXPECT_TRUE(dialog->ckbDim_DATA->isChecked());
        EXPECT_FALSE(dialog->ckbDim_INFR->isChecked());
        EXPECT_EQ(dialog->edtProjectName->text(), QStringLiteral("_Template Dimensiones"));
        const kSkinColors skin = world.window.AppSkin.cDialogSkin();
        EXPECT_EQ(shownColour(dialog, dialog->pnlBlock[1], "template-dimensions-dialog.png"), kfgSkinColor(skin, 5));
        EXPECT_EQ(shownColour(dialog, dialog->pnlNumber[2], "template-dimensions-dialog.png"), kfgSkinColor(skin, 6));
        QTest::mouseClick(dialog->btnSave, Qt::LeftButton);
    });
    const QString project = world.projectId(QStringLiteral("_Template Dimensiones"));
    ASSERT_FALSE(project.isEmpty());
    EXPECT_EQ(world.groups(project), (QStringList{QString::fromUtf8("Dimensión 01: Procesos de negocio"),
                                                  QString::fromUtf8("Dimensión 02: Organización y Personas"),
                                                  QString::fromUtf8("Dimensión 03: Sistemas"),
                                                  QString::fromUtf8("Dimensión 04: Información"),
                                                  QStringLiteral("VIMO_Objects_Repository")}));
    const QStringList models = world.models(project);
    ASSERT_EQ(models.size(), 4);
    EXPECT_EQ(models[0], QString::fromUtf8("01.1 Procesos con estándar VAC|10|1"));
    // Only number, type and level are compared, since the words between them are the description
    // the methodology gives the model type.
    EXPECT_TRUE(models[1].startsWith(QStringLiteral("02.1 ")) && models[1].endsWith(QStringLiteral("|40|1")));
    EXPECT_TRUE(models[3].startsWith(QStringLiteral("04.1 ")) && models[3].endsWith(QStringLiteral("|60|1")));
    const QStringList objects = world.objects(project);
    EXPECT_EQ(objects.size(), 8 + 3 * 4);
    QStringList vac;
    for (const QString& name : numbered(QStringLiteral("Proceso VAC"), 8))
        vac << name + QStringLiteral("|Descripción del proceso VAC") + name.right(3) + QStringLiteral("||10");
    EXPECT_EQ(objects.filter(QStringLiteral("Proceso VAC ")), vac);
    EXPECT_EQ(world.occurrences(project), objects.size());
    EXPECT_TRUE(world.messages.texts.value(0).contains(QStringLiteral("Proyecto creado (Template Dimensiones)")));
}

TEST(TemplateDimensionsDialog, IdentifiersAndSubLevelsAndTheLargestCountReachTheRepository)
{
    DialogWorld world;
    world.runFromRibbon<TfrmTemplateDimensions>("actProjectCreate_Dimensions", [&](TfrmTemplateDimensions* dialog) {
        // These three are ticked at the start, so a click takes each off and only the process
        // dimension remains.
        for (QCheckBox* box : {dialog->ckbDim_ORGZ, dialog->ckbDim_SYST, dialog->ckbDim_DATA})
            clickIndicator(box);
        EXPECT_FALSE(dialog->ckbOtherCreateObjects->isEnabled());
        clickIndicator(dialog->ckbProcessCreateIdentifier);
        clickIndicator(dialog->ckbProcessCreateSublevel);
        pick(dialog->cboProcessQuantObjects, QStringLiteral("16"));
        typeInto(dialog->edtProjectName, QStringLiteral("P"));  // one character: the engine's name
        QTest::mouseClick(dialog->btnBigSave, Qt::LeftButton);
    });
    const QString project = world.projectId(QStringLiteral("_Template Dimensiones"));
    ASSERT_FALSE(project.isEmpty());
    const QStringList objects = world.objects(project);
    ASSERT_EQ(objects.size(), 16);
    EXPECT_EQ(objects[15], QStringLiteral("Proceso VAC 16|Descripción del proceso VAC 16|16|10"));
    const QStringList models = world.models(project);
    // One process model plus a sub-level model for each of its 16 objects.
    ASSERT_EQ(models.size(), 1 + 16);
    EXPECT_EQ(models.filter(QStringLiteral("|231|2")).size(), 16);
    EXPECT_TRUE(models.contains(QStringLiteral("Proceso VAC 07|231|2")));
    // Each sub-level model belongs to its object and shows it.
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbObject o, dbModel m WHERE o.ModelIDChild = m.ModelID"
                                         " AND m.ModelType = 231 AND m.Name = o.Name")),
              16);
    // Each object stands once on the process model and once on its own sub-level model, which
    // makes 32.
    EXPECT_EQ(world.occurrences(project), 16 + 16);
}

// The dialog is opened twice in one window. The ticks set the first time would come back the
// second time, so the test shows that a choice which is no longer available is unticked as well as
// disabled.
TEST(TemplateDimensionsDialog, AvailabilityFollowsTheMethodologyAtEveryActivation)
{
    DialogWorld world;
    // The user ticks EPC and an unused dimension's neighbour; then the methodology loses type 233.
    world.runFromRibbon<TfrmTemplateDimensions>("actProjectCreate_Dimensions", [&](TfrmTemplateDimensions* dialog) {
        EXPECT_TRUE(dialog->ckbModEPC->isEnabled());
        EXPECT_TRUE(dialog->ckbDim_INFR->isEnabled());
        clickIndicator(dialog->ckbModEPC);
        clickIndicator(dialog->ckbDim_INFR);
        EXPECT_TRUE(dialog->ckbModEPC->isChecked());
    });
    world.dropModelType(233);
    world.exec(QStringLiteral("DELETE FROM dbModelObject WHERE ObjectType IN"
                              " (SELECT ObjectType FROM dbObjectType WHERE DimensionType = 90)"));
    world.runFromRibbon<TfrmTemplateDimensions>("actProjectCreate_Dimensions", [&](TfrmTemplateDimensions* dialog) {
        // A choice that was disabled but left ticked would still count as chosen, and Save would
        // stay on below with nothing that can be produced.
        EXPECT_FALSE(dialog->ckbModEPC->isEnabled());
        EXPECT_FALSE(dialog->ckbModEPC->isChecked());
        EXPECT_FALSE(dialog->ckbDim_INFR->isEnabled());
        EXPECT_FALSE(dialog->ckbDim_INFR->isChecked());
        EXPECT_TRUE(dialog->ckbModVAC->isEnabled());
        // Only dimensions ticked: Save stays on; nothing at all ticked: Save is off and F2 does nothing.
        clickIndicator(dialog->ckbModVAC);
        EXPECT_TRUE(dialog->actSave->isEnabled());
        EXPECT_FALSE(dialog->cboProcessQuantObjects->isEnabled());
        for (QCheckBox* box : {dialog->ckbDim_ORGZ, dialog->ckbDim_SYST, dialog->ckbDim_DATA})
            clickIndicator(box);
        EXPECT_FALSE(dialog->actSave->isEnabled());
        EXPECT_FALSE(dialog->btnBigSave->isEnabled());
        // The key goes to the edit itself, so the dialog staying open shows that F2 follows Save's
        // state and not only that the button is grey.
        dialog->edtProjectName->setFocus();
        QTest::keyClick(dialog->edtProjectName, Qt::Key_F2);
        EXPECT_TRUE(dialog->isVisible());
    });
    // The first opening ended with the close button and the second with Save off, so neither may
    // have written a project.
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbDatabase")), 0);
}

// The first opening saves and the second only looks, so what is shown again comes from the choices
// kept in the same window.
TEST(TemplateDimensionsDialog, ReopeningShowsTheLastChoices)
{
    DialogWorld world;
    world.runFromRibbon<TfrmTemplateDimensions>("actProjectCreate_Dimensions", [&](TfrmTemplateDimensions* dialog) {
        clickIndicator(dialog->ckbModBPMN);
        clickIndicator(dialog->ckbDim_SYST);
        clickIndicator(dialog->ckbDim_STRG);
        clickIndicator(dialog->ckbOtherCreateObjects);
        EXPECT_FALSE(dialog->cboOtherQuantObjects->isEnabled());
        pick(dialog->cboProcessQuantObjects, QStringLiteral("2"));
        typeInto(dialog->edtProjectName, QStringLiteral("Mapa 2027"));
        QTest::mouseClick(dialog->btnBigSave, Qt::LeftButton);
    });
    const QString project = world.projectId(QStringLiteral("Mapa 2027"));
    ASSERT_FALSE(project.isEmpty());
    const QStringList models = world.models(project);
    // VAC and BPMN, organisation, information and the three strategy models; no objects in them.
    EXPECT_EQ(models.size(), 2 + 2 + 3) << models.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(models.contains(QString::fromUtf8("01.2 Procesos con estándar BPMN|150|1")));
    // Two process models with two objects each; the dimension models stay empty because their
    // create box was unticked.
    EXPECT_EQ(world.objects(project).size(), 2 + 2);
    world.runFromRibbon<TfrmTemplateDimensions>("actProjectCreate_Dimensions", [&](TfrmTemplateDimensions* dialog) {
        EXPECT_TRUE(dialog->ckbModBPMN->isChecked());
        EXPECT_FALSE(dialog->ckbDim_SYST->isChecked());
        EXPECT_TRUE(dialog->ckbDim_STRG->isChecked());
        EXPECT_FALSE(dialog->ckbOtherCreateObjects->isChecked());
        EXPECT_EQ(dialog->cboProcessQuantObjects->currentText(), QStringLiteral("2"));
        EXPECT_EQ(dialog->edtProjectName->text(), QStringLiteral("Mapa 2027"));
        QTest::keyClick(dialog->edtProjectName, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
    });
    // Escape leaves without saving, so the project of the first opening is still the only one.
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbDatabase")), 1);
}

// The dialog lets the choice through but generation turns it down. The dialog must still close,
// and neither a project nor a message may be left behind.
TEST(TemplateDimensionsDialog, AnEngineRefusalClosesTheDialogAndCreatesNothing)
{
    DialogWorld world;
    // Organisation objects are used by rules but no level-one model may create them.
    world.exec(QStringLiteral("UPDATE dbModelObject SET CanCreateObjectDef = 0 WHERE ObjectType IN"
                              " (SELECT ObjectType FROM dbObjectType WHERE DimensionType = 20)"));
    world.runFromRibbon<TfrmTemplateDimensions>("actProjectCreate_Dimensions", [&](TfrmTemplateDimensions* dialog) {
        // Takes off everything ticked by default except organisation, the one dimension that
        // cannot be produced after the update.
        clickIndicator(dialog->ckbModVAC);
        clickIndicator(dialog->ckbDim_SYST);
        clickIndicator(dialog->ckbDim_DATA);
        ASSERT_TRUE(dialog->ckbDim_ORGZ->isChecked());
        ASSERT_TRUE(dialog->actSave->isEnabled());
        QTest::mouseClick(dialog->btnBigSave, Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
    });
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbDatabase")), 0);
    EXPECT_TRUE(world.messages.texts.isEmpty());
}

TEST(TemplateGroupsDialog, NamesAreTrimmedHeldToTheirEditsAndTheBaseNameCapitalised)
{
    // The two name functions need no repository and no ribbon, so the dialog is built on its own
    // and not shown.
    TfrmTemplateGroups dialog;
    const struct
    {
        QString typed, project, base;
    } cases[] = {
        {QStringLiteral("  vENTAS nORTE  "), QStringLiteral("vENTAS nORTE"), QStringLiteral("Ventas norte")},
        {QStringLiteral("X"), QString(), QString()},
        {QStringLiteral("   "), QString(), QString()},
        {QString(), QString(), QString()},
        {QString::fromUtf8("ÁREA SUR"), QString::fromUtf8("ÁREA SUR"), QString::fromUtf8("Área sur")},
        {QString::fromUtf8("😀 zona"), QString::fromUtf8("😀 zona"), QString::fromUtf8("😀 zona")},
        // Held to 30 and 16 characters; an emoji cut in half is left out whole.
        {QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789"), QStringLiteral("abcdefghijklmnopqrstuvwxyz0123"),
         QStringLiteral("Abcdefghijklmnop")},
        {QString::fromUtf8("abcdefghijklmno😀"), QString::fromUtf8("abcdefghijklmno😀"), QStringLiteral("Abcdefghijklmno")},
    };
    for (const auto& c : cases) {
        // One typed text is held to both limits. The 36 characters end at "0123" as a project name
        // of 30 and at "p" as a base name of 16. "abcdefghijklmno😀" is 15 letters and a pair, 17
        // units, so a cut at 16 would split the pair and the base name keeps 15.
        EXPECT_EQ(dialog.FProjectName(c.typed), c.project) << c.typed.toStdString();
        EXPECT_EQ(dialog.FGroupBaseName(c.typed), c.base) << c.typed.toStdString();
    }
}
