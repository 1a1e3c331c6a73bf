// The Welbo manual's text normaliser and its model and process-object lookups.

#include "manuals/FormExportManualWelbo.h"

#include "manuals/kWelboReading.h"
#include "repository/kfgBatch.h"
#include "util/kfgConvert.h"
#include "util/kfgFolders.h"

#include <QDate>

// Answers small questions about a model, such as its parent, its process object, its name and
// whether an occurrence type appears in it, and composes the target file name from the answers.
// The lookups share Query, so each one replaces the rows the previous one opened. FGetBaseFileName
// chains name, process number, revision and current date, and sets DocumentNumber on the way.
QString TfrmExportManualWelbo::FNormalizeText(const QString& pText, bool pOneLine, bool pFullStop)
{
    return kmanual::cNormalizeText(pText, pOneLine, pFullStop);
}

bool TfrmExportManualWelbo::FRead_ModelIDParent(const QString& pModelID, QString& pParentID)
{
    return kwelbo::cReadFirstText(Query, QStringLiteral("SELECT ModelIDParent FROM dbModel WHERE ModelID = :ModelID"),
                                  QStringLiteral("ModelID"), pModelID, pParentID);
}

bool TfrmExportManualWelbo::FGetProcessObject(const QString& pModelID, QString& pObjectID)
{
    // Goes from the model up to the object that has it as its child model.
    return kwelbo::cReadFirstText(Query, QStringLiteral("SELECT ObjectID FROM dbObject WHERE ModelIDChild = :ModelID"),
                                  QStringLiteral("ModelID"), pModelID, pObjectID);
}

bool TfrmExportManualWelbo::FRead_ModelName(const QString& pModelID, QString& pName)
{
    try {
        kmanual::cOpen(Query, QStringLiteral("SELECT Name FROM dbModel WHERE ModelID = :ModelID"),
                       {{QStringLiteral("ModelID"), pModelID}});
        // A missing model and a failed read give different texts, but pName is filled in both
        // cases, so FGetBaseFileName can go on without checking the result.
        if (kmanual::cRows(Query) == 0) {
            pName = TextNameNotFound;
            return false;
        }
        pName = FNormalizeText(kmanual::cText(Query, 0), true, false);
        return true;
    } catch (...) {
        pName = QStringLiteral("ModelName");
        return false;
    }
}

QString TfrmExportManualWelbo::FTargetBaseName()
{
    return FGetBaseFileName();
}

QString TfrmExportManualWelbo::FGetBaseFileName()
{
    try {
        QString name;
        FRead_ModelName(ModelID, name);
        DocumentNumber = FGetProcessNumber(name);
        const QString revision = FGetRevision(ModelID);
        // With process number "4.2" and revision "3" the name starts "4.2_Revisão_3_" before
        // cleaning; an empty revision gives "4.2_Rev_Não_Preenchida_".
        const QString revisionPart =
            revision.isEmpty() ? QStringLiteral("Rev_Não_Preenchida") : QStringLiteral("Revisão_") + revision;
        const QString date = QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
        // The number and the revision are repository texts: a "/" or ".." in them must not lead
        // the file out of the target folder.
        return kfgCleanFileName(DocumentNumber + QLatin1Char('_') + revisionPart + QLatin1Char('_') + date);
    } catch (...) {
        // The time stamp keeps this fallback name from being the same on every run.
        return kfgTimeStampPrefix() + kfgCleanFileName(DatabaseName);
    }
}

bool TfrmExportManualWelbo::FModelHasOccType(const QString& pModelID, int pOccType)
{
    try {
        kmanual::cOpen(
            Query,
            QStringLiteral("SELECT dbObjectOcc.PositionX FROM ")
                + kfgTablesInOrder(Query, {{QStringLiteral("dbModel"), {}, QStringLiteral("ModelID")},
                                           {QStringLiteral("dbObjectOcc"), {}, QStringLiteral("ModelID")}})
                + QStringLiteral(" WHERE dbModel.ModelID = :ModelID AND dbModel.ModelID = dbObjectOcc.ModelID"
                                 " AND dbObjectOcc.ObjectOccType = ")
                + QString::number(pOccType),
            {{QStringLiteral("ModelID"), pModelID}});
        // One occurrence is enough. A failed read also answers false, which the activity statement
        // takes as a model without a horizontal lane.
        return kmanual::cRows(Query) > 0;
    } catch (...) {
        return false;
    }
}
