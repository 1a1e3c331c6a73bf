// A BPMN file whose diagram shapes carry no id, imported through the dialog as the user does it:
// every element lands where the file draws it, none piled on one point; a picture of the model.
#include "ImportWorld.h"

#include "support/BpmnFixtures.h"

#include "diagram/comTObj.h"

#include <QImage>

using importtest::ImportWorld;

namespace {

// Key of an element: its object type and its name without blanks or line breaks.
QString elementKey(int pObjectType, QString pName)
{
    pName.remove(u' ').remove(u'\r').remove(u'\n');
    return QString::number(pObjectType) + u':' + pName;
}

struct Centre
{
    double X = 0, Y = 0;
};

}  // namespace

TEST(BpmnImportDialog, ShapesWithoutIdsPlaceEveryElementWhereTheFileDrawsIt)
{
    QByteArray bytes;
    for (const bpmnfixtures::OtherToolFile& file : bpmnfixtures::shapesWithoutIds())
        if (qstrcmp(file.Name, "no-shape-ids.bpmn") == 0)
            bytes = file.Bytes;
    ASSERT_FALSE(bytes.isEmpty());
    const QString file = bpmnfixtures::writeFile(QStringLiteral("envios.bpmn"), bytes);

    // The centres the file gives each element (bounds with their fractions cut), by the key of
    // the object the import makes of it.
    const std::map<QString, Centre> drawn = {
        {elementKey(160, QStringLiteral("Pedido recibido")), {232 + 18, 162 + 18}},
        {elementKey(190, QStringLiteral("Revisar pedido")), {320 + 50, 140 + 40}},
        {elementKey(154, QStringLiteral("¿Correcto?")), {475 + 25, 155 + 25}},
        {elementKey(192, QStringLiteral("Avisar al almacén")), {580 + 50, 340 + 40}},
        {elementKey(180, QStringLiteral("Pedido cobrado")), {742 + 18, 362 + 18}},
        {elementKey(144, QStringLiteral("Existencias")), {620 + 25, 180 + 25}},
        {elementKey(190, QStringLiteral("Preparar envío")), {580 + 50, 560 + 40}},
    };

    ImportWorld w;
    TfrmModel* window = w.openEmpty("M-ENVIOS", 150);
    ASSERT_NE(window, nullptr);
    const bool shown = w.throughRibbon<TfrmImportBPMN>("btnImportBPMN", [&](TfrmImportBPMN* d) {
        ImportWorld::chooseFile(d, file);
        EXPECT_FALSE(d->pnlArisLanguage->isVisible());
        ImportWorld::runImport(d);
        EXPECT_TRUE(d->LastRunOK);
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(w.dialogs.Messages, QStringList());

    // The rows: each element once, its centre where the file puts it, up to the one scale and
    // shift the placement gives the whole drawing.
    std::map<QString, Centre> placed;
    const QStringList rows =
        w.rows(QStringLiteral("SELECT d.ObjectType, d.Name, o.PositionX, o.PositionY, o.SizeX, o.SizeY FROM "
                              "dbObjectOcc o, dbObject d WHERE o.ObjectID = d.ObjectID AND o.ModelID = 'M-ENVIOS'"));
    int lanes = 0;
    for (const QString& row : rows) {
        const QStringList f = row.split(u'|');
        ASSERT_EQ(f.size(), 6) << row.toStdString();
        if (f[0].toInt() == 20) {
            ++lanes;
            continue;
        }
        placed[elementKey(f[0].toInt(), f[1])] = {f[2].toInt() + f[4].toInt() / 2.0, f[3].toInt() + f[5].toInt() / 2.0};
    }
    EXPECT_EQ(lanes, 3) << rows.join(u'/').toStdString();
    for (const auto& [key, centre] : drawn)
        EXPECT_TRUE(placed.count(key)) << key.toStdString() << " not placed: " << rows.join(u'/').toStdString();
    ASSERT_GE(placed.size(), drawn.size());
    const Centre& start = placed[elementKey(160, QStringLiteral("Pedido recibido"))];
    const Centre& pick = placed[elementKey(190, QStringLiteral("Preparar envío"))];
    const double scaleX = (pick.X - start.X) / (630.0 - 250.0), scaleY = (pick.Y - start.Y) / (600.0 - 180.0);
    EXPECT_GT(scaleX, 0.5);
    EXPECT_NEAR(scaleX, scaleY, 0.01);
    QSet<QPair<int, int>> places;
    for (const auto& [key, centre] : drawn) {
        const Centre& at = placed[key];
        places.insert({int(at.X), int(at.Y)});
        EXPECT_NEAR(at.X, start.X + (centre.X - 250.0) * scaleX, 2.0) << key.toStdString();
        EXPECT_NEAR(at.Y, start.Y + (centre.Y - 180.0) * scaleY, 2.0) << key.toStdString();
    }
    EXPECT_EQ(places.size(), drawn.size()) << "elements share a place";

    // The picture: every element's symbol drawn at its own place in the window.
    TfrmModel* after = w.mdi().FModelWindow();
    ASSERT_EQ(after, window);
    after->resize(1600, 1200);
    after->cInvalidate();
    QTest::qWait(20);
    auto* canvas = after->findChild<QWidget*>(QStringLiteral("pnlCanvas"));
    ASSERT_NE(canvas, nullptr);
    const QImage picture = canvas->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(importtest::picturePath(QStringLiteral("bpmn-import-no-shape-ids.png"))));
    QSet<QPair<int, int>> windowPlaces;
    int symbols = 0;
    for (comTObj* o : after->cObjects()) {
        if (o->cObjectType() == 20 || o->cObjectType() == 80)
            continue;
        ++symbols;
        windowPlaces.insert({o->Left, o->Top});
        ASSERT_TRUE(picture.rect().contains(QRect(o->Left, o->Top, o->Width, o->Height)))
            << o->cName.toStdString() << " outside the picture " << o->Left << "," << o->Top << " in " << picture.width() << "x" << picture.height();
        QSet<QRgb> colours;
        for (int y = o->Top + 2; y < o->Top + o->Height - 2; ++y)
            for (int x = o->Left + 2; x < o->Left + o->Width - 2; ++x)
                colours.insert(picture.pixel(x, y));
        EXPECT_GE(colours.size(), 2) << o->cName.toStdString() << ": nothing drawn at its place";
    }
    EXPECT_EQ(symbols, int(drawn.size()));
    EXPECT_EQ(windowPlaces.size(), drawn.size()) << "symbols share a place in the window";
}
