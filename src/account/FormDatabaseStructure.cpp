#include "account/FormDatabaseStructure.h"

#include "util/kfgTitles.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmDatabaseStructure* frmDatabaseStructure = nullptr;

namespace {

const char* const kSystemTables[] = {"dbSoftware", "dbUser", "dbUserProfile", "dbUserWorking", "dbActionLog",
                                     "dbProjectStatus", "dbServerVimo"};
const char* const kMethodTables[] = {"dbDimensionType", "dbModelType",     "dbObjectType",    "dbObjectTypeAlternative",
                                     "dbConnectorType", "dbModelObject",   "dbModelConnector"};
const char* const kModelingTables[] = {"dbDatabase",     "dbGroup",        "dbModel",         "dbObject", "dbObjectOcc",
                                       "dbConnector",    "dbConnectorOcc", "dbUserDatabase",  "dbProject"};

QLabel* panel(QWidget* pParent, const QString& pName, Qt::Alignment pAlign = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* label = new QLabel(pParent);
    label->setObjectName(pName);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(pAlign);
    label->setFrameShape(QFrame::Panel);
    label->setMinimumHeight(22);
    return label;
}

}  // namespace

TfrmDatabaseStructure::TfrmDatabaseStructure(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmDatabaseStructure"));
    auto* outer = new QVBoxLayout(this);
    auto* blocks = new QHBoxLayout;
    QFont bold = font();
    bold.setBold(true);

    auto* database = new QVBoxLayout;
    pnlTitle_Database = panel(this, QStringLiteral("pnlTitle_Database"), Qt::AlignCenter);
    pnlTitle_Database->setFont(bold);
    database->addWidget(pnlTitle_Database);
    auto* properties = new QGridLayout;
    pnlDatabase_PropertyTitle = panel(this, QStringLiteral("pnlDatabase_PropertyTitle"));
    pnlDatabase_ValueTitle = panel(this, QStringLiteral("pnlDatabase_ValueTitle"));
    properties->addWidget(pnlDatabase_PropertyTitle, 0, 0);
    properties->addWidget(pnlDatabase_ValueTitle, 0, 1);
    QLabel** values[6] = {&pnlValue_DatabaseType,    &pnlValue_QuantUsers,        &pnlValue_VersionCurrent,
                          &pnlValue_VersionDetected, &pnlValue_VersionRegistered, &pnlValue_UpdateRequired};
    const char* const valueNames[6] = {"pnlValue_DatabaseType",    "pnlValue_QuantUsers",
                                       "pnlValue_VersionCurrent",  "pnlValue_VersionDetected",
                                       "pnlValue_VersionRegistered", "pnlValue_UpdateRequired"};
    for (int i = 0; i < 6; ++i) {
        PropertyPanels[static_cast<size_t>(i)] = panel(this, QStringLiteral("pnlProperty_%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        *values[i] = panel(this, QLatin1String(valueNames[i]));
        properties->addWidget(PropertyPanels[static_cast<size_t>(i)], i + 1, 0);
        properties->addWidget(*values[i], i + 1, 1);
    }
    database->addLayout(properties);
    QPalette red;
    red.setColor(QPalette::WindowText, Qt::red);
    lblError_NoTable = new QLabel(this);
    lblError_NoTable->setObjectName(QStringLiteral("lblError_NoTable"));
    lblError_NoRecord = new QLabel(this);
    lblError_NoRecord->setObjectName(QStringLiteral("lblError_NoRecord"));
    for (QLabel* label : {lblError_NoTable, lblError_NoRecord}) {
        label->setFont(bold);
        label->setPalette(red);
        database->addWidget(label);
    }
    database->addStretch(1);
    blocks->addLayout(database, 1);

    const auto tableBlock = [this, blocks, &bold](const QString& pGroup, const char* const* pTables, int pCount,
                                                  QLabel*& pTitle, QLabel*& pName, QLabel*& pRecords) {
        auto* column = new QVBoxLayout;
        pTitle = panel(this, QStringLiteral("pnlTitle_") + pGroup, Qt::AlignCenter);
        pTitle->setFont(bold);
        column->addWidget(pTitle);
        auto* grid = new QGridLayout;
        pName = panel(this, QStringLiteral("pnlTableName_") + pGroup);
        pRecords = panel(this, QStringLiteral("pnlTableRecords_") + pGroup, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(pName, 0, 0);
        grid->addWidget(pRecords, 0, 1);
        for (int i = 0; i < pCount; ++i) {
            const QString number = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            QLabel* name = panel(this, QStringLiteral("pnlTable_") + pGroup + number);
            name->setText(u' ' + QLatin1String(pTables[i]));
            QLabel* count = panel(this, QStringLiteral("pnlValue_") + pGroup + number, Qt::AlignRight | Qt::AlignVCenter);
            count->setText(QStringLiteral("0   "));
            grid->addWidget(name, i + 1, 0);
            grid->addWidget(count, i + 1, 1);
        }
        column->addLayout(grid);
        column->addStretch(1);
        blocks->addLayout(column, 1);
    };
    tableBlock(QStringLiteral("System"), kSystemTables, 7, pnlTitle_System, pnlTableName_System, pnlTableRecords_System);
    tableBlock(QStringLiteral("Method"), kMethodTables, 7, pnlTitle_Method, pnlTableName_Method, pnlTableRecords_Method);
    tableBlock(QStringLiteral("Modeling"), kModelingTables, 9, pnlTitle_Modeling, pnlTableName_Modeling,
               pnlTableRecords_Modeling);
    outer->addLayout(blocks);

    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnClose);
    bottom->addStretch(1);
    outer->addLayout(bottom);
    actClose = new QAction(this);
    actClose->setObjectName(QStringLiteral("actClose"));
    actClose->setText(QStringLiteral("Close"));
    addAction(actClose);
    connect(actClose, &QAction::triggered, this, [this] { close(); });
    connect(btnClose, &QPushButton::clicked, actClose, &QAction::trigger);
    FSetTexts();
}

TfrmDatabaseStructure::~TfrmDatabaseStructure()
{
    if (frmDatabaseStructure == this)
        frmDatabaseStructure = nullptr;
}

void TfrmDatabaseStructure::FSetTexts()
{
    setWindowTitle(kfgSpacedTitle(QStringLiteral("VIMO - Summary of the database structure"), true));
    pnlTitle_Database->setText(QStringLiteral("VIMO DATABASE"));
    pnlDatabase_PropertyTitle->setText(QStringLiteral("Property"));
    pnlDatabase_ValueTitle->setText(QStringLiteral("Value"));
    const char* const properties[6] = {" Database type",      " Quantity of users", " Recommended version",
                                       " Detected version",   " Registered version", " Update required?"};
    for (int i = 0; i < 6; ++i)
        PropertyPanels[static_cast<size_t>(i)]->setText(QLatin1String(properties[i]));
    pnlTitle_System->setText(QStringLiteral("SYSTEM TABLES"));
    pnlTitle_Method->setText(QStringLiteral("METHODOLOGY TABLES"));
    pnlTitle_Modeling->setText(QStringLiteral("MODELING TABLES"));
    pnlTableName_System->setText(QStringLiteral("Table name"));
    pnlTableRecords_System->setText(QStringLiteral("Records"));
    btnClose->setText(QStringLiteral("     Close"));
    TextYes = QStringLiteral("YES");
    TextNo = QStringLiteral("NO");
    TextNoTable = QStringLiteral("No table  ");
    TextNoRecord = QStringLiteral("No record  ");
    for (QLabel* value : {pnlValue_DatabaseType, pnlValue_QuantUsers, pnlValue_VersionCurrent, pnlValue_VersionDetected,
                          pnlValue_VersionRegistered, pnlValue_UpdateRequired})
        value->setText(QStringLiteral("?"));
    for (QLabel* header : {pnlTableName_Method, pnlTableName_Modeling})
        header->setText(pnlTableName_System->text());
    for (QLabel* header : {pnlTableRecords_Method, pnlTableRecords_Modeling})
        header->setText(pnlTableRecords_System->text());
    lblError_NoTable->setText(QStringLiteral("Total of NoTable Errors: 0"));
    lblError_NoRecord->setText(QStringLiteral("Total of NoRecord Errors: 0"));
}
