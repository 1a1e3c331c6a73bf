#pragma once

#include <QString>
#include <QStringView>

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// Reads the elements of an XML text one by one by name, and the attributes and inner texts of
// the element found. The document is held once and shared by every reader made from it; a
// reader marks the start tags it has handed out instead of cutting them out of the text, so
// that asking again for a name yields the next element and reading stays linear in the size of
// the text. Comments, CDATA sections, processing instructions and declarations are never
// searched. Attributes read are consumed: reading the same name again yields the next one.
// Nothing is decoded: references stay in the texts returned.
class kClassXML
{
public:
    kClassXML();
    ~kClassXML();
    kClassXML(const kClassXML&) = default;
    kClassXML& operator=(const kClassXML&) = default;

    // The document: the whole text given. Forgets every element handed out.
    void cSetDocument(const QString& pText);
    // The document: the element that pOther found last, as found (before any attribute read).
    // Empty when pOther found none.
    void cSetDocumentFromElement(const kClassXML& pOther);
    // The document as text.
    QString cDocument() const;
    // The document from a file (encoding found by kClassFileReader); false with an empty
    // document when the file cannot be read; true for an empty file.
    bool cLoadFromFile(const QString& pFileName);

    // The next element named pName in document order, its whole name matched (with pNameStart,
    // also any element whose name begins with pName); false when there is none or its end is
    // missing. The element ends at its own end tag; elements of the same name inside it are
    // returned by later calls.
    bool cExtractElement(const QString& pName, bool pNameStart = false);

    // Attribute of the element found (its own or a child's, first in document order), names in
    // any letter case; the one read is consumed. A missing attribute gives an empty value and
    // true when it is optional, false when it is required.
    bool cGetAttribute(const QString& pName, bool pRequired, QString& pValue);
    // The same, searched only in the element's own start tag.
    bool cGetStartTagAttribute(const QString& pName, bool pRequired, QString& pValue);
    // cGetAttribute as an integer (FTextToInt); 0 when the result is false.
    bool cGetAttributeInt(const QString& pName, bool pRequired, int& pValue);
    // cGetAttribute as a flag: "TRUE", "1", "ON" and "SIM" in any letter case are true.
    bool cGetAttributeBool(const QString& pName, bool pRequired, bool& pValue);

    // Inner text of the first element pName in pText (up to its first end tag, markup
    // included); the name's letter case may differ when no exact match exists.
    static bool cGetElementText(QStringView pText, const QString& pName, QString& pValue);
    // Inner text between the first "<" + pOpening (its start tag's ">" excluded) and the next
    // "</" + pClosing + ">".
    static bool cGetElementTextBetween(QStringView pText, const QString& pOpening, QString& pValue,
                                       const QString& pClosing);
    // The text between the nearest pPrefix in front of the first pAnchor and that anchor.
    static bool cGetValueBefore(QStringView pText, const QString& pPrefix, QString& pValue, const QString& pAnchor);

    // Integer of a number text: fractions cut toward zero ("12.7" 12, "1,234" 1), exponent forms
    // read ("1e3" 1000); 0 for anything else ("12px") and for values outside the int range.
    static int FTextToInt(QStringView pText);

    // The element found, from behind its name to in front of its end tag, as found.
    QStringView cElementView() const;
    // The same without the attributes read since.
    QString cElementText() const;
    // Only the element's content: between its start tag and its end tag (empty when it closes
    // itself).
    QStringView cElementContent() const;

    QString ElementName;  // the name given to the last cExtractElement
    QString StartTag;     // the attribute list of the element's own start tag ("/" ends a self-closing one)

private:
    struct Tag
    {
        qsizetype Start = -1;   // at "<"
        qsizetype NameEnd = -1;
        qsizetype End = -1;     // behind ">"
        bool Closing = false;   // "</name>"
        bool SelfClosing = false;
    };
    // Every tag of the whole text, found once and shared by the readers of that text: an import
    // walks the same document for one element name after another, level by level.
    struct TagIndex;
    const TagIndex& FTags();
    // The next start or end tag at or after pFrom, before pLimit; Start -1 when none.
    Tag FNextTag(qsizetype pFrom, qsizetype pLimit) const;
    // Position behind the closing ">" of the tag whose attributes begin at pFrom; -1 when the
    // tag is not closed.
    qsizetype FTagClose(qsizetype pFrom, qsizetype pLimit) const;
    // Start tags of the name (or beginning with it), in document order.
    void FCollectCandidates(const QString& pName, bool pNameStart);
    // End of the element whose start tag is tag pTag of the index (position of its end tag, and
    // behind it).
    bool FFindElementEnd(std::size_t pTag, qsizetype& pEndTag, qsizetype& pAfter);
    // The attribute pName in [pFrom, pTo) (only the first tag when pStartTagOnly).
    bool FGetAttribute(const QString& pName, bool pRequired, QString& pValue, bool pStartTagOnly);
    void FClearElement();

    std::shared_ptr<const QString> FText;
    std::shared_ptr<TagIndex> FIndex;  // of FText, made on first search
    qsizetype FDocBegin = 0;
    qsizetype FDocEnd = 0;
    bool FDocStartsInTag = false;  // the document begins with an attribute list

    std::unordered_set<qsizetype> FHandedOut;  // start tags already returned
    QString FCandidateName;
    bool FCandidateNameStart = false;
    std::vector<std::size_t> FCandidates;  // in the index
    std::size_t FNextCandidate = 0;
    std::unordered_map<qsizetype, std::pair<qsizetype, qsizetype>> FKnownEnds;  // start tag -> end tag, behind it (-1: none)

    // The element found: [FElemBegin, FElemEnd) behind the name to in front of the end tag.
    bool FHasElement = false;
    bool FElemStartsInTag = false;
    qsizetype FElemBegin = 0;
    qsizetype FElemEnd = 0;
    qsizetype FContentBegin = 0;
    std::vector<std::pair<qsizetype, qsizetype>> FReadAttributes;  // consumed ranges
};
