#pragma once

#include <QHashFunctions>
#include <QString>

#include <QtGlobal>

// The look of one cell as the workbook model keeps it. Colours are Excel's: red in the low byte,
// then green, then blue. A flag false means "as Excel's default" for that group.
struct kXlsxStyle
{
    bool HasFont = false;
    QString FontName;
    int FontSize = 11;
    quint32 FontColor = 0;
    bool Bold = false;
    bool Italic = false;
    bool HasFill = false;
    quint32 FillColor = 0;
    bool CenterHorizontal = false;
    bool CenterVertical = false;
    bool Wrap = false;
    bool HasBorder = false;
    quint32 BorderColor = 0;
    int BorderWeight = 2;  // 1 hairline, 2 thin, 3 medium, 4 thick
    QString NumberFormat;

    friend bool operator==(const kXlsxStyle& a, const kXlsxStyle& b) = default;
};

size_t qHash(const kXlsxStyle& pStyle, size_t pSeed = 0);
