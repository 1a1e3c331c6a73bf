// The fixed scripts of the site as files: the engine's layout (separators, headings, the order
// of its sections, its settings and the theme's highlight line), the browser detection, the
// login script (checked with python3's hashlib) and the feedback mail script.
#include "NavigationFixture.h"
#include "WebFixture.h"
#include "web/kClassWebTheme.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

using navtest::NavigationWorld;

namespace {

// A whole separator line is two slashes and 72 stars, 74 characters in all. The tests compare it
// with entire lines, so one star more or less in the written script fails them.
const QString engineSeparator = QStringLiteral("//") + QString(72, u'*');

// The file's text without the mark and without the writer's final CR LF, which it must end in.
QString scriptText(const QString& pFile, bool pUtf8 = true)
{
    // Problems come back as a short marker text, not as a failure raised here, so the caller's
    // comparisons with the expected layout fail and show the marker.
    QByteArray bytes = webtest::readBytes(pFile);
    // One comparison covers both directions: a UTF-8 file has to start with the three mark bytes,
    // and a file in the other encoding must not have them. An empty file read as UTF-8 ends here
    // as well.
    if (pUtf8 != bytes.startsWith("\xEF\xBB\xBF"))
        return QStringLiteral("<wrong mark>");
    if (pUtf8)
        bytes.remove(0, 3);
    // The LF is the script's own last line end, and the CR LF after it comes from the writer. Only
    // the CR LF is cut off, so bytes ending in "}\n\r\n" become "}\n", and splitting that at LF
    // gives "}" and then an empty last entry.
    if (!bytes.endsWith("\n\r\n"))
        return QStringLiteral("<no final LF and CR LF>");
    bytes.chop(2);
    // Latin-1 turns every byte into one character, so accented letters compare equal in both
    // encodings only if the script was written with single bytes.
    return pUtf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

}  // namespace

// Reads the engine script as a list of lines and checks it from the outside in: first the frame,
// then the order of the functions and what stands before each, then the settings block and the
// picture names.
TEST(ExplorerScripts, EngineFrameSectionsAndSettings)
{
    NavigationWorld w;
    // The expression brings its own semicolon and the engine's settings line adds another, which
    // is why the HIGHLIGHT_BG line expected further down ends in two.
    const QString expression = QStringLiteral("'rgb(' + 10 + ',' + 20 + ',' + 30 + ')';");
    ASSERT_TRUE(w.Engine.FWrite_ExplorerEngine(expression));
    const QString text = scriptText(w.Target + QStringLiteral("VIMO_Data/@Explorer_Engine.js"));
    const QStringList lines = text.split(u'\n');
    // Has to stop the test, because the checks below index from the end of the list. A marker text
    // from scriptText has a single line and is caught here, with its text shown in the message.
    ASSERT_GT(lines.size(), 100) << text.left(200).toStdString();
    ASSERT_EQ(lines.last(), QString());
    EXPECT_EQ(lines.first(), engineSeparator);
    EXPECT_EQ(lines[lines.size() - 2], engineSeparator);
    EXPECT_EQ(lines[lines.size() - 3], QStringLiteral("}"));

    const QStringList order = {
        "Folder", "initializeFolder", "drawFolder", "setStateFolder", "propagateChangesInState", "escondeFolder",
        "linkFolderHTML", "addChild", "addChildren", "folderSubEntries", "nodeImageSrc", "iconImageSrc", "Item",
        "finalizeCreationOfItem", "initializeItem", "drawItem", "forceOpeningOfAncestorFolders", "escondeBlock",
        "folderMstr", "blockStartHTML", "blockEndHTML", "createEntryIndex", "totalHeight", "leftSideHTML", "getID",
        "clickOnFolder", "clickOnNode", "clickOnNodeObj", "clickOnLink", "finalizeCreationOfChildDocs", "findObj",
        "isLinked", "highlightObjLink", "AddFolder", "AddGroup", "AddModel", "AddDocument", "GetFolder", "GetLink",
        "setItemLink", "preLoadIcons", "setInitialLayout", "renderAllTree", "hideWholeTree", "getElById",
        "PersistentFolderOpening", "storeAllNodesInClickCookie", "CookieBranding", "GetCookie", "getCookieVal",
        "SetCookie", "ExpireCookie", "initializeDocument"};
    QStringList found;
    // The pattern is tied to the start of the line and allows exactly one space after the keyword,
    // so functions that are indented or assigned to something do not enter the list.
    const QRegularExpression head(QStringLiteral("^function (\\w+)\\("));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto match = head.match(lines[i]);
        if (!match.hasMatch())
            continue;
        const QString name = match.captured(1);
        found << name;
        // the lines standing before the function
        const QStringList before = lines.mid(i - 3, 3);
        // The three lines before the head differ by section. "// Events" has 72 stars above it and
        // 71 below, "// Auxiliary Functions" has a full separator on both sides, and "// Main
        // function" stands directly above its function, so there only the last two of the three
        // lines count. Any other function needs just a separator on the line before it.
        if (name == QStringLiteral("clickOnFolder"))
            EXPECT_EQ(before, (QStringList{engineSeparator, "// Events", QStringLiteral("// ") + QString(71, u'*')}));
        else if (name == QStringLiteral("finalizeCreationOfChildDocs"))
            EXPECT_EQ(before, (QStringList{engineSeparator, "// Auxiliary Functions", engineSeparator}));
        else if (name == QStringLiteral("initializeDocument"))
            EXPECT_EQ(before.mid(1), (QStringList{engineSeparator, "// Main function"}));
        else
            EXPECT_EQ(before.last(), engineSeparator) << name.toStdString();
        // Normally a function is preceded by a blank line and then a separator, so the blank is
        // two lines above the head. Three of the functions left out here have a section heading in
        // that place, and Folder is the first function, with none before it.
        if (name != QStringLiteral("Folder") && name != QStringLiteral("initializeDocument")
            && name != QStringLiteral("clickOnFolder") && name != QStringLiteral("finalizeCreationOfChildDocs")) {
            EXPECT_EQ(lines[i - 2], QString()) << "a blank line after the function before " << name.toStdString();
        }
    }
    // Comparing the complete lists finds a function that is missing, added, repeated or moved.
    EXPECT_EQ(found, order);
    // the compatibility block stands between hideWholeTree and getElById, after its separator
    const qsizetype block = lines.indexOf(QStringLiteral(
        "if (typeof HTMLElement != 'undefined' && !HTMLElement.prototype.insertAdjacentElement)"));
    // indexOf gives -1 for an absent line, and the next check reads the line before the block, so
    // the index must be above zero.
    ASSERT_GT(block, 0);
    EXPECT_EQ(lines[block - 1], engineSeparator);
    EXPECT_GT(block, lines.indexOf(QStringLiteral("function hideWholeTree(nodeObj, hideThisOne, nodeObjMove)")));
    EXPECT_LT(block, lines.indexOf(QStringLiteral("function getElById(idVal)")));

    // The raw strings begin with a line break right after the opening bracket, which puts each
    // inserted separator on a line of its own. Spaces are compared too, so the alignment of the
    // equals signs is part of the expected text.
    const QString settings = engineSeparator + QStringLiteral(R"(
//MAIN PROGRAM
)") + engineSeparator + QStringLiteral(R"(
var USETEXTLINKS    = 0;
var STARTALLOPEN    = 0;
var USEFRAMES       = 1;
var USEICONS        = 1;
var WRAPTEXT        = 0;
var PERSERVESTATE   = 0;
var PRESERVESTATE   = 0;
var PATH_ICONS      = '';
var HIGHLIGHT       = 0;
var HIGHLIGHT_COLOR = 'white';
var HIGHLIGHT_BG    = 'rgb(' + 10 + ',' + 20 + ',' + 30 + ')';;
var BUILDALL        = 0;
var GLOBALTARGET    = 'R';


//Other variables
var lastClicked        = null;
var lastClickedColor;
var lastClickedBgColor;
var indexOfEntries     = new Array;
var nEntries           = 0;
var browserVersion     = 0;
var selectedFolder     = 0;
var lastOpenedFolder   = null;
var t                  = 0;
var doc                = document;
var supportsDeferral   = false;
var cookieCutter       = '^';

doc.yPos = 0;

)") + engineSeparator + QStringLiteral("\n// Main function\nfunction initializeDocument()\n");
    // When the block differs, the message shows 1400 characters, beginning 80 before the MAIN
    // heading, since the whole script would be too long to read.
    EXPECT_TRUE(text.contains(settings)) << text.mid(text.indexOf(QStringLiteral("//MAIN")) - 80, 1400).toStdString();
    // The two line breaks demand a blank line above the settings block.
    EXPECT_TRUE(text.contains(QStringLiteral("\n\n") + settings));

    // every picture name is one of the site's file list, the model icons from its prefix and extension
    const QRegularExpression picture(QStringLiteral("\\b([A-Za-z][A-Za-z_0-9]*\\.png)\\b"));
    const QStringList icons(w.Engine.FileExplorerIcons.begin(), w.Engine.FileExplorerIcons.end());
    QSet<QString> named;
    // Names are collected in a set because a picture may be used several times while the count
    // below is of different names. A piece such as '_x.png' is not matched: the underscore is a
    // word character, so there is no word boundary before the x.
    for (auto match = picture.globalMatch(text); match.hasNext();) {
        const QString name = match.next().captured(1);
        EXPECT_TRUE(icons.contains(name)) << name.toStdString();
        named.insert(name);
    }
    EXPECT_EQ(named.size(), 13);
    // Model icon names are put together when the script runs, so they are counted by the code that
    // builds them.
    EXPECT_EQ(text.count(QStringLiteral("PATH_ICONS + 'Model_' + pModelType + '_")), 3);
    // No word enclosed in percent signs may be left in the written script.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("%[A-Za-z]+%"))));
}

// Uses the expression a real theme supplies, where the test above uses a fixed one, and writes
// both the engine and the browser script in each encoding.
TEST(ExplorerScripts, ThemeHighlightAndEncodings)
{
    NavigationWorld w;
    kClassWebTheme theme;
    QString expression;
    ASSERT_TRUE(theme.cScriptColor_Get(expression));
    for (const bool utf8 : {true, false}) {
        // Encoding 1 has to give a file with the UTF-8 mark and 0 a file without it; scriptText is
        // told which one to expect.
        w.Engine.Encoding = utf8 ? 1 : 0;
        ASSERT_TRUE(w.Engine.FWrite_ExplorerEngine(expression));
        const QString engine = scriptText(w.Target + QStringLiteral("VIMO_Data/@Explorer_Engine.js"), utf8);
        // The pattern checks the form of the line with any three numbers, and the search for the
        // expression itself then proves that the numbers are the theme's own.
        const QRegularExpression line(QStringLiteral("\nvar HIGHLIGHT_BG    = 'rgb\\(' \\+ \\d+ \\+ ',' \\+ \\d+ \\+ ',' \\+ \\d+ \\+ '\\)';;\n"));
        EXPECT_TRUE(engine.contains(line)) << utf8;
        EXPECT_TRUE(engine.contains(QStringLiteral("= ") + expression + u';'));

        ASSERT_TRUE(w.Engine.FWrite_ExplorerBrowser());
        const QString browser = scriptText(w.Target + QStringLiteral("VIMO_Data/@Explorer_Browser.js"), utf8);
        EXPECT_TRUE(browser.startsWith(QStringLiteral("function xbDetectBrowser()\n{\n")));
        // The script calls its function on the last line, so loading the file is enough to run the
        // detection.
        EXPECT_TRUE(browser.endsWith(QStringLiteral("\n}\n\nxbDetectBrowser();\n")));
        EXPECT_FALSE(browser.contains(QStringLiteral("//*")));
    }
}

// The written script must hold the user name in lower case, a salt and a digest. Two runs with the
// same credentials show that the salt is new each time.
TEST(ExplorerScripts, LoginScriptHoldsASaltedDigestAndNeverThePassword)
{
    NavigationWorld w;
    w.Engine.FlagLogin = true;
    w.Engine.LoginScriptFile = w.Target + QStringLiteral("VIMO_Data/@Explorer_Login.js");
    // The quotes and the backslash must be escaped inside the script's string, and the capitals
    // lowered: Ana "La" O\Brien is expected as ana \"la\" o\\brien.
    w.Engine.LoginUser = QStringLiteral("Ana \"La\" O\\Brien");
    // The Ñ makes both lower-casing and the byte encoding matter, since a digest over Latin-1
    // bytes would differ from one over UTF-8.
    w.Engine.LoginPassword = QString::fromUtf8("Zebra-Clave-Ñandú");
    const QString rule = QStringLiteral("//") + QString(59, u'-');
    QStringList salts;
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(w.Engine.FWrite_ExplorerLogin());
        const QString text = scriptText(w.Engine.LoginScriptFile);
        const QStringList lines = text.split(u'\n');
        // The tenth entry is taken from the file itself, so only the first nine lines are fixed
        // here. value() returns an empty string if that line does not exist, where an index would
        // be out of range.
        EXPECT_EQ(lines.mid(0, 10),
                  (QStringList{rule, "function jsValidateLogin(pEvent)", "{",
                               "  pEvent.preventDefault(); // Prevent form submission", "",
                               "  // Get the user-entered values",
                               "  var strUsername = document.getElementById(\"username\").value;",
                               "  var strPassword = document.getElementById(\"password\").value;", "",
                               lines.value(9)}));
        const qsizetype frame = lines.indexOf(QStringLiteral("function jsCreateFrame(pDivName, pFrameName, pFrameSRC)"));
        // Keeps the start index of the slice below valid and places the frame function after the
        // login function. The slice runs to the end of the file, so nothing may follow the closing
        // rule.
        ASSERT_GT(frame, 10);
        EXPECT_EQ(lines.mid(frame - 2),
                  (QStringList{"}", rule, "function jsCreateFrame(pDivName, pFrameName, pFrameSRC)", "{",
                               "  //Prepare variables", "  var auxDiv   = document.createElement(\"div\"   );",
                               "  var auxFrame = document.createElement(\"iframe\");", "", "  //Set variables",
                               "  auxDiv.className = pDivName  ;", "  auxFrame.src     = pFrameSRC ;",
                               "  auxFrame.name    = pFrameName;", "", "  //Create frame in the HTML document",
                               "  auxDiv.appendChild(auxFrame)     ;", "  document.body.appendChild(auxDiv);", "}",
                               rule, ""}));
        EXPECT_TRUE(text.contains(QStringLiteral("    jsCreateFrame(\"Explorer\", \"FRAME_EXPLORER\", \"Explorer.html\");\n"
                                                 "    jsCreateFrame(\"Process\", \"FRAME_PROCESS\", \"Welcome.html\");\n")));
        EXPECT_TRUE(text.contains(QStringLiteral("  else\n  {\n    alert(\"Acceso denegado: Compruebe sus credenciales\");\n"
                                                 "    window.close();\n  }\n")));
        // the user lower-cased and escaped
        EXPECT_TRUE(text.contains(QStringLiteral("  if (strUsername.toLowerCase() === \"ana \\\"la\\\" o\\\\brien\" && strDigest === \"")));
        // The search ignores case and includes the first word alone, so the password may not
        // appear even in part or with other capitals.
        for (const QString& secret : {w.Engine.LoginPassword, w.Engine.LoginPassword.toLower(), QStringLiteral("Zebra"),
                                      QStringLiteral("zebra")})
            EXPECT_FALSE(text.contains(secret, Qt::CaseInsensitive)) << secret.toStdString();

        // The salt is 32 hex digits and goes in front of the typed password, which the script
        // lower-cases before it computes the digest.
        const auto salt = QRegularExpression(QStringLiteral("encode\\(\"([0-9a-f]{32})\" \\+ strPassword\\.toLowerCase\\(\\)\\)"))
                              .match(text);
        // 64 hex digits are the 32 bytes of a SHA-256 digest.
        const auto digest = QRegularExpression(QStringLiteral("strDigest === \"([0-9a-f]{64})\"\\)")).match(text);
        ASSERT_TRUE(salt.hasMatch() && digest.hasMatch()) << text.toStdString();
        salts << salt.captured(1);
        // an independent digest of the salt and the lower-cased password
        const auto python = webtest::runPython(
            QStringLiteral("import hashlib, sys\n"
                           "print(hashlib.sha256((sys.argv[1] + sys.argv[2].lower()).encode('utf-8')).hexdigest())\n"),
            {salt.captured(1), w.Engine.LoginPassword});
        ASSERT_EQ(python.exitCode, 0) << python.err.toStdString();
        EXPECT_EQ(QString::fromLatin1(python.out.trimmed()), digest.captured(1));
    }
    EXPECT_NE(salts[0], salts[1]);

    // without the login option nothing is written, and that is no failure
    QFile::remove(w.Engine.LoginScriptFile);
    // The file of the earlier runs is removed first; otherwise its presence could not be told from
    // a new write.
    w.Engine.FlagLogin = false;
    EXPECT_TRUE(w.Engine.FWrite_ExplorerLogin());
    EXPECT_FALSE(QFile::exists(w.Engine.LoginScriptFile));
}

// Checks the feedback script in both encodings and then feeds it recipients that do not fit into a
// quoted string.
TEST(ExplorerScripts, MailScriptLayoutRecipientsAndFixedTexts)
{
    NavigationWorld w;
    w.Engine.FeedbackMailTo = QStringLiteral("procesos@acme.test;jefe@acme.test");
    w.Engine.FeedbackMailCc = QStringLiteral("copia@acme.test");
    for (const bool utf8 : {true, false}) {
        w.Engine.Encoding = utf8 ? 1 : 0;
        ASSERT_TRUE(w.Engine.FWrite_ExplorerEmail());
        const QString file = w.Target + QStringLiteral("VIMO_Data/@Explorer_Email.js");
        const QString text = scriptText(file, utf8);
        const QString heavy = QStringLiteral("//") + QString(69, u'=');
        const QString light = QStringLiteral("//") + QString(69, u'-');
        EXPECT_TRUE(text.startsWith(heavy + QStringLiteral("\n// Main functions\n") + heavy
                                    + QStringLiteral("\nfunction jsEmail_SendFeedback_Model(pModName, pModType, pModGroup, "
                                                     "pModLevel_1, pModLevel_2, pModLevel_3, pModLevel_4, pModLevel_5, "
                                                     "pModLevel_6, pModLevel_7, pModLevel_8, pModLevel_9)\n{\n")));
        EXPECT_TRUE(text.endsWith(QStringLiteral("}\n") + heavy + u'\n'));
        // the heads in their order, with the separators between them
        const QStringList heads = {
            "function jsEmail_Send(pMailTo, pMailCc, pSubject, pBody)", "function jsEmail_GetMailTo()",
            "function jsEmail_GetMailCc()", "function jsEmail_GetSubject()",
            "function jsEmail_GetBody(pModName, pModType, pModGroup, pModLevel_1, pModLevel_2, pModLevel_3, pModLevel_4, "
            "pModLevel_5, pModLevel_6, pModLevel_7, pModLevel_8, pModLevel_9)",
            "function FGetBodyGreetings()", "function  FGetBodyModel(pModName, pModType)",
            "function  FGetBodyTree(pModGroup, pModLevel_1, pModLevel_2, pModLevel_3, pModLevel_4, pModLevel_5, "
            "pModLevel_6, pModLevel_7, pModLevel_8, pModLevel_9)",
            "function FGetBodyRemarks()", "function FGetBodyClosing()", "function FGetTextGroup(pModGroup)",
            "function FGetTextModel(pModName, pModLevel)"};
        // Goes entry by entry with the heads. The heavy line at index 5 belongs to the heading of
        // the auxiliary functions, which begin with FGetBodyGreetings.
        const QStringList separatorsBefore = {heavy, light, light, light, light, heavy, light, light, light, light, light, light};
        const QStringList lines = text.split(u'\n');
        qsizetype last = 0;
        for (qsizetype i = 0; i < heads.size(); ++i) {
            // The whole line must match, including the double space after the keyword in two of
            // the heads. Each index has to be greater than the one before, which proves the order
            // and also stops the test when a head is absent, as indexOf then gives -1.
            const qsizetype at = lines.indexOf(heads[i]);
            ASSERT_GT(at, last) << heads[i].toStdString();
            EXPECT_EQ(lines[at - 1], separatorsBefore[i]) << heads[i].toStdString();
            last = at;
        }
        EXPECT_EQ(lines.mid(lines.indexOf(heads[5]) - 3, 3), (QStringList{heavy, "// Auxiliary functions", heavy}));
        // The pieces are UTF-8 bytes and are decoded before the search, so the same list serves
        // both encodings of the file. The literal ending in \xB5 is split because the "e" after it
        // would otherwise be read as another hex digit.
        for (const char* piece :
             {"  return \"procesos@acme.test;jefe@acme.test\";\n", "  return \"copia@acme.test\";\n",
              "  if (pMailTo.length<3)\n     return;\n\n  strEmail = \"mailto:\" + pMailTo;\n",
              "  if (pMailCc.length>3)\n    strEmail = strEmail + \"&cc=\" + pMailCc;\n\n",
              " + encodeURIComponent(pSubject);\n", " + encodeURIComponent(pBody);\n",
              "  window.location.href = strEmail;\n", "  //Prepare parameters for jsEmail_Send\n",
              "  //Send email using default email system\n", "  //Build strEmail with MailTo Syntax\n",
              "  // Open the default email client with the mailto link\n",
              "  strResult += \"  # Nome do modelo: \" + pModName + \".\\n\";\n",
              "  strResult += \"  # Tipo de modelo   : \" + pModType + \".\\n\";\n",
              "    return \"  + N\xC3\xADvel 1: \" + pModGroup + \".\\n\";\n",
              "    return \"  + N\xC3\xADvel \" + parseInt(pModLevel+1) + \": \" + pModName + \".\\n\";\n",
              "  strResult += \"  5. [Observa\xC3\xA7\xC3\xA3o do usu\xC3\xA1rio].\\n\";\n",
              "  strResult += \"[Nome do usu\xC3\xA1rio]\";\n\n  return strResult;\n}\n",
              "  return \"Observa\xC3\xA7\xC3\xB5" "es sobre website de processos\";\n"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(piece))) << piece << " " << utf8;
        // encodeURI leaves characters such as & as they are, so a subject holding one would start
        // a new field of the mail link. The bracket in the search text keeps encodeURIComponent
        // from matching.
        EXPECT_FALSE(text.contains(QStringLiteral("encodeURI(")));
    }

    // recipients that could end the script's text are written empty, so the script sends nothing
    const struct
    {
        const char* to;
        const char* cc;
        const char* writtenTo;
        const char* writtenCc;
    } recipients[] = {
        {"a@x.test\";alert(1);//", "c@x.test", "", "c@x.test"},
        {"a@x.test", "c@x.test\\", "a@x.test", ""},
        {"a@x.test\n", "c@x.test\r", "", ""},
        {"", "", "", ""},
    };
    // The loop above ends with encoding 0, while scriptText expects the UTF-8 mark unless told
    // otherwise.
    w.Engine.Encoding = 1;
    for (const auto& c : recipients) {
        w.Engine.FeedbackMailTo = QString::fromLatin1(c.to);
        w.Engine.FeedbackMailCc = QString::fromLatin1(c.cc);
        ASSERT_TRUE(w.Engine.FWrite_ExplorerEmail());
        const QString text = scriptText(w.Target + QStringLiteral("VIMO_Data/@Explorer_Email.js"));
        // The search text begins at the function's head and runs to its closing brace, so a value
        // returned by the other function cannot satisfy it.
        EXPECT_TRUE(text.contains(QStringLiteral("function jsEmail_GetMailTo()\n{\n  return \"") + QString::fromLatin1(c.writtenTo)
                                  + QStringLiteral("\";\n}\n")))
            << c.to;
        EXPECT_TRUE(text.contains(QStringLiteral("function jsEmail_GetMailCc()\n{\n  return \"") + QString::fromLatin1(c.writtenCc)
                                  + QStringLiteral("\";\n}\n")))
            << c.cc;
        EXPECT_FALSE(text.contains(QStringLiteral("alert")));
    }
}
