#include "util/kLogRecorder.h"
#include "util/kMessageWindows.h"
#include "util/kfgMessages.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Records what the message functions ask of the window; optionally fails on show.
struct RecordingMessageWindow : kMessageWindow
{
    QStringList calls;
    bool failOnShow = false;
    void FSetMessage(const QString& pText, int pKind) override
    {
        calls << QStringLiteral("set:%1:%2").arg(pKind).arg(pText);
    }
    void FSetTitledMessage(const QString& pTitle, const QString& pText, bool pListLayout, int pKind) override
    {
        calls << QStringLiteral("titled:%1:%2:%3:%4").arg(pTitle, pText).arg(pListLayout).arg(pKind);
    }
    void cShowModal() override
    {
        if (failOnShow)
            throw std::runtime_error("no display");
        calls << QStringLiteral("show");
    }
};

// Answers with preset flags, as the buttons would leave them.
struct RecordingConfirmation : kConfirmationWindow
{
    QStringList calls;
    bool yes = false;
    bool cancel = false;
    bool failOnShow = false;
    void FSetMessage(const QString& pText) override { calls << QStringLiteral("set:") + pText; }
    void FSetButtonsYesNo(bool pYesFirst) override { calls << QStringLiteral("yesno:%1").arg(pYesFirst); }
    void FSetButtonsYesNoCancel(bool pYesFirst) override
    {
        calls << QStringLiteral("yesnocancel:%1").arg(pYesFirst);
    }
    void cShowModal() override
    {
        if (failOnShow)
            throw std::runtime_error("no display");
        calls << QStringLiteral("show");
    }
    bool cAnswerYes() const override { return yes; }
    bool cAnswerCancel() const override { return cancel; }
};

class Messages : public ::testing::Test
{
protected:
    QStringList plain;
    void SetUp() override
    {
        kfgRegisterSystemWindows(nullptr, nullptr);
        kfgSetPlainMessageHandler([this](const QString& pText) { plain << pText; });
    }
    void TearDown() override
    {
        kfgRegisterSystemWindows(nullptr, nullptr);
        kfgSetPlainMessageHandler({});
    }
};

}  // namespace

TEST_F(Messages, WithoutWindowTextGoesToPlainBoxUnchanged)
{
    kfgMessageInfo(QStringLiteral(" AVISO \r\n \r\n Uno "));
    kfgMessageWarning(QString());
    kfgMessageError(QStringLiteral("error"));
    EXPECT_EQ(plain, (QStringList{QStringLiteral(" AVISO \r\n \r\n Uno "), QString(), QStringLiteral("error")}));
}

TEST_F(Messages, TitledWithoutWindowJoinsTitleAndText)
{
    EXPECT_TRUE(kfgMessageTitled(QStringLiteral("TITLE"), QStringLiteral("body"), true, 0));
    EXPECT_EQ(plain, QStringList{QStringLiteral("TITLE\r\n\r\nbody")});
}

TEST_F(Messages, EachKindReachesTheWindowWithItsCode)
{
    RecordingMessageWindow window;
    kfgRegisterSystemWindows(&window, nullptr);
    kfgMessageInfo(QStringLiteral("i"));
    kfgMessageWarning(QStringLiteral("w"));
    kfgMessageError(QString());
    EXPECT_TRUE(kfgMessageTitled(QStringLiteral("T"), QStringLiteral("x"), true, 7));
    EXPECT_EQ(window.calls, (QStringList{QStringLiteral("set:0:i"), QStringLiteral("show"),
                                         QStringLiteral("set:1:w"), QStringLiteral("show"),
                                         QStringLiteral("set:2:"), QStringLiteral("show"),
                                         QStringLiteral("titled:T:x:1:7"), QStringLiteral("show")}));
    EXPECT_TRUE(plain.isEmpty());
}

TEST_F(Messages, FailureInsideBoxIsDroppedAndTitledAnswersFalse)
{
    RecordingMessageWindow window;
    window.failOnShow = true;
    kfgRegisterSystemWindows(&window, nullptr);
    EXPECT_NO_THROW(kfgMessageError(QStringLiteral("e")));
    EXPECT_FALSE(kfgMessageTitled(QStringLiteral("T"), QStringLiteral("x"), false, 2));
    EXPECT_TRUE(plain.isEmpty());
}

TEST_F(Messages, ConfirmationsAnswerNoWithoutWindowAndShowNothing)
{
    // Nothing may be confirmed without the user: no window means No, never Yes or Cancel.
    EXPECT_FALSE(kfgConfirmYesNo(QStringLiteral("?"), 0));
    EXPECT_FALSE(kfgConfirmYesNo(QStringLiteral("?"), 1));
    EXPECT_EQ(kfgConfirmYesNoCancel(QStringLiteral("?"), 0), 1);
    EXPECT_EQ(kfgConfirmYesNoCancel(QStringLiteral("?"), 1), 1);
    EXPECT_TRUE(plain.isEmpty());
}

TEST_F(Messages, ButtonOrderOnlyOneMeansNoFirst)
{
    const struct { int order; bool yesFirst; } cases[] = {{0, true}, {1, false}, {2, true}, {-1, true}};
    for (const auto& c : cases) {
        RecordingConfirmation confirmation;
        confirmation.yes = true;
        kfgRegisterSystemWindows(nullptr, &confirmation);
        EXPECT_TRUE(kfgConfirmYesNo(QStringLiteral("q"), c.order)) << c.order;
        EXPECT_EQ(kfgConfirmYesNoCancel(QStringLiteral("r"), c.order), 0) << c.order;
        EXPECT_EQ(confirmation.calls,
                  (QStringList{QStringLiteral("set:q"), QStringLiteral("yesno:%1").arg(c.yesFirst),
                               QStringLiteral("show"), QStringLiteral("set:r"),
                               QStringLiteral("yesnocancel:%1").arg(c.yesFirst), QStringLiteral("show")}))
            << c.order;
    }
}

TEST_F(Messages, AnswersFollowTheWindowFlags)
{
    const struct { bool yes; bool cancel; bool yesNo; int yesNoCancel; } cases[] = {
        {true, false, true, 0},
        {false, false, false, 1},  // No, or Esc
        {false, true, false, 2},
        {true, true, true, 0},  // Yes wins when both are set
    };
    for (const auto& c : cases) {
        RecordingConfirmation confirmation;
        confirmation.yes = c.yes;
        confirmation.cancel = c.cancel;
        kfgRegisterSystemWindows(nullptr, &confirmation);
        EXPECT_EQ(kfgConfirmYesNo(QStringLiteral("q"), 0), c.yesNo);
        EXPECT_EQ(kfgConfirmYesNoCancel(QStringLiteral("q"), 0), c.yesNoCancel);
    }
}

TEST_F(Messages, FailureInsideConfirmationCountsAsNo)
{
    RecordingConfirmation confirmation;
    confirmation.yes = true;
    confirmation.failOnShow = true;
    kfgRegisterSystemWindows(nullptr, &confirmation);
    EXPECT_FALSE(kfgConfirmYesNo(QStringLiteral("q"), 0));
    EXPECT_EQ(kfgConfirmYesNoCancel(QStringLiteral("q"), 0), 1);
}

TEST_F(Messages, HooksReachOnlyTheRecorder)
{
    const QString longText(100000, QLatin1Char('x'));
    kfgLogError(longText);  // no recorder: nothing happens
    kLogRecorder recorder;
    kfgLogError(QStringLiteral("Unexpected error on A::B"));
    kfgLogWarning(QString());
    kfgLogInfo(QStringLiteral("info"));
    kfgLogTrace(QStringLiteral("trace"), 1);
    kfgLogDebug(longText);
    EXPECT_EQ(recorder.cTexts(eLogHook::Error), QStringList{QStringLiteral("Unexpected error on A::B")});
    EXPECT_EQ(recorder.cTexts(eLogHook::Warning), QStringList{QString()});
    EXPECT_EQ(recorder.cTexts(eLogHook::Trace), QStringList{QStringLiteral("trace")});
    EXPECT_EQ(recorder.cTexts(eLogHook::Debug), QStringList{longText});
    EXPECT_EQ(recorder.cAllTexts().size(), 5);
    EXPECT_TRUE(plain.isEmpty());
}

TEST_F(Messages, GuardedReturnsNeutralAndLogsTheName)
{
    kLogRecorder recorder;
    const int value = kfgGuarded("kClassExample::cCount", -1, [] { return 5; });
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(recorder.cAllTexts().isEmpty());

    const QString text = kfgGuarded("kClassExample::cName", QStringLiteral("ND"), []() -> QString {
        throw std::runtime_error("boom");
    });
    EXPECT_EQ(text, QStringLiteral("ND"));
    bool ran = false;
    kfgGuarded("kClassExample::cRun", [&] {
        ran = true;
        throw 42;  // not a std::exception: still caught
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(recorder.cTexts(eLogHook::Error),
              (QStringList{QStringLiteral("Unexpected error on kClassExample::cName"),
                           QStringLiteral("Unexpected error on kClassExample::cRun")}));
}

TEST_F(Messages, DefaultPlainBoxNeverBlocksWithoutADisplay)
{
    kfgSetPlainMessageHandler({});
    kfgMessageInfo(QStringLiteral("written to the error stream offscreen"));
    EXPECT_TRUE(kfgMessageTitled(QStringLiteral("T"), QStringLiteral("x"), false, 0));
}
