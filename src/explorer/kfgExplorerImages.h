#pragma once

// The process explorer's node pictures (the image list imgProcessExplorer): which picture a node
// shows and the pictures themselves.

#include <QColor>
#include <QPixmap>

#include <vector>

class QTreeWidgetItem;

// The data role that holds a node's image number.
constexpr int kExplorerImageRole = Qt::UserRole + 7;
// Image numbers with a fixed meaning; models take theirs by model type.
constexpr int kExplorerImageProject = 1;
constexpr int kExplorerImageProjectLoaded = 2;
constexpr int kExplorerImageGroup = 3;
constexpr int kExplorerImageSelected = 5;
constexpr int kExplorerImageCount = 52;

// The explorer's image of a node: 1 project, 3 group, by model type for models (0 for a type
// without its own picture).
int kfgExplorerNodeImage(int pDepth, int pModelType);
// Gives the node the image of its depth and model type.
void kfgExplorerNodeSetImage(QTreeWidgetItem* pNode, int pModelType);
// The image number a node shows: the selected image while selected, else its own (the one of
// its depth when it was given none).
int kfgExplorerNodeShownImage(const QTreeWidgetItem* pNode, bool pSelected);
// The pictures of imgProcessExplorer, 16 by 16 pixels, indexed by image number.
const std::vector<QPixmap>& kfgExplorerImageList();
// The colour that marks the picture (its body for projects and groups, its band for models);
// tests and the legend read it.
QColor kfgExplorerImageColor(int pImage);
