/*
 * Checks a request, passes it to a kClassModelExport and turns the outcome into one text in
 * ResultText, with a bool or a null pointer for failure. Two preparations come first and set
 * separate flags: cPrepareClass builds the exporter from borrowed pointers, and cPrepareDirectory
 * fixes OutputDirectory, optionally emptying it. Methods that write files pass through
 * FReadyToExport, which needs both flags; the clipboard copy needs only the first. The single-file
 * exports also record where the drawing began in DrawnLeft and DrawnTop. Work on another thread
 * gets an exporter of its own, loaded here beforehand, so the shared Exporter and the query stay
 * on the calling thread.
 */
#include "export/kClassModelExpoAgent.h"

#include "export/kClassModelExport.h"
#include "platform/AdoError.h"
#include "util/kfgFolders.h"
#include "util/kfgRunAside.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kAgentDirEmpty = QStringLiteral("El nombre del directorio está vacío.");
const QString kAgentDirMissing = QStringLiteral("El directorio no existe o no se puede acceder: ");
const QString kAgentNotDir = QStringLiteral("La ruta especificada no es un directorio: ");
const QString kAgentCheckUnexpected = QStringLiteral("Error inesperado al verificar el directorio: ");
const QString kAgentFileInTheWay = QStringLiteral("Ya existe un archivo con el nombre de directorio especificado: ");
const QString kAgentCreateFailed = QStringLiteral("No se pudo crear el directorio: ");
const QString kAgentCreateUnexpected = QStringLiteral("Error inesperado al crear el directorio: ");
const QString kAgentRootRefused = QStringLiteral("Los archivos del directorio raíz no se pueden eliminar: ");
const QString kAgentDeleteFailed = QStringLiteral("No se pudo eliminar el archivo: ");
const QString kAgentReadStopped = QStringLiteral("No se pudo continuar leyendo el directorio: ");
const QString kAgentReadFailed = QStringLiteral("No se pudo leer el directorio: ");
const QString kAgentDeleteUnexpected = QStringLiteral("Error inesperado al eliminar los archivos del directorio: ");
const QString kAgentNoQuery = QStringLiteral("La consulta no fue asignada.");
const QString kAgentNoMethodology = QStringLiteral("La metodología no fue asignada.");
const QString kAgentNoStatusList = QStringLiteral("La lista de imágenes de estado de los objetos es obligatoria.");
const QString kAgentNoIconList = QStringLiteral("La lista de imágenes de iconos de los objetos es obligatoria.");
const QString kAgentPrepared = QStringLiteral("Agente de exportación preparado correctamente.");
const QString kAgentPrepareUnexpected = QStringLiteral("Error inesperado al preparar el exportador de modelos.");
const QString kAgentDirReady = QStringLiteral("Directorio preparado correctamente: ");
const QString kAgentNotPrepared = QStringLiteral("El agente de exportación no fue preparado. Ejecute cPrepareClass primero.");
const QString kAgentCopied = QStringLiteral("Modelo copiado correctamente al Portapapeles de Windows.");
const QString kAgentNoDirectory = QStringLiteral("El directorio de salida no fue preparado. Ejecute cPrepareDirectory primero.");
const QString kAgentBadFileName =
    QStringLiteral("El nombre del archivo de salida debe contener solo el nombre y la extensión, sin directorio: ");
const QString kAgentExported = QStringLiteral("Modelo exportado correctamente: ");
const QString kAgentNoList = QStringLiteral("La lista de IDs de los modelos es obligatoria.");
const QString kAgentModel = QStringLiteral("Modelo ");
// Starts with a space because the number of failures is put in front of it, as in "2 modelo(s) no
// se pudieron exportar"; kAgentListDone is joined to its count the same way.
const QString kAgentSomeFailed =
    QStringLiteral(" modelo(s) no se pudieron exportar. Los modelos restantes fueron procesados.\r\n\r\n");
const QString kAgentListDone = QStringLiteral(" modelo(s) exportados correctamente: ");
const QString kAgentAllFormatsDone = QStringLiteral("Modelo exportado correctamente en todos los formatos compatibles: ");
// Clearing files is refused outside the folders where it is safe (see cPrepareDirectory).
const QString kAgentProtectedFolder = QStringLiteral("Los archivos de este directorio no se pueden eliminar: ");

// " (code: message)" of the operating system's last error.
QString agentSystemError(int pCode)
{
    // The number is filled in before the system's text, so a percent sign within that text cannot
    // be taken for a placeholder. Code 13 gives something like " (13: Permission denied)".
    return QStringLiteral(" (%1: %2)").arg(pCode).arg(QString::fromLocal8Bit(std::strerror(pCode)));
}

QString agentFullPath(const QString& pDirectory)
{
    // Makes the path absolute from the working directory and removes "." and ".." parts and a
    // trailing slash, so "/a/b/../c/" becomes "/a/c". Links are not resolved here, which is what
    // lets FDeleteDirectoryFiles notice them by comparing with the canonical path.
    return QDir::cleanPath(QFileInfo(pDirectory).absoluteFilePath());
}

// True when pPath is pFolder or lies above it.
bool agentIsAtOrAbove(const QString& pPath, const QString& pFolder)
{
    // canonicalFilePath gives an empty text for a folder that does not exist; such a folder has
    // nothing to protect.
    if (pFolder.isEmpty())
        return false;
    const QString folder = QDir::cleanPath(pFolder);
    // The slash is added before the prefix test so that only whole folder names match: "/home" is
    // above "/home/ana", but "/home/an" is not. The root already ends in a slash and gets no
    // second one. pPath has to be cleaned by the caller.
    return folder == pPath || folder.startsWith(pPath.endsWith(u'/') ? pPath : pPath + u'/');
}

}  // namespace

kClassModelExpoAgent::kClassModelExpoAgent() = default;

kClassModelExpoAgent::~kClassModelExpoAgent() = default;

// Takes the icon list before the status list, while cClassPrepare takes them the other way round.
// Both have the same type, so the compiler will not notice a swap. The four pointers are kept, not
// owned, and must outlive the agent's use of them.
bool kClassModelExpoAgent::cPrepareClass(AdoQuery* pQueryArg, const kClassMethodology* pMethodologyArg,
                                         const QList<QImage>* pImageListIconArg, const QList<QImage>* pImageListStatusArg)
{
    // The earlier preparation is dropped before the arguments are looked at, so after a failed
    // call exports are refused instead of running with the previous query or lists.
    ResultText.clear();
    FlagPrepared = false;
    pQuery = nullptr;
    pMethodology = nullptr;
    pImageListIcon = nullptr;
    pImageListStatus = nullptr;
    // The first missing argument decides the message. Both image lists are mandatory here,
    // although cClassPrepare itself accepts null ones.
    if (!pQueryArg)
        ResultText = kAgentNoQuery;
    else if (!pMethodologyArg)
        ResultText = kAgentNoMethodology;
    else if (!pImageListStatusArg)
        ResultText = kAgentNoStatusList;
    else if (!pImageListIconArg)
        ResultText = kAgentNoIconList;
    if (!ResultText.isEmpty())
        return false;
    pQuery = pQueryArg;
    pMethodology = pMethodologyArg;
    pImageListIcon = pImageListIconArg;
    pImageListStatus = pImageListStatusArg;
    try {
        // The old exporter is destroyed before the new one is built; if the construction throws,
        // Exporter is null and not a leftover of the previous preparation.
        Exporter.reset();
        Exporter = std::make_unique<kClassModelExport>();
        if (Exporter->cClassPrepare(pQuery, pMethodology, pImageListStatus, pImageListIcon)) {
            FlagPrepared = true;
            ResultText = kAgentPrepared;
            return true;
        }
        // Exporter stays in place after a plain refusal, but FlagPrepared is still false and that
        // alone blocks its use. The exception paths fall through to the reset below.
        ResultText = Exporter->LastError;
        return false;
    } catch (const EExportError& e) {
        ResultText = e.message();
    } catch (const AdoError& e) {
        ResultText = e.message();
    } catch (...) {
        ResultText = kAgentPrepareUnexpected;
    }
    Exporter.reset();
    return false;
}

// Succeeds only for an existing directory. Leading and trailing spaces of the name are ignored,
// and a name of nothing but spaces counts as empty.
bool kClassModelExpoAgent::FCheckDirectory(const QString& pDirectory)
{
    ResultText.clear();
    const QString trimmed = pDirectory.trimmed();
    if (trimmed.isEmpty()) {
        ResultText = kAgentDirEmpty;
        return false;
    }
    const QString path = agentFullPath(trimmed);
    try {
        struct stat info {};
        // stat follows links, so a link to a directory passes this test; the refusal of links
        // belongs to FDeleteDirectoryFiles alone.
        if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
            ResultText = kAgentDirMissing + path + agentSystemError(errno);
            return false;
        }
        if (S_ISDIR(info.st_mode))
            return true;
        ResultText = kAgentNotDir + path;
    } catch (...) {
        ResultText = kAgentCheckUnexpected + path;
    }
    return false;
}

// Also succeeds when the directory is already there, so it can be called again without harm.
// Missing parent folders are created along with the last one.
bool kClassModelExpoAgent::FCreateDirectory(const QString& pDirectory)
{
    ResultText.clear();
    const QString trimmed = pDirectory.trimmed();
    if (trimmed.isEmpty()) {
        ResultText = kAgentDirEmpty;
        return false;
    }
    const QString path = agentFullPath(trimmed);
    try {
        struct stat info {};
        // Only a successful stat ends the matter here. After any failure, not just a missing
        // entry, mkpath is tried and its outcome decides.
        if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
            if (S_ISDIR(info.st_mode))
                return true;
            ResultText = kAgentFileInTheWay + path;
            return false;
        }
        // errno is zeroed so that a code found after mkpath comes from that call. When mkpath
        // fails without leaving a code, EACCES is reported so that the message still carries a
        // reason.
        errno = 0;
        if (QDir().mkpath(path))
            return true;
        ResultText = kAgentCreateFailed + path + agentSystemError(errno ? errno : EACCES);
    } catch (...) {
        ResultText = kAgentCreateUnexpected + path;
    }
    return false;
}

// Removes the entries directly inside the folder and leaves subdirectories and their contents
// alone. The protected places are ruled out before the folder is opened. A file that cannot be
// removed does not stop the loop: the others are still tried, and the result is false at the end.
bool kClassModelExpoAgent::FDeleteDirectoryFiles(const QString& pDirectory)
{
    ResultText.clear();
    const QString trimmed = pDirectory.trimmed();
    if (!FCheckDirectory(trimmed))
        return false;
    const QString path = agentFullPath(trimmed);
    try {
        if (path == QStringLiteral("/")) {
            ResultText = kAgentRootRefused + path;
            return false;
        }
        // Never through a link, and never the home, program or executable folder or one above
        // them: a wrong folder name must not cost the user files.
        const QFileInfo folder(path);
        const QString canonical = folder.canonicalFilePath();
        // Comparing the canonical path with the given one also catches a link higher up: if
        // "/data" links to "/mnt/x", then "/data/site" resolves to "/mnt/x/site" and is refused.
        if (folder.isSymLink() || canonical != path || canonical == QStringLiteral("/")
            || agentIsAtOrAbove(path, QDir::homePath()) || agentIsAtOrAbove(path, QFileInfo(kfgProgramFolder()).canonicalFilePath())
            || agentIsAtOrAbove(path, QCoreApplication::applicationDirPath())) {
            ResultText = kAgentProtectedFolder + path;
            return false;
        }
        const QByteArray native = QFile::encodeName(path);
        DIR* dir = ::opendir(native.constData());
        if (!dir) {
            const int code = errno;
            // The folder was there a moment ago in FCheckDirectory. If it has vanished since, no
            // file is left to remove and the goal is met.
            if (code == ENOENT)
                return true;
            ResultText = kAgentReadFailed + path + agentSystemError(code);
            return false;
        }
        bool result = true;
        for (;;) {
            // readdir returns null both at the end and on an error, and only errno tells them
            // apart. It must be zeroed before each call, because the lstat or unlink of the
            // previous round may have left a code in it.
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (!entry) {
                const int code = errno;
                if (code != 0) {
                    ResultText = kAgentReadStopped + path + agentSystemError(code);
                    result = false;
                }
                break;
            }
            // The name is kept as raw bytes, so a file whose name is not valid in the current
            // encoding can still be removed. It is decoded only for the message.
            const QByteArray name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            const QByteArray file = native + '/' + name;
            struct stat info {};
            // lstat: a link is removed as a link, never followed.
            if (::lstat(file.constData(), &info) != 0 || S_ISDIR(info.st_mode))
                continue;
            if (::unlink(file.constData()) != 0) {
                const int code = errno;
                // Failures are collected one to a line, so ResultText can name several files.
                if (!ResultText.isEmpty())
                    ResultText += QStringLiteral("\r\n");
                ResultText += kAgentDeleteFailed + QFile::decodeName(file) + agentSystemError(code);
                result = false;
            }
        }
        ::closedir(dir);
        return result;
    } catch (...) {
        ResultText = kAgentDeleteUnexpected + path;
    }
    return false;
}

// Makes the folder usable for exports: found or created, emptied on request, then remembered. The
// folder counts as not ready until the last step, so after a failure exports are refused even if
// an earlier folder had been prepared. Files removed before a failed clearing stay removed.
bool kClassModelExpoAgent::cPrepareDirectory(const QString& pDirectory, bool pClearFiles)
{
    OutputDirectory.clear();
    ResultText.clear();
    FlagDirectoryReady = false;
    // The text left by the failed check is replaced by FCreateDirectory, so the caller reads why
    // the folder could not be made and not merely that it was missing.
    if (!FCheckDirectory(pDirectory) && !FCreateDirectory(pDirectory))
        return false;
    if (pClearFiles && !FDeleteDirectoryFiles(pDirectory))
        return false;
    const QString path = agentFullPath(pDirectory.trimmed());
    // OutputDirectory ends in exactly one slash, since file names are appended to it directly:
    // "/srv/site" becomes "/srv/site/", while the root stays "/".
    OutputDirectory = path.endsWith(u'/') ? path : path + u'/';
    FlagDirectoryReady = true;
    ResultText = kAgentDirReady + OutputDirectory;
    return true;
}

bool kClassModelExpoAgent::cCopyModelToClipboard(const QString& pModelID, int pZoom)
{
    ResultText.clear();
    // Does not use FReadyToExport, because the clipboard needs no output folder.
    if (!FlagPrepared || !Exporter) {
        ResultText = kAgentNotPrepared;
        return false;
    }
    if (Exporter->cCopyToClipboard(pModelID, pZoom)) {
        ResultText = kAgentCopied;
        return true;
    }
    ResultText = Exporter->LastError;
    return false;
}

// Leaves ResultText untouched on success, so callers clear it first. The exporter is checked
// before the folder, and its message wins when both are absent.
bool kClassModelExpoAgent::FReadyToExport()
{
    if (!FlagPrepared || !Exporter) {
        ResultText = kAgentNotPrepared;
        return false;
    }
    if (!FlagDirectoryReady || OutputDirectory.isEmpty()) {
        ResultText = kAgentNoDirectory;
        return false;
    }
    return true;
}

bool kClassModelExpoAgent::FExportFileName(const QString& pFileName, QString& pName)
{
    ResultText.clear();
    if (!FReadyToExport())
        return false;
    // pName is filled even when the name is refused; callers use it only after true. The message
    // quotes the name as it was given, spaces included.
    pName = pFileName.trimmed();
    if (!FIsPlainFileName(pName)) {
        ResultText = kAgentBadFileName + pFileName;
        return false;
    }
    return true;
}

// Receives the exporter that did the work, which is the shared one or a loaded one, because the
// error and the bounds live there. DrawnLeft and DrawnTop change only on success and otherwise
// keep the values of the last picture written.
bool kClassModelExpoAgent::FExportFileEnd(const kClassModelExport& pExport, bool pWritten, const QString& pName)
{
    if (!pWritten) {
        ResultText = pExport.LastError;
        return false;
    }
    DrawnLeft = pExport.DrawnBounds.Left;
    DrawnTop = pExport.DrawnBounds.Top;
    ResultText = kAgentExported + QStringLiteral("\r\n\r\n") + OutputDirectory + QStringLiteral("\r\n") + pName;
    return true;
}

bool kClassModelExpoAgent::cExportModelToFile(const QString& pModelID, const QString& pFileName, int pZoom)
{
    QString name;
    if (!FExportFileName(pFileName, name))
        return false;
    const bool written = Exporter->cExportToFile(pModelID, OutputDirectory + name, pZoom);
    return FExportFileEnd(*Exporter, written, name);
}

bool kClassModelExpoAgent::cExportModelToFileAside(const QString& pModelID, const QString& pFileName, int pZoom,
                                                   const std::function<void()>& pMeanwhile)
{
    QString name;
    if (!FExportFileName(pFileName, name))
        return false;
    // The rows are read on the calling thread before the worker starts, so the query is free for
    // pMeanwhile.
    std::unique_ptr<kClassModelExport> loaded = cLoadModelExport(pModelID);
    if (!loaded)
        return false;
    // The loaded exporter reads no row and touches no widget: the drawing and the file are its own.
    bool written = false;
    // The lambda holds references to locals and to OutputDirectory, and written is read straight
    // afterwards. This relies on kfgRunAside returning only once the worker has ended, and on
    // pMeanwhile not changing the output folder.
    kfgRunAside([&] { written = loaded->cExportToFile(loaded->ModelID, OutputDirectory + name, pZoom); }, pMeanwhile);
    return FExportFileEnd(*loaded, written, name);
}

bool kClassModelExpoAgent::FIsPlainFileName(const QString& pName)
{
    // "model.png" passes; "sub/model.png", "C:model.png" and ".." do not. The backslash and the
    // colon are refused on every platform, even where a file name could hold them. Spaces are not
    // trimmed here, so callers trim first.
    return !(pName.isEmpty() || pName.contains(u'\\') || pName.contains(u'/') || pName.contains(u':')
             || pName != QFileInfo(pName).fileName() || pName == QStringLiteral(".") || pName == QStringLiteral(".."));
}

std::unique_ptr<kClassModelExport> kClassModelExpoAgent::cLoadModelExport(const QString& pModelID)
{
    ResultText.clear();
    if (!FReadyToExport())
        return nullptr;
    const QString id = pModelID.trimmed();
    if (id.isEmpty()) {
        ResultText = QStringLiteral("ModelID is empty");
        return nullptr;
    }
    // A fresh exporter for each call leaves the model held by Exporter untouched and lets a caller
    // hold several loaded models at once. The caller owns the result. It still points to the
    // methodology and the image lists, which must live as long as it does.
    auto exporter = std::make_unique<kClassModelExport>();
    if (!exporter->cClassPrepare(pQuery, pMethodology, pImageListStatus, pImageListIcon)
        || !exporter->FLoadModel(id)) {
        ResultText = exporter->LastError;
        return nullptr;
    }
    // What draws it later reads no row.
    exporter->pQuery = nullptr;
    return exporter;
}

bool kClassModelExpoAgent::cWritePicture(const QString& pFileName, const QByteArray& pPng,
                                         const kClassModelExport& pDrawn)
{
    ResultText.clear();
    if (!FReadyToExport())
        return false;
    const QString name = pFileName.trimmed();
    if (!FIsPlainFileName(name)) {
        ResultText = kAgentBadFileName + pFileName;
        return false;
    }
    // Written straight, as the site's pages are, not through a save file: its commit waits for
    // the disk, and with the object pages' files being made meanwhile that wait grew to tenths of a
    // second a picture on the interface thread. The site is made anew at each publication.
    const QString path = OutputDirectory + name;
    // The outcome is ignored: there may be no old file, and if one remains the truncating open
    // below deals with it.
    QFile::remove(path);
    QFile file(path);
    // A short write counts as a failure, and flush hands the buffered bytes over now, so that an
    // error such as a full disk shows before success is reported.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(pPng) == pPng.size()
                         && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        ResultText = QStringLiteral("The picture file could not be written: ") + path + QStringLiteral(" (")
                     + file.errorString() + u')';
        return false;
    }
    DrawnLeft = pDrawn.DrawnBounds.Left;
    DrawnTop = pDrawn.DrawnBounds.Top;
    ResultText = kAgentExported + QStringLiteral("\r\n\r\n") + OutputDirectory + QStringLiteral("\r\n") + name;
    return true;
}

// One bad model does not stop the others, but the result is true only if none failed. A null list
// is an error, while an empty one succeeds with a count of 0. With three models and one failure,
// the text starts with 1, the number of failures.
bool kClassModelExpoAgent::cExportModelList(const QStringList* pModelIDs, const QString& pFileType, int pZoom)
{
    ResultText.clear();
    if (!pModelIDs) {
        ResultText = kAgentNoList;
        return false;
    }
    if (!FReadyToExport())
        return false;
    if (!Exporter->cPrepareMassExport(OutputDirectory, pFileType, pZoom)) {
        ResultText = Exporter->LastError;
        return false;
    }
    QStringList failures;
    // LastError is copied right after each failed export, before the next one can replace it.
    for (const QString& id : *pModelIDs)
        if (!Exporter->cMassExportModel(id))
            failures << kAgentModel + id + QStringLiteral(": ") + Exporter->LastError;
    if (failures.isEmpty()) {
        ResultText = QString::number(pModelIDs->size()) + kAgentListDone + OutputDirectory;
        return true;
    }
    ResultText = QString::number(failures.size()) + kAgentSomeFailed + failures.join(QStringLiteral("\r\n"));
    return false;
}

bool kClassModelExpoAgent::cExportModelAllFormats(const QString& pModelID, const QString& pBaseName, int pZoom)
{
    ResultText.clear();
    if (!FReadyToExport())
        return false;
    // A base name from data is cleaned, so every file stays inside the output folder.
    const QString base = OutputDirectory + (pBaseName.size() > 2 ? kfgCleanFileName(pBaseName) : QStringLiteral("Model"));
    // Pairs each extension with the label put before its error. The formats are tried in this
    // order and the first failure ends the export; files of earlier formats stay in the folder. A
    // base name of one or two characters is replaced by "Model", so "ab" gives "Model.png".
    const struct
    {
        const char* extension;
        const char* label;
    } formats[] = {{".png", "PNG: "}, {".jpg", "JPG: "}, {".bmp", "BMP: "},
                   {".emf", "EMF: "}, {".webp", "WEBP: "}, {".pdf", "PDF: "}};
    for (const auto& format : formats)
        if (!Exporter->cExportToFile(pModelID, base + QString::fromLatin1(format.extension), pZoom)) {
            ResultText = QString::fromLatin1(format.label) + Exporter->LastError;
            return false;
        }
    ResultText = kAgentAllFormatsDone + OutputDirectory;
    return true;
}
