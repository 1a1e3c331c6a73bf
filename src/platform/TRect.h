#pragma once

#include <QRect>

// The platform's rectangle: Right and Bottom lie just outside it, so its width is
// Right - Left (QRect's right() is the last column inside, one less).
struct TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    QRect cToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
    static TRect cFromQRect(const QRect& pRect)
    {
        return TRect{pRect.left(), pRect.top(), pRect.left() + pRect.width(), pRect.top() + pRect.height()};
    }
    bool operator==(const TRect&) const = default;
};
