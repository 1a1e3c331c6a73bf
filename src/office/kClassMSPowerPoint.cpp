/*
 * Keeps one presentation model in memory and drives it through a start, open, add slide, fill,
 * save and close sequence. Public operations run their work inside kfgOfficeTry, so an error
 * thrown by a step becomes a false result plus a log entry, a message box or silence, depending on
 * the handler passed. Three guard methods check the state in layers: application running,
 * presentation open, slide current. vSlide and vPicture select what the next text or picture call
 * acts on; they are reset whenever the presentation changes, so a slide must be added before it
 * can be filled.
 */
#include "office/kClassMSPowerPoint.h"

#include "office/kfgOfficeShowFile.h"
#include "platform/office/kOfficeError.h"
#include "platform/office/kPptxPresentation.h"
#include "platform/office/kfgOfficeFiles.h"
#include "util/kMessageWindows.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"
#include "util/kfgNumeric.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>

namespace {

// No PowerPoint runs: the version is the fallback used when PowerPoint's own cannot be read.
const QString FPowerPointVersion = QStringLiteral("16.0");

// Must stay above the texts below: they are built from it during start-up, and objects of one
// source file are initialised in the order they are written.
const QString FHeading = QStringLiteral(" CREAR PRESENTACIÓN MS-POWERPOINT \r\n \r\n ");
const QString FTextStart = FHeading + QStringLiteral("Sistema no puede \r\n \r\n abrir el aplicación Powerpoint \r\n \r\n chequear si el Powerpoint está instalado ");
const QString FTextQuit = FHeading + QStringLiteral("Sistema no puede \r\n \r\n cerrar el aplicación Powerpoint ");
const QString FTextNew = FHeading + QStringLiteral("Powerpoint no puede \r\n \r\n crear una nueva presentación ");
const QString FTextSave = FHeading + QStringLiteral("Powerpoint no puede \r\n \r\n grabar la presentación \r\n \r\n ");
const QString FTextSlide = FHeading + QStringLiteral("Powerpoint no puede \r\n \r\n crear una nueva lamina ");
const QString FTextTitle = FHeading + QStringLiteral("Powerpoint no puede \r\n \r\n escribir el título de la lamina ");
const QString FTextSubtitle = FHeading + QStringLiteral("Powerpoint no puede \r\n \r\n escribir sub-título de la lamina ");
const QString FTextFooter = FHeading + QStringLiteral("Powerpoint no puede \r\n \r\n escribir rodapié de la lamina ");
const QString FTextModel = FHeading + QStringLiteral("Powerpoint no puede \r\n \r\n escribir Modelo ");

// The caught error's text goes to the hook; pShown, when given, to the plain message box and
// pHook, when given, to the hook as well.
auto FReport(const QString& pShown, const QString& pHook)
{
    // Both texts are captured by value because the handler runs after FReport has returned, when
    // references to its parameters would no longer be valid.
    return [pShown, pHook](const QString& pError) {
        kfgLogError(pError);
        if (!pHook.isEmpty())
            kfgLogError(pHook);
        if (!pShown.isEmpty())
            kfgShowPlainMessage(pShown);
    };
}

void FSilent(const QString&) {}

// PowerPoint's lengths read as whole numbers: to the nearest, halves to even.
int FWhole(double pValue)
{
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4, where std::round would give 3
    // and 4. The fitting arithmetic below depends on these whole numbers.
    return static_cast<int>(std::nearbyint(pValue));
}

}  // namespace

kClassMSPowerPoint::kClassMSPowerPoint() : FPictureFolder(std::make_unique<QTemporaryDir>())
{
    // The picture file lives in a private folder of this object until the export names one.
    PictureFile = QDir(FPictureFolder->path()).filePath(kfgNewGUID() + QStringLiteral(".JPG"));
}

// Defined here and not in the header, because the unique_ptr members need the complete types
// kPptxPresentation and QTemporaryDir to delete what they own. Destroying FPictureFolder also
// removes the folder from disk.
kClassMSPowerPoint::~kClassMSPowerPoint() = default;

QString kClassMSPowerPoint::FFrameClassName(const QString& pVersion)
{
    if (pVersion == QLatin1String("8.0"))
        return QStringLiteral("PP97FrameClass");
    if (pVersion == QLatin1String("9.0"))
        return QStringLiteral("PP9FrameClass");
    if (pVersion == QLatin1String("10.0"))
        return QStringLiteral("PP10FrameClass");
    if (pVersion == QLatin1String("11.0"))
        return QStringLiteral("PP11FrameClass");
    if (pVersion == QLatin1String("12.0"))
        return QStringLiteral("PP12FrameClass");
    // Any other text, "16.0" included, ends here. The comparison is on the exact text, so "12"
    // without ".0" is not taken as generation 12.
    return QStringLiteral("PPTFrameClass");
}

void kClassMSPowerPoint::FRequireApplication() const
{
    // Empty and Zero are refused alike: an object that has quit behaves like one never started
    // until cPowerPoint_Start sets Running again.
    if (vApplication != eHandle::Running)
        throw kOfficeError(QStringLiteral("PowerPoint is not running"));
}

void kClassMSPowerPoint::FRequirePresentation() const
{
    FRequireApplication();
    // The flag is tested besides the pointer because a save and close leaves the model object in
    // place and only clears FPresentationOpen.
    if (!vPresentation || !FPresentationOpen)
        throw kOfficeError(QStringLiteral("No open presentation"));
}

void kClassMSPowerPoint::FRequireSlide() const
{
    FRequirePresentation();
    // vSlide counts from 1 and is 0 after a new or freshly opened presentation, so this also
    // refuses text and pictures before the first cSlide_Add, even when the opened file has slides.
    if (vSlide < 1 || vSlide > vPresentation->cSlideCount())
        throw kOfficeError(QStringLiteral("No current slide"));
}

// ---- application ----------------------------------------------------------------------------

bool kClassMSPowerPoint::cPowerPoint_Start(bool pMaximize)
{
    return kfgOfficeTry(false, [&] {
        vApplication = eHandle::Running;
        FrameClassName = FFrameClassName(FPowerPointVersion);
        // The level decides in cSlide_Footer whether footers are written, so it has to be set
        // before any slide is filled.
        OfficeLevel = kfgOfficeVersionLevel(FPowerPointVersion);
        return true;
    }, FReport(FTextStart, QString()));
}

bool kClassMSPowerPoint::cPowerPoint_BringToFront()
{
    return kfgOfficeTry(false, [&] {
        if (vApplication != eHandle::Running)
            return false;
        // Having nothing to show counts as success, and a presentation already shown is not opened
        // a second time. New and Open clear FShown, so each presentation gets its own showing.
        if (!vPresentation || !FPresentationOpen || FShown)
            return true;
        QString file = FOpenedFile;
        if (file.isEmpty()) {
            // A presentation never saved is shown from the private temporary folder.
            file = kfgOfficeFreePrivateName(QStringLiteral("Presentation%1.pptx"));
            if (file.isEmpty())
                return false;
            vPresentation->cSave(file);
        }
        if (!kfgOfficeShowFile(file))
            return false;
        // Set only after the desktop accepted the file, so a refused attempt can be repeated.
        FShown = true;
        return true;
    }, FSilent);
}

bool kClassMSPowerPoint::cPowerPoint_Maximize()
{
    return vApplication == eHandle::Running;
}

bool kClassMSPowerPoint::cPowerPoint_Minimize()
{
    return vApplication == eHandle::Running;
}

bool kClassMSPowerPoint::cPowerPoint_QuitIfIdle()
{
    return kfgOfficeTry(false, [&] {
        FRequireApplication();
        // An open presentation keeps the application running, yet the answer is still true: the
        // caller learns that nothing failed, not that a quit took place.
        if (FOpenCount > 0)
            return true;
        vApplication = eHandle::Zero;
        vPresentation.reset();
        FPresentationOpen = false;
        vSlide = 0;
        vPicture = -1;
        FOpenedFile.clear();
        FShown = false;
        return true;
    }, FReport(FTextQuit, QString()));
}

// ---- presentations --------------------------------------------------------------------------

bool kClassMSPowerPoint::cPresentation_New()
{
    return kfgOfficeTry(false, [&] {
        FRequireApplication();
        auto presentation = std::make_unique<kPptxPresentation>();
        presentation->cNew();
        // The model is built in a local pointer and moved in only when complete. If cNew throws,
        // the former presentation, its slide index and the open count stay as they were.
        vPresentation = std::move(presentation);
        FPresentationOpen = true;
        ++FOpenCount;
        vSlide = 0;
        vPicture = -1;
        FOpenedFile.clear();
        FShown = false;
        return true;
    }, FReport(FTextNew, QString()));
}

bool kClassMSPowerPoint::cPresentation_Open(const QString& pFileName)
{
    // Tested before the application state, and without any message: the false result is all the
    // caller gets, both here and when reading fails.
    if (!QFileInfo(pFileName).isFile())
        return false;
    return kfgOfficeTry(false, [&] {
        FRequireApplication();
        auto presentation = std::make_unique<kPptxPresentation>();
        presentation->cOpen(pFileName);
        vPresentation = std::move(presentation);
        FPresentationOpen = true;
        ++FOpenCount;
        vSlide = 0;
        vPicture = -1;
        // Stored as an absolute path, so that a later change of the working directory does not
        // make cPowerPoint_BringToFront look in another place.
        FOpenedFile = QFileInfo(pFileName).absoluteFilePath();
        FShown = false;
        return true;
    }, FSilent);
}

bool kClassMSPowerPoint::cPresentation_OpenTemplate(const QString& pFileName)
{
    if (!cPresentation_Open(pFileName))
        return false;
    return kfgOfficeTry(false, [&] {
        try {
            vPresentation->cDropSlides();
            // Layouts 1 and 11 are the ones cSlide_AddTitle and cSlide_AddTitleOnly ask for, so
            // both must exist before the template is handed to the caller.
            vPresentation->cEnsureLayout(1);
            vPresentation->cEnsureLayout(11);
        } catch (...) {
            // The caller falls back to a new presentation: this one is closed again.
            FPresentationOpen = false;
            // Undoes the increment made in cPresentation_Open; otherwise cPowerPoint_QuitIfIdle
            // would go on counting the refused template as open. The rethrow lets the outer
            // handler log the error and give false.
            --FOpenCount;
            throw;
        }
        // Filled as a new presentation: the template's file is not this presentation's.
        FOpenedFile.clear();
        return true;
    }, [](const QString& pError) { kfgLogError(pError); });
}

bool kClassMSPowerPoint::cPresentation_SaveAsClose(const QString& pFileName)
{
    return kfgOfficeTry(false, [&] {
        FRequirePresentation();
        vPresentation->cSave(pFileName);
        // State changes only after cSave has returned. When it throws, the presentation is still
        // open and counted, and the caller can save again under another name.
        FPresentationOpen = false;
        --FOpenCount;
        vSlide = 0;
        vPicture = -1;
        return true;
    }, FReport(FTextSave, QString()));
}

// ---- slides ---------------------------------------------------------------------------------

bool kClassMSPowerPoint::cSlide_Add(int pIndex, int pLayout)
{
    return kfgOfficeTry(false, [&] {
        FRequirePresentation();
        // With three slides, -1 becomes index 4, the place after the last one. vSlide is set from
        // this resolved value, never from -1, which FRequireSlide would refuse.
        const int index = pIndex == -1 ? vPresentation->cSlideCount() + 1 : pIndex;
        vPresentation->cAddSlide(index, pLayout);
        vSlide = index;
        // Picture indexes belong to one slide, so the index from the former slide must not survive
        // the change.
        vPicture = -1;
        return true;
    }, FReport(QString(), FTextSlide));
}

bool kClassMSPowerPoint::cSlide_AddTitle(const QString& pTitle, const QString& pSubtitle, const QString& pFooter, int pIndex)
{
    // The order matters: cSlide_Add makes the new slide current and the text calls write to the
    // current slide. The chain stops at the first failure, and a slide already added then stays in
    // the presentation.
    return cSlide_Add(pIndex, 1) && cSlide_Title(pTitle) && cSlide_Subtitle(pSubtitle) && cSlide_Footer(pFooter);
}

bool kClassMSPowerPoint::cSlide_AddTitleOnly(const QString& pTitle, const QString& pFooter, int pIndex)
{
    return cSlide_Add(pIndex, 11) && cSlide_Title(pTitle) && cSlide_Footer(pFooter);
}

bool kClassMSPowerPoint::cSlide_Title(const QString& pText)
{
    return kfgOfficeTry(false, [&] {
        FRequireSlide();
        kPptxSlide& slide = vPresentation->cSlide(vSlide);
        // A slide with a KeptPart comes from the opened file and is kept unchanged, so setting a
        // title on it is refused instead of being accepted without effect.
        if (!slide.KeptPart.isEmpty())
            throw kOfficeError(QStringLiteral("A slide of the opened file is kept as it is"));
        slide.HasTitle = true;
        slide.Title = pText;
        return true;
    }, FReport(QString(), FTextTitle));
}

bool kClassMSPowerPoint::cSlide_Subtitle(const QString& pText)
{
    return kfgOfficeTry(false, [&] {
        FRequireSlide();
        kPptxSlide& slide = vPresentation->cSlide(vSlide);
        // Besides kept slides this refuses slides without a second placeholder, so a subtitle is
        // stored only where the slide has a place for it.
        if (!slide.KeptPart.isEmpty() || !vPresentation->cHasSecondPlaceholder(slide))
            throw kOfficeError(QStringLiteral("The slide has no second placeholder"));
        slide.HasSubtitle = true;
        slide.Subtitle = pText;
        return true;
    }, FReport(QString(), FTextSubtitle));
}

bool kClassMSPowerPoint::cSlide_Footer(const QString& pText)
{
    return kfgOfficeTry(false, [&] {
        // Newer generations keep footers in the slide master's header and footer settings.
        if (OfficeLevel > 4)
            return true;
        FRequireSlide();
        kPptxSlide& slide = vPresentation->cSlide(vSlide);
        if (!slide.KeptPart.isEmpty())
            throw kOfficeError(QStringLiteral("A slide of the opened file is kept as it is"));
        slide.HasFooter = true;
        slide.Footer = pText;
        return true;
    }, FReport(QString(), FTextFooter));
}

bool kClassMSPowerPoint::cSlide_Picture(const QString& pPictureName, bool pRotate)
{
    // Checked before the slide is touched, so a missing image changes nothing in the presentation.
    if (!QFileInfo::exists(PictureFile)) {
        kfgShowPlainMessage(QStringLiteral("Image file not found: ") + PictureFile);
        return false;
    }
    const bool added = kfgOfficeTry(false, [&] {
        FRequireSlide();
        kPptxSlide& slide = vPresentation->cSlide(vSlide);
        if (!slide.KeptPart.isEmpty())
            throw kOfficeError(QStringLiteral("A slide of the opened file is kept as it is"));
        // The box given here is provisional: FPicture_Fit replaces left, top, width and height
        // once the picture is in the slide.
        vPresentation->cAddPicture(slide, PictureFile, 10, 10, 100, 100);
        vPicture = static_cast<int>(slide.Pictures.size()) - 1;
        if (!QFile::remove(PictureFile))
            throw kOfficeError(QStringLiteral("Cannot delete ") + PictureFile);
        return true;
    }, [&](const QString& pError) {
        kfgLogError(pError);
        // The image is removed on failure too, so a stale file is not taken for the next picture.
        QFile::remove(PictureFile);
        kfgShowPlainMessage(QStringLiteral("System could not write image file\r\n\r\n") + PictureFile);
    });
    if (!added)
        return false;
    return kfgOfficeTry(false, [&] {
        // A second guarded step with its own text: trouble in naming the picture is logged under
        // the model text, without the image file message used above.
        vPresentation->cSlide(vSlide).Pictures.at(static_cast<size_t>(vPicture)).Name = pPictureName;
        FPicture_Fit(pRotate);
        return true;
    }, FReport(QString(), FTextModel));
}

// ---- picture fitting ------------------------------------------------------------------------

void kClassMSPowerPoint::FPicture_Margins(int pWidth, int pHeight, int& pLeft, int& pTop, int& pRight, int& pBottom)
{
    // Three percent of the shorter side, cut to a whole number: a slide of 960 x 540 gives 16 on
    // each side.
    const int margin = static_cast<int>(qMin(pWidth, pHeight) * 0.03);
    pLeft = pTop = pRight = pBottom = margin;
    kfgOfficeTry(false, [&] {
        FRequireSlide();
        QRectF title;
        // With a title box at 20 and 90 high, the top margin becomes 20 + 90 + 8 = 118, so the
        // picture starts below the title. Without a title box, or without a current slide, the
        // four equal margins stand.
        if (vPresentation->cTitleBox(vPresentation->cSlide(vSlide), title))
            pTop = FWhole(title.top()) + FWhole(title.height()) + margin / 2;
        return true;
    }, FSilent);
}

bool kClassMSPowerPoint::FPicture_Fit(bool pRotate)
{
    return kfgOfficeTry(false, [&] {
        FRequireSlide();
        kPptxPicture& picture = vPresentation->cSlide(vSlide).Pictures.at(static_cast<size_t>(vPicture));
        const int width = FWhole(vPresentation->cSlideWidth());
        const int height = FWhole(vPresentation->cSlideHeight());
        const int orientation = width >= height ? 1 : 2;
        int left, top, right, bottom;
        FPicture_Margins(width, height, left, top, right, bottom);
        picture.WhiteTransparent = true;
        // Scale factors apply to the picture's unscaled size.
        auto scale = [&](double pFactor) {
            // Because the unscaled size is used, a second call replaces the first factor and does
            // not multiply with it.
            picture.Width = picture.UnscaledWidth * pFactor;
            picture.Height = picture.UnscaledHeight * pFactor;
        };
        scale(0.5);
        int w = FWhole(picture.Width);
        int h = FWhole(picture.Height);
        const int freeWidth = width - left - right;
        const int freeHeight = height - top - bottom;
        int pictureTop = top;
        if (!(w < freeWidth && h < freeHeight)) {
            // w and h were measured at half size, hence the 0.5. On a 960 x 540 slide with margins
            // 16, 118, 16, 16 the free area is 928 x 406; an unscaled 4000 x 2000 picture measures
            // 2000 x 1000 and gets 0.5 * 0.406 = 0.203, so it becomes 812 x 406.
            const double factor = 0.5 * qMin(double(freeWidth) / w, double(freeHeight) / h);
            // Turning is considered only when the picture would shrink below 0.4 of its unscaled
            // size and its long side runs across the slide's long side.
            const bool turn = factor < 0.4 && pRotate && ((orientation == 1 && h > w) || (orientation == 2 && w > h));
            if (!turn) {
                scale(factor);
                w = FWhole(picture.Width);
            } else {
                picture.Rotation = 270;
                // Width and height change places because the picture lies on its side. In the same
                // free area an unscaled 1000 x 3000 picture rises from a factor of about 0.135 to
                // about 0.309.
                const double turned = 0.5 * qMin(double(freeWidth) / h, double(freeHeight) / w);
                scale(turned > factor ? turned : factor);
                w = FWhole(picture.Width);
                h = FWhole(picture.Height);
                // The turned picture's visible top edge lies on the top margin.
                pictureTop = top - (h - w) / 2;
            }
        }
        // Centres the unturned box. Its centre is also the centre of rotation, so a turned picture
        // ends up centred as well.
        picture.Left = (width - w) / 2;
        picture.Top = pictureTop;
        return true;
    }, FSilent);
}
