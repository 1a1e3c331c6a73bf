#include "util/kfgSmallTests.h"

#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QStyle>
#include <QTreeView>
#include <QWidget>

#include <cstdint>


bool kfgIsKeyChar(const QString& pText)
{
    try {
        const QString text = kfgTrimBlanks(pText);
        if (text.size() != 1)
            return false;
        const char16_t c = text.at(0).unicode();
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z');
    } catch (...) {
        return false;
    }
}

bool kfgIsNumberText(const QString& pText)
{
    try {
        if (pText.isEmpty() || pText == QLatin1String("0"))
            return false;
        for (QChar c : pText)
            if (c.unicode() < u'0' || c.unicode() > u'9')
                return false;
        return true;
    } catch (...) {
        return false;
    }
}

bool kfgContainsText(const QString& pText, const QString& pPart)
{
    try {
        if (pText.isEmpty() || pPart.isEmpty())
            return false;
        return kfgUpperCaseChars(pText).contains(kfgUpperCaseChars(pPart));
    } catch (...) {
        return false;
    }
}

QString kfgMaskText(const QString& pText)
{
    try {
        return QString(pText.size(), QLatin1Char('*'));
    } catch (...) {
        return QStringLiteral("******");
    }
}

QString kfgEndWithPeriod(const QString& pText)
{
    QString text;
    try {
        text = kfgTrimBlanks(pText);
        if (text.isEmpty())
            return text;
        if (!QStringLiteral(".,?!:;").contains(text.back()))
            text += QLatin1Char('.');
        return text;
    } catch (...) {
        return text;
    }
}

int kfgGetAvailableMemoryKB()
{
    try {
        // What the process can still be given: free and reclaimable memory plus free swap.
        QFile meminfo(QStringLiteral("/proc/meminfo"));
        if (!meminfo.open(QIODevice::ReadOnly))
            return -1;
        qint64 available = -1;
        qint64 swapFree = -1;
        for (const QByteArray& line : meminfo.readAll().split('\n')) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() < 2)
                continue;
            if (parts[0] == "MemAvailable:")
                available = parts[1].toLongLong();
            else if (parts[0] == "SwapFree:")
                swapFree = parts[1].toLongLong();
        }
        if (available < 0)
            return -1;
        const quint64 total = quint64(available) + quint64(swapFree < 0 ? 0 : swapFree);
        return int(std::int32_t(std::uint32_t(total & 0xFFFFFFFFu)));
    } catch (...) {
        return -1;
    }
}

bool kfgIsKeyDown(int pVirtualKey)
{
    try {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return false;
        Qt::KeyboardModifier modifier;
        switch (pVirtualKey) {
        case 16: case 0xA0: case 0xA1: modifier = Qt::ShiftModifier; break;
        case 17: case 0xA2: case 0xA3: modifier = Qt::ControlModifier; break;
        case 18: case 0xA4: case 0xA5: modifier = Qt::AltModifier; break;
        default: return false;
        }
        return QGuiApplication::queryKeyboardModifiers().testFlag(modifier);
    } catch (...) {
        return false;
    }
}

bool kfgWithinMilliseconds(int pLimit, const QDateTime& pT1, const QDateTime& pT2)
{
    try {
        if (!pT1.isValid() || !pT2.isValid())
            return false;
        qint64 difference = pT1.msecsTo(pT2);
        if (difference < 0)
            difference = -difference;
        return difference <= pLimit;
    } catch (...) {
        return false;
    }
}

bool kfgBringFormToFront(QWidget* pForm)
{
    try {
        if (!pForm)
            return false;
        kfgBringApplicationToFront();
        pForm->raise();
        pForm->activateWindow();
        return true;
    } catch (...) {
        return false;
    }
}

bool kfgTreeIsOnItem(QTreeView* pTree, int pX, int pY)
{
    try {
        if (!pTree || !pTree->model())
            return false;
        const QPoint point(pX, pY);
        const QModelIndex index = pTree->indexAt(point);
        if (!index.isValid())
            return false;
        // The item proper is its icon and its text; the rest of the row is empty space.
        const QRect cell = pTree->visualRect(index);
        int width = 4;  // the item view's margins around icon and text
        if (!index.data(Qt::DecorationRole).isNull())
            width += pTree->iconSize().width() > 0 ? pTree->iconSize().width() + 4
                                                    : pTree->style()->pixelMetric(QStyle::PM_SmallIconSize) + 4;
        width += pTree->fontMetrics().horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 4;
        return point.x() >= cell.left() && point.x() < cell.left() + width && cell.contains(point);
    } catch (...) {
        return false;
    }
}
