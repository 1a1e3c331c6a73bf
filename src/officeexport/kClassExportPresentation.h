#pragma once

#include "export/kExportRun.h"

#include <QString>

class AdoQuery;

// The options of one PowerPoint presentation, as the PowerPoint dialog's controls hold them.
struct kExportPresentationOptions
{
    kExportSource Source;
    QString DatabaseName, GroupName, ModelName;
    bool ModelRotate = true;
    bool ModelSIPOC = true;
    bool ModelFAD = true;
    bool MasterDefault = true;
    QString MasterFile;   // the presentation whose masters are used when MasterDefault is off
    QString TargetFile;
};

// The presentation of a project, a group, a model with its sub-levels or one model: a title
// slide, a section slide at each change of group or level and one slide per model with its
// picture fitted. It runs without a window on the options and hooks its dialog gives it.
class kClassExportPresentation
{
public:
    kClassExportPresentation(AdoQuery* pQryExclusive, AdoQuery* pQryAux2, AdoQuery* pQryMain);

    // True when the presentation was saved, also after a stop (the slides made so far); false
    // after the message of a failure, a failed save among them, and after the refusal when the
    // session of its snapshot was lost (nothing is saved then). The slides name the project,
    // group and model as the snapshot reads them.
    bool FExportPresentation();

    // The models in scope; ids are markers whose values FGetModelSelectParams gives.
    QString FGetModelSelectSQL() const;
    kSqlParams FGetModelSelectParams() const;
    QString FGetModelTypeExclusion() const;
    // The title slide's subtitle for the scope.
    QString FScopeSubtitle() const;

    kExportPresentationOptions Options;
    kExportMainHooks MainHooks;
    kExportRunHooks RunHooks;
    // Set when the chosen master could not be used and the default design took its place.
    bool MasterFallback = false;

private:
    void FProgress(const QString& pText, int pPosition);
    // The project's, group's and model's names of the source as the run's state of the
    // repository has them, for the title and section slides.
    void FReadSourceNames(AdoQuery* pQuery);

    AdoQuery* pQryExclusive = nullptr;
    AdoQuery* pQryAux2 = nullptr;
    AdoQuery* pQryMain = nullptr;
};
