// The links stored on an object (three addresses with titles and parameters) and opening the
// object's sub-level and allocated models. A link comes from the shared repository, where any
// user can write it, so it opens only after a check of its target and the user's consent.

#include "editor/TfrmModel.h"

#include "diagram/comTObj.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgConvert.h"
#include "util/kfgDocuments.h"
#include "util/kfgFolders.h"
#include "util/kfgMessages.h"
#include "util/kfgShell.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QUrl>

namespace {

// FLinkMenuBuild and FLinkRead copy an object's link columns from dbObject into LinkAddress,
// LinkParameter and LinkPresent. actObjOpenLinkExecute works from those arrays alone and does not
// query again, so one of the two must have run for the object concerned beforehand. The stored
// address then passes through FLinkTargetCheck, which gives either a target or a reason in
// Spanish, then through the user's confirmation, and only then reaches kfgOpenDocument. The two
// model actions use no link: they take a model ID from CurrentObject and hand it to OnOpenModel.
const QString kLinkHeading = QStringLiteral(" GERENCIAMENTO DEL OBJETO \r\n \r\n ");

// Qt stacks override cursors, so each set needs its restore; tying the pair to a scope keeps them
// matched on a return or an exception too.
struct linksHourglass
{
    linksHourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~linksHourglass() { QGuiApplication::restoreOverrideCursor(); }
};

// A local path that may be opened: it exists and is a folder or a document that is not a program.
bool linksLocalTarget(const QString& pPath, QString& pTarget, QString& pReason)
{
    const QFileInfo file(pPath);
    if (!file.exists()) {
        pReason = QStringLiteral(" El archivo especificado no fue encontrado ");
        return false;
    }
    // Folders are exempt from the program test. The path tested is the same absolute path that is
    // handed back for opening.
    if (!file.isDir() && kfgIsProgramFile(file.absoluteFilePath())) {
        pReason = QStringLiteral(" El sistema operativo negó el acceso al archivo ");
        return false;
    }
    pTarget = file.absoluteFilePath();
    return true;
}

}  // namespace

bool TfrmModel::FLinkTargetCheck(const QString& pAddress, QString& pTarget, QString& pReason)
{
    pTarget.clear();
    pReason.clear();
    const QString address = pAddress.trimmed();
    if (address.isEmpty()) {
        pReason = QStringLiteral(" El archivo especificado no fue encontrado ");
        return false;
    }
    if (address.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) {
        const QUrl url(QStringLiteral("http://") + address);
        if (!url.isValid() || url.host().isEmpty()) {
            pReason = QStringLiteral(" El camino especificado no fue encontrado ");
            return false;
        }
        pTarget = address;
        return true;
    }
    // At least two characters must stand before the colon, so the drive letter in C:\Docs\a.pdf is
    // not read as a scheme and the text goes on to the path branch.
    static const QRegularExpression schemePattern(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const QRegularExpressionMatch scheme = schemePattern.match(address);
    if (scheme.hasMatch()) {
        const QString name = scheme.captured(1).toLower();
        const QUrl url(address);
        if (name == QLatin1String("http") || name == QLatin1String("https")) {
            if (!url.isValid() || url.host().isEmpty()) {
                pReason = QStringLiteral(" El camino especificado no fue encontrado ");
                return false;
            }
            pTarget = address;
            return true;
        }
        // A mailto without a recipient has an empty path and falls through to the refusal below,
        // as does every scheme not named here.
        if (name == QLatin1String("mailto") && url.isValid() && !url.path().isEmpty()) {
            pTarget = address;
            return true;
        }
        if (name == QLatin1String("file") && url.isLocalFile())
            return linksLocalTarget(url.toLocalFile(), pTarget, pReason);
        pReason = QStringLiteral(" El sistema operativo negó el acceso al archivo ");
        return false;
    }
    QString path = QDir::fromNativeSeparators(address);
    if (QDir::isRelativePath(path)) {
        // Relative to the program folder, and never outside it.
        const QString root = QDir::cleanPath(kfgProgramFolder());
        // cleanPath resolves the ".." steps before the comparison: with root C:/App,
        // docs/../../x.txt becomes C:/x.txt and is refused.
        path = QDir::cleanPath(root + QLatin1Char('/') + path);
        // The slash after the root matters: without it ../App2/x, which becomes C:/App2/x, would
        // count as inside C:/App.
        if (path != root && !path.startsWith(root + QLatin1Char('/'))) {
            pReason = QStringLiteral(" El camino especificado no fue encontrado ");
            return false;
        }
    }
    return linksLocalTarget(path, pTarget, pReason);
}

// Reads all three links in one query and shows a menu entry only for a link with an address. With
// no object or a query that does not open, the menu stays as it was.
void TfrmModel::FLinkMenuBuild(comTObj* pObject)
{
    if (!pObject)
        return;
    kfgGuarded("TfrmModel::FLinkMenuBuild", [&] {
        AdoQuery* query = cQuery();
        if (!query
            || !kfgQueryOpen(query,
                             QStringLiteral(" SELECT Link1, Link1Title, Link1Parameter, ")
                                 + QStringLiteral(" Link2, Link2Title, Link2Parameter, ")
                                 + QStringLiteral(" Link3, Link3Title, Link3Parameter ")
                                 + QStringLiteral(" FROM dbObject ") + QStringLiteral(" WHERE ObjectID=:ObjectID"),
                             {{QStringLiteral("ObjectID"), pObject->cObjectID}}))
            return;
        if (query->RecordCount() <= 0) {
            for (QAction* action : actObjOpenLink)
                if (action)
                    action->setVisible(false);
            return;
        }
        query->First();
        for (int link = 0; link < 3; ++link) {
            const QString prefix = QStringLiteral("Link%1").arg(link + 1);
            LinkAddress[link] = query->FieldByName(prefix)->AsString();
            LinkPresent[link] = !LinkAddress[link].isEmpty();
        }
        for (int link = 0; link < 3; ++link) {
            const QString prefix = QStringLiteral("Link%1").arg(link + 1);
            QAction* action = actObjOpenLink[link];
            if (LinkPresent[link]) {
                LinkTitle[link] = query->FieldByName(prefix + QStringLiteral("Title"))->AsString();
                LinkParameter[link] = query->FieldByName(prefix + QStringLiteral("Parameter"))->AsString();
                // The caption is rebuilt from the tooltip, not from the current text, so repeated
                // calls do not pile up one parenthesis after another. A link without a title shows
                // its address instead.
                if (action)
                    action->setText(action->toolTip() + QStringLiteral(" (")
                                    + (LinkTitle[link].isEmpty() ? LinkAddress[link] : LinkTitle[link])
                                    + QStringLiteral(")"));
            }
            if (action)
                action->setVisible(LinkPresent[link]);
        }
    });
}

// Refreshes one link, numbered 1 to 3, in slot pLink - 1; its title is not read. True means the
// row exists and its address is not empty.
bool TfrmModel::FLinkRead(comTObj* pObject, int pLink)
{
    if (!pObject || pLink < 1 || pLink > 3)
        return false;
    return kfgGuarded("TfrmModel::FLinkRead", false, [&] {
        AdoQuery* query = cQuery();
        // A column name can't be a bound parameter, so it is joined into the SQL text; the range
        // check above limits it to three names. For 2 the query selects Link2 and Link2Parameter.
        const QString prefix = QStringLiteral("Link%1").arg(pLink);
        if (!query
            || !kfgQueryOpen(query,
                             QStringLiteral("SELECT ") + prefix + QStringLiteral(", ") + prefix
                                 + QStringLiteral("Parameter") + QStringLiteral(" FROM dbObject")
                                 + QStringLiteral(" WHERE ObjectID=:ObjectID"),
                             {{QStringLiteral("ObjectID"), pObject->cObjectID}})
            || query->RecordCount() <= 0)
            return false;
        query->First();
        // Fields are taken by position, so these two lines depend on the order of the SELECT list.
        LinkAddress[pLink - 1] = query->Fields(0)->AsString();
        LinkParameter[pLink - 1] = query->Fields(1)->AsString();
        LinkPresent[pLink - 1] = !LinkAddress[pLink - 1].isEmpty();
        return LinkPresent[pLink - 1];
    });
}

void TfrmModel::actObjOpenLinkExecute(int pLink)
{
    if (pLink < 1 || pLink > 3)
        return;
    try {
        kfgSetExeFolderCurrent();
        if (!LinkPresent[pLink - 1]) {
            kfgMessageError(kLinkHeading + QStringLiteral("Sistema no puede abrir link en blanco "));
            return;
        }
        QString target;
        QString reason;
        // The check runs at each opening, so a file that has disappeared since the menu was built
        // is reported here.
        if (!FLinkTargetCheck(LinkAddress[pLink - 1], target, reason)) {
            kfgMessageError(kLinkHeading + QStringLiteral("Sistema no puede abrir el link \r\n \r\n ")
                            + LinkAddress[pLink - 1] + QStringLiteral("\r\n\r\n (") + reason + QStringLiteral(")"));
            return;
        }
        // The user sees the whole target before anything is started.
        if (!kfgConfirmYesNo(kLinkHeading + QStringLiteral("Usted realmente desea abrir el link \r\n \r\n ") + target
                                 + QStringLiteral(" ?"),
                             1))
            return;
        // Created after the question, so the hourglass does not cover the dialog; on an exception
        // it is gone before the handler shows its message.
        linksHourglass hourglass;
        kfgOpenDocument(target, LinkParameter[pLink - 1]);
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::actObjOpenLinkExecute"));
        kfgMessageError(kLinkHeading + QStringLiteral("Sistema no puede abrir el link \r\n \r\n "));
    }
}

void TfrmModel::actModelOpenChildExecute()
{
    kfgGuarded("TfrmModel::actModelOpenChildExecute", [&] {
        if (!CurrentObject || !FObjectIsStored(CurrentObject))
            return;
        // The ID is copied into a local because CurrentObject is cleared before the call that uses
        // it.
        const QString modelID = CurrentObject->cChildModelID;
        if (kfgIsNullID(modelID))
            return;
        CurrentObject = nullptr;
        // The painting stays: the main window replaces this window only once it found the model,
        // and nothing here may be used after the call.
        if (OnOpenModel)
            OnOpenModel(modelID);
    });
}

// Follows the same steps as actModelOpenChildExecute, with the allocated model's ID; here too the
// window may be replaced during OnOpenModel, so the call has to stay last.
void TfrmModel::actModelOpenAllocExecute()
{
    kfgGuarded("TfrmModel::actModelOpenAllocExecute", [&] {
        if (!CurrentObject || !FObjectIsStored(CurrentObject))
            return;
        const QString modelID = CurrentObject->cAllocModelID;
        if (kfgIsNullID(modelID))
            return;
        CurrentObject = nullptr;
        if (OnOpenModel)
            OnOpenModel(modelID);
    });
}
