/*
 * Turns a tree of scene objects into a page of flat, top-down columns. The constructor does all
 * the reading: one walk gathers triangles, labels and footprints, a second picks names from those
 * footprints, repeated ground is dropped, and the world range and column count are fixed. Draw
 * works from these stored copies, so later changes in the scene do not show. It paints column by
 * column through ToScreen, shapes first and names last. Throughout, a Vector2 in world space holds
 * x and z, with z in its y member.
 */
#include "app/render/LevelMap.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "app/render/PrimitiveMesh.hpp"
#include "app/render/TextCache.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/TextLabel.hpp"

namespace Render {

namespace {

// Page layout in pixels.
constexpr int kTitleHeight = 44;
constexpr int kBottom = 24;
constexpr int kNameMargin = 230;   // room for names on each side of the road
constexpr int kRuler = 46;         // distance marks, left of the road
constexpr int kRoadPad = 10;
constexpr int kGap = 16;           // between columns
constexpr int kNameSize = 15;
constexpr int kLabelSize = 11;
constexpr int kRulerSize = 13;
constexpr float kMaxHalfWidth = 14.0f;   // scenery far off the road is left out of the width

const SDL_Color kBackground{34, 40, 52, 255};
const SDL_Color kRoadArea{46, 54, 70, 255};
const SDL_Color kInk{236, 240, 246, 255};
const SDL_Color kFaint{150, 160, 178, 255};

// Parts that only show or collide; a thing on the road has a behaviour of its own besides these.
bool IsAnatomy(std::string_view type) {
    // Names are compared exactly, so a component type absent from this list makes its owner count
    // as a thing and get a name on the map. The array size must grow with the list.
    static constexpr std::array<std::string_view, 10> kParts = {"MeshRenderer",    "TextLabel",      "BoxCollider",
                                                                  "SphereCollider",  "CapsuleCollider", "Rigidbody",
                                                                  "ParticleSystem",  "TrailRenderer",  "Animator",
                                                                  "AudioSource"};
    return std::find(kParts.begin(), kParts.end(), type) != kParts.end();
}

// One component outside the anatomy list is enough. Empty slots are skipped, and an object with no
// components is not a thing, so CollectNames looks through it to its children.
bool IsThing(const Engine::GameObject& obj) {
    for (const auto& c : obj.Components())
        if (c && !IsAnatomy(c->TypeName())) return true;
    return false;
}

Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void DrawText(SDL_Renderer* renderer, TextCache& text, const std::string& s, int size, int x, int y, SDL_Color color,
              bool shadow = true) {
    const TextTexture* t = text.Get(s, size);
    if (!t) return;
    SDL_Rect at{x, y, t->width, t->height};
    if (shadow) {
        // The tint and alpha are state kept on the texture, not arguments of the copy, so both are
        // set again before each of the two copies. Otherwise the text would come out in the
        // shadow's black.
        SDL_SetTextureColorMod(t->texture, 0, 0, 0);
        SDL_SetTextureAlphaMod(t->texture, 200);
        SDL_Rect behind{x + 1, y + 1, t->width, t->height};
        SDL_RenderCopy(renderer, t->texture, nullptr, &behind);
    }
    SDL_SetTextureColorMod(t->texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(t->texture, color.a);
    SDL_RenderCopy(renderer, t->texture, nullptr, &at);
}

}  // namespace

// An empty box holds its limits the wrong way round (minimum 1e30, maximum -1e30), which lets the
// first real point replace both.
void LevelMap::Bounds::Add(const Bounds& b) {
    if (b.Empty()) return;
    minX = std::min(minX, b.minX);
    maxX = std::max(maxX, b.maxX);
    minZ = std::min(minZ, b.minZ);
    maxZ = std::max(maxZ, b.maxZ);
}

void LevelMap::Bounds::Add(Engine::Vector2 p) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minZ = std::min(minZ, p.y);
    maxZ = std::max(maxZ, p.y);
}

LevelMap::LevelMap(const Engine::GameObject& root, std::string title) : _title(std::move(title)) {
    std::unordered_map<const Engine::GameObject*, Bounds> extent;
    // The order matters: CollectNames looks up the footprints that CollectShapes stores, and
    // LeaveOutGround needs the full list of names to find repeats.
    const Bounds all = CollectShapes(root, extent);
    CollectNames(root, extent, true);
    LeaveOutGround();
    if (!all.Empty()) {
        // Widens to whole units plus half a unit of margin, then caps it: shapes from -3.2 to 3.2
        // give -4.5 to 4.5. With no shapes at all, the defaults in the header stand.
        _minX = std::max(std::floor(all.minX) - 0.5f, -kMaxHalfWidth);
        _maxX = std::min(std::ceil(all.maxX) + 0.5f, kMaxHalfWidth);
        // The start is zero or a multiple of ten below it, so the distance marks land on round
        // numbers: a lowest z of -12 starts the map at -20, one of 5 at 0.
        _startZ = std::floor(std::min(all.minZ, 0.0f) / 10.0f) * 10.0f;
        // One spare unit is added past the far end. From -20 to 230 that is 251 units, or 2.51
        // columns, so three are laid out.
        _columns = std::max(1, static_cast<int>(std::ceil((all.maxZ - _startZ + 1.0f) / kColumnLength)));
    }
    // Painter's order seen from above: the ground first, what stands on it over it.
    std::stable_sort(_triangles.begin(), _triangles.end(), [](const Triangle& a, const Triangle& b) { return a.height < b.height; });
}

LevelMap::Bounds LevelMap::CollectShapes(const Engine::GameObject& obj, std::unordered_map<const Engine::GameObject*, Bounds>& extent) {
    Bounds bounds;
    // Returning before `extent` is written is what tells CollectNames to leave out this object and
    // everything below it.
    if (!obj.IsAlive() || !obj.ActiveInHierarchy()) return bounds;
    const Engine::Matrix4& world = obj.transform().LocalToWorldMatrix();
    for (auto* renderer : obj.GetComponents<Engine::MeshRenderer>()) {
        if (!renderer->Enabled()) continue;
        const Engine::Color c = renderer->MainColor();
        if (c.a <= 0.02f) continue;   // invisible helpers
        const Mesh& mesh = PrimitiveMesh(renderer->primitive);
        for (const MeshTriangle& tri : mesh.triangles) {
            Triangle t{};
            float height = 0.0f;
            Engine::Vector3 w[3];
            const uint16_t idx[3] = {tri.a, tri.b, tri.c};
            for (int i = 0; i < 3; ++i) {
                const Engine::Vector4 p = world * Engine::Vector4(mesh.vertices[idx[i]].position, 1.0f);
                w[i] = Engine::Vector3(p);
                t.p[i] = {p.x, p.z};
                height += p.y / 3.0f;
            }
            // Faces turned up are lit as the sun lights them at noon; walls seen edge-on vanish anyway.
            const Engine::Vector3 n = glm::cross(w[1] - w[0], w[2] - w[0]);
            const float len = glm::length(n);
            // The absolute value treats both windings alike, and a triangle with no area counts as
            // a wall instead of dividing by zero. Lit faces shade from 0.62 when upright to 1 when
            // level; a 45 degree slope gets about 0.89.
            const float up = len > 0.0f ? std::fabs(n.y) / len : 0.0f;
            const float shade = renderer->lit ? 0.62f + 0.38f * up : 1.0f;
            // The sorting order only nudges the height, by a thousandth of a unit per step, so it
            // settles which of two nearly level faces is drawn later without lifting one over
            // something clearly higher.
            t.height = height + static_cast<float>(renderer->sortingOrder) * 1e-3f;
            // Opacity is raised to at least 0.35, so faint shapes that passed the test above can
            // still be seen on the page.
            t.color = {Channel(c.r * shade), Channel(c.g * shade), Channel(c.b * shade), Channel(std::max(c.a, 0.35f))};
            for (const auto& p : t.p) bounds.Add(p);
            _triangles.push_back(t);
        }
    }
    for (auto* label : obj.GetComponents<Engine::TextLabel>())
        if (label->Enabled() && !label->text.empty()) {
            const Engine::Vector3 p = obj.transform().Position();
            _labels.push_back({{p.x, p.z}, label->text, {Channel(label->color.r), Channel(label->color.g), Channel(label->color.b), 255}});
        }
    for (size_t i = 0; i < obj.transform().ChildCount(); ++i)
        bounds.Add(CollectShapes(obj.transform().GetChild(i)->gameObject(), extent));
    // An object with no shapes in its subtree still gets a footprint, a single point at its
    // position, so it can be named. The caller receives an empty box instead, which keeps such
    // points from stretching the parent's footprint or the map.
    if (bounds.Empty()) {
        const Engine::Vector3 p = obj.transform().Position();
        bounds.Add(Engine::Vector2(p.x, p.z));
        extent[&obj] = bounds;
        return {};
    }
    extent[&obj] = bounds;
    return bounds;
}

void LevelMap::CollectNames(const Engine::GameObject& obj, const std::unordered_map<const Engine::GameObject*, Bounds>& extent,
                            bool isRoot) {
    const auto found = extent.find(&obj);
    if (found == extent.end()) return;   // inactive
    bool descend = true;
    if (!isRoot && IsThing(obj)) {
        const Bounds& b = found->second;
        // The name gets the starting z as both its ends, so the midpoint taken in DrawNames is the
        // start itself. A length of exactly kSectionLength still counts as a thing.
        if (b.maxZ - b.minZ > kSectionLength) {
            // A section: named where it starts, and what it holds is named on its own.
            _names.push_back({b.minX, b.maxX, b.minZ, b.minZ, obj.Name()});
        } else {
            // A thing: its parts are not named again.
            _names.push_back({b.minX, b.maxX, b.minZ, b.maxZ, obj.Name()});
            descend = false;
        }
    }
    if (!descend) return;
    for (size_t i = 0; i < obj.transform().ChildCount(); ++i)
        CollectNames(obj.transform().GetChild(i)->gameObject(), extent, false);
}

void LevelMap::LeaveOutGround() {
    // Strips trailing digits and spaces: "Road 12" and "Road 3" both become "Road". For a name
    // made only of digits the search returns npos, and adding 1 wraps to 0, giving an empty base.
    auto base = [](const std::string& name) { return name.substr(0, name.find_last_not_of("0123456789 ") + 1); };
    // The groups point into `_names`, so that vector must not change until the groups have been
    // used.
    std::unordered_map<std::string, std::vector<const Name*>> groups;
    for (const Name& n : _names) groups[base(n.text)].push_back(&n);
    // Ground tiles the road: a name met many times whose pieces follow each other without gaps.
    std::unordered_map<std::string, bool> ground;
    for (auto& [name, members] : groups) {
        if (static_cast<int>(members.size()) < kGroundRepeats) continue;
        std::sort(members.begin(), members.end(), [](const Name* a, const Name* b) { return a->minZ < b->minZ; });
        size_t touching = 0;
        // Overlapping neighbours give a negative gap and count as touching too.
        for (size_t i = 1; i < members.size(); ++i) touching += members[i]->minZ - members[i - 1]->maxZ < 0.5f;
        // At least four fifths of the gaps must be closed, in whole numbers: with six pieces, four
        // of five suffice (20 >= 20), while with five pieces all four must be closed, since three
        // give 15 against 16.
        ground[name] = touching * 5 >= (members.size() - 1) * 4;
    }
    // Looking up a base with too few members inserts false, so those names are kept.
    std::erase_if(_names, [&](const Name& n) { return ground[base(n.text)]; });
}

// For a road from -3 to 3 the strip is 120 + 20 = 140 pixels and a column 646, so two columns with
// their gap take 1308. ColumnLeft, Draw and DrawNames repeat parts of this sum and must change
// with it.
int LevelMap::Width() const {
    const int road = static_cast<int>(std::ceil((_maxX - _minX) * kPixelsPerUnit)) + 2 * kRoadPad;
    const int column = kNameMargin + kRuler + road + kNameMargin;
    return _columns * column + (_columns - 1) * kGap;
}

int LevelMap::Height() const { return kTitleHeight + static_cast<int>(kColumnLength * kPixelsPerUnit) + kBottom; }

float LevelMap::ColumnLeft(int column) const {
    const int road = static_cast<int>(std::ceil((_maxX - _minX) * kPixelsPerUnit)) + 2 * kRoadPad;
    return static_cast<float>(column * (kNameMargin + kRuler + road + kNameMargin + kGap));
}

// Screen y runs down while z runs up the page, so y is measured from the column's far end. With
// the start at 0, column 0 puts z = 100 at y = 44 and z = 0 at y = 2044. Nothing is clamped:
// points outside the column land outside its area.
Engine::Vector2 LevelMap::ToScreen(int column, Engine::Vector2 world) const {
    const float top = _startZ + kColumnLength * static_cast<float>(column + 1);
    return {ColumnLeft(column) + kNameMargin + kRuler + kRoadPad + (world.x - _minX) * kPixelsPerUnit,
            kTitleHeight + (top - world.y) * kPixelsPerUnit};
}

void LevelMap::Draw(SDL_Renderer* renderer, TextCache& text) const {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, kBackground.r, kBackground.g, kBackground.b, 255);
    SDL_RenderClear(renderer);
    DrawText(renderer, text, _title, 22, 12, 10, kInk, false);

    const int columnHeight = static_cast<int>(kColumnLength * kPixelsPerUnit);
    const int roadWidth = static_cast<int>(std::ceil((_maxX - _minX) * kPixelsPerUnit)) + 2 * kRoadPad;
    std::vector<SDL_Vertex> vertices;
    for (int column = 0; column < _columns; ++column) {
        const int left = static_cast<int>(ColumnLeft(column)) + kNameMargin + kRuler;
        const SDL_Rect area{left, kTitleHeight, roadWidth, columnHeight};
        SDL_SetRenderDrawColor(renderer, kRoadArea.r, kRoadArea.g, kRoadArea.b, 255);
        SDL_RenderFillRect(renderer, &area);
        // Shapes crossing a column's end are drawn in both columns, and the clip cuts each at its
        // own edge. It has to be lifted before the ruler and names, which lie outside this area.
        SDL_RenderSetClipRect(renderer, &area);
        // The range reaches one unit past both ends, so a label standing just beyond the edge
        // still shows the part that falls inside.
        const float low = _startZ + kColumnLength * static_cast<float>(column) - 1.0f;
        const float high = low + kColumnLength + 2.0f;
        vertices.clear();
        for (const Triangle& t : _triangles) {
            const float minZ = std::min({t.p[0].y, t.p[1].y, t.p[2].y}), maxZ = std::max({t.p[0].y, t.p[1].y, t.p[2].y});
            if (maxZ < low || minZ > high) continue;
            for (const auto& p : t.p) {
                const Engine::Vector2 s = ToScreen(column, p);
                vertices.push_back({{s.x, s.y}, t.color, {0.0f, 0.0f}});
            }
        }
        // There is no index list, so each three vertices in a row form a triangle, and they are
        // painted in the sorted order of `_triangles`.
        if (!vertices.empty()) SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
        for (const Label& l : _labels) {
            if (l.at.y < low || l.at.y > high) continue;
            const Engine::Vector2 s = ToScreen(column, l.at);
            const int w = text.Measure(l.text, kLabelSize);
            DrawText(renderer, text, l.text, kLabelSize, static_cast<int>(s.x) - w / 2, static_cast<int>(s.y) - kLabelSize / 2 - 2, kInk);
        }
        SDL_RenderSetClipRect(renderer, nullptr);

        // Distance marks: a tick every 5 units, the distance every 10.
        for (float z = _startZ + kColumnLength * static_cast<float>(column); z <= _startZ + kColumnLength * static_cast<float>(column + 1) + 0.01f; z += 5.0f) {
            const int y = static_cast<int>(ToScreen(column, {0.0f, z}).y);
            // The absolute value makes the test work for a start below zero: -20 is labelled, -15
            // gets only a short tick. A mark on a column boundary appears in both columns.
            const bool major = std::fmod(std::fabs(z), 10.0f) < 0.01f;
            SDL_SetRenderDrawColor(renderer, kFaint.r, kFaint.g, kFaint.b, 255);
            SDL_RenderDrawLine(renderer, left - (major ? 12 : 6), y, left - 1, y);
            if (major) {
                SDL_SetRenderDrawColor(renderer, kFaint.r, kFaint.g, kFaint.b, 60);
                SDL_RenderDrawLine(renderer, left, y, left + roadWidth - 1, y);
                char mark[16];
                std::snprintf(mark, sizeof mark, "%d", static_cast<int>(std::lround(z)));
                const int w = text.Measure(mark, kRulerSize);
                DrawText(renderer, text, mark, kRulerSize, left - 14 - w, y - kRulerSize / 2 - 2, kFaint, false);
            }
        }
        DrawNames(renderer, text, column);
    }
}

void LevelMap::DrawNames(SDL_Renderer* renderer, TextCache& text, int column) const {
    const float low = _startZ + kColumnLength * static_cast<float>(column);
    const float high = low + kColumnLength;
    const float middle = (_minX + _maxX) * 0.5f;
    const int line = text.LineHeight(kNameSize);
    const int left = static_cast<int>(ColumnLeft(column));
    const int roadLeft = left + kNameMargin + kRuler;
    const int roadRight = roadLeft + static_cast<int>(std::ceil((_maxX - _minX) * kPixelsPerUnit)) + 2 * kRoadPad;
    struct Placed {
        int anchorX, anchorY, y;
        const Name* name;
    };
    // Names beside the road on the side the thing stands, stacked upwards from the start without overlapping.
    for (int side = 0; side < 2; ++side) {
        std::vector<Placed> placed;
        for (const Name& n : _names) {
            const float z = (n.minZ + n.maxZ) * 0.5f;
            // The half-open range names a thing in one column only: a midpoint exactly on a
            // boundary belongs to the next column.
            if (z < low || z >= high) continue;
            const bool right = (n.minX + n.maxX) * 0.5f >= middle;
            if (right != (side == 1)) continue;
            const Engine::Vector2 edge = ToScreen(column, {right ? n.maxX : n.minX, z});
            placed.push_back({static_cast<int>(edge.x), static_cast<int>(edge.y), static_cast<int>(edge.y) - line / 2, &n});
        }
        // Larger y is lower on the page, so stacking begins with the name nearest the column's
        // start.
        std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.y > b.y; });
        int floor = kTitleHeight + static_cast<int>(kColumnLength * kPixelsPerUnit) + kBottom - line;
        for (Placed& p : placed) {
            p.y = std::min(p.y, floor);
            floor = p.y - line;
        }
        for (const Placed& p : placed) {
            // A long name is set smaller, and shortened if it still does not fit.
            std::string shown = p.name->text;
            int size = kNameSize;
            // Leaves 8 pixels beside the ruler or road and 6 at the outer edge. Each shortening
            // pass drops four characters and adds three dots, so the text shrinks by one at a
            // time.
            const int room = kNameMargin - 14;
            while (size > 11 && text.Measure(shown, size) > room) --size;
            while (shown.size() > 4 && text.Measure(shown, size) > room) shown = shown.substr(0, shown.size() - 4) + "...";
            const int w = text.Measure(shown, size);
            const int textX = side == 1 ? roadRight + 8 : left + kNameMargin - 8 - w;
            const int lineEnd = side == 1 ? roadRight + 4 : left + kNameMargin - 4;
            SDL_SetRenderDrawColor(renderer, kFaint.r, kFaint.g, kFaint.b, 170);
            // The line runs from the thing's own edge to the middle of its name, so a name that
            // was pushed up can still be traced back.
            SDL_RenderDrawLine(renderer, p.anchorX, p.anchorY, lineEnd, p.y + line / 2);
            DrawText(renderer, text, shown, size, textX, p.y, kInk, false);
        }
    }
}

}  // namespace Render
