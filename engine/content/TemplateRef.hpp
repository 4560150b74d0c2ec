// A designer field naming a template ({"template": "name"}) whose root carries a T.
#pragma once
#include <string>

namespace Engine {

// When the root of a named template is checked. AtLoad: as the field naming it loads, which reads and
// parses the template's file. WhenBuilt: the field's load checks only that the file is there, and the
// root is checked when the template is built (Scene::Instantiate of the reference); for long lists of
// big templates of which a run builds one at a time, such as the levels. `orvane validate`
// (Content::ValidateAll) checks both kinds fully.
enum class RootCheck { AtLoad, WhenBuilt };

template <class T, RootCheck Check = RootCheck::AtLoad>
struct TemplateRef {
    std::string name;
    // "file: /json/path" of the field that named it, for the faults found when it is built.
    std::string namedAt = {};
    bool IsEmpty() const { return name.empty(); }
};

}  // namespace Engine
