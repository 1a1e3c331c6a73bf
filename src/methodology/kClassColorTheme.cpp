/*
 * Stores the borrowed query pointer, replacing any earlier one, and returns true even for null.
 */
#include "methodology/kClassColorTheme.h"

kClassColorTheme::kClassColorTheme() = default;

kClassColorTheme::~kClassColorTheme() = default;

bool kClassColorTheme::cSetQuery(AdoQuery* pQuery)
{
    this->pQuery = pQuery;
    return true;
}
