// Which hands a target has counted lately. A hand counts once per slap: the key is the hand's id together
// with its slap number, so a hand with two colliders, or one that re-enters during one slap, counts once,
// while the same hand counts again at its next slap. Remembering only ids would make a target that needs
// more hits than the wheel has arms unbreakable.
#pragma once
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "game/arms/Hand.hpp"

namespace Game::Scripts::InGame::HandSystem {

class HandHitMemory {
public:
    explicit HandHitMemory(std::size_t capacity) : _capacity(capacity) {}

    bool Contains(const Hand& hand) const {
        return std::find(_keys.begin(), _keys.end(), Key(hand)) != _keys.end();
    }
    // Remembers the hand's current slap; the oldest key goes once more than the capacity are held.
    void Remember(const Hand& hand) {
        _keys.push_back(Key(hand));
        if (_keys.size() > _capacity) _keys.erase(_keys.begin());
    }
    // Remembers the slap and says true when it was not remembered yet.
    bool TryRemember(const Hand& hand) {
        if (Contains(hand)) return false;
        Remember(hand);
        return true;
    }
    void Clear() { _keys.clear(); }

private:
    using KeyType = std::pair<Engine::InstanceId, int>;
    static KeyType Key(const Hand& hand) { return {hand.InstanceID(), hand.SlapCount()}; }

    std::size_t _capacity;
    std::vector<KeyType> _keys;
};

}  // namespace Game::Scripts::InGame::HandSystem
