#pragma once

#include <QString>
#include <QStringList>

class AdoQuery;

// Model scope lists for the exports that work on a model and everything below it: the model's
// ancestors, and the models in its scope (its sub-models, then, pass after pass, the models that
// the objects placed in the scope lead to as sub-level or allocated models).
//
// The lists come from the repository's model rows, never from the explorer tree: the tree holds a
// project's models only once that project has been loaded, and a scope taken from it would
// silently miss models. Sub-models are listed depth first, each level ordered by name as the
// explorer shows it. The id "0" stands for no model and is never listed.

// Clears both lists; fills the ancestors (nearest first, up to the first-level model) and the
// scope (sub-models, then the models reached through object links). False, with both lists
// empty, when the model does not exist; false also after a failure, keeping what was collected.
bool kfgModelScope(AdoQuery* pQuery, const QString& pModelId, QStringList& pAncestors, QStringList& pScope);

// Clears the list and fills the ancestors; false when the model does not exist or on a failure.
bool kfgModelAncestors(AdoQuery* pQuery, const QString& pModelId, QStringList& pAncestors);

// Appends the parent, the grandparent, ... of the model, up to the first-level model; the model
// itself is not appended. Raises on a failed query.
void kfgCollectAncestorIDs(AdoQuery* pQuery, const QString& pModelId, QStringList& pList);

// Appends the model's sub-models, depth first (each child followed by its own sub-models, the
// children of one model by name); the model itself is not appended. Raises on a failed query.
void kfgCollectDescendantIDs(AdoQuery* pQuery, const QString& pModelId, QStringList& pList);

// Adds to the scope the models reachable through object links, starting from the scope and the
// model, at most 99 passes; each pass follows the models found by the one before. With
// pProcessObjectsOnly only objects of types 5, 10 and 7 are read; with pProcessModelsOnly only
// models of type 10 or 231 are searched. Always true.
bool kfgExpandScope(AdoQuery* pQuery, QStringList& pScope, const QString& pModelId, bool pProcessObjectsOnly,
                    bool pProcessModelsOnly);

// One pass: for each model of the frontier, the sub-level and allocated models of the objects
// placed in it. Each id not yet in the scope is added to the scope and to the new ids (cleared
// first); a new sub-level model brings its own sub-models along. False, keeping what was added,
// when a query fails.
bool kfgModelLinksExpand(AdoQuery* pQuery, const QStringList& pFrontier, bool pProcessObjectsOnly,
                         bool pProcessModelsOnly, QStringList& pNewIds, QStringList& pScope);
