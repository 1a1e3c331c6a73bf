/*
 * Builds the parts of a new, empty presentation as XML text and puts them into a package.
 * kfgPptxBuildNew sets the order and links the parts by relationships: the package leads to the
 * presentation, that to the slide master and theme, and the master to its two layouts. Positions
 * are worked out as shares of the slide size, so the same code serves any format. Part names,
 * relationship order and the rId numbers inside the XML depend on each other and have to change
 * together.
 */
#include "platform/office/kfgPptxParts.h"

#include "platform/office/kOfficePackage.h"

#include <QDateTime>

namespace {

// Goes into the root element's start tag; it has no blank at either end, so the code around it
// adds them.
const char* FNamespaces = R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main")";

const char* FHead = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";

// The root group of a shape tree takes id 1, so the placeholders start at 2: shape ids must be
// unique within a slide. The zero offsets and extents leave the shapes in slide coordinates.
const char* FGroupHead = R"(<p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="0" cy="0"/><a:chOff x="0" y="0"/><a:chExt cx="0" cy="0"/></a:xfrm></p:grpSpPr>)";

QByteArray FTheme()
{
    QByteArray accents;
    const char* colours[] = {"4F81BD", "C0504D", "9BBB59", "8064A2", "4BACC6", "F79646"};
    // Numbers the accents from 1, as the scheme's element names need: the first colour goes into
    // a:accent1, the last into a:accent6.
    for (int i = 0; i < 6; ++i)
        accents += "<a:accent" + QByteArray::number(i + 1) + "><a:srgbClr val=\"" + colours[i] + "\"/></a:accent"
                   + QByteArray::number(i + 1) + ">";
    // phClr stands for the colour of whatever refers to the style, so one fill serves every
    // colour.
    const QByteArray fill = R"(<a:solidFill><a:schemeClr val="phClr"/></a:solidFill>)";
    QByteArray lines;
    // Widths in EMU, 12700 to the point: 0.75, 2 and 3 points.
    for (const char* width : {"9525", "25400", "38100"})
        lines += QByteArray(R"(<a:ln w=")") + width + R"(" cap="flat" cmpd="sng" algn="ctr">)" + fill
                 + R"(<a:prstDash val="solid"/></a:ln>)";
    // The empty typefaces name no East Asian or complex-script font of the theme's own, so the
    // choice is left to the program showing the file.
    const QByteArray font = R"(<a:latin typeface="Calibri"/><a:ea typeface=""/><a:cs typeface=""/>)";
    // The format scheme needs at least three fills, lines, effects and background fills, hence the
    // repeats. The order of the elements is fixed by the schema. The master's background refers to
    // the first background fill by index 1001.
    return QByteArray(FHead)
           + R"(<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="VIMO"><a:themeElements>)"
           + R"(<a:clrScheme name="VIMO"><a:dk1><a:sysClr val="windowText" lastClr="000000"/></a:dk1>)"
           + R"(<a:lt1><a:sysClr val="window" lastClr="FFFFFF"/></a:lt1><a:dk2><a:srgbClr val="1F497D"/></a:dk2>)"
           + R"(<a:lt2><a:srgbClr val="EEECE1"/></a:lt2>)" + accents
           + R"(<a:hlink><a:srgbClr val="0000FF"/></a:hlink><a:folHlink><a:srgbClr val="800080"/></a:folHlink></a:clrScheme>)"
           + R"(<a:fontScheme name="VIMO"><a:majorFont>)" + font + "</a:majorFont><a:minorFont>" + font
           + "</a:minorFont></a:fontScheme>" + R"(<a:fmtScheme name="VIMO"><a:fillStyleLst>)" + fill + fill + fill
           + "</a:fillStyleLst><a:lnStyleLst>" + lines + "</a:lnStyleLst><a:effectStyleLst>"
           + "<a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle>"
           + "<a:effectStyle><a:effectLst/></a:effectStyle></a:effectStyleLst><a:bgFillStyleLst>" + fill + fill + fill
           + "</a:bgFillStyleLst></a:fmtScheme></a:themeElements><a:objectDefaults/><a:extraClrSchemeLst/></a:theme>";
}

// All four values are EMU and are written as given, without any check.
QByteArray FBox(qint64 pX, qint64 pY, qint64 pWidth, qint64 pHeight)
{
    return "<a:xfrm><a:off x=\"" + QByteArray::number(pX) + "\" y=\"" + QByteArray::number(pY) + "\"/><a:ext cx=\""
           + QByteArray::number(pWidth) + "\" cy=\"" + QByteArray::number(pHeight) + "\"/></a:xfrm>";
}

// Name and text go into the XML unescaped, so they must not contain characters such as & or <. pPh
// and pBody are ready-made elements. An empty pBox leaves spPr empty, and the placeholder then
// takes its place from the one it inherits from.
QByteArray FPlaceholder(int pId, const QByteArray& pName, const QByteArray& pPh, const QByteArray& pBox,
                        const QByteArray& pBody, const QByteArray& pText)
{
    return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + QByteArray::number(pId) + "\" name=\"" + pName
           + "\"/><p:cNvSpPr><a:spLocks noGrp=\"1\"/></p:cNvSpPr><p:nvPr>" + pPh + "</p:nvPr></p:nvSpPr><p:spPr>"
           + pBox + "</p:spPr><p:txBody>" + pBody + "<a:lstStyle/><a:p><a:r><a:rPr lang=\"en-US\"/><a:t>" + pText
           + "</a:t></a:r></a:p></p:txBody></p:sp>";
}

// Lays out the five standard placeholders that layouts and slides inherit from. Its layout list
// cites rId1 and rId2, which must be the first two relationships that kfgPptxBuildNew adds to the
// master.
QByteArray FMaster(qint64 pWidth, qint64 pHeight)
{
    // A margin of 5 % on each side: 457200 on a slide 9144000 wide.
    const qint64 side = pWidth / 20;
    // Multiplying before dividing keeps the integer result exact to the unit: for a height of
    // 6858000 the footer starts 342900 above the bottom edge, at 6515100. In 540ths the body ends
    // at 510 and the footer row starts at 513, so the two do not overlap.
    const qint64 footerTop = pHeight - pHeight * 27 / 540;
    // In 540ths the row runs from 513 to 533. Across, in 720ths, its three boxes cover 36 to 204,
    // 246 to 474 and 516 to 684, which leaves equal margins left and right.
    const qint64 footerHeight = pHeight * 20 / 540;
    // tx1 is resolved through the master's colour map to dk1, the theme's window text colour, so
    // text follows the theme.
    const QByteArray styleFont = R"(<a:solidFill><a:schemeClr val="tx1"/></a:solidFill>)";
    // The title lies 20 points from the top and is 80 points high on a slide of 540 points,
    // so the title-only slides leave the rest of the slide to the model picture.
    return QByteArray(FHead) + "<p:sldMaster " + FNamespaces + "><p:cSld><p:bg><p:bgRef idx=\"1001\"><a:schemeClr val=\"bg1\"/></p:bgRef></p:bg><p:spTree>"
           + FGroupHead
           + FPlaceholder(2, "Title Placeholder 1", R"(<p:ph type="title"/>)",
                          FBox(side, pHeight * 20 / 540, pWidth - 2 * side, pHeight * 80 / 540),
                          R"(<a:bodyPr anchor="ctr"><a:normAutofit/></a:bodyPr>)", "Click to edit Master title style")
           + FPlaceholder(3, "Text Placeholder 2", R"(<p:ph type="body" idx="1"/>)",
                          FBox(side, pHeight * 120 / 540, pWidth - 2 * side, pHeight * 390 / 540),
                          R"(<a:bodyPr><a:normAutofit/></a:bodyPr>)", "Click to edit Master text styles")
           + FPlaceholder(4, "Date Placeholder 3", R"(<p:ph type="dt" sz="half" idx="2"/>)",
                          FBox(side, footerTop, pWidth * 168 / 720, footerHeight), "<a:bodyPr/>", "")
           + FPlaceholder(5, "Footer Placeholder 4", R"(<p:ph type="ftr" sz="quarter" idx="3"/>)",
                          FBox(pWidth * 246 / 720, footerTop, pWidth * 228 / 720, footerHeight), "<a:bodyPr/>", "")
           + FPlaceholder(6, "Slide Number Placeholder 5", R"(<p:ph type="sldNum" sz="quarter" idx="4"/>)",
                          FBox(pWidth * 516 / 720, footerTop, pWidth * 168 / 720, footerHeight), "<a:bodyPr/>", "")
           + "</p:spTree></p:cSld>"
           + R"(<p:clrMap bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2" accent1="accent1" accent2="accent2" accent3="accent3" accent4="accent4" accent5="accent5" accent6="accent6" hlink="hlink" folHlink="folHlink"/>)"
           + R"(<p:sldLayoutIdLst><p:sldLayoutId id="2147483649" r:id="rId1"/><p:sldLayoutId id="2147483650" r:id="rId2"/></p:sldLayoutIdLst>)"
           + "<p:txStyles><p:titleStyle><a:lvl1pPr algn=\"ctr\"><a:defRPr sz=\"3200\">" + styleFont
           + R"(<a:latin typeface="+mj-lt"/></a:defRPr></a:lvl1pPr></p:titleStyle>)"
           + R"(<p:bodyStyle><a:lvl1pPr marL="342900" indent="-342900"><a:buFont typeface="Arial"/><a:buChar char="&#8226;"/><a:defRPr sz="2400">)"
           + styleFont + R"(<a:latin typeface="+mn-lt"/></a:defRPr></a:lvl1pPr></p:bodyStyle>)"
           + "<p:otherStyle><a:lvl1pPr><a:defRPr sz=\"1800\">" + styleFont
           + R"(<a:latin typeface="+mn-lt"/></a:defRPr></a:lvl1pPr></p:otherStyle></p:txStyles></p:sldMaster>)";
}

void FAdd(kOfficePackage& pPackage, const QString& pPart, const QByteArray& pBytes, const QString& pType)
{
    pPackage.cSetPart(pPart, pBytes, pType);
}

}  // namespace

// Gives the layout type in the form kfgPptxLayoutXml takes. Other numbers yield an empty string,
// which the caller has to check for, as that is not a type to build a layout from.
QString kfgPptxLayoutType(int pLayout)
{
    switch (pLayout) {
    case 1: return QStringLiteral("title");
    case 11: return QStringLiteral("titleOnly");
    default: return QString();
    }
}

// Writes a layout for one of the two types. Only "title" is tested; any other type gets the
// title-only shapes, while the type attribute repeats pType as passed.
QByteArray kfgPptxLayoutXml(const QString& pType, qint64 pWidth, qint64 pHeight)
{
    const bool titleSlide = pType == QLatin1String("title");
    QByteArray shapes;
    if (titleSlide) {
        // Both boxes are centred: in 720ths of the width the title runs from 54 to 666 and the
        // subtitle from 108 to 612. In 540ths of the height the title ends at 284 and the subtitle
        // starts at 306.
        shapes = FPlaceholder(2, "Title 1", R"(<p:ph type="ctrTitle"/>)",
                              FBox(pWidth * 54 / 720, pHeight * 168 / 540, pWidth * 612 / 720, pHeight * 116 / 540),
                              R"(<a:bodyPr><a:normAutofit/></a:bodyPr>)", "Click to edit Master title style")
                 + FPlaceholder(3, "Subtitle 2", R"(<p:ph type="subTitle" idx="1"/>)",
                                FBox(pWidth * 108 / 720, pHeight * 306 / 540, pWidth * 504 / 720, pHeight * 138 / 540),
                                R"(<a:bodyPr><a:normAutofit/></a:bodyPr>)", "Click to edit Master subtitle style");
        // The subtitle would inherit the bullet and hanging indent of the master's body style, so
        // its empty list style is replaced by a centred one without bullets. The search text has
        // to match what FPlaceholder writes to the letter, or nothing is replaced. It includes the
        // word subtitle so that the title keeps its own list style.
        shapes.replace("<a:lstStyle/><a:p><a:r><a:rPr lang=\"en-US\"/><a:t>Click to edit Master subtitle",
                       R"(<a:lstStyle><a:lvl1pPr marL="0" indent="0" algn="ctr"><a:buNone/><a:defRPr sz="2000"/></a:lvl1pPr></a:lstStyle><a:p><a:r><a:rPr lang="en-US"/><a:t>Click to edit Master subtitle)");
    } else {
        // Without a box or body settings the title takes position, anchor and fitting from the
        // master's title, so moving that one moves this too.
        shapes = FPlaceholder(2, "Title 1", R"(<p:ph type="title"/>)", "", "<a:bodyPr/>", "Click to edit Master title style");
    }
    return QByteArray(FHead) + "<p:sldLayout " + FNamespaces + " type=\"" + pType.toLatin1() + "\" preserve=\"1\"><p:cSld name=\""
           + (titleSlide ? "Title Slide" : "Title Only") + "\"><p:spTree>" + FGroupHead + shapes
           + "</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>";
}

// Fills a package with everything a presentation needs apart from slides; the presentation part
// lists a master but no slides, so those are left for the caller to add. pWidth and pHeight are in
// EMU and must be the same for master and layouts, as their boxes are shares of them.
void kfgPptxBuildNew(kOfficePackage& pPackage, qint64 pWidth, qint64 pHeight)
{
    const QString rels = QStringLiteral("application/vnd.openxmlformats-package.relationships+xml");
    // Content types by file extension; the parts added below also pass a more exact type of their
    // own.
    pPackage.ContentTypes.cAddDefault(QStringLiteral("rels"), rels);
    pPackage.ContentTypes.cAddDefault(QStringLiteral("xml"), QStringLiteral("application/xml"));

    // Master and layout ids share one number range that starts at 2147483648 and must not repeat,
    // so the master takes the first and its layouts the next two. The notes page has a fixed size
    // of 7.5 by 10 inches, whatever the slide size.
    FAdd(pPackage, QStringLiteral("ppt/presentation.xml"),
         QByteArray(FHead) + "<p:presentation " + FNamespaces + R"( saveSubsetFonts="1">)"
             + R"(<p:sldMasterIdLst><p:sldMasterId id="2147483648" r:id="rId1"/></p:sldMasterIdLst>)"
             + "<p:sldSz cx=\"" + QByteArray::number(pWidth) + "\" cy=\"" + QByteArray::number(pHeight) + "\"/>"
             + R"(<p:notesSz cx="6858000" cy="9144000"/></p:presentation>)",
         kPptxTypeBase + QStringLiteral("presentation.main+xml"));
    // The master comes first because the presentation's XML cites it as rId1; this counts on the
    // relationships being numbered in the order they are added.
    kOfficeRelationships presentation;
    presentation.cAdd(kPptxRelBase + QStringLiteral("slideMaster"), QStringLiteral("slideMasters/slideMaster1.xml"));
    presentation.cAdd(kPptxRelBase + QStringLiteral("theme"), QStringLiteral("theme/theme1.xml"));
    presentation.cAdd(kPptxRelBase + QStringLiteral("presProps"), QStringLiteral("presProps.xml"));
    presentation.cAdd(kPptxRelBase + QStringLiteral("viewProps"), QStringLiteral("viewProps.xml"));
    presentation.cAdd(kPptxRelBase + QStringLiteral("tableStyles"), QStringLiteral("tableStyles.xml"));
    pPackage.cSetRelationships(QStringLiteral("ppt/presentation.xml"), presentation);

    FAdd(pPackage, QStringLiteral("ppt/slideMasters/slideMaster1.xml"), FMaster(pWidth, pHeight),
         kPptxTypeBase + QStringLiteral("slideMaster+xml"));
    // Layouts before the theme, title before title-only: the master's XML cites them as rId1 and
    // rId2. Targets are relative to the master's own folder, hence the leading "../".
    kOfficeRelationships master;
    master.cAdd(kPptxRelBase + QStringLiteral("slideLayout"), QStringLiteral("../slideLayouts/slideLayout1.xml"));
    master.cAdd(kPptxRelBase + QStringLiteral("slideLayout"), QStringLiteral("../slideLayouts/slideLayout2.xml"));
    master.cAdd(kPptxRelBase + QStringLiteral("theme"), QStringLiteral("../theme/theme1.xml"));
    pPackage.cSetRelationships(QStringLiteral("ppt/slideMasters/slideMaster1.xml"), master);

    int number = 1;
    // The order gives the file numbers: title becomes slideLayout1.xml and titleOnly
    // slideLayout2.xml, the names the master's relationships already point to.
    for (const QString& type : {QStringLiteral("title"), QStringLiteral("titleOnly")}) {
        const QString part = QStringLiteral("ppt/slideLayouts/slideLayout%1.xml").arg(number++);
        FAdd(pPackage, part, kfgPptxLayoutXml(type, pWidth, pHeight), kPptxTypeBase + QStringLiteral("slideLayout+xml"));
        // The link runs both ways: the master lists its layouts, and each layout has to point back
        // to its master.
        kOfficeRelationships layout;
        layout.cAdd(kPptxRelBase + QStringLiteral("slideMaster"), QStringLiteral("../slideMasters/slideMaster1.xml"));
        pPackage.cSetRelationships(part, layout);
    }
    FAdd(pPackage, QStringLiteral("ppt/theme/theme1.xml"), FTheme(),
         QStringLiteral("application/vnd.openxmlformats-officedocument.theme+xml"));
    FAdd(pPackage, QStringLiteral("ppt/presProps.xml"), QByteArray(FHead) + "<p:presentationPr " + FNamespaces + "/>",
         kPptxTypeBase + QStringLiteral("presProps+xml"));
    // Opened in the slide sorter at 65 %.
    FAdd(pPackage, QStringLiteral("ppt/viewProps.xml"),
         QByteArray(FHead) + "<p:viewPr " + FNamespaces + R"( lastView="sldSorterView"><p:sorterViewPr><p:cViewPr>)"
             + R"(<p:scale><a:sx n="65" d="100"/><a:sy n="65" d="100"/></p:scale><p:origin x="0" y="0"/></p:cViewPr></p:sorterViewPr></p:viewPr>)",
         kPptxTypeBase + QStringLiteral("viewProps+xml"));
    // The list defines no styles and only names the default one by its id.
    FAdd(pPackage, QStringLiteral("ppt/tableStyles.xml"),
         QByteArray(FHead) + R"(<a:tblStyleLst xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" def="{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}"/>)",
         kPptxTypeBase + QStringLiteral("tableStyles+xml"));
    // UTC in ISO form ends in Z and fits the W3CDTF type declared below. It is taken once, so
    // created and modified are equal in a new file.
    const QByteArray now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1();
    FAdd(pPackage, QStringLiteral("docProps/core.xml"),
         QByteArray(FHead)
             + R"(<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)"
             + R"(<dcterms:created xsi:type="dcterms:W3CDTF">)" + now + R"(</dcterms:created><dcterms:modified xsi:type="dcterms:W3CDTF">)"
             + now + "</dcterms:modified></cp:coreProperties>",
         QStringLiteral("application/vnd.openxmlformats-package.core-properties+xml"));
    FAdd(pPackage, QStringLiteral("docProps/app.xml"),
         QByteArray(FHead)
             + R"(<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"><Application>VIMO</Application></Properties>)",
         QStringLiteral("application/vnd.openxmlformats-officedocument.extended-properties+xml"));
    // The empty part name stands for the package itself: readers start from these relationships to
    // find the presentation.
    kOfficeRelationships root;
    root.cAdd(kPptxRelBase + QStringLiteral("officeDocument"), QStringLiteral("ppt/presentation.xml"));
    // Core properties belong to the packaging standard, not to the office formats, so their
    // relationship type has another base and is written out in full.
    root.cAdd(QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties"),
              QStringLiteral("docProps/core.xml"));
    root.cAdd(kPptxRelBase + QStringLiteral("extended-properties"), QStringLiteral("docProps/app.xml"));
    pPackage.cSetRelationships(QString(), root);
}
