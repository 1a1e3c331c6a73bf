#pragma once

#include <QString>

// The main window's message, status, progress and action-log texts. They exist in Spanish only;
// cLoadSpanish fills them when the main window is created, and every operation that shows or
// logs one reads it from here.
struct kMainTexts
{
    // Fills every text with its Spanish wording.
    void cLoadSpanish();

    QString TextDeleteModel;
    QString TextDeleteModelSublevels;
    QString TextDbRightsMissing;
    QString TextLogCleanupTitle;
    QString TextCreateObject;
    QString TextObjectNotAllowed;
    QString TextObjectPickHint;
    QString TextShortcutHint;
    QString TextSelectedNone;
    QString TextSelectedOne;
    QString TextSelectedMany;
    QString TextNoObjectOfType;
    QString TextModelLockedBy;
    QString TextStartupProblem;
    QString TextConfirmTitle;
    QString TextConfirmExit;
    QString TextOf;
    QString TextFor;
    QString TextProgressStarting;
    QString TextProgressPercent;
    QString TextProgressPercentWait;
    QString TextProgressDone;
    QString TextProgressCancelled;
    QString TextProject;
    QString TextGroup;
    QString TextModel;
    QString LogLogin;
    QString LogLogout;
    QString LogProjectCreatedEmpty;
    QString LogProjectCreatedGroups;
    QString LogProjectCreatedDimensions;
    QString TextNewProjectHowTo1;
    QString TextNewProjectHowTo2;
    QString LogProjectRenamed;
    QString LogProjectDeleted;
    QString LogProjectReorganized;
    QString LogProjectDefragmented;
    QString LogGroupCreated;
    QString LogGroupRenamed;
    QString LogGroupDeleted;
    QString LogModelCreated;
    QString LogModelRenamed;
    QString LogModelDeleted;
    QString LogProjectViewed;
    QString TextReadingModel;
    QString TextDeletingModel;
    QString TextObjectsNone;
    QString TextObjectsOne;
    QString TextObjectsMany;
    QString TextExplorerShown;
    QString TextExplorerHidden;
    QString TextInvalidModelID;
    QString TextZoomUnavailable;
    QString TextAiSelectModel;
    QString TextAiModelTypeUnsupported;
    QString TextAiImportPrepareError;
    QString TextAiProfileRequired;
    QString TextMySqlModeError;
    QString TextActionsProject;
    QString TextActionsGroup;
    QString TextActionsLevel1Model;
    QString TextActionsModel;
    QString TextTrainingOpened;
    QString TextTrainingFailed;
    QString TextReleaseNotesUnset;
    QString TextImageCopied;
    QString TextImageCopyError;
    // Labels of the customer-report group for one, two or more visible reports.
    QString TextReportOne;
    QString TextReportTwo;
    QString TextReportMany;
};
