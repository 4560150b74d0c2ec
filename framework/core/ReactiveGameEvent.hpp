// Base of every message type exchanged through ReactiveMessageHelper.
#pragma once

namespace ReactiveSystem {

class ReactiveGameEvent {
public:
    virtual ~ReactiveGameEvent() = default;
};

}  // namespace ReactiveSystem
