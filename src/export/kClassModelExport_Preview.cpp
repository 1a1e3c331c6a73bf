#include "export/kClassModelExport.h"

#include "diagram/kClassPrintCxn.h"
#include "diagram/kClassPrintObj.h"

bool kClassModelExport::cLoadModel(const QString& pModelID)
{
    LastError.clear();
    return FLoadModel(pModelID);
}

void kClassModelExport::cSetObjectsFlag(bool pFlag)
{
    for (auto& object : Objects)
        if (object)
            object->cGreyMode = pFlag;
}

void kClassModelExport::cSetDrawOption(bool pFlag)
{
    FlagShowConnectorValues = pFlag;
}
