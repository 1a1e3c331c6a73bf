// The wizard's two column catalogues: the expression and the caption of every row.

#include "analysisreport/FormWizardProcess.h"

#include "diagram/kfgSymbolServices.h"

#include <QListWidget>

namespace {

// Fills the two tables from which the report builders take their columns: for each row an SQL
// expression, kept in ObjFieldSQL or CxnFieldSQL, and a caption, written into the check list row
// of the same number. The builders later read the check state and text of a row and fetch its
// expression by that number, so expression and caption must be added together and in order. Row
// order also sets the column order of a report, and which checked column it is sorted by.
QString two(int pNumber)
{
    // Pads to two digits: 7 gives "07" and 40 gives "40". Column names such as FreeText01 are
    // built with it, so the padding is part of the name.
    return QStringLiteral("%1").arg(pNumber, 2, 10, QLatin1Char('0'));
}

}  // namespace

// Sets texts on rows that must already exist: both check lists need their full number of items
// before this runs. A further call writes the same expressions and captions over the old ones.
void TfrmWizardProcess::FFillCatalogues()
{
    QStringList expr, caption;
    // The single way into both lists, which keeps expr and caption equally long and in step.
    const auto add = [&](const QString& pExpression, const QString& pCaption) {
        expr << pExpression;
        caption << pCaption;
    };
    // Captions are UTF-16 literals so that accented letters survive, while column names are plain
    // ASCII.
    const auto obj = [&](const char* pColumn, const char16_t* pCaption) {
        add(QStringLiteral("OBJ.") + QLatin1String(pColumn), QString::fromUtf16(pCaption));
    };
    add(QStringLiteral("GRP.Name"), QStringLiteral("Nombre del grupo"));
    add(QStringLiteral("MOL.Name"), QStringLiteral("Nombre del modelo"));
    add(QStringLiteral("MOL.ModelLevel"), QStringLiteral("Nivel del modelo"));
    add(QStringLiteral("MOLTYPE.Description"), QStringLiteral("Tipo del modelo"));
    obj("Name", u"Nombre del objeto");
    add(QStringLiteral("TYP.Description"), QStringLiteral("Tipo del objeto"));
    obj("Subtype", u"Subtipo del objeto");
    obj("Status", u"Status del objeto");
    obj("Identifier", u"Identificador");
    obj("Description", u"Descripción");
    obj("ObjectID", u"GUID del objeto");
    obj("PersonResponsible", u"Gerente");
    // The column takes the bare digit and the caption the padded one: "OBJ.Link1" is shown as
    // "Link 01". Each attribute has its own loop, so the list shows three links, then three
    // titles, then three parameters.
    for (int i = 1; i <= 3; ++i)
        add(QStringLiteral("OBJ.Link%1").arg(i), QStringLiteral("Link ") + two(i));
    for (int i = 1; i <= 3; ++i)
        add(QStringLiteral("OBJ.Link%1Title").arg(i), QStringLiteral("Título del link ") + two(i));
    for (int i = 1; i <= 3; ++i)
        add(QStringLiteral("OBJ.Link%1Parameter").arg(i), QStringLiteral("Parámetros link ") + two(i));
    obj("ExternSystem", u"Sistema externo");
    obj("LNCTitle", u"Bibliografía");
    // The column name is whatever release holds after kfgFieldNameRelease, so that call must come
    // before the add.
    QString release = QStringLiteral("Release");
    kfgFieldNameRelease(release);
    add(QStringLiteral("OBJ.") + release, QStringLiteral("Versión"));
    obj("Keyword", u"Palabras-clave");
    obj("FrequencyMonthly", u"Frecuencia mensual");
    obj("VolumeValue", u"Volumen mensual");
    for (int i = 1; i <= 4; ++i)
        add(QStringLiteral("OBJ.Bench%1Value").arg(i), QStringLiteral("Valor indicador ") + two(i));
    for (int i = 1; i <= 4; ++i)
        add(QStringLiteral("OBJ.Bench%1Unit").arg(i), QStringLiteral("Unidad indicador ") + two(i));
    for (int i = 1; i <= 4; ++i)
        add(QStringLiteral("OBJ.Bench%1Desc").arg(i), QStringLiteral("Descripción indicador ") + two(i));
    obj("TimeWait", u"Tiempo de espera");
    obj("TimeOrientation", u"Tiempo de preparación");
    obj("TimeProcessing", u"Tiempo de procesamiento");
    obj("TimeThroughput", u"Duración total");
    obj("CostMaterial", u"Costos materiales");
    obj("CostPersonnel", u"Costos del personal");
    obj("CostOperating", u"Costos operacionales");
    obj("CostEnergy", u"Costos de energía");
    obj("CostOverhead", u"Costos indirectos");
    obj("CostMaintenance", u"Costos de depreciación");
    obj("CostFinancial", u"Costos financieros");
    obj("CostOthers", u"Otros costos");
    obj("CostTotal", u"Costo total");
    // The free fields skip the attribute columns 11 to 20, while the captions count on.
    for (int i = 1; i <= 10; ++i)
        add(QStringLiteral("OBJ.FreeText") + two(i), QStringLiteral("Texto personalizado ") + two(i));
    // Columns 21 to 40 are captioned 11 to 30: OBJ.FreeText21 appears as "Texto personalizado 11".
    for (int i = 21; i <= 40; ++i)
        add(QStringLiteral("OBJ.FreeText") + two(i), QStringLiteral("Texto personalizado ") + two(i - 10));
    for (int i = 1; i <= 10; ++i)
        add(QStringLiteral("OBJ.FreeValue") + two(i), QStringLiteral("Valor personalizado ") + two(i));
    for (int i = 21; i <= 40; ++i)
        add(QStringLiteral("OBJ.FreeValue") + two(i), QStringLiteral("Valor personalizado ") + two(i - 10));
    obj("CreationUser", u"Usuario de creación");
    obj("CreationMachine", u"Computadora de creación");
    obj("CreationDate", u"Fecha de creación");
    obj("LastChangeUser", u"Usuario de último cambio");
    obj("LastChangeMachine", u"Computadora de último cambio");
    obj("LastChangeDate", u"Fecha de de último cambio");
    // OCC is the object occurrence here, as in the object report's FROM; the relationship report
    // gives the same alias to dbConnectorOcc, so these rows cannot be moved to the other
    // catalogue.
    const struct { const char* column; const char16_t* caption; } occ[] = {
        {"ObjectOccID", u"GUID de ocurrencia"}, {"ObjectOccType", u"Tipo de ocurrencia"},
        {"PositionX", u"Posición X"},           {"PositionY", u"Posición Y"},
        {"SizeX", u"Longitud"},                 {"SizeY", u"Altura"},
        {"Color", u"Color del objeto"},         {"ColorLaneHead", u"Cor de la cabeza"},
        {"BorderLine", u"Línea de la borda"},   {"BorderSize", u"Espesura de la borda"},
        {"BorderColor", u"Color de la borda"},  {"BorderStyle", u"Estilo de la borda"},
        {"FontName", u"Nombre de la fuente"},   {"FontSize", u"Tamaño de la fuente"},
        {"FontColor", u"Color de la fuente"},   {"FontStyle", u"Estilo de la fuente"},
    };
    for (const auto& row : occ)
        add(QStringLiteral("OCC.") + QLatin1String(row.column), QString::fromUtf16(row.caption));
    // The adds above come to 134 rows. A row added or removed needs ObjFieldCount changed with it,
    // since the loop below runs to that constant.
    Q_ASSERT(expr.size() == ObjFieldCount);
    for (int row = 0; row < ObjFieldCount; ++row) {
        ObjFieldSQL[size_t(row)] = expr.at(row);
        // This text is more than a label: the builders pass it to FAlias, so changing a caption
        // also changes the column's name in the result.
        clbObjProperty->item(row)->setText(caption.at(row));
    }

    // These aliases belong to the relationship report: TYP is the connector type and MOL_TYPE the
    // model type, where the object report has TYP for the object type and MOLTYPE for the model
    // type.
    const struct { const char* expression; const char16_t* caption; } cxn[] = {
        {"GRP.Name", u"Nombre del grupo"},
        {"MOL.Name", u"Nombre del modelo"},
        {"MOL.ModelLevel", u"Nivel del modelo"},
        {"MOL_TYPE.Description", u"Tipo del modelo"},
        {"ORIGIN.Name", u"Origen: Nombre del objeto"},
        {"ORIG_TYPE.Description", u"Origen: Tipo del objeto"},
        {"ORIGIN.Identifier", u"Origen: Identificador"},
        {"ORIGIN.Description", u"Origen: Descripción"},
        {"TYP.Description", u"Tipo del relación"},
        {"DESTINY.Name", u"Destino: Nombre del objeto"},
        {"DEST_TYPE.Description", u"Destino: Tipo del objeto"},
        {"DESTINY.Identifier", u"Destino: Identificador"},
        {"DESTINY.Description", u"Destino: Descripción"},
        {"CXN.Name", u"Nombre del relación"},
        {"CXN.Identifier", u"Identificador"},
        {"CXN.Description", u"Descripción"},
        {"CXN.FreeValue01", u"Cantidad"},
        {"CXN.FreeValue02", u"Consumo de FTEs"},
        {"CXN.FreeValue03", u"Probabilidad"},
    };
    // CxnFieldCount may not exceed the 19 entries of cxn, which is indexed directly by row.
    for (int row = 0; row < CxnFieldCount; ++row) {
        CxnFieldSQL[size_t(row)] = QLatin1String(cxn[row].expression);
        clbCxnProperty->item(row)->setText(QString::fromUtf16(cxn[row].caption));
    }
}
