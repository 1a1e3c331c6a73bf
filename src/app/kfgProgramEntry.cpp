#include "app/kfgProgramEntry.h"

#include "account/kfgAdminWindows.h"
#include "account/kfgLoginWindows.h"
#include "app/FormAbout.h"
#include "app/FormMDI.h"
#include "app/kClassSingleInstance.h"
#include "core/FormExecuting.h"
#include "core/kfgSystemWindows.h"
#include "util/kMessageWindows.h"
#include "util/kfgFolders.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <exception>
#include <memory>

const char* const kApplicationTitle = "VIMO Business Derariz";
const char* const kApplicationHelpFile = "VIMO Business Derariz.HTML";

namespace {

const QString kAlreadyLoaded = QStringLiteral("VIMO Derariz for ACCESS already loaded");

// Frees every window the entry made, the main window last.
void freeWindows()
{
    kfgFreeAdminWindows();
    kfgFreeShellDialogs();
    kfgFreeAdoNativeLoginDialog();
    kfgFreeSystemWindows();
    delete frmMDI;
    frmMDI = nullptr;
}

// Qt's own dialogs (files, folders, colours, standard buttons) in the interface language, which is
// Spanish; without the translation files they keep Qt's English. The translator leaves the
// application when it is freed.
std::unique_ptr<QTranslator> installQtTranslation()
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator;
}

}  // namespace

int kfgProgramEntry(const std::function<int()>& pRunLoop)
{
    kClassSingleInstance guard;
    if (!guard.cAcquire(kfgProgramFolder())) {
        kfgShowPlainMessage(kAlreadyLoaded);
        return 0;
    }
    int exitCode = 0;
    const std::unique_ptr<QTranslator> qtTexts = installQtTranslation();
    try {
        QApplication::setApplicationDisplayName(QString::fromLatin1(kApplicationTitle));
        qApp->setProperty("HelpFile", QString::fromLatin1(kApplicationHelpFile));
        frmMDI = new TfrmMDI;
        kfgSetMainWindowPort(frmMDI);
        kfgCreateAdoNativeLoginDialog();
        if (!frmExecuting)
            frmExecuting = new TfrmExecuting;
        kfgCreateAdminWindows();
        kfgCreateSystemWindows();
        frmMDI->setWindowTitle(QString::fromLatin1(kApplicationTitle));
        frmMDI->StartupOnShow = true;
        frmMDI->show();
        exitCode = pRunLoop ? pRunLoop() : QApplication::exec();
        // A main window that could not be created ends the program as a failure.
        if (exitCode == 0 && frmMDI && !frmMDI->Services.CreateOK)
            exitCode = 1;
    } catch (const std::exception& error) {
        kfgShowPlainMessage(kfgErrorText(error));
        exitCode = 1;
    } catch (...) {
        kfgShowPlainMessage(QString());
        exitCode = 1;
    }
    freeWindows();
    guard.cRelease();
    return exitCode;
}
