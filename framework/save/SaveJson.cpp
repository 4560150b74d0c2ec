#include "framework/save/SaveJson.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/services/JsonNumbers.hpp"
#include "engine/services/Log.hpp"

namespace OrvaneCore::SaveSystem {

std::string FormatSaveFloat(float value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    std::string out(buf, ec == std::errc() ? end : buf);
    if (out.find_first_of(".eEn") == std::string::npos) out += ".0";
    return out;
}

void SaveJsonWriter::BeforeValue() {
    if (_afterKey) {
        _afterKey = false;
        return;
    }
    if (!_hasItems.empty()) {
        if (_hasItems.back()) _out += ',';
        _hasItems.back() = true;
    }
}

void SaveJsonWriter::BeginObject() {
    BeforeValue();
    _out += '{';
    _hasItems.push_back(false);
}

void SaveJsonWriter::EndObject() {
    _out += '}';
    _hasItems.pop_back();
}

void SaveJsonWriter::BeginArray() {
    BeforeValue();
    _out += '[';
    _hasItems.push_back(false);
}

void SaveJsonWriter::EndArray() {
    _out += ']';
    _hasItems.pop_back();
}

void SaveJsonWriter::Key(std::string_view key) {
    BeforeValue();
    _key = key;
    AppendQuoted(key);
    _out += ':';
    _afterKey = true;
}

void SaveJsonWriter::Int(int value) {
    BeforeValue();
    _out += std::to_string(value);
}

void SaveJsonWriter::Field(std::string_view key, int value, int min, int max) {
    Key(key);
    if (value < min || value > max) {
        // The reader would clamp it, so the written file would not read back as written and every later
        // save would fail; the nearest allowed value keeps the rest of the progress saving.
        const int safe = std::clamp(value, min, max);
        Engine::Log::Warning(_recordName + "." + _key + " is outside " + std::to_string(min) + " to " +
                             std::to_string(max) + "; saved as " + std::to_string(safe));
        value = safe;
    }
    Int(value);
}

void SaveJsonWriter::Float(float value) {
    BeforeValue();
    if (!std::isfinite(value)) {
        // JSON has no form for these; writing one would make the file unreadable and every later save
        // fail. The nearest finite value keeps the rest of the progress saving.
        const float safe = std::isnan(value) ? 0.0f
                           : value > 0      ? std::numeric_limits<float>::max()
                                            : std::numeric_limits<float>::lowest();
        Engine::Log::Warning(_recordName + "." + _key + " is not a finite number; saved as " + FormatSaveFloat(safe));
        value = safe;
    }
    _out += FormatSaveFloat(value);
}

void SaveJsonWriter::Bool(bool value) {
    BeforeValue();
    _out += value ? "true" : "false";
}

void SaveJsonWriter::String(std::string_view value) {
    BeforeValue();
    AppendQuoted(value);
}

void SaveJsonWriter::AppendQuoted(std::string_view value) {
    const SaveJson s = std::string(value);
    try {
        _out += s.dump();
    } catch (const nlohmann::json::exception&) {
        Engine::Log::Warning(_recordName + "." + _key + " is not valid UTF-8; invalid bytes saved as U+FFFD");
        _out += s.dump(-1, ' ', false, SaveJson::error_handler_t::replace);
    }
}

namespace {

// Builds a SaveJson tree from the events of nlohmann's (double) parser. Each fractional number is read
// from its own text straight to float, so no value is rounded twice; one beyond float's range becomes
// null, which the field readers treat as a value of the wrong kind instead of failing the whole file.
class SaveTreeBuilder {
public:
    explicit SaveTreeBuilder(SaveJson& root) : _root(root) {}

    bool null() { return Add(nullptr); }
    bool boolean(bool v) { return Add(v); }
    bool number_integer(nlohmann::json::number_integer_t v) { return Add(v); }
    bool number_unsigned(nlohmann::json::number_unsigned_t v) { return Add(v); }
    bool number_float(nlohmann::json::number_float_t, const std::string& text) {
        const float f = std::strtof(text.c_str(), nullptr);
        if (!std::isfinite(f)) return Add(nullptr);
        return Add(f);
    }
    bool string(std::string& v) { return Add(std::move(v)); }
    bool binary(nlohmann::json::binary_t&) { return false; }   // not produced by the text parser
    bool start_object(std::size_t) { return Open(SaveJson::object()); }
    bool key(std::string& k) {
        _key = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(SaveJson::array()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) { return false; }

private:
    // Containers on the stack are never moved while open: only the innermost one grows.
    SaveJson* Place(SaveJson&& v) {
        if (_stack.empty()) {
            _root = std::move(v);
            return &_root;
        }
        SaveJson& top = *_stack.back();
        if (top.is_object()) {
            SaveJson& slot = top[_key];
            slot = std::move(v);
            return &slot;
        }
        top.push_back(std::move(v));
        return &top.back();
    }
    bool Add(SaveJson v) {
        Place(std::move(v));
        return true;
    }
    bool Open(SaveJson container) {
        if (_stack.size() >= kMaxDepth) return false;   // far deeper than any save; refuse, do not recurse
        _stack.push_back(Place(std::move(container)));
        return true;
    }
    bool Close() {
        _stack.pop_back();
        return true;
    }

    static constexpr std::size_t kMaxDepth = 256;
    SaveJson& _root;
    std::vector<SaveJson*> _stack;
    std::string _key;
};

}  // namespace

bool ParseSaveObject(std::string_view text, SaveJson& out) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // A number beyond any float's range becomes null, which its field reads as a value it cannot use.
    const std::optional<std::string> withoutOverflows = Engine::JsonNumbers::WithOverflowsAsNull(text);
    if (withoutOverflows) text = *withoutOverflows;
    out = SaveJson();
    SaveTreeBuilder builder(out);
    // Invalid JSON and invalid UTF-8 inside strings both end the parse with false; nothing throws.
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &builder)) return false;
    return out.is_object();
}

const SaveJson* SaveJsonReader::Find(const char* key) const {
    auto it = _object.find(key);
    return it == _object.end() ? nullptr : &*it;
}

// A whole number of the file, in the range the file's integers can have; false (and noted) for anything else.
bool SaveJsonReader::ReadInt(const char* key, std::int64_t& value) {
    const SaveJson* v = Find(key);
    if (v == nullptr) return false;
    if (v->is_number_unsigned()) {
        const std::uint64_t u = v->get<std::uint64_t>();
        value = u > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(u);
        return true;
    }
    if (v->is_number_integer()) {
        value = v->get<std::int64_t>();
        return true;
    }
    if (v->is_number_float()) {
        // A whole number written with a fraction part ("3.0") is still that number.
        const double d = v->get<float>();
        if (std::isfinite(d) && std::trunc(d) == d) {
            constexpr double kLimit = 9.2e18;   // inside int64's range; anything beyond saturates
            value = d >= kLimit ? INT64_MAX : d <= -kLimit ? INT64_MIN : static_cast<std::int64_t>(d);
            return true;
        }
    }
    Note(key);
    return false;
}

void SaveJsonReader::Read(const char* key, int& field) {
    std::int64_t i = 0;
    if (!ReadInt(key, i)) return;
    if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) {
        field = static_cast<int>(i);
        return;
    }
    Note(key);
}

void SaveJsonReader::Read(const char* key, int& field, int min, int max) {
    std::int64_t i = 0;
    if (!ReadInt(key, i)) return;
    field = static_cast<int>(std::clamp<std::int64_t>(i, min, max));
    if (i < min || i > max) _report.clampedKeys.push_back(Path(key));
}

void SaveJsonReader::Read(const char* key, float& field) {
    const SaveJson* v = Find(key);
    if (v == nullptr) return;
    if (v->is_number_float()) {
        const float f = v->get<float>();
        if (std::isfinite(f)) {   // out of float's range parses as infinity
            field = f;
            return;
        }
    } else if (v->is_number_unsigned()) {
        field = static_cast<float>(v->get<std::uint64_t>());
        return;
    } else if (v->is_number_integer()) {
        field = static_cast<float>(v->get<std::int64_t>());
        return;
    }
    Note(key);
}

void SaveJsonReader::Read(const char* key, bool& field) {
    const SaveJson* v = Find(key);
    if (v == nullptr) return;
    if (v->is_boolean()) {
        field = v->get<bool>();
        return;
    }
    Note(key);
}

void SaveJsonReader::Read(const char* key, std::string& field) {
    const SaveJson* v = Find(key);
    if (v == nullptr) return;
    if (v->is_string()) {
        field = v->get<std::string>();
        return;
    }
    Note(key);
}

void SaveJsonReader::Read(const char* key, std::vector<std::string>& field) {
    const SaveJson* v = Find(key);
    if (v == nullptr) return;
    if (!v->is_array()) {
        Note(key);
        return;
    }
    std::vector<std::string> out;
    out.reserve(v->size());
    for (size_t i = 0; i < v->size(); ++i) {
        const SaveJson& e = (*v)[i];
        if (e.is_string()) {
            out.push_back(e.get<std::string>());
        } else {
            _report.defaultedKeys.push_back(Path(key) + "[" + std::to_string(i) + "]");
        }
    }
    field = std::move(out);
}

}  // namespace OrvaneCore::SaveSystem
