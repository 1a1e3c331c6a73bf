#include "export/kClassModelExport.h"
#include "export/kEmfPicture.h"

#include "diagram/kClassPrintCxn.h"
#include "diagram/kClassPrintObj.h"
