#pragma once

#include <QImage>

#include <mutex>
#include <unordered_map>
#include <vector>

// Renderings shared by every occurrence control and print: a body or shadow picture depends
// only on its inputs with the outline taken from its own corner, so equal looks anywhere (other
// occurrences, another place, another page of an export) are rendered once. A picture is found
// only when every input is equal, never by the short key alone.
class kRenderStore
{
public:
    static kRenderStore& cInstance();

    // The picture made from exactly these inputs; a null image when there is none. pState, when
    // given, receives what was kept with the picture (the drawing's state after it).
    QImage cFind(quint32 pKey, const std::vector<quint32>& pInputs, std::vector<quint32>* pState = nullptr) const;
    // Keeps the picture and the state given with it. When the store outgrows its budget it starts
    // empty again.
    void cKeep(quint32 pKey, const std::vector<quint32>& pInputs, const QImage& pImage,
               const std::vector<quint32>& pState = {});
    void cClear();
    int cCount() const;

private:
    struct Entry
    {
        std::vector<quint32> Inputs;
        QImage Bitmap;
        std::vector<quint32> State;
    };
    mutable std::mutex FLock;
    std::unordered_multimap<quint32, Entry> FEntries;
    qint64 FBytes = 0;
};
