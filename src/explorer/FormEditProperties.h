#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class AdoQuery;
class QAction;
class QComboBox;
class QFormLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QTreeWidgetItem;

// What the property dialogs of projects, groups and models share: a name and a description,
// create and edit modes, the save that keeps names unique in their scope, and the keys.
// Each dialog gives its statements, titles and limits.
class TfrmEditProperties : public QDialog
{
    Q_OBJECT

public:
    TfrmEditProperties(const QString& pObjectName, int pHelpTopic, QWidget* pParent = nullptr);

    // Prepares one opening; true when the dialog may be shown.
    virtual bool cPrepare(QTreeWidgetItem* pNode, bool pAllowed, bool pInsert);

    // The query the statements run on, the audit names, and the main window's node selection.
    AdoQuery* Query = nullptr;
    QString UserName;
    QString MachineName;
    std::function<bool(const QString&, bool)> SelectNodeByID;
    QWidget* CenterOver = nullptr;

    QTreeWidgetItem* pNode = nullptr;
    bool Allowed = true;
    bool Loaded = false;
    bool InsertMode = false;
    bool Inserted = false;
    bool Updated = false;
    QString DatabaseID;
    QString GroupID;
    QString ModelID;
    QString StoredName;
    QString StoredDescription;
    QString NewName;
    // Why the row could not be read (the repository out of reach), in the user's words; empty once
    // read, for a row that is not there, and in a command given up, whose wait's end tells it.
    QString ReadFailure;
    QString TypedName;
    QString TitleCreate;
    QString TitleEdit;

    QFrame* pnlMenu = nullptr;
    QLabel* lblFormTitle = nullptr;
    QToolButton* btnHelp = nullptr;
    QToolButton* btnSave = nullptr;
    QToolButton* btnClose = nullptr;
    QAction* actSave = nullptr;
    QAction* actHelp = nullptr;
    QAction* actClose = nullptr;
    QFrame* pnlBlock = nullptr;
    QFormLayout* layFields = nullptr;
    QLabel* lblName = nullptr;
    QLineEdit* edtName = nullptr;
    QLabel* lblDescription = nullptr;
    QPlainTextEdit* edtDescription = nullptr;

    void FormActivate();
    virtual void actSaveExecute();
    void actCloseExecute();
    bool FRecordUpdate();

protected:
    // The row's Name and Description (and more) into the fields; false unless exactly one row.
    virtual bool FRecordRead() = 0;
    virtual bool FRecordInsert() { return false; }
    // The other names of the scope: statement and its parameters.
    virtual QString FScopeSql() const = 0;
    virtual QList<QPair<QString, QString>> FScopeParams() const = 0;
    virtual QString FTable() const = 0;
    virtual QString FIdColumn() const = 0;
    virtual QString FId() const = 0;
    // The condition under which the update writes the change columns (user, machine, date) of
    // the row; empty: always.
    virtual QString FAuditHolderFree() const { return QString(); }
    // Refuses a name before the update (model dialog); true to go on.
    virtual bool FCheckBeforeUpdate(const QString&) { return true; }
    // Error box (project dialog) or warning box (group and model dialogs) for a failed write, with
    // why it failed in the user's words (kfgEditWriteFailedText).
    virtual void FWriteFailed(const QString& pReason = QString());
    // The same box in the middle of a save: the hourglass steps aside for it and comes back.
    void FWriteFailedDuringSave(const QString& pReason = QString());
    virtual void FShowTitle(const QString& pTitle);
    // Reads Name and Description of one row with the id; false unless exactly one row.
    bool FReadRow(const QString& pSql, const QString& pIdName, const QString& pId, int* pModelType = nullptr);

    void showEvent(QShowEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    int mHelpTopic = 0;
};

// The update's message when the row cannot be written.
extern const QString kEditWriteFailedText;
// The message of a write that did not go through and why (kfgCommandStopReason): a command given up
// says that nothing was written since it was cancelled; a reason follows the update's message;
// without one, the update's message alone.
QString kfgEditWriteFailedText(const QString& pReason);
