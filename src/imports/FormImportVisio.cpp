/*
 * Imports a page of a Visio drawing into the open model by rules that map each Visio master name
 * to an object type. Showing the dialog asks for the drawing at once, copies the page into
 * ShapeTable and ConnectorTable, and offers the master names and object types in lists from which
 * the user builds RuleTable. Executing creates the objects first and the relationships second,
 * inside one transaction that can be repeated after a deadlock. Rows of the type and rule lists
 * are used as indexes into ObjectTypeList and RuleTable, so each pair must change together. Rules
 * of a completed import are kept for the next read.
 */
#include "imports/FormImportVisio.h"

#include "core/FormExecuting.h"
#include "core/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kfgSymbolServices.h"
#include "editor/TfrmModel.h"
#include "imports/kfgImportTransaction.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "platform/office/kVsdxDocument.h"
#include "repository/kfgObjectTypes.h"
#include "repository/kfgRecords.h"
#include "util/kMessageWindows.h"
#include "util/kfgControls.h"
#include "util/kfgForms.h"
#include "util/kfgGeometry.h"
#include "util/kfgMessages.h"
#include "util/kfgSplit.h"
#include "util/kfgText.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Must stay ahead of the messages below: constants of one source file are initialised in the order
// they are written, and those that follow are built from this one.
const QString MsgHeading = QStringLiteral(" IMPORTAR MODELO DE MS-VISIO \r\n \r\n ");
// No Visio runs here: the page comes from a drawing file the user chooses.
const QString MsgChooseDrawing =
    MsgHeading + QStringLiteral("Favor elegir el archivo de dibujo MS-VISIO \r\n\r\n y la página que se importará ");
const QString MsgNoShapes = MsgHeading + QStringLiteral("Ninguna figura encontrada en la página Visio ");
const QString MsgSelectShape = MsgHeading + QStringLiteral("Favor seleccionar una figura Visio ");
const QString MsgSelectType = MsgHeading + QStringLiteral("Favor seleccionar uno objeto VIMO ");
const QString MsgSelectRule = MsgHeading + QStringLiteral("Favor seleccionar una regla de importación ");
const QString MsgImportFailed = MsgHeading
                                + QStringLiteral("La importación no se ha completado: \r\n \r\n "
                                                 "nada fue grabado y el modelo queda como estaba \r\n \r\n ");
// Serves the display only. Rules are read back from RuleTable and never by splitting the line, so
// a master name may contain this text.
const QString RuleSeparator = QStringLiteral(" = ");
// A run of this many shapes and relationships or more shows the please-wait window with its bar,
// as the opening of a large model does.
constexpr int VisioProgressFrom = 91;

// Master names sort as the original list boxes sorted them: letter case aside, then by case.
class FVisioListItem : public QListWidgetItem
{
public:
    using QListWidgetItem::QListWidgetItem;
    // "apple" comes before "Box", although a plain comparison puts capitals first. Names equal but
    // for case fall back to the plain comparison, so "Box" precedes "box" and the order is always
    // definite.
    bool operator<(const QListWidgetItem& pOther) const override
    {
        const int order = text().compare(pOther.text(), Qt::CaseInsensitive);
        return order != 0 ? order < 0 : text() < pOther.text();
    }
};

// A type's default name on one line, trimmed, with runs of blanks made one.
QString FVisioTypeName(const QString& pName)
{
    // Carriage return and line feed each become a blank, so "Start\r\nevent" first has two blanks
    // in the middle. The replacement is repeated because one pass over four blanks still leaves
    // two.
    QString name = pName;
    for (QChar lineEnd : {QChar(u'\r'), QChar(u'\n')})
        name.replace(lineEnd, QLatin1Char(' '));
    name = name.trimmed();
    while (name.contains(QLatin1String("  ")))
        name.replace(QLatin1String("  "), QLatin1String(" "));
    return name;
}

// Types that FImportShape gives a header and centres near their left edge; they also keep the
// drawing's size and take the default colour whatever the options say.
bool FVisioIsHorzContainer(qint32 pType)
{
    return pType == 145 || pType == 146 || (pType >= 239 && pType <= 242);
}

// The counterpart whose centre is taken near the top edge; no type is in both groups.
bool FVisioIsVertContainer(qint32 pType)
{
    return pType == 147 || pType == 148 || (pType >= 243 && pType <= 246);
}

// The row selected in the list; -1 when none is (a current row that was deselected counts as none).
int FSelectedRow(const QListWidget* pList)
{
    const QListWidgetItem* item = pList->currentItem();
    return item && item->isSelected() ? pList->currentRow() : -1;
}

// Exact comparison, case included, giving the first match or -1. "Task" and "task" therefore count
// as two masters, each with its own rule.
int FVisioIndexOf(const QListWidget* pList, const QString& pText)
{
    for (int i = 0; i < pList->count(); ++i)
        if (pList->item(i)->text() == pText)
            return i;
    return -1;
}

// The steps of the run have no other way to report failure: FRunInTransaction always returns an
// empty text for them, so only an exception keeps a half-made import from being kept.
[[noreturn]] void importVisioFail(const QString& pWhy)
{
    throw std::runtime_error(pWhy.toStdString());
}

}  // namespace

// Builds actions before buttons, since each button takes its text, state and trigger from its
// action. No drawing is read here; that waits for the first showing.
TfrmImportVisio::TfrmImportVisio(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("frmImportVisio"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // An action with a shortcut is added to the dialog itself, because a shortcut works only while
    // its action belongs to a widget. Those without one are reached through their buttons.
    auto action = [this](const char* pName, const QKeySequence& pKey, std::function<void()> pSlot) {
        auto* made = new QAction(this);
        made->setObjectName(QLatin1String(pName));
        if (!pKey.isEmpty()) {
            made->setShortcut(pKey);
            addAction(made);
        }
        connect(made, &QAction::triggered, this, [pSlot] { pSlot(); });
        return made;
    };
    actHelp = action("actHelp", QKeySequence(Qt::Key_F1), [] { kfgShowHelpTopic(171); });
    // Esc is taken by the window's key handler, which closes it.
    actClose = action("actClose", {}, [this] { close(); });
    actRead = action("actRead", QKeySequence(Qt::CTRL | Qt::Key_R), [this] { actReadExecute(); });
    actExecute = action("actExecute", QKeySequence(Qt::Key_F2), [this] { actExecuteExecute(); });
    // Replaces the single key given above, so F2 has to be repeated in the list to stay valid.
    actExecute->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_S)});
    actRuleCreate = action("actRuleCreate", {}, [this] { actRuleCreateExecute(); });
    actRuleDelete = action("actRuleDelete", {}, [this] { actRuleDeleteExecute(); });
    actRuleDeleteAll = action("actRuleDeleteAll", {}, [this] { actRuleDeleteAllExecute(); });
    actRuleSuggest = action("actRuleSuggest", {}, [this] { actRuleSuggestExecute(); });
    actActionsEvaluate = action("actActionsEvaluate", {}, [this] { actActionsEvaluateExecute(); });

    auto* layout = new QVBoxLayout(this);
    pnlMenu = new QFrame(this);
    pnlMenu->setObjectName(QStringLiteral("pnlMenu"));
    auto* menu = new QHBoxLayout(pnlMenu);
    btnRead2 = FButton(pnlMenu, QStringLiteral("btnRead2"), actRead);
    btnExecute2 = FButton(pnlMenu, QStringLiteral("btnExecute2"), actExecute);
    btnHelp = FButton(pnlMenu, QStringLiteral("btnHelp"), actHelp);
    btnClose = FButton(pnlMenu, QStringLiteral("btnClose"), actClose);
    menu->addWidget(btnRead2);
    menu->addWidget(btnExecute2);
    menu->addStretch(1);
    menu->addWidget(btnHelp);
    menu->addWidget(btnClose);
    layout->addWidget(pnlMenu);

    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    btnRead = FButton(this, QStringLiteral("btnRead"), actRead);
    left->addWidget(btnRead);
    left->addWidget(pnlObjVisio = FListPanel(QStringLiteral("pnlObjVisio"), lblObjVisio, lisObjVisio,
                                             QStringLiteral("lisObjVisio")));
    left->addWidget(pnlCxnVisio = FListPanel(QStringLiteral("pnlCxnVisio"), lblCxnVisio, lisCxnVisio,
                                             QStringLiteral("lisCxnVisio")));
    // With sorting on, adding an item can move the others, so a row number is good only until the
    // next insertion. The type and rule lists must stay unsorted, because their rows index
    // ObjectTypeList and RuleTable.
    lisObjVisio->setSortingEnabled(true);
    lisCxnVisio->setSortingEnabled(true);
    // Connectors are listed for information; no rules are made for them, and the type of a
    // relationship comes from the objects it joins.
    lisCxnVisio->setEnabled(false);
    lists->addLayout(left, 3);

    auto* ruleButtons = new QVBoxLayout;
    ruleButtons->addStretch(1);
    btnRuleCreate = FButton(this, QStringLiteral("btnRuleCreate"), actRuleCreate);
    btnRuleDeleteOne = FButton(this, QStringLiteral("btnRuleDeleteOne"), actRuleDelete);
    btnRuleDeleteAll = FButton(this, QStringLiteral("btnRuleDeleteAll"), actRuleDeleteAll);
    SpeedButton1 = FButton(this, QStringLiteral("SpeedButton1"), actRuleSuggest);
    for (QToolButton* button : {btnRuleCreate, btnRuleDeleteOne, btnRuleDeleteAll, SpeedButton1}) {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        ruleButtons->addWidget(button);
    }
    ruleButtons->addStretch(1);
    lists->addLayout(ruleButtons, 2);

    auto* middle = new QVBoxLayout;
    middle->addWidget(pnlObjVimo = FListPanel(QStringLiteral("pnlObjVimo"), lblObjVimo, lisObjVimo,
                                              QStringLiteral("lisObjVimo")));
    pnlOptions = new QFrame(this);
    pnlOptions->setObjectName(QStringLiteral("pnlOptions"));
    auto* options = new QVBoxLayout(pnlOptions);
    ckbRuleOccurrence = new QCheckBox(pnlOptions);
    ckbRuleOccurrence->setObjectName(QStringLiteral("ckbRuleOccurrence"));
    ckbRuleOccurrence->setChecked(true);
    ckbRuleSize = new QCheckBox(pnlOptions);
    ckbRuleSize->setObjectName(QStringLiteral("ckbRuleSize"));
    ckbRuleSize->setChecked(true);
    ckbRuleColor = new QCheckBox(pnlOptions);
    ckbRuleColor->setObjectName(QStringLiteral("ckbRuleColor"));
    ckbRuleColor->setChecked(true);
    ckbRuleIdentifier = new QCheckBox(pnlOptions);
    ckbRuleIdentifier->setObjectName(QStringLiteral("ckbRuleIdentifier"));
    cboRuleIdentifier = new QComboBox(pnlOptions);
    cboRuleIdentifier->setObjectName(QStringLiteral("cboRuleIdentifier"));
    // The position is the length less one. Index 4, set below, therefore means an identifier of 5
    // characters, and FImportShape adds the one again.
    for (int n = 1; n <= 10; ++n)
        cboRuleIdentifier->addItem(QString::number(n));
    cboRuleIdentifier->setCurrentIndex(4);
    auto* identifier = new QHBoxLayout;
    identifier->addWidget(ckbRuleIdentifier);
    identifier->addWidget(cboRuleIdentifier);
    identifier->addStretch(1);
    // The four options stand evenly spaced, the identifier with its length last.
    options->addWidget(ckbRuleOccurrence);
    options->addWidget(ckbRuleSize);
    options->addWidget(ckbRuleColor);
    options->addLayout(identifier);
    middle->addWidget(pnlOptions);
    lists->addLayout(middle, 3);

    auto* right = new QVBoxLayout;
    right->addWidget(pnlObjRule = FListPanel(QStringLiteral("pnlObjRule"), lblObjRule, lisObjRule,
                                             QStringLiteral("lisObjRule")));
    btnExecute = FButton(this, QStringLiteral("btnExecute"), actExecute);
    right->addWidget(btnExecute);
    lists->addLayout(right, 4);
    layout->addLayout(lists, 1);

    OnRunOpenDialog = [](QFileDialog* pDialog) { return pDialog->exec() == QDialog::Accepted; };
    // Answers with the page's number counted from 1, and 0 for a cancel. Choosing the third of
    // pages A, B and C gives 2 + 1 = 3.
    OnChoosePage = [this](const QStringList& pPages) {
        bool ok = false;
        const QString page = QInputDialog::getItem(this, windowTitle(), QStringLiteral("Página"), pPages, 0, false, &ok);
        return ok ? int(pPages.indexOf(page)) + 1 : 0;
    };
    FSetCaptions();
    FSetTitle(QStringLiteral("Visio"));
    resize(980, 560);
}

TfrmImportVisio::~TfrmImportVisio() = default;

// With a default action the button follows its caption and enabled state by itself, so
// actActionsEvaluateExecute has only the actions to set.
QToolButton* TfrmImportVisio::FButton(QWidget* pParent, const QString& pName, QAction* pAction)
{
    auto* button = new QToolButton(pParent);
    button->setObjectName(pName);
    button->setDefaultAction(pAction);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// The label and the list come back through the two reference parameters, which lets the
// constructor fill its member pointers in the same call that places the panel. The caption is
// plain text, so no character in it is taken as markup.
QFrame* TfrmImportVisio::FListPanel(const QString& pName, QLabel*& pCaption, QListWidget*& pList,
                                    const QString& pListName)
{
    auto* panel = new QFrame(this);
    panel->setObjectName(pName);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(panel);
    pCaption = new QLabel(panel);
    pCaption->setTextFormat(Qt::PlainText);
    pList = new QListWidget(panel);
    pList->setObjectName(pListName);
    layout->addWidget(pCaption);
    layout->addWidget(pList, 1);
    return panel;
}

void TfrmImportVisio::FSetCaptions()
{
    actHelp->setText(QStringLiteral("Ayuda"));
    actClose->setText(QStringLiteral("Cerrar"));
    actRead->setText(QStringLiteral("    Leer diagrama Visio"));
    actExecute->setText(QStringLiteral("  Importar para VIMO"));
    actRuleCreate->setText(QStringLiteral("Crear regla de importación"));
    actRuleDelete->setText(QStringLiteral("Borrar regla de importación"));
    actRuleDeleteAll->setText(QStringLiteral("Borrar todas las reglas"));
    actRuleSuggest->setText(QStringLiteral("Sugerir reglas de importación"));
    lblObjVisio->setText(QStringLiteral("Formas Visio"));
    lisObjVisio->setToolTip(QStringLiteral("Lista de formas Visio existentes en diagrama"));
    lblCxnVisio->setText(QStringLiteral("Conectores Visio"));
    lisCxnVisio->setToolTip(QStringLiteral("Lista de conectores Visio existentes en diagrama"));
    lblObjVimo->setText(QStringLiteral("Objetos VIMO"));
    lisObjVimo->setToolTip(QStringLiteral("Lista de objetos VIMO para o diagrama"));
    lblObjRule->setText(QStringLiteral("Reglas para importación"));
    lisObjRule->setToolTip(QStringLiteral("Lista de reglas para importación"));
    ckbRuleOccurrence->setText(QStringLiteral("Crear ocurrencia si existente"));
    ckbRuleSize->setText(QStringLiteral("Convertir tamaño de los objetos para VIMO"));
    ckbRuleColor->setText(QStringLiteral("Convertir color de los objetos para VIMO"));
    ckbRuleIdentifier->setText(QStringLiteral("Identificador en la primera línea se longitud"));
    // The two captions set above begin with blanks, which are removed here, and the buttons take
    // over the trimmed text.
    actRead->setText(actRead->text().trimmed());
    actExecute->setText(actExecute->text().trimmed());
}

void TfrmImportVisio::FSetTitle(const QString& pActionCaption)
{
    setWindowTitle(kfgSpacedTitle(pActionCaption, true));
}

// The drawing is asked for as soon as the window is shown, since FormActivate ends in
// FReadDiagram.
void TfrmImportVisio::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    FormActivate();
}

// Escape closes the window through close(), as the close action does.
void TfrmImportVisio::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() == Qt::Key_Escape) {
        pEvent->accept();
        close();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

// Imported and GivenUp are gathered over the runs of one showing, so they start at false here. The
// read comes last, when the window is already centred, because it opens dialogs over it.
void TfrmImportVisio::FormActivate()
{
    if (CenterOver)
        kfgCenterForm(this, CenterOver);
    Imported = false;
    GivenUp = false;
    FReadDiagram();
}

// ---- position conversion and texts ----------------------------------------------------------------

// 0.65 and 0.6 are taken as the decimals they are written as (13/20 and 3/5), so the integer
// parts never hang on how a binary fraction rounds.
int TfrmImportVisio::FPositionX(int pPixels, int pZoom)
{
    // Pixels times zoom percent over 0.65, plus 35, all in whole numbers. 130 pixels at zoom 100
    // give (13000 + 2275) / 65 = 235, which is then snapped to the grid of 16. The product is
    // formed in 64 bits so that large coordinates do not overflow.
    return kfgSnapToGrid(int((qint64(pZoom) * pPixels + 35 * 65) / 65), 16);
}

int TfrmImportVisio::FPositionY(int pPixels, int pZoom)
{
    // The same with 0.6 for the vertical: 120 pixels at zoom 100 give (12000 + 2100) / 60 = 235
    // before snapping.
    return kfgSnapToGrid(int((qint64(pZoom) * pPixels + 35 * 60) / 60), 16);
}

int TfrmImportVisio::FLengthX(int pPixels)
{
    // Lengths take neither the zoom nor the offset of 35, only the scale: 130 pixels become 2600 /
    // 13 = 200 before snapping.
    return kfgSnapToGrid(int(qint64(pPixels) * 20 / 13), 16);
}

int TfrmImportVisio::FLengthY(int pPixels)
{
    // Vertical scale, 5/3 being 1 over 0.6: 120 pixels become 200 before snapping.
    return kfgSnapToGrid(int(qint64(pPixels) * 5 / 3), 16);
}

QString TfrmImportVisio::FCleanText(const QString& pText)
{
    if (pText.isEmpty())
        return QString();
    QString text = pText;
    // Expects line breaks as single line feeds. One blank on either side of a break is dropped in
    // the next two steps, so "A \nB" becomes "A\r\nB", while two blanks before the break leave
    // one.
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    text.replace(QLatin1String(" \r\n"), QLatin1String("\r\n"));
    text.replace(QLatin1String("\r\n "), QLatin1String("\r\n"));
    // Comes after the trimming at line breaks, so a blank made from a tab beside a break stays.
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QChar(0x0B), QLatin1Char(' '));
    // Double and single quotes, straight or curved, are removed and not replaced: "client's"
    // becomes "clients". The cleaned text is also what the search for an existing object gets.
    for (QChar quote : {QChar(0x201C), QChar(0x201D), QChar(u'"')})
        text.remove(quote);
    for (QChar quote : {QChar(u'\''), QChar(0x2019)})
        text.remove(quote);
    return text;
}

// ---- reading the page ------------------------------------------------------------------------------

bool TfrmImportVisio::FReadDiagram()
{
    // FVisioConnect relies on this cursor being set: it takes it off around its dialogs and puts
    // it back, and the restore at the end matches this line.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    kClassMainServices* services = kfgMainServices();
    // Kept for the whole showing, for the type list and for the run. It is null when no model is
    // open, and then actExecuteExecute returns at once.
    ModelWindow = services ? dynamic_cast<TfrmModel*>(services->pModelWindow) : nullptr;
    lisObjVisio->clear();
    lisCxnVisio->clear();
    lisObjVimo->clear();
    lisObjRule->clear();
    // Emptied together with lisObjRule, since a rule and its line share the same position.
    RuleTable.clear();
    // Needed before the saved rules are applied, because FTypeIndex searches the list this fills.
    FLoadObjectTypes();
    bool read = false;
    // The shape list must be filled before the loop below, which looks for the masters in it.
    if (FVisioConnect(true)) {
        FCopyPageContent();
        RunBreath.cStep();
        // Rules of the last completed import are offered again, as far as this drawing has the
        // master and this model the type. The others are passed over without a message.
        for (const kRule& rule : SavedRuleTable) {
            const int shape = FShapeFind(rule.Master);
            const int type = FTypeIndex(rule.ObjType, rule.OccType);
            if (shape >= 0 && type >= 0)
                FRuleAdd(shape, type, false);
        }
        read = true;
    }
    // Evaluated after a failed read as well: the lists were emptied above and the buttons must
    // follow them.
    actActionsEvaluateExecute();
    QApplication::restoreOverrideCursor();
    return read;
}

// Fills ObjectTypeList with pairs of object type and occurrence type, then one list line for each
// pair.
void TfrmImportVisio::FLoadObjectTypes()
{
    ObjectTypeList.clear();
    kClassMainServices* services = kfgMainServices();
    if (services && ModelWindow) {
        std::vector<qint32> objectTypes;
        std::vector<qint32> occTypes;
        qint32 count = 0;
        services->Methodology.cModObjListTypes(ModelWindow->ModelType, objectTypes, occTypes, count, true, false);
        // The count and both vectors come from the methodology separately, so the loop stops at
        // the shortest of the three.
        for (qint32 i = 0; i < count && size_t(i) < objectTypes.size() && size_t(i) < occTypes.size(); ++i)
            ObjectTypeList.emplace_back(objectTypes[i], occTypes[i]);
    }
    // Without a model window, or for a model with no types, the pair 80 and 80 is offered, the
    // type that actExecuteExecute hands to FImportText.
    if (ObjectTypeList.empty())
        ObjectTypeList.emplace_back(80, 80);
    // Free shapes and titles are offered in every model.
    for (qint32 type : {109, 93, 94, 97, 95, 96, 98, 99, 86, 87, 88, 89, 82, 83, 84, 85})
        ObjectTypeList.emplace_back(type, type);
    // One line for each pair in the same order, even when the name is empty; a skipped line would
    // make FRuleAdd take the wrong type for the lines after it.
    for (const auto& [objType, occType] : ObjectTypeList) {
        Q_UNUSED(objType)
        const QString name = services ? services->Methodology.cObjDataDefaultName(occType, false) : QString();
        auto* item = new QListWidgetItem(FVisioTypeName(name));
        lisObjVimo->addItem(item);
    }
    if (lisObjVimo->count() > 0)
        lisObjVimo->setCurrentRow(0);
}

// Opens the chosen drawing and reads the shapes of one page into VisioImport. To be called with
// the wait cursor set, and it returns with it set, whether it succeeds or not.
bool TfrmImportVisio::FVisioConnect(bool pMessages)
{
    // The one way out on failure. The wait cursor is lifted while the warning is up and set again
    // afterwards, because FReadDiagram restores it once more at its end. pQuit is for failures
    // that come after the drawing was opened.
    auto fail = [&](const QString& pWarning, bool pQuit) {
        // Closes what the failed read left open; with nothing open there is nothing to close.
        if (pQuit && VisioImport.vDocuments.State == eVisioVariant::Object)
            VisioImport.cVisio_Quit();
        QApplication::restoreOverrideCursor();
        if (pMessages)
            kfgMessageWarning(pWarning);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return false;
    };
    // The drawing of an earlier read is closed first, so that only the chosen file is read.
    if (VisioImport.vDocuments.State == eVisioVariant::Object)
        VisioImport.cVisio_Quit();
    if (!VisioImport.cVisio_Attach())
        return fail(MsgChooseDrawing, false);

    QFileDialog dlgOpen(this);
    dlgOpen.setObjectName(QStringLiteral("dlgOpen"));
    dlgOpen.setOption(QFileDialog::DontUseNativeDialog, true);
    dlgOpen.setAcceptMode(QFileDialog::AcceptOpen);
    dlgOpen.setFileMode(QFileDialog::ExistingFile);
    dlgOpen.setNameFilter(QStringLiteral("Dibujo MS-Visio (*.vsdx)"));
    dlgOpen.setWindowTitle(windowTitle());
    // A second read starts in the folder of the last chosen file.
    if (!FileName.isEmpty())
        dlgOpen.setDirectory(QFileInfo(FileName).absolutePath());
    QApplication::restoreOverrideCursor();
    // A missing runner, a cancel and an empty selection are treated alike, as no choice. FileName
    // is not changed by them, so the next dialog still opens in the former folder.
    const bool chosen = OnRunOpenDialog && OnRunOpenDialog(&dlgOpen) && !dlgOpen.selectedFiles().isEmpty();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!chosen || dlgOpen.selectedFiles().first().isEmpty())
        return fail(MsgChooseDrawing, false);
    FileName = dlgOpen.selectedFiles().first();
    // Cleared because the page chosen in an earlier drawing need not exist in this one.
    VisioImport.ChosenPage = 0;
    if (!VisioImport.cDrawing_Open(FileName) || !VisioImport.cDrawing_Active())
        return fail(MsgChooseDrawing, true);
    // The read's steps each let the window repaint after them.
    RunBreath.cStep();
    const kVsdxDocument* drawing = VisioImport.vDocument.Object;
    // The page is asked for only when there is a choice; with a single page ChosenPage stays 0.
    if (drawing && drawing->Pages.size() > 1) {
        QStringList pages;
        for (const auto& page : drawing->Pages)
            pages << page->Name;
        QApplication::restoreOverrideCursor();
        const int page = OnChoosePage ? OnChoosePage(pages) : 0;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Catches the 0 of a cancel or of a missing chooser, and any number beyond the pages; for
        // three pages 1 to 3 are accepted.
        if (page < 1 || page > pages.size())
            return fail(MsgChooseDrawing, true);
        VisioImport.ChosenPage = page;
    }
    if (!VisioImport.cPage_Active())
        return fail(MsgChooseDrawing, true);
    VisioImport.cPage_ReadShapes(false);
    RunBreath.cStep();
    // The drawing is left open here, as after a successful read; the next call closes it before it
    // asks for a file.
    if (VisioImport.ShapeCount <= 0)
        return fail(MsgNoShapes, false);
    return true;
}

// Copies the page out of the reader's parallel arrays into rows of this dialog, so the run, and a
// repeat after a deadlock, work from the tables without reading the drawing again.
void TfrmImportVisio::FCopyPageContent()
{
    const kClassMSVisio& visio = VisioImport;
    ShapeTable.assign(size_t(visio.ShapeCount), kShapeRow());
    for (qint32 i = 0; i < visio.ShapeCount; ++i) {
        kShapeRow& row = ShapeTable[size_t(i)];
        row.Master = visio.ShapeMaster[size_t(i)];
        row.ID = visio.ShapeID[size_t(i)];
        row.Text = visio.ShapeText[size_t(i)];
        row.Description = visio.ShapeExtra1[size_t(i)];
        row.Identifier = visio.ShapeExtra2[size_t(i)];
        row.Rect = visio.ShapeRect[size_t(i)];
        row.Colour = visio.ShapeColor[size_t(i)];
    }
    ConnectorTable.assign(size_t(visio.CxnCount), kConnectorRow());
    for (qint32 i = 0; i < visio.CxnCount; ++i) {
        kConnectorRow& row = ConnectorTable[size_t(i)];
        row.OriginID = visio.CxnFromID[size_t(i)];
        row.DestinyID = visio.CxnToID[size_t(i)];
        row.Text = visio.CxnText[size_t(i)];
        row.OriginDock = visio.CxnFromDock[size_t(i)];
        row.DestinyDock = visio.CxnToDock[size_t(i)];
    }
    // Each master is listed once, however many shapes use it, and one rule covers them all: forty
    // shapes of three masters give three lines. Shapes without a master are not listed and so get
    // no rule.
    for (const kShapeRow& row : ShapeTable)
        if (!row.Master.isEmpty() && FVisioIndexOf(lisObjVisio, row.Master) < 0)
            lisObjVisio->addItem(new FVisioListItem(row.Master));
    if (lisObjVisio->count() > 0)
        lisObjVisio->setCurrentRow(0);
    // Again each master once, for display. The connectors themselves are all in ConnectorTable.
    for (qint32 i = 0; i < visio.CxnCount; ++i)
        if (FVisioIndexOf(lisCxnVisio, visio.CxnMaster[size_t(i)]) < 0)
            lisCxnVisio->addItem(new FVisioListItem(visio.CxnMaster[size_t(i)]));
}

void TfrmImportVisio::actReadExecute()
{
    FReadDiagram();
}

// Derives the state of the actions from the lists alone, so it is called after each operation that
// changes them.
void TfrmImportVisio::actActionsEvaluateExecute()
{
    const bool shapes = lisObjVisio->count() > 0;
    const bool rules = lisObjRule->count() > 0;
    // Without a window the type is 0, which keeps the suggestion disabled below.
    const int modelType = ModelWindow ? ModelWindow->ModelType : 0;
    actRuleCreate->setEnabled(shapes);
    actRuleDelete->setEnabled(rules);
    actRuleDeleteAll->setEnabled(rules);
    actExecute->setEnabled(rules);
    actRead->setEnabled(true);
    // Suggestions are offered for these three model types only, and only while there is a master
    // left to give a rule.
    actRuleSuggest->setEnabled((modelType == 150 || modelType == 235 || modelType == 236) && shapes
                               && lisObjVimo->count() > 0);
    // The rules count too: once all masters have moved into rules the shape list is empty, but the
    // types and options must remain usable.
    lisObjVimo->setEnabled(lisObjVisio->count() + lisObjRule->count() > 0);
    pnlOptions->setEnabled(lisObjVimo->isEnabled());
    // The focus is moved only in a visible window, so a call before the showing does not disturb
    // it.
    if (lisObjVimo->isEnabled() && isVisible())
        lisObjVimo->setFocus();
}

// ---- rules -----------------------------------------------------------------------------------------

int TfrmImportVisio::FTypeIndex(qint32 pObjType, qint32 pOccType) const
{
    // Both halves of the pair must match, as one object type can be listed with several occurrence
    // types. The result is also the row in lisObjVimo; -1 means the open model does not offer the
    // pair.
    for (size_t i = 0; i < ObjectTypeList.size(); ++i)
        if (ObjectTypeList[i].first == pObjType && ObjectTypeList[i].second == pOccType)
            return int(i);
    return -1;
}

// Searches only the masters still without a rule, since FRuleAdd takes a master out of the list. A
// master that already has one gives -1, which keeps it from getting a second.
int TfrmImportVisio::FShapeFind(const QString& pMaster) const
{
    return FVisioIndexOf(lisObjVisio, pMaster);
}

// Moves a master from the shape list into a new rule. The line in lisObjRule and the entry in
// RuleTable are both appended at the end, which keeps their positions equal.
void TfrmImportVisio::FRuleAdd(int pShape, int pType, bool pSelect)
{
    // A row of -1, as FSelectedRow gives for no selection, ends here with a warning and nothing
    // changed.
    if (pShape < 0 || pShape >= lisObjVisio->count()) {
        kfgMessageWarning(MsgSelectShape);
        return;
    }
    if (pType < 0 || pType >= lisObjVimo->count() || size_t(pType) >= ObjectTypeList.size()) {
        kfgMessageWarning(MsgSelectType);
        return;
    }
    // The name is copied now because the item it comes from is deleted in the last step.
    const QString master = lisObjVisio->item(pShape)->text();
    const QString line = master + RuleSeparator + lisObjVimo->item(pType)->text();
    lisObjRule->addItem(line);
    if (pSelect) {
        const int index = FVisioIndexOf(lisObjRule, line);
        if (index >= 0)
            lisObjRule->setCurrentRow(index);
    }
    RuleTable.push_back(kRule{master, ObjectTypeList[size_t(pType)].first, ObjectTypeList[size_t(pType)].second});
    // Taking the master out of the list is what limits it to one rule; actRuleDeleteExecute puts
    // it back.
    kfgListBoxDeleteItem(lisObjVisio, pShape);
}

void TfrmImportVisio::FRuleRemove(const QString& pMaster)
{
    for (auto it = RuleTable.begin(); it != RuleTable.end(); ++it)
        if (it->Master == pMaster) {
            RuleTable.erase(it);
            return;
        }
}

// Missing selections are not tested here: FRuleAdd receives -1 and warns.
void TfrmImportVisio::actRuleCreateExecute()
{
    FRuleAdd(FSelectedRow(lisObjVisio), FSelectedRow(lisObjVimo), true);
    actActionsEvaluateExecute();
}

// Undoes FRuleAdd: the master returns to the shape list and the line and its entry go.
void TfrmImportVisio::actRuleDeleteExecute()
{
    const int line = FSelectedRow(lisObjRule);
    if (line < 0 || size_t(line) >= RuleTable.size()) {
        kfgMessageWarning(MsgSelectRule);
        actActionsEvaluateExecute();
        return;
    }
    // The rule's own row gives the master whole, even when the name holds " = " itself.
    const kRule rule = RuleTable[size_t(line)];
    auto* item = new FVisioListItem(rule.Master);
    lisObjVisio->addItem(item);
    // Selected by item and not by row, because the sorted list decides where the new item lands.
    lisObjVisio->setCurrentItem(item);
    // Master and type are both selected again, so the rule can be made anew at once or with
    // another type.
    const int type = FTypeIndex(rule.ObjType, rule.OccType);
    if (type >= 0)
        lisObjVimo->setCurrentRow(type);
    // Entry and line are removed at the same position; removing only one would shift all later
    // rules against their lines. The rule was copied above, so erasing it here leaves the copy
    // usable.
    RuleTable.erase(RuleTable.begin() + line);
    kfgListBoxDeleteItem(lisObjRule, line);
    actActionsEvaluateExecute();
}

void TfrmImportVisio::actRuleDeleteAllExecute()
{
    const int lines = lisObjRule->count();
    for (int i = 0; i < lines; ++i) {
        lisObjRule->setCurrentRow(0);
        actRuleDeleteExecute();
    }
    actActionsEvaluateExecute();
}

// Turns the reader's default rules into rules of this dialog. Masters that have a rule are no
// longer in the shape list, so rules the user made stay as they are, and of two defaults for one
// master the first that fits is used.
void TfrmImportVisio::actRuleSuggestExecute()
{
    VisioImport.cRules_SetDefault();
    for (int e = 0; e < VisioImport.cRules_Count(); ++e) {
        QString kind;
        qint32 objType = 0;
        qint32 occType = 0;
        if (!VisioImport.cRules_Get(e, kind, objType, occType))
            continue;
        const int shape = FShapeFind(kind);
        const int type = FTypeIndex(objType, occType);
        // Tested here so that a default that does not fit this drawing or model is skipped
        // quietly; FRuleAdd would open a warning for each.
        if (shape < 0 || type < 0)
            continue;
        FRuleAdd(shape, type, false);
    }
    actActionsEvaluateExecute();
}

// ---- the import run --------------------------------------------------------------------------------

bool TfrmImportVisio::FRunInTransaction(const std::function<void()>& pSteps)
{
    // Runs the steps as one transaction and reports whether the result was kept. Without a window,
    // query or connection it returns false and shows nothing.
    TfrmModel* window = ModelWindow;
    AdoQuery* query = window ? window->cQuery() : nullptr;
    if (!window || !query || !query->Connection())
        return false;
    // A run the repository took as a deadlock's victim runs again from the shapes read.
    const auto restart = [this] {
        // Objects of the undone attempt must not be used again: a leftover pointer would let
        // FImportConnectors join a relationship to it. The refusals are cleared as well, or each
        // would be listed twice.
        for (kShapeRow& row : ShapeTable)
            row.Object = nullptr;
        RestrictionMessages.clear();
    };
    // No earlier state of the window is passed, unlike in the model file dialogs, which hand over
    // WindowBefore.
    const kImportOutcome outcome = kfgImportInTransaction(
        query->Connection(), window, nullptr,
        [&pSteps] {
            pSteps();
            return QString();
        },
        restart);
    GivenUp = GivenUp || outcome.GivenUp;
    Imported = Imported || outcome.Kept;
    if (outcome.Kept)
        return true;
    // The run was not kept, so the pointers to what it created are dropped at once.
    for (kShapeRow& row : ShapeTable)
        row.Object = nullptr;
    // Gives the log a text even when the failure came without one.
    const QString reason = outcome.Failure.isEmpty()
                               ? QStringLiteral("Unexpected error on TfrmImportVisio::actExecuteExecute")
                               : outcome.Failure;
    kfgLogError(reason);
    // The box gets a normal cursor, and the wait cursor returns afterwards for the caller to
    // restore. A run stopped by other writers or given up shows its reason alone; any other
    // failure has the heading that nothing was saved, followed by the reason or, without one, by
    // the failure text.
    QApplication::restoreOverrideCursor();
    // The repository's own words go to the log; the user reads why in his.
    kfgMessageError(outcome.WritersBusy || outcome.GivenUp ? outcome.Reason
                    : outcome.Reason.isEmpty()              ? MsgImportFailed + reason
                                                            : MsgImportFailed + outcome.Reason);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return false;
}

// Creates the model content from the tables read and the rules. A completed run closes the dialog
// as accepted; a failed one leaves it open with its rules, so the user can change them and try
// again.
void TfrmImportVisio::actExecuteExecute()
{
    if (!ModelWindow)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Used before and after the run. The first use matters for the result, since the position
    // conversion reads the window's zoom during the run.
    auto resetView = [this] {
        if (!ModelWindow->FIsEmpty() && OnZoomReset)
            OnZoomReset(ModelWindow);
        ModelWindow->FScrollTo(Qt::Horizontal, 0);
        ModelWindow->FScrollTo(Qt::Vertical, 0);
    };
    resetView();
    // A run that failed earlier in this showing may be repeated, so each begins with no objects
    // and no refusals.
    for (kShapeRow& row : ShapeTable)
        row.Object = nullptr;
    RestrictionMessages.clear();
    // What the run makes: the shapes that have a rule, and at the most one relationship a connector.
    int steps = int(ConnectorTable.size());
    // Counts a shape once, at its first matching rule with a type. Together with the connectors
    // this is the total for the bar: 60 such shapes and 31 connectors make 91, just enough for the
    // progress window.
    for (const kShapeRow& row : ShapeTable)
        for (const kRule& rule : RuleTable)
            if (rule.Master == row.Master && rule.ObjType != 0) {
                ++steps;
                break;
            }
    // Closes the progress window from a destructor, so it happens on every way out of the
    // function, an exception included. Shown refers to RunProgress, which is cleared too, so that
    // FRunStep leaves the window alone afterwards.
    struct runProgress
    {
        bool& Shown;
        ~runProgress()
        {
            if (Shown && frmExecuting && frmExecuting->isVisible())
                frmExecuting->close();
            Shown = false;
        }
    } progress{RunProgress};
    const bool done = FRunInTransaction([this, steps] {
        // Set inside the steps because they may run again after a deadlock, and the bar then has
        // to start from the beginning.
        RunSteps = 0;
        if (steps >= VisioProgressFrom && frmExecuting) {
            frmExecuting->cStart(steps, QStringLiteral("Importando el dibujo de MS-Visio"));
            frmExecuting->show();
            frmExecuting->cRefresh();
            RunProgress = true;
        }
        // The shapes come before the connectors, which find their ends through the Object set
        // here.
        for (size_t i = 0; i < ShapeTable.size(); ++i) {
            const kRule* rule = nullptr;
            for (const kRule& candidate : RuleTable)
                if (candidate.Master == ShapeTable[i].Master) {
                    rule = &candidate;
                    break;
                }
            // Shapes without a rule create nothing, and connectors that touch them are left out
            // later.
            if (!rule || rule->ObjType == 0)
                continue;
            // Type 80 is created as a text without identifier or size of its own. Type 15 is
            // always given 15 as its occurrence type, whatever the rule holds; the others use the
            // rule's pair as it stands.
            if (rule->ObjType == 80)
                ShapeTable[i].Object = FImportText(int(i), 80);
            else if (rule->ObjType == 15)
                ShapeTable[i].Object = FImportShape(int(i), 15, 15);
            else
                ShapeTable[i].Object = FImportShape(int(i), rule->ObjType, rule->OccType);
            // Called for shapes with a rule only, which is how the total was counted.
            FRunStep();
        }
        FImportConnectors();
    });
    // Saved only when the import was kept, so FReadDiagram offers rules that have carried an
    // import through. The whole table is replaced.
    if (done)
        SavedRuleTable = RuleTable;
    resetView();
    ModelWindow->cInvalidate();
    QApplication::restoreOverrideCursor();
    // A run that was rolled back placed nothing: its refusals are not news.
    if (done && !RestrictionMessages.isEmpty())
        kfgShowPlainMessage(RestrictionMessages.join(QStringLiteral("\r\n\r\n")));
    // Also dropped after a run that was not kept, which shows none of them.
    RestrictionMessages.clear();
    if (done)
        accept();
}

// Moves the bar before the pause that lets windows repaint, so the new position is what gets
// painted. The count goes on even when no progress window is shown.
void TfrmImportVisio::FRunStep()
{
    ++RunSteps;
    if (RunProgress && frmExecuting)
        frmExecuting->cSetPosition(RunSteps);
    RunBreath.cStep();
}

// Creates a text object at the middle of the shape. Failure throws, which ends the whole run.
comTObj* TfrmImportVisio::FImportText(int pShape, qint32 pType)
{
    kClassMainServices* services = kfgMainServices();
    const kShapeRow& shape = ShapeTable[size_t(pShape)];
    const int zoom = int(ModelWindow->Zoom);
    const QString text = FCleanText(shape.Text);
    // With the option off the drawing's own colour is kept.
    const TColor colour = ckbRuleColor->isChecked() ? services->Methodology.cObjDataDefaultColor(pType) : TColor(shape.Colour);
    const TRect& r = shape.Rect;
    // The middle is found in drawing pixels and then converted, so rounding happens once. A shape
    // from 100 to 230 has its middle at 165, and at zoom 100 that gives 18775 / 65 = 288 before
    // snapping.
    const QPoint centre(FPositionX(r.Left + (r.Right - r.Left) / 2, zoom), FPositionY(r.Top + (r.Bottom - r.Top) / 2, zoom));
    // The object bears its type's default name, and the shape's text goes where FImportShape
    // passes the description. Width, height and header are given as 0.
    comTObj* object = ModelWindow->FObjCreateNew(eObjType(pType), eObjType(pType), centre,
                                                 services->Methodology.cObjDataDefaultName(pType, false), QString(), text,
                                                 0, 0, 0, colour, 0);
    if (!object)
        importVisioFail(QStringLiteral("The text of shape ") + shape.ID + QStringLiteral(" could not be created"));
    object->SetcSelected(true);
    return object;
}

// Creates an object, or an occurrence of one that exists, for a shape. Null means that the
// methodology refused it, which the run survives; a creation or a write that fails throws and
// undoes the run.
comTObj* TfrmImportVisio::FImportShape(int pShape, qint32 pObjType, qint32 pOccType)
{
    kClassMainServices* services = kfgMainServices();
    const kClassMethodology& methodology = services->Methodology;
    const kShapeRow& shape = ShapeTable[size_t(pShape)];
    const int zoom = int(ModelWindow->Zoom);
    const bool freeShape = kfgIsObjShape(eObjType(pOccType));
    const bool horizontal = FVisioIsHorzContainer(pOccType);
    const bool vertical = FVisioIsVertContainer(pOccType);
    // Containers of both directions get a header of 112; other types have none.
    const int header = horizontal || vertical ? 112 : 0;
    QString name = FCleanText(shape.Text);
    qint32 type = pObjType;
    // A type 14 whose whole text is one of these words becomes type 13: " Fim " is trimmed and
    // raised to "FIM" and matches, while "Fim do proceso" stays 14. Only the object type changes;
    // the occurrence type stays that of the rule.
    if (type == 14) {
        const QString word = kfgUpperCaseChars(name.trimmed());
        for (const char16_t* startOrEnd : {u"INÍCIO", u"INICIO", u"COMEÇO", u"FIM", u"TÉRMINO"})
            if (word == QString::fromUtf16(startOrEnd))
                type = 13;
    }
    QString identifier;
    // The first line is the identifier only when it has exactly the chosen length. With 5 chosen,
    // "AB-01\r\nCheck order" gives the identifier "AB-01" and the name "Check order", while a
    // first line of six characters leaves the name whole. This follows the type 14 test, which
    // therefore sees the text with its identifier.
    if (ckbRuleIdentifier->isChecked()) {
        const QString first = kfgTextBeforeSep(name, QStringLiteral("\r\n"));
        if (first.size() == cboRuleIdentifier->currentIndex() + 1) {
            identifier = first;
            name = kfgTextAfterSep(name, QStringLiteral("\r\n"));
        }
    }
    const TRect& r = shape.Rect;
    QPoint centre(FPositionX(r.Left + (r.Right - r.Left) / 2, zoom), FPositionY(r.Top + (r.Bottom - r.Top) / 2, zoom));
    // A container is placed by its header and not by its middle: 56 pixels from the left edge for
    // a horizontal one, 56 from the top for a vertical one. The other coordinate keeps the middle.
    if (horizontal)
        centre.setX(FPositionX(r.Left + 56, zoom));
    else if (vertical)
        centre.setY(FPositionY(r.Top + 56, zoom));
    int width = FLengthX(r.Right - r.Left);
    int height = FLengthY(r.Bottom - r.Top);
    // Default sizes are not applied to containers, to type 142 or to free shapes; these keep the
    // size drawn, converted, even with the option on.
    if (ckbRuleSize->isChecked() && !horizontal && !vertical && pOccType != 142 && !freeShape) {
        const QPoint size = methodology.cObjDataDefaultSize(pOccType);
        width = size.x();
        height = size.y();
    }
    // Containers take the default colour of their type even when the option is off.
    const TColor colour = ckbRuleColor->isChecked() || horizontal || vertical ? methodology.cObjDataDefaultColor(pOccType)
                                                                              : TColor(shape.Colour);
    comTObj* object = nullptr;
    // Both "0" and an empty text stand for nothing found, so with the option off the code goes
    // straight to creating a new object.
    QString found = QStringLiteral("0");
    if (ckbRuleOccurrence->isChecked()) {
        // The search gets its own copy, so the name used below keeps its text whatever the search
        // does with it.
        QString lookup = name;
        found = kfgFindRepositoryObject(&services->qryAux2, ModelWindow->FRepositoryGroupID(), type, lookup);
    }
    // An existing object is tried first and needs no permission to create, so the methodology is
    // asked only for a new one.
    if (!found.isEmpty() && found != QLatin1String("0")) {
        object = ModelWindow->FOccurrenceCreate(found, eObjType(pOccType), centre, width, height, header, colour, 0);
    } else if (!methodology.cModObjCanCreateDef(ModelWindow->ModelType, type)) {
        // Shown once the run's transaction has ended: a box waiting here would hold its locks.
        RestrictionMessages << QStringLiteral("RESTRIÇÃO DE METODOLOGIA\r\n\r\nNão é permitido criar novos objetos ")
                                   + methodology.cObjDataDefaultName(type, true)
                                   + QStringLiteral(" neste tipo de modelo. \r\n\r\nObjeto: ") + kfgNormalizeText(name);
        // The shape stays without an object, and the import goes on with the next; its connectors
        // are skipped for want of an end.
        return nullptr;
    } else {
        // The object type may have changed from 14 to 13 above, while the occurrence type is the
        // one given by the rule.
        object = ModelWindow->FObjCreateNew(eObjType(type), eObjType(pOccType), centre, name, identifier,
                                            shape.Description, width, height, header, colour, 0);
    }
    if (!object)
        importVisioFail(QStringLiteral("The object of shape ") + shape.ID + QStringLiteral(" could not be created"));
    // Written separately because an occurrence of an existing object was made without being given
    // the identifier; this way that object receives it too.
    if (!identifier.isEmpty()) {
        // Exactly one row must change. Any other result throws, so no object remains whose
        // identifier in memory differs from the repository.
        if (kfgQueryExec(&services->qryAux1, QStringLiteral("UPDATE dbObject SET Identifier=:Identifier WHERE ObjectID=:ObjectID"),
                         {{QStringLiteral("Identifier"), identifier}, {QStringLiteral("ObjectID"), object->cObjectID}})
            != 1)
            importVisioFail(QStringLiteral("The identifier of object ") + object->cObjectID + QStringLiteral(" was not written"));
        object->cIdentifier = identifier;
    }
    // Free shapes get a fixed order in the drawing, in place of the one their creation gave them.
    if (freeShape)
        object->cZOrder = -250;
    object->SetcSelected(true);
    return object;
}

// Creates the relationships between the objects of this run. It depends on the Object pointers of
// ShapeTable, so it must follow the loop over the shapes.
void TfrmImportVisio::FImportConnectors()
{
    kClassMainServices* services = kfgMainServices();
    const kClassMethodology& methodology = services->Methodology;
    // The test for an object passes over shapes without a rule and shapes refused by the
    // methodology, so an end that was not imported gives null.
    auto objectOf = [this](const QString& pID) -> comTObj* {
        for (const kShapeRow& row : ShapeTable)
            if (row.ID == pID && row.Object)
                return row.Object;
        return nullptr;
    };
    for (const kConnectorRow& row : ConnectorTable) {
        // Counted before any connector is skipped, because the total includes each of them; the
        // bar would otherwise stop short of its end.
        FRunStep();
        comTObj* origin = objectOf(row.OriginID);
        comTObj* destiny = objectOf(row.DestinyID);
        // The repository identity is compared and not the shape, so two shapes that became
        // occurrences of the same object are not joined either.
        if (!origin || !destiny || origin->cObjectID == destiny->cObjectID)
            continue;
        comTCxn* connector = nullptr;
        // A type of 0 means that the methodology has no relationship in this direction.
        const qint32 type = methodology.cModCxnDefaultType(ModelWindow->ModelType, qint32(origin->cObjectType()),
                                                           qint32(destiny->cObjectType()));
        if (type != 0) {
            connector = ModelWindow->FCxnCreateNew(origin, row.OriginDock, destiny, row.DestinyDock, eCxnType(type),
                                                   QString(), -10, 1, false, false);
        } else {
            // Tries the opposite direction before giving up. The docks change places with the
            // objects, so each end of the line stays at the side of the shape where it was drawn.
            const qint32 reverse = methodology.cModCxnDefaultType(ModelWindow->ModelType, qint32(destiny->cObjectType()),
                                                                  qint32(origin->cObjectType()));
            // No relationship is possible either way: the connector is left out without a message
            // and the run continues.
            if (reverse == 0)
                continue;
            connector = ModelWindow->FCxnCreateNew(destiny, row.DestinyDock, origin, row.OriginDock, eCxnType(reverse),
                                                   QString(), -10, 1, false, false);
        }
        // The creation service writes in the run's transaction; a relationship it cannot write
        // means the repository refused, and the run must not be kept half done.
        if (!connector)
            importVisioFail(QStringLiteral("A relationship between ") + row.OriginID + QStringLiteral(" and ") + row.DestinyID
                       + QStringLiteral(" could not be created"));
        // A connector without a text keeps the name its creation gave it, and no update is sent.
        if (!row.Text.isEmpty()) {
            QString name = row.Text;
            name.replace(QLatin1String("\n"), QLatin1String("\r\n"));
            // As with the identifier, one row must change or the whole run is undone. The name in
            // memory is set only after the write has succeeded.
            if (kfgQueryExec(&services->qryAux1, QStringLiteral("UPDATE dbConnector SET Name=:Name WHERE ConnectorID=:ConnectorID"),
                             {{QStringLiteral("Name"), name}, {QStringLiteral("ConnectorID"), connector->cConnectorID}})
                != 1)
                importVisioFail(QStringLiteral("The name of relationship ") + connector->cConnectorID
                           + QStringLiteral(" was not written"));
            connector->cName = name;
        }
        // The relationships end up selected together with the objects, so the user sees what the
        // import brought in.
        connector->SetcSelected(true);
    }
}
