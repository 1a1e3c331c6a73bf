#pragma once

#include <QString>
#include <QStringList>

// The query holder that the backup restore keeps: two texts, the delimiter "¤" and three text
// lists, the third one split strictly at "¤". Nothing reads or writes it after construction.
class kClassSQL
{
public:
    kClassSQL();

    QString Text1;
    QString Text2;
    QString Delimiter;
    QStringList List1;
    QStringList List2;
    QStringList List3;
    // The third list's delimiter and its strict splitting (no splitting at blanks or quotes).
    QChar List3Delimiter;
    bool List3StrictDelimiter = false;
};
