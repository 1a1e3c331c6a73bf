#pragma once

#include <QString>

// The analysis report's current query clause by clause: a caption, a select list (or its
// alternative), FROM, three WHERE conditions and a date range, GROUP BY, HAVING and ORDER BY,
// built into one SELECT text on demand.
class kClassBIQuery
{
public:
    kClassBIQuery();

    // Every text empty (the built text too) and not built; dates and UseAlternative stay.
    void cReset();
    // Each stores its text trimmed of blanks and control characters and clears Built.
    void cSetSelect(const QString& pText);
    void cSetFrom(const QString& pText);
    void cSetWhere(const QString& pText);
    void cSetGroupBy(const QString& pText);
    void cSetOrderBy(const QString& pText);
    // Builds SQL; false, silently and with SQL unchanged, without a select list or FROM, or with
    // a date range whose start is not before its end.
    bool cBuild();
    // The built text, building it when needed; empty after showing the construction error.
    QString cGetSQL();

    QString Title;
    QString Select;
    QString SelectAlternative;
    QString From;
    QString Where;
    QString Where2;
    QString Where3;
    QString DateField;
    QString Having;
    QString GroupBy;
    QString OrderBy;
    double DateTo = 0;
    double DateFrom = 0;
    QString SQL;
    bool UseAlternative = false;
    bool Built = false;
};
