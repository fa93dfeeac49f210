/*
 * Shows picture items and runs an item's action when a touch that began on it also ends on it. The
 * Menu's listener follows one finger at a time through m_trackedTouch and m_pressed, while the
 * items hold their pictures, flags and action. itemAt() finds the item under a point, and
 * pressedItem() confirms that the pressed one is still a child before a later phase uses it.
 */
#include "engine/ui/Menu.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/DrawList.hpp"
#include "engine/scene/Stage.hpp"

namespace vk {

std::unique_ptr<MenuItemImage> MenuItemImage::create(const std::string& normal,
                                                     const std::string& selected, Action action) {
    return std::make_unique<MenuItemImage>(normal, selected, std::move(action));
}

MenuItemImage::MenuItemImage(const std::string& normal, const std::string& selected, Action action)
    : m_selected(selected), m_selectedId(imageIdFor(selected)), m_action(std::move(action)) {
    setNormalImage(normal);
    Assets::pictureSize(selected); // a missing pressed picture is reported at creation
}

// Name, id and content size change together; an unknown size becomes zero, which picturesArrived()
// takes as the sign to try again.
void MenuItemImage::setNormalImage(const std::string& picture) {
    m_normal = picture;
    m_normalId = imageIdFor(picture);
    setContentSize(Assets::pictureSize(picture).value_or(Size{}));
}

void MenuItemImage::picturesArrived() {
    if (!m_normal.empty() && contentSize().width <= 0) setNormalImage(m_normal);
}

const std::string& MenuItemImage::texture() const {
    return m_isSelected && !m_selected.empty() ? m_selected : m_normal;
}

// The content size is left alone, so the touch area does not change while the item is pressed.
void MenuItemImage::setSelectedImage(const std::string& picture) {
    m_selected = picture;
    m_selectedId = imageIdFor(picture);
}

void MenuItemImage::activate() {
    if (m_enabled && m_action) m_action();
}

void MenuItemImage::emit(DrawList& list, const Affine& world, float opacity) const {
    // The same test as in texture(), so that the name and the id belong to one picture.
    const bool selected = m_isSelected && !m_selected.empty();
    emitPicture(list, *this, texture(), selected ? m_selectedId : m_normalId, world, opacity);
}

void MenuItemImage::emitAll(DrawList& list, const Affine& world) const {
    emitPicture(list, *this, m_normal, m_normalId, world, 1.0f);
    if (!m_selected.empty()) emitPicture(list, *this, m_selected, m_selectedId, world, 1.0f);
}

std::unique_ptr<Menu> Menu::create() {
    return std::make_unique<Menu>();
}

Menu::Menu() {
    setAnchorIsPivotOnly(true);
    if (Stage* stage = Stage::current()) setContentSize(stage->winSize());
    auto listener = std::make_unique<TouchListener>();
    listener->swallow = true;
    listener->onBegan = [this](const Touch& t) {
        if (!isShown()) return false;
        MenuItemImage* item = itemAt(t.location);
        if (!item) return false;
        // A second finger on an item is taken and ignored: it must not reach what lies behind.
        if (m_trackedTouch >= 0) return true;
        m_pressed = item;
        m_trackedTouch = t.id;
        item->setSelected(true);
        return true;
    };
    listener->onMoved = [this](const Touch& t) {
        if (t.id != m_trackedTouch) return;
        // Compared with the pressed item, so sliding onto a neighbour deselects the first without
        // selecting the other.
        if (pressedItem()) m_pressed->setSelected(itemAt(t.location) == m_pressed);
    };
    listener->onEnded = [this](const Touch& t) {
        if (t.id != m_trackedTouch) return;
        MenuItemImage* item = pressedItem();
        // The press is forgotten before the action runs, so an action that changes the menu's
        // items leaves no stale pointer here.
        m_pressed = nullptr;
        m_trackedTouch = -1;
        if (!item) return;
        item->setSelected(false);
        // itemAt() skips hidden and disabled items, so one disabled during the press does not
        // fire.
        if (itemAt(t.location) == item) item->activate();
    };
    listener->onCancelled = [this](const Touch& t) {
        if (t.id != m_trackedTouch) return;
        if (pressedItem()) m_pressed->setSelected(false);
        m_pressed = nullptr;
        m_trackedTouch = -1;
    };
    setTouchListener(std::move(listener));
}

MenuItemImage* Menu::itemAt(Vec2 world) const {
    // The items' bounding boxes are compared in the menu's space, so the point is converted once
    // for them all.
    const Vec2 local = convertToNodeSpace(world);
    const auto& kids = children();
    // Front-most first.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = kindCast<MenuItemImage>(it->get());
        // An item that fails these tests does not block the point: the search goes on to the items
        // behind it.
        if (item && item->isVisible() && item->isEnabled() && !item->isDetached() &&
            item->boundingBox().contains(local))
            return item;
    }
    return nullptr;
}

} // namespace vk

namespace vk {
// Compares addresses and returns m_pressed only on a match, since it may point to an item already
// destroyed. With no press it is null, matches no child and gives null.
MenuItemImage* Menu::pressedItem() const {
    // The pressed item may have been removed since the touch began.
    for (const auto& c : children())
        if (c.get() == m_pressed && !c->isDetached()) return m_pressed;
    return nullptr;
}
} // namespace vk
