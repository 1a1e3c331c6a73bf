#include "office/kClassMSWord.h"

#include "platform/office/kDocxWriter.h"
#include "platform/office/kOfficeError.h"
#include "platform/office/kfgOfficeFiles.h"
#include "platform/office/kfgOfficeXml.h"
#include "util/kMessageWindows.h"
#include "util/kfgConvert.h"
#include "util/kfgDates.h"
#include "util/kfgMessages.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace {

// No Word runs: the version is the fallback used when Word's own cannot be read.
const QString FWordVersion = QStringLiteral("16.0");

const QString FWordHeading = QStringLiteral(" CREAR DOCUMENTACIÓN MS-WORD \r\n \r\n ");
const QString FWordTextStart = FWordHeading + QStringLiteral("Sistema no puede \r\n \r\n abrir el aplicación Word \r\n \r\n Chequear si el Word está instalado ");
const QString FWordTextQuit = FWordHeading + QStringLiteral("Sistema no puede \r\n \r\n cerrar el aplicación Word ");
const QString FWordTextNew = FWordHeading + QStringLiteral("Word no puede \r\n \r\n crear un nuevo documento ");
const QString FWordTextOpen = FWordHeading + QStringLiteral("Word no puede \r\n \r\n abrir el documento \r\n \r\n ");
const QString FWordTextClose = FWordHeading + QStringLiteral("Word no puede \r\n \r\n cerrar el documento \r\n \r\n ");
const QString FWordTextPage = FWordHeading + QStringLiteral("Word no puede \r\n \r\n definir el formato de la página ");
const QString FWordTextPicture = FWordHeading + QStringLiteral("Word no puede \r\n \r\n colar el Modelo \r\n \r\n Error al pegar ");

// The caught error's text goes to the hook and pShown, when given, to the plain message box.
auto FWordReport(const QString& pShown)
{
    return [pShown](const QString& pError) {
        kfgLogError(pError);
        if (!pShown.isEmpty())
            kfgShowPlainMessage(pShown);
    };
}

void FWordSilent(const QString&) {}

// Word's lengths read back as whole points: to the nearest, halves to even.
int FWordWhole(double pValue)
{
    return static_cast<int>(std::nearbyint(pValue));
}

// Centimetres as Word's single-precision points.
float FWordCentimetres(double pCentimetres)
{
    return static_cast<float>(static_cast<float>(pCentimetres) * 72.0 / 2.54);
}

// The generic page's margins: 1.5 cm as a single-precision value.
constexpr float FWordGenericMargin = 42.519684f;

// Font names Word takes: a name of at most 31 characters that a file can hold.
bool FWordFontNameValid(const QString& pName)
{
    return !pName.trimmed().isEmpty() && pName.size() <= 31 && kfgXmlDropInvalid(pName) == pName;
}

}  // namespace

kClassMSWord::kClassMSWord() : FPictureFolder(std::make_unique<QTemporaryDir>())
{
    // The picture file lives in a private folder of this object until a writer names another.
    picturePath = QDir(FPictureFolder->path()).filePath(kfgNewGUID() + QStringLiteral(".JPG"));
}

kClassMSWord::~kClassMSWord() = default;

QString kClassMSWord::FWordWindowClass(const QString& pVersion)
{
    return pVersion == QLatin1String("12.0") ? QStringLiteral("NetUIHWND") : QStringLiteral("OpusApp");
}

void kClassMSWord::FRequireApplication() const
{
    if (vApplication != eHandle::Running)
        throw kOfficeError(QStringLiteral("Word is not running"));
}

kDocxDocument& kClassMSWord::FDocument() const
{
    FRequireApplication();
    if (!vDocument || !FDocumentOpen)
        throw kOfficeError(QStringLiteral("No open document"));
    return *vDocument;
}

kDocxDocument* kClassMSWord::cDocumentTree() const
{
    return vDocument && FDocumentOpen ? vDocument.get() : nullptr;
}

// ---- application and documents ----------------------------------------------------------

bool kClassMSWord::cWord_Start(bool)
{
    return kfgOfficeTry(false, [&] {
        if (vApplication == eHandle::Zero)
            throw kOfficeError(QStringLiteral("The object has quit Word"));
        vApplication = eHandle::Running;
        windowClass = FWordWindowClass(FWordVersion);
        return true;
    }, FWordReport(FWordTextStart));
}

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
    return kfgOfficeTry(false, [&] {
        FRequireApplication();
        if (FOpenCount >= 1)
            return true;
        vApplication = eHandle::Zero;
        vDocument.reset();
        FDocumentOpen = false;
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
        vDocument = std::make_unique<kDocxDocument>();
        FDocumentOpen = true;
        FPageSetUp = false;
        ++FOpenCount;
        oleParagraph = kDocxRange();
        oleRange = kDocxRange();
        olePicture.reset();
        return true;
    }, FWordReport(FWordTextNew));
}

bool kClassMSWord::cDocument_Open(const QString& pFileName)
{
    if (!QFileInfo(pFileName).isFile())
        return false;
    return kfgOfficeTry(false, [&] {
        FRequireApplication();
        if (!kfgOfficeShowFile(QFileInfo(pFileName).absoluteFilePath()))
            throw kOfficeError(QStringLiteral("The desktop cannot open ") + pFileName);
        ++FOpenCount;
        return true;
    }, FWordReport(FWordTextOpen + pFileName));
}

bool kClassMSWord::cDocument_SaveAsClose(const QString& pFileName)
{
    return kfgOfficeTry(false, [&] {
        kDocxWriter::cSave(FDocument(), pFileName);
        FDocumentOpen = false;
        --FOpenCount;
        return true;
    }, FWordReport(QString()));
}

bool kClassMSWord::cDocument_CloseNoSave()
{
    return kfgOfficeTry(false, [&] {
        FDocument();
        FDocumentOpen = false;
        --FOpenCount;
        return true;
    }, FWordReport(FWordTextClose));
}

// ---- page setup, navigation, text ----------------------------------------------------------

void kClassMSWord::FReadBackGeometry()
{
    const kDocxDocument& document = FDocument();
    pageWidth = FWordWhole(document.PageWidth);
    pageHeight = FWordWhole(document.PageHeight);
    leftMargin = FWordWhole(document.LeftMargin);
    rightMargin = FWordWhole(document.RightMargin);
    topMargin = FWordWhole(document.TopMargin);
    bottomMargin = FWordWhole(document.BottomMargin);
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
        orientation = pOrientation;
        FReadBackGeometry();
        return true;
    }, FWordReport(FWordTextPage));
}

void kClassMSWord::FRange_LastParagraph(bool pAddParagraph)
{
    kDocxDocument& document = FDocument();
    const auto paragraph = pAddParagraph ? document.cAddParagraph(document.Body) : document.cLastParagraph(document.Body);
    paragraph->Format.SpaceBefore = 0;
    paragraph->Format.SpaceAfter = 0;
    paragraph->Format.LineRule = 0;
    oleParagraph = kDocxDocument::cTextRange(&document.Body, paragraph, true);
    oleRange = kDocxDocument::cTextRange(&document.Body, paragraph, false);
}

void kClassMSWord::FText_Append(const QString& pText)
{
    FRange_LastParagraph(true);
    oleRange = FDocument().cInsertAfter(oleRange, pText);
    // The current paragraph reaches every paragraph the text went into.
    oleParagraph = oleRange;
    for (kDocxSpan& span : oleParagraph.Spans) {
        span.FirstRun = 0;
        span.EndRun = -1;
        span.Mark = true;
    }
}

void kClassMSWord::FFont_Set(const QString& pFontName, int pSize, bool pBold, bool pUnderline)
{
    FDocument();
    kDocxRunFormat format;
    format.Font = pFontName;
    format.Size = pSize;
    format.Bold = pBold ? 1 : 0;
    format.Underline = pUnderline ? 1 : 0;
    kDocxDocument::cSetFont(oleRange, format);
}

void kClassMSWord::FParagraph_Alignment(int pAlignment)
{
    FDocument();
    if (pAlignment < 0 || pAlignment > 3)
        throw kOfficeError(QStringLiteral("The alignment is 0 to 3"));
    for (const auto& paragraph : kDocxDocument::cParagraphsOf(oleParagraph))
        paragraph->Format.Alignment = pAlignment;
}

void kClassMSWord::cPageBreak()
{
    FRange_LastParagraph(false);
    FDocument().cInsertPageBreak(oleRange);
}

void kClassMSWord::cTable_FromText(const QString& pText, int pTableFormat)
{
    FText_Append(pText);
    FFont_Set(QStringLiteral("Verdana"), 9, false, false);
    const auto table = FDocument().cConvertToTable(oleRange);
    table->AutoFit = true;
    // Word's table formats have no equivalent in the file: 35 and 37 take one look of ours.
    table->ShadedLook = pTableFormat == 35 || pTableFormat == 37;
}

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
    if (!QFileInfo(pFileName).isFile())
        return false;
    return kfgOfficeTry(false, [&] {
        FRange_LastParagraph(true);
        olePicture = FDocument().cInsertPicture(oleRange, pFileName);
        return true;
    }, FWordSilent);
}

bool kClassMSWord::cImage_InsertFitted(bool pFullTop, bool pRotate, int pTop)
{
    if (!QFileInfo(picturePath).isFile())
        return false;
    return kfgOfficeTry(false, [&] {
        FRange_LastParagraph(true);
        olePicture = FDocument().cInsertPicture(oleRange, picturePath);
        FParagraph_Alignment(1);
        QFile::remove(picturePath);
        FImage_FitToPage(pFullTop, pRotate, pTop > 0 ? pTop : 104);
        return true;
    }, FWordReport(FWordTextPicture));
}

bool kClassMSWord::cImage_InsertInline()
{
    if (!QFileInfo(picturePath).isFile())
        return false;
    return kfgOfficeTry(false, [&] {
        kDocxDocument& document = FDocument();
        const auto paragraph = document.cAddParagraph(document.Body);
        oleParagraph = kDocxDocument::cTextRange(&document.Body, paragraph, true);
        if (!cParagraph_Format(-1, 3, 1.15f, 6, 6, 1.0))
            throw kOfficeError(QStringLiteral("The paragraph format was refused"));
        if (!cParagraph_Font(QStringLiteral("Arial"), 12, 0, false, false, false))
            throw kOfficeError(QStringLiteral("The font was refused"));
        oleRange = kDocxDocument::cTextRange(&document.Body, paragraph, false);
        olePicture = document.cInsertPicture(oleRange, picturePath);
        FParagraph_Alignment(1);
        QFile::remove(picturePath);
        return true;
    }, FWordReport(FWordTextPicture));
}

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
        const double top = pFullTop ? double(pTop) : pTop * 0.6;
        auto scale = [&](double pFactor) {
            picture.Width = picture.UnscaledWidth * pFactor;
            picture.Height = picture.UnscaledHeight * pFactor;
        };
        scale(0.5);
        const int w = FWordWhole(picture.Width);
        const int h = FWordWhole(picture.Height);
        const int freeWidth = pageWidth - leftMargin - rightMargin / 2;
        const int freeHeight = static_cast<int>(pageHeight - top - bottomMargin / 1.4);
        if (w <= 0 || h <= 0 || freeWidth <= 0 || freeHeight <= 0)
            return false;
        if (w < freeWidth && h < freeHeight) {
            picture.Left = (pageWidth - w) / 2;
            picture.Top = top;
            return true;
        }
        const double fit = std::min(double(freeWidth) / w, double(freeHeight) / h) * 0.5;
        const bool turn = fit < 0.4 && pRotate && ((orientation == 0 && w > h) || (orientation == 1 && h > w));
        if (turn) {
            picture.Rotation = 270;
            const double turned = std::max(std::min(double(freeWidth) / h, double(freeHeight) / w) * 0.5, fit);
            scale(turned);
            const int w2 = FWordWhole(picture.Width);
            const int h2 = FWordWhole(picture.Height);
            picture.Left = (pageWidth - w2) / 2;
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

QString kClassMSWord::FColorOfIndex(int pColorIndex)
{
    static const char* const colours[] = {
        "auto",   "000000", "0000FF", "00FFFF", "00FF00", "FF00FF", "FF0000", "FFFF00", "FFFFFF",
        "000080", "008080", "008000", "800080", "800000", "808000", "808080", "C0C0C0",
    };
    if (pColorIndex < 0 || pColorIndex > 16)
        return QString();
    return QString::fromLatin1(colours[pColorIndex]);
}

QString kClassMSWord::FColorOfRGB(int pColor)
{
    const quint32 colour = quint32(pColor);
    return QStringLiteral("%1%2%3")
        .arg(colour & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((colour >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((colour >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

void kClassMSWord::FSetParagraphFormat(kDocxParagraph& pParagraph, const QString& pStyle, int pAlignment,
                                       double pLines, int pBefore, int pAfter, double pIndentPoints)
{
    if (pStyle.isEmpty())
        throw kOfficeError(QStringLiteral("The style does not exist"));
    // The style goes on first; the explicit values that follow override what it brought.
    kDocxDocument::cSetStyle(pParagraph, pStyle);
    if (pAlignment < 0 || pAlignment > 3)
        throw kOfficeError(QStringLiteral("The alignment is 0 to 3"));
    pParagraph.Format.Alignment = pAlignment;
    pParagraph.Format.SpaceBefore = pBefore;
    pParagraph.Format.SpaceAfter = pAfter;
    pParagraph.Format.LeftIndent = pIndentPoints;
    pParagraph.Format.LineRule = 5;
    pParagraph.Format.LineSpacing = pLines * 12.0;
}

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
            paragraph->Format.FirstLineIndent = 0;
        }
        return true;
    }, FWordSilent);
}

bool kClassMSWord::FRange_FontOf(const kDocxRange& pRange, const QString& pFontName, int pSize, const QString& pColor,
                                 bool pBold, bool pItalic, bool pUnderline)
{
    if (pRange.cEmpty())
        throw kOfficeError(QStringLiteral("The range holds no object"));
    if (!FWordFontNameValid(pFontName))
        throw kOfficeError(QStringLiteral("The font name is refused"));
    if (pSize < 1 || pSize > 1638)
        throw kOfficeError(QStringLiteral("The font size is 1 to 1638"));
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
        oleRange = oleParagraph;
        return FRange_FontOf(oleRange, pFontName, pSize, FColorOfIndex(pColorIndex), pBold, pItalic, pUnderline);
    }, FWordSilent);
}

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
        const QString font = FWordFontNameValid(pFontName) ? pFontName : QStringLiteral("Arial");
        return FRange_FontOf(pRange, font, pSize, FColorOfRGB(pColor), pBold, pItalic, pUnderline);
    }, FWordSilent);
}

bool kClassMSWord::FRange_PageNumberField(const kDocxRange& pRange, int pAlignment, bool pLineBreak)
{
    return kfgOfficeTry(false, [&] {
        kDocxDocument& document = FDocument();
        const auto paragraphs = kDocxDocument::cParagraphsOf(pRange);
        if (paragraphs.empty())
            throw kOfficeError(QStringLiteral("The range holds no object"));
        if (pAlignment < 0 || pAlignment > 3)
            throw kOfficeError(QStringLiteral("The alignment is 0 to 3"));
        paragraphs.front()->Format.Alignment = pAlignment;
        kDocxRange at = pRange;
        at.Spans = {kDocxSpan{paragraphs.front(), 0, -1, false}};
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

bool kClassMSWord::FRange_BordersOf(const kDocxRange& pRange, int pLineStyle, int pLineWidth, const QString& pColor,
                                    bool pTop, bool pBottom, bool pLeft, bool pRight)
{
    if (pRange.cEmpty())
        throw kOfficeError(QStringLiteral("The range holds no object"));
    const struct { eDocxSide Side; bool Drawn; } sides[] = {
        {eDocxTop, pTop}, {eDocxBottom, pBottom}, {eDocxLeft, pLeft}, {eDocxRight, pRight}};
    for (const auto& side : sides) {
        kDocxBorder border;
        border.Set = true;
        if (side.Drawn) {
            if (pLineStyle < 0 || pLineStyle > 1)
                throw kOfficeError(QStringLiteral("The line style is 0 or 1"));
            if (pLineWidth < 2 || pLineWidth > 96)
                throw kOfficeError(QStringLiteral("The line width is 2 to 96 eighths of a point"));
            if (pColor.isEmpty())
                throw kOfficeError(QStringLiteral("The colour is refused"));
            border.On = pLineStyle == 1;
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

bool kClassMSWord::cRange_BordersRGB(const kDocxRange& pRange, int pLineStyle, int pLineWidth, int pColor, bool pTop,
                                     bool pBottom, bool pLeft, bool pRight)
{
    return kfgOfficeTry(false, [&] {
        return FRange_BordersOf(pRange, pLineStyle, pLineWidth, FColorOfRGB(pColor), pTop, pBottom, pLeft, pRight);
    }, FWordSilent);
}

// ---- range blocks --------------------------------------------------------------------------

bool kClassMSWord::FRangeImageImport(const kDocxRange& pRange, const QString& pFileName)
{
    if (!QFileInfo(pFileName).isFile()) {
        kfgLogWarning(QStringLiteral("Image file not found on FRangeImageImport:\r\n") + pFileName);
        return false;
    }
    return kfgOfficeTry(false, [&] {
        kDocxDocument& document = FDocument();
        kDocxRange at = pRange;
        if (at.Table) {
            // A cell's or table's picture goes at the end of its last paragraph.
            const auto paragraphs = kDocxDocument::cParagraphsOf(pRange);
            if (paragraphs.empty())
                throw kOfficeError(QStringLiteral("The range holds no object"));
            at.Spans = {kDocxSpan{paragraphs.back(), 0, -1, false}};
        }
        document.cInsertPicture(at, pFileName);
        return true;
    }, [](const QString& pError) { kfgLogError(QStringLiteral("Error on execution of FRangeImageImport:\r\n") + pError); });
}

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

void kClassMSWord::FRange_FooterTable(const kDocxRange& pRange, const QString& pLeftText, const QString& pCentreText,
                                      const QString& pFontName, int pSize)
{
    kfgOfficeTry(false, [&] {
        kDocxDocument& document = FDocument();
        const auto table = document.cAddTable(pRange, 1, 3);
        const kDocxRange whole = kDocxDocument::cTableRange(table);
        cRange_Borders(whole, 1, 8, 0, true, false, false, false);
        cRange_ParagraphFormat(whole, -33, 1, 1.0f, 4, 4, 0);
        cRange_Font(whole, pFontName, pSize, 0, true, false, false);
        const kDocxRange left = kDocxDocument::cCellRange(table, 1, 1);
        document.cSetCellText(left, pLeftText);
        cRange_Alignment(left, 0);
        const kDocxRange centre = kDocxDocument::cCellRange(table, 1, 2);
        document.cSetCellText(centre, pCentreText);
        cRange_Alignment(centre, 1);
        FRange_PageNumberField(kDocxDocument::cCellRange(table, 1, 3), 2, false);
        return true;
    }, FWordSilent);
}

void kClassMSWord::FAddBodyParagraph()
{
    kDocxDocument& document = FDocument();
    const auto paragraph = document.cAddParagraph(document.Body);
    oleParagraph = kDocxDocument::cTextRange(&document.Body, paragraph, true);
    oleRange = kDocxDocument::cTextRange(&document.Body, paragraph, false);
}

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
    oleRange = kDocxDocument::cTextRange(paragraph.Story, paragraph.Spans.front().Paragraph, false);
    oleRange = FDocument().cInsertAfter(oleRange, pText);
}

bool kClassMSWord::FParagraph_Block(int pStyle, const QString& pText, const QString& pFontName, int pSize, bool pRule)
{
    return kfgOfficeTry(false, [&] {
        FParagraph_Written(pStyle, 1, 1.15f, 0, 10, 0, pFontName, pSize, 0, true, false, pText);
        if (pRule) {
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
        const QString name = pName.left(100);
        if (name.trimmed().isEmpty())
            throw kOfficeError(QStringLiteral("A property needs a name"));
        for (const kDocxProperty& property : document.CustomProperties)
            if (property.Name.compare(name, Qt::CaseInsensitive) == 0)
                throw kOfficeError(QStringLiteral("A property of that name exists"));
        document.CustomProperties << kDocxProperty{name, pValue.left(250)};
        return true;
    }, FWordSilent);
}

// ---- shared paragraphs, headings, lists and shaded tables ----------------------------------

bool kClassMSWord::cParagraph_Text(const QString& pText, const QString& pFontName, int pAlignment, int pAfter,
                                   int pBefore, float pIndent, bool pUnderline, bool pBold, int pColorIndex, int pSize)
{
    return kfgOfficeTry(false, [&] {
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

bool kClassMSWord::FParagraph_Body(const QString& pText, float pIndent)
{
    return cParagraph_Text(pText, QStringLiteral("Arial"), 3, 6, 6, pIndent, false, false, 0, 12);
}

bool kClassMSWord::cHeading1_Ezzar(const QString& pText)
{
    return cParagraph_Heading1(pText, QStringLiteral("Arial"), 0, 24, 0, 0, 12);
}

bool kClassMSWord::cHeading2_Ezzar(const QString& pText)
{
    return cParagraph_Heading2(pText, QStringLiteral("Arial"), 0, 10, 0.5f, 0, 12);
}

bool kClassMSWord::cParagraph_BodyLevel1(const QString& pText)
{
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

bool kClassMSWord::cParagraph_HangingIndent(float pWidth)
{
    return kfgOfficeTry(false, [&] {
        FDocument();
        const auto paragraphs = kDocxDocument::cParagraphsOf(oleParagraph);
        if (paragraphs.empty())
            throw kOfficeError(QStringLiteral("No current paragraph"));
        const double width = pWidth * 72.0 / 2.54;
        for (const auto& paragraph : paragraphs) {
            const float left = static_cast<float>(paragraph->Format.LeftIndent.value_or(0));
            paragraph->Format.FirstLineIndent = -width;
            paragraph->Format.LeftIndent = static_cast<float>(left + width);
        }
        return true;
    }, FWordSilent);
}

bool kClassMSWord::cParagraph_NumberedItem(const QString& pText, int pLevel)
{
    return kfgOfficeTry(false, [&] {
        const float bodyIndent = pLevel == 2 ? 1.0f : pLevel == 3 ? 1.5f : 0.5f;
        const float finalIndent = static_cast<float>((pLevel == 2 ? 136.8 : pLevel == 3 ? 172.8 : 100.8) / 2.54);
        if (!FParagraph_Body(pText, bodyIndent))
            return false;
        const auto paragraphs = kDocxDocument::cParagraphsOf(oleRange);
        if (paragraphs.empty())
            return false;
        // An item right after another item continues its list; any other starts a new one.
        const auto all = FDocument().cBodyParagraphs();
        int list = 0;
        int lists = 0;
        for (size_t i = 0; i < all.size(); ++i) {
            lists = std::max(lists, all[i]->Format.NumberingList);
            if (all[i] == paragraphs.front() && i > 0 && all[i - 1]->Format.NumberingLevel >= 0)
                list = all[i - 1]->Format.NumberingList;
        }
        for (const auto& paragraph : paragraphs) {
            kDocxParagraphFormat& format = paragraph->Format;
            format.NumberingLevel = 0;
            format.NumberingList = list > 0 ? list : lists + 1;
            format.SpaceBefore = 6;
            format.SpaceAfter = 12;
            format.LineRule = 5;
            format.LineSpacing = 18.0;
            format.FirstLineIndent = -25.511810302734375;
            format.LeftIndent = finalIndent;
        }
        return true;
    }, FWordSilent);
}

std::shared_ptr<kDocxTable> kClassMSWord::FTable_Ezzar(const QString& pText)
{
    if (!FParagraph_Body(pText, 0))
        throw kOfficeError(QStringLiteral("The table text was refused"));
    const auto table = FDocument().cConvertToTable(oleRange);
    table->ShadedLook = true;
    const kDocxRange header = kDocxDocument::cCellRange(table, 1, 1);
    kDocxRange row = header;
    row.Column = 0;
    kDocxDocument::cSetShading(row, FColorOfRGB(kfgRGB(192, 0, 0)));
    kDocxRunFormat white;
    white.Color = QStringLiteral("FFFFFF");
    kDocxDocument::cSetFont(row, white);
    for (const auto& paragraph : kDocxDocument::cParagraphsOf(row))
        paragraph->Format.Alignment = 1;
    oleRange = row;
    return table;
}

void kClassMSWord::cTable_EzzarTwoColumns(const QString& pText)
{
    kfgOfficeTry(false, [&] {
        const auto table = FTable_Ezzar(pText);
        table->Indent += 14.173228f;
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
        const double share = (pageWidth - leftMargin - rightMargin) / double(columns);
        for (kDocxRow& row : table->Rows)
            for (size_t column = 0; column < row.Cells.size(); ++column)
                row.Cells[column].Width = column == 0 ? static_cast<float>(share - 14.173228f) : share;
        table->Indent += 14.173228f;
        for (kDocxRow& row : table->Rows)
            for (const auto& paragraph : row.Cells.front().Paragraphs)
                paragraph->Format.Alignment = 1;
        return true;
    }, FWordSilent);
}

bool kClassMSWord::FShading_Color(const kDocxRange& pRange, int pColor)
{
    return kfgOfficeTry(false, [&] {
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

bool kClassMSWord::cHeader_Image(bool pAlsoFirstPage, const QString& pFileName)
{
    return kfgOfficeTry(false, [&] {
        kDocxDocument& document = FDocument();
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
        document.TitlePage = true;
        if (pAlsoFirstPage)
            FRange_FooterTable(kDocxDocument::cStoryRange(document.FirstFooter), pLeftText, pCentreText, pFontName, pSize);
        FRange_FooterTable(kDocxDocument::cStoryRange(document.Footer), pLeftText, pCentreText, pFontName, pSize);
        return true;
    }, FWordSilent);
}

void kClassMSWord::cCoverPage_Ezzar(const QString& pTitle, const QString& pSubtitle, const QString& pFileName,
                                    const QString& pBottomLine)
{
    if (!cImage_InsertFile(pFileName))
        FParagraph_Body(QStringLiteral("\r\n"), 0);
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
    FParagraph_Body(QStringLiteral("\n"), 0);
    tocBookmarkPlaced = cBookmark_Add(QStringLiteral("TocBookmark"));
    cPageBreak();
}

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
