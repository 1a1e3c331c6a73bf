// The main window's on/off options: automatic positioning, templates, snap size, and the display
// options that the open model window draws with. The checked state of each action is the option.
#include "app/FormMDI.h"

#include "diagram/comTCxn.h"
#include "editor/TfrmModel.h"

#include <QAction>
#include <QActionGroup>

namespace {

// A failure while the palette goes away must not stop the option.
void togglesHidePalette(TfrmMDI& pWindow)
{
    // The option handlers call this and then go on to write their status text, store a value or
    // repaint. Any exception swallowed here lets those later steps run.
    try {
        pWindow.FHidePalette();
    } catch (...) {
    }
}

// Builds the status text from the action's caption and its present checked state, so a checked
// "Snap size 3" gives "Snap size 3 activado ". A null sender, or one that is not a QAction, gives
// an empty text.
QString togglesStateText(QObject* pSender)
{
    const auto* action = qobject_cast<QAction*>(pSender);
    if (action == nullptr)
        return QString();
    return action->text() + (action->isChecked() ? QStringLiteral(" activado ") : QStringLiteral(" desactivado "));
}

}  // namespace

void TfrmMDI::FConnectToggleCommands()
{
    // Checked at start: positioning on creating objects and relationships, templates, frozen
    // lane headers and the FTE values.
    for (const char* name : {"actOptionsSuggestCxn", "actOptionsSnapConnect", "actOptionsUseTemplates",
                             "actViewFreezedLanes", "actOptionsFTE"})
        cAction(QLatin1String(name))->setChecked(true);
    cAction(QStringLiteral("actOptionsAdherence"))->setText(QStringLiteral("Display IT adherence"));
    cAction(QStringLiteral("actOptionsAdherence"))->setVisible(false);
    // setChecked does not emit triggered, so the handlers that normally copy these two states have
    // not run. The copies in Services are therefore filled by hand.
    Services.ShowFTE = cAction(QStringLiteral("actOptionsFTE"))->isChecked();
    Services.ShowITAdherence = cAction(QStringLiteral("actOptionsAdherence"))->isChecked();

    // The five snap sizes form one radio group; nothing reads the choice.
    auto* snapGroup = new QActionGroup(this);
    // Checking one size unchecks the one checked before it.
    snapGroup->setExclusive(true);
    const char* const snapNames[] = {"actOptionsSnapTiny", "actOptionsSnapSmall", "actOptionsSnapAverage",
                                     "actOptionsSnapLarge", "actOptionsSnapBig"};
    for (int i = 0; i < 5; ++i) {
        // A QAction created with a group as its parent joins that group by itself, and the group
        // owns it.
        auto* action = new QAction(QStringLiteral("Snap size %1").arg(i + 1), snapGroup);
        action->setObjectName(QLatin1String(snapNames[i]));
        action->setCheckable(true);
        // Index 2 is actOptionsSnapAverage, shown as "Snap size 3", so that one starts checked.
        action->setChecked(i == 2);
        addAction(action);
        // The sizes must be registered under their object names before the bind calls below ask
        // for them by name.
        mActions.insert(action->objectName(), action);
    }

    // The signal triggered arrives after a checkable action has switched, so each handler reads
    // the new state. The action is captured and passed on as the handler's sender.
    const auto bind = [this](const char* pName, void (TfrmMDI::*pHandler)(QObject*)) {
        QAction* action = cAction(QLatin1String(pName));
        connect(action, &QAction::triggered, this, [this, action, pHandler] { (this->*pHandler)(action); });
    };
    bind("actOptionsSuggestCxn", &TfrmMDI::actOptionsSuggestCxnExecute);
    bind("actOptionsSnapConnect", &TfrmMDI::actOptionsSnapConnectExecute);
    bind("actOptionsSnapChange", &TfrmMDI::actOptionsSnapChangeExecute);
    bind("actOptionsUseTemplates", &TfrmMDI::actOptionsUseTemplatesExecute);
    bind("actOptionsSnapTiny", &TfrmMDI::actOptionsSnapTinyExecute);
    bind("actOptionsSnapSmall", &TfrmMDI::actOptionsSnapSmallExecute);
    bind("actOptionsSnapAverage", &TfrmMDI::actOptionsSnapAverageExecute);
    bind("actOptionsSnapLarge", &TfrmMDI::actOptionsSnapLargeExecute);
    bind("actOptionsSnapBig", &TfrmMDI::actOptionsSnapBigExecute);
    bind("actViewPageBreaks", &TfrmMDI::actViewPageBreaksExecute);
    bind("actViewFreezedLanes", &TfrmMDI::actViewFreezedLanesExecute);
    bind("actOptionsFTE", &TfrmMDI::actOptionsFTEExecute);
    bind("actOptionsAdherence", &TfrmMDI::actOptionsAdherenceExecute);
}

void TfrmMDI::FShowOptionState(QObject* pSender)
{
    FShowStatus(togglesStateText(pSender));
    togglesHidePalette(*this);
}

// Hides the palette before writing the message, the reverse of FShowOptionState, so here the
// status text is written last.
void TfrmMDI::FShowDisplayOptionState(QObject* pSender)
{
    togglesHidePalette(*this);
    FShowStatus(togglesStateText(pSender));
}

void TfrmMDI::actOptionsSuggestCxnExecute(QObject* pSender)
{
    FShowOptionState(pSender);
}

void TfrmMDI::actOptionsSnapConnectExecute(QObject* pSender)
{
    FShowOptionState(pSender);
}

void TfrmMDI::actOptionsSnapChangeExecute(QObject* pSender)
{
    FShowOptionState(pSender);
}

void TfrmMDI::actOptionsUseTemplatesExecute(QObject* pSender)
{
    FShowOptionState(pSender);
}

// Triggering the size already chosen leaves it checked in the exclusive group, so the five size
// handlers report "activado" when run from their actions.
void TfrmMDI::actOptionsSnapTinyExecute(QObject* pSender)
{
    FShowOptionState(pSender);
}

void TfrmMDI::actOptionsSnapSmallExecute(QObject* pSender)
{
    FShowOptionState(pSender);
}

void TfrmMDI::actOptionsSnapAverageExecute(QObject* pSender)
{
    FShowOptionState(pSender);
}

void TfrmMDI::actOptionsSnapLargeExecute(QObject* pSender)
{
    FShowOptionState(pSender);
}

void TfrmMDI::actOptionsSnapBigExecute(QObject* pSender)
{
    FShowOptionState(pSender);
}

// Nothing is copied to Services or to the connectors here; the open model window, if there is one,
// is only asked to repaint.
void TfrmMDI::actViewPageBreaksExecute(QObject* pSender)
{
    FShowDisplayOptionState(pSender);
    if (TfrmModel* window = FModelWindow())
        window->cInvalidate();
}

void TfrmMDI::actViewFreezedLanesExecute(QObject* pSender)
{
    FShowDisplayOptionState(pSender);
    if (TfrmModel* window = FModelWindow())
        window->cInvalidate();
}

void TfrmMDI::actOptionsFTEExecute(QObject* pSender)
{
    FShowDisplayOptionState(pSender);
    // Stored before the window test, so the choice is kept even with no model open. The loop below
    // then hands the same value to each connector, ahead of a single repaint.
    Services.ShowFTE = cAction(QStringLiteral("actOptionsFTE"))->isChecked();
    if (TfrmModel* window = FModelWindow()) {
        for (comTCxn* connector : window->cConnectors())
            connector->cShowFTE = Services.ShowFTE;
        window->cInvalidate();
    }
}

void TfrmMDI::actOptionsAdherenceExecute(QObject* pSender)
{
    FShowDisplayOptionState(pSender);
    // Read from the named action rather than from pSender, so the stored value does not depend on
    // who called.
    Services.ShowITAdherence = cAction(QStringLiteral("actOptionsAdherence"))->isChecked();
    if (TfrmModel* window = FModelWindow()) {
        // Only relationships that carry IT data have a mark to show or hide.
        for (comTCxn* connector : window->cConnectors())
            if (connector->cFlagIT)
                connector->cShowIT = Services.ShowITAdherence;
        window->cInvalidate();
    }
}

void TfrmMDI::FAuxModelWindowDestroy(QObject* pSender)
{
    // Only addresses are compared, and pSender is never dereferenced. The end of any other window
    // leaves AuxModelWindow as it is.
    if (pSender != nullptr && pSender == AuxModelWindow)
        AuxModelWindow = nullptr;
}
