#pragma once

#include "platform/Currency.h"

#include <QString>

class AdoQuery;
class QAbstractButton;

// Small services kept with the symbol routines: help pages, shared dialog texts, an object's
// numeric column and the rating label of a relationship.

// The folder address of the help site's pages (setting "Help"/"BaseAddress" of the ini file),
// ending with a slash; empty when unset.
QString kfgHelpBaseAddress();
// What the help commands say while no web address of the help site is set.
QString kfgHelpUnsetText();
// Opens the help site's index page in the browser, or says that no site is set; true whatever
// the outcome of opening it.
bool kfgShowHelpTopic(int pTopic);
// The column name of an object definition's release: "Release".
void kfgFieldNameRelease(QString& pName);
// Spanish captions and hints of the report assistant's four scope choices (whole project, group,
// model with sub-levels, single model); a missing control is skipped.
void kfgSetScopeCaptions(QAbstractButton* pProject, QAbstractButton* pGroup, QAbstractButton* pModelTree,
                         QAbstractButton* pModel);
// The value of the numeric column ("CostTotal" or "TimeThroughput") of one object definition;
// 0 when the object is missing or not unique, the column is not one of those, or on any error.
Currency kfgGetObjectFieldValue(AdoQuery* pQuery, const QString& pObjectId, const QString& pColumn);
// The label of a relationship's rating code 1..5 ("A+", "A", "P", "B", "B-"); empty otherwise.
QString kfgCxnValueITLabel(int pCode);
