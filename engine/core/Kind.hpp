#pragma once

#include <type_traits>

// Whether an object of a class tree is of one class, without RTTI (the browser's module is
// built without it, to be smaller): the few classes that are looked for among their base's
// objects answer for themselves in an isKind override, and kindCast asks.
//
//   bool isKind(KindTag tag) const override { return tag == kindTag<Label>() || Node::isKind(tag);
//   }

namespace vk {

using KindTag = const void*;

template <class T> struct KindMark { static constexpr char mark = 0; };

// One address per class in the whole program.
template <class T> constexpr KindTag kindTag() {
    return &KindMark<T>::mark;
}

// The object as a T when it is one (or of a class derived from T), else nullptr; T may be
// const, as the object's pointer is.
template <class T, class From> T* kindCast(From* object) {
    return object && object->isKind(kindTag<std::remove_cv_t<T>>()) ? static_cast<T*>(object)
                                                                    : nullptr;
}

} // namespace vk
