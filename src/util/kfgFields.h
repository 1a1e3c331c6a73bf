#pragma once

#include "platform/AdoTypes.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

class AdoField;
class QComboBox;

// Values out of variants and database fields with one rule for NULL (a database NULL: a typed
// variant that holds no value) and Empty (a variant never assigned), kinds and display of result
// columns, and combo boxes filled from a stored list of choices.

// The text form of a value: "" for NULL and Empty; numbers and dates in fixed forms (a point as
// the decimal mark, dates "yyyy-mm-dd hh:nn:ss"), never the machine's locale. "" on failure.
QString kfgVariantToString(const QVariant& pValue);

// False for NULL, Empty, 0 and any value that is no number ("abc"); true otherwise.
bool kfgVariantHasValue(const QVariant& pValue);

// True for NULL only (an Empty variant is not NULL).
bool kfgVariantIsNull(const QVariant& pValue);

// The value as a 32-bit integer (fractions rounded to even); 0 for NULL, Empty and failures.
qint32 kfgVariantToInt(const QVariant& pValue);

// The value as a 32-bit integer; -1 for NULL. Throws kConvertError when it is no whole number.
qint32 kfgVariantToIntOrMinusOne(const QVariant& pValue);

// 0 gives false and 1 true; NULL, Empty and any other value give pDefault.
bool kfgVariantToBool(const QVariant& pValue, bool pDefault);

// The value as a date-time: date values as they are, texts read by kfgParseDateTime or in the
// ISO form. The current date and time for NULL and for what cannot be read.
QDateTime kfgVariantToDateTime(const QVariant& pValue);

// The data type that stands for a field value (the result layer keeps no declared types):
// whole numbers ftInteger / ftLargeint, ftBoolean, ftFloat, ftWideString, ftDate, ftTime,
// ftDateTime, ftBlob; ftUnknown for an Empty value.
TFieldType kfgFieldDataType(const QVariant& pValue);

// A flag stored as a number: true when an integer field is not 0, a boolean field's value; false
// for every other type, for NULL and after any failure.
bool kfgAvoidNullBoolean(TFieldType pType, const QVariant& pValue);
bool kfgAvoidNullBoolean(const AdoField* pField);

// Field kinds by data type. A boolean field counts as a number.
bool kfgIsDateTimeField(TFieldType pType);
bool kfgIsTextField(TFieldType pType);
bool kfgIsNumberField(TFieldType pType);

// Display properties of a result column.
struct kFieldDisplay
{
    QString displayFormat;
    QString editFormat;
    QString displayValues;  // booleans: "true text;false text"
    int displayWidth = 0;   // characters
    Qt::Alignment alignment = Qt::AlignLeft;
};

// Sets the display properties of a column of the given type: number formats for numbers, date
// formats for dates, widths and alignment; properties a type leaves alone stay as they are.
void kfgSetFieldDisplay(TFieldType pType, kFieldDisplay& pDisplay);

// The same for a result column by its data type: the display that the grids of the reports give
// it (kfgSetFieldDisplay).
void kfgSetFieldFormat(const AdoField* pField, kFieldDisplay& pDisplay);
// Kinds of a result column by its data type; false for a null field.
bool kfgIsFieldText(const AdoField* pField);
bool kfgIsFieldNumeric(const AdoField* pField);
bool kfgIsFieldDate(const AdoField* pField);

// Fills a combo box from choices separated by ";" (empty pieces skipped, no trimming). A
// non-editable box (a pure choice list) gets an empty first item for "no value". Returns the
// number of choices added; one item in the box is selected, otherwise none.
int kfgFillComboChoices(QComboBox* pBox, const QString& pChoices);
