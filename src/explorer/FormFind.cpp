/*
 * Searches objects by name or description, type and status inside a project, group, model or list
 * of models, and takes the user to a chosen occurrence. kClassEditFind turns scope and filter into
 * statements and judges the rows read, while TfrmEditFind holds the controls and drives it.
 * Choosing a scope drops the old results and reloads the type list; a search then hands over the
 * filter, looks for matching objects, reads their occurrences, fills the grid and ends in FIdle.
 * Scope and filter must be set before a statement is built. The dialog's statements share one
 * query, so they have to run one after another.
 */
#include "explorer/FormFind.h"

#include "core/kClassMainServices.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgBatch.h"
#include "util/kfgConvert.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"
#include "util/kfgTextHelpers.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QRadioButton>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace {

// Rows handled between two turns of the event loop during a search. A click on the abort button is
// noticed at these points, so a larger number makes the search slower to react and a smaller one
// spends more time on repainting.
constexpr int kFindYieldEvery = 52;

// A named panel of the dialog.
QFrame* findPanel(QWidget* pParent, const char* pName)
{
    auto* panel = new QFrame(pParent);
    panel->setObjectName(QLatin1String(pName));
    panel->setAutoFillBackground(true);
    return panel;
}

// The marks stand in the grid's parent so that they can lie over the header.
QWidget* pContentsOf(QWidget* pGrid)
{
    return pGrid->parentWidget();
}
// The abort button replaces the find button when the result statement returns more rows than this:
// 1000 rows still run without it, 1001 show it.
constexpr int kFindAbortAbove = 1000;

// The result cells on one line, centred vertically; the fixed number column centred on the grid's
// fixed colour, the others left-aligned.
class FindGridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Set by cApplySkin. Until then the colour is invalid and the number column keeps the
    // background the style gives it.
    QColor FixedColor;

protected:
    // The base class fills the option from the model first; the changes have to follow it or they
    // would be overwritten. A selected row keeps its selection colour in the number column too,
    // because the fixed colour is left out for it.
    void initStyleOption(QStyleOptionViewItem* pOption, const QModelIndex& pIndex) const override
    {
        QStyledItemDelegate::initStyleOption(pOption, pIndex);
        pOption->features &= ~QStyleOptionViewItem::WrapText;
        if (pIndex.column() == 0) {
            pOption->displayAlignment = Qt::AlignCenter;
            if (FixedColor.isValid() && !(pOption->state & QStyle::State_Selected))
                pOption->backgroundBrush = QBrush(FixedColor);
        } else {
            pOption->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        }
    }
};

// A null field reads as an empty text, so the callers can compare and show the cell without a null
// test of their own.
QString findCell(AdoQuery* pQuery, int pIndex)
{
    AdoField* field = pQuery->Fields(pIndex);
    return field->IsNull() ? QString() : field->AsString();
}

}  // namespace

// ---- the query ------------------------------------------------------------------------------

bool kClassEditFind::cSetScope(int pKind, const QString& pText)
{
    // An empty id turns the scope off (type 0), and the statement builders then return false. The
    // result tells whether the kind is known, not whether the scope is usable: kind 1 with an
    // empty text returns true and still leaves ScopeType at 0.
    ScopeType = pText.isEmpty() ? 0 : pKind;
    // The ids of the former scope go first, so that after the switch at most one of the four holds
    // a value.
    DatabaseID.clear();
    GroupID.clear();
    ModelID.clear();
    ModelList.clear();
    switch (pKind) {
    case 1: DatabaseID = pText; return true;
    case 2: GroupID = pText; return true;
    case 3: ModelID = pText; return true;
    case 4: ModelList = pText.split(QLatin1Char(','), Qt::SkipEmptyParts); return true;
    default: ScopeType = 0; return false;
    }
}

// Keeps the filter for the statements and for cMatches. Status and type narrow the SQL; the text
// is compared in the program, on search keys, because a key is computed by kfgGetSearchKey and is
// not a column of the statements.
bool kClassEditFind::cSetFilter(const QString& pText, int pPosition, int pObjectType, int pStatus)
{
    const QString text = pText.trimmed();
    SearchKey = text.isEmpty() ? QString() : kfgGetSearchKey(text);
    // The needle goes through kfgGetSearchKey here once, so that cMatches converts just the row's
    // text and not the needle again per row.
    NeedleKey = kfgGetSearchKey(SearchKey);
    // Tested on the key, not on the typed text: blanks, or a text whose key comes out empty, count
    // as no text, and cMatches then accepts the row whatever it holds.
    HasText = !SearchKey.isEmpty();
    TextPosition = pPosition;
    ObjectType = pObjectType;
    Status = pStatus;
    // Position 3 differs from position 1 in the column read, not in the comparison: both end in
    // the "contains" test of cMatches.
    SearchDescription = pPosition == 3;
    return true;
}

// The group table is needed in the project scope alone, where the condition starts from
// GRP.DatabaseID. Listing it for the other scopes, whose conditions do not join it, would multiply
// their rows.
QString kClassEditFind::FScopeTables() const
{
    if (ScopeType == 1)
        return QStringLiteral("dbObjectType TYP, dbObject OBJ, dbObjectOcc OCC, dbModel MDL, dbGroup GRP");
    return QStringLiteral("dbObjectType TYP, dbObject OBJ, dbObjectOcc OCC, dbModel MDL");
}

// Returns the joins with the scope's restriction and appends the values of its placeholders to
// pParams. An empty result means that there is no usable scope, and the callers must give up
// rather than run a statement without a WHERE. The project scope goes by the group of the object,
// the group scope by the group of the model it is drawn in.
QString kClassEditFind::FScopeConditions(kSqlParams& pParams) const
{
    const QString joins = QStringLiteral(" AND MDL.ModelID = OCC.ModelID AND OCC.ObjectID = OBJ.ObjectID"
                                         " AND OBJ.ObjectType = TYP.ObjectType");
    switch (ScopeType) {
    case 1:
        pParams.append({QStringLiteral("ScopeDatabaseID"), DatabaseID});
        return QStringLiteral("GRP.DatabaseID = :ScopeDatabaseID AND GRP.GroupID = OBJ.GroupID"
                              " AND OBJ.ObjectType = TYP.ObjectType AND OBJ.ObjectID = OCC.ObjectID"
                              " AND OCC.ModelID = MDL.ModelID");
    case 2:
        pParams.append({QStringLiteral("ScopeGroupID"), GroupID});
        return QStringLiteral("MDL.GroupID = :ScopeGroupID") + joins;
    case 3:
        pParams.append({QStringLiteral("ScopeModelID"), ModelID});
        return QStringLiteral("MDL.ModelID = :ScopeModelID") + joins;
    case 4: {
        // The prefix "ScopeModel" has to be the same here and in kfgInConditionParams, since it
        // ties the placeholders in the text to the values bound to them.
        const QString list = kfgSQLInCondition(QStringLiteral("MDL.ModelID"), &ModelList, QStringLiteral("ScopeModel"));
        if (list.isEmpty())
            return QString();
        pParams.append(kfgInConditionParams(ModelList, QStringLiteral("ScopeModel")));
        return list + joins;
    }
    default:
        return QString();
    }
}

// Builds the statement for the type list: column 0 is the type code and column 1 its description,
// the order FFillObjectTypes reads them in. The query is used in the project scope alone, to word
// the table order.
bool kClassEditFind::cGetSQL_ObjectTypes(QString& pSql, kSqlParams& pParams, AdoQuery* pQuery) const
{
    pSql.clear();
    pParams.clear();
    if (ScopeType < 1 || ScopeType > 4)
        return false;
    QString tables;
    QString conditions;
    if (ScopeType == 1) {
        // Types of the project's objects, also of those not drawn anywhere: the distinct codes
        // first, then their descriptions, rather than a type row read per object. From the
        // project's groups to their objects by the group index: where the sampled statistics
        // make a group look large, the server would otherwise read every object of the repository.
        tables = QStringLiteral("(SELECT DISTINCT OBJ.ObjectType FROM ")
                 + kfgTablesInOrder(pQuery, {{QStringLiteral("dbGroup"), QStringLiteral("GRP"), QStringLiteral("DatabaseID")},
                                             {QStringLiteral("dbObject"), QStringLiteral("OBJ"), QStringLiteral("GroupID")}})
                 + QStringLiteral(" WHERE GRP.DatabaseID = :ScopeDatabaseID AND OBJ.GroupID = GRP.GroupID) OBJ, dbObjectType TYP");
        // The inner SELECT is itself named OBJ, so the common SELECT and ORDER BY below fit both
        // branches. The join conditions of FScopeConditions cannot be used here, as the occurrence
        // and model tables are not in this statement.
        conditions = QStringLiteral("OBJ.ObjectType = TYP.ObjectType");
        pParams.append({QStringLiteral("ScopeDatabaseID"), DatabaseID});
    } else {
        tables = QStringLiteral("dbObject OBJ, dbObjectOcc OCC, dbObjectType TYP, dbModel MDL");
        conditions = FScopeConditions(pParams);
    }
    if (conditions.isEmpty())
        return false;
    pSql = QStringLiteral("SELECT DISTINCT OBJ.ObjectType, TYP.Description FROM ") + tables + QStringLiteral(" WHERE ")
           + conditions + QStringLiteral(" ORDER BY TYP.Description ASC");
    return true;
}

// Builds the statement whose rows become results. Its column order is a contract with cReadRecord,
// which reads by position. A null pObjectIDs means no narrowing, while a given list that yields no
// condition makes the call fail. On false, both the statement and the parameters are left empty.
bool kClassEditFind::cGetSQL(int pSortColumn, bool pAscending, QString& pSql, kSqlParams& pParams,
                             const QStringList* pObjectIDs) const
{
    pSql.clear();
    pParams.clear();
    if (ScopeType < 1 || ScopeType > 4)
        return false;
    const QString conditions = FScopeConditions(pParams);
    if (conditions.isEmpty()) {
        pParams.clear();
        return false;
    }
    QString sql = QStringLiteral("SELECT OBJ.Name, TYP.Description, MDL.Name, OCC.ModelID, OCC.ObjectOccID ");
    // The description comes last, as column 5, so that columns 0 to 4 keep their places whether it
    // is read or not.
    if (SearchDescription)
        sql += QStringLiteral(", OBJ.Description ");
    sql += QStringLiteral(" FROM ") + FScopeTables() + QStringLiteral(" WHERE ") + conditions;
    sql += FStatusAndTypeConditions(pParams);
    if (pObjectIDs) {
        const QString list = kfgSQLInCondition(QStringLiteral("OBJ.ObjectID"), pObjectIDs, QStringLiteral("FindObject"));
        if (list.isEmpty()) {
            pSql.clear();
            pParams.clear();
            return false;
        }
        sql += QStringLiteral(" AND ") + list;
        pParams.append(kfgInConditionParams(*pObjectIDs, QStringLiteral("FindObject")));
    }
    // The direction applies to the chosen column; the other two break ties in ascending order.
    // Column 3 descending gives "MDL.Name DESC, OBJ.Name ASC, TYP.Description ASC". A column other
    // than 2 or 3 sorts by object name. The texts are fixed literals, as column names and
    // directions cannot be bound as parameters.
    const QString direction = pAscending ? QStringLiteral("ASC") : QStringLiteral("DESC");
    if (pSortColumn == 2)
        sql += QStringLiteral(" ORDER BY TYP.Description ") + direction + QStringLiteral(", OBJ.Name ASC, MDL.Name ASC");
    else if (pSortColumn == 3)
        sql += QStringLiteral(" ORDER BY MDL.Name ") + direction + QStringLiteral(", OBJ.Name ASC, TYP.Description ASC");
    else
        sql += QStringLiteral(" ORDER BY OBJ.Name ") + direction + QStringLiteral(", TYP.Description ASC, MDL.Name ASC");
    pSql = sql;
    return true;
}

// The status and object type the search is narrowed to, as conditions on OBJ.
QString kClassEditFind::FStatusAndTypeConditions(kSqlParams& pParams) const
{
    QString conditions;
    // Status is the index in the status list, and 0, its first entry, means no restriction. The
    // letters in the list are labels: "A. Bandera roja" is entry 10, so it is bound as 10.
    if (Status > 0) {
        conditions += QStringLiteral(" AND OBJ.Status = :FindStatus");
        pParams.append({QStringLiteral("FindStatus"), Status});
    }
    if (ObjectType != 0) {
        conditions += QStringLiteral(" AND OBJ.ObjectType = :FindObjectType");
        pParams.append({QStringLiteral("FindObjectType"), ObjectType});
    }
    return conditions;
}

// Builds the first, cheaper statement of a text search: the object id and the one text to be
// tested. It has no ORDER BY, since the order of the results is made by cGetSQL. Status and type
// are applied here already, which keeps the list of ids short.
bool kClassEditFind::cGetSQL_Candidates(QString& pSql, kSqlParams& pParams) const
{
    pSql.clear();
    pParams.clear();
    if (ScopeType < 1 || ScopeType > 4)
        return false;
    const QString text = SearchDescription ? QStringLiteral("OBJ.Description") : QStringLiteral("OBJ.Name");
    QString sql;
    if (ScopeType == 1) {
        // The project's objects, drawn or not: the result's statement keeps those with an
        // occurrence.
        pParams.append({QStringLiteral("ScopeDatabaseID"), DatabaseID});
        sql = QStringLiteral("SELECT OBJ.ObjectID, ") + text
              + QStringLiteral(" FROM dbObject OBJ, dbGroup GRP WHERE GRP.DatabaseID = :ScopeDatabaseID"
                               " AND GRP.GroupID = OBJ.GroupID");
    } else {
        const QString conditions = FScopeConditions(pParams);
        if (conditions.isEmpty()) {
            pParams.clear();
            return false;
        }
        sql = QStringLiteral("SELECT OBJ.ObjectID, ") + text + QStringLiteral(" FROM ") + FScopeTables()
              + QStringLiteral(" WHERE ") + conditions;
    }
    sql += FStatusAndTypeConditions(pParams);
    pSql = sql;
    return true;
}

// Collects the ids of the objects whose text passes, in the order they are read. False means that
// the statement could not be built or opened, which the caller must tell apart from true with an
// empty list: the first calls for a search of the whole scope, the second means there is nothing
// to find.
bool kClassEditFind::cMatchingObjects(AdoQuery* pQuery, QStringList& pObjectIDs)
{
    pObjectIDs.clear();
    QString sql;
    kSqlParams params;
    if (!cGetSQL_Candidates(sql, params) || !kfgQueryOpen(pQuery, sql, params))
        return false;
    // An object drawn several times in the scope comes once per occurrence: listed once.
    QSet<QString> listed;
    for (pQuery->First(); !pQuery->Eof(); pQuery->Next()) {
        // cMatches judges RowText, so the candidate's text is put there and goes through the same
        // test as the result rows. The value is temporary: cReadRecord sets it again for the row
        // it reads.
        RowText = findCell(pQuery, 1);
        if (!cMatches())
            continue;
        // The set answers quickly whether an id is known, while the list keeps the order and is
        // what cGetSQL takes.
        const QString id = findCell(pQuery, 0);
        if (!listed.contains(id)) {
            listed.insert(id);
            pObjectIDs << id;
        }
    }
    // The result statement is opened on this same query next.
    pQuery->Close();
    return true;
}

bool kClassEditFind::cReadRecord(AdoQuery* pQuery)
{
    try {
        RowName = findCell(pQuery, 0);
        RowType = findCell(pQuery, 1);
        RowModel = findCell(pQuery, 2);
        RowModelID = findCell(pQuery, 3);
        RowObjectOccID = findCell(pQuery, 4);
        // Column 5 exists only when the description was asked for in cGetSQL. The filter must
        // therefore not change between building the statement and reading its rows.
        RowText = SearchDescription ? findCell(pQuery, 5) : RowName;
        return true;
    } catch (...) {
        return false;
    }
}

// Compares search keys, never the raw texts. With the needle key "pump" and the row key "feed
// pump", position 0 refuses the row, while 1, 2 and 3 accept it.
bool kClassEditFind::cMatches() const
{
    if (!HasText)
        return true;
    const QString key = kfgGetSearchKey(RowText);
    const QString& needle = NeedleKey;
    if (TextPosition == 0)
        return key.startsWith(needle);
    if (TextPosition == 2)
        return key.endsWith(needle);
    return key.contains(needle);
}

// Row numbers start at 1 and serve both as grid row and as index of the id arrays, so entry 0
// stays unused. The range test has to stand before the arrays are written. Without a grid the ids
// are still stored.
bool kClassEditFind::cWriteRow(QTableWidget* pGrid, int pRow)
{
    if (pRow < 1 || pRow > kMaxResults)
        return false;
    if (pGrid) {
        // Row pRow exists only when the count is at least pRow + 1, because of the hidden row 0. A
        // search sets the size beforehand, so this seldom has to grow the table row by row.
        if (pGrid->rowCount() <= pRow)
            pGrid->setRowCount(pRow + 1);
        const QStringList cells{kfgFormatNumber(pRow, 7, 0), QStringLiteral("  ") + kfgNormalizeText(RowName),
                                QStringLiteral("  ") + kfgNormalizeText(RowType),
                                QStringLiteral("  ") + kfgNormalizeText(RowModel)};
        // The table takes ownership of the new item and deletes the one that stood in the cell, so
        // refilling a row leaks nothing.
        for (int column = 0; column < 4; ++column)
            pGrid->setItem(pRow, column, new QTableWidgetItem(cells[column]));
    }
    // actNavigateExecute takes the target from here by row number. The grid shows names only,
    // which need not be unique.
    ModelIDs[size_t(pRow)] = RowModelID;
    ObjectOccIDs[size_t(pRow)] = RowObjectOccID;
    return true;
}

// ---- the dialog ------------------------------------------------------------------------------

TfrmEditFind::TfrmEditFind(QWidget* pParent, AdoQuery* pQuery)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), pQuery(pQuery)
{
    setObjectName(QStringLiteral("frmEditFind"));
    setWindowTitle(QStringLiteral("  F I N D    O B J E C T"));
    resize(1007, 642);
    TextAllTypes = QStringLiteral("Todos los tipos de objetos");
    HintHeader = QStringLiteral("Clic en la columna para cambiar la clasificación");
    HintRows = QStringLiteral("Doble clic para navegar para occurrencia del objeto");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pnlForm = findPanel(this, "pnlForm");
    outer->addWidget(pnlForm);
    auto* layout = new QGridLayout(pnlForm);
    pnlMenu = findPanel(pnlForm, "pnlMenu");
    auto* menuRow = new QHBoxLayout(pnlMenu);
    lblFormTitle = new QLabel(kfgSpacedTitle(QStringLiteral("Buscar objetos en el proyecto"), true), pnlMenu);
    lblFormTitle->setObjectName(QStringLiteral("lblFormTitle"));
    menuRow->addWidget(lblFormTitle, 1);
    // The bar has no window frame above it: pressing it or its title drags the dialog.
    pnlMenu->installEventFilter(this);
    lblFormTitle->installEventFilter(this);
    layout->addWidget(pnlMenu, 0, 0, 1, 3);
    // The four numbered blocks: number, title, contents.
    const char* const blockTitles[4] = {"DEFINIR ALCANCE", "DEFINIR FILTROS", "BUSCAR OBJETOS",
                                        "   VER RESULTADOS Y NAVEGAR"};
    for (int i = 0; i < 4; ++i) {
        const QByteArray suffix = QByteArray::number(i + 1);
        // The temporary byte array lives until the end of the statement, and findPanel makes its
        // own QString from the name, so no pointer outlives the text. Index 0 becomes
        // "pnlBlock_1".
        pnlBlock[size_t(i)] = findPanel(pnlForm, ("pnlBlock_" + suffix).constData());
        auto* blockGrid = new QGridLayout(pnlBlock[size_t(i)]);
        pnlNumber[size_t(i)] = new QLabel(QString::number(i + 1), pnlBlock[size_t(i)]);
        pnlNumber[size_t(i)]->setObjectName(QLatin1String("pnlNumber_" + suffix));
        pnlNumber[size_t(i)]->setAlignment(Qt::AlignCenter);
        pnlNumber[size_t(i)]->setAutoFillBackground(true);
        pnlNumber[size_t(i)]->setFixedSize(24, 24);
        pnlTitle[size_t(i)] = new QLabel(QString::fromUtf8(blockTitles[i]), pnlBlock[size_t(i)]);
        pnlTitle[size_t(i)]->setObjectName(QLatin1String("pnlTitle_" + suffix));
        pnlTitle[size_t(i)]->setAutoFillBackground(true);
        pnlTitle[size_t(i)]->setFixedHeight(24);
        pnlContents[size_t(i)] = findPanel(pnlBlock[size_t(i)], ("pnlContents_" + suffix).constData());
        blockGrid->addWidget(pnlNumber[size_t(i)], 0, 0);
        blockGrid->addWidget(pnlTitle[size_t(i)], 0, 1);
        blockGrid->addWidget(pnlContents[size_t(i)], 1, 0, 1, 2);
        blockGrid->setColumnStretch(1, 1);
        blockGrid->setRowStretch(1, 1);
    }

    edtScope = new QLineEdit(this);
    edtScope->setReadOnly(true);
    edtScope->setEnabled(false);
    rdbDatabase = new QRadioButton(QStringLiteral("Proyecto completo"), this);
    rdbDatabase->setToolTip(QStringLiteral("Buscar en todo el proyecto"));
    rdbGroup = new QRadioButton(QStringLiteral("Grupo y todos sus contenidos"), this);
    rdbGroup->setToolTip(QStringLiteral("Buscar en todo el grupo"));
    rdbModelList = new QRadioButton(QStringLiteral("Modelo y todos sus subniveles"), this);
    rdbModelList->setToolTip(QStringLiteral("Buscar en el modelo y todos sus subniveles"));
    rdbModelSingle = new QRadioButton(QStringLiteral("Sólo modelo seleccionado"), this);
    rdbModelSingle->setToolTip(QStringLiteral("Buscar solo en el modelo"));
    auto* scope = new QVBoxLayout(pnlContents[0]);
    // The list type is written out because the braces hold pointers to different classes, from
    // which no common type can be deduced. Adding the widgets to the layout also moves them from
    // the dialog to the contents panel as their parent.
    for (QWidget* widget : std::initializer_list<QWidget*>{edtScope, rdbDatabase, rdbGroup, rdbModelList, rdbModelSingle})
        scope->addWidget(widget);
    layout->addWidget(pnlBlock[0], 1, 0);

    edtFilterText = new QLineEdit(this);
    edtFilterText->setMaxLength(250);
    edtFilterText->setToolTip(QStringLiteral("Digitar el texto a buscar"));
    edtFilterText->installEventFilter(this);
    cboTextPosition = new QComboBox(this);
    // The order of the entries is the position code that cSetFilter and cMatches work with: 0
    // starts with, 1 contains, 2 ends with, 3 description contains. Moving an entry changes what
    // it searches.
    cboTextPosition->addItems({QStringLiteral("Nombre del objeto inicia con texto"),
                               QStringLiteral("Nombre del objeto contiene texto"),
                               QStringLiteral("Nombre del objeto termina con texto"),
                               QStringLiteral("Descripción del objeto contiene texto")});
    cboTextPosition->setCurrentIndex(1);
    cboTextPosition->setToolTip(QStringLiteral("Definir dónde buscar el texto"));
    cboObjType = new QComboBox(this);
    cboObjType->setToolTip(QStringLiteral("Seleccionar tipo del objeto"));
    cboObjStatus = new QComboBox(this);
    // The index is passed on as the status number, so an entry inserted in the middle would shift
    // the status of those after it.
    cboObjStatus->addItems(
        {QStringLiteral("Todos los status"), QStringLiteral("1. Círculo azul"), QStringLiteral("2. Círculo verde"),
         QStringLiteral("3. Círculo amarillo"), QStringLiteral("4. Círculo rojo"), QStringLiteral("5. Círculo púrpura"),
         QStringLiteral("6. Círculo gris"), QStringLiteral("7. Bandera azul"), QStringLiteral("8. Bandera verde"),
         QStringLiteral("9. Bandera amarilla"), QStringLiteral("A. Bandera roja"), QStringLiteral("B. Bandera púrpura"),
         QStringLiteral("C. Bandera gris"), QStringLiteral("D. Triángulo azul"), QStringLiteral("E. Triángulo verde"),
         QStringLiteral("F. Triángulo amarillo"), QStringLiteral("G. Triángulo rojo"),
         QStringLiteral("H. Triángulo púrpura"), QStringLiteral("I. Triángulo gris")});
    cboObjStatus->setToolTip(QStringLiteral("Seleccionar status del objeto"));
    for (QComboBox* list : {cboTextPosition, cboObjType, cboObjStatus})
        list->setMaxVisibleItems(22);
    auto* filters = new QVBoxLayout(pnlContents[1]);
    filters->addWidget(new QLabel(QStringLiteral("Buscar por texto"), this));
    filters->addWidget(edtFilterText);
    filters->addWidget(new QLabel(QStringLiteral("Posición del texto"), this));
    filters->addWidget(cboTextPosition);
    filters->addWidget(new QLabel(QStringLiteral("Tipo del objeto"), this));
    filters->addWidget(cboObjType);
    filters->addWidget(new QLabel(QStringLiteral("Status del objeto"), this));
    filters->addWidget(cboObjStatus);
    layout->addWidget(pnlBlock[1], 1, 1);

    actFind = new QAction(QStringLiteral("Buscar objetos"), this);
    actFind->setToolTip(QStringLiteral("Iniciar búsqueda"));
    actFind->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(QStringLiteral("Ctrl+S"))});
    actAbort = new QAction(QStringLiteral("Abort"), this);
    actAbort->setToolTip(QStringLiteral("Abortar búsqueda"));
    actNavigate = new QAction(QStringLiteral("Navegar para ocurrencia"), this);
    actNavigate->setToolTip(QStringLiteral("Navegar para ocurrencia de objeto"));
    actNavigate->setShortcut(QKeySequence(Qt::Key_F3));
    actNavigate->setEnabled(false);
    actClose = new QAction(QStringLiteral("Close"), this);
    actClose->setToolTip(QStringLiteral("Cerrar"));
    actClose->setShortcut(QKeySequence(Qt::Key_Escape));
    // Added to the dialog itself so that the shortcuts work whichever control has the focus. The
    // abort action has no shortcut and is reached through its button.
    for (QAction* action : {actFind, actNavigate, actClose})
        addAction(action);
    // The buttons take text, hint and enabled state from their action. Disabling actFind therefore
    // disables both find buttons and its shortcuts in one step.
    const auto button = [](QWidget* pParent, QAction* pAction, const char* pName) {
        auto* result = new QToolButton(pParent);
        result->setObjectName(QLatin1String(pName));
        result->setDefaultAction(pAction);
        result->setAutoRaise(true);
        return result;
    };
    // The menu bar's buttons right of the title; the abort button stands in the find button's place
    // and is shown instead of it only during a large search.
    btnFind = button(pnlMenu, actFind, "btnFind");
    // The hidden find button goes on taking its space, so its neighbours do not move during a
    // search and its geometry stays valid for the abort button laid over it.
    QSizePolicy keepPlace = btnFind->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    btnFind->setSizePolicy(keepPlace);
    btnNavigate = button(pnlMenu, actNavigate, "btnNavigate");
    btnClose = button(pnlMenu, actClose, "btnClose");
    for (QWidget* widget : std::initializer_list<QWidget*>{btnFind, btnNavigate, btnClose})
        menuRow->addWidget(widget);
    // Left out of the row's layout on purpose: actFindExecute places it by hand on the find
    // button's rectangle, and a layout would give it a place of its own.
    btnAbort = button(pnlMenu, actAbort, "btnAbort");
    btnAbort->hide();
    // Block 3 has its own find and navigate buttons over the progress bar.
    btnFind2 = button(pnlContents[2], actFind, "btnFind2");
    btnFind2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnNavigate2 = button(pnlContents[2], actNavigate, "btnNavigate2");
    btnNavigate2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    barExecution = new QProgressBar(pnlContents[2]);
    barExecution->hide();
    auto* search = new QVBoxLayout(pnlContents[2]);
    for (QWidget* widget : std::initializer_list<QWidget*>{btnFind2, btnNavigate2}) {
        widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        search->addWidget(widget);
    }
    search->addStretch(1);
    search->addWidget(barExecution);
    layout->addWidget(pnlBlock[2], 1, 2);

    pnlQuantResults = new QLabel(pnlBlock[3]);
    pnlQuantResults->setObjectName(QStringLiteral("pnlQuantResults"));
    pnlQuantResults->setToolTip(QStringLiteral("Cantidad de resultados"));
    pnlQuantResults->setAutoFillBackground(true);
    pnlQuantResults->hide();
    // The cast relies on the loop above, which gave each block a QGridLayout. The counter goes
    // into a third column, to the right of number and title.
    static_cast<QGridLayout*>(pnlBlock[3]->layout())->addWidget(pnlQuantResults, 0, 2);
    layout->addWidget(pnlBlock[3], 2, 0, 1, 3);
    auto* results = new QVBoxLayout(pnlContents[3]);
    // The hidden row 0 and 20 rows for results. FClearGrid uses the same figures, so the two have
    // to change together.
    grdResults = new QTableWidget(21, 4, pnlContents[3]);
    grdResults->setObjectName(QStringLiteral("grdResults"));
    grdResults->setHorizontalHeaderLabels(
        {QString(), QStringLiteral("Nombre del objeto"), QStringLiteral("Tipo de objeto"), QStringLiteral("Nombre del modelo")});
    grdResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdResults->setSelectionMode(QAbstractItemView::SingleSelection);
    grdResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdResults->verticalHeader()->hide();
    grdResults->verticalHeader()->setMinimumSectionSize(17);
    grdResults->verticalHeader()->setDefaultSectionSize(17);
    grdResults->horizontalHeader()->setFixedHeight(25);
    grdResults->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdResults->setShowGrid(true);
    grdResults->setRowHidden(0, true);  // row 0 stands for the header row of the results
    for (const auto& [column, width] : {std::pair{0, 50}, std::pair{1, 339}, std::pair{2, 170}, std::pair{3, 339}})
        grdResults->setColumnWidth(column, width);
    results->addWidget(grdResults);
    grdResults->setItemDelegate(new FindGridDelegate(grdResults));
    grdResults->setWordWrap(false);
    // Without mouse tracking, move events come only while a button is held, and eventFilter could
    // not change the hint as the pointer passes. The filters sit on the viewports because these
    // receive the mouse events, not the table or the header.
    grdResults->setMouseTracking(true);
    grdResults->viewport()->installEventFilter(this);
    grdResults->horizontalHeader()->setMouseTracking(true);
    grdResults->horizontalHeader()->viewport()->installEventFilter(this);
    // The sort marks lie over the grid's header, above its other children.
    const auto sorter = [this](const char* pName, const char* pText, const char* pHint) {
        auto* mark = new QLabel(QLatin1String(pText), pContentsOf(grdResults));
        mark->setObjectName(QLatin1String(pName));
        mark->setToolTip(QString::fromUtf8(pHint));
        mark->setAlignment(Qt::AlignCenter);
        mark->setAutoFillBackground(true);
        mark->setFixedSize(26, 15);
        mark->hide();
        // The mark covers a part of the header and takes its clicks away; eventFilter turns them
        // into a sort of the column below.
        mark->installEventFilter(this);
        return mark;
    };
    pnlSorterAsc = sorter("pnlSorterAsc", "a-z", "Clic para cambiar la clasificación a descendente");
    pnlSorterDesc = sorter("pnlSorterDesc", "z-a", "Clic para cambiar la clasificación a ascendente");

    // The codes are those of cSetScope, not the order of the buttons: the model with its sublevels
    // is 4, the single model 3. The clicked signal comes from the user's action and not from
    // setChecked, so code that checks a button has to call FSetScope itself.
    connect(rdbDatabase, &QRadioButton::clicked, this, [this] { FSetScope(1); });
    connect(rdbGroup, &QRadioButton::clicked, this, [this] { FSetScope(2); });
    connect(rdbModelList, &QRadioButton::clicked, this, [this] { FSetScope(4); });
    connect(rdbModelSingle, &QRadioButton::clicked, this, [this] { FSetScope(3); });
    // Remembers the last type chosen, by its text, so that it can be selected again after the list
    // is reloaded. An empty text comes from an emptied list and is no choice.
    connect(cboObjType, &QComboBox::currentTextChanged, this, [this](const QString& pText) {
        if (!pText.isEmpty())
            LastTypeText = pText;
    });
    connect(actFind, &QAction::triggered, this, [this] { actFindExecute(); });
    // Just raises a flag. The search loop runs further down the call stack and looks at it after
    // its next processEvents.
    connect(actAbort, &QAction::triggered, this, [this] { AbortRequested = true; });
    connect(actNavigate, &QAction::triggered, this, [this] { actNavigateExecute(); });
    connect(actClose, &QAction::triggered, this, [this] { reject(); });
    // Enter in the text field does not go through the action, so its state is asked here.
    // Otherwise Enter pressed during processEvents would start a second search inside the running
    // one.
    connect(edtFilterText, &QLineEdit::returnPressed, this, [this] {
        if (actFind->isEnabled())
            actFindExecute();
    });
    connect(grdResults, &QTableWidget::cellDoubleClicked, this, [this] {
        if (actNavigate->isEnabled())
            actNavigateExecute();
    });
    connect(grdResults->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int pColumn) { FSortBy(pColumn); });
    FClearGrid(1);
}

// Takes over the selection of the caller and offers the scopes that fit it. The group needs an id
// and a depth of at least -1, a model an id and a depth of at least 0: at depth -1 the group can
// be chosen but not the model. False means that the connection check or a step after it failed.
bool TfrmEditFind::cSetContext(const QString& pDatabaseID, const QString& pGroupID, int pDepth, const QString& pModelID)
{
    try {
        if (OnCheckConnection && !OnCheckConnection())
            return false;
        // Compared before the members are overwritten below; afterwards the old selection would be
        // gone.
        const bool projectChanged = pDatabaseID != DatabaseID;
        const bool changed = projectChanged || pGroupID != GroupIDStored || pModelID != ModelIDStored;
        DatabaseID = pDatabaseID;
        DatabaseName = pDatabaseID.isEmpty() ? QString() : kfgGetDatabaseName(pQuery, pDatabaseID);
        rdbDatabase->setEnabled(!pDatabaseID.isEmpty());
        const bool group = !pGroupID.isEmpty() && pDepth >= -1;
        GroupIDStored = group ? pGroupID : QString();
        GroupName = group ? kfgGetGroupName(pQuery, pGroupID) : QString();
        rdbGroup->setEnabled(group);
        const bool model = !pModelID.isEmpty() && pDepth >= 0;
        ModelIDStored = model ? pModelID : QString();
        ModelName = model ? kfgGetModelName(pQuery, pModelID) : QString();
        rdbModelList->setEnabled(model);
        rdbModelSingle->setEnabled(model);
        // Results outlive a change of selection within the same project: with 5 hits listed,
        // selecting another model leaves list and scope as they are. A change of project clears
        // them first, which sets QuantResults to 0 and so leads into the second test as well.
        if (changed) {
            if (projectChanged)
                FResetResults();
            if (QuantResults == 0) {
                rdbDatabase->setChecked(true);
                FSetScope(1);
            }
        }
        return true;
    } catch (...) {
        return false;
    }
}

void TfrmEditFind::FSetScope(int pScope)
{
    // The results belong to the former scope, so they are dropped before the new one is set. With
    // the count at 0, navigating and sorting are refused until the next search.
    QuantResults = 0;
    FShowQuantResults(0);
    pnlQuantResults->hide();
    actNavigate->setEnabled(false);
    FClearGrid(1);
    switch (pScope) {
    case 1:
        edtScope->setText(DatabaseName);
        EditFind.cSetScope(1, DatabaseID);
        break;
    case 2:
        edtScope->setText(GroupName);
        EditFind.cSetScope(2, GroupIDStored);
        break;
    case 3:
        edtScope->setText(ModelName);
        EditFind.cSetScope(3, ModelIDStored);
        break;
    default: {
        edtScope->setText(ModelName);
        // The selected model heads the list, and its submodels are asked for with the same list.
        // Without a model the joined text is empty, and cSetScope then switches the scope off.
        QStringList groups;
        QStringList models;
        if (!ModelIDStored.isEmpty()) {
            models << ModelIDStored;
            kfgGetSubModels(pQuery, ModelIDStored, &groups, &models);
        }
        EditFind.cSetScope(4, models.join(QLatin1Char(',')));
        break;
    }
    }
    QString sql;
    kSqlParams params;
    if (EditFind.cGetSQL_ObjectTypes(sql, params, pQuery))
        FFillObjectTypes(sql, params);
}

// Refills the type list and keeps TypeCodes in step with it. Entry 0 stands for all types and has
// no code, so entry i belongs to TypeCodes[i - 1].
void TfrmEditFind::FFillObjectTypes(const QString& pSql, const kSqlParams& pParams)
{
    const QString restore = !LastTypeText.isEmpty() ? LastTypeText : cboObjType->currentText();
    // Clearing and filling change the current text. Unblocked, those signals would write "all
    // types" into LastTypeText, and the user's choice would be lost after passing through a scope
    // that lacks the type.
    const QSignalBlocker block(cboObjType);
    TypeCodes.clear();
    cboObjType->clear();
    try {
        // A statement that does not open is thrown into the handler below, so that it ends like an
        // error while reading: logged, with an empty list.
        if (!kfgQueryOpen(pQuery, pSql, pParams))
            throw std::runtime_error("types");
        // Sorted by the search key of the description, then by code.
        std::vector<std::pair<QString, int>> keys;
        pQuery->First();
        // Reads at most 222 types; further rows are left out of the list.
        while (!pQuery->Eof() && keys.size() < 222) {
            keys.emplace_back(kfgGetSearchKey(findCell(pQuery, 1)), pQuery->Fields(0)->AsInteger());
            pQuery->Next();
        }
        // The code decides between equal descriptions, which gives the entries a fixed order from
        // one reload to the next.
        std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
            const int order = QString::localeAwareCompare(a.first.toLower(), b.first.toLower());
            return order != 0 ? order < 0 : a.second < b.second;
        });
        kClassMainServices* services = kfgMainServices();
        cboObjType->addItem(TextAllTypes);
        for (const auto& key : keys) {
            // The code and its entry are added in the same pass; skipping one of them would make
            // later entries filter by the wrong type.
            TypeCodes.push_back(key.second);
            cboObjType->addItem(services ? services->Methodology.cObjDataDefaultName(key.second, true)
                                         : QStringLiteral("Objeto"));
        }
        const int index = cboObjType->findText(restore);
        cboObjType->setCurrentIndex(index >= 0 ? index : 0);
    } catch (...) {
        kfgLogError(QStringLiteral("List of objects not found"));
        // Codes and entries are emptied together. The list then has no current entry (index -1),
        // which actFindExecute reads as no type filter.
        TypeCodes.clear();
        cboObjType->clear();
    }
}

void TfrmEditFind::FResetResults()
{
    edtFilterText->clear();
    cboObjType->setCurrentIndex(cboObjType->count() > 0 ? 0 : -1);
    // Has to come after the change of index above, whose signal stores the text of the first entry
    // in LastTypeText.
    LastTypeText.clear();
    QuantResults = 0;
    pnlQuantResults->hide();
    actNavigate->setEnabled(false);
    FClearGrid(1);
}

// Brings the grid back to its 20 visible rows and blanks them from pFirstRow on. With 1 the whole
// list is emptied; after 7 hits the call with 8 keeps rows 1 to 7 and blanks 8 to 20. Rows beyond
// 20 are removed by the row count.
void TfrmEditFind::FClearGrid(int pFirstRow)
{
    grdResults->setRowCount(21);
    for (int row = std::max(1, pFirstRow); row <= 20; ++row)
        for (int column = 0; column < 4; ++column)
            grdResults->setItem(row, column, new QTableWidgetItem(QString()));
    grdResults->selectRow(1);
}

void TfrmEditFind::FShowQuantResults(int pCount)
{
    pnlQuantResults->setText(pCount < 1 ? QStringLiteral("-") : kfgFormatNumber(pCount, 7, 0));
    if (pCount < 1) {
        pnlSorterAsc->hide();
        pnlSorterDesc->hide();
    }
}

// Puts the mark at the right end of the sorted column. With the initial widths 50, 339, 170 and
// 339 and a mark 26 wide, column 1 gives 50 + 339 + 1 + 1 - 26 = 365 from the grid's left edge,
// column 2 gives 536 and column 3 gives 876. A column outside 1 to 3 hides both marks.
void TfrmEditFind::FShowSorter(int pColumn, bool pAscending)
{
    QLabel* shown = pAscending ? pnlSorterAsc : pnlSorterDesc;
    QLabel* hidden = pAscending ? pnlSorterDesc : pnlSorterAsc;
    hidden->hide();
    if (pColumn < 1 || pColumn > 3) {
        shown->hide();
        return;
    }
    // One pixel per grid line before the column's right end.
    int left = grdResults->x() + grdResults->columnWidth(0) + grdResults->columnWidth(1) + pColumn + 1 - shown->width();
    if (pColumn >= 2)
        left += grdResults->columnWidth(2);
    if (pColumn >= 3)
        left += grdResults->columnWidth(3);
    shown->move(left, grdResults->y() + 4);
    shown->show();
    shown->raise();
}

// Takes an x counted from the grid's left edge. The number column and the exact borders give 0,
// which FSortBy ignores: with widths 50, 339 and 170, x = 388 is column 1, 389 is 0 and 390 is
// column 2.
int TfrmEditFind::FColumnAt(int pX) const
{
    const int w0 = grdResults->columnWidth(0);
    const int w1 = grdResults->columnWidth(1);
    const int w2 = grdResults->columnWidth(2);
    if (pX > w0 && pX < w0 + w1)
        return 1;
    if (pX > w0 + w1 && pX < w0 + w1 + w2)
        return 2;
    if (pX > w0 + w1 + w2)
        return 3;
    return 0;
}

// Runs at each showing, since the dialog can be hidden and shown again with another selection set
// in between by cSetContext.
void TfrmEditFind::FormActivate()
{
    if (parentWidget())
        kfgCenterForm(this, parentWidget()->window());
    edtFilterText->selectAll();
    edtFilterText->setFocus();
    // A scope the current selection does not offer falls back to the whole project.
    for (QRadioButton* button : {rdbModelSingle, rdbModelList, rdbGroup})
        if (button->isChecked() && !button->isEnabled()) {
            rdbDatabase->setChecked(true);
            FSetScope(1);
            break;
        }
    // Takes one override cursor off Qt's stack; if none is set, the call does nothing.
    QApplication::restoreOverrideCursor();
}

void TfrmEditFind::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    FormActivate();
}

// Returning true keeps the event from the watched widget, false lets it go on. The hint and focus
// branches merely observe, while the drag and the click on a sort mark are used up here.
bool TfrmEditFind::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::MouseMove
        && (pWatched == grdResults->viewport() || pWatched == grdResults->horizontalHeader()->viewport())) {
        // The hint says what a click does where the pointer is, while results can be shown.
        const QString hint = !pnlQuantResults->isVisible()                  ? QString()
                             : pWatched == grdResults->horizontalHeader()->viewport() ? HintHeader
                                                                           : HintRows;
        grdResults->setToolTip(hint);
        grdResults->viewport()->setToolTip(hint);
        grdResults->horizontalHeader()->setToolTip(hint);
        return false;
    }
    if (pEvent->type() == QEvent::FocusIn && pWatched == edtFilterText) {
        // Entered by click or key, the whole search text is selected (after the click has set
        // its cursor).
        QTimer::singleShot(0, edtFilterText, [this] { edtFilterText->selectAll(); });
        return false;
    }
    if (pEvent->type() == QEvent::MouseButtonPress && (pWatched == pnlMenu || pWatched == lblFormTitle)) {
        kfgDragWindow(this, static_cast<QMouseEvent*>(pEvent)->button());
        return true;
    }
    if (pEvent->type() == QEvent::MouseButtonRelease && (pWatched == pnlSorterAsc || pWatched == pnlSorterDesc)) {
        if (QuantResults > 0) {
            auto* mark = static_cast<QWidget*>(pWatched);
            // The event's position counts from the mark. Adding the mark's x and taking off the
            // grid's gives the position FColumnAt expects: with the grid at 9, the mark at 374 and
            // a click at 10, the result is 375, which is column 1 at the initial widths.
            const int x = static_cast<QMouseEvent*>(pEvent)->position().toPoint().x() + mark->x() - grdResults->x();
            FSortBy(FColumnAt(x));
        }
        return true;
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void TfrmEditFind::cApplySkin(const kSkinColors& pColors)
{
    // Widgets draw their background from different palette roles, such as Base for text fields and
    // Button for buttons. Setting the three roles lets one function colour panels, fields and
    // lists.
    const auto paint = [](QWidget* pWidget, const QColor& pColor) {
        QPalette palette = pWidget->palette();
        palette.setColor(QPalette::Window, pColor);
        palette.setColor(QPalette::Base, pColor);
        palette.setColor(QPalette::Button, pColor);
        pWidget->setPalette(palette);
        pWidget->setAutoFillBackground(true);
    };
    paint(this, pColors[0]);
    paint(pnlForm, pColors[1]);
    paint(pnlMenu, pColors[2]);
    for (size_t i = 0; i < 4; ++i) {
        paint(pnlBlock[i], pColors[4]);
        paint(pnlNumber[i], pColors[5]);
        paint(pnlTitle[i], pColors[6]);
        paint(pnlContents[i], pColors[7]);
    }
    paint(grdResults->horizontalHeader(), pColors[4]);
    // The cast relies on the delegate set in the constructor; another delegate class there would
    // make it invalid. The number column gets the colour of the header.
    static_cast<FindGridDelegate*>(grdResults->itemDelegate())->FixedColor = pColors[4];
    paint(pnlSorterAsc, pColors[6]);
    paint(pnlSorterDesc, pColors[6]);
    paint(pnlQuantResults, pColors[7]);
    for (QWidget* field : std::initializer_list<QWidget*>{edtScope, edtFilterText, cboTextPosition, cboObjType, cboObjStatus})
        paint(field, pColors[9]);
    paint(grdResults, pColors[10]);
    paint(grdResults->viewport(), pColors[10]);
}

// The common end of a search, whether it found something, found nothing or could not run. It takes
// off one hourglass, so a caller must have exactly one set when it gets here.
void TfrmEditFind::FIdle()
{
    grdResults->selectRow(1);
    // The mark is shown first and the count second: with no results FShowQuantResults hides the
    // mark again. In the other order a mark would stay over an empty list.
    FShowSorter(SortColumn, SortAscending);
    FShowQuantResults(QuantResults);
    btnFind->show();
    btnAbort->hide();
    barExecution->hide();
    pnlQuantResults->show();
    actFind->setEnabled(true);
    actClose->setEnabled(true);
    actNavigate->setEnabled(QuantResults > 0);
    QApplication::restoreOverrideCursor();
}

void TfrmEditFind::actFindExecute()
{
    AbortRequested = false;
    // Locked before the loop gives control to the event loop. A second search would reopen the
    // query this one is reading, and closing would end the dialog under it.
    actFind->setEnabled(false);
    actNavigate->setEnabled(false);
    actClose->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int typeIndex = cboObjType->currentIndex();
    // Entry 3 of the list means TypeCodes[2]. Entry 0, no selection (-1) and an index beyond the
    // codes give 0, which is no type filter.
    const int type = typeIndex >= 1 && size_t(typeIndex - 1) < TypeCodes.size() ? TypeCodes[size_t(typeIndex - 1)] : 0;
    EditFind.cSetFilter(edtFilterText->text(), cboTextPosition->currentIndex(), type,
                        std::max(0, cboObjStatus->currentIndex()));
    // The text test needs only an object's name or description: the scope's objects are tested
    // first and only the occurrences of those that pass are read, so that a search costs what it
    // finds rather than every occurrence of the scope. Each row still passes the test below, so
    // the rows are those of the whole scope's statement, in its order.
    QStringList matching;
    // Stays false without a text, when the candidates could not be read, and when more objects
    // match than the id list may hold. The search then reads the whole scope and relies on the
    // test per row, which gives the same results at a higher cost.
    bool narrowed = false;
    try {
        narrowed = EditFind.HasText && EditFind.cMatchingObjects(pQuery, matching)
                   && matching.size() <= kClassEditFind::kMaxNarrowedObjects;
    } catch (...) {
        narrowed = false;
    }
    // No object passed the text test, so the second statement is saved. This is not the case of a
    // failed narrowing, where the list may be empty as well but says nothing.
    if (narrowed && matching.isEmpty()) {
        QuantResults = 0;
        FClearGrid(1);
        FIdle();
        return;
    }
    QString sql;
    kSqlParams params;
    if (!EditFind.cGetSQL(SortColumn, SortAscending, sql, params, narrowed ? &matching : nullptr)) {
        // The hourglass is taken off for the message box and set again, because FIdle takes one
        // off in turn.
        QApplication::restoreOverrideCursor();
        kfgMessageWarning(QStringLiteral("Error on build SQL statement"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        FIdle();
        return;
    }
    try {
        if (!kfgQueryOpen(pQuery, sql, params)) {
            FIdle();
            return;
        }
        // Rows of the statement, not hits: it sizes the progress bar and the grid before it is
        // known how many rows pass the text test.
        const int count = pQuery->RecordCount();
        if (count > kFindAbortAbove) {
            btnAbort->setGeometry(btnFind->geometry());
            btnFind->hide();
            btnAbort->show();
            btnAbort->raise();
        }
        int found = 0;
        if (count < 1) {
            FClearGrid(1);
        } else {
            barExecution->setRange(0, count);
            barExecution->show();
            // Room for the case that each row matches, plus the hidden row 0. What is not used is
            // cut off after the loop.
            grdResults->setRowCount(count + 1);
            pQuery->First();
            int yield = 0;
            for (int i = 1; i <= count && !pQuery->Eof(); ++i) {
                // The handler is inside the loop: an exception in one row costs that row and not
                // the rest of the results.
                try {
                    EditFind.cReadRecord(pQuery);
                    if (EditFind.cMatches()) {
                        ++found;
                        EditFind.cWriteRow(grdResults, found);
                        // The row that reaches the limit is written before the message appears, so
                        // the list holds exactly kMaxResults rows. Leaving here also keeps the
                        // next row number within what cWriteRow accepts.
                        if (found >= kClassEditFind::kMaxResults) {
                            QApplication::restoreOverrideCursor();
                            kfgMessageWarning(QStringLiteral("LIMITACIÓN DEL SISTEMA\r\n \r\n"
                                                             "Cantidad de resultados muy grande\r\n \r\n"
                                                             "Por favor refinar los criterios de búsqueda\r\n \r\n"
                                                             "Cantidad de resultados presentados")
                                              + QStringLiteral(": ") + kfgFormatThousands(kClassEditFind::kMaxResults));
                            QApplication::setOverrideCursor(Qt::WaitCursor);
                            break;
                        }
                    }
                } catch (...) {
                }
                barExecution->setValue(i);
                if (++yield >= kFindYieldEvery) {
                    yield = 0;
                    // Lets the progress bar repaint and the abort click arrive. Breaking off keeps
                    // the rows found so far, since the count is taken over after the loop.
                    QApplication::processEvents();
                    if (AbortRequested)
                        break;
                }
                pQuery->Next();
            }
        }
        QuantResults = found;
        // From 20 hits on, the grid is cut to the hits and row 0: 20 hits give 21 rows. With
        // fewer, FClearGrid restores the 20 visible rows and blanks the rest, for 19 hits just row
        // 20.
        if (found > 19)
            grdResults->setRowCount(found + 1);
        else
            FClearGrid(found + 1);
    } catch (...) {
    }
    FIdle();
}

void TfrmEditFind::actNavigateExecute()
{
    const int row = grdResults->currentRow();
    // Rows below the last hit are blank filler and can be selected, so the row is checked against
    // the count. It also keeps out ids that an earlier, longer search left in the arrays.
    if (row < 1 || row > QuantResults || !OnNavigate)
        return;
    // The dialog closes only when the caller reports that it reached the occurrence; otherwise it
    // stays open with its results.
    if (OnNavigate(EditFind.ModelIDs[size_t(row)], EditFind.ObjectOccIDs[size_t(row)]))
        accept();
}

// The sorted column changes direction when chosen again, and another one starts ascending. The
// rows are not reordered in the grid: the search runs anew, with the filter as the controls show
// it now, so the hits can differ from those listed before. Without results, and for the number
// column, nothing happens.
void TfrmEditFind::FSortBy(int pColumn)
{
    if (QuantResults <= 0 || pColumn < 1 || pColumn > 3)
        return;
    if (pColumn == SortColumn) {
        SortAscending = !SortAscending;
    } else {
        SortColumn = pColumn;
        SortAscending = true;
    }
    actFindExecute();
}
