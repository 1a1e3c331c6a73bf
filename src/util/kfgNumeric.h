#pragma once

#include <QString>

// Windows and Office generation codes and small numeric helpers.

// The code of the Windows release the program runs on. There is no Windows release under
// Linux, so this is always -1 ("cannot be read").
int kfgGetWindowsVersion();

// The code of a Windows release from its version numbers (product type 1 = workstation):
// 5 NT 3.51 ... 20 Windows 10, 24 Windows 11, 21-23 Server 2016-2022; 99 outside the table.
int kfgWindowsVersionCode(int pMajor, int pMinor, int pProductType, int pBuild);

// The generation level 1 to 9 of an Office application from its "Version" text; -1 otherwise.
int kfgOfficeVersionLevel(const QString& pVersion);

// The larger / smaller of two numbers (the first when equal).
int kfgMax(int pA, int pB);
int kfgMin(int pA, int pB);

// Rounds halves up: 2.5 gives 3, -2.5 gives -2. Values outside the 32-bit range are clamped.
int kfgRound(double pValue);

// A pseudo-random number from pLow to pHigh inclusive; pReseed seeds the generator with the
// current time first. pLow when pHigh is below pLow.
int kfgRandomInRange(int pLow, int pHigh, bool pReseed);
