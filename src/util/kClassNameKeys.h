#pragma once

// Names of objects as the repository's look-ups by name compare them: by their text keys
// (kfgGetTextKey), the first row read of a key winning. Read once and kept, a set of names
// answers every look-up of an import without a statement each.

#include <QHash>
#include <QString>

#include <vector>

class kClassNameKeys
{
public:
    struct Row
    {
        QString Name;
        QString ID;
        QString Key;
    };

    // Adds a row after those there, whatever its key (rows as read).
    void cAdd(const QString& pName, const QString& pID);
    // Adds a row of a key not there yet; false (nothing added) when a row of the key is there,
    // since which of two rows of a key comes first is then the engine's order, not ours.
    bool cAddUnique(const QString& pName, const QString& pID);
    // Gives the row of pID the name pName; false (nothing changed) when that would leave two rows
    // of one key or take the row from under another of its old key. True when pID is not there.
    bool cRename(const QString& pID, const QString& pName);
    // The first row of the key; null when there is none.
    const Row* cFirst(const QString& pKey) const;
    // pBase when no row has its key; otherwise the stored form of the first clash with " #01",
    // " #02", ... (plain from 10 on), the first whose key no row has.
    QString cFreeName(const QString& pBase) const;

private:
    std::vector<Row> FRows;
    // The first row of each key, and how many rows have it.
    QHash<QString, size_t> FFirst;
    QHash<QString, int> FCount;
    QHash<QString, size_t> FByID;
};
