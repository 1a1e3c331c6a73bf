#pragma once

#include "repository/kfgRecords.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

class AdoQuery;
class AdoSnapshotReading;
class QTimer;

// What the Word, PowerPoint and Visio runs share: the main window's services they call, the
// channel back to their dialog, the scope they export and the pieces of their statements.

// What the export dialogs need of the main window; the main window sets these when it makes a
// dialog. A hook left empty is a service that is missing: no picture, no sub-levels.
struct kExportMainHooks
{
    // Renders the stored model into pFolder + pName + pExtension at pZoom per cent; false after
    // its own message.
    std::function<bool(AdoQuery* pQuery, const QString& pModelID, const QString& pFolder, const QString& pName,
                       const QString& pExtension, int pZoom)>
        ExportModelImage;
    // The model's id followed by the ids of every model below it in the explorer (without the
    // model itself when pChildrenOnly).
    std::function<QStringList(const QString& pModelID, bool pChildrenOnly)> ModelSubtreeIDs;
    // The main window's autosave and server-ping timers, which a web-site publication holds
    // still; null, or no hook, when there is none.
    std::function<QTimer*()> AutosaveTimer;
    std::function<QTimer*()> ServerPingTimer;
};

// What a run tells its dialog and asks of it; empty hooks show nothing and never stop.
struct kExportRunHooks
{
    std::function<void(const QString& pText, int pPosition)> ShowProgress;
    std::function<bool()> AbortRequested;
};

// The scope codes of the export dialogs.
enum eExportScope : int
{
    eExportProject = 1,
    eExportGroup = 2,
    eExportModelSingle = 3,
    eExportModelList = 4,
};

// The source a run exports: the explorer's ids and the chosen scope.
struct kExportSource
{
    QString DatabaseID;
    QString GroupID;
    QString ModelID;
    int Scope = eExportProject;
};

// " AND MOL.ModelType NOT IN (<list>) " for the model types left out (21,237 the FAD models,
// 238 the SIPOC models); empty when both are included, and when anything fails.
QString kfgExportModelTypeExclusion(bool pIncludeSIPOC, bool pIncludeFAD);

// The ids of the model-with-sub-levels scope: the explorer's subtree when the hook is there,
// else the model alone.
QStringList kfgExportSubtreeIDs(const kExportMainHooks& pHooks, const QString& pModelID);

// "<column> IN (:ScopeModel1,...)" over the ids (an empty list binds one empty id, which no
// model has), its values appended to pParams.
QString kfgExportIdCondition(const QString& pColumn, const QStringList& pIds, kSqlParams& pParams);

// The values of a scope's markers: :DatabaseID, :GroupID, :ModelID or the model list's.
kSqlParams kfgExportScopeParams(const kExportSource& pSource, const kExportMainHooks& pHooks);

// The refusal of a file whose reads could not start from one state of the repository: pWhat is
// what was not made ("el documento"), pReason why (AdoSnapshotReading::cBegin). A run the user
// gave up in its wait is told so instead (kfgExportGivenUp).
QString kfgExportSnapshotRefused(const QString& pWhat, const QString& pReason);
// The refusal of pWhat ("el documento") that the user gave up in its wait: "No se creó el documento:
// la operación se canceló mientras esperaba al repositorio."
QString kfgExportGivenUp(const QString& pWhat);
// What a box says of a run that stopped on pError: kfgExportGivenUp when the user gave it up in its
// wait, else that pWhat was not made and why, in the user's words (the error's own text goes to
// the log).
QString kfgExportStopped(const QString& pWhat, const std::exception& pError);

// Asked before a run saves its file and tells success: empty when every read of the run came
// from the one state pReading took (AdoSnapshotReading::cStands); else the refusal of pWhat with
// the database's reason. A run told so saves nothing: its reads after the loss gave nothing, and a
// document of placeholders is no document. A run the user gave up in its wait is refused so too
// (kfgExportGivenUp): its reads since failed.
QString kfgExportSnapshotLost(AdoSnapshotReading& pReading, const QString& pWhat);

// Opens the statement on the query with its text parameters bound; raises std::runtime_error
// with the query wrapper's error text when it fails.
void kfgExportQueryOpen(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams);

