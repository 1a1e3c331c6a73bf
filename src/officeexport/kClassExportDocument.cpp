/*
 * Builds a Word analysis document section by section from a model repository and saves it.
 * FExportDocument drives the run: it begins a snapshot over the three queries, starts Word, writes
 * the chosen sections in a fixed order and hands over to FSaveDocument. The query for the model
 * list stays open during the model loop, while FWriteModel and FWriteObjects use the other two for
 * parent names, object rows and pictures. Options, hooks and ObjectType are shared through
 * members, so callers set the options and hooks before the run. Fixed texts are addressed by
 * number, which ties the writers to the order of DocumentTexts.
 */
#include "officeexport/kClassExportDocument.h"

#include "diagram/kfgSymbolServices.h"
#include "methodology/kClassMethodology.h"
#include "office/kClassMSWord.h"
#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/AdoSnapshotReading.h"
#include "util/kfgConvert.h"
#include "util/kfgFields.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QTemporaryDir>

#include <exception>

namespace {

// Must stay above the other constants that begin with it: objects at namespace scope in one source
// file are initialised from top to bottom, so a constant built from it earlier would read a string
// not yet constructed.
const QString documentHeading = QStringLiteral(" CREAR DOCUMENTACIÓN MS-WORD \r\n \r\n ");
const QString documentNoWord = documentHeading
                               + QStringLiteral("Sistema no puede \r\n \r\n abrir el aplicación Word \r\n \r\n Chequear si "
                                                "el Word está instalado ");
const QString documentSaving = QStringLiteral(" Grabando el documento ");
// What a refused run did not make.
const QString documentWhat = QStringLiteral("el documento");
const QString documentNotSaved = documentHeading + QStringLiteral("Word no puede \r\n \r\n grabar el documento \r\n \r\n ");
const QString documentStandardName =
    documentHeading
    + QStringLiteral("Nombre del archivo inválido \r\n \r\n el documento grabado con nombre estándar ");
// Equals no key of a model and an object.
const QString documentNoKey = QStringLiteral("?What?");
// The model pictures go into the document as metafiles.
const QString documentPictureType = QStringLiteral(".emf");

// The document text n (1-based, as the texts are numbered).
const QString& documentText(int pNumber)
{
    // Valid numbers run from 1 to 45, and at() does not tolerate an index outside the list. The
    // reference stays valid because the list is a static that lives until the program ends.
    return kClassExportDocument::DocumentTexts().at(pNumber - 1);
}

// A cell of a text table: its tabs and line breaks would split it into more cells and rows.
QString documentCell(QString pText)
{
    // The pair goes first so that one line break becomes one blank; replacing the single
    // characters first would leave two. "A\r\nB\tC" becomes "A B C", which still fills exactly one
    // cell.
    pText.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar c : {QChar(u'\r'), QChar(u'\n'), QChar(u'\t')})
        pText.replace(c, QLatin1Char(' '));
    return pText;
}

// The column of an attribute field on the query's database: "Release" is a reserved word in
// MariaDB, whose repositories name the column "ReleaseData".
QString documentColumn(const AdoQuery* pQuery, const QString& pField)
{
    // A null query or one without a connection keeps the plain name. The statement and the later
    // read by field name both have to go through this mapping; if only one did, the column asked
    // for on the row would not be the one selected.
    const bool mariaDb = pQuery && pQuery->Connection() && pQuery->Connection()->Driver() == AdoDriver::MariaDB;
    return mariaDb && pField == QLatin1String("Release") ? QStringLiteral("ReleaseData") : pField;
}

// The conclusion table of a header row and ten placeholder rows.
QString documentConclusionTable(int pFirstHeader, int pFirstPlaceholder)
{
    // Each argument is the first of three consecutive document texts. With 20 and 23 the header
    // takes texts 20 to 22 and each of the ten rows repeats texts 23 to 25, giving eleven rows of
    // three cells. Rows are separated by line breaks, with none after the last.
    QString table = documentText(pFirstHeader) + u'\t' + documentText(pFirstHeader + 1) + u'\t'
                    + documentText(pFirstHeader + 2);
    for (int row = 0; row < 10; ++row)
        table += QStringLiteral("\r\n") + documentText(pFirstPlaceholder) + u'\t' + documentText(pFirstPlaceholder + 1)
                 + u'\t' + documentText(pFirstPlaceholder + 2);
    return table;
}

}  // namespace

// The pointers are only kept, not owned, so the queries and the methodology must outlive this
// object. The three queries have to be distinct, because the model list stays open on the first
// while the others are used for each model. The methodology may be null: type numbers and column
// names then stand in for its labels.
kClassExportDocument::kClassExportDocument(AdoQuery* pQryExclusive, AdoQuery* pQryAux1, AdoQuery* pQryMain,
                                           const kClassMethodology* pMethodology)
    : pQryExclusive(pQryExclusive), pQryAux1(pQryAux1), pQryMain(pQryMain), pMethodology(pMethodology)
{
}

// ---- fixed tables ----------------------------------------------------------------------------

const std::array<std::array<const char*, 3>, 17>& kClassExportDocument::SortKeys()
{
    // Options.SortOrder is the row index here, so moving or inserting a row changes the order that
    // a given option value selects. The prefixes GRP and MOL are the table aliases of
    // FGetModelSelectSQL and must change together with them.
    static const std::array<std::array<const char*, 3>, 17> keys = {{
        {"GRP.Name", "MOL.ModelLevel", "MOL.Name"},
        {"GRP.Name", "MOL.Name", "MOL.ModelLevel"},
        {"GRP.Name", "MOL.ModelLevel", "MOL.ModelType"},
        {"GRP.Name", "MOL.ModelType", "MOL.Name"},
        {"GRP.Name", "MOL.ModelType", "MOL.ModelLevel"},
        {"MOL.Name", "GRP.Name", "MOL.ModelType"},
        {"MOL.Name", "GRP.Name", "MOL.ModelLevel"},
        {"MOL.Name", "MOL.ModelLevel", "GRP.Name"},
        {"MOL.Name", "MOL.ModelLevel", "MOL.ModelType"},
        {"MOL.ModelLevel", "GRP.Name", "MOL.Name"},
        {"MOL.ModelLevel", "MOL.Name", "GRP.Name"},
        {"MOL.ModelLevel", "MOL.ModelType", "MOL.Name"},
        {"MOL.ModelType", "GRP.Name", "MOL.Name"},
        {"MOL.ModelType", "MOL.Name", "GRP.Name"},
        {"MOL.ModelType", "MOL.Name", "MOL.ModelLevel"},
        {"MOL.ModelType", "MOL.ModelLevel", "GRP.Name"},
        {"MOL.ModelType", "MOL.ModelLevel", "MOL.Name"},
    }};
    return keys;
}

// Any key other than the three tested gets the label of the model type, so a new sort column needs
// its own branch here.
QString kClassExportDocument::FSortKeyLabel(const QString& pKey)
{
    if (pKey == QLatin1String("GRP.Name"))
        return QStringLiteral("Grupo");
    if (pKey == QLatin1String("MOL.Name"))
        return QStringLiteral("Nombre del Modelo");
    if (pKey == QLatin1String("MOL.ModelLevel"))
        return QStringLiteral("Nivel");
    return QStringLiteral("Tipo");
}

const QStringList& kClassExportDocument::AttributeFields()
{
    // Built once, on first use. The order is a contract with AttributeLabels: the first 46 entries
    // pair with the fixed labels by index, and the 60 free fields follow them. Description has to
    // stay first, because FGetObjectAttributesText keeps line breaks for index 0 alone.
    static const QStringList fields = [] {
        QString release;
        kfgFieldNameRelease(release);
        QStringList list = {QStringLiteral("Description"), QStringLiteral("FullName"), QStringLiteral("Example"),
                            QStringLiteral("Author"), QStringLiteral("PersonResponsible")};
        for (int link = 1; link <= 3; ++link)
            list << QStringLiteral("Link%1").arg(link) << QStringLiteral("Link%1Title").arg(link)
                 << QStringLiteral("Link%1Parameter").arg(link);
        list << QStringLiteral("ExternSystem") << QStringLiteral("LNCTitle") << release << QStringLiteral("Keyword")
             << QStringLiteral("FrequencyMonthly") << QStringLiteral("VolumeValue");
        for (int kpi = 1; kpi <= 4; ++kpi)
            list << QStringLiteral("Bench%1Value").arg(kpi) << QStringLiteral("Bench%1Unit").arg(kpi)
                 << QStringLiteral("Bench%1Desc").arg(kpi);
        for (const char* column : {"TimeWait", "TimeOrientation", "TimeProcessing", "TimeThroughput", "CostMaterial",
                                   "CostPersonnel", "CostOperating", "CostEnergy", "CostOverhead", "CostMaintenance",
                                   "CostFinancial", "CostOthers", "CostTotal", "CostUnit"})
            list << QLatin1String(column);
        // The free fields 11 to 20 are not described.
        for (const char* kind : {"FreeText", "FreeValue"}) {
            // The number is padded to two digits, so the names run from FreeText01 to FreeText10.
            // The second range needs no padding, as its numbers already have two digits.
            for (int n = 1; n <= 10; ++n)
                list << QLatin1String(kind) + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
            for (int n = 21; n <= 40; ++n)
                list << QLatin1String(kind) + QString::number(n);
        }
        return list;
    }();
    return fields;
}

const QStringList& kClassExportDocument::AttributeLabels()
{
    // Entry i labels entry i of AttributeFields: 5 general, 9 link, 6 system and volume, 12 KPI
    // and 14 time and cost labels make 46. Adding a label in one list without its column in the
    // other shifts every later pair, and a surplus label would land on the first free field.
    static const QStringList labels = [] {
        QStringList list = {QStringLiteral("Descripción"), QStringLiteral("Nombre completo"), QStringLiteral("Ejemplo"),
                            QStringLiteral("Autor de la información"), QStringLiteral("Persona responsable")};
        for (int link = 1; link <= 3; ++link)
            list << QStringLiteral("Archivo del Link # %1").arg(link) << QStringLiteral("Título del Link # %1").arg(link)
                 << QStringLiteral("Parámetros del Link # %1").arg(link);
        list << QStringLiteral("Nombre del sistema") << QStringLiteral("Título del sistema")
             << QStringLiteral("Versión del sistema") << QStringLiteral("Palabras clave")
             << QStringLiteral("Frecuencia de la ejecución") << QStringLiteral("Volumen de ejecución");
        for (int kpi = 1; kpi <= 4; ++kpi)
            list << QStringLiteral("Valor del KPI # %1").arg(kpi) << QStringLiteral("Unidad del KPI # %1").arg(kpi)
                 << QStringLiteral("Descripción del KPI # %1").arg(kpi);
        list << QStringLiteral("Tiempo de espera") << QStringLiteral("Tiempo de orientación")
             << QStringLiteral("Tiempo de procesamiento") << QStringLiteral("Duración total")
             << QStringLiteral("Costos materiales") << QStringLiteral("Costos del personal")
             << QStringLiteral("Costos operacionales") << QStringLiteral("Costos de energía")
             << QStringLiteral("Costos indiretos") << QStringLiteral("Costos de depreciación")
             << QStringLiteral("Costos financieros") << QStringLiteral("Otros Costos") << QStringLiteral("Costo total")
             << QStringLiteral("Moneda");
        return list;
    }();
    return labels;
}

const QStringList& kClassExportDocument::DocumentTexts()
{
    // The writers address these texts by position: 1-2 index, 3-11 introduction, 12-17 models and
    // objects, 18-32 conclusions, 33-45 appendix. Repeated entries are therefore deliberate slots,
    // and inserting or removing one means renumbering every use after it.
    static const QStringList texts = {
        QStringLiteral("ÍNDICE DEL DOCUMENTO"),
        QStringLiteral("<<Ingresar el índice del documento aquí>>"),
        QStringLiteral("Introducción"),
        QStringLiteral("Objetivos de esta Análisis"),
        QStringLiteral("<<datos específicos del proyecto>>"),
        QStringLiteral("Definición del alcance"),
        QStringLiteral("<<datos específicos del proyecto>>"),
        QStringLiteral("Áreas de negocios"),
        QStringLiteral("<<datos específicos del proyecto>>"),
        QStringLiteral("Metodología"),
        QStringLiteral("<<datos específicos del proyecto>>"),
        QStringLiteral("MODELO"),
        QStringLiteral("NIVEL DEL MODELO"),
        QStringLiteral("TIPO DE MODELO"),
        QStringLiteral("GRUPO PADRE"),
        QStringLiteral("MODELO PADRE"),
        QStringLiteral("DESCRIPCIÓN DE LOS OBJETOS"),
        QStringLiteral("CONCLUSIONES DEL EQUIPO"),
        QStringLiteral("Conclusiones generales"),
        QStringLiteral("TEMA"),
        QStringLiteral("ANÁLISIS"),
        QStringLiteral("CONCLUSIÓN"),
        QStringLiteral("<<Tema>>"),
        QStringLiteral("<<Análisis>>"),
        QStringLiteral("<<Conclusión>>"),
        QStringLiteral("Conclusiones por proceso"),
        QStringLiteral("PROCESO"),
        QStringLiteral("ANÁLISIS"),
        QStringLiteral("CONCLUSIÓN"),
        QStringLiteral("<<Proceso>>"),
        QStringLiteral("<<Análisis>>"),
        QStringLiteral("<<Conclusión>>"),
        QStringLiteral("APÉNDICE 1 - LISTA DE COLABORADORES"),
        QStringLiteral("Contribuyentes de la compañía"),
        QStringLiteral("Persona A1: (Departamento X1)"),
        QStringLiteral("Persona B1: (Departamento Y1)"),
        QStringLiteral("Persona C1: (Departamento Z1)"),
        QStringLiteral("Contribuyentes de la consultoría"),
        QStringLiteral("Persona A2: (Departamento X2)"),
        QStringLiteral("Persona B2: (Departamento Y2)"),
        QStringLiteral("Persona C2: (Departamento Z2)"),
        QStringLiteral("Contribuyentes especiales"),
        QStringLiteral("Persona A3: (Departamento X3)"),
        QStringLiteral("Persona B3: (Departamento Y3)"),
        QStringLiteral("Persona C3: (Departamento Z3)"),
    };
    return texts;
}

// ---- statements ------------------------------------------------------------------------------

QString kClassExportDocument::FGetModelTypeExclusion() const
{
    return kfgExportModelTypeExclusion(Options.ModelSIPOC, Options.ModelFAD);
}

QString kClassExportDocument::FGetModelSelectSQL() const
{
    // FWriteModel reads the first two columns by position and the others by name, so GroupName and
    // ModelName must remain first and second.
    QString sql = QStringLiteral("SELECT GRP.Name as GroupName, ") + QStringLiteral(" MOL.Name as ModelName, ")
                  + QStringLiteral(" MOL.ModelIDParent, ") + QStringLiteral(" MOL.ModelID, ")
                  + QStringLiteral(" MOL.ModelLevel, ") + QStringLiteral(" MOL.ModelType ")
                  + QStringLiteral(" FROM dbGroup GRP, dbModel MOL");
    // The ids are bound, never written into the statement.
    switch (Options.Source.Scope) {
    case eExportGroup:
        sql += QStringLiteral(" WHERE GRP.GroupID = :GroupID") + QStringLiteral(" AND")
               + QStringLiteral(" GRP.GroupID = MOL.GroupID");
        break;
    case eExportModelSingle:
        sql += QStringLiteral(" WHERE MOL.ModelID = :ModelID") + QStringLiteral(" AND")
               + QStringLiteral(" MOL.GroupID = GRP.GroupID");
        break;
    case eExportModelList: {
        // The condition helper also fills a parameter set, which is dropped here because
        // FGetModelSelectParams supplies the values. Both work from the same source and hooks, so
        // neither may change between the two calls, or markers and values could stop matching.
        kSqlParams unused;
        sql += QStringLiteral(" WHERE ")
               + kfgExportIdCondition(QStringLiteral("MOL.ModelID"), kfgExportSubtreeIDs(MainHooks, Options.Source.ModelID),
                                      unused)
               + QStringLiteral(" AND") + QStringLiteral(" MOL.GroupID = GRP.GroupID");
        break;
    }
    // Every scope without a case of its own selects the models of the whole database.
    default:
        sql += QStringLiteral(" WHERE GRP.DatabaseID = :DatabaseID") + QStringLiteral(" AND")
               + QStringLiteral(" GRP.GroupID = MOL.GroupID");
        break;
    }
    // The exclusion is appended directly to a finished WHERE condition, so whenever it is not
    // empty it has to bring its own leading blank and AND.
    sql += FGetModelTypeExclusion();
    // A value outside the table, such as -1 for nothing selected, falls back to row 0: group name,
    // then level, then model name.
    const int item = Options.SortOrder >= 0 && Options.SortOrder < int(SortKeys().size()) ? Options.SortOrder : 0;
    const auto& keys = SortKeys()[size_t(item)];
    sql += QStringLiteral(" ORDER BY ") + QLatin1String(keys[0]) + QStringLiteral(" ASC, ") + QLatin1String(keys[1])
           + QStringLiteral(" ASC, ") + QLatin1String(keys[2]) + QStringLiteral(" ASC");
    return sql;
}

kSqlParams kClassExportDocument::FGetModelSelectParams() const
{
    return kfgExportScopeParams(Options.Source, MainHooks);
}

QString kClassExportDocument::FGetObjectSelectSQL() const
{
    // The join goes through the occurrences, so an object placed three times in the model yields
    // three rows, which FWriteObjects reduces to one description. Objects whose description and
    // identifier are both NULL are left out. The column names are chosen for the database of
    // pQryAux1, so the statement has to be opened on that query.
    QString sql = QStringLiteral("SELECT OBJ.ObjectID, OBJ.Name, OBJ.Identifier, OBJ.Description, OBJ.ObjectType");
    for (const QString& field : AttributeFields())
        sql += QStringLiteral(",OBJ.") + documentColumn(pQryAux1, field);
    // The object id last: two objects of one identifier and name would otherwise interleave
    // their rows, and each would be described once per row.
    sql += QStringLiteral(" FROM dbModel M, dbObjectOcc OCC, dbObject OBJ") + QStringLiteral(" WHERE M.ModelID = :ModelID")
           + QStringLiteral(" AND") + QStringLiteral(" M.ModelID = OCC.ModelID") + QStringLiteral(" AND")
           + QStringLiteral(" OCC.ObjectID = OBJ.ObjectID") + QStringLiteral(" AND")
           + QStringLiteral(" ( (OBJ.Description IS NOT NULL) OR (OBJ.Identifier IS NOT NULL) )")
           + QStringLiteral(" ORDER BY OBJ.Identifier ASC, OBJ.Name ASC, OBJ.ObjectID ASC");
    return sql;
}

// ---- object attributes -----------------------------------------------------------------------

QString kClassExportDocument::FGetAttributeLine(AdoQuery* pDataset, const QString& pField, const QString& pLabel,
                                                bool pKeepLineBreaks)
{
    // Works in two passes over emptiness: a field without content leaves at once, and one that
    // held only blanks or breaks leaves after trimming. "A\tB" with the label "Ejemplo" gives
    // "Ejemplo: A B" and a line break. Only the exact text "0" counts as unset, so "0.00" would
    // still be printed.
    QString value = kfgVariantToString(pDataset->FieldByName(pField)->Value());
    if (value.isEmpty())
        return QString();
    if (!pKeepLineBreaks) {
        value.replace(QLatin1String("\r\n"), QLatin1String(" "));
        for (QChar c : {QChar(u'\r'), QChar(u'\n'), QChar(u'\t')})
            value.replace(c, QLatin1Char(' '));
    }
    value = kfgTrimBlanks(value);
    if (value.isEmpty() || value == QLatin1String("0"))
        return QString();
    return pLabel + QStringLiteral(": ") + value + QStringLiteral("\r\n");
}

QString kClassExportDocument::FGetObjectAttributesText(AdoQuery* pDataset) const
{
    // An exception is logged and ends in an empty text, dropping the lines gathered so far. The
    // caller carries on, so the object still appears in the document with its caption and the run
    // is not interrupted.
    try {
        const QStringList& fields = AttributeFields();
        const QStringList& labels = AttributeLabels();
        QString text;
        for (int i = 0; i < fields.size(); ++i) {
            // Indexes 0 to 45 take a fixed label. From 46 on come the free fields, whose label
            // depends on the object type, so ObjectType must already hold the type of this row.
            // The lookup gets the plain field name, not the database-specific column; without a
            // methodology that name is itself the label.
            const QString label = i < labels.size() ? labels[i]
                                  : pMethodology   ? pMethodology->cObjDataFreeFieldLabel(ObjectType, fields[i])
                                                   : fields[i];
            text += FGetAttributeLine(pDataset, documentColumn(pDataset, fields[i]), label, i == 0);
        }
        return text;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmExportWord::FGetObjectAttributesText"));
    }
    return QString();
}

// ---- the run ---------------------------------------------------------------------------------

void kClassExportDocument::FProgress(const QString& pText, int pPosition)
{
    // The hooks are optional: an unset one is skipped, since calling an empty std::function would
    // throw. FBar and FAborted follow the same rule, and without an abort hook a run counts as
    // never stopped.
    if (RunHooks.ShowProgress)
        RunHooks.ShowProgress(pText, pPosition);
}

void kClassExportDocument::FBar(const char* pBar, int pMaximum, int pPosition)
{
    if (SectionBar)
        SectionBar(QLatin1String(pBar), pMaximum, pPosition);
}

bool kClassExportDocument::FAborted() const
{
    return RunHooks.AbortRequested && RunHooks.AbortRequested();
}

void kClassExportDocument::FWriteFrontpage(kClassMSWord& pWord)
{
    // The database name is read through pQryExclusive, the query that later holds the model list.
    // This page must therefore be written before that list is opened, never during the loop.
    FProgress(QStringLiteral(" Preparando la capa del documento "), 12);
    FBar("barFrontpage", 100, 10);
    pWord.cCoverPage(kfgGetDatabaseName(pQryExclusive, Options.Source.DatabaseID), QStringLiteral("VIMO Business Derariz"));
    pWord.cPageBreak();
    FBar("barFrontpage", 100, 100);
}

void kClassExportDocument::FWriteIndex(kClassMSWord& pWord)
{
    FProgress(QStringLiteral(" Preparando índice del documento "), 15);
    FBar("barIndex", 100, 10);
    pWord.cText_Title(documentText(1));
    pWord.cText_Body(documentText(2));
    pWord.cPageBreak();
    FBar("barIndex", 100, 100);
}

void kClassExportDocument::FWriteIntroduction(kClassMSWord& pWord)
{
    FProgress(QStringLiteral(" Escribiendo introducción "), 20);
    FBar("barIntroduction", 100, 10);
    pWord.cText_Title(documentText(3));
    // Each round takes a subtitle and the placeholder that follows it: texts 4 and 5, 6 and 7, 8
    // and 9, 10 and 11.
    for (int subtitle = 4; subtitle <= 10; subtitle += 2) {
        pWord.cText_Subtitle(documentText(subtitle));
        pWord.cText_Body(documentText(subtitle + 1) + QStringLiteral("\r\n"));
    }
    pWord.cPageBreak();
    FBar("barIntroduction", 100, 100);
}

void kClassExportDocument::FWriteModel(kClassMSWord& pWord, int pNumber, int pCount, const QString& pFolder,
                                       const QString& pPicture)
{
    FBar("barDiagrams", -1, pNumber);
    FBar("barActivities", -1, pNumber);
    // The models share the progress range from 30 to just below 80: with 4 models the third starts
    // at 2 * 50 / 4 + 30 = 55. pCount must not be 0, which the caller's loop guarantees by calling
    // only while there is a row.
    FProgress(QStringLiteral(" Escribiendo el Modelo # ") + QString::number(pNumber) + QStringLiteral(" / ")
                  + QString::number(pCount),
              (pNumber - 1) * 50 / pCount + 30);
    AdoQuery* row = pQryExclusive;
    const QString groupName = row->Fields(0)->AsString();
    const QString modelName = row->Fields(1)->AsString();
    const QString parentID = kfgVariantToString(row->FieldByName(QStringLiteral("ModelIDParent"))->Value());
    // A model without a parent gets a single blank, which keeps its cell in the header table. The
    // lookup uses pQryAux1, which is free at this point because FWriteObjects opens its rows on it
    // only later.
    const QString parentName = parentID.isEmpty() ? QStringLiteral(" ") : kfgGetModelName(pQryAux1, parentID);
    const QString modelID = row->FieldByName(QStringLiteral("ModelID"))->AsString();
    const int level = row->FieldByName(QStringLiteral("ModelLevel"))->AsInteger();
    const int type = row->FieldByName(QStringLiteral("ModelType"))->AsInteger();
    const QString typeName = pMethodology ? pMethodology->cModDataName(type) : QString::number(type);
    // Stays false when pictures are switched off, when no image hook is set or when the hook
    // reports failure. The picture page is then left out, but the object descriptions below are
    // still written if they were chosen.
    const bool pictured = Options.Models && MainHooks.ExportModelImage
                          && MainHooks.ExportModelImage(pQryMain, modelID, pFolder, pPicture, documentPictureType, 75);
    // Given up in the picture's wait: nothing more of the model is written, and the run stops
    // where it looks next, saving nothing.
    if (!pictured && kfgCommandGivenUp())
        return;
    // The optional header table has one row of four titles and one row of values. The names pass
    // through documentCell because a tab or line break inside one of them would shift the
    // remaining cells.
    if (pictured) {
        pWord.cText_Subtitle(documentText(12) + QStringLiteral(": ") + modelName);
        if (Options.ModelHeader)
            pWord.cTable_FromText(documentText(13) + u'\t' + documentText(14) + u'\t' + documentText(15) + u'\t'
                                      + documentText(16) + QStringLiteral("\r\n") + QString::number(level) + u'\t'
                                      + documentCell(typeName) + u'\t' + documentCell(groupName) + u'\t'
                                      + documentCell(parentName),
                                  37);
        pWord.cImage_InsertFitted(Options.ModelHeader, Options.ModelRotate, 0);
        pWord.cPageBreak();
    }
    if (Options.Description)
        FWriteObjects(pWord, modelID, modelName);
}

void kClassExportDocument::FWriteObjects(kClassMSWord& pWord, const QString& pModelID, const QString& pModelName)
{
    AdoQuery* rows = pQryAux1;
    // Reopens pQryAux1 for each model, so nothing called inside the loop below may use that query
    // for something else.
    kfgExportQueryOpen(rows, FGetObjectSelectSQL(), {{QStringLiteral("ModelID"), pModelID}});
    if (rows->RecordCount() < 1)
        return;
    bool first = true;
    bool written = false;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        // An object placed several times comes in consecutive rows: it is described once.
        const QString key = pModelID + rows->FieldByName(QStringLiteral("ObjectID"))->AsString();
        // Only the previous key is compared, which is enough because the statement sorts by object
        // id last. Rows for objects 7, 7 and 9 of one model give two descriptions. The model id is
        // part of the key so that an object found again in the next model is described there too.
        if (key == LastObjectKey)
            continue;
        LastObjectKey = key;
        const QString name = kfgNormalizeText(kfgVariantToString(rows->FieldByName(QStringLiteral("Name"))->Value()));
        const QString identifier =
            kfgNormalizeText(kfgVariantToString(rows->FieldByName(QStringLiteral("Identifier"))->Value()));
        ObjectType = rows->FieldByName(QStringLiteral("ObjectType"))->AsInteger();
        const QString attributes = FGetObjectAttributesText(rows);
        const QString caption = identifier.isEmpty() ? name : identifier + QStringLiteral(" - ") + name;
        // The heading waits for the first object that is really written, so a model without one
        // gets neither a heading nor the page break at the end.
        if (first) {
            pWord.cText_Subtitle(documentText(17) + QStringLiteral(": ") + pModelName);
            first = false;
            written = true;
        }
        pWord.cText_Underlined(caption);
        pWord.cText_Body(attributes);
    }
    if (written)
        pWord.cPageBreak();
}

void kClassExportDocument::FWriteConclusions(kClassMSWord& pWord)
{
    FProgress(QStringLiteral(" Escribiendo conclusiones del equipo "), 85);
    FBar("barConclusions", 100, 10);
    // Texts 19 to 25 feed the general table and 26 to 32 the table per process, each with a
    // subtitle, three headers and three placeholders.
    pWord.cText_Title(documentText(18));
    pWord.cText_Subtitle(documentText(19));
    pWord.cTable_FromText(documentConclusionTable(20, 23), 35);
    FBar("barConclusions", 100, 50);
    pWord.cText_Subtitle(documentText(26));
    pWord.cTable_FromText(documentConclusionTable(27, 30), 35);
    FBar("barConclusions", 100, 100);
}

void kClassExportDocument::FWriteAppendix(kClassMSWord& pWord)
{
    FBar("barAppendix", 100, 10);
    FProgress(QStringLiteral(" Escribiendo apéndice "), 90);
    // The conclusions end without a page break, so the appendix opens with its own.
    pWord.cPageBreak();
    pWord.cText_Title(documentText(33));
    for (int block = 0; block < 3; ++block) {
        // A block is one subtitle and three persons, hence the step of 4: the subtitles are texts
        // 34, 38 and 42. Only the first two blocks end with an extra line break, as nothing
        // follows the third.
        const int subtitle = 34 + block * 4;
        pWord.cText_Subtitle(documentText(subtitle));
        pWord.cText_Body(documentText(subtitle + 1));
        pWord.cText_Body(documentText(subtitle + 2));
        pWord.cText_Body(documentText(subtitle + 3) + (block < 2 ? QStringLiteral("\r\n") : QString()));
    }
    FBar("barAppendix", 100, 100);
}

bool kClassExportDocument::FSaveDocument(kClassMSWord& pWord)
{
    // Writing a large document's file is the longest step of a run: the bar follows it from its
    // start to its end under the save's text.
    pWord.OnSaveProgress = [this](int pPercent) { FProgress(documentSaving, pPercent); };
    // A refused save returns false and leads to one more attempt, under a newly chosen name if the
    // hook is set and otherwise under the same one. An exception from either attempt or from the
    // dialog goes to the handler instead. Options.TargetFile is overwritten on the way, so
    // afterwards it holds the name last tried. Each path that ends in false closes the document
    // unsaved first.
    try {
        if (pWord.cDocument_SaveAsClose(Options.TargetFile))
            return true;
        kfgMessageWarning(documentNotSaved + Options.TargetFile);
        if (ChooseTargetFile)
            Options.TargetFile = ChooseTargetFile();
        if (pWord.cDocument_SaveAsClose(Options.TargetFile))
            return true;
        kfgMessageWarning(documentNotSaved + Options.TargetFile);
        pWord.cDocument_CloseNoSave();
        return false;
    } catch (...) {
        // The save step itself failed: the document goes under the name a new run would propose.
        if (ProposeTargetFile)
            Options.TargetFile = ProposeTargetFile();
        // An exception thrown by this last attempt is no longer caught here; it reaches the
        // handlers of FExportDocument, which report it and return false.
        if (!pWord.cDocument_SaveAsClose(Options.TargetFile)) {
            kfgMessageWarning(documentNotSaved + Options.TargetFile);
            pWord.cDocument_CloseNoSave();
            return false;
        }
        kfgMessageInfo(documentStandardName);
        return true;
    }
}

bool kClassExportDocument::FExportDocument()
{
    // Every part of the document from one state of the repository: a model another user saves
    // or deletes meanwhile is written as it stood when the run began, picture and tables alike.
    AdoSnapshotReading reading;
    QString problem;
    if (!reading.cBegin({&pQryExclusive, &pQryAux1, &pQryMain}, &problem)) {
        kfgMessageError(documentHeading + kfgExportSnapshotRefused(documentWhat, problem));
        return false;
    }
    // A read that the loss of the snapshot's session left empty has no place in the document: the
    // run stops with the refusal and saves nothing.
    const auto readsLost = [&] {
        // Shows the refusal itself and returns true when the snapshot is lost, so callers only
        // have to leave and must not add a second message.
        const QString refusal = kfgExportSnapshotLost(reading, documentWhat);
        if (!refusal.isEmpty())
            kfgMessageError(documentHeading + refusal);
        return !refusal.isEmpty();
    };
    kClassMSWord word;
    // Shared exit for a lost snapshot inside the run: the document is closed unsaved before Word
    // is asked to quit, and the returned false becomes the result of the run.
    const auto dropped = [&] {
        word.cDocument_CloseNoSave();
        word.cWord_QuitIfIdle();
        return false;
    };
    // The model pictures live in a private folder of this run.
    QTemporaryDir pictures;
    // QTemporaryDir deletes the folder when it goes out of scope, on every way out of this method,
    // so no picture path may be used after the run. Validity is tested below, before the folder is
    // used.
    const QString folder = pictures.path() + u'/';
    const QString picture = kfgNewGUID();
    // The key survives between runs as a member. Without this reset, a second run on a model with
    // a single object would find that object's key still stored and skip its description.
    LastObjectKey = documentNoKey;
    if (ShowSectionBars)
        ShowSectionBars();
    FProgress(QStringLiteral(" Iniciando aplicación Word "), 0);
    if (!pictures.isValid() || !word.cWord_Start(false)) {
        kfgMessageError(documentNoWord);
        return false;
    }
    try {
        bool result = true;
        FProgress(QStringLiteral(" Creando nuevo documento "), 5);
        if (!word.cDocument_New()) {
            result = false;
        } else {
            FProgress(QStringLiteral(" Preparando las configuraciones del documento "), 10);
            word.cPageSetup(Options.Orientation == 0 ? 0 : 1);
            if (Options.Frontpage)
                FWriteFrontpage(word);
            if (Options.Index)
                FWriteIndex(word);
            if (Options.Introduction)
                FWriteIntroduction(word);
            if (Options.Models || Options.Description) {
                FProgress(QStringLiteral(" Escribiendo Modelos de proceso "), 25);
                // Set once, since the folder, name and type are the same ones FWriteModel hands to
                // the image hook for each model. If one side changes its naming, the other has to
                // follow.
                word.picturePath = folder + picture + documentPictureType;
                kfgExportQueryOpen(pQryExclusive, FGetModelSelectSQL(), FGetModelSelectParams());
                const int count = pQryExclusive->RecordCount();
                // The count becomes the maximum of both bars, which FWriteModel then only moves.
                // An empty list passes 0, which hides them.
                FBar("barDiagrams", count, 0);
                FBar("barActivities", count, 0);
                pQryExclusive->First();
                for (int number = 1; number - 1 < pQryExclusive->RecordCount(); ++number) {
                    // Checked on both sides of the model: before it, so that no row of a lost
                    // session is used, and after it, so that content read during the loss leads to
                    // a drop rather than a save.
                    if (readsLost())
                        return dropped();
                    // A stop is looked at only here, between two models, so a model once begun is
                    // not cut short by it, and a request made after the last model no longer has
                    // an effect. The conclusions and the appendix are skipped.
                    if (FAborted()) {
                        word.cDocument_SaveAsClose(Options.TargetFile);
                        word.cWord_QuitIfIdle();
                        return true;
                    }
                    FWriteModel(word, number, pQryExclusive->RecordCount(), folder, picture);
                    if (readsLost())
                        return dropped();
                    pQryExclusive->Next();
                }
            }
            if (Options.Conclusions)
                FWriteConclusions(word);
            if (Options.Appendix)
                FWriteAppendix(word);
            // Also covers a model list that came back empty because the session was lost: the loop
            // then never runs, and its own checks with it. This has to stay ahead of the save.
            if (readsLost())
                return dropped();
            kfgBringApplicationToFront();
            FProgress(documentSaving, 95);
            result = FSaveDocument(word);
        }
        FProgress(QStringLiteral(" Cerrando el aplicación Word "), 97);
        word.cWord_QuitIfIdle();
        return result;
    } catch (const std::exception& error) {
        // The unsaved document is dropped with the run; the user learns why: a read that failed
        // because the snapshot's session was lost is told as such.
        const QString text = QString::fromUtf8(error.what());
        kfgLogError(QStringLiteral("Unexpected error on TfrmExportWord::FExportDocument: ") + text);
        // readsLost shows its own message when the session is gone, so the general one appears
        // only for other errors and the user sees a single reason.
        if (!readsLost())
            kfgMessageError(documentHeading + kfgExportStopped(documentWhat, error));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmExportWord::FExportDocument"));
        kfgMessageError(documentHeading + QStringLiteral("Unexpected error on TfrmExportWord::FExportDocument"));
    }
    return false;
}
