#pragma once

// One coordinate of a diagram control's place (its Left, Top, Width or Height): it reads as an
// int, and every write that changes it tells the control (TControl::FPlaceChanged), which tells
// the window holding it, so an index of places hears of every move wherever it is made. It cannot
// be copied: a copy would keep the value but not the tie, so `int x = object->Left` takes the
// value instead.
template <class TControl>
class kPlaceValue
{
public:
    kPlaceValue(TControl* pControl, int pValue) : FControl(pControl), FValue(pValue) {}
    kPlaceValue(const kPlaceValue&) = delete;
    // Takes the other's value; the tie to this control stays.
    kPlaceValue& operator=(const kPlaceValue& pOther) { return *this = pOther.FValue; }
    kPlaceValue& operator=(int pValue)
    {
        if (pValue != FValue) {
            FValue = pValue;
            FControl->FPlaceChanged();
        }
        return *this;
    }
    operator int() const { return FValue; }

    // Moves the value by the amount without telling the control: for the move of every control
    // with the view, which leaves each where it was in the work area.
    void cMoveWithView(int pDelta) { FValue += pDelta; }

    kPlaceValue& operator+=(int pDelta) { return *this = FValue + pDelta; }
    kPlaceValue& operator-=(int pDelta) { return *this = FValue - pDelta; }
    kPlaceValue& operator++() { return *this = FValue + 1; }
    kPlaceValue& operator--() { return *this = FValue - 1; }
    int operator++(int)
    {
        const int before = FValue;
        *this = FValue + 1;
        return before;
    }
    int operator--(int)
    {
        const int before = FValue;
        *this = FValue - 1;
        return before;
    }

private:
    TControl* FControl;
    int FValue;
};
