// Delayed calls: a timer tween that writes nothing and calls its function on completion, in scaled or
// unscaled time.
#include <utility>

#include "engine/tween/TweenEngine.hpp"

namespace Engine {

using namespace TweenDetail;

Tween Tweens::DelayedCall(float seconds, TweenCallback fn, bool unscaled) {
    const uint32_t index = _impl->NewTween(Prop::Timer, Kind::None, seconds);
    TweenNode& n = _impl->At(index);
    n.ease = Ease::Linear;
    n.unscaled = unscaled;
    n.onComplete = std::move(fn);
    return Tween(_impl->KeyOf(index));
}

}  // namespace Engine
