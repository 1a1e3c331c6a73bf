#pragma once

#include <QString>

class AdoQuery;
class comTObj;

// The name-uniqueness check of object definitions. Object types of the methodology may demand
// that no two objects of the type in one project share a name (names compared by their text
// keys). A clashing name is made unique with " #01", " #02", ... (plain from 10 on); in the
// interactive mode the user may instead choose to reuse the existing object, so that the diagram
// gets a new occurrence of it.

// The part of a name that the numbered suffix is added to. A name without " #" comes back
// whole. Silent: the text before the first " #". Interactive: the text up to a second " #" when
// the text after the first holds one, else the whole name.
QString kfgNameBase(const QString& pName, bool pInteractive);

// The check itself: trims pName and, when the name may be written, leaves the final name in it.
// True when the name may be written (unchanged, made unique or an existing object chosen, whose
// id then goes into the object's cObjectID); false when the user cancelled (the name becomes the
// object's default name) or the query failed (the name stays as typed, trimmed). pDatabaseID is
// the project whose objects count.
bool kfgNameUniquenessCheck(AdoQuery* pQuery, QString& pName, comTObj* pObject, bool pInteractive,
                            const QString& pDatabaseID);

// The silent check for engines that have the object but no explorer position: the project is
// that of the object's group, or the explorer's current project when the group is unknown. True
// when the name was given a suffix.
bool kfgNameUniquenessCheck(AdoQuery* pQuery, QString& pName, const comTObj* pObject);
