// An object renamed in its dialogs, as the user renames it: the pointer over the task, F3 (all
// properties) or F2 (the name), the new name typed, the save button clicked. The diagram then
// shows the caption as a fresh opening of the model draws it, and the status line the new name.
#include "ModelOpenWorld.h"

#include "editor/FormEditObjName.h"
#include "editor/FormEditObject.h"
#include "support/ModalSupport.h"

#include <QAbstractButton>
#include <QCursor>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>

namespace modelopentest {
namespace {

// The save click where the user's pointer is: on the dialog's button.
void renameSave(QWidget* pField, QAbstractButton* pSave, const QString& pNewName)
{
    pField->setFocus();
    QTest::keyClick(pField, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(pField, pNewName);
    QCursor::setPos(pSave->mapToGlobal(pSave->rect().center()));
    QTest::mouseClick(pSave, Qt::LeftButton);
}

// The task's inside, away from its border and the selection marks around it.
QImage renameTaskInside(Client& pClient, const QString& pOccID, const QString& pPicture)
{
    const QImage canvas = pClient.canvas()->grab().toImage();
    canvas.save(pPicture);
    const comTObj* task = pClient.object(pOccID);
    return task ? canvas.copy(QRect(task->Left, task->Top, task->Width, task->Height).adjusted(6, 6, -6, -6)) : QImage();
}

int renameDifferingPixels(const QImage& pOne, const QImage& pOther)
{
    if (pOne.size() != pOther.size())
        return -1;
    int differing = 0;
    for (int y = 0; y < pOne.height(); ++y)
        for (int x = 0; x < pOne.width(); ++x)
            differing += pOne.pixel(x, y) != pOther.pixel(x, y) ? 1 : 0;
    return differing;
}

}  // namespace

TEST(ObjectRenameDisplay, TheRenamedCaptionIsDrawnAsAFreshOpeningDrawsItAndTheStatusLineShowsTheNewName)
{
    const struct
    {
        const char* key;
        Qt::Key press;
    } cases[] = {{"F3", Qt::Key_F3}, {"F2", Qt::Key_F2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        World env(Backend::SQLite);
        ASSERT_EQ(env.create(QStringLiteral("ana"), QStringLiteral("pc-ana")), QString());
        Client& ana = env.first();
        ASSERT_TRUE(ana.openByClicks(QStringLiteral("M1")));
        const QString fontBefore = env.value(QStringLiteral("SELECT FontName FROM dbObjectOcc WHERE ObjectOccID='STASK1'")).toString();
        comTObj* task = ana.object(QStringLiteral("STASK1"));
        ASSERT_NE(task, nullptr);

        // The pointer over the task names it in the status line.
        const QPoint at = Client::centreOf(task);
        ana.pointTo(at);
        ASSERT_EQ(ana.Window->staPanels[4]->text(), QStringLiteral("  Receive order"));

        bool shown = false;
        if (c.press == Qt::Key_F3)
            vimotest::onModal<TfrmEditObject>(ana.Window.get(), [&](TfrmEditObject* pDialog) {
                shown = true;
                renameSave(pDialog->edtName, pDialog->btnSave, QStringLiteral("Pedido recibido"));
            });
        else
            vimotest::onModal<TfrmEditObjName>(ana.Window.get(), [&](TfrmEditObjName* pDialog) {
                shown = true;
                renameSave(pDialog->edtName, pDialog->btnSave, QStringLiteral("Pedido recibido"));
            });
        ana.canvas()->setFocus();
        QTest::keyClick(ana.canvas(), c.press);
        QApplication::processEvents();
        ASSERT_TRUE(shown);
        ASSERT_EQ(task->cName, QStringLiteral("Pedido recibido"));
        EXPECT_EQ(ana.Window->staPanels[4]->text(), QStringLiteral("  Pedido recibido"));
        EXPECT_EQ(env.value(QStringLiteral("SELECT FontName FROM dbObjectOcc WHERE ObjectOccID='STASK1'")).toString(),
                  fontBefore)
            << "the rename leaves the occurrence's font alone";
        const QImage renamed = renameTaskInside(ana, QStringLiteral("STASK1"),
                                                QStringLiteral("object-rename-%1.png").arg(QLatin1String(c.key)));

        // The same model opened afresh.
        ASSERT_TRUE(ana.click(QStringLiteral("M2")));
        ASSERT_TRUE(ana.click(QStringLiteral("M1")));
        const QImage reopened = renameTaskInside(ana, QStringLiteral("STASK1"),
                                                 QStringLiteral("object-rename-%1-reopened.png").arg(QLatin1String(c.key)));
        ASSERT_FALSE(renamed.isNull() || reopened.isNull());
        EXPECT_EQ(renameDifferingPixels(renamed, reopened), 0) << "the caption is drawn as the model opened afresh draws it";
        // The caption's ink is there at all.
        int ink = 0;
        for (int y = 0; y < reopened.height(); ++y)
            for (int x = 0; x < reopened.width(); ++x)
                ink += qGray(reopened.pixel(x, y)) < 90 ? 1 : 0;
        EXPECT_GT(ink, 40);
    }
}

}  // namespace modelopentest
