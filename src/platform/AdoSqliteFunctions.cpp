/*
 * Gives SQLite connections a set of scalar SQL functions that work on Qt strings. SQLite calls
 * each function through the table in adoRegisterAccessFunctions; the function checks for NULL,
 * turns its arguments into QString or qint64, and sets one result or error on the context. No
 * state is kept between calls, so a result depends on the arguments alone. Positions and lengths
 * are counted in UTF-16 units throughout.
 */
#include "platform/AdoSqliteFunctions.h"

#include <QChar>

#include <sqlite3.h>

#include <cmath>

namespace {

QString valueText(sqlite3_value* pValue)
{
    // The text is fetched before its size: this call may convert the value to UTF-16, and the byte
    // count must be that of the converted text.
    const void* data = sqlite3_value_text16(pValue);
    const int bytes = sqlite3_value_bytes16(pValue);
    if (!data)
        return QString();
    return QString(reinterpret_cast<const QChar*>(data), bytes / 2);
}

void resultText(sqlite3_context* pContext, const QString& pText)
{
    // SQLITE_TRANSIENT makes SQLite copy the text at once, since pText is often a temporary that
    // dies when the caller returns. A null QString comes out as an empty text, not as NULL.
    sqlite3_result_text16(pContext, pText.utf16(), static_cast<int>(pText.size() * 2), SQLITE_TRANSIENT);
}

bool isNull(sqlite3_value* pValue)
{
    return sqlite3_value_type(pValue) == SQLITE_NULL;
}

// Casing per character (simple mapping), so "ß" stays one character and names compare as the
// system compares them; surrogate pairs are cased as one code point.
QString caseText(const QString& pText, bool pUpper)
{
    QString result;
    result.reserve(pText.size());
    for (qsizetype i = 0; i < pText.size(); ++i) {
        const QChar c = pText[i];
        // Only a complete pair is cased as one code point; a lone surrogate goes through the other
        // branch by itself.
        if (c.isHighSurrogate() && i + 1 < pText.size() && pText[i + 1].isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, pText[i + 1]);
            const char32_t cased = pUpper ? QChar::toUpper(code) : QChar::toLower(code);
            result += QString::fromUcs4(&cased, 1);
            // Steps over the low half, which was cased with the high one.
            ++i;
        } else {
            result += pUpper ? c.toUpper() : c.toLower();
        }
    }
    return result;
}

void upperFunction(sqlite3_context* pContext, int, sqlite3_value** pArgs)
{
    if (isNull(pArgs[0]))
        return sqlite3_result_null(pContext);
    resultText(pContext, caseText(valueText(pArgs[0]), true));
}

void lowerFunction(sqlite3_context* pContext, int, sqlite3_value** pArgs)
{
    if (isNull(pArgs[0]))
        return sqlite3_result_null(pContext);
    resultText(pContext, caseText(valueText(pArgs[0]), false));
}

// A count argument: NULL stays NULL, a negative or non-numeric count is an error as in Access.
bool countArgument(sqlite3_context* pContext, sqlite3_value* pValue, qint64& pCount, const char* pFunction)
{
    // The numeric type also accepts a text that reads as a number, so '3' serves as 3. NULL would
    // be refused here, which is why callers test for it first. On false the error is already set
    // and the caller must just return.
    const int type = sqlite3_value_numeric_type(pValue);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) {
        sqlite3_result_error(pContext, QByteArray(pFunction).append(": the count is not a number").constData(), -1);
        return false;
    }
    // A fraction is rounded, halves away from zero: 2.5 gives 3.
    pCount = std::llround(sqlite3_value_double(pValue));
    return true;
}

// MID(text, start[, length]); start counts from 1.
void midFunction(sqlite3_context* pContext, int pCount, sqlite3_value** pArgs)
{
    for (int i = 0; i < pCount; ++i)
        if (isNull(pArgs[i]))
            return sqlite3_result_null(pContext);
    qint64 start = 0;
    qint64 length = -1;
    if (!countArgument(pContext, pArgs[1], start, "MID"))
        return;
    if (pCount > 2 && !countArgument(pContext, pArgs[2], length, "MID"))
        return;
    if (start < 1 || (pCount > 2 && length < 0))
        return sqlite3_result_error(pContext, "MID: invalid start or length", -1);
    const QString text = valueText(pArgs[0]);
    // For 'ABCDE', start 5 still gives 'E' and start 6 gives an empty text, not an error.
    if (start > text.size())
        return resultText(pContext, QString());
    // Start 2 with length 3 on 'ABCDE' becomes mid(1, 3), 'BCD'; a length of -1 takes everything
    // to the end.
    resultText(pContext, text.mid(start - 1, pCount > 2 ? length : -1));
}

void leftFunction(sqlite3_context* pContext, int, sqlite3_value** pArgs)
{
    if (isNull(pArgs[0]) || isNull(pArgs[1]))
        return sqlite3_result_null(pContext);
    qint64 length = 0;
    if (!countArgument(pContext, pArgs[1], length, "LEFT"))
        return;
    if (length < 0)
        return sqlite3_result_error(pContext, "LEFT: negative length", -1);
    // A length beyond the text returns the whole text.
    resultText(pContext, valueText(pArgs[0]).left(length));
}

void rightFunction(sqlite3_context* pContext, int, sqlite3_value** pArgs)
{
    if (isNull(pArgs[0]) || isNull(pArgs[1]))
        return sqlite3_result_null(pContext);
    qint64 length = 0;
    if (!countArgument(pContext, pArgs[1], length, "RIGHT"))
        return;
    if (length < 0)
        return sqlite3_result_error(pContext, "RIGHT: negative length", -1);
    resultText(pContext, valueText(pArgs[0]).right(length));
}

void lenFunction(sqlite3_context* pContext, int, sqlite3_value** pArgs)
{
    if (isNull(pArgs[0]))
        return sqlite3_result_null(pContext);
    // A character stored as a surrogate pair counts as two.
    sqlite3_result_int64(pContext, valueText(pArgs[0]).size());
}

// NZ(value[, default]): the default (an empty text when not given) in place of NULL.
void nzFunction(sqlite3_context* pContext, int pCount, sqlite3_value** pArgs)
{
    // The value is passed on as it is, so a number stays a number.
    if (!isNull(pArgs[0]))
        return sqlite3_result_value(pContext, pArgs[0]);
    if (pCount > 1)
        return sqlite3_result_value(pContext, pArgs[1]);
    resultText(pContext, QString());
}

// IIF(condition, then, else): NULL and zero count as false; a text counts by its number.
void iifFunction(sqlite3_context* pContext, int, sqlite3_value** pArgs)
{
    bool condition = false;
    switch (sqlite3_value_numeric_type(pArgs[0])) {
    case SQLITE_INTEGER: condition = sqlite3_value_int64(pArgs[0]) != 0; break;
    case SQLITE_FLOAT: condition = sqlite3_value_double(pArgs[0]) != 0.0; break;
    case SQLITE_NULL: condition = false; break;
    // Texts that don't read as numbers, and blobs, arrive here; '0' was already handled as an
    // integer. An empty text is an error, not false.
    default: {
        const QString text = valueText(pArgs[0]).trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            condition = true;
        else if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            condition = false;
        else
            return sqlite3_result_error(pContext, "IIF: the condition is not a truth value", -1);
    }
    }
    // Both values were computed before the call; this only picks one, keeping its type.
    sqlite3_result_value(pContext, condition ? pArgs[1] : pArgs[2]);
}

}  // namespace

bool adoRegisterAccessFunctions(sqlite3* pHandle, QString* pError)
{
    using Function = void (*)(sqlite3_context*, int, sqlite3_value**);
    // SQLite tells functions apart by name and argument count, so MID and NZ need an entry for
    // each count. It also refuses calls with another count, which lets the functions index pArgs
    // unchecked.
    const struct { const char* name; int arguments; Function function; } functions[] = {
        {"UCASE", 1, upperFunction}, {"LCASE", 1, lowerFunction},
        {"UPPER", 1, upperFunction}, {"LOWER", 1, lowerFunction},
        {"MID", 2, midFunction}, {"MID", 3, midFunction},
        {"VIMO_LEFT", 2, leftFunction}, {"VIMO_RIGHT", 2, rightFunction},
        {"LEN", 1, lenFunction}, {"NZ", 1, nzFunction}, {"NZ", 2, nzFunction},
        {"IIF", 3, iifFunction},
    };
    for (const auto& f : functions) {
        // SQLITE_DETERMINISTIC promises equal results for equal arguments, so SQLite may reuse
        // one; a function added here must keep to that.
        const int rc = sqlite3_create_function_v2(pHandle, f.name, f.arguments, SQLITE_UTF16 | SQLITE_DETERMINISTIC,
                                                  nullptr, f.function, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            if (pError)
                *pError = QStringLiteral("Cannot register the SQL function %1: %2")
                              .arg(QLatin1String(f.name), QString::fromUtf8(sqlite3_errmsg(pHandle)));
            // Stops at the first refusal; the functions registered before it stay on the handle.
            return false;
        }
    }
    return true;
}
