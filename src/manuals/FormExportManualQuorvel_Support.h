#pragma once

// What the source files of the Quorvel dialog share: the edition's silent failure style, the
// reading of result fields and the few texts that more than one file shows.

#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgFields.h"

#include <QRegularExpression>
#include <QStringList>
#include <QString>

#include <stdexcept>

namespace quorvel {

// Every chapter, section and reader of the edition catches what it meets, shows and logs
// nothing and returns its neutral result: a document goes on with the next section.
template <typename T, typename F>
T silent(T pNeutral, F&& pWork)
{
    try {
        return pWork();
    } catch (...) {
        return pNeutral;
    }
}

// Opens the statement on the query; a statement that cannot run throws, as reading the closed
// query afterwards would.
inline void open(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams = {})
{
    if (!pQuery || !kfgQueryOpen(pQuery, pSql, pParams))
        throw std::runtime_error("statement failed");
}

// A column of the current record as text; NULL reads as the empty text.
inline QString fieldText(const AdoQuery* pQuery, int pIndex)
{
    return kfgVariantToString(pQuery->Fields(pIndex)->Value());
}

// Attribute columns reach a statement only from the layout's fixed values: "FreeText" and two
// digits. Anything else stops the reader, which then writes its placeholder rows.
inline QString attributeColumn(const QString& pName)
{
    static const QRegularExpression column(QStringLiteral("^FreeText[0-9][0-9]$"));
    if (!column.match(pName).hasMatch())
        throw std::invalid_argument("not an attribute column");
    return pName;
}

// The ids as a model condition on the column: "= :<prefix>1" when the count is one, otherwise
// an IN list that binds each distinct id once (the rows are the same as with every repeat).
inline QString modelCondition(const QString& pColumn, int pCount, const QStringList& pIds, kSqlParams& pParams,
                              const QString& pPrefix)
{
    QStringList distinct;
    for (const QString& id : pIds)
        if (!distinct.contains(id))
            distinct << id;
    if (distinct.isEmpty())
        throw std::invalid_argument("no ids");
    pParams += kfgInConditionParams(distinct, pPrefix);
    if (pCount == 1 && distinct.size() == 1)
        return pColumn + QStringLiteral(" = :") + pPrefix + QStringLiteral("1");
    const QString condition = kfgSQLInCondition(pColumn, &distinct, pPrefix);
    if (condition.isEmpty())
        throw std::invalid_argument("no condition");
    return condition;
}

// A reader's placeholder rows in place of what it would have read; false, its result then.
template <typename Dialog>
bool placeholders(Dialog& pDialog)
{
    pDialog.FFillEmptyRows(pDialog.EmptyCellText, pDialog.EmptyRowCount);
    return false;
}

// Opens a reader's statement on the exclusive query; false with the placeholder rows when it
// yields no record.
template <typename Dialog>
bool openRows(Dialog& pDialog, const QString& pSql, const kSqlParams& pParams)
{
    open(pDialog.pQryExclusive, pSql, pParams);
    return pDialog.pQryExclusive->RecordCount() >= 1 || placeholders(pDialog);
}

// The section-reader pattern's failure: any exception while reading leaves the dialog's
// placeholder rows in its cells, and the reader returns false.
template <typename Dialog, typename F>
bool readRows(Dialog& pDialog, F&& pWork)
{
    try {
        return pWork();
    } catch (...) {
        pDialog.FFillEmptyRows(pDialog.EmptyCellText, pDialog.EmptyRowCount);
        return false;
    }
}

// The activity types of a process model, as the statements list them.
const QString kActivityTypes = QStringLiteral(" IN (11,16,17,190,191,192,193,194,195,196,197,130,131,132,133,134,135)");

const QString kWordHeading = QStringLiteral(" CREAR DOCUMENTACIÓN MS-WORD \r\n \r\n ");
const QString kWordNotStarted =
    kWordHeading + QStringLiteral("Sistema no puede \r\n \r\n abrir el aplicación Word \r\n \r\n Chequear si el Word está instalado ");

}  // namespace quorvel
