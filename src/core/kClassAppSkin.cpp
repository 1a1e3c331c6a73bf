/*
 * Turns one skin number into the colours the interface uses and keeps that number in the ini file.
 * cInit paints the swatches from the table; cSelect corrects the number, marks its swatch and
 * passes the base colour to FDeriveColors, which fills both colour sets. The two read methods go
 * through FReadIndex into cSelect, so a stored value takes the same path as a click. The write
 * methods save cSkinIndex, and cDialogSkin and cMainColor only convert what the last selection
 * derived.
 */
#include "core/kClassAppSkin.h"

#include "util/kfgColours.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgSettings.h"

#include <QFrame>

namespace {

const QString kSkinSection = QStringLiteral("Application");
const QString kSkinKey = QStringLiteral("SkinColor");

// Red, green and blue of skins 1 to 40.
constexpr quint8 kSkinRGB[kClassAppSkin::SkinCount][3] = {
    {248, 249, 250}, {235, 238, 240}, {215, 222, 232}, {210, 210, 211}, {187, 198, 208},
    {198, 198, 199}, {159, 174, 184}, {168, 168, 169}, {186, 220, 244}, {154, 200, 236},
    {180, 247, 255}, {120, 226, 250}, {122, 176, 228}, {95, 155, 220},  {78, 138, 220},
    {115, 145, 185}, {172, 229, 216}, {148, 217, 200}, {150, 202, 182}, {124, 205, 184},
    {100, 193, 168}, {76, 181, 152},  {255, 246, 215}, {248, 230, 180}, {240, 210, 140},
    {232, 190, 105}, {224, 170, 85},  {216, 150, 65},  {210, 195, 175}, {190, 175, 155},
    {170, 155, 135}, {150, 135, 115}, {252, 218, 226}, {249, 193, 206}, {234, 158, 176},
    {222, 130, 130}, {232, 175, 235}, {205, 180, 245}, {172, 138, 208}, {155, 120, 205},
};

bool skinIndexValid(int pIndex)
{
    return pIndex >= 1 && pIndex <= kClassAppSkin::SkinCount;
}

}  // namespace

TColor kClassAppSkin::cSkinColor(int pIndex)
{
    if (!skinIndexValid(pIndex))
        pIndex = DefaultSkin;
    // Skins count from 1 and table rows from 0: skin 1 reads row 0, skin 40 row 39.
    const quint8* rgb = kSkinRGB[pIndex - 1];
    return kfgRGB(rgb[0], rgb[1], rgb[2]);
}

void kClassAppSkin::cInit(const QList<QFrame*>& pSwatches)
{
    // This paints but marks nothing: the sunken frame appears at the next cSelect, so the swatches
    // have to be here before the selection that should show.
    mSwatches = pSwatches;
    FPaintSwatches();
}

void kClassAppSkin::FPaintSwatches()
{
    for (int i = 0; i < mSwatches.size(); ++i)
        if (mSwatches[i])
            kfgPaintBackground(mSwatches[i], kColorToQColor(cSkinColor(i + 1)));
}

void kClassAppSkin::cSelect(int pIndex)
{
    if (!skinIndexValid(pIndex))
        pIndex = DefaultSkin;
    // The corrected number is stored, not the one passed in: cSelect(41) leaves 2 here, and 2 is
    // what a later write saves.
    cSkinIndex = pIndex;
    for (int i = 0; i < mSwatches.size(); ++i) {
        QFrame* swatch = mSwatches[i];
        if (!swatch)
            continue;
        if (i + 1 == pIndex) {
            swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            swatch->setLineWidth(2);
        } else {
            swatch->setFrameStyle(QFrame::NoFrame);
            swatch->setLineWidth(1);
        }
    }
    // The swatch's own colour is the base, so what the user clicked is what the skin derives from.
    TColor base = cSkinColor(pIndex);
    // With no swatches, a shorter list or a null entry, the table's colour stays the base, so a
    // selection works before cInit too.
    if (pIndex <= mSwatches.size() && mSwatches[pIndex - 1]) {
        const QColor shown = mSwatches[pIndex - 1]->palette().color(QPalette::Window);
        base = kfgRGB(quint8(shown.red()), quint8(shown.green()), quint8(shown.blue()));
    }
    FDeriveColors(base);
}

void kClassAppSkin::FDeriveColors(TColor pBase)
{
    const auto shade = [pBase](int pDelta) { return kfgColorAddLimited(pBase, pDelta); };
    // Position 11 is no shade of the base: it is white over a dark base and black over a light
    // one.
    cMainColors = {pBase,     shade(-20), pBase,      shade(-10), shade(-20), shade(-35),
                   shade(20), shade(-35), shade(-45), shade(-15), kfgIsDarkColor(pBase) ? clWhite : clBlack};
    // The last dialog colour is a fixed grey, the same for every skin.
    cDialogColors = {shade(-100), shade(-15), shade(-45), shade(-30), shade(-10), shade(-70),
                     shade(-35),  shade(10),  shade(20),  shade(30),  kfgRGB(230, 230, 230)};
}

int kClassAppSkin::FReadIndex(const QString& pSection, const QString& pKey)
{
    const QString text = kfgIniReadString(pSection, pKey).trimmed();
    if (text.isEmpty())
        return DefaultSkin;
    bool number = false;
    const int index = text.toInt(&number);
    // " 12 " is trimmed and gives 12; "41" converts but fails the range check, and "abc" fails the
    // conversion, so both give 2.
    return number && skinIndexValid(index) ? index : DefaultSkin;
}

bool kClassAppSkin::cReadLast()
{
    cSelect(FReadIndex(kSkinSection, kSkinKey + QStringLiteral("_Last")));
    return true;
}

bool kClassAppSkin::cReadForUser(const QString& pUserName)
{
    if (pUserName.isEmpty())
        return false;
    // A user without a stored choice gets skin 2 selected, not the skin that was showing, and the
    // result is still true.
    cSelect(FReadIndex(kSkinSection, kSkinKey + u'_' + pUserName));
    return true;
}

bool kClassAppSkin::cWriteLast() const
{
    // cSkinIndex is a public field that can be set without cSelect, so its range is checked again
    // before it reaches the ini file.
    if (!skinIndexValid(cSkinIndex))
        return false;
    return kfgIniWriteString(kSkinSection, kSkinKey + QStringLiteral("_Last"), QString::number(cSkinIndex));
}

bool kClassAppSkin::cWriteForUser(const QString& pUserName) const
{
    if (pUserName.isEmpty() || !skinIndexValid(cSkinIndex))
        return false;
    return kfgIniWriteString(kSkinSection, kSkinKey + u'_' + pUserName, QString::number(cSkinIndex));
}

kSkinColors kClassAppSkin::cDialogSkin() const
{
    kSkinColors colors;
    // The target's size bounds the loop, so kSkinColors may hold no more entries than the 11 of
    // cDialogColors.
    for (std::size_t i = 0; i < colors.size(); ++i)
        colors[i] = kColorToQColor(cDialogColors[i]);
    return colors;
}

QColor kClassAppSkin::cMainColor(int pPosition) const
{
    return kColorToQColor(cMainColors[static_cast<std::size_t>(pPosition - 1)]);
}
