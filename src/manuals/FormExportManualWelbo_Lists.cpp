// Section 2 of the Welbo manual: the control-information values, the areas drawn as lanes and
// the link events of the subprocess, and the joined text of a list.

#include "manuals/FormExportManualWelbo.h"

#include "manuals/kWelboReading.h"

// Fills the lists behind the tables of section 2. The control values come from ControlText, which
// is reread here, while areas and interfaces run one shared DISTINCT statement with different
// conditions. Their descriptions are read along with the names but dropped, and an empty result
// becomes a single placeholder entry. FList_Join turns such a list into one line for a document
// property.
bool TfrmExportManualWelbo::FList_ControlInfo(QStringList& pList)
{
    return kmanual::cSilent(
        false,
        [&] {
            // Loads all ten texts although the list takes five: later tables of the section read
            // ControlText[5] to ControlText[8] directly, so this list has to be built before them.
            FRead_ControlData(ModelID);
            pList.clear();
            pList << ControlText[0];
            // The prefix is written into the member itself, not only into the list. A placeholder
            // stays bare, since "from" makes no sense before it.
            if (ControlText[1] != kwelbo::kNotApplicable)
                ControlText[1] = QStringLiteral("A partir de ") + ControlText[1];
            pList << ControlText[1] << ControlText[2] << ControlText[3] << ControlText[4];
            return true;
        },
        [&] { pList.clear(); });
}

namespace {

template <typename Read>
bool welboNamesOrNotApplicable(QStringList& pList, Read&& pRead)
{
    // The result of pRead is not looked at; only an empty name list decides on the placeholder.
    return kmanual::cSilent(
        false,
        [&] {
            QStringList descriptions;
            pRead(pList, descriptions);
            if (pList.isEmpty())
                pList << kwelbo::kNotApplicable;
            return true;
        },
        [&] { pList.clear(); });
}

// One distinct name and description per row of objects placed in the model, with the
// reader's own conditions.
bool welboReadPlaced(TfrmExportManualWelbo& pDialog, const QString& pModelID, const QString& pConditions,
                     QStringList& pNames, QStringList& pDescriptions)
{
    // An object placed three times yields three joined rows, which DISTINCT folds into one, but
    // equal names with different descriptions stay separate entries. The conditions must start
    // with " AND" and must tie dbObjectOcc to dbObject, as the shared part joins only the model to
    // its occurrences.
    return kwelbo::cReadNamesDescriptions(
        pDialog.Query,
        QStringLiteral("SELECT DISTINCT dbObject.Name, dbObject.Description FROM ")
            + kwelbo::cPlacedTables(pDialog.Query)
            + QStringLiteral(" WHERE dbModel.ModelID = :ModelID AND dbModel.ModelID = dbObjectOcc.ModelID")
            + pConditions + QStringLiteral(" ORDER BY dbObject.Name ASC"),
        {{QStringLiteral("ModelID"), pModelID}}, pNames, pDescriptions, [](const QString& pName) { return pName; });
}

}  // namespace

bool TfrmExportManualWelbo::FList_Areas(QStringList& pList)
{
    return welboNamesOrNotApplicable(
        pList, [&](QStringList& pNames, QStringList& pDescriptions) { FRead_Areas(ModelID, pNames, pDescriptions); });
}

bool TfrmExportManualWelbo::FList_Interfaces(QStringList& pList)
{
    return welboNamesOrNotApplicable(pList, [&](QStringList& pNames, QStringList& pDescriptions) {
        FRead_Interfaces(ModelID, pNames, pDescriptions);
    });
}

QString TfrmExportManualWelbo::FList_Join(const QStringList& pList)
{
    // "Compras" and "Vendas" give "Compras, Vendas"; an empty list gives an empty string.
    return pList.join(QStringLiteral(", "));
}

bool TfrmExportManualWelbo::FRead_Areas(const QString& pModelID, QStringList& pNames, QStringList& pDescriptions)
{
    // Organisational units only where they head a horizontal or vertical lane.
    return welboReadPlaced(*this, pModelID,
                           QStringLiteral(" AND  (dbObjectOcc.ObjectOccType = 146 OR dbObjectOcc.ObjectOccType = 148)"
                                          " AND  dbObjectOcc.ObjectID = dbObject.ObjectID AND  dbObject.ObjectType = 20"),
                           pNames, pDescriptions);
}

bool TfrmExportManualWelbo::FRead_Interfaces(const QString& pModelID, QStringList& pNames, QStringList& pDescriptions)
{
    // Unlike the areas, these count wherever they are placed, with no condition on the occurrence
    // type.
    return welboReadPlaced(*this, pModelID,
                           QStringLiteral(" AND  dbObjectOcc.ObjectID = dbObject.ObjectID AND  (dbObject.ObjectType = 167"
                                          " OR dbObject.ObjectType = 177 OR dbObject.ObjectType = 187)"),
                           pNames, pDescriptions);
}
