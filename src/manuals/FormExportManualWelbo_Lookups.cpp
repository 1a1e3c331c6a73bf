// The Welbo manual's text normaliser and its model and process-object lookups.

#include "manuals/FormExportManualWelbo.h"

#include "manuals/kWelboReading.h"
#include "util/kfgText.h"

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
