#include "util/kfgDocuments.h"

#include "util/kMessageWindows.h"
#include "util/kfgFolders.h"
#include "util/kfgShell.h"
#include "util/kfgText.h"

#include <QFileInfo>
#include <QUrl>

bool kfgHasFileExt(const QString& pFileName, const QString& pExtension)
{
    const QString name = pFileName.trimmed().toLower();
    if (name.isEmpty())
        return false;
    const QString extension = pExtension.trimmed().toLower();
    if (extension.isEmpty())
        return false;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype separator = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const QString fileExtension = (dot >= 0 && dot > separator) ? name.mid(dot) : QString();
    return fileExtension == QStringLiteral(".") + extension || fileExtension == extension;
}

bool kfgPdfReadParam(const QString& pText, const QString& pKey, int& pValue)
{
    QString text = kfgLowerCaseChars(pText).trimmed();
    QString key = kfgLowerCaseChars(pKey).trimmed();
    text.remove(QLatin1Char(' '));
    key.remove(QLatin1Char(' '));
    if (text.isEmpty() || key.isEmpty())
        return false;
    const qsizetype found = text.indexOf(key);
    if (found < 0)
        return false;
    const QString rest = text.mid(found + key.size());
    qsizetype end = -1;
    for (QChar delimiter : {u',', u';', u'*', u'/', u'&', u'?'}) {
        end = rest.indexOf(delimiter);
        if (end >= 0)
            break;
    }
    bool ok = false;
    const int number = (end >= 0 ? rest.left(end) : rest).toInt(&ok);
    if (!ok || number <= 0)
        return false;
    pValue = number;
    return true;
}

bool kfgPdfParsePageZoom(const QString& pText, int& pPage, int& pZoom)
{
    pPage = 1;
    pZoom = 100;
    if (pText.size() <= 3)
        return false;
    const QString text = pText.trimmed();
    const bool pageRead = kfgPdfReadParam(text, QStringLiteral("Page="), pPage);
    const bool zoomRead = kfgPdfReadParam(text, QStringLiteral("Zoom="), pZoom);
    return pageRead || zoomRead;
}

QString kfgPdfOpenFragment(QString& pParameters, QString& pFragment)
{
    int page = 1;
    int zoom = 100;
    if (!kfgPdfParsePageZoom(pParameters, page, zoom)) {
        pFragment.clear();
        return pFragment;
    }
    pParameters = QStringLiteral("page=%1, zoom=%2").arg(page).arg(zoom);
    pFragment = QStringLiteral("#page=%1&zoom=%2").arg(page).arg(zoom);
    return pFragment;
}

bool kfgPdfCheckFile(QString& pName, QString& pError)
{
    const QString name = pName.trimmed();
    if (name.size() <= 2) {
        pError = QStringLiteral("Invalid Filename: ") + name;
        return false;
    }
    if (!kfgHasFileExt(name, QStringLiteral("pdf"))) {
        pError = QStringLiteral("Invalid .pdf Filename: ") + name;
        return false;
    }
    const QFileInfo file(name);
    if (kfgIsWebAddress(name) || (file.exists() && file.isFile())) {
        pName = name;
        pError = QStringLiteral("No error");
        return true;
    }
    pError = QStringLiteral(".pdf File does not exist: ") + name;
    return false;
}

bool kfgPdfOpenWeb(const QString& pLink, int pPage, int pZoom)
{
    try {
        const QString link = pLink.trimmed() + QStringLiteral("#page=%1&&zoom=%2").arg(pPage).arg(pZoom);
        if (!kfgShellOpen(link, QStringLiteral("0"))) {
            kfgShowPlainMessage(QStringLiteral("Failed to open the PDF using the web."));
            return false;
        }
        return true;
    } catch (...) {
        kfgShowPlainMessage(QStringLiteral("Error error occurred while trying to open the PDF file."));
        return false;
    }
}

bool kfgPdfFindViewer(QString& pPath, QString& pName)
{
    try {
        return kfgShellHooks().findPdfViewer(pPath, pName);
    } catch (...) {
        return false;
    }
}

QStringList kfgPdfViewerArguments(const QString& pViewerName, const QString& pFile, int pPage, int pZoom)
{
    const QString viewer = QFileInfo(pViewerName).fileName().toLower();
    const QString page = QString::number(pPage);
    if (viewer == QLatin1String("evince") || viewer == QLatin1String("atril") || viewer == QLatin1String("xreader"))
        return {QStringLiteral("--page-index=") + page, pFile};
    if (viewer == QLatin1String("okular"))
        return {QStringLiteral("-p"), page, pFile};
    if (viewer == QLatin1String("zathura"))
        return {QStringLiteral("-P"), page, pFile};
    if (viewer == QLatin1String("qpdfview"))
        return {pFile + QStringLiteral("#") + page};
    if (viewer == QLatin1String("acroread"))
        return {QStringLiteral("/A"), QStringLiteral("page=%1&zoom=%2").arg(page).arg(pZoom), pFile};
    static const QStringList browsers = {
        QStringLiteral("firefox"), QStringLiteral("firefox-esr"), QStringLiteral("chromium"),
        QStringLiteral("chromium-browser"), QStringLiteral("google-chrome"), QStringLiteral("google-chrome-stable"),
        QStringLiteral("microsoft-edge"), QStringLiteral("brave-browser"),
    };
    if (browsers.contains(viewer)) {
        QUrl url = QUrl::fromLocalFile(pFile);
        url.setFragment(QStringLiteral("page=%1&zoom=%2").arg(page).arg(pZoom));
        return {url.toString(QUrl::FullyEncoded)};
    }
    return {};
}

bool kfgPdfOpenWithViewer(const QString& pFile, int pPage, int pZoom)
{
    try {
        QString path;
        QString name;
        if (!kfgPdfFindViewer(path, name)) {
            kfgShowPlainMessage(QStringLiteral("Could not determine the application associated with PDF files."));
            return false;
        }
        // An absolute path never reads as an option of the viewer.
        const QString file = QFileInfo(pFile).absoluteFilePath();
        const QStringList arguments = kfgPdfViewerArguments(name, file, pPage, pZoom);
        const bool started = arguments.isEmpty() ? kfgShellHooks().openUrl(QUrl::fromLocalFile(file))
                                                 : kfgShellHooks().startProgram(path, arguments);
        if (!started) {
            kfgShowPlainMessage(QStringLiteral("Failed to open the PDF using the associated application."));
            return false;
        }
        return true;
    } catch (...) {
        kfgShowPlainMessage(QStringLiteral("Error error occurred while trying to open the PDF file."));
        return false;
    }
}

bool kfgPdfOpenAtPage(QString& pFile, const QString& pPageZoom)
{
    try {
        QString error;
        if (!kfgPdfCheckFile(pFile, error)) {
            kfgShowPlainMessage(QStringLiteral("The file is not a valid PDF"));
            return false;
        }
        int page = 1;
        int zoom = 100;
        kfgPdfParsePageZoom(pPageZoom, page, zoom);
        if (kfgIsWebAddress(pFile))
            return kfgPdfOpenWeb(pFile, page, zoom);
        return kfgPdfOpenWithViewer(pFile, page, zoom);
    } catch (...) {
        return false;
    }
}

bool kfgOpenDocument(QString& pFile, const QString& pParameters)
{
    if (kfgHasFileExt(pFile, QStringLiteral("pdf")))
        return kfgPdfOpenAtPage(pFile, pParameters);
    kfgShellOpen(pFile, pParameters);
    return true;
}
