#pragma once

#include "explorer/FormEditProperties.h"
#include "util/kSkinColors.h"

// Edits a project's name and description. Project names are unique in the whole repository.
class TfrmEditDatabase : public TfrmEditProperties
{
    Q_OBJECT

public:
    explicit TfrmEditDatabase(QWidget* pParent = nullptr);
    bool cPrepare(QTreeWidgetItem* pNode, bool pAllowed, bool pInsert = false) override;
    bool FRecordRead() override;
    // Colours from the skin's dialog colours.
    void cApplySkin(const kSkinColors& pColors);
    // Empties the main window's status text before the dialog closes.
    std::function<void()> ClearStatus;
    void actSaveExecute() override;

protected:
    QString FScopeSql() const override;
    QList<QPair<QString, QString>> FScopeParams() const override;
    QString FTable() const override { return QStringLiteral("dbDatabase"); }
    QString FIdColumn() const override { return QStringLiteral("DatabaseID"); }
    QString FId() const override { return DatabaseID; }
    void FWriteFailed(const QString& pReason = QString()) override;
    void reject() override;
};
