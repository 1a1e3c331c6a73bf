// XPDL files written by other modelling tools, chosen and imported in the XPDL import dialog as
// the user does it (the ribbon button, the file in the open dialog, the big import button): the
// lanes a tool gives no position are kept with the activities inside them, nothing piled on one
// point; a file whose activities have no position says so and keeps the import disabled; a file
// the reader refuses says why.
#include "ImportWorld.h"
#include "XpdlFiles.h"
#include "XpdlOtherTools.h"

#include "diagram/comTObj.h"

#include <QHash>

using importtest::coloursInside;
using importtest::ImportWorld;

namespace otherdialogtest {

const QString cEnabled = QStringLiteral("  Importación de modelo habilitada");

QStringList shownCounts(const TfrmImportModelFile* pDialog)
{
    QStringList counts;
    for (const QLabel* value : pDialog->valFile)
        counts << value->text();
    return counts;
}

QRect areaOf(const comTObj* pObject)
{
    return QRect(pObject->Left, pObject->Top, pObject->Width, pObject->Height);
}

}  // namespace otherdialogtest

using namespace otherdialogtest;

TEST(XpdlImportOtherTools, LanesWithoutPositionsArePlacedWithTheirActivitiesInsideAndNoPile)
{
    ImportWorld w;
    TfrmModel* window = w.openEmpty("M-XPDL", 150);
    ASSERT_NE(window, nullptr);
    window->SetZoom(100.0);
    const QString file = xpdltest::writeFile(xpdlothers::lanesWithoutPositions(), QStringLiteral("taller.xpdl"));
    QImage dialogPicture;
    const bool shown = w.throughRibbon<TfrmImportXPDL>("btnImportXPDL", [&](TfrmImportXPDL* d) {
        ImportWorld::chooseFile(d, file);
        // Lanes, tasks, gateways, events, artifacts, transitions, associations, messages.
        EXPECT_EQ(shownCounts(d), (QStringList{"3", "3", "1", "2", "1", "5", "0", "0"}));
        EXPECT_EQ(d->pnlMessage->text(), cEnabled);
        d->cApplySkin(w.mdi().AppSkin.cDialogSkin());
        dialogPicture = d->grab().toImage();
        ImportWorld::runImport(d);
        EXPECT_TRUE(d->LastRunOK) << d->LastFailure.toStdString();
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(w.dialogs.Messages, QStringList());
    EXPECT_TRUE(dialogPicture.save(importtest::picturePath(QStringLiteral("xpdl-import-other-tool-dialog.png"))));

    TfrmModel* after = w.mdi().FModelWindow();
    ASSERT_EQ(after, window);
    // Each object lies in the band of the lane its graphics name, the lanes one below the other in
    // file order.
    const QHash<QString, QString> laneOf = {
        {QStringLiteral("Entrada"), QStringLiteral("Mostrador")},
        {QStringLiteral("Recoger aparato"), QStringLiteral("Mostrador")},
        {QStringLiteral("Diagnosticar"), QStringLiteral("Trastienda")},
        {QStringLiteral("¿Reparable?"), QStringLiteral("Trastienda")},
        {QStringLiteral("Revisar a diario"), QStringLiteral("Trastienda")},
        {QStringLiteral("Reparar"), QStringLiteral("Banco")},
        {QStringLiteral("Listo"), QStringLiteral("Banco")},
    };
    QHash<QString, QRect> lanes;
    std::vector<const comTObj*> objects;
    for (const comTObj* o : after->cObjects()) {
        if (int(o->cObjOccType) == 146)
            lanes.insert(o->cName, areaOf(o));
        else
            objects.push_back(o);
    }
    ASSERT_EQ(lanes.size(), 3) << w.occurrences("M-XPDL").join(u'\n').toStdString();
    ASSERT_EQ(objects.size(), size_t(laneOf.size())) << w.occurrences("M-XPDL").join(u'\n').toStdString();
    EXPECT_LT(lanes[QStringLiteral("Mostrador")].top(), lanes[QStringLiteral("Trastienda")].top());
    EXPECT_LT(lanes[QStringLiteral("Trastienda")].top(), lanes[QStringLiteral("Banco")].top());
    for (size_t i = 0; i < objects.size(); ++i) {
        const QString name = objects[i]->cName.simplified();
        ASSERT_TRUE(laneOf.contains(name)) << name.toStdString();
        const QRect lane = lanes.value(laneOf.value(name));
        const QRect area = areaOf(objects[i]);
        // The lane's control is its header; its band runs to the right of it at the same height.
        EXPECT_TRUE(area.center().y() > lane.top() && area.center().y() < lane.bottom() && area.left() > lane.right())
            << name.toStdString() << " lies outside its lane";
        for (size_t k = i + 1; k < objects.size(); ++k)
            EXPECT_FALSE(area.intersects(areaOf(objects[k])))
                << name.toStdString() << " lies on " << objects[k]->cName.toStdString();
    }
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ModelID='M-XPDL'")), 5);

    // What the user sees: every object drawn inside the canvas, each lane band drawn.
    after->resize(1400, 980);
    after->cInvalidate();
    QTest::qWait(20);
    auto* canvas = after->findChild<QWidget*>(QStringLiteral("pnlCanvas"));
    ASSERT_NE(canvas, nullptr);
    const QImage picture = canvas->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(importtest::picturePath(QStringLiteral("xpdl-import-other-tool.png"))));
    for (const comTObj* o : objects) {
        ASSERT_TRUE(picture.rect().contains(areaOf(o))) << o->cName.toStdString();
        EXPECT_GE(coloursInside(picture, areaOf(o)), 2) << o->cName.toStdString() << ": nothing drawn there";
    }
    for (auto lane = lanes.cbegin(); lane != lanes.cend(); ++lane) {
        const QRect header(lane->left(), lane->top(), 40, lane->height());
        ASSERT_TRUE(picture.rect().contains(header)) << lane.key().toStdString();
        EXPECT_GE(coloursInside(picture, header), 2) << lane.key().toStdString() << ": no lane drawn";
    }
}

// The XPDL 1.0 file places its activities only in an editor's own attributes: its transitions
// are counted, the status line says why nothing can be imported, and the import stays disabled.
// A file of the same tool family in XPDL 2.1 is then read and imported in the same dialog.
TEST(XpdlImportOtherTools, AFileWithoutPositionsSaysSoAndTheNextFileImports)
{
    ImportWorld w;
    w.openEmpty("M-XPDL", 150);
    const QString old = xpdltest::writeFile(xpdlothers::xpdl10WithoutGraphics(), QStringLiteral("pedidos-1.0.xpdl"));
    const QString prefixed = xpdltest::writeFile(xpdlothers::prefixed21(), QStringLiteral("reclamaciones.xpdl"));
    const bool shown = w.throughRibbon<TfrmImportXPDL>("btnImportXPDL", [&](TfrmImportXPDL* d) {
        ImportWorld::chooseFile(d, old);
        EXPECT_EQ(shownCounts(d), (QStringList{"0", "0", "0", "0", "0", "3", "0", "0"}));
        EXPECT_EQ(d->txtFileCount[5]->text(), QStringLiteral("Transiciones"));
        EXPECT_EQ(d->pnlMessage->text(),
                  QStringLiteral("  El archivo no contiene posiciones de las actividades: no se puede importar."));
        EXPECT_FALSE(d->actExecute->isEnabled());
        EXPECT_FALSE(d->btnExecuteBig->isEnabled());
        d->cApplySkin(w.mdi().AppSkin.cDialogSkin());
        EXPECT_TRUE(d->grab().save(importtest::picturePath(QStringLiteral("xpdl-import-no-positions-dialog.png"))));
        QTest::mouseClick(d->btnExecuteBig, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible()) << "a disabled import does nothing";

        ImportWorld::chooseFile(d, prefixed);
        EXPECT_EQ(shownCounts(d), (QStringList{"2", "2", "1", "2", "1", "4", "1", "0"}));
        EXPECT_EQ(d->pnlMessage->text(), cEnabled);
        ImportWorld::runImport(d);
        EXPECT_TRUE(d->LastRunOK) << d->LastFailure.toStdString();
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(w.dialogs.Messages, QStringList());
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='M-XPDL' AND ObjectOccType=146")), 2);
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='M-XPDL'")), 8);
    // Task names come wrapped at 17 characters.
    EXPECT_EQ(w.rows(QStringLiteral("SELECT d.Name FROM dbObjectOcc o, dbObject d WHERE o.ObjectID = d.ObjectID AND "
                                    "o.ModelID = 'M-XPDL' AND d.ObjectType IN (191, 194) ORDER BY d.ObjectType")),
              (QStringList{QStringLiteral("Peritar"), QStringLiteral("Revisar\r\nreclamación")}));
}

// A file beyond one of the reader's tables is refused by the reader itself: the status line
// gives its reason instead of zero totals and nothing said.
TEST(XpdlImportOtherTools, AFileTheReaderRefusesSaysWhyOnTheStatusLine)
{
    ImportWorld w;
    w.openEmpty("M-XPDL", 150);
    QByteArray pools;
    for (int i = 0; i < 501; ++i)
        pools += "<Pool Id=\"p" + QByteArray::number(i) + "\" Process=\"x\" BoundaryVisible=\"true\">"
                 + xpdltest::graphics(0, i * 10, 100, 10) + "</Pool>\r\n";
    const QString file = xpdltest::writeFile(xpdltest::package("<Pools>\r\n" + pools + "</Pools>"), QStringLiteral("grande.xpdl"));
    const QString good = xpdltest::writeFile(xpdlothers::prefixed21(), QStringLiteral("reclamaciones.xpdl"));
    w.throughRibbon<TfrmImportXPDL>("btnImportXPDL", [&](TfrmImportXPDL* d) {
        ImportWorld::chooseFile(d, good);
        ASSERT_TRUE(d->actExecute->isEnabled());
        ImportWorld::chooseFile(d, file);
        EXPECT_EQ(d->XPDLImport->QuantPools, 0);
        EXPECT_EQ(d->valFile[0]->text(), QStringLiteral("0"));
        EXPECT_FALSE(d->actExecute->isEnabled());
        EXPECT_EQ(d->pnlMessage->text(), QStringLiteral("  El archivo supera el límite de 500 pools; no se importa nada."));
    });
}
