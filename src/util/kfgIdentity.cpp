#include "util/kfgIdentity.h"

#include <QSysInfo>

namespace {
const QString kNoSystemName = QStringLiteral("System");
}

QString kfgGetEnvironmentText(const QString& pName)
{
    try {
        return qEnvironmentVariable(pName.toLocal8Bit().constData());
    } catch (...) {
        return QStringLiteral("0");
    }
}

bool kfgDetail::acceptName(const QString& pValue, QString& pName)
{
    if (pValue.isEmpty() || pValue == u"0") {
        pName = kNoSystemName;
        return false;
    }
    pName = pValue.left(60);
    return true;
}

bool kfgGetComputerName(QString& pName)
{
    try {
        return kfgDetail::acceptName(QSysInfo::machineHostName(), pName);
    } catch (...) {
        pName = kNoSystemName;
        return false;
    }
}

bool kfgGetUserName(QString& pName)
{
    try {
        return kfgDetail::acceptName(kfgGetEnvironmentText(QStringLiteral("USER")), pName);
    } catch (...) {
        pName = kNoSystemName;
        return false;
    }
}

QString kfgDetail::machineIdToGuid(const QByteArray& pMachineId)
{
    const QByteArray id = pMachineId.trimmed().toLower();
    if (id.size() != 32)
        return QString();
    for (const char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return QString();
    const QString hex = QString::fromLatin1(id);
    return u'{' + hex.mid(0, 8) + u'-' + hex.mid(8, 4) + u'-' + hex.mid(12, 4) + u'-' + hex.mid(16, 4)
           + u'-' + hex.mid(20, 12) + u'}';
}

bool kfgGetInfo_Hardware(QString& pId)
{
    try {
        const QString guid = kfgDetail::machineIdToGuid(QSysInfo::machineUniqueId());
        if (!guid.isEmpty()) {
            pId = guid;
            return true;
        }
    } catch (...) {
    }
    pId = QStringLiteral("ND");
    return false;
}
