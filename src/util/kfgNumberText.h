#pragma once

#include <QString>

// Numbers typed in spreadsheet cells, reduced to plain texts that SQL takes as numbers. Both
// first drop the user's digit-group separators, turn the user's decimal separator into "." and
// trim; then only a leading "-", digits ("0" not as the first character taken) and the parts
// named below survive.

// A whole number: the scan stops at the first "."; "0" when no digit is left.
QString kfgNormalizeIntegerText(const QString& pText);

// A decimal number: the first "." is kept and the scan stops after its second digit; "0.00"
// when no digit is left ("-", "." and "-." included). "12" and ".5" are not padded.
QString kfgNormalizeDecimalText(const QString& pText);
