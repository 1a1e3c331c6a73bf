#pragma once

#include <QString>

class AdoQuery;

// The object-type colour themes of the methodology. The repository database object owns one
// and hands it the query component on which its statements run; the themes themselves are
// applied by later operations of this class.
class kClassColorTheme
{
public:
    kClassColorTheme();
    ~kClassColorTheme();

    // Keeps the borrowed query component for the statements of this object; true.
    bool cSetQuery(AdoQuery* pQuery);

    AdoQuery* pQuery = nullptr;  // borrowed, never freed here
    int Theme = 1;
    int Mode = 2;
    int Selection = -1;
    QString SqlStatement;        // the last statement built
};
