#pragma once

#include <QString>

class AdoQuery;

// Record functions of the repository: small statements that other subsystems run on a query
// component the caller lends.

// True when the table opens on the query. Refuses, without a statement, a name holding anything
// but letters, digits, "_" and "." (so a name can never extend the statement). Raises nothing.
bool kfgTableExists(AdoQuery* pQuery, const QString& pTable);
