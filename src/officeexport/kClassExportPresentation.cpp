/*
 * Builds a PowerPoint presentation from the models of the chosen scope. FExportPresentation puts
 * three queries on one snapshot, refreshes the names in Options from it, adds a title slide and
 * then walks the model rows. For each row a hook makes the model's picture in a temporary folder
 * and a slide takes it from there; a section slide goes in front where the group or level changes.
 * Options and MainHooks have to be filled before the run, since without the picture hook no model
 * gets a slide.
 */
#include "officeexport/kClassExportPresentation.h"

#include "office/kClassMSPowerPoint.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/AdoSnapshotReading.h"
#include "repository/kfgRecords.h"
#include "util/kfgConvert.h"
#include "util/kfgDates.h"
#include "util/kfgFields.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QDateTime>
#include <QTemporaryDir>

namespace {

const QString presentationHeading = QStringLiteral(" CREAR PRESENTACIÓN MS-POWERPOINT \r\n \r\n ");
const QString presentationNoPowerPoint =
    presentationHeading
    + QStringLiteral("Sistema no puede \r\n \r\n abrir el aplicación Powerpoint \r\n \r\n chequear si el Powerpoint está "
                     "instalado ");
const QString presentationNotMade =
    presentationHeading + QStringLiteral("Powerpoint no puede \r\n \r\n crear una nueva presentación ");
const QString presentationNoMaster =
    presentationHeading
    + QStringLiteral("Sistema no puede \r\n \r\n encontrar lamina maestra del Powerpoint \r\n \r\n Continuar utilizando "
                     "estándar ");
// What a refused run did not make.
const QString presentationWhat = QStringLiteral("la presentación");
// Equals no group name.
const QString presentationNoGroup = QStringLiteral("<<\x01 no group \x01>>");
// The model pictures go onto the slides as metafiles.
const QString presentationPictureType = QStringLiteral(".emf");

}  // namespace

// The three queries must be different ones: pQryExclusive holds the model rows open while pQryAux2
// looks up parent names and pQryMain is lent to the picture hook.
kClassExportPresentation::kClassExportPresentation(AdoQuery* pQryExclusive, AdoQuery* pQryAux2, AdoQuery* pQryMain)
    : pQryExclusive(pQryExclusive), pQryAux2(pQryAux2), pQryMain(pQryMain)
{
}

QString kClassExportPresentation::FGetModelTypeExclusion() const
{
    // The result is put straight behind a finished condition, so a non-empty one has to begin with
    // its own AND.
    return kfgExportModelTypeExclusion(Options.ModelSIPOC, Options.ModelFAD);
}

// The group's and the model's name columns are both called Name, so FExportPresentation reads them
// by position, 0 and 1, and the other columns by name. Keep those two in front.
QString kClassExportPresentation::FGetModelSelectSQL() const
{
    QString sql = QStringLiteral("SELECT GRP.Name, MOL.Name, MOL.ModelIDParent, MOL.ModelID, MOL.ModelLevel, MOL.ModelType ")
                  + QStringLiteral(" FROM dbGroup GRP, dbModel MOL");
    // The ids are bound, never written into the statement.
    switch (Options.Source.Scope) {
    case eExportModelSingle:
        sql += QStringLiteral(" WHERE MOL.ModelID = :ModelID") + QStringLiteral(" AND")
               + QStringLiteral(" MOL.GroupID = GRP.GroupID") + FGetModelTypeExclusion();
        break;
    case eExportModelList: {
        // These values are dropped; the run binds the ones FGetModelSelectParams works out from
        // the same source and hooks.
        kSqlParams unused;
        sql += QStringLiteral(" WHERE ")
               + kfgExportIdCondition(QStringLiteral("MOL.ModelID"), kfgExportSubtreeIDs(MainHooks, Options.Source.ModelID),
                                      unused)
               + FGetModelTypeExclusion() + QStringLiteral(" AND") + QStringLiteral(" MOL.GroupID = GRP.GroupID");
        break;
    }
    case eExportGroup:
        sql += QStringLiteral(" WHERE GRP.GroupID = :GroupID") + QStringLiteral(" AND")
               + QStringLiteral(" GRP.GroupID = MOL.GroupID") + FGetModelTypeExclusion();
        break;
    default:
        sql += QStringLiteral(" WHERE GRP.DatabaseID = :DatabaseID") + QStringLiteral(" AND")
               + QStringLiteral(" GRP.GroupID = MOL.GroupID") + FGetModelTypeExclusion();
        break;
    }
    // The section slides rest on this order: the rows of one group and level stay together, so
    // they share one section. Were the type or the name sorted ahead of the level, the level would
    // jump back and forth and sections would repeat.
    return sql + QStringLiteral(" ORDER BY GRP.Name ASC, MOL.ModelLevel ASC, MOL.ModelType DESC, MOL.Name ASC");
}

kSqlParams kClassExportPresentation::FGetModelSelectParams() const
{
    return kfgExportScopeParams(Options.Source, MainHooks);
}

QString kClassExportPresentation::FScopeSubtitle() const
{
    // Only the scope's wording is put in capitals; the name below it keeps its spelling. The names
    // come from Options, so FReadSourceNames has to run first if they are to match the snapshot.
    switch (Options.Source.Scope) {
    case eExportModelSingle:
        return QStringLiteral("Sólo modelo seleccionado").toUpper() + QStringLiteral("\r\n") + Options.ModelName;
    case eExportModelList:
        return QStringLiteral("Modelo y todos sus subniveles").toUpper() + QStringLiteral("\r\n") + Options.ModelName;
    case eExportGroup:
        return QStringLiteral("Grupo y todos sus contenidos").toUpper() + QStringLiteral("\r\n") + Options.GroupName;
    default:
        return QStringLiteral("Proyecto completo").toUpper();
    }
}

void kClassExportPresentation::FProgress(const QString& pText, int pPosition)
{
    if (RunHooks.ShowProgress)
        RunHooks.ShowProgress(pText, pPosition);
}

bool kClassExportPresentation::FExportPresentation()
{
    MasterFallback = false;
    // Every slide from one state of the repository: a model another user deletes meanwhile keeps
    // the slide it had when the run began.
    AdoSnapshotReading reading;
    QString problem;
    if (!reading.cBegin({&pQryExclusive, &pQryAux2, &pQryMain}, &problem)) {
        kfgMessageError(presentationHeading + kfgExportSnapshotRefused(presentationWhat, problem));
        return false;
    }
    // A read that the loss of the snapshot's session left empty (a model without its slide) has no
    // place in the presentation: the run stops with the refusal and saves nothing.
    const auto readsLost = [&] {
        const QString refusal = kfgExportSnapshotLost(reading, presentationWhat);
        if (!refusal.isEmpty())
            kfgMessageError(presentationHeading + refusal);
        return !refusal.isEmpty();
    };
    // The model pictures live in a private folder of this run.
    QTemporaryDir pictures;
    const QString folder = pictures.path() + u'/';
    const QString picture = kfgNewGUID();
    int lastLevel = -1;
    QString lastGroup = presentationNoGroup;
    // Declared after pictures and so destroyed before it: QTemporaryDir deletes the folder with
    // its pictures when the function returns, on whichever path, and this object is gone by then.
    kClassMSPowerPoint powerPoint;
    try {
        FProgress(QStringLiteral(" Leyendo los datos para la exportación "), 3);
        FReadSourceNames(pQryAux2);
        kfgExportQueryOpen(pQryExclusive, FGetModelSelectSQL(), FGetModelSelectParams());
        FProgress(QStringLiteral(" Iniciando el aplicación Powerpoint "), 6);
        if (!pictures.isValid() || !powerPoint.cPowerPoint_Start(false)) {
            kfgMessageError(presentationNoPowerPoint);
            return false;
        }
        if (Options.MasterDefault) {
            if (!powerPoint.cPresentation_New()) {
                kfgMessageError(presentationNotMade);
                return false;
            }
        } else if (!powerPoint.cPresentation_OpenTemplate(Options.MasterFile)) {
            if (!powerPoint.cPresentation_New()) {
                kfgMessageError(presentationNotMade);
                return false;
            }
            kfgMessageWarning(presentationNoMaster);
            MasterFallback = true;
        }
        powerPoint.cPowerPoint_Minimize();
        FProgress(QStringLiteral(" Escribiendo el título de la presentación "), 15);
        // Added before the loop, so a scope that yields no models still ends in a presentation
        // with its title slide.
        powerPoint.cSlide_AddTitle(Options.DatabaseName, FScopeSubtitle(),
                                   kfgFormatDateTimeText(kfgDateTimeFormat(), QDateTime::currentDateTime()), 1);
        FProgress(QStringLiteral(" Escribiendo los Modelos "), 20);
        // One path serves for all models, made of the same three parts the hook is given. Each
        // picture takes the place of the last, so cSlide_Picture has to run before the next turn
        // of the loop.
        powerPoint.PictureFile = folder + picture + presentationPictureType;
        AdoQuery* rows = pQryExclusive;
        const int count = rows->RecordCount();
        int index = 0;
        for (rows->First(); !rows->Eof(); rows->Next(), ++index) {
            // Stands ahead of the stop test, because a stop saves and a presentation with lost
            // reads must not be saved.
            if (readsLost())
                return false;
            if (RunHooks.AbortRequested && RunHooks.AbortRequested()) {
                const bool saved = powerPoint.cPresentation_SaveAsClose(Options.TargetFile);
                powerPoint.cPowerPoint_QuitIfIdle();
                return saved;
            }
            // With 40 models the first gives 16 + 80 / 40 = 18 and the last gives 96, just below
            // the 98 shown while saving.
            FProgress(QStringLiteral(" Escribiendo el Modelo # ") + QString::number(index + 1) + QStringLiteral(" / ")
                          + QString::number(count),
                      16 + (80 * (index + 1)) / count);
            const QString groupName = rows->Fields(0)->AsString();
            const QString modelName = rows->Fields(1)->AsString();
            const QString parentID = kfgVariantToString(rows->FieldByName(QStringLiteral("ModelIDParent"))->Value());
            const QString modelID = rows->FieldByName(QStringLiteral("ModelID"))->AsString();
            const int level = rows->FieldByName(QStringLiteral("ModelLevel"))->AsInteger();
            const QString parentName = parentID.isEmpty() ? QStringLiteral("-") : kfgGetModelName(pQryAux2, parentID);
            // A model whose picture cannot be made gets no slide.
            if (!MainHooks.ExportModelImage
                || !MainHooks.ExportModelImage(pQryMain, modelID, folder, picture, presentationPictureType, 100)) {
                // Given up in the picture's wait: no presentation without it.
                if (kfgCommandGivenUp() && readsLost())
                    return false;
                continue;
            }
            // The group is tested as well as the level: going from level 2 of one group to level 2
            // of the next still needs a section. Models skipped above do not reach this point, so
            // a group and level without a single picture gets no section slide.
            if (level != lastLevel || groupName != lastGroup) {
                lastGroup = groupName;
                if (Options.Source.Scope != eExportModelSingle) {
                    // For a model with sub-levels or a group the heading is the same on each
                    // section and just the level changes; for the whole project it is the group of
                    // the current row.
                    const QString title = Options.Source.Scope == eExportModelList ? Options.ModelName
                                          : Options.Source.Scope == eExportGroup   ? Options.GroupName
                                                                                   : groupName;
                    powerPoint.cSlide_AddTitle(title, QStringLiteral("Modelos de nivel") + u' ' + QString::number(level),
                                               QStringLiteral("Generado por VIMO Derariz"), -1);
                }
                lastLevel = level;
            }
            // The "-" that stands for no parent has one character and so fails the length test, as
            // an empty name does; the footer is then a single blank.
            const QString footer =
                parentName.size() >= 2 ? QStringLiteral("Detallado de") + u' ' + kfgNormalizeText(parentName) : QStringLiteral(" ");
            powerPoint.cSlide_AddTitleOnly(modelName, footer, -1);
            // The index counts skipped models too: if the second of three has no picture, the
            // names are Slide 0 and Slide 2.
            powerPoint.cSlide_Picture(QStringLiteral("Slide") + u' ' + QString::number(index), Options.ModelRotate);
        }
        // The test in the loop runs at the start of a row, so a loss during the last row, or one
        // that ended the rows early, shows only here.
        if (readsLost())
            return false;
        kfgBringApplicationToFront();
        FProgress(QStringLiteral(" Grabando la presentación y Cerrando Powerpoint "), 98);
        // A presentation that could not be saved is no result: the class has said why.
        const bool saved = powerPoint.cPresentation_SaveAsClose(Options.TargetFile);
        powerPoint.cPowerPoint_QuitIfIdle();
        if (!saved)
            return false;
        FProgress(QStringLiteral(" Exportación para Powerpoint terminada "), 100);
        kfgBringApplicationToFront();
        return true;
    } catch (const std::exception& error) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmExportPowerpoint::FExportPresentation: ")
                    + QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmExportPowerpoint::FExportPresentation"));
    }
    kfgBringApplicationToFront();
    // A run the user gave up in its wait says so, not that the file could not be made.
    if (!readsLost())
        kfgMessageError(kfgCommandGivenUp() ? presentationHeading + kfgExportGivenUp(presentationWhat) : presentationNotMade);
    return false;
}

// Writes into Options, so after a run the caller finds the names as the snapshot had them wherever
// the read gave one.
void kClassExportPresentation::FReadSourceNames(AdoQuery* pQuery)
{
    // A name the state cannot give (a part deleted meanwhile, a failed read) stays as the dialog
    // had it.
    const auto take = [](QString& pName, const QString& pRead) {
        if (!pRead.isEmpty())
            pName = pRead;
    };
    take(Options.DatabaseName, kfgGetDatabaseName(pQuery, Options.Source.DatabaseID));
    if (!Options.Source.GroupID.isEmpty())
        take(Options.GroupName, kfgGetGroupName(pQuery, Options.Source.GroupID));
    if (!Options.Source.ModelID.isEmpty())
        take(Options.ModelName, kfgGetModelName(pQuery, Options.Source.ModelID));
}
