/*
 * Builds a frameless modal dialog in code and fills it with the record counts and the latest
 * changed model of one project. The constructor lays out the labels in three sections, keeps them
 * in two lists for captions and painting, and sets the fixed texts. The figures come later:
 * cSetProject stores the borrowed query and the ids and runs FCountContents, which ends with
 * FShowLastChange on the same query. Both report trouble by returning false and leaving labels
 * empty. Keys and title drags arrive through one event filter on the dialog and its child widgets.
 */
#include "explorer/FormStatistics.h"

#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgDates.h"
#include "util/kfgForms.h"
#include "util/kfgTextHelpers.h"
#include "util/kfgTitles.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

QLabel* statPanel(QWidget* pParent, const char* pName, Qt::Alignment pAlign = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* label = new QLabel(pParent);
    label->setObjectName(QLatin1String(pName));
    // Project and model names come from the database; as plain text, a name with markup in it is
    // shown as typed.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(pAlign);
    label->setAutoFillBackground(true);
    label->setMinimumHeight(30);
    return label;
}

// Turns the negative result of a failed count into an exception, so FCountContents can run its
// counts in a row without testing each one. Zero is a valid count and passes through.
int statCount(AdoQuery* pQuery, const QString& pTable, const QString& pCondition, const kSqlParams& pParams)
{
    const int count = kfgCountRecords(pQuery, pTable, pCondition, pParams);
    if (count < 0)
        throw std::runtime_error(pTable.toStdString());
    return count;
}

}  // namespace

TfrmStatistics::TfrmStatistics(const QString& pTitleCaption, QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmStatistics"));
    setModal(true);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 7, 4, 7);
    pnlForm = new QFrame(this);
    pnlForm->setObjectName(QStringLiteral("pnlForm"));
    pnlForm->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlForm->setAutoFillBackground(true);
    outer->addWidget(pnlForm);
    auto* column = new QVBoxLayout(pnlForm);
    column->setContentsMargins(0, 0, 0, 0);

    pnlTop = statPanel(pnlForm, "pnlTop", Qt::AlignCenter);
    pnlTop->setMinimumHeight(42);
    pnlTop->installEventFilter(this);
    column->addWidget(pnlTop);

    // A section: its title over a grid of text and value panels.
    const auto section = [&](const char* pName) {
        QLabel* title = statPanel(pnlForm, pName);
        auto* body = new QWidget(pnlForm);
        auto* grid = new QGridLayout(body);
        grid->setContentsMargins(130, 4, 12, 4);
        grid->setHorizontalSpacing(4);
        column->addWidget(title);
        column->addWidget(body);
        return std::make_pair(title, grid);
    };

    auto [project, projectGrid] = section("pnlProject");
    pnlProject = project;
    pnlName = statPanel(pnlForm, "pnlName");
    projectGrid->addWidget(pnlName, 0, 0, 1, 2);
    // pnlName must be the first entry: FSetTexts finds the row captions from index 1 onwards.
    mTextPanels << pnlName;

    auto [contents, contentsGrid] = section("pnlContents");
    pnlContents = contents;
    const char* const rows[][3] = {{"pnlGroups_Text", "pnlGroups_Value", "valGroups"},
                                   {"pnlModels_Text", "pnlModels_Value", "valModels"},
                                   {"pnlObjects_Text", "pnlObjects_Value", "valObjects"},
                                   {"pnlOccurrences_Text", "pnlOccurrences_Value", "valOccurrences"},
                                   {"pnlRelationships_Text", "pnlRelationships_Value", "valRelationships"}};
    // Addresses of the members, so the loop can store each new label in its field. The order must
    // match rows here and the captions in FSetTexts, or a figure would stand beside the wrong
    // text.
    QLabel** counters[] = {&valGroups, &valModels, &valObjects, &valOccurrences, &valRelationships};
    for (int r = 0; r < 5; ++r) {
        QLabel* text = statPanel(pnlForm, rows[r][0]);
        text->setMinimumWidth(244);
        QLabel* value = statPanel(pnlForm, rows[r][1], Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(135);
        *counters[r] = value;
        // Replaces the name that statPanel has just set, so the label is found as valGroups and
        // not as pnlGroups_Value.
        value->setObjectName(QLatin1String(rows[r][2]));
        value->setText(QStringLiteral("1"));
        contentsGrid->addWidget(text, r, 0);
        contentsGrid->addWidget(value, r, 1);
        mTextPanels << text;
        mValuePanels << value;
    }

    auto [last, lastGrid] = section("pnlLastChange");
    pnlLastChange = last;
    pnlLastChangeModel = statPanel(pnlForm, "pnlLastChangeModel");
    pnlLastChangeType = statPanel(pnlForm, "pnlLastChangeType");
    pnlLastChangeDate = statPanel(pnlForm, "pnlLastChangeDate", Qt::AlignCenter);
    lastGrid->addWidget(pnlLastChangeModel, 0, 0, 1, 2);
    lastGrid->addWidget(pnlLastChangeType, 1, 0);
    lastGrid->addWidget(pnlLastChangeDate, 1, 1);
    mTextPanels << pnlLastChangeModel << pnlLastChangeType << pnlLastChangeDate;

    auto* bottom = new QWidget(pnlForm);
    bottom->setObjectName(QStringLiteral("pnlBottom"));
    bottom->setAutoFillBackground(true);
    bottom->setMinimumHeight(68);
    auto* bottomRow = new QHBoxLayout(bottom);
    btnOK = new QPushButton(bottom);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setMinimumSize(150, 36);
    // F2 ends in accept whether it arrives as this shortcut or as a key press in the event filter.
    btnOK->setShortcut(Qt::Key_F2);
    bottomRow->addStretch(1);
    bottomRow->addWidget(btnOK);
    bottomRow->addStretch(1);
    column->addWidget(bottom);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    // Needs the button, the titles and the filled mTextPanels, so it runs after the whole layout
    // is built.
    FSetTexts(pTitleCaption);
    // Every key reaches the dialog first and closes it.
    installEventFilter(this);
    // Runs last because findChildren sees only widgets that exist by now; one added later would
    // keep its key presses. pnlTop already has this filter, but Qt holds a filter object once per
    // target, so it is not called twice.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    resize(573, 508);
}

void TfrmStatistics::FSetTexts(const QString& pTitleCaption)
{
    btnOK->setText(QStringLiteral("OK"));
    pnlTop->setText(kfgSpacedTitle(pTitleCaption, false));
    pnlProject->setText(kfgUpperTitle(QStringLiteral("Nome")));
    pnlContents->setText(kfgUpperTitle(QStringLiteral("Contenido")));
    pnlLastChange->setText(kfgUpperTitle(QStringLiteral("Último cambio")));
    const char* const texts[] = {"   Cantidad de grupos", "   Cantidad de modelos", "   Cantidad de objetos",
                                 "   Cantidad de ocorrencias", "   Cantidad de relaciones"};
    // Index 0 is pnlName, so r = 0 writes the groups caption to entry 1 and r = 4 the
    // relationships caption to entry 5. The last-change panels from entry 6 on get their text from
    // the query.
    for (int r = 0; r < 5; ++r)
        mTextPanels[r + 1]->setText(QString::fromUtf8(texts[r]));
    pnlLastChangeModel->setToolTip(QStringLiteral("Nombre del modelo"));
    pnlLastChangeType->setToolTip(QStringLiteral("Tipo de modelo"));
    pnlLastChangeDate->setToolTip(QStringLiteral("Fecha del último cambio"));
    // Not a Qt pattern: here mm is the month and nn the minutes, while QDateTime reads mm as
    // minutes. It is meant for kfgFormatDateTimeText only.
    DateFormat = QStringLiteral("dd/mm/yyyy hh:nn");
}

// The query stays the caller's and must outlive its use here. The result of the count is not
// passed on, so a failure shows only as empty labels.
void TfrmStatistics::cSetProject(AdoQuery* pQuery, const QString& pDatabaseID, const QString& pRepositoryID)
{
    Query = pQuery;
    DatabaseID = pDatabaseID;
    RepositoryID = pRepositoryID;
    FCountContents();
}

// Reads the name and all counts into locals before any label is written, so an exception on the
// way leaves the labels blank and not partly filled.
bool TfrmStatistics::FCountContents()
{
    // Qt stacks override cursors, so both ways out below have to take this one off again.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A count that fails half-way must not leave another project's name and figures on show.
    for (QLabel* label : {pnlName, valGroups, valModels, valObjects, valOccurrences, valRelationships,
                          pnlLastChangeModel, pnlLastChangeType, pnlLastChangeDate})
        label->clear();
    try {
        // Ids are bound, never pasted into the statements.
        const kSqlParams project = {{QStringLiteral("DatabaseID"), DatabaseID}};
        const kSqlParams repository = {{QStringLiteral("RepositoryID"), RepositoryID}};
        const QString groups = QStringLiteral("DatabaseID = :DatabaseID");
        // A model belongs to a project only through its group, hence the subselect. The same text
        // is nested once more for the occurrences, which reach the project through model and
        // group; both therefore bind DatabaseID.
        const QString models = QStringLiteral("GroupID IN (SELECT GroupID FROM dbGroup WHERE DatabaseID = :DatabaseID)");
        // Objects and connectors are counted in the single group whose id is RepositoryID, so this
        // condition serves both tables.
        const QString objects = QStringLiteral("GroupID = :RepositoryID");
        const QString occurrences = QStringLiteral("ModelID IN (SELECT ModelID FROM dbModel WHERE ") + models + QStringLiteral(")");
        const QString name = kfgGetDatabaseName(Query, DatabaseID);
        // The project's objects-repository group is not counted among its groups.
        const int groupCount = statCount(Query, QStringLiteral("dbGroup"), groups, project) - 1;
        const int modelCount = statCount(Query, QStringLiteral("dbModel"), models, project);
        const int objectCount = statCount(Query, QStringLiteral("dbObject"), objects, repository);
        const int connectorCount = statCount(Query, QStringLiteral("dbConnector"), objects, repository);
        const int occurrenceCount = statCount(Query, QStringLiteral("dbObjectOcc"), occurrences, project);
        pnlName->setText(QStringLiteral("   ") + name);
        // With 6 rows in dbGroup for this database, groupCount is 5 and that is shown.
        valGroups->setText(kfgFormatThousands(groupCount));
        valModels->setText(kfgFormatThousands(modelCount));
        valObjects->setText(kfgFormatThousands(objectCount));
        valOccurrences->setText(kfgFormatThousands(occurrenceCount));
        valRelationships->setText(kfgFormatThousands(connectorCount));
        // Its result is ignored on purpose of the flow: a project without models has no last
        // change, yet its counts stand and the method returns true.
        FShowLastChange();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        return false;
    }
    QApplication::restoreOverrideCursor();
    return true;
}

// Sorts the project's models by change date, newest first, and shows just the first row. The join
// drops models whose ModelType has no row in dbModelType.
bool TfrmStatistics::FShowLastChange()
{
    try {
        const QString sql = QStringLiteral(
            "SELECT dbModel.Name, dbModelType.Description, dbModel.LastChangeDate FROM dbModel, dbModelType"
            " WHERE dbModel.GroupID IN (SELECT GroupID FROM dbGroup WHERE DatabaseID = :DatabaseID) AND "
            " dbModel.ModelType = dbModelType.ModelType ORDER BY dbModel.LastChangeDate DESC");
        // Eof is asked only after a successful open; an empty result falls through to the clearing
        // below.
        if (kfgQueryOpen(Query, sql, {{QStringLiteral("DatabaseID"), DatabaseID}}) && !Query->Eof()) {
            pnlLastChangeModel->setText(QStringLiteral("   ") + Query->Fields(0)->AsString());
            pnlLastChangeType->setText(QStringLiteral("   ") + Query->Fields(1)->AsString());
            pnlLastChangeDate->setText(
                kfgFormatDateTimeText(DateFormat, TDateTimeToQDateTime(Query->Fields(2)->AsDateTime())));
            return true;
        }
    } catch (...) {
    }
    // Reached after a failed open, an empty result or an exception. The last can come after the
    // name was already set, so all three labels are cleared together.
    pnlLastChangeModel->clear();
    pnlLastChangeType->clear();
    pnlLastChangeDate->clear();
    return false;
}

void TfrmStatistics::cApplySkin(const kSkinColors& pColors)
{
    kfgPaintBackground(this, pColors[0]);
    kfgPaintBackground(pnlForm, pColors[1]);
    kfgPaintBackground(pnlTop, pColors[5]);
    // The bottom bar has no member and is found by its object name; renaming it in the constructor
    // would leave it unpainted.
    if (auto* bottom = findChild<QWidget*>(QStringLiteral("pnlBottom")))
        kfgPaintBackground(bottom, pColors[2]);
    // This list also holds the project name and the last-change panels, so they share the colour
    // of the row captions.
    for (QLabel* panel : mTextPanels)
        kfgPaintBackground(panel, pColors[2]);
    for (QLabel* panel : mValuePanels)
        kfgPaintBackground(panel, pColors[3]);
    for (QLabel* title : {pnlProject, pnlContents, pnlLastChange})
        kfgPaintBackground(title, pColors[7]);
}

void TfrmStatistics::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    if (CenterOver)
        kfgCenterForm(this, CenterOver);
}

// Returning true consumes the key, so Space on the focused button does not click it as well.
// Escape takes this path too and gives Accepted, not Rejected.
bool TfrmStatistics::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::KeyPress) {
        // Any key, a modifier alone included, closes the dialog.
        accept();
        return true;
    }
    // The press is passed on after the drag call, and the cast holds because the event type was
    // tested first.
    if (pWatched == pnlTop && pEvent->type() == QEvent::MouseButtonPress)
        kfgDragWindow(this, static_cast<QMouseEvent*>(pEvent)->button());
    return QDialog::eventFilter(pWatched, pEvent);
}
