// The two report builders: the wizard's choices become the clause bodies of one SELECT. They
// read the repository not at all.

#include "analysisreport/FormWizardProcess.h"

#include "util/kMessageWindows.h"
#include "util/kfgLineBreaks.h"
#include "util/kfgSplit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>

namespace {

// Turns the wizard's scope, lists and check boxes into a title and the texts of the select list,
// FROM, WHERE and ORDER BY, kept in the Result members, once for objects and once for
// relationships. Both builders take the same path: title by scope, a fallback when no column is
// checked, columns from the catalogue's expressions, a fixed FROM, then a WHERE made of scope,
// joins and type filters. Row numbers tie the lists to the arrays of codes and expressions, so
// their orders must agree. The table aliases written in FROM must be those the catalogue's
// expressions use.
bool anyChecked(const QListWidget* pList)
{
    for (int row = 0; row < pList->count(); ++row)
        if (pList->item(row)->checkState() == Qt::Checked)
            return true;
    return false;
}

// The codes of the checked rows as "<prefix><code>" terms joined by " OR ", and their number.
QString checkedTerms(const QListWidget* pList, const QList<int>& pCodes, const QString& pPrefix, int& pCount)
{
    // A row's number is also its index in pCodes, and rows beyond the codes are passed over. With
    // the prefix "OBJ.ObjectType=" and the codes 4 and 9 checked, the result is "OBJ.ObjectType=4
    // OR OBJ.ObjectType=9" and pCount is 2; with none checked it is empty and 0. The parentheses
    // are left to the caller.
    QStringList terms;
    for (int row = 0; row < pList->count() && row < pCodes.size(); ++row)
        if (pList->item(row)->checkState() == Qt::Checked)
            terms << pPrefix + QString::number(pCodes.at(row));
    pCount = int(terms.size());
    return terms.join(QStringLiteral(" OR "));
}

}  // namespace

// Makes a column alias from a caption. The result can be empty, so callers must test it before
// writing " AS ".
QString TfrmWizardProcess::FAlias(const QString& pCaption)
{
    QString alias = kfgTextToIdentifier(pCaption);
    // A caption may be a user's free-field label; the alias goes into the statement's text, so
    // whatever is not a letter, a digit or "_" (line breaks, quotes, other marks) becomes "_".
    bool clean = true;
    for (QChar c : std::as_const(alias))
        clean = clean && (c.isLetterOrNumber() || c == u'_');
    if (clean)
        return alias;
    for (QChar& c : alias)
        if (!c.isLetterOrNumber())
            c = u'_';
    // One replace pass can leave a pair behind, as "____" becomes "__", hence the loop. An alias
    // "_a::b?" has become "_a__b_" by now, turns into "_a_b_" here and leaves the method as "a_b".
    while (alias.contains(QStringLiteral("__")))
        alias.replace(QStringLiteral("__"), QStringLiteral("_"));
    // After the loop at most one "_" stands at either end, so removing one character is enough. An
    // alias made of marks alone ends up empty here.
    if (alias.startsWith(u'_'))
        alias.remove(0, 1);
    if (alias.endsWith(u'_'))
        alias.chop(1);
    return alias;
}

void TfrmWizardProcess::FBuildObjectReport()
{
    switch (ReportScope) {
    case 1: ResultTitle = ReportTitleText[1] + DatabaseName; break;
    case 2: ResultTitle = ReportTitleText[2] + GroupName; break;
    case 3: ResultTitle = ReportTitleText[3] + ModelName; break;
    case 4: ResultTitle = ReportTitleText[4] + ModelName; break;
    default: ResultTitle = ReportTitleText[0]; break;
    }
    // With no row checked the loop below would produce an empty select list, so the defaults have
    // to be set before it reads the check states.
    if (!anyChecked(clbObjProperty))
        FDefaultObjFields();

    ResultSelect.clear();
    // A run without a column fit for ordering leaves no order of an earlier report behind.
    ResultOrderBy.clear();
    bool first = true, orderTaken = false;
    for (int row = 0; row < ObjFieldCount; ++row) {
        if (clbObjProperty->item(row)->checkState() != Qt::Checked)
            continue;
        // The row indexes both the check list and ObjFieldSQL, so the list needs at least
        // ObjFieldCount rows, in the catalogue's order.
        QString column = ObjFieldSQL[size_t(row)];
        const QString alias = FAlias(clbObjProperty->item(row)->text());
        // A caption without a single usable character gives no alias rather than a broken " AS ".
        if (!alias.isEmpty() && alias != column)
            column += QStringLiteral(" AS ") + alias;
        // DISTINCT belongs once, before the first column. It goes into ResultSelect and not into
        // column, which keeps it out of the order clause derived from column below.
        if (first)
            ResultSelect = ckbObjDistinct->isChecked() ? QStringLiteral(" DISTINCT ") + column : column;
        else
            ResultSelect += QStringLiteral(", ") + column;
        first = false;
        // The report is ordered by its first checked column that holds no subquery; later columns
        // are not looked at once orderTaken is set.
        if (!orderTaken && kfgSubstringCount(column, QStringLiteral("SELECT")) == 0) {
            // The order clause needs the expression without its alias: "GRP.Name AS X" gives
            // "GRP.Name ASC". A column that got no alias has no separator to cut at, and is then
            // used whole.
            const QString head = kfgTextBeforeSep(column, QStringLiteral(" AS"));
            ResultOrderBy = (head.isEmpty() ? column : head) + QStringLiteral(" ASC");
            orderTaken = true;
        }
    }

    // OCC brings one row for each occurrence of an object in a model, so an object placed twice is
    // listed twice unless DISTINCT folds equal rows.
    ResultFrom = QStringLiteral("dbGroup GRP, dbModelType MOLTYPE, dbModel MOL, dbObject OBJ, dbObjectType TYP, "
                                "dbObjectOcc OCC");

    int checkedModelTypes = 0;
    QString m = checkedTerms(clbModType, ModTypeCode, QStringLiteral("MOL.ModelType="), checkedModelTypes);
    // None checked and all checked both mean no restriction. The codes 3 and 7 give
    // "(MOL.ModelType=3 OR MOL.ModelType=7) AND "; without the parentheses AND would bind tighter
    // than OR and the other conditions would apply to one type only. The trailing AND lets m stand
    // before any condition, even when it is empty.
    if (checkedModelTypes == 0 || checkedModelTypes == clbModType->count())
        m.clear();
    else if (checkedModelTypes == 1)
        m += QStringLiteral(" AND ");
    else
        m = u'(' + m + QStringLiteral(") AND ");

    const QString joins = QStringLiteral("MOL.ModelType = MOLTYPE.ModelType AND MOL.ModelID = OCC.ModelID AND "
                                         "OCC.ObjectID = OBJ.ObjectID AND OBJ.ObjectType = TYP.ObjectType");
    // ModelSubtreeList goes between the parentheses as it stands, so it must already be a
    // comma-separated list of SQL values. The other scopes compare with a single id and add the
    // quotes here.
    switch (ReportScope) {
    case 4:
        // An empty list matches no model instead of every model of the repository.
        ResultWhere = m + QStringLiteral("MOL.ModelID IN (")
                      + (ModelSubtreeList.isEmpty() ? QStringLiteral("''") : ModelSubtreeList) + QStringLiteral(")")
                      + QStringLiteral(" AND ") + QStringLiteral("MOL.GroupID = GRP.GroupID") + QStringLiteral(" AND ")
                      + joins;
        break;
    // The model type filter m is left out, since the id already settles which model is read.
    case 3:
        ResultWhere = QStringLiteral("MOL.ModelID= '") + FQuotedId(ModelID) + QStringLiteral("'")
                      + QStringLiteral(" AND ") + QStringLiteral("MOL.GroupID = GRP.GroupID") + QStringLiteral(" AND ")
                      + joins;
        break;
    case 2:
        ResultWhere = QStringLiteral("GRP.GroupID = '") + FQuotedId(GroupID) + QStringLiteral("'")
                      + QStringLiteral(" AND ") + QStringLiteral("GRP.GroupID = MOL.GroupID") + QStringLiteral(" AND ")
                      + m + joins;
        break;
    // Scope 1 comes here, as does any value without a case of its own.
    default:
        ResultWhere = QStringLiteral("GRP.DatabaseID = '") + FQuotedId(DatabaseID) + QStringLiteral("'")
                      + QStringLiteral(" AND ") + QStringLiteral("GRP.GroupID = MOL.GroupID") + QStringLiteral(" AND ")
                      + m + joins;
        break;
    }

    // Row 0, or no current row, means no single object, and the checked object types apply. A
    // chosen object replaces that filter: its id is enough, and the type list is ignored.
    const int single = cboSingleObject->currentIndex();
    if (single < 1 || single >= SingleObjectID.size()) {
        int checkedTypes = 0;
        const QString t = checkedTerms(clbObjType, ObjTypeCode, QStringLiteral("OBJ.ObjectType="), checkedTypes);
        if (checkedTypes > 0 && checkedTypes < clbObjType->count())
            ResultWhere += QStringLiteral(" AND (") + t + QStringLiteral(")");
    } else {
        ResultWhere += QStringLiteral(" AND ") + QStringLiteral("OBJ.ObjectID = '")
                       + FQuotedId(SingleObjectID.at(single)) + QStringLiteral("'");
    }
}

// Follows the object report's steps, but each row stands for one connector occurrence with the
// objects at its two ends.
void TfrmWizardProcess::FBuildRelationshipReport()
{
    // The relationship titles lie five places after the object titles: a group takes entry 2 there
    // and entry 7 here.
    switch (ReportScope) {
    case 1: ResultTitle = ReportTitleText[6] + DatabaseName; break;
    case 2: ResultTitle = ReportTitleText[7] + GroupName; break;
    case 3: ResultTitle = ReportTitleText[8] + ModelName; break;
    case 4: ResultTitle = ReportTitleText[9] + ModelName; break;
    default: ResultTitle = ReportTitleText[5]; break;
    }
    if (!anyChecked(clbCxnProperty))
        FDefaultCxnFields();

    ResultSelect.clear();
    ResultOrderBy.clear();
    bool first = true;
    for (int row = 0; row < CxnFieldCount; ++row) {
        if (clbCxnProperty->item(row)->checkState() != Qt::Checked)
            continue;
        QString column = CxnFieldSQL[size_t(row)];
        const QString alias = FAlias(clbCxnProperty->item(row)->text());
        if (!alias.isEmpty() && alias != column)
            column += QStringLiteral(" AS ") + alias;
        // The first checked column carries DISTINCT and also gives the order, without the subquery
        // test of the object report. An expression with a subquery placed in this catalogue would
        // therefore reach the ORDER BY.
        if (first) {
            ResultSelect = ckbCxnDistinct->isChecked() ? QStringLiteral(" DISTINCT ") + column : column;
            const QString head = kfgTextBeforeSep(column, QStringLiteral(" AS"));
            ResultOrderBy = (head.isEmpty() ? column : head) + QStringLiteral(" ASC");
        } else {
            ResultSelect += QStringLiteral(", ") + column;
        }
        first = false;
    }

    // The object and occurrence tables appear twice, once for each end, so every condition on an
    // end must name the ORIGIN or the DESTINY side.
    ResultFrom = QStringLiteral("dbGroup GRP, dbModel MOL, dbModelType MOL_TYPE, dbConnector CXN, dbConnectorType TYP, "
                                "dbConnectorOcc OCC, ")
                 + QStringLiteral("dbObject ORIGIN, dbObject DESTINY, dbObjectOcc ORIG_OCC, dbObjectOcc DEST_OCC, "
                                  "dbObjectType ORIG_TYPE, dbObjectType DEST_TYPE");

    int checkedModelTypes = 0;
    QString m = checkedTerms(clbModType, ModTypeCode, QStringLiteral("MOL.ModelType="), checkedModelTypes);
    // With no type checked m is already empty. Unlike in the object report, a fully checked list
    // keeps its whole OR chain.
    if (checkedModelTypes == 1)
        m += QStringLiteral(" AND ");
    else if (checkedModelTypes > 1)
        m = u'(' + m + QStringLiteral(") AND ");

    // The texts of scopes 1 to 4 end in " AND " because the joins are appended directly after the
    // switch.
    switch (ReportScope) {
    case 1:
        ResultWhere = QStringLiteral("GRP.DatabaseID = '") + FQuotedId(DatabaseID) + QStringLiteral("'")
                      + QStringLiteral(" AND ") + QStringLiteral("GRP.GroupID = MOL.GroupID") + QStringLiteral(" AND ")
                      + m + QStringLiteral(" MOL.ModelType = MOL_TYPE.ModelType") + QStringLiteral(" AND ");
        break;
    case 2:
        ResultWhere = QStringLiteral("GRP.GroupID = '") + FQuotedId(GroupID) + QStringLiteral("'")
                      + QStringLiteral(" AND ") + QStringLiteral("GRP.GroupID = MOL.GroupID") + QStringLiteral(" AND ")
                      + m + QStringLiteral(" MOL.ModelType = MOL_TYPE.ModelType") + QStringLiteral(" AND ");
        break;
    case 3:
        ResultWhere = QStringLiteral("MOL.ModelID = '") + FQuotedId(ModelID) + QStringLiteral("'")
                      + QStringLiteral(" AND ") + QStringLiteral(" MOL.ModelType = MOL_TYPE.ModelType")
                      + QStringLiteral(" AND ") + QStringLiteral("MOL.GroupID = GRP.GroupID") + QStringLiteral(" AND ");
        break;
    case 4:
        // An empty list matches no model instead of every model of the repository.
        ResultWhere = QStringLiteral("MOL.ModelID IN (")
                      + (ModelSubtreeList.isEmpty() ? QStringLiteral("''") : ModelSubtreeList) + QStringLiteral(")")
                      + QStringLiteral(" AND ") + m + QStringLiteral(" MOL.ModelType = MOL_TYPE.ModelType")
                      + QStringLiteral(" AND ") + QStringLiteral("MOL.GroupID = GRP.GroupID") + QStringLiteral(" AND ");
        break;
    default:
        kfgShowPlainMessage(QStringLiteral("Invalid selection"));
        ResultWhere.clear();
        break;
    }
    // The connector occurrence OCC is the hub: it leads to the model, to the connector, and
    // through its two occurrence ids to the objects and their types. These are inner joins, so an
    // occurrence whose origin or destination finds no match is absent from the report.
    ResultWhere += QStringLiteral(
        "MOL.ModelID = OCC.ModelID AND OCC.ConnectorID = CXN.ConnectorID AND CXN.ConnectorType = TYP.ConnectorType AND "
        "OCC.ObjectOccIDOrigin = ORIG_OCC.ObjectOccID AND ORIG_OCC.ObjectID = ORIGIN.ObjectID AND "
        "ORIGIN.ObjectType =  ORIG_TYPE.ObjectType AND OCC.ObjectOccIDDestiny = DEST_OCC.ObjectOccID AND "
        "DEST_OCC.ObjectID = DESTINY.ObjectID AND DESTINY.ObjectType =  DEST_TYPE.ObjectType");

    int checkedTypes = 0;
    const QString t = checkedTerms(clbCxnType, CxnTypeCode, QStringLiteral("CXN.ConnectorType="), checkedTypes);
    // The parentheses keep the OR chain from escaping the joins before it. None or all checked
    // adds nothing.
    if (checkedTypes > 0 && checkedTypes < clbCxnType->count())
        ResultWhere += QStringLiteral(" AND (") + t + QStringLiteral(")");
}
