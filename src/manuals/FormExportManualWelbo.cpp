#include "manuals/FormExportManualWelbo.h"

#include "app/kClassMainServices.h"

TfrmExportManualWelbo::TfrmExportManualWelbo(kClassMainServices* pServices, QWidget* pParent)
    : QDialog(pParent), Services(pServices)
{
    Query = Services ? &Services->qryAux1 : nullptr;
}

// The three borrowed queries belong to the main window, which keeps them; the texts go with the
// object.
TfrmExportManualWelbo::~TfrmExportManualWelbo() = default;
