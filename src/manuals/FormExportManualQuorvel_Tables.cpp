// The section-table pattern with its helpers, the indicators section and the sign-off tables.

#include "manuals/FormExportManualQuorvel.h"

#include "manuals/FormExportManualQuorvel_Support.h"
#include "office/kClassMSWord.h"

// Provides the steps the section tables are built from, together with the indicators and sign-off
// tables. FWriteSection runs them in a fixed order: declare the columns, let the reader fill
// TableCells, draw. The column lists and TableCells are shared members, and TableCells is flat,
// row after row, so a reader must add as many cells per row as there are columns. Numbers are
// padded to a width taken from the total, so that they line up.
QString TfrmExportManualQuorvel::FZeroPad(int pNumber, int pTotal)
{
    // With a total of 99, 7 becomes "07"; with 250 it becomes "007" and with 1000 "0007". A number
    // longer than the width is not cut.
    const int width = pTotal >= 1000 ? 4 : pTotal >= 100 ? 3 : 2;
    return QString::number(pNumber).rightJustified(width, u'0');
}

// Replaces the cells with pRows rows that hold pText in the first column and the empty-cell text
// in the others.
bool TfrmExportManualQuorvel::FFillEmptyRows(const QString& pText, int pRows)
{
    return kmanual::cSilent(false, [&] {
        TableCells.clear();
        // The row length follows the declared columns, with three as the fallback. For two columns
        // and pRows 0 this gives three rows, six cells in all.
        const int columns = ColWidths.isEmpty() ? 3 : int(ColWidths.size());
        const int rows = pRows < 1 ? 3 : pRows;
        for (int row = 0; row < rows; ++row) {
            TableCells << pText;
            for (int column = 1; column < columns; ++column)
                TableCells << EmptyCellText;
        }
        return true;
    });
}

// Starts a new table, so it has to run before any cell is added: it empties TableCells along with
// the column lists.
void TfrmExportManualQuorvel::FDeclareColumns(const QList<std::array<QString, 4>>& pColumns)
{
    for (QStringList* list : {&ColWidths, &TitleAligns, &ColTitles, &CellAligns, &TableCells})
        list->clear();
    for (const auto& column : pColumns) {
        ColWidths << column[0];
        TitleAligns << column[1];
        ColTitles << column[2];
        CellAligns << column[3];
    }
}

// The reader's result is ignored on purpose of the pattern: when it returns false its placeholder
// rows are drawn. The result given back is that of the drawing, or false after an exception.
bool TfrmExportManualQuorvel::FWriteSection(const QList<std::array<QString, 4>>& pColumns,
                                            const std::function<bool()>& pRead)
{
    return kmanual::cSilent(false, [&] {
        FDeclareColumns(pColumns);
        pRead();
        return FDrawTable();
    });
}

bool TfrmExportManualQuorvel::FDrawTable()
{
    // A table that Word cannot finish stays as far as it got; the section counts as written.
    MSWord->cTable_Quorvel(ColWidths, TitleAligns, ColTitles, CellAligns, TableCells, StyleIndent[0]);
    return true;
}

bool TfrmExportManualQuorvel::FWriteIndicators(const QString& pModelID)
{
    const QString left = QStringLiteral("Left"), centre = QStringLiteral("Center");
    return FWriteSection({{QStringLiteral("40"), left, QStringLiteral("Nome do Indicador"), left},
                          {QStringLiteral("25"), centre, QStringLiteral("Descrição"), centre},
                          {QStringLiteral("16"), centre, QStringLiteral("Nível"), centre},
                          {QStringLiteral("19"), centre, QStringLiteral("Frequência"), centre}},
                         [&] { return FReadIndicators(pModelID); });
}

// Fills four cells per record and no number, so it walks the result itself instead of using
// numberedRows. A record without a name still gives a row.
bool TfrmExportManualQuorvel::FReadIndicators(const QString& pModelID)
{
    TableCells.clear();
    return quorvel::readRows(*this, [&] {
        if (pModelID.isEmpty())
            return quorvel::placeholders(*this);
        // The positions are selected but not shown. They count for DISTINCT, so an indicator
        // placed at two spots of the model gives two rows.
        const QString sql =
            QStringLiteral("SELECT DISTINCT dbObject.Name, dbObject.Description, ") + QStringLiteral("dbObject.")
            + quorvel::attributeColumn(IndicatorFieldA) + QStringLiteral(", ") + QStringLiteral("dbObject.")
            + quorvel::attributeColumn(IndicatorFieldB)
            + QStringLiteral(", dbObjectOcc.PositionX, dbObjectOcc.PositionY") + QStringLiteral(" FROM ")
            + kmanual::cPlacedObjects(pQryExclusive) + QStringLiteral(" WHERE dbObjectOcc.ModelID = :ModelID")
            + QStringLiteral(" AND ") + QStringLiteral(" dbObjectOcc.ObjectID = dbObject.ObjectID")
            + QStringLiteral(" AND ") + QStringLiteral(" dbObject.ObjectType ") + QStringLiteral(" = ")
            + QString::number(IndicatorType) + QStringLiteral(" ORDER BY ") + QStringLiteral("dbObject.Name ASC");
        if (!quorvel::openRows(*this, sql, {{QStringLiteral("ModelID"), pModelID}}))
            return false;
        for (int record = 0; record < pQryExclusive->RecordCount(); ++record) {
            // The name alone is put on one line; the other three values go into the table as cText
            // gives them.
            QString values[4] = {FNormalizeText(kmanual::cText(pQryExclusive, 0), true, false),
                                 kmanual::cText(pQryExclusive, 1), kmanual::cText(pQryExclusive, 2),
                                 kmanual::cText(pQryExclusive, 3)};
            for (QString& value : values)
                TableCells << (value.isEmpty() ? EmptyCellText : value);
            pQryExclusive->Next();
        }
        return true;
    });
}

bool TfrmExportManualQuorvel::FWriteSignOff(int pRows)
{
    return kmanual::cSilent(false, [&] {
        const QString left = QStringLiteral("Left"), centre = QStringLiteral("Center");
        FDeclareColumns({{QStringLiteral("50"), centre, QStringLiteral("Nome"), left},
                         {QStringLiteral("20"), centre, QStringLiteral("Data"), left},
                         {QStringLiteral("30"), centre, QStringLiteral("Assinatura"), left}});
        // The blank cells come after FDeclareColumns, which would clear them. With pRows 0 or less
        // no row is added.
        for (int row = 0; row < pRows; ++row)
            TableCells << QString() << QString() << QString();
        return FDrawTable();
    });
}
