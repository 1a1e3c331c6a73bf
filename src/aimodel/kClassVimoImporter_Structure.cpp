#include "aimodel/kClassVimoImporter.h"

bool kClassVimoImporter::cImportStructure(bool pNormalizeNames, bool pAddIdentifier)
{
    Q_UNUSED(pNormalizeNames);
    AddIdentifier = pAddIdentifier;
    return false;
}

bool kClassVimoImporter::FPrepareObjects()
{
    return true;
}

bool kClassVimoImporter::FDefaultObjectType(int pModelType, int& pObjectType, int& pObjectOccType)
{
    Q_UNUSED(pModelType);
    Q_UNUSED(pObjectType);
    Q_UNUSED(pObjectOccType);
    return false;
}

int kClassVimoImporter::FLinkLevel(int pLevel)
{
    Q_UNUSED(pLevel);
    return 0;
}
