#include "repository/kClassColorTheme.h"

#include "platform/AdoCollation.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "platform/AdoWholeRun.h"
#include "repository/kClassAdoParam.h"
#include "repository/kSeedProgress.h"
#include "repository/kfgBatch.h"
#include "repository/kfgObjectTypes.h"
#include "repository/kfgRecords.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"
#include "util/kfgSystem.h"

#include <QCursor>
#include <QGuiApplication>

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>

namespace {

// The category table: 178 codes in 29 categories, in the order a theme writes them.
const std::vector<int> kCategoryCodes[kClassColorTheme::CategoryCount] = {
    {109, 93, 94, 97, 95, 96, 98, 99, 86, 87, 88, 89},                                        // 1 free shapes
    {82, 83, 84, 85},                                                                         // 2 titles
    {141, 80},                                                                                // 3 annotation, text
    {145, 147, 239, 240, 243, 244},                                                           // 4 pools
    {146, 148, 241, 242, 245, 246},                                                           // 5 lanes
    {5, 10, 7, 231, 232, 233},                                                                // 6 processes
    {190, 191, 192, 193, 194, 195, 196, 197, 130, 131, 132, 133, 134, 135, 234, 235},        // 7 tasks
    {150, 151, 152, 153, 154, 155, 156},                                                      // 8 gateways
    {160, 161, 162, 166, 205, 168, 206, 207, 167, 164, 163, 165},                             // 9 start events
    {170, 171, 214, 172, 176, 208, 215, 178, 179, 209, 210, 177, 216, 174, 173, 175},        // 10 intermediate
    {180, 181, 182, 186, 211, 188, 212, 213, 187, 184, 183, 185, 189},                        // 11 end events
    {140, 143, 144, 142},                                                                     // 12 data, group
    {11, 16, 17},                                                                             // 13 activities
    {13, 237},                                                                                // 14 events
    {14, 238},                                                                                // 15 interfaces
    {15, 90, 91, 92},                                                                         // 16 operators
    {20, 21, 220, 23, 22, 26, 24, 25},                                                        // 17 organisation
    {30, 31, 32, 33, 35, 34, 36},                                                             // 18 systems
    {59, 58, 50, 56, 52, 57, 51, 53, 54, 55},                                                 // 19 documents
    {120, 121, 122, 123, 124},                                                                // 20 infrastructure
    {100, 102, 103, 104, 101},                                                                // 21 impacts
    {27, 28, 29, 227},                                                                        // 22 competences
    {40, 41},                                                                                 // 23 products
    {200},                                                                                    // 24 perspective
    {201},                                                                                    // 25 strategy
    {202, 203, 46, 47, 48},                                                                   // 26 tactics
    {12, 111, 110, 112, 236},                                                                 // 27 objectives
    {60, 61, 62, 63, 64, 65},                                                                 // 28 risk, audit
    {72, 73, 71, 70},                                                                         // 29 improvement
};

enum eEffect { Flat, Raised, RaisedShadow };

// One cell of a theme column: fill, border, effects and (pools, lanes, perspective, strategy) head.
struct kCell
{
    int fr, fg, fb, br, bg, bb;
    eEffect effect;
    int hr = 0, hg = 0, hb = 0;
};

kColorStyle FStyle(const kCell& c, bool pUpdateOccurrences)
{
    kColorStyle style;
    style.Color = kfgRGB(quint8(c.fr), quint8(c.fg), quint8(c.fb));
    style.BorderColor = kfgRGB(quint8(c.br), quint8(c.bg), quint8(c.bb));
    style.Draw3D = c.effect != Flat;
    style.DrawShadow = c.effect == RaisedShadow;
    style.ColorLaneHead = kfgRGB(quint8(c.hr), quint8(c.hg), quint8(c.hb));
    style.UpdateOccurrences = pUpdateOccurrences;
    return style;
}

// Categories 1 to 5 of every theme but "VIMO Legacy".
const kCell kSharedCells[5] = {
    {245, 245, 245, 110, 110, 110, Flat},
    {150, 150, 150, 110, 110, 110, Flat},
    {240, 240, 240, 64, 64, 64, Raised},
    {255, 255, 255, 64, 64, 64, Raised, 255, 255, 255},
    {245, 245, 245, 64, 64, 64, Raised, 210, 210, 210},
};

const kCell kLegacyCells[29] = {
    {112, 146, 190, 64, 64, 64, Flat},
    {70, 100, 150, 64, 64, 64, Flat},
    {210, 227, 211, 64, 64, 64, Raised},
    {255, 255, 255, 64, 64, 64, Raised, 255, 255, 255},
    {235, 235, 235, 64, 64, 64, Raised, 255, 255, 102},
    {102, 255, 153, 64, 64, 64, RaisedShadow},
    {102, 255, 153, 64, 64, 64, RaisedShadow},
    {255, 255, 255, 64, 64, 64, RaisedShadow},
    {248, 226, 254, 64, 64, 64, RaisedShadow},
    {231, 167, 252, 64, 64, 64, RaisedShadow},
    {211, 95, 250, 64, 64, 64, RaisedShadow},
    {170, 255, 255, 64, 64, 64, RaisedShadow},
    {102, 255, 153, 64, 64, 64, RaisedShadow},
    {231, 167, 252, 64, 64, 64, RaisedShadow},
    {222, 222, 222, 64, 64, 64, RaisedShadow},
    {222, 222, 222, 64, 64, 64, RaisedShadow},
    {255, 255, 102, 64, 64, 64, RaisedShadow},
    {160, 190, 255, 64, 64, 64, RaisedShadow},
    {170, 255, 255, 64, 64, 64, RaisedShadow},
    {90, 140, 200, 64, 64, 64, RaisedShadow},
    {0, 162, 158, 64, 64, 64, RaisedShadow},
    {244, 191, 104, 64, 64, 64, RaisedShadow},
    {200, 199, 142, 64, 64, 64, RaisedShadow},
    {211, 211, 211, 64, 64, 64, Raised, 255, 255, 102},
    {255, 255, 255, 64, 64, 64, Flat, 255, 255, 102},
    {249, 243, 181, 64, 64, 64, RaisedShadow},
    {255, 176, 137, 64, 64, 64, RaisedShadow},
    {255, 53, 53, 64, 64, 64, RaisedShadow},
    {255, 0, 255, 64, 64, 64, RaisedShadow},
};

// Categories 6 to 29 of the other three built-in themes.
const kCell kNeoCells[24] = {
    {200, 225, 255, 110, 125, 140, RaisedShadow},
    {200, 225, 255, 110, 125, 140, RaisedShadow},
    {220, 220, 220, 110, 110, 110, RaisedShadow},
    {215, 255, 235, 105, 190, 100, RaisedShadow},
    {255, 255, 170, 190, 160, 65, RaisedShadow},
    {255, 195, 195, 180, 100, 100, RaisedShadow},
    {170, 255, 255, 80, 120, 140, RaisedShadow},
    {170, 250, 210, 60, 130, 60, RaisedShadow},
    {225, 210, 250, 120, 90, 190, RaisedShadow},
    {200, 225, 255, 110, 125, 140, RaisedShadow},
    {220, 220, 220, 110, 110, 110, RaisedShadow},
    {250, 240, 110, 200, 155, 10, RaisedShadow},
    {80, 200, 255, 70, 115, 150, RaisedShadow},
    {170, 255, 255, 80, 120, 140, RaisedShadow},
    {130, 165, 210, 70, 115, 150, RaisedShadow},
    {0, 215, 210, 60, 150, 160, RaisedShadow},
    {245, 188, 95, 200, 130, 60, RaisedShadow},
    {210, 210, 180, 130, 135, 110, RaisedShadow},
    {220, 220, 220, 60, 60, 60, Raised, 230, 230, 230},
    {245, 245, 245, 120, 120, 120, Raised, 210, 210, 210},
    {110, 245, 140, 20, 185, 120, RaisedShadow},
    {255, 164, 120, 200, 120, 80, RaisedShadow},
    {250, 100, 100, 210, 10, 70, RaisedShadow},
    {200, 160, 250, 150, 120, 170, RaisedShadow},
};

const kCell kBizagiCells[24] = {
    {236, 239, 255, 3, 104, 154, Flat},
    {236, 239, 255, 3, 104, 154, Flat},
    {255, 255, 204, 166, 166, 29, Flat},
    {230, 255, 151, 98, 167, 22, Flat},
    {254, 250, 239, 150, 145, 73, Flat},
    {238, 170, 170, 153, 0, 0, Flat},
    {240, 240, 240, 64, 64, 64, Flat},
    {236, 239, 255, 3, 104, 154, Flat},
    {230, 255, 151, 98, 167, 22, Flat},
    {255, 255, 204, 166, 166, 29, Flat},
    {255, 255, 204, 166, 166, 29, Flat},
    {255, 255, 102, 64, 64, 64, Flat},
    {160, 190, 255, 64, 64, 64, Flat},
    {240, 240, 240, 64, 64, 64, Flat},
    {90, 140, 200, 64, 64, 64, Flat},
    {0, 162, 158, 64, 64, 64, Flat},
    {244, 191, 104, 64, 64, 64, Flat},
    {200, 199, 142, 64, 64, 64, Flat},
    {211, 211, 211, 64, 64, 64, Raised, 255, 255, 102},
    {255, 255, 255, 64, 64, 64, Flat, 255, 255, 102},
    {249, 243, 181, 64, 64, 64, Flat},
    {255, 176, 137, 64, 64, 64, Flat},
    {255, 53, 53, 64, 64, 64, Flat},
    {255, 0, 255, 64, 64, 64, Flat},
};

const kCell kArisExpressCells[24] = {
    {51, 204, 0, 100, 150, 33, RaisedShadow},
    {136, 187, 255, 95, 131, 179, RaisedShadow},
    {204, 204, 0, 64, 64, 64, RaisedShadow},
    {102, 255, 0, 64, 64, 64, RaisedShadow},
    {255, 140, 7, 64, 64, 64, RaisedShadow},
    {255, 0, 0, 64, 64, 64, RaisedShadow},
    {133, 148, 138, 64, 64, 64, RaisedShadow},
    {102, 255, 0, 100, 150, 33, RaisedShadow},
    {255, 140, 7, 180, 120, 53, RaisedShadow},
    {179, 179, 179, 135, 135, 135, RaisedShadow},
    {180, 180, 180, 64, 64, 64, RaisedShadow},
    {255, 204, 0, 64, 64, 64, RaisedShadow},
    {136, 187, 255, 64, 64, 64, RaisedShadow},
    {133, 148, 138, 64, 64, 64, RaisedShadow},
    {129, 153, 153, 64, 64, 64, RaisedShadow},
    {0, 162, 158, 64, 64, 64, RaisedShadow},
    {244, 191, 104, 64, 64, 64, RaisedShadow},
    {200, 199, 142, 64, 64, 64, RaisedShadow},
    {211, 211, 211, 64, 64, 64, Raised, 255, 255, 102},
    {255, 255, 255, 64, 64, 64, Flat, 255, 255, 102},
    {249, 243, 181, 64, 64, 64, RaisedShadow},
    {247, 246, 198, 64, 64, 64, RaisedShadow},
    {255, 102, 102, 64, 64, 64, RaisedShadow},
    {255, 0, 255, 64, 64, 64, RaisedShadow},
};

// Shows the hourglass and the bar for a run and puts both back on every way out.
class kRunDisplay
{
public:
    kRunDisplay(kSeedProgress* pBar, int pCount) : mBar(pBar)
    {
        if (mBar != nullptr) {
            mBar->cSetRange(0, pCount);
            mBar->cSetPosition(0);
            mBar->cSetVisible(true);
        }
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            mCursor = true;
        }
    }
    ~kRunDisplay()
    {
        if (mBar != nullptr)
            mBar->cSetVisible(false);
        if (mCursor)
            QGuiApplication::restoreOverrideCursor();
    }
    kRunDisplay(const kRunDisplay&) = delete;
    kRunDisplay& operator=(const kRunDisplay&) = delete;

private:
    kSeedProgress* mBar;
    bool mCursor = false;
};

}  // namespace

// The two statement shapes of a type row, each set once per run so that only the values change,
// and the query on which the occurrences are written after the type rows, window after window.
struct kClassColorTheme::kStatements
{
    explicit kStatements(AdoConnection* pConnection)
        : TypeQuery(pConnection), TypeLaneQuery(pConnection), OccQuery(pConnection), Type(&TypeQuery),
          TypeLane(&TypeLaneQuery)
    {
        for (bool lane : {false, true}) {
            kClassAdoParam& type = lane ? TypeLane : Type;
            for (const char* field : {"ColorR", "ColorG", "ColorB", "Color"})
                type.cFieldAdd(QString::fromLatin1(field));
            if (lane)
                type.cFieldAdd(QStringLiteral("ColorLaneHead"));
            for (const char* field : {"BorderColor", "Draw3D", "DrawShadow"})
                type.cFieldAdd(QString::fromLatin1(field));
            if (!type.cSetSQL_Update(QStringLiteral("dbObjectType"), QStringLiteral("ObjectType=:ObjectType")))
                throw AdoError(type.cGetLastError());
        }
    }

    AdoQuery TypeQuery, TypeLaneQuery, OccQuery;
    kClassAdoParam Type, TypeLane;
};

kClassColorTheme::kClassColorTheme() = default;

kClassColorTheme::~kClassColorTheme() = default;

bool kClassColorTheme::cSetQuery(AdoQuery* pQuery)
{
    this->pQuery = pQuery;
    return true;
}

std::vector<int> kClassColorTheme::cCategoryCodes(int pCategory)
{
    if (pCategory < 1 || pCategory > CategoryCount)
        return {};
    return kCategoryCodes[pCategory - 1];
}

// ------------------------------------------------------------------ styles

void kClassColorTheme::FGetSharedStyles()
{
    for (int category = 0; category < 5; ++category)
        Styles[category] = FStyle(kSharedCells[category], UpdateOccurrencesFlag);
}

void kClassColorTheme::FSetStyles_Legacy()
{
    for (int category = 0; category < CategoryCount; ++category)
        Styles[category] = FStyle(kLegacyCells[category], UpdateOccurrencesFlag);
}

void kClassColorTheme::FSetStyles_Neo()
{
    FGetSharedStyles();
    for (int category = 5; category < CategoryCount; ++category)
        Styles[category] = FStyle(kNeoCells[category - 5], UpdateOccurrencesFlag);
}

void kClassColorTheme::FSetStyles_Bizagi()
{
    FGetSharedStyles();
    for (int category = 5; category < CategoryCount; ++category)
        Styles[category] = FStyle(kBizagiCells[category - 5], UpdateOccurrencesFlag);
}

void kClassColorTheme::FSetStyles_ArisExpress()
{
    FGetSharedStyles();
    for (int category = 5; category < CategoryCount; ++category)
        Styles[category] = FStyle(kArisExpressCells[category - 5], UpdateOccurrencesFlag);
}

void kClassColorTheme::FSetStyles_TwoColors(const kColorStyle& pProcessStyle, const kColorStyle& pOtherStyle)
{
    FGetSharedStyles();
    const auto from = [&](const kColorStyle& pGiven) {
        kColorStyle style;
        style.Color = pGiven.Color;
        style.BorderColor = pGiven.BorderColor;
        style.Draw3D = pGiven.Draw3D;
        style.DrawShadow = pGiven.DrawShadow;
        style.UpdateOccurrences = UpdateOccurrencesFlag;
        return style;
    };
    for (int category = 6; category <= 29; ++category) {
        const bool process = (category >= 6 && category <= 11) || (category >= 13 && category <= 16);
        Styles[category - 1] = from(process ? pProcessStyle : pOtherStyle);
    }
    Styles[23] = FStyle({245, 245, 245, 64, 64, 64, Raised, 210, 210, 210}, UpdateOccurrencesFlag);
    Styles[24] = FStyle({245, 245, 245, 64, 64, 64, Flat, 210, 210, 210}, UpdateOccurrencesFlag);
    Styles[0].UpdateOccurrences = ShapeFlag;
    Styles[1].UpdateOccurrences = ShapeFlag;
}

void kClassColorTheme::FBuildRecords()
{
    Records.clear();
    RecordCount = 0;
    CurrentRecord = -1;
    for (int category = 0; category < CategoryCount; ++category) {
        const kColorStyle& style = Styles[category];
        for (int code : kCategoryCodes[category]) {
            kColorThemeRecord record;
            record.ObjectType = code;
            record.Color = style.Color;
            record.BorderColor = style.BorderColor;
            record.Draw3D = style.Draw3D;
            record.DrawShadow = style.DrawShadow;
            record.ColorLaneHead = style.ColorLaneHead;
            record.UpdateOccurrences = style.UpdateOccurrences;
            Records.push_back(record);
        }
    }
    RecordCount = int(Records.size());
}

// ------------------------------------------------------------------ entries

bool kClassColorTheme::FApplyTheme(void (kClassColorTheme::*pSetStyles)(), kSeedProgress* pProgressBar,
                                   bool pShapeFlag, bool pUpdateOccurrences)
{
    this->pProgressBar = pProgressBar;
    ShapeFlag = pShapeFlag;
    UpdateOccurrencesFlag = pUpdateOccurrences;
    try {
        (this->*pSetStyles)();
        FBuildRecords();
    } catch (const std::exception&) {
        kfgLogError(QStringLiteral("Unexpected error on kClassColorTheme::FBuildRecords"));
        return false;
    }
    return FApplyRecords();
}

bool kClassColorTheme::cApplyTheme_Legacy(kSeedProgress* pProgressBar, bool pShapeFlag, bool pUpdateOccurrences)
{
    return FApplyTheme(&kClassColorTheme::FSetStyles_Legacy, pProgressBar, pShapeFlag, pUpdateOccurrences);
}

bool kClassColorTheme::cApplyTheme_Neo(kSeedProgress* pProgressBar, bool pShapeFlag, bool pUpdateOccurrences)
{
    return FApplyTheme(&kClassColorTheme::FSetStyles_Neo, pProgressBar, pShapeFlag, pUpdateOccurrences);
}

bool kClassColorTheme::cApplyTheme_Bizagi(kSeedProgress* pProgressBar, bool pShapeFlag, bool pUpdateOccurrences)
{
    return FApplyTheme(&kClassColorTheme::FSetStyles_Bizagi, pProgressBar, pShapeFlag, pUpdateOccurrences);
}

bool kClassColorTheme::cApplyTheme_ArisExpress(kSeedProgress* pProgressBar, bool pShapeFlag, bool pUpdateOccurrences)
{
    return FApplyTheme(&kClassColorTheme::FSetStyles_ArisExpress, pProgressBar, pShapeFlag, pUpdateOccurrences);
}

bool kClassColorTheme::cApplyTheme_TwoColors(kSeedProgress* pProgressBar, const kColorStyle& pProcessStyle,
                                             bool pUpdateOccurrences, bool pShapeFlag, kColorStyle pOtherStyle)
{
    this->pProgressBar = pProgressBar;
    ShapeFlag = pShapeFlag;
    UpdateOccurrencesFlag = pUpdateOccurrences;
    try {
        FSetStyles_TwoColors(pProcessStyle, pOtherStyle);
        FBuildRecords();
    } catch (const std::exception&) {
        kfgLogError(QStringLiteral("Unexpected error on kClassColorTheme::FBuildRecords"));
        return false;
    }
    return FApplyRecords();
}

bool kClassColorTheme::cSyncAllModels(kSeedProgress* pProgressBar)
{
    this->pProgressBar = pProgressBar;
    Records.clear();
    RecordCount = 0;
    CurrentRecord = -1;
    if (!FReadObjectTypes(true))
        return false;
    return FApplyRecords();
}

// ------------------------------------------------------------------ reading and writing

bool kClassColorTheme::FReadObjectTypes(bool pUpdateOccurrences)
{
    SqlStatement = QStringLiteral("SELECT ObjectType, Color, ColorLaneHead, BorderColor, Draw3D, DrawShadow"
                                  " FROM dbObjectType ORDER BY ObjectType ASC");
    Records.clear();
    RecordCount = 0;
    CurrentRecord = -1;
    try {
        if (pQuery == nullptr)
            throw std::runtime_error("no query component");
        kClassAdoParam statement(pQuery);
        if (!statement.cSetSQL_Generic(SqlStatement) || !statement.cOpen())
            throw AdoError(statement.cGetLastError());
        const int rows = pQuery->RecordCount();
        std::vector<kColorThemeRecord> records;
        records.reserve(rows > 0 ? size_t(rows) : 0);
        for (int row = 0; row < rows; ++row) {
            kColorThemeRecord record;
            record.ObjectType = pQuery->Fields(0)->AsInteger();
            record.Color = pQuery->Fields(1)->AsInteger();
            record.ColorLaneHead = pQuery->Fields(2)->AsInteger();
            record.BorderColor = pQuery->Fields(3)->AsInteger();
            record.Draw3D = pQuery->Fields(4)->AsInteger() != 0;
            record.DrawShadow = pQuery->Fields(5)->AsInteger() != 0;
            record.UpdateOccurrences = pUpdateOccurrences;
            records.push_back(record);
            pQuery->Next();
        }
        Records = std::move(records);
        RecordCount = int(Records.size());
        return true;
    } catch (const AdoError& error) {
        LastError = error.message();
        kfgLogWarning(LastError);
    } catch (const std::exception&) {
        kfgLogError(QStringLiteral("Unexpected error on kClassColorTheme::FReadObjectTypes"));
    }
    Records.clear();
    RecordCount = 0;
    return false;
}

namespace {

// A failure after which a run writes nothing more: its wait given up by the user, its hold of the
// repository lost, its connection gone.
bool themeStops(const AdoError& pError, AdoConnection& pConnection)
{
    return pError.rowWaitGivenUp() || pError.runHoldLost() || AdoConnection::cCommandGivenUp() || !pConnection.cConnected();
}

}  // namespace

bool kClassColorTheme::FApplyRecords()
{
    LastError.clear();
    GivenUp = false;
    HoldLost = false;
    FRefused = false;
    WrittenRows = 0;
    WrittenWindows = 0;
    // The bar runs over the types, then over the occurrences when there are any to write.
    bool occurrences = false;
    for (const kColorThemeRecord& record : Records)
        occurrences = occurrences || (record.UpdateOccurrences && !kfgIsObjShapeOrTitle(eObjType(record.ObjectType)));
    const int steps = RecordCount + (occurrences ? OccurrenceSteps : 0);
    kRunDisplay display(pProgressBar, steps);
    try {
        if (pQuery == nullptr || pQuery->Connection() == nullptr)
            throw std::runtime_error("no query component");
        FStatements = std::make_unique<kStatements>(pQuery->Connection());
        FOccurrenceStyles.clear();
        {
            // The type rows in one short window of their own: a row refused is left out and the
            // others go on; what is committed stays whatever the occurrences meet.
            AdoTransaction unit(*pQuery->Connection());
            const int before = WrittenRows;
            for (int i = 0; i < RecordCount; ++i) {
                if (pProgressBar != nullptr)
                    pProgressBar->cSetPosition(i);
                CurrentRecord = i;
                Current = Records[size_t(i)];
                // A code without a row is no failure (nothing to change); a refused statement is.
                FUpdateDB_ObjectType();
                // The statement's own failure only refuses its row: a run given up in its wait
                // stops at once.
                if (AdoConnection::cCommandGivenUp()) {
                    AdoError givenUp(QStringLiteral("kClassColorTheme: the run was given up in its wait"));
                    givenUp.FSetRowWaitGivenUp();
                    throw givenUp;
                }
                if (Current.UpdateOccurrences)
                    FUpdateDB_Models(false);
                if (pProgressBar != nullptr)
                    pProgressBar->cProcessMessages();
            }
            try {
                unit.cCommit();
            } catch (const AdoError&) {
                // Nothing of the window stayed.
                WrittenRows = before;
                throw;
            }
        }
        FUpdateDB_ModelsWrite();
        FStatements.reset();
        FOccurrenceStyles.clear();
        if (pProgressBar != nullptr)
            pProgressBar->cSetPosition(steps);
        return !FRefused;
    } catch (const AdoError& error) {
        LastError = error.message();
        GivenUp = error.rowWaitGivenUp() || AdoConnection::cCommandGivenUp();
        HoldLost = error.runHoldLost();
        kfgLogWarning(LastError);
    } catch (const std::exception& error) {
        LastError = QString::fromUtf8(error.what());
        kfgLogError(QStringLiteral("Unexpected error on kClassColorTheme::FApplyRecords"));
    }
    FStatements.reset();
    FOccurrenceStyles.clear();
    return false;
}

bool kClassColorTheme::FUpdateDB_ObjectType()
{
    kClassAdoParam& statement = kfgIsPoolOrLane(Current.ObjectType) ? FStatements->TypeLane : FStatements->Type;
    int red = 0, green = 0, blue = 0;
    kfgColorToRGB(Current.Color, red, green, blue);
    statement.cSetParamInteger(QStringLiteral("ColorR"), red);
    statement.cSetParamInteger(QStringLiteral("ColorG"), green);
    statement.cSetParamInteger(QStringLiteral("ColorB"), blue);
    statement.cSetParamInteger(QStringLiteral("Color"), Current.Color);
    if (kfgIsPoolOrLane(Current.ObjectType))
        statement.cSetParamInteger(QStringLiteral("ColorLaneHead"), Current.ColorLaneHead);
    statement.cSetParamInteger(QStringLiteral("BorderColor"), Current.BorderColor);
    statement.cSetParamInteger(QStringLiteral("Draw3D"), Current.Draw3D ? 1 : 0);
    statement.cSetParamInteger(QStringLiteral("DrawShadow"), Current.DrawShadow ? 1 : 0);
    statement.cSetParamInteger(QStringLiteral("ObjectType"), Current.ObjectType);
    SqlStatement = kfgIsPoolOrLane(Current.ObjectType) ? FStatements->TypeLaneQuery.SQL()
                                                        : FStatements->TypeQuery.SQL();
    if (!statement.cExec()) {
        FRefusal(statement.cGetLastError());
        return false;
    }
    WrittenRows += qMax(0, statement.cRowsAffected());
    return statement.cRowsAffected() == 1;
}

bool kClassColorTheme::FUpdateDB_Models(bool pTakeShapes)
{
    if (!pTakeShapes && kfgIsObjShapeOrTitle(eObjType(Current.ObjectType)))
        return true;
    // A later record of the same type overwrites an earlier one, as its statement would.
    kOccurrenceStyle& style = FOccurrenceStyles[Current.ObjectType];
    style.Color = Current.Color;
    style.ColorLaneHead = Current.ColorLaneHead;
    style.BorderColor = Current.BorderColor;
    style.BorderStyle = kfgBorderStyleCode(Current.DrawShadow, Current.Draw3D);
    style.Lane = kfgIsPoolOrLane(Current.ObjectType);
    return true;
}

void kClassColorTheme::FRefusal(const QString& pReason)
{
    LastError = pReason;
    kfgLogWarning(pReason);
    FRefused = true;
}

void kClassColorTheme::FOccurrenceProgress(qint64 pDone, qint64 pTotal)
{
    if (pProgressBar == nullptr)
        return;
    const qint64 done = pTotal > 0 ? std::min(pDone, pTotal) * OccurrenceSteps / pTotal : OccurrenceSteps;
    pProgressBar->cSetPosition(RecordCount + int(done));
    pProgressBar->cProcessMessages();
}

void kClassColorTheme::FNextWindow(int pRows, qint64 pMilliseconds)
{
    // About a tenth of a second a window: what a save that comes meanwhile waits at the most.
    constexpr qint64 windowMs = 100;
    const qint64 rows = std::max(1, pRows);
    qint64 next = pMilliseconds <= 0 ? 2 * rows : rows * windowMs / pMilliseconds;
    next = std::clamp(next, std::max<qint64>(1, FWindowRows / 2), std::max<qint64>(1, 2 * qint64(FWindowRows)));
    FWindowRows = int(std::clamp<qint64>(next, 1, std::max(1, FWindowMost)));
}

bool kClassColorTheme::FChanges(const QVariant& pType, const QVariant& pColor, const QVariant& pHead,
                                const QVariant& pBorder, const QVariant& pBorderStyle) const
{
    if (pType.isNull())
        return false;
    const auto found = FOccurrenceStyles.find(pType.toInt());
    if (found == FOccurrenceStyles.end())
        return false;
    const kOccurrenceStyle& style = found->second;
    // NULL holds no style: it takes the theme's.
    const auto differs = [](const QVariant& pValue, qint64 pStyle) { return pValue.isNull() || pValue.toLongLong() != pStyle; };
    return differs(pColor, style.Color) || differs(pBorder, style.BorderColor) || differs(pBorderStyle, style.BorderStyle)
           || (style.Lane && differs(pHead, style.ColorLaneHead));
}

bool kClassColorTheme::FUpdateDB_ModelsWrite()
{
    if (FOccurrenceStyles.empty())
        return true;
    const bool refusedBefore = FRefused;
    FRefused = false;
    // A server's window stays small whatever the last one took: a read of the disk that a window
    // meets now and then makes it several times as long, and a user's save waits for it. A
    // file's commits cost most of its time, and it has one writer at a time anyway.
    const bool file = FStatements->OccQuery.Connection()->Driver() == AdoDriver::SQLite;
    FWindowMost = std::max(1, std::min(MaxWindowRows, file ? 20000 : 5000));
    FWindowRows = std::min(FWindowMost, 2000);
    FRoundTripNs = -1;
    FWindowWorkMs = 0;
    if (file)
        FWriteFileWindows();
    else
        FWriteServerWindows();
    const bool written = !FRefused;
    FRefused = FRefused || refusedBefore;
    return written;
}

namespace {

// Whether the row does not hold its style yet (a row that does is not written), by the engine's
// comparison that takes NULL for a value of its own.
QString themeChanges(const QString& pEquals, const QString& pColor, const QString& pHead, const QString& pBorder,
                     const QString& pBorderStyle)
{
    return QStringLiteral("NOT (dbObjectOcc.Color %1 %2 AND dbObjectOcc.BorderColor %1 %4 AND dbObjectOcc.BorderStyle %1 %5 "
                          "AND dbObjectOcc.ColorLaneHead %1 %3)")
        .arg(pEquals, pColor, pHead, pBorder, pBorderStyle);
}

}  // namespace

void kClassColorTheme::FWriteFileWindows()
{
    // A file has one writer at a time, and its rows lie in the order of their row number: a
    // window is a range of row numbers, a statement of its own in a commit of its own. The
    // statement joins the styles, kept in a session table keyed by the type.
    AdoQuery& query = FStatements->OccQuery;
    AdoConnection& connection = *query.Connection();
    const auto run = [&](const QString& pSql) {
        SqlStatement = pSql;
        query.SetSQL(pSql);
        query.ExecSQL();
    };
    try {
        // A table left by a run that failed goes first.
        run(QStringLiteral("DROP TABLE IF EXISTS temp.kThemeOccStyles"));
        run(QStringLiteral("CREATE TEMP TABLE kThemeOccStyles (ObjectOccType INTEGER PRIMARY KEY, Color INTEGER, "
                           "ColorLaneHead INTEGER, BorderColor INTEGER, BorderStyle INTEGER, Lane INTEGER)"));
        QList<QVariantList> rows;
        rows.reserve(qsizetype(FOccurrenceStyles.size()));
        for (const auto& [type, style] : FOccurrenceStyles)
            rows.append({type, style.Color, style.ColorLaneHead, style.BorderColor, style.BorderStyle, style.Lane ? 1 : 0});
        kfgBatchInsert(&query, QStringLiteral("kThemeOccStyles"),
                       {{QStringLiteral("ObjectOccType")}, {QStringLiteral("Color")}, {QStringLiteral("ColorLaneHead")},
                        {QStringLiteral("BorderColor")}, {QStringLiteral("BorderStyle")}, {QStringLiteral("Lane")}},
                       rows);
    } catch (const AdoError& error) {
        FRefusal(error.message());
        return;
    }
    query.SetSQL(QStringLiteral("SELECT (SELECT MIN(rowid) FROM dbObjectOcc), (SELECT MAX(rowid) FROM dbObjectOcc)"));
    query.Open();
    const bool empty = query.FValueRef(0).isNull();
    const qint64 first = empty ? 0 : query.FValueRef(0).toLongLong();
    const qint64 last = empty ? -1 : query.FValueRef(1).toLongLong();
    query.Close();
    // The head colour only where a head band is drawn; every other type keeps its own.
    const QString head = QStringLiteral("CASE s.Lane WHEN 1 THEN s.ColorLaneHead ELSE dbObjectOcc.ColorLaneHead END");
    const QString update =
        QStringLiteral("UPDATE dbObjectOcc SET Color = s.Color, ColorLaneHead = %1, BorderColor = s.BorderColor, BorderStyle = "
                       "s.BorderStyle FROM temp.kThemeOccStyles AS s WHERE s.ObjectOccType = dbObjectOcc.ObjectOccType AND "
                       "dbObjectOcc.rowid BETWEEN :First AND :Last AND ")
            .arg(head)
        + themeChanges(QStringLiteral("IS"), QStringLiteral("s.Color"), head, QStringLiteral("s.BorderColor"),
                       QStringLiteral("s.BorderStyle"));
    for (qint64 from = first; from <= last;) {
        const qint64 to = std::min(last, from + FWindowRows - 1);
        QElapsedTimer clock;
        clock.start();
        try {
            AdoTransaction unit(connection);
            SqlStatement = update;
            query.SetSQL(update);
            query.ParamByName(QStringLiteral("First"))->SetValue(from);
            query.ParamByName(QStringLiteral("Last"))->SetValue(to);
            query.ExecSQL();
            const int rows = qMax(0, query.RowsAffected());
            unit.cCommit();
            WrittenRows += rows;
            ++WrittenWindows;
        } catch (const AdoError& error) {
            // A full disk, a lost file or a wait given up ends the run; a refused window (a
            // trigger) is left out.
            if (error.transactionEnded() || themeStops(error, connection))
                throw;
            FRefusal(error.message());
        }
        FNextWindow(int(to - from + 1), clock.elapsed());
        FOccurrenceProgress(to - first + 1, last - first + 1);
        from = to + 1;
        // The next window would take the file back at once from a save that waits for it.
        if (from <= last)
            connection.cLeaveFileToOthers();
    }
    try {
        run(QStringLiteral("DROP TABLE temp.kThemeOccStyles"));
    } catch (const AdoError& error) {
        // Left to the next run, which drops it first.
        kfgLogWarning(error.message());
    }
    SqlStatement = update;
}

void kClassColorTheme::FWriteServerWindows()
{
    // The occurrences a few models at a time, in the order of the models' ids, as the index of
    // the model's id gives them: each window reads up to its rows without a lock and takes the
    // models it read whole (the last one, which the limit may cut, begins the next window; one
    // model of more rows than the limit is read whole alone); it writes those of its models with a
    // row whose style changes.
    AdoQuery& query = FStatements->OccQuery;
    AdoConnection& connection = *query.Connection();
    AdoCollation& collation = connection.Collation();
    const QString byModel = kfgIndexedTable(&query, QStringLiteral("dbObjectOcc"), QStringLiteral("ModelID"));
    const QString columns =
        QStringLiteral("SELECT ModelID, ObjectOccType, Color, ColorLaneHead, BorderColor, BorderStyle FROM ") + byModel;
    // The bar goes by the repository's models.
    query.SetSQL(QStringLiteral("SELECT COUNT(*) FROM dbModel"));
    query.Open();
    const qint64 total = std::max(1, query.Fields(0)->AsInteger());
    query.Close();
    struct Row
    {
        QVariant Model;
        QString Key;  // the model's id as the database compares ids
        int Type = 0;
        bool Changes = false;
    };
    const auto readRows = [&](const QString& pSql, const QVariant& pBound) {
        std::vector<Row> rows;
        query.SetSQL(pSql);
        if (pBound.isValid())
            query.Params(0)->SetValue(pBound);
        query.Open();
        // A model's rows come one after another: its key is made once.
        QString id, key;
        for (query.First(); !query.Eof(); query.Next()) {
            const QVariant& model = query.FValueRef(0);
            if (model.isNull())
                key.clear();
            else if (key.isEmpty() || model.toString() != id)
                key = collation.cKey(id = model.toString());
            const bool changes = FChanges(query.FValueRef(1), query.FValueRef(2), query.FValueRef(3), query.FValueRef(4),
                                          query.FValueRef(5));
            rows.push_back({model, key, changes ? query.FValueRef(1).toInt() : 0, changes});
        }
        query.Close();
        return rows;
    };
    QVariant after;  // the last model done; none before the first window
    qint64 done = 0;
    for (bool more = true; more;) {
        const int limit = std::max(1, FWindowRows);
        const QString from = after.isValid() ? QStringLiteral(" WHERE ModelID > :After") : QStringLiteral(" WHERE ModelID >= ''");
        std::vector<Row> rows = readRows(columns + from + QStringLiteral(" ORDER BY ModelID LIMIT %1").arg(limit), after);
        more = int(rows.size()) >= limit;
        if (more) {
            const QString cut = rows.back().Key;
            if (rows.front().Key == cut) {
                // One model of more rows than the window: read whole.
                rows = readRows(columns + QStringLiteral(" WHERE ModelID = :Model"), rows.front().Model);
            } else {
                while (!rows.empty() && rows.back().Key == cut)
                    rows.pop_back();
            }
        }
        // The window's models, those of them with a row whose style changes, and the types of
        // those rows.
        QVariantList models, changing;
        std::set<int> types;
        QString model, changed;
        for (const Row& row : rows) {
            if (row.Key != model || models.isEmpty()) {
                model = row.Key;
                models.append(row.Model);
            }
            if (!row.Changes)
                continue;
            types.insert(row.Type);
            if (changing.isEmpty() || changed != row.Key) {
                changed = row.Key;
                changing.append(row.Model);
            }
        }
        if (!models.isEmpty())
            after = models.back();
        FWindowWorkMs = 0;
        FWriteServerWindow(changing, types);
        done += models.size();
        // The rows' cost to the server, not the window's round trips: on the LAN about the
        // window's time, across a far network a small part of it.
        FNextWindow(int(rows.size()), FWindowWorkMs);
        FOccurrenceProgress(std::min(done, total - 1), total);
    }
    // Occurrences of no model, which an older repository may hold, go in a window at the end.
    std::set<int> types;
    for (const Row& row : readRows(columns + QStringLiteral(" WHERE ModelID IS NULL"), QVariant()))
        if (row.Changes)
            types.insert(row.Type);
    FWriteServerWindow({}, types);
}

void kClassColorTheme::FWriteServerWindow(const QVariantList& pModels, const std::set<int>& pTypes)
{
    // A window that changes no row takes no lock at all.
    if (pTypes.empty())
        return;
    AdoQuery& query = FStatements->OccQuery;
    AdoConnection& connection = *query.Connection();
    // Each column's value by the row's type, of the types the window changes: one statement on
    // the occurrence table alone, through the index of the model's id, where a model's rows lie
    // together (a statement that joined a table of the styles would first gather the rows it
    // writes in a table of its own, and rows reached one by one by their ids cost three times as
    // much). The numbers are the run's own.
    const auto byType = [&](const std::function<qint64(const kOccurrenceStyle&)>& pValue, bool pLanes) {
        QString cases;
        for (const int type : pTypes) {
            const kOccurrenceStyle& style = FOccurrenceStyles.at(type);
            if (!pLanes || style.Lane)
                cases += QStringLiteral(" WHEN %1 THEN %2").arg(type).arg(pValue(style));
        }
        // The head colour only where a head band is drawn; every other type keeps its own.
        if (pLanes)
            return cases.isEmpty() ? QStringLiteral("dbObjectOcc.ColorLaneHead")
                                   : QStringLiteral("CASE dbObjectOcc.ObjectOccType%1 ELSE dbObjectOcc.ColorLaneHead END").arg(cases);
        return QStringLiteral("CASE dbObjectOcc.ObjectOccType%1 END").arg(cases);
    };
    const QString color = byType([](const kOccurrenceStyle& pStyle) { return qint64(pStyle.Color); }, false);
    const QString head = byType([](const kOccurrenceStyle& pStyle) { return qint64(pStyle.ColorLaneHead); }, true);
    const QString border = byType([](const kOccurrenceStyle& pStyle) { return qint64(pStyle.BorderColor); }, false);
    const QString borderStyle = byType([](const kOccurrenceStyle& pStyle) { return qint64(pStyle.BorderStyle); }, false);
    QStringList typeList;
    for (const int type : pTypes)
        typeList << QString::number(type);
    SqlStatement = QStringLiteral("UPDATE %1 SET Color = %2, ColorLaneHead = %3, BorderColor = %4, BorderStyle = %5 WHERE %6 AND "
                                  "dbObjectOcc.ObjectOccType IN (%7) AND ")
                       .arg(kfgIndexedTable(&query, QStringLiteral("dbObjectOcc"), QStringLiteral("ModelID")), color, head,
                            border, borderStyle,
                            pModels.isEmpty() ? QStringLiteral("dbObjectOcc.ModelID IS NULL")
                                              : QStringLiteral("dbObjectOcc.ModelID IN ({IN})"),
                            typeList.join(QStringLiteral(", ")))
                   + themeChanges(QStringLiteral("<=>"), color, head, border, borderStyle);
    // A deadlock's victim kept nothing of the window: it runs again, after the pause a save's
    // takes, so that the other's transaction ends meanwhile.
    AdoWholeRun whole(&connection);
    try {
        whole.cRun([&] {
            QElapsedTimer clock;
            clock.start();
            AdoTransaction unit(connection);
            // A begin is a round trip the server does no work for.
            const qint64 begun = clock.nsecsElapsed();
            FRoundTripNs = FRoundTripNs < 0 ? begun : std::min(FRoundTripNs, begun);
            int written = 0;
            qint64 writing = 0;
            const qint64 batches = pModels.isEmpty() ? 1 : (pModels.size() + kfgBatchRows - 1) / kfgBatchRows;
            if (pModels.isEmpty()) {
                clock.restart();
                query.SetSQL(SqlStatement);
                query.ExecSQL();
                writing = clock.nsecsElapsed();
                written = qMax(0, query.RowsAffected());
            } else {
                // The models' rows first, in share mode: a model's save takes its model's row
                // before its occurrences, so the save waits for this window or this window for the
                // save, never each for the other.
                kfgBatchReadIn(&query,
                               QStringLiteral("SELECT ModelID FROM %1 WHERE ModelID IN ({IN}) LOCK IN SHARE MODE")
                                   .arg(kfgIndexedTable(&query, QStringLiteral("dbModel"), QStringLiteral("ModelID"))),
                               pModels, [](AdoQuery&) {});
                clock.restart();
                written = kfgBatchExecIn(&query, SqlStatement, pModels);
                writing = clock.nsecsElapsed();
            }
            // The server's work on the rows, which another user's save may wait for: the writes'
            // time less their round trips.
            FWindowWorkMs = std::max<qint64>(0, writing - batches * FRoundTripNs) / 1000000;
            unit.cCommit();
            WrittenRows += written;
            ++WrittenWindows;
            return true;
        });
    } catch (const AdoError& error) {
        // A lost connection or hold, or a wait the user gave up, ends the run; a window refused
        // otherwise (a victim every time included) is left out.
        if (themeStops(error, connection) || (error.transactionEnded() && !error.deadlockVictim()))
            throw;
        FRefusal(error.message());
    }
}
