// The exact JSON form of the save files: a writer that emits one line with keys in the order given and
// floats in their shortest round-trip form, and a lenient field reader (missing or wrongly typed keys keep
// their defaults). Used only by the save records' own source files.
#pragma once
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "framework/save/SaveReadReport.hpp"

namespace OrvaneCore::SaveSystem {

// Floats are parsed straight to float (not through double), so every written float reads back bit for bit.
using SaveJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// "0.1" for 0.1f, "0.0" for 0, "1e+20" for 1e20f: std::to_chars of the float, with ".0" on whole numbers.
std::string FormatSaveFloat(float value);

class SaveJsonWriter {
public:
    // `recordName` names the record in warnings (e.g. about a float that is not a number).
    explicit SaveJsonWriter(std::string_view recordName) : _recordName(recordName) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view key);
    void Int(int value);
    void Float(float value);
    void Bool(bool value);
    void String(std::string_view value);

    // Key and value in one step.
    void Field(std::string_view key, int value) { Key(key); Int(value); }
    // An int the record allows only within [min, max] (as its reader does): a value outside is saved as
    // the nearer bound, with a warning.
    void Field(std::string_view key, int value, int min, int max);
    void Field(std::string_view key, float value) { Key(key); Float(value); }
    void Field(std::string_view key, bool value) { Key(key); Bool(value); }
    void Field(std::string_view key, const std::string& value) { Key(key); String(value); }
    void Field(std::string_view key, const char*) = delete;   // would silently pick the bool overload

    const std::string& Text() const { return _out; }

private:
    void BeforeValue();
    void AppendQuoted(std::string_view value);

    std::string _recordName;
    std::string _key;              // the last key, for warnings
    std::string _out;
    std::vector<bool> _hasItems;   // per open object or array
    bool _afterKey = false;
};

// Strips a leading byte-order mark and parses; false unless the text is one valid JSON object.
bool ParseSaveObject(std::string_view text, SaveJson& out);

// Reads the fields of one JSON object into a record. A key that is missing leaves the field as it is (the
// record's default); a key with a value of the wrong kind also leaves it, and is noted in the report.
class SaveJsonReader {
public:
    SaveJsonReader(const SaveJson& object, SaveReadReport& report, std::string prefix = {})
        : _object(object), _report(report), _prefix(std::move(prefix)) {}

    void Read(const char* key, int& field);
    // An int the record allows only within [min, max]: a number outside is brought to the nearer bound
    // and noted as clamped.
    void Read(const char* key, int& field, int min, int max);
    void Read(const char* key, float& field);
    void Read(const char* key, bool& field);
    void Read(const char* key, std::string& field);
    void Read(const char* key, std::vector<std::string>& field);

    // A list of nested records; `readElement(reader, element)` reads one element's fields. Elements that
    // are not objects are left out and noted.
    template <class T, class ReadElement>
    void ReadObjectList(const char* key, std::vector<T>& field, ReadElement readElement) {
        const SaveJson* v = Find(key);
        if (v == nullptr) return;
        if (!v->is_array()) {
            Note(key);
            return;
        }
        std::vector<T> out;
        out.reserve(v->size());
        for (size_t i = 0; i < v->size(); ++i) {
            const SaveJson& e = (*v)[i];
            const std::string where = Path(key) + "[" + std::to_string(i) + "]";
            if (!e.is_object()) {
                _report.defaultedKeys.push_back(where);
                continue;
            }
            T element;
            SaveJsonReader nested(e, _report, where + ".");
            readElement(nested, element);
            out.push_back(std::move(element));
        }
        field = std::move(out);
    }

private:
    const SaveJson* Find(const char* key) const;
    std::string Path(const char* key) const { return _prefix + key; }
    void Note(const char* key) { _report.defaultedKeys.push_back(Path(key)); }
    bool ReadInt(const char* key, std::int64_t& value);

    const SaveJson& _object;
    SaveReadReport& _report;
    std::string _prefix;
};

// Parses `text` and, if it is an object, hands a reader over it to `readFields`.
template <class ReadFields>
SaveReadReport ReadSaveText(std::string_view text, ReadFields readFields) {
    SaveReadReport report;
    SaveJson doc;
    if (!ParseSaveObject(text, doc)) return report;
    report.parsed = true;
    SaveJsonReader reader(doc, report);
    readFields(reader);
    return report;
}

}  // namespace OrvaneCore::SaveSystem
