// The target file of the next document: date, document kind and name, made unique in the folder.

#include "manuals/FormExportManualQuorvel.h"

#include "manuals/FormExportManualQuorvel_Support.h"
#include "util/kfgConvert.h"
#include "util/kfgFolders.h"

#include <QDate>

namespace {

// A file name holds at most 255 bytes: a long object name is cut so that the counter and the
// extension still fit.
QString quorvelFitFileName(QString pName)
{
    constexpr int kNameBytes = 200;
    while (pName.toUtf8().size() > kNameBytes) {
        pName.chop(1);
        if (!pName.isEmpty() && pName.back().isHighSurrogate())
            pName.chop(1);
    }
    return pName;
}

}  // namespace

QString TfrmExportManualQuorvel::FTargetBaseName()
{
    return FMakeTargetName();
}

QString TfrmExportManualQuorvel::FMakeTargetName()
{
    try {
        const QString date = QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
        QString name;
        if (DocKind == 2) {
            QString objectName;
            FGetObjectName(pQryAux1, GapObjectID, objectName);
            name = date + QStringLiteral("_FGD_") + objectName;
        } else if (DocKind == 1) {
            // The process-definition document carries the name of its BPMN model.
            name = date + QStringLiteral("_PDD_") + FNormalizeText(ModelName, true, false);
        } else {
            name = date + QStringLiteral("_Simulation");
        }
        // Repository names may hold "/" or "..": cleaned, the file stays in the chosen folder.
        return quorvelFitFileName(kfgCleanFileName(name));
    } catch (...) {
        return kfgTimeStampPrefix() + kfgCleanFileName(DatabaseName);
    }
}

bool TfrmExportManualQuorvel::FGetObjectName(AdoQuery* pQuery, const QString& pObjectID, QString& pName)
{
    pName = QStringLiteral("Object");
    return kmanual::cSilent(false, [&] {
        kmanual::cOpen(pQuery, QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID = :ObjectID"),
                       {{QStringLiteral("ObjectID"), pObjectID}});
        if (pQuery->RecordCount() < 1)
            return false;
        pName = FNormalizeText(kmanual::cText(pQuery, 0), true, false);
        return true;
    });
}
