#pragma once

// Progress of a long repository operation, such as the rebuild of the standard methodology.
// The caller lends one or none; a window adapts it to its progress bar, tests record it.
// The repository layer itself knows no widgets.
class kSeedProgress
{
public:
    virtual ~kSeedProgress() = default;

    virtual void cSetRange(int pMinimum, int pMaximum) = 0;
    virtual void cSetPosition(int pPosition) = 0;
    virtual int cPosition() const = 0;
    virtual int cMaximum() const = 0;
    virtual void cSetVisible(bool pVisible) = 0;
    // Lets the interface handle its pending events, so a long run keeps the window alive.
    virtual void cProcessMessages() = 0;

    // One step further.
    void cStep() { cSetPosition(cPosition() + 1); }
};
