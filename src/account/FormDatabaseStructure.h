#pragma once

#include <QDialog>

#include <array>

class QAction;
class QLabel;
class QPushButton;

// The summary of the repository's structure: the database's properties and the system,
// methodology and modelling tables with their record counts. It holds its texts; filling the
// values is left to the operation that shows it.
class TfrmDatabaseStructure : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmDatabaseStructure(QWidget* pParent = nullptr);
    ~TfrmDatabaseStructure() override;

    QString TextYes;
    QString TextNo;
    QString TextNoTable;
    QString TextNoRecord;

    QLabel* pnlTitle_Database = nullptr;
    QLabel* pnlDatabase_PropertyTitle = nullptr;
    QLabel* pnlDatabase_ValueTitle = nullptr;
    std::array<QLabel*, 6> PropertyPanels{};
    QLabel* pnlValue_DatabaseType = nullptr;
    QLabel* pnlValue_QuantUsers = nullptr;
    QLabel* pnlValue_VersionCurrent = nullptr;
    QLabel* pnlValue_VersionDetected = nullptr;
    QLabel* pnlValue_VersionRegistered = nullptr;
    QLabel* pnlValue_UpdateRequired = nullptr;
    QLabel* pnlTitle_System = nullptr;
    QLabel* pnlTitle_Method = nullptr;
    QLabel* pnlTitle_Modeling = nullptr;
    QLabel* pnlTableName_System = nullptr;
    QLabel* pnlTableRecords_System = nullptr;
    QLabel* pnlTableName_Method = nullptr;
    QLabel* pnlTableRecords_Method = nullptr;
    QLabel* pnlTableName_Modeling = nullptr;
    QLabel* pnlTableRecords_Modeling = nullptr;
    QLabel* lblError_NoTable = nullptr;
    QLabel* lblError_NoRecord = nullptr;
    QPushButton* btnClose = nullptr;
    QAction* actClose = nullptr;

private:
    void FSetTexts();
};

extern TfrmDatabaseStructure* frmDatabaseStructure;
