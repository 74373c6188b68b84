#pragma once

// Two small keyed containers:
//  - GenericMap<Key>: values of any copyable type under one key type, each remembering its type
//    (the topic registry keeps its topics in one);
//  - the metadata dictionary operations over std::map<std::string, std::string> (metadata of
//    composite maps, layers, rectangle areas and pose entries), some of whose entries hold numbers
//    as compact JSON text.
// Neither locks: the owner serialises access. Nothing here logs or waits.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>

namespace kiro {
namespace system {

template <class Key>
/// Values of any copyable type under one key type, each remembering its type (the topic registry
/// keeps its topics in one). Does not log or wait.
/// @tparam Key An ordered key type (std::map key).
/// @threadsafety None: the owner serialises access.
/// @ingroup api_util
class GenericMap {
public:
    /// An empty map.
    GenericMap() = default;
    /// Copies every value (deep copy).
    /// @param other The map to copy.
    GenericMap(const GenericMap& other) { copyFrom_(other); }
    /// Replaces the content with a deep copy; unchanged if a copy throws.
    /// @param other The map to copy.
    /// @return This map.
    GenericMap& operator=(const GenericMap& other) {
        if (this != &other) {
            GenericMap copy(other);
            innerDict_.swap(copy.innerDict_);
        }
        return *this;
    }
    /// Takes the other's values; the other is left empty.
    GenericMap(GenericMap&&) noexcept = default;
    /// Takes the other's values, releasing this one's.
    /// @return This map.
    GenericMap& operator=(GenericMap&&) noexcept = default;
    /// Destroys every value.
    ~GenericMap() = default;

    /// True when key is present and holds a value of exactly type T.
    template <class T>
    /// Whether key holds a value of exactly type T.
    /// @tparam T The type asked for.
    /// @param key The key.
    /// @return True when key is present and holds a value of exactly type T.
    bool contains(const Key& key) const {
        return find_<T>(key) != nullptr;
    }

    /// The value held under key. Throws std::out_of_range when key is absent or holds another type
    /// (test with contains<T> first).
    template <class T>
    /// The value held under key.
    /// @tparam T The type asked for (exactly the stored type).
    /// @param key The key.
    /// @return A reference, valid until the key is set again or erased.
    /// @throws std::out_of_range when key is absent or holds another type (test with contains<T> first).
    T& get(const Key& key) {
        T* value = find_<T>(key);
        if (!value) throw std::out_of_range("GenericMap: no value of the requested type under this key");
        return *value;
    }
    template <class T>
    /// The value held under key (read-only).
    /// @tparam T The type asked for (exactly the stored type).
    /// @param key The key.
    /// @return A reference, valid until the key is set again or erased.
    /// @throws std::out_of_range when key is absent or holds another type.
    const T& get(const Key& key) const {
        return const_cast<GenericMap*>(this)->get<T>(key);
    }

    /// Stores a copy of value under key, replacing whatever the key held, of any type. If copying
    /// value throws, the old value stays.
    template <class T>
    /// Stores a copy of value under key, replacing whatever the key held, of any type. If copying value
    /// throws, the old value stays.
    /// @tparam T The type to store.
    /// @param key The key.
    /// @param value The value to copy.
    void set(const Key& key, const T& value) {
        std::unique_ptr<abs_holder> fresh(new holder<T>(value));
        innerDict_[key] = std::move(fresh);
    }

    /// Removes key.
    /// @param key The key.
    /// @return False when it was absent.
    bool erase(const Key& key) { return innerDict_.erase(key) > 0; }
    /// The number of keys.
    /// @return The number of keys.
    std::size_t size() const { return innerDict_.size(); }

private:
    /// Type-erased holder of one value.
    class abs_holder {
    public:
        /// Destroys the value.
        virtual ~abs_holder() = default;
        /// The value's address.
        virtual void* value() = 0;
        /// The value's exact type.
        virtual const std::type_info& type() const = 0;
        /// A new holder with a copy of the value (owned by the caller).
        virtual abs_holder* clone() const = 0;
    };

    template <class T>
    /// The holder of a value of type T.
    class holder : public abs_holder {
    public:
        /// Holds a copy of v.
        explicit holder(const T& v) : held_(v) {}
        /// The value's address.
        void* value() override { return &held_; }
        /// typeid(T).
        const std::type_info& type() const override { return typeid(T); }
        /// A new holder with a copy of the value.
        abs_holder* clone() const override { return new holder<T>(held_); }

    private:
        T held_;
    };

    template <class T>
    T* find_(const Key& key) const {
        const auto it = innerDict_.find(key);
        if (it == innerDict_.end() || it->second->type() != typeid(T)) return nullptr;
        return static_cast<T*>(it->second->value());
    }

    void copyFrom_(const GenericMap& other) {
        for (const auto& entry : other.innerDict_) {
            innerDict_.emplace(entry.first, std::unique_ptr<abs_holder>(entry.second->clone()));
        }
    }

    std::map<Key, std::unique_ptr<abs_holder>> innerDict_;
};

// ---- Metadata dictionary ---------------------------------------------------------------------

/// The metadata dictionary of composite maps, layers, rectangle areas and pose entries: text values
/// under text keys; some entries hold numbers as compact JSON text.
/// @ingroup api_util
using MetadataDictionary = std::map<std::string, std::string>;

/// The dictionary itself (lets generic code treat a record and its dictionary alike).
/// @param dict The dictionary.
/// @return dict.
/// @ingroup api_util
inline MetadataDictionary& metadataRef(MetadataDictionary& dict) {
    return dict;
}
/// The dictionary itself, read-only.
/// @param dict The dictionary.
/// @return dict.
/// @ingroup api_util
inline const MetadataDictionary& metadataRef(const MetadataDictionary& dict) {
    return dict;
}

/// The value under key.
/// @param dict The dictionary.
/// @param key The key.
/// @return The value, valid while the entry exists.
/// @throws std::out_of_range when the key is absent.
/// @ingroup api_util
const std::string& metadataGet(const MetadataDictionary& dict, const std::string& key);
/// Inserts the entry or overwrites its value.
/// @param dict The dictionary.
/// @param key The key.
/// @param value The value.
/// @ingroup api_util
void metadataSet(MetadataDictionary& dict, const std::string& key, const std::string& value);
/// Reads an entry if present.
/// @param dict The dictionary.
/// @param key The key.
/// @param[out] out The value; unchanged when absent.
/// @return True when key is present.
/// @ingroup api_util
bool metadataTryGet(const MetadataDictionary& dict, const std::string& key, std::string& out);

/// Stores the compact JSON text of toJson<T>(value), line feed included (5 is stored as "5\n").
/// Instances exist for int and unsigned int. Throws only std::bad_alloc.
template <class T>
/// Stores the compact JSON text of toJson<T>(value), line feed included (5 is stored as "5\n").
/// Instances exist for int and unsigned int.
/// @tparam T int or unsigned int.
/// @param dict The dictionary.
/// @param key The key.
/// @param value The number.
/// @throws std::bad_alloc when memory runs out (only this).
/// @ingroup api_util
void metadataSetValue(MetadataDictionary& dict, const std::string& key, const T& value);

/// False (out unchanged) when key is absent or its text is not JSON; else out = fromJson<T> of
/// the parsed text and true. Throws the conversion's std::runtime_error when the JSON value does not
/// convert (a JSON string where a number is expected, or a number outside T's range). Instances for
/// int and unsigned int.
template <class T>
/// Reads a number stored as JSON text. Instances for int and unsigned int.
/// @tparam T int or unsigned int.
/// @param dict The dictionary.
/// @param key The key.
/// @param[out] out fromJson<T> of the parsed text; unchanged on false.
/// @return False when key is absent or its text is not JSON.
/// @throws std::runtime_error when the JSON value does not convert: a JSON string where a number is
/// expected, or a number outside T's range ("-1" for unsigned int, "4294967296" for int).
/// @ingroup api_util
bool metadataTryGetValue(const MetadataDictionary& dict, const std::string& key, T& out);

/// The int instance of metadataSetValue.
extern template void metadataSetValue<int>(MetadataDictionary&, const std::string&, const int&);
/// The unsigned int instance of metadataSetValue.
extern template void metadataSetValue<unsigned int>(MetadataDictionary&, const std::string&,
                                                    const unsigned int&);
/// The int instance of metadataTryGetValue.
/// @return See metadataTryGetValue.
extern template bool metadataTryGetValue<int>(const MetadataDictionary&, const std::string&, int&);
/// The unsigned int instance of metadataTryGetValue.
/// @return See metadataTryGetValue.
extern template bool metadataTryGetValue<unsigned int>(const MetadataDictionary&, const std::string&,
                                                       unsigned int&);

}  // namespace system
}  // namespace kiro
