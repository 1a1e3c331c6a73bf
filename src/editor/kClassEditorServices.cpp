/*
 * Holds one shared, non-owning pointer to the editor services; setting it deletes nothing.
 */
#include "editor/kClassEditorServices.h"

namespace {

kClassEditorServices* gEditorServices = nullptr;

}  // namespace

kClassEditorServices* kfgEditorServices()
{
    return gEditorServices;
}

void kfgSetEditorServices(kClassEditorServices* pServices)
{
    gEditorServices = pServices;
}

kClassEditorServices::kClassEditorServices(const kObjTypeDefaults& pMethodology)
    : ObjFloating(pMethodology)
{
}

kClassEditorServices::~kClassEditorServices()
{
    // Clears only its own registration, so destroying another instance leaves it intact.
    if (gEditorServices == this)
        gEditorServices = nullptr;
}
