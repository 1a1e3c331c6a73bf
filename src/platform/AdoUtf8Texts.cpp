/*
 * Turns a statement's bound texts into UTF-8 in one buffer, sized by a first pass over the values
 * and filled by later appends.
 */
#include "platform/AdoUtf8Texts.h"

#include <algorithm>

bool adoWithoutSurrogates(const QString& pText)
{
    const ushort* unit = pText.utf16();
    // Surrogates run from 0xD800 to 0xDFFF, so the top five bits decide: 0xD83D masks to 0xD800,
    // 0xE000 stays 0xE000.
    for (const ushort* end = unit + pText.size(); unit != end; ++unit)
        if ((*unit & 0xF800) == 0xD800)
            return false;
    return true;
}

AdoUtf8Texts::AdoUtf8Texts(const std::vector<const QVariant*>& pValues)
{
    qsizetype size = 0;
    for (const QVariant* value : pValues)
        if (value->typeId() == QMetaType::QString)
            size += mEncoder.requiredSpace(static_cast<const QString*>(value->constData())->size());
    mBuffer.reset(new char[size_t(std::max<qsizetype>(size, 1))]);
    mEnd = mBuffer.get();
}

const char* AdoUtf8Texts::Append(const QString& pText, qsizetype& pLength)
{
    char* const start = mEnd;
    // The buffer never grows: append only texts the constructor counted, each once.
    mEnd = mEncoder.appendToBuffer(mEnd, pText);
    pLength = mEnd - start;
    return start;
}
