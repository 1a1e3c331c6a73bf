/*
 * Modal dialog that edits one property of a method tree node: a name plus an optional list of
 * allowed values, held as one line of text. cPrepare takes the node and its text and decides
 * between text and numeric mode; showing the window then splits that text into the edit and the
 * list. The list commands work directly on the list widget, which holds the sole working copy of
 * the values until saving joins them back into the result fields. Numeric values pass through a
 * fixed-point form with four decimals, so comparing and sorting use exact integers. Closing
 * without saving leaves the result as cPrepare set it.
 */
#include "methodeditor/FormMethodProperty.h"

#include "core/kMainWindowPort.h"
#include "diagram/kfgSymbolServices.h"
#include "methodeditor/FormMethodObject.h"
#include "util/kMessageWindows.h"
#include "util/kfgConvert.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QAction>
#include <QShowEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <limits>

TfrmMethodProperty* frmMethodProperty = nullptr;

namespace {

// The button triggers the action but isn't bound to it as default action, so it keeps its own
// caption. Its hint follows the action's changed signal, which means hints set after this call
// reach the button by themselves. Without focus policy, a click leaves the keyboard focus in the
// edit or list being used.
QToolButton* propertyButton(QWidget* pParent, const char* pName, QAction* pAction, const QString& pText)
{
    auto* button = new QToolButton(pParent);
    button->setObjectName(QLatin1String(pName));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setText(pText);
    button->setMinimumWidth(28);
    QObject::connect(button, &QToolButton::clicked, pAction, &QAction::trigger);
    QObject::connect(pAction, &QAction::changed, button, [button, pAction] { button->setToolTip(pAction->toolTip()); });
    return button;
}

// Adding the action to the window is what makes its shortcuts work, since the buttons are not
// associated with the action.
QAction* propertyAction(QWidget* pWindow, const char* pName, const QList<QKeySequence>& pKeys = {})
{
    auto* action = new QAction(pWindow);
    action->setObjectName(QLatin1String(pName));
    action->setShortcuts(pKeys);
    action->setShortcutContext(Qt::WindowShortcut);
    pWindow->addAction(action);
    return action;
}

}  // namespace

// Builds actions first, because the buttons connect to them, then the widgets, and calls
// FormCreate last, as the texts go to labels, edits and actions that must exist by then.
TfrmMethodProperty::TfrmMethodProperty(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmMethodProperty"));
    setModal(true);
    actListAdd = propertyAction(this, "actListAdd");
    actListDel = propertyAction(this, "actListDel");
    actListUp = propertyAction(this, "actListUp");
    actListDown = propertyAction(this, "actListDown");
    actListSort = propertyAction(this, "actListSort");
    actListInvert = propertyAction(this, "actListInvert");
    actSave = propertyAction(this, "actSave", {QKeySequence(Qt::Key_F2), QKeySequence(QStringLiteral("Ctrl+S"))});
    actClose = propertyAction(this, "actClose", {QKeySequence(Qt::Key_Escape)});
    actHelp = propertyAction(this, "actHelp", {QKeySequence(Qt::Key_F1)});
    // The inner lambda drops the checked flag that triggered carries, so handlers without
    // parameters can be connected.
    const auto on = [this](QAction* pAction, void (TfrmMethodProperty::*pHandler)()) {
        connect(pAction, &QAction::triggered, this, [this, pHandler] { (this->*pHandler)(); });
    };
    on(actListAdd, &TfrmMethodProperty::actListAddExecute);
    on(actListDel, &TfrmMethodProperty::actListDelExecute);
    on(actListUp, &TfrmMethodProperty::actListUpExecute);
    on(actListDown, &TfrmMethodProperty::actListDownExecute);
    on(actListSort, &TfrmMethodProperty::actListSortExecute);
    on(actListInvert, &TfrmMethodProperty::actListInvertExecute);
    on(actSave, &TfrmMethodProperty::actSaveExecute);
    on(actClose, &TfrmMethodProperty::actCloseExecute);
    on(actHelp, &TfrmMethodProperty::actHelpExecute);

    auto* outer = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout();
    bar->addStretch(1);
    // The three commands have no caption of their own: their buttons show pictures and the hints.
    btnHelp = propertyButton(this, "btnHelp", actHelp, QString());
    btnSave = propertyButton(this, "btnSave", actSave, QString());
    btnClose = propertyButton(this, "btnClose", actClose, QString());
    btnHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    btnSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    btnClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    bar->addWidget(btnHelp);
    bar->addWidget(btnSave);
    bar->addWidget(btnClose);
    outer->addLayout(bar);
    auto* grid = new QGridLayout();
    lblName = new QLabel(this);
    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    lblList = new QLabel(this);
    lstList = new QListWidget(this);
    lstList->setObjectName(QStringLiteral("lstList"));
    lblAdd = new QLabel(this);
    edtAdd = new QLineEdit(this);
    edtAdd->setObjectName(QStringLiteral("edtAdd"));
    for (QLabel* label : {lblName, lblList, lblAdd})
        label->setTextFormat(Qt::PlainText);
    btnListAdd = propertyButton(this, "btnListAdd", actListAdd, QStringLiteral("+"));
    btnListDel = propertyButton(this, "btnListDel", actListDel, QStringLiteral("−"));
    btnListUp = propertyButton(this, "btnListUp", actListUp, QStringLiteral("↑"));
    btnListDown = propertyButton(this, "btnListDown", actListDown, QStringLiteral("↓"));
    btnListSort = propertyButton(this, "btnListSort", actListSort, QStringLiteral("A-Z"));
    btnListInvert = propertyButton(this, "btnListInvert", actListInvert, QStringLiteral("⇅"));
    grid->addWidget(lblName, 0, 0);
    grid->addWidget(edtName, 1, 0);
    grid->addWidget(lblList, 2, 0);
    grid->addWidget(lstList, 3, 0);
    auto* side = new QVBoxLayout();
    for (QToolButton* button : {btnListDel, btnListUp, btnListDown, btnListSort, btnListInvert})
        side->addWidget(button);
    side->addStretch(1);
    grid->addLayout(side, 3, 1);
    grid->addWidget(lblAdd, 4, 0);
    auto* addRow = new QHBoxLayout();
    addRow->addWidget(edtAdd, 1);
    addRow->addWidget(btnListAdd);
    grid->addLayout(addRow, 5, 0, 1, 2);
    outer->addLayout(grid);
    // Both edits send their keys through eventFilter, which handles Enter and blocks characters
    // the line format or the numeric mode cannot take.
    edtName->installEventFilter(this);
    edtAdd->installEventFilter(this);
    resize(380, 420);
    frmMethodProperty = this;
    FormCreate();
}

TfrmMethodProperty::~TfrmMethodProperty()
{
    // Clears the global pointer only if it still refers to this dialog; a newer instance may have
    // replaced it, and that pointer must survive.
    if (frmMethodProperty == this)
        frmMethodProperty = nullptr;
}

void TfrmMethodProperty::FormCreate()
{
    FSetTexts();
}

void TfrmMethodProperty::FSetTexts()
{
    lblName->setText(QStringLiteral("Nombre"));
    edtName->setToolTip(QStringLiteral("Nombre de la propiedad"));
    lblList->setText(QStringLiteral("Lista de valores"));
    lstList->setToolTip(QStringLiteral("Lista de valores posibles"));
    lblAdd->setText(QStringLiteral("Añadir a la lista"));
    edtAdd->setToolTip(QStringLiteral("Agregar un nuevo valor a la lista"));
    actListAdd->setToolTip(QStringLiteral("Agregar elemento a la lista"));
    actListDel->setToolTip(QStringLiteral("Borrar elemento de la lista"));
    actListUp->setToolTip(QStringLiteral("Mover elemento arriba"));
    actListDown->setToolTip(QStringLiteral("Mover elemento abajo"));
    actListSort->setToolTip(QStringLiteral("Ordenar la lista"));
    actListInvert->setToolTip(QStringLiteral("Revertir la lista"));
    actSave->setToolTip(QStringLiteral("Guardar cambios"));
    actClose->setToolTip(QStringLiteral("Cerrar sin guardar"));
    actHelp->setToolTip(QStringLiteral("Ayuda"));
    TitleText = QStringLiteral(" D E F I N I R   P R O P I E D A D   T E X T O");
    TitleNumeric = QStringLiteral(" D E F I N I R   P R O P I E D A D   N U M É R I C A");
    const QString head = QStringLiteral("LÓGICA INTERNA DEL SISTEMA\r\n\r\n");
    MsgDuplicate = head + QStringLiteral("No puede haber ningún elemento duplicado en la lista de valores.\r\n");
    // This text and the invalid value text stop without a full stop because actListAddExecute
    // appends the row limit or the rejected value.
    MsgMaxRows = head + QStringLiteral("La cantidad máxima de filas de la lista es de");
    MsgInvalidValue = head + QStringLiteral("El valor introducido no es válido");
    MsgNumericOnly = head + QStringLiteral("Por favor introduzca un valor numérico a la lista.\r\n");
    MsgNameRequired = head + QStringLiteral("Sólo se puede guardar una propiedad si dispone de un nombre.\r\n");
    MsgReservedWord = head + QStringLiteral("Palabra reservada - Por favor cambiar el nombre antes de guardar.\r\n");
}

// Must run before the dialog is shown, since FormActivate fills the widgets from Definition. A
// null node gives empty text and text mode.
void TfrmMethodProperty::cPrepare(QTreeWidgetItem* pNode)
{
    Node = pNode;
    const QTreeWidgetItem* group = pNode ? pNode->parent() : nullptr;
    // The mode comes from the parent node's image, not from the property's text; without a parent
    // or without the method form the property counts as text.
    IsNumeric = frmMethodObject && group && TfrmMethodObject::FNodeImage(group) == frmMethodObject->ImgNumericProperties;
    OriginalText = pNode ? pNode->text(0) : QString();
    Definition = OriginalText;
    if (frmMethodObject)
        Definition.remove(frmMethodObject->TextUndefined);
    ResultText = OriginalText;
    setWindowTitle(IsNumeric ? TitleNumeric : TitleText);
}

void TfrmMethodProperty::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    // The opening runs once per showing: list edits survive the dialog's own message boxes.
    if (!pEvent->spontaneous())
        FormActivate();
}

// Reloads the widgets from Definition, dropping edits left from an earlier showing. The text is
// cut at the first separator: with " / " and ";", "Color / Rojo;Verde" gives the name "Color" and
// the rows "Rojo" and "Verde". Without a separator the whole text is the name and the list stays
// empty.
void TfrmMethodProperty::FormActivate()
{
    if (kMainWindowPort* main = kfgMainWindowPort())
        kfgCenterForm(this, main->cWidget());
    edtName->clear();
    edtAdd->clear();
    lstList->clear();
    const QString separator = frmMethodObject ? frmMethodObject->SepCombo : QStringLiteral(" / ");
    const QString listSeparator = frmMethodObject ? frmMethodObject->SepList : QStringLiteral(";");
    const qsizetype at = Definition.indexOf(separator);
    if (at < 0) {
        edtName->setText(Definition);
    } else {
        edtName->setText(Definition.left(at).trimmed());
        // Blank pieces are skipped below, so "A;;B" yields two rows.
        const QStringList pieces = Definition.mid(at + separator.size()).trimmed().split(listSeparator);
        for (const QString& piece : pieces)
            if (!piece.trimmed().isEmpty())
                lstList->addItem(piece.trimmed());
    }
    if (lstList->count() > 0) {
        lstList->setCurrentRow(0);
        lstList->setFocus();
    }
    edtName->setFocus();
    FlagSaved = false;
}

// Parses text into ten-thousandths: "1.5" with "." as separator gives 15000. A leading sign is
// accepted, as are ".5" and "5."; a lone sign, a second separator or any other character fails. On
// failure pValue is left untouched.
bool TfrmMethodProperty::FTextToNumber(const QString& pText, const QString& pSeparator, qint64& pValue)
{
    const QString text = pText.trimmed();
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text.at(at) == u'-' || text.at(at) == u'+')) {
        negative = text.at(at) == u'-';
        ++at;
    }
    QString whole, fraction;
    bool inFraction = false;
    for (; at < text.size(); ++at) {
        const QChar c = text.at(at);
        // isDigit also accepts digits of other scripts, hence the ASCII limit.
        if (c.isDigit() && c.unicode() < 128) {
            (inFraction ? fraction : whole) += c;
        } else if (!inFraction && !pSeparator.isEmpty() && QStringView(text).mid(at).startsWith(pSeparator)) {
            inFraction = true;
            // The loop's own increment covers one character, so a longer separator needs the rest
            // skipped here.
            at += pSeparator.size() - 1;
        } else {
            return false;
        }
    }
    if (whole.isEmpty() && fraction.isEmpty())
        return false;
    // Four decimals are kept; the fifth rounds, half away from zero.
    const bool roundUp = fraction.size() > 4 && fraction.at(4) >= u'5';
    // Pads or cuts to exactly four digits, so "5" becomes "5000" and counts as 5000
    // ten-thousandths.
    fraction = (fraction + QStringLiteral("0000")).left(4);
    // One whole unit is held back so that adding the fraction and the rounding step cannot
    // overflow.
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / 10000 - 1;
    bool ok = true;
    const qint64 units = whole.isEmpty() ? 0 : whole.toLongLong(&ok);
    if (!ok || units > limit)
        return false;
    // The rounding step may carry into the whole part: "0.99995" gives 9999 + 1 = 10000, which is
    // 1. The sign is applied afterwards, so negatives round away from zero too.
    qint64 value = units * 10000 + fraction.toLongLong() + (roundUp ? 1 : 0);
    pValue = negative ? -value : value;
    return true;
}

// Reverse of FTextToNumber, without trailing zeros: 12500 with "," becomes "1,25", 20000 becomes
// "2" and -5 becomes "-0,0005".
QString TfrmMethodProperty::FNumberToText(qint64 pValue, const QString& pSeparator)
{
    const bool negative = pValue < 0;
    // Adding one before negating keeps the smallest 64-bit value from overflowing; its magnitude
    // fits only in the unsigned type.
    const quint64 magnitude = negative ? quint64(-(pValue + 1)) + 1 : quint64(pValue);
    QString text = QString::number(magnitude / 10000);
    // The padding to four digits holds the leading zeros: a remainder of 5 must read "0005", not
    // "5".
    QString fraction = QStringLiteral("%1").arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += pSeparator + fraction;
    return negative ? QStringLiteral("-") + text : text;
}

// Refuses an entry and discards it, leaving the cursor ready for another one.
void TfrmMethodProperty::FRefuse(const QString& pMessage)
{
    kfgShowPlainMessage(pMessage);
    edtAdd->clear();
    edtAdd->setFocus();
}

// Appends the trimmed entry and selects it. The row limit is tested before the empty check, so a
// full list reports the limit even when nothing was typed.
void TfrmMethodProperty::actListAddExecute()
{
    QString value = edtAdd->text().trimmed();
    if (lstList->count() >= MaxRows) {
        FRefuse(MsgMaxRows + QStringLiteral(" ") + QString::number(MaxRows) + QStringLiteral(".\r\n"));
        return;
    }
    if (value.isEmpty())
        return;
    if (!IsNumeric) {
        // Text rows are compared exactly, so values that differ only in case are both accepted.
        for (int i = 0; i < lstList->count(); ++i)
            if (lstList->item(i)->text() == value) {
                FRefuse(MsgDuplicate);
                return;
            }
    } else {
        const QString separator = kfgGetDecimalSeparator();
        // Point and comma both count as the decimal separator, whatever the current one is.
        // Grouped input such as "1.234,5" therefore ends up with two separators and is rejected by
        // the parser.
        const auto normalised = [&separator](QString pText) {
            pText.replace(u'.', separator);
            pText.replace(u',', separator);
            return pText;
        };
        qint64 number = 0;
        if (!FTextToNumber(normalised(value), separator, number)) {
            kfgLogError(QStringLiteral("'") + value + QStringLiteral("' is not a valid floating point value"));
            kfgShowPlainMessage(MsgInvalidValue + QStringLiteral(" (") + value + QStringLiteral(").\r\n"));
            // Unlike FRefuse, this keeps the entry in the edit so it can be corrected.
            edtAdd->setFocus();
            return;
        }
        for (int i = 0; i < lstList->count(); ++i) {
            qint64 row = 0;
            // A row that is no number ends the comparison.
            if (!FTextToNumber(normalised(lstList->item(i)->text()), separator, row))
                break;
            // Comparing parsed values catches different spellings of one number, such as "1.50"
            // and "1,5".
            if (row == number) {
                FRefuse(MsgDuplicate);
                return;
            }
        }
        // The row stores the normal form, not what was typed: "2.50" is added as "2,5" when the
        // separator is a comma.
        value = FNumberToText(number, separator);
    }
    lstList->addItem(value);
    lstList->setCurrentRow(lstList->count() - 1);
    edtAdd->clear();
}

// Needs a row that is both current and selected; after a numeric sort or an inversion there is
// none, and the command does nothing.
void TfrmMethodProperty::actListDelExecute()
{
    const int row = lstList->currentRow();
    if (row < 0 || !lstList->currentItem() || !lstList->currentItem()->isSelected())
        return;
    // takeItem hands ownership to the caller, so the item has to be deleted here.
    delete lstList->takeItem(row);
    // Keeps the selection at the same position, or on the new last row: removing row 2 of three
    // leaves two rows and selects row 1.
    if (lstList->count() > 0)
        lstList->setCurrentRow(std::min(row, lstList->count() - 1));
}

// Moves the current row up one place, and the first row wraps round to the end. With no current
// row, the first one is moved.
void TfrmMethodProperty::actListUpExecute()
{
    if (lstList->count() == 0)
        return;
    const int row = std::max(0, lstList->currentRow());
    QListWidgetItem* item = lstList->takeItem(row);
    // The item is already out of the list, so count() is the index of the end: for row 0 of three
    // it is 2, the last place once reinserted.
    const int target = row > 0 ? row - 1 : lstList->count();
    lstList->insertItem(target, item);
    lstList->setCurrentRow(target);
}

// Mirror of actListUpExecute: the last row wraps round to the top.
void TfrmMethodProperty::actListDownExecute()
{
    if (lstList->count() == 0)
        return;
    const int row = std::max(0, lstList->currentRow());
    // Taken before the item is removed, so it refers to the full list.
    const int last = lstList->count() - 1;
    QListWidgetItem* item = lstList->takeItem(row);
    const int target = row < last ? row + 1 : 0;
    lstList->insertItem(target, item);
    lstList->setCurrentRow(target);
}

void TfrmMethodProperty::actListSortExecute()
{
    if (IsNumeric) {
        FSortNumeric();
        return;
    }
    lstList->sortItems(Qt::AscendingOrder);
    // Automatic sorting has to stay off, otherwise the positions given to insertItem when adding
    // or moving rows would not hold.
    lstList->setSortingEnabled(false);
}

// Sorts by value, so "9" comes before "10". All rows are parsed before the list is cleared; one
// that does not parse ends the command with a message and the list as it was. Rows are rewritten
// in normal form, so "1,50" comes back as "1,5".
void TfrmMethodProperty::FSortNumeric()
{
    const QString separator = kfgGetDecimalSeparator();
    std::vector<qint64> numbers;
    for (int i = 0; i < lstList->count(); ++i) {
        qint64 value = 0;
        if (!FTextToNumber(lstList->item(i)->text(), separator, value)) {
            kfgMessageError(QStringLiteral("'") + lstList->item(i)->text()
                            + QStringLiteral("' is not a valid floating point value"));
            return;
        }
        numbers.push_back(value);
    }
    std::stable_sort(numbers.begin(), numbers.end());
    lstList->clear();
    for (qint64 value : numbers)
        lstList->addItem(FNumberToText(value, separator));
    lstList->setCurrentRow(-1);
}

void TfrmMethodProperty::actListInvertExecute()
{
    FInvertList();
}

// Prepending while reading from the top produces the reversed order; the list is then refilled and
// left without a current row.
void TfrmMethodProperty::FInvertList()
{
    QStringList rows;
    for (int i = 0; i < lstList->count(); ++i)
        rows.prepend(lstList->item(i)->text());
    lstList->clear();
    lstList->addItems(rows);
    lstList->setCurrentRow(-1);
}

// Checks the name, then fills the result fields and closes. Either refusal returns the focus to
// the name and leaves the results unchanged.
void TfrmMethodProperty::actSaveExecute()
{
    const QString name = edtName->text().trimmed();
    if (name.isEmpty()) {
        kfgShowPlainMessage(MsgNameRequired);
        edtName->setFocus();
        return;
    }
    const QString undefined = frmMethodObject ? frmMethodObject->TextUndefined : QStringLiteral("NO DEFINIDA");
    // The placeholder for an undefined property cannot be a name: cPrepare strips that text from
    // the definition. Both sides go through the same key function, so the comparison does not
    // depend on the raw spelling.
    if (kfgGetTextKey(name) == kfgGetTextKey(undefined)) {
        kfgShowPlainMessage(MsgReservedWord);
        edtName->setFocus();
        return;
    }
    QStringList rows;
    for (int i = 0; i < lstList->count(); ++i)
        rows << lstList->item(i)->text();
    ResultLabel = name;
    ResultValues = rows.join(frmMethodObject ? frmMethodObject->SepList : QStringLiteral(";"));
    // Writes the format FormActivate reads: "Color" with rows "Rojo" and "Verde" gives "Color /
    // Rojo;Verde" with the default separators. With no rows the separator is left out too.
    ResultText = rows.isEmpty() ? name : name + (frmMethodObject ? frmMethodObject->SepCombo : QStringLiteral(" / ")) + ResultValues;
    // Only the node's image is changed here; its new text stays in ResultText.
    if (frmMethodObject && Node)
        frmMethodObject->FSetNodeImage(Node, frmMethodObject->ImgOn);
    FlagSaved = true;
    accept();
}

void TfrmMethodProperty::actCloseExecute()
{
    // The base class must be named: a plain reject() would call the override below, which calls
    // this method again without end.
    QDialog::reject();
}

// Routes the dialog's own ways of being rejected through the same handler as the close command.
void TfrmMethodProperty::reject()
{
    actCloseExecute();
}

void TfrmMethodProperty::actHelpExecute()
{
    kfgShowHelpTopic(121);
}

// Returning true swallows the key, false lets the edit process it. Enter saves from the name edit
// but adds a row from the value edit.
bool TfrmMethodProperty::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() != QEvent::KeyPress || (pWatched != edtName && pWatched != edtAdd))
        return QDialog::eventFilter(pWatched, pEvent);
    const auto* key = static_cast<QKeyEvent*>(pEvent);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const QString typed = key->text();
    if (pWatched == edtName) {
        if (enter) {
            actSaveExecute();
            return true;
        }
        // The two characters of the line format.
        return typed == QStringLiteral("/") || typed == QStringLiteral(";");
    }
    if (enter) {
        actListAddExecute();
        return true;
    }
    // A semicolon inside a value would split it into two rows when the text is read back. A slash
    // is allowed here, since only the first separator, after the name, is used for cutting.
    if (typed == QStringLiteral(";"))
        return true;
    // Keys that produce no text, Backspace and Ctrl combinations such as copy and paste must reach
    // the edit even in numeric mode.
    if (!IsNumeric || typed.isEmpty() || key->key() == Qt::Key_Backspace || (key->modifiers() & Qt::ControlModifier))
        return false;
    const QChar c = typed.front();
    // Comma and point are both let through because actListAddExecute converts them to the current
    // separator; unprintable characters cover keys such as Tab and Delete.
    if ((c.isDigit() && c.unicode() < 128) || c == u',' || c == u'.' || !c.isPrint())
        return false;
    kfgShowPlainMessage(MsgNumericOnly);
    return true;
}
