#include "support/TeamWorkbook.h"

#include "aimodel/kClassVimoImporter.h"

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

}  // namespace vimotest
