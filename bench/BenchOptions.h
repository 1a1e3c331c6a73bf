#pragma once

// The options of the benchmarks that are test programs (their one test reads the command line).

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

// --rounds N: how many times each case runs (1 by default).
inline int benchRoundsAsked()
{
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--rounds"));
    return at >= 0 ? std::max(1, arguments.value(at + 1).toInt()) : 1;
}

// --only TEXT: only the cases whose name holds the text (to time one alone).
inline QString benchOnlyAsked()
{
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--only"));
    return at >= 0 ? arguments.value(at + 1) : QString();
}
