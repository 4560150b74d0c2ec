// A link button's action: opens an address in the system's browser.
#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Text.hpp"

namespace Engine {
class FieldVisitor;
}

namespace OrvaneEssential::MonetizationSystems::Utils {

class OpenURL : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);

    // Opens `url` when it is a web address (http or https); anything else is refused and logged, so content can
    // never make a button launch a program or a local file.
    bool Open();
    void OpenPrivacy() {}
    // The message a player would send: nothing receives it yet.
    std::string ContactUs() const;

    static bool IsWebAddress(const std::string& url);

    std::string url;
    Engine::Ref<Engine::UI::Text> inputField;
};

}  // namespace OrvaneEssential::MonetizationSystems::Utils
