#pragma once

#include "platform/Currency.h"
#include "util/kSkinColors.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class AdoQuery;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class comTCxn;
class comTObj;

// The relationship properties dialog: shows the two end objects and the relationship type of one
// relationship of the open model, and edits its text, the text's position on the line, the break
// of the line, the identifier, the description and the one value its end types carry (quantity,
// FTE consumption or probability). One dialog serves the whole run; each opening is prepared for
// one relationship control. The save checks the values first and writes the definition and this
// drawing in one transaction; the control follows only what was written.
class TfrmEditConnector : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmEditConnector(QWidget* pParent = nullptr);

    // Fills the dialog for the relationship; true when it may be shown. pEditable: the model
    // window holds the model's edit lock (otherwise nothing can be changed or saved).
    bool cPrepare(comTCxn* pCxn, bool pEditable);
    // Colours the dialog from the main window's dialog colour set (slots 0 to 10).
    void cApplySkin(const kSkinColors& pColors);

    // The repository check of the main window; the services' connection when unset.
    std::function<bool()> OnCheckConnection;

    // Query the statements run on (the main window's qryMain, borrowed).
    AdoQuery* pQuery = nullptr;
    comTCxn* pCxn = nullptr;
    bool Editable = true;
    bool Prepared = false;
    // The last save made a change worth an undo step (text, description, break or position).
    bool Changed = false;
    QString ConnectorID;
    QString StoredName, StoredIdentifier, StoredDescription;
    QString StoredValue01, StoredValue02, StoredValue03, StoredValue13;
    int StoredBreakX = 50;
    int StoredBreakY = 50;
    // Upper bound of the break field: 100 on a normal route, 350 on a special one.
    int BreakMax = 100;
    // Text-position code of each entry of cboNamePosition, in list order.
    std::array<int, 20> PositionCodes{};
    int PositionCount = 0;
    QString CaptionPrefix = QStringLiteral("  ");
    QString HintLead;
    QString TextQuantity, TextFTE, TextProbability;
    QString MsgQuantityNegative, MsgFTENegative, MsgProbabilityNegative, MsgProbabilityFull;
    // A value field holding something that is not a number.
    QString MsgQuantityNotNumber, MsgFTENotNumber, MsgProbabilityNotNumber, MsgBreakNotNumber;

    QFrame* pnlForm = nullptr;
    QFrame* pnlMenu = nullptr;
    QLabel* lblFormTitle = nullptr;
    QToolButton* btnHelp = nullptr;
    QToolButton* btnSave = nullptr;
    QToolButton* btnClose = nullptr;
    QAction* actHelp = nullptr;
    QAction* actSave = nullptr;
    QAction* actClose = nullptr;
    QAction* actPasteType = nullptr;
    QFrame* pnlMain = nullptr;
    QFrame* pnlReadOnly = nullptr;
    QLabel* lblOrigin = nullptr;
    QLabel* lblType = nullptr;
    QLabel* lblDestiny = nullptr;
    QLabel* pnlNameOrigin = nullptr;
    QLabel* pnlNameCxn = nullptr;
    QLabel* pnlNameDestiny = nullptr;
    QLabel* pnlTypeOrigin = nullptr;
    QLabel* pnlTypeCxn = nullptr;
    QLabel* pnlTypeDestiny = nullptr;
    QFrame* pnlInput = nullptr;
    QLabel* lblName = nullptr;
    QPlainTextEdit* edtName = nullptr;
    QLabel* lblNamePosition = nullptr;
    QComboBox* cboNamePosition = nullptr;
    QToolButton* btnPasteType = nullptr;
    QLabel* lblBreakPath = nullptr;
    QLineEdit* edtBreakPath = nullptr;
    QLabel* lblIdentifier = nullptr;
    QLineEdit* edtIdentifier = nullptr;
    QLabel* lblDescription = nullptr;
    QPlainTextEdit* edtDescription = nullptr;
    QLabel* lblAdditional = nullptr;
    QLineEdit* edtFreeValue01 = nullptr;
    QLineEdit* edtFreeValue02 = nullptr;
    QLineEdit* edtFreeValue03 = nullptr;
    QLineEdit* edtFreeValue13 = nullptr;

    void FormActivate();
    void actSaveExecute();
    void actCloseExecute();
    void actHelpExecute();
    void actPasteTypeExecute();
    // Escape and the window's close: nothing saved.
    void reject() override;

    // Character filters of the value fields and the break field (pKey 0: the key is dropped).
    void FCurrencyKeyPress(QLineEdit* pEdit, QChar& pKey);
    void edtBreakPathKeyPress(QChar& pKey);

    // Definition columns that changed, other than Name, with their new values.
    struct Assignment
    {
        QString Column;
        bool Numeric = false;
        bool IsNull = false;
        QString Text;
        Currency Amount;
    };
    QList<Assignment> FBuildSetList() const;

protected:
    void showEvent(QShowEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void FSetTexts();
    bool FCheckConnection();
    bool FLoadConnector();
    void FShowConnector();
    void FBuildNamePositions();
    QString FSegmentPositionText(int pSegment) const;
    QString FObjectTypeHint(const comTObj* pObject) const;
    void FColorObjectPanel(QLabel* pPanel, QLabel* pTypePanel, const comTObj* pObject);
    // The message for a value field that does not hold a number.
    QString FNotNumberMessage(const QLineEdit* pEdit) const;
    // Refuses a value that fails the checks: message, field emptied and focused.
    void FRefuseValue(QLineEdit* pEdit, const QString& pMessage);
    // Pastes into a number field unless the clipboard holds anything but a number.
    void FPasteNumber(QLineEdit* pEdit);
    // The break-path field's filter: whole numbers up to BreakMax.
    std::function<void(QLineEdit*, QChar&)> FBreakPathFilter() const;
    bool FSaveDefinition(const QString& pNewName);
    bool FSaveOccurrence(int pBreak, int pPosition);
    bool FHasChanged(const QString& pNewName) const;
};

// The one relationship properties dialog of the run, made on first use as a child of pOwner's
// window (kept when it already exists).
TfrmEditConnector* frmEditConnector(QWidget* pOwner = nullptr);
