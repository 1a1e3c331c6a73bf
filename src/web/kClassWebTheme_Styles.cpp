/*
 * Builds the four style sheets and the script's colour expression from the colours that
 * cTheme_Select has calculated, without changing the theme. Each sheet method collects lines in a
 * list: it opens a :root block, takes the title-bar variables from a shared helper, adds its own
 * variables and then the rules that use them through var(). Theme colours enter the sheets only as
 * variables, so the rules are fixed text. The joined list then replaces the content of pText. A
 * theme must be selected first, since the constructor leaves the colours at zero and the font
 * family is assigned during selection.
 */
#include "web/kClassWebTheme.h"

#include <QStringList>

namespace {

// A custom-property line: two blanks, the name in a field of 25, a colon, a blank, the value.
QString themeProperty(const QString& pName, const QString& pValue)
{
    // The longest name in use, --titlebar-back-color-one, has exactly 25 characters, so the colons
    // line up with those of the variables written out as plain text. A longer name would not be
    // cut, it would only push its colon to the right. The semicolon is added here, so pValue must
    // come without one.
    return QStringLiteral("  ") + pName.leftJustified(25) + QStringLiteral(": ") + pValue + QLatin1Char(';');
}

// The title-bar variables that all four sheets open with.
QStringList themeTitlebarLines(const kClassWebTheme& pTheme)
{
    // These are bare declarations without braces, so the caller must have opened the :root block
    // and must close it later. The gradient runs from shade index 4 (offset -25) to index 6
    // (offset -75). TitlebarFontColor was chosen for index 5 (offset -50), which lies midway
    // between them, so one font colour serves the whole bar. Whoever changes one of these indexes
    // should check the other two.
    return {
        QStringLiteral("  --titlebar-font-size     : 18px;"),
        themeProperty(QStringLiteral("--titlebar-font-color"), kClassWebTheme::cColorToCSS(pTheme.TitlebarFontColor)),
        themeProperty(QStringLiteral("--titlebar-back-color-one"), kClassWebTheme::cColorToCSS(pTheme.ShadeColors[4])),
        themeProperty(QStringLiteral("--titlebar-back-color-two"), kClassWebTheme::cColorToCSS(pTheme.ShadeColors[6])),
    };
}

// Every line followed by CR LF, the last one included.
QString themeJoined(const QStringList& pLines)
{
    QString text;
    // An empty entry in the list becomes a blank line in the sheet, which is how the methods below
    // separate their blocks. Joining with a separator instead would leave the last line without
    // its line end.
    for (const QString& line : pLines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// The zoom limits that the model page's display script reads, right-aligned after the colon.
QString themeZoomLine(const QString& pName, int pValue)
{
    // No blank is written after the colon, because the field of five supplies the spacing: 10
    // becomes three blanks and "10", 160 becomes two blanks and "160". The values carry no unit;
    // they are plain numbers.
    return QStringLiteral("  ") + pName.leftJustified(25) + QStringLiteral(":")
           + QString::number(pValue).rightJustified(5) + QLatin1Char(';');
}

}  // namespace

// Lays out the explorer page as a fixed bar of 44px with a scrolling area beneath it. From the
// theme it takes the title-bar variables and FontFamily, while the page's own font and background
// colours are constants. Nothing is caught here or in the other three sheet methods, so an
// exception reaches the caller, and pText is assigned last and then still holds its old content.
void kClassWebTheme::cStyleExplorer_Get(QString& pText) const
{
    // The declarations stand here without semicolons, because the join below puts "; " between
    // them and the closing text adds the last one. An entry with its own semicolon would produce a
    // doubled one. The plain background comes before the gradient image, so that a browser without
    // gradients still shows a coloured bar.
    const QStringList titlebar = {
        QStringLiteral("background:var(--titlebar-back-color-one)"),
        QStringLiteral("background-image:linear-gradient(180deg,var(--titlebar-back-color-one),var(--titlebar-back-color-two))"),
        QStringLiteral("color:var(--titlebar-font-color)"),
        QStringLiteral("position:fixed"),
        QStringLiteral("top:0"),
        QStringLiteral("left:0"),
        QStringLiteral("width:100%"),
        QStringLiteral("height:44px"),
        QStringLiteral("display:flex"),
        QStringLiteral("align-items:center"),
        QStringLiteral("padding:0 6px 0 15px"),
        QStringLiteral("box-sizing:border-box"),
        QStringLiteral("z-index:1000"),
        QStringLiteral("font-size:var(--titlebar-font-size)"),
        QStringLiteral("font-weight:bold"),
        QStringLiteral("font-variant:small-caps"),
    };
    // The :root block opened here stays open across the next two appends and is closed by the "}"
    // entry after the explorer variables. New variables belong before that entry.
    QStringList lines = {
        QStringLiteral("/* Definitions for Variables =================================== */"),
        QStringLiteral(":root"),
        QStringLiteral("{"),
    };
    lines << themeTitlebarLines(*this);
    // The top:44px of #explorerContent has to match the height:44px of the title bar, otherwise
    // the fixed bar covers the first entries or leaves a gap. Since html hides its overflow, the
    // scrolling happens in #explorerContent and not in the page. In .BarTitleText the min-width:0
    // lets the flex item become narrower than its text; without it a long title would not be
    // shortened with an ellipsis. The margin-left:auto of the logo container pushes the logo to
    // the right edge.
    lines << QStringList{
        QStringLiteral("  --explorer-font-size     : 14px;"),
        QStringLiteral("  --explorer-font-color    : black;"),
        QStringLiteral("  --explorer-back-color    : #EEEEEE;"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral("/* html and body =============================================== */"),
        QStringLiteral("html {margin:0; height:100%; overflow:hidden; font-size:var(--explorer-font-size);}"),
        QStringLiteral("body {background:var(--explorer-back-color); color:var(--explorer-font-color); font-family:")
            + FontFamily + QStringLiteral("; line-height:60%; text-align:left;}"),
        QStringLiteral("a    {text-decoration:none; color:var(--explorer-font-color);}"),
        QString(),
        QStringLiteral("/* Titlebar ==================================================== */"),
        QStringLiteral(".Titlebar_Explorer {") + titlebar.join(QStringLiteral("; ")) + QStringLiteral(";}"),
        QStringLiteral(".BarTitleText      {white-space:nowrap; overflow:hidden; text-overflow:ellipsis; flex-grow:1; "
                       "flex-shrink:1; min-width:0; height:38px; line-height:38px; margin-bottom:3px;}"),
        QStringLiteral(".Titlebar_Explorer .logo-container     {margin-left:auto; display:flex; align-items:center; height:100%;}"),
        QStringLiteral(".Titlebar_Explorer .logo-container a   {display:flex; align-items:center; height:100%; margin:0; padding:0;}"),
        QStringLiteral(".Titlebar_Explorer .logo-container img {height:36px; width:auto; border:none; margin:0; padding:0;}"),
        QString(),
        QStringLiteral("/* Explorer contents =========================================== */"),
        QStringLiteral("#explorerContent   {position:absolute; top:44px; left:0; right:0; bottom:0; overflow:auto; "
                       "padding:10px; padding-bottom:70px;}"),
        QString(),
        QStringLiteral("/* Avoid user selection and drag & drop ======================== */"),
        QStringLiteral("html, body, .Titlebar_Explorer, #explorerContent {-webkit-user-select:none; -moz-user-select:none; "
                       "-ms-user-select:none; user-select:none;}"),
        QStringLiteral("a, img {-webkit-user-drag: none; user-drag: none;}"),
    };
    pText = themeJoined(lines);
}

// Writes the sheet with the most theme-dependent variables: besides the title bar, the colours of
// buttons, tooltip, slider and thumb all come from the selected theme or from the constant grey of
// the disabled state. The :root block is opened in the first list and closed in the second, so the
// title-bar lines fall inside it.
void kClassWebTheme::cStyleModel_Get(QString& pText) const
{
    QStringList lines = {
        // variables
        QStringLiteral("/* Variables==================================================== */"),
        QStringLiteral(":root"),
        QStringLiteral("{"),
        QStringLiteral("  /*Variables for the toolbar*/"),
    };
    lines << themeTitlebarLines(*this);
    // Three places share ButtonColorEnabled: the enabled buttons, the filled part of the slider
    // and its thumb. The tooltip pairs TitlebarBackColor with TitlebarFontColor, the font colour
    // chosen for just that background. Both stops of the slider's gradient stand at 0%, so the bar
    // shows the unfilled colour throughout until the background is set anew. The -webkit-, -moz-
    // and -ms- parts need separate rules although their contents are nearly alike, because a
    // browser drops a whole rule when its selector list holds a pseudo-element it does not know.
    lines << QStringList{
        themeProperty(QStringLiteral("--titlebar-back-color"), cColorToCSS(TitlebarBackColor)),
        themeProperty(QStringLiteral("--button-color-enabled"), cColorToCSS(ButtonColorEnabled)),
        themeProperty(QStringLiteral("--button-color-disabled"), cColorToCSS(ButtonColorDisabled)),
        QStringLiteral("  --tooltip-font-size      : 14px;"),
        themeProperty(QStringLiteral("--tooltip-font-color"), cColorToCSS(TitlebarFontColor)),
        themeProperty(QStringLiteral("--tooltip-backcolor"), cColorToCSS(TitlebarBackColor)),
        QString(),
        QStringLiteral("  /* Variables for zoom values */"),
        themeZoomLine(QStringLiteral("--zoom-value-min"), 10),
        themeZoomLine(QStringLiteral("--zoom-value-max"), 160),
        themeZoomLine(QStringLiteral("--zoom-value-step"), 10),
        themeZoomLine(QStringLiteral("--zoom-value-default"), 100),
        QString(),
        QStringLiteral("  /* Variables for zoom slider */"),
        QStringLiteral("  --slider-width           : 130px;"),
        QStringLiteral("  --slider-height          :   8px;"),
        QStringLiteral("  --slider-border-radius   :   4px;"),
        themeProperty(QStringLiteral("--slider-color-filled"), cColorToCSS(ButtonColorEnabled)),
        themeProperty(QStringLiteral("--slider-color-unfilled"), cColorToCSS(ButtonColorDisabled)),
        QString(),
        QStringLiteral("  /* Variables for zoom thumb */"),
        QStringLiteral("  --thumb-diameter         : 18px;"),
        themeProperty(QStringLiteral("--thumb-back-color"), cColorToCSS(ButtonColorEnabled)),
        QStringLiteral("  --thumb-border           : 2px solid var(--slider-color-filled);"),
        QStringLiteral("  --thumb-shadow           : 0 0 2px rgba(0, 0, 0, 0.2);"),
        QStringLiteral("}"),
        QString(),
        // html and body
        QStringLiteral("/* Definitions for html and body =============================== */"),
        QStringLiteral("html { margin:0; height:100%; overflow:hidden;  }"),
        QStringLiteral("body { margin:0; height:100%; font-family:") + FontFamily + QStringLiteral("; font-size:120%; }"),
        QString(),
        // the title bar, the model page's toolbar
        QStringLiteral("/* Definitions for the Titlebar ================================ */"),
        QStringLiteral(".Titlebar_Process"),
        QStringLiteral("{"),
        QStringLiteral("  background:var(--titlebar-back-color-one); background-image:linear-gradient(180deg,"
                       "var(--titlebar-back-color-one),var(--titlebar-back-color-two));"),
        QStringLiteral("  color:var(--titlebar-font-color);"),
        QStringLiteral("  position:fixed; top:0; left:0; width:100%; height:44px; display:flex;"),
        QStringLiteral("  align-items:center; gap:16px; padding:0 4px; box-sizing:border-box; z-index:1000;"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral(".ButtonGroup { display:flex; gap:2px; flex-shrink:0; }"),
        QString(),
        QStringLiteral(".Button_Enabled, .Button_Disabled"),
        QStringLiteral("{"),
        QStringLiteral("  display:flex; align-items:center; justify-content:center; width:34px; height:34px;"),
        QStringLiteral("  margin:1px 2px; padding:0; border:none; border-radius:5px;"),
        QStringLiteral("  color:white; opacity:0.6; font-size:0.75rem; transition:0.3s;"),
        QStringLiteral("}"),
        QStringLiteral(".Button_Enabled  { background-color:var(--button-color-enabled) ; cursor:pointer; }"),
        QStringLiteral(".Button_Disabled { background-color:var(--button-color-disabled); cursor:default; }"),
        QStringLiteral(".Button_Enabled  img { vertical-align:middle;}"),
        QStringLiteral(".Button_Disabled img { vertical-align:middle;}"),
        QString(),
        QStringLiteral(".ZoomGroup { display:flex; align-items:center; gap:6px; }"),
        QString(),
        QStringLiteral("#zoomLabel { width:32px; text-align:right; flex-shrink:0; font-size:0.8rem; margin-bottom:3px}"),
        QString(),
        QStringLiteral("#zoomSlider"),
        QStringLiteral("{"),
        QStringLiteral("  width:var(--slider-width); height:var(--slider-height);"),
        QStringLiteral("  appearance:none; border:none; outline:none; border-radius:var(--slider-border-radius);"),
        QStringLiteral("  background:linear-gradient(to right, var(--slider-color-filled) 0%, var(--slider-color-unfilled) 0%);"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral("#zoomSlider::-webkit-slider-thumb"),
        QStringLiteral("{"),
        QStringLiteral("  -webkit-appearance:none;"),
        QStringLiteral("  height:var(--thumb-diameter); width:var(--thumb-diameter); border-radius:50%;"),
        QStringLiteral("  background:var(--thumb-back-color); border:var(--thumb-border); box-shadow:var(--thumb-shadow);"),
        QStringLiteral("  cursor:pointer; margin-top:0;"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral("#zoomSlider::-moz-range-thumb"),
        QStringLiteral("{"),
        QStringLiteral("  height:var(--thumb-diameter); width:var(--thumb-diameter); border-radius:50%;"),
        QStringLiteral("  background:var(--thumb-back-color); border:var(--thumb-border); box-shadow:var(--thumb-shadow);"),
        QStringLiteral("  cursor:pointer;"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral("#zoomSlider::-moz-range-track"),
        QStringLiteral("{"),
        QStringLiteral("  width:var(--slider-width); height:var(--slider-height); cursor:pointer;"),
        QStringLiteral("  background:transparent;  border-radius:var(--slider-border-radius);"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral("#zoomSlider::-ms-thumb"),
        QStringLiteral("{"),
        QStringLiteral("  height:var(--thumb-diameter); width:var(--thumb-diameter); border-radius:50%; "
                       "background:var(--thumb-back-color);"),
        QStringLiteral("  border:var(--thumb-border); box-shadow:var(--thumb-shadow); cursor:pointer; margin-top:0;"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral("#zoomSlider::-ms-track"),
        QStringLiteral("{"),
        QStringLiteral("  width:var(--slider-width); height:var(--slider-height); cursor:pointer;"),
        QStringLiteral("  background:transparent; border-color:transparent; color:transparent;"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral("#zoomSlider::-ms-fill-lower { background:transparent; border-radius:var(--slider-border-radius);}"),
        QString(),
        QStringLiteral("#zoomSlider::-ms-fill-upper { background:transparent; border-radius:var(--slider-border-radius);}"),
        QString(),
        QStringLiteral(".BarTitle { white-space:nowrap; font-size:var(--titlebar-font-size); font-weight:bold; "
                       "font-variant:small-caps; flex-shrink:0; margin-bottom:3px;}"),
        QString(),
        // the model image
        QStringLiteral("/* Definitions for Model Image ================================= */"),
        QStringLiteral("#bottomFrame { position:absolute; top:44px; left:0; right:0; bottom:0; overflow:auto; padding-bottom:70px;}"),
        QStringLiteral("#container   { position:relative; display:inline-block; }"),
        QStringLiteral("#zoomImage   { display:block; transition:width 0.15s ease;}"),
        QString(),
        // tooltip and selection
        QStringLiteral("/* Definitions for Tooltips ==================================== */"),
        QStringLiteral("#tooltip"),
        QStringLiteral("{"),
        QStringLiteral("  position:fixed; left:0; top:0; background:var(--tooltip-backcolor); color:var(--tooltip-font-color);"),
        QStringLiteral("  padding:6px 10px; border-radius:4px; font-size:var(--tooltip-font-size); display:none;"),
        QStringLiteral("  pointer-events:none; max-width:333px; box-shadow:0 2px 6px rgba(0, 0, 0, 0.25); z-index:9999;"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral("/* Avoid user selection and drag & drop ======================== */"),
        QStringLiteral("html, body, .Titlebar_Process { -webkit-user-select:none; -moz-user-select:none; "
                       "-ms-user-select:none; user-select:none;}"),
        QStringLiteral("a, img { -webkit-user-drag:none; user-drag:none;}"),
    };
    // Two numbers in the rules above depend on others: #bottomFrame starts at 44px because the
    // toolbar is that high, and the tooltip's z-index of 9999 must stay above the toolbar's 1000
    // to be seen in front of it. The tooltip also has pointer-events:none, so it does not catch
    // the mouse when it lies under the pointer.
    pText = themeJoined(lines);
}

namespace {

// One customised table: its width line and one line per column.
QStringList themeTableWidths(const QString& pClass, const QString& pWidth, std::initializer_list<int> pColumns)
{
    QStringList lines;
    // The field of 24 lines up the opening braces: ".TabObj_Properties" has 18 characters and gets
    // six blanks before "{width:730px}". This rule has a class selector, which outranks the
    // width:auto of the general table rule wherever it stands. pWidth carries its own unit, unlike
    // the column values, which are percentages of it.
    lines << (QLatin1Char('.') + pClass).leftJustified(24) + QStringLiteral("{width:") + pWidth + QLatin1Char('}');
    int column = 0;
    // For TabObj_Properties with {30, 70} this gives td:nth-child(1) with 30% and td:nth-child(2)
    // with 70%. The counter is raised before use because nth-child counts from 1. The blanks that
    // fill the field of 22 are also the CSS descendant combinator between class and td, so at
    // least one must remain: TabObj_Relationships takes 21 characters with its dot and leaves one.
    // With a longer class name the two would run together into another selector. A single digit is
    // padded, as in "width: 7%".
    for (int percent : pColumns)
        lines << QStringLiteral("  ") + (QLatin1Char('.') + pClass).leftJustified(22) + QStringLiteral("td:nth-child(")
                     + QString::number(++column) + QStringLiteral("){width:") + QString::number(percent).rightJustified(2)
                     + QStringLiteral("%}");
    // The empty entry sets a blank line after each table's block, so the calls can follow one
    // another without separators of their own.
    lines << QString();
    return lines;
}

}  // namespace

// Writes the sheet for the report pages in three parts: variables and general rules as one list,
// the column widths of the customised tables from themeTableWidths, and closing rules that must
// come last. Unlike the other three sheets, this one spells out its font list in the body rule, so
// a change to FontFamily does not reach it.
void kClassWebTheme::cStyleReport_Get(QString& pText) const
{
    QStringList lines = {
        QStringLiteral("/* Definitions for Variables =================================== */"),
        QStringLiteral(":root"),
        QStringLiteral("{"),
        QStringLiteral("  /*Variables for toolbar*/"),
    };
    lines << themeTitlebarLines(*this);
    // Table borders use the base colour (index 3), and the title row's gradient runs from index 2
    // to index 4, one step lighter to one step darker; its font colour is the one chosen for the
    // darker end. The order of the row rules matters: the even-row and hover rules have equal
    // weight, so hover must come later to show on even rows. Odd rows have no rule and show the
    // tbody background. The body's top margin of 68px clears the 44px title bar and leaves 24px.
    lines << QStringList{
        themeProperty(QStringLiteral("--button-color-enabled"), cColorToCSS(ButtonColorEnabled)),
        themeProperty(QStringLiteral("--button-color-disabled"), cColorToCSS(ButtonColorDisabled)),
        QString(),
        QStringLiteral("  /*Variables for Body*/"),
        QStringLiteral("  --body-back-color        : #CCCCCC;"),
        QStringLiteral("  --body-font-size         : 16px   ;"),
        QStringLiteral("  --body-font-color        : #1E293B;"),
        QStringLiteral("  --shadow-color           : rgba(17,24,39,0.08);"),
        QString(),
        QStringLiteral("  /*Variables for Section*/"),
        QStringLiteral("  --section-back-color     : #D8D8D8;"),
        QStringLiteral("  --section-font-color     : #333333;"),
        QStringLiteral("  --section-font-size      : 17px   ;"),
        QStringLiteral("  --section-line-color     : #444444;"),
        QString(),
        QStringLiteral("  /*Variables for Table*/"),
        themeProperty(QStringLiteral("--table-border-color"), cColorToCSS(ShadeColors[3])),
        QStringLiteral("  --table-font-color       : #222222;"),
        QStringLiteral("  --table-font-size        : 14px   ;"),
        QStringLiteral("  --table-row-color-odd    : #E9E9E9;"),
        QStringLiteral("  --table-row-color-even   : #F9F9F9;"),
        QStringLiteral("  --table-row-color-hover  : #CCCCCC;"),
        QString(),
        QStringLiteral("  /*Variables for Title Row of Table*/"),
        themeProperty(QStringLiteral("--table-title-color-one"), cColorToCSS(ShadeColors[2])),
        themeProperty(QStringLiteral("--table-title-color-two"), cColorToCSS(ShadeColors[4])),
        themeProperty(QStringLiteral("--table-title-font-color"), cColorToCSS(ShadeFontColors[4])),
        QStringLiteral("  --table-title-font-size  : 15px   ;"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral("/* Definitions for html and body =============================== */"),
        QStringLiteral("body {background:var(--body-back-color); color:var(--body-font-color); font-family:\"Segoe UI\","
                       "system-ui,Arial,Helvetica,sans-serif; font-size:var(--body-font-size); margin-bottom:100px; "
                       "margin-left:20px; margin-right:28px; margin-top:68px; line-height:1.4}"),
        QStringLiteral("img  {margin:0; border:0; vertical-align:middle}"),
        QStringLiteral("a    {text-decoration:underline; color:var(--table-font-color); font-weight:normal; display:block}"),
        QStringLiteral("a:hover      {text-decoration:underline}"),
        QStringLiteral(".tdLink:hover{background:var(--table-row-color-hover)}"),
        QString(),
        QStringLiteral("/* Definitions for Titlebar and Buttons ======================== */"),
        QStringLiteral(".Titlebar_Report {background:var(--titlebar-back-color-one); background-image:linear-gradient("
                       "180deg,var(--titlebar-back-color-one),var(--titlebar-back-color-two)); color:var(--titlebar-font-color); "
                       "position:fixed; top:0; left:0; width:100%; height:44px; display:flex; align-items:center; "
                       "padding:0 6px 0 5px; box-sizing:border-box; z-index:1000; font-size:var(--titlebar-font-size); "
                       "font-weight:bold; font-variant:small-caps;}"),
        QStringLiteral(".ButtonGroup     {display:flex; gap:2px; flex-shrink:0; margin-right:11px;}"),
        QStringLiteral(".Button_Enabled,"),
        QStringLiteral(".Button_Disabled {display:flex; align-items:center; justify-content:center; width:34px; "
                       "height:34px; margin:1px 2px; padding:0; border:none; border-radius:5px; color:white; "
                       "opacity:0.6; font-size:0.75rem; transition:0.3s;}"),
        QStringLiteral(".Button_Enabled  {background-color:var(--button-color-enabled) ; cursor:pointer; }"),
        QStringLiteral(".Button_Disabled {background-color:var(--button-color-disabled); cursor:default; }"),
        QStringLiteral(".Button_Enabled  img {vertical-align:middle;}"),
        QStringLiteral(".Button_Disabled img {vertical-align:middle;}"),
        QString(),
        QStringLiteral("/* Definitions for Report Body, Section and H1 ================= */"),
        QStringLiteral("report-body{display:block; margin-top:0}"),
        QStringLiteral("section    {margin-bottom:24px; padding:10px 20px 24px 10px; background:var(--section-back-color); "
                       "border-radius:12px; box-shadow:0 4px 12px var(--shadow-color)}"),
        QStringLiteral("h1         {font-size:var(--section-font-size); font-weight:bold; color:var(--section-font-color); "
                       "margin:0 6px 8px 15px; padding-bottom:10px; padding-left:0px; border-bottom:2px solid "
                       "var(--section-line-color);}"),
        QString(),
        QStringLiteral("/* Definitions for Tables ====================================== */"),
        QStringLiteral(".table-container{display:block; width:100%; overflow-x:auto; overflow-y:visible; "
                       "-webkit-overflow-scrolling:touch}"),
        QStringLiteral("table {border-collapse:separate; border-spacing:0; border:1px solid var(--table-border-color); "
                       "width:auto; margin-left:14px;}"),
        QStringLiteral("thead {background:var(--table-title-color-one); background-image:linear-gradient(180deg, "
                       "var(--table-title-color-one), var(--table-title-color-two) )}"),
        QStringLiteral("th,td {border:1px solid var(--table-border-color); padding:12px 15px; text-align:left; "
                       "transition:background .3s ease}"),
        QStringLiteral("th    {text-align:left; font-weight:bold; border-top:none; color:var(--table-title-font-color); "
                       "font-size:var(--table-title-font-size);}"),
        QStringLiteral("thead th{padding-block:10px; line-height:1.1}"),
        QStringLiteral("tbody td{padding-block: 6px; line-height:1.1}"),
        QStringLiteral("tbody                   {background:var(--table-row-color-odd) ; color:var(--table-font-color); "
                       "font-size:var(--table-font-size);}"),
        QStringLiteral("tbody tr:nth-child(even){background:var(--table-row-color-even)}"),
        QStringLiteral("tbody tr:hover          {background:var(--table-row-color-hover)}"),
        QString(),
        QStringLiteral("/* Definitions for Customized Tables ========================== */"),
        QStringLiteral("table.TabObj_Properties,"),
        QStringLiteral("table.TabObj_Occurrences,"),
        QStringLiteral("table.TabObj_Relationships,"),
        QStringLiteral("table.TabModel_Reports,"),
        QStringLiteral("table.TabLink_Details,"),
        QStringLiteral("table.TabLink_Summary   {border:2px solid var(--table-border-color); border-radius:12px; "
                       "box-shadow:0 2px 6px var(--shadow-color); overflow:hidden; margin-top:10px}"),
        QString(),
    };
    // The class names must match those in the selector list that ends the block above, which gives
    // these tables their border and rounded corners. The widths are tuned to each other: 30% and
    // 70% of 730px are 219px and 511px, and so are 15% and 35% of 1460px in TabObj_Relationships.
    // Its columns therefore line up with those of the two narrower tables, and changing one width
    // alone breaks this.
    lines << themeTableWidths(QStringLiteral("TabObj_Properties"), QStringLiteral("730px"), {30, 70});
    lines << themeTableWidths(QStringLiteral("TabObj_Occurrences"), QStringLiteral("730px"), {30, 70});
    lines << themeTableWidths(QStringLiteral("TabObj_Relationships"), QStringLiteral("1460px"), {15, 35, 15, 35});
    lines << themeTableWidths(QStringLiteral("TabModel_Reports"), QStringLiteral("1080px"), {35, 20, 45});
    // Half of 350px is 175px, the same as 7% of the 2500px in TabLink_Details, so both summary
    // columns are as wide as the first two detail columns.
    lines << themeTableWidths(QStringLiteral("TabLink_Summary"), QStringLiteral("350px"), {50, 50});
    lines << themeTableWidths(QStringLiteral("TabLink_Details"), QStringLiteral("2500px"), {7, 7, 15, 21, 9, 40});
    // The media rule has to stay at the end: its body selector weighs the same as the general one,
    // and of two equal rules the later wins. For the cells, only the side padding shrinks to 10px
    // on narrow screens, since the thead th and tbody td rules are more specific and keep their
    // 10px and 6px above and below.
    lines << QStringLiteral("/* Avoid user selection and drag & drop ======================== */")
          << QStringLiteral("html, body, .Titlebar_Report, report-body{-webkit-user-select:none; -moz-user-select:none; "
                            "-ms-user-select:none; user-select:none;}")
          << QStringLiteral("a, img {-webkit-user-drag:none; user-drag:none;}") << QString()
          << QStringLiteral("/* Responsive Tweaks ========================================== */")
          << QStringLiteral("@media (max-width:768px){ body{font-size:14px;padding:0 10px} table{font-size:12px} "
                            "th,td{padding:8px 10px} }");
    pText = themeJoined(lines);
}

// Writes the sheet for the welcome page, whose body scrolls as a normal page under a fixed title
// bar. Headings take TitlebarBackColor, so they match the middle tone of the bar's gradient. The
// bar centres its text by a line-height of 44px instead of a flex layout, so that value also sets
// its height.
void kClassWebTheme::cStyleWelcome_Get(QString& pText) const
{
    QStringList lines = {
        QStringLiteral("/* Definitions for Variables =================================== */"),
        QStringLiteral(":root"),
        QStringLiteral("{"),
    };
    lines << themeTitlebarLines(*this);
    // The top margin of 55px leaves 11px below the 44px bar, and the 50px of the narrow layout
    // leave 6px. The closing media block redefines three font-size variables in its own :root, so
    // the rules that read them shrink without being repeated. It must follow the first :root and
    // the general body, .normal_h1 and ul rules, because its selectors weigh the same and win only
    // by coming later.
    lines << QStringList{
        QStringLiteral("  --body-font-size         : 16px;"),
        QStringLiteral("  --body-font-color        : black;"),
        QStringLiteral("  --body-back-color        : #EEEEEE;"),
        QStringLiteral("  --body-line-height       : 1.1;"),
        QStringLiteral("  --h1-font-size           : 18px;"),
        themeProperty(QStringLiteral("--h1-font-color"), cColorToCSS(TitlebarBackColor)),
        QStringLiteral("  --block-gap              : 10px;"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral("/* Definitions for html and body =============================== */"),
        QStringLiteral("html {margin:0; height:100%; overflow:auto; font-size:var(--body-font-size);}"),
        QStringLiteral("body {background:var(--body-back-color); color:var(--body-font-color); font-family:") + FontFamily
            + QStringLiteral("; margin-left:5px; margin-top:55px; margin-bottom:70px; line-height:var(--body-line-height); "
                             "text-align:left;}"),
        QStringLiteral("a {text-decoration:none; color:var(--body-font-color);}"),
        QString(),
        QStringLiteral("p { line-height:inherit; margin:0;}"),
        QStringLiteral("p + p {margin-top:0.75em;}"),
        QStringLiteral("p br  {display:inline;}"),
        QString(),
        QStringLiteral("/* Headers ===================================================== */"),
        QStringLiteral("h1 {color:var(--h1-font-color); font-size:var(--h1-font-size); font-weight:bold; text-align:left; "
                       "text-indent:10px; margin-top:25px; margin-bottom:var(--block-gap);}"),
        QString(),
        QStringLiteral("/* Classes ===================================================== */"),
        QStringLiteral(".Titlebar_Welcome {background:var(--titlebar-back-color-one); background-image:linear-gradient("
                       "180deg,var(--titlebar-back-color-one),var(--titlebar-back-color-two)); color:var(--titlebar-font-color); "
                       "font-size:var(--titlebar-font-size); font-weight:bold; font-variant:small-caps; padding-left:15px; "
                       "line-height:44px; position:fixed; left:0; top:0; width:7000px; }"),
        QStringLiteral(".normal_h1 {margin-left:30px; line-height:inherit;}"),
        QString(),
        QStringLiteral("/* Lists ======================================================= */"),
        QStringLiteral("ul    { list-style-position:outside; padding-left:1.2em; margin-left:32px; margin-top:0; "
                       "margin-bottom:var(--block-gap); font-size:16px; line-height:inherit; text-align:left; text-indent:0;}"),
        QStringLiteral("ul li { margin:0 0 10px 0;}"),
        QString(),
        QStringLiteral("/* Avoid user selection and drag & drop ======================== */"),
        QStringLiteral("html, body, .Titlebar_Welcome { -webkit-user-select:none; -moz-user-select:none; "
                       "-ms-user-select:none; user-select:none;}"),
        QStringLiteral("a, img { -webkit-user-drag:none; user-drag:none;}"),
        QString(),
        QStringLiteral("@media (max-width: 768px) {"),
        QStringLiteral("  :root {"),
        QStringLiteral("    --titlebar-font-size : 16px;"),
        QStringLiteral("    --body-font-size     : 14px;"),
        QStringLiteral("    --h1-font-size       : 16px;"),
        QStringLiteral("  }"),
        QString(),
        QStringLiteral("  body {"),
        QStringLiteral("    margin:50px 8px 70px 8px; padding-bottom:70px;"),
        QStringLiteral("  }"),
        QString(),
        QStringLiteral("  .normal_h1 {"),
        QStringLiteral("    margin-left:15px;"),
        QStringLiteral("  }"),
        QString(),
        QStringLiteral("  ul {"),
        QStringLiteral("    margin-left:20px;"),
        QStringLiteral("  }"),
        QStringLiteral("}"),
    };
    pText = themeJoined(lines);
}

// Supplies the same colour that the model sheet writes as --titlebar-back-color, but as a piece of
// script. Here exceptions are caught, and pText receives a complete expression in either case, so
// a caller learns of a failure only from the result.
bool kClassWebTheme::cScriptColor_Get(QString& pText) const
{
    const auto expression = [](int pRed, int pGreen, int pBlue) {
        // The text is itself a string concatenation that the script evaluates: 50, 99 and 187 give
        // 'rgb(' + 50 + ',' + 99 + ',' + 187 + ')'; with the semicolon included. Each arg call
        // fills the lowest placeholder left, so the order of the calls is red, green, blue.
        return QStringLiteral("'rgb(' + %1 + ',' + %2 + ',' + %3 + ')';").arg(pRed).arg(pGreen).arg(pBlue);
    };
    try {
        // The channels are taken apart as in cColorToCSS, with red in the lowest byte: 0xBB6332
        // yields 0x32, 0x63 and 0xBB, that is 50, 99 and 187. The mask drops whatever lies above
        // the byte wanted.
        pText = expression(TitlebarBackColor & 0xFF, (TitlebarBackColor >> 8) & 0xFF, (TitlebarBackColor >> 16) & 0xFF);
        return true;
    } catch (...) {
        pText = expression(100, 95, 237);
        return false;
    }
}
