#pragma once

// The tables of the standard methodology: the rows that the rebuild writes into the methodology
// tables and the names and attribute labels of the types in Portuguese, English and Spanish.
// The tables are written by tools/gen_standard_methodology.py into kStandardMethodology_data.cpp.
namespace kStandardMethodology {

// Index of a language in the tables below.
enum kStdLanguage { LanguagePortuguese = 0, LanguageEnglish = 1, LanguageSpanish = 2 };

struct kStdDimensionType
{
    int Code;
    int ListPosition;
    const char16_t* Portuguese;
    const char16_t* English;
    const char16_t* Spanish;
};

struct kStdModelType
{
    int Code;
    int ListPosition;
    int AvailableSinceLevelOne;
    const char16_t* SeedName;  // the Portuguese name the seed writes
    const char16_t* Portuguese;
    const char16_t* English;
    const char16_t* Spanish;
};

struct kStdConnectorType
{
    int Code;
    const char16_t* Portuguese;  // also the name the seed writes
    const char16_t* English;
    const char16_t* Spanish;
    int LineStyle;
    int ArrowOrigin;
    int ArrowDestiny;
};

// One row of the object-type seed, its nineteen columns in the table's order.
struct kStdObjectType
{
    int Code;
    const char16_t* Description;
    int SizeX;
    int SizeY;
    int ColorR;
    int ColorG;
    int ColorB;
    int NameUniqueness;
    int NameAutobreak;
    int DrawShadow;
    int Draw3D;
    int DimensionType;
    int ListPosition;
    const char16_t* VisioStencilName;
    const char16_t* VisioStencilAlternative;
    int TabExecution;
    int TabTimes;
    int TabCosts;
    int TabLinks;
};

// Name and attribute label sets of one object type; the sets are indexed by kStdLanguage,
// set 0 leaves every slot empty.
struct kStdObjectTypeText
{
    int Code;
    const char16_t* Portuguese;
    const char16_t* English;
    const char16_t* Spanish;
    int TextSet[3];
    int ValueSet[3];
};

// One used slot (01 to 10) of a label set in one language; a null Combo means no fixed values.
struct kStdAttributeSlot
{
    int Language;
    int Set;
    int Slot;
    const char16_t* Label;
    const char16_t* Combo;
};

extern const kStdDimensionType cDimensionTypes[];
extern const int cDimensionTypeCount;
extern const kStdModelType cModelTypes[];
extern const int cModelTypeCount;
extern const kStdConnectorType cConnectorTypes[];
extern const int cConnectorTypeCount;
extern const kStdObjectType cObjectTypes[];
extern const int cObjectTypeCount;
// The groups of interchangeable object types, each group's members in order, each group ended by 0.
extern const int cAlternativeGroupMembers[];
extern const int cAlternativeGroupCount;
// In the order in which the name and attribute statements run.
extern const kStdObjectTypeText cObjectTypeTexts[];
extern const int cObjectTypeTextCount;
extern const kStdAttributeSlot cTextAttributeSlots[];
extern const int cTextAttributeSlotsCount;
extern const kStdAttributeSlot cValueAttributeSlots[];
extern const int cValueAttributeSlotsCount;

}  // namespace kStandardMethodology
