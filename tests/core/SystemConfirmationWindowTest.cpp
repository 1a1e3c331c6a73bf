/*
 * Drives the confirmation window by itself: each form is built on the stack, laid out for two or
 * three buttons, opened without blocking, and answered by a click or a key event sent by hand. The
 * outcome is read afterwards from two flags, cAnswerYes and cAnswerCancel, and both false means
 * No. The layout call clears both flags, so a window that is used again has to be laid out before
 * its next question.
 */
#include "WindowKeys.h"
#include "core/FormSystemConfirmation.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>

TEST(SystemConfirmationWindow, CaptionsAndForm)
{
    TfrmSystemConfirmation form;
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    // Checked before any open() or show(), so the modality has to be set while the form is
    // constructed.
    EXPECT_TRUE(form.isModal());
    EXPECT_EQ(form.size(), QSize(480, 360));
    EXPECT_EQ(form.pnlTop->text(), QString::fromUtf16(u" A C C I Ó N   R E Q U I E R E   C O N F I R M A C I Ó N"));
    EXPECT_EQ(form.btnYes->text(), QString::fromUtf16(u"&SÍ"));
    EXPECT_EQ(form.btnNo->text(), QStringLiteral("&NO"));
    EXPECT_EQ(form.btnCancel->text(), QStringLiteral("&CANCELAR"));
    EXPECT_EQ(form.btnYes->size(), QSize(120, 42));
    EXPECT_EQ(form.actYes->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(form.actNo->shortcut(), QKeySequence(Qt::Key_Escape));
    // Esc already belongs to No, so the Cancel action carries no shortcut.
    EXPECT_TRUE(form.actCancel->shortcut().isEmpty());
}

TEST(SystemConfirmationWindow, QuestionIsShownUnchangedAndWrapped)
{
    TfrmSystemConfirmation form;
    // CR LF pairs come back as single line feeds, while the tags stay as typed. The plain text
    // format keeps the label from drawing <i> as italics.
    form.FSetMessage(QStringLiteral("BORRAR\r\n\r\n¿Borrar <i>el</i> modelo?"));
    EXPECT_EQ(form.txtMessage->text(), QStringLiteral("BORRAR\n\n¿Borrar <i>el</i> modelo?"));
    EXPECT_EQ(form.txtMessage->textFormat(), Qt::PlainText);
    EXPECT_TRUE(form.txtMessage->wordWrap());
    EXPECT_TRUE(form.txtMessage->alignment() & Qt::AlignHCenter);
}

TEST(SystemConfirmationWindow, ButtonPositionsForBothOrders)
{
    // Yes and No swap places while Cancel stays put. With buttons 120 wide the row of three covers
    // 20 to 140, 170 to 290 and 320 to 440, which leaves gaps of 30. The -1 stands where Cancel's
    // position is not checked.
    const struct { bool threeButtons; bool yesFirst; int yes, no, cancel; bool cancelShown; } cases[] = {
        {false, true, 73, 270, -1, false},
        {false, false, 270, 73, -1, false},
        {true, true, 20, 320, 170, true},
        {true, false, 320, 20, 170, true},
    };
    // One form goes through all the cases, so the three-button layout must bring back the Cancel
    // button that the two-button layout hid.
    TfrmSystemConfirmation form;
    for (const auto& c : cases) {
        kConfirmationWindow& window = form;
        if (c.threeButtons)
            window.FSetButtonsYesNoCancel(c.yesFirst);
        else
            window.FSetButtonsYesNo(c.yesFirst);
        EXPECT_EQ(form.btnYes->x(), c.yes) << c.threeButtons << c.yesFirst;
        EXPECT_EQ(form.btnNo->x(), c.no) << c.threeButtons << c.yesFirst;
        // The form is never opened here, so isVisible() would be false for each button;
        // isVisibleTo() tells whether the button would show with its form.
        EXPECT_EQ(form.btnCancel->isVisibleTo(&form), c.cancelShown) << c.threeButtons << c.yesFirst;
        if (c.cancelShown) {
            EXPECT_EQ(form.btnCancel->x(), c.cancel);
        }
    }
}

TEST(SystemConfirmationWindow, ButtonsSetTheAnswerFlagsAndClose)
{
    const struct { const char* what; bool yes, cancel; } cases[] = {
        {"yes", true, false}, {"no", false, false}, {"cancel", false, true}};
    for (const auto& c : cases) {
        TfrmSystemConfirmation form;
        form.FSetButtonsYesNoCancel(true);
        // open() returns at once, so the test can click on the next lines; exec() would block
        // here.
        form.open();
        // No is what remains when neither flag is expected.
        QPushButton* button = c.yes ? form.btnYes : c.cancel ? form.btnCancel : form.btnNo;
        button->click();
        EXPECT_FALSE(form.isVisible()) << c.what;
        EXPECT_EQ(form.cAnswerYes(), c.yes) << c.what;
        EXPECT_EQ(form.cAnswerCancel(), c.cancel) << c.what;
    }
}

TEST(SystemConfirmationWindow, KeysAnswerWhateverHoldsTheFocus)
{
    const struct { int key; const char* text; bool yes; } cases[] = {
        {Qt::Key_Return, "\r", true},
        {Qt::Key_Enter, "\r", true},
        {Qt::Key_Escape, "\x1b", false},
        {Qt::Key_F2, "", true},
    };
    // Four keys, two layouts, two orders and three receivers make 48 combinations. The 8 that aim
    // at Cancel in the two-button layout are skipped, because the button is hidden there.
    for (const auto& c : cases) {
        for (const bool threeButtons : {false, true}) {
            for (const bool yesFirst : {true, false}) {
                for (const int target : {0, 1, 2}) {
                    TfrmSystemConfirmation form;
                    if (threeButtons)
                        form.FSetButtonsYesNoCancel(yesFirst);
                    else
                        form.FSetButtonsYesNo(yesFirst);
                    form.open();
                    // The key goes to the window or to the No or Cancel button holding the focus.
                    QWidget* receiver = target == 0 ? static_cast<QWidget*>(&form)
                                        : target == 1 ? form.btnNo : form.btnCancel;
                    if (!receiver->isVisible())
                        continue;
                    // Return sent to the No button must still answer Yes, so the key's meaning
                    // does not depend on the button that receives it.
                    pressKey(receiver, c.key, QString::fromLatin1(c.text));
                    const std::string where = "key " + std::to_string(c.key) + " three " + std::to_string(threeButtons)
                                              + " yesFirst " + std::to_string(yesFirst) + " target " + std::to_string(target);
                    EXPECT_FALSE(form.isVisible()) << where;
                    EXPECT_EQ(form.cAnswerYes(), c.yes) << where;
                    // Esc answers No, never Cancel.
                    EXPECT_FALSE(form.cAnswerCancel()) << where;
                }
            }
        }
    }
}

TEST(SystemConfirmationWindow, OtherKeysDoNotAnswer)
{
    TfrmSystemConfirmation form;
    form.FSetButtonsYesNoCancel(true);
    form.open();
    pressKey(&form, Qt::Key_A, QStringLiteral("a"));
    // Backspace closes the message window, but it must leave a question open.
    pressKey(&form, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.cAnswerYes());
    EXPECT_FALSE(form.cAnswerCancel());
    form.btnNo->click();
}

TEST(SystemConfirmationWindow, LayoutClearsBothFlagsAndActivationClearsYesOnly)
{
    TfrmSystemConfirmation form;
    form.FSetButtonsYesNoCancel(true);
    form.open();
    form.btnCancel->click();
    ASSERT_TRUE(form.cAnswerCancel());
    // The layout call alone wipes the Cancel answer left by the click; the window is closed at
    // this point.
    form.FSetButtonsYesNo(true);
    EXPECT_FALSE(form.cAnswerYes());
    EXPECT_FALSE(form.cAnswerCancel());

    form.open();
    form.btnYes->click();
    ASSERT_TRUE(form.cAnswerYes());
    // The activation is sent by hand, so the check does not depend on the platform activating the
    // window.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&form, &activate);
    EXPECT_FALSE(form.cAnswerYes());

    form.FSetButtonsYesNoCancel(false);
    form.open();
    form.btnCancel->click();
    // Cancel survives an activation, so only a new layout call removes an old Cancel answer.
    QApplication::sendEvent(&form, &activate);
    EXPECT_TRUE(form.cAnswerCancel());
}

TEST(SystemConfirmationWindow, GlobalPointerIsNullUntilTheShellCreatesIt)
{
    EXPECT_EQ(frmSystemConfirmation, nullptr);
    frmSystemConfirmation = new TfrmSystemConfirmation;
    // Destroying the window must also reset the global, so that code testing it for null never
    // meets a freed window.
    delete frmSystemConfirmation;
    EXPECT_EQ(frmSystemConfirmation, nullptr);
}
