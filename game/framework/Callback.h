#pragma once
// Notification chains: the way one part of the game hands another something
// to call back later (a video's end, a native message, a web answer, the
// choice in a dialog).
//
//   Callback<int> onClosed;
//   onClosed += Callback<int>(this, &Panel::OnVideoClosed);  // bound method
//   onClosed += [](int state) { ... };                       // plain callable
//   onClosed.invoke(2);
//   onClosed -= Callback<int>(this, &Panel::OnVideoClosed);  // same listener
//
// A chain is an immutable list shared between copies: changing one copy never
// touches a list that is being invoked, so targets added or removed by a
// running target only take part in later calls.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace CommonWorkFlow {

template <class... Args>
class Callback {
public:
    Callback() = default;

    // A plain callable. It is equal only to copies of itself, never to
    // another callable, even one with the same code. An empty function
    // (a null pointer, an empty std::function) makes an empty chain.
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> &&
                 std::is_invocable_v<std::decay_t<F>&, Args...>)
    Callback(F&& fn) { // NOLINT: implicit, so a lambda can be passed where a callback is taken
        std::function<void(Args...)> f(std::forward<F>(fn));
        if (!f) return;
        Target t;
        t.fn = std::move(f);
        t.token = nextToken();
        m_targets = std::make_shared<const List>(List{std::move(t)});
    }

    // A method bound to its object; two of these are the same listener when
    // they name the same method of the same object. A null object or method
    // makes an empty chain.
    template <class O, class C, class M>
        requires(std::is_function_v<M> && std::is_base_of_v<C, O>)
    Callback(O* object, M C::*method) {
        if (!object || !method) return;
        Target t;
        t.fn = [object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); };
        // The complete object's address, so that one object reached through
        // different bases is still one target.
        if constexpr (std::is_polymorphic_v<O>)
            t.object = dynamic_cast<const volatile void*>(object);
        else
            t.object = static_cast<const volatile void*>(object);
        using Pointer = M C::*;
        t.methodType = std::type_index(typeid(Pointer));
        t.method = std::make_shared<const Pointer>(method);
        t.sameMethod = [](const void* a, const void* b) {
            return *static_cast<const Pointer*>(a) == *static_cast<const Pointer*>(b);
        };
        m_targets = std::make_shared<const List>(List{std::move(t)});
    }

    // Appends every target of other, in its order.
    Callback& operator+=(const Callback& other) {
        if (other.empty()) return *this;
        List next = list();
        next.insert(next.end(), other.list().begin(), other.list().end());
        m_targets = std::make_shared<const List>(std::move(next));
        return *this;
    }

    // Removes the last occurrence of other's targets as a contiguous run, or
    // when other is a single target, its last occurrence. A chain that does
    // not hold it is left as it is.
    Callback& operator-=(const Callback& other) {
        if (empty() || other.empty()) return *this;
        const List& mine = list();
        const List& theirs = other.list();
        if (theirs.size() > mine.size()) return *this;
        for (std::size_t start = mine.size() - theirs.size() + 1; start-- > 0;) {
            bool match = true;
            for (std::size_t i = 0; i < theirs.size() && match; ++i)
                match = mine[start + i].sameAs(theirs[i]);
            if (!match) continue;
            List next;
            next.reserve(mine.size() - theirs.size());
            const auto from = mine.begin() + static_cast<std::ptrdiff_t>(start);
            next.insert(next.end(), mine.begin(), from);
            next.insert(next.end(), from + static_cast<std::ptrdiff_t>(theirs.size()), mine.end());
            m_targets = next.empty() ? nullptr : std::make_shared<const List>(std::move(next));
            break;
        }
        return *this;
    }

    friend Callback operator+(Callback a, const Callback& b) { return a += b; }
    friend Callback operator-(Callback a, const Callback& b) { return a -= b; }

    void clear() { m_targets.reset(); }
    bool empty() const { return !m_targets || m_targets->empty(); }
    explicit operator bool() const { return !empty(); }
    std::size_t size() const { return m_targets ? m_targets->size() : 0; }

    // Whether every target of other (a single listener, usually) is in this chain.
    bool contains(const Callback& other) const {
        if (other.empty()) return false;
        for (const Target& t : other.list()) {
            bool found = false;
            for (const Target& mine : list())
                if (mine.sameAs(t)) {
                    found = true;
                    break;
                }
            if (!found) return false;
        }
        return true;
    }

    // Calls every target in the order they were added. The list is pinned for
    // the whole call, whatever the targets do to this chain meanwhile.
    void invoke(Args... args) const {
        const std::shared_ptr<const List> pinned = m_targets;
        if (!pinned) return;
        for (const Target& t : *pinned) t.fn(args...);
    }
    void operator()(Args... args) const { invoke(std::forward<Args>(args)...); }

    // Same targets in the same order.
    friend bool operator==(const Callback& a, const Callback& b) {
        const List& x = a.list();
        const List& y = b.list();
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!x[i].sameAs(y[i])) return false;
        return true;
    }

private:
    struct Target {
        std::function<void(Args...)> fn;
        // Bound methods: the object and the method, compared through a
        // function that knows the method pointer's real type.
        const volatile void* object = nullptr;
        std::type_index methodType = std::type_index(typeid(void));
        std::shared_ptr<const void> method;
        bool (*sameMethod)(const void*, const void*) = nullptr;
        // Plain callables: an identity shared by copies only.
        std::uint64_t token = 0;

        bool sameAs(const Target& o) const {
            if (token != 0 || o.token != 0) return token == o.token;
            return object == o.object && methodType == o.methodType &&
                   sameMethod(method.get(), o.method.get());
        }
    };
    using List = std::vector<Target>;

    const List& list() const {
        static const List none;
        return m_targets ? *m_targets : none;
    }

    static std::uint64_t nextToken() {
        static std::atomic<std::uint64_t> counter{0};
        return ++counter;
    }

    std::shared_ptr<const List> m_targets;
};

} // namespace CommonWorkFlow
