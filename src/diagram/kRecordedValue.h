#pragma once

// A field of a diagram control that the model window's undo history records (a colour, a font
// size, a name, an id, ...). It reads as its value, and every write that changes it tells the
// control (TControl::FRecordedChanged), which tells the window holding it: the history hears of
// every change wherever it is made, and a command costs what it changed instead of a look at
// every control. Like the place values it cannot be copied: `int z = object->cZOrder` and
// `QString name = object->cName` take the value.

#include <QString>
#include <QVariant>

#include <type_traits>
#include <utility>

template <class TControl, class T>
class kRecordedValue
{
public:
    kRecordedValue(TControl* pControl, T pValue) : FControl(pControl), FValue(pValue) {}
    kRecordedValue(const kRecordedValue&) = delete;
    // Takes the other's value; the tie to this control stays.
    kRecordedValue& operator=(const kRecordedValue& pOther) { return *this = pOther.FValue; }
    kRecordedValue& operator=(T pValue)
    {
        if (!(pValue == FValue)) {
            FValue = pValue;
            FControl->FRecordedChanged();
        }
        return *this;
    }
    operator T() const { return FValue; }
    // A statement's parameter or a row's value takes it as the value it holds.
    operator QVariant() const { return QVariant::fromValue(FValue); }

    kRecordedValue& operator+=(T pDelta) { return *this = T(FValue + pDelta); }
    kRecordedValue& operator-=(T pDelta) { return *this = T(FValue - pDelta); }
    kRecordedValue& operator++() { return *this = T(FValue + 1); }
    kRecordedValue& operator--() { return *this = T(FValue - 1); }

private:
    TControl* FControl;
    T FValue;
};

// The same for a value of a class type (a money value): it is one, so that its own readers apply.
template <class TControl, class T>
class kRecordedObject : public T
{
public:
    kRecordedObject(TControl* pControl, const T& pValue) : T(pValue), FControl(pControl) {}
    kRecordedObject(const kRecordedObject&) = delete;
    kRecordedObject& operator=(const kRecordedObject& pOther) { return *this = static_cast<const T&>(pOther); }
    kRecordedObject& operator=(const T& pValue)
    {
        if (!(static_cast<const T&>(*this) == pValue)) {
            T::operator=(pValue);
            FControl->FRecordedChanged();
        }
        return *this;
    }

protected:
    TControl* FControl;
};

// A text. It is a QString for every reader; a write goes through assignment, which tells the
// control, and the string's own writers are closed so that none changes it behind the history.
template <class TControl>
class kRecordedText : public QString
{
public:
    kRecordedText(TControl* pControl, const QString& pValue) : QString(pValue), FControl(pControl) {}
    kRecordedText(const kRecordedText&) = delete;
    kRecordedText& operator=(const kRecordedText& pOther) { return *this = static_cast<const QString&>(pOther); }
    kRecordedText& operator=(const QString& pValue)
    {
        if (!(static_cast<const QString&>(*this) == pValue)) {
            QString::operator=(pValue);
            FControl->FRecordedChanged();
        }
        return *this;
    }
    kRecordedText& operator=(QString&& pValue)
    {
        if (!(static_cast<const QString&>(*this) == pValue)) {
            QString::operator=(std::move(pValue));
            FControl->FRecordedChanged();
        }
        return *this;
    }
    template <class A>
    kRecordedText& operator+=(const A& pTail)
    {
        return *this = static_cast<const QString&>(*this) + pTail;
    }
    const QString& cText() const { return *this; }

    // Closed: a change of the text goes through assignment.
    template <class... A> void append(A&&...) = delete;
    template <class... A> void prepend(A&&...) = delete;
    template <class... A> void insert(A&&...) = delete;
    template <class... A> void remove(A&&...) = delete;
    template <class... A> void replace(A&&...) = delete;
    template <class... A> void fill(A&&...) = delete;
    template <class... A> void resize(A&&...) = delete;
    template <class... A> void truncate(A&&...) = delete;
    template <class... A> void chop(A&&...) = delete;
    template <class... A> void setNum(A&&...) = delete;
    template <class... A> void setUnicode(A&&...) = delete;
    template <class... A> void setUtf16(A&&...) = delete;
    template <class... A> void setRawData(A&&...) = delete;
    template <class... A> void swap(A&&...) = delete;
    template <class... A> void push_back(A&&...) = delete;
    template <class... A> void push_front(A&&...) = delete;
    template <class... A> void erase(A&&...) = delete;
    template <class... A> void removeIf(A&&...) = delete;
    template <class... A> void removeAt(A&&...) = delete;
    template <class... A> void assign(A&&...) = delete;
    void clear() = delete;
    void squeeze() = delete;
    void detach() = delete;
    void removeFirst() = delete;
    void removeLast() = delete;
    QChar* data() = delete;
    const QChar* data() const { return QString::data(); }
    const QChar operator[](qsizetype pIndex) const { return QString::operator[](pIndex); }
    QString::const_iterator begin() const { return QString::begin(); }
    QString::const_iterator end() const { return QString::end(); }

private:
    TControl* FControl;
};
