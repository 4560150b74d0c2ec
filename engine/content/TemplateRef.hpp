// A designer field naming a template ({"template": "name"}) whose root carries a T.
#pragma once
#include <string>

namespace Engine {

template <class T>
struct TemplateRef {
    std::string name;
    bool IsEmpty() const { return name.empty(); }
};

}  // namespace Engine
