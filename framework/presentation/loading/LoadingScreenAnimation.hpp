// The loading overlay's animated text: cycles through its patterns every 0.3 seconds.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Text.hpp"

namespace Engine {
class FieldVisitor;
}

namespace OrvaneCore::LoadingScreenSystems {

class LoadingScreenAnimation : public Engine::Component {
public:
    // Compared with summed frame time, so a step lasts at least this long and ends on a frame
    // boundary.
    static constexpr float kStepSeconds = 0.3f;
    static void Fields(Engine::FieldVisitor& v);
    void Start() override;
    void Update() override;

    Engine::Ref<Engine::UI::Text> loadingText;
    std::vector<std::string> stringPatternList;
    // Stays in use when stringPatternList is empty; otherwise Start overwrites it.
    std::vector<std::string> texts{"Loading", "Loading.", "Loading..", "Loading..."};

private:
    float _timer = 0.0f;
    // With the default texts the first step therefore writes "Loading.", and "Loading" follows
    // after the wrap.
    size_t _textIndex = 1;
};

}  // namespace OrvaneCore::LoadingScreenSystems
