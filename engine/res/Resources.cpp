/*
 * Resolves names to files below one process-wide asset root and reads them. find tries extensions
 * under Resources/, and loadText and fileName build on it, while readDataFile goes straight from
 * the root with the name as given. setRoot advances a generation counter that RootCache compares
 * before handing out its value.
 */
#include "engine/res/Resources.h"

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

namespace eng {
namespace {
std::filesystem::path& rootPath() {
    static std::filesystem::path p = "assets";
    return p;
}
// Starts at 1 because RootCache starts at 0, so a cache's first get takes the current generation.
std::uint64_t g_generation = 1;
} // namespace

void Resources::setRoot(std::filesystem::path root) {
    // Setting the same root again leaves the generation alone, so caches keep their contents.
    if (root == rootPath()) return;
    rootPath() = std::move(root);
    ++g_generation;
}
const std::filesystem::path& Resources::root() { return rootPath(); }
std::uint64_t Resources::generation() {
    return g_generation;
}

std::filesystem::path Resources::locateRoot(const std::filesystem::path& fallback) {
    std::error_code ec;
    // This link to the running program is specific to Linux; where it cannot be resolved, the
    // fallback is used.
    const auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) return fallback;
    // For /opt/game/bin/run this tries /opt/game/bin/assets, then /opt/game/assets. The Resources
    // check passes over an unrelated folder that happens to be called assets.
    for (const auto& dir : {exe.parent_path(), exe.parent_path().parent_path()}) {
        const auto candidate = dir / "assets";
        if (std::filesystem::is_directory(candidate / "Resources", ec)) return candidate;
    }
    return fallback;
}

std::optional<std::filesystem::path> Resources::find(std::string_view resourcePath) {
    // Resource paths are ours, but keep them inside the resource folder.
    const std::string rel(resourcePath);
    // The test is for the two characters anywhere, so a name such as "a..b" is refused as well. A
    // leading slash must go too, because joining an absolute path would discard the root.
    if (rel.empty() || rel.find("..") != std::string::npos || rel.front() == '/') return {};
    const auto base = rootPath() / "Resources" / rel;
    // The order decides which file wins when several share a name. The empty extension comes last
    // and serves paths that already carry one.
    for (const char* ext : {".json", ".txt", ""}) {
        std::filesystem::path p = base;
        // += appends to the file name itself; / would look for a child called ".json".
        p += ext;
        std::error_code ec;
        const auto status = std::filesystem::status(p, ec);
        if (std::filesystem::is_regular_file(status)) return p;
        // Something other than a regular file is reported, but the search goes on with the next
        // extension.
        if (std::filesystem::exists(status))
            log::error("resource " + rel + ": " + p.string() + " is " +
                       describeFileType(status.type()) + ", not a regular file");
    }
    return {};
}

std::optional<std::string> Resources::loadText(std::string_view resourcePath) {
    auto p = find(resourcePath);
    if (!p) return {};
    return readFile(*p);
}

std::string Resources::fileName(std::string_view resourcePath) {
    std::string name(resourcePath);
    if (auto p = find(resourcePath)) {
        const std::string found = p->string();
        const std::string base = (rootPath() / "Resources" / name).string();
        // The extension is whatever find added past the base: for "Scenes/game" the extra ".json"
        // is appended. A resource that is not found, or has no added extension, keeps its name
        // unchanged.
        if (found.size() > base.size()) name += found.substr(base.size());
    }
    return name;
}

std::optional<std::string> Resources::readDataFile(std::string_view relativePath) {
    const std::string rel(relativePath);
    if (rel.empty() || rel.find("..") != std::string::npos || rel.front() == '/') return {};
    return readFile(rootPath() / rel);
}

std::optional<std::string> Resources::readDataFile(std::string_view relativePath,
                                                   std::string& error) {
    const std::string rel(relativePath);
    if (rel.empty() || rel.find("..") != std::string::npos || rel.front() == '/') {
        error = "\"" + rel + "\" is not a path inside the asset folder";
        return {};
    }
    return readFile(rootPath() / rel, error);
}

std::optional<std::string> Resources::readFile(const std::filesystem::path& path) {
    FileRead r = readRegularFile(path);
    if (r.ok()) return std::move(r.bytes);
    if (r.status != FileRead::Status::Missing) log::error(r.error);
    return {};
}

std::optional<std::string> Resources::readFile(const std::filesystem::path& path,
                                               std::string& error) {
    FileRead r = readRegularFile(path);
    if (r.ok()) return std::move(r.bytes);
    error = std::move(r.error);
    return {};
}

} // namespace eng
