#pragma once

#include "platform/kColor.h"

#include <QDialog>
#include <QString>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// The characteristics of one object type in the methodology editor: its default name, size
// (on a grid of 16, 10 to 9999), colours, name rules, effects, property-editor tabs and Visio
// stencils. Edits only the editor's record (frmMethodObject->ObjType[CurrentObjType]); the
// editor saves it with the other types.
class TfrmMethodSizeColor : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmMethodSizeColor(QWidget* pParent = nullptr);
    ~TfrmMethodSizeColor() override;

    // Fills the dialog from the editor's record CurrentObjType.
    void cLoadObjectType();
    // Checks name, stencils, width and height in that order; the first fault is shown, its field
    // focused, and the result is false. The sizes are written back rounded to the grid.
    bool FCheckValues();

    void FormCreate();
    void FSetTexts();
    void FormActivate();
    void actSaveExecute();
    void actCloseExecute();
    void actHelpExecute();
    void edtWidthExit();
    void pnlObjectColorClick();
    void pnlBorderColorClick();
    void pnlHeaderColorClick();

    static constexpr int NameMaxLength = 75;
    static constexpr int StencilMaxLength = 240;

    QString MsgWidthMin, MsgWidthMax, MsgWidthInvalid, MsgHeightMin, MsgHeightMax, MsgHeightInvalid, MsgNameShort,
        MsgStencilShort;
    int ObjTypeIndex = 0;
    int IsPoolOrLane = 0;
    TColor ColorObject = 0;
    TColor ColorHeader = 0;
    TColor ColorBorder = 0;
    bool FlagSaved = false;
    bool FlagColorChanged = false;

    QFrame* pnlMenu = nullptr;
    QToolButton *btnClose = nullptr, *btnSave = nullptr, *btnHelp = nullptr;
    QLabel *lblName = nullptr, *lblWidth = nullptr, *lblHeight = nullptr, *lblObjectColor = nullptr,
           *lblBorderColor = nullptr, *lblVisioStencil = nullptr, *lblVisioAlternative = nullptr;
    QPlainTextEdit* edtName = nullptr;
    QLineEdit *edtWidth = nullptr, *edtHeight = nullptr, *edtVisioStencil = nullptr, *edtVisioAlternative = nullptr;
    QFrame *pnlHeaderColor = nullptr, *pnlObjectColor = nullptr, *pnlBorderColor = nullptr;
    QCheckBox *ckbUniqueness = nullptr, *ckbAutobreak = nullptr, *ckbDrawShadow = nullptr, *ckbDraw3D = nullptr,
              *ckbTabExecution = nullptr, *ckbTabTimes = nullptr, *ckbTabCosts = nullptr, *ckbTabLinks = nullptr;
    QAction *actHelp = nullptr, *actSave = nullptr, *actClose = nullptr;

    // The name as the record keeps it: line breaks as CR LF.
    QString FNameText() const;

protected:
    void showEvent(QShowEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void reject() override;

private:
    // One size field: rounded to the grid and written back; false after the field's fault.
    bool FCheckSize(QLineEdit* pField, const QString& pMin, const QString& pMax, const QString& pInvalid);
    bool FFault(const QString& pMessage, QWidget* pField);
    void FPaintPanel(QFrame* pPanel, TColor pColor);
    bool FChecking = false;
};

extern TfrmMethodSizeColor* frmMethodSizeColor;
