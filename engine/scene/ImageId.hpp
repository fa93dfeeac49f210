#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vk {

// A stable number for an image a node shows: a packaged picture's file name, or the key of a
// label's text image. Nodes take theirs when the name is set, so that drawing a frame finds
// every quad's image by index, without building or comparing a string. The same name always
// gives the same id for the life of the process; 0 is no image.
using ImageId = std::uint32_t;

ImageId imageIdFor(std::string_view name);
// The name an id was made from ("" for 0).
const std::string& imageName(ImageId id);
// One more than the largest id handed out so far: a table indexed by id needs this many rows.
std::size_t imageIdLimit();

} // namespace vk
