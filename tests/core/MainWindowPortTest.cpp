#include "core/kMainWindowPort.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QString>
#include <QWidget>

namespace {

// A main window that answers nothing: only who holds which widget matters here.
class PortWindow : public QWidget, public kMainWindowPort
{
public:
    QWidget* cWidget() override { return this; }
    kSkinColors cDialogSkin() const override { return {}; }
    bool cModelOpen(const QString&, bool) override { return false; }
    bool cMethodologyLoad() override { return false; }
    void cObjectBarRebuild() override {}
    void cMethodWaitShow(bool) override {}
    void cSetEditMode() override {}
    void cObjectBarKey(int) override {}
};

}  // namespace

TEST(MainWindowPort, AWidgetFindsTheMainWindowThatHoldsItAndNoOther)
{
    PortWindow main;
    auto* panel = new QWidget(&main);
    auto* field = new QLineEdit(panel);
    QWidget alone;
    auto* lonelyField = new QLineEdit(&alone);
    PortWindow other;

    EXPECT_EQ(kfgMainWindowPortOf(field), static_cast<kMainWindowPort*>(&main));
    EXPECT_EQ(kfgMainWindowPortOf(&main), static_cast<kMainWindowPort*>(&main));
    EXPECT_EQ(kfgMainWindowPortOf(lonelyField), nullptr);
    EXPECT_EQ(kfgMainWindowPortOf(nullptr), nullptr);

    // The registered main window is a fallback of the caller's own choice, never what a widget
    // inside another window finds.
    kfgSetMainWindowPort(&other);
    EXPECT_EQ(kfgMainWindowPortOf(field), static_cast<kMainWindowPort*>(&main));
    EXPECT_EQ(kfgMainWindowPortOf(lonelyField), nullptr);
    EXPECT_EQ(kfgMainWindowPort(), static_cast<kMainWindowPort*>(&other));
    kfgSetMainWindowPort(nullptr);
    EXPECT_EQ(kfgMainWindowPort(), nullptr);
}
