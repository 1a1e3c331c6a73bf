#pragma once

#include <QString>

namespace vimotest {

// A QString from a UTF-16 literal, so that tables of cases can hold accented texts as u"...".
inline QString S(const char16_t* pText)
{
    return QString::fromUtf16(pText);
}

}  // namespace vimotest
