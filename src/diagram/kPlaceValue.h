#pragma once

// One coordinate of a diagram control's place (its Left, Top, Width or Height): it reads as an
// int, and every write that changes it tells the control (TControl::FPlaceChanged), which tells
// the window holding it, so an index of places hears of every move wherever it is made. It cannot
// be copied: a copy would keep the value but not the tie, so `int x = object->Left` takes the
// value instead.
//
// Left and Top are client coordinates of the window; they are kept as work-area coordinates and
// read less the shift of the window's view (TControl::FViewShift), so that a scroll moves every
// control without writing to any.
template <class TControl>
class kPlaceValue
{
public:
    // pAxis: 1 for a horizontal coordinate that moves with the view, 2 for a vertical one, 0 for
    // a size.
    kPlaceValue(TControl* pControl, int pValue, int pAxis = 0) : FControl(pControl), FValue(pValue), FAxis(pAxis) {}
    kPlaceValue(const kPlaceValue&) = delete;
    // Takes the other's value; the tie to this control stays.
    kPlaceValue& operator=(const kPlaceValue& pOther) { return *this = int(pOther); }
    kPlaceValue& operator=(int pValue)
    {
        const int shift = FShift();
        if (pValue + shift != FValue) {
            FValue = pValue + shift;
            FControl->FPlaceChanged();
        }
        return *this;
    }
    operator int() const { return FValue - FShift(); }

    // Moves the value by the amount without telling the control (a view that moved by the
    // opposite amount leaves the control where it was in the work area).
    void cMoveWithView(int pDelta) { FValue += pDelta; }
    // The value as kept, in work-area coordinates for a coordinate that moves with the view; and
    // kept so, for a control that is given a window whose view stands elsewhere.
    int cKept() const { return FValue; }
    void cSetKept(int pValue) { FValue = pValue; }

    kPlaceValue& operator+=(int pDelta) { return *this = int(*this) + pDelta; }
    kPlaceValue& operator-=(int pDelta) { return *this = int(*this) - pDelta; }
    kPlaceValue& operator++() { return *this = int(*this) + 1; }
    kPlaceValue& operator--() { return *this = int(*this) - 1; }
    int operator++(int)
    {
        const int before = int(*this);
        *this = before + 1;
        return before;
    }
    int operator--(int)
    {
        const int before = int(*this);
        *this = before - 1;
        return before;
    }

private:
    int FShift() const { return FAxis == 0 ? 0 : FControl->FViewShift(FAxis); }

    TControl* FControl;
    int FValue;
    int FAxis;
};
