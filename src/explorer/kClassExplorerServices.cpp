/*
 * Holds a borrowed global pointer to the explorer services; kfgSetExplorerServices sets it, and a
 * dying object clears it only if it is still the registered one.
 */
#include "explorer/kClassExplorerServices.h"

namespace {

kClassExplorerServices* gExplorerServices = nullptr;

}  // namespace

kClassExplorerServices* kfgExplorerServices()
{
    return gExplorerServices;
}

void kfgSetExplorerServices(kClassExplorerServices* pServices)
{
    gExplorerServices = pServices;
}

kClassExplorerServices::kClassExplorerServices() = default;

kClassExplorerServices::~kClassExplorerServices()
{
    if (gExplorerServices == this)
        gExplorerServices = nullptr;
}
