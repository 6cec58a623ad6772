#pragma once
// Where the game's packaged files are, and reading them. The asset root holds
// Resources/ (templates, scenes, configuration by resource path) and the
// packed data files. On the desktop it sits next to the executables.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Resources {
public:
    static void setRoot(std::filesystem::path root);
    // The asset folder of an installed or copied build: "assets" beside the
    // running executable, else one folder up, else fallback (the build tree).
    static std::filesystem::path locateRoot(const std::filesystem::path& fallback);
    static const std::filesystem::path& root();
    // Changes whenever the root moves. Whatever keeps things read from below
    // the root compares it, so a tool or test that moves the root never sees
    // another root's files.
    static std::uint64_t generation();

    // A resource path such as "Config/ShopInfoJson" maps to a file under
    // Resources/; the extension is found (".json", ".txt", or none).
    static std::optional<std::filesystem::path> find(std::string_view resourcePath);
    static std::optional<std::string> loadText(std::string_view resourcePath);
    // The resource path as messages name it, with the extension found:
    // "Scenes/game" -> "Scenes/game.json".
    static std::string fileName(std::string_view resourcePath);

    // A packaged data file by its path below the asset root.
    static std::optional<std::string> readDataFile(std::string_view relativePath);
    static std::optional<std::string> readDataFile(std::string_view relativePath,
                                                   std::string& error);

    // Only regular files are read: anything else (a FIFO would block the game for good) is
    // refused. The first form logs why a file that exists was not read and stays quiet about
    // a missing one; the second leaves the reason, naming the path, in error.
    static std::optional<std::string> readFile(const std::filesystem::path& path);
    static std::optional<std::string> readFile(const std::filesystem::path& path,
                                               std::string& error);
};

// What a module keeps of files read below the asset root, emptied when the
// root moves.
template <class T> class RootCache {
public:
    T& get() {
        if (m_generation != Resources::generation()) {
            m_value = T{};
            m_generation = Resources::generation();
        }
        return m_value;
    }

private:
    T m_value{};
    std::uint64_t m_generation = 0;
};

} // namespace eng
