/*
 * Finds elements and attributes in an XML text by position, without building a tree. Setting a
 * document stores a shared text and a range in it; the first search lists the tags of the whole
 * text in an index that readers of the same text share. cExtractElement collects the start tags of
 * a name inside the range, takes the next one not handed out and pairs it with its end tag. The
 * positions it leaves are what the attribute readers and element views work on, so these need a
 * successful extraction first, and a new extraction replaces them. The static functions at the end
 * search plain text and use none of this state.
 */
#include "bpmn/kClassXML.h"

#include "files/kClassFileReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool xmlIsSpace(QChar pChar)
{
    return pChar == u' ' || pChar == u'\t' || pChar == u'\r' || pChar == u'\n';
}

// "/" ends a name so that "<task/>" is named "task", and "<" ends it so that an unfinished name
// does not run into the next tag.
bool xmlEndsName(QChar pChar)
{
    return xmlIsSpace(pChar) || pChar == u'/' || pChar == u'>' || pChar == u'<';
}

bool xmlEndsAttributeName(QChar pChar)
{
    return xmlEndsName(pChar) || pChar == u'=' || pChar == u'"' || pChar == u'\'';
}

// Exact search first, then regardless of letter case (positions stay valid: the comparison
// folds each character on its own).
qsizetype xmlFindText(QStringView pText, QStringView pPattern, qsizetype pFrom = 0)
{
    // The second pass runs only when the first finds nothing in the whole text, so a later exact
    // match wins over an earlier one in other letters: "<Name" in "<name>a</name><Name>" is found
    // at 14, not at 0.
    const qsizetype exact = pText.indexOf(pPattern, pFrom, Qt::CaseSensitive);
    return exact >= 0 ? exact : pText.indexOf(pPattern, pFrom, Qt::CaseInsensitive);
}

// pText is a copy of the view, so a caller may pass the same variable as pText and pRest. pRest
// stays unchanged when the pattern is missing.
bool xmlTextAfter(QStringView pText, QStringView pPattern, QStringView& pRest)
{
    const qsizetype at = xmlFindText(pText, pPattern);
    if (at < 0)
        return false;
    pRest = pText.mid(at + pPattern.size());
    return true;
}

bool xmlTextBefore(QStringView pText, QStringView pPattern, QStringView& pHead)
{
    const qsizetype at = xmlFindText(pText, pPattern);
    if (at < 0)
        return false;
    pHead = pText.first(at);
    return true;
}

}  // namespace

struct kClassXML::TagIndex
{
    struct ViewHash
    {
        // Hashes the characters, not the address, so a name held by a caller finds the entry whose
        // key points into the document.
        std::size_t operator()(QStringView pText) const noexcept { return qHash(pText); }
    };
    bool Made = false;
    std::vector<Tag> Tags;  // in document order
    // Names point into the text the index belongs to: start tags, and start and end tags.
    std::unordered_map<QStringView, std::vector<std::size_t>, ViewHash> Starts;
    // Both maps hold positions in Tags, in ascending order because the tags are added as the text
    // is read; the binary searches depend on that. Starts serves the search for elements, Named
    // the pairing of a start tag with its end tag.
    std::unordered_map<QStringView, std::vector<std::size_t>, ViewHash> Named;
};

kClassXML::kClassXML() = default;
kClassXML::~kClassXML() = default;

void kClassXML::cSetDocument(const QString& pText)
{
    // The same text again (shared, so unchanged) keeps its index, also in a new reader: the
    // last text set is remembered while some reader still holds it.
    struct Last
    {
        // Weak, so that remembering the last text does not keep a large document in memory once
        // its readers are gone.
        std::weak_ptr<const QString> Text;
        std::weak_ptr<TagIndex> Index;
    };
    static thread_local Last last;
    const auto same = [&](const std::shared_ptr<const QString>& pHeld) {
        // Compares buffer and length, not characters, so the check costs the same for any size. An
        // equal text in another buffer counts as a new document and gets its own index.
        return pHeld && !pText.isNull() && pHeld->constData() == pText.constData() && pHeld->size() == pText.size();
    };
    if (!same(FText)) {
        std::shared_ptr<const QString> lastText = last.Text.lock();
        std::shared_ptr<TagIndex> lastIndex = last.Index.lock();
        if (same(lastText) && lastIndex) {
            FText = std::move(lastText);
            FIndex = std::move(lastIndex);
        } else {
            FText = std::make_shared<const QString>(pText);
            FIndex = std::make_shared<TagIndex>();
            if (!pText.isNull()) {
                last.Text = FText;
                last.Index = FIndex;
            }
        }
    }
    FDocBegin = 0;
    FDocEnd = pText.size();
    FDocStartsInTag = false;
    // Reset even when text and index are kept: which tags were handed out, the candidates and the
    // known ends belong to this reader and its range. The emptied candidate name makes the next
    // search collect again, since cExtractElement refuses an empty name before comparing.
    FHandedOut.clear();
    FCandidateName.clear();
    FCandidates.clear();
    FNextCandidate = 0;
    FKnownEnds.clear();
    FClearElement();
}

void kClassXML::cSetDocumentFromElement(const kClassXML& pOther)
{
    // Everything needed from pOther is copied before cSetDocument clears this reader, so a reader
    // can also be given itself and step down into its own element.
    const std::shared_ptr<const QString> text = pOther.FHasElement ? pOther.FText : nullptr;
    const qsizetype begin = pOther.FElemBegin, end = pOther.FElemEnd;
    const bool startsInTag = pOther.FElemStartsInTag;
    const std::shared_ptr<TagIndex> index = pOther.FIndex;
    cSetDocument(QString());
    if (!text)
        return;
    FText = text;
    FIndex = index;
    FDocBegin = begin;
    FDocEnd = end;
    FDocStartsInTag = startsInTag;
}

// For a document taken from an element the text begins behind the element's name, with its
// attribute list or, without one, its content; the "<name" and the end tag are not part of it.
QString kClassXML::cDocument() const
{
    return FText ? FText->mid(FDocBegin, FDocEnd - FDocBegin) : QString();
}

bool kClassXML::cLoadFromFile(const QString& pFileName)
{
    QString text;
    kClassFileReader reader;
    const bool ok = reader.cReadAllText(pFileName, text);
    cSetDocument(ok ? text : QString());
    return ok;
}

void kClassXML::FClearElement()
{
    FHasElement = false;
    FElemStartsInTag = false;
    FElemBegin = FElemEnd = FContentBegin = 0;
    FReadAttributes.clear();
    StartTag.clear();
}

// A ">" inside quotes does not close the tag: in <a t="x>y"> the search jumps from the first quote
// to the second and stops at the last character. An unclosed quote gives -1, as does reaching
// pLimit.
qsizetype kClassXML::FTagClose(qsizetype pFrom, qsizetype pLimit) const
{
    const QString& text = *FText;
    for (qsizetype i = pFrom; i < pLimit; ++i) {
        const QChar c = text.at(i);
        if (c == u'>')
            return i + 1;
        if (c == u'"' || c == u'\'') {
            const qsizetype close = QStringView(text).first(pLimit).indexOf(c, i + 1);
            if (close < 0)
                return -1;
            i = close;
        }
    }
    return -1;
}

kClassXML::Tag kClassXML::FNextTag(qsizetype pFrom, qsizetype pLimit) const
{
    Tag tag;
    if (!FText)
        return tag;
    const QStringView text = QStringView(*FText).first(pLimit);
    qsizetype i = pFrom;
    while (i < pLimit) {
        const qsizetype at = text.indexOf(u'<', i);
        if (at < 0)
            return tag;
        const QStringView rest = text.mid(at);
        qsizetype skipTo = -1;
        // The comment and CDATA tests must come before the general "<!" test, which would end them
        // at the first ">" and take markup inside them for tags. When a terminator is missing,
        // skipTo stays -1 and the search ends with no tag.
        if (rest.startsWith(u"<!--")) {
            skipTo = text.indexOf(u"-->", at + 4);
            if (skipTo >= 0)
                skipTo += 3;
        } else if (rest.startsWith(u"<![CDATA[")) {
            skipTo = text.indexOf(u"]]>", at + 9);
            if (skipTo >= 0)
                skipTo += 3;
        } else if (rest.startsWith(u"<?")) {
            skipTo = text.indexOf(u"?>", at + 2);
            if (skipTo >= 0)
                skipTo += 2;
        } else if (rest.startsWith(u"<!")) {
            skipTo = FTagClose(at + 2, pLimit);
        } else {
            const bool closing = rest.startsWith(u"</");
            qsizetype nameEnd = at + (closing ? 2 : 1);
            while (nameEnd < pLimit && !xmlEndsName(text.at(nameEnd)))
                ++nameEnd;
            // In "1 < 2" the name is empty because a space follows, so the scan resumes one
            // character further on.
            if (nameEnd == at + (closing ? 2 : 1)) {
                i = at + 1;  // a lone "<" is no tag
                continue;
            }
            const qsizetype close = FTagClose(nameEnd, pLimit);
            if (close < 0)
                return tag;
            tag.Start = at;
            tag.NameEnd = nameEnd;
            tag.End = close;
            tag.Closing = closing;
            // The "/" must lie at or behind the end of the name. For "<a/>" at 0, NameEnd is 2 and
            // close 4, so position 2 is tested and found; for "<a>" close is 3, position 1 is
            // still the name, and the tag is not self-closing.
            tag.SelfClosing = !closing && close - 2 > nameEnd - 1 && text.at(close - 2) == u'/';
            return tag;
        }
        if (skipTo < 0)
            return tag;
        i = skipTo;
    }
    return tag;
}

const kClassXML::TagIndex& kClassXML::FTags()
{
    TagIndex& index = *FIndex;
    if (index.Made)
        return index;
    index.Made = true;
    // The map keys are views into this text, so the index may be used only while the text is held;
    // readers keep and replace the two pointers together.
    const QStringView text(*FText);
    for (Tag tag = FNextTag(0, text.size()); tag.Start >= 0; tag = FNextTag(tag.End, text.size())) {
        const std::size_t at = index.Tags.size();
        index.Tags.push_back(tag);
        const qsizetype nameStart = tag.Start + (tag.Closing ? 2 : 1);
        const QStringView name = text.mid(nameStart, tag.NameEnd - nameStart);
        if (!tag.Closing)
            index.Starts[name].push_back(at);
        index.Named[name].push_back(at);
    }
    return index;
}

namespace {

// The first of the tags listed (document order) that begins at or after pFrom.
template <typename TTags>
std::vector<std::size_t>::const_iterator firstTagFrom(const std::vector<std::size_t>& pList, const TTags& pTags,
                                                      qsizetype pFrom)
{
    return std::lower_bound(pList.begin(), pList.end(), pFrom,
                            [&](std::size_t pTag, qsizetype pAt) { return pTags[pTag].Start < pAt; });
}

}  // namespace

void kClassXML::FCollectCandidates(const QString& pName, bool pNameStart)
{
    FCandidateName = pName;
    FCandidateNameStart = pNameStart;
    FCandidates.clear();
    FNextCandidate = 0;
    qsizetype from = FDocBegin;
    // Skips the rest of the element's own start tag. A self-closing element has no ">" inside its
    // range, so FTagClose answers -1 and there are no candidates.
    if (FDocStartsInTag) {
        from = FTagClose(FDocBegin, FDocEnd);
        if (from < 0)
            return;
    }
    // The tags of an element's range are those the whole text has there: the range runs from
    // behind a start tag to an end tag both found in it.
    const TagIndex& index = FTags();
    const auto take = [&](const std::vector<std::size_t>& pList) {
        for (auto it = firstTagFrom(pList, index.Tags, from); it != pList.end(); ++it) {
            // Tags follow each other without overlap, so the first one that ends behind the range
            // ends the list too.
            if (index.Tags[*it].End > FDocEnd)
                break;
            FCandidates.push_back(*it);
        }
    };
    // Document order, whole names: an attribute-less tag found first hid an earlier one
    // (a trailing empty diagram the main one), and "lane" matched "laneSet".
    if (!pNameStart) {
        if (const auto found = index.Starts.find(QStringView(pName)); found != index.Starts.end())
            take(found->second);
        return;
    }
    for (const auto& [name, list] : index.Starts)
        if (name.startsWith(pName))
            take(list);
    // The map yields names in no fixed order, so the joined lists are sorted; positions in the
    // index follow document order. No tag can appear twice, as each is listed under one name.
    std::sort(FCandidates.begin(), FCandidates.end());
}

bool kClassXML::FFindElementEnd(std::size_t pTag, qsizetype& pEndTag, qsizetype& pAfter)
{
    const TagIndex& index = FTags();
    const Tag& start = index.Tags[pTag];
    // The end is set in front of "/>", so the element's range holds its attributes but not the
    // slash. For "<a/>" at 0 this gives 2, with 4 as the position behind it.
    if (start.SelfClosing) {
        pEndTag = start.End - 2;
        pAfter = start.End;
        return true;
    }
    if (const auto known = FKnownEnds.find(start.Start); known != FKnownEnds.end()) {
        pEndTag = known->second.first;
        pAfter = known->second.second;
        return pEndTag >= 0;
    }
    const QStringView name = QStringView(*FText).mid(start.Start + 1, start.NameEnd - start.Start - 1);
    const std::vector<std::size_t>& list = index.Named.at(name);
    // Elements of the same name inside it are closed first; their ends are kept for later finds.
    std::vector<qsizetype> open{start.Start};
    // Walks the later tags of this name with a stack of open start tags; an end tag closes the
    // innermost. In "<a><a></a></a>" the tags begin at 0, 3, 6 and 10: the end tag at 6 closes 3,
    // the one at 10 closes 0, and the emptied stack ends the loop. Self-closing tags are passed
    // over, having no end tag to wait for.
    for (auto it = std::upper_bound(list.begin(), list.end(), pTag); it != list.end() && !open.empty(); ++it) {
        const Tag& tag = index.Tags[*it];
        if (tag.End > FDocEnd)
            break;
        if (!tag.Closing) {
            if (!tag.SelfClosing)
                open.push_back(tag.Start);
            continue;
        }
        FKnownEnds[open.back()] = {tag.Start, tag.End};
        open.pop_back();
    }
    // Start tags still open have no end within the range. Storing -1 spares later calls the same
    // walk and guarantees an entry for the lookup below.
    for (const qsizetype at : open)
        FKnownEnds[at] = {-1, -1};
    const auto& found = FKnownEnds[start.Start];
    pEndTag = found.first;
    pAfter = found.second;
    return pEndTag >= 0;
}

bool kClassXML::cExtractElement(const QString& pName, bool pNameStart)
{
    ElementName = pName;
    FClearElement();
    if (!FText || FDocEnd <= FDocBegin || pName.isEmpty())
        return false;
    // The same name goes on in the existing list; another name or match mode collects anew. After
    // "lane", "task", "lane" the second "lane" search starts at the front of its list again, and
    // FHandedOut makes it skip the lanes already returned.
    if (pName != FCandidateName || pNameStart != FCandidateNameStart)
        FCollectCandidates(pName, pNameStart);
    const std::vector<Tag>& tags = FTags().Tags;
    while (FNextCandidate < FCandidates.size() && FHandedOut.count(tags[FCandidates[FNextCandidate]].Start))
        ++FNextCandidate;
    if (FNextCandidate >= FCandidates.size())
        return false;
    const Tag tag = tags[FCandidates[FNextCandidate]];
    qsizetype endTag = -1, after = -1;
    // Failing here neither marks the tag nor moves on, so repeating the search stops at the same
    // element. The element found before has already been cleared.
    if (!FFindElementEnd(FCandidates[FNextCandidate], endTag, after))
        return false;
    FHandedOut.insert(tag.Start);
    ++FNextCandidate;
    const QString& text = *FText;
    // With ">" directly behind the name the range starts after it, in the content; otherwise it
    // starts at the attribute list. In <task id="a">x</task> at 0 the range is 5 to 14, the
    // content 13 to 14, and StartTag is ' id="a"'.
    const bool withoutAttributes = text.at(tag.NameEnd) == u'>';
    FHasElement = true;
    FElemStartsInTag = !withoutAttributes;
    FElemBegin = tag.NameEnd + (withoutAttributes ? 1 : 0);
    FElemEnd = endTag;
    FContentBegin = tag.SelfClosing ? endTag : tag.End;
    if (!withoutAttributes)
        StartTag = text.mid(FElemBegin, tag.End - 1 - FElemBegin);
    return true;
}

// The view points into the shared text and stays valid only while a reader still holds that text.
// Attributes already read are still in it.
QStringView kClassXML::cElementView() const
{
    return FHasElement ? QStringView(*FText).mid(FElemBegin, FElemEnd - FElemBegin) : QStringView();
}

QStringView kClassXML::cElementContent() const
{
    return FHasElement ? QStringView(*FText).mid(FContentBegin, FElemEnd - FContentBegin) : QStringView();
}

QString kClassXML::cElementText() const
{
    if (!FHasElement)
        return QString();
    // Attributes can be read in any order, so their ranges are sorted before the gaps between them
    // are joined. A copy is sorted; FReadAttributes keeps its order.
    auto ranges = FReadAttributes;
    std::sort(ranges.begin(), ranges.end());
    QString result;
    qsizetype at = FElemBegin;
    for (const auto& [begin, end] : ranges) {
        result += QStringView(*FText).mid(at, begin - at);
        at = end;
    }
    result += QStringView(*FText).mid(at, FElemEnd - at);
    return result;
}

// Scans the range from its start on each call, switching between tag and content, and returns the
// first match not yet consumed. In <lane id="L"><ref id="R"/></lane> a first read of "id" gives
// "L" and a second "R"; with pStartTagOnly the second finds nothing.
bool kClassXML::FGetAttribute(const QString& pName, bool pRequired, QString& pValue, bool pStartTagOnly)
{
    const auto notFound = [&] {
        pValue.clear();
        return !pRequired;
    };
    if (!FHasElement || pName.isEmpty())
        return notFound();
    const QString& text = *FText;
    const qsizetype end = FElemEnd;
    const auto consumed = [&](qsizetype pAt) {
        return std::any_of(FReadAttributes.begin(), FReadAttributes.end(),
                           [&](const auto& pRange) { return pAt >= pRange.first && pAt < pRange.second; });
    };
    qsizetype i = FElemBegin;
    bool inTag = FElemStartsInTag;
    while (i < end) {
        if (!inTag) {
            if (pStartTagOnly)
                return notFound();
            // Content: on to the attributes of the next start tag.
            const Tag tag = FNextTag(i, end);
            // FNextTag is used for the content so that text looking like an attribute, or one in a
            // comment, is not matched.
            if (tag.Start < 0)
                return notFound();
            if (tag.Closing) {
                i = tag.End;
                continue;
            }
            i = tag.NameEnd;
            inTag = true;
            continue;
        }
        const QChar c = text.at(i);
        if (xmlIsSpace(c) || c == u'/' || c == u'=') {
            ++i;
            continue;
        }
        if (c == u'>') {
            ++i;
            inTag = false;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            const qsizetype close = QStringView(text).first(end).indexOf(c, i + 1);
            if (close < 0)
                return notFound();
            i = close + 1;
            continue;
        }
        const qsizetype nameStart = i;
        while (i < end && !xmlEndsAttributeName(text.at(i)))
            ++i;
        // Reached at a "<" inside a tag, which can neither begin a name nor be skipped above;
        // without this step the loop would not advance.
        if (i == nameStart) {
            ++i;
            continue;
        }
        const qsizetype nameEnd = i;
        qsizetype j = i;
        while (j < end && xmlIsSpace(text.at(j)))
            ++j;
        // A word without "=" is no attribute; the scan goes on behind it.
        if (j >= end || text.at(j) != u'=')
            continue;
        ++j;
        while (j < end && xmlIsSpace(text.at(j)))
            ++j;
        if (j >= end)
            return notFound();
        qsizetype valueBegin = j, valueEnd = j, attributeEnd = j;
        const QChar quote = text.at(j);
        if (quote == u'"' || quote == u'\'') {
            valueBegin = j + 1;
            valueEnd = QStringView(text).first(end).indexOf(quote, valueBegin);
            if (valueEnd < 0)
                return notFound();
            attributeEnd = valueEnd + 1;
        } else {
            while (valueEnd < end && !xmlIsSpace(text.at(valueEnd)) && text.at(valueEnd) != u'>')
                ++valueEnd;
            attributeEnd = valueEnd;
        }
        i = attributeEnd;
        if (consumed(nameStart) ||
            QStringView(text).mid(nameStart, nameEnd - nameStart).compare(pName, Qt::CaseInsensitive) != 0)
            continue;
        pValue = text.mid(valueBegin, valueEnd - valueBegin);
        // One blank in front goes with the attribute, so that cElementText turns ' id="1"
        // name="n"' into ' name="n"' after "id" is read. The check against FElemBegin keeps the
        // range inside the element.
        const qsizetype removeFrom = nameStart > FElemBegin && xmlIsSpace(text.at(nameStart - 1)) ? nameStart - 1 : nameStart;
        FReadAttributes.emplace_back(removeFrom, attributeEnd);
        return true;
    }
    return notFound();
}

bool kClassXML::cGetAttribute(const QString& pName, bool pRequired, QString& pValue)
{
    return FGetAttribute(pName, pRequired, pValue, false);
}

bool kClassXML::cGetStartTagAttribute(const QString& pName, bool pRequired, QString& pValue)
{
    return FGetAttribute(pName, pRequired, pValue, true);
}

bool kClassXML::cGetAttributeInt(const QString& pName, bool pRequired, int& pValue)
{
    QString value;
    const bool ok = cGetAttribute(pName, pRequired, value);
    // A missing optional attribute gives 0 and true, so the result does not tell it from a written
    // "0".
    pValue = ok ? FTextToInt(value) : 0;
    return ok;
}

bool kClassXML::cGetAttributeBool(const QString& pName, bool pRequired, bool& pValue)
{
    QString value;
    const bool ok = cGetAttribute(pName, pRequired, value);
    const QString upper = value.toUpper();
    pValue = ok && (upper == u"TRUE" || upper == u"1" || upper == u"ON" || upper == u"SIM");
    return ok;
}

int kClassXML::FTextToInt(QStringView pText)
{
    const QStringView text = pText.trimmed();
    if (text.isEmpty())
        return 0;
    if (text.contains(u'e', Qt::CaseInsensitive)) {
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (ok && std::isfinite(value)) {
            // Cut before the range test, so "2.1474836475e9" still gives 2147483647. The test must
            // precede the conversion, which is undefined in C++ for values that do not fit; "1e12"
            // gives 0.
            const double whole = std::trunc(value);
            if (whole >= double(std::numeric_limits<int>::min()) && whole <= double(std::numeric_limits<int>::max()))
                return int(whole);
            return 0;
        }
    }
    // Also reached by texts with an "e" that are no number, such as "red", which then fail as
    // integers and give 0. "-3.9" is cut to "-3", and ".5" leaves nothing and gives 0.
    QStringView head = text;
    if (const qsizetype dot = head.indexOf(u'.'); dot >= 0)
        head = head.first(dot);
    if (const qsizetype comma = head.indexOf(u','); comma >= 0)
        head = head.first(comma);
    bool ok = false;
    const int value = head.toInt(&ok, 10);
    return ok ? value : 0;
}

bool kClassXML::cGetElementText(QStringView pText, const QString& pName, QString& pValue)
{
    return cGetElementTextBetween(pText, pName, pValue, pName);
}

bool kClassXML::cGetElementTextBetween(QStringView pText, const QString& pOpening, QString& pValue,
                                       const QString& pClosing)
{
    if (pText.isEmpty() || pOpening.isEmpty() || pClosing.isEmpty())
        return false;
    QStringView rest, inner;
    // Each step narrows the view left by the one before, so their order matters: from <a
    // x="1">hi</a> remain ' x="1">hi</a>', then "hi</a>", then "hi". pValue is written only when
    // all three succeed.
    if (!xmlTextAfter(pText, QString(u'<' + pOpening), rest) || !xmlTextAfter(rest, u">", rest) ||
        !xmlTextBefore(rest, QString(QStringLiteral("</") + pClosing + u'>'), inner))
        return false;
    pValue = inner.toString();
    return true;
}

bool kClassXML::cGetValueBefore(QStringView pText, const QString& pPrefix, QString& pValue, const QString& pAnchor)
{
    if (pText.isEmpty() || pPrefix.isEmpty() || pAnchor.isEmpty())
        return false;
    const qsizetype anchor = pText.indexOf(pAnchor);
    if (anchor < 0)
        return false;
    const QStringView head = pText.first(anchor);
    // Searching backwards from the anchor picks the nearest prefix: in "key=A; key=B;end" with
    // prefix "key=" and anchor ";end" the value is "B". Both searches respect letter case, and
    // pValue is kept on failure.
    const qsizetype prefix = head.lastIndexOf(pPrefix);
    if (prefix < 0)
        return false;
    pValue = head.mid(prefix + pPrefix.size()).toString();
    return true;
}
