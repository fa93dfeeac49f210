#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vk {

// Reads the top-level dictionary of an XML property list, as particle editors write them.
// Keys map to numbers (<real>, <integer>, <true/>, <false/>) or texts (<string>); nested
// dictionaries, arrays and data are skipped. The input is treated as untrusted: its size,
// nesting and number of keys are bounded, and anything malformed gives nothing back (with
// the reason in `error`) rather than a partial result.
class PropertyList {
public:
    using Value = std::variant<double, std::string>;
    using Dict = std::map<std::string, Value>;

    static constexpr std::size_t kMaxBytes = 1 << 20;
    static constexpr std::size_t kMaxKeys = 512;
    static constexpr int kMaxDepth = 16;

    static std::optional<Dict> parse(std::string_view xml, std::string& error);
};

} // namespace vk
