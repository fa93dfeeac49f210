#pragma once

#include "engine/core/Geometry.hpp"
#include "engine/scene/ImageId.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace vk {

class Node;

// What a frame shows, flattened: textured quads in drawing order. Built from the scene tree
// without any GL, so it can be measured and tested headless; the renderer turns it into
// batched draw calls.
struct Quad {
    enum class Kind : std::uint8_t { Picture, Label, Particle };
    Kind kind = Kind::Picture;
    // Picture file name, or the cache key of a label's text image.
    const std::string* texture = nullptr;
    // The same image by number (imageIdFor(*texture)), which the renderer looks up by.
    ImageId image = 0;
    // The node that emitted the quad (the renderer reads a label's text from it).
    const Node* source = nullptr;
    // Corners in canvas coordinates: bottom-left, bottom-right, top-right, top-left.
    Vec2 corners[4];
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1; // v grows downwards in the picture
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool additive = false;
    int clip = -1; // index into DrawList::clips, -1 for none

    // The smallest upright rectangle around the corners, in canvas coordinates.
    Rect bounds() const {
        float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
        for (const Vec2& c : corners) {
            x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

class DrawList {
public:
    void clear() {
        m_quads.clear();
        m_clips.clear();
        m_clipStack.clear();
    }
    Quad& add() {
        Quad& q = m_quads.emplace_back();
        q.clip = m_clipStack.empty() ? -1 : m_clipStack.back();
        return q;
    }
    // Quads added between push and pop are cut to the rectangle (and to any outer one).
    void pushClip(Rect canvasRect);
    void popClip() {
        if (!m_clipStack.empty()) m_clipStack.pop_back();
    }

    const std::vector<Quad>& quads() const { return m_quads; }
    const std::vector<Rect>& clips() const { return m_clips; }
    // Runs of consecutive quads that one draw call can cover: same texture, blend and clip.
    int batchCount() const;

    // Flattens a tree: children below z 0, the node, then the rest; invisible subtrees are
    // skipped; opacity multiplies down the tree.
    void build(const Node& root);
    void append(const Node& root, const Affine& parentWorld, float parentOpacity);
    // Every image the tree may show, in drawing order: hidden and transparent nodes too, each
    // node through emitAll (a button's pressed picture as well). What a renderer loads ahead
    // of a screen's first frame.
    void collect(const Node& root);

private:
    bool m_everything = false;
    std::vector<Quad> m_quads;
    std::vector<Rect> m_clips;
    std::vector<int> m_clipStack;
};

// Fills a quad's corners with a w by h rectangle at the origin of a node's space.
void setQuadRect(Quad& quad, const Affine& world, float w, float h);
// Adds the quad of a picture node: its content rectangle, tinted by the node's colour.
// `texture` must live as long as the list (a member of the node); `image` is its id.
void emitPicture(DrawList& list, const Node& node, const std::string& texture, ImageId image,
                 const Affine& world, float opacity);

} // namespace vk
