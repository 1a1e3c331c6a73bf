// The site's fixed vocabulary (file names, Spanish texts, the object captions and statement),
// the status line and the file copy.
#include "web/kClassWebsite.h"

#include "diagram/kfgSymbolServices.h"
#include "platform/AdoConnection.h"
#include "web/kfgWebsiteFiles.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include <filesystem>
#include <system_error>

namespace {

// Model types that have a pair of icons in the site's image set, in the order of the set.
constexpr int websiteIconModelTypes[] = {10,  20,  21,  30,  40,  41,  42,  50,  60,  70,  80,  81,  90,  100,
                                         110, 111, 112, 120, 150, 160, 170, 231, 232, 233, 234, 235, 236, 237,
                                         238, 239, 240, 241, 242, 243, 244, 245, 246, 247, 248, 249, 250};
// Stops the build when a type is added or removed without a look at the count, because the number
// of entries FFileNames_Init puts into FileExplorerIcons follows from it.
static_assert(std::size(websiteIconModelTypes) == 41);

}  // namespace

// Sets the file names that the page and sheet writers use both for writing and for linking, so it
// has to run before them.
void kClassWebsite::FFileNames_Init()
{
    FileStyleExplorer = QStringLiteral("Style_Explorer.css");
    FileStyleModel = QStringLiteral("Style_Model.css");
    FileStyleReport = QStringLiteral("Style_Report.css");
    FileStyleWelcome = QStringLiteral("Style_Welcome.css");
    FileStyleLogo = QStringLiteral("Style_Logo.png");
    FileStyleIcon = QStringLiteral("Style_Icon.png");
    FileButtonBack = QStringLiteral("Button_Back.png");
    FileButtonLevelUp = QStringLiteral("Button_LevelUp.png");
    FileButtonReport = QStringLiteral("Button_Report.png");
    FileButtonPrint = QStringLiteral("Button_Print.png");
    FileButtonZoom = QStringLiteral("Button_Zoom.png");
    const QString fixedIcons[] = {
        QStringLiteral("Explorer_Temp_Empty.png"),   QStringLiteral("Explorer_Temp_Dummy.png"),
        QStringLiteral("Explorer_Line_Edge2.png"),   QStringLiteral("Explorer_Node_Minus2.png"),
        QStringLiteral("Explorer_Node_Minus1.png"),  QStringLiteral("Explorer_Line_Edge1.png"),
        QStringLiteral("Explorer_Node_Plus2.png"),   QStringLiteral("Explorer_Node_Plus1.png"),
        QStringLiteral("Explorer_Line_Vertical.png"), QStringLiteral("Project_Open.png"),
        QStringLiteral("Project_Close.png"),         QStringLiteral("Group_Open.png"),
        QStringLiteral("Group_Close.png")};
    // One index runs through both parts: the 13 fixed icons take entries 0 to 12, and the model
    // icons add 2 times 41, which makes 95 entries. FileExplorerIcons must have room for all of
    // them.
    size_t entry = 0;
    for (const QString& name : fixedIcons)
        FileExplorerIcons[entry++] = name;
    // All open icons come first, then all closed ones in the same order of types. Type 10 has
    // Model_10_Open.png at entry 13 and Model_10_Close.png at entry 54, so the closed icon always
    // lies 41 entries after the open one.
    for (const QString& state : {QStringLiteral("_Open"), QStringLiteral("_Close")})
        for (const int code : websiteIconModelTypes)
            FileExplorerIcons[entry++] = ModelIconPrefix + QString::number(code) + state + ImageExtension;
}

// Fills the texts and the line end that the generators read, and at its end the property captions,
// so one call prepares the vocabulary.
void kClassWebsite::FTexts_Init()
{
    // The generated pages and scripts end their lines with this. The message texts below carry
    // their own \r\n and do not depend on it.
    LineEnd = QStringLiteral("\n");

    TextPublishStart = QStringLiteral("Iniciando publicación del website");
    TextCleanupProgress = QStringLiteral("Eliminando archivos de la exportación anterior");
    TextCleanupFailed = QStringLiteral(
        "No se pudieron eliminar algunos archivos de la exportación anterior. La nueva exportación continuará.");
    TextReconnecting = QStringLiteral("Restableciendo la conexión con el servidor");
    TextWritingModel = QStringLiteral("Escribiendo modelo");
    TextWritingObject = QStringLiteral("Publicando propiedades del objeto");
    TextPublishDone = QStringLiteral("Publicación del website completada");
    TextSnapshotFailed = QStringLiteral("El website no se publicó: el repositorio no pudo leerse en un solo estado.");

    TextFoldersFailed = QStringLiteral("El sistema no pudo crear subdirectorios para el website");
    // The folder shown in both image messages is put together from the folder names, so the advice
    // keeps naming the right place when one of them changes.
    const QString imagesFolder = QStringLiteral("./") + WebsiteFolder + QLatin1Char('/') + ImagesFolder;
    TextImagesProblem = QStringLiteral("PROBLEMA: FALTA DE ARCHIVOS DE IMAGEN\r\n")
                        + QStringLiteral("Compruebe el contenido de la subcarpeta\r\n") + imagesFolder
                        + QStringLiteral("\r\n") + QStringLiteral("en el directorio de instalación de VIMO en su máquina.\r\n");
    TextImagesSolution = QStringLiteral("SOLUCIÓN: COPIAR ARCHIVOS DE IMAGEN ORIGINALES\r\n")
                         + QStringLiteral("La subcarpeta ") + imagesFolder + QStringLiteral("\r\n")
                         + QStringLiteral("en la instalación de VIMO debe tener 100 archivos .PNG.\r\n")
                         + QStringLiteral("Copie el contenido original en la subcarpeta y vuelva a intentarlo.\r\n");
    TextKeepAliveFailed =
        QStringLiteral("No fue posible mantener la conexión con el servidor durante la exportación del website.");
    // The sentence is kept in parts: this opening goes with TextLinksOne for a single
    // inconsistency or with TextLinksMany, which needs a number before it.
    TextLinksDetected = QStringLiteral("El sistema detectó");
    TextLinksOne = QStringLiteral("una inconsistencia en un enlace de objeto.\r\n");
    TextLinksMany = QStringLiteral("inconsistencias en enlaces de objetos.\r\n");
    TextLinksReportHint = QStringLiteral("Para consultar el informe detallado, por favor,\r\n")
                          + QStringLiteral("haga clic en el botón 'Ver análisis' abajo.");

    // FWrite_Explorer puts this text into the page unescaped.
    TextEnableJavaScript = QStringLiteral("Habilite JavaScript en su navegador para usar el Process Explorador");
    // This one is shown by the login script's alert and not as markup, so HTML tags or entities
    // would appear literally. It is quoted for the script when that is written.
    TextAccessDenied = QStringLiteral("Acceso denegado: Compruebe sus credenciales");
    TextButtonBack = QStringLiteral("Volver");
    TextButtonLevelUp = QStringLiteral("Subir de nivel");
    TextButtonReport = QStringLiteral("Informe del proceso");
    TextButtonPrint = QStringLiteral("Imprimir modelo");
    TextButtonZoom = QStringLiteral("Zoom 100%");
    TextNone = QStringLiteral("Ninguno");
    TextOpenSubLevel = QStringLiteral("Abrir sub-nivel");
    TextOpenDetailView = QStringLiteral("Abrir visión detallada");
    TextOpenLink = QStringLiteral("Abrir link #");
    TextDetailOf = QStringLiteral("Detalle de");
    TextObjectProperties = QStringLiteral("Propiedades del objeto");
    TextPropertyName = QStringLiteral("Nombre de la propiedad");
    TextPropertyValue = QStringLiteral("Valor de la propiedad");
    TextOccurrences = QStringLiteral("Ocurrencias del objeto");
    TextOccModelType = QStringLiteral("Tipo de modelo");
    TextOccModelName = QStringLiteral("Nombre del modelo");
    TextOutgoing = QStringLiteral("Salidas (Relaciones que comienzan en el objeto)");
    TextOutRelationType = QStringLiteral("Tipo de relación");
    TextOutTargetObject = QStringLiteral("Objeto de destino");
    TextOutObjectType = QStringLiteral("Tipo de objeto");
    TextOutModelName = QStringLiteral("Nombre del modelo");
    TextIncoming = QStringLiteral("Entradas (Relaciones que terminan en el objeto)");
    TextInRelationType = QStringLiteral("Tipo de relación");
    TextInSourceObject = QStringLiteral("Objeto de origen");
    TextInObjectType = QStringLiteral("Tipo de objeto");
    TextInModelName = QStringLiteral("Nombre del modelo");
    TextReportOf = QStringLiteral("Informe de");
    TextProcessReport = QStringLiteral("Informe del proceso");
    TextActivitiesOf = QStringLiteral("Actividades de");
    TextActivityName = QStringLiteral("Nombre de la actividad");
    TextActivityType = QStringLiteral("Tipo de actividad");
    TextActivityDescription = QStringLiteral("Descripción de la actividad");
    TextHintObject = QStringLiteral("Click para detalles del objeto");
    TextHintModel = QStringLiteral("Click para ver el modelo");
    TextHintLink = QStringLiteral("Click para abrir el link");

    FPropertyCaptions_Init();
}

// Prepares two things from one table so that they stay in step: the caption at index i belongs to
// the column at place i of the SELECT list. A new property therefore needs just one row, and a
// larger PropertyCaptionCount.
bool kClassWebsite::FPropertyCaptions_Init()
{
    struct Row
    {
        // A null pointer stands for the release column, whose name is only known at run time.
        const char16_t* column;
        const char16_t* caption;
    };
    // Row 23 is the release column, named by kfgFieldNameRelease.
    static const Row rows[PropertyCaptionCount] = {
        {u"ObjectID", u"Guid do objeto"},
        {u"Name", u"Nombre del objeto"},
        {u"ObjectType", u"Tipo del objeto"},
        {u"Identifier", u"Identificador"},
        {u"Description", u"Descripción"},
        {u"ModelIDChild", u"Modelo de subnivel"},
        {u"ModelIDAlloc", u"Modelo de vista detallada"},
        {u"Status", u"Estado del objeto"},
        {u"FullName", u"Nombre completo"},
        {u"Example", u"Ejemplo"},
        {u"Author", u"Autor de la información"},
        {u"PersonResponsible", u"Persona responsable"},
        {u"Link1", u"Link #1"},
        {u"Link1Title", u"Link #1 Título"},
        {u"Link1Parameter", u"Link #1 Parámetros"},
        {u"Link2", u"Link #2"},
        {u"Link2Title", u"Link #2 Título"},
        {u"Link2Parameter", u"Link #2 Parámetros"},
        {u"Link3", u"Link #3"},
        {u"Link3Title", u"Link #3 Título"},
        {u"Link3Parameter", u"Link #3 Parámetros"},
        {u"ExternSystem", u"Nombre del sistema"},
        {u"LNCTitle", u"Título del sistema"},
        {nullptr, u"Versión del sistema"},
        {u"Keyword", u"Palabras clave"},
        {u"FrequencyMonthly", u"Frecuencia de la ejecución"},
        {u"VolumeValue", u"Volumen de ejecución"},
        {u"Bench1Value", u"KPI #1 Valor"},
        {u"Bench1Unit", u"KPI #1 Unidad"},
        {u"Bench1Desc", u"KPI #1 Descripción"},
        {u"Bench2Value", u"KPI #2 Valor"},
        {u"Bench2Unit", u"KPI #2 Unidad"},
        {u"Bench2Desc", u"KPI #2 Descripción"},
        {u"Bench3Value", u"KPI #3 Valor"},
        {u"Bench3Unit", u"KPI #3 Unidad"},
        {u"Bench3Desc", u"KPI #3 Descripción"},
        {u"Bench4Value", u"KPI #4 Valor"},
        {u"Bench4Unit", u"KPI #4 Unidad"},
        {u"Bench4Desc", u"KPI #4 Descripción"},
        {u"TimeWait", u"Tiempo de espera"},
        {u"TimeOrientation", u"Tiempo de orientación"},
        {u"TimeProcessing", u"Tiempo de procesamiento"},
        {u"TimeThroughput", u"Duración total"},
        {u"CostMaterial", u"Costos materiales"},
        {u"CostPersonnel", u"Costos del personal"},
        {u"CostOperating", u"Costos operacionales"},
        {u"CostEnergy", u"Costos de energía"},
        {u"CostOverhead", u"Costos indiretos"},
        {u"CostMaintenance", u"Costos de depreciación"},
        {u"CostFinancial", u"Costos financieros"},
        {u"CostOthers", u"Otros Costos"},
        {u"CostTotal", u"Costo total"},
        {u"CreationDate", u"Fecha de creación"},
        {u"LastChangeDate", u"Fecha de última modificación"},
    };
    QString release;
    kfgFieldNameRelease(release);
    QStringList columns;
    // The table has the fixed size PropertyCaptionCount. A row too many does not compile, but with
    // a row too few the last entries are null, which gives an empty caption and names the release
    // column a second time.
    for (int i = 0; i < PropertyCaptionCount; ++i) {
        PropertyCaption[size_t(i)] = QString::fromUtf16(rows[i].caption);
        columns << (rows[i].column ? QString::fromUtf16(rows[i].column) : release);
    }
    // Free columns 11 to 20 are not published.
    for (const QString& kind : {QStringLiteral("FreeText"), QStringLiteral("FreeValue")}) {
        // Numbers are padded to two digits, so the names run from FreeText01 to FreeText10 and
        // from FreeText21 to FreeText40, then the same for FreeValue. That adds 60 columns behind
        // the captioned ones, and they get no caption here.
        for (int number = 1; number <= 40; ++number)
            if (number <= 10 || number >= 21)
                columns << kind + QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    }
    // The object's id stays a named parameter, so the same statement serves every object.
    SqlObjectProperties = QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) + QStringLiteral(" FROM dbObject")
                          + QStringLiteral(" WHERE ObjectID = :ObjectID");
    return true;
}

QString kClassWebsite::FSqlObjectProperties_Get() const
{
    // "Release" is a reserved word in MariaDB, whose repositories name the column "ReleaseData".
    const AdoConnection* connection = FConnection();
    // Without a connection the stored statement is returned unchanged, as it is for the other
    // drivers.
    if (!connection || connection->Driver() != AdoDriver::MariaDB)
        return SqlObjectProperties;
    QString release;
    kfgFieldNameRelease(release);
    QString sql = SqlObjectProperties;
    // The commas on both sides make sure that only the whole column name is exchanged and not a
    // part of a longer one. They also mean that the release column must not be first or last in
    // the list, and that kfgFieldNameRelease must give the same name here as when the list was
    // built.
    sql.replace(QLatin1Char(',') + release + QLatin1Char(','), QStringLiteral(",ReleaseData,"));
    return sql;
}

// Paints at once, whatever the interval, and drops a step that was held back, since the new text
// replaces it. A negative percentage means that the caller has none to give.
void kClassWebsite::FProgress_Show(const QString& pText, int pPercent)
{
    // A percentage that was held back is not lost when the new call brings none: after a held step
    // of 40, a call with -1 still moves the bar to 40. When neither has a value, percent stays
    // negative and the bar is left as it is.
    const int percent = pPercent >= 0 || !ProgressPending ? pPercent : ProgressPendingPercent;
    // The held step is cleared before events are processed below, so code that runs from those
    // events does not find it and show it again.
    ProgressPending = false;
    ProgressPendingText.clear();
    ProgressPendingPercent = -1;
    if (pPnlMessage) {
        pPnlMessage->setText(QStringLiteral("    ") + pText);
        // The label is painted immediately, because a busy publication may not return to the event
        // loop for some time.
        pPnlMessage->repaint();
    }
    if (pBarExecution && percent >= 0)
        pBarExecution->setValue(percent);
    // Lets waiting events through, so handlers of the interface can run in the middle of a
    // publication. Callers have to expect that.
    QCoreApplication::processEvents();
    ProgressPainted = true;
    // Taken after the events, so the interval counts from the end of the painting and slow
    // handlers do not use it up. Without a clock the value is 0, and FProgress_Step then shows
    // every step.
    ProgressPaintedAt = WebClock.PaintTick ? WebClock.PaintTick() : 0;
}

void kClassWebsite::FProgress_Step(const QString& pText, int pPercent)
{
    // A large site has tens of thousands of steps, and painting each one (with the events it lets
    // through) cost the interface thread nearly half its time: a few a second are shown, the
    // latest each time.
    if (ProgressIntervalMs > 0 && ProgressPainted && WebClock.PaintTick
        && WebClock.PaintTick() - ProgressPaintedAt < uint64_t(ProgressIntervalMs)) {
        // Only the latest text is kept. With an interval of 250, a last painting at 1000 and the
        // clock at 1100, the step is held back, while at 1250 it would be painted.
        ProgressPending = true;
        ProgressPendingText = pText;
        // A step without a percentage keeps the earlier one: 40 followed by -1 leaves the newer
        // text together with 40.
        if (pPercent >= 0)
            ProgressPendingPercent = pPercent;
        StepBreath.cStep();
        return;
    }
    FProgress_Show(pText, pPercent);
}

// Shows a held step once its time has come, without bringing a new one, so a text does not stay
// hidden while no further steps arrive.
void kClassWebsite::FProgress_FlushDue()
{
    // The time test is the exact opposite of the one in FProgress_Step, so a step is either held
    // there or due here. The conditions on interval, first painting and clock cover the cases in
    // which nothing should be held back at all.
    if (ProgressPending
        && (ProgressIntervalMs <= 0 || !ProgressPainted || !WebClock.PaintTick
            || WebClock.PaintTick() - ProgressPaintedAt >= uint64_t(ProgressIntervalMs)))
        FProgress_Flush();
    else
        StepBreath.cStep();
}

// Shows the held step regardless of the interval. Called after the last step of a phase, it makes
// sure that the final text and percentage appear. With nothing held it does nothing.
void kClassWebsite::FProgress_Flush()
{
    if (!ProgressPending)
        return;
    // Copied: showing it empties what is kept.
    const QString text = ProgressPendingText;
    FProgress_Show(text, ProgressPendingPercent);
}

// The folders and the file name are joined directly, so both folders must end with a separator. An
// existing target file is replaced, but a missing target folder is not created and gives false.
bool kClassWebsite::FFile_Copy(const QString& pSourceDir, const QString& pTargetDir, const QString& pFileName)
{
    try {
        std::error_code error;
        // With the error code passed in, a failed copy such as a missing source is reported
        // through it and not thrown. The catch below is for what can still be thrown, for example
        // when memory runs out while the paths are built.
        const bool copied = std::filesystem::copy_file(kfgWebFsPath(pSourceDir + pFileName),
                                                       kfgWebFsPath(pTargetDir + pFileName),
                                                       std::filesystem::copy_options::overwrite_existing, error);
        return copied && !error;
    } catch (...) {
        return false;
    }
}
