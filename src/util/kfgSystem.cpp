#include "util/kfgSystem.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <ctime>
#include <random>

namespace {

struct CurrentPrinter
{
    bool chosen = false;
    QString name;
};

CurrentPrinter& currentPrinter()
{
    static CurrentPrinter printer;
    return printer;
}

bool systemPrinterUsable(const QString& pName)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(pName);
    if (info.isNull() || info.state() == QPrinter::Error)
        return false;
    QPrinter printer(info);
    return printer.isValid();
}

}  // namespace

int FGetRandonNumberA(int pA, int pB)
{
    if (pA == pB)
        return pA;
    const qint64 low = qMin(pA, pB);
    const qint64 high = qMax(pA, pB);
    // A private generator: the C library's one is shared by the whole process and not
    // thread-safe. Its draw is cut to 0..32767 like the C library's.
    std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(std::time(nullptr)));
    const qint64 draw = qint64(generator() % 32768u);
    // 64-bit arithmetic: a span of all 32-bit integers must not wrap to a zero divisor.
    return int(low + draw % (high - low + 1));
}

QString kfgCurrentPrinterName()
{
    CurrentPrinter& current = currentPrinter();
    if (!current.chosen) {
        current.name = QPrinterInfo::defaultPrinterName();
        current.chosen = true;
    }
    return current.name;
}

void kfgSetCurrentPrinterName(const QString& pName)
{
    currentPrinter().name = pName;
    currentPrinter().chosen = true;
}

bool kfgSelectUsablePrinterFrom(const QStringList& pPrinters, const std::function<bool(const QString&)>& pUsable)
{
    try {
        if (pPrinters.isEmpty())
            return false;
        const QString remembered = kfgCurrentPrinterName();
        QString firstUsable;
        bool found = false;
        for (const QString& name : pPrinters) {
            kfgSetCurrentPrinterName(name);
            bool usable = false;
            try {
                usable = pUsable(name);
            } catch (...) {
                usable = false;
            }
            if (!usable)
                continue;
            if (name == remembered)
                return true;
            if (!found) {
                firstUsable = name;
                found = true;
            }
        }
        if (found) {
            kfgSetCurrentPrinterName(firstUsable);
            return true;
        }
        return false;
    } catch (...) {
        return false;
    }
}

bool kfgSelectUsablePrinter()
{
    try {
        const QStringList printers = QPrinterInfo::availablePrinterNames();
        if (kfgSelectUsablePrinterFrom(printers, systemPrinterUsable))
            return true;
        // Exports that only need a page layout print to PDF, which every machine can.
        kfgSetCurrentPrinterName(QString());
        return true;
    } catch (...) {
        return false;
    }
}

void kfgKeepAwake(bool pOn, bool pDisplay)
{
}

bool kfgIsPoolOrLane(int pCode)
{
    return (pCode >= 145 && pCode <= 148) || pCode == 200 || pCode == 201 || (pCode >= 239 && pCode <= 246);
}
