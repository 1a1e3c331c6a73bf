#pragma once

#include <QDialog>
#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;
class QTreeWidgetItem;

// One custom property slot of an object type in the methodology editor: its name and its list of
// values (at most 40 added; add, delete, move with wrap, sort, reverse). A numeric slot takes
// numbers only, kept with four decimals and written in the number format of the user's locale;
// "." and "," both count as the decimal point of a value typed in. The dialog hands its results
// back to the editor, which changes its record only after a save.
class TfrmMethodProperty : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmMethodProperty(QWidget* pParent = nullptr);
    ~TfrmMethodProperty() override;

    // Takes the property line of the tree that is to be edited.
    void cPrepare(QTreeWidgetItem* pNode);

    void FormCreate();
    void FSetTexts();
    void FormActivate();
    void actListAddExecute();
    void actListDelExecute();
    void actListUpExecute();
    void actListDownExecute();
    void actListSortExecute();
    void actListInvertExecute();
    void actSaveExecute();
    void actCloseExecute();
    void actHelpExecute();
    void FSortNumeric();
    void FInvertList();

    // A number in ten-thousandths from its text with pSeparator as decimal point (sign, digits,
    // at most one separator, rounded to four decimals); false for anything else.
    static bool FTextToNumber(const QString& pText, const QString& pSeparator, qint64& pValue);
    // The number in the locale's form: its decimal separator, no thousands separator, no
    // trailing zeros.
    static QString FNumberToText(qint64 pValue, const QString& pSeparator);

    static constexpr int MaxRows = 40;

    QTreeWidgetItem* Node = nullptr;
    bool IsNumeric = false;
    QString OriginalText;
    QString Definition;
    QString ResultText;
    QString ResultLabel;
    QString ResultValues;
    bool FlagSaved = false;
    QString TitleText, TitleNumeric;
    QString MsgDuplicate, MsgMaxRows, MsgInvalidValue, MsgNumericOnly, MsgNameRequired, MsgReservedWord;

    QLabel *lblName = nullptr, *lblList = nullptr, *lblAdd = nullptr;
    QLineEdit *edtName = nullptr, *edtAdd = nullptr;
    QListWidget* lstList = nullptr;
    QToolButton *btnListAdd = nullptr, *btnListDel = nullptr, *btnListUp = nullptr, *btnListDown = nullptr,
                *btnListSort = nullptr, *btnListInvert = nullptr, *btnSave = nullptr, *btnClose = nullptr,
                *btnHelp = nullptr;
    QAction *actListAdd = nullptr, *actListDel = nullptr, *actListUp = nullptr, *actListDown = nullptr,
            *actListSort = nullptr, *actListInvert = nullptr, *actSave = nullptr, *actClose = nullptr,
            *actHelp = nullptr;

protected:
    void showEvent(QShowEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void reject() override;

private:
    // Clears and focuses the new-value field after a refused value.
    void FRefuse(const QString& pMessage);
};

extern TfrmMethodProperty* frmMethodProperty;
