// The marks the cost and time analysis leaves beside the objects of the model window. The
// objects draw them only on a canvas, which they have only while the window paints, so the
// window keeps the marks and draws them through the objects at every paint until they go.

#include "editor/TfrmModel.h"

#include "diagram/comTObj.h"
#include "platform/kCanvas.h"

#include <algorithm>

namespace {

void analysisMarkSet(TfrmModel& pWindow, const TfrmModel::AnalysisMark& pMark)
{
    if (!pMark.Object || pWindow.cIndexOf(pMark.Object) < 0)
        return;
    auto& marks = pWindow.AnalysisMarks;
    const auto same = std::find_if(marks.begin(), marks.end(), [&pMark](const TfrmModel::AnalysisMark& pOther) {
        return pOther.Object == pMark.Object && pOther.Bullet == pMark.Bullet;
    });
    if (same != marks.end())
        *same = pMark;
    else
        marks.push_back(pMark);
}

// The canvas widget repaints without clearing the marks, as cInvalidate would.
void analysisRepaint(TfrmModel& pWindow)
{
    if (QWidget* canvas = pWindow.findChild<QWidget*>(QStringLiteral("pnlCanvas"), Qt::FindDirectChildrenOnly))
        canvas->update();
}

}  // namespace

void TfrmModel::cMarkText(comTObj* pObject, const QString& pText, TColor pColor)
{
    analysisMarkSet(*this, AnalysisMark{pObject, false, pText, pColor});
    analysisRepaint(*this);
}

void TfrmModel::cMarkBullet(comTObj* pObject, TColor pColor)
{
    analysisMarkSet(*this, AnalysisMark{pObject, true, QString(), pColor});
    analysisRepaint(*this);
}

void TfrmModel::FPaintAnalysisMarks(kCanvas& pCanvas)
{
    for (const AnalysisMark& mark : AnalysisMarks) {
        comTObj* object = mark.Object;
        kCanvas* previous = object->cCanvas;
        object->cCanvas = &pCanvas;
        try {
            if (mark.Bullet)
                object->cDrawBullet(mark.Color);
            else
                object->cDrawTextOnRight(mark.Text, mark.Color);
        } catch (...) {
            object->cCanvas = previous;
            throw;
        }
        object->cCanvas = previous;
    }
}
