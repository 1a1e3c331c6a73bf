#pragma once

// Writing and reading rows with bound ":Name" values in fixtures, failures reported to the running
// test rather than thrown, so that a setup step that fails names its statement.
#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoParam.h"
#include "platform/AdoQuery.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

namespace vimotest {

using SqlValues = std::vector<std::pair<QString, QVariant>>;

// Whole numbers bound as integers, everything else as text.
inline void bindSqlValues(AdoQuery& pQuery, const SqlValues& pValues)
{
    for (const auto& value : pValues) {
        AdoParam* param = pQuery.ParamByName(value.first);
        param->SetDataType(value.second.typeId() == QMetaType::Int ? ftInteger : ftWideString);
        param->SetValue(value.second);
    }
}

// Runs a statement; the affected rows, -1 on failure.
inline int sqlExec(AdoConnection* pConnection, const QString& pSql, const SqlValues& pValues = {})
{
    try {
        AdoQuery query(pConnection);
        query.SetSQL(pSql);
        bindSqlValues(query, pValues);
        query.ExecSQL();
        return query.RowsAffected();
    } catch (const std::exception& error) {
        ADD_FAILURE() << pSql.toStdString() << ": " << error.what();
        return -1;
    }
}

// The rows of a SELECT, each as its values in text form ("<NULL>" for a null).
inline std::vector<QStringList> sqlRows(AdoConnection* pConnection, const QString& pSql, const SqlValues& pValues = {})
{
    std::vector<QStringList> result;
    try {
        AdoQuery query(pConnection);
        query.SetSQL(pSql);
        bindSqlValues(query, pValues);
        query.Open();
        for (; !query.Eof(); query.Next()) {
            QStringList row;
            for (int i = 0; i < query.FieldCount(); ++i)
                row << (query.Fields(i)->IsNull() ? QStringLiteral("<NULL>") : query.Fields(i)->AsString());
            result.push_back(row);
        }
    } catch (const std::exception& error) {
        ADD_FAILURE() << pSql.toStdString() << ": " << error.what();
    }
    return result;
}

}  // namespace vimotest
