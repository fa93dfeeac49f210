#pragma once

#include "engine/scene/Node.hpp"

#include <functional>
#include <memory>
#include <string>

namespace vk {

// A picture that acts as a button inside a Menu: a normal picture, a picture while a finger
// is on it, and an action (which may be empty: the item then only catches touches).
class MenuItemImage : public Node {
public:
    using Action = std::function<void()>;
    static std::unique_ptr<MenuItemImage> create(const std::string& normal,
                                                 const std::string& selected, Action action = {});
    MenuItemImage(const std::string& normal, const std::string& selected, Action action);

    const std::string& normalImage() const { return m_normal; }
    const std::string& selectedImage() const { return m_selected; }
    // Content size follows the normal picture.
    void setNormalImage(const std::string& picture);
    void setSelectedImage(const std::string& picture);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }
    bool isSelected() const { return m_isSelected; }
    void setSelected(bool on) { m_isSelected = on; }
    void activate();
    // The picture currently shown.
    const std::string& texture() const;

    // An item with an action is pressed by the keys; one that only catches touches is not.
    FocusRole focusRole() const override {
        return m_action && m_enabled ? FocusRole::Press : Node::focusRole();
    }
    const char* typeName() const override { return "menuItem"; }
    bool isKind(KindTag tag) const override {
        return tag == kindTag<MenuItemImage>() || Node::isKind(tag);
    }
    const std::string* picture() const override { return &texture(); }
    void emit(DrawList& list, const Affine& world, float opacity) const override;
    void emitAll(DrawList& list, const Affine& world) const override;
    void picturesArrived() override;

private:
    std::string m_normal, m_selected;
    std::uint32_t m_normalId = 0, m_selectedId = 0; // their image ids
    Action m_action;
    bool m_enabled = true;
    bool m_isSelected = false;
};

// Holds menu items and serves their touches: a touch that begins on an item claims it (and is
// swallowed, so nothing behind hears it); the item's action fires when that touch ends on the
// same item. Lifting the finger anywhere else does nothing. Full-window, like a layer.
class Menu : public Node {
public:
    static std::unique_ptr<Menu> create();
    Menu();
    const char* typeName() const override { return "menu"; }

private:
    MenuItemImage* itemAt(Vec2 world) const;
    MenuItemImage* pressedItem() const;
    MenuItemImage* m_pressed = nullptr;
    int m_trackedTouch = -1;
};

} // namespace vk
