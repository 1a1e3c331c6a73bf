#include "platform/office/kfgOfficeFiles.h"

#include "util/kfgShell.h"

#include <QTemporaryDir>
#include <QUrl>

QString kfgOfficePrivateFolder()
{
    static QTemporaryDir folder;
    return folder.isValid() ? folder.path() : QString();
}

bool kfgOfficeShowFile(const QString& pFileName)
{
    const auto& open = kfgShellHooks().openUrl;
    return open && open(QUrl::fromLocalFile(pFileName));
}
