#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Random numbers for the settings cipher, choosing a usable printer, keep-awake and the
// object-type codes of pools and lanes.

// A whole number between the two bounds (in either order), both included. The generator is
// seeded from the clock in whole seconds at every call, so calls within one second with the same
// bounds give the same number, and a range wider than 32768 only reaches its first 32768
// values. Equal bounds give that value.
int FGetRandonNumberA(int pA, int pB);

// The current printer of the program: the name of a system printer, or empty for Qt's PDF
// printer. At start it is the system's default printer.
QString kfgCurrentPrinterName();
void kfgSetCurrentPrinterName(const QString& pName);

// Makes a usable printer the current one: the current printer when it answers, else the first
// one that does; Qt's PDF printer when the system has no printer. True when a usable printer
// is current afterwards.
bool kfgSelectUsablePrinter();

// The same walk over a given list with a given test, for callers and tests that bring their
// own: keeps the current printer when it is in the list and usable, else makes the first usable
// one current; when none is usable the last one tried stays current and the result is false.
bool kfgSelectUsablePrinterFrom(const QStringList& pPrinters, const std::function<bool(const QString&)>& pUsable);

// Asks the system not to sleep while the program runs (display too when asked); off ends the
// request. Linux offers no call for this to an ordinary program, so it does nothing here.
void kfgKeepAwake(bool pOn, bool pDisplay);

// True for the pool and lane object-type codes 145-148, 200, 201 and 239-246.
bool kfgIsPoolOrLane(int pCode);
