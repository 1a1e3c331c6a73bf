#pragma once

#include "platform/AdoTypes.h"
#include "platform/Currency.h"
#include "platform/TDateTime.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class AdoError;
class AdoField;
class AdoParam;
class AdoQuery;

// Builds and runs one SQL statement at a time on a borrowed query component. No call lets a
// database error through as an exception: the first failure is kept as "Method: reason", and
// from then on every call returns its failure value until cReset. The component is never closed
// or freed here; an opened result stays open in it after the wrapper is gone.
class kClassAdoParam
{
public:
    // Without a component the wrapper is failed from the start ("Constructor: pQuery is NULL").
    explicit kClassAdoParam(AdoQuery* pQuery);
    ~kClassAdoParam();
    kClassAdoParam(const kClassAdoParam&) = delete;
    kClassAdoParam& operator=(const kClassAdoParam&) = delete;

    // Clears the error and the field list (the component keeps its text and values); false
    // without a component.
    bool cReset();
    bool cIsOk() const { return IsOk; }
    // The first failure as "Method: reason", the database's own words: for the log.
    QString cGetLastError() const { return LastError; }
    // The same failure in the user's words, for a box: the database's refusal as
    // kfgCommandStopReason tells it (a wait given up, a busy file, a missing table), else that the
    // repository could not complete the operation.
    QString cGetLastReason() const;
    // The database's refusal of the first failure; null when it was none of the database's.
    const AdoError* cGetLastRefusal() const { return LastRefusal.get(); }

    // Appends a trimmed field name; its index, or -1 for a blank name or while failed.
    int cFieldAdd(const QString& pFieldName);

    // Statement builders; false on a blank text, table or condition, or an empty field list.
    bool cSetSQL_Generic(const QString& pSql);
    bool cSetSQL_Insert(const QString& pTable);
    bool cSetSQL_Delete(const QString& pTable, const QString& pWhere);
    bool cSetSQL_Update(const QString& pTable, const QString& pWhere);
    bool cSetSQL_Select(const QString& pTable, const QString& pWhere, const QString& pOrderBy);

    // Parameter setters by name (without the colon); false when the parameter is missing. The
    // date setters refuse values outside the years 1944 to 2200.
    bool cSetParamString(const QString& pName, const QString& pValue, bool pEmptyAsNull);
    // The value cSetParamString binds for the text: NULL (an invalid value) for a blank one when
    // pEmptyAsNull, an empty text for a null one.
    static QVariant cBoundText(const QString& pValue, bool pEmptyAsNull);
    bool cSetParamInteger(const QString& pName, int pValue);
    bool cSetParamCurrency(const QString& pName, const Currency& pValue);
    bool cSetParamDateTime(const QString& pName, const TDateTime& pValue);
    bool cSetParamTimestamp(const QString& pName, const TDateTime& pValue);
    bool cSetParamNull(const QString& pName, TFieldType pType);
    // The same by the index of a name in the field list.
    bool cSetParamString(int pIndex, const QString& pValue, bool pEmptyAsNull);
    bool cSetParamInteger(int pIndex, int pValue);
    bool cSetParamCurrency(int pIndex, const Currency& pValue);
    bool cSetParamDateTime(int pIndex, const TDateTime& pValue);
    bool cSetParamTimestamp(int pIndex, const TDateTime& pValue);
    bool cSetParamNull(int pIndex, TFieldType pType);

    // Runs a statement without result; false on failure.
    bool cExec();
    // Opens a SELECT on its first record; an empty result is a success.
    bool cOpen();
    // The same for one pass over the rows, first to last (AdoQuery::OpenForward).
    bool cOpenForward();
    // Rows of the last execution, -1 while failed.
    int cRowsAffected();
    // Records of the open result, -1 while failed.
    int cQuantRecords();

    // Values of the current record; the failure value ("" or 0) when the field is missing or does
    // not convert.
    QString cGetValueString(const QString& pFieldName);
    QString cGetValueString(int pPosition);
    int cGetValueInteger(const QString& pFieldName);
    int cGetValueInteger(int pPosition);
    TDateTime cGetValueDateTime(int pPosition);

private:
    bool FOpen(bool pForward);
    void FRecordError(const QString& pText);
    void FRecordError(const QString& pText, const AdoError& pRefusal);
    bool FCheckState(const QString& pMethod);
    bool FCheckFieldList(const QString& pMethod);
    bool FBuildFieldNames(QString& pOut);
    bool FBuildParameterNames(QString& pOut);
    bool FBuildAssignments(QString& pOut);
    bool FSetSQLText(const QString& pSql, const QString& pMethod);
    bool FFindParameter(const QString& pName, AdoParam*& pParam);
    // The field list's name at pIndex, null (recorded) when there is none.
    const QString* FFindFieldName(int pIndex);
    bool FSetParam(const QString& pMethod, const QString& pName, TFieldType pType, const QVariant& pValue);
    // The parameter pName of the field FFieldIndex when the statement is this wrapper's insert
    // text, else null (the parameter is then found by its name).
    AdoParam* FFieldParam(const QString& pName) const;
    // The field index a setter by index is working on, for the length of that call.
    struct FieldIndex
    {
        FieldIndex(int& pAt, int pIndex) : At(pAt) { At = pIndex; }
        ~FieldIndex() { At = -1; }
        int& At;
    };
    bool FCheckDate(const QString& pMethod, const QString& pName, TDateTime pValue);
    void FRemoveAccents();
    AdoField* FFindResultField(const QString& pFieldName);
    AdoField* FFindResultField(int pPosition);
    // Reads the found field with pRead; the failure value when none was found or the read raised
    // (recorded as the getter's name, ": " and the reason).
    template <typename T, typename Read>
    T FReadField(AdoField* pField, const char* pGetter, T pFailure, Read pRead);

    AdoQuery* pQuery;
    std::unique_ptr<QStringList> pFieldList;
    bool IsOk;
    QString LastError;
    std::unique_ptr<AdoError> LastRefusal;
    int FFieldIndex = -1;
    // The query's parameters are the fields, in their order (set by the insert builder).
    bool FParamsFollowFields = false;
};
