#include "core/ExtendMethod.h"

#include <string>

#include "engine/Format.h"
#include "engine/Log.h"

namespace {
void ParseError(std::string_view str, const std::string& error) {
    std::string line;
    line.reserve(str.size() + 7 + error.size());
    line += str;
    line += " Error:";
    line += error;
    engine::Log::Error(line);
}
}  // namespace

bool ExtendMethod::TryDoubleParse(std::string_view str, double& value) {
    std::string error;
    if (engine::fmt::ParseDouble(str, value, error)) return true;
    value = 0;
    ParseError(str, error);
    return false;
}

bool ExtendMethod::TryLongParse(std::string_view str, int64_t& value) {
    std::string error;
    if (engine::fmt::ParseLong(str, value, error)) return true;
    value = 0;
    ParseError(str, error);
    return false;
}
