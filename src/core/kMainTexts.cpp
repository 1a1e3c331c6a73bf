/*
 * Assigns the main window's Spanish wording to plain string members in one straight pass, with no
 * condition and no translation lookup. The members are null strings until cLoadSpanish has run, so
 * it has to come before the first read. Some texts are whole messages, while others are fragments
 * without the number that belongs beside them. Order matters in one place: the exit question is
 * built from the confirmation title assigned just before it.
 */
#include "core/kMainTexts.h"

#include <QStringList>

// A second call is harmless, since each assignment replaces the old value rather than adding to
// it. The accented letters come out right only if the compiler reads this file in the encoding it
// was saved in.
void kMainTexts::cLoadSpanish()
{
    TextDeleteModel = QStringLiteral("Borrar modelo");
    TextDeleteModelSublevels = QStringLiteral("Borrar modelo con subniveles");
    // The compiler glues adjacent literals together with nothing between them, so the space that
    // parts two words must stay inside the quotes: "de su " and "empresa" give "de su empresa".
    TextDbRightsMissing = QStringLiteral(
        "MANTENIMIENTO DE BASE DE DATOS VIMO.\r\n\r\nHa ocurrido un error al tratar de cambiar la tabla de forma "
        "automática.\r\nEl usuario no tiene derechos para cambiar las tablas.\r\n\r\nSolicite la ayuda del DBA de su "
        "empresa\r\ny ejecutar la query en la base de datos VIMO");
    TextLogCleanupTitle = QStringLiteral("REORGANIZACIÓN DEL LOG DE USUARIOS\r\n\r\nCantidad total de registros borrados");
    TextCreateObject = QStringLiteral("Crear nuevo objeto");
    TextObjectNotAllowed = QStringLiteral(
        "REGLAS INTERNAS DEL SISTEMA\r\n\r\nNuevos objetos de este tipo no se puede crear en este modelo.");
    // The leading breaks let this hint follow another text: after one that ends without a break,
    // such as TextObjectNotAllowed, they leave one blank line between the two.
    TextObjectPickHint = QStringLiteral(
        "\r\n\r\nUtilice el botón derecho del mouse en la barra de objetos\r\n\r\npara seleccionar de la lista un "
        "objeto que ya existe\r\n\r\npara posterior creación de nueva ocurrencia en el modelo.");
    TextShortcutHint = QStringLiteral(
        "Para utilizar correctamente esta funcionalidad:\r\n\r\na) Coloque el cursor en la posición deseada en el "
        "modelo\r\n\r\nb) Active la funcionalidad mediante el shortcut");
    // Wording for a selection of none, one or several. The first two are complete; the third has
    // neither number nor leading space, so a count of 5 needs "5 " put before it to read "5
    // seleccionados".
    TextSelectedNone = QStringLiteral("Nada seleccionado");
    TextSelectedOne = QStringLiteral("1 seleccionado");
    TextSelectedMany = QStringLiteral("seleccionados");
    TextNoObjectOfType = QStringLiteral(
        "Sistema no pudo encontrar ningún objeto de este tipo en proyecto.\r\n\r\nAntes de crear una occurrencia de "
        "objeto existente, por favor\r\n\r\ncree al menos un objeto con el botón izquierdo del mouse.");
    TextModelLockedBy = QStringLiteral("modelo siendo editado por el usuario");
    // join puts a break between the six parts but none after the last. The first three parts also
    // hold a break of their own, after the heading or question, which makes nine lines in all.
    TextStartupProblem = QStringList{
        QStringLiteral("PROBLEMA\r\nError de infraestructura al intentar iniciar el software VIMO."),
        QStringLiteral("DESCRIPCIÓN\r\nNo se puede leer información de base de datos."),
        QStringLiteral("SOLUCIÓN\r\nPor favor, compruebe si ha habido cambios:"),
        QStringLiteral(" 1. En la network que conecta el cliente al servidor de base de datos."),
        QStringLiteral(" 2. En el servidor en el que está instalada la base de datos VIMO."),
        QStringLiteral(" 3. En los derechos de acceso del usuario en la base de datos VIMO.")}
                             .join(QStringLiteral("\r\n"));
    // Ends in three breaks, so text appended to it starts on a fresh line, two blank lines below
    // the title.
    TextConfirmTitle = QStringLiteral("CONFIRMACIÓN DEL SISTEMA\r\n\r\n\r\n");
    // Copies the title as it stands now. Assigned before TextConfirmTitle, a first load would give
    // the question without its heading, and a later change of the title does not reach this text.
    TextConfirmExit = TextConfirmTitle + QStringLiteral("¿Usted realmente desea cerrar el programa VIMO?");
    TextOf = QStringLiteral("de");
    TextFor = QStringLiteral("para");
    TextProgressStarting = QStringLiteral("Starting");
    // Starts at the percent sign, so the number goes directly before it: 40 gives "40%
    // completado". The waiting variant below works the same way.
    TextProgressPercent = QStringLiteral("% completado");
    TextProgressPercentWait = QStringLiteral("% completado - Procesando, por favor espere...");
    TextProgressDone = QStringLiteral("Completo");
    TextProgressCancelled = QStringLiteral("Cancelado");
    TextProject = QStringLiteral("Proyecto");
    TextGroup = QStringLiteral("Grupo");
    TextModel = QStringLiteral("Modelo");
    LogLogin = QStringLiteral("Login en el sistema: usuario");
    LogLogout = QStringLiteral("Logout en el sistema: usuário");
    LogProjectCreatedEmpty = QStringLiteral("Proyecto creado (Template Vacio)");
    LogProjectCreatedGroups = QStringLiteral("Proyecto creado (Template Grupos)");
    LogProjectCreatedDimensions = QStringLiteral("Proyecto creado (Template Dimensiones)");
    TextNewProjectHowTo1 = QStringLiteral(
        "CÓMO UTILIZAR EL NUEVO PROYECTO\r\n\r\n\r\n Edite el nombre del grupo de acuerdo con su trabajo y\r\n\r\n"
        "crear en el grupo los modelos de primer nivel de las dimensiones");
    TextNewProjectHowTo2 = QStringLiteral(
        "CÓMO UTILIZAR EL NUEVO PROYECTO\r\n\r\n\r\n Editar los grupos, modelos y objetos generados automáticamente "
        "\r\n\r\n y realizar los ajustes de acuerdo a sus necesidades");
    LogProjectRenamed = QStringLiteral("Proyecto rebautizado");
    LogProjectDeleted = QStringLiteral("Proyecto borrado");
    LogProjectReorganized = QStringLiteral("Proyecto reorganizado");
    LogProjectDefragmented = QStringLiteral("Proyecto desfragmentado");
    LogGroupCreated = QStringLiteral("Grupo creado");
    LogGroupRenamed = QStringLiteral("Grupo rebautizado");
    LogGroupDeleted = QStringLiteral("Grupo borrado");
    LogModelCreated = QStringLiteral("Modelo creado");
    LogModelRenamed = QStringLiteral("Modelo rebautizado");
    LogModelDeleted = QStringLiteral("Modelo borrado");
    LogProjectViewed = QStringLiteral("Proyecto consultado");
    TextReadingModel = QStringLiteral("Leyendo datos del modelo");
    TextDeletingModel = QStringLiteral("Borrando modelo");
    // The same three forms as for the selection: only the last lacks its number, so 12 objects
    // read "12 objetos en este modelo".
    TextObjectsNone = QStringLiteral("Ningún objeto en este modelo");
    TextObjectsOne = QStringLiteral("1 objeto en este modelo");
    TextObjectsMany = QStringLiteral("objetos en este modelo");
    TextExplorerShown = QStringLiteral("Process Explorer es visible");
    TextExplorerHidden = QStringLiteral("Process Explorer fue escondido");
    TextInvalidModelID = QStringLiteral("ID de Modelo inválido");
    TextZoomUnavailable = QStringLiteral("Factor de zoom no disponible");
    // The double break falls in the middle of the sentence and wraps it by hand; rewording the
    // text means placing the break again.
    TextAiSelectModel = QStringLiteral(
        "Por favor, seleccione un modelo antes de\r\n\r\nutilizar esta función de Inteligencia Artificial.");
    TextAiModelTypeUnsupported = QStringLiteral(
        "Este tipo de modelo aún no es compatible\r\n\r\ncon la creación automática por Inteligencia Artificial."
        "\r\n\r\nEstará disponible en futuras versiones de VIMO.");
    TextAiImportPrepareError = QStringLiteral(
        "Error al preparar la clase para importar\r\n\r\nun modelo generado por Inteligencia Artificial.");
    TextAiProfileRequired = QStringLiteral(
        "Por favor, configure el perfil del proyecto antes de\r\n\r\nutilizar esta función de Inteligencia "
        "Artificial. Los campos en rojo son obligatorios.");
    TextMySqlModeError = QStringLiteral("Error al intentar configurar el parámetro sql_mode para MySQL");
    // The capitals are made here, at load, so readers get "ACCIONES PARA EL PROYECTO" and a
    // comparison with the mixed-case wording fails.
    TextActionsProject = QStringLiteral("Acciones para el proyecto").toUpper();
    TextActionsGroup = QStringLiteral("Acciones para el grupo").toUpper();
    TextActionsLevel1Model = QStringLiteral("Acciones para el modelo de nivel 1").toUpper();
    TextActionsModel = QStringLiteral("Acciones para el modelo").toUpper();
    TextTrainingOpened = QStringLiteral("Por favor, verifique el archivo PDF abierto en su navegador.\r\n")
                         + QStringLiteral("Utilice la información de este material de capacitación para\r\n")
                         + QStringLiteral(" usuarios para conocer las funcionalidades de la plataforma VIMO,\r\n")
                         + QStringLiteral("así como realizar ejercicios para el uso eficiente de la solución.");
    TextTrainingFailed = QStringLiteral("El sistema no tuvo éxito al intentar acceder\r\n")
                         + QStringLiteral("al material de capacitación para usuarios de VIMO.\r\n")
                         + QStringLiteral("Por favor, intente nuevamente más tarde.\r\n");
    // Spells out the section, key and file name for the user, so renaming that setting means
    // changing this text too.
    TextReleaseNotesUnset = QStringLiteral("No se ha configurado la dirección del sitio web\r\n")
                            + QStringLiteral("de las notas de la versión de VIMO.\r\n")
                            + QStringLiteral("Indíquela en la sección [Support], clave ReleaseNotesSite,\r\n")
                            + QStringLiteral("del archivo vimo.ini.\r\n");
    TextImageCopied = QStringLiteral("Imagen del modelo copiada en la memoria.") + QStringLiteral("\r\n\r\n")
                      + QStringLiteral("Para pegar esta imagen, abra su aplicación Windows") + QStringLiteral("\r\n\r\n")
                      + QStringLiteral("y utilice el acceso directo CONTROL+V.") + QStringLiteral("\r\n\r\n");
    TextImageCopyError = QStringLiteral("Error al exportar la imagen del modelo a la memoria");
}
