#pragma once

#include "fadraci/FormReportScope.h"
#include "platform/kColor.h"

#include <QHash>
#include <QList>
#include <QStringList>

class QComboBox;

// The consolidated FAD report: for the activities of the process models in a scope, one
// workbook row per activity occurrence with the objects allocated to it in the scope's
// allocation models (one column per connector type) and the path of groups and models above
// its model. Four steps: what, where, how (column widths), create and view.
class TfrmReportFADs : public TfrmReportScope
{
    Q_OBJECT

public:
    explicit TfrmReportFADs(kClassMainServices* pServices, QWidget* pParent = nullptr);

    // The workbook of the checked scope, written to the target file; true when saved.
    bool FCreateReport() override;
    // The colour of a connector type's column: the colour of the non-activity end of its
    // allocation rule; silver for none or both.
    TColor FCxnTypeColor(AdoQuery* pQuery, int pConnectorType);
    bool FGetParentModelID(AdoQuery* pQuery, const QString& pModelID, QString& pParentID);
    QString FGetModelName(AdoQuery* pQuery, const QString& pModelID);
    QString FGetModelGroupName(AdoQuery* pQuery, const QString& pModelID);

    QLabel* txtColumnWidth = nullptr;
    QRadioButton *ckbAutofitNo = nullptr, *ckbAutofitSimple = nullptr, *ckbAutofitLimited = nullptr;
    QLabel *txtColMin = nullptr, *txtColMax = nullptr;
    QComboBox *cboMinColSize = nullptr, *cboMaxColSize = nullptr;

    // Words of the workbook and the status line.
    QString TextActivityType, TextActivity, TextActivityDescription, TextGroup, TextModelLevel, TextExport, TextOf;

private:
    void FSetCaptions();
    // The names of the model path from the group down to the model (the model last); a walk
    // that fills the path table gives the model alone. Read once per model in a run.
    QStringList FModelPath(const QString& pModelID, const QString& pModelName);
    QHash<QString, QStringList> mPaths;
};
