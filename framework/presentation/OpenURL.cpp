/*
 * Checks the configured address and hands it to SDL, logging a warning and returning false when
 * either step fails. It also builds the text of a contact message from the version and the input
 * field.
 */
#include "framework/presentation/OpenURL.hpp"

#include <SDL.h>

#include "engine/core/Application.hpp"
#include "engine/services/Log.hpp"
#include "engine/content/Registration.hpp"

namespace OrvaneEssential::MonetizationSystems::Utils {

ORVANE_REGISTER_COMPONENT(OpenURL)

void OpenURL::Fields(Engine::FieldVisitor& v) {
    v.Field("url", &OpenURL::url);
    v.Field("inputField", &OpenURL::inputField);
}

bool OpenURL::IsWebAddress(const std::string& address) {
    // Searching backwards from position 0 can match only at the start, so this is a case-sensitive
    // prefix test.
    auto starts = [&](const char* p) { return address.rfind(p, 0) == 0; };
    if (!(starts("https://") || starts("http://"))) return false;
    // Unsigned, so bytes above 0x7F do not turn negative and fail the test below.
    for (unsigned char c : address)
        if (c < 0x21 || c == 0x7F) return false;  // no spaces or control characters
    return true;
}

bool OpenURL::Open() {
    if (!IsWebAddress(url)) {
        Engine::Log::Warning("OpenURL: not a web address: '" + url + "'");
        return false;
    }
    // SDL returns 0 on success.
    if (SDL_OpenURL(url.c_str()) != 0) {
        Engine::Log::Warning(std::string("OpenURL: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::string OpenURL::ContactUs() const {
    std::string message = inputField ? inputField->text : std::string();
    return "Version: DUV_" + Engine::Application::Version() + " <message> " + message;
}

}  // namespace OrvaneEssential::MonetizationSystems::Utils
