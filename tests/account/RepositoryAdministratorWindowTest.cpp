// The window in which the person who makes a server repository chooses its administrator's
// password, worked with the keys: Enter goes on and then makes, F2 makes, Esc leaves; a password
// the login would not take is refused and the window stays.
#include "account/FormRepositoryAdministrator.h"

#include "support/ModalSupport.h"
#include "support/RecordedMessages.h"
#include "util/kMessageWindows.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

TEST(RepositoryAdministratorWindow, KeysChooseOrLeaveThePassword)
{
    const struct {
        const char* name;
        const char* typed;
        const char* retyped;
        Qt::Key last;  // pressed in the confirmation field
        bool chosen;
        const char* refusal;  // the warning of a refused password; empty: none
    } cases[] = {
        {"Enter in both fields", "Equipo-77", "Equipo-77", Qt::Key_Return, true, ""},
        {"F2 in the confirmation", "Equipo-77", "Equipo-77", Qt::Key_F2, true, ""},
        {"Esc", "Equipo-77", "Equipo-77", Qt::Key_Escape, false, ""},
        {"empty", "", "", Qt::Key_Return, false, "escriba la contraseña del administrador"},
        {"four characters", "abcd", "abcd", Qt::Key_Return, false, "al menos 5 caracteres"},
        {"confirmation differs", "Equipo-77", "Equipo-78", Qt::Key_Return, false, "no son iguales"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vimotest::RecordedMessages messages;
        vimotest::AnsweredNo questions;
        kfgRegisterSystemWindows(&messages, &questions);
        TfrmRepositoryAdministrator window;
        bool stayedAfterRefusal = false;
        vimotest::onModal<TfrmRepositoryAdministrator>(&window, [&](TfrmRepositoryAdministrator* pWindow) {
            vimotest::activate(pWindow);
            EXPECT_TRUE(pWindow->edtPassword->hasFocus()) << "the password field takes the keys first";
            QTest::keyClicks(pWindow->edtPassword, QString::fromUtf8(c.typed));
            QTest::keyClick(pWindow->edtPassword, Qt::Key_Return);
            EXPECT_TRUE(pWindow->edtPasswordRetyped->hasFocus()) << "Enter goes on to the confirmation";
            QTest::keyClicks(pWindow->edtPasswordRetyped, QString::fromUtf8(c.retyped));
            QTest::keyClick(pWindow->edtPasswordRetyped, c.last);
            if (*c.refusal) {
                // Refused: the window stays with both fields emptied, and is left with Esc.
                stayedAfterRefusal = pWindow->isVisible() && pWindow->edtPassword->text().isEmpty()
                                     && pWindow->edtPasswordRetyped->text().isEmpty();
                QTest::keyClick(pWindow->edtPassword, Qt::Key_Escape);
            }
        });
        QString password = QStringLiteral("left over");
        const bool chosen = window.cChoosePassword(QStringLiteral("equipo"), QStringLiteral("db.example"), password);
        kfgRegisterSystemWindows(nullptr, nullptr);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(password, c.chosen ? QString::fromUtf8(c.typed) : QString());
        EXPECT_TRUE(window.lblExplain->text().contains(QStringLiteral("equipo del servidor db.example")))
            << window.lblExplain->text().toStdString();
        EXPECT_TRUE(window.edtPassword->text().isEmpty() && window.edtPasswordRetyped->text().isEmpty())
            << "nothing typed stays in the window";
        if (*c.refusal) {
            EXPECT_TRUE(stayedAfterRefusal);
            ASSERT_EQ(messages.texts.size(), 1);
            EXPECT_TRUE(messages.texts.front().contains(QString::fromUtf8(c.refusal))) << messages.texts.front().toStdString();
        } else {
            EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
        }
    }
}
