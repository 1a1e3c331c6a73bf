#pragma once

#include <cstdint>
#include <span>

// The default composition of the standard methodology as constant data: which object types each
// model type offers (dbModelObject) and which connector types may join two object types in it
// (dbModelConnector). The rows are generated into kCompositionRules_data.cpp by
// tools/gen_composition_rules.py and stand in the order in which the seeds write them.
//
// Every code fits one byte. A value 0 in ObjOccType or SubLevelTypeN means "none" and is stored
// as NULL by the seed; flags are 0 or 1.

struct kModelObjectRuleRow
{
    std::uint8_t ModelType;
    std::uint8_t ListPosition;
    std::uint8_t ObjectType;
    std::uint8_t ObjOccType;
    std::uint8_t AvailableOnToolbar;
    std::uint8_t CanCreateObjectDef;
    std::uint8_t SubLevelType1;
    std::uint8_t SublevelWithOcc1;
    std::uint8_t SubLevelType2;
    std::uint8_t SublevelWithOcc2;
    std::uint8_t SubLevelType3;
    std::uint8_t SublevelWithOcc3;
    std::uint8_t SubLevelType4;
    std::uint8_t SublevelWithOcc4;
    std::uint8_t SubLevelType5;
    std::uint8_t SublevelWithOcc5;
};

// In model type 20 the pairs from Transaction/Screen (32, 33) to Semi automated/Automated
// activity (16, 17) hold connector types 8 and 65 both at ComboPosition 1. Whoever reads the
// rules in combo order must break that tie by ConnectorType (ORDER BY ..., ComboPosition,
// ConnectorType), which keeps 8, the rule written first, as the default connector on every
// database instead of whatever row order the database returns.
struct kModelConnectorRuleRow
{
    std::uint8_t ModelType;
    std::uint8_t ObjectTypeOrigin;
    std::uint8_t ObjectTypeDestiny;
    std::uint8_t ConnectorType;
    std::uint8_t ComboPosition;
};

// The 808 default model-object rules in seed order.
std::span<const kModelObjectRuleRow> kfgDefaultModelObjectRules();

// The 4,286 default model-connector rules in seed order.
std::span<const kModelConnectorRuleRow> kfgDefaultModelConnectorRules();
