/*
 * Binds the shared edit dialog to one row of dbDatabase. The base class loads, compares and writes
 * the texts, while the overrides here supply the id, the read and the names a new name must not
 * repeat. cPrepare has to run before the dialog is shown, because it sets the id that both the
 * read and the update use.
 */
#include "explorer/FormEditDatabase.h"

#include "util/kfgControls.h"
#include <QLabel>
#include <QFrame>
#include "util/kfgMessages.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>

TfrmEditDatabase::TfrmEditDatabase(QWidget* pParent)
    : TfrmEditProperties(QStringLiteral("frmEditDatabase"), 150, pParent)
{
    TitleEdit = kfgSpacedTitle(QStringLiteral("Editar propiedades del proyecto"), true);
    setWindowTitle(QStringLiteral(" P R O J E C T    P R O P E R T I E S"));
    edtName->setMaxLength(30);
}

bool TfrmEditDatabase::cPrepare(QTreeWidgetItem* pNode, bool pAllowed, bool)
{
    // Set before the base call, which reads the row by this id at once. The third argument is
    // ignored: a project is only edited here.
    DatabaseID = kfgTreeNodeID(pNode);
    return TfrmEditProperties::cPrepare(pNode, pAllowed, false);
}

bool TfrmEditDatabase::FRecordRead()
{
    if (FReadRow(QStringLiteral("SELECT Name, Description FROM dbDatabase WHERE DatabaseID = :DatabaseID"),
                 QStringLiteral("DatabaseID"), DatabaseID))
        return true;
    // After a failed read, the texts of a project loaded earlier must not remain as the stored
    // ones.
    StoredName.clear();
    StoredDescription.clear();
    return false;
}

QString TfrmEditDatabase::FScopeSql() const
{
    // The project's own row is left out, or its present name would count as taken.
    return QStringLiteral("SELECT Name FROM dbDatabase WHERE DatabaseID <> :DatabaseID");
}

QList<QPair<QString, QString>> TfrmEditDatabase::FScopeParams() const
{
    return {{QStringLiteral("DatabaseID"), DatabaseID}};
}

void TfrmEditDatabase::cApplySkin(const kSkinColors& pColors)
{
    kfgPaintBackground(this, pColors[0]);
    kfgPaintBackground(pnlMenu, pColors[2]);
    kfgSkinTextOn(lblFormTitle, pColors[2]);
    kfgPaintBackground(pnlBlock, pColors[4]);
    for (QLabel* label : {lblName, lblDescription})
        kfgSkinTextOn(label, pColors[4]);
}

void TfrmEditDatabase::FWriteFailed(const QString& pReason)
{
    kfgMessageError(kfgEditWriteFailedText(pReason));
}

void TfrmEditDatabase::actSaveExecute()
{
    TfrmEditProperties::actSaveExecute();
}

void TfrmEditDatabase::reject()
{
    if (ClearStatus)
        ClearStatus();
    TfrmEditProperties::reject();
}
