#pragma once

#include <QString>

class kClassVimoImporter;

namespace vimotest {

class TeamSession;

// The workbook the team tests import: project pProject with the groups "Ventas" and "Compras",
// a process model in each ("Cadena Ventas", "Cadena Compras") with the tasks "Paso 1" to
// "Paso 3", read into the importer's tables as its reading of a file would leave them.
void teamWorkbookRows(kClassVimoImporter& pImporter, const QString& pProject);

// The session's user imports that workbook as pProject, the moment the run lets him go (teamStart):
// what the importer reported ("imported <ok> as '<project>', objects <n>, messages <shown>").
QString teamImportWorkbook(TeamSession& pSession, const QString& pProject);

}  // namespace vimotest
