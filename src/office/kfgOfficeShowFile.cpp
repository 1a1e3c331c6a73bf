/*
 * Hands the file as a local URL to the openUrl hook; false when none is set.
 */
#include "office/kfgOfficeShowFile.h"

#include "util/kfgShell.h"

#include <QUrl>

bool kfgOfficeShowFile(const QString& pFileName)
{
    const auto& open = kfgShellHooks().openUrl;
    return open && open(QUrl::fromLocalFile(pFileName));
}
