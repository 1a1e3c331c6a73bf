#include "util/kfgSplit.h"

namespace {

// 1-based position of the first occurrence, 0 when absent (also for an empty separator or text).
qsizetype FPos(const QString& pSeparator, const QString& pText)
{
    if (pSeparator.isEmpty() || pText.isEmpty())
        return 0;
    return pText.indexOf(pSeparator) + 1;
}

// Characters from 1-based pStart on, at most pCount of them, clamped to the text.
QString FSubstring(const QString& pText, qsizetype pStart, qsizetype pCount)
{
    if (pStart < 1)
        pStart = 1;  // the count is not shortened
    if (pCount <= 0 || pStart > pText.size())
        return QString();
    return pText.mid(pStart - 1, pCount);
}

}  // namespace

QString kfgSplitFirst(QString& pSource, const QString& pSeparator)
{
    const qsizetype p = FPos(pSeparator, pSource);
    if (p < 1) {
        QString result = pSource;
        pSource.clear();
        return result;
    }
    QString result = FSubstring(pSource, 1, p - 1);
    pSource = kfgTextRest(pSource, int(p + pSeparator.size() - 1));
    return result;
}

QString kfgSplitFirstLine(QString& pSource)
{
    return kfgSplitFirst(pSource, QStringLiteral("\r\n"));
}

QString kfgSplitFirstWord(QString& pSource, bool pCut)
{
    const qsizetype p = FPos(QStringLiteral(" "), pSource);
    if (p < 1) {
        QString result = pSource;
        if (pCut)
            pSource.clear();
        return result;
    }
    QString result = FSubstring(pSource, 1, p - 1);
    if (pCut)
        pSource = kfgTextRest(pSource, int(p));
    return result;
}

bool kfgSplitAtSep(const QString& pSeparator, QString& pSource, QString& pHead)
{
    if (pSource.isEmpty())
        return false;
    const qsizetype p = FPos(pSeparator, pSource);
    if (p < 1) {
        pHead = pSource;
        pSource.clear();
        return true;
    }
    pHead = pSource.left(p - 1);
    pSource = pSource.right(pSource.size() - p - pSeparator.size() + 1);
    return true;
}

QString kfgTextRest(const QString& pText, int pCount)
{
    if (pCount <= 0)
        return pText;
    return FSubstring(pText, qsizetype(pCount) + 1, pText.size() - pCount);
}

QString kfgTextLeft(const QString& pText, int pPosition)
{
    return FSubstring(pText, 1, qsizetype(pPosition) - 1);
}

QString kfgTextBeforeSep(const QString& pText, const QString& pSeparator)
{
    return FSubstring(pText, 1, FPos(pSeparator, pText) - 1);
}

QString kfgTextBeforeSepOrAll(const QString& pText, const QString& pSeparator)
{
    const qsizetype p = FPos(pSeparator, pText);
    if (p < 1)
        return pText;
    return FSubstring(pText, 1, p - 1);
}

QString kfgTextAfterSep(const QString& pText, const QString& pSeparator)
{
    const qsizetype p = FPos(pSeparator, pText);
    if (p < 1)
        return pText;
    return FSubstring(pText, p + pSeparator.size(), pText.size());
}

QString kfgTextUpToLastSep(const QString& pText, const QString& pSeparator)
{
    if (pSeparator.isEmpty())
        return QString();
    qsizetype end = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = pText.indexOf(pSeparator, from);
        if (at < 0)
            break;
        end = at + pSeparator.size();
        from = end;
    }
    return pText.left(end);
}

int kfgSubstringCount(const QString& pText, const QString& pPart)
{
    if (pPart.isEmpty())
        return 0;
    int count = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = pText.indexOf(pPart, from);
        if (at < 0)
            break;
        ++count;
        from = at + pPart.size();
    }
    return count;
}
