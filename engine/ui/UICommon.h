#pragma once
// Small pieces every widget shares: listener lists for widget events, and
// references from one UI node to another that survive the other going away.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace eng::ui {

// Listeners of a widget event (a click, a changed value). Listeners may add
// or remove listeners, or destroy the widget, while the event is delivered:
// each delivery walks a copy.
template <class... Args> class Signal {
public:
    using Listener = std::function<void(Args...)>;

    int addListener(Listener listener) {
        m_listeners.push_back({++m_nextId, std::make_shared<Listener>(std::move(listener))});
        return m_nextId;
    }
    void removeListener(int id) {
        m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                         [id](const Entry& e) { return e.id == id; }),
                          m_listeners.end());
    }
    void removeAllListeners() { m_listeners.clear(); }
    std::size_t listenerCount() const { return m_listeners.size(); }

    void invoke(Args... args) const {
        const auto snapshot = m_listeners;
        for (const auto& e : snapshot)
            if (*e.fn) (*e.fn)(args...);
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Listener> fn;
    };
    std::vector<Entry> m_listeners;
    int m_nextId = 0;
};

// Finds a node from another: "" is none, "." the node itself, ".." its
// parent, and names step down ("../Fill Area/Fill").
GameObject* findRelative(GameObject& from, std::string_view path);

// A reference to a component on another node. Files name the node by a path
// relative to the owner, resolved on first use; code sets it directly. It
// reads as empty once the component or its node is destroyed.
template <class T> class UIRef {
public:
    void setPath(std::string path) {
        m_path = std::move(path);
        m_resolved = false;
        m_target.reset();
    }
    void set(T* target) {
        m_path.clear();
        m_resolved = true;
        m_target = target;
    }
    const std::string& path() const { return m_path; }

    T* get(const Component& owner) const {
        if (!m_resolved) {
            // A file's node may not exist yet while the file is still being
            // built (children come after their parent's components): look
            // again next time until it is found.
            T* found = nullptr;
            if (!m_path.empty())
                if (GameObject* o = findRelative(owner.gameObject(), m_path))
                    found = o->GetComponent<T>();
            m_resolved = found != nullptr || m_path.empty();
            m_target = found;
        }
        return m_target.get();
    }

private:
    std::string m_path;
    mutable bool m_resolved = true;
    mutable Handle<T> m_target;
};

} // namespace eng::ui
