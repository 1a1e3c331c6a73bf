#pragma once

#include <QString>

class AdoQuery;
class comTObj;

// The main window's name-uniqueness check without asking the user: trims the name and, when it
// differs from the object's default name and the object's type demands unique names, gives it
// back with " #01", " #02", ... when another object of that type in the object's project already
// carries it (names compared by their text keys). True when the name was given a suffix.
bool kfgNameUniquenessCheck(AdoQuery* pQuery, QString& pName, const comTObj* pObject);
