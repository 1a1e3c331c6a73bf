#pragma once

#include <QString>

class kClassMSVisio;
class kVsdxShape;

// What the Visio tests share: a started Visio object with a new drawing and one A4 page, the
// fixture drawings written by make_fixtures.py, and the folder for pictures.
namespace visiotest {

// Starts the object, makes a new drawing and adds an A4 landscape page. False when a step fails.
bool startWithPage(kClassMSVisio& pVisio);

// A plain rectangle shape without master on the current page, at pin (x, y) inches with that
// size; the shape stays owned by the page.
kVsdxShape* addShape(kClassMSVisio& pVisio, double pPinX, double pPinY, double pWidth, double pHeight);

// The folder with the fixture drawings (written once per test process).
QString fixtures();

// Folder in the build tree for pictures a person looks at.
QString pictureDir();

}  // namespace visiotest
