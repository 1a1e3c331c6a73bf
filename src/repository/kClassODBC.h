#pragma once

#include <QString>

// Keeps the freeware file repository in shape: the data-source lookup, the compaction of the
// repository file and the start counter that decides when compaction is due. The repository
// file is an SQLite database here, so compaction is SQLite's VACUUM: it rewrites the file in
// place under the database's own journal, so a failure leaves the file as it was.
class kClassODBC
{
public:
    // No database or registry access.
    kClassODBC();
    ~kClassODBC();

    // The "DBQ" value of the data source's key; false for a name of fewer than 3 characters or
    // a missing or empty value.
    bool cGetDsnFilePath(const QString& pDsnName, QString& pPath);
    // Compacts folder + file name; a folder of 2 characters or fewer, or one that does not
    // exist, is replaced by the program folder. pMessage tells the outcome and ends with the
    // full path. File repositories carry no password here, so pPassword is not needed.
    bool cCompactAccessFile(const QString& pFolder, const QString& pFileName, QString& pMessage,
                            const QString& pPassword);
    // Compacts the freeware repository file: the given one, or with an empty file name the
    // file of the data source "VIMO ZOZU++ Zurizaru", else the default folder and file name.
    bool cCompactFreewareDatabase(const QString& pFolder, const QString& pFileName);
    // Counts this start under the value name; true when compaction is due (every 31st start).
    // A stored count that is no whole number is left alone and gives false.
    bool cCheckStartCounter(const QString& pValueName);

    QString Name;  // "DSN ODBC"
};
