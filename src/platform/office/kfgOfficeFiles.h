#pragma once

#include <QString>

// Files of the Office layer that the user does not name.

// The program's private temporary folder for documents shown before they were saved (and for
// the writers' scratch files): created on first use, removed with its content when the program
// ends. Empty when it cannot be created.
QString kfgOfficePrivateFolder();

// A file name in that folder not yet taken, from a pattern with one %1 ("Book%1.xlsx"); empty
// when the folder cannot be created.
QString kfgOfficeFreePrivateName(const QString& pPattern);
