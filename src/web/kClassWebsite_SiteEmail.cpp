// The site's feedback mail script "@Explorer_Email.js": a page that loads it calls
// jsEmail_SendFeedback_Model with a model's name, type, group and explorer path, and the
// reader's mail program opens a prepared message to the publication's feedback recipients.
#include "web/kClassWebsite.h"

#include "util/kfgMessages.h"
#include "util/kfgTextHelpers.h"

namespace {

// Builds a JavaScript file piece by piece in one string and hands it to FSiteScript_Write. In the
// finished script jsEmail_SendFeedback_Model fetches the recipients and the subject from small
// getters, lets jsEmail_GetBody join the parts of the message and passes all of it to
// jsEmail_Send, which opens a mailto address. The recipients come from fields that
// FSiteSettings_Read fills, so the settings must be read before the script is written. The level
// parameters are listed once here because the generated functions and the calls between them must
// name them in the same order.
const QString siteEmailLevels = QStringLiteral(
    "pModLevel_1, pModLevel_2, pModLevel_3, pModLevel_4, pModLevel_5, pModLevel_6, pModLevel_7, pModLevel_8, "
    "pModLevel_9");

// The recipients go between double quotes unescaped: a list that could end the text or the
// line is written empty, and an empty list sends nothing.
QString siteEmailRecipients(const QString& pList, const char* pSetting)
{
    // One unfit character drops the whole list, not just the address it stands in. With an empty
    // FeedbackMailTo the script's jsEmail_Send returns without opening a message, while an empty
    // FeedbackMailCc merely leaves out the copy.
    for (const QChar character : pList) {
        const char16_t code = character.unicode();
        if (code == u'"' || code == u'\\' || code == u'\r' || code == u'\n' || code == 0x2028 || code == 0x2029) {
            kfgLogWarning(QStringLiteral("The feedback mail setting ") + QString::fromLatin1(pSetting)
                          + QStringLiteral(" holds a quote, a backslash or a line break and is left out of the site"));
            return QString();
        }
    }
    return pList;
}

}  // namespace

// Both texts end up inside one pair of quotes, and the semicolon and line end close the statement,
// so the result can only stand last in a script line. Nothing is escaped at this level, which lets
// callers pass the script's own \n as pMore.
QString kClassWebsite::FJsQuoted(const QString& pText, const QString& pMore) const
{
    return kfgDoubleQuoted(pText + pMore) + QStringLiteral(";") + LineEnd;
}

bool kClassWebsite::FWrite_ExplorerEmail()
{
    try {
        const QString end = LineEnd;
        // These are two characters, a backslash and an n: the script holds the escape, and the
        // break appears when the browser runs it. A real line break here would cut the quoted
        // script text in two.
        const QString newLine = QStringLiteral("\\n");
        const QString heavy = QStringLiteral("//") + QString(69, u'=') + end;
        const QString light = QStringLiteral("//") + QString(69, u'-') + end;
        // The four pieces from here to giveBack frame the script's text functions: locals declares
        // strResult, first sets it, next adds to it, and giveBack returns it and closes the brace.
        // A function that starts with locals has to end with giveBack.
        const QString first = QStringLiteral("  strResult  = ");
        const QString next = QStringLiteral("  strResult += ");
        const QString locals = QStringLiteral("  var strResult = \"\";") + end + end;
        const QString giveBack = end + QStringLiteral("  return strResult;") + end + QStringLiteral("}") + end;
        const QString allArguments = QStringLiteral("pModName, pModType, pModGroup, ") + siteEmailLevels;

        QString text;
        text += heavy + QStringLiteral("// Main functions") + end + heavy;

        text += QStringLiteral("function jsEmail_SendFeedback_Model(") + allArguments + QStringLiteral(")") + end;
        text += QStringLiteral("{") + end;
        text += QStringLiteral("  var pMailTo      = \"\";") + end;
        text += QStringLiteral("  var pMailCc      = \"\";") + end;
        text += QStringLiteral("  var pMailSubject = \"\";") + end;
        text += QStringLiteral("  var pMailBody    = \"\";") + end + end;
        text += QStringLiteral("  //Prepare parameters for jsEmail_Send") + end;
        text += QStringLiteral("  pMailTo      = jsEmail_GetMailTo();") + end;
        text += QStringLiteral("  pMailCc      = jsEmail_GetMailCc();") + end;
        text += QStringLiteral("  pMailSubject = jsEmail_GetSubject();") + end;
        text += QStringLiteral("  pMailBody    = jsEmail_GetBody(") + allArguments + QStringLiteral(");") + end + end;
        text += QStringLiteral("  //Send email using default email system") + end;
        text += QStringLiteral("  jsEmail_Send(pMailTo, pMailCc, pMailSubject, pMailBody);") + end;
        text += QStringLiteral("}") + end + heavy;

        // Subject and body are escaped as components: an "&" or "#" in a name must not end them.
        text += QStringLiteral("function jsEmail_Send(pMailTo, pMailCc, pSubject, pBody)") + end;
        text += QStringLiteral("{") + end;
        text += QStringLiteral("  var strEmail = \"\";") + end + end;
        text += QStringLiteral("  //Build strEmail with MailTo Syntax") + end;
        // A recipient text of fewer than three characters counts as none, which also covers the
        // empty text of a rejected setting.
        text += QStringLiteral("  if (pMailTo.length<3)") + end;
        text += QStringLiteral("     return;") + end + end;
        text += QStringLiteral("  strEmail = \"mailto:\" + pMailTo;") + end;
        text += QStringLiteral("  if (pSubject != \"\")") + end;
        // The question mark that opens the address parameters is written with the subject only,
        // and copy and body follow with an ampersand. This holds because jsEmail_GetSubject
        // returns a fixed text that is not empty, and it must stay so.
        text += QStringLiteral("    strEmail = strEmail + \"?subject=\" + encodeURIComponent(pSubject);") + end + end;
        text += QStringLiteral("  if (pMailCc.length>3)") + end;
        text += QStringLiteral("    strEmail = strEmail + \"&cc=\" + pMailCc;") + end + end;
        text += QStringLiteral("  if (pBody != \"\")") + end;
        text += QStringLiteral("    strEmail = strEmail + \"&body=\" + encodeURIComponent(pBody);") + end + end;
        text += QStringLiteral("  // Open the default email client with the mailto link") + end;
        text += QStringLiteral("  window.location.href = strEmail;") + end;
        text += QStringLiteral("}") + end + light;

        // Makes a script function without parameters that returns one fixed text. FJsQuoted
        // already ends its line, so the closing brace starts the next one.
        const auto getter = [&](const char* pName, const QString& pValue) {
            return QStringLiteral("function ") + QString::fromLatin1(pName) + QStringLiteral("()") + end
                   + QStringLiteral("{") + end + QStringLiteral("  return ") + FJsQuoted(pValue) + QStringLiteral("}")
                   + end;
        };
        text += getter("jsEmail_GetMailTo", siteEmailRecipients(FeedbackMailTo, "FeedbackMailTo")) + light;
        text += getter("jsEmail_GetMailCc", siteEmailRecipients(FeedbackMailCc, "FeedbackMailCc")) + light;
        text += getter("jsEmail_GetSubject", QStringLiteral("Observações sobre website de processos")) + light;

        text += QStringLiteral("function jsEmail_GetBody(") + allArguments + QStringLiteral(")") + end;
        text += QStringLiteral("{") + end;
        text += QStringLiteral("  var strBody = \"\";") + end + end;
        // The order of these calls is the order of the paragraphs in the message. Only the model
        // and tree parts depend on the arguments, the others are fixed text.
        text += QStringLiteral("  strBody  = FGetBodyGreetings();") + end;
        text += QStringLiteral("  strBody += FGetBodyModel(pModName, pModType);") + end;
        text += QStringLiteral("  strBody += FGetBodyTree(pModGroup, ") + siteEmailLevels + QStringLiteral(");") + end;
        text += QStringLiteral("  strBody += FGetBodyRemarks();") + end;
        text += QStringLiteral("  strBody += FGetBodyClosing();") + end;
        text += QStringLiteral("  return strBody;") + end;
        text += QStringLiteral("}") + end + heavy + QStringLiteral("// Auxiliary functions") + end + heavy;

        text += QStringLiteral("function FGetBodyGreetings()") + end + QStringLiteral("{") + end + locals;
        text += first + FJsQuoted(QStringLiteral("Prezada Equipe de Processos:"), newLine);
        text += next + FJsQuoted(newLine);
        text += giveBack + light;

        text += QStringLiteral("function  FGetBodyModel(pModName, pModType)") + end + QStringLiteral("{") + end + locals;
        text += first + FJsQuoted(QStringLiteral("Gostaria de comunicar minhas observações sobre o seguinte modelo:"),
                                  newLine);
        // The caption is quoted with kfgDoubleQuoted because the expression goes on with the
        // parameter, and FJsQuoted comes last since it adds the semicolon. A model named Vendas
        // gives the caption, Vendas, a full stop and a line break.
        text += next + kfgDoubleQuoted(QStringLiteral("  # Nome do modelo: ")) + QStringLiteral(" + pModName + ")
                + FJsQuoted(QStringLiteral("."), newLine);
        text += next + kfgDoubleQuoted(QStringLiteral("  # Tipo de modelo   : ")) + QStringLiteral(" + pModType + ")
                + FJsQuoted(QStringLiteral("."), newLine);
        text += next + FJsQuoted(newLine);
        text += giveBack + light;

        text += QStringLiteral("function  FGetBodyTree(pModGroup, ") + siteEmailLevels + QStringLiteral(")") + end;
        text += QStringLiteral("{") + end;
        // The expression has to begin on the same line as return, because JavaScript ends a bare
        // return at the line break and would give back undefined. The lines below start with a
        // plus sign and so continue the expression until FJsQuoted closes it.
        text += QStringLiteral("  return ")
                + kfgDoubleQuoted(QStringLiteral("Para acessar o modelo utilizei o seguinte caminho no Process Explorer:")
                                  + newLine)
                + end;
        text += QStringLiteral("    + FGetTextGroup(pModGroup)") + end;
        // One arg call fills both places of %1, so level 3 becomes FGetTextModel(pModLevel_3, 3).
        // The second argument reaches the script as a number, which FGetTextModel needs for its
        // sum.
        for (int level = 1; level <= 9; ++level)
            text += QStringLiteral("    + FGetTextModel(pModLevel_%1, %1)").arg(level) + end;
        text += QStringLiteral("    + ") + FJsQuoted(newLine);
        text += QStringLiteral("}") + end + light;

        text += QStringLiteral("function FGetBodyRemarks()") + end + QStringLiteral("{") + end + locals;
        text += first + FJsQuoted(QStringLiteral("Minhas observações sobre o modelo são as seguintes:"), newLine);
        // The numbered lines only append, so they have to follow the assignment made with first.
        text += FScript_NumberedLines(QStringLiteral("Observação do usuário"), 5);
        text += next + FJsQuoted(newLine);
        text += giveBack + light;

        text += QStringLiteral("function FGetBodyClosing()") + end + QStringLiteral("{") + end + locals;
        text += first + FJsQuoted(QStringLiteral("Agradeço antecipadamente a atenção dispensada a esta comunicação"),
                                  newLine);
        text += next + FJsQuoted(QStringLiteral("e aguardo comentários e feedback referentes às minhas observações."),
                                 newLine);
        text += next + FJsQuoted(newLine);
        text += next + FJsQuoted(QStringLiteral("Atenciosamente,"), newLine);
        text += next + FJsQuoted(newLine);
        text += next + FJsQuoted(QStringLiteral("[Nome do usuário]"));
        text += giveBack + light;

        text += QStringLiteral("function FGetTextGroup(pModGroup)") + end + QStringLiteral("{") + end;
        // A missing group adds no line at all, so the tree in the message shows no empty entry.
        // FGetTextModel treats an unused level in the same way.
        text += QStringLiteral("  if (pModGroup == \"\")") + end;
        text += QStringLiteral("    return \"\";") + end;
        text += QStringLiteral("  else") + end;
        text += QStringLiteral("    return ") + kfgDoubleQuoted(QStringLiteral("  + Nível 1: "))
                + QStringLiteral(" + pModGroup + ") + FJsQuoted(QStringLiteral("."), newLine);
        text += QStringLiteral("}") + end + light;

        text += QStringLiteral("function FGetTextModel(pModName, pModLevel)") + end + QStringLiteral("{") + end;
        text += QStringLiteral("  if (pModName == \"\")") + end;
        text += QStringLiteral("    return \"\";") + end;
        text += QStringLiteral("  else") + end;
        // The group is level 1, so the model levels are shown one higher: pModLevel_1 appears as
        // level 2 and pModLevel_9 as level 10. The sum is right because the level is a number, as
        // a text "1" plus 1 would read 11.
        text += QStringLiteral("    return ") + kfgDoubleQuoted(QStringLiteral("  + Nível "))
                + QStringLiteral(" + parseInt(pModLevel+1) + ") + kfgDoubleQuoted(QStringLiteral(": "))
                + QStringLiteral(" + pModName + ") + FJsQuoted(QStringLiteral("."), newLine);
        text += QStringLiteral("}") + end + heavy;

        // An exception raised while the text is put together ends in false, the same answer a
        // caller gets from a failed write.
        return FSiteScript_Write(TargetDataDir + QStringLiteral("@Explorer_Email.js"), text);
    } catch (...) {
        return false;
    }
}
