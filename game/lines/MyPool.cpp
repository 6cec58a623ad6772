// Placeholder: the pools land with the line.
#include "game/lines/MyPool.h"

void MyPool::Awake() { instance = this; }
void MyPool::OnDestroy() {
    if (instance == this) instance = nullptr;
}
void MyPool::createPoolPrefab(const std::string&, int, bool) {}
void MyPool::createCreamPoolPrefab(const std::string&, const std::string&) {}
void MyPool::createCreamAniPoolPrefab(const std::string&) {}
bool MyPool::hasPool(std::string_view) const { return false; }
Mechanism* MyPool::getPoolItem(const std::string&, eng::GameObject*) { return nullptr; }
void MyPool::addPoolItem(const std::string&, Mechanism&, bool) {}
eng::GameObject* MyPool::getNewCreamAni(const std::string&, eng::GameObject*) { return nullptr; }
std::size_t MyPool::idleCount(std::string_view) const { return 0; }
std::size_t MyPool::createdCount(std::string_view) const { return 0; }
void MyPool::registerPool(const std::string&, std::string) {}
