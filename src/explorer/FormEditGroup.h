#pragma once

#include "explorer/FormEditProperties.h"

// Creates a group in a project, or edits a group's name and description. Group names are
// unique within their project.
class TfrmEditGroup : public TfrmEditProperties
{
    Q_OBJECT

public:
    explicit TfrmEditGroup(QWidget* pParent = nullptr);
    bool cPrepare(QTreeWidgetItem* pNode, bool pAllowed, bool pInsert) override;
    bool FRecordRead() override;
    bool FRecordInsert() override;

protected:
    QString FScopeSql() const override;
    QList<QPair<QString, QString>> FScopeParams() const override;
    QString FTable() const override { return QStringLiteral("dbGroup"); }
    QString FIdColumn() const override { return QStringLiteral("GroupID"); }
    QString FId() const override { return GroupID; }
};

// Nodes added below a parent, with the picture of their depth (and model type): the parent's
// children sorted, the parent expanded.
QTreeWidgetItem* kfgEditAddChildNode(QTreeWidgetItem* pParent, const QString& pName, const QString& pId,
                                     int pModelType = 0);
