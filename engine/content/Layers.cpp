/*
 * Reads the project's layer table from JSON and answers lookups between layer names and numbers.
 * Read fills a ProjectLayers that the caller owns, while the lookups and ReadObjectLayer work on
 * the settings held by Content, so they see only what is stored there. Faults in content go to the
 * LoadContext with their path; a bad name passed to GetMask from code goes to the log.
 */
#include "engine/content/Layers.hpp"

#include <algorithm>

#include "engine/content/Content.hpp"
#include "engine/content/Fields.hpp"
#include "engine/services/Log.hpp"

namespace Engine {

using nlohmann::json;

namespace {

// Layer values are short: the value itself says more than its kind.
std::string Shown(const json& j) { return j.is_number() ? j.dump() : Detail::Describe(j); }

// A float such as 3.0 is refused even though its value is whole. Unsigned numbers too big for
// int64_t turn negative in the conversion and fail the first comparison.
bool ValidNumber(const json& j) {
    return j.is_number_integer() && j.get<int64_t>() >= 0 && j.get<int64_t>() < Layers::Count;
}

}  // namespace

std::optional<int> Layers::NameToLayer(std::string_view name) {
    for (const auto& [n, layer] : Content::ProjectLayerSettings().named)
        if (n == name) return layer;
    // Keeps "Default" usable as layer 0 even when the settings hold no table.
    if (name == DefaultName) return 0;
    return std::nullopt;
}

std::string Layers::LayerToName(int layer) {
    for (const auto& [n, l] : Content::ProjectLayerSettings().named)
        if (l == layer) return n;
    return layer == 0 ? std::string(DefaultName) : std::string();
}

int Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        // The shift is on an unsigned value so that layer 31 can use the top bit. Names on layers
        // 0 and 3 give 1 | 8 = 9.
        if (auto layer = NameToLayer(name)) mask |= 1u << *layer;
        else Log::Error("Layers::GetMask: the project names no layer '" + std::string(name) + "'");
    }
    return static_cast<int>(mask);
}

const std::vector<std::pair<int, int>>& Layers::IgnoredPairs() { return Content::ProjectLayerSettings().ignored; }

// Clears `out`, then reads the layers before the ignored pairs, because the pairs are resolved
// against the names just collected. A faulty entry is reported and left out while the rest are
// still read, so `out` may be partly filled when there are errors.
void Layers::Read(const json& project, LoadContext& ctx, ProjectLayers& out) {
    out = {};
    out.named.emplace_back(std::string(DefaultName), 0);
    if (auto it = project.find("layers"); it != project.end()) {
        auto s = ctx.Enter("layers");
        if (!it->is_object()) {
            ctx.Error("expected an object of layer names to numbers 0..31, got " + Detail::Describe(*it));
        } else {
            for (auto e = it->begin(); e != it->end(); ++e) {
                auto es = ctx.Enter(e.key());
                if (!ValidNumber(e.value())) {
                    ctx.Error("expected a layer number 0..31, got " + Shown(e.value()));
                    continue;
                }
                const int layer = e.value().get<int>();
                // "Default" is in the table from the start, so an entry for it is only checked and
                // never added a second time.
                if (e.key() == DefaultName) {
                    if (layer != 0) ctx.Error("\"Default\" is layer 0");
                    continue;
                }
                if (e.key().empty()) {
                    ctx.Error("a layer needs a name");
                    continue;
                }
                // Each number keeps one name, which lets LayerToName give a single answer. Keys
                // come in sorted order: with "Hand": 3 and "Tool": 3, Hand keeps the layer and
                // Tool is reported. Another name for layer 0 clashes with "Default".
                auto same = std::find_if(out.named.begin(), out.named.end(),
                                         [layer](const auto& n) { return n.second == layer; });
                if (same != out.named.end()) {
                    ctx.Error("layer " + std::to_string(layer) + " is already named '" + same->first + "'");
                    continue;
                }
                out.named.emplace_back(e.key(), layer);
            }
        }
    }
    if (auto it = project.find("ignoreLayerCollisions"); it != project.end()) {
        auto s = ctx.Enter("ignoreLayerCollisions");
        if (!it->is_array()) {
            ctx.Error("expected a list of pairs of layer names, got " + Detail::Describe(*it));
            return;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            auto is = ctx.Enter(i);
            const json& pair = (*it)[i];
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                ctx.Error("expected a pair of layer names [\"A\", \"B\"], got " + Detail::Describe(pair));
                continue;
            }
            // -1 marks a name that was not found. Both names are looked up before the pair is
            // dropped, so two unknown names give two errors.
            int layers[2] = {-1, -1};
            for (size_t k = 0; k < 2; ++k) {
                const std::string name = pair[k].get<std::string>();
                // Searches `out` rather than calling NameToLayer, which would consult Content's
                // settings instead of the table being read.
                auto found = std::find_if(out.named.begin(), out.named.end(),
                                          [&name](const auto& n) { return n.first == name; });
                if (found == out.named.end()) {
                    auto ks = ctx.Enter(k);
                    ctx.Error("unknown layer '" + name + "'");
                } else {
                    layers[k] = found->second;
                }
            }
            if (layers[0] < 0 || layers[1] < 0) continue;
            // Ordering both sides makes (3, 5) and (5, 3) the same pair. minmax returns references
            // here, so `key` is valid only while `layers` lives.
            const auto key = std::minmax(layers[0], layers[1]);
            if (std::any_of(out.ignored.begin(), out.ignored.end(),
                            [&key](const auto& p) { return std::minmax(p.first, p.second) == key; })) {
                ctx.Error("the pair is listed twice");
                continue;
            }
            out.ignored.emplace_back(layers[0], layers[1]);
        }
    }
}

// A string is always taken as a name, so "3" is not layer 3. A number needs no name in the
// project's table. On failure `layer` keeps the value the caller gave it.
bool Layers::ReadObjectLayer(const json& value, LoadContext& ctx, int& layer) {
    if (value.is_string()) {
        if (auto found = NameToLayer(value.get<std::string>())) {
            layer = *found;
            return true;
        }
        ctx.Error("unknown layer '" + value.get<std::string>() + "' (project.json \"layers\" names them)");
        return false;
    }
    if (ValidNumber(value)) {
        layer = value.get<int>();
        return true;
    }
    ctx.Error("expected a layer number 0..31 or a layer name, got " + Shown(value));
    return false;
}

}  // namespace Engine
