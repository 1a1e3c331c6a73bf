/*
 * Reads a theme's style sheets and its script colour and compares them with fixed expectations,
 * mostly for theme 2 and in two places for a theme left unselected. The theme 2 tests take each
 * sheet apart twice: splitCrLf gives its lines, which are compared by position, and
 * cssCustomProperties passes the same text to tinycss2 and returns the :root values as a CSS
 * parser sees them. The first reading pins spacing and line ends, the second proves that the sheet
 * parses. SelectedTheme supplies the wired theme, new for each test, so no state passes between
 * tests.
 */
#include "WebFixture.h"
#include "support/TestEnv.h"
#include "web/kClassWebTheme.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QFile>
#include <QFrame>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace {

// A theme wired to plain panels with theme 2 selected, as the export dialog starts.
struct SelectedTheme
{
    // The order matters: the panels must exist before their pointers are collected, and the theme
    // must know them before one is selected, because cTheme_Select is told the theme by its panel.
    // QFrame is a widget, so a QApplication has to exist by now.
    SelectedTheme()
    {
        for (auto& panel : themePanels)
            panel = std::make_unique<QFrame>();
        // Plain pointers for the theme to work with; themePanels remains the owner.
        std::array<QFrame*, kClassWebTheme::ThemeCount> panels{};
        for (int k = 0; k < kClassWebTheme::ThemeCount; ++k)
            panels[k] = themePanels[k].get();
        theme.cThemePanels_Set(panels);
        // Panels count from 0 and themes from 1, so index 1 selects theme 2.
        theme.cTheme_Select(panels[1]);
    }
    // Declared before the theme on purpose: members are destroyed in reverse order, so the panels
    // outlive the theme that was given pointers to them.
    std::array<std::unique_ptr<QFrame>, kClassWebTheme::ThemeCount> themePanels;
    kClassWebTheme theme;
};

// The lines of a text whose every line ends with CR LF (false when one does not).
bool splitCrLf(const QString& pText, QStringList& pLines)
{
    // An empty text fails here too, and pLines is then left as it was.
    if (!pText.endsWith(QStringLiteral("\r\n")))
        return false;
    // Without the last CR LF removed, split would add an empty line at the end. "a", CR LF, "b",
    // CR LF gives two lines, and the sizes the tests assert count on that.
    pLines = pText.chopped(2).split(QStringLiteral("\r\n"));
    // A CR or LF still inside a line was not part of a CR LF pair, such as a bare LF from a source
    // literal. pLines is already filled when this returns false, so callers assert the result
    // before using it.
    for (const QString& line : pLines)
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')))
            return false;
    return true;
}

// tinycss2 parses the sheet without an error; its :root custom properties come back.
QJsonObject cssCustomProperties(const QString& pText)
{
    // The script takes a file name, so the text goes through a file in a new temporary folder.
    const QString file = vimotest::newTempDir() + QStringLiteral("/sheet.css");
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(pText.toUtf8());
    // Closing flushes the buffered text; python would otherwise read a short or empty sheet.
    out.close();
    // The script stops with exit code 1 at the first error node, whether among the top-level
    // rules, in a rule's declarations or in the rules inside an at-rule such as @media. Only
    // top-level :root rules fill props, and a name declared twice keeps its last value. Values are
    // serialized and stripped but not resolved: padding disappears, while a var() reference stays
    // as text.
    const auto result = webtest::runPython(
        QStringLiteral("import sys, json, tinycss2\n"
                       "rules = tinycss2.parse_stylesheet(open(sys.argv[1]).read(), skip_comments=True, skip_whitespace=True)\n"
                       "props = {}\n"
                       "def check(nodes):\n"
                       "    for n in nodes:\n"
                       "        if n.type == 'error': print('ERROR', n.message); sys.exit(1)\n"
                       "check(rules)\n"
                       "for r in rules:\n"
                       "    if r.type == 'qualified-rule':\n"
                       "        decls = tinycss2.parse_declaration_list(r.content, skip_comments=True, skip_whitespace=True)\n"
                       "        check(decls)\n"
                       "        if tinycss2.serialize(r.prelude).strip() == ':root':\n"
                       "            for d in decls: props[d.name] = tinycss2.serialize(d.value).strip()\n"
                       "    elif r.type == 'at-rule':\n"
                       "        check(tinycss2.parse_rule_list(r.content, skip_comments=True, skip_whitespace=True))\n"
                       "print(json.dumps(props))\n"),
        {file});
    // This does not end the test. After a failure the output is not JSON, so the object returned
    // is empty and the callers' value checks fail as well.
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
    return QJsonDocument::fromJson(result.out).object();
}

}  // namespace

// Covers the explorer sheet, including its blank separator lines, and is the one test that also
// checks the character range.
TEST(StyleSheets, ExplorerSheetOfTheme2)
{
    SelectedTheme t;
    QString text;
    t.theme.cStyleExplorer_Get(text);
    QStringList lines;
    ASSERT_TRUE(splitCrLf(text, lines));
    // Asserted rather than expected, since the loop below indexes up to the last line and would
    // run out of range in a shorter sheet.
    ASSERT_EQ(lines.size(), 30);
    // Line numbers count from 1, as an editor shows them; the loop subtracts 1. Number 30 is
    // therefore lines[29], the last one.
    const std::pair<int, QString> expected[] = {
        {1, QStringLiteral("/* Definitions for Variables =================================== */")},
        {4, QStringLiteral("  --titlebar-font-size     : 18px;")},
        {5, QStringLiteral("  --titlebar-font-color    : #F5F5F5;")},
        {6, QStringLiteral("  --titlebar-back-color-one: #3F6491;")},
        {7, QStringLiteral("  --titlebar-back-color-two: #0D325F;")},
        {12, QString()},
        {15, QStringLiteral("body {background:var(--explorer-back-color); color:var(--explorer-font-color); "
                            "font-family:\"Segoe UI\", system-ui, Arial, Helvetica, sans-serif; line-height:60%; "
                            "text-align:left;}")},
        {19, QStringLiteral(".Titlebar_Explorer {background:var(--titlebar-back-color-one); "
                            "background-image:linear-gradient(180deg,var(--titlebar-back-color-one),var(--titlebar-back-color-two)); "
                            "color:var(--titlebar-font-color); position:fixed; top:0; left:0; width:100%; height:44px; "
                            "display:flex; align-items:center; padding:0 6px 0 15px; box-sizing:border-box; z-index:1000; "
                            "font-size:var(--titlebar-font-size); font-weight:bold; font-variant:small-caps;}")},
        {24, QString()},
        {26, QStringLiteral("#explorerContent   {position:absolute; top:44px; left:0; right:0; bottom:0; overflow:auto; "
                            "padding:10px; padding-bottom:70px;}")},
        {30, QStringLiteral("a, img {-webkit-user-drag: none; user-drag: none;}")},
    };
    for (const auto& [number, line] : expected)
        EXPECT_EQ(lines[number - 1], line) << "line " << number;
    // Pure ASCII has the same bytes in UTF-8 and in the usual single-byte code pages, so the sheet
    // reads alike whichever of them is assumed.
    for (const QString& line : lines)
        for (QChar c : line)
            EXPECT_LT(c.unicode(), 128);
    const QJsonObject props = cssCustomProperties(text);
    EXPECT_EQ(props.value(QStringLiteral("--titlebar-font-color")).toString(), QStringLiteral("#F5F5F5"));
    EXPECT_EQ(props.value(QStringLiteral("--titlebar-back-color-one")).toString(), QStringLiteral("#3F6491"));
    EXPECT_EQ(props.value(QStringLiteral("--titlebar-back-color-two")).toString(), QStringLiteral("#0D325F"));
}

// Covers the model sheet, where the zoom limits and the slider's rules for several browser engines
// stand beside the colours.
TEST(StyleSheets, ModelSheetOfTheme2)
{
    SelectedTheme t;
    QString text;
    t.theme.cStyleModel_Get(text);
    QStringList lines;
    ASSERT_TRUE(splitCrLf(text, lines));
    ASSERT_EQ(lines.size(), 127);
    // A sample of positions spread from the first line to the last: a line added or lost moves
    // those after it, so a mismatch shows roughly where the sheet changed. The padding inside the
    // numbers is compared too.
    const std::pair<int, QString> expected[] = {
        {1, QStringLiteral("/* Variables==================================================== */")},
        {9, QStringLiteral("  --titlebar-back-color    : #264B78;")},
        {10, QStringLiteral("  --button-color-enabled   : #050532;")},
        {11, QStringLiteral("  --button-color-disabled  : #C0C0C0;")},
        {13, QStringLiteral("  --tooltip-font-color     : #F5F5F5;")},
        {14, QStringLiteral("  --tooltip-backcolor      : #264B78;")},
        {17, QStringLiteral("  --zoom-value-min         :   10;")},
        {18, QStringLiteral("  --zoom-value-max         :  160;")},
        {19, QStringLiteral("  --zoom-value-step        :   10;")},
        {20, QStringLiteral("  --zoom-value-default     :  100;")},
        {26, QStringLiteral("  --slider-color-filled    : #050532;")},
        {27, QStringLiteral("  --slider-color-unfilled  : #C0C0C0;")},
        {31, QStringLiteral("  --thumb-back-color       : #050532;")},
        {35, QString()},
        {38, QStringLiteral("body { margin:0; height:100%; font-family:\"Segoe UI\", system-ui, Arial, Helvetica, "
                            "sans-serif; font-size:120%; }")},
        {41, QStringLiteral(".Titlebar_Process")},
        {47, QStringLiteral("}")},
        {57, QStringLiteral(".Button_Enabled  { background-color:var(--button-color-enabled) ; cursor:pointer; }")},
        {66, QStringLiteral("#zoomSlider")},
        {73, QStringLiteral("#zoomSlider::-webkit-slider-thumb")},
        {81, QStringLiteral("#zoomSlider::-moz-range-thumb")},
        {88, QStringLiteral("#zoomSlider::-moz-range-track")},
        {94, QStringLiteral("#zoomSlider::-ms-thumb")},
        {100, QStringLiteral("#zoomSlider::-ms-track")},
        {106, QStringLiteral("#zoomSlider::-ms-fill-lower { background:transparent; border-radius:var(--slider-border-radius);}")},
        {112, QStringLiteral("/* Definitions for Model Image ================================= */")},
        {117, QStringLiteral("/* Definitions for Tooltips ==================================== */")},
        {118, QStringLiteral("#tooltip")},
        {123, QStringLiteral("}")},
        {127, QStringLiteral("a, img { -webkit-user-drag:none; user-drag:none;}")},
    };
    for (const auto& [number, line] : expected)
        EXPECT_EQ(lines[number - 1], line) << "line " << number;
    const QJsonObject props = cssCustomProperties(text);
    // Here the padding is gone: "  160" in the text comes back as "160". The thumb border keeps
    // its var() reference, because tinycss2 does not substitute variables.
    const std::pair<const char*, const char*> values[] = {
        {"--titlebar-back-color", "#264B78"}, {"--button-color-enabled", "#050532"},
        {"--button-color-disabled", "#C0C0C0"}, {"--slider-color-filled", "#050532"},
        {"--zoom-value-max", "160"},           {"--thumb-border", "2px solid var(--slider-color-filled)"},
    };
    for (const auto& [name, value] : values)
        EXPECT_EQ(props.value(QLatin1String(name)).toString(), QLatin1String(value)) << name;
}

// With no panels set and none selected, the getter still writes the sheet: colours fall back to
// #000000 and the font list is empty.
TEST(StyleSheets, UnselectedThemeGivesBlackAndAnEmptyFontFamily)
{
    const kClassWebTheme theme;
    QString text;
    theme.cStyleExplorer_Get(text);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[4], QStringLiteral("  --titlebar-font-color    : #000000;"));
    EXPECT_TRUE(lines[14].contains(QStringLiteral("font-family:; line-height:60%; text-align:left;}")));
}

// Covers the report sheet, whose table colours are checked along with the column widths of single
// tables.
TEST(StyleSheets, ReportSheetOfTheme2)
{
    SelectedTheme t;
    QString text;
    t.theme.cStyleReport_Get(text);
    QStringList lines;
    ASSERT_TRUE(splitCrLf(text, lines));
    ASSERT_EQ(lines.size(), 117);
    // Spaces within the width rules are part of the comparison, as in "width: 7%", which is padded
    // to line up with the two-digit widths.
    const std::pair<int, QString> expected[] = {
        {6, QStringLiteral("  --titlebar-font-color    : #F5F5F5;")},
        {7, QStringLiteral("  --titlebar-back-color-one: #3F6491;")},
        {9, QStringLiteral("  --button-color-enabled   : #050532;")},
        {25, QStringLiteral("  --table-border-color     : #587DAA;")},
        {33, QStringLiteral("  --table-title-color-one  : #7196C3;")},
        {34, QStringLiteral("  --table-title-color-two  : #3F6491;")},
        {35, QStringLiteral("  --table-title-font-color : #F5F5F5;")},
        {37, QStringLiteral("}")},
        {39, QStringLiteral("/* Definitions for html and body =============================== */")},
        {73, QStringLiteral("/* Definitions for Customized Tables ========================== */")},
        {81, QStringLiteral(".TabObj_Properties      {width:730px}")},
        {82, QStringLiteral("  .TabObj_Properties    td:nth-child(1){width:30%}")},
        {104, QStringLiteral(".TabLink_Details        {width:2500px}")},
        {105, QStringLiteral("  .TabLink_Details      td:nth-child(1){width: 7%}")},
        {110, QStringLiteral("  .TabLink_Details      td:nth-child(6){width:40%}")},
        {111, QString()},
        {112, QStringLiteral("/* Avoid user selection and drag & drop ======================== */")},
        {117, QStringLiteral("@media (max-width:768px){ body{font-size:14px;padding:0 10px} table{font-size:12px} "
                             "th,td{padding:8px 10px} }")},
    };
    for (const auto& [number, line] : expected)
        EXPECT_EQ(lines[number - 1], line) << "line " << number;
    // the report keeps its own font list whatever the theme's
    EXPECT_TRUE(lines[39].contains(QStringLiteral("font-family:\"Segoe UI\",system-ui,Arial,Helvetica,sans-serif;")));
    const QJsonObject props = cssCustomProperties(text);
    EXPECT_EQ(props.value(QStringLiteral("--table-title-color-two")).toString(),
              props.value(QStringLiteral("--titlebar-back-color-one")).toString());
    EXPECT_EQ(props.value(QStringLiteral("--table-border-color")).toString(), QStringLiteral("#587DAA"));
    EXPECT_EQ(props.value(QStringLiteral("--button-color-disabled")).toString(), QStringLiteral("#C0C0C0"));
}

// Covers the welcome sheet and the colour expression for scripts. The lines are indexed directly
// from 0 here, so lines[58] is the last of the 59.
TEST(StyleSheets, WelcomeSheetAndScriptColourOfTheme2)
{
    SelectedTheme t;
    QString text;
    t.theme.cStyleWelcome_Get(text);
    QStringList lines;
    ASSERT_TRUE(splitCrLf(text, lines));
    ASSERT_EQ(lines.size(), 59);
    EXPECT_EQ(lines[12], QStringLiteral("  --h1-font-color          : #264B78;"));
    EXPECT_EQ(lines[18], QStringLiteral("body {background:var(--body-back-color); color:var(--body-font-color); "
                                        "font-family:\"Segoe UI\", system-ui, Arial, Helvetica, sans-serif; "
                                        "margin-left:5px; margin-top:55px; margin-bottom:70px; "
                                        "line-height:var(--body-line-height); text-align:left;}"));
    EXPECT_EQ(lines[40], QStringLiteral("@media (max-width: 768px) {"));
    EXPECT_EQ(lines[58], QStringLiteral("}"));
    const QJsonObject props = cssCustomProperties(text);
    EXPECT_EQ(props.value(QStringLiteral("--h1-font-color")).toString(), QStringLiteral("#264B78"));
    EXPECT_EQ(props.value(QStringLiteral("--titlebar-back-color-two")).toString(), QStringLiteral("#0D325F"));

    QString script;
    EXPECT_TRUE(t.theme.cScriptColor_Get(script));
    // The heading colour #264B78 again, split into decimals: hex 26 is 38, 4B is 75 and 78 is 120.
    EXPECT_EQ(script, QStringLiteral("'rgb(' + 38 + ',' + 75 + ',' + 120 + ')';"));
    // small components stay plain decimals
    kClassWebTheme black;
    // Succeeds without a selected theme as well. The same string is passed again, so this also
    // shows that the old text is replaced and not appended to.
    EXPECT_TRUE(black.cScriptColor_Get(script));
    EXPECT_EQ(script, QStringLiteral("'rgb(' + 0 + ',' + 0 + ',' + 0 + ')';"));
}
