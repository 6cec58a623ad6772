#pragma once
// A map that remembers the order in which keys were added. The line map is
// walked in that order (lines are added in rising id order), and the save
// file keeps it, so a hash map would not do.

#include <algorithm>
#include <utility>
#include <vector>

template <class K, class V> class InsertionMap {
public:
    using Entry = std::pair<K, V>;

    V* find(const K& key) {
        for (auto& e : m_entries)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    const V* find(const K& key) const {
        for (auto& e : m_entries)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    bool contains(const K& key) const { return find(key) != nullptr; }

    // Adds a new key at the end, or replaces the value of an existing one in place.
    V& set(const K& key, V value) {
        if (V* v = find(key)) {
            *v = std::move(value);
            return *v;
        }
        m_entries.emplace_back(key, std::move(value));
        return m_entries.back().second;
    }
    bool erase(const K& key) {
        auto it = std::find_if(m_entries.begin(), m_entries.end(),
                               [&](const Entry& e) { return e.first == key; });
        if (it == m_entries.end()) return false;
        m_entries.erase(it);
        return true;
    }

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
};
