#pragma once

#include <QByteArray>
#include <QString>

// The Windows ANSI code page (Windows-1252) of the files that older versions wrote, as a fixed
// table: the same bytes give the same text on every machine, whatever its locale.

// Every byte as its Windows-1252 character; the five unassigned bytes as the C1 characters of
// the same value.
QString kfgAnsiDecode(const QByteArray& pBytes);

// Every character as its Windows-1252 byte; a character the code page cannot hold becomes "?".
QByteArray kfgAnsiEncode(const QString& pText);
