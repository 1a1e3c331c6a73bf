// The message and confirmation windows as the program reaches them: through the utility
// library's message and question functions, answered by the test through the shown buttons.
#include "core/FormSystemConfirmation.h"
#include "core/FormSystemMessage.h"
#include "core/kfgSystemWindows.h"
#include "util/kMessageWindows.h"
#include "util/kfgMessages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Runs pAnswer once the modal window is shown and active, as a person would answer it: the
// window's activation clears an earlier answer, so a click that came before it would be lost.
void answerWhenShown(QWidget* pWindow, std::function<void()> pAnswer)
{
    // The timer lives on the heap because this function returns before the caller's blocking
    // question starts the event loop that delivers the ticks.
    auto* poll = new QTimer;
    poll->setInterval(5);
    // The lambda is not mutable, so it could not change an int captured by value; the shared
    // pointer lets the count grow from tick to tick.
    auto waited = std::make_shared<int>(0);
    // Ticks that find the window hidden are not counted. From the moment it is visible, 200 ticks
    // of 5 ms make up the second after which it is answered without being active.
    QObject::connect(poll, &QTimer::timeout, [poll, pWindow, pAnswer, waited] {
        if (!pWindow->isVisible())
            return;
        // A platform that never activates it still gets its answer, after a second.
        if (!pWindow->isActiveWindow() && ++*waited < 200)
            return;
        // Stopped before the answer runs, so no later tick can answer a second time. deleteLater()
        // is needed because the timer's own signal is still being delivered.
        poll->stop();
        poll->deleteLater();
        pAnswer();
    });
    poll->start();
}

// Gives each test newly created system windows and frees them afterwards, so no text or answer
// carries over. The global window pointers are usable only between these two calls.
class SystemDialogsAsked : public ::testing::Test
{
protected:
    void SetUp() override { kfgCreateSystemWindows(); }
    void TearDown() override { kfgFreeSystemWindows(); }
};

}  // namespace

TEST_F(SystemDialogsAsked, YesNoQuestionShowsTheOrderAndAnswersByTheClickedButton)
{
    // Only order 1 puts No on the left; 0, 2 and -1 all give Yes at 73 and No at 270. The answer
    // follows the button and not its place: with order 1 a click on Yes, now at 270, still returns
    // true.
    const struct { int order; const char* click; int yesLeft, noLeft; bool answer; } cases[] = {
        {0, "yes", 73, 270, true},  {0, "no", 73, 270, false}, {1, "yes", 270, 73, true},
        {1, "no", 270, 73, false},  {2, "yes", 73, 270, true}, {-1, "no", 73, 270, false},
    };
    TfrmSystemConfirmation* form = frmSystemConfirmation;
    for (const auto& c : cases) {
        const std::string what = "order " + std::to_string(c.order) + " click " + c.click;
        // The starting values are ones that no case expects, so the checks fail if the callback
        // never runs.
        int yesLeft = -1, noLeft = -1;
        bool cancelShown = true;
        QString shownText;
        // Has to be set up before the question is asked, because the call below blocks. Capturing
        // the locals by reference works for the same reason: they are still in scope while the
        // window is open.
        answerWhenShown(form, [&] {
            yesLeft = form->btnYes->x();
            noLeft = form->btnNo->x();
            cancelShown = form->btnCancel->isVisible();
            shownText = form->txtMessage->text();
            QTest::mouseClick(qstrcmp(c.click, "yes") == 0 ? form->btnYes : form->btnNo, Qt::LeftButton);
        });
        // The call runs the modal loop in which the callback fires, and it returns only once the
        // window has been answered. The values checked below are filled in by then.
        EXPECT_EQ(kfgConfirmYesNo(QStringLiteral("¿Borrar el modelo «A»?"), c.order), c.answer) << what;
        EXPECT_EQ(yesLeft, c.yesLeft) << what;
        EXPECT_EQ(noLeft, c.noLeft) << what;
        EXPECT_FALSE(cancelShown) << what;
        EXPECT_EQ(shownText, QStringLiteral("¿Borrar el modelo «A»?")) << what;
        EXPECT_FALSE(form->isVisible()) << what;
    }
}

TEST_F(SystemDialogsAsked, ThreeButtonQuestionKeepsCancelInTheMiddleAndMapsTheAnswers)
{
    // A plain enum, so a value converts to int for the failure text. The expected answers are 0
    // for Yes, 1 for No and 2 for Cancel.
    enum Press { ClickYes, ClickNo, ClickCancel, KeyEnter, KeyEscape, KeyF2 };
    const struct { int order; Press press; int answer; } cases[] = {
        {0, ClickYes, 0},    {0, ClickNo, 1},     {0, ClickCancel, 2}, {1, ClickYes, 0}, {1, ClickCancel, 2},
        {0, KeyEnter, 0},    {1, KeyEnter, 0},    {0, KeyEscape, 1},   {1, KeyEscape, 1}, {1, KeyF2, 0},
    };
    TfrmSystemConfirmation* form = frmSystemConfirmation;
    for (const auto& c : cases) {
        const std::string what = "order " + std::to_string(c.order) + " press " + std::to_string(c.press);
        int yesLeft = -1, noLeft = -1, cancelLeft = -1;
        answerWhenShown(form, [&] {
            yesLeft = form->btnYes->x();
            noLeft = form->btnNo->x();
            // A hidden Cancel is recorded as -1, so the single comparison with 170 checks both
            // that it shows and where.
            cancelLeft = form->btnCancel->isVisible() ? form->btnCancel->x() : -1;
            switch (c.press) {
            case ClickYes: QTest::mouseClick(form->btnYes, Qt::LeftButton); break;
            case ClickNo: QTest::mouseClick(form->btnNo, Qt::LeftButton); break;
            case ClickCancel: QTest::mouseClick(form->btnCancel, Qt::LeftButton); break;
            case KeyEnter: QTest::keyClick(form, Qt::Key_Return); break;
            case KeyEscape: QTest::keyClick(form, Qt::Key_Escape); break;
            case KeyF2: QTest::keyClick(form, Qt::Key_F2); break;
            }
        });
        EXPECT_EQ(kfgConfirmYesNoCancel(QStringLiteral("¿Guardar los cambios?"), c.order), c.answer) << what;
        // The table uses orders 0 and 1 only, so one condition gives both positions: order 1 has
        // Yes at 320 and No at 20, and order 0 the reverse.
        EXPECT_EQ(yesLeft, c.order == 1 ? 320 : 20) << what;
        EXPECT_EQ(noLeft, c.order == 1 ? 20 : 320) << what;
        EXPECT_EQ(cancelLeft, 170) << what;
    }
}

TEST_F(SystemDialogsAsked, QuestionThatCannotBeShownAnswersNo)
{
    // Before the shell creates its windows, and after it frees them, nothing can be asked.
    kfgFreeSystemWindows();
    // With no window to show, the call returns at once, so no answer is prepared with
    // answerWhenShown.
    EXPECT_FALSE(kfgConfirmYesNo(QStringLiteral("¿Borrar el proyecto?"), 0));
    EXPECT_FALSE(kfgConfirmYesNo(QStringLiteral("¿Borrar el proyecto?"), 1));
    // The 1 is No in the three-button coding; Cancel would be 2.
    EXPECT_EQ(kfgConfirmYesNoCancel(QStringLiteral("¿Borrar el proyecto?"), 0), 1);
    // Created again so that TearDown finds windows to free, as after the other tests.
    kfgCreateSystemWindows();
}

TEST_F(SystemDialogsAsked, LongQuestionWrapsInsideTheMessageAreaCentred)
{
    TfrmSystemConfirmation* form = frmSystemConfirmation;
    QString question;
    // Twelve repeats of 48 characters and the question mark make 577 characters without a line
    // break, so the label itself has to wrap them.
    for (int i = 0; i < 12; ++i)
        question += QStringLiteral("el modelo y todos sus submodelos serán borrados ");
    question += u'?';
    QImage picture;
    answerWhenShown(form, [&] {
        // The picture is taken while the window is open and before the click that closes it. A
        // copy goes to the working directory for viewing.
        picture = form->grab().toImage();
        picture.save(QDir::current().filePath(QStringLiteral("confirmation_long_question.png")));
        QTest::mouseClick(form->btnNo, Qt::LeftButton);
    });
    EXPECT_FALSE(kfgConfirmYesNo(question, 0));
    QLabel* text = form->txtMessage;
    EXPECT_TRUE(text->wordWrap());
    // heightForWidth() gives the height the wrapped text needs at the label's present width; more
    // than the label's own height would cut lines off.
    EXPECT_LE(text->heightForWidth(text->width()), text->height()) << "the wrapped question fits the area";
    EXPECT_EQ(text->alignment(), Qt::AlignCenter);
    // Text is drawn on both halves of the area, not only from the left edge.
    const QRect area(text->mapTo(form, QPoint(0, 0)), text->size());
    int leftInk = 0, rightInk = 0;
    // The background is sampled one pixel inside the corner of the area, where no text is
    // expected. Widget coordinates serve directly as picture coordinates, which holds at a device
    // pixel ratio of 1.
    const QColor ground = picture.pixelColor(area.left() + 1, area.top() + 1);
    // QRect's bottom() and right() are the last pixels inside the area, hence the <=. Each pixel
    // that differs from the background counts for the half it lies in, and the centre column goes
    // to the right half.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (picture.pixelColor(x, y) != ground)
                (x < area.center().x() ? leftInk : rightInk) += 1;
    EXPECT_GT(leftInk, 100);
    EXPECT_GT(rightInk, 100);
}

TEST_F(SystemDialogsAsked, MessageBoxesShowHeadingKindAndLinesAndCloseOnTheButtonOrKeys)
{
    TfrmSystemMessage* form = frmSystemMessage;
    // Text before the first blank line becomes the heading; without a blank line the kind supplies
    // one, such as MENSAJE DE ERROR for 2. The spacing of the body depends on its number of lines:
    // three lines are parted by two line feeds, as in the first case, and two lines by three, as
    // in "uno" and "dos".
    const struct { int kind; const char* text; const char* title; const char* body; int close; } cases[] = {
        // close: 0 button, 1 Space, 2 Backspace, 3 Enter
        {2, "NO SE PUEDE ABRIR EL MODELO\r\n\r\nEl modelo está bloqueado.\r\n\r\nLo usa otro usuario.\r\n\r\nIntente más tarde.",
         "NO SE PUEDE ABRIR EL MODELO", "El modelo está bloqueado.\n\nLo usa otro usuario.\n\nIntente más tarde.", 0},
        {1, "AVISO\r\n\r\nuno\r\n\r\ndos", "AVISO", "uno\n\n\ndos", 1},
        {2, "Falta el archivo.", "MENSAJE DE ERROR", "Falta el archivo.", 2},
        {0, "Primera línea\r\nSegunda", "MENSAJE DE INFORMACIÓN", "Primera línea\n\n\nSegunda", 3},
    };
    for (const auto& c : cases) {
        QString title, body;
        bool errorShown = false, warningShown = false, infoShown = false;
        // Everything is copied while the box is open, because isVisible() is false for each
        // picture once the form has closed.
        answerWhenShown(form, [&] {
            title = form->lblFormTitle->text();
            body = form->lblMessage->text();
            errorShown = form->imgError->isVisible();
            warningShown = form->imgWarning->isVisible();
            infoShown = form->imgInfo->isVisible();
            switch (c.close) {
            case 0: QTest::mouseClick(form->btnCancel, Qt::LeftButton); break;
            case 1: QTest::keyClick(form, Qt::Key_Space); break;
            case 2: QTest::keyClick(form, Qt::Key_Backspace); break;
            default: QTest::keyClick(form, Qt::Key_Return); break;
            }
        });
        const QString text = QString::fromUtf8(c.text);
        // The kind is not passed on: each of the three functions stands for one, and the picture
        // and the default heading show which one arrived.
        if (c.kind == 2)
            kfgMessageError(text);
        else if (c.kind == 1)
            kfgMessageWarning(text);
        else
            kfgMessageInfo(text);
        EXPECT_EQ(title, QString::fromUtf8(c.title)) << c.text;
        EXPECT_EQ(body, QString::fromUtf8(c.body)) << c.text;
        EXPECT_EQ(errorShown, c.kind == 2) << c.text;
        EXPECT_EQ(warningShown, c.kind == 1) << c.text;
        EXPECT_EQ(infoShown, c.kind == 0) << c.text;
        EXPECT_FALSE(form->isVisible()) << c.text;
    }
}

// A question or a message that comes while the shared window shows another (from a timer that the
// open box's event loop runs) shows in a window of its own over it: the open box keeps its text,
// each box is answered by its own buttons, and each answer goes to the question it was given to.
// Before, the second call reused the open window: its text replaced the first one's, its own
// answer came back at once as No, and the user's answer went to the first question.
TEST_F(SystemDialogsAsked, ABoxAskedWhileAnotherStandsShowsInAWindowOfItsOwn)
{
    const struct
    {
        const char* Name;
        bool OuterQuestion, InnerQuestion;
    } cases[] = {{"a question over a question", true, true},
                 {"a message over a message", false, false},
                 {"a question over a message", false, true}};
    const QString outerText = QStringLiteral("¿Borrar el modelo «A»?");
    const QString innerText = QStringLiteral("¿Intentar restablecer la conexión?");
    // qobject_cast gives null for a window of the other class, so the casts choose the label to
    // read; a window of neither class yields an empty text.
    const auto textOf = [](QWidget* pWindow) {
        if (auto* question = qobject_cast<TfrmSystemConfirmation*>(pWindow))
            return question->txtMessage->text();
        if (auto* message = qobject_cast<TfrmSystemMessage*>(pWindow))
            return message->lblMessage->text();
        return QString();
    };
    // Answers the window by its button: Yes for a question given pYes, else No; a message closes.
    const auto answer = [](QWidget* pWindow, bool pYes) {
        if (auto* question = qobject_cast<TfrmSystemConfirmation*>(pWindow))
            QTest::mouseClick(pYes ? question->btnYes : question->btnNo, Qt::LeftButton);
        else if (auto* message = qobject_cast<TfrmSystemMessage*>(pWindow))
            QTest::mouseClick(message->btnCancel, Qt::LeftButton);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The first box is expected in the shared window, which is free at this point. The second
        // must turn up in a different one.
        QWidget* outer = c.OuterQuestion ? static_cast<QWidget*>(frmSystemConfirmation) : frmSystemMessage;
        bool innerAsked = false, innerDone = false, innerYes = false;
        QWidget* innerWindow = nullptr;
        QString innerShown, outerWhileInner;
        int waited = 0;
        QTimer poll;
        poll.setInterval(5);
        // Moves the exchange on by one step per tick. First the open outer box triggers the inner
        // one; then the modal window that is not the outer one is recorded and answered Yes; last,
        // when the inner call has returned and the outer box is modal again, that one is answered
        // No. The opposite answers reveal a mix-up between the two questions.
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || (!modal->isActiveWindow() && ++waited < 200))
                return;
            // Each step gets its own allowance of 200 ticks to wait for an active window.
            waited = 0;
            if (!innerAsked) {
                innerAsked = true;
                // The inner call blocks until it is answered, so it cannot run inside this
                // handler: Qt does not deliver a timer's next tick while the handler of the last
                // one is still running, and nothing would then answer the box. The single shot
                // lets this tick finish first.
                QTimer::singleShot(0, [&] {
                    if (c.InnerQuestion)
                        innerYes = kfgConfirmYesNo(innerText, 0);
                    else
                        kfgMessageInfo(innerText);
                    innerDone = true;
                });
            } else if (!innerDone && modal != outer && !innerWindow) {
                // Remembering the window also keeps a later tick from answering it again before
                // innerDone is set.
                innerWindow = modal;
                innerShown = textOf(modal);
                outerWhileInner = textOf(outer);
                answer(modal, true);
            } else if (innerDone && modal == outer) {
                poll.stop();
                answer(outer, false);
            }
        });
        poll.start();
        // Starts as true, the opposite of the expected No, so the value must come from the call.
        // For an outer message it is neither set nor checked.
        bool outerYes = true;
        if (c.OuterQuestion)
            outerYes = kfgConfirmYesNo(outerText, 0);
        else
            kfgMessageInfo(outerText);
        poll.stop();
        ASSERT_TRUE(innerDone);
        EXPECT_NE(innerWindow, nullptr) << "the second box never showed";
        EXPECT_NE(innerWindow, outer) << "the second box took the open one";
        // Tested with contains(), since a message window may lay out its text with extra spacing.
        EXPECT_TRUE(innerShown.contains(innerText)) << innerShown.toStdString();
        EXPECT_TRUE(outerWhileInner.contains(outerText)) << "the open box lost its text: " << outerWhileInner.toStdString();
        // For an inner message innerYes keeps its initial false, which matches InnerQuestion in
        // that case.
        EXPECT_EQ(innerYes, c.InnerQuestion) << "the second question's answer";
        if (c.OuterQuestion) {
            EXPECT_FALSE(outerYes) << "the first question took the second one's answer";
        }
        EXPECT_FALSE(outer->isVisible());
    }
}
