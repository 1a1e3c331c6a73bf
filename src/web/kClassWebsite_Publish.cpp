// One publication of a web site from start to end, and the two changes made in place to a
// published site: the colour theme written again and the customised files copied again.
#include "web/kClassWebsite.h"

#include "export/kClassModelExpoAgent.h"
#include "platform/AdoError.h"
#include "platform/AdoReadSnapshot.h"
#include "platform/kColor.h"
#include "util/kfgFolders.h"
#include "util/kfgMessages.h"
#include "util/kfgPaths.h"
#include "web/kfgWebsiteFiles.h"

#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QProgressBar>

namespace {

const QString publishLinksReport = QStringLiteral("@Website_Links.html");
const QString publishLoginScript = QStringLiteral("@Explorer_Login.js");
const QString publishEngineScript = QStringLiteral("@Explorer_Engine.js");
constexpr int publishModelZoom = 75;
constexpr uint64_t publishKeepAliveInterval = 15000;
// Files named in the box of files not written; the rest only count.
constexpr int publishListedFiles = 10;

// Clears the run flag on every way out of a publication, an exception included, after the
// customisation counts are taken again: the clean-up and the writers may have changed the files
// they count when the site is the customisation folder.
struct PublishRunning
{
    kClassWebsite& Engine;
    ~PublishRunning()
    {
        // Object pages begun ahead of a publication that stopped: their files handed over are
        // written before the flag is cleared.
        Engine.ObjectPagesAhead.reset();
        Engine.FlagObjectPagesAhead = false;
        Engine.FCustomFiles_Recheck();
        Engine.FlagPublishing = false;
    }
};

}  // namespace

QString kClassWebsite::FKeepAlive_Text() const
{
    return KeepAliveError.isEmpty() ? TextKeepAliveFailed
                                    : TextKeepAliveFailed + QStringLiteral("\r\n\r\n") + KeepAliveError;
}

void kClassWebsite::FBar_Show(bool pVisible)
{
    if (pBarExecution)
        pBarExecution->setVisible(pVisible);
}

kClassWebLink::StatusSink kClassWebsite::FLinkStatus_Sink() const
{
    // The label is the dialog's; the checker keeps the sink after the publication.
    QPointer<QLabel> label = pLblLinkAnalysis;
    return [label](const QString& pText, TColor pFontColor) {
        if (!label)
            return;
        label->setText(pText);
        if (pFontColor != -1) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, kColorToQColor(pFontColor));
            label->setPalette(palette);
        }
        // Painted when the progress line lets the interface work, not once per link.
        label->update();
    };
}

void kClassWebsite::FFailedFiles_Show(const QStringList& pFiles)
{
    QString text = QStringLiteral("Some files of the website could not be written:");
    for (qsizetype i = 0; i < pFiles.size() && i < publishListedFiles; ++i)
        text += QStringLiteral("\r\n") + pFiles[i];
    text += QStringLiteral("\r\n\r\nFiles not written: ") + QString::number(pFiles.size());
    kfgMessageError(text);
}

bool kClassWebsite::cPublish(bool pLogin, const QString& pUserName, const QString& pPassword)
{
    const QString programFolder = kfgAddBackslash(kfgProgramFolder());
    const QString reportFile = TargetDataDir + publishLinksReport;
    const QString reportStyle =
        QStringLiteral("..") + AddressSeparator + StylesFolder + AddressSeparator + FileStyleReport;

    if (FlagPublishing) {
        kfgMessageWarning(QStringLiteral("A website publication is already running."));
        return false;
    }
    FlagPublishing = true;
    PublishGivenUp = false;
    FlagCleanupFailed = false;
    LastError.clear();
    KeepAliveError.clear();
    LastKeepAliveTick = 0;
    const PublishRunning running{*this};
    // Given up in its wait window: one box says so, the status line tells no end, and no step of
    // the publication runs after the one the click stopped.
    const auto givenUp = [this] {
        FProgress_Show(QString(), 0);
        FBar_Show(false);
        kfgMessageError(QStringLiteral("El website no se publicó: ") + kfgAdoGivenUpReason() + u'.');
        return false;
    };
    try {
        if (!FDatabase_KeepAlive(true, publishKeepAliveInterval)) {
            if (FGivenUp())
                return givenUp();
            kfgMessageError(FKeepAlive_Text());
            return false;
        }
        // Every page from one state of the repository: a model another user deletes meanwhile
        // is published whole or not at all, and no page links to one never written.
        AdoReadSnapshot snapshot(FConnection());
        QString snapshotError;
        if (!snapshot.cBegin(&snapshotError)) {
            if (FGivenUp())
                return givenUp();
            kfgMessageError(TextSnapshotFailed + QStringLiteral("\r\n\r\n") + snapshotError);
            return false;
        }
        // The queries go back to the main connection before the snapshot's own one closes.
        struct SnapshotReading
        {
            kClassWebsite& Engine;
            ~SnapshotReading()
            {
                Engine.PublishSnapshot = nullptr;
                Engine.FDatasets_Rebind();
            }
        };
        PublishSnapshot = &snapshot;
        const SnapshotReading reading{*this};
        FDatasets_Rebind();

        FlagLogin = pLogin && !pUserName.isEmpty() && !pPassword.isEmpty();
        LoginScriptFile = FlagLogin ? TargetDataDir + publishLoginScript : QString();
        LoginUser = FlagLogin ? pUserName : QString();
        LoginPassword = FlagLogin ? pPassword : QString();

        if (pBarExecution)
            pBarExecution->setValue(0);
        FBar_Show(true);

        // A step that stopped the publication has said why, unless the connection was lost or the
        // user gave it up.
        const auto stopped = [this, &givenUp] {
            if (FGivenUp())
                return givenUp();
            FProgress_Flush();
            FBar_Show(false);
            if (!KeepAliveError.isEmpty())
                kfgMessageError(FKeepAlive_Text());
            return false;
        };
        // Every writer goes on after a file it could not write; the file is reported at the end.
        const auto written = [this](bool pWritten, const QString& pPath) {
            if (!pWritten)
                FFile_Failed(pPath);
        };
        // The customisable files this publication generated itself, to be known as such.
        QStringList generated;
        const auto generatedFile = [&](bool pWritten, const QString& pPath) {
            written(pWritten, pPath);
            if (pWritten)
                generated << pPath;
        };

        if (!FPublish_Prepare() || FGivenUp())
            return stopped();
        FProgress_Show(TextPublishStart, 0);
        FBar_Show(true);

        if (!FlagTarget_Index)
            generatedFile(FWrite_Index(), TargetDir + QStringLiteral("Index.html"));
        if (!FlagTarget_Explorer)
            generatedFile(FWrite_Explorer(), TargetDir + QStringLiteral("Explorer.html"));
        if (!FlagTarget_Welcome)
            generatedFile(FWrite_Welcome(), TargetDir + QStringLiteral("Welcome.html"));
        kfgWebGeneratedRemember(generated);

        if (!FWrite_ExplorerData() || FGivenUp())
            return stopped();

        generated.clear();
        if (!FlagTarget_StyleExplorer)
            generatedFile(FWrite_StyleExplorer(), TargetStylesDir + FileStyleExplorer);
        if (!FlagTarget_StyleModel)
            generatedFile(FWrite_StyleModel(), TargetStylesDir + FileStyleModel);
        if (!FlagTarget_StyleReport)
            generatedFile(FWrite_StyleReport(), TargetStylesDir + FileStyleReport);
        if (!FlagTarget_StyleWelcome)
            generatedFile(FWrite_StyleWelcome(), TargetStylesDir + FileStyleWelcome);

        // The engine script is generated even when a customised one was copied: applying the
        // customisations afterwards brings that one back.
        written(FWrite_ExplorerBrowser(), TargetDataDir + QStringLiteral("@Explorer_Browser.js"));
        generatedFile(FWrite_ExplorerEngine(ThemeColorScript), TargetDataDir + publishEngineScript);
        kfgWebGeneratedRemember(generated);
        written(FWrite_ExplorerLogin(), LoginScriptFile);
        written(FWrite_ExplorerEmail(), TargetDataDir + QStringLiteral("@Explorer_Email.js"));
        FWrite_ModelDisplayScript();

        // The link checker is set up before the model pages: they build object pages, which feed
        // it, while the pictures are drawn (FlagObjectPagesAhead).
        if (FlagObjProperties) {
            WebLink.cSetup_Target(Methodology, FLinkStatus_Sink(), TargetDataDir, programFolder, reportStyle,
                                  reportFile);
            WebLink.cSetup_Start(StylesFolder, FileStyleIcon);
            FlagObjectPagesAhead = true;
        }
        if (!FWrite_ModelPages(publishModelZoom) || FGivenUp())
            return stopped();
        FlagObjectPagesAhead = false;
        ModelExpoAgent.reset();

        if (FlagObjProperties) {
            if (!FWrite_ObjectPages() || FGivenUp()) {
                if (FGivenUp())
                    return givenUp();
                FProgress_Flush();
                FBar_Show(false);
                kfgMessageError(KeepAliveError.isEmpty() ? QStringLiteral("Error while publishing the object pages.")
                                                         : FKeepAlive_Text());
                return false;
            }
            written(WebLink.cReport_Write(), reportFile);
        }

        if (FGivenUp())
            return givenUp();
        // A site that lacks files is not complete: the box names them instead.
        const bool whole = FailedFiles.isEmpty();
        FProgress_Show(whole ? TextPublishDone : QString(), 100);
        FBar_Show(false);
        if (!whole)
            FFailedFiles_Show(FailedFiles);

        if (FlagObjProperties) {
            const qint64 problems = qint64(WebLink.CountAlert) + WebLink.CountNotApproved;
            if (problems > 0)
                kfgMessageWarning(TextLinksDetected + u' ' + QString::number(problems) + u' '
                                  + (problems == 1 ? TextLinksOne : TextLinksMany) + TextLinksReportHint);
        }
        if (FlagCleanupFailed)
            kfgMessageWarning(LastError.isEmpty() ? TextCleanupFailed
                                                  : TextCleanupFailed + QStringLiteral("\r\n\r\n") + LastError);
        return whole;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        ModelExpoAgent.reset();
        if (FGivenUp())
            return givenUp();
        FProgress_Show(QString(), 100);
        FBar_Show(false);
        kfgMessageError(kfgWebUnexpected(QStringLiteral("Unexpected website publishing error"), error));
        return false;
    }
}

bool kClassWebsite::cTheme_Apply()
{
    for (const QString& sheet : {FileStyleExplorer, FileStyleModel, FileStyleReport, FileStyleWelcome})
        FFiles_Delete(TargetStylesDir, sheet);
    QStringList failed;
    QStringList generated;
    const auto written = [&failed, &generated](bool pWritten, const QString& pPath) {
        if (pWritten)
            generated << pPath;
        else
            failed << pPath;
    };
    // Customised sheets are replaced too: the theme was chosen after them.
    written(FWrite_StyleExplorer(), TargetStylesDir + FileStyleExplorer);
    written(FWrite_StyleModel(), TargetStylesDir + FileStyleModel);
    written(FWrite_StyleReport(), TargetStylesDir + FileStyleReport);
    written(FWrite_StyleWelcome(), TargetStylesDir + FileStyleWelcome);
    written(FWrite_ExplorerEngine(ThemeColorScript), TargetDataDir + publishEngineScript);
    kfgWebGeneratedRemember(generated);
    FCustomFiles_Recheck();
    if (failed.isEmpty())
        return true;
    FFailedFiles_Show(failed);
    return false;
}

bool kClassWebsite::cCustomization_Apply()
{
    try {
        CopyFailures.clear();
        if (!FFolders_Equal(SourceDir, TargetDir)) {
            FCopyPages_FromSource();
            FCopyStyles_FromSource();
            FCopyImages_FromSource();
            FCopyEngine_FromSource();
        }
        // A customisation that did not reach the site is no success: the box names the files.
        if (CopyFailures.isEmpty())
            return true;
        FFailedFiles_Show(CopyFailures);
        return false;
    } catch (...) {
        return false;
    }
}
