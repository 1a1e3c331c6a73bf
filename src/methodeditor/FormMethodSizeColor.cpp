#include "methodeditor/FormMethodSizeColor.h"

#include "core/kMainWindowPort.h"
#include "diagram/kfgSymbolServices.h"
#include "methodeditor/FormMethodObject.h"
#include "util/kMessageWindows.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgDialogs.h"
#include "util/kfgForms.h"
#include "util/kfgGeometry.h"
#include "util/kfgSystem.h"

#include <QAction>
#include <QShowEvent>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TfrmMethodSizeColor* frmMethodSizeColor = nullptr;

namespace {

QToolButton* sizeColorBarButton(QWidget* pParent, const char* pName, QAction* pAction)
{
    auto* button = new QToolButton(pParent);
    button->setObjectName(QLatin1String(pName));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setText(pAction->text());
    QObject::connect(button, &QToolButton::clicked, pAction, &QAction::trigger);
    QObject::connect(pAction, &QAction::changed, button, [button, pAction] { button->setToolTip(pAction->toolTip()); });
    return button;
}

QFrame* sizeColorPanel(QWidget* pParent, const char* pName)
{
    auto* panel = new QFrame(pParent);
    panel->setObjectName(QLatin1String(pName));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAutoFillBackground(true);
    panel->setMinimumHeight(22);
    panel->setCursor(Qt::PointingHandCursor);
    return panel;
}

}  // namespace

TfrmMethodSizeColor::TfrmMethodSizeColor(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmMethodSizeColor"));
    setModal(true);
    actHelp = new QAction(QStringLiteral("&Help"), this);
    actHelp->setShortcut(QKeySequence(Qt::Key_F1));
    actSave = new QAction(QStringLiteral("&Save"), this);
    actSave->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(QStringLiteral("Ctrl+S"))});
    actClose = new QAction(QStringLiteral("&Close"), this);
    actClose->setShortcut(QKeySequence(Qt::Key_Escape));
    for (QAction* action : {actHelp, actSave, actClose}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(actHelp, &QAction::triggered, this, [this] { actHelpExecute(); });
    connect(actSave, &QAction::triggered, this, [this] { actSaveExecute(); });
    connect(actClose, &QAction::triggered, this, [this] { actCloseExecute(); });

    auto* outer = new QVBoxLayout(this);
    pnlMenu = new QFrame(this);
    pnlMenu->setObjectName(QStringLiteral("pnlMenu"));
    auto* bar = new QHBoxLayout(pnlMenu);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addStretch(1);
    btnHelp = sizeColorBarButton(pnlMenu, "btnHelp", actHelp);
    btnSave = sizeColorBarButton(pnlMenu, "btnSave", actSave);
    btnClose = sizeColorBarButton(pnlMenu, "btnClose", actClose);
    bar->addWidget(btnHelp);
    bar->addWidget(btnSave);
    bar->addWidget(btnClose);
    outer->addWidget(pnlMenu);

    auto* form = new QFormLayout();
    lblName = new QLabel(this);
    edtName = new QPlainTextEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setTabChangesFocus(true);
    edtName->setFixedHeight(48);
    form->addRow(lblName, edtName);
    lblWidth = new QLabel(this);
    edtWidth = new QLineEdit(this);
    edtWidth->setObjectName(QStringLiteral("edtWidth"));
    // Four characters as typed; the rounded value written back may have five (10000) and must be
    // shown whole, which a maximum length would cut.
    edtWidth->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{0,4}")), edtWidth));
    form->addRow(lblWidth, edtWidth);
    lblHeight = new QLabel(this);
    edtHeight = new QLineEdit(this);
    edtHeight->setObjectName(QStringLiteral("edtHeight"));
    edtHeight->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{0,4}")), edtHeight));
    form->addRow(lblHeight, edtHeight);
    lblObjectColor = new QLabel(this);
    pnlHeaderColor = sizeColorPanel(this, "pnlHeaderColor");
    pnlHeaderColor->setFixedWidth(24);
    pnlObjectColor = sizeColorPanel(this, "pnlObjectColor");
    auto* colours = new QHBoxLayout();
    colours->setSpacing(0);
    colours->addWidget(pnlHeaderColor);
    colours->addWidget(pnlObjectColor, 1);
    form->addRow(lblObjectColor, colours);
    lblBorderColor = new QLabel(this);
    pnlBorderColor = sizeColorPanel(this, "pnlBorderColor");
    form->addRow(lblBorderColor, pnlBorderColor);
    outer->addLayout(form);
    const auto bevel = [this] {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    };
    outer->addWidget(bevel());
    auto* checks = new QGridLayout();
    const auto check = [this](const char* pName) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QLatin1String(pName));
        return box;
    };
    ckbUniqueness = check("ckbUniqueness");
    ckbAutobreak = check("ckbAutobreak");
    ckbDrawShadow = check("ckbDrawShadow");
    ckbDraw3D = check("ckbDraw3D");
    ckbTabExecution = check("ckbTabExecution");
    ckbTabTimes = check("ckbTabTimes");
    ckbTabCosts = check("ckbTabCosts");
    ckbTabLinks = check("ckbTabLinks");
    const QCheckBox* left[4] = {ckbUniqueness, ckbAutobreak, ckbDrawShadow, ckbDraw3D};
    const QCheckBox* right[4] = {ckbTabExecution, ckbTabTimes, ckbTabCosts, ckbTabLinks};
    for (int row = 0; row < 4; ++row) {
        checks->addWidget(const_cast<QCheckBox*>(left[row]), row, 0);
        checks->addWidget(const_cast<QCheckBox*>(right[row]), row, 1);
    }
    outer->addLayout(checks);
    outer->addWidget(bevel());
    auto* stencils = new QFormLayout();
    lblVisioStencil = new QLabel(this);
    edtVisioStencil = new QLineEdit(this);
    edtVisioStencil->setObjectName(QStringLiteral("edtVisioStencil"));
    edtVisioStencil->setMaxLength(StencilMaxLength);
    stencils->addRow(lblVisioStencil, edtVisioStencil);
    lblVisioAlternative = new QLabel(this);
    edtVisioAlternative = new QLineEdit(this);
    edtVisioAlternative->setObjectName(QStringLiteral("edtVisioAlternative"));
    edtVisioAlternative->setMaxLength(StencilMaxLength);
    stencils->addRow(lblVisioAlternative, edtVisioAlternative);
    outer->addLayout(stencils);
    for (QLabel* label : {lblName, lblWidth, lblHeight, lblObjectColor, lblBorderColor, lblVisioStencil, lblVisioAlternative})
        label->setTextFormat(Qt::PlainText);

    setTabOrder(edtName, edtWidth);
    setTabOrder(edtWidth, edtHeight);
    for (QWidget* field : std::initializer_list<QWidget*>{edtName, edtWidth, edtHeight, edtVisioStencil, edtVisioAlternative})
        field->installEventFilter(this);
    for (QFrame* panel : {pnlHeaderColor, pnlObjectColor, pnlBorderColor})
        panel->installEventFilter(this);
    // The name keeps to its length as it is typed or pasted.
    connect(edtName, &QPlainTextEdit::textChanged, this, [this] {
        if (FNameText().size() <= NameMaxLength)
            return;
        QString text = FNameText().left(NameMaxLength);
        if (text.endsWith(u'\r'))
            text.chop(1);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const QSignalBlocker block(edtName);
        edtName->setPlainText(text);
        edtName->moveCursor(QTextCursor::End);
    });
    frmMethodSizeColor = this;
    FormCreate();
}

TfrmMethodSizeColor::~TfrmMethodSizeColor()
{
    if (frmMethodSizeColor == this)
        frmMethodSizeColor = nullptr;
}

void TfrmMethodSizeColor::FormCreate()
{
    FSetTexts();
}

void TfrmMethodSizeColor::FSetTexts()
{
    setWindowTitle(QStringLiteral(" E D I T A R   C A R A C T E R Í S T I C A S"));
    actHelp->setToolTip(QStringLiteral("Ayuda"));
    actSave->setToolTip(QStringLiteral("Guardar cambios"));
    actClose->setToolTip(QStringLiteral("Cerrar sin guardar"));
    const QString head = QStringLiteral("LÓGICA INTERNA DEL SISTEMA\r\n\r\n");
    MsgWidthMin = head + QStringLiteral("Longitud no válida: Valor mínimo = ");
    MsgWidthMax = head + QStringLiteral("Longitud no válida: Valor máximo = ");
    MsgWidthInvalid = head + QStringLiteral("Longitud no válida\r\n");
    MsgHeightMin = head + QStringLiteral("Altura no válida: Valor mínimo = ");
    MsgHeightMax = head + QStringLiteral("Altura no válida: Valor máximo = ");
    MsgHeightInvalid = head + QStringLiteral("Altura no válida\r\n");
    MsgNameShort = head + QStringLiteral("Nombre del objeto demasiado corto\r\n");
    MsgStencilShort = head + QStringLiteral("Nombre del stencil visio demasiado corto\r\n");
}

QString TfrmMethodSizeColor::FNameText() const
{
    QString text = edtName->toPlainText();
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

void TfrmMethodSizeColor::FPaintPanel(QFrame* pPanel, TColor pColor)
{
    kfgPaintBackground(pPanel, kColorToQColor(pColor));
}

void TfrmMethodSizeColor::cLoadObjectType()
{
    if (!frmMethodObject)
        return;
    try {
        TfrmMethodObject& editor = *frmMethodObject;
        ObjTypeIndex = editor.CurrentObjType;
        const ObjTypeRecord& r = editor.ObjType.at(size_t(ObjTypeIndex));
        IsPoolOrLane = kfgIsPoolOrLane(r.ObjectType) ? 1 : 0;
        lblName->setText(editor.TextObjectName);
        QString name = r.Description;
        name.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        edtName->setPlainText(name);
        lblWidth->setText(editor.TextWidth);
        edtWidth->setText(QString::number(r.SizeX));
        lblHeight->setText(editor.TextHeight);
        edtHeight->setText(QString::number(r.SizeY));
        ColorObject = r.Color;
        FPaintPanel(pnlObjectColor, ColorObject);
        lblObjectColor->setText(editor.TextObjectColor);
        ColorBorder = r.BorderColor;
        FPaintPanel(pnlBorderColor, ColorBorder);
        lblBorderColor->setText(editor.TextBorderColor);
        if (IsPoolOrLane) {
            ColorHeader = r.ColorLaneHead;
            pnlHeaderColor->setVisible(true);
            FPaintPanel(pnlHeaderColor, ColorHeader);
            pnlHeaderColor->setToolTip(editor.TextObjectColorHead);
            pnlObjectColor->setToolTip(editor.TextObjectColorBody);
        } else {
            pnlHeaderColor->setVisible(false);
            pnlObjectColor->setToolTip(QString());
        }
        const struct
        {
            QCheckBox* box;
            const QString& caption;
            int value;
        } flags[] = {{ckbUniqueness, editor.TextNameUnique, r.NameUniqueness},
                     {ckbAutobreak, editor.TextNameAutobreak, r.NameAutobreak},
                     {ckbDrawShadow, editor.TextShadow, r.DrawShadow},
                     {ckbDraw3D, editor.Text3D, r.Draw3D},
                     {ckbTabExecution, editor.TextTabExecution, r.TabExecution},
                     {ckbTabTimes, editor.TextTabTimes, r.TabTimes},
                     {ckbTabCosts, editor.TextTabCosts, r.TabCosts},
                     {ckbTabLinks, editor.TextTabLinks, r.TabLinks}};
        for (const auto& flag : flags) {
            flag.box->setText(flag.caption);
            flag.box->setChecked(flag.value != 0);
        }
        lblVisioStencil->setText(editor.TextVisioStencil);
        edtVisioStencil->setText(r.VisioStencilName);
        lblVisioAlternative->setText(editor.TextVisioAlternative);
        edtVisioAlternative->setText(r.VisioStencilAlternative);
    } catch (...) {
        // The dialog shows the fields filled so far.
    }
}

void TfrmMethodSizeColor::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    if (!pEvent->spontaneous())
        FormActivate();
}

void TfrmMethodSizeColor::FormActivate()
{
    if (kMainWindowPort* main = kfgMainWindowPort())
        kfgCenterForm(this, main->cWidget());
    edtName->setFocus();
    edtName->moveCursor(QTextCursor::End);
    FlagSaved = false;
    FlagColorChanged = false;
}

bool TfrmMethodSizeColor::FFault(const QString& pMessage, QWidget* pField)
{
    kfgShowPlainMessage(pMessage);
    pField->setFocus();
    return false;
}

bool TfrmMethodSizeColor::FCheckSize(QLineEdit* pField, const QString& pMin, const QString& pMax, const QString& pInvalid)
{
    bool whole = false;
    const int value = pField->text().toInt(&whole);
    if (!whole)
        return FFault(pInvalid, pField);
    const int snapped = kfgSnapToGrid(value, 16);
    pField->setText(QString::number(snapped));
    if (snapped <= 9)
        return FFault(pMin + QStringLiteral("10"), pField);
    if (snapped >= 10000)
        return FFault(pMax + QStringLiteral("9999"), pField);
    return true;
}

bool TfrmMethodSizeColor::FCheckValues()
{
    // Leaving a field while a fault is shown must not start the checks again.
    if (FChecking)
        return false;
    FChecking = true;
    bool ok = true;
    if (FNameText().size() < 2)
        ok = FFault(MsgNameShort, edtName);
    else if (edtVisioStencil->text().size() < 2)
        ok = FFault(MsgStencilShort, edtVisioStencil);
    else if (edtVisioAlternative->text().size() < 2)
        ok = FFault(MsgStencilShort, edtVisioAlternative);
    else if (!FCheckSize(edtWidth, MsgWidthMin, MsgWidthMax, MsgWidthInvalid))
        ok = false;
    else if (!FCheckSize(edtHeight, MsgHeightMin, MsgHeightMax, MsgHeightInvalid))
        ok = false;
    FChecking = false;
    return ok;
}

void TfrmMethodSizeColor::edtWidthExit()
{
    FCheckValues();
}

void TfrmMethodSizeColor::actSaveExecute()
{
    if (!frmMethodObject || !FCheckValues())
        return;
    ObjTypeRecord& r = frmMethodObject->ObjType.at(size_t(ObjTypeIndex));
    r.Description = FNameText();
    r.SizeX = edtWidth->text().toInt();
    r.SizeY = edtHeight->text().toInt();
    if (r.Color != ColorObject) {
        r.Color = ColorObject;
        FlagColorChanged = true;
    }
    if (r.BorderColor != ColorBorder) {
        r.BorderColor = ColorBorder;
        FlagColorChanged = true;
    }
    if (pnlHeaderColor->isVisibleTo(this) && r.ColorLaneHead != ColorHeader) {
        r.ColorLaneHead = ColorHeader;
        FlagColorChanged = true;
    }
    kfgColorToRGB(ColorObject, r.ColorR, r.ColorG, r.ColorB);
    r.NameUniqueness = ckbUniqueness->isChecked() ? 1 : 0;
    r.NameAutobreak = ckbAutobreak->isChecked() ? 1 : 0;
    r.DrawShadow = ckbDrawShadow->isChecked() ? 1 : 0;
    r.Draw3D = ckbDraw3D->isChecked() ? 1 : 0;
    r.TabExecution = ckbTabExecution->isChecked() ? 1 : 0;
    r.TabTimes = ckbTabTimes->isChecked() ? 1 : 0;
    r.TabCosts = ckbTabCosts->isChecked() ? 1 : 0;
    r.TabLinks = ckbTabLinks->isChecked() ? 1 : 0;
    r.VisioStencilName = edtVisioStencil->text();
    r.VisioStencilAlternative = edtVisioAlternative->text();
    FlagSaved = true;
    accept();
}

void TfrmMethodSizeColor::actCloseExecute()
{
    QDialog::reject();
}

void TfrmMethodSizeColor::reject()
{
    actCloseExecute();
}

void TfrmMethodSizeColor::actHelpExecute()
{
    kfgShowHelpTopic(122);
}

void TfrmMethodSizeColor::pnlObjectColorClick()
{
    ColorObject = kfgChooseColor(ColorObject, this);
    FPaintPanel(pnlObjectColor, ColorObject);
}

void TfrmMethodSizeColor::pnlBorderColorClick()
{
    ColorBorder = kfgChooseColor(ColorBorder, this);
    FPaintPanel(pnlBorderColor, ColorBorder);
}

void TfrmMethodSizeColor::pnlHeaderColorClick()
{
    ColorHeader = kfgChooseColor(ColorHeader, this);
    FPaintPanel(pnlHeaderColor, ColorHeader);
}

bool TfrmMethodSizeColor::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton) {
        if (pWatched == pnlObjectColor) {
            pnlObjectColorClick();
            return true;
        }
        if (pWatched == pnlBorderColor) {
            pnlBorderColorClick();
            return true;
        }
        if (pWatched == pnlHeaderColor) {
            pnlHeaderColorClick();
            return true;
        }
    }
    if (pEvent->type() == QEvent::KeyPress && (pWatched == edtWidth || pWatched == edtHeight)) {
        const auto* key = static_cast<QKeyEvent*>(pEvent);
        const int code = key->key();
        if (code == Qt::Key_Tab || code == Qt::Key_Return || code == Qt::Key_Enter) {
            if (pWatched == edtWidth) {
                // The checks run, and the height field takes the focus whatever they found.
                FCheckValues();
                edtHeight->setFocus(Qt::OtherFocusReason);
                return true;
            }
            // In the height field the key is a Tab: leaving the field runs the checks.
            focusNextChild();
            return true;
        }
        if (code == Qt::Key_Backspace || code == Qt::Key_Delete || code == Qt::Key_Left || code == Qt::Key_Right
            || code == Qt::Key_Home || code == Qt::Key_End || code == Qt::Key_Backtab)
            return false;
        const QString typed = key->text();
        if (typed.size() == 1 && typed.front().isDigit() && typed.front().unicode() < 128)
            return false;
        if (typed.isEmpty() && !(key->modifiers() & Qt::ControlModifier))
            return false;
        return true;  // any other character is dropped
    }
    if (pEvent->type() == QEvent::FocusOut
        && (pWatched == edtName || pWatched == edtWidth || pWatched == edtHeight || pWatched == edtVisioStencil
            || pWatched == edtVisioAlternative)) {
        // Only a move to another field of the dialog: a message box or another window taking the
        // focus is no exit.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(pEvent)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
            || reason == Qt::ShortcutFocusReason)
            edtWidthExit();
    }
    if (pEvent->type() == QEvent::FocusIn && (pWatched == edtWidth || pWatched == edtHeight)) {
        // The caret goes behind the last character, nothing selected.
        // (after the field's own handling, which would select all on a Tab)
        auto* field = static_cast<QLineEdit*>(pWatched);
        QTimer::singleShot(0, field, [field] {
            field->deselect();
            field->end(false);
        });
    }
    return QDialog::eventFilter(pWatched, pEvent);
}
