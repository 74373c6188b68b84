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
class GenericMap {
public:
    GenericMap() = default;
    GenericMap(const GenericMap& other) { copyFrom_(other); }
    GenericMap& operator=(const GenericMap& other) {
        if (this != &other) {
            GenericMap copy(other);
            innerDict_.swap(copy.innerDict_);
        }
        return *this;
    }
    GenericMap(GenericMap&&) noexcept = default;
    GenericMap& operator=(GenericMap&&) noexcept = default;
    ~GenericMap() = default;

    /// True when key is present and holds a value of exactly type T.
    template <class T>
    bool contains(const Key& key) const {
        return find_<T>(key) != nullptr;
    }

    /// The value held under key. Throws std::out_of_range when key is absent or holds another type
    /// (test with contains<T> first).
    template <class T>
    T& get(const Key& key) {
        T* value = find_<T>(key);
        if (!value) throw std::out_of_range("GenericMap: no value of the requested type under this key");
        return *value;
    }
    template <class T>
    const T& get(const Key& key) const {
        return const_cast<GenericMap*>(this)->get<T>(key);
    }

    /// Stores a copy of value under key, replacing whatever the key held, of any type. If copying
    /// value throws, the old value stays.
    template <class T>
    void set(const Key& key, const T& value) {
        std::unique_ptr<abs_holder> fresh(new holder<T>(value));
        innerDict_[key] = std::move(fresh);
    }

    /// Removes key; false when it was absent.
    bool erase(const Key& key) { return innerDict_.erase(key) > 0; }
    std::size_t size() const { return innerDict_.size(); }

private:
    class abs_holder {
    public:
        virtual ~abs_holder() = default;
        virtual void* value() = 0;
        virtual const std::type_info& type() const = 0;
        virtual abs_holder* clone() const = 0;
    };

    template <class T>
    class holder : public abs_holder {
    public:
        explicit holder(const T& v) : held_(v) {}
        void* value() override { return &held_; }
        const std::type_info& type() const override { return typeid(T); }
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

using MetadataDictionary = std::map<std::string, std::string>;

inline MetadataDictionary& metadataRef(MetadataDictionary& dict) {
    return dict;
}
inline const MetadataDictionary& metadataRef(const MetadataDictionary& dict) {
    return dict;
}

/// The value under key. Throws std::out_of_range when the key is absent.
const std::string& metadataGet(const MetadataDictionary& dict, const std::string& key);
/// Inserts the entry or overwrites its value.
void metadataSet(MetadataDictionary& dict, const std::string& key, const std::string& value);
/// True and out = the value when key is present; false with out unchanged otherwise.
bool metadataTryGet(const MetadataDictionary& dict, const std::string& key, std::string& out);

/// Stores the compact JSON text of toJson<T>(value), line feed included (5 is stored as "5\n").
/// Instances exist for int and unsigned int. Throws only std::bad_alloc.
template <class T>
void metadataSetValue(MetadataDictionary& dict, const std::string& key, const T& value);

/// False (out unchanged) when key is absent or its text is not JSON; else out = fromJson<T> of
/// the parsed text and true. Throws the conversion's std::runtime_error when the JSON holds a value
/// of another kind (a JSON string where a number is expected). Instances for int and unsigned int.
template <class T>
bool metadataTryGetValue(const MetadataDictionary& dict, const std::string& key, T& out);

extern template void metadataSetValue<int>(MetadataDictionary&, const std::string&, const int&);
extern template void metadataSetValue<unsigned int>(MetadataDictionary&, const std::string&,
                                                    const unsigned int&);
extern template bool metadataTryGetValue<int>(const MetadataDictionary&, const std::string&, int&);
extern template bool metadataTryGetValue<unsigned int>(const MetadataDictionary&, const std::string&,
                                                       unsigned int&);

}  // namespace system
}  // namespace kiro
