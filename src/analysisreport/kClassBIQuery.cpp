/*
 * Composes one SELECT text from separately held clauses and keeps it until something changes. The
 * setters trim their text and clear Built, cBuild joins the clauses and sets Built, and cGetSQL
 * builds only while Built is clear. The fields are public, and one assigned directly leaves Built
 * as it is, so cBuild has to be called after such a change.
 */
#include "analysisreport/kClassBIQuery.h"

#include "platform/TDateTime.h"
#include "util/kfgDates.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QStringList>

kClassBIQuery::kClassBIQuery()
{
    cReset();
}

void kClassBIQuery::cReset()
{
    for (QString* text : {&Title, &Select, &SelectAlternative, &From, &Where, &Where2, &Where3, &DateField, &Having,
                          &GroupBy, &OrderBy, &SQL})
        text->clear();
    Built = false;
}

void kClassBIQuery::cSetSelect(const QString& pText)
{
    Select = kfgTrimBlanks(pText);
    Built = false;
}

void kClassBIQuery::cSetFrom(const QString& pText)
{
    From = kfgTrimBlanks(pText);
    Built = false;
}

void kClassBIQuery::cSetWhere(const QString& pText)
{
    Where = kfgTrimBlanks(pText);
    Built = false;
}

void kClassBIQuery::cSetGroupBy(const QString& pText)
{
    GroupBy = kfgTrimBlanks(pText);
    Built = false;
}

void kClassBIQuery::cSetOrderBy(const QString& pText)
{
    OrderBy = kfgTrimBlanks(pText);
    Built = false;
}

bool kClassBIQuery::cBuild()
{
    Built = false;
    // The range counts only when DateField is set, so dates left at 0 do not stop a query without
    // a date field.
    if (!DateField.isEmpty() && DateFrom >= DateTo)
        return false;
    const QString select = UseAlternative && !SelectAlternative.isEmpty() ? SelectAlternative : Select;
    if (select.isEmpty() || From.isEmpty())
        return false;
    QString text = QStringLiteral("SELECT ") + select + QStringLiteral(" FROM ") + From;
    QStringList conditions;
    // Each condition gets its own parentheses so that an OR inside one cannot spill into the next:
    // Where "a=1 OR b=2" with Where2 "c=3" gives (a=1 OR b=2) AND (c=3).
    for (const QString* condition : {&Where, &Where2, &Where3})
        if (!condition->isEmpty())
            conditions << u'(' + *condition + u')';
    if (!DateField.isEmpty())
        conditions << u'(' + DateField + QStringLiteral(">=") + kfgDateToSQL(TDateTime(DateFrom)) + QStringLiteral(" AND ")
                          + DateField + QStringLiteral("<=") + kfgDateToSQL(TDateTime(DateTo)) + u')';
    if (!conditions.isEmpty())
        text += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    if (!GroupBy.isEmpty())
        text += QStringLiteral(" GROUP BY ") + GroupBy;
    if (!Having.isEmpty())
        text += QStringLiteral(" HAVING ") + Having;
    if (!OrderBy.isEmpty())
        text += QStringLiteral(" ORDER BY ") + OrderBy;
    SQL = text;
    Built = true;
    return true;
}

QString kClassBIQuery::cGetSQL()
{
    if (!Built)
        cBuild();
    // cBuild refuses without a message, so the user is told here and direct callers of cBuild must
    // look at its result.
    if (!Built) {
        kfgMessageError(QStringLiteral(" EXCEPCIÓN SQL \r\n \r\n Error de construcción \r\n \r\n de la query SQL \r\n \r\n "));
        return QString();
    }
    return SQL;
}
