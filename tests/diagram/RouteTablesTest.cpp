// Every row of the route case tables, checked against the route record. The expected route is
// worked out here from the row's own text (condition, points, movable coordinate) by a small
// evaluator of that notation, so the tables themselves are the oracle, not the builders.
#include "diagram/kClassPath.h"

#include "support/ObjControlSupport.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "RouteTableRows.inc"

namespace {

// A layout as the notation names it: the edges of the origin (O) and destination (D) rectangles,
// the dock points o and d, and the margin M. findFixture fills it by position, so the order of the
// fields matters.
struct Geometry
{
    int OL, OT, OR, OB, DL, DT, DR, DB;
    int ox, oy, dx, dy;
    double M;
    // Stays 0 while a layout is being searched for; checkRoute sets it from the movable segment
    // before it works out the points, which may name H.
    double H = 0;
};

// ---- the notation: + − × min max mid trunc, comparisons (chained), and, or ----
struct Expr
{
    enum Kind { Num, Var, Add, Sub, Mul, Min, Max, Mid, Trunc, Cmp, And, Or } kind;
    double value = 0;
    QString name;
    // One character per comparison of a Cmp chain, so args holds one entry more: "a ≤ b < c" gives
    // "≤<" and three args.
    QString op;
    std::vector<std::unique_ptr<Expr>> args;
};

// Recursive descent with one method per level, loosest first: or, and, comparison chain, sum,
// product, factor. Text that cannot be read throws std::runtime_error. The constructor's
// simplified() turns each run of white space into one blank, so skip() needs to know only ' '.
class Parser
{
public:
    explicit Parser(const QString& pText) : FText(pText.simplified()) {}
    // Demands that the whole text is used up; otherwise a condition with an unknown operator would
    // be judged by its first part alone.
    std::unique_ptr<Expr> parseCondition()
    {
        auto e = parseOr();
        skip();
        if (FPos != FText.size())
            throw std::runtime_error(("trailing text in " + FText).toStdString());
        return e;
    }
    // Public too, because points and movable coordinates are bare sums without comparisons.
    std::unique_ptr<Expr> parseSum();

private:
    void skip()
    {
        while (FPos < FText.size() && FText[FPos] == ' ')
            ++FPos;
    }
    // Steps over blanks first, and that step stays even when the token does not match. Near the
    // end of the text mid() returns fewer characters, so the comparison simply fails.
    bool eat(const QString& pToken)
    {
        skip();
        if (FText.mid(FPos, pToken.size()) == pToken) {
            FPos += pToken.size();
            return true;
        }
        return false;
    }
    std::unique_ptr<Expr> node(Expr::Kind pKind)
    {
        auto e = std::make_unique<Expr>();
        e->kind = pKind;
        return e;
    }
    std::unique_ptr<Expr> parseOr()
    {
        auto left = parseAnd();
        while (eat(" or") || eat("or ")) {
            auto e = node(Expr::Or);
            e->args.push_back(std::move(left));
            e->args.push_back(parseAnd());
            left = std::move(e);
        }
        return left;
    }
    std::unique_ptr<Expr> parseAnd()
    {
        auto left = parseChain();
        // The blank inside the token keeps a longer word that merely begins with "and" from being
        // taken for the operator.
        while (eat("and ")) {
            auto e = node(Expr::And);
            e->args.push_back(std::move(left));
            e->args.push_back(parseChain());
            left = std::move(e);
        }
        return left;
    }
    // Gathers a whole chain in one node, so the middle value of "a ≤ b < c" is written and
    // evaluated once.
    std::unique_ptr<Expr> parseChain()
    {
        auto first = parseSum();
        auto chain = node(Expr::Cmp);
        chain->args.push_back(std::move(first));
        for (;;) {
            QString op;
            for (const QString candidate : {"≤", "≥", "≠", "<", ">", "="})
                if (eat(candidate)) {
                    op = candidate;
                    break;
                }
            if (op.isEmpty())
                break;
            chain->op += op;
            chain->args.push_back(parseSum());
        }
        // Without an operator the sum is handed up as it is, which lets the and/or levels sit on
        // top of plain values as well.
        if (chain->args.size() == 1)
            return std::move(chain->args[0]);
        return chain;
    }
    std::unique_ptr<Expr> parseTerm()
    {
        auto left = parseFactor();
        while (eat("×")) {
            auto e = node(Expr::Mul);
            e->args.push_back(std::move(left));
            e->args.push_back(parseFactor());
            left = std::move(e);
        }
        return left;
    }
    // Reads a function call, a sum in parentheses, an unsigned number or a name. Parentheses hold
    // sums only, so a comparison inside them ends in "missing )".
    std::unique_ptr<Expr> parseFactor()
    {
        skip();
        // The words include their opening parenthesis, so a name that starts with the same letters
        // is still read as a name.
        for (const auto& [word, kind] : {std::pair{QString("min("), Expr::Min}, std::pair{QString("max("), Expr::Max},
                                        std::pair{QString("mid("), Expr::Mid}, std::pair{QString("trunc("), Expr::Trunc}}) {
            if (eat(word)) {
                auto e = node(kind);
                e->args.push_back(parseSum());
                while (eat(","))
                    e->args.push_back(parseSum());
                if (!eat(")"))
                    throw std::runtime_error("missing )");
                return e;
            }
        }
        if (eat("(")) {
            auto e = parseSum();
            if (!eat(")"))
                throw std::runtime_error("missing )");
            return e;
        }
        skip();
        int start = FPos;
        if (FPos < FText.size() && FText[FPos].isDigit()) {
            while (FPos < FText.size() && (FText[FPos].isDigit() || FText[FPos] == '.'))
                ++FPos;
            auto e = node(Expr::Num);
            e->value = FText.mid(start, FPos - start).toDouble();
            return e;
        }
        // The dot belongs to the name, which makes "O.L" a single variable; a digit ends it.
        while (FPos < FText.size() && (FText[FPos].isLetter() || FText[FPos] == '.' || FText[FPos] == '_'))
            ++FPos;
        if (FPos == start)
            throw std::runtime_error(("cannot read " + FText.mid(start)).toStdString());
        auto e = node(Expr::Var);
        e->name = FText.mid(start, FPos - start);
        return e;
    }

    QString FText;
    int FPos = 0;
};

// Groups from the left: "a − b − c" becomes (a − b) − c. The grouping shows in the result, because
// eval may cut after every step. Both the typographic minus and the hyphen are accepted.
std::unique_ptr<Expr> Parser::parseSum()
{
    auto left = parseTerm();
    for (;;) {
        Expr::Kind kind;
        if (eat("+"))
            kind = Expr::Add;
        else if (eat("−") || eat("-"))
            kind = Expr::Sub;
        else
            break;
        auto e = node(kind);
        e->args.push_back(std::move(left));
        e->args.push_back(parseTerm());
        left = std::move(e);
    }
    return left;
}

// In a coordinate every sum with the margin is cut toward zero; conditions compare real values,
// except inside min and max, whose arguments are coordinates.
double eval(const Expr& e, const Geometry& g, bool pCoordinate)
{
    // The coordinate flag is passed down the tree unchanged, except where a node below sets its
    // own.
    auto sub = [&](int i, bool coordinate) { return eval(*e.args[size_t(i)], g, coordinate); };
    switch (e.kind) {
    case Expr::Num: return e.value;
    case Expr::Var: {
        // Two maps, because pointers to double members and to int members are different types. A
        // name in neither map throws, so a misspelt table cell fails the test instead of counting
        // as 0.
        static const std::map<QString, double Geometry::*> doubles = {{"M", &Geometry::M}, {"H", &Geometry::H}};
        static const std::map<QString, int Geometry::*> ints = {
            {"O.L", &Geometry::OL}, {"O.T", &Geometry::OT}, {"O.R", &Geometry::OR}, {"O.B", &Geometry::OB},
            {"D.L", &Geometry::DL}, {"D.T", &Geometry::DT}, {"D.R", &Geometry::DR}, {"D.B", &Geometry::DB},
            {"o.x", &Geometry::ox}, {"o.y", &Geometry::oy}, {"d.x", &Geometry::dx}, {"d.y", &Geometry::dy}};
        if (auto it = doubles.find(e.name); it != doubles.end())
            return g.*(it->second);
        if (auto it = ints.find(e.name); it != ints.end())
            return g.*(it->second);
        throw std::runtime_error(("unknown name " + e.name).toStdString());
    }
    // With M = 7.5, 428 + M + M as a coordinate is 435.5 cut to 435, then 442.5 cut to 442. In a
    // condition the same sum is 443.
    case Expr::Add: {
        const double v = sub(0, pCoordinate) + sub(1, pCoordinate);
        return pCoordinate ? std::trunc(v) : v;
    }
    case Expr::Sub: {
        const double v = sub(0, pCoordinate) - sub(1, pCoordinate);
        return pCoordinate ? std::trunc(v) : v;
    }
    case Expr::Mul: return sub(0, pCoordinate) * sub(1, pCoordinate);
    case Expr::Min: return std::min(sub(0, true), sub(1, true));
    case Expr::Max: return std::max(sub(0, true), sub(1, true));
    case Expr::Mid: return std::trunc((sub(0, true) + sub(1, true)) / 2);
    // The argument is evaluated uncut, so the cut falls once, on the finished value: trunc(428 + M
    // + M) is 443 with M = 7.5, not 442.
    case Expr::Trunc: return std::trunc(sub(0, false));
    case Expr::And: return sub(0, pCoordinate) != 0 && sub(1, pCoordinate) != 0;
    case Expr::Or: return sub(0, pCoordinate) != 0 || sub(1, pCoordinate) != 0;
    case Expr::Cmp: {
        double left = sub(0, pCoordinate);
        // Each right-hand value becomes the left-hand one of the next comparison, and the first
        // that fails makes the whole chain 0.
        for (int i = 0; i < e.op.size(); ++i) {
            const double right = sub(i + 1, pCoordinate);
            const QChar op = e.op[i];
            const bool holds = op == u'≤' ? left <= right : op == u'≥' ? left >= right : op == u'<' ? left < right
                             : op == u'>' ? left > right : op == u'≠' ? left != right : left == right;
            if (!holds)
                return 0;
            left = right;
        }
        return 1;
    }
    }
    return 0;
}

// Splits on commas outside parentheses.
QStringList splitTop(const QString& pText)
{
    // Counting depth keeps "(a, min(b, c)), (d, e)" as two points. checkRoute then strips a
    // point's outer parentheses and splits again to get x and y.
    QStringList parts;
    int depth = 0;
    QString current;
    for (QChar c : pText) {
        if (c == '(')
            ++depth;
        if (c == ')')
            --depth;
        if (c == ',' && depth == 0) {
            parts << current.trimmed();
            current.clear();
        } else
            current += c;
    }
    // The last part has no comma after it; a blank one is dropped, so empty text gives an empty
    // list.
    if (!current.trimmed().isEmpty())
        parts << current.trimmed();
    return parts;
}

// One line of the tables. A destSide of 0 means that the row holds for any side, and text keeps
// the untouched line for failure messages and for telling rows apart.
struct Row
{
    int originSide, region, destSide;
    QString condition, points, type, movable;
    QString text;
};

std::vector<Row> readRows()
{
    std::vector<Row> rows;
    for (const QString& line : QString::fromUtf8(kRouteTableRows).split('\n', Qt::SkipEmptyParts)) {
        const QStringList cells = line.split('|');
        Row row;
        row.text = line;
        row.originSide = cells[0].trimmed().toInt();
        // Only the leading number of this cell counts, and words after it are ignored. Cells are
        // taken by position, so a line needs at least seven.
        row.region = cells[1].trimmed().section(' ', 0, 0).toInt();
        const QString side = cells[2].trimmed();
        row.destSide = side == "any" ? 0 : side.section(' ', 0, 0).toInt();
        row.condition = cells[3].trimmed();
        row.points = cells[4].trimmed();
        row.type = cells[5].trimmed();
        row.movable = cells[6].trimmed();
        rows.push_back(row);
    }
    return rows;
}

// Numbers the 3 × 3 grid around the origin line by line, from 2 at the upper left to 10 at the
// lower right. Region 6 is the middle, where the rectangles meet on both axes. Touching edges
// count as meeting: DL = 428 against OR = 428 gives column 1.
int regionOf(const Geometry& g)
{
    const int column = g.DR < g.OL ? 0 : (g.OR < g.DL ? 2 : 1);
    const int line = g.DB < g.OT ? 0 : (g.OB < g.DT ? 2 : 1);
    return 2 + line * 3 + column;
}

// Docks 3 to 5 lie on the top edge, 6 to 8 on the bottom, 9 to 11 on the left and 12 to 14 on the
// right, at a quarter, half and three quarters of it. For the rectangle 300, 300, 428, 380, dock 3
// is (332, 300) and dock 13 is (428, 340). Other dock numbers must not be passed.
QPoint dockPoint(int pLeft, int pTop, int pRight, int pBottom, int pDock)
{
    const double f[] = {0.25, 0.5, 0.75};
    if (pDock >= 3 && pDock <= 5)
        return {int(std::trunc(pLeft + (pRight - pLeft) * f[pDock - 3])), pTop};
    if (pDock >= 6 && pDock <= 8)
        return {int(std::trunc(pLeft + (pRight - pLeft) * f[pDock - 6])), pBottom};
    if (pDock >= 9 && pDock <= 11)
        return {pLeft, int(std::trunc(pTop + (pBottom - pTop) * f[pDock - 9]))};
    return {pRight, int(std::trunc(pTop + (pBottom - pTop) * f[pDock - 12]))};
}

// Sides run from 3 to 6 in the order top, bottom, left, right, with three docks each; adding 0 to
// 2 to the result gives a dock of that side.
int firstDockOfSide(int pSide)
{
    return pSide == 3 ? 3 : pSide == 4 ? 6 : pSide == 5 ? 9 : 12;
}

struct Fixture
{
    Geometry g;
    int originDock, destDock;
};

// The first layout, on a fixed walk, whose destination lies in the row's region and fulfils
// the row's condition.
std::optional<Fixture> findFixture(const Row& pRow, const Expr* pCondition, double pMargin)
{
    const int widths[][2] = {{128, 80}, {40, 200}, {200, 40}, {120, 120}};
    // A row for any side is tried on side 6, the right edge. checkGivenCases makes the same
    // choice, and the two must agree.
    const int destSide = pRow.destSide == 0 ? 6 : pRow.destSide;
    for (const auto& size : widths)
        for (int top = 40; top <= 640; top += 20)
            for (int left = 0; left <= 700; left += 20)
                for (int od = 0; od < 3; ++od)
                    for (int dd = 0; dd < 3; ++dd) {
                        Fixture f;
                        // The origin never moves, and checkRoute places its object at these same
                        // bounds. The dock points start as zeros because they depend on the docks
                        // chosen below, and must be filled in before the condition is evaluated.
                        f.g = Geometry{300, 300, 428, 380, left, top, left + size[0], top + size[1], 0, 0, 0, 0, pMargin};
                        if (regionOf(f.g) != pRow.region)
                            continue;
                        f.originDock = firstDockOfSide(pRow.originSide) + od;
                        f.destDock = firstDockOfSide(destSide) + dd;
                        const QPoint o = dockPoint(300, 300, 428, 380, f.originDock);
                        const QPoint d = dockPoint(f.g.DL, f.g.DT, f.g.DR, f.g.DB, f.destDock);
                        f.g.ox = o.x(); f.g.oy = o.y(); f.g.dx = d.x(); f.g.dy = d.y();
                        // A null condition accepts the first layout of the right region. Trying
                        // all nine dock pairs matters for conditions that compare dock points
                        // rather than edges.
                        if (pCondition && eval(*pCondition, f.g, false) == 0)
                            continue;
                        return f;
                    }
    return std::nullopt;
}

// Any word other than "simple" and "normal" counts as special.
ePathType typeOf(const QString& pType)
{
    return pType == "simple" ? ePathTypeSimple : pType == "normal" ? ePathTypeNormal : ePathTypeSpecial;
}

// What the row says of the movable segment.
struct Movable
{
    bool vertical = false;        // the axis letter is y
    // The coordinates the segment takes at 0 and at 100 percent.
    int break0 = 0, break100 = 0;
    int H = 0;
    std::optional<QString> exists;  // condition text after "exists only when"
};

// Reads the movable cell in one of three spellings: both breaks written out, N(a→b) for a segment
// that slides between two coordinates, or S+(a) and S−(a) for one that moves away from a. The axis
// letter in front and the condition at the end are taken off first.
Movable movableOf(const Row& pRow, Geometry pGeometry, int pPercent)
{
    Movable m;
    QString text = pRow.movable;
    const int exists = text.indexOf("; exists only when ");
    if (exists >= 0) {
        m.exists = text.mid(exists + int(QString("; exists only when ").size()));
        text = text.left(exists);
    }
    m.vertical = text.startsWith('y');
    text = text.mid(1).trimmed();
    auto coordinate = [&](const QString& pExpr) {
        Parser parser(pExpr);
        return int(eval(*parser.parseSum(), pGeometry, true));
    };
    auto normal = [&](int a, int b) {
        m.break0 = a;
        m.break100 = b;
        // Runs from a at 0 percent to b at 100. With a = 100, b = 201 and 30 percent it is 201 −
        // 70.7 = 130.3, cut to 130.
        m.H = int(std::trunc(b + double((100 - pPercent) * (a - b)) / 100.0));
    };
    if (text.startsWith(": HotSpotBreak_0 = ")) {
        const QString rest = text.mid(int(QString(": HotSpotBreak_0 = ").size()));
        const QString a = rest.section(", HotSpotBreak_100 = ", 0, 0);
        const QString b = rest.section(", HotSpotBreak_100 = ", 1).section(", H by", 0, 0);
        normal(coordinate(a), coordinate(b));
    } else if (text.startsWith("N(")) {
        const QString inner = text.mid(2, text.lastIndexOf(')') - 2);
        normal(coordinate(inner.section("→", 0, 0)), coordinate(inner.section("→", 1)));
    } else {
        const bool minus = text.startsWith("S−");
        const int close = text.indexOf("), then");
        const QString inner = close >= 0 ? text.mid(3, close - 3) : text.mid(3, text.lastIndexOf(')') - 3);
        const int a = coordinate(inner);
        // The distance grows by 0.6 margins per percent and is rounded to the nearest whole
        // number: 10 percent gives 120 with M = 20 and 45 with M = 7.5. At 100 percent it reaches
        // the 60 margins used for break100.
        const int r = int(std::floor(pPercent * 0.6 * pGeometry.M + 0.5));
        m.break0 = a;
        m.H = minus ? a - r : a + r;
        m.break100 = int(std::trunc(a + (minus ? -60 : 60) * pGeometry.M));
        // Only a row with a "then" part has this lower limit: H below the margin becomes the
        // margin cut to a whole number, 7 for M = 7.5.
        if (close >= 0 && m.H < pGeometry.M)
            m.H = int(std::trunc(pGeometry.M));
    }
    return m;
}

struct Scenario
{
    ePathType before;
    int percent;
};

// The route the row's own text gives on the layout, checked against the record's (routed with
// the case given, when one is).
void checkRoute(const Row& pRow, const Fixture* fixture, int pZoomTag, const kRouteCase* pGiven = nullptr)
{
    // Overlapping rectangles in region 6 are joined by a simple route, whatever type the row
    // names.
    const ePathType type = pRow.region == 6 ? ePathTypeSimple : typeOf(pRow.type);

    objtest::Window window;
    window.Tag = pZoomTag;
    comTObj origin, destiny;
    origin.SetParent(&window);
    destiny.SetParent(&window);
    origin.SetBounds(300, 300, 128, 80);
    destiny.SetBounds(fixture->g.DL, fixture->g.DT, fixture->g.DR - fixture->g.DL, fixture->g.DB - fixture->g.DT);

    const ePathType other = type == ePathTypeNormal ? ePathTypeSpecial : ePathTypeNormal;
    // Same type before: the percent is kept. Another type before: it takes the type's default.
    const Scenario scenarios[] = {{type, type == ePathTypeNormal ? 30 : 10}, {other, 77}};
    for (const Scenario& scenario : scenarios) {
        kClassPath path;
        path.cReset();
        path.PathType = scenario.before;
        // Set beforehand so that a route without a movable segment has to clear it; the check
        // further down would otherwise pass by default.
        path.HotSpotExists = true;
        // The case has to be given before cSetEnds, which does the routing.
        if (pGiven)
            path.cGiveCase(*pGiven);
        ASSERT_TRUE(path.cSetEnds(&origin, fixture->originDock, &destiny, fixture->destDock, scenario.percent, 0));
        ASSERT_TRUE(path.Routed);
        EXPECT_EQ(path.Region, pRow.region);
        EXPECT_EQ(path.PathType, type);
        int percent = scenario.percent;
        if (type == ePathTypeSimple)
            percent = 0;
        else if (scenario.before != type)
            percent = type == ePathTypeNormal ? 50 : 0;
        EXPECT_EQ(path.HotSpotPercent, percent) << "before " << scenario.before;

        Geometry g = fixture->g;
        std::optional<Movable> movable;
        // H comes first, since the points and the "exists only when" condition can both refer to
        // it.
        if (pRow.region != 6 && pRow.movable != "—") {
            movable = movableOf(pRow, g, percent);
            g.H = movable->H;
        }
        // The row lists only the bends, so the dock points are added at both ends. In region 6
        // they are the whole route.
        std::vector<QPoint> expected{{g.ox, g.oy}};
        if (pRow.region != 6) {
            QString text = pRow.points;
            for (const QString& point : splitTop(text)) {
                const QStringList xy = splitTop(point.mid(1, point.size() - 2));
                expected.emplace_back(int(eval(*Parser(xy[0]).parseSum(), g, true)),
                                      int(eval(*Parser(xy[1]).parseSum(), g, true)));
            }
        }
        expected.emplace_back(g.dx, g.dy);
        // Stops here on a different count, so the loop below compares only points that both sides
        // have.
        ASSERT_EQ(path.QuantPoints, int(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(path.Points[i], expected[i]) << "point " << i;

        if (!movable) {
            EXPECT_FALSE(path.HotSpotExists);
            continue;
        }
        bool exists = true;
        // Evaluated as a coordinate, unlike a row's main condition, so sums with the margin are
        // cut before they are compared.
        if (movable->exists)
            exists = eval(*Parser(*movable->exists).parseCondition(), g, true) != 0;
        EXPECT_EQ(path.HotSpotExists, exists);
        EXPECT_EQ(path.HotSpotVertical, movable->vertical);
        EXPECT_EQ(path.HotSpotBreak_0, movable->break0);
        EXPECT_EQ(path.HotSpotBreak_100, movable->break100);
        // The handle sits in the middle of the first segment that lies on H.
        const QStringList listed = splitTop(pRow.points);
        int first = 0;
        while (first < listed.size() && !listed[first].contains('H'))
            ++first;
        // Index 0 of expected is the origin dock, so listed point n is expected point n + 1. With
        // H first in listed point 0, the segment runs from expected 1 to 2. A row with a movable
        // segment must therefore name H in at least one point.
        const QPoint a = expected[size_t(first + 1)];
        const QPoint b = expected[size_t(first + 2)];
        EXPECT_EQ(path.HotSpotPoint, QPoint(int(std::trunc((a.x() + b.x()) / 2.0)), int(std::trunc((a.y() + b.y()) / 2.0))));
    }
}

// The margin and the zoom tag must belong together: 20 at tag 1000, and 20 × 375 / 1000 = 7.5 at
// tag 375.
void checkRow(const Row& pRow, double pMargin, int pZoomTag)
{
    SCOPED_TRACE(pRow.text.toStdString() + " margin " + std::to_string(pMargin));
    std::unique_ptr<Expr> condition;
    if (pRow.condition != "—")
        condition = Parser(pRow.condition).parseCondition();
    const auto fixture = findFixture(pRow, condition.get(), pMargin);
    ASSERT_TRUE(fixture.has_value()) << "no layout fits the row";
    checkRoute(pRow, &*fixture, pZoomTag);
}

// The same search as in checkRow, but a missing layout is returned to the caller instead of
// failing here.
std::optional<Fixture> fixtureOf(const Row& pRow, double pMargin)
{
    std::unique_ptr<Expr> condition;
    if (pRow.condition != "—")
        condition = Parser(pRow.condition).parseCondition();
    return findFixture(pRow, condition.get(), pMargin);
}

// Each row's case, taken at natural size from a layout of that row, given to the routing of
// layouts that by themselves take another row of the same faces: one of the same region (another
// condition's row) and one of the next region that has such a row. The route follows the given
// row's own text on those layouts, at natural size and at 37.5 %.
void checkGivenCases(double pMargin, int pZoomTag)
{
    const std::vector<Row> rows = readRows();
    int routed = 0, otherwise = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.toStdString() + " margin " + std::to_string(pMargin));
        // Searched with the margin of natural size even when pMargin is smaller, because the case
        // is taken at that size and only then carried over to the zoomed layout.
        const auto own = fixtureOf(row, 20.0);
        ASSERT_TRUE(own.has_value()) << "no layout fits the row";
        kClassPath natural;
        natural.cReset();
        const kRouteCase given = natural.cCaseFor(TRect{own->g.OL, own->g.OT, own->g.OR, own->g.OB}, own->originDock,
                                                  TRect{own->g.DL, own->g.DT, own->g.DR, own->g.DB}, own->destDock);
        ASSERT_EQ(given.Region, row.region);
        const int destSide = row.destSide == 0 ? 6 : row.destSide;
        const Row* sameRegion = nullptr;
        const Row* nextRegion = nullptr;
        for (size_t step = 1; step < rows.size(); ++step) {
            // Walks on from the row after this one and wraps round at the end, so the row never
            // meets itself. The index comes from the row's address, which is why the loop must
            // hold a reference into rows and not a copy.
            const Row& other = rows[(size_t(&row - rows.data()) + step) % rows.size()];
            // The faces must agree, since the given case's docks are put on the other layout; a
            // row for any destination side fits too.
            if (other.originSide != row.originSide || (other.destSide != 0 && other.destSide != destSide))
                continue;
            if (other.region == row.region && !sameRegion && other.text != row.text)
                sameRegion = &other;
            if (other.region != row.region && !nextRegion)
                nextRegion = &other;
        }
        for (const Row* other : {sameRegion, nextRegion}) {
            if (!other)
                continue;
            SCOPED_TRACE("on a layout of " + other->text.toStdString());
            Row layoutRow = *other;
            // Pins an "any" row to the side in use, so the layout is found with docks of the same
            // faces.
            layoutRow.destSide = destSide;
            auto layout = fixtureOf(layoutRow, pMargin);
            ASSERT_TRUE(layout.has_value());
            // The given case's docks, on the other layout's rectangles.
            layout->originDock = own->originDock;
            layout->destDock = own->destDock;
            // The dock points found by the search belong to other docks and have to be worked out
            // again before the row's text is evaluated.
            const QPoint lo = dockPoint(layout->g.OL, layout->g.OT, layout->g.OR, layout->g.OB, layout->originDock);
            const QPoint ld = dockPoint(layout->g.DL, layout->g.DT, layout->g.DR, layout->g.DB, layout->destDock);
            layout->g.ox = lo.x();
            layout->g.oy = lo.y();
            layout->g.dx = ld.x();
            layout->g.dy = ld.y();
            checkRoute(row, &*layout, pZoomTag, &given);
            ++routed;
            // How many of these layouts take another case by themselves: the ones that prove it.
            objtest::Window window;
            window.Tag = pZoomTag;
            comTObj origin, destiny;
            origin.SetParent(&window);
            destiny.SetParent(&window);
            origin.SetBounds(300, 300, 128, 80);
            destiny.SetBounds(layout->g.DL, layout->g.DT, layout->g.DR - layout->g.DL, layout->g.DB - layout->g.DT);
            // Routes the same ends without a given case; this path hides the fixture of the same
            // name from here on.
            kClassPath own;
            own.cReset();
            own.cSetEnds(&origin, layout->originDock, &destiny, layout->destDock, 50, 0);
            otherwise += own.cCaseTaken() == given ? 0 : 1;
        }
    }
    // Every row was given to a layout of another region, and most of the layouts take another
    // case by themselves.
    EXPECT_GE(routed, int(rows.size()));
    // Each row is tried on at most two layouts. If the rectangles led to the given case anyway,
    // the route checks would pass even with the given case ignored.
    EXPECT_GT(otherwise, int(rows.size())) << otherwise << " of " << routed;
}

} // namespace

TEST(RouteTables, EveryRowAtFullZoom)
{
    const auto rows = readRows();
    // Guards the loop itself: a row lost from the tables would otherwise go unnoticed.
    ASSERT_EQ(rows.size(), 162u);
    for (const Row& row : rows)
        checkRow(row, 20.0, 1000);
}

// The half in 7.5 is what makes the cuts visible: 300 − M is 292 as a coordinate but 292.5 in a
// condition. With a margin of 20 both are 280.
TEST(RouteTables, EveryRowAtThreeEighthsZoomCutsMarginTerms)
{
    for (const Row& row : readRows())
        checkRow(row, 7.5, 375);
}

TEST(RouteTables, AGivenCaseIsTakenWhateverTheRectanglesGive)
{
    checkGivenCases(20.0, 1000);
}

// Combines a case taken at margin 20 with points worked out at 7.5, so the case has to hold
// independently of zoom.
TEST(RouteTables, AGivenCaseIsTakenWhateverTheRectanglesGiveAtThreeEighthsZoom)
{
    checkGivenCases(7.5, 375);
}
