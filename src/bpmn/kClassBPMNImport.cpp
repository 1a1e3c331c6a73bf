/*
 * Reads a BPMN 2.0 file into tables of pools, lanes, elements and flows, which a caller then
 * fetches by index through the getters. cReadFile empties the tables, FLoadFile checks the XML and
 * finds the tag prefixes, and FReadAll runs the readers in a fixed order. The text is checked by a
 * real parser, but is kept as a string in FileText, so references are decoded later, as names and
 * texts are taken. While building the model the caller stores its keys with cSetElementKeys, and
 * cFindElement gives them back by element id.
 */
#include "bpmn/kClassBPMNImport.h"

#include "bpmn/kBpmnGuard.h"
#include "util/kMessageWindows.h"
#include "util/kfgImportFiles.h"
#include "util/kfgText.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

const QString cannotReadText = QStringLiteral("No se puede leer el archivo ");
const QString noModelText = QStringLiteral("El archivo no contiene elementos del modelo BPMN 2.0");

// The namespaces whose prefixes the readers put before element names: the model's (TagPrefix),
// the diagram's (TagPrefixBPMNDI) and the waypoints' (TagPrefixDI).
const char16_t* const modelNamespaces[3] = {
    u"http://www.omg.org/spec/BPMN/20100524/MODEL",
    u"http://www.omg.org/spec/BPMN/20100524/DI",
    u"http://www.omg.org/spec/DD/20100524/DI",
};

// Line-break references, pairs first so that a CR LF pair gives one line break.
const char16_t* const lineBreakForms[] = {
    u"&#xD;&#xA;", u"&#xd;&#xa;", u"&#13;&#10;", u"&#xD; &#xA;", u"&#xd; &#xa;", u"&#13; &#10;",
    u"&#13;", u"&#xd;", u"&#xD;", u"&#10;", u"&#xa;", u"&#xA;",
};

// The character of a reference body ("amp", "#233", "#xE9"); false when it names none.
bool decodeReference(QStringView pBody, QString& pOut)
{
    // The five entities XML defines itself. Others would need a document type declaration, which
    // FCheckWellFormed refuses.
    static const struct { const char16_t* Name; char16_t Char; } named[] = {
        {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''},
    };
    for (const auto& entity : named)
        if (pBody == QStringView(entity.Name)) {
            pOut = QChar(entity.Char);
            return true;
        }
    // A numeric reference needs "#" and at least one character after it.
    if (pBody.size() < 2 || pBody.front() != u'#')
        return false;
    bool ok = false;
    const bool hex = pBody.at(1) == u'x' || pBody.at(1) == u'X';
    const QStringView digits = pBody.mid(hex ? 2 : 1);
    // toUInt would accept a leading sign, which a character reference may not have.
    if (digits.isEmpty() || digits.front() == u'+' || digits.front() == u'-')
        return false;
    const uint code = digits.toUInt(&ok, hex ? 16 : 10);
    // Zero, values above the Unicode range and lone surrogates name no character. "#xE9" and
    // "#233" both pass with code 233.
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    const char32_t wide = char32_t(code);
    // Converted from UCS-4 because a code above 0xFFFF takes two QChars.
    pOut = QString::fromUcs4(&wide, 1);
    return true;
}

}  // namespace

kClassBPMNImport::kClassBPMNImport() = default;
kClassBPMNImport::~kClassBPMNImport() = default;

// Gives the language code by which a name's translation is looked up; an unlisted number gives an
// empty code.
QString kClassBPMNImport::FLanguageCode(int pLanguageNumber)
{
    switch (pLanguageNumber) {
    case 10:
        return QStringLiteral("en");
    case 20:
        return QStringLiteral("pt");
    case 30:
        return QStringLiteral("es");
    case 40:
        return QStringLiteral("de");
    case 50:
        return QStringLiteral("fr");
    default:
        return QString();
    }
}

// Sets number and code together so that they cannot disagree.
void kClassBPMNImport::cSetLanguage(int pLanguageNumber)
{
    LanguageNumber = pLanguageNumber;
    LanguageCode = FLanguageCode(pLanguageNumber);
}

void kClassBPMNImport::FSetProgress(int pPosition)
{
    if (ProgressBar)
        ProgressBar->setValue(pPosition);
}

// True means the file was loaded and read, even if it held no elements; ReadProblem then carries
// the message that was shown. False means it could not be loaded or a reader threw.
bool kClassBPMNImport::cReadFile(QProgressBar* pProgressBar, const QString& pFileName)
{
    try {
        ProgressBar = pProgressBar;
        if (ProgressBar) {
            ProgressBar->setMaximum(100);
            ProgressBar->setValue(0);
            ProgressBar->setVisible(true);
        }
        // Every read starts from empty tables: nothing of an earlier file may reach the model.
        Pools.clear();
        Lanes.clear();
        Elements.clear();
        Flows.clear();
        // The getters check their index against these counters and not against the tables, so both
        // must be cleared together.
        PoolCount = LaneCount = ElementCount = FlowCount = 0;
        TaskCount = GatewayCount = EventCount = ArtifactCount = 0;
        AssociationCount = SequenceFlowCount = MessageFlowCount = 0;
        OffsetX = OffsetY = 0;
        // These lead from ids to table rows; old entries would point into tables that have been
        // emptied.
        FLaneIndex = {};
        FElementIndex = {};
        FFlowIndex = {};
        ReadProblem.clear();
        QString problem;
        if (!FLoadFile(pFileName, problem)) {
            // The problem is empty when the load itself failed; the message then names just the
            // file.
            ReadProblem = cannotReadText + pFileName + (problem.isEmpty() ? QString() : u'\n' + problem);
            kfgShowPlainMessage(ReadProblem);
            return false;
        }
        FReadAll();
        if (ProgressBar) {
            ProgressBar->setValue(100);
            ProgressBar->setVisible(false);
        }
        // Zero totals and a disabled import alone would not tell the user why: the file holds
        // nothing of a BPMN model that can be placed.
        if (ElementCount == 0) {
            ReadProblem = noModelText;
            kfgShowPlainMessage(ReadProblem);
        }
        return true;
    } catch (...) {
        if (ProgressBar)
            ProgressBar->setVisible(false);
        return false;
    }
}

// Definitions are read before shapes, and flows before edges, since in BPMN a shape or an edge
// refers to its element by id. The numbers are positions on the progress bar.
bool kClassBPMNImport::FReadAll()
{
    // A reader's result is dropped, so one that finds nothing does not stop the next. An exception
    // does end the sequence and is caught in cReadFile.
    const auto step = [this](int pPosition, const auto& pReader) {
        pReader();
        FSetProgress(pPosition);
    };
    step(5, [this] { return FReadAll_Pool(); });
    step(10, [this] { return FReadAll_Lane(); });
    step(15, [this] { return FReadAll_ObjDef_Task(); });
    step(20, [this] { return FReadAll_ObjDef_Gateway(); });
    step(25, [this] { return FReadAll_ObjDef_Event_Type(QStringLiteral("startEvent")); });
    step(30, [this] { return FReadAll_ObjDef_Event_Type(QStringLiteral("intermediateThrowEvent")); });
    step(35, [this] { return FReadAll_ObjDef_Event_Type(QStringLiteral("intermediateCatchEvent")); });
    step(40, [this] { return FReadAll_ObjDef_Event_Type(QStringLiteral("endEvent")); });
    step(45, [this] { return FReadAll_ObjDef_DataObject(); });
    step(50, [this] { return FReadAll_ObjDef_DataStore(); });
    step(55, [this] { return FReadAll_ObjDef_Group(); });
    step(60, [this] { return FReadAll_ObjDef_TextAnnotation(); });
    step(70, [this] { return FReadAll_Shape(); });
    step(75, [this] { FShiftToMargin(); return true; });
    step(80, [this] { return FReadAll_Cxn_SequenceFlow(); });
    step(85, [this] { return FReadAll_Cxn_MessageFlow(); });
    step(88, [this] { return FReadAll_Cxn_Association(); });
    // Data associations are read for kind 2 alone; for the other kinds the step just moves the
    // bar.
    step(90, [this] { return FileKind == 2 ? FReadAll_Cxn_DataAssociation() : false; });
    step(95, [this] { return FReadAll_Edge(); });
    step(100, [this] { return FComputeDocks(); });
    return true;
}

// Parses the text once from start to end and returns false with a Spanish reason at the first
// problem. On success pUse tells how many elements use each prefix of the three BPMN namespaces,
// which prefixes stand for the target namespace, and whether the root declares "aris".
bool kClassBPMNImport::FCheckWellFormed(const QString& pText, QString& pProblem, NamespaceUse& pUse)
{
    // The whole text is checked before anything is read: a truncated or damaged file must not
    // be half imported. A document type declaration is refused, so no entity is ever expanded
    // and nothing outside the file is opened. The parser does not resolve namespaces (a file
    // with an undeclared prefix is still read by its marks); the declarations in scope are
    // followed here, to learn the prefixes the BPMN elements are written with.
    QXmlStreamReader xml(pText);
    xml.setNamespaceProcessing(false);
    pUse = NamespaceUse{};
    int depth = 0;
    // Adds the parser's present position, so it must be called before reading on.
    const auto fail = [&](const QString& pReason) {
        pProblem = pReason + QStringLiteral(" (línea %1, columna %2).").arg(xml.lineNumber()).arg(xml.columnNumber());
        return false;
    };
    struct Declaration
    {
        QString Prefix;
        QString Uri;
        int Depth;
    };
    // Works as a stack: declarations of inner elements lie at the end and leave it when their
    // element closes.
    std::vector<Declaration> scope;
    QString targetNamespace;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            return fail(QStringLiteral("El archivo declara un tipo de documento (DOCTYPE), que no se acepta"));
        case QXmlStreamReader::StartElement: {
            // Counted before the test, so a depth of exactly MaxNestingDepth is still accepted.
            if (++depth > MaxNestingDepth)
                return fail(QStringLiteral("Los elementos están anidados a más de %1 niveles").arg(MaxNestingDepth));
            const QXmlStreamAttributes attributes = xml.attributes();
            // Taken before the loop over the attributes, because the root may write its xmlns
            // declarations ahead of targetNamespace.
            if (depth == 1)
                targetNamespace = attributes.value(QStringLiteral("targetNamespace")).toString();
            for (const QXmlStreamAttribute& attribute : attributes) {
                const QStringView name = attribute.qualifiedName();
                if (name != u"xmlns" && !name.startsWith(u"xmlns:"))
                    continue;
                // "xmlns:" has six characters, so "xmlns:bpmn" gives the prefix "bpmn"; plain
                // "xmlns" has five and gives the empty prefix of the default namespace.
                Declaration declaration{name.size() > 6 ? name.mid(6).toString() : QString(),
                                        attribute.value().toString(), depth};
                if (depth == 1 && declaration.Prefix.compare(u"aris", Qt::CaseInsensitive) == 0)
                    pUse.ArisDeclared = true;
                // The empty prefix is left out: a reference written without a prefix has nothing
                // for FLocalRef to remove.
                if (!targetNamespace.isEmpty() && declaration.Uri == targetNamespace && !declaration.Prefix.isEmpty()
                    && !pUse.TargetPrefixes.contains(declaration.Prefix))
                    pUse.TargetPrefixes << declaration.Prefix;
                scope.push_back(std::move(declaration));
            }
            // Looked up after the element's own declarations were added, since they already apply
            // to the element itself.
            const QStringView qualified = xml.qualifiedName();
            const qsizetype colon = qualified.indexOf(u':');
            const QStringView prefix = colon > 0 ? qualified.first(colon) : QStringView();
            // Searched from the innermost declaration outwards and ended at the first match, so a
            // prefix declared again further in hides the outer meaning.
            for (auto it = scope.rbegin(); it != scope.rend(); ++it) {
                if (it->Prefix != prefix)
                    continue;
                for (int n = 0; n < 3; ++n) {
                    if (it->Uri != QStringView(modelNamespaces[n]))
                        continue;
                    auto& counts = pUse.Prefixes[std::size_t(n)];
                    // Counts elements, not declarations: a namespace that is declared but never
                    // used leaves its list empty.
                    const auto found = std::find_if(counts.begin(), counts.end(),
                                                    [&](const auto& pCount) { return pCount.first == prefix; });
                    if (found != counts.end())
                        ++found->second;
                    else
                        counts.emplace_back(prefix.toString(), 1);
                }
                break;
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            // Must run before depth is lowered, as it removes the declarations made at the depth
            // now closing.
            while (!scope.empty() && scope.back().Depth == depth)
                scope.pop_back();
            --depth;
            break;
        default:
            break;
        }
    }
    // The loop also ends on a parse error, for example when the text stops before the root element
    // is closed.
    if (xml.hasError()) {
        pProblem = kfgXmlProblemText(xml);
        return false;
    }
    return true;
}

bool kClassBPMNImport::FLoadFile(const QString& pFileName, QString& pProblem)
{
    // Cleared first and filled after the check, so a failed load leaves no text behind.
    FileText.clear();
    const QFileInfo info(pFileName);
    // Tested before loading, so an oversized file is not brought into memory. A file that does not
    // exist passes this test and is left to the load.
    if (info.exists() && info.size() > MaxFileBytes) {
        pProblem = kfgFileTooLargeText(MaxFileBytes);
        return false;
    }
    kClassXML xml;
    if (!xml.cLoadFromFile(pFileName))
        return false;
    QString text = xml.cDocument();
    NamespaceUse use;
    // Runs on the text before blanks are collapsed, so the columns in its messages fit the file.
    if (!FCheckWellFormed(text, pProblem, use))
        return false;
    FileText = text;
    FCollapseBlanks(FileText);
    // References are not decoded here but once, in FDecodeText, as names and texts are taken:
    // decoding "&amp;" in the whole text first would decode "&amp;lt;" twice.
    FDetectFormat(use);
    return true;
}

// Turns runs of spaces into one space: "a   b" becomes "a b". Tabs and line breaks stay, and
// spaces inside names and texts are reduced too.
bool kClassBPMNImport::FCollapseBlanks(QString& pText)
{
    // Written in place of appended: the whole file passes here character by character.
    QString result(pText.size(), Qt::Uninitialized);
    // The result can't be longer than the input, so a buffer of the input's size is enough; it is
    // cut to the written length at the end.
    QChar* out = result.data();
    QChar previous;
    for (const QChar c : std::as_const(pText)) {
        if (c == u' ' && previous == u' ')
            continue;
        *out++ = c;
        previous = c;
    }
    result.truncate(out - result.constData());
    pText = result;
    return true;
}

// Sets FileKind and the three tag prefixes that FReadAll's steps depend on.
void kClassBPMNImport::FDetectFormat(const NamespaceUse& pUse)
{
    // The prefixes come from the namespaces: a text search of the head misread files written
    // with other prefixes, with a default namespace, or with a stray attribute such as
    // "trisobpmn:logoChoice". A file without any element of the model namespace is read by its
    // marks, as before.
    FTargetPrefixes = pUse.TargetPrefixes;
    const auto mostUsed = [&](int pNamespace, QString& pPrefix) {
        const auto& counts = pUse.Prefixes[std::size_t(pNamespace)];
        if (counts.empty())
            return false;
        // On a tie the prefix met first in the file wins, because max_element returns the first of
        // equal entries.
        const auto best = std::max_element(counts.begin(), counts.end(),
                                           [](const auto& pA, const auto& pB) { return pA.second < pB.second; });
        pPrefix = best->first;
        return true;
    };
    QString model;
    if (!mostUsed(0, model)) {
        FDetectFormatByMarks();
        return;
    }
    // "bpmn" becomes "bpmn:", while the default namespace stays empty, without a colon.
    const auto tagPrefix = [](const QString& pPrefix) { return pPrefix.isEmpty() ? QString() : pPrefix + u':'; };
    TagPrefix = tagPrefix(model);
    // The "aris" declaration decides before the prefix does. After it come 2 for "bpmn", 3 for no
    // prefix and 1 for any other prefix, "bpmn2" included.
    if (pUse.ArisDeclared)
        FileKind = 4;
    else if (model == u"bpmn")
        FileKind = 2;
    else if (model.isEmpty())
        FileKind = 3;
    else
        FileKind = 1;
    // A diagram or waypoint namespace that no element uses keeps the dialect's usual prefix.
    QString diagram, waypoint;
    TagPrefixBPMNDI = mostUsed(1, diagram) ? tagPrefix(diagram) : FileKind == 3 ? QString() : QStringLiteral("bpmndi:");
    TagPrefixDI = mostUsed(2, waypoint) ? tagPrefix(waypoint) : FileKind == 3 ? QString() : QStringLiteral("di:");
    if (FileKind == 4)
        FDetectLanguages();
}

// Removes a prefix that stands for the file's own target namespace, so that a reference equals the
// plain id: with "tns" among the prefixes, "tns:Task_1" becomes "Task_1". Other prefixes stay, as
// they may belong to an id or to another namespace.
QString kClassBPMNImport::FLocalRef(const QString& pReference) const
{
    const qsizetype colon = pReference.indexOf(u':');
    if (colon > 0 && FTargetPrefixes.contains(pReference.left(colon)))
        return pReference.mid(colon + 1);
    return pReference;
}

// Fallback for files in which no element belongs to the model namespace. The first mark found
// decides, so here "xmlns:aris" counts only when no earlier mark is present, unlike in
// FDetectFormat.
void kClassBPMNImport::FDetectFormatByMarks()
{
    static const struct { const char16_t* Mark; int Kind; } marks[] = {
        {u"<bpmn2:definitions", 1}, {u"bpmn2:", 1}, {u"<bpmn:definitions", 2}, {u"bpmn:", 2},
        {u"<definitions", 3}, {u"bizagi", 3}, {u"xmlns:aris", 4},
    };
    // Without any mark the kind stays -1 and the prefixes stay empty, as they do for kind 3.
    FileKind = -1;
    TagPrefix.clear();
    TagPrefixBPMNDI.clear();
    TagPrefixDI.clear();
    // Lowered because the marks are in lower case; the rest of the file is not searched.
    const QString head = FileText.left(777).toLower();
    for (const auto& mark : marks)
        if (head.contains(QStringView(mark.Mark))) {
            FileKind = mark.Kind;
            break;
        }
    switch (FileKind) {
    case 1:
        TagPrefix = QStringLiteral("bpmn2:");
        break;
    case 2:
        TagPrefix = QStringLiteral("bpmn:");
        break;
    case 4:
        TagPrefix = QStringLiteral("semantic:");
        break;
    default:
        break;
    }
    if (FileKind == 1 || FileKind == 2 || FileKind == 4) {
        TagPrefixBPMNDI = QStringLiteral("bpmndi:");
        TagPrefixDI = QStringLiteral("di:");
    }
    if (FileKind == 4)
        FDetectLanguages();
}

bool kClassBPMNImport::FDetectLanguages()
{
    // The reader needs the text before FHasTranslation can ask it anything.
    if (!Reader.cSetText(FileText))
        return false;
    // The order fixes what HasLanguage means: index 0 is "en", then "pt", "es", "de" and "fr".
    const int numbers[] = {10, 20, 30, 40, 50};
    for (int i = 0; i < 5; ++i)
        HasLanguage[i] = FHasTranslation(numbers[i]);
    return true;
}

bool kClassBPMNImport::FHasTranslation(int pLanguageNumber)
{
    // Other kinds answer false without asking the reader, whose text is set for kind 4.
    return FileKind == 4 && Reader.cHasNameTranslation(FLanguageCode(pLanguageNumber));
}

namespace {

// Every reference of the text decoded once, line breaks as CR LF.
QString decodeReferences(QStringView pText)
{
    {
        QString result;
        result.reserve(pText.size());
        const QStringView text = pText;
        qsizetype i = 0;
        while (i < text.size()) {
            // The text up to the next "&" is copied in one piece.
            const qsizetype amp = text.indexOf(u'&', i);
            if (amp < 0) {
                result += text.mid(i);
                break;
            }
            result += text.mid(i, amp - i);
            i = amp;
            const QStringView rest = text.mid(amp);
            bool lineBreak = false;
            // Tested before single references, so "&#xD;&#xA;" gives one CR LF and not two. A lone
            // "&#10;" gives a full CR LF as well.
            for (const char16_t* form : lineBreakForms)
                if (rest.startsWith(QStringView(form))) {
                    result += QStringLiteral("\r\n");
                    i += QStringView(form).size();
                    lineBreak = true;
                    break;
                }
            if (lineBreak)
                continue;
            // A reference body is short; a long run without ";" is plain text.
            const qsizetype semicolon = rest.left(12).indexOf(u';');
            QString decoded;
            // A position of 1 would mean the empty reference "&;". Within the 12 characters
            // examined a body can be up to 10 long, which is enough for "#x1F600".
            if (semicolon > 1 && decodeReference(rest.mid(1, semicolon - 1), decoded)) {
                result += decoded;
                // Moves past the whole reference and does not look at the result again: "&amp;lt;"
                // gives "&lt;" and not "<".
                i += semicolon + 1;
            } else {
                // An unknown reference keeps its "&" as plain text; advancing by one keeps the
                // loop from standing still.
                result += u'&';
                ++i;
            }
        }
        return result;
    }
}

}  // namespace

// An empty text and the text "0" both count as no text. If decoding throws, the text comes back
// undecoded.
QString kClassBPMNImport::FDecodeText(const QString& pText)
{
    if (pText.isEmpty() || pText == u"0")
        return QString();
    return kBpmnGuarded(pText, [&] { return decodeReferences(pText); });
}

// Like FDecodeText, but for element content that may mix ordinary text with CDATA sections. The
// pieces are joined in order, without the section marks.
QString kClassBPMNImport::FDecodeContent(const QString& pText)
{
    static const QString open = QStringLiteral("<![CDATA["), close = QStringLiteral("]]>");
    if (!pText.contains(open))
        return FDecodeText(pText);
    // A CDATA section's text is literal: "&amp;" inside it stays "&amp;".
    return kBpmnGuarded(pText, [&] {
        QString result;
        qsizetype i = 0;
        while (i < pText.size()) {
            const qsizetype at = pText.indexOf(open, i);
            if (at < 0) {
                // After the last section the remainder is ordinary text again and is decoded.
                result += decodeReferences(QStringView(pText).mid(i));
                break;
            }
            result += decodeReferences(QStringView(pText).mid(i, at - i));
            const qsizetype end = pText.indexOf(close, at + open.size());
            // A section without an end mark runs to the end of the text and stays literal.
            if (end < 0) {
                result += QStringView(pText).mid(at + open.size());
                break;
            }
            result += QStringView(pText).mid(at + open.size(), end - at - open.size());
            i = end + close.size();
        }
        return result;
    });
}

bool kClassBPMNImport::cShowStatistics(QLabel* pObjects, QLabel* pLanes, QLabel* pTasks, QLabel* pGateways,
                                       QLabel* pEvents, QLabel* pArtifacts, QLabel* pConnections, QLabel* pTransitions,
                                       QLabel* pAssociations, QLabel* pMessages)
{
    // Artifacts are what is left of the elements: with 20 elements, 9 tasks, 4 gateways and 5
    // events, 2 remain. The floor of 0 keeps a negative number off the form.
    ArtifactCount = std::max(0, ElementCount - TaskCount - GatewayCount - EventCount);
    const std::pair<QLabel*, int> counts[] = {
        {pObjects, ElementCount + LaneCount}, {pLanes, LaneCount}, {pTasks, TaskCount},
        {pGateways, GatewayCount}, {pEvents, EventCount}, {pArtifacts, ArtifactCount},
        {pConnections, FlowCount}, {pTransitions, SequenceFlowCount}, {pAssociations, AssociationCount},
        {pMessages, MessageFlowCount},
    };
    // A label passed as null is skipped, so a form may show just some of the counts.
    for (const auto& [label, count] : counts)
        if (label)
            label->setText(QString::number(count));
    return true;
}

namespace {

QString cleanedText(const QString& pText)
{
    return pText.isEmpty() ? pText : kfgRemoveQuotes(pText);
}

}  // namespace

namespace {

// The fields that the three record getters hand out alike.
void copyRecord(const kBPMNElement& pRecord, QString& pId, QString& pName, QString& pText, int& pX, int& pY,
                int& pWidth, int& pHeight, int& pFillColor, int& pObjectType, int& pOccType, int& pElementClass)
{
    pId = pRecord.Id;
    // Quotes are removed as the record is handed out; the table keeps the text as it was read.
    pName = cleanedText(pRecord.Name);
    pText = cleanedText(pRecord.Text);
    pX = pRecord.X;
    pY = pRecord.Y;
    pWidth = pRecord.Width;
    pHeight = pRecord.Height;
    pFillColor = pRecord.FillColor;
    pObjectType = pRecord.ObjectType;
    pOccType = pRecord.OccType;
    pElementClass = pRecord.ElementClass;
}

}  // namespace

bool kClassBPMNImport::cGetPool(int pIndex, QString& pId, QString& pName, QString& pText, int& pX, int& pY,
                                int& pWidth, int& pHeight, int& pFillColor, int& pObjectType, int& pOccType,
                                int& pElementClass, bool& pIsLane)
{
    // An index out of range returns false and leaves all the output arguments as they were.
    if (pIndex < 0 || pIndex >= PoolCount)
        return false;
    const kBPMNElement& pool = Pools[std::size_t(pIndex)];
    copyRecord(pool, pId, pName, pText, pX, pY, pWidth, pHeight, pFillColor, pObjectType, pOccType, pElementClass);
    pIsLane = pool.IsLane;
    return true;
}

bool kClassBPMNImport::cGetLane(int pIndex, QString& pId, QString& pName, QString& pText, int& pX, int& pY,
                                int& pWidth, int& pHeight, int& pFillColor, int& pObjectType, int& pOccType,
                                int& pElementClass)
{
    if (pIndex < 0 || pIndex >= LaneCount)
        return false;
    copyRecord(Lanes[std::size_t(pIndex)], pId, pName, pText, pX, pY, pWidth, pHeight, pFillColor, pObjectType,
               pOccType, pElementClass);
    return true;
}

bool kClassBPMNImport::cGetElement(int pIndex, QString& pId, QString& pName, QString& pText, int& pX, int& pY,
                                   int& pWidth, int& pHeight, int& pFillColor, int& pObjectType, int& pOccType,
                                   int& pElementClass, int& pSubtype)
{
    if (pIndex < 0 || pIndex >= ElementCount)
        return false;
    const kBPMNElement& element = Elements[std::size_t(pIndex)];
    copyRecord(element, pId, pName, pText, pX, pY, pWidth, pHeight, pFillColor, pObjectType, pOccType, pElementClass);
    pSubtype = element.Subtype;
    return true;
}

bool kClassBPMNImport::cGetElementSize(int pIndex, int pElementClass, int& pWidth, int& pHeight)
{
    // The row must also be of the class the caller expects; otherwise the sizes stay unchanged.
    if (pIndex < 0 || pIndex >= ElementCount || Elements[std::size_t(pIndex)].ElementClass != pElementClass)
        return false;
    pWidth = Elements[std::size_t(pIndex)].Width;
    pHeight = Elements[std::size_t(pIndex)].Height;
    return true;
}

// Both ends are given as element ids, which cFindElement turns into the stored keys.
bool kClassBPMNImport::cGetFlow(int pIndex, QString& pId, QString& pSourceId, QString& pTargetId, QString& pName,
                                int& pConnectorType, int& pOriginDock, int& pDestinyDock)
{
    if (pIndex < 0 || pIndex >= FlowCount)
        return false;
    const kBPMNFlow& flow = Flows[std::size_t(pIndex)];
    pId = flow.Id;
    pSourceId = flow.SourceRef;
    pTargetId = flow.TargetRef;
    pName = cleanedText(flow.Name);
    pConnectorType = flow.ConnectorType;
    pOriginDock = flow.OriginDock;
    pDestinyDock = flow.DestinyDock;
    return true;
}

bool kClassBPMNImport::cFindElement(const QString& pElementId, QString& pObjectId, QString& pOccId)
{
    // By the id index the readers keep: a search of the table for both ends of every flow made
    // the import quadratic.
    const int found = FIndexOf(FElementIndex, Elements, pElementId);
    // A true result means the element exists; its keys are filled once cSetElementKeys has run for
    // it, so elements must be created before the flows that join them.
    if (found < 0 || found >= ElementCount)
        return false;
    pObjectId = Elements[std::size_t(found)].ObjectID;
    pOccId = Elements[std::size_t(found)].ObjectOccID;
    return true;
}

bool kClassBPMNImport::cSetElementKeys(int pIndex, const QString& pObjectId, const QString& pOccId)
{
    // Both keys are needed, so a row does not end up with one new key and one old.
    if (pObjectId.isEmpty() || pOccId.isEmpty() || pIndex < 0 || pIndex >= ElementCount)
        return false;
    Elements[std::size_t(pIndex)].ObjectID = pObjectId;
    Elements[std::size_t(pIndex)].ObjectOccID = pOccId;
    return true;
}

// The reference holds until the next append to the same table, which may move its rows. The count
// is taken from the table so that the two agree; the other append methods follow the same pattern.
kBPMNElement& kClassBPMNImport::FAppendPool()
{
    Pools.emplace_back();
    PoolCount = int(Pools.size());
    return Pools.back();
}

kBPMNElement& kClassBPMNImport::FAppendLane()
{
    Lanes.emplace_back();
    LaneCount = int(Lanes.size());
    return Lanes.back();
}

kBPMNElement& kClassBPMNImport::FAppendElement()
{
    Elements.emplace_back();
    ElementCount = int(Elements.size());
    return Elements.back();
}

// Fills what an element's definition tells; position, size and text keep the record's defaults
// here.
void kClassBPMNImport::FAppendElement(const QString& pId, const QString& pName, int pElementClass, int pObjectType,
                                      int pOccType, int pSubtype)
{
    kBPMNElement& element = FAppendElement();
    element.Id = pId;
    element.Name = pName;
    element.ElementClass = pElementClass;
    element.ObjectType = pObjectType;
    element.OccType = pOccType;
    element.Subtype = pSubtype;
}

// The connector type and the docks are not set here; they keep the defaults of a new record.
void kClassBPMNImport::FAppendFlow(const QString& pId, const QString& pSourceRef, const QString& pTargetRef,
                                   const QString& pName)
{
    kBPMNFlow& flow = FAppendFlow();
    flow.Id = pId;
    flow.SourceRef = pSourceRef;
    flow.TargetRef = pTargetRef;
    flow.Name = pName;
}

kBPMNFlow& kClassBPMNImport::FAppendFlow()
{
    Flows.emplace_back();
    FlowCount = int(Flows.size());
    return Flows.back();
}
