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
