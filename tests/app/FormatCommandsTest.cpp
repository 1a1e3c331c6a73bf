// The format painter: copying one object's format and applying all of it or one part to the
// selected objects, through the ribbon's actions on a model loaded from a real repository.
#include "LayoutWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using layouttest::LayoutWorld;
using layouttest::Occ;

namespace {

// A lane, a second lane and two activities of a process model.
const std::vector<Occ> kFormatModel = {{"L1", 146, 32, 32, 480, 160, 32},
                                       {"L2", 146, 32, 224, 480, 160, 32},
                                       {"T1", 11, 640, 64, 128, 80},
                                       {"T2", 11, 640, 224, 128, 80}};

// Every attribute the painter may carry, by name.
std::map<std::string, QString> formatOf(const comTObj* pObject)
{
    // Values are turned into text so that attributes of different kinds fit one map and can be
    // compared by name in a single loop. An attribute added to the painter has to be added here as
    // well, or the tests will not notice it.
    return {
        {"MetaWidth", QString::number(pObject->cMetaWidth)},
        {"MetaHeight", QString::number(pObject->cMetaHeight)},
        {"Color", QString::number(pObject->cColor)},
        {"HeadColor", QString::number(pObject->cHeadColor)},
        {"BorderLine", QString::number(int(pObject->cBorderLine))},
        {"BorderSize", QString::number(pObject->cBorderSize)},
        {"BorderColor", QString::number(pObject->cBorderColor())},
        {"BorderShadow", QString::number(pObject->cBorderShadow)},
        {"BorderFuzzy", QString::number(pObject->cBorderFuzzy)},
        {"FontName", pObject->cFontName()},
        {"FontSize", QString::number(pObject->cFontSize)},
        {"FontColor", QString::number(pObject->cFontColor)},
        {"FontBold", QString::number(pObject->cFontBold)},
        {"FontItalic", QString::number(pObject->cFontItalic)},
    };
}

// Gives the object a format of its own, every attribute different from the other seed's.
void formatSeed(comTObj* pObject, int pSeed)
{
    // Seeds 1 and 2 are meant to be used as a pair: colour 0x101010 against 0x202020, border size
    // 2 against 3, font size 8 against 9, and every flag opposite. Any seed other than 1 takes the
    // second branch of the choices, so seeds 2 and 3 would share font name and flags. Width and
    // height are not touched.
    pObject->cColor = 0x101010 * pSeed;
    pObject->cHeadColor = 0x020202 * pSeed;
    pObject->cBorderLine = pSeed == 1 ? psDash : psDot;
    pObject->cBorderSize = pSeed + 1;
    pObject->SetcBorderColor(0x030303 * pSeed);
    pObject->cBorderShadow = pSeed == 1;
    pObject->cBorderFuzzy = pSeed == 1;
    pObject->SetcFontName(pSeed == 1 ? QStringLiteral("Tahoma") : QStringLiteral("Verdana"));
    pObject->cFontSize = 7 + pSeed;
    pObject->cFontColor = 0x040404 * pSeed;
    pObject->cFontBold = pSeed == 1;
    pObject->cFontItalic = pSeed != 1;
}

// Each test starts with L1 and T1 in one format and L2 and T2 in the other. Sources are taken from
// the first pair and targets from the second, so a copied attribute differs from the one it
// replaces.
class FormatCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = w.open(20, kFormatModel);
        ASSERT_NE(window, nullptr);
        formatSeed(w.obj("L1"), 1);
        formatSeed(w.obj("T1"), 1);
        formatSeed(w.obj("L2"), 2);
        formatSeed(w.obj("T2"), 2);
    }
    // Selects one object and copies its format through the ribbon action. A failed assertion in
    // this helper or the next leaves only the helper; the calling test goes on.
    void copyFrom(const char* pId)
    {
        w.select({pId});
        ASSERT_TRUE(w.action("actObjFormatCopy")->isEnabled());
        w.action("actObjFormatCopy")->trigger();
        ASSERT_TRUE(w.world.window.ObjFormatCopied);
    }
    // The action's enabled state is checked first, so a command that is not offered for the
    // selection is reported by name.
    void pasteOnto(const char* pId, const char* pCommand)
    {
        w.select({pId});
        ASSERT_TRUE(w.action(pCommand)->isEnabled()) << pCommand;
        w.action(pCommand)->trigger();
    }

    LayoutWorld w;
    TfrmModel* window = nullptr;
};

}  // namespace

TEST_F(FormatCommands, PasteTakesExactlyThePartsTheCommandAndTheContainerRulesAllow)
{
    const std::set<std::string> size = {"MetaWidth", "MetaHeight"};
    const std::set<std::string> all = {"MetaWidth", "MetaHeight", "Color", "BorderLine", "BorderSize",
                                       "BorderColor", "BorderFuzzy", "FontName", "FontSize", "FontColor",
                                       "FontBold", "FontItalic"};
    // The last column names exactly what may change. Whatever is missing there must stay as it
    // was, so HeadColor and BorderShadow are left out of the full set on purpose.
    const struct { const char* source; const char* target; const char* command; std::set<std::string> taken; } cases[] = {
        // Lane onto activity: no head colour, no shadow (container-ness differs).
        {"L1", "T2", "actFormatPaste_All", all},
        // Activity onto lane: the lane keeps size, head colour, shadow and font size.
        {"T1", "L2", "actFormatPaste_All",
         {"Color", "BorderLine", "BorderSize", "BorderColor", "BorderFuzzy", "FontName", "FontColor", "FontBold",
          "FontItalic"}},
        // Lane onto lane: the colour part carries the head colour too.
        {"L1", "L2", "actFormatPaste_Color", {"Color", "HeadColor"}},
        {"L1", "L2", "actFormatPaste_Border", {"BorderLine", "BorderSize", "BorderColor", "BorderShadow", "BorderFuzzy"}},
        {"T1", "T2", "actFormatPaste_Size", size},
        {"T1", "T2", "actFormatPaste_Font", {"FontName", "FontSize", "FontColor", "FontBold", "FontItalic"}},
        {"T1", "T2", "actFormatPaste_Color", {"Color"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " -> " + c.target + " " + c.command);
        // Earlier cases have already pasted onto the same targets, so the target gets its own
        // format back first; otherwise a paste that does nothing could pass.
        formatSeed(w.obj(c.target), 2);
        // A size different from the source's, so that taking it shows.
        w.obj(c.target)->cResize(96, 64, w.obj(c.target)->cMetaLane);
        copyFrom(c.source);
        // Both formats are read after the copy and before the paste, so the comparison rests on
        // the values the paste really started from.
        const auto source = formatOf(w.obj(c.source));
        const auto before = formatOf(w.obj(c.target));
        const int snapshots = w.world.window.EditorServices.UndoStack.cGetCount();
        pasteOnto(c.target, c.command);
        const auto after = formatOf(w.obj(c.target));
        // All attributes are checked, not just the expected ones: a listed name must now equal the
        // source, any other must equal its value before the paste.
        for (const auto& [name, value] : after) {
            const QString& expected = c.taken.count(name) ? source.at(name) : before.at(name);
            EXPECT_EQ(value, expected) << name;
        }
        EXPECT_TRUE(w.obj(c.target)->cPositionChanged);
        EXPECT_FALSE(w.obj(c.target)->cSelected()) << "the paste ends with nothing selected";
        EXPECT_TRUE(window->Changed);
        // The first command of a model keeps the original; later ones replace the last state.
        EXPECT_EQ(w.snapshots(), snapshots == 0 ? 2 : snapshots + 1);
        EXPECT_EQ(w.lastCommandLabel(),
                  snapshots == 0 ? QStringLiteral("Original model") : QStringLiteral("Paste object format"));
    }
}

TEST_F(FormatCommands, PastedFormatIsSavedAndUndoPutsTheOldOneBack)
{
    copyFrom("T1");
    // The old colour comes from seed 2 and is kept to check the undo at the end.
    const TColor oldColor = w.obj("T2")->cColor;
    pasteOnto("T2", "actFormatPaste_All");
    ASSERT_EQ(w.obj("T2")->cColor, w.obj("T1")->cColor);
    ASSERT_TRUE(window->cDBModelSave());
    EXPECT_EQ(w.value(QStringLiteral("SELECT Color FROM dbObjectOcc WHERE ObjectOccID='T2'")).toInt(),
              int(w.obj("T1")->cColor));
    EXPECT_EQ(w.value(QStringLiteral("SELECT FontName FROM dbObjectOcc WHERE ObjectOccID='T2'")).toString(),
              QStringLiteral("Tahoma"));
    // T1 and T2 are both 128 wide in the model, so the stored width has to be 128 after the full
    // paste too.
    EXPECT_EQ(w.value(QStringLiteral("SELECT SizeX FROM dbObjectOcc WHERE ObjectOccID='T2'")).toInt(), 128);

    // The undo runs after the save, so saving must not empty the history. The object is looked up
    // by its id again instead of being held across the undo.
    w.world.window.EditorServices.UndoStack.cUndo(window);
    EXPECT_EQ(w.obj("T2")->cColor, oldColor);
}

TEST_F(FormatCommands, StandardFormatWinsOverTheCopyUntilTheNextCopy)
{
    // The caption tells the user which format the next paste applies. Before any copy this is the
    // standard one.
    QLabel* caption = w.world.window.GroupLabels.value(QStringLiteral("lblMenuAdjust_60"));
    EXPECT_EQ(caption->text(), QStringLiteral("Aplicar formato estándar en los objetos seleccionados"));
    copyFrom("T1");
    EXPECT_EQ(caption->text(), QStringLiteral("Aplicar formato copiado en los objetos seleccionados"));

    // The object is selected so that the deselection done by the command can be seen.
    w.obj("T2")->SetcSelected(true);
    w.action("actFormatCopy_Standard")->trigger();
    EXPECT_TRUE(w.world.window.FormatStandard);
    EXPECT_TRUE(w.world.window.ObjFormatCopied) << "the copy is kept for later";
    EXPECT_FALSE(w.obj("T2")->cSelected());
    EXPECT_EQ(caption->text(), QStringLiteral("Aplicar formato estándar en los objetos seleccionados"));

    const TColor standard = w.obj("T2")->cGetDefaultColor();
    // If the two colours were equal, the checks below could not tell the standard format from the
    // copied one.
    ASSERT_NE(standard, w.obj("T1")->cColor);
    pasteOnto("T2", "actFormatPaste_Color");
    EXPECT_EQ(w.obj("T2")->cColor, standard);
    ASSERT_TRUE(window->cDBModelSave());
    EXPECT_EQ(w.value(QStringLiteral("SELECT Color FROM dbObjectOcc WHERE ObjectOccID='T2'")).toInt(), int(standard));

    // A fresh copy has to switch the standard format off again; the earlier copy alone did not,
    // although it was kept.
    copyFrom("T1");
    pasteOnto("T2", "actFormatPaste_Color");
    EXPECT_EQ(w.obj("T2")->cColor, w.obj("T1")->cColor);
}

TEST_F(FormatCommands, CopyWithTwoObjectsSelectedFallsBackToTheStandardFormat)
{
    // A valid copy is made first so that the test can see it being thrown away.
    copyFrom("T1");
    w.select({"T1", "L1"});
    // The action is offered for one object only; the handler itself must still cope.
    w.world.window.actObjFormatCopyExecute(w.action("actObjFormatCopy"));
    EXPECT_FALSE(w.world.window.ObjFormatCopied);
    EXPECT_TRUE(w.world.window.FormatStandard);
    EXPECT_FALSE(w.obj("T1")->cSelected());
    EXPECT_FALSE(w.obj("L1")->cSelected());
    ASSERT_FALSE(w.Messages.isEmpty());
    EXPECT_EQ(w.Messages.back(), QStringLiteral("Select one object before copy its format"));

    const TColor standard = w.obj("T2")->cGetDefaultColor();
    // The paste action must still be enabled without a copied format, because the standard format
    // takes its place.
    pasteOnto("T2", "actFormatPaste_Color");
    EXPECT_EQ(w.obj("T2")->cColor, standard);
}

TEST_F(FormatCommands, PasteWithNothingSelectedChangesNothing)
{
    // With a format at hand, the empty selection is the only reason left for the paste to be
    // refused.
    copyFrom("T1");
    w.select({});
    // The flag is cleared so that a true at the end can only come from the paste. All four parts
    // are asked for, and neither the history nor the flag may move.
    window->Changed = false;
    const int snapshots = w.world.window.EditorServices.UndoStack.cGetCount();
    EXPECT_FALSE(w.world.window.FPasteObjectFormat(true, true, true, true));
    EXPECT_EQ(w.world.window.EditorServices.UndoStack.cGetCount(), snapshots);
    EXPECT_FALSE(window->Changed);
}
