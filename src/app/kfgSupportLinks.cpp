/*
 * Builds the support commands' addresses and mail links from the "Support" settings and fixed
 * Spanish texts. The site functions share supportSite and pass an unset site on as an empty
 * result, so a caller can test for empty before opening anything.
 */
#include "app/kfgSupportLinks.h"

#include "util/kfgSettings.h"
#include "util/kfgShell.h"


namespace {

// Works on its own copy of the text. It looks for CR LF as a pair, the form kfgSupportMailBody
// ends its lines with.
QString supportLinkEncode(QString pText)
{
    pText.replace(QStringLiteral(" "), QStringLiteral("%20"));
    pText.replace(QStringLiteral("\r\n"), QStringLiteral("%0D"));
    return pText;
}

}  // namespace

QString kfgSupportMailbox()
{
    QString mailbox;
    // The built-in mailbox is used when the read reports no value.
    if (kfgIniReadIfSet(QStringLiteral("Support"), QStringLiteral("Mail"), mailbox))
        return mailbox.trimmed();
    return QStringLiteral("soporte@vimo-bpm.com");
}

namespace {

// A site address of the [Support] section without its trailing slashes; empty when unset.
QString supportSite(const QString& pKey)
{
    QString host;
    // The result can be ignored because host stays empty when nothing is read.
    kfgIniReadIfSet(QStringLiteral("Support"), pKey, host);
    host = host.trimmed();
    // The callers append a path that begins with a slash, so a setting ending in "//" must lose
    // both.
    while (host.endsWith(u'/'))
        host.chop(1);
    return host;
}

}  // namespace

QString kfgTrainingSite()
{
    const QString host = supportSite(QStringLiteral("TrainingSite"));
    return host.isEmpty() ? QString() : host + QStringLiteral("/VIMO//Training//");
}

QString kfgTrainingAddress()
{
    const QString site = kfgTrainingSite();
    return site.isEmpty() ? QString() : site + QStringLiteral("VIMO-Training-Users-PTB.pdf");
}

QString kfgReleaseNotesAddress()
{
    const QString host = supportSite(QStringLiteral("ReleaseNotesSite"));
    return host.isEmpty() ? QString()
                          : host + QStringLiteral("/VIMO/Update/v490") + u'/' + QStringLiteral("VIMO-Release-Notes-ESP.pdf");
}

bool kfgSupportSiteValid(const QString& pAddress)
{
    return kfgIsSiteAddress(pAddress);
}

QString kfgSupportMailBody(bool pFeedback)
{
    const QString crlf = QStringLiteral("\r\n");
    // Item 2 is the one part of the body that differs between the two mails.
    const QString item2 = pFeedback ? QStringLiteral("Por favor detalle sus observaciones con respecto a VIMO")
                                    : QStringLiteral("Por favor especifique sus preguntas al equipo de soporte");
    return QStringLiteral("1. ") + QStringLiteral("Por favor complete su información de contacto") + QStringLiteral(":") + crlf
           + QStringLiteral("   a) ") + QStringLiteral("Nombre") + QStringLiteral(":") + crlf
           + QStringLiteral("   b) ") + QStringLiteral("Empresa") + QStringLiteral(":") + crlf
           + QStringLiteral("   c) ") + QStringLiteral("Teléfono") + QStringLiteral(":") + crlf
           + crlf
           + QStringLiteral("2. ") + item2 + QStringLiteral(":") + crlf
           + QStringLiteral("   a) ...") + crlf
           + QStringLiteral("   b) ...") + crlf
           + QStringLiteral("   c) ...") + crlf;
}

QString kfgSupportMailLink(const QString& pMailbox, bool pFeedback)
{
    const QString subject = pFeedback ? QStringLiteral("Feedback VIMO") : QStringLiteral("Soporte VIMO");
    // Subject and body are encoded separately, which leaves the "?" and "&" that divide the link
    // untouched. "Soporte VIMO" becomes "Soporte%20VIMO"; the mailbox goes in as it is passed.
    return QStringLiteral("mailto:") + pMailbox + QStringLiteral("?Subject=") + supportLinkEncode(subject)
           + QStringLiteral("&Body=") + supportLinkEncode(kfgSupportMailBody(pFeedback));
}
