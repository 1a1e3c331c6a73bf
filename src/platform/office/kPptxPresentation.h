#pragma once

#include "platform/office/kOfficePackage.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <vector>

// A picture on a slide. Lengths in points; the box is the unrotated one, turned about its
// centre by Rotation degrees.
struct kPptxPicture
{
    QString Name;
    QString MediaPart;
    double UnscaledWidth = 0;
    double UnscaledHeight = 0;
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    int Rotation = 0;
    bool WhiteTransparent = false;
};

// A slide: one of the opened file, kept as it stands, or a new one on a layout with its
// placeholders' texts and its pictures.
struct kPptxSlide
{
    QString KeptPart;  // not empty for a slide of the opened file
    QString LayoutPart;
    bool HasTitle = false;
    QString Title;
    bool HasSubtitle = false;  // the layout's second placeholder
    QString Subtitle;
    bool HasFooter = false;
    QString Footer;
    std::vector<kPptxPicture> Pictures;
};

// A presentation held as its package: a new one (one master, a theme, the layouts Title Slide
// and Title Only) or a user's file, whose masters, layouts, theme and slides are kept as they
// are. New slides and pictures are added to it; saving rewrites only the slide list.
class kPptxPresentation
{
public:
    // 720 x 540 points.
    static constexpr qint64 DefaultWidth = 9144000;
    static constexpr qint64 DefaultHeight = 6858000;

    void cNew();
    // Throws kOfficeError for a file that is no presentation, is damaged, holds a DTD or
    // exceeds the package bounds.
    void cOpen(const QString& pFileName, const kOfficeZipBounds& pBounds = {});
    // Removes every slide (its parts go at the save when nothing else uses them).
    void cDropSlides();
    // Adds the layout of that number (1 title slide, 11 title only) to the first master when
    // the master has none of its type; throws for other numbers.
    void cEnsureLayout(int pLayout);

    int cSlideCount() const { return static_cast<int>(FSlides.size()); }
    // A new slide at position pIndex (from 1; count + 1 appends) on the layout of that number;
    // throws for a position or a layout out of range.
    kPptxSlide& cAddSlide(int pIndex, int pLayout);
    kPptxSlide& cSlide(int pIndex);
    // The layout's second placeholder exists (the subtitle of a title slide).
    bool cHasSecondPlaceholder(const kPptxSlide& pSlide) const;

    double cSlideWidth() const { return FWidth / 12700.0; }
    double cSlideHeight() const { return FHeight / 12700.0; }
    // The title's box in points as the slide shows it (from its layout, else the master);
    // false when the slide shows no title.
    bool cTitleBox(const kPptxSlide& pSlide, QRectF& pBox) const;

    // Adds the picture file (EMF, PNG, JPEG, BMP or GIF) to the slide at pLeft, pTop with that
    // size; its unscaled size is the EMF frame, or the pixels at the bitmap's resolution (96 dots
    // per inch when it has none). Throws kOfficeError for a file that is no such picture.
    kPptxPicture& cAddPicture(kPptxSlide& pSlide, const QString& pFileName, double pLeft, double pTop, double pWidth,
                              double pHeight);

    // Throws kOfficeError when the file cannot be completed; no file is then left.
    void cSave(const QString& pFileName) const;

private:
    struct Placeholder
    {
        QString Type;
        QString Index;
        QString Size;
        bool HasBox = false;
        QRectF Box;  // points
    };
    struct Layout
    {
        QString Part;
        QString Type;
        QList<Placeholder> Placeholders;
    };
    void FReadStructure();
    static QList<Placeholder> FReadPlaceholders(const QByteArray& pBytes, const QString& pPart);
    const Layout* FLayout(const QString& pPart) const;
    const Layout* FLayoutOfType(const QString& pType) const;
    QList<Placeholder> FSlidePlaceholders(const Layout& pLayout) const;
    QByteArray FSlideXml(const kPptxSlide& pSlide, const QStringList& pPictureIds) const;
    QByteArray FPresentationXml(const QStringList& pSlideIds) const;

    kOfficePackage FPackage;
    QString FPresentationPart;
    QString FMasterPart;
    qint64 FWidth = DefaultWidth;
    qint64 FHeight = DefaultHeight;
    qint64 FLastLayoutId = 2147483648LL;
    QList<Placeholder> FMasterPlaceholders;
    QList<Layout> FLayouts;
    std::vector<kPptxSlide> FSlides;
};
