// A set of physics layers, as the queries take it: one bit per layer (0..31). Designers list the layers
// by name or number (engine/content/LayerMaskField.hpp).
#pragma once

namespace Engine {

struct LayerMask {
    int value = 0;   // no layer

    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (static_cast<unsigned>(value) >> layer & 1u) != 0; }
};

}  // namespace Engine
