#pragma once

#include "bpmn/kClassXML.h"

#include <QString>

#include <array>
#include <vector>

// Walks a BPMN document three levels deep: an element of the document (level 1), elements
// inside it (level 2) and inside those (level 3), one XML reader per level searching only the
// element found one level up. Reads ids, names, attributes and name translations of the current
// element of a level. Every operation answers false when it finds nothing.
class kClassBPMN_Reader
{
public:
    kClassBPMN_Reader();
    ~kClassBPMN_Reader();

    // Starts a walk over a new document; false for an empty text (the level readers keep theirs).
    bool cSetText(const QString& pText);
    // First (then next) element of that name in the document, in the current level-1 element,
    // in the current level-2 element; with pNameStart also elements whose name begins with it.
    bool cFindLevel1(const QString& pName, bool pNameStart = false);
    bool cFindLevel2(const QString& pName, bool pNameStart = false);
    bool cFindLevel3(const QString& pName, bool pNameStart = false);
    // Next element with the name last searched at that level (1 to 3).
    bool cFindNext(int pLevel);

    // Attribute of the current element of the level; false when no element of that level was
    // found, and for a missing required attribute.
    bool cGetAttribute(int pLevel, const QString& pName, QString& pValue, bool pRequired);
    bool cGetRequiredAttribute(int pLevel, const QString& pName, QString& pValue);
    bool cGetId(int pLevel, QString& pId);
    bool cGetName(int pLevel, QString& pName);
    // "Name" of the element's own start tag only; empty and false below the level reached.
    bool cGetStartTagName(int pLevel, QString& pName);

    // Name translation of the current level-2 or level-3 element in the language of the code:
    // the text of its i18n:translation child, or a value attribute marked with that xml:lang.
    bool cGetNameTranslation(int pLevel, QString& pText, const QString& pLanguageCode);
    bool cGetValueTranslation(int pLevel, QString& pText, const QString& pLanguageCode);
    // Whether the document holds any i18n name translation in that language (case-sensitive).
    bool cHasNameTranslation(const QString& pLanguageCode);
    // The value attribute of the first element of that name whose text holds the reference.
    bool cFindCategoryValue(const QString& pElementName, const QString& pReference, QString& pValue);
    // Inner text of the first element of that name in the reader's document.
    static bool cGetChildText(const kClassXML& pXml, const QString& pElementName, QString& pValue);

    int Level = 0;
    QString Text;
    QString Name1;
    QString Name2;
    QString Name3;
    kClassXML Xml1;
    kClassXML Xml2;
    kClassXML Xml3;
    kClassXML Xml4;

private:
    // Elements of the name last asked of cFindCategoryValue, in document order: their text and
    // their first value attribute. Made once per document, so that naming many groups reads
    // the document once.
    struct CategoryElement
    {
        QString Text;
        QString Value;
        bool HasValue = false;
    };
    // Whether the search of each level matches the beginning of names.
    std::array<bool, 3> FNameStart{};
    QString FCategoryName;
    std::vector<CategoryElement> FCategories;

    void FReset();
    bool FContains(const QString& pText) const;
    kClassXML* FLevelXml(int pLevel);
};
