#include "diagram/kfgSymbolServices.h"

#include "platform/AdoField.h"
#include "platform/AdoParam.h"
#include "platform/AdoQuery.h"
#include "util/kfgMessages.h"
#include "util/kfgSettings.h"
#include "util/kfgShell.h"

#include <QAbstractButton>

namespace {

const char* const kHelpSection = "Help";
const char* const kHelpKey = "BaseAddress";

}  // namespace

QString kfgHelpBaseAddress()
{
    // No host is known to belong to whoever installs the program: the site is a setting only.
    QString base;
    kfgIniReadIfSet(QString::fromLatin1(kHelpSection), QString::fromLatin1(kHelpKey), base);
    base = base.trimmed();
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base;
}

QString kfgHelpUnsetText()
{
    return QStringLiteral("No se ha configurado la dirección del sitio web\r\n")
           + QStringLiteral("de la ayuda de VIMO.\r\n")
           + QStringLiteral("Indíquela en la sección [Help], clave BaseAddress,\r\n")
           + QStringLiteral("del archivo vimo.ini.\r\n");
}

bool kfgShowHelpTopic(int pTopic)
{
    Q_UNUSED(pTopic);
    // Every topic opens the index page of the help site; only a web address set by the
    // installation is handed to the shell.
    const QString address = kfgHelpBaseAddress() + QStringLiteral("Index") + QStringLiteral(".asp");
    if (!kfgIsSiteAddress(address)) {
        kfgMessageWarning(kfgHelpUnsetText());
        return true;
    }
    kfgShellOpen(address, QString());
    return true;
}

void kfgFieldNameRelease(QString& pName)
{
    pName = QStringLiteral("Release");
}

void kfgSetScopeCaptions(QAbstractButton* pProject, QAbstractButton* pGroup, QAbstractButton* pModelTree,
                         QAbstractButton* pModel)
{
    const struct { QAbstractButton* button; const char* caption; const char* hint; } rows[] = {
        {pProject, "Proyecto completo", "Todo el contenido del proyecto"},
        {pGroup, "Grupo y todo su contenido", "Grupo seleccionado y todo su contenido"},
        {pModelTree, "Modelo y todos sus subniveles", "Modelo seleccionado y todos sus subniveles"},
        {pModel, "Solo el modelo", "Solo el modelo seleccionado"},
    };
    for (const auto& row : rows) {
        if (!row.button)
            continue;
        row.button->setText(QString::fromUtf8(row.caption));
        row.button->setToolTip(QString::fromUtf8(row.hint));
    }
}

Currency kfgGetObjectFieldValue(AdoQuery* pQuery, const QString& pObjectId, const QString& pColumn)
{
    // Only the columns the analyses read may reach the statement; the id is a bound parameter.
    if (!pQuery || (pColumn != QLatin1String("CostTotal") && pColumn != QLatin1String("TimeThroughput")))
        return Currency();
    return kfgGuarded("kfgGetObjectFieldValue", Currency(), [&] {
        pQuery->SetSQL(QStringLiteral("SELECT ") + pColumn + QStringLiteral(" FROM dbObject WHERE ObjectID = :ObjectID"));
        pQuery->ParamByName(QStringLiteral("ObjectID"))->SetValue(pObjectId);
        pQuery->Open();
        if (pQuery->RecordCount() != 1)
            return Currency();
        pQuery->First();
        return pQuery->Fields(0)->AsCurrency();
    });
}

QString kfgCxnValueITLabel(int pCode)
{
    switch (pCode) {
    case 1: return QStringLiteral("A+");
    case 2: return QStringLiteral("A");
    case 3: return QStringLiteral("P");
    case 4: return QStringLiteral("B");
    case 5: return QStringLiteral("B-");
    default: return QString();
    }
}
