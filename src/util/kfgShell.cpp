#include "util/kfgShell.h"

#include "util/kfgMessages.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace {

bool FDefaultOpenUrl(const QUrl& pUrl)
{
    return QDesktopServices::openUrl(pUrl);
}

bool FDefaultStartProgram(const QString& pProgram, const QStringList& pArguments)
{
    return QProcess::startDetached(pProgram, pArguments);
}

// The desktop's PDF application: the association of application/pdf and the program its
// desktop entry starts.
bool FDefaultFindPdfViewer(QString& pPath, QString& pName)
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("application/pdf")});
    if (!query.waitForFinished(5000) || query.exitCode() != 0)
        return false;
    const QString desktopId = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    if (desktopId.isEmpty() || desktopId.contains(QLatin1Char('/')))
        return false;
    const QString entry = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopId);
    if (entry.isEmpty())
        return false;
    QSettings desktop(entry, QSettings::IniFormat);
    const QString exec = desktop.value(QStringLiteral("Desktop Entry/Exec")).toString();
    const QStringList words = QProcess::splitCommand(exec);
    if (words.isEmpty())
        return false;
    const QString program = QStandardPaths::findExecutable(words.first());
    if (program.isEmpty())
        return false;
    pPath = program;
    pName = QFileInfo(program).fileName();
    return true;
}

kShellHooks& FHooks()
{
    static kShellHooks hooks{FDefaultOpenUrl, FDefaultStartProgram, FDefaultFindPdfViewer};
    return hooks;
}

// Files the desktop would run rather than show.
bool FIsProgram(const QFileInfo& pFile)
{
    static const QStringList launchers = {
        QStringLiteral("desktop"), QStringLiteral("sh"), QStringLiteral("bash"), QStringLiteral("run"),
        QStringLiteral("bin"), QStringLiteral("appimage"), QStringLiteral("jar"), QStringLiteral("exe"),
        QStringLiteral("msi"), QStringLiteral("bat"), QStringLiteral("cmd"), QStringLiteral("com"),
        QStringLiteral("ps1"), QStringLiteral("py"), QStringLiteral("pl"), QStringLiteral("rb"),
        QStringLiteral("deb"), QStringLiteral("rpm"), QStringLiteral("flatpakref"), QStringLiteral("vbs"),
    };
    return pFile.isExecutable() || launchers.contains(pFile.suffix().toLower());
}

int FOpen(const QUrl& pUrl)
{
    return FHooks().openUrl(pUrl) ? eShellDone : eShellNoAssociation;
}

int FOpenLocal(const QString& pPath)
{
    const QFileInfo file(pPath);
    if (!file.exists())
        return QFileInfo(file.absolutePath()).isDir() ? eShellFileNotFound : eShellPathNotFound;
    if (file.isDir())
        return FOpen(QUrl::fromLocalFile(file.absoluteFilePath()));
    if (FIsProgram(file))
        return eShellAccessDenied;
    return FOpen(QUrl::fromLocalFile(file.absoluteFilePath()));
}

}  // namespace

void kfgSetShellHooks(const kShellHooks& pHooks)
{
    kfgResetShellHooks();
    if (pHooks.openUrl)
        FHooks().openUrl = pHooks.openUrl;
    if (pHooks.startProgram)
        FHooks().startProgram = pHooks.startProgram;
    if (pHooks.findPdfViewer)
        FHooks().findPdfViewer = pHooks.findPdfViewer;
}

void kfgResetShellHooks()
{
    FHooks() = kShellHooks{FDefaultOpenUrl, FDefaultStartProgram, FDefaultFindPdfViewer};
}

const kShellHooks& kfgShellHooks()
{
    return FHooks();
}

QString kfgShellReason(int pCode)
{
    switch (pCode) {
    case eShellOutOfResources: return QStringLiteral(" El sistema operativo está fuera de memoria/recursos  ");
    case eShellFileNotFound: return QStringLiteral(" El archivo especificado no fue encontrado ");
    case eShellPathNotFound: return QStringLiteral(" El camino especificado no fue encontrado ");
    case eShellAccessDenied: return QStringLiteral(" El sistema operativo negó el acceso al archivo ");
    case eShellOutOfMemory: return QStringLiteral(" No había bastante memoria para completar el operación ");
    case eShellNoAssociation: return QStringLiteral(" Hay ninguna aplicación asociada con la extensión del archivo");
    default: return QString();
    }
}

int kfgShellExecute(const QString& pTarget)
{
    const QString target = pTarget.trimmed();
    if (target.isEmpty())
        return eShellFileNotFound;
    if (target.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return FOpen(QUrl(QStringLiteral("http://") + target));
    static const QRegularExpression schemePattern(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const QRegularExpressionMatch scheme = schemePattern.match(target);
    if (scheme.hasMatch()) {
        const QString name = scheme.captured(1).toLower();
        const QUrl url(target);
        if (name == QLatin1String("http") || name == QLatin1String("https")) {
            if (!url.isValid() || url.host().isEmpty())
                return eShellFileNotFound;
            return FOpen(url);
        }
        if (name == QLatin1String("mailto"))
            return url.isValid() ? FOpen(url) : eShellFileNotFound;
        if (name == QLatin1String("file"))
            return url.isLocalFile() ? FOpenLocal(url.toLocalFile()) : eShellAccessDenied;
        return eShellAccessDenied;
    }
    return FOpenLocal(QDir::fromNativeSeparators(target));
}

bool kfgIsProgramFile(const QString& pPath)
{
    return FIsProgram(QFileInfo(pPath));
}

QString kfgShellShownTarget(const QString& pTarget)
{
    if (pTarget.size() <= 60)
        return pTarget;
    return QStringLiteral("...") + pTarget.right(57);
}

bool kfgIsSiteAddress(const QString& pAddress)
{
    const QUrl url(pAddress, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"https" || scheme == u"http") && !url.host().isEmpty();
}

bool kfgShellOpen(const QString& pTarget, const QString& pParameters)
{
    Q_UNUSED(pParameters);
    const QString heading = QStringLiteral(" GERENCIAMENTO DEL OBJETO \r\n \r\n Sistema no puede abrir el link \r\n \r\n ");
    try {
        const int code = kfgShellExecute(pTarget);
        const QString reason = kfgShellReason(code);
        if (reason.isEmpty())
            return true;
        kfgMessageError(heading + kfgShellShownTarget(pTarget) + QStringLiteral("\r\n\r\n (") + reason
                        + QStringLiteral(")"));
        return false;
    } catch (...) {
        kfgMessageError(heading + kfgShellShownTarget(pTarget));
        return false;
    }
}
