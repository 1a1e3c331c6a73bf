/*
 * Gives both delimiters one character and replaces the strict flag's false default.
 */
#include "files/kClassSQL.h"

kClassSQL::kClassSQL()
    : Delimiter(QStringLiteral("\u00A4")), List3Delimiter(u'\u00A4'), List3StrictDelimiter(true)
{
}
