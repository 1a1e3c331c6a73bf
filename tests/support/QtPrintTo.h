#pragma once

// Texts and text lists as GoogleTest prints them in a failure: readable, not as bytes.
#include <QString>
#include <QStringList>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& pText, std::ostream* pOut)
{
    *pOut << '"' << pText.toStdString() << '"';
}
inline void PrintTo(const QStringList& pList, std::ostream* pOut)
{
    *pOut << '[' << pList.join(QStringLiteral("|")).toStdString() << ']';
}
QT_END_NAMESPACE
