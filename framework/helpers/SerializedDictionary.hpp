// A dictionary designers author in content: stored as two parallel lists (keys, values) and rebuilt from
// them after loading. Iteration follows the stored order. Load it from JSON through the field codec in
// framework/helpers/SerializedDictionaryCodec.hpp.
#pragma once
#include <cstddef>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/content/EnumNames.hpp"

namespace Orvane::Variable {

// The broken preconditions of a rebuild: a count mismatch or a repeated key.
class SerializedDictionaryError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

namespace Detail {
std::string CountMismatchMessage(size_t keyCount, size_t valueCount);
std::string DuplicateKeyMessage(const std::string& keyText);

template <class K>
concept HashableKey = requires(const K& k) {
    { std::hash<K>{}(k) } -> std::convertible_to<size_t>;
};
}  // namespace Detail

template <class TKey, class TValue>
class SerializedDictionary {
public:
    struct Entry {
        const TKey& key;
        TValue& value;
    };
    struct ConstEntry {
        const TKey& key;
        const TValue& value;
    };

    template <bool Const>
    class Iterator {
        using Dict = std::conditional_t<Const, const SerializedDictionary, SerializedDictionary>;

    public:
        Iterator(Dict* dict, size_t at) : _dict(dict), _at(at) {}
        auto operator*() const {
            if constexpr (Const) return ConstEntry{_dict->keys[_at], _dict->values[_at]};
            else return Entry{_dict->keys[_at], _dict->values[_at]};
        }
        Iterator& operator++() {
            ++_at;
            return *this;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a._at == b._at; }

    private:
        Dict* _dict;
        size_t _at;
    };

    SerializedDictionary() = default;
    SerializedDictionary(std::initializer_list<std::pair<TKey, TValue>> pairs) {
        for (const auto& [k, v] : pairs) Add(k, v);
    }

    size_t Count() const { return _broken ? 0 : keys.size(); }
    bool Empty() const { return Count() == 0; }

    Iterator<false> begin() { return {this, 0}; }
    Iterator<false> end() { return {this, Count()}; }
    Iterator<true> begin() const { return {this, 0}; }
    Iterator<true> end() const { return {this, Count()}; }

    std::span<const TKey> Keys() const { return {keys.data(), Count()}; }
    std::span<const TValue> Values() const { return {values.data(), Count()}; }

    bool ContainsKey(const TKey& key) const { return IndexOf(key) != kNone; }

    // The value for `key`, valid until the dictionary changes; nullptr when absent.
    TValue* Find(const TKey& key) {
        const size_t at = IndexOf(key);
        return at == kNone ? nullptr : &values[at];
    }
    const TValue* Find(const TKey& key) const {
        const size_t at = IndexOf(key);
        return at == kNone ? nullptr : &values[at];
    }
    bool TryGetValue(const TKey& key, TValue& value) const {
        const TValue* v = Find(key);
        if (!v) return false;
        value = *v;
        return true;
    }
    // Throws std::out_of_range when the key is absent.
    const TValue& At(const TKey& key) const {
        if (const TValue* v = Find(key)) return *v;
        throw std::out_of_range("The given key was not present in the dictionary.");
    }
    TValue& At(const TKey& key) {
        if (TValue* v = Find(key)) return *v;
        throw std::out_of_range("The given key was not present in the dictionary.");
    }
    // The value for `key`, added with a default value (at the end) when absent.
    TValue& operator[](const TKey& key) {
        if (TValue* v = Find(key)) return *v;
        Append(key, TValue{});
        return values.back();
    }

    // Throws SerializedDictionaryError when the key is already there.
    void Add(const TKey& key, TValue value) {
        if (!TryAdd(key, std::move(value))) throw SerializedDictionaryError(Detail::DuplicateKeyMessage(KeyText(key)));
    }
    bool TryAdd(const TKey& key, TValue value) {
        if (ContainsKey(key)) return false;
        Append(key, std::move(value));
        return true;
    }
    // Replaces the value of a present key in place, or adds the pair at the end.
    void Set(const TKey& key, TValue value) {
        if (TValue* v = Find(key)) *v = std::move(value);
        else Append(key, std::move(value));
    }
    bool Remove(const TKey& key) {
        const size_t at = IndexOf(key);
        if (at == kNone) return false;
        keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(at));
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(at));
        RebuildIndex();
        return true;
    }
    void Clear() {
        keys.clear();
        values.clear();
        _index.clear();
        _broken = false;
    }

    // ---- the stored form ----
    // The two lists as content stores them. Loaders fill them and then call OnAfterDeserialize.
    std::vector<TKey>& SerializedKeys() { return keys; }
    std::vector<TValue>& SerializedValues() { return values; }
    const std::vector<TKey>& SerializedKeys() const { return keys; }
    const std::vector<TValue>& SerializedValues() const { return values; }

    // The lists always hold the pairs in order, so there is nothing to copy before saving; after a failed
    // rebuild they still hold what was loaded, so saving never wipes authored pairs.
    void OnBeforeSerialize() {}

    // Rebuilds the dictionary from the stored lists. Throws SerializedDictionaryError when the counts differ
    // or a key repeats; the dictionary then reads as empty while the stored lists keep what was loaded.
    void OnAfterDeserialize() {
        const RebuildResult r = Rebuild();
        if (r.ok) return;
        if (r.duplicateAt == kNone) throw SerializedDictionaryError(Detail::CountMismatchMessage(keys.size(), values.size()));
        throw SerializedDictionaryError(Detail::DuplicateKeyMessage(KeyText(keys[r.duplicateAt])));
    }

    struct RebuildResult {
        bool ok = true;
        size_t duplicateAt = static_cast<size_t>(-1);  // index of the first repeated key, or none
    };
    // The rebuild without throwing (for loaders that report the error with its place in the file).
    RebuildResult Rebuild() {
        _broken = false;
        _index.clear();
        if (keys.size() != values.size()) {
            _broken = true;
            return {false, kNone};
        }
        for (size_t i = 0; i < keys.size(); ++i) {
            if (IndexOfIn(keys[i], i) != kNone) {
                _broken = true;
                _index.clear();
                return {false, i};
            }
            if (keys.size() > kLinearLimit) AddToIndex(keys[i], i);
        }
        return {};
    }

    static std::string KeyText(const TKey& key) {
        if constexpr (std::is_convertible_v<const TKey&, std::string>) return "'" + std::string(key) + "'";
        else if constexpr (Engine::NamedEnum<TKey>) return Engine::EnumToString(key);
        else if constexpr (std::is_enum_v<TKey>) return std::to_string(static_cast<long long>(key));
        else if constexpr (std::is_arithmetic_v<TKey>) return std::to_string(key);
        else return "?";
    }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    // Designer tables are mostly a handful of pairs: a scan beats hashing there; larger ones get an index.
    static constexpr size_t kLinearLimit = 12;
    static constexpr bool kHashable = Detail::HashableKey<TKey>;
    using Index = std::conditional_t<kHashable, std::unordered_map<TKey, size_t>, std::vector<char>>;

    size_t IndexOf(const TKey& key) const { return _broken ? kNone : IndexOfIn(key, keys.size()); }

    // Position of `key` among the first `count` stored keys.
    size_t IndexOfIn(const TKey& key, size_t count) const {
        if constexpr (kHashable) {
            if (!_index.empty()) {
                auto it = _index.find(key);
                return it != _index.end() && it->second < count ? it->second : kNone;
            }
        }
        for (size_t i = 0; i < count; ++i)
            if (keys[i] == key) return i;
        return kNone;
    }

    void AddToIndex(const TKey& key, size_t at) {
        if constexpr (kHashable) _index.emplace(key, at);
    }
    void RebuildIndex() {
        _index.clear();
        if (keys.size() > kLinearLimit)
            for (size_t i = 0; i < keys.size(); ++i) AddToIndex(keys[i], i);
    }

    void Append(const TKey& key, TValue value) {
        if (_broken) Clear();  // changing a dictionary whose load failed starts it afresh
        keys.push_back(key);
        values.push_back(std::move(value));
        if (keys.size() == kLinearLimit + 1) RebuildIndex();
        else if (keys.size() > kLinearLimit) AddToIndex(key, keys.size() - 1);
    }

    std::vector<TKey> keys;
    std::vector<TValue> values;
    Index _index;
    bool _broken = false;  // the last rebuild failed
};

}  // namespace Orvane::Variable
