#pragma once

#include "repository/kColorStyle.h"

#include <QString>
#include <QVariantList>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <vector>

class AdoQuery;
class kClassAdoParam;
class kSeedProgress;

// The object-type colour themes. A theme gives each of 178 object-type codes, by category, a fill,
// border and head-band colour and the 3D and shadow flags; a run writes them into the types' rows
// of dbObjectType and into every occurrence of those types in all models (titles and free shapes
// excepted). Synchronisation pushes the colours that dbObjectType holds now in the same way.
// The repository database object owns one and lends it its query. A run writes in short
// committed windows, so that no user's save waits long behind it: the type rows in one, then the
// occurrences whose style changes a window at a time (on a server a few models' rows, each
// window holding their models' rows in share mode first, which a model's save takes first; on a
// file a range of the table's rows), sized by rows: on a server by the server's own work on them, so
// that a far server's round trips grow with the windows, not with the models. What a run wrote
// before a failure stays written; a window
// the database refuses is left out and the run goes on, but a run given up in its wait, or that
// lost its hold of the repository or its connection, stops there. No operation shows a message.
class kClassColorTheme
{
public:
    kClassColorTheme();
    ~kClassColorTheme();
    kClassColorTheme(const kClassColorTheme&) = delete;
    kClassColorTheme& operator=(const kClassColorTheme&) = delete;

    // Keeps the borrowed query component for the statements of this object; true.
    bool cSetQuery(AdoQuery* pQuery);

    // Apply one of the built-in themes; true when the run completed, false when a statement was
    // refused (LastError; the rows written stay, WrittenRows counts them). pProgressBar may be
    // null: it runs over the types and then over the occurrences. pShapeFlag matters to the
    // two-colour theme only.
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
    // The last run stopped because the user gave it up in its wait window, or because it lost
    // its hold of the repository (AdoRunHold): it wrote nothing from then on.
    bool GivenUp = false;
    bool HoldLost = false;
    // The rows the last run wrote, type rows and occurrences (rows it need not change are not
    // written), refused windows left out.
    int WrittenRows = 0;
    // The windows of occurrences the last run committed.
    int WrittenWindows = 0;
    // The most rows a window of occurrences reads (on a file: the most rows of its range); the
    // run sizes its windows by their time below that and below its engine's own most.
    int MaxWindowRows = 20000;
    // The part of the progress bar the occurrences take after the types.
    static constexpr int OccurrenceSteps = 1000;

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
    // FUpdateDB_ModelsWrite writes those of every type, window after window, after the type rows.
    // True (titles and free shapes are skipped unless pTakeShapes).
    bool FUpdateDB_Models(bool pTakeShapes);
    // True when every window was written (or nothing was kept); false, with LastError, when the
    // database refused a window (the others are written). Throws AdoError when the connection is
    // lost, which ends the run.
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
    int FWindowRows = 0;    // the rows of the next window, by the time of the last
    int FWindowMost = 1;    // the most rows of a window in this run
    // On a server: the shortest round trip the run met (a window's begin, which the server does no
    // work for), and the server's work on the last window's rows (its writes' time less their round
    // trips), by which the next window is sized: a far server's round trips are no work of its
    // own, and a window sized by their time shrank to a model.
    qint64 FRoundTripNs = -1;
    qint64 FWindowWorkMs = 0;

    // A statement the database refused: its reason kept, the run goes on.
    void FRefusal(const QString& pReason);
    // The occurrences' share of the progress bar: pDone of pTotal done.
    void FOccurrenceProgress(qint64 pDone, qint64 pTotal);
    // The next window's size from the last one's rows and milliseconds.
    void FNextWindow(int pRows, qint64 pMilliseconds);
    // Whether an occurrence of these values takes another style in this run.
    bool FChanges(const QVariant& pType, const QVariant& pColor, const QVariant& pHead, const QVariant& pBorder,
                  const QVariant& pBorderStyle) const;
    // The two ways the occurrences are written: a file's ranges of rows, a server's models.
    void FWriteFileWindows();
    void FWriteServerWindows();
    // On a server, one window's writes: the occurrences of pModels (or of no model, pModels
    // empty) whose style changes, of the types pTypes (none: nothing to write), in a transaction
    // that holds the models' rows in share mode first.
    void FWriteServerWindow(const QVariantList& pModels, const std::set<int>& pTypes);
};
