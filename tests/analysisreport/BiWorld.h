#pragma once

// The world of the analysis report tests: the main window's services on a seeded repository
// (SQLite or MariaDB), a recorder for the message boxes, and read-only sessions on the same
// database as the report opens them.

#include "support/ProjectWorld.h"
#include "support/QtPrintTo.h"
#include "support/RecordedMessages.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>

namespace bitest {

// Seeded project "Ventas" with group "Grupo Norte": models "Alta" (level 1) and "Cobro"
// (level 1); objects "Archivar" (costs 12345678.9, described over two lines), "Registrar
// pedido" (description starting with "="), "Aprobar" (FreeValue01 -5); occurrences:
// Archivar in Alta twice, Registrar pedido in Alta and Cobro, Aprobar in Cobro.
struct BiWorld : vimotest::ProjectWorld
{
    explicit BiWorld(vimotest::DbBackend pBackend = vimotest::DbBackend::SQLite);
    ~BiWorld();

    // A new read-only session on the repository, open; null (with the reason) when it fails.
    std::unique_ptr<AdoConnection> readOnly(QString* pProblem = nullptr);
    // Every repository table's row count, and the file's bytes (SQLite) or every table's
    // checksum (MariaDB): equal states mean nothing was written.
    QString state();

    QString projectId, groupNorth, modelAlta, modelCobro;
    QHash<QString, QString> ids;  // by name
    vimotest::RecordedMessages messages;
};

// The test server's file folder (the only one INTO OUTFILE and LOAD_FILE reach): the listing of
// this test process's files there, or the reason when the server named none; and the path of one
// of them.
QString serverFiles();
QString serverFile(const char* pName);

}  // namespace bitest
