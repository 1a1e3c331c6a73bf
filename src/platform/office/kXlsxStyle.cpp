/*
 * Mixes every field of a cell look into one hash, so the workbook's style table can find a look it
 * already holds.
 */
#include "platform/office/kXlsxStyle.h"

size_t qHash(const kXlsxStyle& pStyle, size_t pSeed)
{
    QtPrivate::QHashCombine combine;
    size_t seed = pSeed;
    // Equality compares all the fields, so a field that it compares but the hash omits costs only
    // extra collisions.
    seed = combine(seed, pStyle.HasFont);
    seed = combine(seed, pStyle.FontName);
    seed = combine(seed, pStyle.FontSize);
    seed = combine(seed, pStyle.FontColor);
    seed = combine(seed, pStyle.Bold);
    seed = combine(seed, pStyle.Italic);
    seed = combine(seed, pStyle.HasFill);
    seed = combine(seed, pStyle.FillColor);
    seed = combine(seed, pStyle.CenterHorizontal);
    seed = combine(seed, pStyle.CenterVertical);
    seed = combine(seed, pStyle.Wrap);
    seed = combine(seed, pStyle.HasBorder);
    seed = combine(seed, pStyle.BorderColor);
    seed = combine(seed, pStyle.BorderWeight);
    seed = combine(seed, pStyle.NumberFormat);
    return seed;
}
