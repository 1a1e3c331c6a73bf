/*
 * Small operations on Qt widgets, most of which accept a null control and report it by their
 * result or do nothing. The tree functions share one data role on column 0, where the id is
 * written, read, searched and cleared.
 */
#include "util/kfgControls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

bool kfgComboSelectText(QComboBox* pCombo, const QString& pText)
{
    if (!pCombo)
        return false;
    // With duplicate texts the lowest index is taken.
    for (int i = 0; i < pCombo->count(); ++i) {
        if (pCombo->itemText(i) == pText) {
            pCombo->setCurrentIndex(i);
            pCombo->setFocus();
            pCombo->update();
            return true;
        }
    }
    return false;
}

bool kfgListBoxDeleteItem(QListWidget* pList, int pIndex)
{
    if (!pList || pIndex < 0 || pIndex >= pList->count())
        return false;
    // takeItem hands ownership to the caller, so the item leaks unless it is deleted here.
    delete pList->takeItem(pIndex);
    if (pList->count() > 0) {
        // Deleting row 3 selects row 2, which kept its index because only later rows move up.
        pList->setCurrentRow(pIndex > 0 ? pIndex - 1 : 0);
        pList->setFocus();
    } else {
        pList->setCurrentRow(-1);
        pList->clearSelection();
    }
    pList->update();
    return true;
}

namespace {

bool FCanFocus(QWidget* pField)
{
    // isVisible is also false when a parent is hidden, so a field on a tab page that is not
    // showing is refused.
    return pField && pField->isEnabled() && pField->isVisible() && pField->focusPolicy() != Qt::NoFocus;
}

}  // namespace

bool kfgFocusEnd(QLineEdit* pField)
{
    if (!FCanFocus(pField))
        return false;
    pField->setFocus();
    pField->setCursorPosition(int(pField->text().size()));
    return true;
}

bool kfgFocusEnd(QPlainTextEdit* pField)
{
    if (!FCanFocus(pField))
        return false;
    pField->setFocus();
    pField->moveCursor(QTextCursor::End);
    return true;
}

bool kfgFocusEnd(QTextEdit* pField)
{
    if (!FCanFocus(pField))
        return false;
    pField->setFocus();
    pField->moveCursor(QTextCursor::End);
    return true;
}

QTreeWidgetItem* kfgTreeAddNodeID(QTreeWidget* pTree, QTreeWidgetItem* pParent, const QString& pCaption,
                                  const QString& pId)
{
    // Either constructor appends the node and gives its ownership to the parent or the tree. When
    // a parent is given, pTree is not used.
    QTreeWidgetItem* node = pParent ? new QTreeWidgetItem(pParent) : new QTreeWidgetItem(pTree);
    node->setText(0, pCaption);
    node->setData(0, kTreeNodeIdRole, pId);
    return node;
}

QString kfgTreeNodeID(const QTreeWidgetItem* pNode)
{
    if (!pNode)
        return QString();
    return pNode->data(0, kTreeNodeIdRole).toString();
}

// A node without an id reads as empty text, so searching for an empty id finds the first such
// node.
bool kfgTreeHasNodeID(QTreeWidget* pTree, const QString& pId)
{
    if (!pTree)
        return false;
    for (QTreeWidgetItemIterator it(pTree); *it; ++it)
        if (kfgTreeNodeID(*it) == pId)
            return true;
    return false;
}

void kfgTreeFreeNodeID(QTreeWidgetItem* pNode)
{
    if (pNode)
        pNode->setData(0, kTreeNodeIdRole, QVariant());
}

void kfgTreeFreeNodeIDs(QTreeWidget* pTree)
{
    if (!pTree)
        return;
    // Only node data changes during the walk, so the iterator stays valid.
    for (QTreeWidgetItemIterator it(pTree); *it; ++it)
        kfgTreeFreeNodeID(*it);
}

bool kfgImageHasPicture(const QLabel* pImage)
{
    if (!pImage)
        return false;
    // A label that holds no pixmap returns a null one, which the next line rejects.
    const QPixmap picture = pImage->pixmap();
    return !picture.isNull() && picture.width() > 0 && picture.height() > 0;
}

bool kfgImageClear(QLabel* pImage)
{
    if (!pImage)
        return false;
    pImage->setPixmap(QPixmap());
    return true;
}

void kfgPaintBackground(QWidget* pWidget, const QColor& pColor, QPalette::ColorRole pRole)
{
    // Without auto-fill a plain child widget does not paint its own background, and the palette
    // colour would not show.
    pWidget->setAutoFillBackground(true);
    QPalette palette = pWidget->palette();
    // Given without a colour group, the colour applies to the active, inactive and disabled states
    // alike.
    palette.setColor(pRole, pColor);
    pWidget->setPalette(palette);
}
