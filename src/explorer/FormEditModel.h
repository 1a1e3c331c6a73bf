#pragma once

#include "explorer/FormEditProperties.h"

#include <vector>

class kClassMethodology;

// Creates a first-level model in a group (choosing its type), or edits a first-level model's
// name and description. Model names are unique among the project's models of the same type.
class TfrmEditModel : public TfrmEditProperties
{
    Q_OBJECT

public:
    explicit TfrmEditModel(QWidget* pParent = nullptr);
    bool cPrepare(QTreeWidgetItem* pNode, bool pAllowed, bool pInsert) override;
    bool FRecordRead() override;
    bool FRecordInsert() override;
    void actSaveExecute() override;

    const kClassMethodology* Methodology = nullptr;
    // Opens the model in the model window (activating it when already open).
    std::function<bool(const QString&, bool)> ModelOpen;
    // Copies the project's template model of the type into the new model when the main window
    // asks for templates; absent: new models start empty.
    std::function<void(const QString& pDatabaseID, const QString& pTemplateID, const QString& pNewModelID)> CopyTemplate;
    std::function<bool()> UseTemplates;

    std::vector<qint32> ModelTypeCodes;
    int ModelTypeCount = 0;
    int ModelType = 0;
    QLabel* lblType = nullptr;
    QComboBox* cboType = nullptr;

protected:
    QString FScopeSql() const override;
    QList<QPair<QString, QString>> FScopeParams() const override;
    QString FTable() const override { return QStringLiteral("dbModel"); }
    QString FIdColumn() const override { return QStringLiteral("ModelID"); }
    QString FId() const override { return ModelID; }
    bool FCheckBeforeUpdate(const QString& pName) override;
    // The model's change columns hold its edit lock: they name this user only where nobody else
    // holds it.
    QString FAuditHolderFree() const override;
};
