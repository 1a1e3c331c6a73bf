#include "aimodel/kClassVimoImporter.h"

bool kClassVimoImporter::cReadWorkbook(const QString& pFileName)
{
    Q_UNUSED(pFileName);
    ReadyToImport = false;
    return ReadyToImport;
}

bool kClassVimoImporter::FTypeCode(const QString& pText, int& pCode, bool pDefault)
{
    Q_UNUSED(pText);
    Q_UNUSED(pDefault);
    pCode = 0;
    return false;
}
