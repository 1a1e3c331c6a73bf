// The target file of the next document: date, document kind and name, made unique in the folder.

#include "manuals/FormExportManualQuorvel.h"

#include "manuals/FormExportManualQuorvel_Support.h"
#include "util/kfgConvert.h"
#include "util/kfgFolders.h"

#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace {

// The folder part of a path, with its closing "/"; empty without one.
QString quorvelFolderPart(const QString& pPath)
{
    const int slash = pPath.lastIndexOf(u'/');
    return slash < 0 ? QString() : pPath.left(slash + 1);
}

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

void TfrmExportManualQuorvel::FSetTarget(bool pNewName)
{
    if (pNewName) {
        for (int n = 0;; ++n) {
            TargetFile = FMakeTargetName() + (n > 0 ? QStringLiteral(" (%1)").arg(n) : QString()) + u'.' + DefaultExt;
            TargetPath = quorvelFolderPart(SaveFileName);
            dlgSave->setDirectory(TargetPath);
            SaveFileName = TargetPath + TargetFile;
            if (!QFileInfo::exists(SaveFileName))
                break;
        }
        dlgSave->selectFile(TargetFile);
    } else {
        TargetFile = QFileInfo(SaveFileName).fileName();
        TargetPath = quorvelFolderPart(SaveFileName);
    }
    lblFile->setText(TargetFile);
    lblPath->setText(TargetPath);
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
    return quorvel::silent(false, [&] {
        quorvel::open(pQuery, QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID = :ObjectID"),
                      {{QStringLiteral("ObjectID"), pObjectID}});
        if (pQuery->RecordCount() < 1)
            return false;
        pName = FNormalizeText(quorvel::fieldText(pQuery, 0), true, false);
        return true;
    });
}
