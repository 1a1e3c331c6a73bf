#include "support/TeamWorkbook.h"

#include "aimodel/kClassVimoImporter.h"
#include "support/TeamCommandRun.h"

#include <QLabel>
#include <QTreeWidget>

namespace vimotest {

void teamWorkbookRows(kClassVimoImporter& pImporter, const QString& pProject)
{
    pImporter.ProjectRow = kExcelProjectRow();
    pImporter.ProjectRow.Name = pProject;
    pImporter.ProjectCount = 1;
    pImporter.ReadyToImport = true;
    for (const QString& name : {QStringLiteral("Ventas"), QStringLiteral("Compras")}) {
        kExcelGroupRow group;
        group.Name = name;
        group.ProjectName = pImporter.ProjectRow.Name;
        pImporter.GroupTable.push_back(group);
        kExcelModelRow model;
        model.Name = QStringLiteral("Cadena ") + name;
        model.GroupName = name;
        model.ModelType = 150;
        model.ModelLevel = 1;
        model.ModelIDParent = QStringLiteral("0");
        pImporter.ModelTable.push_back(model);
        for (int i = 1; i <= 3; ++i) {
            kExcelObjectRow object;
            object.ModelName = model.Name;
            object.Name = QStringLiteral("Paso %1").arg(i);
            object.Level = 1;
            pImporter.ObjectTable.push_back(object);
        }
    }
    pImporter.GroupCount = int(pImporter.GroupTable.size());
    pImporter.ModelCount = int(pImporter.ModelTable.size());
    pImporter.ObjectCount = int(pImporter.ObjectTable.size());
}

QString teamImportWorkbook(TeamSession& pSession, const QString& pProject)
{
    QTreeWidget tree;
    QLabel projectName, groups, models, objects, occurrences, connectors;
    kClassVimoImporter importer;
    importer.cSetEnvironment(&pSession.Services.qryAux2, &tree, nullptr);
    importer.cSetImportDisplay(&projectName, &groups, &models, &objects, &occurrences, &connectors);
    importer.cSetUser(pSession.Services.UserName, pSession.Services.MachineName);
    importer.cReset();
    teamWorkbookRows(importer, pProject);
    teamStart();
    const bool imported = importer.cImportStructure(false, false);
    return QStringLiteral("imported %1 as '%2', objects %3, messages %4")
        .arg(imported)
        .arg(importer.ProjectAccess.Name)
        .arg(importer.ImportedObjects)
        .arg(pSession.Messages.shown().join(QLatin1Char('|')));
}

}  // namespace vimotest
