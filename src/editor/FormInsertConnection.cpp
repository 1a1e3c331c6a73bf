/*
 * Asks which type a new relationship between two objects gets, and can remember the answer for the
 * same pair of object types in the same model. cPrepare empties the list and notes the model and
 * both object types, cAddType fills the list, and showing the dialog preselects a row. The list
 * rows and TypeCodes run parallel, so the current row leads to ResultType. A ticked box or three
 * equal answers in a row make the type a repeat, which cRepeatType then returns without the
 * dialog. Leaving without a choice sets ResultType to 1 and ends the repeat.
 */
#include "editor/FormInsertConnection.h"

#include "core/kClassMainServices.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "editor/kfgConnectionLost.h"
#include "methodology/kClassMethodology.h"
#include "platform/kColor.h"
#include "repository/kfgRecords.h"
#include "util/kfgColours.h"
#include "util/kfgControls.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"
#include "util/kfgTitles.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

// The window has no frame, so the menu panel and the title label stand in for the title bar: their
// mouse presses go through the event filter to drag the window.
TfrmInsertConnection::TfrmInsertConnection(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmInsertConnection"));
    setModal(true);
    QFont font(QStringLiteral("Segoe UI"));
    font.setPointSize(9);
    setFont(font);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(5, 5, 5, 5);
    pnlForm = new QWidget(this);
    pnlForm->setObjectName(QStringLiteral("pnlForm"));
    outer->addWidget(pnlForm);
    auto* form = new QVBoxLayout(pnlForm);
    form->setContentsMargins(0, 0, 0, 14);

    pnlMenu = new QWidget(pnlForm);
    pnlMenu->setObjectName(QStringLiteral("pnlMenu"));
    auto* menu = new QHBoxLayout(pnlMenu);
    lblFormTitle = new QLabel(pnlMenu);
    lblFormTitle->setObjectName(QStringLiteral("lblFormTitle"));
    lblFormTitle->setTextFormat(Qt::PlainText);
    menu->addWidget(lblFormTitle, 1);
    btnSave = new QPushButton(pnlMenu);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnClose = new QPushButton(pnlMenu);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnHelp = new QPushButton(pnlMenu);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    for (QPushButton* button : {btnSave, btnClose, btnHelp}) {
        // In a dialog Qt makes push buttons auto-default, and Enter would then click one of them.
        button->setAutoDefault(false);
        menu->addWidget(button);
    }
    form->addWidget(pnlMenu);

    pnlMain = new QWidget(pnlForm);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto* main = new QVBoxLayout(pnlMain);
    pnlType = new QWidget(pnlMain);
    pnlType->setObjectName(QStringLiteral("pnlType"));
    auto* type = new QVBoxLayout(pnlType);
    lblOrigin = new QLabel(pnlType);
    lblOrigin->setObjectName(QStringLiteral("lblOrigin"));
    pnlNameOrigin = new QLabel(pnlType);
    pnlNameOrigin->setObjectName(QStringLiteral("pnlNameOrigin"));
    lblType = new QLabel(pnlType);
    lblType->setObjectName(QStringLiteral("lblType"));
    lboCxnType = new QListWidget(pnlType);
    lboCxnType->setObjectName(QStringLiteral("lboCxnType"));
    lblDestiny = new QLabel(pnlType);
    lblDestiny->setObjectName(QStringLiteral("lblDestiny"));
    pnlNameDestiny = new QLabel(pnlType);
    pnlNameDestiny->setObjectName(QStringLiteral("pnlNameDestiny"));
    // The object names come from the model. As plain text, a name such as "<b>" is shown as typed
    // instead of being read as formatting.
    for (QLabel* label : {lblOrigin, pnlNameOrigin, lblType, lblDestiny, pnlNameDestiny})
        label->setTextFormat(Qt::PlainText);
    for (QWidget* widget : std::initializer_list<QWidget*>{lblOrigin, pnlNameOrigin, lblType, lboCxnType, lblDestiny,
                                                           pnlNameDestiny})
        type->addWidget(widget);
    main->addWidget(pnlType);

    pnlRepeat = new QWidget(pnlMain);
    pnlRepeat->setObjectName(QStringLiteral("pnlRepeat"));
    auto* repeat = new QHBoxLayout(pnlRepeat);
    ckbRepeat = new QCheckBox(pnlRepeat);
    ckbRepeat->setObjectName(QStringLiteral("ckbRepeat"));
    ckbRepeat->setToolTip(QStringLiteral("Repeat for the same Origin and Destiny Type"));
    lblRepeat = new QLabel(pnlRepeat);
    lblRepeat->setObjectName(QStringLiteral("lblRepeat"));
    txtRepeat = new QLabel(pnlRepeat);
    txtRepeat->setObjectName(QStringLiteral("txtRepeat"));
    repeat->addWidget(ckbRepeat);
    repeat->addWidget(txtRepeat, 1);
    repeat->addWidget(lblRepeat);
    main->addWidget(pnlRepeat);
    form->addWidget(pnlMain);

    // The texts of the window.
    lblFormTitle->setText(kfgSpacedTitle(QStringLiteral("Crear relación"), true));
    lblOrigin->setText(QStringLiteral("Objeto del origen"));
    lblType->setText(QStringLiteral("Tipo de relación"));
    lblDestiny->setText(QStringLiteral("Objeto de destino"));
    lblRepeat->setText(QStringLiteral("No vuelvas a preguntar"));
    txtRepeat->setText(QStringLiteral("Repetir tipo de relación"));
    btnSave->setText(QStringLiteral("Crear"));
    btnClose->setText(QStringLiteral("Cancelar"));
    btnHelp->setText(QStringLiteral("Ayuda"));
    pnlNameOrigin->setToolTip(QStringLiteral("Nombre del objeto en el \r\n que se inicia la relación"));
    lboCxnType->setToolTip(QStringLiteral("Eligir un tipo de \r\n relación de la lista"));
    pnlNameDestiny->setToolTip(QStringLiteral("Nombre del objeto en el \r\n que termina la relación"));
    txtRepeat->setToolTip(QStringLiteral("Durante la edición del modelo abierto actualmente, \r\n para los mismos tipos de "
                                         "objetos de origen y destino, \r\n repetir el mismo tipo de relación"));
    ckbRepeat->setEnabled(true);

    connect(btnSave, &QPushButton::clicked, this, [this] { actSaveExecute(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { actCloseExecute(); });
    // A double click on a type counts as choosing it and pressing the create button.
    connect(lboCxnType, &QListWidget::itemDoubleClicked, this, [this] { actSaveExecute(); });
    // A QLabel has no clicked signal, so the filter catches the press and lets the text act like
    // the check box beside it.
    txtRepeat->installEventFilter(this);
    pnlMenu->installEventFilter(this);
    lblFormTitle->installEventFilter(this);
}

// 0 means that the user has to be asked. The pair has a direction: a repeat kept for origin type 5
// and destiny type 7 does not apply from 7 to 5.
int TfrmInsertConnection::cRepeatType(const comTObj* pOrigin, const comTObj* pDestiny) const
{
    if (!RepeatActive || !pOrigin || !pDestiny)
        return 0;
    if (RepeatModelID == pOrigin->cModelID && RepeatOriginType == int(pOrigin->cObjectType())
        && RepeatDestinyType == int(pDestiny->cObjectType()))
        return RepeatCxnType;
    return 0;
}

bool TfrmInsertConnection::FCheckConnection()
{
    // A callback that has been set replaces the test completely. Without it and without main
    // services the answer is false, as for a lost connection.
    if (OnCheckConnection)
        return OnCheckConnection();
    kClassMainServices* services = kfgMainServices();
    return services && kfgTestConnection(services->pConnection, &services->qryExclusive, true);
}

void TfrmInsertConnection::FColourPanel(QLabel* pPanel, const comTObj* pObject)
{
    // The label does not fill its own background by default, and the Window colour set below would
    // not show.
    pPanel->setAutoFillBackground(true);
    QColor fill(Qt::lightGray);
    QColor text(Qt::black);
    if (pObject) {
        fill = kColorToQColor(pObject->cColor);
        text = kColorToQColor(kfgContrastTextColor(pObject->cColor));
    }
    QPalette palette = pPanel->palette();
    palette.setColor(QPalette::Window, fill);
    palette.setColor(QPalette::WindowText, text);
    pPanel->setPalette(palette);
}

// The connection is tested before anything is cleared, so on false from that test the list and the
// noted pair are as they were. Null objects are allowed and give an empty name, type 0 and a grey
// panel.
bool TfrmInsertConnection::cPrepare(const comTObj* pOrigin, const comTObj* pDestiny)
{
    return kfgGuarded("TfrmInsertConnection::cPrepare", false, [&] {
        if (!FCheckConnection())
            return false;
        lboCxnType->clear();
        ResultType = 0;
        TypeCodes.clear();
        TypeCount = 0;
        DefaultIndex = 0;
        pnlNameOrigin->setText(TextPrefix + kfgNormalizeText(pOrigin ? pOrigin->cName.cText() : QString()));
        pnlNameDestiny->setText(TextPrefix + kfgNormalizeText(pDestiny ? pDestiny->cName.cText() : QString()));
        FColourPanel(pnlNameOrigin, pOrigin);
        FColourPanel(pnlNameDestiny, pDestiny);
        // Noted here because actSaveExecute no longer sees the two objects; these three values are
        // what it files in the history and what cRepeatType compares.
        RepeatModelID = pOrigin ? pOrigin->cModelID : QString();
        RepeatOriginType = pOrigin ? int(pOrigin->cObjectType()) : 0;
        RepeatDestinyType = pDestiny ? int(pDestiny->cObjectType()) : 0;
        return true;
    });
}

void TfrmInsertConnection::cAddType(int pType, bool pPreselect)
{
    const int index = TypeCount;
    // When several types ask to be preselected, the last one wins; with none, the 0 from cPrepare
    // selects the first row.
    if (pPreselect)
        DefaultIndex = index;
    TypeCodes.push_back(pType);
    TypeCount = index + 1;
    kClassMainServices* services = kfgMainServices();
    // Without main services the type's number is shown in place of its name.
    const QString name = services ? services->Methodology.cCxnDataName(pType) : QString::number(pType);
    lboCxnType->addItem(TextPrefix + name);
}

void TfrmInsertConnection::cApplySkin(const kSkinColors& pColors)
{
    kfgPaintBackground(this, kfgSkinColor(pColors, 1));
    kfgPaintBackground(pnlMenu, kfgSkinColor(pColors, 3));
    kfgSkinTextOn(lblFormTitle, kfgSkinColor(pColors, 3));
    kfgPaintBackground(pnlForm, kfgSkinColor(pColors, 7));
    kfgPaintBackground(pnlMain, kfgSkinColor(pColors, 7));
    kfgPaintBackground(pnlType, kfgSkinColor(pColors, 5));
    kfgPaintBackground(pnlRepeat, kfgSkinColor(pColors, 5));
    kfgPaintBackground(lboCxnType, kfgSkinColor(pColors, 10), QPalette::Base);
}

// 4 lines give 64 and 9 give 140. From 10 lines on the height drops to 111, which goes with the
// scroll bar that FormActivate turns on at the same count.
int TfrmInsertConnection::cListHeight(int pLines)
{
    static const int heights[] = {33, 33, 33, 49, 64, 80, 96, 111, 127, 140};
    if (pLines < 0)
        return heights[0];
    return pLines < 10 ? heights[pLines] : 111;
}

void TfrmInsertConnection::FormActivate()
{
    kfgGuarded("TfrmInsertConnection::FormActivate", [&] {
        if (QWidget* reference = parentWidget() ? parentWidget()->window() : nullptr)
            kfgCenterForm(this, reference);
        // Showing the dialog means that the user is being asked again, so an earlier repeat ends
        // here, whether he then chooses or cancels.
        ckbRepeat->setChecked(false);
        RepeatActive = false;
        if (lboCxnType->count() > 0) {
            // The clamp keeps DefaultIndex inside the list; the row then also indexes TypeCodes,
            // which has one entry per row.
            const int line = std::clamp(DefaultIndex, 0, lboCxnType->count() - 1);
            lboCxnType->setCurrentRow(line);
            ResultType = TypeCodes[size_t(line)];
        }
        const int lines = lboCxnType->count();
        lboCxnType->setFixedHeight(cListHeight(lines));
        lboCxnType->setVerticalScrollBarPolicy(lines >= 10 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // The form follows the list: it shrinks for few types and grows for more.
        // Inner panels first, so that each outer layout sees its children's new sizes at once.
        for (QWidget* panel : {static_cast<QWidget*>(pnlType), pnlMain, pnlForm, static_cast<QWidget*>(this)})
            if (QLayout* column = panel->layout()) {
                column->invalidate();
                column->activate();
            }
        adjustSize();
    });
}

// Decides the automatic repeat. The model types listed here are left out of it, but a ticked box
// still works there, because actSaveExecute does not ask this method in that case.
bool TfrmInsertConnection::FRepetition() const
{
    kClassMainServices* services = kfgMainServices();
    if (const auto* window = services ? qobject_cast<const TfrmModel*>(services->pModelWindow) : nullptr) {
        switch (window->ModelType) {
        case 20: case 21: case 234: case 237:
            return false;
        default:
            break;
        }
    }
    // Slots 1 and 2 are compared with slot 0, the newest. At the third answer with the same model,
    // types and relationship all three agree; a single different answer starts the count again.
    for (size_t i = 1; i < 3; ++i)
        if (HistoryModelID[i] != HistoryModelID[0] || HistoryOriginType[i] != HistoryOriginType[0]
            || HistoryDestinyType[i] != HistoryDestinyType[0] || HistoryCxnType[i] != HistoryCxnType[0])
            return false;
    return true;
}

void TfrmInsertConnection::FNoType()
{
    ResultType = 1;
    RepeatActive = false;
}

void TfrmInsertConnection::actSaveExecute()
{
    kfgGuarded("TfrmInsertConnection::actSaveExecute", [&] {
        // A repository that does not answer can take no relationship: nothing is remembered, the
        // user is told, and the dialog stays for another try or a cancel.
        if (!FCheckConnection()) {
            kfgWarnConnectionLost();
            return;
        }
        const int line = lboCxnType->currentRow();
        // With no row selected currentRow is -1, and the attempt ends like a cancel.
        if (line < 0 || line >= int(TypeCodes.size())) {
            FNoType();
            QDialog::reject();
            return;
        }
        ResultType = TypeCodes[size_t(line)];
        // A ticked box starts the repeat at once and leaves the history as it is.
        if (ckbRepeat->isChecked()) {
            RepeatActive = true;
        } else {
            // Moves from the oldest slot down, 1 to 2 and then 0 to 1. In the other order slot 0
            // would end up in both.
            for (size_t i = 2; i > 0; --i) {
                HistoryModelID[i] = HistoryModelID[i - 1];
                HistoryOriginType[i] = HistoryOriginType[i - 1];
                HistoryDestinyType[i] = HistoryDestinyType[i - 1];
                HistoryCxnType[i] = HistoryCxnType[i - 1];
            }
            HistoryModelID[0] = RepeatModelID;
            HistoryOriginType[0] = RepeatOriginType;
            HistoryDestinyType[0] = RepeatDestinyType;
            HistoryCxnType[0] = ResultType;
            RepeatActive = FRepetition();
            ckbRepeat->setChecked(RepeatActive);
            // Without a repeat the method ends before RepeatCxnType is touched.
            if (!RepeatActive) {
                accept();
                return;
            }
        }
        // Completes the repeat: the type belongs to the model and object types that cPrepare
        // noted.
        RepeatCxnType = ResultType;
        accept();
    });
}

void TfrmInsertConnection::actCloseExecute()
{
    FNoType();
    // Calls the base class directly, since the override would run FNoType a second time.
    QDialog::reject();
}

void TfrmInsertConnection::reject()
{
    // Escape, the window manager's close or anything else but the two buttons: no type.
    FNoType();
    QDialog::reject();
}

void TfrmInsertConnection::txtRepeatClick()
{
    if (ckbRepeat->isEnabled())
        ckbRepeat->setChecked(!ckbRepeat->isChecked());
}

void TfrmInsertConnection::showEvent(QShowEvent* pEvent)
{
    // The base class goes first. FormActivate then runs at each show, so preselection, height and
    // position follow the types added since the last one.
    QDialog::showEvent(pEvent);
    FormActivate();
}

bool TfrmInsertConnection::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(pEvent);
        if (pWatched == txtRepeat) {
            txtRepeatClick();
            // True consumes the press, so the label does not handle it as well; events that are
            // not handled here go on to the base class.
            return true;
        }
        if (pWatched == pnlMenu || pWatched == lblFormTitle) {
            kfgDragWindow(this, press->button());
            return true;
        }
    }
    return QDialog::eventFilter(pWatched, pEvent);
}
