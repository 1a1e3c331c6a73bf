/*
 * Checks the links of the site's objects, copies the files behind relative links into the data
 * folder and collects a table row and a count for each verdict. cSetup_Target gives folders and
 * line break, cSetup_Start resets the counts and rows, and then cObject_CheckLinks is called once
 * per record. Each link goes through FLink_Check, which classifies it, tests or copies its file,
 * counts the verdict, adds the row to DetailRows and reports progress to StatusControl. The
 * classification order in FLink_Classify decides which rules a link meets.
 */
#include "web/kClassWebLink.h"

#include "methodology/kClassMethodology.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "util/kfgConvert.h"
#include "util/kfgDocuments.h"
#include "util/kfgFields.h"
#include "util/kfgFolders.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString webLinkTitle = QStringLiteral("VIMO Website");
const QString webLinkApproved = QStringLiteral("Aprobado");
const QString webLinkAlert = QStringLiteral("Revisar");
const QString webLinkNotApproved = QStringLiteral("No aprobado");

// A folder text with "/" separators and a trailing "/".
QString webLinkFolder(const QString& pFolder)
{
    // "C:\Web\Data" becomes "C:/Web/Data/". An empty text stays empty instead of becoming the root
    // "/", and FRelativeLink_CopyToTarget relies on that to refuse a folder that was not set.
    QString folder = pFolder;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// True when the path lies strictly inside the folder (both already cleaned or canonical).
bool webLinkInside(const QString& pPath, const QString& pFolder)
{
    // The closing "/" keeps "C:/Data2/a.pdf" from counting as inside "C:/Data". The size test
    // leaves out the folder itself.
    const QString folder = pFolder.endsWith(QLatin1Char('/')) ? pFolder : pFolder + QLatin1Char('/');
    return pPath.startsWith(folder) && pPath.size() > folder.size();
}

// The canonical form of the nearest existing folder on the way up from the path.
QString webLinkExistingAncestor(const QString& pPath)
{
    // Starts at the parent, so the path itself is not looked at. At a root the parent equals the
    // path, which ends the climb when nothing on the way exists.
    QString path = QFileInfo(pPath).absolutePath();
    while (!path.isEmpty() && !QFileInfo::exists(path)) {
        const QString parent = QFileInfo(path).absolutePath();
        if (parent == path)
            break;
        path = parent;
    }
    return QFileInfo(path).canonicalFilePath();
}

// Copies the file to a target that must not exist yet (a link planted there is not followed).
// Unlike QFile::copy it does not wait for the disk after each file: a publication copies
// hundreds of them, and the site is written to the disk as a whole anyway.
bool webLinkCopyFile(const QString& pSource, const QString& pTarget)
{
    QFile in(pSource);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QFile out(pTarget);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    bool ok = true;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 read = in.read(buffer.data(), buffer.size());
        if (read < 0) {
            ok = false;
            break;
        }
        if (read == 0)
            break;
        if (out.write(buffer.constData(), read) != read) {
            ok = false;
            break;
        }
    }
    // Data may still sit in the buffer after the last write, so the flush, and below it the error
    // state after closing, count towards the result.
    ok = ok && in.atEnd() && out.flush();
    out.close();
    ok = ok && out.error() == QFileDevice::NoError;
    // A partial target is removed; left in place, it would look like a finished copy.
    if (ok)
        out.setPermissions(in.permissions());
    else
        out.remove();
    return ok;
}

}  // namespace

kClassWebLink::kClassWebLink()
    : Methodology(nullptr)
    , CountApproved(0)
    , CountAlert(0)
    , CountNotApproved(0)
{
}

void kClassWebLink::FCaptions_Set()
{
    LineBreak = QStringLiteral("\n");
}

bool kClassWebLink::cSetup_Target(const kClassMethodology* pMethodology, StatusSink pStatusControl,
                                  const QString& pDataFolder, const QString& pProgramFolder,
                                  const QString& pStyleSheet, const QString& pReportFile)
{
    try {
        // Kept as a bare pointer, so the methodology has to outlive the link checks. Null is
        // accepted: cObject_CheckLinks then names the type "Objeto".
        Methodology = pMethodology;
        StatusControl = std::move(pStatusControl);
        DataFolder = webLinkFolder(pDataFolder);
        ProgramFolder = webLinkFolder(pProgramFolder);
        StyleSheet = pStyleSheet;
        ReportFile = pReportFile;
        FCaptions_Set();
        return true;
    } catch (...) {
        return false;
    }
}

bool kClassWebLink::cSetup_Start(const QString& pStylesFolder, const QString& pIconFile)
{
    try {
        StylesFolder = pStylesFolder;
        IconFile = pIconFile;
        CountApproved = 0;
        CountAlert = 0;
        CountNotApproved = 0;
        DetailRows.clear();
        // Forgetting the earlier targets makes a new publication copy its files again, even where
        // copies already stand in the data folder.
        CopiedTargets.clear();
        if (StatusControl)
            StatusControl(QStringLiteral("Los objetos no tienen links"), kfgRGB(128, 128, 128));
        return true;
    } catch (...) {
        return false;
    }
}

void kClassWebLink::cObject_CheckLinks(AdoQuery* pDataset)
{
    try {
        if (!pDataset)
            return;
        const QString name = pDataset->FieldByName(QStringLiteral("Name"))->AsString();
        const int type = pDataset->FieldByName(QStringLiteral("ObjectType"))->AsInteger();
        // Kept in the object because FDetail_Row builds the page address from it; it has to be set
        // before the first FLink_Check of the record.
        ObjectID = pDataset->FieldByName(QStringLiteral("ObjectID"))->AsString();
        const QString links[3] = {
            kfgVariantToString(pDataset->FieldByName(QStringLiteral("Link1"))->Value()),
            kfgVariantToString(pDataset->FieldByName(QStringLiteral("Link2"))->Value()),
            kfgVariantToString(pDataset->FieldByName(QStringLiteral("Link3"))->Value()),
        };
        if (links[0].isEmpty() && links[1].isEmpty() && links[2].isEmpty())
            return;
        const QString objectName = kfgNormalizeText(name);
        const QString typeName = kfgNormalizeText(
            Methodology ? Methodology->cObjDataDefaultName(type, false) : QStringLiteral("Objeto"));
        // Empty links among the three are skipped in FLink_Check and are not counted. Should one
        // link throw, the remaining links of this object are left out, while rows and counts
        // already added stay.
        for (const QString& link : links)
            FLink_Check(objectName, typeName, link);
    } catch (...) {
    }
}

void kClassWebLink::FLink_Check(const QString& pObjectName, const QString& pTypeName, const QString& pLink)
{
    if (pObjectName.isEmpty() || pTypeName.isEmpty() || pLink.isEmpty())
        return;
    QString anchor;
    const eLinkKind kind = FLink_Evaluate(pLink, anchor);
    // Starts as not approved, so the branches that refuse a link set their texts and nothing else.
    enum { approved, alert, notApproved } verdict = notApproved;
    QString kindText;
    QString explanation;
    switch (kind) {
    case lkExecutable:
        kindText = QStringLiteral("Archivo ejecutable");
        explanation = QStringLiteral("Los navegadores no admiten ejecutables como link");
        break;
    case lkEmail:
        verdict = approved;
        kindText = QStringLiteral("Dirección de Email");
        explanation = QStringLiteral("Link a dirección de correo electrónico siempre está aprobado");
        break;
    case lkWeb:
        verdict = approved;
        kindText = QStringLiteral("Dirección Web");
        explanation = QStringLiteral("Link a dirección de website siempre está aprobado");
        break;
    case lkRelative:
        // This check also does the work: the link is approved when its file stands in the data
        // folder as a result of this call or an earlier one of the same publication.
        if (FRelativeLink_CopyToTarget(pLink)) {
            verdict = approved;
            kindText = QStringLiteral("Link relativo válido");
            explanation = QStringLiteral("Link relativo al archivo en el directorio .\\Data\\Link");
        } else {
            kindText = QStringLiteral("Link relativo no válido");
            explanation = QStringLiteral("Link relativo al arquivo no encontrado");
        }
        break;
    case lkFile:
        switch (FFileLink_Check(pLink)) {
        case flValid:
            verdict = approved;
            kindText = QStringLiteral("Archivo válido");
            explanation = QStringLiteral("Archivo de link fue encontrado y validado");
            break;
        case flNotFound:
            kindText = QStringLiteral("Archivo no encontrado");
            explanation = QStringLiteral("Archivo especificado en el link no fue encontrado");
            break;
        // Reached for files that exist, since FFileLink_Check looks for the file first; a missing
        // file on C: is reported as not found.
        case flDriveC:
            kindText = QStringLiteral("Archivo local");
            explanation = QStringLiteral("Link al archivo en una unidad local (C:) no es recomendable");
            break;
        case flDriveDE:
            verdict = alert;
            kindText = QStringLiteral("¿Archivo local?");
            explanation = QStringLiteral("Link al archivo en una posible unidad local (D: o E:)");
            break;
        }
        break;
    case lkInvalid:
        kindText = QStringLiteral("Link no válido");
        explanation = QStringLiteral("El link especificado no es válido");
        break;
    }
    QString verdictText;
    if (verdict == approved) {
        ++CountApproved;
        verdictText = webLinkApproved;
    } else if (verdict == alert) {
        ++CountAlert;
        verdictText = webLinkAlert;
    } else {
        ++CountNotApproved;
        verdictText = webLinkNotApproved;
    }
    // An alert is shown in red like a refusal, although FStatus_Show counts it with the approved
    // links.
    DetailRows += FDetail_Row(verdictText, kindText, explanation, verdict != approved, anchor, pTypeName, pObjectName);
    FStatus_Show();
}

QString kClassWebLink::cLink_Scheme(const QString& pAddress)
{
    QString address = kfgTrimBlanks(pAddress);
    // Browsers ignore tabs and line breaks inside an address, so they are taken out before the
    // match and the scheme found is the one a browser would see.
    address.remove(u'\t');
    address.remove(u'\n');
    address.remove(u'\r');
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const QRegularExpressionMatch match = scheme.match(address);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

QString kClassWebLink::cLink_WebOrMail(const QString& pTarget)
{
    const QString scheme = cLink_Scheme(pTarget);
    return scheme.isEmpty() || scheme == u"http" || scheme == u"https" || scheme == u"mailto" ? pTarget : QString();
}

// The first rule that fits decides, so the order of the tests matters: executables come before web
// addresses, and the plain "@" test comes last. pHref stays empty for invalid links and
// executables, and pText keeps the trimmed link for display.
kClassWebLink::eLinkKind kClassWebLink::FLink_Classify(const QString& pLink, QString& pHref, QString& pText) const
{
    pHref.clear();
    QString link = pLink.trimmed();
    pText = link;
    if (link.size() <= 2)
        return lkInvalid;
    if (kfgHasFileExt(link, QStringLiteral("EXE")))
        return lkExecutable;
    const QString upper = link.toUpper();
    // positions counted from 1, 0 when absent
    const auto pos = [&upper](const QString& pWhat) { return upper.indexOf(pWhat) + 1; };
    if (const int p = pos(QStringLiteral("HTTP")); p > 0) {
        const int colon = pos(QStringLiteral(":"));
        if (colon >= p + 4 && pos(QStringLiteral("//")) > colon && !cLink_WebOrMail(link).isEmpty()) {
            pHref = link;
            return lkWeb;
        }
        return lkInvalid;
    }
    if (upper.startsWith(QStringLiteral("WWW"))) {
        // The text begins with WWW, so a dot cannot stand before position 4; the test fails just
        // when there is none.
        if (pos(QStringLiteral(".")) >= 4) {
            link = kfgWwwToHttps(link);
            pText = link;
            pHref = link;
            return lkWeb;
        }
        return lkInvalid;
    }
    if (const int m = pos(QStringLiteral("MAILTO")); m > 0) {
        const int colon = pos(QStringLiteral(":"));
        // "mailto:ana@host" has the colon at 7, which is at least 1 + 6, and the "@" at 11 behind
        // it, so it is an e-mail link.
        if (colon >= m + 6 && pos(QStringLiteral("@")) > colon && !cLink_WebOrMail(link).isEmpty()) {
            pHref = link;
            return lkEmail;
        }
        return lkInvalid;
    }
    // Takes "..\" as well as ".\"; FRelativeLink_Resolve later accepts the second form alone, so
    // the first ends as a relative link that is not approved.
    if (link.startsWith(QLatin1Char('.'))) {
        pHref = link;
        return lkRelative;
    }
    const int at = pos(QStringLiteral("@"));
    // No "@" gives 0 and a leading one gives 1; both mean a file. File names may hold an "@" too,
    // so a text such as "ana@host" becomes an e-mail address when no file of that name exists.
    if (at <= 1 || QFileInfo::exists(link)) {
        pHref = QStringLiteral("FILE://") + link;
        return lkFile;
    }
    pHref = QStringLiteral("mailto:") + link;
    return lkEmail;
}

kClassWebLink::eLinkKind kClassWebLink::FLink_Evaluate(const QString& pLink, QString& pAnchor) const
{
    QString href;
    QString text;
    const eLinkKind kind = FLink_Classify(pLink, href, text);
    // FDetail_Row puts the anchor into its cell unchanged, so it is escaped here. An invalid link
    // leaves the cell empty, and an executable shows as plain text that cannot be clicked.
    if (kind == lkInvalid)
        pAnchor.clear();
    else if (kind == lkExecutable)
        pAnchor = kClassFormatHTML::cEscape(text);
    else
        pAnchor = QStringLiteral("<a href='") + kClassFormatHTML::cEscape(href)
                  + QStringLiteral("' title='' target='_blank'>") + kClassFormatHTML::cEscape(text)
                  + QStringLiteral("</a>");
    return kind;
}

QString kClassWebLink::FLink_Href(const QString& pLink) const
{
    QString href;
    QString text;
    // Gives the same address as the anchor of the detail row, without copying a file or counting a
    // verdict.
    FLink_Classify(pLink, href, text);
    return href;
}

kClassWebLink::eFileLinkCheck kClassWebLink::FFileLink_Check(const QString& pLink) const
{
    const QString link = pLink.trimmed();
    if (!QFileInfo::exists(link))
        return flNotFound;
    if (link.startsWith(QStringLiteral("C:")))
        return flDriveC;
    if (link.startsWith(QStringLiteral("D:")) || link.startsWith(QStringLiteral("E:")))
        return flDriveDE;
    return flValid;
}

bool kClassWebLink::FRelativeLink_Resolve(const QString& pBase, const QString& pLink, QString& pPath) const
{
    const QString link = pLink.trimmed();
    // The form ".\" is required; "./a.pdf" and "..\a.pdf" are refused.
    if (!link.startsWith(QStringLiteral(".\\")))
        return false;
    QString rest = link.mid(2);
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // ".\" before an absolute path or a drive names no file under the base
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (rest.startsWith(QLatin1Char('/')) || drive.match(rest).hasMatch())
        return false;
    // cleanPath resolves the steps before the comparison: under "C:/Data/", ".\Link\a.pdf" gives
    // "C:/Data/Link/a.pdf" and passes, while ".\..\a.pdf" gives "C:/a.pdf" and is refused. pPath
    // is set in both cases, so it counts only together with a true result.
    pPath = QDir::cleanPath(pBase + rest);
    return webLinkInside(pPath, QDir::cleanPath(pBase));
}

bool kClassWebLink::FRelativeLink_CopyToTarget(const QString& pLink)
{
    try {
        if (pLink.trimmed().size() <= 1)
            return false;
        QString source;
        QString target;
        // The link is outside input: "..\" steps or a symbolic link must not lead the copy out of
        // the program folder (read) or the data folder (written).
        if (ProgramFolder.isEmpty() || DataFolder.isEmpty() || !FRelativeLink_Resolve(ProgramFolder, pLink, source)
            || !FRelativeLink_Resolve(DataFolder, pLink, target))
            return false;
        // Several objects may link the same file; it is copied once per publication. The existence
        // test brings the copy back if the target has vanished since.
        if (CopiedTargets.contains(target) && QFileInfo::exists(target))
            return true;
        if (!QFileInfo(source).isFile()) {
            kfgLogWarning(QStringLiteral("Source file not found on FRelativeLink_CopyToTarget\r\nFilename: ") + source);
            return false;
        }
        // Canonical paths have symbolic links resolved, which the comparison of plain texts in
        // FRelativeLink_Resolve cannot do. They are empty for something that does not exist, hence
        // the test on both folders.
        const QString programCanonical = QFileInfo(ProgramFolder).canonicalFilePath();
        const QString dataCanonical = QFileInfo(DataFolder).canonicalFilePath();
        if (programCanonical.isEmpty() || dataCanonical.isEmpty()
            || !webLinkInside(QFileInfo(source).canonicalFilePath(), programCanonical))
            return false;
        // The target's folder may not exist yet, so the nearest existing one is checked before
        // kfgForceFolder creates anything; otherwise folders could arise outside the data folder
        // through a link.
        const QString ancestor = webLinkExistingAncestor(target);
        if (ancestor != dataCanonical && !webLinkInside(ancestor, dataCanonical))
            return false;
        kfgForceFolder(QFileInfo(target).absolutePath());
        // Repeated after the creation, now for the target's own folder, which has a canonical path
        // at this point.
        if (QFileInfo(QFileInfo(target).absolutePath()).canonicalFilePath() != dataCanonical
            && !webLinkInside(QFileInfo(QFileInfo(target).absolutePath()).canonicalFilePath(), dataCanonical))
            return false;
        // The copy's own result decides: a target left by an earlier publication proves nothing.
        if (QFileInfo(target).isSymLink() || QFileInfo::exists(target))
            QFile::remove(target);
        // webLinkCopyFile refuses an existing target, so a file that could not be removed makes
        // the link fail instead of passing for a fresh copy.
        if (!webLinkCopyFile(source, target))
            return false;
        CopiedTargets.insert(target);
        return true;
    } catch (...) {
        return false;
    }
}

QString kClassWebLink::FDetail_Row(const QString& pVerdict, const QString& pKind, const QString& pExplanation,
                                   bool pRed, const QString& pAnchor, const QString& pTypeName,
                                   const QString& pObjectName) const
{
    try {
        // The object cell leads to a page named after the ObjectID without its braces. The address
        // is relative, so the report has to lie in the same folder as the object pages.
        const QString page = kfgGuidNoBraces(ObjectID) + QStringLiteral(".HTML");
        const QString objectCell = QStringLiteral(" <td class='tdLink'> <a href='") + kClassFormatHTML::cEscape(page)
                                   + QStringLiteral("' title='") + QStringLiteral("'>")
                                   + kClassFormatHTML::cEscape(pObjectName) + QStringLiteral("</a></td> ");
        const QString verdict = pRed ? QStringLiteral(" <font color='red'>") + pVerdict + QStringLiteral("</font>") : pVerdict;
        const QString classAttribute = pRed ? QString() : QStringLiteral(" class='tdLink'");
        // Verdict, kind and explanation are fixed texts from FLink_Check and the anchor is
        // finished markup, so these go in unescaped. A caller passing other texts would have to
        // escape them first.
        return QStringLiteral("    <tr> <td>") + verdict + QStringLiteral("</td> <td>") + pKind
               + QStringLiteral("</td> <td>") + pExplanation + QStringLiteral("</td>") + objectCell
               + QStringLiteral("<td>") + kClassFormatHTML::cEscape(pTypeName) + QStringLiteral("</td> <td")
               + classAttribute + QStringLiteral(">") + pAnchor + QStringLiteral("</td> </tr>") + LineBreak;
    } catch (...) {
        return QString();
    }
}

void kClassWebLink::FStatus_Show()
{
    if (!StatusControl)
        return;
    try {
        const int total = CountApproved + CountAlert + CountNotApproved;
        if (total == 0) {
            StatusControl(QString(), -1);
            return;
        }
        // With 5 approved, 2 alerts and 1 refused the text reads "7 / 8" in red; a single refused
        // link is enough to lose the green.
        StatusControl(QStringLiteral("Links aprobados: %1 / %2").arg(CountApproved + CountAlert).arg(total),
                      CountNotApproved < 1 ? kfgRGB(0, 128, 0) : kfgRGB(255, 0, 0));
    } catch (...) {
        StatusControl(QString(), -1);
    }
}
