#pragma once

#include "platform/kColor.h"
#include "repository/kfgObjectTypes.h"

#include <QString>

class AdoField;
class AdoQuery;
class QSqlRecord;
class kObjTypeDefaults;

// The stored format of one occurrence (format columns of dbObjectOcc). Missing colours and codes
// read as -1, missing sizes as 0, a missing font name as empty; kfgObjFormatDefaults completes them.
struct kObjFormat
{
    TColor Color = -1;
    TColor ColorLaneHead = -1;
    quint8 BorderLine = 0;
    int BorderSize = 0;
    TColor BorderColor = -1;
    int BorderStyle = -1;
    bool BorderShadow = false;
    bool BorderFuzzy = false;
    QString FontName;
    int FontSize = 0;
    TColor FontColor = -1;
    int FontStyle = -1;
    bool FontBold = false;
    bool FontItalic = false;
};

// The ten format columns, each with the prefix, joined by commas.
void kfgFormatFieldList(const QString& pPrefix, QString& pList);
// Reads the format columns of a row by name into the record; true. A column missing from the
// row throws std::runtime_error (the record is then partly filled).
bool kfgReadObjFormat(kObjFormat& pFormat, const QSqlRecord& pRow);
// The ten format columns of an open result, found by name once for all its rows; valid while the
// result stays open. A column missing from the result throws the result's field-not-found error.
struct kObjFormatColumns
{
    explicit kObjFormatColumns(const AdoQuery& pDataset);
    const AdoField* Fields[10];
};
// The same for the current row of the result the columns belong to.
bool kfgReadObjFormat(kObjFormat& pFormat, const kObjFormatColumns& pColumns);
// Completes the missing fields from the methodology and the built-in type defaults: colours by
// the object's type, border flags and font by the occurrence's type. Always true.
bool kfgObjFormatDefaults(kObjFormat& pFormat, const kObjTypeDefaults& pMethodology, eObjType pObjectType,
                          eObjType pOccurrenceType);
