// Small markup and script pieces of the content pages: the toolbar buttons, the title bar of
// report and object pages, the target of an object's link, and the text helpers of the
// navigation scripts.
#include "web/kClassWebsite.h"

#include "util/kfgFolders.h"
#include "util/kfgText.h"
#include "util/kfgTextHelpers.h"

namespace {

// One toolbar button. The disabled state is the class, an empty title and alt, and no click
// action where only the enabled button has one: a "disabled" attribute would also stop the
// print button's own message.
struct ButtonLine
{
    bool Enabled = true;
    QString Text;
    QString Image;
    QString Id;
    // Kept apart from the text so that an empty print title still writes its attribute, while
    // other buttons have none.
    bool HasPrintTitle = false;
    QString PrintTitle;
    // Empty leaves the onclick attribute out.
    QString Action;
    // Adds one blank after the closing tag; only the Back button asks for it.
    bool TrailingBlank = false;
};

// Turns the description into one line of markup. The attributes come in a fixed order, and the
// optional ones are added only when set.
QString pageTextsButton(const ButtonLine& pButton)
{
    try {
        // One quoted text serves as both title and alt, so the two cannot differ.
        const QString title = kfgDoubleQuoted(pButton.Enabled ? pButton.Text : QString());
        QString line = QStringLiteral("    <button class=")
                       + kfgDoubleQuoted(pButton.Enabled ? QStringLiteral("Button_Enabled") : QStringLiteral("Button_Disabled"));
        if (!pButton.Id.isEmpty())
            line += QStringLiteral(" id=") + kfgDoubleQuoted(pButton.Id);
        line += QStringLiteral(" title=") + title;
        if (pButton.HasPrintTitle)
            line += QStringLiteral(" data-print-title=") + kfgDoubleQuoted(pButton.PrintTitle);
        if (!pButton.Action.isEmpty())
            line += QStringLiteral(" onclick=") + kfgDoubleQuoted(pButton.Action);
        line += QStringLiteral("> <img src=")
                + kfgDoubleQuoted(QStringLiteral("..\\") + kClassWebsite::ImagesFolder + u'\\' + pButton.Image)
                + QStringLiteral(" alt=") + title + QStringLiteral("> </button>");
        if (pButton.TrailingBlank)
            line += u' ';
        return line;
    } catch (...) {
        // A failure costs the page this button only, since the caller receives an empty line
        // instead of an exception.
        return QString();
    }
}

QString pageTextsGoTo(const QString& pTarget)
{
    // The script uses single quotes because it is placed inside a double-quoted onclick attribute.
    return QStringLiteral("window.location.href='") + pTarget + u'\'';
}

}  // namespace

QString kClassWebsite::FButton_Back()
{
    ButtonLine button;
    button.Text = TextButtonBack;
    button.Image = FileButtonBack;
    button.Action = QStringLiteral("history.back()");
    button.TrailingBlank = true;
    return pageTextsButton(button);
}

// The target doubles as the switch: FWrite_ModelPages passes an empty one when the parent model
// has no published page, and the button is then disabled and has no action.
QString kClassWebsite::FButton_LevelUp(const QString& pTarget)
{
    ButtonLine button;
    button.Enabled = !pTarget.isEmpty();
    button.Text = TextButtonLevelUp;
    button.Image = FileButtonLevelUp;
    if (button.Enabled)
        button.Action = pageTextsGoTo(pTarget);
    return pageTextsButton(button);
}

QString kClassWebsite::FButton_Zoom(bool pEnabled)
{
    ButtonLine button;
    button.Enabled = pEnabled;
    button.Text = TextButtonZoom;
    button.Image = FileButtonZoom;
    // This button has no onclick of its own, so the id is the only handle a page script has on it.
    button.Id = QStringLiteral("resetZoom");
    return pageTextsButton(button);
}

QString kClassWebsite::FButton_Print(bool pEnabled, const QString& pPrintTitle)
{
    ButtonLine button;
    button.Enabled = pEnabled;
    button.Text = TextButtonPrint;
    button.Image = FileButtonPrint;
    button.HasPrintTitle = true;
    button.PrintTitle = pPrintTitle;
    // Set even when the button is disabled, so that a click still reaches printPage.
    button.Action = QStringLiteral("printPage(event)");
    return pageTextsButton(button);
}

QString kClassWebsite::FButton_Report(const QString& pTarget, bool pEnabled)
{
    ButtonLine button;
    // Both tests are needed: FWrite_ModelPages passes a file name as soon as the model has lanes,
    // even if writing the report then failed.
    button.Enabled = pEnabled && !pTarget.isEmpty();
    button.Text = TextButtonReport;
    button.Image = FileButtonReport;
    if (button.Enabled)
        button.Action = pageTextsGoTo(pTarget);
    return pageTextsButton(button);
}

// The usual title bar, with the history button. FTitlebar_ReportLines takes the button as a
// parameter for pages that need another one.
void kClassWebsite::FTitlebar_Report(const QString& pTitle, QStringList& pLines)
{
    FTitlebar_ReportLines(pTitle, FButton_Back(), pLines);
}

void kClassWebsite::FTitlebar_ReportLines(const QString& pTitle, const QString& pBackButton, QStringList& pLines)
{
    // The title goes into the span as it stands, so the caller must pass text that is ready for
    // HTML. The empty first entry separates the bar from the lines before it.
    pLines << QString() << QStringLiteral(" <div class=") + kfgDoubleQuoted(QStringLiteral("Titlebar_Report")) + u'>'
           << QStringLiteral("  <div class=") + kfgDoubleQuoted(QStringLiteral("ButtonGroup")) + u'>' << pBackButton
           << QStringLiteral("  </div>") << QStringLiteral(" <span>") + pTitle + QStringLiteral("</span>")
           << QStringLiteral(" </div>");
}

// Returns the link target, or an empty string when the text is not usable as a link. The tests run
// from the most specific form to the general one, and whatever none of them claims is taken as a
// file path, so a new form must be tested before the last return.
QString kClassWebsite::FLink_Classify(const QString& pLink) const
{
    const QString text = kfgTrimBlanks(pLink);
    // Two characters or fewer, such as "-" or "C:", are no link.
    if (text.size() <= 2)
        return QString();
    // Only the tests use the upper-case copy; the result is built from the trimmed text and so
    // keeps its letter case.
    const QString upper = kfgUpperCaseChars(text);
    const auto webOrMail = &kClassWebLink::cLink_WebOrMail;
    // Positions count from 1; 0 means not found.
    const auto at = [&](const QString& pWhat) { return int(upper.indexOf(pWhat)) + 1; };
    if (const int mail = at(QStringLiteral("MAILTO")); mail > 0) {
        const int colon = at(QStringLiteral(":"));
        // MAILTO has six letters, so found at position 1 its colon may stand at 7 at the earliest,
        // and an @ must follow that colon.
        return colon >= mail + 6 && at(QStringLiteral("@")) > colon ? webOrMail(text) : QString();
    }
    if (const int web = at(QStringLiteral("HTTP")); web > 0) {
        const int colon = at(QStringLiteral(":"));
        // With HTTP at position 1 the colon is at 5, or at 6 for HTTPS. Both pass, provided "//"
        // comes after it.
        return colon >= web + 4 && at(QStringLiteral("//")) > colon ? webOrMail(text) : QString();
    }
    if (upper.startsWith(QLatin1String("WWW")))
        return at(QStringLiteral(".")) < 4 ? QString() : webOrMail(kfgWwwToHttps(text));
    if (upper.startsWith(u'.'))
        return text;
    // A text that names a scheme of its own (javascript:, data:, vbscript:) is no path; a drive
    // letter is a single letter and keeps its file target.
    if (!kClassWebLink::cLink_Scheme(text).isEmpty())
        return QString();
    return QStringLiteral("FILE://") + text;
}

QString kClassWebsite::FIntToText(int pValue)
{
    return QString::number(pValue);
}

// Pads with blanks to three characters: 7 gets two, 42 gets one, and 100 or more stays as it is,
// so 1234 is not cut.
QString kClassWebsite::FInt_PadLeft3(int pValue)
{
    const QString digits = QString::number(pValue);
    if (pValue >= 100)
        return digits;
    return (pValue >= 10 ? QStringLiteral(" ") : QStringLiteral("  ")) + digits;
}

// Braces and hyphens cannot stand in a script identifier: {12AB-34CD} becomes 12AB34CD. The result
// can begin with a digit, which an identifier cannot, so it needs a letter in front to serve as
// one.
QString kClassWebsite::FID_ScriptName(const QString& pId)
{
    QString text = pId;
    text.remove(u'{');
    text.remove(u'}');
    text.remove(u'-');
    return text;
}

// Prepares text for a script string in single quotes. Each character is looked at once, so the
// backslashes added here are not escaped again.
QString kClassWebsite::FText_ScriptEscape(const QString& pText)
{
    QString text;
    text.reserve(pText.size());
    for (const QChar character : pText) {
        switch (character.unicode()) {
        case 0x09: text += QStringLiteral("\\t"); break;
        case 0x0A: text += QStringLiteral("\\n"); break;
        case 0x0D: text += QStringLiteral("\\r"); break;
        case 0x27: text += QStringLiteral("\\'"); break;
        case 0x5C: text += QStringLiteral("\\\\"); break;
        // Older script engines treat U+2028 and U+2029 as line ends, which would break off a
        // string literal.
        case 0x2028: text += QStringLiteral("\\u2028"); break;
        case 0x2029: text += QStringLiteral("\\u2029"); break;
        default: text += character;
        }
    }
    return text;
}

// Writes script statements, not their result: with caption Name the first one is strResult += "
// 1. [Name].\n"; where the \n stays an escape for the script to read. A count of 0 or less gives
// an empty text.
QString kClassWebsite::FScript_NumberedLines(const QString& pCaption, int pCount) const
{
    QString text;
    for (int number = 1; number <= pCount; ++number)
        text += QStringLiteral("  strResult += \"  ") + QString::number(number) + QStringLiteral(". [") + pCaption
                + QStringLiteral("].\\n\";") + LineEnd;
    return text;
}
