#pragma once

#include "aimodel/kClassVimoShared.h"

// The name look-up both record classes share: the first row (in the database's order) whose
// first column equals pName after upper-casing gives the second column.
bool kfgVimoFindName(kClassVimoShared& pAccess, const QString& pSql, const kSqlParams& pParams, const QString& pName,
                     QString& pID);
