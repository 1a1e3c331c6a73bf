#pragma once

#include <QPalette>

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

// Helpers for standard controls: combo and list selection, focusing edit fields, repository ids
// kept on tree nodes, image controls (a QLabel showing a pixmap).

// Data role of a tree node that holds the repository id of what the node stands for.
constexpr int kTreeNodeIdRole = 0x0100 + 71;  // Qt::UserRole + 71

// Selects the first item equal to the text (exact, case-sensitive), focuses and repaints the
// combo; false (nothing changed) when no item is equal.
// Fills the widget's background (or another palette role) with the colour.
void kfgPaintBackground(QWidget* pWidget, const QColor& pColor, QPalette::ColorRole pRole = QPalette::Window);

bool kfgComboSelectText(QComboBox* pCombo, const QString& pText);
// Deletes the item at the 0-based index and selects the one before it (the new first item for
// index 0), or nothing when the list is empty; false for an index outside the list.
bool kfgListBoxDeleteItem(QListWidget* pList, int pIndex);
// Focuses an enabled, visible field with the caret behind the last character; false otherwise.
bool kfgFocusEnd(QLineEdit* pField);
bool kfgFocusEnd(QPlainTextEdit* pField);
bool kfgFocusEnd(QTextEdit* pField);

// A new last child of the parent (a top-level node without parent) carrying its own copy of the id.
QTreeWidgetItem* kfgTreeAddNodeID(QTreeWidget* pTree, QTreeWidgetItem* pParent, const QString& pCaption,
                                  const QString& pId);
// The node's id; empty for no node or a node without an id.
QString kfgTreeNodeID(const QTreeWidgetItem* pNode);
// Whether some node carries exactly this id, walking the nodes in tree order.
bool kfgTreeHasNodeID(QTreeWidget* pTree, const QString& pId);
// Removes the id of one node, or of every node of the tree.
void kfgTreeFreeNodeID(QTreeWidgetItem* pNode);
void kfgTreeFreeNodeIDs(QTreeWidget* pTree);

// Whether the image control shows a picture at least 1 x 1 pixel.
bool kfgImageHasPicture(const QLabel* pImage);
// Empties the image control's picture; false only for no control.
bool kfgImageClear(QLabel* pImage);
