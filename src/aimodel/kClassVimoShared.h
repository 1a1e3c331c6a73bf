#pragma once

#include "repository/kfgRecords.h"

#include <QSet>
#include <QString>

class AdoQuery;
class QTreeWidget;
class QTreeWidgetItem;
class kClassMethodology;

// The common first part of the structure importer and of its data-access classes: the borrowed
// query, the explorer tree, the audit user and machine, and the record the object stands for
// ("0" marks an id or text that holds nothing). Statements bind every value; a statement the
// database refuses is remembered in StatementFailed, so that a caller can tell a failure from an
// empty result.
class kClassVimoShared
{
public:
    kClassVimoShared();

    bool cInitialize(AdoQuery* pQuery, QTreeWidget* pExplorerTree, const QString& pMachineName, const QString& pUserName);
    void FReset();

    // True when the result has at least one row; the result stays open on Query.
    bool FOpenSQL(const QString& pSql, const kSqlParams& pParams = {});
    // Rows affected; -1 on failure.
    int FExecSQL(const QString& pSql, const kSqlParams& pParams = {});
    // Diagnostic note of the data-access classes; it records nothing.
    void FNote(const QString& pText);
    // Column pColumn of the open result's current row as text (NULL as empty).
    QString FField(int pColumn) const;
    // The name, or the base before " #" with " #01", " #02", ... the first whose comparison key
    // no name listed by the statement has. A failed statement leaves the name as it is and
    // marks StatementFailed.
    QString FUniqueName(const QString& pNamesSql, const kSqlParams& pParams, const QString& pName, bool* pFailed = nullptr);
    // The same choice among names already known by their comparison keys (kfgGetTextKey).
    static QString FUniqueNameAmong(const QSet<QString>& pTakenKeys, const QString& pName);
    // The main window's methodology; null when no main services are registered.
    static const kClassMethodology* FMethodology();

    static bool FSameText(const QString& pA, const QString& pB);
    static bool FFindNextBlank(const QString& pText, int pStart, int& pPosition);
    static QString FCleanText(const QString& pText);
    static QString FCleanTextLimit(const QString& pText, int pMaximum);
    static QString FUpperFirst(const QString& pText);
    static QString FUpperWords(const QString& pText);
    static QString FSplitTwoLines(const QString& pText, int pColumn);
    static QString FChangeCase(const QString& pText, int pMode);

    AdoQuery* Query = nullptr;
    QTreeWidget* ExplorerTree = nullptr;
    QString MachineName;
    QString UserName;
    QString RecordID;
    QTreeWidgetItem* TreeNode = nullptr;
    QString Name;
    QString Description;
    // Set by the first statement the database refused since cInitialize (or since cleared).
    bool StatementFailed = false;
};
