#pragma once

#include <QString>
#include <QStringList>

// File helpers without state.
class kClassFileUtils
{
public:
    // Loads the whole text file into the list, one entry per line, in the encoding it detects
    // (mark excluded). False with the reason in pError; the list is then empty. Lines with
    // undecodable bytes hold U+FFFD; their number goes to pBadLines when given.
    static bool FFileRead_List(const QString& pFileName, QStringList* pList, QString& pError,
                               int* pBadLines = nullptr);
};
