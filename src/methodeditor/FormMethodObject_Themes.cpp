// TfrmMethodObject: the colour themes, the two-colour theme and the synchronisation of the
// occurrences' colours with the methodology.
#include "methodeditor/FormMethodObject.h"

#include "core/kClassMainServices.h"
#include "core/kMainWindowPort.h"
#include "core/kSetCommand.h"
#include "editor/TfrmModel.h"
#include "methodeditor/kSampleShape.h"
#include "methodeditor/kSeedProgressBar.h"
#include "util/kfgCommandStop.h"
#include "util/kfgConvert.h"
#include "util/kfgDialogs.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QAction>
#include <QCheckBox>

void TfrmMethodObject::FMainWindowRefresh()
{
    TfrmModel* model = FMainModelWindow();
    if (!model)
        return;
    // A copy: reopening the model closes the window that holds the id.
    const QString modelID = model->ModelID;
    try {
        pMain->cModelOpen(modelID, false);
        pMain->cMethodologyLoad();
        pMain->cObjectBarRebuild();
    } catch (...) {
        // The colours are in the repository; the model shows them when it is opened again.
    }
}

bool TfrmMethodObject::FSetCommandBegin(std::unique_ptr<kSetCommand>& pRun)
{
    pRun.reset();
    kClassMainServices* services = FMainServices();
    if (!services)
        return true;
    auto run = std::make_unique<kSetCommand>(*services, AdoConnection::WriterWork::ApplyingTheme);
    if (const QString refusal = run->cBegin(); !refusal.isEmpty()) {
        kfgMessageWarning(refusal);
        return false;
    }
    TfrmModel* model = FMainModelWindow();
    if (model && model->LockHeld && model->Changed && !model->cDBModelSave()) {
        run->cEnd();
        kfgMessageError(QStringLiteral(" MODELO NO GRABADO \r\n \r\n Sistema no puede grabar el modelo \r\n \r\n ") + model->ModelName
                        + QStringLiteral(" \r\n \r\n No se ha cambiado nada "));
        return false;
    }
    pRun = std::move(run);
    return true;
}

QString TfrmMethodObject::FThemeName(const QAction* pAction)
{
    return kfgNormalizeText(pAction->text());
}

void TfrmMethodObject::FApplyThemeRun(const QString& pProgressText, const QString& pThemeName,
                                      const std::function<bool(kSeedProgress*)>& pRun)
{
    std::unique_ptr<kSetCommand> run;
    if (!FSetCommandBegin(run))
        return;
    kSeedProgressBar bar(proExecution);
    Progress.cStart(pProgressText, 100);
    const bool applied = pRun(&bar);
    const kClassColorTheme& theme = VimoDatabase.ColorTheme;
    // A theme that could not be applied is said so: silence would pass for success. One that
    // lost the repository to the others on the way, or that the user gave up in its wait, says
    // that it stopped there.
    const bool lost = !applied && (theme.HoldLost || run->cHoldLost());
    const bool givenUp = !applied && !lost && (theme.GivenUp || kfgCommandGivenUp());
    run.reset();
    // Said before the editor reads the types again: the box ends the wait the user gave up, whose
    // later statements would fail.
    if (givenUp)
        kfgMessageError(kSetCommand::cGivenUpText());
    // A run refused part of the way keeps what it wrote: the editor then shows the types as the
    // repository holds them, or its next save would write the old colours back over the theme's.
    if (applied || theme.WrittenRows > 0) {
        ThemeApplied = true;
        FMethodologyReload();
    }
    Progress.cFinish();
    FMainWindowRefresh();
    if (lost)
        kfgMessageError(kSetCommand::cHoldLostText());
    else if (applied)
        kfgMessageInfo(TextThemeDone);
    else if (!givenUp)
        kfgMessageError(TextThemeFailed.arg(pThemeName));
}

void TfrmMethodObject::actApplyTheme_Vimo_LegacyExecute()
{
    FApplyThemeRun(TextThemeLegacy, FThemeName(actApplyTheme_Vimo_Legacy), [this](kSeedProgress* pBar) {
        return VimoDatabase.cColorThemeApplyLegacy(pBar, true, true);
    });
}

void TfrmMethodObject::actApplyTheme_Vimo_NeoExecute()
{
    FApplyThemeRun(TextThemeNeo, FThemeName(actApplyTheme_Vimo_Neo), [this](kSeedProgress* pBar) { return VimoDatabase.cColorThemeApply(pBar, true, true); });
}

void TfrmMethodObject::actApplyTheme_Other_BizagiExecute()
{
    FApplyThemeRun(TextThemeBizagi, FThemeName(actApplyTheme_Other_Bizagi), [this](kSeedProgress* pBar) {
        return VimoDatabase.cColorThemeApplyOtherBizagi(pBar, true, true);
    });
}

void TfrmMethodObject::actApplyTheme_Other_ArisExpressExecute()
{
    FApplyThemeRun(TextThemeArisExpress, FThemeName(actApplyTheme_Other_ArisExpress), [this](kSeedProgress* pBar) {
        return VimoDatabase.cColorThemeApplyOtherArisExpress(pBar, true, true);
    });
}

void TfrmMethodObject::actApplyTheme_TwoColorsExecute()
{
    kColorStyle process;
    process.Color = shpProcess->BrushColor();
    process.BorderColor = shpProcess->PenColor();
    process.Draw3D = ckbProcess_3D->isChecked();
    process.DrawShadow = ckbProcess_Shadow->isChecked();
    kColorStyle other;
    other.Color = shpDimensions->BrushColor();
    other.BorderColor = shpDimensions->PenColor();
    other.Draw3D = ckbDimensions_3D->isChecked();
    other.DrawShadow = ckbDimensions_Shadow->isChecked();
    FApplyThemeRun(TextThemeCustom, QStringLiteral("personalizado"), [this, process, other](kSeedProgress* pBar) {
        return VimoDatabase.cColorThemeApplyTwoColors(pBar, process, true, true, other);
    });
}

namespace {

// The three single-colour presets of the two-colour theme: fill, border and both effects.
void methodMonoPreset(TfrmMethodObject& pWindow, TColor pFill, TColor pBorder, bool pEffects)
{
    for (kSampleShape* shape : {pWindow.shpProcess, pWindow.shpDimensions}) {
        shape->SetBrushColor(pFill);
        shape->SetPenColor(pBorder);
    }
    for (QCheckBox* box : {pWindow.ckbProcess_3D, pWindow.ckbProcess_Shadow, pWindow.ckbDimensions_3D,
                           pWindow.ckbDimensions_Shadow})
        box->setChecked(pEffects);
    pWindow.actApplyTheme_TwoColorsExecute();
}

void methodPickShapeColor(TfrmMethodObject& pWindow, kSampleShape* pShape, bool pFill)
{
    const TColor chosen = kfgChooseColor(pFill ? pShape->BrushColor() : pShape->PenColor(), &pWindow);
    pFill ? pShape->SetBrushColor(chosen) : pShape->SetPenColor(chosen);
}

}  // namespace

void TfrmMethodObject::actApplyTheme_Mono_WhiteExecute()
{
    methodMonoPreset(*this, kfgRGB(255, 255, 255), kfgRGB(128, 128, 128), false);
}

void TfrmMethodObject::actApplyTheme_Mono_BlueExecute()
{
    methodMonoPreset(*this, kfgRGB(202, 225, 255), kfgRGB(108, 123, 139), true);
}

void TfrmMethodObject::actApplyTheme_Mono_GoldExecute()
{
    methodMonoPreset(*this, kfgRGB(236, 214, 136), kfgRGB(128, 128, 0), true);
}

void TfrmMethodObject::actConfigProcess_ObjectColorExecute()
{
    methodPickShapeColor(*this, shpProcess, true);
}

void TfrmMethodObject::actConfigProcess_BorderColorExecute()
{
    methodPickShapeColor(*this, shpProcess, false);
}

void TfrmMethodObject::actConfigDimensions_ObjectColorExecute()
{
    methodPickShapeColor(*this, shpDimensions, true);
}

void TfrmMethodObject::actConfigDimensions_BorderColorExecute()
{
    methodPickShapeColor(*this, shpDimensions, false);
}

void TfrmMethodObject::actSyncronize_AllModelsExecute()
{
    std::unique_ptr<kSetCommand> run;
    if (!FSetCommandBegin(run))
        return;
    // The colours come from the saved methodology: a refused save stops here.
    if (!FSaveAndRename())
        return;
    ObjTypesChanged = false;
    IconsChanged = false;
    IconsRenderPending = false;
    actObjects_Methodology_Save->setEnabled(false);
    kSeedProgressBar bar(proExecution);
    Progress.cStart(TextSyncRun, 100);
    const bool synchronised = VimoDatabase.cColorThemeSyncAllModels(&bar);
    const kClassColorTheme& theme = VimoDatabase.ColorTheme;
    const bool lost = !synchronised && (theme.HoldLost || run->cHoldLost());
    const bool givenUp = !synchronised && !lost && (theme.GivenUp || kfgCommandGivenUp());
    run.reset();
    if (givenUp)
        kfgMessageError(kSetCommand::cGivenUpText());
    Progress.cFinish();
    FMainWindowRefresh();
    if (lost)
        kfgMessageError(kSetCommand::cHoldLostText());
    else if (synchronised)
        kfgMessageInfo(TextSyncDone);
}
