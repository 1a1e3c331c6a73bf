// The control texts of the Welbo manual's subprocess (the free texts of its process object), its
// revision, and the process number taken from a model's name.

#include "manuals/FormExportManualWelbo.h"

#include "manuals/kWelboReading.h"

// Loads the ten free texts of the process object into ControlText and supplies the revision and
// process number used in the document's file name. Both readers first resolve the process object
// from the ModelID member, not from their argument, and keep its id in a local string, because
// their next statement runs on the same Query. An empty text becomes the placeholder in
// ControlText, while FGetRevision returns an empty string so that its caller can choose other
// wording.
bool TfrmExportManualWelbo::FRead_ControlData(const QString& pModelID)
{
    (void)pModelID;
    QString objectID;
    if (!FGetProcessObject(ModelID, objectID))
        return false;
    return kmanual::cSilent(
        false,
        [&] {
            kmanual::cOpen(Query,
                           QStringLiteral("SELECT FreeText01, FreeText02, FreeText03, FreeText04, FreeText05, FreeText06,"
                                          " FreeText07, FreeText08, FreeText09, FreeText10"
                                          " FROM dbObject WHERE ObjectID = :ObjectID"),
                           {{QStringLiteral("ObjectID"), objectID}});
            if (kmanual::cRows(Query) == 0) {
                ControlText.fill(kwelbo::kNotApplicable);
                return false;
            }
            // Kept as stored: a text of blanks only is not empty.
            for (int k = 0; k < 10; ++k) {
                // Column k holds the text numbered k + 1, so FreeText06 lands in ControlText[5].
                const QString text = kmanual::cText(Query, k);
                ControlText[size_t(k)] = text.isEmpty() ? kwelbo::kNotApplicable : text;
            }
            return true;
        },
        [&] { ControlText.fill(kwelbo::kNotApplicable); });
}

QString TfrmExportManualWelbo::FGetRevision(const QString& pModelID)
{
    (void)pModelID;
    QString revision;
    kmanual::cSilent(
        false,
        [&] {
            QString objectID;
            if (!FGetProcessObject(ModelID, objectID))
                return false;
            revision = kwelbo::cFirstText(Query, QStringLiteral("SELECT FreeText01 FROM dbObject WHERE ObjectID = :ObjectID"),
                                          QStringLiteral("ObjectID"), objectID);
            return true;
        },
        [&] { revision.clear(); });
    return revision;
}

QString TfrmExportManualWelbo::FGetProcessNumber(const QString& pText)
{
    // One-based position of the first blank, 0 when there is none. "4.2 Compras" gives 4, so the
    // first three characters, "4.2", are returned.
    const int blank = pText.indexOf(QLatin1Char(' ')) + 1;
    if (blank >= 2)
        return pText.left(blank - 1);
    // Reached without a blank or with a leading one.
    return pText.left(20);
}
