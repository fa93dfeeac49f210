#pragma once

#include "engine/core/Geometry.hpp"
#include "engine/render/gl/ImageData.hpp"
#include "engine/scene/Label.hpp"

#include <string>

namespace vk {

class FontFace;

// Rasterises a label's text (stb_truetype) into a premultiplied RGBA image covering the
// label's box (its content size) at `pixelScale` pixels per point. The layout is FontFace's:
// the same lines, line height and advances that measured the label, so the text fills the
// box the game laid out. Lines align within the box by hAlign, the block by vAlign; the
// outline, when set, grows the glyphs by its width on every side, in its own colour.
ImageData rasteriseText(const FontFace& face, const std::string& text, const Label::Style& style,
                        Size box, float pixelScale);

// Squared distance of every pixel to the nearest pixel where `inside` is set (exact
// Euclidean distance transform, two separable passes). Large values where nothing is set.
std::vector<float> squaredDistanceToInside(const std::vector<bool>& inside, int width, int height);

} // namespace vk
