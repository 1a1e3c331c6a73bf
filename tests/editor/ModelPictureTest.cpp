// The model window's picture of a small stored model, pixel for pixel, at three zoom levels:
// pools and lanes, captions of several object types, a group frame, a text, relationships with
// their names, and a selected object with its handles and a selected relationship. The
// reference pictures beside this file were drawn by the window itself; any change to how the
// diagram is painted, cached or clipped must keep every one of their pixels.
//
// VIMO_WRITE_PICTURES=1 writes the pictures drawn now as the new references instead of
// comparing (for a deliberate change of the look only).
#include "ModelLoadFixture.h"

#include "support/ObjControlSupport.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QImage>
#include <QScrollBar>

namespace {

class ModelPictureWorld : public ::testing::Test
{
public:
    void SetUp() override
    {
        const QString problem = World.create();
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        World.buildModel();
        // A group frame around the gateway, a free shape, a text and a data object beside the
        // tasks of the stored model.
        World.object(QStringLiteral("OGROUP"), 142, QStringLiteral("Decision"));
        World.object(QStringLiteral("OSHAPE"), 93, QStringLiteral("Shape"));
        World.object(QStringLiteral("OTEXT"), 80, QStringLiteral("Orders arrive by mail and by phone"));
        World.object(QStringLiteral("ODATA"), 203, QStringLiteral("Order form with a long caption"));
        World.occurrence(QStringLiteral("SGROUP"), QStringLiteral("OGROUP"), 704, 80, 144, 112, 142, 0, 20);
        World.occurrence(QStringLiteral("SSHAPE"), QStringLiteral("OSHAPE"), 1216, 96, 96, 64, 93, 0, 2);
        World.occurrence(QStringLiteral("STEXT"), QStringLiteral("OTEXT"), 1216, 224, 160, 64, 80, 0, 2);
        World.occurrence(QStringLiteral("SDATA"), QStringLiteral("ODATA"), 288, 320, 64, 80, 203, 0, 2);
        World.connector(QStringLiteral("C6"), QStringLiteral("STASK1"), QStringLiteral("SDATA"));
    }

    // The window opened at the stored zoom, with a task and a relationship selected.
    TfrmModel* open(double pZoom)
    {
        World.exec(QStringLiteral("UPDATE dbModel SET Bench1Value=%1, Bench2Value=0, Bench3Value=0 WHERE ModelID='M1'")
                       .arg(pZoom));
        TfrmModel* window = World.first().load(QStringLiteral("M1"));
        EXPECT_NE(window, nullptr);
        if (!window)
            return nullptr;
        window->resize(1000, 640);
        TfrmModel::FResizeWorkArea(window);
        EXPECT_DOUBLE_EQ(window->Zoom, pZoom);
        if (comTObj* task = TfrmModel::FFindOccurrence(window, QStringLiteral("STASK2"))) {
            task->SetcSelected(true);
            task->cFirstSelected = true;
        }
        if (comTCxn* link = TfrmModel::FFindCxnOcc(window, QStringLiteral("C4-occ")))
            link->SetcSelected(true);
        window->cInvalidate();
        return window;
    }

    static QImage grab(TfrmModel* pWindow)
    {
        QWidget* canvas = pWindow->findChild<QWidget*>(QStringLiteral("pnlCanvas"));
        return canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    static QString name(double pZoom) { return QStringLiteral("model-%1").arg(int(pZoom * 10)); }

    ModelLoadWorld World{ModelLoadBackend::SQLite};
};

class ModelPicture : public ModelPictureWorld, public ::testing::WithParamInterface<double>
{
};

using ModelPictureScrolled = ModelPictureWorld;

// The number of differing pixels and the first of them.
struct PictureDifference
{
    int Count = 0;
    QPoint First{-1, -1};
};

PictureDifference compare(const QImage& pA, const QImage& pB)
{
    PictureDifference difference;
    for (int y = 0; y < pA.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(pA.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(pB.constScanLine(y));
        for (int x = 0; x < pA.width(); ++x) {
            if ((a[x] & 0xFFFFFF) == (b[x] & 0xFFFFFF))
                continue;
            if (difference.Count++ == 0)
                difference.First = QPoint(x, y);
        }
    }
    return difference;
}

// The window's picture against the reference of the name.
void check(TfrmModel* pWindow, const QString& pName)
{
    const QImage picture = ModelPictureWorld::grab(pWindow);
    picture.save(QDir(objtest::pictureDir()).filePath(pName + QStringLiteral(".png")));
    const QString reference =
        QDir(vimotest::sourceFolder(__FILE__)).filePath(QStringLiteral("pictures/") + pName + QStringLiteral(".png"));
    if (qEnvironmentVariableIntValue("VIMO_WRITE_PICTURES") == 1) {
        QDir().mkpath(QFileInfo(reference).absolutePath());
        ASSERT_TRUE(picture.save(reference)) << reference.toStdString();
        GTEST_SKIP() << "reference written: " << reference.toStdString();
    }
    QImage expected(reference);
    ASSERT_FALSE(expected.isNull()) << reference.toStdString();
    expected = expected.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), expected.size());
    const PictureDifference difference = compare(picture, expected);
    EXPECT_EQ(difference.Count, 0) << "first at " << difference.First.x() << "," << difference.First.y();

    // Painted again with nothing changed, and again after a repaint request that changed
    // nothing: the same picture.
    EXPECT_EQ(compare(ModelPictureWorld::grab(pWindow), expected).Count, 0);
    pWindow->cInvalidate();
    EXPECT_EQ(compare(ModelPictureWorld::grab(pWindow), expected).Count, 0);
}

TEST_P(ModelPicture, EqualsTheReferencePixelForPixel)
{
    const double zoom = GetParam();
    TfrmModel* window = open(zoom);
    ASSERT_NE(window, nullptr);
    check(window, name(zoom));
}

// Scrolled to the right and down, the shapes beyond the first screen come into view.
TEST_F(ModelPictureScrolled, EqualsTheReferencePixelForPixel)
{
    TfrmModel* window = open(100);
    ASSERT_NE(window, nullptr);
    window->FScrollTo(Qt::Horizontal, 400);
    window->FScrollTo(Qt::Vertical, 40);
    window->cInvalidate();
    check(window, QStringLiteral("model-scrolled"));
}

INSTANTIATE_TEST_SUITE_P(Zooms, ModelPicture, ::testing::Values(100.0, 50.0, 12.5),
                         [](const ::testing::TestParamInfo<double>& pInfo) {
                             return "At" + std::to_string(int(pInfo.param * 10));
                         });

}  // namespace
