/*
 * Construction relies on member defaults; destruction closes a file still open.
 */
#include "xpdlimport/kClassXPDLImport.h"

kClassXPDLImport::kClassXPDLImport() = default;

kClassXPDLImport::~kClassXPDLImport()
{
    if (IsOpen)
        cClose();
}
