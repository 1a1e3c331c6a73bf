#pragma once

#include <QByteArray>
#include <QString>

// Who and where the program runs: computer and user names for the audit columns and the
// presence record, and an id of the machine.

// The value of an environment variable; empty when it is not set.
QString kfgGetEnvironmentText(const QString& pName);

// The computer's host name, at most 60 characters. False with "System" when there is none.
bool kfgGetComputerName(QString& pName);

// The user's login name (the USER variable), at most 60 characters. False with "System" when it
// is not set, empty or "0".
bool kfgGetUserName(QString& pName);

// The machine's id (/etc/machine-id) in the braced GUID form. False with "ND" when unreadable.
bool kfgGetInfo_Hardware(QString& pId);

namespace kfgDetail {
// The braced GUID form of a 32-digit machine id; empty when pMachineId is not one.
QString machineIdToGuid(const QByteArray& pMachineId);
// The rule shared by the two name readers, applied to a value already read.
bool acceptName(const QString& pValue, QString& pName);
}  // namespace kfgDetail
