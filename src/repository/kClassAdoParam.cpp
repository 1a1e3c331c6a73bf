/*
 * Assembles INSERT, UPDATE, DELETE and SELECT texts from a list of field names, hands them to a
 * borrowed query, binds values, runs the statement and reads back the current record. The usual
 * order is cFieldAdd for the columns, one cSetSQL_ builder, the cSetParam setters, then cExec or
 * an open followed by the getters, with cReset before the next field list. All steps share one
 * error state: the first failure is stored and later steps give up without touching the query, so
 * a caller can run a whole sequence and ask cIsOk once at the end.
 */
#include "repository/kClassAdoParam.h"

#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoParam.h"
#include "platform/AdoQuery.h"
#include "platform/AdoSqlText.h"
#include "util/kfgCommandStop.h"

#include <QVariant>

#include <array>

namespace {

// Appended to a method name when something other than an AdoError is caught, giving for example
// "cExec: Unexpected error".
const QString unexpected = QStringLiteral(": Unexpected error");

// Leading and trailing blanks and control characters (codes 0 to 32) removed.
QString trimmed(const QString& pText)
{
    // The two indexes close in from both ends and never cross, so a text of blanks only ends with
    // start equal to end and gives an empty result. Inner blanks stay: a tab, "A B" and a space
    // become "A B".
    qsizetype start = 0;
    qsizetype end = pText.size();
    while (start < end && pText[start].unicode() <= 32)
        ++start;
    while (end > start && pText[end - 1].unicode() <= 32)
        --end;
    return pText.mid(start, end - start);
}

// Whether trimmed() would leave nothing.
bool blank(const QString& pText)
{
    // Uses the same limit of 32 as trimmed(), and the two must stay in step: cFieldAdd relies on a
    // name that passes here still having characters after trimming. An empty text counts as blank,
    // and no copy is made.
    for (const QChar c : pText)
        if (c.unicode() > 32)
            return false;
    return true;
}

// Accented letters that FRemoveAccents replaces. Each one is matched by position with foldTo(), so
// both texts must keep the same length and order: "Ó" stands at index 13 here and "O" at index 13
// there. A letter that is not listed, such as "ñ", is left as it is.
const QString& foldFrom()
{
    static const QString text = QStringLiteral("ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇáàâãäéèêëíìîïóòôõöúùûüç");
    return text;
}

const QString& foldTo()
{
    static const QString text = QStringLiteral("AAAAAEEEEIIIIOOOOOUUUUCaaaaaeeeeiiiiooooouuuuc");
    return text;
}

}  // namespace

// The initial IsOk sets up a rule that later code leans on: while IsOk is true, pQuery is not
// null. cReset keeps it by failing again at once when there is no query.
kClassAdoParam::kClassAdoParam(AdoQuery* pQuery)
    : pQuery(pQuery), pFieldList(std::make_unique<QStringList>()), IsOk(pQuery != nullptr)
{
    // A row of thirty columns is the common case: the list grows once.
    pFieldList->reserve(32);
    if (!pQuery)
        LastError = QStringLiteral("Constructor: pQuery is NULL");
}

// Defined here and not in the header because LastRefusal owns an AdoError, which the header only
// declares; deleting it needs the full type.
kClassAdoParam::~kClassAdoParam() = default;

void kClassAdoParam::FRecordError(const QString& pText)
{
    // The first error stays until cReset.
    if (IsOk || LastError.isEmpty())
        LastError = pText;
    IsOk = false;
}

// The refusal has to be stored before the text overload is called: that call clears IsOk and fills
// LastError, after which the test here would take this first error for a later one and drop the
// refusal.
void kClassAdoParam::FRecordError(const QString& pText, const AdoError& pRefusal)
{
    // The database's refusal of the first error, for the user's words of why.
    if (IsOk || LastError.isEmpty())
        LastRefusal = std::make_unique<AdoError>(pRefusal);
    FRecordError(pText);
}

// Looks first at the stored refusal, then at the general stop reason, and last falls back on a
// fixed sentence. The result is therefore filled even when nothing has failed, so it cannot be
// used to test for failure; cIsOk does that.
QString kClassAdoParam::cGetLastReason() const
{
    if (LastRefusal)
        return kfgCommandStopReason(*LastRefusal);
    const QString givenUp = kfgCommandStopReason();
    return givenUp.isEmpty() ? QStringLiteral("el repositorio no pudo completar la operación") : givenUp;
}

// Gate at the start of nearly every step. When the wrapper has already failed it returns false
// without recording anything, so the first error remains the one reported; pMethod is used only
// for a failure found here.
bool kClassAdoParam::FCheckState(const QString& pMethod)
{
    if (!IsOk)
        return false;
    if (!pQuery) {
        FRecordError(pMethod + QStringLiteral(": Query is NULL"));
        return false;
    }
    if (!pFieldList) {
        FRecordError(pMethod + QStringLiteral(": Internal field list is not available"));
        return false;
    }
    return true;
}

// For the builders that need at least one column. The state is checked first because the list may
// be read only once it is known to exist.
bool kClassAdoParam::FCheckFieldList(const QString& pMethod)
{
    if (!FCheckState(pMethod))
        return false;
    if (pFieldList->isEmpty()) {
        FRecordError(pMethod + QStringLiteral(": Field list is empty"));
        return false;
    }
    return true;
}

// The error is cleared before the checks so that a missing query is recorded afresh: LastError
// then reads "cReset: Query is NULL" in place of the constructor's text. The field list is emptied
// only when both checks pass.
bool kClassAdoParam::cReset()
{
    IsOk = true;
    LastError.clear();
    LastRefusal.reset();
    if (!pQuery) {
        FRecordError(QStringLiteral("cReset: Query is NULL"));
        return false;
    }
    if (!pFieldList) {
        FRecordError(QStringLiteral("cReset: Internal field list is not available"));
        return false;
    }
    pFieldList->clear();
    FParamsFollowFields = false;
    return true;
}

// Names are not compared with those already in the list, so the same name added twice takes two
// indexes. The returned index is what the setters by index expect: the first name gives 0, the
// second 1.
int kClassAdoParam::cFieldAdd(const QString& pFieldName)
{
    if (!FCheckState(QStringLiteral("cFieldAdd")))
        return -1;
    if (blank(pFieldName)) {
        FRecordError(QStringLiteral("cFieldAdd: Field name is empty"));
        return -1;
    }
    // The list no longer matches the text of an earlier insert, so parameters must be looked up by
    // name until the next insert is built.
    FParamsFollowFields = false;
    // front() and back() need a text that is not empty, which the blank test above guarantees. An
    // unpadded name is appended as it is, without building a trimmed copy.
    const bool padded = pFieldName.front().unicode() <= 32 || pFieldName.back().unicode() <= 32;
    pFieldList->append(padded ? trimmed(pFieldName) : pFieldName);
    return static_cast<int>(pFieldList->size()) - 1;
}

bool kClassAdoParam::FBuildFieldNames(QString& pOut)
{
    pOut.clear();
    if (!FCheckFieldList(QStringLiteral("FBuildFieldNames")))
        return false;
    pOut = pFieldList->join(u',');
    return true;
}

// Fields A and B give ":A,:B", in the same order as FBuildFieldNames gives "A,B"; the insert needs
// both orders to agree so that each value reaches its own column.
bool kClassAdoParam::FBuildParameterNames(QString& pOut)
{
    pOut.clear();
    if (!FCheckFieldList(QStringLiteral("FBuildParameterNames")))
        return false;
    // Built in place: a row of thirty columns is written many thousand times in an import.
    for (const QString& name : std::as_const(*pFieldList)) {
        // An empty pOut marks the first name. This works because every pass adds at least the
        // colon.
        if (!pOut.isEmpty())
            pOut += u',';
        pOut += u':';
        pOut += name;
    }
    return true;
}

// Fields A and B give "A=:A,B=:B", so each parameter bears the name of the column it fills.
bool kClassAdoParam::FBuildAssignments(QString& pOut)
{
    pOut.clear();
    if (!FCheckFieldList(QStringLiteral("FBuildAssignments")))
        return false;
    for (const QString& name : std::as_const(*pFieldList)) {
        if (!pOut.isEmpty())
            pOut += u',';
        pOut += name;
        pOut += QStringLiteral("=:");
        pOut += name;
    }
    return true;
}

// Common last step of the builders: closes an open result, then gives the query its new text.
// Nothing is executed yet. Whatever the outcome of the assignment, the link between parameters and
// field positions is dropped first; cSetSQL_Insert restores it afterwards for its own text.
bool kClassAdoParam::FSetSQLText(const QString& pSql, const QString& pMethod)
{
    if (!FCheckState(pMethod))
        return false;
    if (trimmed(pSql).isEmpty()) {
        FRecordError(pMethod + QStringLiteral(": SQL is empty"));
        return false;
    }
    FParamsFollowFields = false;
    try {
        pQuery->Close();
        pQuery->SetSQL(pSql);
        return true;
    } catch (const AdoError& error) {
        FRecordError(pMethod + QStringLiteral(": ") + error.message(), error);
    } catch (...) {
        FRecordError(pMethod + unexpected);
    }
    return false;
}

bool kClassAdoParam::cSetSQL_Generic(const QString& pSql)
{
    return FSetSQLText(pSql, QStringLiteral("cSetSQL_Generic"));
}

// Table T with fields A and B gives "INSERT INTO T (A,B) VALUES (:A,:B)". This is the one builder
// whose parameters can later be reached by position, which spares a search by name for each value
// of a row.
bool kClassAdoParam::cSetSQL_Insert(const QString& pTable)
{
    const QString method = QStringLiteral("cSetSQL_Insert");
    if (!FCheckFieldList(method))
        return false;
    const QString table = trimmed(pTable);
    if (table.isEmpty()) {
        FRecordError(method + QStringLiteral(": Table is empty"));
        return false;
    }
    // An import writes the same few rows thousands of times: their texts are kept once built.
    struct Built
    {
        QString Table;
        QStringList Fields;
        QString Sql;
    };
    // Kept per thread, so no lock is needed, and shared by all wrappers of that thread. A text
    // depends on nothing but the table and the field list, hence one wrapper can use what another
    // has built.
    static thread_local std::array<Built, 16> built;
    static thread_local size_t nextSlot = 0;
    // An empty Sql marks a slot not yet used. The lists are compared in order, so A,B and B,A for
    // one table are two entries; a match regardless of order would send values to the wrong
    // positions. The flag is assigned after FSetSQLText returns because that call clears it, and
    // it becomes true only on success.
    for (const Built& entry : built)
        if (!entry.Sql.isEmpty() && entry.Table == table && entry.Fields == *pFieldList)
            return FParamsFollowFields = FSetSQLText(entry.Sql, method);
    QString names, parameters;
    if (!FBuildFieldNames(names) || !FBuildParameterNames(parameters))
        return false;
    // Slots are filled in turn and the index wraps from 15 to 0, so the seventeenth distinct
    // insert replaces the first.
    Built& entry = built[nextSlot];
    nextSlot = (nextSlot + 1) % built.size();
    entry = Built{table, *pFieldList,
                  QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names + QStringLiteral(") VALUES (")
                      + parameters + u')'};
    return FParamsFollowFields = FSetSQLText(entry.Sql, method);
}

// Needs no field list, hence the plain state check. A blank condition is refused, so that a
// condition left empty by mistake does not delete every row. Parameters named in pWhere are set by
// name.
bool kClassAdoParam::cSetSQL_Delete(const QString& pTable, const QString& pWhere)
{
    const QString method = QStringLiteral("cSetSQL_Delete");
    if (!FCheckState(method))
        return false;
    const QString table = trimmed(pTable);
    const QString where = trimmed(pWhere);
    if (table.isEmpty()) {
        FRecordError(method + QStringLiteral(": Table is empty"));
        return false;
    }
    if (where.isEmpty()) {
        FRecordError(method + QStringLiteral(": WHERE is empty"));
        return false;
    }
    return FSetSQLText(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + where, method);
}

// As with the delete, a blank condition is refused, here to keep a forgotten one from changing the
// whole table. The setters by index work after this builder too, but they find each parameter
// through its name, because only the insert links positions to fields.
bool kClassAdoParam::cSetSQL_Update(const QString& pTable, const QString& pWhere)
{
    const QString method = QStringLiteral("cSetSQL_Update");
    if (!FCheckFieldList(method))
        return false;
    const QString table = trimmed(pTable);
    const QString where = trimmed(pWhere);
    if (table.isEmpty()) {
        FRecordError(method + QStringLiteral(": Table is empty"));
        return false;
    }
    if (where.isEmpty()) {
        FRecordError(method + QStringLiteral(": WHERE is empty"));
        return false;
    }
    QString assignments;
    if (!FBuildAssignments(assignments))
        return false;
    return FSetSQLText(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + assignments
                           + QStringLiteral(" WHERE ") + where,
                       method);
}

// Condition and order are both optional, and a blank one leaves its clause out. Fields A and B of
// T with no condition and order A give "SELECT A,B FROM T ORDER BY A".
bool kClassAdoParam::cSetSQL_Select(const QString& pTable, const QString& pWhere, const QString& pOrderBy)
{
    const QString method = QStringLiteral("cSetSQL_Select");
    if (!FCheckFieldList(method))
        return false;
    const QString table = trimmed(pTable);
    if (table.isEmpty()) {
        FRecordError(method + QStringLiteral(": Table is empty"));
        return false;
    }
    QString names;
    if (!FBuildFieldNames(names))
        return false;
    QString sql = QStringLiteral("SELECT ") + names + QStringLiteral(" FROM ") + table;
    const QString where = trimmed(pWhere);
    const QString orderBy = trimmed(pOrderBy);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    return FSetSQLText(sql, method);
}

// ---- parameters ----

bool kClassAdoParam::FFindParameter(const QString& pName, AdoParam*& pParam)
{
    pParam = nullptr;
    if (!FCheckState(QStringLiteral("FFindParameter")))
        return false;
    const QString name = trimmed(pName);
    if (name.isEmpty()) {
        FRecordError(QStringLiteral("FFindParameter: Parameter name is empty"));
        return false;
    }
    try {
        pParam = pQuery->FindParam(name);
    } catch (const AdoError& error) {
        FRecordError(QStringLiteral("FFindParameter: ") + error.message(), error);
        return false;
    } catch (...) {
        FRecordError(QStringLiteral("FFindParameter") + unexpected);
        return false;
    }
    if (!pParam) {
        FRecordError(QStringLiteral("FFindParameter: Parameter not found: ") + name);
        return false;
    }
    return true;
}

// The pointer leads into the field list and holds only until the list changes. The setters use it
// at once, and nothing they call alters the list.
const QString* kClassAdoParam::FFindFieldName(int pIndex)
{
    if (!FCheckState(QStringLiteral("FFindFieldName")))
        return nullptr;
    if (pIndex >= 0 && pIndex < pFieldList->size())
        return &pFieldList->at(pIndex);
    FRecordError(QStringLiteral("FFindFieldName: Invalid field index ") + QString::number(pIndex));
    return nullptr;
}

AdoParam* kClassAdoParam::FFieldParam(const QString& pName) const
{
    // The insert text names the fields in their order, and the query's parameters follow it
    // unless the text was changed since or a field name reads as another marker.
    if (!FParamsFollowFields || FFieldIndex < 0 || FFieldIndex >= pQuery->ParamCount()
        || pQuery->ParamCount() != pFieldList->size())
        return nullptr;
    // Position alone is not trusted: the name must match as well, exactly or by adoSameName. On a
    // mismatch null is returned and the caller searches by name, so the shortcut can cost time but
    // not bind the wrong parameter.
    AdoParam* param = pQuery->Params(FFieldIndex);
    return param->Name() == pName || adoSameName(param->Name(), pName) ? param : nullptr;
}

// All setters end here. A failed search is recorded under "FFindParameter", while an error in
// assigning the direction, type or value carries the setter's own name.
bool kClassAdoParam::FSetParam(const QString& pMethod, const QString& pName, TFieldType pType, const QVariant& pValue)
{
    // IsOk is tested first because FFieldParam uses pQuery without a check of its own. In a failed
    // wrapper the search below is still called, and it returns false at its state check.
    AdoParam* param = IsOk ? FFieldParam(pName) : nullptr;
    if (!param && !FFindParameter(pName, param))
        return false;
    try {
        param->SetDirection(pdInput);
        param->SetDataType(pType);
        param->SetValue(pValue);
        return true;
    } catch (const AdoError& error) {
        FRecordError(pMethod + QStringLiteral(": ") + error.message(), error);
    } catch (...) {
        FRecordError(pMethod + unexpected);
    }
    return false;
}

// Both limits are included: 1 January 1944 passes and 31 December 1943 is refused. A value that
// cannot be decoded is refused in the same way, and the refusal puts the wrapper into its failed
// state before any parameter is touched.
bool kClassAdoParam::FCheckDate(const QString& pMethod, const QString& pName, TDateTime pValue)
{
    QDate date;
    QTime time;
    // The years 1944 to 2200 only; this also refuses the zero date (30 December 1899).
    if (TDateTimeDecode(pValue, date, time) && date.year() >= 1944 && date.year() <= 2200)
        return true;
    FRecordError(pMethod + QStringLiteral(": Invalid date/time for parameter ") + pName);
    return false;
}

QVariant kClassAdoParam::cBoundText(const QString& pValue, bool pEmptyAsNull)
{
    // A text of two spaces becomes NULL with pEmptyAsNull and is otherwise bound as two spaces.
    // Text that is not blank keeps its outer blanks in both cases.
    if (pEmptyAsNull && blank(pValue))
        return QVariant();
    return pValue.isNull() ? QStringLiteral("") : pValue;  // a null text would bind as NULL
}

bool kClassAdoParam::cSetParamString(const QString& pName, const QString& pValue, bool pEmptyAsNull)
{
    return FSetParam(QStringLiteral("cSetParamString"), pName, ftString, cBoundText(pValue, pEmptyAsNull));
}

bool kClassAdoParam::cSetParamInteger(const QString& pName, int pValue)
{
    return FSetParam(QStringLiteral("cSetParamInteger"), pName, ftInteger, QVariant(pValue));
}

bool kClassAdoParam::cSetParamCurrency(const QString& pName, const Currency& pValue)
{
    return FSetParam(QStringLiteral("cSetParamCurrency"), pName, ftCurrency, QVariant::fromValue(pValue));
}

bool kClassAdoParam::cSetParamDateTime(const QString& pName, const TDateTime& pValue)
{
    const QString method = QStringLiteral("cSetParamDateTime");
    if (!FCheckDate(method, pName, pValue))
        return false;
    return FSetParam(method, pName, ftDateTime, QVariant(pValue));
}

bool kClassAdoParam::cSetParamTimestamp(const QString& pName, const TDateTime& pValue)
{
    const QString method = QStringLiteral("cSetParamTimestamp");
    if (!FCheckDate(method, pName, pValue))
        return false;
    return FSetParam(method, pName, ftTimeStamp, QVariant(pValue));
}

bool kClassAdoParam::cSetParamNull(const QString& pName, TFieldType pType)
{
    return FSetParam(QStringLiteral("cSetParamNull"), pName, pType, QVariant());
}

// The setters by index share one pattern: note the index in FFieldIndex for FFieldParam, turn it
// into a name, then call the setter by name. The guard puts back -1 on every way out; a leftover
// index would make a later call by name look at the wrong position first. An invalid index is
// recorded by FFindFieldName and nothing is bound.
bool kClassAdoParam::cSetParamString(int pIndex, const QString& pValue, bool pEmptyAsNull)
{
    const FieldIndex at(FFieldIndex, pIndex);
    const QString* name = FFindFieldName(pIndex);
    return name && cSetParamString(*name, pValue, pEmptyAsNull);
}

bool kClassAdoParam::cSetParamInteger(int pIndex, int pValue)
{
    const FieldIndex at(FFieldIndex, pIndex);
    const QString* name = FFindFieldName(pIndex);
    return name && cSetParamInteger(*name, pValue);
}

bool kClassAdoParam::cSetParamCurrency(int pIndex, const Currency& pValue)
{
    const FieldIndex at(FFieldIndex, pIndex);
    const QString* name = FFindFieldName(pIndex);
    return name && cSetParamCurrency(*name, pValue);
}

bool kClassAdoParam::cSetParamDateTime(int pIndex, const TDateTime& pValue)
{
    const FieldIndex at(FFieldIndex, pIndex);
    const QString* name = FFindFieldName(pIndex);
    return name && cSetParamDateTime(*name, pValue);
}

bool kClassAdoParam::cSetParamTimestamp(int pIndex, const TDateTime& pValue)
{
    const FieldIndex at(FFieldIndex, pIndex);
    const QString* name = FFindFieldName(pIndex);
    return name && cSetParamTimestamp(*name, pValue);
}

bool kClassAdoParam::cSetParamNull(int pIndex, TFieldType pType)
{
    const FieldIndex at(FFieldIndex, pIndex);
    const QString* name = FFindFieldName(pIndex);
    return name && cSetParamNull(*name, pType);
}

// ---- execution and results ----

void kClassAdoParam::FRemoveAccents()
{
    if (!pQuery)
        return;
    // Folds names and keywords only: a quoted value is data and is never altered.
    const QString sql = pQuery->SQL();
    // The connection may be null, so it is tested before its driver is asked. The result is passed
    // to adoSqlParts, as what counts as a quoted value depends on the database.
    const bool mysql = pQuery->Connection() && pQuery->Connection()->Driver() == AdoDriver::MariaDB;
    const std::vector<AdoSqlPart> parts = adoSqlParts(sql, mysql, mysql);
    QString folded = sql;
    // Each letter is replaced by exactly one letter, so the length never changes and parts, worked
    // out from the unfolded text, stays aligned with folded. A replacement of two letters would
    // break that.
    for (qsizetype i = 0; i < folded.size(); ++i) {
        if (parts[i] == AdoSqlPart::Literal)
            continue;
        const qsizetype at = foldFrom().indexOf(folded[i]);
        if (at >= 0)
            folded[i] = foldTo()[at];
    }
    if (folded != sql)
        pQuery->SetSQL(folded);
}

bool kClassAdoParam::cExec()
{
    if (!FCheckState(QStringLiteral("cExec")))
        return false;
    try {
        pQuery->ExecSQL();
        return true;
    } catch (const AdoError& error) {
        // A statement with parameters gets no second try; its error is recorded straight away.
        if (pQuery->ParamCount() >= 1) {
            FRecordError(QStringLiteral("cExec: ") + error.message(), error);
            return false;
        }
        // One more try with accented letters in names folded; when folding changes nothing the
        // same statement would only fail again.
        try {
            // This inner block needs its own handlers: an exception raised inside a catch block is
            // not caught by the catch (...) that follows it. If the second try fails too, its
            // error is the one recorded, not the first one.
            const QString before = pQuery->SQL();
            FRemoveAccents();
            if (pQuery->SQL() == before) {
                FRecordError(QStringLiteral("cExec: ") + error.message(), error);
                return false;
            }
            pQuery->ExecSQL();
            return true;
        } catch (const AdoError& retryError) {
            FRecordError(QStringLiteral("cExec: ") + retryError.message(), retryError);
        } catch (...) {
            FRecordError(QStringLiteral("cExec") + unexpected);
        }
    } catch (...) {
        FRecordError(QStringLiteral("cExec") + unexpected);
    }
    return false;
}

bool kClassAdoParam::cOpen()
{
    return FOpen(false);
}

bool kClassAdoParam::cOpenForward()
{
    return FOpen(true);
}

// Any earlier result is closed before opening. First is skipped when the result is already at its
// end, so an empty result goes through as a success; the caller has to tell it apart by the
// query's Eof or by cQuantRecords.
bool kClassAdoParam::FOpen(bool pForward)
{
    const QString method = pForward ? QStringLiteral("cOpenForward") : QStringLiteral("cOpen");
    if (!FCheckState(method))
        return false;
    try {
        pQuery->Close();
        if (pForward)
            pQuery->OpenForward();
        else
            pQuery->Open();
        if (!pQuery->Eof())
            pQuery->First();
        return true;
    } catch (const AdoError& error) {
        FRecordError(method + QStringLiteral(": ") + error.message(), error);
    } catch (...) {
        FRecordError(method + unexpected);
    }
    return false;
}

int kClassAdoParam::cRowsAffected()
{
    if (!FCheckState(QStringLiteral("cRowsAffected")))
        return -1;
    return pQuery->RowsAffected();
}

// Returns 0 for an empty result and -1 for a failure. An error raised while counting also fails
// the wrapper, so later reads return their failure values until cReset.
int kClassAdoParam::cQuantRecords()
{
    if (!FCheckState(QStringLiteral("cQuantRecords")))
        return -1;
    try {
        return pQuery->RecordCount();
    } catch (const AdoError& error) {
        FRecordError(QStringLiteral("cQuantRecords: ") + error.message(), error);
    } catch (...) {
        FRecordError(QStringLiteral("cQuantRecords") + unexpected);
    }
    return -1;
}

// A field that is not in the result is recorded as an error and not just reported as null, so the
// getters after it fail too and the message names the first missing field.
AdoField* kClassAdoParam::FFindResultField(const QString& pFieldName)
{
    if (!FCheckState(QStringLiteral("FFindResultField")))
        return nullptr;
    const QString name = trimmed(pFieldName);
    if (name.isEmpty()) {
        FRecordError(QStringLiteral("FFindResultField: Field name is empty"));
        return nullptr;
    }
    try {
        AdoField* field = pQuery->FindField(name);
        if (!field)
            FRecordError(QStringLiteral("FFindResultField: Field not found: ") + name);
        return field;
    } catch (const AdoError& error) {
        FRecordError(QStringLiteral("FFindResultField: ") + error.message(), error);
    } catch (...) {
        FRecordError(QStringLiteral("FFindResultField") + unexpected);
    }
    return nullptr;
}

AdoField* kClassAdoParam::FFindResultField(int pPosition)
{
    if (!FCheckState(QStringLiteral("FFindResultField")))
        return nullptr;
    try {
        // Positions start at 0 and follow the result's columns: with three columns 0 to 2 are
        // valid, and -1 or 3 is recorded as invalid.
        if (pPosition >= 0 && pPosition < pQuery->FieldCount())
            return pQuery->Fields(pPosition);
        FRecordError(QStringLiteral("FFindResultField: Invalid field index ") + QString::number(pPosition));
    } catch (const AdoError& error) {
        FRecordError(QStringLiteral("FFindResultField: ") + error.message(), error);
    } catch (...) {
        FRecordError(QStringLiteral("FFindResultField") + unexpected);
    }
    return nullptr;
}

// A null field means the search has already recorded why, so nothing is added here. pFailure also
// fixes the return type T, to which the result of pRead is converted.
template <typename T, typename Read>
T kClassAdoParam::FReadField(AdoField* pField, const char* pGetter, T pFailure, Read pRead)
{
    if (!pField)
        return pFailure;
    try {
        return pRead(*pField);
    } catch (const AdoError& error) {
        FRecordError(QLatin1String(pGetter) + QStringLiteral(": ") + error.message(), error);
    }
    return pFailure;
}

QString kClassAdoParam::cGetValueString(const QString& pFieldName)
{
    return FReadField(FFindResultField(pFieldName), "cGetValueString", QString(),
                      [](AdoField& pField) { return pField.AsString(); });
}

QString kClassAdoParam::cGetValueString(int pPosition)
{
    return FReadField(FFindResultField(pPosition), "cGetValueString", QString(),
                      [](AdoField& pField) { return pField.AsString(); });
}

// A 0 can be a stored value or a failure, and likewise an empty text from the string getters;
// cIsOk tells the two apart.
int kClassAdoParam::cGetValueInteger(const QString& pFieldName)
{
    return FReadField(FFindResultField(pFieldName), "cGetValueInteger", 0,
                      [](AdoField& pField) { return pField.AsInteger(); });
}

int kClassAdoParam::cGetValueInteger(int pPosition)
{
    return FReadField(FFindResultField(pPosition), "cGetValueInteger", 0,
                      [](AdoField& pField) { return pField.AsInteger(); });
}

// The failure value is the zero date, which the date setters refuse, so passing it on unchecked to
// cSetParamDateTime is recorded as an error and not stored.
TDateTime kClassAdoParam::cGetValueDateTime(int pPosition)
{
    return FReadField(FFindResultField(pPosition), "cGetValueDateTime", TDateTime(0.0),
                      [](AdoField& pField) { return pField.AsDateTime(); });
}
