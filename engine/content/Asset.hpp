// Base of data assets: designer data loaded once from content/assets/ and shared by name.
// Code that must change an asset at run time works on its own copy.
#pragma once
#include "engine/core/Object.hpp"

namespace Engine {

class Asset : public Object {
public:
    ~Asset() override;
};

}  // namespace Engine
