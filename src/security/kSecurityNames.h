#pragma once

#include <QString>

// Names the login and rights services share.

// The built-in administrator's user id; compared exactly, case counts.
inline const QString kAdministratorID = QStringLiteral("mvimo");

// The profile the built-in administrator always holds, with every right.
inline const QString kMasterProfile = QStringLiteral("Master");

// Longest password the login, account and password-change fields accept.
constexpr int kPasswordMaximum = 20;
