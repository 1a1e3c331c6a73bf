/*
 * Checks the message window by itself, without the functions that normally show it. FSetMessage
 * and FSetTitledMessage split the text into heading and body, space out the lines and pick one of
 * three pictures by kind; those tests read the labels without opening the form. The closing tests
 * open it without blocking, then send a key or click its button.
 */
#include "WindowKeys.h"
#include "core/FormSystemMessage.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>

TEST(SystemMessageWindow, IsBorderlessModalAndStaysOnTop)
{
    TfrmSystemMessage form;
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form.isModal());
    EXPECT_EQ(form.size(), QSize(480, 360));
    EXPECT_EQ(form.actClose->text(), QStringLiteral("Cerrar"));
    EXPECT_EQ(form.actClose->toolTip(), QStringLiteral("Cerrar mensaje"));
    EXPECT_EQ(form.btnCancel->text(), QStringLiteral("Cerrar"));
    EXPECT_EQ(form.lblFormTitle->textFormat(), Qt::PlainText);
    EXPECT_EQ(form.lblMessage->textFormat(), Qt::PlainText);
    // The label does not wrap, because the form puts the line breaks into the text itself, as the
    // last test shows.
    EXPECT_FALSE(form.lblMessage->wordWrap());
    // The three pictures share one place.
    EXPECT_EQ(form.imgWarning->pos(), form.imgInfo->pos());
    EXPECT_EQ(form.imgError->pos(), form.imgInfo->pos());
}

TEST(SystemMessageWindow, ShowsThePictureOfTheKind)
{
    // Kinds outside 0 to 2 fall back to the information picture.
    const struct { int kind; bool info, warning, error; } cases[] = {
        {0, true, false, false}, {1, false, true, false}, {2, false, false, true},
        {3, true, false, false}, {-1, true, false, false},
    };
    // The form is reused, so each call must also hide the picture that the previous kind had
    // shown.
    TfrmSystemMessage form;
    for (const auto& c : cases) {
        form.FSetMessage(QStringLiteral("x"), c.kind);
        EXPECT_EQ(form.imgInfo->isVisibleTo(&form), c.info) << c.kind;
        EXPECT_EQ(form.imgWarning->isVisibleTo(&form), c.warning) << c.kind;
        EXPECT_EQ(form.imgError->isVisibleTo(&form), c.error) << c.kind;
    }
}

TEST(SystemMessageWindow, LaysOutHeadingAndLines)
{
    TfrmSystemMessage form;
    kMessageWindow& window = form;
    // The part before the first blank line becomes the heading, and the three lines left are
    // parted by two line feeds each.
    window.FSetMessage(QStringLiteral("NO SE PUEDE GUARDAR\r\n\r\nuno\r\n\r\ndos\r\n\r\ntres"), 2);
    EXPECT_EQ(form.lblFormTitle->text(), QStringLiteral("NO SE PUEDE GUARDAR"));
    EXPECT_EQ(form.lblMessage->text(), QStringLiteral("uno\n\ndos\n\ntres"));
    EXPECT_TRUE(form.lblMessage->alignment() & Qt::AlignHCenter);

    // Without a blank line the whole text is body, and the tags stay as typed. Kind 3 has a
    // default heading of its own but shares the information picture.
    window.FSetMessage(QStringLiteral("Plain <b>text</b> without heading"), 3);
    EXPECT_EQ(form.lblFormTitle->text(), QStringLiteral("MENSAJE DE SISTEMA"));
    EXPECT_EQ(form.lblMessage->text(), QStringLiteral("Plain <b>text</b> without heading"));
    EXPECT_TRUE(form.imgInfo->isVisibleTo(&form));

    // The title is put in capitals, accented letters included. The true argument asks for a list:
    // left aligned, each line indented by six spaces. Being only two lines, they are parted by
    // three line feeds.
    window.FSetTitledMessage(QStringLiteral("Procedimiento de resolución del problema"),
                             QStringLiteral("1. Uno\r\n2. Dos"), true, 0);
    EXPECT_EQ(form.lblFormTitle->text(), QStringLiteral("PROCEDIMIENTO DE RESOLUCIÓN DEL PROBLEMA"));
    EXPECT_EQ(form.lblMessage->text(), QStringLiteral("      1. Uno\n\n\n      2. Dos"));
    EXPECT_TRUE(form.lblMessage->alignment() & Qt::AlignLeft);

    // An empty title gives way to the heading of the kind, and false must undo the left alignment
    // of the call before.
    window.FSetTitledMessage(QString(), QStringLiteral("texto"), false, 2);
    EXPECT_EQ(form.lblFormTitle->text(), QStringLiteral("MENSAJE DE ERROR"));
    EXPECT_TRUE(form.imgError->isVisibleTo(&form));
    EXPECT_TRUE(form.lblMessage->alignment() & Qt::AlignHCenter);
}

TEST(SystemMessageWindow, ClosingKeysCloseIt)
{
    const struct { int key; const char* text; bool closes; } cases[] = {
        {Qt::Key_Backspace, "\b", true}, {Qt::Key_Return, "\r", true}, {Qt::Key_Enter, "\r", true},
        {Qt::Key_Escape, "\x1b", true},  {Qt::Key_Space, " ", true},   {Qt::Key_F2, "", true},
        {Qt::Key_A, "a", false},         {Qt::Key_F1, "", false},
    };
    for (const auto& c : cases) {
        // Each key goes once to the form and once to its button, and the outcome must be the same:
        // A and F1 leave the window open even on the button.
        for (const bool onButton : {false, true}) {
            TfrmSystemMessage form;
            form.FSetMessage(QStringLiteral("x"), 0);
            form.open();
            ASSERT_TRUE(form.isVisible());
            pressKey(onButton ? static_cast<QWidget*>(form.btnCancel) : &form, c.key, QString::fromLatin1(c.text));
            EXPECT_EQ(form.isVisible(), !c.closes) << "key " << c.key << (onButton ? " on the button" : "");
        }
    }
}

TEST(SystemMessageWindow, CloseButtonClosesIt)
{
    TfrmSystemMessage form;
    form.open();
    form.btnCancel->click();
    EXPECT_FALSE(form.isVisible());
}

TEST(SystemMessageWindow, GlobalPointerIsNullUntilTheShellCreatesIt)
{
    EXPECT_EQ(frmSystemMessage, nullptr);
    frmSystemMessage = new TfrmSystemMessage;
    delete frmSystemMessage;
    // Freeing the window leaves no dangling pointer behind.
    EXPECT_EQ(frmSystemMessage, nullptr);
}

TEST(SystemMessageWindow, AWrappedLineFitsTheMessageArea)
{
    TfrmSystemMessage form;
    // The line has 80 characters and is broken after "en", which leaves 68 in the first piece.
    // That length is asserted first, so the width below is measured on the expected piece; the
    // result depends on the font, hence its name in the failure text.
    form.FSetMessage(QStringLiteral("Segunda línea del mensaje que es bastante larga para que se rompa en dos pedazos"), 0);
    const QString widest = form.lblMessage->text().split(u'\n').first();
    ASSERT_EQ(widest.size(), 68);
    EXPECT_LE(form.lblMessage->fontMetrics().horizontalAdvance(widest), form.lblMessage->width())
        << form.lblMessage->fontInfo().family().toStdString();
}
