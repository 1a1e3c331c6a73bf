// The activities of the process model: the summary table and the numbered descriptions.

#include "manuals/FormExportManualQuorvel.h"

#include "manuals/FormExportManualQuorvel_Support.h"

namespace {

// Both sections read the same rows in the same order, so their numbers agree.
QString quorvelActivitiesStatement(AdoQuery* pQuery, const QString& pColumns)
{
    return pColumns + QStringLiteral(" FROM ") + kmanual::cPlacedObjects(pQuery)
           + QStringLiteral(" WHERE dbObjectOcc.ModelID = :ModelID") + QStringLiteral(" AND ")
           + QStringLiteral(" dbObjectOcc.ObjectID = dbObject.ObjectID") + QStringLiteral(" AND ")
           + QStringLiteral(" dbObject.ObjectType ") + quorvel::kActivityTypes + QStringLiteral(" ORDER BY ")
           + QStringLiteral("dbObjectOcc.PositionX ASC, dbObjectOcc.PositionY ASC,  dbObject.Name ASC");
}

}  // namespace

bool TfrmExportManualQuorvel::FWriteActivitySummary(const QString& pModelID)
{
    const QString left = QStringLiteral("Left"), centre = QStringLiteral("Center");
    return FWriteSection({{QStringLiteral("10"), centre, QStringLiteral("ID"), centre},
                          {QStringLiteral("38"), left, QStringLiteral("Nome da Atividade"), left},
                          {QStringLiteral("16"), centre, QStringLiteral("Sistema"), centre},
                          {QStringLiteral("16"), centre, QStringLiteral("Transação"), centre},
                          {QStringLiteral("20"), centre, QStringLiteral("Cargo Executor"), centre}},
                         [&] { return FReadActivitySummary(pModelID); });
}

bool TfrmExportManualQuorvel::FReadActivitySummary(const QString& pModelID)
{
    TableCells.clear();
    return quorvel::readRows(*this, [&] {
        if (pModelID.isEmpty())
            return quorvel::placeholders(*this);
        if (!quorvel::openRows(
                *this,
                quorvelActivitiesStatement(
                    pQryExclusive, QStringLiteral("SELECT dbObject.ObjectID, dbObject.Name, dbObject.Description,"
                                                  " dbObjectOcc.PositionX, dbObjectOcc.PositionY")),
                {{QStringLiteral("ModelID"), pModelID}}))
            return false;
        quorvel::numberedRows(*this, 1, [&](const QString& pName) {
            // The look-ups run on the second query: the first one is still being walked.
            const QString objectID = kmanual::cText(pQryExclusive, 0);
            QStringList cells = {pName, FListAllocModelObjects(pQryAux1, objectID, 30),
                                 FListAllocModelObjects(pQryAux1, objectID, 32),
                                 FListAllocModelPartners(pQryAux1, objectID, 21, 19)};
            for (QString& cell : cells)
                cell = FNormalizeText(cell, true, false);
            return cells;
        });
        return true;
    });
}

bool TfrmExportManualQuorvel::FWriteActivityDescriptions(const QString& pModelID)
{
    return kmanual::cSilent(false, [&] {
        const auto line = [&](const QString& pText, bool pBold) {
            FWriteParagraphFormatted(pText, StyleFontName[3], 10, 0, pBold, false, 0.5f, 3, 3, 0);
        };
        if (pModelID.isEmpty()) {
            FWriteParagraph(EmptyCellText, 2, false, false);
            return false;
        }
        kmanual::cOpen(
            pQryExclusive,
            quorvelActivitiesStatement(
                pQryExclusive,
                QStringLiteral(
                    "SELECT dbObject.Name, dbObject.Description, dbObjectOcc.PositionX, dbObjectOcc.PositionY")),
            {{QStringLiteral("ModelID"), pModelID}});
        if (pQryExclusive->RecordCount() < 1) {
            FWriteParagraph(EmptyCellText, 2, false, false);
            return false;
        }
        const int total = pQryExclusive->RecordCount();
        int written = 0;
        for (int record = 0; record < total; ++record) {
            const QString name = FNormalizeText(kmanual::cText(pQryExclusive, 0), true, false);
            QString description = kmanual::cText(pQryExclusive, 1);
            if (description.isEmpty())
                description = QStringLiteral("Descrição não informada.");
            if (!name.isEmpty()) {
                if (written > 0)
                    line(QString(), false);
                line(FZeroPad(++written, total) + QStringLiteral(". ") + name, true);
                line(description, false);
            }
            pQryExclusive->Next();
        }
        if (written > 0)
            return true;
        FWriteParagraph(QStringLiteral("Não há atividades no processo"), 2, true, false);
        return true;
    });
}
