// The customisation folder and the site folder: their setters, the count of customised files,
// the copy of the customised files into the site and the flags of the files not to generate.
#include "web/kClassWebsite.h"

#include "util/kfgMessages.h"
#include "util/kfgPaths.h"
#include "web/kfgWebsiteFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include <system_error>

namespace {

// Keeps two parallel folder trees, source and target, decides which source files count as the
// user's own work and copies those into the target. Accepting a source folder refreshes the source
// flags at once, and these drive the counters and the logo check box. The copy methods do not read
// those flags: they test each file again at the moment of copying. Target flags are taken
// separately, by plain existence, so they describe the folder only as it was at that call. Both
// setters must have run before anything is copied, since every path is a stored folder text with a
// file name appended.
const QString customIndex = QStringLiteral("Index.html");
const QString customExplorer = QStringLiteral("Explorer.html");
const QString customWelcome = QStringLiteral("Welcome.html");
const QString customEngine = QStringLiteral("@Explorer_Engine.js");

bool customFolderExists(const QString& pFolder)
{
    return !pFolder.isEmpty() && QFileInfo(pFolder).isDir();
}

// A site-shaped folder and its three sub-folders from the setter's text, shown in its field;
// false, nothing changed, for a text of fewer than 2 characters.
bool customFolderSet(const QString& pFolder, QString& pDir, QString& pImages, QString& pStyles, QString& pData,
                     QLineEdit* pShown, const QString& pSetter)
{
    // Tested before any assignment, so a refused text such as "/" leaves the earlier folder and
    // its three sub-folders in force together.
    if (pFolder.size() < 2) {
        kfgLogWarning(QStringLiteral("Invalid call parameter for ") + pSetter + QStringLiteral(": ") + pFolder);
        return false;
    }
    try {
        // Each stored folder ends in a slash because other methods append file names directly:
        // "/srv/site" becomes "/srv/site/", and the page path is then "/srv/site/Index.html".
        pDir = kfgRemoveBackslash(pFolder) + QLatin1Char('/');
        pImages = pDir + kClassWebsite::ImagesFolder + QLatin1Char('/');
        pStyles = pDir + kClassWebsite::StylesFolder + QLatin1Char('/');
        pData = pDir + kClassWebsite::DataFolder + QLatin1Char('/');
        if (pShown)
            pShown->setText(kfgSlashToBackslash(pDir));
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

// Asks the file system first, which also recognises one folder reached by two spellings or through
// a link. That needs existing folders, so otherwise the cleaned absolute texts decide:
// "/a/../site/" and "/site" are equal even before the folder is created.
bool kClassWebsite::FFolders_Equal(const QString& pFolder1, const QString& pFolder2)
{
    try {
        // Two empty texts are equal; an empty and a filled one are not.
        if (pFolder1.isEmpty() || pFolder2.isEmpty())
            return pFolder1 == pFolder2;
        std::error_code error;
        if (std::filesystem::equivalent(kfgWebFsPath(pFolder1), kfgWebFsPath(pFolder2), error) && !error)
            return true;
        return QDir::cleanPath(QFileInfo(pFolder1).absoluteFilePath())
               == QDir::cleanPath(QFileInfo(pFolder2).absoluteFilePath());
    } catch (...) {
        return pFolder1 == pFolder2;
    }
}

// The folder need not exist: the setter still succeeds and the check then clears the flags. A
// refused text returns before the check, so flags and counters keep describing the earlier folder.
bool kClassWebsite::FSetDir_Source(const QString& pFolder)
{
    if (!customFolderSet(pFolder, SourceDir, SourceImagesDir, SourceStylesDir, SourceDataDir, pLblSource,
                         QStringLiteral("FSetDir_Source")))
        return false;
    FCustomFiles_Check();
    return true;
}

bool kClassWebsite::FSetDir_Target(const QString& pFolder)
{
    return customFolderSet(pFolder, TargetDir, TargetImagesDir, TargetStylesDir, TargetDataDir, pLblTarget,
                           QStringLiteral("FSetDir_Target"));
}

bool kClassWebsite::FCustomFiles_Check()
{
    // The record is read once and shared by the seven page and sheet tests below.
    try {
        // A page or sheet this program generated there is no customisation: copied into another
        // site it would bring the encoding and theme of the site it was made for.
        const QStringList generated = kfgWebGeneratedRecord();
        const auto customised = [&generated](const QString& pFile) {
            return kfgWebFileExists(pFile) && !kfgWebGeneratedFile(pFile, generated);
        };
        // A missing folder short-circuits the tests behind it, so its flags become false without
        // looking for files.
        const bool root = customFolderExists(SourceDir);
        FlagSource_Index = root && customised(SourceDir + customIndex);
        FlagSource_Explorer = root && customised(SourceDir + customExplorer);
        FlagSource_Welcome = root && customised(SourceDir + customWelcome);
        const bool styles = customFolderExists(SourceStylesDir);
        FlagSource_StyleExplorer = styles && customised(SourceStylesDir + FileStyleExplorer);
        FlagSource_StyleModel = styles && customised(SourceStylesDir + FileStyleModel);
        FlagSource_StyleReport = styles && customised(SourceStylesDir + FileStyleReport);
        FlagSource_StyleWelcome = styles && customised(SourceStylesDir + FileStyleWelcome);
        // Logo and icon count by existence alone; unlike pages and sheets they are not compared
        // with the generated record.
        FlagSource_Logo = styles && kfgWebFileExists(SourceStylesDir + FileStyleLogo);
        FlagSource_Icon = styles && kfgWebFileExists(SourceStylesDir + FileStyleIcon);
        FCustomFiles_Show();
        return true;
    } catch (...) {
        // Clears the whole set, so an exception halfway cannot leave some flags from this folder
        // and others from the previous one.
        FlagSource_Index = FlagSource_Explorer = FlagSource_Welcome = false;
        FlagSource_StyleExplorer = FlagSource_StyleModel = FlagSource_StyleReport = FlagSource_StyleWelcome = false;
        FlagSource_Logo = FlagSource_Icon = false;
        return false;
    }
}

void kClassWebsite::FCustomFiles_Show()
{
    try {
        // Each flag adds 0 or 1: customised index and welcome pages without an explorer page show
        // 2.
        const int pages = int(FlagSource_Index) + int(FlagSource_Explorer) + int(FlagSource_Welcome);
        const int styles = int(FlagSource_StyleExplorer) + int(FlagSource_StyleModel) + int(FlagSource_StyleReport)
                           + int(FlagSource_StyleWelcome);
        const int images = int(FlagSource_Logo) + int(FlagSource_Icon);
        if (pValTemplateHtml)
            pValTemplateHtml->setText(QString::number(pages));
        if (pValTemplateCss)
            pValTemplateCss->setText(QString::number(styles));
        if (pValTemplateImage)
            pValTemplateImage->setText(QString::number(images));
        // The logo option is offered, and on, exactly when a logo is there to show.
        if (pCkbShowLogo) {
            // Must come before the next line, which reads the enabled state back to set the tick.
            pCkbShowLogo->setEnabled(FlagSource_Logo);
            pCkbShowLogo->setChecked(pCkbShowLogo->isEnabled());
        }
    } catch (...) {
    }
}

void kClassWebsite::FCustomFiles_Recheck()
{
    // Both values are saved first because the check resets the tick through FCustomFiles_Show.
    // With a logo present and the box unticked by the user, the check ticks it again and the last
    // step unticks it. If the logo has appeared or gone, the new default stays.
    const bool logoBefore = FlagSource_Logo;
    const bool checkedBefore = pCkbShowLogo && pCkbShowLogo->isChecked();
    FCustomFiles_Check();
    // The user's choice stands while the logo it is about stays (or stays away).
    if (pCkbShowLogo && FlagSource_Logo == logoBefore)
        pCkbShowLogo->setChecked(checkedBefore);
}

// True means that a file of this name is in the target afterwards, not that this call copied it;
// failed copies are collected in CopyFailures.
bool kClassWebsite::FCopyFile_FromSource(const QString& pFileName, const QString& pSourceDir,
                                         const QString& pTargetDir)
{
    try {
        const QString sourcePath = pSourceDir + pFileName;
        const QString targetPath = pTargetDir + pFileName;
        const bool sourceExists = kfgWebFileExists(sourcePath);
        // Comes before the tests on the source file: within one folder there is nothing to copy,
        // and a file already there counts as present, even a generated one.
        if (FFolders_Equal(pSourceDir, pTargetDir)) {
            kfgLogWarning(QStringLiteral("Source is equal to Target folder"));
            return kfgWebFileExists(targetPath);
        }
        if (!sourceExists) {
            kfgLogWarning(QStringLiteral("No source file to copy: ") + sourcePath);
            return false;
        }
        if (kfgWebGeneratedFile(sourcePath, kfgWebGeneratedRecord())) {
            kfgLogWarning(QStringLiteral("Generated file is no customisation: ") + sourcePath);
            return false;
        }
        // A failed copy over a file already there still leaves a file, but not the customised one.
        if (!FFile_Copy(pSourceDir, pTargetDir, pFileName))
            CopyFailures << targetPath;
        // If an older Index.html is in the target and the copy fails, its path is in CopyFailures
        // and the result is still true.
        if (kfgWebFileExists(targetPath))
            return true;
        kfgLogWarning(QStringLiteral("Error on try to copy file ") + sourcePath);
        return false;
    } catch (...) {
        kfgLogWarning(QStringLiteral("Error on FCopyFile_FromSource"));
        return false;
    }
}

void kClassWebsite::FCopyPages_FromSource()
{
    try {
        // Results are dropped on purpose of the loop: a page without a customised source only logs
        // a warning and the next one is tried.
        for (const QString& page : {customIndex, customExplorer, customWelcome})
            FCopyFile_FromSource(page, SourceDir, TargetDir);
    } catch (...) {
    }
}

void kClassWebsite::FCopyStyles_FromSource()
{
    try {
        for (const QString& sheet : {FileStyleExplorer, FileStyleModel, FileStyleReport, FileStyleWelcome})
            FCopyFile_FromSource(sheet, SourceStylesDir, TargetStylesDir);
    } catch (...) {
    }
}

void kClassWebsite::FCopyImages_FromSource()
{
    try {
        // Both images are taken from the styles folder, not the images folder, matching where
        // FCustomFiles_Check looks for them.
        for (const QString& image : {FileStyleLogo, FileStyleIcon})
            FCopyFile_FromSource(image, SourceStylesDir, TargetStylesDir);
    } catch (...) {
    }
}

void kClassWebsite::FCopyEngine_FromSource()
{
    try {
        // The engine script has no source flag, so whether one exists is found out only here.
        FCopyFile_FromSource(customEngine, SourceDataDir, TargetDataDir);
    } catch (...) {
    }
}

bool kClassWebsite::FTargetFiles_Check()
{
    try {
        // Existence is enough here, so generated files count too. Files copied later are not seen
        // until the next call.
        FlagTarget_Index = kfgWebFileExists(TargetDir + customIndex);
        FlagTarget_Explorer = kfgWebFileExists(TargetDir + customExplorer);
        FlagTarget_Welcome = kfgWebFileExists(TargetDir + customWelcome);
        FlagTarget_StyleExplorer = kfgWebFileExists(TargetStylesDir + FileStyleExplorer);
        FlagTarget_StyleModel = kfgWebFileExists(TargetStylesDir + FileStyleModel);
        FlagTarget_StyleReport = kfgWebFileExists(TargetStylesDir + FileStyleReport);
        FlagTarget_StyleWelcome = kfgWebFileExists(TargetStylesDir + FileStyleWelcome);
        return true;
    } catch (...) {
        FlagTarget_Index = FlagTarget_Explorer = FlagTarget_Welcome = false;
        FlagTarget_StyleExplorer = FlagTarget_StyleModel = FlagTarget_StyleReport = FlagTarget_StyleWelcome = false;
        return false;
    }
}
