// The functional GAP document and the reader of its GAP object.

#include "manuals/FormExportManualQuorvel.h"

#include "manuals/FormExportManualQuorvel_Support.h"
#include "office/kClassMSWord.h"
#include "platform/AdoField.h"
#include "platform/TDateTime.h"
#include "util/kMessageWindows.h"
#include "util/kfgFields.h"
#include "util/kfgSmallTests.h"
#include "util/kfgSplit.h"
#include "util/kfgText.h"

namespace {

// The attribute column number of a slot: 01 to 10, then 21 to 40.
QString quorvelSlotNumber(int pSlot)
{
    return QStringLiteral("%1").arg(pSlot < 10 ? pSlot + 1 : pSlot + 11, 2, 10, QLatin1Char('0'));
}

// A two-column table of the attribute slots, one row each, also for attributes without a value.
bool quorvelGapTable(TfrmExportManualQuorvel& pDialog, int pFirstSlot, int pLastSlot)
{
    return kmanual::cSilent(false, [&] {
        pDialog.ColWidths = {QStringLiteral("30"), QStringLiteral("70")};
        pDialog.TableCells.clear();
        for (int slot = pFirstSlot; slot <= pLastSlot; ++slot)
            pDialog.FAddGapAttributeRow(slot);
        pDialog.MSWord->cTable_TwoColumns(pDialog.ColWidths, pDialog.TableCells);
        return true;
    });
}

}  // namespace

bool TfrmExportManualQuorvel::FWriteTitleBlock_GAP()
{
    return kmanual::cSilent(false, [&] {
        FShowProgress(StatusCover, ChapterProgress[0]);
        const QString font = StyleFontName[0];
        const QString lead = QStringLiteral("\r\n\r\n");
        FWriteParagraphFormatted(DocTypeTitle.toUpper(), font, 24, 0, true, true, 0, 48, 6, 1);
        for (const QString& text : {GapName, GapAttribute[0].Value, GapAttribute[1].Value})
            FWriteParagraphFormatted(lead + text, font, 19, 15, true, false, 0, 6, 6, 1);
        return true;
    });
}

bool TfrmExportManualQuorvel::FWriteBody_GAP()
{
    return kmanual::cSilent(false, [&] {
        ChapterNo = 0;
        if (!FWriteChapter(true))
            return false;
        FWriteGapInformation();
        if (!FWriteChapter(false))
            return false;
        for (int n = 1; n <= 3; ++n) {
            const kGapAttribute& attribute = GapAttribute[n + 1];
            const QString heading = QString::number(ChapterNo) + u'.' + QString::number(n) + u' ' + attribute.Label;
            MSWord->cParagraph_Heading2(heading, StyleFontName[1], StyleSpaceB[1], StyleSpaceA[1], StyleIndent[1],
                                        StyleFontColor[1], StyleFontSize[1]);
            FWriteParagraph(kfgEndWithPeriod(attribute.Value) + (n < 3 ? QStringLiteral("\r\n") : QString()), 2, false,
                            false);
        }
        if (!FWriteChapter(true))
            return false;
        FWriteGapClassification();
        if (!FWriteChapter(true))
            return false;
        FWriteGapImpacts();
        if (!FWriteChapter(false))
            return false;
        FWriteParagraph(kfgEndWithPeriod(GapAttribute[18].Value), 2, false, false);
        return true;
    });
}

bool TfrmExportManualQuorvel::FWriteGapInformation()
{
    return kmanual::cSilent(false, [&] {
        ColWidths = {QStringLiteral("30"), QStringLiteral("70")};
        TableCells = {QStringLiteral("Nome do GAP"), GapName, GapAttribute[0].Label, GapAttribute[0].Value,
                      GapAttribute[1].Label, GapAttribute[1].Value, QStringLiteral("Última alteração"), GapLastChange};
        MSWord->cTable_TwoColumns(ColWidths, TableCells);
        return true;
    });
}

bool TfrmExportManualQuorvel::FWriteGapClassification()
{
    return quorvelGapTable(*this, 5, 11);
}

bool TfrmExportManualQuorvel::FWriteGapImpacts()
{
    return quorvelGapTable(*this, 12, 17);
}

bool TfrmExportManualQuorvel::FAddGapAttributeRow(int pSlot)
{
    return kmanual::cSilent(false, [&] {
        const kGapAttribute& attribute = GapAttribute.at(size_t(pSlot));
        TableCells << attribute.Label
                   << (attribute.Combo.isEmpty() ? kfgEndWithPeriod(attribute.Value)
                                                 : FFormatChoices(attribute.Value, attribute.Combo));
        return true;
    });
}

void TfrmExportManualQuorvel::FSplitChoices(const QString& pChoices, QStringList& pList)
{
    QString rest = pChoices;
    QString piece;
    // An empty piece ends the splitting; what is left then is one last choice, ";" and all.
    do {
        piece = kfgSplitFirst(rest, QStringLiteral(";"));
        if (!piece.isEmpty())
            pList << piece;
    } while (!piece.isEmpty() && !rest.isEmpty());
    if (!rest.isEmpty())
        pList << rest;
}

QString TfrmExportManualQuorvel::FFormatChoices(const QString& pValue, const QString& pChoices)
{
    return kmanual::cSilent(QStringLiteral("???"), [&] {
        QStringList choices;
        FSplitChoices(pChoices, choices);
        QString cell;
        for (int i = 0; i < choices.size(); ++i) {
            if (i > 0)
                cell += QStringLiteral("\r\n");
            cell += (choices[i] == pValue ? QStringLiteral("[X] ") : QStringLiteral("[  ] ")) + choices[i];
        }
        return cell;
    });
}

bool TfrmExportManualQuorvel::FReadGapObject()
{
    return kmanual::cSilent(false, [&] {
        QString sql = QStringLiteral("SELECT Name, LastChangeDate ");
        for (int slot = 0; slot < 30; ++slot)
            sql += QStringLiteral(",FreeText") + quorvelSlotNumber(slot);
        sql += QStringLiteral(" FROM dbObject") + QStringLiteral(" WHERE ObjectID = :ObjectID") + QStringLiteral(" AND ")
               + QStringLiteral(" ObjectType = ") + QString::number(RationaleType);
        kmanual::cOpen(pQryExclusive, sql, {{QStringLiteral("ObjectID"), SourceObjectID}});
        if (pQryExclusive->RecordCount() != 1) {
            kfgShowPlainMessage(QStringLiteral("GAP Object not found"));
            return false;
        }
        GapName = kfgNormalizeText(kmanual::cText(pQryExclusive, 0));
        AdoField* changed = pQryExclusive->Fields(1);
        // A missing last change shows empty, not the zero date.
        GapLastChange = changed->IsNull()
                            ? QString()
                            : TDateTimeToQDateTime(changed->AsDateTime()).toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        for (int slot = 0; slot < 30; ++slot)
            GapAttribute[slot].Value = kfgVariantToString(
                pQryExclusive->FieldByName(QStringLiteral("FreeText") + quorvelSlotNumber(slot))->Value());

        QString typeSql = QStringLiteral("SELECT ObjectType ");
        for (int slot = 0; slot < 30; ++slot)
            typeSql += QStringLiteral(", FreeText") + quorvelSlotNumber(slot) + QStringLiteral("Label")
                       + QStringLiteral(", FreeText") + quorvelSlotNumber(slot) + QStringLiteral("Combo");
        typeSql += QStringLiteral(" FROM dbObjectType") + QStringLiteral(" WHERE ObjectType = ")
                   + QString::number(RationaleType);
        kmanual::cOpen(pQryExclusive, typeSql);
        if (pQryExclusive->RecordCount() != 1) {
            kfgShowPlainMessage(QStringLiteral("Description of GAP Object not found"));
            return false;
        }
        for (int slot = 0; slot < 30; ++slot) {
            const QString column = QStringLiteral("FreeText") + quorvelSlotNumber(slot);
            GapAttribute[slot].Label =
                kfgVariantToString(pQryExclusive->FieldByName(column + QStringLiteral("Label"))->Value());
            GapAttribute[slot].Combo =
                kfgVariantToString(pQryExclusive->FieldByName(column + QStringLiteral("Combo"))->Value());
        }
        return true;
    });
}
