/*
 * Shows one picture by name, taking its content size from the assets and passing the drawing to
 * emitPicture().
 */
#include "engine/scene/Sprite.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/scene/DrawList.hpp"

namespace vk {

std::unique_ptr<Sprite> Sprite::create(const std::string& picture) {
    return std::make_unique<Sprite>(picture);
}

Sprite::Sprite(const std::string& picture) {
    setTexture(picture);
}

void Sprite::setTexture(const std::string& picture) {
    m_texture = picture;
    m_image = imageIdFor(picture);
    const auto size = Assets::pictureSize(picture);
    setContentSize(size.value_or(Size{}));
}

// Only a sprite that has a name but no width looks its picture up again, so sizes already set stay
// untouched.
void Sprite::picturesArrived() {
    if (!m_texture.empty() && contentSize().width <= 0) setTexture(m_texture);
}

void Sprite::emit(DrawList& list, const Affine& world, float opacity) const {
    emitPicture(list, *this, m_texture, m_image, world, opacity);
}

} // namespace vk
