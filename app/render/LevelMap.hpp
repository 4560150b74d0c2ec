// A level seen from straight above, for designers: every shape of the level drawn as its footprint in its
// colour (higher things over lower ones), world labels (door and block values) where they stand, each
// thing on the road named beside it, and distance marks along the road. A long level is cut into columns
// laid side by side, start at the bottom left, so the whole of it fits on one page.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/core/Math.hpp"

namespace Engine {
class GameObject;
}

namespace Render {

class TextCache;

class LevelMap {
public:
    static constexpr float kPixelsPerUnit = 20.0f;
    static constexpr float kColumnLength = 100.0f;   // world units of road per column
    // A named thing longer than this is a section (the bonus section, the road): it is named at its start
    // and the things in it are named too.
    static constexpr float kSectionLength = 20.0f;
    // Pieces of ground (road pieces, the bonus section's road) are drawn but not named: things that span the
    // road, at least this many with one name (its digits aside).
    static constexpr int kGroundRepeats = 5;

    // Reads what `root` and everything active under it shows, at its current place.
    LevelMap(const Engine::GameObject& root, std::string title);

    int Width() const;
    int Height() const;
    int Columns() const { return _columns; }
    size_t NameCount() const { return _names.size(); }

    // Draws the map into the renderer's output from its top-left corner (a target of Width() × Height()).
    void Draw(SDL_Renderer* renderer, TextCache& text) const;

private:
    struct Triangle {
        Engine::Vector2 p[3];   // world (x, z)
        float height;           // world y of its middle: what is higher is drawn later
        SDL_Color color;
    };
    struct Label {
        Engine::Vector2 at;   // world (x, z)
        std::string text;
        SDL_Color color;
    };
    struct Name {
        float minX, maxX, minZ, maxZ;   // footprint of the thing and everything under it
        std::string text;
    };
    struct Bounds {
        float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
        bool Empty() const { return minX > maxX; }
        void Add(const Bounds& b);
        void Add(Engine::Vector2 p);
    };

    // The shapes and labels under `obj`; `extent` gets the footprint of every active object's subtree.
    Bounds CollectShapes(const Engine::GameObject& obj, std::unordered_map<const Engine::GameObject*, Bounds>& extent);
    void CollectNames(const Engine::GameObject& obj, const std::unordered_map<const Engine::GameObject*, Bounds>& extent,
                      bool isRoot);
    void LeaveOutGround();
    float ColumnLeft(int column) const;
    Engine::Vector2 ToScreen(int column, Engine::Vector2 world) const;
    void DrawNames(SDL_Renderer* renderer, TextCache& text, int column) const;

    std::string _title;
    std::vector<Triangle> _triangles;
    std::vector<Label> _labels;
    std::vector<Name> _names;
    float _minX = -3.0f, _maxX = 3.0f, _startZ = 0.0f;
    int _columns = 1;
};

}  // namespace Render
