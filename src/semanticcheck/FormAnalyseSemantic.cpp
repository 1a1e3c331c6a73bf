/*
 * Shows the semantic rules of the current model as numbered rows, each with a result cell and an
 * info button. The constructor builds all eight rows once; afterwards they are only shown, hidden,
 * moved and repainted. Each show event leads to FormActivate, which takes the model type, picks
 * the texts and rules that fit it, lays the rows out through FPrepareRules and then starts
 * FAnalyse. FShowResult turns the Count and Offenders of a row into its text and colours. Rule
 * numbers from 1 to 8 index the arrays directly and differ from the numbers on screen when a rule
 * is left out.
 */
#include "semanticcheck/FormAnalyseSemantic.h"

#include "core/kClassMainServices.h"
#include "editor/TfrmModel.h"
#include "util/kMessageWindows.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgForms.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QShowEvent>
#include <QToolButton>

#include <exception>

namespace {

// Design sizes: the row cells are 41 pixels high; the window keeps its width.
constexpr int kSemFormWidth = 600;
// Serves as the margin on the left, right and top alike, so the inner form is 600 - 2 * 4 = 592
// pixels wide.
constexpr int kSemFormTop = 4;
constexpr int kSemMenuHeight = 45;
constexpr int kSemCellHeight = 41;
constexpr int kSemMessageHeight = 35;
constexpr int kSemBlockLeft = 11;
// 600 - 8 - 22 = 570 pixels, which leaves the block 11 pixels from either side of the form.
constexpr int kSemBlockWidth = kSemFormWidth - 2 * kSemFormTop - 2 * kSemBlockLeft;

// The label belongs to pParent, which deletes it. Its position is left to the caller.
QLabel* semCell(QWidget* pParent, const QString& pName, Qt::Alignment pAlign, bool pBold)
{
    auto* cell = new QLabel(pParent);
    cell->setObjectName(pName);
    // Plain text keeps Qt from reading angle brackets in a caption as markup.
    cell->setTextFormat(Qt::PlainText);
    cell->setAlignment(pAlign);
    // Without this the label would not paint the Window colour that semColors sets, and the result
    // states would show no background.
    cell->setAutoFillBackground(true);
    cell->setFrameStyle(QFrame::Box | QFrame::Plain);
    cell->setLineWidth(1);
    QFont font = cell->font();
    font.setBold(pBold);
    cell->setFont(font);
    return cell;
}

// Background and text colour of a cell.
void semColors(QWidget* pCell, const QColor& pBack, const QColor& pFont)
{
    // Works on a copy of the cell's palette, so the colour roles not named here keep their values.
    QPalette palette = pCell->palette();
    palette.setColor(QPalette::Window, pBack);
    palette.setColor(QPalette::WindowText, pFont);
    pCell->setPalette(palette);
}

// Changes the text colour only, so the number and description cells keep the background the skin
// gave them.
void semFontColor(QWidget* pCell, const QColor& pFont)
{
    QPalette palette = pCell->palette();
    palette.setColor(QPalette::WindowText, pFont);
    pCell->setPalette(palette);
}

}  // namespace

// Builds the widgets, connects the actions and ends with an empty form; no model is looked at
// until the dialog is shown. The window has no system frame, so closing and moving it depend on
// btnClose, the actions and the event filter set up here.
TfrmAnalyseSemantic::TfrmAnalyseSemantic(kClassMainServices* pServices, QWidget* pMainWindow)
    : QDialog(pMainWindow, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      Services(pServices),
      MainWindow(pMainWindow)
{
    setObjectName(QStringLiteral("frmAnalyseSemantic"));
    setWindowTitle(QStringLiteral("SEMANTIC ANALYSIS"));
    setModal(true);
    setAutoFillBackground(true);

    pnlForm = new QFrame(this);
    pnlForm->setObjectName(QStringLiteral("pnlForm"));
    pnlForm->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlForm->setAutoFillBackground(true);
    const int formWidth = kSemFormWidth - 2 * kSemFormTop;

    pnlMenu = new QFrame(pnlForm);
    pnlMenu->setObjectName(QStringLiteral("pnlMenu"));
    pnlMenu->setAutoFillBackground(true);
    pnlMenu->setGeometry(0, 0, formWidth, kSemMenuHeight);
    lblFormTitle = new QLabel(pnlMenu);
    lblFormTitle->setObjectName(QStringLiteral("lblFormTitle"));
    lblFormTitle->setTextFormat(Qt::PlainText);
    lblFormTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont titleFont = lblFormTitle->font();
    titleFont.setBold(true);
    lblFormTitle->setFont(titleFont);
    lblFormTitle->setGeometry(8, 0, formWidth - 60, kSemMenuHeight);
    btnClose = new QToolButton(pnlMenu);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoRaise(true);
    // Without focus the button does not react to the space bar, and the keyboard stays with the
    // dialog.
    btnClose->setFocusPolicy(Qt::NoFocus);
    btnClose->setGeometry(formWidth - 44, 6, 33, 33);

    pnlBlock_1 = new QFrame(pnlForm);
    pnlBlock_1->setObjectName(QStringLiteral("pnlBlock_1"));
    pnlBlock_1->setAutoFillBackground(true);
    pnlBlock_1->setGeometry(kSemBlockLeft, kSemMenuHeight + 11, kSemBlockWidth, 256);

    pnlMessage = new QLabel(pnlForm);
    pnlMessage->setObjectName(QStringLiteral("pnlMessage"));
    pnlMessage->setTextFormat(Qt::PlainText);
    pnlMessage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pnlMessage->setAutoFillBackground(true);

    // Number, description, result and info button side by side; neighbouring cells share
    // their borders, as the rows do.
    const int numberLeft = 9, numberWidth = kSemCellHeight;
    // Each left edge lies one pixel inside the cell before it, so two borders fall on one line.
    // The description starts at 9 + 41 - 1 = 49, the result at 383 and the info button at 515; the
    // button ends at 552, inside the 570 pixels of the block.
    const int descriptionLeft = numberLeft + numberWidth - 1, descriptionWidth = 335;
    const int resultLeft = descriptionLeft + descriptionWidth - 1, resultWidth = 128;
    const int infoLeft = resultLeft + resultWidth + 4;
    for (int i = 1; i <= 8; ++i) {
        SemanticRule& row = Rule[size_t(i)];
        const QString n = QString::number(i);
        row.pnlNumber = semCell(pnlBlock_1, QStringLiteral("pnlNumber_") + n, Qt::AlignCenter, true);
        row.pnlNumber->setGeometry(numberLeft, 0, numberWidth, kSemCellHeight);
        row.pnlDescription =
            semCell(pnlBlock_1, QStringLiteral("pnlDescription_") + n, Qt::AlignLeft | Qt::AlignVCenter, false);
        row.pnlDescription->setGeometry(descriptionLeft, 0, descriptionWidth, kSemCellHeight);
        row.pnlResult = semCell(pnlBlock_1, QStringLiteral("pnlResult_") + n, Qt::AlignCenter, true);
        // The top of 0 is provisional for all cells of the row; FPrepareRules moves them to their
        // line.
        row.pnlResult->setGeometry(resultLeft, 0, resultWidth, kSemCellHeight);
        row.btnInfo = new QToolButton(pnlBlock_1);
        row.btnInfo->setObjectName(QStringLiteral("btnInfo_") + n);
        row.btnInfo->setText(QStringLiteral("i"));
        row.btnInfo->setAutoRaise(true);
        row.btnInfo->setFocusPolicy(Qt::NoFocus);
        row.btnInfo->setGeometry(infoLeft, 2, kSemCellHeight - 4, kSemCellHeight - 4);
        // Rule 8, the number of objects, is the only one that raises an alert instead of an error,
        // and the only one whose caption leaves out the count.
        row.IsAlert = i == 8;
        row.ShowCount = i != 8;
        QToolButton* button = row.btnInfo;
        // The lambda keeps the button's pointer by value, since the loop's local variables are
        // gone when the click arrives.
        connect(button, &QToolButton::clicked, this, [this, button] { btnInfoClick(button); });
        // The cells need the filter so that a click on them closes the dialog. The info button is
        // left out, so its click only opens the hint.
        for (QWidget* cell : {static_cast<QWidget*>(row.pnlNumber), static_cast<QWidget*>(row.pnlDescription),
                              static_cast<QWidget*>(row.pnlResult)})
            cell->installEventFilter(this);
    }

    actAnalyse = new QAction(this);
    actAnalyse->setObjectName(QStringLiteral("actAnalyse"));
    actAnalyse->setShortcut(QKeySequence(Qt::Key_F9));
    actHelp = new QAction(this);
    actHelp->setObjectName(QStringLiteral("actHelp"));
    actHelp->setShortcut(QKeySequence(Qt::Key_F1));
    actClose = new QAction(this);
    actClose->setObjectName(QStringLiteral("actClose"));
    actClose->setShortcut(QKeySequence(Qt::Key_Escape));
    for (QAction* action : {actAnalyse, actHelp, actClose}) {
        // With the window context and addAction the keys work whichever widget of the dialog has
        // the focus; an action not added to a widget would not answer to its shortcut.
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(actAnalyse, &QAction::triggered, this, [this] { actAnalyseExecute(); });
    connect(actClose, &QAction::triggered, this, [this] { actCloseExecute(); });
    // The button triggers the action instead of closing by itself, so button, key and mouse click
    // all pass through actCloseExecute.
    connect(btnClose, &QToolButton::clicked, actClose, &QAction::trigger);

    for (QWidget* watched : {static_cast<QWidget*>(pnlMenu), static_cast<QWidget*>(lblFormTitle),
                             static_cast<QWidget*>(pnlMessage), static_cast<QWidget*>(pnlBlock_1)})
        watched->installEventFilter(this);
    // The dialog filters its own events too, so an Escape delivered to it directly takes the same
    // way as one from a child.
    installEventFilter(this);

    // Grey stands for pending, green for passed, red for an error and yellow for an alert. They
    // have to be set before FPrepareRules, which paints the result cells in the pending pair.
    ColorPendingBack = kfgRGB(230, 230, 230);
    ColorPendingFont = kfgRGB(90, 90, 90);
    ColorPassBack = kfgRGB(198, 239, 206);
    ColorPassFont = kfgRGB(0, 97, 0);
    ColorErrorBack = kfgRGB(255, 199, 206);
    ColorErrorFont = kfgRGB(156, 0, 6);
    ColorAlertBack = kfgRGB(255, 235, 156);
    ColorAlertFont = kfgRGB(156, 87, 0);
    // Has to run before FPrepareRules, which copies the number prefix and the rule names into the
    // cells.
    FSetTexts();
    // With no rule applicable all rows are hidden and the window takes its smallest size.
    std::array<bool, 9> none{};
    FPrepareRules(none);
}

// Sets the texts that do not depend on the model. The names of rules 4 and 5 and the hints of
// rules 3, 5 and 8 do, so FormActivate chooses them.
void TfrmAnalyseSemantic::FSetTexts()
{
    lblFormTitle->setText(kfgSpacedTitle(QStringLiteral("Reglas semánticas del modelo"), true));
    actHelp->setText(QStringLiteral("Ayuda"));
    actClose->setText(QStringLiteral("Cerrar"));
    btnClose->setText(QStringLiteral("X"));
    // Taken from the action, whose text therefore has to be set first.
    btnClose->setToolTip(actClose->text());
    TextNumberPrefix = QStringLiteral("R");
    RuleName[1] = QStringLiteral("Objetos sin relación");
    RuleName[2] = QStringLiteral("Relaciones por objeto");
    RuleName[3] = QStringLiteral("Procesos con principio y final");
    RuleName[6] = QStringLiteral("Objetos antes/después de regla (opcional)");
    RuleName[7] = QStringLiteral("Objetos com nombre estándar");
    RuleName[8] = QStringLiteral("Cantidad de objetos en el modelo");
    TextNotApplicable = QStringLiteral("No aplicable");
    TextPending = QStringLiteral("No verificada");
    TextPassed = QStringLiteral("Aprobada");
    TextError = QStringLiteral("Error");
    TextErrors = QStringLiteral("Errores");
    TextAlert = QStringLiteral("Alerta");
    TextAlerts = QStringLiteral("Alertas");
    TextExcessProcesses = QStringLiteral("procesos más allá del límite sugerido de");
    TextExcessActivities = QStringLiteral("actividades más allá del límite sugerido de");
    TextExcessTasks = QStringLiteral("tareas más allá del límite sugerido de");
    TextExcessObjects = QStringLiteral("objetos más allá del límite sugerido de");
    TextApproved = QStringLiteral("Se aprobó la semántica del modelo");
    TextLocateOne = QStringLiteral(
        "Para identificar el lugar donde se ha infringido la regla \r\n localice el objeto seleccionado en el modelo");
    TextLocateMany = QStringLiteral("Para identificar los lugares donde se ha infringido la regla \r\n localice los "
                                    "objetos seleccionados en el modelo");
    RuleHint[1] = QStringLiteral("Los objetos del diagrama debe tener \r\nal menos una relación");
    RuleHint[2] = QStringLiteral(
        "Actividades y eventos\r\n debe tener sólo una \r\nrelación de entrada / salida \r\na otros objetos de flujo");
    RuleHint[4] = QStringLiteral("operadores lógicos debe tener \r\no \r\nuna relación entrante e más que una de "
                                 "salida \r\no \r\nmás que una relación entrante y sólo una salida");
    RuleHint[6] = QStringLiteral(
        "Objetos antes y después \r\nde los operadores lógicos \r\nno puede ser del mismo tipo");
    RuleHint[7] = QStringLiteral(
        "Los objetos deben tener nombres diferentes \r\nde los nombres estándar de los objetos");
    TextRule4Epc = QStringLiteral("Relaciones por regla");
    TextRule4Other = QStringLiteral("Relaciones de operadores lógicos");
    TextRule5Epc = QStringLiteral("Evento antes de apertura de regla");
    TextRule5Other = QStringLiteral("Salidas de operadores lógicos OR y XOR");
    HintRule3Epc = QStringLiteral("Cada pieza del proceso debe ser\r\n iniciado o terminado \r\ncon un evento \r\no "
                                  "una interfaz de proceso \r\no um objeto proceso");
    HintRule3Other = QStringLiteral(
        "Cada pieza del proceso se debe \r\niniciar con un evento inicial \r\ny terminar con un evento final");
    HintRule5Epc = QStringLiteral("Un objeto de tipo evento no puede preceder \r\noperadores lógicos de apertura de "
                                  "los tipos \r\nO (OR), \r\nOU Exclusivo (XOR) \r\no Decisión");
    HintRule5Other = QStringLiteral("Para los operadores lógicos que bifurcan el flujo \r\n en varios caminos "
                                    "posibles, es necesario definir \r\n las condiciones para que se elija cada camino");
    // Only the rules with a fixed hint; the tooltip is also the text that btnInfoClick shows.
    for (int i : {1, 2, 4, 6, 7})
        Rule[size_t(i)].btnInfo->setToolTip(RuleHint[size_t(i)]);
}

// Uses the entries 0 to 6 of pColors, from the outer window inwards to the cells.
void TfrmAnalyseSemantic::cApplySkin(const kSkinColors& pColors)
{
    kfgPaintBackground(this, pColors[0]);
    kfgPaintBackground(pnlForm, pColors[1]);
    kfgPaintBackground(pnlMenu, pColors[2]);
    kfgSkinTextOn(lblFormTitle, pColors[2]);
    kfgPaintBackground(pnlMessage, pColors[3]);
    kfgPaintBackground(pnlBlock_1, pColors[4]);
    // Seven colours for eight targets: the result cells take the description cells' colour
    // until a run paints them in their state's colours.
    for (int i = 1; i <= 8; ++i) {
        const SemanticRule& row = Rule[size_t(i)];
        kfgPaintBackground(row.pnlNumber, pColors[5]);
        kfgPaintBackground(row.pnlDescription, pColors[6]);
        kfgPaintBackground(row.pnlResult, pColors[6]);
    }
}

// Resets all rows and stacks the applicable ones without gaps, then fits block, form and window to
// them. On screen the rules are counted anew: if rule 6 is left out, rule 7 appears as R6 and rule
// 8 as R7.
void TfrmAnalyseSemantic::FPrepareRules(const std::array<bool, 9>& pApplicable)
{
    int y = 9;
    int n = 0;
    for (int i = 1; i <= 8; ++i) {
        SemanticRule& row = Rule[size_t(i)];
        row.Applicable = pApplicable[size_t(i)];
        // Count and offenders are emptied so that nothing found in an earlier model stays with the
        // row.
        row.Count = 0;
        row.Offenders.clear();
        for (QWidget* control : {static_cast<QWidget*>(row.pnlNumber), static_cast<QWidget*>(row.pnlDescription),
                                 static_cast<QWidget*>(row.pnlResult), static_cast<QWidget*>(row.btnInfo)})
            control->setVisible(row.Applicable);
        if (row.Applicable) {
            for (QLabel* cell : {row.pnlNumber, row.pnlDescription, row.pnlResult})
                cell->move(cell->x(), y);
            row.btnInfo->move(row.btnInfo->x(), y + 2);
            ++n;
            row.pnlNumber->setText(TextNumberPrefix + QString::number(n));
            semFontColor(row.pnlNumber, Qt::white);
            row.pnlDescription->setText(QStringLiteral("   ") + RuleName[size_t(i)]);
            semFontColor(row.pnlDescription, Qt::black);
            semColors(row.pnlResult, kColorToQColor(ColorPendingBack), kColorToQColor(ColorPendingFont));
            row.pnlResult->setText(TextPending);
            row.pnlResult->setToolTip(QString());
            // A row is 41 pixels high and the next starts 39 lower, so their borders overlap.
            // Eight rows take y from 9 to 9 + 8 * 39 = 321.
            y += row.pnlNumber->height() - 2;
        } else {
            row.pnlDescription->setText(TextNotApplicable);
            semFontColor(row.pnlDescription, QColor(128, 128, 128));
        }
    }
    pnlMessage->clear();
    const int blockTop = pnlMenu->height() + 11;
    int blockHeight = y + 11;
    // Few rows do not shrink the block below 256: two rows give 87 + 11 = 98, which is raised to
    // 256, while eight give 332 and keep it.
    if (blockHeight <= 255)
        blockHeight = 256;
    pnlBlock_1->setGeometry(pnlBlock_1->x(), blockTop, pnlBlock_1->width(), blockHeight);
    // With eight rows this is 332 + 56 + 35 + 11 = 434; the message bar then begins at 399, 11
    // pixels below the block's end at 388.
    const int formHeight = blockHeight + blockTop + kSemMessageHeight + 11;
    pnlForm->setGeometry(kSemFormTop, kSemFormTop, kSemFormWidth - 2 * kSemFormTop, formHeight);
    pnlMessage->setGeometry(0, formHeight - kSemMessageHeight, pnlForm->width(), kSemMessageHeight);
    setFixedSize(kSemFormWidth, formHeight + 2 * kSemFormTop + 1);
    // Comes last, because centring depends on the final size.
    kfgCenterForm(this, MainWindow);
}

// Paints one row from its Count and returns true when the rule passed. The message bar is shared
// by all rows, so it shows the outcome of the latest call: a passed rule clears what a failed one
// wrote before it.
bool TfrmAnalyseSemantic::FShowResult(SemanticRule& pRow)
{
    if (pRow.Count <= 0) {
        pRow.pnlResult->setToolTip(QString());
        semColors(pRow.pnlResult, kColorToQColor(ColorPassBack), kColorToQColor(ColorPassFont));
        pRow.pnlResult->setText(TextPassed);
        pnlMessage->clear();
        return true;
    }
    QString caption;
    // Three errors give "3 Errores" and one gives "1 Error". Rule 8 does not show its count, so it
    // reads "Alerta" whatever the number.
    const QString word = pRow.IsAlert ? (pRow.Count == 1 ? TextAlert : TextAlerts)
                                      : (pRow.Count == 1 ? TextError : TextErrors);
    if (pRow.ShowCount)
        caption = QString::number(pRow.Count) + u' ' + word;
    else
        caption = pRow.IsAlert ? TextAlert : TextError;
    // Only errors get the tooltip on locating the selected objects; for an alert it is emptied, so
    // that none remains from before.
    if (pRow.IsAlert) {
        pRow.pnlResult->setToolTip(QString());
        semColors(pRow.pnlResult, kColorToQColor(ColorAlertBack), kColorToQColor(ColorAlertFont));
    } else {
        pRow.pnlResult->setToolTip(pRow.Count == 1 ? TextLocateOne : TextLocateMany);
        semColors(pRow.pnlResult, kColorToQColor(ColorErrorBack), kColorToQColor(ColorErrorFont));
    }
    pRow.pnlResult->setText(caption);
    pnlMessage->setText(QStringLiteral("    ") + caption + QStringLiteral(": ") + pRow.Offenders);
    return false;
}

// Wraps the two ways into the analysis, the show event and F9. A standard exception is shown with
// its own text, anything else with a fixed one.
template <typename F>
void TfrmAnalyseSemantic::FGuardedRun(F&& pWork)
{
    // An exception leaving a Qt slot would end the program: it is shown instead.
    try {
        pWork();
    } catch (const std::exception& e) {
        kfgMessageError(kfgErrorText(e));
    } catch (...) {
        kfgMessageError(QStringLiteral("Unexpected error on semantic analysis"));
    }
}

void TfrmAnalyseSemantic::FormActivate()
{
    // The cast gives null both when there is no window and when it is of another type; either way
    // the dialog stays open with no rules.
    ModelWindow = Services ? qobject_cast<TfrmModel*>(Services->pModelWindow) : nullptr;
    if (!ModelWindow) {
        FPrepareRules(std::array<bool, 9>{});
        return;
    }
    ModelType = ModelWindow->ModelType;
    const bool epc = ModelType == 20 || ModelType == 233 || ModelType == 234;
    const bool bpmn = ModelType == 150 || ModelType == 235 || ModelType == 236;
    // Set before FPrepareRules, which copies the names into the description cells.
    RuleName[4] = epc ? TextRule4Epc : TextRule4Other;
    RuleName[5] = epc ? TextRule5Epc : TextRule5Other;
    std::array<bool, 9> applicable{};
    // With epc true all eight rules apply, with bpmn true all but rule 6, and for the remaining
    // types only rules 7 and 8.
    for (int i = 1; i <= 8; ++i)
        applicable[size_t(i)] = epc || (bpmn && i != 6) || i >= 7;
    FPrepareRules(applicable);
    // The hints can follow the layout, since FPrepareRules does not touch the info buttons'
    // tooltips.
    Rule[3].btnInfo->setToolTip(epc ? HintRule3Epc : HintRule3Other);
    Rule[5].btnInfo->setToolTip(epc ? HintRule5Epc : HintRule5Other);
    // Type 238 gets 50 and type 21 gets 40; each other type, those of the epc and bpmn groups
    // included, gets 60.
    QuantityLimit = ModelType == 238 ? 50 : ModelType == 21 ? 40 : 60;
    Rule[8].btnInfo->setToolTip(FQuantityHint());
    FAnalyse();
}

// The base class handles the event first. As the model window is looked up at each show, a dialog
// opened again follows the model that is current then.
void TfrmAnalyseSemantic::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    FGuardedRun([this] { FormActivate(); });
}

void TfrmAnalyseSemantic::actCloseExecute()
{
    close();
}

// Repeats the analysis on the model found at the last show; rows, names and limit are not chosen
// again.
void TfrmAnalyseSemantic::actAnalyseExecute()
{
    FGuardedRun([this] { FAnalyse(); });
}

// Reads the hint from the button's tooltip, so the click always matches what hovering shows; an
// empty hint opens nothing.
void TfrmAnalyseSemantic::btnInfoClick(QToolButton* pButton)
{
    const QString hint = pButton->toolTip();
    if (!hint.isEmpty())
        kfgMessageInfo(hint);
}

// Serves the dialog and its watched children in a fixed order: Escape, then dragging, then closing
// by click. Returning true stops the event there; the rest goes on to QDialog.
bool TfrmAnalyseSemantic::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_Escape) {
        // Handled here and swallowed, so QDialog's own reaction to Escape does not run as well.
        actClose->trigger();
        return true;
    }
    if (pEvent->type() == QEvent::MouseButtonPress
        && (pWatched == pnlMenu || pWatched == lblFormTitle || pWatched == pnlMessage)) {
        // Title bar and message bar stand in for the missing window frame: pressing on either one
        // drags the dialog.
        kfgDragWindow(this, static_cast<QMouseEvent*>(pEvent)->button());
        return true;
    }
    // A click anywhere in the rule block, its cells included, closes the dialog.
    if (pEvent->type() == QEvent::MouseButtonRelease && pWatched != this
        && (pWatched == pnlBlock_1 || static_cast<QWidget*>(pWatched)->parentWidget() == pnlBlock_1)) {
        // The filter is installed on widgets only, which is what makes the cast above valid. The
        // info buttons share the same parent but are not watched, so they never arrive here.
        actClose->trigger();
        return true;
    }
    return QDialog::eventFilter(pWatched, pEvent);
}
