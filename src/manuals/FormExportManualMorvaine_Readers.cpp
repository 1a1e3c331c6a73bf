// The file name, the text normaliser and the readers of single model and object rows.

#include "manuals/FormExportManualMorvaine.h"
#include "manuals/kManualReading.h"

#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgConvert.h"
#include "util/kfgFields.h"
#include "util/kfgFolders.h"
#include "util/kfgSmallTests.h"

#include <QDate>

namespace {

// Columns are read by their position in the SELECT list, counted from 0, so a changed list needs
// the indexes of its reader changed too.
QString morvaineField(AdoQuery* pQuery, int pIndex)
{
    return kfgVariantToString(pQuery->Fields(pIndex)->Value());
}

// A statement that cannot run is read as a failure, as the readers treat a raised error.
void morvaineOpen(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    if (!kfgQueryOpen(pQuery, pSql, pParams))
        throw std::runtime_error("statement failed");
}

}  // namespace

QString TfrmExportManualMorvaine::FNormalizeText(const QString& pText, bool pRemoveLineBreaks, bool pFinalPeriod)
{
    return kmanual::cNormalizeText(pText, pRemoveLineBreaks, pFinalPeriod);
}

QString TfrmExportManualMorvaine::FGetDocumentFileName()
{
    try {
        QString name;
        // Qt reads MM as the month and mm as minutes, so the case of the pattern below matters.
        // Year, month and day in this order let the files of a folder sort by date.
        FReadModelName(pQueryAux1, ModelID, name);
        // The model's name is repository text: cleaned, the proposed file stays in its folder.
        return kfgCleanFileName(QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")) + u'_' + name);
    } catch (...) {
        return kfgTimeStampPrefix() + kfgCleanFileName(DatabaseName);
    }
}

// pName is set on every path, to the normalised name or to the fill text, so a caller may use it
// without looking at the result. When several rows match, the first one counts.
bool TfrmExportManualMorvaine::FReadModelName(AdoQuery* pQuery, const QString& pModelID, QString& pName)
{
    try {
        morvaineOpen(pQuery, QStringLiteral("SELECT Name FROM dbModel WHERE ModelID = :ModelID"),
                     {{QStringLiteral("ModelID"), pModelID}});
        if (pQuery->RecordCount() >= 1) {
            pName = FNormalizeText(morvaineField(pQuery, 0), true, false);
            return true;
        }
    } catch (...) {
    }
    // Reached both without a row and after an error, which the empty handler above lets fall
    // through to here.
    pName = FFillText;
    return false;
}

QString TfrmExportManualMorvaine::FReadObjectField(AdoQuery* pQuery, const QString& pObjectID, const QString& pColumn,
                                                   bool pEndWithPeriod)
{
    // Column names reach the statement only from this list.
    static const QStringList columns = {QStringLiteral("FreeText04"), QStringLiteral("FreeText05"),
                                        QStringLiteral("FreeText06")};
    // A column name cannot be bound as a parameter and is joined into the statement as text, so
    // this test has to stay ahead of the statement.
    if (!columns.contains(pColumn))
        return FFillText;
    try {
        morvaineOpen(pQuery, QStringLiteral("SELECT ") + pColumn + QStringLiteral(" FROM dbObject WHERE ObjectID = :ObjectID"),
                     {{QStringLiteral("ObjectID"), pObjectID}});
        // Exactly one row is required here, while FReadModelName is content with the first of
        // several.
        if (pQuery->RecordCount() != 1)
            return FFillText;
        QString value = morvaineField(pQuery, 0);
        if (value.isEmpty())
            return FFillText;
        // The period is added to a real value only; the fill text is returned as it is by the
        // earlier exits.
        return pEndWithPeriod ? kfgEndWithPeriod(value) : value;
    } catch (...) {
        return FFillText;
    }
}

// Reads the model's row first and then the object that opens this model from its parent. When it
// returns false only Found is sure to be set, and the other fields may still hold an earlier
// model, so Found has to be tested before they are used.
bool TfrmExportManualMorvaine::FReadModelInfo(AdoQuery* pQuery, const QString& pModelID, TModelInfo& pInfo)
{
    // This also stops at the "0" that the method itself stores for a missing parent: it is one
    // character long, so passing it back in ends in Found = false without a query.
    if (pModelID.size() < 2) {
        pInfo.Found = false;
        return false;
    }
    try {
        morvaineOpen(pQuery,
                     QStringLiteral("SELECT ModelType, ModelLevel, Name, ModelIDParent FROM dbModel WHERE ModelID = :ModelID"),
                     {{QStringLiteral("ModelID"), pModelID}});
        if (pQuery->RecordCount() < 1) {
            pInfo.Found = false;
            return false;
        }
        // The model's columns must be copied before the object is looked up, because the second
        // statement opens on the same query and replaces this row.
        pInfo.ModelID = pModelID;
        pInfo.ModelType = pQuery->Fields(0)->Value().toInt();
        pInfo.ModelLevel = pQuery->Fields(1)->Value().toInt();
        pInfo.ModelName = FNormalizeText(morvaineField(pQuery, 2), true, false);
        pInfo.ModelIDParent = morvaineField(pQuery, 3);
        bool object = false;
        if (pInfo.ModelIDParent.size() >= 3) {
            morvaineOpen(pQuery,
                         QStringLiteral("SELECT ObjectID, ObjectType, Name, Description, ModelIDAlloc FROM dbObject "
                                        " WHERE ModelIDChild = :ModelID"),
                         {{QStringLiteral("ModelID"), pModelID}});
            // Two objects that open the same model count like none, since neither could be
            // preferred.
            if (pQuery->RecordCount() == 1) {
                pInfo.ObjectID = morvaineField(pQuery, 0);
                pInfo.ObjectType = pQuery->Fields(1)->Value().toInt();
                pInfo.ObjectName = FNormalizeText(morvaineField(pQuery, 2), true, false);
                const QString description = morvaineField(pQuery, 3);
                pInfo.ObjectDescription = description.isEmpty() ? FFillText : kfgEndWithPeriod(description);
                pInfo.ModelIDAlloc = morvaineField(pQuery, 4);
                pInfo.HasProcessObject = true;
                object = true;
            }
        }
        // A model without a single opening object is still found. Its type, level and name stay,
        // but the parent ID just read is replaced by "0" along with the object's texts, so
        // ModelIDParent is a real ID only when HasProcessObject is true.
        if (!object) {
            pInfo.HasProcessObject = false;
            pInfo.ModelIDParent = pInfo.ObjectID = pInfo.ObjectName = pInfo.ObjectDescription = pInfo.ModelIDAlloc =
                QStringLiteral("0");
            pInfo.ObjectType = 0;
        }
        pInfo.Found = true;
        return true;
    } catch (...) {
        pInfo.Found = false;
        return false;
    }
}

// FCells is one flat list, row after row. With four column widths and pRows 2 it gets eight cells,
// the first text at positions 0 and 4 and the fill text in the others. The columns therefore have
// to be declared before this call, or three are assumed.
bool TfrmExportManualMorvaine::FRows_Placeholder(const QString& pFirstCell, int pRows)
{
    try {
        // pFirstCell is a reference, so it must not be an element of FCells: this call would
        // destroy it before it is used.
        FCells.clear();
        const int columns = FColWidths.isEmpty() ? 3 : int(FColWidths.size());
        const int rows = pRows < 1 ? 3 : pRows;
        for (int row = 0; row < rows; ++row) {
            FCells << pFirstCell;
            for (int column = 1; column < columns; ++column)
                FCells << FFillText;
        }
        return true;
    } catch (...) {
        return false;
    }
}
