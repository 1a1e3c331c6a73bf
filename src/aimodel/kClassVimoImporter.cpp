/*
 * Sets up the importer and drives its display: the constructor builds the sheet names, column
 * titles and messages, the cSet methods bind the database, the tree, the labels and the user, and
 * the FShow and FClear methods put verdicts and counts on the labels. cSetEnvironment must run
 * before cSetUser, which hands the query and tree on to the data-access members. Labels are
 * borrowed and may be null, in which case their text is skipped.
 */
#include "aimodel/kClassVimoImporter.h"

#include <QLabel>

namespace {

// Each display method goes through here, so the importer can run with some or none of its labels
// bound.
void setLabel(QLabel* pLabel, const QString& pText)
{
    if (pLabel)
        pLabel->setText(pText);
}

}  // namespace

kClassVimoImporter::kClassVimoImporter()
{
    // Only memory is reserved; both tables still have size 0, so rows must be added before they
    // can be indexed.
    GroupTable.reserve(kGroupCapacity);
    AiRows.reserve(kAiRowCapacity);
    FSetTexts();
}

// Entries are addressed by position, so inserting or reordering one shifts the meaning of those
// after it. The order of the steps matters too: the messages are put together from the texts and
// the Spanish titles, which must be filled by then.
void kClassVimoImporter::FSetTexts()
{
    SheetProjectEs = QStringLiteral("Proyecto");
    SheetModelsEs = QStringLiteral("Modelos");
    SheetProjectEn = QStringLiteral("Project");
    SheetModelsEn = QStringLiteral("Models");
    ProjectColumnsEs = {QStringLiteral("NOMBRE DEL PROYECTO"), QStringLiteral("NOMBRE DEL GRUPO"),
                        QStringLiteral("NOMBRE DEL MODELO (NIVEL 1)"), QStringLiteral("TIPO DE MODELO")};
    ProjectColumnsEn = {QStringLiteral("PROJECT NAME"), QStringLiteral("GROUP NAME"), QStringLiteral("MODEL NAME (LEVEL 1)"),
                        QStringLiteral("MODEL TYPE")};
    // A title's position is its column. The four untitled entries after the object name keep the
    // places of columns 2 to 5, so the object type stays at 6 and the sublevel at 9, counting from
    // 0.
    ModelsColumnsEs = {QStringLiteral("NOMBRE DEL MODELO (NIVEL 1)"), QStringLiteral("NOMBRE Y NIVEL DEL OBJETO"), QString(),
                       QString(), QString(), QString(), QStringLiteral("TIPO DE OBJETO"), QStringLiteral("DESCRIPCIÓN"),
                       QStringLiteral("IDENTIFICADOR"), QStringLiteral("SUBNIVEL DEL OBJETO")};
    ModelsColumnsEn = {QStringLiteral("MODEL NAME (LEVEL 1)"), QStringLiteral("OBJECT NAME AND LEVEL"), QString(), QString(),
                       QString(), QString(), QStringLiteral("OBJECT TYPE"), QStringLiteral("DESCRIPTION"),
                       QStringLiteral("IDENTIFIER"), QStringLiteral("OBJECT SUBLEVEL")};
    const QString lineBreak = QStringLiteral("\r\n");
    // Entries 0 and 1 are the sheet verdicts, 2 to 10 labels and progress texts, and 11 to 19
    // message headings that end in a line break so that the detail starts on its own line.
    ImporterTexts = {QStringLiteral("Aprobada"),
                     QStringLiteral("Rechazada"),
                     QString(),
                     QStringLiteral("Nombre"),
                     QStringLiteral("La importación de proyecto no está habilitada."),
                     QStringLiteral("Proyecto importado con éxito."),
                     QStringLiteral("Leyendo datos del modelo"),
                     QStringLiteral("Leyendo datos del objeto"),
                     QStringLiteral("Importando grupo"),
                     QStringLiteral("Importando modelo"),
                     QStringLiteral("Importando objeto"),
                     QStringLiteral("ERROR AL INTENTAR ABRIR ARCHIVO MS-EXCEL") + lineBreak,
                     QStringLiteral("ESTRUCTURA DE ARCHIVO MS-EXCEL INVÁLIDA") + lineBreak,
                     QStringLiteral("COLUMNA OBLIGATORIA NO ENCONTRADA") + lineBreak,
                     QStringLiteral("CÉLULA OBLIGATORIA NO LLENADA") + lineBreak,
                     QStringLiteral("CONSISTENCIA EN EL LLENADO DE DATOS") + lineBreak,
                     QStringLiteral("DATO DE PROYECTO NO IMPORTADO") + lineBreak,
                     QStringLiteral("DATO DE GRUPO NO IMPORTADO") + lineBreak,
                     QStringLiteral("DATO DE MODELO NO IMPORTADO") + lineBreak,
                     QStringLiteral("DATO DE OBJETO NO IMPORTADO") + lineBreak};
    // These become entries 20 to 22. They are appended separately because they build on entry 11,
    // which exists only after the assignment above.
    ImporterTexts << ImporterTexts[11] + QStringLiteral("No se pudo abrir la aplicación MS-Excel")
                  << ImporterTexts[11] + QStringLiteral("Archivo MS-Excel no encontrado")
                  << ImporterTexts[11] + QStringLiteral("Error al intentar abrir archivo MS-Excel");
    const QStringList& t = ImporterTexts;
    const QString missingCell = QStringLiteral("Hoja ") + SheetProjectEs + lineBreak + QStringLiteral("Célula ");
    // Each message is a heading plus its detail. Entry 3, for example, joins heading 14, "Hoja
    // Proyecto", a line break and "Célula NOMBRE DEL PROYECTO no llenada.".
    ImporterMessages = {t[12] + QStringLiteral("El archivo debe tener una hoja llamada"),
                        t[13] + QStringLiteral("Debe existir una columna en la hoja Proyecto llamada"),
                        t[13] + QStringLiteral("Debe existir una columna en la hoja Modelos llamada"),
                        t[14] + missingCell + ProjectColumnsEs[0] + QStringLiteral(" no llenada."),
                        t[14] + missingCell + ProjectColumnsEs[1] + QStringLiteral(" no llenada."),
                        // The level-sequence text; the reading completes it with the sheet and row.
                        t[15],
                        t[16] + QStringLiteral("Error al intentar crear proyecto"),
                        t[17] + QStringLiteral("Error al intentar crear grupo"),
                        t[17] + QStringLiteral("Faltan datos del proyecto para grupo"),
                        t[18] + QStringLiteral("Error al intentar crear modelo"),
                        t[18] + QStringLiteral("Faltan datos del grupo para modelo"),
                        t[19] + QStringLiteral("Error al intentar crear objeto"),
                        t[19] + QStringLiteral("El sistema no encontró el repositorio para objeto"),
                        t[19] + QStringLiteral("El sistema no creó subnivel para objeto")};
}

// The pointers lead to members of this object, so they are valid only as long as the importer
// lives. A new data-access member has to be listed here, or it gets no query and user from
// cSetUser and its failures go unnoticed by FAnyStatementFailed.
std::vector<kClassVimoShared*> kClassVimoImporter::FAccessMembers()
{
    return {&SharedAccess, &ProjectAccess, &GroupAccess, &ModelAccess, &ObjectAccess, &ObjOccAccess, &ConnectorAccess};
}

bool kClassVimoImporter::FAnyStatementFailed()
{
    // The importer is a kClassVimoShared itself but is not in the member list, so its own flag is
    // checked separately.
    if (StatementFailed)
        return true;
    for (kClassVimoShared* access : FAccessMembers())
        if (access->StatementFailed)
            return true;
    return false;
}

// Only the importer's own pointers change here. The members keep their earlier binding until
// cSetUser runs, so a new query or tree needs that call again.
bool kClassVimoImporter::cSetEnvironment(AdoQuery* pQuery, QTreeWidget* pExplorerTree, QWidget* pMessagePanel)
{
    Query = pQuery;
    ExplorerTree = pExplorerTree;
    MessagePanel = pMessagePanel;
    return true;
}

bool kClassVimoImporter::cSetSourceDisplay(QLabel* pProjectResult, QLabel* pModelsResult, QLabel* pGroups, QLabel* pModels,
                                           QLabel* pObjects)
{
    ProjectSheetResult = pProjectResult;
    ModelsSheetResult = pModelsResult;
    SourceGroupsLabel = pGroups;
    SourceModelsLabel = pModels;
    SourceObjectsLabel = pObjects;
    return true;
}

bool kClassVimoImporter::cSetImportDisplay(QLabel* pProjectName, QLabel* pGroups, QLabel* pModels, QLabel* pObjects,
                                           QLabel* pOccurrences, QLabel* pConnectors)
{
    ProjectNamePanel = pProjectName;
    ImportedGroupsLabel = pGroups;
    ImportedModelsLabel = pModels;
    ImportedObjectsLabel = pObjects;
    ImportedOccurrencesLabel = pOccurrences;
    ImportedConnectorsLabel = pConnectors;
    return true;
}

// Passes on Query and ExplorerTree as they are at this moment, together with the user and machine
// names that the members' inserts are given.
bool kClassVimoImporter::cSetUser(const QString& pUserName, const QString& pMachineName)
{
    for (kClassVimoShared* access : FAccessMembers())
        access->cInitialize(Query, ExplorerTree, pMachineName, pUserName);
    return true;
}

// Withdraws the approval and clears the labels. The row tables and counts are left as they are.
bool kClassVimoImporter::cReset()
{
    ReadyToImport = false;
    FClearSourceDisplay();
    FClearImportDisplay();
    return true;
}

void kClassVimoImporter::FClearSourceDisplay()
{
    for (QLabel* label : {ProjectSheetResult, ModelsSheetResult, SourceGroupsLabel, SourceModelsLabel, SourceObjectsLabel})
        setLabel(label, ImporterTexts[2]);
}

// Groups and models both come from the Project sheet, so its verdict decides whether their counts
// appear. With 3 groups and 12 models, an approved sheet shows "3" and "12"; a rejected one shows
// no numbers.
void kClassVimoImporter::FShowProjectSheetResult(bool pOK)
{
    setLabel(ProjectSheetResult, ImporterTexts[pOK ? 0 : 1]);
    setLabel(SourceGroupsLabel, pOK ? QString::number(GroupCount) : QString());
    setLabel(SourceModelsLabel, pOK ? QString::number(ModelCount) : QString());
}

// The object count depends on the Models sheet alone, so a rejection here leaves the group and
// model counts showing.
void kClassVimoImporter::FShowModelsSheetResult(bool pOK)
{
    setLabel(ModelsSheetResult, ImporterTexts[pOK ? 0 : 1]);
    setLabel(SourceObjectsLabel, pOK ? QString::number(ObjectCount) : QString());
}

void kClassVimoImporter::FClearImportDisplay()
{
    // The caption stays when the name is cleared: the panel reads "Nombre:" after two leading
    // spaces, the same start FShowImportResult uses before the project name.
    setLabel(ProjectNamePanel, QStringLiteral("  ") + ImporterTexts[3] + QStringLiteral(":"));
    for (QLabel* label : {ImportedGroupsLabel, ImportedModelsLabel, ImportedObjectsLabel, ImportedOccurrencesLabel,
                          ImportedConnectorsLabel})
        setLabel(label, QString());
}

void kClassVimoImporter::FShowImportResult()
{
    setLabel(ProjectNamePanel, QStringLiteral("  ") + ImporterTexts[3] + QStringLiteral(": ") + ProjectAccess.Name);
    setLabel(ImportedGroupsLabel, QString::number(ImportedGroups));
    // Sublevels are counted apart during the import but are shown as models: 4 models and 6
    // sublevels appear as "10".
    setLabel(ImportedModelsLabel, QString::number(ImportedModels + ImportedSublevels));
    setLabel(ImportedObjectsLabel, QString::number(ImportedObjects));
    setLabel(ImportedOccurrencesLabel, QString::number(ImportedOccurrences));
    setLabel(ImportedConnectorsLabel, QString::number(ImportedConnectors));
}
