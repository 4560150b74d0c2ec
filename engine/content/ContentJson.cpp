#include "engine/content/ContentJson.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Engine {

using nlohmann::json;

namespace {

// Builds the document from the parser's events, keeping the JSON path of the value being read so that a
// failure can say where it happened (the library's own exception for an overflowing number does not).
class Builder {
public:
    explicit Builder(json& root) : _root(root) {}

    bool null() { return Add(nullptr); }
    bool boolean(bool v) { return Add(v); }
    bool number_integer(json::number_integer_t v) { return Add(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Add(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return Add(v); }
    bool string(json::string_t& v) { return Add(std::move(v)); }
    bool binary(json::binary_t& v) { return Add(json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(json::string_t& k) {
        _open.back().key = k;
        return true;
    }
    bool parse_error(std::size_t position, const std::string& token, const json::exception& ex) {
        failed = true;
        errorPosition = position;
        errorToken = token;
        errorId = ex.id;
        errorText = ex.what();
        errorPath = PathHere();
        return false;
    }

    bool failed = false;
    std::size_t errorPosition = 0;
    std::string errorToken;
    int errorId = 0;
    std::string errorText;
    std::string errorPath;

private:
    struct OpenNode {
        json* node;       // stays put: nothing is added to its parent while it is open
        std::string key;  // of an object: the member being read
    };

    json* Place(json v) {
        if (_open.empty()) {
            _root = std::move(v);
            return &_root;
        }
        json& parent = *_open.back().node;
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        json& slot = parent[_open.back().key];
        slot = std::move(v);
        return &slot;
    }
    bool Add(json v) {
        Place(std::move(v));
        return true;
    }
    bool Open(json v) {
        json* node = Place(std::move(v));
        _open.push_back({node, {}});
        return true;
    }
    bool Close() {
        _open.pop_back();
        return true;
    }
    // The path of the value being read: in an array, the element still open (a container) or the next one.
    std::string PathHere() const {
        std::string p;
        for (size_t k = 0; k < _open.size(); ++k) {
            const OpenNode& o = _open[k];
            if (o.node->is_array()) p += "/" + std::to_string(o.node->size() - (k + 1 < _open.size() ? 1 : 0));
            else if (!o.key.empty()) p += "/" + o.key;
        }
        return p.empty() ? "/" : p;
    }

    json& _root;
    std::vector<OpenNode> _open;
};

}  // namespace

bool ParseContentJson(std::string_view text, const std::string& file, json& out, std::vector<std::string>& errors) {
    json doc;
    Builder builder(doc);
    try {
        json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, true, true);
    } catch (const json::exception& e) {
        errors.push_back(file + ": invalid JSON: " + e.what());
        return false;
    }
    if (!builder.failed) {
        out = std::move(doc);
        return true;
    }
    constexpr int kNumberOverflow = 406;
    if (builder.errorId == kNumberOverflow) {
        const std::size_t end = std::min(builder.errorPosition, text.size());
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n');
        errors.push_back(file + ": " + builder.errorPath + ": the number " + builder.errorToken +
                         " is beyond the range of numbers (line " + std::to_string(line) + ")");
    } else {
        errors.push_back(file + ": invalid JSON: " + builder.errorText);
    }
    return false;
}

}  // namespace Engine
