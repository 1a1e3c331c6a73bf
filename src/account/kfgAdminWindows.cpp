#include "account/kfgAdminWindows.h"

#include "account/FormCertifyUser.h"
#include "account/FormDatabaseScript.h"
#include "account/FormDatabaseStructure.h"
#include "account/FormEditAccount.h"
#include "account/FormEditProfile.h"
#include "account/FormEditRole.h"
#include "account/FormPasswordChange.h"
#include "account/FormUserAccounts.h"
#include "account/FormUserProfiles.h"
#include "account/FormUserRoles.h"
#include "core/kClassMainServices.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/TDateTime.h"
#include "util/kfgMessages.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>

const QString kAdminRightMissing = QStringLiteral(
    "SEGURIDAD DEL SISTEMA\r\n\r\n\r\nSu perfil de usuario no tiene permiso\r\npara utilizar esta función");

namespace {

// The window the administration dialogs stand over: the application's main window, if any.
QWidget* ownerWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QStringLiteral("frmMDI"))
            return widget;
    return nullptr;
}

template <typename T>
T* created(T*& pGlobal)
{
    if (!pGlobal)
        pGlobal = new T(ownerWindow());
    return pGlobal;
}

template <typename T>
void freed(T*& pGlobal)
{
    delete pGlobal;
    pGlobal = nullptr;
}

}  // namespace

QString kfgCurrentUserID()
{
    const kClassMainServices* services = kfgMainServices();
    return services ? services->CurrentUserID : QStringLiteral("0");
}

bool kfgAdminRightGranted(int pRight)
{
    const kClassMainServices* services = kfgMainServices();
    if (services && services->cUserHasRight(pRight))
        return true;
    kfgMessageWarning(kAdminRightMissing);
    return false;
}

void kfgCreateAdminWindows()
{
    created(frmCertifyUser);
}

void kfgFreeAdminWindows()
{
    // Editors first: the lists are their parents.
    freed(frmEditAccount);
    freed(frmEditProfile);
    freed(frmEditRole);
    freed(frmPasswordChange);
    freed(frmUserAccounts);
    freed(frmUserProfiles);
    freed(frmUserRoles);
    freed(frmCertifyUser);
    freed(frmDatabaseStructure);
    freed(frmDatabaseScript);
}

void kfgShowUserAccounts()
{
    created(frmUserAccounts)->cShowModal();
}

void kfgShowUserProfiles()
{
    created(frmUserProfiles)->cShowModal();
}

void kfgShowUserRoles()
{
    created(frmUserRoles)->cShowModal();
}

void kfgShowPasswordChange(const kSkinColors* pColors)
{
    // Only a logged-in user changes a password, and only his own.
    if (kfgCurrentUserID() == QStringLiteral("0")) {
        kfgMessageWarning(kAdminRightMissing);
        return;
    }
    TfrmPasswordChange* dialog = created(frmPasswordChange);
    if (pColors)
        dialog->cApplySkin(*pColors);
    dialog->exec();
}

void kfgSetupGrid(QTableWidget* pGrid, const QStringList& pTitles, const std::vector<int>& pWidths)
{
    pGrid->setColumnCount(static_cast<int>(pTitles.size()));
    pGrid->setHorizontalHeaderLabels(pTitles);
    pGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    pGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    pGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont bold = pGrid->horizontalHeader()->font();
    bold.setBold(true);
    pGrid->horizontalHeader()->setFont(bold);
    pGrid->verticalHeader()->setDefaultSectionSize(22);
    for (size_t i = 0; i < pWidths.size() && i < static_cast<size_t>(pTitles.size()); ++i)
        if (pWidths[i] > 0)
            pGrid->setColumnWidth(static_cast<int>(i), pWidths[i]);
}

void kfgFillGrid(QTableWidget* pGrid, AdoQuery* pQuery, int pColumns, const std::vector<int>& pDateColumns)
{
    pGrid->setRowCount(0);
    if (!pQuery || !pQuery->Active())
        return;
    const int count = pQuery->RecordCount();
    pGrid->setRowCount(count);
    pQuery->First();
    for (int row = 0; row < count; ++row, pQuery->Next()) {
        for (int column = 0; column < pColumns; ++column) {
            const AdoField* field = pQuery->Fields(column);
            auto* item = new QTableWidgetItem;
            if (field->IsNull()) {
                item->setText(QString());
            } else if (std::find(pDateColumns.begin(), pDateColumns.end(), column) != pDateColumns.end()) {
                const QDateTime moment = TDateTimeToQDateTime(field->AsDateTime());
                item->setData(Qt::UserRole, moment);
                item->setText(moment.toString(QStringLiteral("dd/MM/yyyy")));
                item->setTextAlignment(Qt::AlignCenter);
            } else {
                item->setText(field->AsString());
            }
            pGrid->setItem(row, column, item);
        }
    }
    if (count > 0)
        pGrid->setCurrentCell(0, 0);
}

QString kfgGridCurrentText(const QTableWidget* pGrid, int pColumn)
{
    const QTableWidgetItem* item = pGrid->currentRow() >= 0 ? pGrid->item(pGrid->currentRow(), pColumn) : nullptr;
    return item ? item->text() : QString();
}
