#include "engine/scene/Sprite.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/render/DrawList.hpp"

namespace vk {

std::unique_ptr<Sprite> Sprite::create(const std::string& picture) {
    return std::make_unique<Sprite>(picture);
}

Sprite::Sprite(const std::string& picture) {
    setTexture(picture);
}

void Sprite::setTexture(const std::string& picture) {
    m_texture = picture;
    const auto size = Assets::pictureSize(picture);
    setContentSize(size.value_or(Size{}));
}

void Sprite::emit(DrawList& list, const Affine& world, float opacity) const {
    const Size s = contentSize();
    if (m_texture.empty() || s.width <= 0 || s.height <= 0 || opacity <= 0.0f) return;
    Quad& q = list.add();
    q.kind = Quad::Kind::Picture;
    q.texture = &m_texture;
    q.source = this;
    setQuadRect(q, world, s.width, s.height);
    const Color3 c = color();
    q.r = c.r, q.g = c.g, q.b = c.b;
    q.a = std::uint8_t(opacity * 255.0f + 0.5f);
}

} // namespace vk
