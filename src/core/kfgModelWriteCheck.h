#pragma once

#include <QString>
#include <QStringList>

class AdoQuery;
class kClassMainServices;

// Commands that write into models other than the open one (consolidation, type conversions)
// first ask whether this user may change every model they touch: a model that another user is
// editing, or that this user has no right to change, refuses the whole command.

// The models that hold occurrences of the objects, each once, in the order first met. False
// (the list as far as it got) when the statement fails.
bool kfgModelsOfObjects(AdoQuery* pQuery, const QStringList& pObjectIds, QStringList& pModelIds);

// Empty when the current user may change every one of the models: he holds the right to edit
// models and a grant that covers the model, and no other user or machine holds a fresh edit lock
// on it. Otherwise the message that names the first model refused and why. A failed read refuses
// too. Ids that name no model are passed over.
QString kfgModelsWriteRefusal(kClassMainServices& pServices, AdoQuery* pQuery, const QStringList& pModelIds);
// Empty when no other user or machine holds a fresh edit lock on any model of the repository;
// otherwise the message that names the first model held (in the order of the models' ids) and
// its holder, as kfgModelsWriteRefusal names it. A failed read refuses too.
QString kfgModelsInUseRefusal(kClassMainServices& pServices, AdoQuery* pQuery);
