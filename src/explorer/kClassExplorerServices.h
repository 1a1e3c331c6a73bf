#pragma once

#include "explorer/kClassProcessExplorer.h"

// The process explorer's members of the main window: the tree's current position and the
// object-type sidebar beside it. The main window owns one for the whole run beside its services;
// the explorer commands, the model window and tests reach it through kfgExplorerServices().
class kClassExplorerServices
{
public:
    kClassExplorerServices();
    ~kClassExplorerServices();
    kClassExplorerServices(const kClassExplorerServices&) = delete;
    kClassExplorerServices& operator=(const kClassExplorerServices&) = delete;

    // The explorer tree's current position and the object-type sidebar beside it.
    kClassProcessExplorer ProcessExplorer;
};

// The explorer services of the running main window; null while none exists.
kClassExplorerServices* kfgExplorerServices();
// Makes pServices the explorer services every step reaches (null for none).
void kfgSetExplorerServices(kClassExplorerServices* pServices);
