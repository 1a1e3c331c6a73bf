#pragma once

#include <QString>

#include <functional>

class AdoQuery;
class comTObj;
class kClassNameKeys;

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

// The name's check once more, in the transaction that writes it and before that transaction
// reads anything: takes the lock of the project's writers of name-unique objects (the one its
// imports take, kfgProjectImportWriters) and reads the project's names as they stand. True when
// another object of the type in the project now bears the name (one another user named since the
// check); the caller then writes nothing and checks again, with the question, once the lock is
// let go. Raises AdoError when the lock is not had or the read fails.
bool kfgNameUniqueTaken(AdoQuery* pQuery, const QString& pName, const comTObj* pObject, const QString& pDatabaseID);

// The silent check for engines that have the object but no explorer position: the project is
// that of the object's group, or the explorer's current project when the group is unknown. True
// when the name was given a suffix.
bool kfgNameUniquenessCheck(AdoQuery* pQuery, QString& pName, const comTObj* pObject);

// The project of the group as stored, whose objects the silent check compares against; empty
// when the group is unknown. Raises AdoError when the read fails.
QString kfgNameUniqueGroupProject(AdoQuery* pQuery, const QString& pGroupID);

// The project the silent check compares in, for the group's project as stored: the explorer's
// current project when that is empty.
QString kfgNameUniqueProject(const QString& pGroupProject);

// Adds the names the check compares the object's against (the project's objects of its type but
// itself; their ids in the interactive mode) to pRows, in the order read; false when the read
// failed.
bool kfgNameUniqueRowsRead(AdoQuery* pQuery, const comTObj* pObject, bool pInteractive, const QString& pDatabaseID,
                           kClassNameKeys& pRows);

// The silent check with what it reads given by the caller, who may keep it between checks:
// pGroupProject the project of the object's group as stored, pRows the names of the project
// (null when they could not be read). Each is asked only when the check needs it.
bool kfgNameUniquenessCheckIn(QString& pName, const comTObj* pObject, const std::function<QString()>& pGroupProject,
                              const std::function<const kClassNameKeys*(const QString& pProject)>& pRows);
