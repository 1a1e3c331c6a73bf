// The XPDL import dialog and the placement of the reader's tables into the open model, run as
// the user runs them: the ribbon button on an empty BPMN model, the file chosen, the options,
// the import button; the rows the repository then holds.
#include "ImportWorld.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/kClassUndo.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "util/kfgExchangeForms.h"
#include "util/kfgSettings.h"

#include <QProgressBar>

using importtest::ImportWorld;
using importtest::Link;
using importtest::Node;

namespace placementtest {

// A start event, a task, an end event and a text, joined start -> task -> end; the text has no
// link. Sizes equal the file's typical sizes, so the ratios map them to the defaults.
const std::vector<Node> kFlow = {
    {"N-Start", "Inicio", 5, 160, 150, 255, 40, 40},
    {"N-Task", "Revisar pedido", 3, 190, 300, 245, 100, 60},
    {"N-End", "Fin", 5, 180, 500, 255, 40, 40},
    {"N-Text", "Nota", 9, 80, 300, 400, 120, 40, 80},
};

// Brings the three boxes to the wanted state by real clicks, and clicks a box just when its state
// differs, since a click toggles. The point 8 pixels from the left falls on the indicator; the
// centre of a box wider than its caption may lie where QCheckBox does not react to the mouse.
void setOptions(TfrmImportModelFile* pDialog, bool pOccurrence, bool pColors, bool pSizes)
{
    const std::pair<QCheckBox*, bool> boxes[] = {
        {pDialog->ckbRuleOccurrence, pOccurrence}, {pDialog->ckbRuleColors, pColors}, {pDialog->ckbRuleSizes, pSizes}};
    for (const auto& [box, wanted] : boxes)
        if (box->isChecked() != wanted)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

}  // namespace placementtest

using namespace placementtest;

// State of the dialog before a file is chosen: the folder comes from the stored setting and shows
// with a leading blank, the eight counts are hidden and the three rules are ticked. Tests that do
// not call setOptions therefore import with all three rules on.
TEST(XpdlImportDialog, OpeningShowsNoFileAndKeepsTheImportDisabled)
{
    ImportWorld w;
    w.openEmpty("M-XPDL", 150);
    const QString folder = vimotest::newTempDir() + QStringLiteral("/ultimo/");
    QDir().mkpath(folder);
    // Stored before the ribbon button is pressed, because the path label is checked as soon as the
    // dialog shows.
    kfgSetLastPath(QStringLiteral("Xpdl\\"), folder);
    const bool shown = w.throughRibbon<TfrmImportXPDL>("btnImportXPDL", [&](TfrmImportXPDL* d) {
        EXPECT_EQ(d->lblFile->text(), QStringLiteral(" No definido"));
        EXPECT_EQ(d->lblPath->text(), QLatin1Char(' ') + folder);
        EXPECT_FALSE(d->actExecute->isEnabled());
        EXPECT_FALSE(d->btnExecuteBig->isEnabled());
        EXPECT_EQ(d->pnlMessage->text(), QStringLiteral("  Por favor especifique un archivo XPDL para importar"));
        // The counts hold a dash and are hidden, which tells a dialog without a file from one
        // whose file was counted as 0.
        for (size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(d->valFile[i]->text(), QStringLiteral("-"));
            EXPECT_FALSE(d->valFile[i]->isVisible());
        }
        EXPECT_TRUE(d->ckbRuleOccurrence->isChecked() && d->ckbRuleColors->isChecked() && d->ckbRuleSizes->isChecked());
        QTest::keyClick(d, Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible()) << "Esc closes the window";
    });
    EXPECT_TRUE(shown);
    // The setting outlives the dialog; clearing it keeps the temporary folder out of the tests
    // that follow.
    kfgSetLastPath(QStringLiteral("Xpdl\\"), QString());
}

TEST(XpdlImportDialog, CountCaptionsFollowTheirValues)
{
    // One lane and one task: singular; two gateways: plural; no events: plural.
    ImportWorld w;
    w.openEmpty("M-XPDL", 150);
    // Three nodes and no lane are given, yet a lane count of 1 is expected: unless its third
    // argument is false, xpdlDialog brings a pool with one lane. No links are passed, hence the 0
    // transitions.
    TfrmImportXPDL* dialog = w.xpdlDialog({{"G1", "a", 4, 150, 0, 0, 40, 40},
                                           {"G2", "b", 4, 150, 50, 0, 40, 40},
                                           {"T1", "c", 3, 190, 100, 0, 90, 60}},
                                          {});
    const QString file = importtest::xpdlFile();
    w.throughRibbon<TfrmImportXPDL>("btnImportXPDL", [&](TfrmImportXPDL* d) {
        ImportWorld::chooseFile(d, file);
        // The indexes follow the order of the dialog's rows; 4, 6 and 7 are not looked at. A count
        // of 0 takes the plural just as 2 does.
        const struct { size_t Index; const char* Value; const char* Caption; } cases[] = {
            {0, "1", "Lane"}, {1, "1", "Tarea"}, {2, "2", "Gateways"}, {3, "0", "Eventos"}, {5, "0", "Transiciones"}};
        for (const auto& c : cases) {
            EXPECT_EQ(d->valFile[c.Index]->text(), QLatin1String(c.Value)) << c.Caption;
            EXPECT_EQ(d->txtFileCount[c.Index]->text(), QString::fromUtf8(c.Caption));
            EXPECT_TRUE(d->txtFileCount[c.Index]->isVisible());
        }
        EXPECT_EQ(d->lblFile->text(), QStringLiteral(" proceso.xpdl"));
        EXPECT_TRUE(d->actExecute->isEnabled());
        EXPECT_EQ(d->pnlMessage->text(), QStringLiteral("  Importación de modelo habilitada"));
        // What the user looks at: the counts beside their captions, the import button enabled.
        const QImage picture = d->grab().toImage();
        EXPECT_TRUE(picture.save(importtest::picturePath(QStringLiteral("xpdl-import-dialog.png"))));
        // Both points are mapped to the dialog, since positions relative to different widgets
        // cannot be compared. The middle of the count is set against the left edge of its caption.
        const QPoint value = d->valFile[2]->mapTo(d, d->valFile[2]->rect().center());
        const QPoint caption = d->txtFileCount[2]->mapTo(d, d->txtFileCount[2]->rect().topLeft());
        EXPECT_LT(value.x(), caption.x()) << "the count stands left of its caption";
        EXPECT_GT(d->btnExecuteBig->width(), 100);
    });
    // The dialog prepared before the click is the one the ribbon shows, and its reader still holds
    // the tables after it has closed.
    EXPECT_EQ(dialog->XPDLImport->QuantNodes, 3);
}

TEST(XpdlImportDialog, OnlyABpmnModelAndAFileWithNodesEnableTheImport)
{
    // The ribbon offers the command for the BPMN model types only; an EPC model never gets the
    // dialog. The dialog itself imports into type 150 only: another model type it is offered for
    // sees the file counted and the import disabled, with an empty status line.
    ImportWorld epc;
    epc.openEmpty("M-EPC", 20);
    // The actions are brought up to date by hand, so the check does not depend on when the main
    // window would do it.
    epc.mdi().FUpdateActions();
    EXPECT_FALSE(epc.mdi().cAction(QStringLiteral("actImportXPDL"))->isEnabled());
    EXPECT_FALSE(epc.mdi().cAction(QStringLiteral("actImportBPMN"))->isEnabled());

    // Each case takes away one condition: type 235 gets a file with nodes, type 150 gets one
    // without. Either reason alone is enough to disable the import.
    const struct { const char* Name; int ModelType; bool WithNodes; } cases[] = {
        {"another model type", 235, true},
        {"no nodes", 150, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ImportWorld w;
        w.openEmpty("M-XPDL", c.ModelType);
        w.xpdlDialog(c.WithNodes ? kFlow : std::vector<Node>{}, {});
        const QString file = importtest::xpdlFile();
        const bool shown = w.throughRibbon<TfrmImportXPDL>("btnImportXPDL", [&](TfrmImportXPDL* d) {
            ImportWorld::chooseFile(d, file);
            EXPECT_EQ(d->valFile[1]->text(), c.WithNodes ? QStringLiteral("1") : QStringLiteral("0"));
            EXPECT_FALSE(d->actExecute->isEnabled());
            EXPECT_FALSE(d->btnExecuteBig->isEnabled());
            // The two blanks are the padding the other status messages start with; here nothing
            // follows them.
            EXPECT_EQ(d->pnlMessage->text().toStdString(), "  ");
        });
        EXPECT_TRUE(shown);
    }
}

TEST(XpdlImportDialog, CancellingASecondChoiceReadsTheFirstFileAgain)
{
    ImportWorld w;
    w.openEmpty("M-XPDL", 150);
    int reads = 0;
    TfrmImportXPDL* dialog = w.xpdlDialog(kFlow, {});
    // The hook is copied first and the counting one calls the copy; calling dialog->OnReadTables
    // from inside it would recurse without end.
    const auto fill = dialog->OnReadTables;
    dialog->OnReadTables = [&](kClassXPDLImport& pReader, QProgressBar* pBar) {
        ++reads;
        return fill(pReader, pBar);
    };
    const QString file = importtest::xpdlFile(QStringLiteral("primero.xpdl"));
    w.throughRibbon<TfrmImportXPDL>("btnImportXPDL", [&](TfrmImportXPDL* d) {
        ImportWorld::chooseFile(d, file);
        // An empty name stands for a cancelled file dialog. The first file stays chosen but is
        // read once more, which makes 2 reads, and the import remains enabled.
        ImportWorld::chooseFile(d, QString());
        EXPECT_EQ(reads, 2);
        EXPECT_EQ(d->lblFile->text(), QStringLiteral(" primero.xpdl"));
        EXPECT_TRUE(d->actExecute->isEnabled());
    });
}

// Each refused file is chosen after a readable one, because stale tables are what matters here:
// neither the counts nor the enabled button of the first file may survive under the name of the
// second. The hook set by xpdlDialog would fill the tables from kFlow, so a node count of 0 shows
// that the refusal prevails over it.
TEST(XpdlImportDialog, AFileThatIsNotWellFormedEmptiesTheTablesAndSaysSo)
{
    ImportWorld w;
    w.openEmpty("M-XPDL", 150);
    TfrmImportXPDL* dialog = w.xpdlDialog(kFlow, {});
    const QString good = importtest::xpdlFile();
    const QString cut = QDir(vimotest::newTempDir()).filePath(QStringLiteral("cortado.xpdl"));
    QFile broken(cut);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Cut in the middle of a start tag, so the parser has already met valid elements when it runs
    // out of input.
    broken.write("<?xml version=\"1.0\"?>\n<Package><Pools><Pool Id=\"P1\"");
    broken.close();
    const QString withDoctype = QDir(vimotest::newTempDir()).filePath(QStringLiteral("entidades.xpdl"));
    QFile doctype(withDoctype);
    ASSERT_TRUE(doctype.open(QIODevice::WriteOnly));
    // Well-formed XML, but with a document type that declares an entity. The dialog refuses it
    // with the same text as a damaged file.
    doctype.write("<?xml version=\"1.0\"?>\n<!DOCTYPE Package [<!ENTITY e \"x\">]>\n<Package>&e;</Package>\n");
    doctype.close();
    for (const QString& bad : {cut, withDoctype}) {
        SCOPED_TRACE(bad.toStdString());
        w.throughRibbon<TfrmImportXPDL>("btnImportXPDL", [&](TfrmImportXPDL* d) {
            ImportWorld::chooseFile(d, good);
            ASSERT_TRUE(d->actExecute->isEnabled());
            ImportWorld::chooseFile(d, bad);
            EXPECT_EQ(d->XPDLImport->QuantNodes, 0) << "the first file's tables would be imported under this name";
            // The count goes to 0 and not back to the dash of a dialog without a file.
            EXPECT_EQ(d->valFile[1]->text(), QStringLiteral("0"));
            EXPECT_FALSE(d->actExecute->isEnabled());
            EXPECT_EQ(d->pnlMessage->text(),
                      QStringLiteral("  El archivo no pudo ser leído o no es un archivo XML válido"));
        });
    }
    // A file over the reader's size limit is refused before any of it is read, and the status
    // line says why.
    const QString huge = QDir(vimotest::newTempDir()).filePath(QStringLiteral("enorme.xpdl"));
    QFile large(huge);
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    // One byte above the limit, so the boundary is tested as closely as possible from above.
    // resize() sets the length without the test having to write 128 MB of content.
    ASSERT_TRUE(large.resize(kClassXPDLImport::MaxFileBytes + 1));
    large.close();
    w.throughRibbon<TfrmImportXPDL>("btnImportXPDL", [&](TfrmImportXPDL* d) {
        ImportWorld::chooseFile(d, good);
        ASSERT_TRUE(d->actExecute->isEnabled());
        ImportWorld::chooseFile(d, huge);
        EXPECT_EQ(d->XPDLImport->QuantNodes, 0);
        EXPECT_FALSE(d->actExecute->isEnabled());
        EXPECT_EQ(d->pnlMessage->text(), QStringLiteral("  El archivo supera el tamaño máximo de 128 MB."));
    });
    (void)dialog;
}

// Imports the flow with the size and colour rules off and reads the result back from the
// repository. With sizes off the file's coordinates stay and the header is 80; with colours off
// the file's colour is kept instead of the type's.
TEST(XpdlImportPlacement, WithoutTheTransformALaneKeepsTheFilesPlaceAndGetsAHeaderOf80)
{
    ImportWorld w;
    TfrmModel* window = w.openEmpty("M-XPDL", 150);
    ASSERT_NE(window, nullptr);
    // At 100 % the window's pixels are model units: the services place without rounding.
    window->SetZoom(100.0);
    w.xpdlDialog(kFlow, {{"L1", "N-Start", "N-Task"}, {"L2", "N-Task", "N-End", "listo"}});
    const QString file = importtest::xpdlFile();
    w.throughRibbon<TfrmImportXPDL>("btnImportXPDL", [&](TfrmImportXPDL* d) {
        ImportWorld::chooseFile(d, file);
        setOptions(d, true, false, false);
        ImportWorld::runImport(d);
    });
    EXPECT_EQ(w.dialogs.Messages, QStringList());
    // Lane: centred on the header band at (140, 275); the widened width 640; the header 80.
    const QStringList lane = w.rows(QStringLiteral("SELECT o.PositionX, o.PositionY, o.SizeX, o.SizeY, o.SizeLane, "
                                                   "o.Color FROM dbObjectOcc o WHERE o.ModelID='M-XPDL' AND "
                                                   "o.ObjectOccType=146"));
    ASSERT_EQ(lane.size(), 1) << "the pool without boundary creates nothing, its lane one container";
    const QStringList l = lane.first().split(u'|');
    // PositionX is the left edge of the header band, so half of 80 leads to its middle: 100 + 40 =
    // 140. Vertically the middle of the whole lane is taken.
    EXPECT_EQ(l[0].toInt() + 40, 140) << lane.first().toStdString();
    EXPECT_EQ(l[1].toInt() + l[3].toInt() / 2, 275) << lane.first().toStdString();
    EXPECT_EQ(l[2].toInt(), 640);
    EXPECT_EQ(l[4].toInt(), 80);
    // From the low byte up: red 0x10, green 0x20, blue 0x30.
    EXPECT_EQ(l[5].toInt(), 0x302010) << "the file's colour, alpha dropped, as red + green * 256 + blue * 65536";
    // The task keeps the file's place and size: centre (350, 275).
    const QStringList task = w.rows(QStringLiteral("SELECT o.PositionX, o.PositionY, o.SizeX, o.SizeY, d.Name FROM "
                                                   "dbObjectOcc o, dbObject d WHERE o.ObjectID=d.ObjectID AND "
                                                   "o.ModelID='M-XPDL' AND d.ObjectType=190"));
    ASSERT_EQ(task.size(), 1);
    const QStringList t = task.first().split(u'|');
    // From kFlow: 300 + 100 / 2 = 350 and 245 + 60 / 2 = 275. Comparing centres leaves room for a
    // stored size that is not exactly 100 x 60.
    EXPECT_EQ(t[0].toInt() + t[2].toInt() / 2, 350) << task.first().toStdString();
    EXPECT_EQ(t[1].toInt() + t[3].toInt() / 2, 275) << task.first().toStdString();
    // Connectors: the methodology's default type of each pair, in the file's direction.
    const kClassMethodology& m = w.services().Methodology;
    // A row reads type, origin name, destination name. The types are asked of the methodology
    // instead of written as numbers, so the test follows a change of its defaults.
    const QStringList links = w.connectors("M-XPDL");
    EXPECT_EQ(links, (QStringList{QStringLiteral("%1|Inicio|Revisar pedido").arg(m.cModCxnDefaultType(150, 160, 190)),
                                  QStringLiteral("%1|Revisar pedido|Fin").arg(m.cModCxnDefaultType(150, 190, 180))}));
    // The link's text is stored as the name of the connector; L1 was given none, so the one row
    // found is that of L2.
    EXPECT_EQ(w.rows(QStringLiteral("SELECT Name FROM dbConnector WHERE ConnectorType=%1 AND Name='listo'")
                         .arg(m.cModCxnDefaultType(150, 190, 180))),
              QStringList{QStringLiteral("listo")});
    TfrmModel* after = w.mdi().FModelWindow();
    ASSERT_NE(after, nullptr);
    // The text takes part in no link and is created all the same: objects do not depend on a flow.
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectType=80 AND Name='Nota'")), 1);
    EXPECT_FALSE(after->Changed) << "the main window saves the model after the dialog";
    EXPECT_GE(w.editorServices().UndoStack.cGetCount(), 1) << "the snapshot taken before the import";
}

TEST(XpdlImportPlacement, TheSizeTransformScalesPositionsAndGivesTheDefaultSizes)
{
    // Without gateways the general ratios are 2.0: positions double before the offsets; a task of
    // the typical size takes the default size of type 190.
    ImportWorld w;
    w.openEmpty("M-XPDL", 150);
    // The false leaves out the pool and its lane, so the query below finds just the two tasks.
    w.xpdlDialog({{"T1", "Uno", 3, 190, 100, 100, 100, 60}, {"T2", "Dos", 3, 190, 300, 100, 100, 60}}, {}, false);
    const QString file = importtest::xpdlFile();
    w.throughRibbon<TfrmImportXPDL>("btnImportXPDL", [&](TfrmImportXPDL* d) {
        ImportWorld::chooseFile(d, file);
        setOptions(d, true, true, true);
        ImportWorld::runImport(d);
    });
    const QPoint size = w.services().Methodology.cObjDataDefaultSize(190);
    const QStringList tasks = w.rows(QStringLiteral("SELECT o.PositionX, o.PositionY, o.SizeX, o.SizeY, o.Color, "
                                                    "d.Name FROM dbObjectOcc o, dbObject d WHERE o.ObjectID=d.ObjectID "
                                                    "AND o.ModelID='M-XPDL' ORDER BY o.PositionX"));
    ASSERT_EQ(tasks.size(), 2);
    // File centres (150, 130) and (350, 130): doubled, plus 64.
    const int centres[2] = {2 * 150 + 64, 2 * 350 + 64};
    // The query sorts by PositionX, so row and centre match by index: 2 x 150 + 64 = 364 and 2 x
    // 350 + 64 = 764, both at the height 2 x 130 + 64 = 324. The tolerance of 8 is half a step of
    // the 16 grid, the 16 allowed for the sizes a whole one.
    for (int i = 0; i < 2; ++i) {
        const QStringList t = tasks[i].split(u'|');
        EXPECT_NEAR(t[0].toInt() + t[2].toInt() / 2, centres[i], 8) << tasks[i].toStdString();
        EXPECT_NEAR(t[1].toInt() + t[3].toInt() / 2, 2 * 130 + 64, 8) << tasks[i].toStdString();
        EXPECT_NEAR(t[2].toInt(), size.x(), 16) << tasks[i].toStdString();
        EXPECT_NEAR(t[3].toInt(), size.y(), 16) << tasks[i].toStdString();
        // With the colour rule on, the type's default replaces the file's colour; the lane in the
        // test above shows the opposite case.
        EXPECT_EQ(t[4].toInt(), int(w.services().Methodology.cObjDataDefaultColor(190))) << "the type's colour";
    }
}

// The same two nodes are imported with the occurrence rule on and then off. Matching ignores case
// and repeated blanks: "revisar  pedido" finds "Revisar Pedido" and becomes an occurrence of it,
// while "Otro nombre" gets a new object in both rounds.
TEST(XpdlImportPlacement, AUniqueNameBecomesASecondOccurrenceOfTheProjectsObject)
{
    ImportWorld w;
    TfrmModel* window = w.openEmpty("M-XPDL", 150);
    ASSERT_NE(window, nullptr);
    const kClassMethodology& m = w.services().Methodology;
    int type = 0;
    // The type is searched for and not fixed: it must have unique names and be allowed in model
    // type 150, otherwise the rule would have nothing to act on. The first match is taken.
    for (int candidate : {190, 191, 192, 193, 194, 195, 196, 197, 140, 144})
        if (m.cObjDataNameUniqueness(candidate) && m.cModObjCanCreateDef(150, candidate)) {
            type = candidate;
            break;
        }
    ASSERT_NE(type, 0) << "no object type with unique names in the BPMN model";
    const QString existing = QStringLiteral("O-EXISTING");
    // Placed in the window's own repository group, where the import looks for an object to reuse.
    // The description is there to show that the import does not overwrite it.
    ASSERT_TRUE(kfgInsertObject(w.q(), existing, window->FRepositoryGroupID(), QStringLiteral("Revisar Pedido"), type,
                                QString(), QStringLiteral("guardada"), QStringLiteral("ana"), QStringLiteral("pc"), 0));
    // The element kind has to suit the type found: 190 to 197 go with kind 3, 140 with 6 and 144
    // with 7.
    const int kind = type >= 190 ? 3 : (type == 140 ? 6 : 7);
    // For 140 and 144 the last value repeats the type, as it does for the text in kFlow; for the
    // others it is 0.
    const std::vector<Node> nodes = {{"N1", "revisar  pedido", kind, type, 100, 100, 100, 60, type == 140 || type == 144 ? type : 0},
                                     {"N2", "Otro nombre", kind, type, 300, 100, 100, 60, type == 140 || type == 144 ? type : 0}};
    for (bool rule : {true, false}) {
        SCOPED_TRACE(rule ? "rule on" : "rule off");
        // Clears what the round before has left: an import into a model with objects is refused,
        // and leftover objects would raise the counts. The object put in by hand is spared, as
        // both rounds need it.
        w.exec(QStringLiteral("DELETE FROM dbObjectOcc WHERE ModelID='M-XPDL'"));
        w.exec(QStringLiteral("DELETE FROM dbObject WHERE ObjectID <> 'O-EXISTING' AND ObjectType=%1").arg(type));
        // The rows were deleted directly in the repository, so the model is opened again to bring
        // the window in line with them.
        ASSERT_TRUE(w.mdi().FModelOpen(QStringLiteral("M-XPDL"), false));
        w.xpdlDialog(nodes, {}, false);
        const QString file = importtest::xpdlFile();
        w.throughRibbon<TfrmImportXPDL>("btnImportXPDL", [&](TfrmImportXPDL* d) {
            ImportWorld::chooseFile(d, file);
            setOptions(d, rule, true, false);
            ImportWorld::runImport(d);
        });
        const int reused = w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='M-XPDL' AND "
                                                  "ObjectID='O-EXISTING'"));
        EXPECT_EQ(reused, rule ? 1 : 0);
        // Rule on: the existing object and "Otro nombre", 2. Rule off: the imported "revisar
        // pedido" gets an object of its own as well, 3.
        EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectType=%1").arg(type)), rule ? 2 : 3);
        EXPECT_EQ(w.rows(QStringLiteral("SELECT Name, Description FROM dbObject WHERE ObjectID='O-EXISTING'")),
                  QStringList{QStringLiteral("Revisar Pedido|guardada")})
            << "the existing object keeps its name and description";
    }
}

TEST(XpdlImportPlacement, AFlowTheMethodologyAllowsOnlyBackwardsIsCreatedReversed)
{
    // From the task to the start event: only start -> task exists in the methodology.
    ImportWorld w;
    w.openEmpty("M-XPDL", 150);
    const kClassMethodology& m = w.services().Methodology;
    // Preconditions: no connector type from 190 to 160, but one from 160 to 190. If the
    // methodology allowed both directions, nothing would have to be reversed and the test would
    // prove nothing.
    ASSERT_EQ(m.cModCxnDefaultType(150, 190, 160), 0);
    ASSERT_NE(m.cModCxnDefaultType(150, 160, 190), 0);
    // L2 ends at an id that no node has; it yields no connector and does not hinder L1.
    w.xpdlDialog(kFlow, {{"L1", "N-Task", "N-Start", "al revés"}, {"L2", "N-Task", "N-Missing"}});
    const QString file = importtest::xpdlFile();
    w.throughRibbon<TfrmImportXPDL>("btnImportXPDL", [&](TfrmImportXPDL* d) {
        ImportWorld::chooseFile(d, file);
        ImportWorld::runImport(d);
    });
    EXPECT_EQ(w.connectors("M-XPDL"),
              QStringList{QStringLiteral("%1|Inicio|Revisar pedido").arg(m.cModCxnDefaultType(150, 160, 190))});
    const QStringList docks = w.rows(QStringLiteral("SELECT DockOrigin, DockDestiny FROM dbConnectorOcc WHERE "
                                                    "ModelID='M-XPDL'"));
    // After the reversal the task is the destination and takes its dock 10 along; the start event
    // is the origin with 6. Swapping the ends alone would attach the line to the wrong sides.
    EXPECT_EQ(docks, QStringList{QStringLiteral("6|10")}) << "the docks change ends with the ends";
}

TEST(XpdlImportPlacement, ARefusedElementTakesItsConnectionsAlongAndANewTextFitsItsName)
{
    // A type that has no place in a BPMN model: the element and the flow out of it are left
    // out without a word; the text made as a new object sizes itself to its name.
    ImportWorld w;
    w.openEmpty("M-XPDL", 150);
    const kClassMethodology& m = w.services().Methodology;
    // Finds the lowest type the methodology does not allow in model type 150. The limit of 400
    // ends the search, and the assertion below then reports that none was found.
    int refused = 1;
    while (refused < 400 && m.cModObjCanCreateDef(150, refused))
        ++refused;
    ASSERT_LT(refused, 400) << "the BPMN model accepts every type";
    // With unique names for texts the rule could turn "Nota" into an occurrence of an existing
    // object, and the request to fit is expected for a newly made one.
    ASSERT_FALSE(m.cObjDataNameUniqueness(80)) << "a text never becomes an occurrence by the rule";
    std::vector<Node> nodes = kFlow;
    // Kind and size are those of an ordinary task, so the type is the one reason to refuse it.
    nodes.push_back({"N-Refused", "Función", 3, refused, 600, 245, 100, 60});
    // L1 starts at the refused element and drops out with it. L2 is needed beside it: creating it
    // sends the status text that the handler below waits for.
    w.xpdlDialog(nodes, {{"L1", "N-Refused", "N-End", "sin origen"}, {"L2", "N-Start", "N-Task"}});
    // The request to fit is taken up at the text's next paint; the connectors come after the
    // objects, so the request is seen there.
    TfrmModel* window = w.mdi().FModelWindow();
    ASSERT_NE(window, nullptr);
    QStringList requests;
    // Texts other than the one for a created connector are passed over. One connector is made
    // here, so the objects are looked through once; a second one could list "Nota" twice.
    window->OnStatusText = [&](const QString& pText) {
        if (!pText.contains(QStringLiteral("Relación creada")))
            return;
        for (comTObj* o : window->cObjects())
            if (o->cFlagResizeObjText)
                requests << o->cName;
    };
    const QString file = importtest::xpdlFile();
    w.throughRibbon<TfrmImportXPDL>("btnImportXPDL", [&](TfrmImportXPDL* d) {
        ImportWorld::chooseFile(d, file);
        ImportWorld::runImport(d);
        EXPECT_TRUE(d->LastRunOK);
    });
    EXPECT_EQ(w.dialogs.Messages, QStringList());
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE Name='Función'")), 0);
    EXPECT_EQ(w.connectors("M-XPDL"),
              QStringList{QStringLiteral("%1|Inicio|Revisar pedido").arg(m.cModCxnDefaultType(150, 160, 190))});
    EXPECT_EQ(requests, QStringList{QStringLiteral("Nota")}) << "only the text asks to fit its name";
    // The handler refers to the local list, while the window belongs to w and lives longer, so it
    // is detached before the list goes.
    window->OnStatusText = nullptr;
}

TEST(XpdlImportPlacement, ASuccessfulImportProposesItsFolderNextTime)
{
    ImportWorld w;
    w.openEmpty("M-XPDL", 150);
    w.xpdlDialog(kFlow, {});
    const QString file = importtest::xpdlFile();
    w.throughRibbon<TfrmImportXPDL>("btnImportXPDL", [&](TfrmImportXPDL* d) {
        ImportWorld::chooseFile(d, file);
        ImportWorld::runImport(d);
        EXPECT_EQ(d->pnlMessage->text(), QStringLiteral("  Modelo importado con éxito"));
    });
    // This is the key the dialog reads its folder from when it opens, as the first dialog test
    // shows. It is cleared afterwards so that later tests start without it.
    EXPECT_EQ(kfgGetLastPath(QStringLiteral("Xpdl\\"), QStringLiteral("Xpdl\\")), kfgExchangeFolderOf(file));
    kfgSetLastPath(QStringLiteral("Xpdl\\"), QString());
}

// A model that already holds an object gets the warning in place of the dialog, and no undo
// snapshot is taken.
TEST(XpdlImportPlacement, AModelWithObjectsIsRefusedWithTheWarning)
{
    ImportWorld w;
    TfrmModel* window = w.openEmpty("M-XPDL", 150);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->FObjCreateScaled(190, 190, 0, QPoint(200, 200), QStringLiteral("Ya estaba"), QString(), QString(),
                                       0, 0, 0, TfrmModel::kFactoryTypeColour, 0),
              nullptr);
    // Counted after the object has been made, so whatever its creation added to the stack does not
    // matter.
    const int undo = w.editorServices().UndoStack.cGetCount();
    bool shown = false;
    // Set up before the click, because a modal dialog would not let the test go on. Should it
    // appear against expectation, it is closed at once and the test fails instead of hanging.
    vimotest::onModal<TfrmImportXPDL>(&w.mdi(), [&](TfrmImportXPDL* d) {
        shown = true;
        d->close();
    });
    QTest::mouseClick(w.ribbonButton(QStringLiteral("btnImportXPDL")), Qt::LeftButton);
    QTest::qWait(30);
    EXPECT_FALSE(shown);
    // value(0) yields an empty string when there was no message, so the comparison fails without
    // an invalid access.
    EXPECT_EQ(w.dialogs.Messages.value(0),
              QStringLiteral("IMPORTACIÓN DE MODELO COMPLETA \r\n \r\n Antes de activar esta funcionalidad, \r\n \r\n "
                             "asegúrese de que el modelo no tiene objetos"));
    EXPECT_EQ(w.editorServices().UndoStack.cGetCount(), undo);
}

// A trigger makes the Nth relationship insert fail; everything the import wrote goes, the window
// is empty again and the message names the relationship. The autosave tick that comes during
// the import waits for its end.
class XpdlImportRollback : public ::testing::TestWithParam<bool>
{
};

// Objects are created before connectors and the first flow goes in, so the repository already
// holds a good part of the model when the second flow fails. All of it has to be taken back, in
// the tables and in the window.
TEST_P(XpdlImportRollback, AFailedInsertHalfWayLeavesTheRepositoryAndTheWindowAsBefore)
{
    ImportWorld w(GetParam());
    ASSERT_EQ(w.Problem, QString());
    TfrmModel* window = w.openEmpty("M-XPDL", 150);
    ASSERT_NE(window, nullptr);
    // The trigger counts from the rows already there: with n of them, the insert of L1 sees n and
    // passes, the insert of L2 sees n + 1 and is refused. The engines need different statements
    // for the same rule, SIGNAL on MariaDB and RAISE(ABORT) on SQLite.
    const int connectorsBefore = w.count(QStringLiteral("SELECT COUNT(*) FROM dbConnector"));
    if (GetParam())
        w.exec(QStringLiteral("CREATE TRIGGER vimo_fail_cxn BEFORE INSERT ON dbConnector FOR EACH ROW BEGIN "
                              "IF (SELECT COUNT(*) FROM dbConnector) >= %1 THEN SIGNAL SQLSTATE '45000' SET "
                              "MESSAGE_TEXT = 'forced'; END IF; END")
                   .arg(connectorsBefore + 1));
    else
        w.exec(QStringLiteral("CREATE TRIGGER vimo_fail_cxn BEFORE INSERT ON dbConnector WHEN (SELECT COUNT(*) FROM "
                              "dbConnector) >= %1 BEGIN SELECT RAISE(ABORT, 'forced'); END")
                   .arg(connectorsBefore + 1));
    // Taken with the trigger in place and before the dialog opens: this is the state the rollback
    // has to restore.
    const QStringList before = w.census();
    w.xpdlDialog(kFlow, {{"L1", "N-Start", "N-Task"}, {"L2", "N-Task", "N-End", "segundo"}});
    w.services().CurrentUserID = kAdministratorID;
    bool tickDeferred = false, inTransaction = false;
    // Status texts arrive while the import runs, which lets the test step into it. The autosave
    // tick is called by hand at the texts until one falls inside the transaction; the outcome of
    // that call is kept and later texts are ignored.
    window->OnStatusText = [&](const QString&) {
        if (inTransaction)
            return;
        inTransaction = w.services().pConnection->InTransaction();
        w.mdi().tmrAutosaveTimer();
        tickDeferred = w.mdi().AutosaveDeferred;
    };
    const QString file = importtest::xpdlFile();
    w.throughRibbon<TfrmImportXPDL>("btnImportXPDL", [&](TfrmImportXPDL* d) {
        ImportWorld::chooseFile(d, file);
        ImportWorld::runImport(d);
        EXPECT_FALSE(d->LastRunOK);
    });
    // Guards the next check: without a text inside the transaction the deferral would not have
    // been put to the test.
    EXPECT_TRUE(inTransaction);
    EXPECT_TRUE(tickDeferred) << "the autosave ran inside the import's transaction";
    EXPECT_EQ(w.census(), before);
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='M-XPDL'")), 0);
    // The same window has to be there still, emptied in place and not replaced by a newly opened
    // one.
    ASSERT_EQ(w.mdi().FModelWindow(), window);
    EXPECT_TRUE(window->FIsEmpty());
    EXPECT_TRUE(window->cConnectors().empty());
    ASSERT_EQ(w.dialogs.Messages.size(), 1) << w.dialogs.Messages.join(u'/').toStdString();
    // The message gives the text and the id of the link that failed. It is the only one, so
    // undoing the import adds no message of its own.
    EXPECT_TRUE(w.dialogs.Messages[0].contains(QStringLiteral("\"segundo\" (Id L2)")))
        << w.dialogs.Messages[0].toStdString();
    // Lets the event loop run the postponed tick.
    QTest::qWait(20);
    EXPECT_FALSE(w.mdi().AutosaveDeferred) << "the deferred tick runs once the transaction has ended";
    // Left in place, the trigger would go on refusing inserts into dbConnector.
    w.exec(QStringLiteral("DROP TRIGGER vimo_fail_cxn"));
}

// The parameter is handed to ImportWorld and also selects the trigger's syntax; the generator
// turns it into a readable name for the test output.
INSTANTIATE_TEST_SUITE_P(Backends, XpdlImportRollback, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& pInfo) {
                             return pInfo.param ? std::string("MariaDB") : std::string("SQLite");
                         });

TEST(ImportPutBack, AWindowWithObjectsGetsItsControlsBackWithoutWriting)
{
    // The put-back serves imports into models that hold objects as well: what was there before
    // stays where it was, what came since goes, and the repository is not touched.
    ImportWorld w;
    TfrmModel* window = w.openEmpty("M-XPDL", 150);
    ASSERT_NE(window, nullptr);
    comTObj* kept = window->FObjCreateScaled(190, 190, 0, QPoint(200, 200), QStringLiteral("Queda"), QString(),
                                             QString(), 0, 0, 0, TfrmModel::kFactoryTypeColour, 0);
    ASSERT_NE(kept, nullptr);
    // Copied as numbers, since the control itself is moved further down.
    const QRect place(kept->Left, kept->Top, kept->Width, kept->Height);
    kClassUndo snapshot;
    // The snapshot knows one object. What follows up to cPutBack is what it has to undo: a second
    // object, a connector and a move.
    snapshot.cCapture(window, QStringLiteral("before"));
    const QStringList rows = w.census();
    comTObj* added = window->FObjCreateScaled(160, 160, 0, QPoint(400, 200), QStringLiteral("Sobra"), QString(),
                                              QString(), 0, 0, 0, TfrmModel::kFactoryTypeColour, 0);
    ASSERT_NE(added, nullptr);
    // The connector joins the new object to the old one, so the put-back has to remove it without
    // harming the end that stays.
    ASSERT_NE(window->FCxnCreateNew(added, 10, kept, 6, 1, QString(), -10, 1, false, false), nullptr);
    kept->SetBounds(kept->Left + 50, kept->Top + 30, kept->Width, kept->Height);
    // Taken after the additions and not before: the rows written for "Sobra" and its connector are
    // still there afterwards, because the put-back changes the window and leaves the repository
    // alone.
    const QStringList afterAdding = w.census();
    ASSERT_TRUE(snapshot.cPutBack(window));
    EXPECT_EQ(w.census(), afterAdding) << "the put-back writes nothing";
    ASSERT_EQ(window->cObjects().size(), 1u);
    // The same control and not a copy with equal values, so pointers to it remain valid after the
    // put-back.
    EXPECT_EQ(window->cObjects().front(), kept);
    EXPECT_EQ(QRect(kept->Left, kept->Top, kept->Width, kept->Height), place);
    EXPECT_TRUE(window->cConnectors().empty());
    (void)rows;
}
