/*
 * Holds the user-visible texts for Visio work as constants that build on one another: a shared
 * heading, then a shared opening phrase, then the single messages. Being inline, each constant
 * exists once in the program however many sources include it. A constant must stand below the ones
 * it is built from, because they are initialized in the order written.
 */
#pragma once

#include <QString>

// The messages of the Visio class, as the user sees them.
namespace kVisioText {

inline const QString Heading = QStringLiteral(" CREAR DIBUJO MS-VISIO \r\n \r\n ");
// Already contains Heading, so the texts built on it must not add Heading again.
inline const QString VisioCannot = Heading + QStringLiteral("Visio no puede \r\n \r\n ");
inline const QString Start = Heading + QStringLiteral("Sistema no puede \r\n \r\n abrir el aplicación Visio \r\n \r\n Chequear si el Visio está instalado ");
inline const QString Quit = Heading + QStringLiteral("Sistema no puede \r\n \r\n cerrar el aplicación Visio ");
inline const QString NewDrawing = VisioCannot + QStringLiteral("crear un nuevo dibujo ");
inline const QString Header = VisioCannot + QStringLiteral("escribir la cabecera del dibujo ");
inline const QString Footer = VisioCannot + QStringLiteral("escribir el rodapié del dibujo ");
// Ends in line breaks, leaving a fresh line for a detail such as a file name; texts like
// NewDrawing end with the sentence.
inline const QString FindDrawing = VisioCannot + QStringLiteral("encontrar el archivo de dibujo \r\n \r\n ");
inline const QString OpenDrawing = VisioCannot + QStringLiteral("abrir el archivo de dibujo \r\n \r\n ");
inline const QString SaveDrawing = VisioCannot + QStringLiteral("grabar el archivo de dibujo \r\n \r\n ");
inline const QString SameTitle = VisioCannot + QStringLiteral("crear dos páginas con el mismo título \r\n \r\n nombre de la página: ");
inline const QString NewPage = VisioCannot + QStringLiteral("crear una nueva página ");
inline const QString PageHeader = VisioCannot + QStringLiteral("escribir la cabecera de la página ");
inline const QString FindMaster = VisioCannot + QStringLiteral("encontrar el master \r\n \r\n ");
inline const QString OpenStencil = VisioCannot + QStringLiteral("abrir stencil \r\n \r\n ");
inline const QString MasterNotFound = QStringLiteral("Master not found: ");
// The limits 6000 and 5000 are plain text here and do not follow a change to the limits in code.
inline const QString PageCut = QStringLiteral(
    " IMPORTAR MODELO DE MS-VISIO \r\n \r\n La página tiene más de 6000 figuras o más de 5000 conectores \r\n \r\n "
    "se leyeron las primeras 6000 figuras y los primeros 5000 conectores ");
inline const QString DisableBasic = QStringLiteral(
    " IMPORT MS-VISIO DIAGRAM \r\n \r\n Please disable Visual Basic before import the VISIO diagram \r\n\r\n Using the "
    "Visio menu: Tools/Options/Security \r\n Uncheck the option 'Enable Microsoft Visual Basic for Applications'");

}  // namespace kVisioText
