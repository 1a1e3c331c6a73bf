/*
 * Sets up the drawing that the Visio tests work on and the folders they use. A test calls
 * startWithPage first, since addShape writes straight into the current page, which must exist by
 * then. The fixtures come from a Python script, while the picture folder sits under the current
 * directory.
 */
#include "VisioWorld.h"

#include "support/OfficeTools.h"

#include "office/kClassMSVisio.h"
#include "platform/office/kVsdxDocument.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace visiotest {

bool startWithPage(kClassMSVisio& pVisio)
{
    return pVisio.cVisio_Start(false) && pVisio.cDrawing_New(QStringLiteral("VIMO Derariz")) && pVisio.FPage_Add(297, 210);
}

kVsdxShape* addShape(kClassMSVisio& pVisio, double pPinX, double pPinY, double pWidth, double pHeight)
{
    kVsdxPage& page = *pVisio.vPage.Object;
    auto shape = std::make_unique<kVsdxShape>();
    shape->ID = page.cNewID();
    shape->cSetValue(QStringLiteral("PinX"), pPinX);
    shape->cSetValue(QStringLiteral("PinY"), pPinY);
    shape->cSetValue(QStringLiteral("Width"), pWidth);
    shape->cSetValue(QStringLiteral("Height"), pHeight);
    // The local pin is the middle of the shape, so pin (4, 3) with size 2 by 1 covers x 3 to 5 and
    // y 2.5 to 3.5.
    shape->cSetValue(QStringLiteral("LocPinX"), pWidth / 2);
    shape->cSetValue(QStringLiteral("LocPinY"), pHeight / 2);
    page.Shapes.push_back(std::move(shape));
    return page.Shapes.back().get();
}

QString fixtures()
{
    // The lambda runs on the first call; if it throws, the static stays unset and the next call
    // runs the script again.
    static const QString folder = [] {
        const QString dir = vimotest::newTempDir();
        const auto result = officetest::run(QStringLiteral("python3"),
                                            {vimotest::sourceFolder(__FILE__) + QStringLiteral("/make_fixtures.py"), dir});
        if (result.exitCode != 0)
            throw std::runtime_error("fixtures: " + result.errors.toStdString());
        return dir;
    }();
    return folder;
}

QString pictureDir()
{
    QDir dir(QDir::currentPath());
    dir.mkpath(QStringLiteral("pictures"));
    return dir.filePath(QStringLiteral("pictures"));
}

}  // namespace visiotest
