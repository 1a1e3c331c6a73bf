/*
 * Builds a Word document as an object tree in memory and writes it to a file; no Word process
 * runs, and the application handle only records whether a start or a quit was asked for. Calls
 * have an order: cWord_Start, then cDocument_New, then a page setup, because picture and table
 * widths are computed from the geometry fields that the page setup fills. The text writers append
 * paragraphs to the body and leave the cursors oleParagraph and oleRange on them, and the
 * formatting calls that follow act on these cursors. Errors are thrown as kOfficeError; in most
 * public methods kfgOfficeTry turns them into the fallback value and gives their text to a
 * reporter. Saving or closing leaves the tree allocated but shut to further edits.
 */
#include "office/kClassMSWord.h"

#include "office/kfgOfficeShowFile.h"
#include "platform/office/kDocxWriter.h"
#include "platform/office/kOfficeError.h"
#include "platform/office/kfgOfficeXml.h"
#include "util/kMessageWindows.h"
#include "util/kfgConvert.h"
#include "util/kfgDates.h"
#include "util/kfgMessages.h"
#include "util/kfgRunAside.h"
#include "util/kfgSplit.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

namespace {

// No Word runs: the version is the fallback used when Word's own cannot be read.
const QString FWordVersion = QStringLiteral("16.0");

// Must stay above the messages that follow: they are built from it during static initialisation,
// which runs in the order of definition within a source file.
const QString FWordHeading = QStringLiteral(" CREAR DOCUMENTACIÓN MS-WORD \r\n \r\n ");
const QString FWordTextStart = FWordHeading + QStringLiteral("Sistema no puede \r\n \r\n abrir el aplicación Word \r\n \r\n Chequear si el Word está instalado ");
const QString FWordTextQuit = FWordHeading + QStringLiteral("Sistema no puede \r\n \r\n cerrar el aplicación Word ");
const QString FWordTextNew = FWordHeading + QStringLiteral("Word no puede \r\n \r\n crear un nuevo documento ");
// Ends in line breaks because cDocument_Open appends the file name.
const QString FWordTextOpen = FWordHeading + QStringLiteral("Word no puede \r\n \r\n abrir el documento \r\n \r\n ");
const QString FWordTextClose = FWordHeading + QStringLiteral("Word no puede \r\n \r\n cerrar el documento \r\n \r\n ");
const QString FWordTextPage = FWordHeading + QStringLiteral("Word no puede \r\n \r\n definir el formato de la página ");
const QString FWordTextPicture = FWordHeading + QStringLiteral("Word no puede \r\n \r\n colar el Modelo \r\n \r\n Error al pegar ");

// The caught error's text goes to the hook and pShown, when given, to the plain message box.
auto FWordReport(const QString& pShown)
{
    // pShown is captured by copy, so the reporter does not depend on how long a text built on the
    // spot lives, such as FWordTextOpen + pFileName.
    return [pShown](const QString& pError) {
        kfgLogError(pError);
        if (!pShown.isEmpty())
            kfgShowPlainMessage(pShown);
    };
}

// The reporter for calls whose failure shows in the returned value alone: it neither logs the
// error nor opens a message box.
void FWordSilent(const QString&) {}

// Word's lengths read back as whole points: to the nearest, halves to even.
int FWordWhole(double pValue)
{
    // nearbyint follows the current rounding mode, which is halves to even unless a program
    // changes it: 42.5 gives 42, 43.5 gives 44, and the generic margin of 42.519684 gives 43.
    return static_cast<int>(std::nearbyint(pValue));
}

// Centimetres as Word's single-precision points.
float FWordCentimetres(double pCentimetres)
{
    // The argument is narrowed to float first, the product is formed in double and then narrowed
    // again. 2.54 cm gives 72 points, 0.5 cm gives about 14.17.
    return static_cast<float>(static_cast<float>(pCentimetres) * 72.0 / 2.54);
}

// The generic page's margins: 1.5 cm as a single-precision value.
constexpr float FWordGenericMargin = 42.519684f;

// The alignment of a column: 1 for exactly "Center", else 0; a missing entry stops the writer.
int FWordAlignmentAt(const QStringList& pAlignments, int pIndex)
{
    // pIndex counts from 0, the column in the message from 1. Throwing here ends the table writer
    // that asked, so the cells after this one are not written.
    if (pIndex < 0 || pIndex >= pAlignments.size())
        throw kOfficeError(QStringLiteral("No alignment for column %1").arg(pIndex + 1));
    // The comparison is exact and case-sensitive: "center" or "Right" also give 0.
    return pAlignments[pIndex] == QLatin1String("Center") ? 1 : 0;
}

// Font names Word takes: a name of at most 31 characters that a file can hold.
bool FWordFontNameValid(const QString& pName)
{
    // A name with characters that XML cannot hold is refused, not repaired. The length counts
    // UTF-16 units, so a character outside the basic plane counts twice.
    return !pName.trimmed().isEmpty() && pName.size() <= 31 && kfgXmlDropInvalid(pName) == pName;
}

}  // namespace

// FPictureFolder has to exist before the body runs, since the default picture path is built from
// it.
kClassMSWord::kClassMSWord() : FPictureFolder(std::make_unique<QTemporaryDir>())
{
    // The picture file lives in a private folder of this object until a writer names another.
    picturePath = QDir(FPictureFolder->path()).filePath(kfgNewGUID() + QStringLiteral(".JPG"));
}

// QTemporaryDir is a complete type here, as unique_ptr needs for deleting it. Its destruction
// removes the folder together with a picture file still in it.
kClassMSWord::~kClassMSWord() = default;

// Version 12.0 is the one exception; every other string, an empty one included, gives OpusApp.
// cWord_Start passes the fixed fallback version, so it stores OpusApp.
QString kClassMSWord::FWordWindowClass(const QString& pVersion)
{
    return pVersion == QLatin1String("12.0") ? QStringLiteral("NetUIHWND") : QStringLiteral("OpusApp");
}

// The gate for everything that needs a started application. It throws, so call it inside a
// kfgOfficeTry block or where the caller expects kOfficeError.
void kClassMSWord::FRequireApplication() const
{
    if (vApplication != eHandle::Running)
        throw kOfficeError(QStringLiteral("Word is not running"));
}

// Access to the open document for all the editing methods. A saved or closed document still sits
// in vDocument, so the pointer alone proves nothing and FDocumentOpen decides. Many methods call
// this just for the check and drop the result.
kDocxDocument& kClassMSWord::FDocument() const
{
    FRequireApplication();
    if (!vDocument || !FDocumentOpen)
        throw kOfficeError(QStringLiteral("No open document"));
    return *vDocument;
}

// The counterpart of FDocument that does not throw: null stands for no open document. The pointer
// is borrowed and dies with the next cDocument_New or a real quit.
kDocxDocument* kClassMSWord::cDocumentTree() const
{
    return vDocument && FDocumentOpen ? vDocument.get() : nullptr;
}

// ---- application and documents ----------------------------------------------------------

bool kClassMSWord::cWord_Start(bool)
{
    return kfgOfficeTry(false, [&] {
        // Zero is final. Once cWord_QuitIfIdle has set it, this object cannot be started again and
        // a new one is needed; starting twice while running is harmless, as the same values are
        // set.
        if (vApplication == eHandle::Zero)
            throw kOfficeError(QStringLiteral("The object has quit Word"));
        vApplication = eHandle::Running;
        windowClass = FWordWindowClass(FWordVersion);
        return true;
    }, FWordReport(FWordTextStart));
}

// There is no window to move, so this and the two window methods after it change nothing and just
// tell whether the application counts as started. Their arguments have no effect.
bool kClassMSWord::cWord_BringToFront()
{
    return vApplication == eHandle::Running;
}

bool kClassMSWord::cWord_SetWindowPos(int, int, int, int)
{
    return vApplication == eHandle::Running;
}

bool kClassMSWord::cWord_Maximize()
{
    return vApplication == eHandle::Running;
}

bool kClassMSWord::cWord_QuitIfIdle()
{
    // True means that no error occurred, not that the application has quit: with one document or
    // more still counted as open, the method returns true and leaves everything as it was.
    return kfgOfficeTry(false, [&] {
        FRequireApplication();
        if (FOpenCount >= 1)
            return true;
        vApplication = eHandle::Zero;
        vDocument.reset();
        FDocumentOpen = false;
        // The ranges point into the document just released, so the cursors and the current picture
        // have to be cleared with it.
        oleParagraph = kDocxRange();
        oleRange = kDocxRange();
        olePicture.reset();
        return true;
    }, FWordReport(FWordTextQuit));
}

bool kClassMSWord::cDocument_New()
{
    return kfgOfficeTry(false, [&] {
        FRequireApplication();
        // Replaces the document held before, open or not; what was not saved is gone.
        vDocument = std::make_unique<kDocxDocument>();
        FDocumentOpen = true;
        // Until a page setup has run for the new document, FImage_FitToPage has no page to fit
        // into and places nothing.
        FPageSetUp = false;
        ++FOpenCount;
        // The old cursors point into the replaced document and must not survive it.
        oleParagraph = kDocxRange();
        oleRange = kDocxRange();
        olePicture.reset();
        return true;
    }, FWordReport(FWordTextNew));
}

// Hands the file to the desktop and does not load it: vDocument and the cursors stay as they are,
// and the editing methods go on working on the document from cDocument_New. A missing file gives
// false with no message.
bool kClassMSWord::cDocument_Open(const QString& pFileName)
{
    if (!QFileInfo(pFileName).isFile())
        return false;
    return kfgOfficeTry(false, [&] {
        FRequireApplication();
        if (!kfgOfficeShowFile(QFileInfo(pFileName).absoluteFilePath()))
            throw kOfficeError(QStringLiteral("The desktop cannot open ") + pFileName);
        // The shown file counts as an open document, so cWord_QuitIfIdle will not quit while the
        // count stands.
        ++FOpenCount;
        return true;
    }, FWordReport(FWordTextOpen + pFileName));
}

// Writes the document and then shuts it to edits. With a progress listener the writing runs on a
// second thread, without one it runs right here. The reporter gets an empty text, so a failure is
// logged and returned as false but shows no message box.
bool kClassMSWord::cDocument_SaveAsClose(const QString& pFileName)
{
    return kfgOfficeTry(false, [&] {
        if (OnSaveProgress) {
            // A large document takes long to build and compress, a large picture alone a good part
            // of a second: the file is written on a thread of its own, which touches nothing but
            // the document, while this one tells how far the writer is at every step (the
            // dialog repaints there).
            const kDocxDocument& document = FDocument();
            // Every step the writer reached is told, in order, however fast the file was written:
            // the bar follows the file whether it took a second or a few milliseconds.
            std::mutex stepsLock;
            // Filled by the writing thread and emptied by this one, on both sides under stepsLock.
            std::vector<int> reached;
            // -1 lies below every percentage, so that 0 also counts as a new step.
            int told = -1;
            // Whether a step was told.
            const auto tell = [&] {
                // The list is swapped out under the lock and told after the lock is released. The
                // listener may repaint for a while, and the writer must not wait for that.
                std::vector<int> steps;
                {
                    const std::lock_guard<std::mutex> guard(stepsLock);
                    steps.swap(reached);
                }
                const int before = told;
                // Repeated percentages are dropped, so the bar never goes back: 12, 12, 13 calls
                // the listener with 12 and 13.
                for (const int step : steps)
                    if (step > told)
                        OnSaveProgress(told = step);
                return told != before;
            };
            // The first function does the writing aside; the second is called on this thread
            // meanwhile. Both use the locals above by reference, so these must outlive the run.
            kfgRunAside(
                [&] {
                    // The writer reads the live document, not a copy. Nothing may edit the tree
                    // until kfgRunAside has returned.
                    kDocxWriter::cSave(document, pFileName, [&](double pDone) {
                        const std::lock_guard<std::mutex> guard(stepsLock);
                        // pDone is a fraction, cut to whole per cent: 0.257 gives 25. The clamp
                        // keeps a value slightly outside 0 to 1 within the bar's range.
                        reached.push_back(std::clamp(int(pDone * 100), 0, 100));
                    });
                },
                [&] {
                    // The listener hears 0 at once, even if the writer has not reported a step
                    // yet.
                    if (told < 0)
                        OnSaveProgress(told = 0);
                    // The writer's steps can be a tenth of a second apart: the window repaints
                    // between them too (the user's input waits for the steps' own telling).
                    if (!tell())
                        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                });
            // Steps reached after the last wait are still in the list; without this call the final
            // percentages could go untold.
            tell();
        } else {
            kDocxWriter::cSave(FDocument(), pFileName);
        }
        // Reached only if the writer threw nothing. After a failed save the document stays open
        // and counted, so the caller can save again under another name.
        FDocumentOpen = false;
        --FOpenCount;
        return true;
    }, FWordReport(QString()));
}

bool kClassMSWord::cDocument_CloseNoSave()
{
    return kfgOfficeTry(false, [&] {
        // Called for its check alone: it throws when no document is open, so the count cannot drop
        // twice for one document.
        FDocument();
        FDocumentOpen = false;
        --FOpenCount;
        return true;
    }, FWordReport(FWordTextClose));
}

// ---- page setup, navigation, text ----------------------------------------------------------

void kClassMSWord::FReadBackGeometry()
{
    // The exact values stay in the document; the fields hold them as whole points, and all width
    // computations in this class use the fields. Call it after the page size and all margins are
    // set, or the fields keep older numbers.
    const kDocxDocument& document = FDocument();
    pageWidth = FWordWhole(document.PageWidth);
    pageHeight = FWordWhole(document.PageHeight);
    leftMargin = FWordWhole(document.LeftMargin);
    rightMargin = FWordWhole(document.RightMargin);
    topMargin = FWordWhole(document.TopMargin);
    bottomMargin = FWordWhole(document.BottomMargin);
    // Tells FImage_FitToPage that the geometry belongs to the current document.
    FPageSetUp = true;
}

bool kClassMSWord::cPageSetup(int pOrientation)
{
    return kfgOfficeTry(false, [&] {
        kDocxDocument& document = FDocument();
        if (pOrientation != 0 && pOrientation != 1)
            throw kOfficeError(QStringLiteral("The orientation is 0 or 1"));
        document.cSetA4(pOrientation);
        document.LeftMargin = document.RightMargin = FWordGenericMargin;
        document.TopMargin = document.BottomMargin = FWordGenericMargin;
        // Kept for FImage_FitToPage, which decides by it whether turning a picture gains room.
        orientation = pOrientation;
        FReadBackGeometry();
        return true;
    }, FWordReport(FWordTextPage));
}

// Puts both cursors on the last body paragraph, a newly added one if pAddParagraph is true. The
// spacing and line rule are reset in either case, so cPageBreak, which passes false, also resets
// them on a paragraph that already has text.
void kClassMSWord::FRange_LastParagraph(bool pAddParagraph)
{
    kDocxDocument& document = FDocument();
    const auto paragraph = pAddParagraph ? document.cAddParagraph(document.Body) : document.cLastParagraph(document.Body);
    paragraph->Format.SpaceBefore = 0;
    paragraph->Format.SpaceAfter = 0;
    paragraph->Format.LineRule = 0;
    // The two cursors differ in the last argument: oleParagraph takes in the paragraph mark,
    // oleRange does not, so that text inserted through oleRange stays inside the paragraph.
    oleParagraph = kDocxDocument::cTextRange(&document.Body, paragraph, true);
    oleRange = kDocxDocument::cTextRange(&document.Body, paragraph, false);
}

// Adds a paragraph and puts the text into it; line breaks in the text may spread it over several
// paragraphs. Afterwards oleRange covers just the new text, for FFont_Set, and oleParagraph the
// whole paragraphs, for FParagraph_Alignment.
void kClassMSWord::FText_Append(const QString& pText)
{
    FRange_LastParagraph(true);
    oleRange = FDocument().cInsertAfter(oleRange, pText);
    // The current paragraph reaches every paragraph the text went into.
    oleParagraph = oleRange;
    for (kDocxSpan& span : oleParagraph.Spans) {
        // Run 0 up to an end of -1 means all the runs of the paragraph; FInsertLink reads a
        // negative end the same way.
        span.FirstRun = 0;
        span.EndRun = -1;
        span.Mark = true;
    }
}

// Formats the text that oleRange covers, normally what FText_Append has just added. Unlike
// FRange_FontOf it checks neither name nor size, and it sets no colour and no italics.
void kClassMSWord::FFont_Set(const QString& pFontName, int pSize, bool pBold, bool pUnderline)
{
    // cSetFont is static and knows nothing of the open state, so this call supplies the check.
    FDocument();
    kDocxRunFormat format;
    format.Font = pFontName;
    format.Size = pSize;
    format.Bold = pBold ? 1 : 0;
    format.Underline = pUnderline ? 1 : 0;
    kDocxDocument::cSetFont(oleRange, format);
}

// Acts on the paragraphs of oleParagraph, not on oleRange. The value 1 is centred, as in
// FWordAlignmentAt; anything outside 0 to 3 throws before a paragraph is changed.
void kClassMSWord::FParagraph_Alignment(int pAlignment)
{
    FDocument();
    if (pAlignment < 0 || pAlignment > 3)
        throw kOfficeError(QStringLiteral("The alignment is 0 to 3"));
    for (const auto& paragraph : kDocxDocument::cParagraphsOf(oleParagraph))
        paragraph->Format.Alignment = pAlignment;
}

// Not wrapped in kfgOfficeTry, so without an open document the kOfficeError reaches the caller.
// The same holds for cTable_FromText, cCoverPage and the cText_ methods.
void kClassMSWord::cPageBreak()
{
    FRange_LastParagraph(false);
    FDocument().cInsertPageBreak(oleRange);
}

void kClassMSWord::cTable_FromText(const QString& pText, int pTableFormat)
{
    FText_Append(pText);
    // Set before the conversion, while oleRange still covers the text that is about to become
    // cells.
    FFont_Set(QStringLiteral("Verdana"), 9, false, false);
    const auto table = FDocument().cConvertToTable(oleRange);
    table->AutoFit = true;
    // Word's table formats have no equivalent in the file: 35 and 37 take one look of ours.
    table->ShadedLook = pTableFormat == 35 || pTableFormat == 37;
}

// Bounds are inclusive: 10 and 500 pass. cCoverPage ignores the result, so a refused zoom does not
// stop the cover.
bool kClassMSWord::cDocument_Zoom(int pPercentage)
{
    return kfgOfficeTry(false, [&] {
        kDocxDocument& document = FDocument();
        if (pPercentage < 10 || pPercentage > 500)
            throw kOfficeError(QStringLiteral("The zoom is 10 to 500 per cent"));
        document.Zoom = pPercentage;
        return true;
    }, FWordSilent);
}

void kClassMSWord::cCoverPage(const QString& pTitle, const QString& pSubtitle)
{
    // Each block of the cover is appended, then given its font, then centred. The three calls
    // belong together in this order, since the last two act on whatever the cursors cover at that
    // moment.
    FText_Append(QStringLiteral("\r\n") + pTitle);
    FFont_Set(QStringLiteral("Verdana"), 35, true, true);
    FParagraph_Alignment(1);
    cDocument_Zoom(100);
    FText_Append(QStringLiteral("\r\n\r\n\r\n\r\n") + pSubtitle);
    FFont_Set(QStringLiteral("Verdana"), 25, true, false);
    FParagraph_Alignment(1);
    // A date a reader sees on every machine alike.
    FText_Append(QStringLiteral("\r\n(") + kfgFormatDateTimeText(kfgDateTimeFormat(), QDateTime::currentDateTime())
                 + QStringLiteral(")"));
    FFont_Set(QStringLiteral("Verdana"), 8, false, false);
    FParagraph_Alignment(1);
}

// The alignment is checked last, after the text is in: a value outside 0 to 3 throws with the text
// already in the document.
void kClassMSWord::cText_Line(const QString& pText, int pSize, bool pBold, bool pUnderline, int pAlignment)
{
    FText_Append(pText);
    FFont_Set(QStringLiteral("Verdana"), pSize, pBold, pUnderline);
    FParagraph_Alignment(pAlignment);
}

void kClassMSWord::cText_Underlined(const QString& pText)
{
    FText_Append(pText);
    FFont_Set(QStringLiteral("Verdana"), 10, true, true);
    FParagraph_Alignment(0);
}

// The closing line break is part of the inserted text, so the font and the alignment also reach
// the paragraph it opens. cText_Title and cText_Subtitle work the same way.
void kClassMSWord::cText_Body(const QString& pText)
{
    cText_Line(pText + QStringLiteral("\r\n"), 10, false, false, 0);
}

void kClassMSWord::cText_Title(const QString& pText)
{
    cText_Line(pText + QStringLiteral("\r\n"), 15, true, true, 1);
}

void kClassMSWord::cText_Subtitle(const QString& pText)
{
    cText_Line(pText + QStringLiteral("\r\n"), 13, true, true, 0);
}

// ---- pictures ----------------------------------------------------------------------------

bool kClassMSWord::cImage_InsertFile(const QString& pFileName)
{
    // A missing file is an ordinary answer here, not an error; cCoverPage_Ezzar relies on the
    // false to fill the place with an empty paragraph.
    if (!QFileInfo(pFileName).isFile())
        return false;
    return kfgOfficeTry(false, [&] {
        FRange_LastParagraph(true);
        olePicture = FDocument().cInsertPicture(oleRange, pFileName);
        return true;
    }, FWordSilent);
}

// Takes the picture from picturePath, centres its paragraph and then floats it on the page. A pTop
// of zero or less stands for 104 points.
bool kClassMSWord::cImage_InsertFitted(bool pFullTop, bool pRotate, int pTop)
{
    if (!QFileInfo(picturePath).isFile())
        return false;
    return kfgOfficeTry(false, [&] {
        FRange_LastParagraph(true);
        olePicture = FDocument().cInsertPicture(oleRange, picturePath);
        FParagraph_Alignment(1);
        // The file must be removed after the insertion, never before. Since it is gone afterwards,
        // a second call without a newly written picture returns false.
        QFile::remove(picturePath);
        // The result is not looked at: if the picture cannot be placed, for want of a page setup
        // for instance, it stays in its paragraph and the method still returns true.
        FImage_FitToPage(pFullTop, pRotate, pTop > 0 ? pTop : 104);
        return true;
    }, FWordReport(FWordTextPicture));
}

// Inserts the picture into the text flow at the size it comes with; unlike cImage_InsertFitted it
// neither scales nor floats it.
bool kClassMSWord::cImage_InsertInline()
{
    if (!QFileInfo(picturePath).isFile())
        return false;
    return kfgOfficeTry(false, [&] {
        kDocxDocument& document = FDocument();
        const auto paragraph = document.cAddParagraph(document.Body);
        // cParagraph_Format and cParagraph_Font work on oleParagraph, so it has to be set before
        // they are called. Both swallow their own errors and answer false; the throws after them
        // turn that into a failure that reaches the message box.
        oleParagraph = kDocxDocument::cTextRange(&document.Body, paragraph, true);
        if (!cParagraph_Format(-1, 3, 1.15f, 6, 6, 1.0))
            throw kOfficeError(QStringLiteral("The paragraph format was refused"));
        if (!cParagraph_Font(QStringLiteral("Arial"), 12, 0, false, false, false))
            throw kOfficeError(QStringLiteral("The font was refused"));
        // cParagraph_Font has moved oleRange onto the whole paragraph, mark included; it is set
        // back so that the picture goes inside.
        oleRange = kDocxDocument::cTextRange(&document.Body, paragraph, false);
        olePicture = document.cInsertPicture(oleRange, picturePath);
        // Replaces the alignment 3 that cParagraph_Format gave the paragraph a few steps earlier.
        FParagraph_Alignment(1);
        QFile::remove(picturePath);
        return true;
    }, FWordReport(FWordTextPicture));
}

// Floats olePicture and scales it to the free area of the page. It tries half size first, then the
// largest scale that fits, and for a badly fitting shape a quarter turn. Returns false if there is
// no page setup, no picture, or no area left.
bool kClassMSWord::FImage_FitToPage(bool pFullTop, bool pRotate, int pTop)
{
    return kfgOfficeTry(false, [&] {
        FDocument();
        // Without a page to fit into, or a picture without size, nothing is placed.
        if (!olePicture || !FPageSetUp)
            return false;
        kDocxPicture& picture = *olePicture;
        picture.WhiteTransparent = true;
        picture.Floating = true;
        // pTop counts in full or at six tenths: 104 becomes 62.4 points when pFullTop is false.
        const double top = pFullTop ? double(pTop) : pTop * 0.6;
        // Scales from the unscaled size each time, so that successive calls replace each other
        // instead of multiplying.
        auto scale = [&](double pFactor) {
            picture.Width = picture.UnscaledWidth * pFactor;
            picture.Height = picture.UnscaledHeight * pFactor;
        };
        scale(0.5);
        const int w = FWordWhole(picture.Width);
        const int h = FWordWhole(picture.Height);
        // The left margin counts in full, the right one by half, in whole numbers. With a page 595
        // wide and margins of 43: 595 - 43 - 21 = 531.
        const int freeWidth = pageWidth - leftMargin - rightMargin / 2;
        // The bottom margin counts by 1/1.4. With a height of 842, a top of 104 and a margin of
        // 43: 842 - 104 - 30.7 = 707 after cutting.
        const int freeHeight = static_cast<int>(pageHeight - top - bottomMargin / 1.4);
        // Also keeps the divisions that follow from dividing by zero.
        if (w <= 0 || h <= 0 || freeWidth <= 0 || freeHeight <= 0)
            return false;
        // At half size the picture fits, so it stays at half size and is never enlarged to fill
        // the page. A width of 300 on a page of 595 gives Left = 147.
        if (w < freeWidth && h < freeHeight) {
            picture.Left = (pageWidth - w) / 2;
            picture.Top = top;
            return true;
        }
        // w and h are already half the unscaled size, hence the factor 0.5 to get a scale for the
        // unscaled one. A picture of 1600 by 800 has w = 800 and h = 400; with the free area of
        // 531 by 707, the smaller ratio is 531 / 800 = 0.664, so fit is 0.332 and the width
        // becomes 531.
        const double fit = std::min(double(freeWidth) / w, double(freeHeight) / h) * 0.5;
        // Turned only if the upright fit is small and the shape lies across the page: wider than
        // high on orientation 0, higher than wide on 1. The 0.332 of the example passes the limit
        // of 0.4.
        const bool turn = fit < 0.4 && pRotate && ((orientation == 0 && w > h) || (orientation == 1 && h > w));
        if (turn) {
            picture.Rotation = 270;
            // Width and height change places for the turned picture, and the result is never
            // smaller than the upright fit. In the example: min(531 / 400, 707 / 800) * 0.5 =
            // 0.442, a third larger than 0.332.
            const double turned = std::max(std::min(double(freeWidth) / h, double(freeHeight) / w) * 0.5, fit);
            scale(turned);
            const int w2 = FWordWhole(picture.Width);
            const int h2 = FWordWhole(picture.Height);
            // Left and Top belong to the unturned frame, which the rotation turns about its
            // centre. At 707 by 354 Left is (595 - 707) / 2 = -56, and negative is right here: the
            // turned picture is 354 wide and stands centred.
            picture.Left = (pageWidth - w2) / 2;
            // Moves the frame so that the turned picture, not the frame, starts at top: 104 - (354
            // - 707) / 2 = 280.
            picture.Top = top - (h2 - w2) / 2;
            return true;
        }
        scale(fit);
        const int w3 = FWordWhole(picture.Width);
        picture.Left = (pageWidth - w3) / 2;
        picture.Top = top;
        return true;
    }, FWordSilent);
}

// ---- paragraph styles, fonts and the page-number field ------------------------------------

QString kClassMSWord::FStyleOfNumber(int pStyle)
{
    // The numbers callers use for styles, mapped to the style names in the file. An unknown number
    // gives an empty string, which FSetParagraphFormat refuses.
    switch (pStyle) {
    case -1: return QStringLiteral("Normal");
    case -2: return QStringLiteral("Heading1");
    case -3: return QStringLiteral("Heading2");
    case -4: return QStringLiteral("Heading3");
    case -11: return QStringLiteral("Index1");
    case -20: return QStringLiteral("TOC1");
    case -21: return QStringLiteral("TOC2");
    case -22: return QStringLiteral("TOC3");
    case -32: return QStringLiteral("Header");
    case -33: return QStringLiteral("Footer");
    case -63: return QStringLiteral("Title");
    case -75: return QStringLiteral("Subtitle");
    case -77: return QStringLiteral("Date");
    default: return QString();
    }
}

// Returns an empty string for an index outside the table; the font and border methods take that as
// a refusal and throw.
QString kClassMSWord::FColorOfIndex(int pColorIndex)
{
    static const char* const colours[] = {
        "auto",   "000000", "0000FF", "00FFFF", "00FF00", "FF00FF", "FF0000", "FFFF00", "FFFFFF",
        "000080", "008080", "008000", "800080", "800000", "808000", "808080", "C0C0C0",
    };
    // The upper bound is the last index of the table, which has 17 entries; change both together.
    if (pColorIndex < 0 || pColorIndex > 16)
        return QString();
    return QString::fromLatin1(colours[pColorIndex]);
}

QString kClassMSWord::FColorOfRGB(int pColor)
{
    // Unsigned, so that the shifts are plain for a negative value as well. The lowest byte comes
    // first in the text: 0x0000C0 gives C00000. The highest byte is ignored and the result is
    // never empty, so RGB colours always pass the colour check.
    const quint32 colour = quint32(pColor);
    return QStringLiteral("%1%2%3")
        .arg(colour & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((colour >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((colour >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

// The indent is expected in points; the callers convert from centimetres. An unknown style throws
// before the paragraph is touched.
void kClassMSWord::FSetParagraphFormat(kDocxParagraph& pParagraph, const QString& pStyle, int pAlignment,
                                       double pLines, int pBefore, int pAfter, double pIndentPoints)
{
    if (pStyle.isEmpty())
        throw kOfficeError(QStringLiteral("The style does not exist"));
    // The style goes on first; the explicit values that follow override what it brought.
    kDocxDocument::cSetStyle(pParagraph, pStyle);
    // Checked after the style went on, so a wrong alignment leaves the paragraph with the new
    // style but its other values unset by this call.
    if (pAlignment < 0 || pAlignment > 3)
        throw kOfficeError(QStringLiteral("The alignment is 0 to 3"));
    pParagraph.Format.Alignment = pAlignment;
    pParagraph.Format.SpaceBefore = pBefore;
    pParagraph.Format.SpaceAfter = pAfter;
    pParagraph.Format.LeftIndent = pIndentPoints;
    // Rule 5 goes with a spacing given as multiples of a 12 point line: 1.15 lines are stored as
    // 13.8, 1.5 lines as 18.
    pParagraph.Format.LineRule = 5;
    pParagraph.Format.LineSpacing = pLines * 12.0;
}

// Formats all the paragraphs oleParagraph covers; pIndent is in centimetres. It moves no cursor,
// so cParagraph_Font can follow directly.
bool kClassMSWord::cParagraph_Format(int pStyle, int pAlignment, float pLines, int pBefore, int pAfter, double pIndent)
{
    return kfgOfficeTry(false, [&] {
        FDocument();
        const auto paragraphs = kDocxDocument::cParagraphsOf(oleParagraph);
        if (paragraphs.empty())
            throw kOfficeError(QStringLiteral("No current paragraph"));
        for (const auto& paragraph : paragraphs) {
            FSetParagraphFormat(*paragraph, FStyleOfNumber(pStyle), pAlignment, pLines, pBefore, pAfter,
                                FWordCentimetres(pIndent));
            // Clears a hanging indent as well. cRange_ParagraphFormat does not do this step.
            paragraph->Format.FirstLineIndent = 0;
        }
        return true;
    }, FWordSilent);
}

// Checks everything before it changes anything, so a refused font leaves the range as it was. It
// reports by throwing and its only return value is true; the public methods around it turn the
// exception into false.
bool kClassMSWord::FRange_FontOf(const kDocxRange& pRange, const QString& pFontName, int pSize, const QString& pColor,
                                 bool pBold, bool pItalic, bool pUnderline)
{
    if (pRange.cEmpty())
        throw kOfficeError(QStringLiteral("The range holds no object"));
    if (!FWordFontNameValid(pFontName))
        throw kOfficeError(QStringLiteral("The font name is refused"));
    if (pSize < 1 || pSize > 1638)
        throw kOfficeError(QStringLiteral("The font size is 1 to 1638"));
    // Empty is what FColorOfIndex returns for an index outside its table.
    if (pColor.isEmpty())
        throw kOfficeError(QStringLiteral("The colour is refused"));
    kDocxRunFormat format;
    format.Font = pFontName;
    format.Size = pSize;
    format.Color = pColor;
    format.Bold = pBold ? 1 : 0;
    format.Italic = pItalic ? 1 : 0;
    format.Underline = pUnderline ? 1 : 0;
    kDocxDocument::cSetFont(pRange, format);
    return true;
}

bool kClassMSWord::cParagraph_Font(const QString& pFontName, int pSize, int pColorIndex, bool pBold, bool pItalic,
                                   bool pUnderline)
{
    return kfgOfficeTry(false, [&] {
        FDocument();
        // Side effect to reckon with: oleRange now covers the whole paragraph, mark included. A
        // method that goes on to insert text must set oleRange back first, as FParagraph_Written
        // does.
        oleRange = oleParagraph;
        return FRange_FontOf(oleRange, pFontName, pSize, FColorOfIndex(pColorIndex), pBold, pItalic, pUnderline);
    }, FWordSilent);
}

// Works on the given range and leaves both cursors alone. It does not ask for an open document;
// the range has to belong to a live one.
bool kClassMSWord::cRange_Font(const kDocxRange& pRange, const QString& pFontName, int pSize, int pColorIndex,
                               bool pBold, bool pItalic, bool pUnderline)
{
    return kfgOfficeTry(false, [&] {
        return FRange_FontOf(pRange, pFontName, pSize, FColorOfIndex(pColorIndex), pBold, pItalic, pUnderline);
    }, FWordSilent);
}

bool kClassMSWord::cRange_FontRGB(const kDocxRange& pRange, const QString& pFontName, int pSize, int pColor,
                                  bool pBold, bool pItalic, bool pUnderline)
{
    return kfgOfficeTry(false, [&] {
        // A name that cannot be used is replaced by Arial, while cRange_Font, cParagraph_Font and
        // cParagraph_FontRGB refuse it and return false.
        const QString font = FWordFontNameValid(pFontName) ? pFontName : QStringLiteral("Arial");
        return FRange_FontOf(pRange, font, pSize, FColorOfRGB(pColor), pBold, pItalic, pUnderline);
    }, FWordSilent);
}

// Writes "Página", the page number, "de" and the number of pages at the end of the range's first
// paragraph, as in "Página 3 de 12". With pLineBreak the number starts on a new line after the
// word.
bool kClassMSWord::FRange_PageNumberField(const kDocxRange& pRange, int pAlignment, bool pLineBreak)
{
    return kfgOfficeTry(false, [&] {
        kDocxDocument& document = FDocument();
        const auto paragraphs = kDocxDocument::cParagraphsOf(pRange);
        if (paragraphs.empty())
            throw kOfficeError(QStringLiteral("The range holds no object"));
        if (pAlignment < 0 || pAlignment > 3)
            throw kOfficeError(QStringLiteral("The alignment is 0 to 3"));
        // Just the first paragraph is aligned and written to, however many the range has.
        paragraphs.front()->Format.Alignment = pAlignment;
        kDocxRange at = pRange;
        // Narrows the range to that first paragraph; the rest of pRange, such as its story or
        // table, is kept by the copy.
        at.Spans = {kDocxSpan{paragraphs.front(), 0, -1, false}};
        // Every insertion returns the range of what it put in, and the next one goes after it.
        // Dropping one of these assignments would put the pieces in the wrong order.
        at = document.cInsertAfter(at, QStringLiteral("Página ") + (pLineBreak ? QStringLiteral("\r\n") : QStringLiteral(" ")));
        at = document.cInsertField(at, QStringLiteral("PAGE"), QStringLiteral("1"));
        at = document.cInsertAfter(at, QStringLiteral(" de "));
        document.cInsertField(at, QStringLiteral("NUMPAGES"), QStringLiteral("1"));
        return true;
    }, FWordSilent);
}

// ---- paragraph formats and borders ---------------------------------------------------------

bool kClassMSWord::cRange_ParagraphFormat(const kDocxRange& pRange, int pStyle, int pAlignment, float pLines,
                                          int pBefore, int pAfter, float pIndent)
{
    // Like cParagraph_Format but for a given range, whose cursors it leaves alone. The arguments
    // are the same for each paragraph, so an unknown style already throws at the first one, before
    // any change.
    return kfgOfficeTry(false, [&] {
        const auto paragraphs = kDocxDocument::cParagraphsOf(pRange);
        if (paragraphs.empty())
            throw kOfficeError(QStringLiteral("The range holds no object"));
        for (const auto& paragraph : paragraphs)
            FSetParagraphFormat(*paragraph, FStyleOfNumber(pStyle), pAlignment, pLines, pBefore, pAfter,
                                FWordCentimetres(pIndent));
        return true;
    }, FWordSilent);
}

bool kClassMSWord::cRange_Alignment(const kDocxRange& pRange, int pAlignment)
{
    return kfgOfficeTry(false, [&] {
        const auto paragraphs = kDocxDocument::cParagraphsOf(pRange);
        if (paragraphs.empty())
            throw kOfficeError(QStringLiteral("The range holds no object"));
        if (pAlignment < 0 || pAlignment > 3)
            throw kOfficeError(QStringLiteral("The alignment is 0 to 3"));
        for (const auto& paragraph : paragraphs)
            paragraph->Format.Alignment = pAlignment;
        return true;
    }, FWordSilent);
}

// Writes all four sides, also those not asked for: a false removes the line on that side instead
// of leaving it. To add a line to existing ones, pass true for those too.
bool kClassMSWord::FRange_BordersOf(const kDocxRange& pRange, int pLineStyle, int pLineWidth, const QString& pColor,
                                    bool pTop, bool pBottom, bool pLeft, bool pRight)
{
    if (pRange.cEmpty())
        throw kOfficeError(QStringLiteral("The range holds no object"));
    const struct { eDocxSide Side; bool Drawn; } sides[] = {
        {eDocxTop, pTop}, {eDocxBottom, pBottom}, {eDocxLeft, pLeft}, {eDocxRight, pRight}};
    for (const auto& side : sides) {
        kDocxBorder border;
        // Set marks the side as decided and On as drawn. Set without On is an explicit absence of
        // a line.
        border.Set = true;
        if (side.Drawn) {
            // Style, width and colour are checked for drawn sides only, so a call that just
            // removes lines may pass any values. If a check fails, the undrawn sides before it
            // have already been cleared.
            if (pLineStyle < 0 || pLineStyle > 1)
                throw kOfficeError(QStringLiteral("The line style is 0 or 1"));
            if (pLineWidth < 2 || pLineWidth > 96)
                throw kOfficeError(QStringLiteral("The line width is 2 to 96 eighths of a point"));
            if (pColor.isEmpty())
                throw kOfficeError(QStringLiteral("The colour is refused"));
            // Style 0 on a drawn side is valid and means no line.
            border.On = pLineStyle == 1;
            // Eighths of a point: 4 is half a point, 8 is one point, 18 is 2.25 points.
            border.Size = pLineWidth;
            border.Color = pColor;
        }
        kDocxDocument::cSetBorder(pRange, side.Side, border);
    }
    return true;
}

bool kClassMSWord::cRange_Borders(const kDocxRange& pRange, int pLineStyle, int pLineWidth, int pColorIndex, bool pTop,
                                  bool pBottom, bool pLeft, bool pRight)
{
    return kfgOfficeTry(false, [&] {
        return FRange_BordersOf(pRange, pLineStyle, pLineWidth, FColorOfIndex(pColorIndex), pTop, pBottom, pLeft, pRight);
    }, FWordSilent);
}

// Colour 0 is black here, whereas index 0 in cRange_Borders is the automatic colour.
bool kClassMSWord::cRange_BordersRGB(const kDocxRange& pRange, int pLineStyle, int pLineWidth, int pColor, bool pTop,
                                     bool pBottom, bool pLeft, bool pRight)
{
    return kfgOfficeTry(false, [&] {
        return FRange_BordersOf(pRange, pLineStyle, pLineWidth, FColorOfRGB(pColor), pTop, pBottom, pLeft, pRight);
    }, FWordSilent);
}

// ---- range blocks --------------------------------------------------------------------------

std::shared_ptr<kDocxPicture> kClassMSWord::FRangeImageInsert(const kDocxRange& pRange, const QString& pFileName)
{
    // A missing file is logged as a warning and gives null; errors during the insertion are logged
    // under the same heading and give null too. Neither opens a message box.
    if (!QFileInfo(pFileName).isFile()) {
        kfgLogWarning(QStringLiteral("Image file not found on FRangeImageImport:\r\n") + pFileName);
        return nullptr;
    }
    return kfgOfficeTry(std::shared_ptr<kDocxPicture>(), [&] {
        const auto paragraphs = kDocxDocument::cParagraphsOf(pRange);
        if (paragraphs.empty())
            throw kOfficeError(QStringLiteral("The range holds no object"));
        // The picture goes at the end of the range's last paragraph (a cell's, a header's).
        kDocxRange at = pRange;
        // The span runs from run 0 to the end of the paragraph without its mark, so the picture
        // lands after the existing content but in the same paragraph.
        at.Spans = {kDocxSpan{paragraphs.back(), 0, -1, false}};
        return FDocument().cInsertPicture(at, pFileName);
    }, [](const QString& pError) { kfgLogError(QStringLiteral("Error on execution of FRangeImageImport:\r\n") + pError); });
}

bool kClassMSWord::FRangeImageImport(const kDocxRange& pRange, const QString& pFileName)
{
    return FRangeImageInsert(pRange, pFileName) != nullptr;
}

// On failure pRange is emptied, so a caller never keeps an old range by mistake. On success it
// holds at least one paragraph and is a copy that later cursor moves do not change.
bool kClassMSWord::FRange_CurrentParagraph(kDocxRange& pRange)
{
    if (!cDocumentTree() || oleParagraph.cEmpty()) {
        pRange = kDocxRange();
        return false;
    }
    pRange = oleParagraph;
    return true;
}

bool kClassMSWord::cParagraph_FontRGB(const QString& pFontName, int pSize, int pColor, bool pBold, bool pItalic,
                                      bool pUnderline)
{
    return kfgOfficeTry(false, [&] {
        FDocument();
        oleRange = oleParagraph;
        return FRange_FontOf(oleRange, pFontName, pSize, FColorOfRGB(pColor), pBold, pItalic, pUnderline);
    }, FWordSilent);
}

// Fills the story with a table of one row and three cells: left text, centre text and page number,
// under a one point line. The inner calls report failure by their results, which are not looked
// at, so a refused font does not stop the texts.
void kClassMSWord::FRange_FooterTable(const kDocxRange& pRange, const QString& pLeftText, const QString& pCentreText,
                                      const QString& pFontName, int pSize)
{
    kfgOfficeTry(false, [&] {
        kDocxDocument& document = FDocument();
        const auto table = document.cAddTable(pRange, 1, 3);
        const kDocxRange whole = kDocxDocument::cTableRange(table);
        cRange_Borders(whole, 1, 8, 0, true, false, false, false);
        // Comes before the font and the cell alignments because it puts the style on; done later
        // it would undo the alignment of the single cells.
        cRange_ParagraphFormat(whole, -33, 1, 1.0f, 4, 4, 0);
        cRange_Font(whole, pFontName, pSize, 0, true, false, false);
        const kDocxRange left = kDocxDocument::cCellRange(table, 1, 1);
        document.cSetCellText(left, pLeftText);
        // Overrides the centring that the whole table got from cRange_ParagraphFormat.
        cRange_Alignment(left, 0);
        const kDocxRange centre = kDocxDocument::cCellRange(table, 1, 2);
        document.cSetCellText(centre, pCentreText);
        cRange_Alignment(centre, 1);
        FRange_PageNumberField(kDocxDocument::cCellRange(table, 1, 3), 2, false);
        return true;
    }, FWordSilent);
}

// Adds a body paragraph and sets both cursors on it like FRange_LastParagraph(true), but leaves
// the spacing and the line rule alone, since its callers format the paragraph themselves.
void kClassMSWord::FAddBodyParagraph()
{
    kDocxDocument& document = FDocument();
    const auto paragraph = document.cAddParagraph(document.Body);
    oleParagraph = kDocxDocument::cTextRange(&document.Body, paragraph, true);
    oleRange = kDocxDocument::cTextRange(&document.Body, paragraph, false);
}

// The common way of writing a styled paragraph: add it, format it while empty, then insert the
// text. It throws on refusal, and the empty paragraph then stays in the body.
void kClassMSWord::FParagraph_Written(int pStyle, int pAlignment, float pLines, int pBefore, int pAfter, float pIndent,
                                      const QString& pFontName, int pSize, int pColorIndex, bool pBold, bool pUnderline,
                                      const QString& pText)
{
    FAddBodyParagraph();
    const kDocxRange paragraph = oleParagraph;
    if (!cParagraph_Format(pStyle, pAlignment, pLines, pBefore, pAfter, pIndent))
        throw kOfficeError(QStringLiteral("The paragraph format was refused"));
    if (!cParagraph_Font(pFontName, pSize, pColorIndex, pBold, false, pUnderline))
        throw kOfficeError(QStringLiteral("The font was refused"));
    // cParagraph_Font has left oleRange on the whole paragraph; it is set back to the part before
    // the mark so that the text goes inside.
    oleRange = kDocxDocument::cTextRange(paragraph.Story, paragraph.Spans.front().Paragraph, false);
    // oleRange ends on the inserted text, and cParagraph_NumberedItem and FTable_Ezzar pick it up
    // from there. oleParagraph is not widened as in FText_Append: it stays on the paragraph that
    // was added, even if the text has several lines.
    oleRange = FDocument().cInsertAfter(oleRange, pText);
}

// The layout shared by title, subtitle, date and index heading: centred, bold, 1.15 lines, 10
// points after. They differ in style and font, and in the rule, which the title alone has.
bool kClassMSWord::FParagraph_Block(int pStyle, const QString& pText, const QString& pFontName, int pSize, bool pRule)
{
    return kfgOfficeTry(false, [&] {
        FParagraph_Written(pStyle, 1, 1.15f, 0, 10, 0, pFontName, pSize, 0, true, false, pText);
        if (pRule) {
            // The rule belongs to the whole paragraph, so oleRange is widened to it; after a title
            // oleRange therefore no longer marks just the text.
            oleRange = oleParagraph;
            cRange_BordersRGB(oleRange, 1, 18, kfgRGB(192, 0, 0), false, true, false, false);
        }
        return true;
    }, FWordSilent);
}

bool kClassMSWord::cParagraph_Title(const QString& pText, const QString& pFontName, int pSize)
{
    return FParagraph_Block(-63, pText, pFontName, pSize, true);
}

bool kClassMSWord::cParagraph_Subtitle(const QString& pText, const QString& pFontName, int pSize)
{
    return FParagraph_Block(-75, pText, pFontName, pSize, false);
}

bool kClassMSWord::cParagraph_Date(const QString& pText, const QString& pFontName, int pSize)
{
    return FParagraph_Block(-77, pText, pFontName, pSize, false);
}

bool kClassMSWord::cParagraph_Index1(const QString& pText)
{
    return FParagraph_Block(-11, pText, QStringLiteral("Arial"), 12, false);
}

// Marks the first paragraph of the current ones. Without a current paragraph it returns false and
// throws nothing.
bool kClassMSWord::cBookmark_Add(const QString& pName)
{
    return kfgOfficeTry(false, [&] {
        kDocxRange paragraph;
        if (!FRange_CurrentParagraph(paragraph))
            return false;
        return FDocument().cAddBookmark(paragraph.Spans.front().Paragraph, pName);
    }, FWordSilent);
}

// ---- document properties -------------------------------------------------------------------

bool kClassMSWord::cDocProperties_BuiltIn(const QString& pTitle, const QString& pSubject, const QString& pAuthor,
                                          const QString& pManager, const QString& pCompany, const QString& pCategory,
                                          const QString& pKeywords, const QString& pComments)
{
    return kfgOfficeTry(false, [&] {
        kDocxDocument& document = FDocument();
        // Holds pointers to the arguments, which outlive the loop, so no text is copied. All eight
        // properties are set on each call, with an empty text where the argument is empty.
        const struct { const char* Name; const QString* Value; } properties[] = {
            {"Title", &pTitle},       {"Subject", &pSubject},   {"Author", &pAuthor},     {"Manager", &pManager},
            {"Company", &pCompany},   {"Category", &pCategory}, {"Keywords", &pKeywords}, {"Comments", &pComments},
        };
        for (const auto& property : properties)
            document.cSetBuiltInProperty(QString::fromLatin1(property.Name), *property.Value);
        return true;
    }, FWordSilent);
}

bool kClassMSWord::cDocProperty_Custom(const QString& pName, const QString& pValue)
{
    return kfgOfficeTry(false, [&] {
        kDocxDocument& document = FDocument();
        // Cut before the comparison, so that two names which differ only after their first 100
        // characters count as the same.
        const QString name = pName.left(100);
        if (name.trimmed().isEmpty())
            throw kOfficeError(QStringLiteral("A property needs a name"));
        for (const kDocxProperty& property : document.CustomProperties)
            if (property.Name.compare(name, Qt::CaseInsensitive) == 0)
                throw kOfficeError(QStringLiteral("A property of that name exists"));
        // A name already present, in whatever case, is refused earlier and its value is not
        // replaced. The value is cut to 250 characters.
        document.CustomProperties << kDocxProperty{name, pValue.left(250)};
        return true;
    }, FWordSilent);
}

// ---- shared paragraphs, headings, lists and shaded tables ----------------------------------

bool kClassMSWord::cParagraph_Text(const QString& pText, const QString& pFontName, int pAlignment, int pAfter,
                                   int pBefore, float pIndent, bool pUnderline, bool pBold, int pColorIndex, int pSize)
{
    return kfgOfficeTry(false, [&] {
        // Mind the order of arguments: this method takes pAfter before pBefore, FParagraph_Written
        // takes pBefore first. The heading methods have the same order as this one.
        FParagraph_Written(-1, pAlignment, 1.15f, pBefore, pAfter, pIndent, pFontName, pSize, pColorIndex, pBold,
                           pUnderline, pText);
        return true;
    }, FWordSilent);
}

bool kClassMSWord::cParagraph_Heading1(const QString& pText, const QString& pFontName, int pAfter, int pBefore,
                                       float pIndent, int pColorIndex, int pSize)
{
    return kfgOfficeTry(false, [&] {
        FParagraph_Written(-2, 0, 1.15f, pBefore, pAfter, pIndent, pFontName, pSize, pColorIndex, true, false, pText);
        return true;
    }, FWordSilent);
}

bool kClassMSWord::cParagraph_Heading2(const QString& pText, const QString& pFontName, int pAfter, int pBefore,
                                       float pIndent, int pColorIndex, int pSize)
{
    return kfgOfficeTry(false, [&] {
        FParagraph_Written(-3, 0, 1.15f, pBefore, pAfter, pIndent, pFontName, pSize, pColorIndex, true, false, pText);
        return true;
    }, FWordSilent);
}

// The body paragraph of all the layouts: Arial 12, alignment 3, 6 points before and after. It also
// serves for blank space, with a text of line breaks, and for the text that FTable_Ezzar converts.
bool kClassMSWord::FParagraph_Body(const QString& pText, float pIndent)
{
    return cParagraph_Text(pText, QStringLiteral("Arial"), 3, 6, 6, pIndent, false, false, 0, 12);
}

bool kClassMSWord::cHeading1_Ezzar(const QString& pText)
{
    // The arguments are 0 points after and 24 before; the heading stands clear of the text above
    // it and close to the text that follows.
    return cParagraph_Heading1(pText, QStringLiteral("Arial"), 0, 24, 0, 0, 12);
}

bool kClassMSWord::cHeading2_Ezzar(const QString& pText)
{
    return cParagraph_Heading2(pText, QStringLiteral("Arial"), 0, 10, 0.5f, 0, 12);
}

bool kClassMSWord::cParagraph_BodyLevel1(const QString& pText)
{
    // Indents of 0.5, 1.0 and 1.5 cm mark the three levels, about 14.2, 28.3 and 42.5 points.
    // cParagraph_NumberedItem starts from the same steps.
    return FParagraph_Body(pText, 0.5f);
}

bool kClassMSWord::cParagraph_BodyLevel2(const QString& pText)
{
    return FParagraph_Body(pText, 1.0f);
}

bool kClassMSWord::cParagraph_BodyLevel3(const QString& pText)
{
    return FParagraph_Body(pText, 1.5f);
}

// pWidth is in centimetres. Moves the left edge in by the width and the first line back out by it,
// so the first line stays where it was and the following ones are indented.
bool kClassMSWord::cParagraph_HangingIndent(float pWidth)
{
    return kfgOfficeTry(false, [&] {
        FDocument();
        const auto paragraphs = kDocxDocument::cParagraphsOf(oleParagraph);
        if (paragraphs.empty())
            throw kOfficeError(QStringLiteral("No current paragraph"));
        const double width = pWidth * 72.0 / 2.54;
        for (const auto& paragraph : paragraphs) {
            // A paragraph without a left indent of its own counts as 0.
            const float left = static_cast<float>(paragraph->Format.LeftIndent.value_or(0));
            paragraph->Format.FirstLineIndent = -width;
            // With an indent of 14.17 points and a width of 1 cm the left indent becomes 42.52 and
            // the first line starts at 42.52 - 28.35 = 14.17. The width is added to the present
            // indent, so calling twice moves the paragraph in twice.
            paragraph->Format.LeftIndent = static_cast<float>(left + width);
        }
        return true;
    }, FWordSilent);
}

bool kClassMSWord::cParagraph_NumberedItem(const QString& pText, int pLevel)
{
    return kfgOfficeTry(false, [&] {
        // Levels 2 and 3 are told apart; any other number is treated as level 1.
        const float bodyIndent = pLevel == 2 ? 1.0f : pLevel == 3 ? 1.5f : 0.5f;
        // Already in points: 1.4, 1.9 and 2.4 cm times 72, divided by 2.54, which gives about
        // 39.7, 53.9 and 68.0. It replaces the body indent at the end.
        const float finalIndent = static_cast<float>((pLevel == 2 ? 136.8 : pLevel == 3 ? 172.8 : 100.8) / 2.54);
        if (!FParagraph_Body(pText, bodyIndent))
            return false;
        // Taken from oleRange, which covers all the inserted text, so each paragraph of a text
        // with several lines becomes an item.
        const auto paragraphs = kDocxDocument::cParagraphsOf(oleRange);
        if (paragraphs.empty())
            return false;
        // An item right after another item continues its list; any other starts a new one.
        const auto all = FDocument().cBodyParagraphs();
        int list = 0;
        int lists = 0;
        // One pass over the body finds both the highest list number in use and the list of the
        // paragraph just before the new one. A level of 0 or more marks an item; i > 0 guards the
        // first paragraph, which has none before it.
        for (size_t i = 0; i < all.size(); ++i) {
            lists = std::max(lists, all[i]->Format.NumberingList);
            if (all[i] == paragraphs.front() && i > 0 && all[i - 1]->Format.NumberingLevel >= 0)
                list = all[i - 1]->Format.NumberingList;
        }
        for (const auto& paragraph : paragraphs) {
            kDocxParagraphFormat& format = paragraph->Format;
            format.NumberingLevel = 0;
            // If lists 1 and 2 exist, an item after an item of list 2 joins list 2, and one after
            // plain text opens list 3 and starts counting afresh.
            format.NumberingList = list > 0 ? list : lists + 1;
            // From here on the values of the body paragraph are overridden: 12 points after
            // instead of 6, and 18 points, which is one and a half lines, instead of 13.8.
            format.SpaceBefore = 6;
            format.SpaceAfter = 12;
            format.LineRule = 5;
            format.LineSpacing = 18.0;
            // The number hangs 0.9 cm to the left of the item's text.
            format.FirstLineIndent = -25.511810302734375;
            format.LeftIndent = finalIndent;
        }
        return true;
    }, FWordSilent);
}

// Writes the text as a body paragraph, turns it into a table and colours its first row. It throws
// on failure; the two callers wrap it in kfgOfficeTry.
std::shared_ptr<kDocxTable> kClassMSWord::FTable_Ezzar(const QString& pText)
{
    if (!FParagraph_Body(pText, 0))
        throw kOfficeError(QStringLiteral("The table text was refused"));
    // Relies on oleRange still covering the text written by FParagraph_Body; nothing that moves
    // the cursor may come between.
    const auto table = FDocument().cConvertToTable(oleRange);
    table->ShadedLook = true;
    const kDocxRange header = kDocxDocument::cCellRange(table, 1, 1);
    kDocxRange row = header;
    // Column 0 widens the range from the first cell to the whole first row.
    row.Column = 0;
    kDocxDocument::cSetShading(row, FColorOfRGB(kfgRGB(192, 0, 0)));
    // Only the colour is filled in; this pass has no other wish for the header's font.
    kDocxRunFormat white;
    white.Color = QStringLiteral("FFFFFF");
    kDocxDocument::cSetFont(row, white);
    for (const auto& paragraph : kDocxDocument::cParagraphsOf(row))
        paragraph->Format.Alignment = 1;
    // Afterwards oleRange stands on the header row, not on the table's text.
    oleRange = row;
    return table;
}

void kClassMSWord::cTable_EzzarTwoColumns(const QString& pText)
{
    kfgOfficeTry(false, [&] {
        const auto table = FTable_Ezzar(pText);
        // 0.5 cm, the indent of a first-level body paragraph, added to what the table already has.
        table->Indent += 14.173228f;
        // About 5.23 and 11.51 cm. Columns after the second keep their width, and a row with a
        // single cell gets just the first value.
        const float widths[] = {148.251968f, 326.267731f};
        for (kDocxRow& row : table->Rows)
            for (size_t column = 0; column < row.Cells.size() && column < 2; ++column)
                row.Cells[column].Width = widths[column];
        return true;
    }, FWordSilent);
}

void kClassMSWord::cTable_EzzarNarrowFirst(const QString& pText)
{
    kfgOfficeTry(false, [&] {
        const auto table = FTable_Ezzar(pText);
        // The conversion shares the text width among the columns; the first gives up 0.5 cm.
        const size_t columns = table->Rows.front().Cells.size();
        // Needs a page setup first. With a text width of 487 and three columns the share is 162.3
        // points and the first column gets 148.2.
        const double share = (pageWidth - leftMargin - rightMargin) / double(columns);
        for (kDocxRow& row : table->Rows)
            for (size_t column = 0; column < row.Cells.size(); ++column)
                row.Cells[column].Width = column == 0 ? static_cast<float>(share - 14.173228f) : share;
        // The table starts 0.5 cm further right and its first column is 0.5 cm narrower, so the
        // right edge stays at the margin.
        table->Indent += 14.173228f;
        // Centres the first column in all rows, not just the header that FTable_Ezzar has centred.
        for (kDocxRow& row : table->Rows)
            for (const auto& paragraph : row.Cells.front().Paragraphs)
                paragraph->Format.Alignment = 1;
        return true;
    }, FWordSilent);
}

bool kClassMSWord::FShading_Color(const kDocxRange& pRange, int pColor)
{
    return kfgOfficeTry(false, [&] {
        // Tested here because cSetShading is handed the range as it is; an empty one ends as
        // false.
        if (pRange.cEmpty())
            throw kOfficeError(QStringLiteral("The object has no shading"));
        kDocxDocument::cSetShading(pRange, FColorOfRGB(pColor));
        return true;
    }, FWordSilent);
}

// ---- Ezzar page furniture and table of contents --------------------------------------------

bool kClassMSWord::cPageSetup_Ezzar()
{
    return kfgOfficeTry(false, [&] {
        kDocxDocument& document = FDocument();
        document.cSetA4(0);
        // The lengths are in points: 1.9 cm left and right, 2.9 cm at the top, 1 inch at the
        // bottom, 0.6 cm for the footer and 1.2 cm for the header. Read back, the side margins
        // become 54.
        document.LeftMargin = 53.858269f;
        document.RightMargin = 53.858269f;
        document.TopMargin = 82.204727f;
        document.BottomMargin = 72.0f;
        document.FooterDistance = 17.007875f;
        document.HeaderDistance = 34.015751f;
        orientation = 0;
        FReadBackGeometry();
        return true;
    }, FWordReport(FWordTextPage));
}

bool kClassMSWord::cPageSetup_A4()
{
    return cPageSetup_Ezzar();
}

// Puts the picture into the header with a one point line under it. The result tells of the
// ordinary header alone; a failure on the first page's header is not reported.
bool kClassMSWord::cHeader_Image(bool pAlsoFirstPage, const QString& pFileName)
{
    return kfgOfficeTry(false, [&] {
        kDocxDocument& document = FDocument();
        // Gives the first page a header and footer of its own. With pAlsoFirstPage false these are
        // not filled here, so the cover stays free of the picture.
        document.TitlePage = true;
        if (pAlsoFirstPage) {
            const kDocxRange first = kDocxDocument::cStoryRange(document.FirstHeader);
            cRange_Borders(first, 1, 8, 0, false, true, false, false);
            FRangeImageImport(first, pFileName);
        }
        const kDocxRange primary = kDocxDocument::cStoryRange(document.Header);
        cRange_Borders(primary, 1, 8, 0, false, true, false, false);
        return FRangeImageImport(primary, pFileName);
    }, FWordSilent);
}

bool kClassMSWord::cFooter_Table(bool pAlsoFirstPage, const QString& pLeftText, int pSize, const QString& pFontName,
                                 const QString& pCentreText)
{
    return kfgOfficeTry(false, [&] {
        kDocxDocument& document = FDocument();
        // Set here as well, so that header and footer can be made in either order or one without
        // the other.
        document.TitlePage = true;
        if (pAlsoFirstPage)
            FRange_FooterTable(kDocxDocument::cStoryRange(document.FirstFooter), pLeftText, pCentreText, pFontName, pSize);
        FRange_FooterTable(kDocxDocument::cStoryRange(document.Footer), pLeftText, pCentreText, pFontName, pSize);
        return true;
    }, FWordSilent);
}

// Builds the cover from top to bottom and ends with a page break, so the order of the calls is the
// order on the page. The parts report failure by their results, which apart from the picture's are
// not looked at: a refused line is left out and the rest follows.
void kClassMSWord::cCoverPage_Ezzar(const QString& pTitle, const QString& pSubtitle, const QString& pFileName,
                                    const QString& pBottomLine)
{
    if (!cImage_InsertFile(pFileName))
        FParagraph_Body(QStringLiteral("\r\n"), 0);
    // Ten line breaks push the title down the page.
    FParagraph_Body(QStringLiteral("\r\n").repeated(10), 0);
    cDocument_Zoom(100);
    cParagraph_Title(pTitle, QStringLiteral("Arial"), 30);
    cParagraph_Subtitle(pSubtitle, QStringLiteral("Arial"), 30);
    FParagraph_Body(QStringLiteral("\r\n \r\n \r\n \r\n \r\n \r\n \r\n \r\n \r\n \r\n"), 0);
    cParagraph_Date(pBottomLine, QStringLiteral("Arial"), 20);
    cPageBreak();
}

void kClassMSWord::cTocPage_Ezzar(const QString& pHeading)
{
    cParagraph_Index1(pHeading);
    // This empty paragraph is the current one when the bookmark is set, and so marks where the
    // table of contents will go.
    FParagraph_Body(QStringLiteral("\n"), 0);
    // Remembered for cTableOfContents, which does nothing unless a bookmark was placed.
    tocBookmarkPlaced = cBookmark_Add(QStringLiteral("TocBookmark"));
    cPageBreak();
}

// Fills the place marked by cTocPage_Ezzar. The flag spares the search when no mark was ever set;
// the search then decides, since the flag is not reset by cDocument_New and the marked paragraph
// may have been deleted.
bool kClassMSWord::cTableOfContents(int pLowestLevel)
{
    if (!tocBookmarkPlaced)
        return false;
    return kfgOfficeTry(false, [&] {
        kDocxDocument& document = FDocument();
        for (const auto& paragraph : document.cBodyParagraphs())
            if (paragraph->Bookmarks.contains(QStringLiteral("TocBookmark"))) {
                document.cInsertTableOfContents(paragraph, pLowestLevel);
                return true;
            }
        return false;
    }, FWordSilent);
}

// ---- edition tables ------------------------------------------------------------------------

QList<int> kClassMSWord::FTable_ColumnWidths(const QStringList& pWidths) const
{
    const int columns = int(pWidths.size());
    if (columns < 1 || columns > 100)
        throw kOfficeError(QStringLiteral("A table has 1 to 100 columns"));
    const int textWidth = pageWidth - leftMargin - rightMargin;
    QList<int> widths;
    int sum = 0;
    for (int i = 0; i + 1 < columns; ++i) {
        bool ok = false;
        const int percent = pWidths[i].toInt(&ok);
        // "30%", "12.5" and an empty string are refused.
        if (!ok)
            throw kOfficeError(QStringLiteral("A width is no whole number: ") + pWidths[i]);
        // Multiplied before dividing, so the fraction is lost once only. With a text width of 509
        // and entries 30, 30 and a third, the widths are 152, 152 and 205.
        widths << percent * textWidth / 100;
        sum += widths.last();
    }
    widths << textWidth - sum;
    return widths;
}

// Adds a table of a single row; the row writers add the others as the cells need them. It throws,
// so it belongs inside the caller's kfgOfficeTry.
std::shared_ptr<kDocxTable> kClassMSWord::FTable_AddWithWidths(const QStringList& pWidths)
{
    FRange_LastParagraph(true);
    // Kept in the object because the row writers use it to tell where a row is full.
    tableColumns = int(pWidths.size());
    if (tableColumns < 1)
        throw kOfficeError(QStringLiteral("A table needs a column"));
    const auto table = FDocument().cAddTable(oleRange, 1, tableColumns);
    const QList<int> widths = FTable_ColumnWidths(pWidths);
    for (int column = 0; column < tableColumns; ++column)
        table->Rows.front().Cells[column].Width = widths[column];
    return table;
}

kDocxRange kClassMSWord::FTable_CellText(const std::shared_ptr<kDocxTable>& pTable, int pRow, int pColumn,
                                         const QString& pText)
{
    // Row and column count from 1 here, the vectors from 0, hence the subtraction in the next
    // step. The cell must exist, so add the row first.
    const kDocxRange cell = kDocxDocument::cCellRange(pTable, pRow, pColumn);
    pTable->Rows[pRow - 1].Cells[pColumn - 1].VCenter = true;
    FDocument().cSetCellText(cell, pText);
    return cell;
}

// The section title as a table of one cell, filled and framed in the same colour across the text
// width.
bool kClassMSWord::cTitleBar_Welbo(int pNumber, const QString& pTitle, bool pGrey)
{
    return kfgOfficeTry(false, [&] {
        FRange_LastParagraph(true);
        // A number below 1 is left out: 3 and "Scope" give "3. SCOPE", 0 gives "SCOPE".
        const QString text = (pNumber >= 1 ? QString::number(pNumber) + QStringLiteral(". ") : QString()) + pTitle.toUpper();
        const int colour = pGrey ? kfgRGB(120, 120, 120) : kfgRGB(23, 54, 93);
        const auto table = FDocument().cAddTable(oleRange, 1, 1);
        table->Rows.front().Cells.front().Width = pageWidth - leftMargin - rightMargin;
        const kDocxRange whole = kDocxDocument::cTableRange(table);
        cRange_BordersRGB(whole, 1, 4, colour, true, true, true, true);
        FShading_Color(whole, colour);
        const kDocxRange cell = kDocxDocument::cCellRange(table, 1, 1);
        FDocument().cSetCellText(cell, text);
        // Style -2 is Heading1. It goes on before the font, which then sets the white letters over
        // what the style brought.
        cRange_ParagraphFormat(cell, -2, 0, 1.0f, 12, 12, 0);
        cRange_FontRGB(cell, QStringLiteral("GeoSlab703 Md BT"), 14, kfgRGB(255, 255, 255), true, false, false);
        return true;
    }, FWordSilent);
}

// Creates the table, then the header, then the rows. The results of the header and row writers are
// not passed on, so true means that the table was added, not that every cell was accepted.
bool kClassMSWord::cTable_Welbo(const QStringList& pWidths, const QStringList& pHeaderAlignments,
                                const QStringList& pHeaders, const QStringList& pDataAlignments,
                                const QStringList& pCells, bool pHyperlinks)
{
    return kfgOfficeTry(false, [&] {
        const auto table = FTable_AddWithWidths(pWidths);
        if (!pHeaders.isEmpty()) {
            FTableHeader_Welbo(table, pHeaderAlignments, pHeaders);
            // Tells the row writer where to begin: 2 means that row 1 is the header and a row must
            // be added first, 1 means that the data starts in the row the table was created with.
            tableNextRow = 2;
        } else {
            tableNextRow = 1;
        }
        if (!pCells.isEmpty()) {
            if (pHyperlinks)
                FTableRowsLinks_Welbo(table, pDataAlignments, pCells);
            else
                FTableRows_Welbo(table, pDataAlignments, pCells);
        }
        return true;
    }, FWordSilent);
}

bool kClassMSWord::FTableHeader_Welbo(const std::shared_ptr<kDocxTable>& pTable, const QStringList& pAlignments,
                                      const QStringList& pHeaders)
{
    return kfgOfficeTry(false, [&] {
        kDocxRange row = kDocxDocument::cTableRange(pTable);
        // Narrows the range of the whole table to its first row.
        row.Row = 1;
        cRange_BordersRGB(row, 1, 4, kfgRGB(148, 138, 84), true, true, true, true);
        FShading_Color(row, kfgRGB(238, 236, 225));
        for (int i = 0; i < pHeaders.size(); ++i) {
            const kDocxRange cell = FTable_CellText(pTable, 1, i + 1, pHeaders[i]);
            // Looked up after the cell's text is in. With fewer alignments than headers the writer
            // stops at the first header without one, and that cell keeps its text unformatted.
            const int alignment = FWordAlignmentAt(pAlignments, i);
            cRange_ParagraphFormat(cell, -1, alignment, 1.0f, 6, 6, 0);
            cRange_FontRGB(cell, QStringLiteral("Trebuchet MS"), 11, kfgRGB(148, 138, 84), false, false, false);
        }
        return true;
    }, FWordSilent);
}

bool kClassMSWord::FTableRows_Welbo(const std::shared_ptr<kDocxTable>& pTable, const QStringList& pAlignments,
                                    const QStringList& pCells)
{
    return FTableRows_WelboOf(pTable, pAlignments, pCells, false);
}

bool kClassMSWord::FTableRowsLinks_Welbo(const std::shared_ptr<kDocxTable>& pTable, const QStringList& pAlignments,
                                         const QStringList& pCells)
{
    return FTableRows_WelboOf(pTable, pAlignments, pCells, true);
}

// pCells is one flat list, row after row, cut into rows of tableColumns cells. Both public
// variants come here and differ in how they treat the third column.
bool kClassMSWord::FTableRows_WelboOf(const std::shared_ptr<kDocxTable>& pTable, const QStringList& pAlignments,
                                      const QStringList& pCells, bool pLinks)
{
    return kfgOfficeTry(false, [&] {
        int row = tableNextRow;
        int column = 1;
        for (int k = 0; k < pCells.size(); ++k) {
            // With a header and three columns, seven cells fill rows 2, 3 and 4, the last with one
            // cell. Without a header the first three go into row 1 and no row is added for them.
            if ((k == 0 && tableNextRow != 1) || column > tableColumns) {
                row = kDocxDocument::cAddRow(*pTable);
                kDocxRange added = kDocxDocument::cTableRange(pTable);
                // Lines and shading are set per added row, above and below only; the side lines
                // are removed. The row a table without header starts with does not pass through
                // here.
                added.Row = row;
                cRange_BordersRGB(added, 1, 4, kfgRGB(127, 127, 127), true, true, false, false);
                FShading_Color(added, kfgRGB(255, 255, 255));
                column = 1;
            }
            // Links are made in the third column and nowhere else. Such a cell gets an empty text
            // first, and cRange_HyperlinkList then writes its addresses.
            const bool linkCell = pLinks && column == 3;
            const kDocxRange cell = FTable_CellText(pTable, row, column, linkCell ? QString() : pCells[k]);
            if (linkCell && !pCells[k].isEmpty())
                cRange_HyperlinkList(cell, pCells[k]);
            const int alignment = FWordAlignmentAt(pAlignments, column - 1);
            cRange_ParagraphFormat(cell, -1, alignment, 1.0f, 6, 6, 0);
            cRange_FontRGB(cell, QStringLiteral("Trebuchet MS"), 11, kfgRGB(127, 127, 127), false, false, false);
            ++column;
        }
        return true;
    }, FWordSilent);
}

// The plainer table of cTable_Morvaine and cTable_Quorvel, which pass their font, size and header
// shade in pLook. Header and rows follow the same scheme as in cTable_Welbo.
bool kClassMSWord::FTable_List(const FListLook& pLook, const QStringList& pWidths, const QStringList& pHeaderAlignments,
                               const QStringList& pHeaders, const QStringList& pDataAlignments,
                               const QStringList& pCells, float pHeaderIndent)
{
    return kfgOfficeTry(false, [&] {
        const auto table = FTable_AddWithWidths(pWidths);
        if (!pHeaders.isEmpty()) {
            FTableHeader_List(pLook, table, pHeaderAlignments, pHeaders, pHeaderIndent);
            tableNextRow = 2;
        } else {
            tableNextRow = 1;
        }
        if (!pCells.isEmpty())
            FTableRows_List(pLook, table, pDataAlignments, pCells);
        return true;
    }, FWordSilent);
}

bool kClassMSWord::FTableHeader_List(const FListLook& pLook, const std::shared_ptr<kDocxTable>& pTable,
                                     const QStringList& pAlignments, const QStringList& pHeaders, float pHeaderIndent)
{
    return kfgOfficeTry(false, [&] {
        // Indents the first row alone, by centimetres turned into points.
        pTable->Rows.front().Indent = FWordCentimetres(pHeaderIndent);
        for (int i = 0; i < pHeaders.size(); ++i) {
            const kDocxRange cell = FTable_CellText(pTable, 1, i + 1, pHeaders[i]);
            cRange_BordersRGB(cell, 1, 4, kfgRGB(0, 0, 0), true, true, true, true);
            FShading_Color(cell, pLook.HeaderShade);
            const bool centred = FWordAlignmentAt(pAlignments, i) == 1;
            // Centred cells get no indent, since it would push the text off centre; the others
            // stand 0.2 cm from the line.
            cRange_ParagraphFormat(cell, -1, centred ? 1 : 0, 1.0f, 4, 4, centred ? 0.0f : 0.2f);
            cRange_FontRGB(cell, pLook.Font, pLook.Size, kfgRGB(0, 0, 0), true, false, false);
        }
        return true;
    }, FWordSilent);
}

bool kClassMSWord::FTableRows_List(const FListLook& pLook, const std::shared_ptr<kDocxTable>& pTable,
                                   const QStringList& pAlignments, const QStringList& pCells)
{
    return kfgOfficeTry(false, [&] {
        int row = tableNextRow;
        int column = 1;
        // Counts added rows, not table rows. In a table without header the first row is filled at
        // count 0 and is therefore not formatted here.
        int addedRows = 0;
        for (int k = 0; k < pCells.size(); ++k) {
            if ((k == 0 && tableNextRow != 1) || column > tableColumns) {
                row = kDocxDocument::cAddRow(*pTable);
                ++addedRows;
                column = 1;
            }
            const kDocxRange cell = FTable_CellText(pTable, row, column, pCells[k]);
            // Only the first added row is formatted; the rows added after it copy it.
            if (addedRows == 1) {
                cRange_BordersRGB(cell, 1, 4, kfgRGB(0, 0, 0), true, true, true, true);
                FShading_Color(cell, kfgRGB(255, 255, 255));
                // The alignments are read while the first added row is written and not after it,
                // so a list that is too short shows there and stops the writer.
                const bool centred = FWordAlignmentAt(pAlignments, column - 1) == 1;
                cRange_ParagraphFormat(cell, -1, centred ? 1 : 0, 1.0f, 2, 2, centred ? 0.0f : 0.2f);
                cRange_FontRGB(cell, pLook.Font, pLook.Size, kfgRGB(0, 0, 0), false, false, false);
            }
            ++column;
        }
        return true;
    }, FWordSilent);
}

bool kClassMSWord::cTable_Morvaine(const QStringList& pWidths, const QStringList& pHeaderAlignments,
                                   const QStringList& pHeaders, const QStringList& pDataAlignments,
                                   const QStringList& pCells, float pHeaderIndent)
{
    return FTable_List(FListLook{QStringLiteral("Arial"), 11, kfgRGB(192, 192, 192)}, pWidths, pHeaderAlignments,
                       pHeaders, pDataAlignments, pCells, pHeaderIndent);
}

bool kClassMSWord::cTable_Quorvel(const QStringList& pWidths, const QStringList& pHeaderAlignments,
                                  const QStringList& pHeaders, const QStringList& pDataAlignments,
                                  const QStringList& pCells, float pHeaderIndent)
{
    return FTable_List(FListLook{QStringLiteral("Verdana"), 10, kfgRGB(255, 217, 102)}, pWidths, pHeaderAlignments,
                       pHeaders, pDataAlignments, pCells, pHeaderIndent);
}

bool kClassMSWord::cPageSetup_Quorvel(float pLeft, float pRight, float pTop, float pBottom, float pHeader, float pFooter)
{
    return kfgOfficeTry(false, [&] {
        // The arguments are centimetres. A left margin of 2 is stored as 56.69 points and read
        // back as 57, the number all widths are then computed with.
        kDocxDocument& document = FDocument();
        document.cSetA4(0);
        document.LeftMargin = FWordCentimetres(pLeft);
        document.RightMargin = FWordCentimetres(pRight);
        document.TopMargin = FWordCentimetres(pTop);
        document.BottomMargin = FWordCentimetres(pBottom);
        document.HeaderDistance = FWordCentimetres(pHeader);
        document.FooterDistance = FWordCentimetres(pFooter);
        orientation = 0;
        FReadBackGeometry();
        return true;
    }, FWordReport(FWordTextPage));
}

// ---- Welbo links, paragraph markers, cover ---------------------------------------------------

bool kClassMSWord::FLinkAddressSafe(const QString& pAddress)
{
    // Word resolves any other address against the document's folder or hands it to the system:
    // a relative path, a share, a script, and also a scheme-less "www." address, which it would
    // take for a file.
    const QString scheme = QUrl(kfgXmlDropInvalid(pAddress).trimmed()).scheme().toLower();
    // The address goes through the same cleaning as the target in FInsertLink, so that what is
    // tested is what gets stored; keep the two alike. Surrounding blanks and capitals in the
    // scheme make no difference.
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

// Inserts the address as text after pAt and makes a link of it if its scheme is allowed. Returns
// the range of the text in either case, so that the next insertion can follow it.
kDocxRange kClassMSWord::FInsertLink(const kDocxRange& pAt, const QString& pAddress)
{
    const kDocxRange inserted = FDocument().cInsertAfter(pAt, pAddress);
    // A link that could reach the reader's files or shares, or run a script, stays plain text.
    if (!FLinkAddressSafe(pAddress))
        return inserted;
    // The target is kept in the document's relationships as XML text, like the link's own text.
    const QString target = kfgXmlDropInvalid(pAddress).trimmed();
    // The text may lie in several runs, and each of them gets the link and its look.
    for (const kDocxSpan& span : inserted.Spans) {
        // A negative end means up to the last run of the paragraph.
        const int end = span.EndRun < 0 ? int(span.Paragraph->Runs.size()) : span.EndRun;
        for (int i = span.FirstRun; i < end; ++i) {
            kDocxRun& run = span.Paragraph->Runs[i];
            run.Link = target;
            run.Format.Color = QStringLiteral("0563C1");
            run.Format.Underline = 1;
        }
    }
    return inserted;
}

// Cuts the text at character 11, which Word uses for a line break inside a paragraph, and keeps
// the parts in linkLines. Ten parts at most are taken; what follows the tenth is left out.
bool kClassMSWord::FLinkList_Split(const QString& pText)
{
    linkLineCount = 0;
    // A copy, since the splitting consumes the text it works on.
    QString rest = pText;
    QString line;
    while (linkLineCount < 10 && kfgSplitAtSep(QString(QChar(11)), rest, line))
        linkLines[linkLineCount++] = line;
    return true;
}

// Writes one link per line of pText, each in a paragraph of its own. Texts under three characters
// are ignored with false. The lines pass through the object's linkLines, which the next call
// overwrites.
bool kClassMSWord::cRange_HyperlinkList(const kDocxRange& pAnchor, const QString& pText)
{
    if (pText.size() < 3)
        return false;
    return kfgOfficeTry(false, [&] {
        kDocxDocument& document = FDocument();
        FLinkList_Split(pText);
        const auto paragraphs = kDocxDocument::cParagraphsOf(pAnchor);
        if (paragraphs.empty())
            throw kOfficeError(QStringLiteral("The anchor holds no object"));
        kDocxRange at = pAnchor;
        for (int i = 0; i < linkLineCount; ++i) {
            if (i == 0) {
                // The first link takes the anchor's place.
                if (pAnchor.Table && pAnchor.Row > 0 && pAnchor.Column > 0)
                    document.cSetCellText(pAnchor, QString());
                // The paragraph is looked up again, not taken from the list read before, because
                // the cell's text has been set in between.
                at.Spans = {kDocxSpan{kDocxDocument::cParagraphsOf(pAnchor).back(), 0, -1, false}};
                at = FInsertLink(at, linkLines[i]);
            } else {
                at = document.cInsertAfter(at, QStringLiteral("\r"));
                // The range returned for the break can reach over the old and the new paragraph;
                // keeping its last span makes the next link start in the new one.
                at.Spans.erase(at.Spans.begin(), at.Spans.end() - 1);
                at = FInsertLink(at, linkLines[i]);
            }
        }
        return true;
    }, FWordSilent);
}

// Adds the address after the anchor's content, which stays. True means that the text was written;
// an address of another scheme is then plain text, not a link.
bool kClassMSWord::cRange_Hyperlink(const kDocxRange& pAnchor, const QString& pAddress)
{
    if (pAddress.size() < 3)
        return false;
    return kfgOfficeTry(false, [&] {
        if (pAnchor.Spans.empty())
            throw kOfficeError(QStringLiteral("The anchor holds no object"));
        FInsertLink(pAnchor, pAddress);
        return true;
    }, FWordSilent);
}

// Tags the last but one body paragraph so that cParagraph_DeleteById can find it later. With fewer
// than two paragraphs it returns false.
bool kClassMSWord::cParagraph_TagPrevious(const QString& pId)
{
    return kfgOfficeTry(false, [&] {
        const auto paragraphs = FDocument().cBodyParagraphs();
        if (paragraphs.size() < 2)
            throw kOfficeError(QStringLiteral("No paragraph before the last"));
        paragraphs[paragraphs.size() - 2]->Id = pId;
        return true;
    }, FWordSilent);
}

// Removes the first paragraph with this Id, looking in the body and in the cells of its tables.
// Not finding it is no error and gives true. pId must not be empty, since paragraphs without a tag
// would match it.
bool kClassMSWord::cParagraph_DeleteById(const QString& pId)
{
    return kfgOfficeTry(false, [&] {
        kDocxDocument& document = FDocument();
        for (auto block = document.Body.begin(); block != document.Body.end(); ++block) {
            if (block->Paragraph && block->Paragraph->Id == pId) {
                if (block + 1 == document.Body.end()) {
                    // The last paragraph mark stays; its content goes.
                    block->Paragraph->Runs.clear();
                    // The tag goes too, or a second call would find the emptied paragraph again.
                    block->Paragraph->Id.clear();
                } else {
                    // Erasing makes the loop's iterator invalid, so the method must return at
                    // once. The same goes for the erase inside a cell.
                    document.Body.erase(block);
                }
                return true;
            }
            if (block->Table)
                for (kDocxRow& row : block->Table->Rows)
                    for (kDocxCell& cell : row.Cells)
                        for (auto paragraph = cell.Paragraphs.begin(); paragraph != cell.Paragraphs.end(); ++paragraph)
                            if ((*paragraph)->Id == pId) {
                                // A cell must keep at least one paragraph, so the only one is
                                // emptied instead of removed.
                                if (cell.Paragraphs.size() > 1) {
                                    cell.Paragraphs.erase(paragraph);
                                } else {
                                    (*paragraph)->Runs.clear();
                                    (*paragraph)->Id.clear();
                                }
                                return true;
                            }
        }
        return true;
    }, FWordSilent);
}

// Like FParagraph_Block, but with an RGB colour. The results of the format and font calls are not
// looked at, so the title is written even if one of them is refused.
bool kClassMSWord::FParagraph_TitleWelbo(const QString& pText)
{
    return kfgOfficeTry(false, [&] {
        FAddBodyParagraph();
        const kDocxRange paragraph = oleParagraph;
        cParagraph_Format(-63, 1, 1.15f, 0, 10, 0);
        cParagraph_FontRGB(QStringLiteral("GeoSlab703 Md BT"), 30, kfgRGB(23, 54, 93), true, false, false);
        // cParagraph_FontRGB has moved oleRange onto the whole paragraph; this puts it back before
        // the mark for the text. The widening two steps later is for the rule, which belongs to
        // the paragraph.
        oleRange = kDocxDocument::cTextRange(paragraph.Story, paragraph.Spans.front().Paragraph, false);
        FDocument().cInsertAfter(oleRange, pText);
        oleRange = paragraph;
        cRange_BordersRGB(oleRange, 1, 18, kfgRGB(180, 172, 122), false, true, false, false);
        return true;
    }, FWordSilent);
}

bool kClassMSWord::FParagraph_SubtitleWelbo(const QString& pText, int pSize, int pColor)
{
    return kfgOfficeTry(false, [&] {
        FAddBodyParagraph();
        const kDocxRange paragraph = oleParagraph;
        cParagraph_Format(-75, 0, 1.15f, 0, 10, 0);
        // Must come before oleRange is set, because it moves oleRange itself.
        cParagraph_FontRGB(QStringLiteral("GeoSlab703 Md BT"), pSize, pColor, true, false, false);
        oleRange = kDocxDocument::cTextRange(paragraph.Story, paragraph.Spans.front().Paragraph, false);
        oleRange = FDocument().cInsertAfter(oleRange, pText);
        return true;
    }, FWordSilent);
}

void kClassMSWord::cCoverPage_Welbo(const QString& pTitle, const QString& pLabel1, const QString& pValue1,
                                    const QString& pLabel2, const QString& pValue2, const QString& pLabel3,
                                    const QString& pValue3)
{
    const int grey = kfgRGB(75, 75, 75);
    const int darkBlue = kfgRGB(23, 54, 93);
    // The label and its value go into one text with character 11 between them, Word's code for a
    // new line within a paragraph, so that both share one format.
    const QString separator = QStringLiteral(":") + QChar(11);
    // The blank paragraphs between the parts set the heights on the page; all the parts are
    // appended, so their order here is the order on the cover.
    FParagraph_Body(QStringLiteral("\r\n\r\n\r\n"), 0);
    cDocument_Zoom(100);
    FParagraph_TitleWelbo(pTitle);
    FParagraph_Body(QStringLiteral("\r\n\r\n\r\n"), 0);
    FParagraph_SubtitleWelbo(pLabel1 + separator + pValue1, 20, grey);
    FParagraph_Body(QStringLiteral("\r\n"), 0);
    FParagraph_SubtitleWelbo(pLabel2 + separator + pValue2, 20, grey);
    FParagraph_Body(QStringLiteral("\r\n"), 0);
    FParagraph_SubtitleWelbo(pLabel3 + separator + pValue3, 24, darkBlue);
    cPageBreak();
}

bool kClassMSWord::cHyperlinkParagraph_Morvaine(const QString& pText, const QString& pFontName, int pSize,
                                                int pColorIndex, bool pBold, bool pUnderline, float pIndent,
                                                int pBefore, int pAfter, int pAlignment)
{
    return kfgOfficeTry(false, [&] {
        FAddBodyParagraph();
        const kDocxRange paragraph = oleParagraph;
        cParagraph_Format(-1, pAlignment, 1.15f, pBefore, pAfter, pIndent);
        cParagraph_Font(pFontName, pSize, pColorIndex, pBold, false, pUnderline);
        oleRange = kDocxDocument::cTextRange(paragraph.Story, paragraph.Spans.front().Paragraph, false);
        // Texts under three characters are not written by cRange_Hyperlink. Its result is not
        // looked at, so the formatted paragraph then stays empty and the method returns true.
        cRange_Hyperlink(oleRange, pText);
        return true;
    }, FWordSilent);
}

// ---- Quorvel headers, footers, pictures and two-column tables --------------------------------

bool kClassMSWord::FRange_HorizontalLine(const kDocxRange& pRange)
{
    return kfgOfficeTry(false, [&] {
        const auto paragraphs = kDocxDocument::cParagraphsOf(pRange);
        if (paragraphs.empty())
            throw kOfficeError(QStringLiteral("The range holds no object"));
        // Word's standard horizontal line stands here as a rule under the paragraph.
        kDocxBorder rule;
        rule.Set = rule.On = true;
        rule.Size = 12;
        rule.Color = QStringLiteral("A0A0A0");
        for (const auto& paragraph : paragraphs)
            paragraph->Format.Borders[eDocxBottom] = rule;
        return true;
    }, FWordSilent);
}

// Places olePicture at a distance in centimetres from the right and the top edge of the page, as
// percentages of the page and as points.
bool kClassMSWord::FPicture_FloatTopRight(double pRight, double pTop)
{
    return kfgOfficeTry(false, [&] {
        FDocument();
        if (!olePicture)
            throw kOfficeError(QStringLiteral("No picture"));
        kDocxPicture& picture = *olePicture;
        picture.Floating = true;
        picture.WhiteTransparent = true;
        // Both fields are divisors further down and stay 0 until a page setup has run.
        if (pageWidth == 0 || pageHeight == 0)
            throw kOfficeError(QStringLiteral("No page geometry"));
        const int width = FWordWhole(picture.Width);
        // The divisor is the length of a point in centimetres, 2.54 / 72. The fraction is cut: 0.5
        // cm gives 14 points and 1.1 cm gives 31.
        const int top = static_cast<int>(pTop / 0.035277777777778);
        const int right = static_cast<int>(pRight / 0.035277777777778);
        picture.TopRelative = top * 100.0 / pageHeight;
        // The left edge is the page width less the picture and its distance. With a page of 595, a
        // picture 100 wide and 31 to the right: 464 points, or 78 per cent.
        picture.LeftRelative = (pageWidth - (width + right)) * 100.0 / pageWidth;
        picture.Left = picture.LeftRelative * pageWidth / 100.0;
        picture.Top = picture.TopRelative * pageHeight / 100.0;
        return true;
    }, FWordSilent);
}

bool kClassMSWord::FRangeImageImport_TopRight(const kDocxRange& pRange, const QString& pFileName)
{
    const auto picture = FRangeImageInsert(pRange, pFileName);
    if (!picture)
        return false;
    // FPicture_FloatTopRight works on olePicture, so the new picture must become the current one
    // first. If it cannot be placed, it stays in the header's text and the result is still true.
    olePicture = picture;
    FPicture_FloatTopRight(1.1, 0.5);
    return true;
}

bool kClassMSWord::cHeader_Quorvel(bool pFirstPage, const QString& pFileName, const QString& pLine1,
                                   const QString& pLine2, const QString& pLine3, const QString& pFirstFontName,
                                   int pFirstFontSize)
{
    return kfgOfficeTry(false, [&] {
        kDocxDocument& document = FDocument();
        // The leading break leaves an empty line above the three lines of text.
        const QString text = QStringLiteral("\r\n") + pLine1 + QStringLiteral("\r\n") + pLine2 + QStringLiteral("\r\n") + pLine3;
        document.TitlePage = true;
        // Fills one header, in a fixed order: style and font, text, rule, picture. pFirstFontName
        // and pFirstFontSize serve the first page's header; the ordinary one has Verdana 10.
        auto series = [&](kDocxStory& pStory, const QString& pFontName, int pSize) {
            kDocxRange range = kDocxDocument::cStoryRange(pStory);
            cRange_ParagraphFormat(range, -32, 0, 1.25f, 0, 0, 0);
            cRange_Font(range, pFontName, pSize, 0, true, false, false);
            // InsertBefore: the text goes in front of what the header holds.
            kDocxRange start = range;
            // From run 0 to run 0 is an empty place at the start of the first paragraph, so
            // inserting after it puts the text in front.
            start.Spans = {kDocxSpan{range.Spans.front().Paragraph, 0, 0, false}};
            document.cInsertAfter(start, text);
            // Word's line is a shape that the text pushes down and that the style leaves alone;
            // here it is the rule under the header's last paragraph, drawn once the text is in.
            kDocxRange last = kDocxDocument::cStoryRange(pStory);
            // The story is read again after the insertion and cut to its last paragraph; with all
            // spans kept, each line of the header would get a rule.
            last.Spans.erase(last.Spans.begin(), last.Spans.end() - 1);
            FRange_HorizontalLine(last);
            FRangeImageImport_TopRight(kDocxDocument::cStoryRange(pStory), pFileName);
        };
        if (pFirstPage)
            series(document.FirstHeader, pFirstFontName, pFirstFontSize);
        series(document.Header, QStringLiteral("Verdana"), 10);
        return true;
    }, FWordSilent);
}

bool kClassMSWord::cFooter_Quorvel(bool pFirstPage, const QString& pLeftText, const QString& pCentreText,
                                   const QString& pFontName, int pSize)
{
    return kfgOfficeTry(false, [&] {
        kDocxDocument& document = FDocument();
        document.TitlePage = true;
        if (pFirstPage)
            FFooterTable_Quorvel(kDocxDocument::cStoryRange(document.FirstFooter), pLeftText, pCentreText, pFontName, pSize);
        // The result of the table is not passed on; true tells that the document was open and the
        // footer was tried.
        FFooterTable_Quorvel(kDocxDocument::cStoryRange(document.Footer), pLeftText, pCentreText, pFontName, pSize);
        return true;
    }, FWordSilent);
}

bool kClassMSWord::FFooterTable_Quorvel(const kDocxRange& pRange, const QString& pLeftText, const QString& pCentreText,
                                        const QString& pFontName, int pSize)
{
    return kfgOfficeTry(false, [&] {
        kDocxDocument& document = FDocument();
        // Half the right margin is left to the table, so it reaches a little beyond the text.
        const int tableWidth = pageWidth - leftMargin - rightMargin / 2;
        // The columns stand as 1 to 5 to 1. A width of 531 gives a unit of 75 and columns of 75,
        // 375 and 75; the 6 points left by the division are not used.
        const int unit = tableWidth / 7;
        const auto table = document.cAddTable(pRange, 2, 3);
        const kDocxRange whole = kDocxDocument::cTableRange(table);
        cRange_Font(whole, pFontName, pSize, 0, false, false, false);
        kDocxRange row = whole;
        // Row 1 is an empty spacer without lines. Row 2 holds the texts, with a grey line above
        // it; the same range is turned from one row to the other by its Row.
        row.Row = 1;
        cRange_Borders(row, 1, 8, 0, false, false, false, false);
        row.Row = 2;
        cRange_Borders(row, 1, 8, 15, true, false, false, false);
        const int widths[] = {unit, 5 * unit, unit};
        for (kDocxRow& cells : table->Rows)
            for (int column = 0; column < 3; ++column)
                cells.Cells[column].Width = widths[column];
        cRange_ParagraphFormat(whole, -33, 0, 1.0f, 6, 1, 0);
        // Set once more because the paragraph format before it has put style -33 on the cells.
        cRange_Font(whole, pFontName, pSize, 0, false, false, false);
        const kDocxRange left = kDocxDocument::cCellRange(table, 2, 1);
        document.cSetCellText(left, pLeftText);
        cRange_Alignment(left, 0);
        const kDocxRange centre = kDocxDocument::cCellRange(table, 2, 2);
        document.cSetCellText(centre, pCentreText);
        cRange_Alignment(centre, 1);
        // The only footer that asks for the line break: its cell is just one seventh of the width.
        FRange_PageNumberField(kDocxDocument::cCellRange(table, 2, 3), 2, true);
        return true;
    }, FWordSilent);
}

bool kClassMSWord::cTable_TwoColumns(const QStringList& pWidths, const QStringList& pCells)
{
    return kfgOfficeTry(false, [&] {
        FRange_LastParagraph(true);
        const auto table = FDocument().cAddTable(oleRange, 1, 2);
        const int textWidth = pageWidth - leftMargin - rightMargin;
        bool ok = false;
        // value(0) gives an empty text for an empty list, which then fails as a number. The second
        // width is not read; its column takes the rest, so 35 per cent of 509 gives 178 and 331.
        const int percent = pWidths.value(0).toInt(&ok);
        if (!ok)
            throw kOfficeError(QStringLiteral("The first width is no whole number"));
        const int first = percent * textWidth / 100;
        table->Rows.front().Cells[0].Width = first;
        table->Rows.front().Cells[1].Width = textWidth - first;
        if (!pCells.isEmpty())
            FTable_TwoColumnsRows(table, pCells);
        return true;
    }, FWordSilent);
}

// pCells alternates label and value, one pair to a row. The label is bold on a coloured ground,
// the value plain on white.
bool kClassMSWord::FTable_TwoColumnsRows(const std::shared_ptr<kDocxTable>& pTable, const QStringList& pCells)
{
    return kfgOfficeTry(false, [&] {
        const int colours[] = {kfgRGB(255, 217, 102), kfgRGB(255, 255, 255)};
        int row = 0;
        for (int i = 0; i < pCells.size(); i += 2) {
            // An odd number of entries stops here, with the complete pairs before it already in
            // the table.
            if (i + 1 >= pCells.size())
                throw kOfficeError(QStringLiteral("A label without its value"));
            const QString texts[] = {pCells[i], pCells[i + 1]};
            // The table comes with one row, which the first pair takes; each later pair adds its
            // own.
            if (row > 0)
                kDocxDocument::cAddRow(*pTable);
            ++row;
            for (int column = 1; column <= 2; ++column) {
                const kDocxRange cell = FTable_CellText(pTable, row, column, texts[column - 1]);
                cRange_BordersRGB(cell, 1, 4, 0, true, true, true, true);
                FShading_Color(cell, colours[column - 1]);
                cRange_ParagraphFormat(cell, -1, 0, 1.0f, 6, 6, 0.2f);
                cRange_FontRGB(cell, QStringLiteral("Verdana"), 10, 0, column == 1, false, false);
            }
        }
        return true;
    }, FWordSilent);
}
