// The model window's picture of a small stored model, pixel for pixel, at six zoom levels and
// scrolled: pools and lanes, captions of several object types, a group frame, a text,
// relationships as models have them (routed round a corner, with a moved middle segment, in a
// detour, straight across overlapping ends; docked on every face, on a diamond, an event and the
// centre; dotted, with arrows at either end, both or none; names placed by the route and along
// the line, over two lines, with a value line, and none), and a selected object with its handles
// and a selected relationship. The reference pictures beside this file were drawn by the window
// itself; any change to how the diagram is painted, cached or clipped must keep every one of
// their pixels.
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
        addRelationships();
    }

    // Relationships of every route shape, dock, line, arrow and name placement, stored as the
    // program stores them: the middle segment's percent in BreakX, the name's position in BreakY.
    void addRelationships()
    {
        // Two standard types (beside 3, the first with an arrow at the destination, which the
        // others use) made, as the methodology editor can, one dotted and one with arrows at both
        // ends; 108 has its arrow at the origin, 7 none.
        const int dotted = 5, both = 10;
        World.exec(QStringLiteral("UPDATE dbConnectorType SET LineStyle=1 WHERE ConnectorType=%1").arg(dotted));
        World.exec(QStringLiteral("UPDATE dbConnectorType SET ArrowOrigin=1, ArrowDestiny=1 WHERE ConnectorType=%1").arg(both));
        kClassMainServices& services = *World.first().Services;
        ASSERT_TRUE(services.Methodology.cLoadConnectorTypes(&services.qryMethod));
        // Values shown on the relationships that carry them.
        services.ShowFTE = true;
        const int arrow = World.arrowType();
        ASSERT_EQ(arrow, 3);
        const struct {
            const char* id;
            const char* from;
            const char* to;
            int type;
            int originDock, destinyDock;
            int hotSpot, namePosition;
            const char* name;
        } links[] = {
            // Out of the event's bottom round a corner into the task's left face.
            {"C7", "SSTART", "STASK3", arrow, 7, 10, 50, 50, "Corner"},
            // Bottom to top with the middle segment moved to a fifth, named at half the line.
            {"C8", "STASK2", "STASK3", dotted, 7, 4, 20, 65, "Ready"},
            // Top to top back to the left: a detour above both, moved out.
            {"C9", "STASK3", "STASK1", both, 4, 4, 3, 50, "Back"},
            // Out of the diamond's bottom into the task's right face, a value line under the name.
            {"C10", "SGATE", "STASK3", arrow, 7, 13, 50, 70, "No"},
            // Across the group frame that holds the gateway: straight, no arrow, no name.
            {"C11", "SGROUP", "SGATE", arrow, 13, 10, 50, 50, "Framed"},
            // Shape to text, the name beside the destination.
            {"C12", "SSHAPE", "STEXT", 108, 7, 4, 50, 61, "Notes"},
            // From the centre of a task, with the generic name: no name shown.
            {"C13", "STASK1", "STASK2", arrow, 2, 6, 50, 50, "Relationship"},
            // From the end event back to the start, arrowless, a name of two lines on a segment.
            {"C14", "SEND", "SSTART", 7, 10, 13, 80, 72, "Loop\r\nback"},
        };
        for (const auto& link : links) {
            const QString id = QString::fromLatin1(link.id);
            const QString from = World.value(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ObjectOccID='%1'")
                                                 .arg(QLatin1String(link.from)))
                                     .toString();
            const QString to = World.value(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ObjectOccID='%1'")
                                               .arg(QLatin1String(link.to)))
                                   .toString();
            ASSERT_TRUE(kfgInsertConnector(World.first().query(), id, QStringLiteral("G1"),
                                           QString::fromLatin1(link.name),
                                           link.type, from, to, QStringLiteral("ana"), QStringLiteral("pc")))
                << link.id;
            ASSERT_TRUE(kfgInsertCxnOcc(World.first().query(), id + QStringLiteral("-occ"), id, QStringLiteral("M1"),
                                        QLatin1String(link.from), QLatin1String(link.to), link.hotSpot, link.originDock,
                                        link.destinyDock))
                << link.id;
            World.exec(QStringLiteral("UPDATE dbConnectorOcc SET BreakX=%1, BreakY=%2 WHERE ConnectorOccID='%3-occ'")
                           .arg(link.hotSpot)
                           .arg(link.namePosition)
                           .arg(id));
        }
        World.exec(QStringLiteral("UPDATE dbConnector SET FreeValue03=30 WHERE ConnectorID='C10'"));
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

INSTANTIATE_TEST_SUITE_P(Zooms, ModelPicture, ::testing::Values(100.0, 50.0, 12.5, 137.5, 75.0, 37.5),
                         [](const ::testing::TestParamInfo<double>& pInfo) {
                             return "At" + std::to_string(int(pInfo.param * 10));
                         });

}  // namespace
