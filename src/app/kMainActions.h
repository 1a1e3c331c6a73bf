#pragma once

// The main window's actions as data: name, enabling class, place on the ribbon and Spanish texts.

// How an action's caption is made: two lines (line 1, CR LF, line 2), one line, or left as the
// action is created (its name stands for the resource caption).
enum class eActionText { TwoLines, OneLine, Keep };

struct kMainActionDef
{
    const char* Name;
    // The enabling class the action-state update reads: 10 always enabled, 11 never, the others
    // by tree selection, open model, selection and undo state; 0 for an action without one.
    int Tag;
    // Ribbon tab 1 to 10 and the group label the action stands under; 0 and "" for actions of
    // the pop-up menus only.
    int Tab;
    const char* Group;
    eActionText Text;
    const char16_t* Line1;
    const char16_t* Line2;
    const char16_t* Hint;
};

// Every action, in the order the texts are set.
const kMainActionDef* kfgMainActionDefs(int& pCount);

// A command's key: the action and its key sequence in Qt's portable form ("Ctrl+C").
struct kMainShortcutDef
{
    const char* Name;
    const char* Keys;
};

// Every key of the main window's commands; set once, when the actions are made.
const kMainShortcutDef* kfgMainShortcutDefs(int& pCount);

// How a ribbon group places its commands: side by side as large buttons; as small one-line
// buttons three to a column; as check boxes one under another; or a picture button beside its
// options button, the options button over its caption.
enum class eGroupLayout { Row, Stacked, Checks, Options };

struct kMainGroupDef
{
    const char* Name;
    int Tab;
    const char16_t* Caption;
    eGroupLayout Layout = eGroupLayout::Row;
};

// The ribbon's group labels, tab by tab, in the order they are set.
const kMainGroupDef* kfgMainGroupDefs(int& pCount);
