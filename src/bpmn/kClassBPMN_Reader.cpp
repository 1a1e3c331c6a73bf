/*
 * Moves through a BPMN text as a cursor with nested levels: the element found on one level becomes
 * the document in which the next level searches. A caller sets the text, finds an element on level
 * 1, then on 2 and 3, and repeats the last search of a level with cFindNext. The getters read the
 * element on which their level stands. Level, the remembered names and the name-start flags are
 * shared by all these calls, so one reader serves one walk at a time.
 */
#include "bpmn/kClassBPMN_Reader.h"

#include "bpmn/kBpmnGuard.h"

namespace {

// Matched as literal text, so the order of the attributes and the blanks between them count.
QString translationOpening(const QString& pLanguageCode)
{
    return QStringLiteral("i18n:translation target=\"@name\" xml:lang=\"") + pLanguageCode + u'"';
}

}  // namespace

kClassBPMN_Reader::kClassBPMN_Reader()
{
    FReset();
}

kClassBPMN_Reader::~kClassBPMN_Reader() = default;

// With Level at 0 the attribute getters refuse every level until a new search succeeds. The
// category cache goes too, because it was built from the old text.
void kClassBPMN_Reader::FReset()
{
    Level = 0;
    Text.clear();
    Name1.clear();
    Name2.clear();
    Name3.clear();
    FNameStart = {};
    FCategoryName.clear();
    FCategories.clear();
}

bool kClassBPMN_Reader::FContains(const QString& pText) const
{
    return Text.contains(pText, Qt::CaseSensitive);
}

// Level 4 has no entry here; callers use Xml4 directly. Any level outside 1 to 3 gives null, which
// callers must rule out before use.
kClassXML* kClassBPMN_Reader::FLevelXml(int pLevel)
{
    switch (pLevel) {
    case 1:
        return &Xml1;
    case 2:
        return &Xml2;
    case 3:
        return &Xml3;
    default:
        return nullptr;
    }
}

// An empty text fails, but the previous text and position are gone by then.
bool kClassBPMN_Reader::cSetText(const QString& pText)
{
    FReset();
    if (pText.isEmpty())
        return false;
    Text = pText;
    Xml1.cSetDocument(Text);
    return true;
}

bool kClassBPMN_Reader::cFindLevel1(const QString& pName, bool pNameStart)
{
    if (pName.isEmpty())
        return false;
    // A miss on level 1 also closes the deeper levels for the attribute getters.
    if (!Xml1.cExtractElement(pName, pNameStart)) {
        Level = 0;
        return false;
    }
    Level = 1;
    Name1 = pName;
    FNameStart[0] = pNameStart;
    Xml2.cSetDocumentFromElement(Xml1);
    return true;
}

// A miss leaves Level and the remembered name as they were, so only a true result may be followed
// by reads or cFindNext.
bool kClassBPMN_Reader::cFindLevel2(const QString& pName, bool pNameStart)
{
    if (pName.isEmpty() || !Xml2.cExtractElement(pName, pNameStart))
        return false;
    Level = 2;
    Name2 = pName;
    FNameStart[1] = pNameStart;
    Xml3.cSetDocumentFromElement(Xml2);
    return true;
}

bool kClassBPMN_Reader::cFindLevel3(const QString& pName, bool pNameStart)
{
    if (pName.isEmpty() || !Xml3.cExtractElement(pName, pNameStart))
        return false;
    Level = 3;
    Name3 = pName;
    FNameStart[2] = pNameStart;
    Xml4.cSetDocumentFromElement(Xml3);
    return true;
}

// Repeats the search of that level with its remembered name and flag, then loads the new element
// into the level below. Deeper levels must be searched again before they are read, since their
// last match belongs to the previous element.
bool kClassBPMN_Reader::cFindNext(int pLevel)
{
    switch (pLevel) {
    case 1:
        if (!Xml1.cExtractElement(Name1, FNameStart[0]))
            return false;
        Xml2.cSetDocumentFromElement(Xml1);
        return true;
    case 2:
        if (!Xml2.cExtractElement(Name2, FNameStart[1]))
            return false;
        Xml3.cSetDocumentFromElement(Xml2);
        return true;
    case 3:
        if (!Xml3.cExtractElement(Name3, FNameStart[2]))
            return false;
        Xml4.cSetDocumentFromElement(Xml3);
        return true;
    default:
        return false;
    }
}

bool kClassBPMN_Reader::cGetAttribute(int pLevel, const QString& pName, QString& pValue, bool pRequired)
{
    kClassXML* xml = FLevelXml(pLevel);
    // A level that no search has reached yet has no element to read.
    if (Level < pLevel || !xml)
        return false;
    return xml->cGetAttribute(pName, pRequired, pValue);
}

bool kClassBPMN_Reader::cGetRequiredAttribute(int pLevel, const QString& pName, QString& pValue)
{
    return cGetAttribute(pLevel, pName, pValue, true);
}

bool kClassBPMN_Reader::cGetId(int pLevel, QString& pId)
{
    return cGetAttribute(pLevel, QStringLiteral("Id"), pId, true);
}

bool kClassBPMN_Reader::cGetName(int pLevel, QString& pName)
{
    return cGetAttribute(pLevel, QStringLiteral("Name"), pName, false);
}

// Looks at the start tag alone, so a name inside a child is not taken. The name is cleared when
// the level is refused, which keeps an old value from passing as this element's.
bool kClassBPMN_Reader::cGetStartTagName(int pLevel, QString& pName)
{
    kClassXML* xml = FLevelXml(pLevel);
    if (Level < pLevel || !xml) {
        pName.clear();
        return false;
    }
    return xml->cGetStartTagAttribute(QStringLiteral("Name"), false, pName);
}

bool kClassBPMN_Reader::cGetNameTranslation(int pLevel, QString& pText, const QString& pLanguageCode)
{
    // Also keeps FLevelXml from returning null in the call below.
    if (pLevel != 2 && pLevel != 3)
        return false;
    QString value;
    if (!kClassXML::cGetElementTextBetween(FLevelXml(pLevel)->cElementView(), translationOpening(pLanguageCode), value,
                                           QStringLiteral("i18n:translation")) ||
        value.isEmpty())
        return false;
    // Written only on success, so the caller's text survives a miss or an empty translation.
    pText = value;
    return true;
}

// Takes the text between the value attribute's opening quote and an xml:lang of the wanted
// language that follows it directly.
bool kClassBPMN_Reader::cGetValueTranslation(int pLevel, QString& pText, const QString& pLanguageCode)
{
    if (pLevel != 2 && pLevel != 3)
        return false;
    QString value;
    if (!kClassXML::cGetValueBefore(FLevelXml(pLevel)->cElementView(), QStringLiteral(" value=\""), value,
                                    QStringLiteral("\" xml:lang=\"") + pLanguageCode + u'"') ||
        value.isEmpty())
        return false;
    pText = value;
    return true;
}

// Searches the whole text, so it needs cSetText but no found element.
bool kClassBPMN_Reader::cHasNameTranslation(const QString& pLanguageCode)
{
    return FContains(translationOpening(pLanguageCode));
}

// Uses an XML object of its own, so the levels keep their place and the call can be made in the
// middle of a walk.
bool kClassBPMN_Reader::cFindCategoryValue(const QString& pElementName, const QString& pReference, QString& pValue)
{
    return kBpmnGuarded(false, [&] {
        if (Text.isEmpty() || pElementName.isEmpty())
            return false;
        // The categories are collected once per element name and reused for later references;
        // another name rebuilds the list.
        if (FCategoryName != pElementName) {
            FCategoryName = pElementName;
            FCategories.clear();
            kClassXML xml;
            xml.cSetDocument(Text);
            while (xml.cExtractElement(pElementName)) {
                CategoryElement element;
                element.Text = xml.cElementView().toString();
                element.HasValue = xml.cGetAttribute(QStringLiteral("value"), true, element.Value);
                FCategories.push_back(element);
            }
        }
        // The first category that contains the reference decides. If it has no value the result is
        // false, and later ones are not tried.
        for (const CategoryElement& element : FCategories)
            if (element.Text.contains(pReference, Qt::CaseSensitive)) {
                if (element.HasValue)
                    pValue = element.Value;
                return element.HasValue;
            }
        return false;
    });
}

// Searches the whole document loaded into pXml, not its current match. For the child of a level 2
// element, pass Xml3.
bool kClassBPMN_Reader::cGetChildText(const kClassXML& pXml, const QString& pElementName, QString& pValue)
{
    return kClassXML::cGetElementText(pXml.cDocument(), pElementName, pValue);
}
