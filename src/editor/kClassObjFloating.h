#pragma once

#include <array>
#include <memory>

class QFrame;
class QLabel;
class QRect;
class QToolButton;
class comTObj;
class kClassMiniObjects;
class kObjTypeDefaults;

// The floating symbol palette: when the user clicks an object in an editable model window, a
// column of buttons right of it offers the types the object can connect to and a row above it
// the types that can only connect to it. A button starts placing a new object of its type,
// which the model window then joins to the palette's Anchor. The panel and the buttons are the
// main window's; this class only lays them out, gives them their symbols, shows and hides them.
class kClassObjFloating
{
public:
    explicit kClassObjFloating(const kObjTypeDefaults& pMethodology);
    ~kClassObjFloating();
    kClassObjFloating(const kClassObjFloating&) = delete;
    kClassObjFloating& operator=(const kClassObjFloating&) = delete;

    // Keeps the panel and the two strip backgrounds; no anchor afterwards. True.
    bool cSetControls(QFrame* pPanel, QLabel* pImageHorz, QLabel* pImageVert);
    // Keeps the row buttons, takes the button size from the first and sends their clicks to the
    // main window's palette handler. True.
    bool cSetButtonsHorz(const std::array<QToolButton*, 20>& pButtons);
    bool cSetButtonsVert(const std::array<QToolButton*, 20>& pButtons);
    // Computes the offered types and lays the palette out beside the anchor; false when nothing
    // is offered (or after a failure). Does not show the panel.
    bool cPrepare(comTObj* pAnchor, int pModelType);
    bool cShow();
    bool cHide();

    struct Entry
    {
        int ObjectType = 0;
        int OccType = 0;
    };
    static constexpr int MaxEntries = 18;

    // Steps, public for the tests.
    bool FAnchorAllowed() const;
    bool FCollectTypes();
    bool FTypeAllowed(int pOccType) const;
    bool FLayout();

    QFrame* Panel = nullptr;
    QLabel* ImageHorz = nullptr;
    QLabel* ImageVert = nullptr;
    int ModelType = 0;
    comTObj* Anchor = nullptr;
    int ButtonWidth = 0;
    int ButtonHeight = 0;
    int RowWidth = 0;
    int ColumnHeight = 0;
    int HorzCount = 0;
    int VertCount = 0;
    std::unique_ptr<kClassMiniObjects> MiniObjects;
    std::array<QToolButton*, 20> ButtonsHorz{};
    std::array<QToolButton*, 20> ButtonsVert{};
    int HorzEntryCount = 0;
    std::array<Entry, 20> HorzEntries{};
    int VertEntryCount = 0;
    std::array<Entry, 20> VertEntries{};

private:
    void FPrepareGlyphs(const std::array<Entry, 20>& pEntries, int pCount, const std::array<QToolButton*, 20>& pButtons);
    void FPlacePanel();
    void FPlaceButtons();
    void FShape();
    QRect FStripRect(const std::array<QToolButton*, 20>& pButtons) const;
    void FCopyBackground(QLabel* pImage, const QRect& pRect, bool pRow);
};
