/*
 * Fills a diagram control with known values, lets kClassObjData take them over with cCapture, and
 * compares the record field by field. A capture reads both the control and its window, because the
 * window's zoom turns the control's pixels back into full-size units, so the zoom has to be set
 * before cCapture runs. Further tests drive the record alone: copying and dropping a picture,
 * changing type and size around a fixed centre, and returning its rectangle. The last test also
 * checks the state in which the editor services start out, with a preallocated object buffer and
 * an empty undo history. Each test builds its own objects, so none depends on another having run.
 */
#include "core/kClassMainServices.h"
#include "diagram/comTObj.h"
#include "editor/kClassEditorServices.h"
#include "editor/kClassObjData.h"
#include "support/ObjControlSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

// Geometry is kept at 100 %: the control's pixels times 100 over the window's zoom, truncated.
TEST(ObjData, CaptureNormalisesTheGeometryToFullSize)
{
    struct Case
    {
        int TagTimesTen;  // the window's zoom percent times 10
        int Left, Top, Width, Height;
        int WantLeft, WantTop, WantWidth, WantHeight;
    };
    // At 150 % a left edge of 150 pixels becomes 150 * 100 / 150 = 100. The 33.3 % row shows the
    // truncation: 43 * 100 / 33.3 is 129.1 and is stored as 129, and 27 gives 81.08, stored as 81.
    const Case cases[] = {
        {1500, 150, 75, 192, 120, 100, 50, 128, 80},
        {125, 5, 3, 16, 10, 40, 24, 128, 80},
        {1000, 37, -12, 128, 80, 37, -12, 128, 80},
        {333, 10, 10, 43, 27, 30, 30, 129, 81},
        {0, 150, 75, 192, 120, 150, 75, 192, 120},  // no zoom set: 100 %
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.TagTimesTen);
        objtest::Window window;
        // Has to be in place before cCapture, which derives all four expected values from it.
        window.Tag = c.TagTimesTen;
        comTObj object;
        objtest::makeObject(object, window, 10);
        object.SetBounds(c.Left, c.Top, c.Width, c.Height);
        kClassObjData data;
        data.cCapture(object);
        EXPECT_EQ(data.Left, c.WantLeft);
        EXPECT_EQ(data.Top, c.WantTop);
        EXPECT_EQ(data.Width, c.WantWidth);
        EXPECT_EQ(data.Height, c.WantHeight);
    }
}

TEST(ObjData, CaptureCopiesIdsTextsAndFormat)
{
    objtest::Window window;
    comTObj object;
    objtest::makeObject(object, window, 10);
    object.cObjectID = QStringLiteral("OBJ");
    object.cObjectOccID = QStringLiteral("OCC");
    object.cGroupID = QStringLiteral("G");
    object.cModelID = QStringLiteral("M");
    object.cChildModelID = QStringLiteral("CHILD");
    object.cAllocModelID = QStringLiteral("ALLOC");
    object.cName = QStringLiteral("Nombre");
    object.cIdentifier = QStringLiteral("ID-7");
    object.cDescription = QStringLiteral("Descripción");
    object.SetcHint(QStringLiteral("Pista"));
    object.cLink1 = QStringLiteral("L1");
    object.cLink2 = QStringLiteral("L2");
    object.cLink3 = QStringLiteral("L3");
    object.cColor = 0x112233;
    object.cHeadColor = 0x445566;
    object.SetcBorderColor(0x778899);
    object.cBorderLine = psDot;
    object.cBorderSize = 5;
    object.cBorderShadow = false;
    object.cBorderFuzzy = true;
    object.SetcFontName(QStringLiteral("Tahoma"));
    object.cFontSize = 14;
    object.cFontColor = 0x0000FF;
    object.cFontBold = false;
    object.cFontItalic = true;
    object.cZOrder = 9;
    object.cIndexIconStatus = 3;
    object.cDisplayName = false;
    object.SetcNamePosition(eTop);
    object.cSubtype = eObjSubtypeBpmnLoop;
    object.cResize(160, 96, 0);

    kClassObjData data;
    data.cCapture(object);
    EXPECT_EQ(data.ObjectID, QStringLiteral("OBJ"));
    EXPECT_EQ(data.ObjectOccID, QStringLiteral("OCC"));
    EXPECT_EQ(data.GroupID, QStringLiteral("G"));
    EXPECT_EQ(data.ModelID, QStringLiteral("M"));
    EXPECT_EQ(data.ChildModelID, QStringLiteral("CHILD"));
    EXPECT_EQ(data.ObjectType, 10u);
    EXPECT_EQ(data.Name, QStringLiteral("Nombre"));
    EXPECT_EQ(data.Identifier, QStringLiteral("ID-7"));
    EXPECT_EQ(data.Description, QStringLiteral("Descripción"));
    // Compared with what the control's getter returns rather than with the literal, so the check
    // holds whatever form SetcHint keeps the text in.
    EXPECT_EQ(data.Hint, object.cHint());
    EXPECT_EQ(data.Link3, QStringLiteral("L3"));
    EXPECT_EQ(data.Color, TColor(0x112233));
    EXPECT_EQ(data.HeadColor, TColor(0x445566));
    EXPECT_EQ(data.BorderColor, TColor(0x778899));
    EXPECT_EQ(data.BorderLine, psDot);
    EXPECT_EQ(data.BorderSize, 5);
    EXPECT_FALSE(data.BorderShadow);
    EXPECT_TRUE(data.BorderFuzzy);
    EXPECT_EQ(data.FontName, QStringLiteral("Tahoma"));
    EXPECT_EQ(data.FontSize, 14);
    EXPECT_EQ(data.FontColor, TColor(0x0000FF));
    EXPECT_FALSE(data.FontBold);
    EXPECT_TRUE(data.FontItalic);
    EXPECT_EQ(data.ZOrder, 9);
    EXPECT_EQ(data.IndexIconStatus, 3);
    EXPECT_FALSE(data.DisplayName);
    EXPECT_EQ(data.NamePosition, eTop);
    EXPECT_EQ(data.Subtype, eObjSubtypeBpmnLoop);
    EXPECT_EQ(data.MetaWidth, 160);
    EXPECT_EQ(data.MetaHeight, 96);
}

// The background picture is copied only while the control says it has one, and a record that
// held a picture before loses it when the next object has none.
TEST(ObjData, PictureIsCopiedOnlyWhenTheObjectHasOne)
{
    objtest::Window window;
    comTObj withPicture;
    objtest::makeObject(withPicture, window, 10);
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    withPicture.SetcImageBack(&picture);

    kClassObjData data;
    data.cCapture(withPicture);
    ASSERT_TRUE(withPicture.cHasImageBack());
    EXPECT_TRUE(data.HasImage);
    ASSERT_EQ(data.Image.size(), QSize(8, 6));
    EXPECT_EQ(data.Image.pixel(3, 3), picture.pixel(3, 3));
    // Independent of the control's picture.
    data.FCopyImage(&picture);
    ASSERT_TRUE(data.HasImage);
    // Painting the source black after the copy shows whether the record shares its pixels; the
    // record has to go on showing the old colour at (3, 3).
    picture.fill(Qt::black);
    EXPECT_EQ(data.Image.pixel(3, 3), QColor(10, 200, 30).rgb());

    comTObj without;
    objtest::makeObject(without, window, 10);
    data.cCapture(without);
    EXPECT_FALSE(data.HasImage);
    EXPECT_TRUE(data.Image.isNull());

    // The three ways of having no picture: a null pointer, a default-constructed image and one of
    // zero width. The loop stores a real picture before each of them, so the record has something
    // to lose.
    const QImage empty;
    const QImage zeroWide(0, 5, QImage::Format_RGB32);
    for (const QImage* image : {static_cast<const QImage*>(nullptr), &empty, &zeroWide}) {
        data.FCopyImage(&picture);
        data.FCopyImage(image);
        EXPECT_FALSE(data.HasImage);
        EXPECT_TRUE(data.Image.isNull());
    }
}

// A new type and size keep the centre; the divisions truncate toward zero.
TEST(ObjData, ChangeTypeKeepsTheCentre)
{
    struct Case
    {
        int Width, Height, NewWidth, NewHeight;
        const char* Name;
        int WantLeft, WantTop;
        const char* WantName;
    };
    // The shift is half the difference of the sizes, divided once: from 80 to 51 high it is 29 / 2
    // = 14, so the top goes from 200 to 214. Halving each size first would give 40 - 25 = 15.
    // Growing from 100 to 129 wide gives -29 / 2 = -14 and a left edge of 86, where rounding down
    // would give 85. The name "0" keeps the old name, while an empty one replaces it.
    const Case cases[] = {
        {128, 80, 100, 80, "Nuevo", 114, 200, "Nuevo"},
        {100, 80, 129, 80, "0", 86, 200, "Viejo"},
        {128, 80, 128, 51, "", 100, 214, ""},
        {128, 80, 128, 111, "0", 100, 185, "Viejo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        kClassObjData data;
        data.Left = 100;
        data.Top = 200;
        data.Width = c.Width;
        data.Height = c.Height;
        data.Name = QStringLiteral("Viejo");
        data.cChangeType(17, 18, 0x00AA00, c.NewWidth, c.NewHeight, QString::fromUtf8(c.Name));
        EXPECT_EQ(data.Left, c.WantLeft);
        EXPECT_EQ(data.Top, c.WantTop);
        EXPECT_EQ(data.Width, c.NewWidth);
        EXPECT_EQ(data.MetaWidth, c.NewWidth);
        EXPECT_EQ(data.Height, c.NewHeight);
        EXPECT_EQ(data.MetaHeight, c.NewHeight);
        EXPECT_EQ(data.ObjectType, 17u);
        EXPECT_EQ(data.ObjOccType, 18u);
        EXPECT_EQ(data.Color, TColor(0x00AA00));
        EXPECT_EQ(data.Name, QString::fromUtf8(c.WantName));
    }
}

TEST(ObjData, RectangleAndTheMainWindowsBuffer)
{
    kClassObjData data;
    EXPECT_TRUE(data.Name.isEmpty());
    EXPECT_EQ(data.Left, 0);
    EXPECT_FALSE(data.HasImage);
    EXPECT_TRUE(data.Image.isNull());
    data.Left = 10;
    data.Top = 20;
    data.Width = 100;
    data.Height = 50;
    const TRect rect = data.cGetRect();
    EXPECT_EQ(rect.Left, 10);
    EXPECT_EQ(rect.Top, 20);
    // Right and bottom are the left and top edge plus the size, 10 + 100 and 20 + 50, so they lie
    // one past the last pixel covered.
    EXPECT_EQ(rect.Right, 110);
    EXPECT_EQ(rect.Bottom, 70);

    kClassMainServices services;
    kClassEditorServices editor(services.Methodology);
    // The buffer has its full length from the start, so its size says nothing about how many
    // entries are in use; ObjDataCount does that.
    EXPECT_EQ(editor.ObjDataBuffer.size(), size_t(1600));
    EXPECT_EQ(editor.ObjDataCount, 0);
    EXPECT_EQ(editor.UndoStack.Count, 0);
    // An empty history stands at -1, since 0 would already be the index of a first snapshot.
    EXPECT_EQ(editor.UndoStack.Position, -1);
    EXPECT_EQ(editor.UndoStack.Snapshots.size(), size_t(300));
}
