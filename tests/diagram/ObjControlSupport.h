#pragma once

#include "diagram/comTObj.h"
#include "diagram/kDiagramParent.h"

#include <QImage>
#include <QString>

#include <vector>

class kClassMethodology;

namespace objtest {

// The standard methodology of a new SQLite repository, made once per test process.
const kClassMethodology& standardMethodology();

// A model window stand-in: a zoom and a list of controls.
class Window : public kDiagramParent
{
public:
    explicit Window(int pZoomPercent = 100) { Tag = pZoomPercent * 10; }
    int cControlCount() const override { return int(controls.size()); }
    const comTObj* cObjectAt(int pIndex) const override { return controls.at(size_t(pIndex)); }
    void cInvalidate() override { ++invalidations; }
    std::vector<const comTObj*> controls;
    int invalidations = 0;
};

// A control made in the model window's order: methodology, parent, types.
void makeObject(comTObj& pObject, Window& pWindow, eObjType pType, eObjType pOccType = 0);

// Folder of the build tree where pictures for a person to look at are written.
QString pictureDir();

}  // namespace objtest
