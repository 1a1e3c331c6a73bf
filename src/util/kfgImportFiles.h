#pragma once

#include <QString>

// What the readers of import files (XPDL, BPMN) share about the files they are given.

// The message for a file larger than the reader's limit of pMaxBytes, in whole megabytes:
// "El archivo supera el tamaño máximo de 128 MB."
QString kfgFileTooLargeText(qint64 pMaxBytes);

class QXmlStreamReader;

// Why the XML parser stopped, in Spanish, with the line and column: "El archivo no es un XML
// válido (línea 3, columna 7): las etiquetas de apertura y de cierre no coinciden."
QString kfgXmlProblemText(const QXmlStreamReader& pReader);
