#pragma once

#include "util/kSkinColors.h"

class QString;
class QWidget;

// What a feature may ask of the main window. The main window implements it; features reach it
// through kfgMainWindowPort() or kfgMainWindowPortOf() and never include the main window's header.
class kMainWindowPort
{
public:
    virtual ~kMainWindowPort() = default;

    // The main window itself, as the parent and the centre of a secondary window.
    virtual QWidget* cWidget() = 0;
    // The colours the main window's dialogs are painted with.
    virtual kSkinColors cDialogSkin() const = 0;
    // Replaces the open model by this one (with pKeepIfOpen an open model stays as it is); the old
    // model is saved first. True when the model is open.
    virtual bool cModelOpen(const QString& pModelID, bool pKeepIfOpen) = 0;
    // Reads the methodology again from the repository; false when a part could not be read.
    virtual bool cMethodologyLoad() = 0;
    // Rebuilds the object sidebar for the open model, as after a change of the window's size.
    virtual void cObjectBarRebuild() = 0;
    // Shows or hides the explorer's please-wait line that stands while the methodology editor opens.
    virtual void cMethodWaitShow(bool pVisible) = 0;
    // Back to plain editing: a pending creation and relationship drawing end, the flyouts close.
    virtual void cSetEditMode() = 0;
    // A sidebar key typed in the model window, by its 1-based button position: 1 the edit mode,
    // 2 the relationship mode, 3 and on the object buttons; those two only when enabled.
    virtual void cObjectBarKey(int pPosition) = 0;
};

// The program's main window; null before the program entry makes it and in engine tests: features
// then skip the window step.
kMainWindowPort* kfgMainWindowPort();
// Makes pPort the main window every feature reaches (null for none).
void kfgSetMainWindowPort(kMainWindowPort* pPort);
// The main window that holds the widget; null for no widget or one that stands alone.
kMainWindowPort* kfgMainWindowPortOf(const QWidget* pWidget);
