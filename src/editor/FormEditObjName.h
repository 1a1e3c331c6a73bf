#pragma once

#include "util/kSkinColors.h"

#include <QDialog>
#include <QString>

#include <functional>

class AdoError;
class AdoQuery;
class QAction;
class QTextEdit;
class QToolButton;
class QWidget;
class comTObj;

// The small borderless editor laid over an occurrence in which the user renames the object
// definition behind it, in the occurrence's own colours and font. Saving renames the definition
// (and so every occurrence of it in every model) and the sub-level and allocated models named
// after it, in one transaction; a name the type wants unique may instead turn the occurrence
// into an occurrence of the existing object of that name.
class TfrmEditObjName : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmEditObjName(QWidget* pParent = nullptr);

    // Fills and places the dialog for the occurrence; false (nothing to show) when the repository
    // does not answer, the window is read-only, the model type may not create the object's type
    // or the definition's row has no name.
    bool cPrepare(comTObj* pObject, bool pEditable);
    // The form takes colour 1 of the dialog colours, its panel colour 7.
    void cApplySkin(const kSkinColors& pColors);

    void FormActivate();
    // Saves and closes, except after an empty name, the default-name warning or a failed write,
    // which keep the dialog open.
    void actSaveExecute();
    void actCloseExecute();

    // The repository check with reconnection; the services' connection when unset.
    std::function<bool()> OnCheckConnection;

    // The query the dialog writes through (the main window's qryMain).
    AdoQuery* DialogQuery = nullptr;
    // The occurrence being edited; kept after closing until the next preparation.
    comTObj* EditedObject = nullptr;
    QString ObjectID;
    QString OriginalName;

    QWidget* pnlForm = nullptr;
    QTextEdit* edtName = nullptr;
    QToolButton* btnSave = nullptr;
    QToolButton* btnClose = nullptr;
    QAction* actSave = nullptr;
    QAction* actClose = nullptr;

    static constexpr int kNameMaxLength = 220;

protected:
    void showEvent(QShowEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    bool FCheckConnection();
    void FSizeAndPlace(comTObj* pObject);
    void FColour(comTObj* pObject);
    // The definition's row read into the occurrence after it was pointed at another object.
    bool FObjectRefresh(comTObj* pObject);
    // The UPDATE of the name and the renames of the sub-level and allocated models, in one
    // transaction; false (nothing written) when a statement fails, the name's row is not
    // exactly one, or another object of the project took the name since the check (then
    // pTaken).
    bool FWriteName(const QString& pName, QStringList& pRenamedModels, bool& pTaken, AdoError& pRefusal);
    // One save of what the user typed; true when the name was taken meanwhile and the save is
    // to run again (never on pLast, which says so as a failed save).
    bool FSave(bool pLast);
    void FAfterModelsRenamed(const QStringList& pModelIDs, const QString& pName);
    void FNameMaxLength();

    bool FSaving = false;
};
