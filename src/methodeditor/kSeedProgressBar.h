#pragma once

#include "repository/kSeedProgress.h"

class QProgressBar;

// A window's progress bar lent to a long repository operation (a theme, a rebuild of the
// standard methodology). The bar belongs to the window.
class kSeedProgressBar : public kSeedProgress
{
public:
    explicit kSeedProgressBar(QProgressBar* pBar);

    void cSetRange(int pMinimum, int pMaximum) override;
    void cSetPosition(int pPosition) override;
    int cPosition() const override;
    int cMaximum() const override;
    void cSetVisible(bool pVisible) override;
    // Lets the window repaint; user input waits until the operation has ended.
    void cProcessMessages() override;

private:
    QProgressBar* FBar;
};
