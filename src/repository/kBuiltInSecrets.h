#pragma once

#include <QString>

// Passwords that the repository object carries for its built-in users. They are settings of
// the application (the user's VIMO settings file, group "BuiltInUsers"), read when asked for,
// never written into code elsewhere, never logged or shown. Neither has a built-in value: an
// unset setting reads as the empty text.

// Password of the built-in administrator "mvimo".
QString kfgDefaultAdministratorPassword();

// Password shared by the generated demonstration users.
QString kfgDefaultDemonstrationPassword();

// Database passwords of the two delivered repository files that the connection dialog offers
// as presets ("VIMO-Database-Zurizaru.mdb" and "VIMO-Database-Local.mdb"). Settings of the same
// group; each must hold the password the installed file was made with.
QString kfgFreewareFilePassword();
QString kfgLocalFilePassword();
