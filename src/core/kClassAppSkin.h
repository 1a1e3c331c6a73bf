#pragma once

#include "platform/kColor.h"
#include "util/kSkinColors.h"

#include <QList>
#include <QString>

#include <array>

class QFrame;

// The colour skin: one of forty background colours, chosen on the main window's "Interface" tab.
// It derives from the chosen colour one set of colours for the main window and one for the
// dialogs, and keeps the choice in the ini file, as the last choice and per user.
class kClassAppSkin
{
public:
    static constexpr int SkinCount = 40;
    static constexpr int DefaultSkin = 2;

    kClassAppSkin() = default;

    // The skin's own colour, 1 to 40; any other index gives skin 2's.
    static TColor cSkinColor(int pIndex);

    // Holds the forty swatches (swatch 1 first; borrowed) and paints each with its skin colour.
    void cInit(const QList<QFrame*>& pSwatches);
    // Selects the skin (outside 1..40: skin 2), marks its swatch and derives every colour.
    void cSelect(int pIndex);
    // The last choice from the ini file, selected. True.
    bool cReadLast();
    // That user's own choice, selected; false (nothing done) for an empty name.
    bool cReadForUser(const QString& pUserName);
    // The ini write's result; false without writing when the index is outside 1..40 (or, per
    // user, the name is empty).
    bool cWriteLast() const;
    bool cWriteForUser(const QString& pUserName) const;

    // The dialog colours as the dialogs' cApplySkin takes them.
    kSkinColors cDialogSkin() const;
    // Main colour 1 to 11 as a Qt colour.
    QColor cMainColor(int pPosition) const;

    // The selected skin; 2 after construction.
    int cSkinIndex = DefaultSkin;
    // Colours 1 to 11 at index 0 to 10; zero until the first selection.
    std::array<TColor, 11> cMainColors{};
    std::array<TColor, 11> cDialogColors{};

private:
    void FPaintSwatches();
    // The stored index; 2 for a missing, empty, non-numeric or out-of-range value.
    static int FReadIndex(const QString& pSection, const QString& pKey);
    void FDeriveColors(TColor pBase);

    QList<QFrame*> mSwatches;
};
