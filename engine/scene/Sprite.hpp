#pragma once

#include "engine/scene/Node.hpp"

#include <memory>
#include <string>

namespace vk {

// A picture from a packaged PNG file. Its content size is the picture's pixel size; a
// missing picture is logged once and leaves an empty sprite of size 0 in its place.
class Sprite : public Node {
public:
    static std::unique_ptr<Sprite> create(const std::string& picture);
    explicit Sprite(const std::string& picture = {});

    const std::string& texture() const { return m_texture; }
    // Shows another picture; the content size follows the new picture.
    void setTexture(const std::string& picture);

    const char* typeName() const override { return "sprite"; }
    const std::string* picture() const override { return &texture(); }
    void emit(DrawList& list, const Affine& world, float opacity) const override;
    void picturesArrived() override;

private:
    std::string m_texture;
    std::uint32_t m_image = 0; // imageIdFor(m_texture)
};

} // namespace vk
