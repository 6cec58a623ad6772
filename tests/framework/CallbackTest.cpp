/*
 * Checks the multicast callback: an ordered chain of targets that can be joined with +, extended
 * with +=, cut with -= and called as one. Much of it is about identity, because removal depends on
 * when two targets count as equal. Bound methods compare by object and method, plain callables
 * only with copies of themselves. Chains behave as values: copies are independent, and a call
 * works through the targets present when it began.
 */
#include "game/framework/Callback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CommonWorkFlow::Callback;

// Writes to a log shared by several recorders, so the order of calls between them can be checked.
// The log must outlive the recorder, which holds only a pointer to it.
struct Recorder {
    std::vector<std::string>* log;
    std::string name;
    void On(int v) { log->push_back(name + ":" + std::to_string(v)); }
    void Other(int v) { log->push_back(name + " other:" + std::to_string(v)); }
};

TEST(Callback, CallsEveryTargetInOrderAndAnEmptyChainIsNone) {
    std::vector<std::string> log;
    Recorder a{&log, "a"}, b{&log, "b"};

    Callback<int> chain;
    EXPECT_TRUE(chain.empty());
    EXPECT_FALSE(chain);
    chain.invoke(0); // nothing to call, nothing happens

    chain += Callback<int>(&a, &Recorder::On);
    chain += [&log](int v) { log.push_back("lambda:" + std::to_string(v)); };
    chain += Callback<int>(&b, &Recorder::On);
    chain(7);
    EXPECT_EQ(log, (std::vector<std::string>{"a:7", "lambda:7", "b:7"}));

    chain.clear();
    EXPECT_TRUE(chain.empty());
}

TEST(Callback, AnEmptyFunctionMakesAnEmptyChain) {
    void (*none)(int) = nullptr;
    // A null function pointer, an empty std::function and a null object each give a chain without
    // targets, so nothing empty is stored that would fail when called.
    EXPECT_TRUE(Callback<int>(none).empty());
    EXPECT_TRUE(Callback<int>(std::function<void(int)>{}).empty());
    EXPECT_TRUE(Callback<int>(static_cast<Recorder*>(nullptr), &Recorder::On).empty());
}

TEST(Callback, BoundListenersAreTheSameWhenObjectAndMethodMatch) {
    std::vector<std::string> log;
    Recorder a{&log, "a"}, b{&log, "b"};

    EXPECT_EQ(Callback<int>(&a, &Recorder::On), Callback<int>(&a, &Recorder::On));
    EXPECT_FALSE(Callback<int>(&a, &Recorder::On) == Callback<int>(&b, &Recorder::On));
    // The same object with another method is a different listener, so both parts take part in the
    // comparison.
    EXPECT_FALSE(Callback<int>(&a, &Recorder::On) == Callback<int>(&a, &Recorder::Other));

    // A freshly bound listener removes the one added earlier.
    Callback<int> chain = Callback<int>(&a, &Recorder::On);
    chain += Callback<int>(&b, &Recorder::On);
    chain -= Callback<int>(&a, &Recorder::On);
    chain(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b:1"}));
}

TEST(Callback, PlainCallablesAreOnlyEqualToTheirCopies) {
    int calls = 0;
    auto body = [&calls](int) { ++calls; };
    Callback<int> first = body;
    // Built separately from the same lambda, this one gets an identity of its own. To remove a
    // plain callable later, a caller has to keep a copy of the callback that was added.
    Callback<int> second = body; // same code, another listener
    EXPECT_FALSE(first == second);

    Callback<int> chain = first;
    chain -= second;
    EXPECT_EQ(chain.size(), 1u);
    chain -= first; // a copy of the listener that was added
    EXPECT_TRUE(chain.empty());
}

TEST(Callback, RemovalTakesTheLastOccurrenceOnly) {
    std::vector<std::string> log;
    Recorder a{&log, "a"}, b{&log, "b"}, c{&log, "c"};
    const Callback<int> A(&a, &Recorder::On), B(&b, &Recorder::On), C(&c, &Recorder::On);

    Callback<int> chain = A + B + A;
    chain -= A;
    // Taking the last A from A, B, A leaves A, B; taking the first would leave B, A.
    EXPECT_EQ(chain, A + B);

    // A chain is removed as a contiguous run; elsewhere it is not found.
    Callback<int> longer = A + B + C + A + B;
    longer -= A + B;
    EXPECT_EQ(longer, A + B + C);
    // A and C are both in A, B, C but not next to each other, so the run is not found and nothing
    // is removed, not even one of them.
    longer -= A + C;
    EXPECT_EQ(longer, A + B + C);

    // Removing something absent changes nothing.
    Callback<int> single = B;
    single -= C;
    EXPECT_EQ(single, B);
}

struct BaseOne {
    virtual ~BaseOne() = default;
    int ones = 0;
};
struct BaseTwo {
    virtual ~BaseTwo() = default;
    virtual void Hit() { ++hits; }
    int hits = 0;
};
// Both bases hold data and virtual functions, so the second one lies at a different address inside
// the object. The override adds 10 where the base adds 1, which tells the two apart.
struct Both : BaseOne, BaseTwo {
    void Hit() override { hits += 10; }
};

TEST(Callback, OneObjectThroughAnyBaseIsOneTarget) {
    Both object;
    BaseTwo* asSecondBase = &object; // a different address than &object
    ASSERT_NE(static_cast<void*>(asSecondBase), static_cast<void*>(&object));

    // Bound once through the derived pointer and once through the second base. The two must
    // compare equal, or a listener added in one form could not be removed in the other.
    Callback<> chain(&object, &BaseTwo::Hit);
    EXPECT_EQ(chain, Callback<>(asSecondBase, &BaseTwo::Hit));
    chain -= Callback<>(asSecondBase, &BaseTwo::Hit);
    EXPECT_TRUE(chain.empty());

    // Virtual methods still dispatch to the override.
    Callback<>(asSecondBase, &BaseTwo::Hit).invoke();
    EXPECT_EQ(object.hits, 10);
}

TEST(Callback, ChangesMadeWhileInvokingApplyFromTheNextCall) {
    Callback<> chain;
    std::vector<std::string> log;
    Callback<> late = [&log] { log.push_back("late"); };
    Callback<> added = [&log] { log.push_back("added"); };
    // Captures the chain by reference and edits it while it is being called. The call in progress
    // must not notice, so late still runs after its removal.
    chain += [&] {
        log.push_back("first");
        chain -= late;
        chain += added;
    };
    chain += late;

    chain.invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
    log.clear();
    chain.invoke();
    // late is gone and added runs once: the copy that first adds now waits
    // for the call after this one.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

TEST(Callback, CopiesDoNotShareLaterChanges) {
    int a = 0, b = 0;
    Callback<> original = [&a] { ++a; };
    Callback<> copy = original;
    // Adding to the copy must leave the original with its single target, so only a is counted.
    copy += [&b] { ++b; };
    original.invoke();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(copy.size(), 2u);
}

TEST(Callback, PassesEveryArgument) {
    std::string seen;
    Callback<int, std::string, double, char> four =
        [&seen](int i, std::string s, double d, char c) {
            seen = std::to_string(i) + s + std::to_string(static_cast<int>(d)) + c;
        };
    four.invoke(1, "two", 3.0, '4');
    // The arguments arrive in order and with their own types; 3.0 is cut to 3 before it is
    // written, which gives "1", "two", "3", "4".
    EXPECT_EQ(seen, "1two34");
}

} // namespace
