#pragma once

#include "fadraci/FormReportScope.h"

#include <QList>

class QListWidget;

// The RACI++ cross-reference report: the objects of one object type as columns, the objects of
// one or more related types as lines, and in each cell the relationship types that join the two
// in the models of the scope. Only types related within the scope are offered.
class TfrmReportRACI : public TfrmReportScope
{
    Q_OBJECT

public:
    explicit TfrmReportRACI(kClassMainServices* pServices, QWidget* pParent = nullptr);

    // The types related in the scope's models; the number of entries, -1 after an error.
    int FLoadColumnTypes();
    // The types related to the column type at the index; the number of entries, -1 after an error.
    int FLoadRowTypes(int pIndex);
    void lstColObjectsClick();
    // The matrix for the column type, written to the target file; true when saved.
    bool FCreateReport(int pColumnType);

    // The three statements of the matrix over the scope's models (bound with the list's
    // parameters); false, writing nothing, for a list without a condition.
    bool FSQLColumnObjects(const kClassReportModelList& pModels, int pColumnType, QString& pSql, bool pAsOrigin);
    bool FSQLRowObjects(const kClassReportModelList& pModels, int pColumnType, QString& pSql, bool pAsOrigin);
    bool FSQLRelationships(const kClassReportModelList& pModels, int pColumnType, QString& pSql, bool pAsOrigin);
    // The condition on the line objects' type column from SelectedRowTypes.
    QString FSQLRowTypeCondition(const QString& pFieldName) const;

    QLabel *txtMaster = nullptr, *txtRows = nullptr;
    QListWidget *lstColObjects = nullptr, *lstRowObjects = nullptr;
    QList<int> ColumnTypes;
    QList<int> RowTypes;
    QList<int> SelectedRowTypes;
    QString TextObjectName, TextObjectType, TextNoRowType;

protected:
    bool FCreateReport() override;
    void FScopeChanged() override;

private:
    void FSetCaptions();
    bool FSQLParts(const kClassReportModelList& pModels, int pColumnType, bool pAsOrigin, QString& pCondition,
                   QString& pColumn, QString& pRow) const;
    // The statement of one of the two type lists; pColumnType < 0 for the column types.
    QString FTypeListSql(const kClassReportModelList& pModels, int pColumnType) const;
};
