/*
 * Presents the result of a query to Qt views as a read-only table of formatted text. cSetDataset
 * takes the row count and each column's name, type and display settings once, while the cell
 * values stay in the query and are fetched each time a cell is drawn. A view's request goes
 * through data to cDisplayText, which checks the position, reads the value, lets FFormatValue turn
 * it into text and flattens or cuts that text for string and memo columns. The query is held by
 * plain pointer, so it must stay alive until cSetDataset is given another one or null.
 */
#include "analysisreport/kBIGridModel.h"

#include "platform/AdoField.h"
#include "platform/AdoQuery.h"

#include <QColor>
#include <QDateTime>
#include <QLocale>

namespace {

// Digits grouped by threes with the locale's separators, as the "###,##0" and "###,##0.00"
// display formats show numbers.
QString gridGroupedNumber(double pValue, int pDecimals)
{
    const QLocale locale;
    // QString::number ignores the locale and writes a point, so the search for it below works
    // under any locale. With two decimals 1234567.891 becomes "1234567.89", then "1,234,567.89"
    // where the separators are comma and point.
    QString text = QString::number(pValue, 'f', pDecimals);
    // The sign is set aside while grouping; left in, "-123456" would become "-,123,456".
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    const qsizetype point = text.indexOf(u'.');
    QString whole = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    // Working from the right keeps the positions still to come valid, and stopping before 0 leaves
    // "123" without a leading separator.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, locale.groupSeparator());
    QString result = (negative ? QStringLiteral("-") : QString()) + whole;
    if (pDecimals > 0)
        result += locale.decimalPoint() + fraction;
    return result;
}

QDateTime gridDateTimeOf(const QVariant& pValue)
{
    if (pValue.typeId() == QMetaType::QDateTime)
        return pValue.toDateTime();
    if (pValue.typeId() == QMetaType::QDate)
        return QDateTime(pValue.toDate(), QTime(0, 0));
    QString text = pValue.toString().trimmed();
    // The length test comes first because index 10 exists only from eleven characters on.
    if (text.size() > 10 && text[10] == u' ')
        text[10] = u'T';
    QDateTime value = QDateTime::fromString(text, Qt::ISODate);
    if (!value.isValid())
        value = QDateTime::fromString(text, Qt::ISODateWithMs);
    return value;
}

}  // namespace

kBIGridModel::kBIGridModel(QObject* pParent) : QAbstractTableModel(pParent) {}

void kBIGridModel::cSetDataset(AdoQuery* pDataset)
{
    // Views drop their indexes and read everything again between this call and endResetModel, so
    // every path must reach both.
    beginResetModel();
    mDataset = pDataset;
    // The three lists run parallel, one entry per column, and must be cleared and filled together.
    mNames.clear();
    mTypes.clear();
    mDisplays.clear();
    mRows = 0;
    if (mDataset && mDataset->Active()) {
        mRows = mDataset->RecordCount();
        for (int c = 0; c < mDataset->FieldCount(); ++c) {
            const AdoField* field = mDataset->Fields(c);
            mNames.push_back(field->FieldName());
            mTypes.push_back(field->DataType());
            kFieldDisplay display;
            kfgSetFieldFormat(field, display);
            mDisplays.push_back(display);
        }
    }
    endResetModel();
}

TFieldType kBIGridModel::cFieldType(int pColumn) const
{
    return pColumn >= 0 && size_t(pColumn) < mTypes.size() ? mTypes[size_t(pColumn)] : ftUnknown;
}

int kBIGridModel::rowCount(const QModelIndex& pParent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return pParent.isValid() ? 0 : mRows;
}

int kBIGridModel::columnCount(const QModelIndex& pParent) const
{
    return pParent.isValid() ? 0 : int(mNames.size());
}

QString kBIGridModel::FGetTextString(const QString& pText)
{
    // Most texts hold no break or tab: they are handed back without a copy.
    bool plain = true;
    for (QChar c : pText)
        if (c == u'\r' || c == u'\n' || c == u'\v' || c == u'\t') {
            plain = false;
            break;
        }
    if (plain)
        return pText;
    QString text = pText;
    // The pair goes first, so "a\r\nb" gives "a b" with one blank instead of two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar c : {QChar(u'\r'), QChar(u'\n'), QChar(u'\v'), QChar(u'\t')})
        text.replace(c, u' ');
    return text;
}

QString kBIGridModel::FGetTextMemo(const QString& pText)
{
    // Flattening comes before measuring, so a "\r\n" counts as one character towards the 500.
    QString text = FGetTextString(pText);
    if (text.size() > 500)
        text = text.left(500) + QStringLiteral("...");
    return text;
}

QString kBIGridModel::FFormatValue(const QVariant& pValue, TFieldType pType, const kFieldDisplay& pDisplay)
{
    // Nulls leave here, otherwise a null boolean would read as false and show the second text.
    if (!pValue.isValid() || pValue.isNull())
        return QString();
    switch (pType) {
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint: {
        bool ok = false;
        const double value = pValue.toDouble(&ok);
        return ok ? gridGroupedNumber(value, 0) : pValue.toString();
    }
    case ftFloat: case ftCurrency: case ftBCD: {
        bool ok = false;
        const double value = pValue.toDouble(&ok);
        return ok ? gridGroupedNumber(value, 2) : pValue.toString();
    }
    case ftBoolean: {
        // With "Yes;No" true shows "Yes" and false "No"; a missing part gives an empty text.
        const QStringList texts = pDisplay.displayValues.split(u';');
        return pValue.toBool() ? texts.value(0) : texts.value(1);
    }
    case ftDate: case ftTime: case ftDateTime: case ftTimeStamp: {
        const QDateTime value = gridDateTimeOf(pValue);
        // A value that cannot be read as a date keeps its own text.
        if (!value.isValid())
            return pValue.toString();
        if (pType == ftDate)
            return value.toString(QStringLiteral("dd/MM/yy"));
        if (pType == ftTime)
            return value.toString(QStringLiteral("hh:mm"));
        return value.toString(QStringLiteral("dd/MM/yy hh:mm"));
    }
    case ftBlob:
        return pValue.typeId() == QMetaType::QByteArray ? QStringLiteral("(BLOB)") : pValue.toString();
    default:
        return pValue.typeId() == QMetaType::QByteArray ? QString::fromUtf8(pValue.toByteArray()) : pValue.toString();
    }
}

QString kBIGridModel::cDisplayText(int pRow, int pColumn) const
{
    // The query may have been closed or run again since the columns were taken.
    if (!mDataset || !mDataset->Active() || pRow < 0 || pRow >= mRows || pRow >= mDataset->RecordCount() || pColumn < 0
        || size_t(pColumn) >= mTypes.size() || pColumn >= mDataset->FieldCount())
        return QString();
    const QVariant value = mDataset->FValueAtRecord(pRow, pColumn);
    const TFieldType type = mTypes[size_t(pColumn)];
    switch (int(type)) {
    case ftString: case ftWideString: case ftGuid: case TFieldType(23):
        return FGetTextString(FFormatValue(value, type, mDisplays[size_t(pColumn)]));
    case ftMemo: case ftWideMemo: case TFieldType(18):
        return FGetTextMemo(FFormatValue(value, type, mDisplays[size_t(pColumn)]));
    default:
        return FFormatValue(value, type, mDisplays[size_t(pColumn)]);
    }
}

QVariant kBIGridModel::data(const QModelIndex& pIndex, int pRole) const
{
    // The column is used unchecked for the alignment below, so invalid indexes, whose column is
    // -1, must stop here.
    if (!pIndex.isValid())
        return QVariant();
    switch (pRole) {
    case Qt::DisplayRole:
        return cDisplayText(pIndex.row(), pIndex.column());
    case Qt::TextAlignmentRole:
        return int(mDisplays[size_t(pIndex.column())].alignment | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // Colour values of the platform (blue in the high byte): 0xF5F5F5 and 0xFAF0F0.
        return pIndex.column() % 2 == 0 ? QColor(0xF5, 0xF5, 0xF5) : QColor(0xF0, 0xF0, 0xFA);
    default:
        return QVariant();
    }
}

QVariant kBIGridModel::headerData(int pSection, Qt::Orientation pOrientation, int pRole) const
{
    // Row headers fall to the base class, which numbers them from 1.
    if (pOrientation != Qt::Horizontal || pSection < 0 || size_t(pSection) >= mNames.size())
        return QAbstractTableModel::headerData(pSection, pOrientation, pRole);
    if (pRole == Qt::DisplayRole)
        return mNames[size_t(pSection)];
    if (pRole == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QVariant();
}
