// Draws one primitive shape with the object's transform: its material slots say how it looks. Data only;
// the window front-end turns it into triangles.
// Unit sizes before scaling: Box 1×1×1 and Sphere 1 across, centred; Cylinder and Capsule 1 across and
// 2 tall along +Y; Plane 10×10 in XZ facing +Y; Quad 1×1 in XY facing -Z (towards a camera behind it).
// Plane and Quad are one-sided.
#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/content/EnumNames.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Surroundings.hpp"

namespace Engine {

class FieldVisitor;
class LoadContext;

enum class PrimitiveType { Box, Sphere, Cylinder, Capsule, Plane, Quad };

class MeshRenderer final : public Component {
public:
    static void Fields(FieldVisitor& v);   // primitive, materials, lit, sortingOrder, shadow, palette
    void OnValidate(LoadContext& ctx);

    // Slot `index` (0 when out of range); a renderer without materials gets a white one first.
    Material& GetMaterial(size_t index = 0);
    const Material* FindMaterial(size_t index = 0) const;   // nullptr when the slot is missing
    // Slot 0's colour, white without materials.
    Color MainColor() const;
    void SetColor(const Color& c) { GetMaterial(0).color = c; }

    PrimitiveType primitive = PrimitiveType::Box;
    std::vector<Material> materials;   // slot 0 covers the whole primitive; further slots are kept for effects
    bool lit = true;                   // false: drawn in its flat colour (markings, glows)
    // Lower orders are drawn first whatever their depth (the road under everything standing on it);
    // within one order, triangles are drawn far to near.
    int sortingOrder = 0;
    // A soft round shadow on the ground under the shape's footprint (figures, doors, obstacles; not the
    // road or flat markings).
    bool shadow = false;
    // Not None: slot 0's colour is replaced by that colour of the palette showing (see Surroundings).
    PaletteRole palette = PaletteRole::None;
};

}  // namespace Engine

ORVANE_ENUM_NAMES(Engine::PrimitiveType, {Engine::PrimitiveType::Box, "Box"},
                  {Engine::PrimitiveType::Sphere, "Sphere"}, {Engine::PrimitiveType::Cylinder, "Cylinder"},
                  {Engine::PrimitiveType::Capsule, "Capsule"}, {Engine::PrimitiveType::Plane, "Plane"},
                  {Engine::PrimitiveType::Quad, "Quad"})
