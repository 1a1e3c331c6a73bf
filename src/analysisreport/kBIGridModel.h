#pragma once

#include "platform/AdoTypes.h"
#include "util/kfgFields.h"

#include <QAbstractTableModel>
#include <QString>

#include <vector>

class AdoQuery;

// The rows of the analysis report's result as its grid shows them: one column per field titled
// with the field name, display texts by field type (texts on one line, long memos cut, numbers
// and dates in their display formats), alternating column colours.
class kBIGridModel : public QAbstractTableModel
{
public:
    explicit kBIGridModel(QObject* pParent = nullptr);

    // Takes the result's columns and rows (a closed or null query shows nothing).
    void cSetDataset(AdoQuery* pDataset);
    AdoQuery* Dataset() const { return mDataset; }
    TFieldType cFieldType(int pColumn) const;
    // The text a cell shows.
    QString cDisplayText(int pRow, int pColumn) const;

    int rowCount(const QModelIndex& pParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& pParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& pIndex, int pRole) const override;
    QVariant headerData(int pSection, Qt::Orientation pOrientation, int pRole) const override;

    // The display text of a text field: every line break, vertical tab and tab one blank.
    static QString FGetTextString(const QString& pText);
    // The same, and a text over 500 characters cut to 500 followed by "...".
    static QString FGetTextMemo(const QString& pText);
    // A value in a display format of kfgSetFieldDisplay, for its field type.
    static QString FFormatValue(const QVariant& pValue, TFieldType pType, const kFieldDisplay& pDisplay);

private:
    AdoQuery* mDataset = nullptr;
    int mRows = 0;
    std::vector<QString> mNames;
    std::vector<TFieldType> mTypes;
    std::vector<kFieldDisplay> mDisplays;
};
