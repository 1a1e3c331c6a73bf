// The Welbo manual's text normaliser and its model and process-object lookups.

#include "manuals/FormExportManualWelbo.h"

#include "manuals/kWelboReading.h"
#include "util/kfgConvert.h"
#include "util/kfgFolders.h"
#include "util/kfgText.h"

#include <QDate>

QString TfrmExportManualWelbo::FNormalizeText(const QString& pText, bool pOneLine, bool pFullStop)
{
    QString text = kfgTrimBlanks(pText);
    if (pOneLine) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    }
    text.replace(QChar(11), QLatin1Char(' '));
    // One pass per run length, longest first, as the manual's texts were always cleaned.
    for (int run = 9; run >= 2; --run)
        text.replace(QString(run, QLatin1Char(' ')), QStringLiteral(" "));
    text = kfgTrimBlanks(text);
    if (pFullStop && !text.isEmpty()) {
        const QChar last = text.back();
        if (last != QLatin1Char('.') && last != QLatin1Char('?') && last != QLatin1Char('!'))
            text += QLatin1Char('.');
    }
    return text;
}

bool TfrmExportManualWelbo::FRead_ModelIDParent(const QString& pModelID, QString& pParentID)
{
    pParentID.clear();
    return kwelbo::cSilent(
        [&] {
            pParentID = kwelbo::cFirstText(Query, QStringLiteral("SELECT ModelIDParent FROM dbModel WHERE ModelID = :ModelID"),
                                           QStringLiteral("ModelID"), pModelID);
            return true;
        },
        [&] { pParentID.clear(); });
}

bool TfrmExportManualWelbo::FGetProcessObject(const QString& pModelID, QString& pObjectID)
{
    pObjectID.clear();
    return kwelbo::cSilent(
        [&] {
            pObjectID = kwelbo::cFirstText(Query, QStringLiteral("SELECT ObjectID FROM dbObject WHERE ModelIDChild = :ModelID"),
                                           QStringLiteral("ModelID"), pModelID);
            return true;
        },
        [&] { pObjectID.clear(); });
}

bool TfrmExportManualWelbo::FRead_ModelName(const QString& pModelID, QString& pName)
{
    try {
        kwelbo::cOpen(Query, QStringLiteral("SELECT Name FROM dbModel WHERE ModelID = :ModelID"),
                      {{QStringLiteral("ModelID"), pModelID}});
        if (kwelbo::cRows(Query) == 0) {
            pName = TextNameNotFound;
            return false;
        }
        pName = FNormalizeText(kwelbo::cText(Query, 0), true, false);
        return true;
    } catch (...) {
        pName = QStringLiteral("ModelName");
        return false;
    }
}

QString TfrmExportManualWelbo::FGetBaseFileName()
{
    try {
        QString name;
        FRead_ModelName(ModelID, name);
        DocumentNumber = FGetProcessNumber(name);
        const QString revision = FGetRevision(ModelID);
        const QString revisionPart =
            revision.isEmpty() ? QStringLiteral("Rev_Não_Preenchida") : QStringLiteral("Revisão_") + revision;
        const QString date = QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
        // The number and the revision are repository texts: a "/" or ".." in them must not lead
        // the file out of the target folder.
        return kfgCleanFileName(DocumentNumber + QLatin1Char('_') + revisionPart + QLatin1Char('_') + date);
    } catch (...) {
        return kfgTimeStampPrefix() + kfgCleanFileName(DatabaseName);
    }
}

bool TfrmExportManualWelbo::FModelHasOccType(const QString& pModelID, int pOccType)
{
    try {
        kwelbo::cOpen(Query,
                      QStringLiteral("SELECT dbObjectOcc.PositionX FROM dbModel, dbObjectOcc WHERE dbModel.ModelID = :ModelID"
                                     " AND dbModel.ModelID = dbObjectOcc.ModelID AND dbObjectOcc.ObjectOccType = ") +
                          QString::number(pOccType),
                      {{QStringLiteral("ModelID"), pModelID}});
        return kwelbo::cRows(Query) > 0;
    } catch (...) {
        return false;
    }
}
