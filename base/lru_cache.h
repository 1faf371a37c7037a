// A small cache that keeps what was used most recently: the height tiles of a terrain folder, a
// FIT file's local message types, the raster maps' decoded images. Each value has a weight (1
// unless given: a tile, a local type; an image's bytes), and the cache drops the values used
// longest ago to keep the sum of weights within its capacity. Finding a value counts as a use,
// as putting one does.
//
// The caches it serves hold a handful to a few hundred values, so the values sit in one list,
// most recently used first, and a key is looked for along it: no hash a key.
#pragma once

#include <cstddef>
#include <iterator>
#include <list>
#include <utility>

template <class Key, class Value>
class LruCache {
  public:
    explicit LruCache(size_t capacity) : m_capacity(capacity) {}

    // The value kept under the key, which becomes the most recently used; null when none.
    Value* Find(const Key& key) {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (!(it->key == key)) continue;
            m_entries.splice(m_entries.begin(), m_entries, it);
            return &m_entries.front().value;
        }
        return nullptr;
    }

    // Drops the values used longest ago until weight more fits the capacity (or nothing is
    // left), handing each to dropped(key, value) as it goes.
    template <class Dropped>
    void MakeRoom(size_t weight, Dropped&& dropped) {
        while (!m_entries.empty() && m_weight + weight > m_capacity) {
            Entry& last = m_entries.back();
            m_weight -= last.weight;
            dropped(last.key, last.value);
            m_entries.pop_back();
        }
    }
    void MakeRoom(size_t weight) {
        MakeRoom(weight, [](const Key&, Value&) {});
    }

    // Keeps the value under the key (replacing the one it had) as the most recently used, after
    // making room for it. A value heavier than the whole capacity is kept all the same, alone.
    template <class Dropped>
    Value& Put(const Key& key, Value value, size_t weight, Dropped&& dropped) {
        Erase(key);
        MakeRoom(weight, std::forward<Dropped>(dropped));
        m_entries.push_front(Entry{key, std::move(value), weight});
        m_weight += weight;
        return m_entries.front().value;
    }
    Value& Put(const Key& key, Value value, size_t weight = 1) {
        return Put(key, std::move(value), weight, [](const Key&, Value&) {});
    }

    // False when the key had no value.
    bool Erase(const Key& key) {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (!(it->key == key)) continue;
            m_weight -= it->weight;
            m_entries.erase(it);
            return true;
        }
        return false;
    }
    void Clear() {
        m_entries.clear();
        m_weight = 0;
    }

    size_t Count() const { return m_entries.size(); }
    size_t Weight() const { return m_weight; }
    size_t Capacity() const { return m_capacity; }

  private:
    struct Entry {
        Key key;
        Value value;
        size_t weight;
    };

    std::list<Entry> m_entries;
    size_t m_capacity;
    size_t m_weight = 0;
};
