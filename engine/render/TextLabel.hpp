// Text that lives in the world (a door's value, a column's number): drawn at the object's position, sized
// in world units so it shrinks with distance, and by default turned to face the camera.
#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace Engine {

class FieldVisitor;
class LoadContext;

class TextLabel final : public Component {
public:
    static void Fields(FieldVisitor& v);   // text, color, size, faceCamera, richText
    void OnValidate(LoadContext& ctx);

    std::string text;
    Color color = Color::White();
    float size = 1.0f;        // height of a line in world units, before the object's scale
    bool faceCamera = true;   // false: lies in the object's XY plane, readable from behind it (-Z)
    bool richText = true;     // colour tags as in the interface's texts
};

}  // namespace Engine
