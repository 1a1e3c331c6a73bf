#pragma once

#include <QString>

// What the readers of import files (XPDL, BPMN) share about the files they are given.

// The message for a file larger than the reader's limit of pMaxBytes, in whole megabytes:
// "El archivo supera el tamaño máximo de 128 MB."
QString kfgFileTooLargeText(qint64 pMaxBytes);
