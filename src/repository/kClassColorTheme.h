#pragma once

#include "repository/kColorStyle.h"

#include <QString>

#include <array>
#include <map>
#include <memory>
#include <vector>

class AdoQuery;
class kClassAdoParam;
class kSeedProgress;

// The object-type colour themes. A theme gives each of 178 object-type codes, by category, a fill,
// border and head-band colour and the 3D and shadow flags; a run writes them into the types' rows
// of dbObjectType and into every occurrence of those types in all models (titles and free shapes
// excepted). Synchronisation pushes the colours that dbObjectType holds now in the same way.
// The repository database object owns one and lends it its query. A run is one unit of work: when
// the database refuses a statement, nothing of the run stays. No operation shows a message.
class kClassColorTheme
{
public:
    kClassColorTheme();
    ~kClassColorTheme();
    kClassColorTheme(const kClassColorTheme&) = delete;
    kClassColorTheme& operator=(const kClassColorTheme&) = delete;

    // Keeps the borrowed query component for the statements of this object; true.
    bool cSetQuery(AdoQuery* pQuery);

    // Apply one of the built-in themes; true when the run completed, false (repository unchanged)
    // when it could not. pProgressBar may be null. pShapeFlag matters to the two-colour theme only.
    bool cApplyTheme_Legacy(kSeedProgress* pProgressBar, bool pShapeFlag, bool pUpdateOccurrences);
    bool cApplyTheme_Neo(kSeedProgress* pProgressBar, bool pShapeFlag, bool pUpdateOccurrences);
    bool cApplyTheme_Bizagi(kSeedProgress* pProgressBar, bool pShapeFlag, bool pUpdateOccurrences);
    bool cApplyTheme_ArisExpress(kSeedProgress* pProgressBar, bool pShapeFlag, bool pUpdateOccurrences);
    // The two-colour theme: one style for the Process dimension's types, one for the others; of
    // both only Color, BorderColor, Draw3D and DrawShadow are read.
    bool cApplyTheme_TwoColors(kSeedProgress* pProgressBar, const kColorStyle& pProcessStyle, bool pUpdateOccurrences,
                               bool pShapeFlag, kColorStyle pOtherStyle);
    // Pushes the present colours of every dbObjectType row to the row itself and to all its
    // occurrences; false, with nothing written, when the rows cannot be read.
    bool cSyncAllModels(kSeedProgress* pProgressBar);

    // Number of theme categories and of the codes they cover.
    static constexpr int CategoryCount = 29;
    static constexpr int ThemeCodeCount = 178;
    // The codes of a category (1 to 29) in the order a theme writes them; empty for another number.
    static std::vector<int> cCategoryCodes(int pCategory);

    // --- state, in the order the object keeps it ---
    AdoQuery* pQuery = nullptr;          // borrowed, never freed here
    kSeedProgress* pProgressBar = nullptr;  // borrowed, kept from the last entry
    bool ShapeFlag = false;
    bool UpdateOccurrencesFlag = false;
    std::array<kColorStyle, CategoryCount> Styles{};
    std::vector<kColorThemeRecord> Records;  // the apply records of the run
    int RecordCount = 0;
    int CurrentRecord = -1;
    kColorThemeRecord Current;
    QString SqlStatement;                // the last statement built
    // The database's reason when the last run was refused, else empty.
    QString LastError;

    // Steps, named for the tests.
    void FGetSharedStyles();
    void FSetStyles_Legacy();
    void FSetStyles_Neo();
    void FSetStyles_Bizagi();
    void FSetStyles_ArisExpress();
    void FSetStyles_TwoColors(const kColorStyle& pProcessStyle, const kColorStyle& pOtherStyle);
    void FBuildRecords();
    bool FReadObjectTypes(bool pUpdateOccurrences);
    bool FApplyRecords();
    // One dbObjectType row for the current record; true when exactly one row was written.
    bool FUpdateDB_ObjectType();
    // The occurrences of the current record's type: their colours are kept for the run, and
    // FUpdateDB_ModelsWrite writes those of every type in one statement before the run ends.
    // True (titles and free shapes are skipped unless pTakeShapes).
    bool FUpdateDB_Models(bool pTakeShapes);
    // True when the statement ran (or nothing was kept); false, with LastError, when refused.
    bool FUpdateDB_ModelsWrite();

private:
    // Runs a built-in theme: the styles, the records, the apply loop.
    bool FApplyTheme(void (kClassColorTheme::*pSetStyles)(), kSeedProgress* pProgressBar, bool pShapeFlag,
                     bool pUpdateOccurrences);
    // The statements of a run (the type row with and without the head colour, the occurrences),
    // each set up once per run on a query of its own.
    struct kStatements;
    std::unique_ptr<kStatements> FStatements;
    // What the occurrences of each type receive in the running run, by type.
    struct kOccurrenceStyle
    {
        TColor Color = 0;
        TColor ColorLaneHead = 0;
        TColor BorderColor = 0;
        int BorderStyle = 0;
        bool Lane = false;
    };
    std::map<int, kOccurrenceStyle> FOccurrenceStyles;
    bool FRefused = false;  // a statement of the running run was refused by the database
};
