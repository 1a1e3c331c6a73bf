#pragma once

#include <cstdint>

// Field types of parameters and fields, with the codes the system stores and passes.
enum TFieldType : std::uint8_t {
    ftUnknown = 0,
    ftString = 1,
    ftSmallint = 2,
    ftInteger = 3,
    ftWord = 4,
    ftBoolean = 5,
    ftFloat = 6,
    ftCurrency = 7,
    ftBCD = 8,
    ftDate = 9,
    ftTime = 10,
    ftDateTime = 11,
    ftAutoInc = 14,
    ftBlob = 15,
    ftMemo = 16,
    ftWideString = 24,
    ftLargeint = 25,
    ftGuid = 35,
    ftTimeStamp = 36,
    ftWideMemo = 39,
};

// Direction of a statement parameter.
enum TParameterDirection : std::uint8_t {
    pdUnknown = 0,
    pdInput = 1,
    pdOutput = 2,
    pdInputOutput = 3,
    pdReturnValue = 4,
};
