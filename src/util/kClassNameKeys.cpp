/*
 * Keeps rows in a vector that only grows and finds them through hash tables of indexes: by ID, and
 * by text key with a count of rows per key. cAdd feeds all of them; a cRename to another key moves
 * the key entries while the row keeps its index.
 */
#include "util/kClassNameKeys.h"

#include "util/kfgText.h"

void kClassNameKeys::cAdd(const QString& pName, const QString& pID)
{
    const QString key = kfgGetTextKey(pName);
    if (!FFirst.contains(key))
        FFirst.insert(key, FRows.size());
    // A key not counted yet starts from zero here.
    ++FCount[key];
    if (!FByID.contains(pID))
        FByID.insert(pID, FRows.size());
    FRows.push_back({pName, pID, key});
}

bool kClassNameKeys::cAddUnique(const QString& pName, const QString& pID)
{
    if (FCount.value(kfgGetTextKey(pName)) > 0 || FByID.contains(pID))
        return false;
    cAdd(pName, pID);
    return true;
}

bool kClassNameKeys::cRename(const QString& pID, const QString& pName)
{
    const auto found = FByID.constFind(pID);
    if (found == FByID.constEnd())
        return true;
    Row& row = FRows[*found];
    const QString key = kfgGetTextKey(pName);
    if (key == row.Key) {
        row.Name = pName;
        return true;
    }
    // FFirst knows just one row per key, so a row that shares its old key cannot leave it.
    if (FCount.value(row.Key) != 1 || FCount.value(key) > 0)
        return false;
    FCount.remove(row.Key);
    FFirst.remove(row.Key);
    FCount.insert(key, 1);
    FFirst.insert(key, *found);
    row.Name = pName;
    row.Key = key;
    return true;
}

const kClassNameKeys::Row* kClassNameKeys::cFirst(const QString& pKey) const
{
    const auto found = FFirst.constFind(pKey);
    // Points into the vector, so a later cAdd can invalidate it.
    return found == FFirst.constEnd() ? nullptr : &FRows[*found];
}

QString kClassNameKeys::cFreeName(const QString& pBase) const
{
    QString base = pBase;
    QString candidate = pBase;
    bool firstMatch = true;
    int counter = 0;
    // Each new candidate is compared against all the rows again.
    for (const Row* row = cFirst(kfgGetTextKey(candidate)); row != nullptr; row = cFirst(kfgGetTextKey(candidate))) {
        if (firstMatch) {
            // The stored form wins over the typed one.
            base = row->Name;
            // The base is fixed after the first clash, so suffixes replace each other: " #02"
            // follows " #01", never " #01 #02".
            firstMatch = false;
        }
        ++counter;
        candidate = base + QStringLiteral(" #") + (counter < 10 ? QStringLiteral("0") : QString()) + QString::number(counter);
    }
    return candidate;
}
