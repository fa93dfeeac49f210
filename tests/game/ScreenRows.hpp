#pragma once

#include "game/app/ScreenTable.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// The screen table as test parameters: every row, named after its class.
inline void PrintTo(const ScreenEntry& e, std::ostream* os) {
    *os << e.className;
}
inline auto everyScreenRow() {
    return testing::ValuesIn(ScreenTable::all().begin(), ScreenTable::all().end());
}
inline std::string screenRowName(const testing::TestParamInfo<ScreenEntry>& info) {
    return info.param.className;
}
