// What the model window shows after a person's action, in grabs of its drawing area: the marks
// of the cost analysis and of the simulation, the task icon of a new typed task, the picture,
// status marker and hint of a new occurrence of a stored object, the status marker of a pasted
// object, and the pictures of the object menu's entries that create a sub-level model.
#include "ModelInputWorld.h"

#include "explorer/FormObjPopup.h"

#include <QAction>
#include <QBuffer>
#include <QLocale>
#include <QMenu>
#include <QSet>
#include <QSqlQuery>
#include <QTreeWidget>

#include <cmath>

namespace modelinputtest {
namespace {

constexpr TColor kMarkPurple = 0x800080;
constexpr TColor kMarkGreen = 0x008000;
// The third status picture is a yellow disc.
constexpr int kYellowStatus = 3;
constexpr TColor kYellowStatusColour = 0x14C8F0;

// Numbers in the English form for the whole test.
struct EnglishNumbers
{
    EnglishNumbers() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~EnglishNumbers() { QLocale::setDefault(QLocale::c()); }
};

// The middle of the bullet the analysis draws at the object's top right corner (100 %).
QPoint bulletOf(const comTObj* pObject)
{
    return QPoint(pObject->cRight() + 15, pObject->Top);
}

// Where the status marker stands: right of the top right corner, 40 pixels square at 100 %.
QRect statusOf(const comTObj* pObject)
{
    return QRect(pObject->cRight() + 1, pObject->Top, 40, 40);
}

}  // namespace

TEST(ModelWindowPictures, AnalysisMarksStayUntilTheUserChangesSomething)
{
    EnglishNumbers english;
    InputWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    // Four functions of an EPC model with costs 1, 40, 50 and 100: mean 47.75, deviation 35.29;
    // 1 lies more than one deviation below (blue), 40 less than one below (green), 50 above the
    // mean (red), 100 more than one above (purple).
    w.addModel("M4", "Costs", 20,
               {{"SF1", "OF1", 11, "Uno", 100, 200, 160, 80},
                {"SF2", "OF2", 11, "Dos", 400, 200, 160, 80},
                {"SF3", "OF3", 11, "Tres", 700, 200, 160, 80},
                {"SF4", "OF4", 11, "Cuatro", 1000, 200, 160, 80}});
    const struct { const char* id; int cost; TColor colour; } values[] = {
        {"1", 1, clBlue}, {"2", 40, kMarkGreen}, {"3", 50, clRed}, {"4", 100, kMarkPurple}};
    for (const auto& v : values)
        w.Env.exec(QStringLiteral("UPDATE dbObject SET CostTotal=%1 WHERE ObjectID='OF%2'").arg(v.cost).arg(QLatin1String(v.id)));
    w.main().resize(1900, 1000);
    ASSERT_TRUE(w.open(QStringLiteral("M4")));

    QAction* analyse = w.main().cAction(QStringLiteral("actAnalyseCostsAll"));
    ASSERT_TRUE(analyse && analyse->isEnabled());
    analyse->trigger();
    ASSERT_EQ(w.Env.Messages.size(), 1);
    EXPECT_TRUE(w.Env.Messages[0].contains(QStringLiteral(" Average value = 47.75")));

    const auto checkMarks = [&](const QImage& pPicture, bool pShown) {
        for (const auto& v : values) {
            const comTObj* object = w.occurrence(QStringLiteral("SF") + QLatin1String(v.id));
            const QRgb bullet = pPicture.pixel(bulletOf(object));
            if (pShown)
                EXPECT_LE(objtest::FDistance(bullet, v.colour), 8) << v.id << " " << objtest::FHex(bullet);
            else
                EXPECT_TRUE(objtest::FIsWhite(bullet)) << v.id << " " << objtest::FHex(bullet);
            // The value stands above the object, right-aligned, in the bullet's colour.
            const QRect above(object->Left, object->Top - 20, object->Width, 18);
            EXPECT_EQ(inkOf(pPicture, above, v.colour, 60) > 10, pShown) << v.id;
        }
    };
    checkMarks(w.grab(QStringLiteral("model_pictures_analysis.png")), true);
    // A repaint the window system asks for keeps them.
    w.canvas->repaint();
    checkMarks(w.grab(QStringLiteral("model_pictures_analysis_repainted.png")), true);
    // A click into the diagram is a change of the user's: the marks are gone.
    w.click(QPoint(600, 500));
    checkMarks(w.grab(QStringLiteral("model_pictures_analysis_after_click.png")), false);
}

TEST(ModelWindowPictures, SimulationMarksOfATrackShowWhileItsMessageIsOpen)
{
    EnglishNumbers english;
    InputWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    // Two tracks: start event S1 -> function F1 (cost 7) -> end E; S2 -> F2 (cost 9) -> E.
    w.addModel("M5", "Tracks", 20,
               {{"SS1", "OS1", 13, "Inicio 1", 100, 150, 80, 80},
                {"SF1", "OF1", 11, "Paso 1", 400, 150, 160, 80},
                {"SS2", "OS2", 13, "Inicio 2", 100, 450, 80, 80},
                {"SF2", "OF2", 11, "Paso 2", 400, 450, 160, 80},
                {"SE", "OE", 13, "Fin", 800, 300, 80, 80}},
               {{"K1", "SS1", "SF1", "OS1", "OF1"},
                {"K2", "SF1", "SE", "OF1", "OE"},
                {"K3", "SS2", "SF2", "OS2", "OF2"},
                {"K4", "SF2", "SE", "OF2", "OE"}});
    w.Env.exec(QStringLiteral("UPDATE dbObject SET CostTotal=7 WHERE ObjectID='OF1'"));
    w.Env.exec(QStringLiteral("UPDATE dbObject SET CostTotal=9 WHERE ObjectID='OF2'"));
    w.main().resize(1900, 1000);
    ASSERT_TRUE(w.open(QStringLiteral("M5")));
    const comTObj* start1 = w.occurrence(QStringLiteral("SS1"));
    const comTObj* start2 = w.occurrence(QStringLiteral("SS2"));
    const comTObj* step1 = w.occurrence(QStringLiteral("SF1"));
    const comTObj* step2 = w.occurrence(QStringLiteral("SF2"));

    // What the user sees while each track's message is open.
    std::vector<QImage> seen;
    kfgSetPlainMessageHandler([&](const QString&) {
        seen.push_back(w.grab(QStringLiteral("model_pictures_track_%1.png").arg(seen.size() + 1)));
    });
    QAction* simulate = w.main().cAction(QStringLiteral("actSimulateCostsAll"));
    ASSERT_TRUE(simulate && simulate->isEnabled());
    simulate->trigger();
    kfgSetPlainMessageHandler({});
    ASSERT_EQ(seen.size(), 2u);
    const auto red = [](const QImage& pPicture, const comTObj* pStart) {
        return objtest::FDistance(pPicture.pixel(bulletOf(pStart)), clRed) <= 8;
    };
    const auto valueInk = [](const QImage& pPicture, const comTObj* pStep) {
        return inkOf(pPicture, QRect(pStep->Left, pStep->Top - 20, pStep->Width, 18), clRed, 60);
    };
    EXPECT_TRUE(red(seen[0], start1));
    EXPECT_FALSE(red(seen[0], start2));
    EXPECT_GT(valueInk(seen[0], step1), 10);
    EXPECT_EQ(valueInk(seen[0], step2), 0);
    EXPECT_FALSE(red(seen[1], start1)) << "the first track's marks went with its message";
    EXPECT_TRUE(red(seen[1], start2));
    EXPECT_EQ(valueInk(seen[1], step1), 0);
    EXPECT_GT(valueInk(seen[1], step2), 10);
    // With more than one track nothing stays once the last message is closed.
    const QImage after = w.grab(QStringLiteral("model_pictures_tracks_after.png"));
    EXPECT_FALSE(red(after, start2));

    // One track: its marks stay after its message.
    w.click(InputWorld::centre(start2));
    w.click(InputWorld::centre(step2), Qt::ControlModifier);
    w.key(Qt::Key_Delete);
    ASSERT_EQ(w.occurrence(QStringLiteral("SS2")), nullptr);
    ASSERT_EQ(w.occurrence(QStringLiteral("SF2")), nullptr);
    simulate->trigger();
    const QImage single = w.grab(QStringLiteral("model_pictures_one_track.png"));
    EXPECT_TRUE(red(single, start1));
    EXPECT_GT(valueInk(single, step1), 10);
}

TEST(ModelWindowPictures, ANewTypedTaskShowsItsTaskIcon)
{
    InputWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    ASSERT_TRUE(w.open());
    w.main().cAction(QStringLiteral("actOptionsSuggestCxn"))->setChecked(false);
    // Each task type from the tasks section: the plain task and the first typed one.
    const auto place = [&](const char* pVariant, const QPoint& pAt) -> comTObj* {
        InputWorld::clickButton(w.sidebar("btnSidebarTasks"));
        QToolButton* variant = w.main().FlyoutVariantButtons.value(QLatin1String(pVariant));
        if (!variant || !variant->isVisible())
            return nullptr;
        InputWorld::clickButton(variant);
        const QSet<QString> before = occurrenceIds(w.model);
        w.click(pAt);
        return newOccurrence(w.model, before);
    };
    comTObj* plain = place("btnTask01", QPoint(300, 580));
    comTObj* typed = place("btnTask02", QPoint(600, 580));
    ASSERT_TRUE(plain && typed);
    ASSERT_EQ(int(plain->cObjOccType), 190);
    ASSERT_EQ(int(typed->cObjOccType), 191);
    EXPECT_FALSE(plain->cHasImageIcon());
    EXPECT_TRUE(typed->cHasImageIcon());

    // The icon's own ink colour, from the picture of the first typed task.
    const QImage icon = w.main().imgObjectIcon.value(0).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(icon.isNull());
    const QRgb key = icon.pixel(0, icon.height() - 1);
    QRgb ink = key;
    for (int y = 0; y < icon.height() && ink == key; ++y)
        for (int x = 0; x < icon.width(); ++x)
            if (qAlpha(icon.pixel(x, y)) == 255 && (icon.pixel(x, y) & 0xFFFFFF) != (key & 0xFFFFFF)) {
                ink = icon.pixel(x, y);
                break;
            }
    const TColor inkColour = TColor(qRed(ink) | (qGreen(ink) << 8) | (qBlue(ink) << 16));
    const QImage picture = w.grab(QStringLiteral("model_pictures_task_icon.png"));
    // The icon stands in the task's top left corner, 40 pixels square at 100 %.
    const auto iconInk = [&](const comTObj* pTask) {
        return inkOf(picture, QRect(pTask->Left + 2, pTask->Top + 2, 40, 40), inkColour, 30);
    };
    EXPECT_GT(iconInk(typed), iconInk(plain) + 20) << "ink " << objtest::FHex(ink);
}

TEST(ModelWindowPictures, ANewOccurrenceOfAStoredObjectShowsItsPictureStatusAndHint)
{
    InputWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    w.Env.exec(QStringLiteral("UPDATE dbObjectType SET NameUniqueness=1 WHERE ObjectType=190"));
    // The stored task has a red picture, a status and a description.
    QImage red(64, 64, QImage::Format_RGB32);
    red.fill(QColor(220, 20, 20));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    QSqlQuery update(w.services().pConnection->database());
    update.prepare(QStringLiteral("UPDATE dbObject SET BlobImage=:Image, Status=:Status, Description=:Text "
                                  "WHERE ObjectID='OTASK2'"));
    update.bindValue(QStringLiteral(":Image"), png);
    update.bindValue(QStringLiteral(":Status"), kYellowStatus);
    update.bindValue(QStringLiteral(":Text"), QStringLiteral("Revisa el stock"));
    ASSERT_TRUE(update.exec());
    w.reloadMethodology();
    ASSERT_TRUE(w.open());
    w.main().cAction(QStringLiteral("actOptionsSuggestCxn"))->setChecked(false);

    ASSERT_TRUE(pickStoredTask(w, QStringLiteral("Check stock")));
    const QSet<QString> before = occurrenceIds(w.model);
    w.click(QPoint(300, 580));
    comTObj* placed = newOccurrence(w.model, before);
    ASSERT_TRUE(placed);
    ASSERT_EQ(placed->cObjectID, QStringLiteral("OTASK2"));
    EXPECT_EQ(placed->cHint(), QStringLiteral("Revisa el stock"));
    EXPECT_TRUE(placed->cHasImageBack());
    EXPECT_EQ(placed->cIndexIconStatus, kYellowStatus);
    EXPECT_EQ(placed->cFontName(), w.occurrence(QStringLiteral("STASK2"))->cFontName()) << "as the stored one shows";

    const QImage picture = w.grab(QStringLiteral("model_pictures_new_occurrence.png"));
    const QRect body(placed->Left + 4, placed->Top + 4, placed->Width - 8, placed->Height - 8);
    EXPECT_GT(inkOf(picture, body, 0x1414DC, 40), body.width() * body.height() / 3) << "the picture fills the body";
    EXPECT_GT(inkOf(picture, statusOf(placed), kYellowStatusColour, 40), 100) << "the yellow status marker";
}

TEST(ModelWindowPictures, APastedObjectKeepsItsStatusMarker)
{
    InputWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    w.Env.exec(QStringLiteral("UPDATE dbObject SET Status=%1 WHERE ObjectID='OTASK1'").arg(kYellowStatus));
    w.main().resize(1900, 1000);
    ASSERT_TRUE(w.open());
    comTObj* source = w.occurrence(QStringLiteral("STASK1"));
    ASSERT_EQ(source->cIndexIconStatus, kYellowStatus);

    // Selected by a click, copied and pasted as a new definition from the ribbon: the paste
    // group's options button opens the panel of the paste commands.
    w.click(InputWorld::centre(source));
    ASSERT_TRUE(source->cSelected());
    QToolButton* copy = w.ribbon("actEditCopy");
    ASSERT_TRUE(copy && copy->isEnabled());
    InputWorld::clickButton(copy);
    QToolButton* options = w.ribbon("actPaste_Submenu");
    ASSERT_TRUE(options && options->isEnabled());
    InputWorld::clickButton(options);
    auto* paste = w.main().findChild<QToolButton*>(QStringLiteral("btnPaste02"));
    ASSERT_TRUE(paste && paste->isVisible() && paste->isEnabled());
    ASSERT_EQ(paste->defaultAction(), w.main().cAction(QStringLiteral("actEditPasteDefinition")));
    const QSet<QString> before = occurrenceIds(w.model);
    InputWorld::clickButton(paste);
    comTObj* pasted = newOccurrence(w.model, before);
    ASSERT_TRUE(pasted);
    EXPECT_NE(pasted->cObjectID, source->cObjectID);
    EXPECT_EQ(pasted->cIndexIconStatus, kYellowStatus);
    EXPECT_TRUE(pasted->cHasImageStatus());

    const QImage picture = w.grab(QStringLiteral("model_pictures_pasted_status.png"));
    EXPECT_GT(inkOf(picture, statusOf(pasted), kYellowStatusColour, 40), 100) << "the yellow status marker";
}

TEST(ModelWindowPictures, TheEntriesThatCreateASubLevelShowTheirPictures)
{
    InputWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    // A task of a process model may have a process model below it and a detailed view.
    w.Env.exec(QStringLiteral("UPDATE dbModelObject SET SubLevelType1=150, SubLevelType2=21, SubLevelType3=0, "
                              "SubLevelType4=0, SubLevelType5=0 WHERE ModelType=150 AND ObjectType=190"));
    w.reloadMethodology();
    ASSERT_TRUE(w.open());
    comTObj* task = w.occurrence(QStringLiteral("STASK2"));

    // The right button on the task opens its menu.
    w.click(InputWorld::centre(task), {}, Qt::RightButton);
    QMenu* menu = w.model->popObject;
    ASSERT_TRUE(menu->isVisible());
    QAction* sublevel = w.model->actCreateSublevelType[0];
    QAction* detail = w.model->actCreateSublevelType[1];
    ASSERT_TRUE(sublevel->isVisible() && detail->isVisible());
    EXPECT_EQ(w.model->SublevelTypes[0], 150);
    EXPECT_EQ(w.model->SublevelTypes[1], 21);
    EXPECT_FALSE(sublevel->icon().isNull());
    EXPECT_FALSE(detail->icon().isNull());

    QApplication::processEvents();
    const QImage picture = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    picture.save(QDir(objtest::pictureDir()).filePath(QStringLiteral("model_pictures_sublevel_menu.png")));
    // Each entry shows the marker the object gets for it: a grey square with a dark frame, with
    // a plus for a sub-level and an inner square for a detailed view.
    const auto iconArea = [&](QAction* pAction) {
        const QRect row = menu->actionGeometry(pAction);
        return QRect(row.left(), row.top(), std::min(40, row.width()), row.height());
    };
    for (QAction* entry : {sublevel, detail}) {
        EXPECT_GT(inkOf(picture, iconArea(entry), 0xCDCDCD, 12), 20) << entry->objectName().toStdString();
        EXPECT_GT(inkOf(picture, iconArea(entry), 0x404040, 40), 20) << entry->objectName().toStdString();
    }
    EXPECT_NE(sublevel->icon().pixmap(16, 16).toImage(), detail->icon().pixmap(16, 16).toImage());
    menu->hide();
}

}  // namespace modelinputtest
