// The BPMN import dialog end to end: a real file read by the BPMN engine, the ARIS language
// choice, the placement into an empty BPMN model through the main window's action, the steps
// after it; pictures of the dialog and of the imported model.
#include "ImportWorld.h"

#include "support/BpmnFixtures.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kfgDocks.h"

#include <QImage>
#include <QProcess>

using importtest::ImportWorld;

namespace bpmndialogtest {

// An ARIS export: default names, with English and (when asked) Spanish translations; a lane, a
// task, an end event and a text annotation joined to the task.
QByteArray arisFile(bool pSpanish)
{
    // Builds the extensionElements fragment that carries an element's translated names. The
    // English translation is written on each call and the Spanish one only when pSpanish is set,
    // so names("Done", "Terminado") gives "Done" alone in the English file. The name attributes
    // keep a third text such as "End base", so a name found in the repository tells which of the
    // three choices the import used.
    const auto names = [pSpanish](const char* pEnglish, const char* pSpanish_) {
        QByteArray text = QByteArray("<semantic:extensionElements><i18n:translation target=\"@name\" xml:lang=\"en\">")
                          + pEnglish + "</i18n:translation>";
        if (pSpanish)
            text += QByteArray("<i18n:translation target=\"@name\" xml:lang=\"es\">") + pSpanish_
                    + "</i18n:translation>";
        return text + "</semantic:extensionElements>";
    };
    // The shapes leave out the participant, so the lane is the only container with bounds. The
    // association is drawn to (360, 50), the middle of the note's bottom side (300 + 120 / 2, 10 +
    // 40), so a connector docked at the left middle cannot have its dock from the drawn waypoints.
    // The sequence flow enters the end event at its left side, (400, 120).
    return QByteArray(R"XML(<?xml version="1.0" encoding="UTF-8"?>
<semantic:definitions xmlns:semantic="http://www.omg.org/spec/BPMN/20100524/MODEL" xmlns:bpmndi="http://www.omg.org/spec/BPMN/20100524/DI" xmlns:dc="http://www.omg.org/spec/DD/20100524/DC" xmlns:di="http://www.omg.org/spec/DD/20100524/DI" xmlns:aris="http://www.aris.com/bpmn/extensions" xmlns:i18n="http://www.omg.org/spec/BPMN/non-normative/extensions/i18n/1.0" id="Defs" targetNamespace="http://example.com/aris">
  <semantic:collaboration id="Collab">
    <semantic:participant id="Part" name="Empresa" processRef="Proc"/>
  </semantic:collaboration>
  <semantic:process id="Proc">
    <semantic:laneSet id="LS">
      <semantic:lane id="Lane" name="Lane base">)XML")
           + names("Hiring", "Contratación") + R"XML(</semantic:lane>
    </semantic:laneSet>
    <semantic:userTask id="Task" name="Task base">)XML" + names("Interview", "Entrevistar") + R"XML(</semantic:userTask>
    <semantic:endEvent id="End" name="End base">)XML" + names("Done", "Terminado") + R"XML(</semantic:endEvent>
    <semantic:textAnnotation id="Note"><semantic:text>Ver el expediente</semantic:text></semantic:textAnnotation>
    <semantic:association id="Assoc" sourceRef="Task" targetRef="Note"/>
    <semantic:sequenceFlow id="Flow" sourceRef="Task" targetRef="End"/>
  </semantic:process>
  <bpmndi:BPMNDiagram id="Diagram">
    <bpmndi:BPMNPlane id="Plane" bpmnElement="Collab">
      <bpmndi:BPMNShape id="ShapeLane" bpmnElement="Lane"><dc:Bounds x="0" y="0" width="700" height="240"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="ShapeTask" bpmnElement="Task"><dc:Bounds x="120" y="80" width="100" height="80"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="ShapeEnd" bpmnElement="End"><dc:Bounds x="400" y="102" width="36" height="36"/></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="ShapeNote" bpmnElement="Note"><dc:Bounds x="300" y="10" width="120" height="40"/></bpmndi:BPMNShape>
      <bpmndi:BPMNEdge id="EdgeFlow" bpmnElement="Flow"><di:waypoint x="220" y="120"/><di:waypoint x="400" y="120"/></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge id="EdgeAssoc" bpmnElement="Assoc"><di:waypoint x="170" y="80"/><di:waypoint x="360" y="50"/></bpmndi:BPMNEdge>
    </bpmndi:BPMNPlane>
  </bpmndi:BPMNDiagram>
</semantic:definitions>
)XML";
}

QStringList comboItems(const QComboBox* pCombo)
{
    QStringList items;
    for (int i = 0; i < pCombo->count(); ++i)
        items << pCombo->itemText(i);
    return items;
}

// Picks the entry with the keyboard, as a person does with the list focused.
void pickLanguage(QComboBox* pCombo, const QString& pText)
{
    pCombo->setFocus();
    const int target = pCombo->findText(pText);
    // An ASSERT leaves only this function, not the calling test: after a failure here the caller
    // goes on with the old selection. The macro also needs the function to return void.
    ASSERT_GE(target, 0) << pText.toStdString();
    // Each key press should move the selection one entry towards the target: from "Español" at 2
    // to "Inglés" at 1 takes one Key_Up. The guard ends the loop after ten presses, so a list that
    // ignores the keys fails the check below and does not hang the run.
    for (int guard = 0; pCombo->currentIndex() != target && guard < 10; ++guard)
        QTest::keyClick(pCombo, pCombo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(pCombo->currentIndex(), target);
}

}  // namespace bpmndialogtest

using namespace bpmndialogtest;

// Follows one import from the file to the repository rows, the window's controls and the painted
// canvas. The parts build on each other: the language picked in the dialog decides the names
// expected in the rows, and the pictures need the model that the import left in the window.
TEST(BpmnImportDialog, AnArisFileOffersItsLanguagesAndImportsTheChosenOne)
{
    ImportWorld w;
    TfrmModel* window = w.openEmpty("M-BPMN", 150);
    ASSERT_NE(window, nullptr);
    // Away from the standard zoom, so that the reset shows.
    window->SetZoom(100.0);
    const QString file = bpmnfixtures::writeFile(QStringLiteral("contratar.bpmn"), arisFile(true));
    QImage dialogPicture;
    // The lambda works on the open dialog and writes its picture to a variable outside, because
    // the dialog is not used after the call. The result is asserted afterwards: if the dialog
    // never opened, the checks inside would not have run and their silence would prove nothing.
    const bool shown = w.throughRibbon<TfrmImportBPMN>("btnImportBPMN", [&](TfrmImportBPMN* d) {
        ImportWorld::chooseFile(d, file);
        EXPECT_TRUE(d->pnlArisLanguage->isVisible());
        EXPECT_EQ(comboItems(d->cboLanguageText),
                  (QStringList{QStringLiteral("Default"), QStringLiteral("Inglés"), QStringLiteral("Español")}));
        // The two lists run in parallel: position 1 is "Inglés" in one and 10 in the other. The
        // second one stays hidden and gives the number that LanguageNumber must hold after the
        // import.
        EXPECT_EQ(comboItems(d->cboLanguageCode), (QStringList{QStringLiteral("-1"), QStringLiteral("10"),
                                                               QStringLiteral("30")}));
        EXPECT_EQ(d->cboLanguageText->currentText(), QStringLiteral("Español")) << "the reader's language, 30";
        EXPECT_FALSE(d->cboLanguageCode->isVisible());
        // The file has one userTask, which is the 1 counted here under the label "Tarea".
        EXPECT_EQ(d->valFile[1]->text(), QStringLiteral("1"));
        EXPECT_EQ(d->txtFileCount[1]->text(), QStringLiteral("Tarea"));
        EXPECT_TRUE(d->actExecute->isEnabled());
        pickLanguage(d->cboLanguageText, QStringLiteral("Inglés"));
        d->cApplySkin(w.mdi().AppSkin.cDialogSkin());
        // Taken after the language is picked and before the run, so the picture shows the dialog
        // as the user sees it when about to import.
        dialogPicture = d->grab().toImage();
        ImportWorld::runImport(d);
        EXPECT_TRUE(d->LastRunOK);
        EXPECT_EQ(d->BPMNImport.LanguageNumber, 10);
    });
    ASSERT_TRUE(shown);
    ASSERT_FALSE(dialogPicture.isNull());
    EXPECT_TRUE(dialogPicture.save(importtest::picturePath(QStringLiteral("bpmn-import-dialog.png"))));
    EXPECT_EQ(w.dialogs.Messages, QStringList());

    // Type 80 is the text annotation; it is left out because the list compares the names that have
    // translations.
    const QStringList names = w.rows(QStringLiteral("SELECT d.Name FROM dbObjectOcc o, dbObject d WHERE "
                                                    "o.ObjectID=d.ObjectID AND o.ModelID='M-BPMN' AND d.ObjectType<>80 "
                                                    "ORDER BY d.Name"));
    // A run in the default language would give "Task base" here and one in Spanish "Entrevistar",
    // so these three names prove that the English choice reached the objects.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Done"), QStringLiteral("Hiring"), QStringLiteral("Interview")}));
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='M-BPMN' AND ObjectOccType=146")),
              1)
        << "the participant has no bounds: only its lane becomes a container";

    TfrmModel* after = w.mdi().FModelWindow();
    // The import must fill the window that was already open. The checks below read its controls
    // through this pointer.
    ASSERT_EQ(after, window);
    EXPECT_DOUBLE_EQ(after->Zoom, 75.0) << "the zoom is reset after an import that created objects";
    // The annotation's connector end sits in the middle of its left side, in the window and in
    // the saved row, whichever end the methodology made it.
    bool annotationSeen = false;
    for (comTCxn* c : after->cConnectors()) {
        if (c->cDestiny() && c->cDestiny()->cObjectType() == 80) {
            annotationSeen = true;
            EXPECT_EQ(c->cDestinyDock, int(eDockLeftMiddle));
        }
        if (c->cOrigin() && c->cOrigin()->cObjectType() == 80) {
            annotationSeen = true;
            EXPECT_EQ(c->cOriginDock, int(eDockLeftMiddle));
        }
    }
    // Without this flag the loop above would also pass with no connector at the annotation, since
    // it would then compare nothing.
    EXPECT_TRUE(annotationSeen) << w.occurrences("M-BPMN").join(u'/').toStdString() << " -- "
                                << w.connectors("M-BPMN").join(u'/').toStdString();
    // One half of the union finds the annotation as origin, the other as destiny. The file has one
    // association, so exactly one row is expected, from either half; UNION ALL keeps equal rows,
    // so a connector stored twice would show as a second entry.
    EXPECT_EQ(w.rows(QStringLiteral("SELECT x.DockOrigin FROM dbConnectorOcc x, dbConnector c, dbObject d WHERE "
                                    "x.ConnectorID=c.ConnectorID AND c.ObjectIDOrigin=d.ObjectID AND d.ObjectType=80 "
                                    "UNION ALL SELECT x.DockDestiny FROM dbConnectorOcc x, dbConnector c, dbObject d "
                                    "WHERE x.ConnectorID=c.ConnectorID AND c.ObjectIDDestiny=d.ObjectID AND "
                                    "d.ObjectType=80")),
              QStringList{QString::number(int(eDockLeftMiddle))});
    // The end event's caption is on a side where no connector is docked.
    const auto captionSide = [](int pPosition) {
        // Caption positions and dock sides are different enumerations, so the position is
        // translated before the two are compared. A position other than these four gives dsNone.
        switch (pPosition) {
        case eLeft: return int(dsLeft);
        case eRight: return int(dsRight);
        case eTop: return int(dsTop);
        case eBottom: return int(dsBottom);
        default: return int(dsNone);
        }
    };
    for (comTObj* o : after->cObjects())
        if (o->cObjectType() == 180)
            for (comTCxn* c : after->cConnectors())
                if (c->cDestiny() == o) {
                    // Only the incoming end is looked at, because in this file the end event has
                    // one sequence flow, which ends there, and none that leaves it.
                    EXPECT_NE(kfgDockSide(c->cDestinyDock), captionSide(int(o->cNamePosition())))
                        << "caption " << int(o->cNamePosition()) << " dock " << c->cDestinyDock;
                }

    after->resize(1000, 700);
    after->cInvalidate();
    // Runs the event loop for a moment so that the pending resize and repaint are handled before
    // the canvas is grabbed.
    QTest::qWait(20);
    auto* canvas = after->findChild<QWidget*>(QStringLiteral("pnlCanvas"));
    ASSERT_NE(canvas, nullptr);
    const QImage model = canvas->grab().toImage();
    ASSERT_FALSE(model.isNull());
    EXPECT_TRUE(model.save(importtest::picturePath(QStringLiteral("bpmn-import-model.png"))));
    bool taskSeen = false;
    for (comTObj* o : after->cObjects())
        if (o->cObjectType() == 194) {
            taskSeen = true;
            // Counts the pixels of each colour inside the task, leaving out a margin of four on
            // every side so that the outermost edge does not count as drawing. A blank area gives
            // one entry; a symbol or a caption on its background gives at least two. Left and Top
            // serve directly as picture coordinates, which needs the canvas grabbed at one pixel
            // per unit.
            QHash<QRgb, int> colours;
            for (int y = o->Top + 4; y < o->Top + o->Height - 4; ++y)
                for (int x = o->Left + 4; x < o->Left + o->Width - 4; ++x)
                    ++colours[model.pixel(x, y)];
            EXPECT_GE(colours.size(), 2) << "the task's area is one flat colour: nothing was drawn there";
        }
    EXPECT_TRUE(taskSeen);
}

TEST(BpmnImportDialog, LanguageChoiceWithoutTheReadersLanguage)
{
    // English only: nothing is selected after reading, and the import takes "Default" (-1),
    // which differs from 30 and re-reads the file with the default names. A file that is not
    // from ARIS hides the choice and imports without a re-read.
    const struct
    {
        const char* Name;
        QByteArray Bytes;
        // Whether the language panel must be visible once the file is read.
        bool Panel;
        // Compared only when Panel is true; in the other case the value is not looked at.
        int SelectedAfterRead;
        // The number the reader must hold after the run: -1 when "Default" was taken, 30 when the
        // language set before the reading was left alone.
        int LanguageAfterImport;
        // Must be written in sorted order, because the names found are sorted before the
        // comparison.
        QStringList Names;
    } cases[] = {
        {"english only", arisFile(false), true, -1, -1,
         {QStringLiteral("End base"), QStringLiteral("Lane base"), QStringLiteral("Task base")}},
        {"not from ARIS", bpmnfixtures::plainProcess("Pedido recibido", "Revisar pedido", "Pedido cerrado"), false, -1, 30,
         {QStringLiteral("Pedido cerrado"), QStringLiteral("Pedido recibido"), QStringLiteral("Revisar pedido")}},
    };
    // Each case gets its own world and empty model, so the rows of one cannot be counted in the
    // next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ImportWorld w;
        w.openEmpty("M-BPMN", 150);
        const QString file = bpmnfixtures::writeFile(QStringLiteral("aris.bpmn"), c.Bytes);
        w.throughRibbon<TfrmImportBPMN>("btnImportBPMN", [&](TfrmImportBPMN* d) {
            // Set before the file is chosen, so that both cases start from a known language. The
            // first must move away from 30 and the second must still have it after the import.
            d->BPMNImport.cSetLanguage(30);
            ImportWorld::chooseFile(d, file);
            EXPECT_EQ(d->pnlArisLanguage->isVisible(), c.Panel);
            if (c.Panel) {
                EXPECT_EQ(d->cboLanguageText->currentIndex(), c.SelectedAfterRead);
            }
            ImportWorld::runImport(d);
            EXPECT_EQ(d->BPMNImport.LanguageNumber, c.LanguageAfterImport);
        });
        // Long names come wrapped into lines.
        const QStringList names = w.rows(QStringLiteral("SELECT d.Name FROM dbObjectOcc o, dbObject d WHERE "
                                                        "o.ObjectID=d.ObjectID AND o.ModelID='M-BPMN' AND "
                                                        "d.ObjectType<>80"))
                                      .replaceInStrings(QStringLiteral("\r\n"), QStringLiteral(" "));
        // The query sets no order, so the names are sorted here, after their line breaks have
        // become blanks.
        QStringList sorted = names;
        sorted.sort();
        EXPECT_EQ(sorted.join(u'/').toStdString(), c.Names.join(u'/').toStdString());
    }
}

// A good file is chosen first, on purpose: the button is then enabled, the task count is 1 and the
// language panel is showing. The bad file has to undo all three, which a dialog opened directly on
// it could not prove.
TEST(BpmnImportDialog, AFileThatCannotBeReadKeepsTheImportDisabled)
{
    ImportWorld w;
    w.openEmpty("M-BPMN", 150);
    const QString good = bpmnfixtures::writeFile(QStringLiteral("bueno.bpmn"), arisFile(true));
    // A start tag that never closes, so the XML parser itself must refuse it.
    const QString bad = bpmnfixtures::writeFile(QStringLiteral("malo.bpmn"), QByteArray("<semantic:definitions"));
    w.throughRibbon<TfrmImportBPMN>("btnImportBPMN", [&](TfrmImportBPMN* d) {
        ImportWorld::chooseFile(d, good);
        ASSERT_TRUE(d->actExecute->isEnabled());
        ImportWorld::chooseFile(d, bad);
        // The dialog keeps the name of the file last chosen even though it could not be read, and
        // does not fall back to the good one.
        EXPECT_EQ(d->DialogFileName.toStdString(), bad.toStdString());
        EXPECT_FALSE(d->actExecute->isEnabled());
        EXPECT_EQ(d->valFile[1]->text(), QStringLiteral("0"));
        EXPECT_FALSE(d->pnlArisLanguage->isVisible());
        EXPECT_EQ(d->pnlMessage->text(), QStringLiteral("  El archivo no pudo ser leído o no es un archivo XML válido"));
    });
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='M-BPMN'")), 0);
}

// Checks the test data and not the importer: a fixture with broken XML would make the other tests
// fail for the wrong reason.
TEST(BpmnImportDialog, FixturesAreWellFormedForAnIndependentReader)
{
    // Both forms of the ARIS file are listed because its text is joined from pieces that depend on
    // the parameter.
    const std::pair<const char*, QByteArray> fixtures[] = {
        {"aris-en-es.bpmn", arisFile(true)}, {"aris-en.bpmn", arisFile(false)}, {"plain.bpmn", bpmnfixtures::plainProcess("Pedido recibido", "Revisar pedido", "Pedido cerrado")}};
    for (const auto& [name, bytes] : fixtures) {
        QProcess lint;
        // Needs xmllint on the search path. With --noout it prints no document and reports
        // malformed XML through its exit code; it checks the syntax, not the BPMN schema.
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), bpmnfixtures::writeFile(QLatin1String(name), bytes)});
        // False when the program could not be started or ran longer than 30 seconds, so a machine
        // without xmllint fails here and does not skip the test.
        ASSERT_TRUE(lint.waitForFinished(30000)) << name;
        EXPECT_EQ(lint.exitCode(), 0) << name << ": " << lint.readAllStandardError().toStdString();
    }
}

// Files as other tools write them, imported by clicks: every element stands in the lane the
// file puts it in, no two at one point, and the lanes are kept.
TEST(BpmnImportDialog, FilesOfOtherToolsArePlacedInTheirLanes)
{
    const struct
    {
        // Selects the fixture's bytes and also names the written file and the saved picture.
        const char* File;
        std::vector<std::pair<const char*, const char*>> LaneOf;  // element name, lane name
    } cases[] = {
        {"default-namespace.bpmn",
         {{"Pedido recibido", "Pedidos"}, {"Revisar pedido", "Pedidos"}, {"¿Correcto?", "Pedidos"},
          {"Pagar factura", "Pagos"}, {"Pedido pagado", "Pagos"}}},
        {"diagram-per-pool.bpmn",
         {{"Venta", "Tienda"}, {"Preparar envío", "Tienda"}, {"Recoger paquete", "Transportista"},
          {"Entregar", "Transportista"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        ImportWorld w;
        w.openEmpty("M-BPMN", 150);
        const QString file = bpmnfixtures::writeFile(QLatin1String(c.File), bpmnfixtures::otherTool(c.File));
        w.throughRibbon<TfrmImportBPMN>("btnImportBPMN", [&](TfrmImportBPMN* d) {
            ImportWorld::chooseFile(d, file);
            EXPECT_EQ(d->valFile[0]->text(), QStringLiteral("2"));
            ImportWorld::runImport(d);
            EXPECT_TRUE(d->LastRunOK);
        });
        EXPECT_EQ(w.dialogs.Messages, QStringList());
        TfrmModel* window = w.mdi().FModelWindow();
        ASSERT_NE(window, nullptr);
        QHash<QString, QRect> lanes;
        // Top left corners of the objects placed so far. Two objects with the same corner are
        // reported; a mere overlap is not.
        QSet<QPair<int, int>> corners;
        int objects = 0;
        for (comTObj* o : window->cObjects()) {
            const QRect rect(o->Left, o->Top, o->Width, o->Height);
            // Lanes are set aside by name and are not counted as objects. Two lanes of one name
            // would take a single entry, so the size of 2 checked below also asks for two
            // different names.
            if (int(o->cObjOccType) == 146) {
                lanes.insert(o->cName, rect);
                continue;
            }
            ++objects;
            EXPECT_FALSE(corners.contains({rect.left(), rect.top()})) << o->cName.toStdString() << " shares its place";
            corners.insert({rect.left(), rect.top()});
        }
        EXPECT_EQ(lanes.size(), 2) << QStringList(lanes.keys()).join(u'/').toStdString();
        // The file may bring more objects than the table lists, hence a lower limit and not an
        // exact count.
        EXPECT_GE(objects, int(c.LaneOf.size()));
        for (const auto& [element, lane] : c.LaneOf) {
            const QString name = QString::fromUtf8(element);
            const comTObj* found = nullptr;
            // Long names hold line breaks in the window, so they are turned into blanks before the
            // comparison with the table.
            for (comTObj* o : window->cObjects())
                if (QString(o->cName).replace(QStringLiteral("\r\n"), QStringLiteral(" ")) == name)
                    found = o;
            // Ends the test for an element that was not placed, before the next line would read
            // through a null pointer.
            ASSERT_NE(found, nullptr) << element;
            const QPoint centre(found->Left + found->Width / 2, found->Top + found->Height / 2);
            // A horizontal lane's control is its header; its band runs to the right of it.
            const QRect area = lanes.value(QString::fromUtf8(lane));
            // A lane name that was not found gives an empty rectangle, which the width condition
            // turns into a failure. QRect's right() is x + width - 1, so a header at x 0 and 30
            // wide ends at 29 and the element's centre must be at 30 or more. Vertically the
            // centre must lie strictly within the header's height; how far the band reaches to the
            // right is not checked.
            EXPECT_TRUE(area.width() > 0 && centre.x() > area.right() && centre.y() > area.top() && centre.y() < area.bottom()) << element << " at " << centre.x() << "," << centre.y() << " is not in "
                                               << lane << " " << area.x() << "," << area.y() << " " << area.width()
                                               << "x" << area.height() << " of " << QStringList(lanes.keys()).join(u'/').toStdString();
        }
        window->resize(1200, 800);
        window->cInvalidate();
        QTest::qWait(20);
        auto* canvas = window->findChild<QWidget*>(QStringLiteral("pnlCanvas"));
        ASSERT_NE(canvas, nullptr);
        const QImage picture = canvas->grab().toImage();
        EXPECT_TRUE(picture.save(importtest::picturePath(QStringLiteral("bpmn-import-") + QLatin1String(c.File) +
                                                         QStringLiteral(".png"))));
    }
}

// The import is never started here, so the message must come from choosing the file. It is the one
// message expected.
TEST(BpmnImportDialog, AFileWithNothingOfBpmnSaysSoAndKeepsTheImportDisabled)
{
    ImportWorld w;
    w.openEmpty("M-BPMN", 150);
    const QString file = bpmnfixtures::writeFile(QStringLiteral("catalogo.bpmn"), bpmnfixtures::notBpmn());
    w.throughRibbon<TfrmImportBPMN>("btnImportBPMN", [&](TfrmImportBPMN* d) {
        ImportWorld::chooseFile(d, file);
        EXPECT_FALSE(d->actExecute->isEnabled());
        EXPECT_FALSE(d->btnExecuteBig->isEnabled());
        EXPECT_EQ(d->valFile[1]->text(), QStringLiteral("0"));
    });
    EXPECT_EQ(w.dialogs.Messages, QStringList{QStringLiteral("El archivo no contiene elementos del modelo BPMN 2.0")});
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='M-BPMN'")), 0);
}

// The re-read in the chosen language runs before the import's transaction; when it fails or
// finds nothing, the run stops with the reason and nothing is placed.
TEST(BpmnImportDialog, AFailedReReadStopsTheRun)
{
    // The common start of both the stored failure and the message shown; the particular reason
    // comes after a blank line.
    const QString unreadable = QStringLiteral("El archivo no pudo ser leído o no es un archivo XML válido");
    const struct
    {
        const char* Case;
        QByteArray Replacement;  // empty: the file is deleted
        // Only the beginning of the reason, since the comparison is by prefix and more text may
        // follow it.
        const char* Reason;
    } cases[] = {
        {"damaged", QByteArray("<semantic:definitions"), "No se puede leer el archivo "},
        {"without elements", arisFile(true).replace("semantic:userTask", "semantic:documentation")
                                 .replace("semantic:endEvent", "semantic:documentation")
                                 .replace("semantic:textAnnotation", "semantic:documentation"),
         "El archivo no contiene elementos del modelo BPMN 2.0"},
        {"deleted", QByteArray(), "No se puede leer el archivo "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        ImportWorld w;
        w.openEmpty("M-BPMN", 150);
        const QString file = bpmnfixtures::writeFile(QStringLiteral("aris.bpmn"), arisFile(true));
        w.throughRibbon<TfrmImportBPMN>("btnImportBPMN", [&](TfrmImportBPMN* d) {
            ImportWorld::chooseFile(d, file);
            ASSERT_TRUE(d->actExecute->isEnabled());
            // The file was read in the reader's language, so picking another one is what makes the
            // run read it again. Without this step the change made to the file below could pass
            // unnoticed.
            pickLanguage(d->cboLanguageText, QStringLiteral("Inglés"));
            // Happens between the first reading and the run, so the dialog still holds valid data
            // from a file that is now different or gone.
            QFile::remove(file);
            if (!c.Replacement.isEmpty()) {
                // Closed by its destructor at the end of this block, which puts the bytes on disk
                // before the import reads them.
                QFile changed(file);
                ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
                changed.write(c.Replacement);
            }
            ImportWorld::runImport(d);
            EXPECT_FALSE(d->LastRunOK);
            EXPECT_TRUE(d->LastFailure.startsWith(unreadable + QStringLiteral("\r\n\r\n") + QString::fromUtf8(c.Reason)))
                << d->LastFailure.toStdString();
        });
        // Must stop the test here, because last() may not be called on an empty list.
        ASSERT_FALSE(w.dialogs.Messages.isEmpty());
        EXPECT_TRUE(w.dialogs.Messages.last().startsWith(unreadable)) << w.dialogs.Messages.join(u'|').toStdString();
        EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='M-BPMN'")), 0);
        // Looks at the objects themselves and not only at their occurrences, so an object created
        // but never placed would be found too.
        EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE Name='Hiring' OR Name='Interview'")), 0);
        EXPECT_TRUE(w.mdi().FModelWindow()->FIsEmpty());
    }
}
