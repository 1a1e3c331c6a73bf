#pragma once

#include "util/kSkinColors.h"

#include <QDialog>
#include <QString>

#include <vector>

class AdoQuery;
class QAbstractButton;
class QAction;
class QFrame;
class QLabel;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The pick dialog of an existing object: lists the objects of one type in the current project,
// in name order (flat up to 16, grouped by first character beyond), and hands back the chosen
// object, a request for a new object, or nothing.
class TfrmObjPopup : public QDialog
{
    Q_OBJECT

public:
    // The list is read through pQuery, which stays the caller's.
    explicit TfrmObjPopup(AdoQuery* pQuery, QWidget* pParent = nullptr);
    ~TfrmObjPopup() override;

    // Lists the candidates of the type in the project beside the button; false (dialog not to be
    // shown) for type 0, a type whose names are not unique, no candidate, or a failure.
    bool cPrepare(QAbstractButton* pButton, int pObjectType, const QString& pProjectID);
    void cApplySkin(const kSkinColors& pColors);

    // What the dialog was closed with.
    enum eResult { ResultNone = 0, ResultExisting = 2, ResultNew = 3 };
    int ResultCode = ResultNone;
    QString ChosenObjectID;
    QString ChosenName;

    // The rows are listed flat (1) or grouped by their first character (2).
    int ListMode = 1;
    int QuantRecords = 0;
    QString DefaultName;
    // The object nodes in fill order and the id each shows; group nodes never enter.
    std::vector<QTreeWidgetItem*> Nodes;
    std::vector<QString> NodeIDs;
    static constexpr int MaxRecords = 9999;

    QFrame* pnlForm = nullptr;
    QLabel* pnlTop = nullptr;
    QLabel* imgObjType = nullptr;
    QFrame* pnlContents = nullptr;
    QLabel* pnlTitle = nullptr;
    QTreeWidget* treObjDefNames = nullptr;
    QFrame* pnlBottom = nullptr;
    QToolButton* btnHelp = nullptr;
    QToolButton* btnCreateObjOcc = nullptr;
    QToolButton* btnClose = nullptr;
    QAction* actSave = nullptr;
    QAction* actHelp = nullptr;
    QAction* actClose = nullptr;

    void treObjDefNamesClick();
    void treObjDefNamesDblClick();
    void actSaveExecute();
    void actCloseExecute();
    void actHelpExecute();

    // Closing by the window manager or Esc is a cancel, like the Close button.
    void reject() override;

private:
    void FSetTexts();
    bool FFillList();
    bool FFillGroups();
    QTreeWidgetItem* FAddNode(QTreeWidgetItem* pParent, const QString& pText);
    bool FTakeSelection();
    bool FFindObjectID(const QTreeWidgetItem* pNode, QString& pObjectID) const;

    AdoQuery* pObjQuery = nullptr;
};
