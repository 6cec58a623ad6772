// sw_atlaspack: turns a folder of SVG files into one sprite atlas, a PNG
// and its JSON index (the format SpriteAtlas reads).
//
//   sw_atlaspack [--scale S] [--padding N] [--ppu N] [--max-size N] FOLDER OUT
//
// writes OUT.png and OUT.json. Each FOLDER/<name>.svg becomes sprite <name>,
// drawn at its own pixel size times S (art is drawn for the 1080-wide
// reference canvas, so 1 is the shipping scale). An optional FOLDER/<name>.json
// gives {"pivot": [x, y]} (normalised from the bottom-left, default the
// centre) and {"border": [left, bottom, right, top]} (9-slice, in SVG
// pixels). The PNG holds premultiplied RGBA, which is what the renderer
// draws with. Sprites are packed in name order, so the same folder always
// gives the same files.

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <librsvg/rsvg.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stb_image_write.h>
#include <stb_rect_pack.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Options {
    double scale = 1.0;
    int padding = 2;
    double pixelsPerUnit = 100.0;
    int maxSize = 4096;
    fs::path folder;
    fs::path out;
};

struct Image {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // premultiplied
    double pivot[2] = {0.5, 0.5};
    double border[4] = {0, 0, 0, 0};
    bool hasBorder = false;
    int x = 0, y = 0;
};

[[noreturn]] void fail(const std::string& message) {
    std::cerr << "sw_atlaspack: " << message << "\n";
    std::exit(1);
}

const char* kUsage =
    "usage: sw_atlaspack [--scale S] [--padding N] [--ppu N] [--max-size N] FOLDER OUT\n";

Options parse(int argc, char** argv) {
    Options o;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) fail(a + " needs a value");
            return argv[++i];
        };
        try {
            if (a == "--scale")
                o.scale = std::stod(value());
            else if (a == "--padding")
                o.padding = std::stoi(value());
            else if (a == "--ppu")
                o.pixelsPerUnit = std::stod(value());
            else if (a == "--max-size")
                o.maxSize = std::stoi(value());
            else if (a == "--help") {
                std::cout << kUsage;
                std::exit(0);
            } else if (a.rfind("--", 0) == 0)
                fail("unknown option " + a);
            else
                positional.push_back(a);
        } catch (const std::logic_error&) {
            fail("bad value for " + a);
        }
    }
    if (positional.size() != 2) {
        std::cerr << kUsage;
        std::exit(2);
    }
    if (!(o.scale > 0) || o.padding < 0 || !(o.pixelsPerUnit > 0) || o.maxSize < 1)
        fail("scale, pixels per unit and size must be positive, padding not negative");
    o.folder = positional[0];
    o.out = positional[1];
    return o;
}

void readSidecar(const fs::path& file, Image& img, double scale) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (!doc.is_object()) fail(file.string() + " is not a JSON object");
    const auto numbers = [&](const char* key, std::size_t n, double* out) {
        auto it = doc.find(key);
        if (it == doc.end()) return false;
        if (!it->is_array() || it->size() != n)
            fail(file.string() + ": \"" + key + "\" needs " + std::to_string(n) + " numbers");
        for (std::size_t i = 0; i < n; ++i) {
            if (!(*it)[i].is_number()) fail(file.string() + ": \"" + key + "\" needs numbers");
            out[i] = (*it)[i].get<double>();
        }
        return true;
    };
    numbers("pivot", 2, img.pivot);
    if (numbers("border", 4, img.border)) {
        img.hasBorder = true;
        for (double& b : img.border)
            b *= scale;
    }
}

Image rasterise(const fs::path& svg, double scale) {
    Image img;
    img.name = svg.stem().string();
    GError* err = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(svg.c_str(), &err);
    if (!handle) {
        const std::string why = err ? err->message : "unknown error";
        if (err) g_error_free(err);
        fail("cannot read " + svg.string() + ": " + why);
    }
    rsvg_handle_set_dpi(handle, 96.0);
    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        // Only a viewBox: its units are taken as pixels.
        gboolean hasW, hasH, hasViewBox;
        RsvgLength lw, lh;
        RsvgRectangle viewBox;
        rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasViewBox, &viewBox);
        if (!hasViewBox) fail(svg.string() + " has neither a pixel size nor a viewBox");
        w = viewBox.width;
        h = viewBox.height;
    }
    img.width = std::max(1, static_cast<int>(std::ceil(w * scale - 1e-6)));
    img.height = std::max(1, static_cast<int>(std::ceil(h * scale - 1e-6)));

    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, w * scale, h * scale};
    if (!rsvg_handle_render_document(handle, cr, &viewport, &err)) {
        const std::string why = err ? err->message : "unknown error";
        if (err) g_error_free(err);
        fail("cannot draw " + svg.string() + ": " + why);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    // Cairo's ARGB32 is premultiplied, one native-endian 32-bit word per
    // pixel; the renderer wants premultiplied R, G, B, A bytes.
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    img.rgba.resize(static_cast<std::size_t>(img.width) * img.height * 4);
    for (int y = 0; y < img.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        std::uint8_t* dst = &img.rgba[static_cast<std::size_t>(y) * img.width * 4];
        for (int x = 0; x < img.width; ++x) {
            const std::uint32_t p = row[x];
            dst[x * 4 + 0] = static_cast<std::uint8_t>(p >> 16);
            dst[x * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
            dst[x * 4 + 2] = static_cast<std::uint8_t>(p);
            dst[x * 4 + 3] = static_cast<std::uint8_t>(p >> 24);
        }
    }
    cairo_surface_destroy(surface);
    g_object_unref(handle);

    const fs::path sidecar = fs::path(svg).replace_extension(".json");
    if (fs::exists(sidecar)) readSidecar(sidecar, img, scale);
    return img;
}

// Places every image in a W x H page; false when they do not all fit.
bool tryPack(std::vector<Image>& images, int width, int height, int padding) {
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(width));
    stbrp_context ctx;
    stbrp_init_target(&ctx, width, height, nodes.data(), static_cast<int>(nodes.size()));
    std::vector<stbrp_rect> rects(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        rects[i].w = images[i].width + padding;
        rects[i].h = images[i].height + padding;
    }
    if (!stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size()))) return false;
    // Each sprite sits in the middle of its padded cell, so its edge pixels
    // can be repeated outwards on every side (see extrude).
    for (const auto& r : rects) {
        images[static_cast<std::size_t>(r.id)].x = r.x + padding / 2;
        images[static_cast<std::size_t>(r.id)].y = r.y + padding / 2;
    }
    return true;
}

// The smallest power-of-two page (by area, then the squarer) that holds all.
void pack(std::vector<Image>& images, const Options& o, int& width, int& height) {
    long long area = 0;
    int widest = 1, tallest = 1;
    for (const auto& img : images) {
        area += static_cast<long long>(img.width + o.padding) * (img.height + o.padding);
        widest = std::max(widest, img.width + o.padding);
        tallest = std::max(tallest, img.height + o.padding);
    }
    std::vector<std::pair<int, int>> pages;
    for (int w = 1; w <= o.maxSize; w *= 2)
        for (int h = 1; h <= o.maxSize; h *= 2)
            if (w >= widest && h >= tallest && static_cast<long long>(w) * h >= area)
                pages.emplace_back(w, h);
    std::sort(pages.begin(), pages.end(), [](auto a, auto b) {
        const long long aa = 1LL * a.first * a.second, bb = 1LL * b.first * b.second;
        if (aa != bb) return aa < bb;
        return std::abs(a.first - a.second) < std::abs(b.first - b.second) ||
               (std::abs(a.first - a.second) == std::abs(b.first - b.second) && a.first > b.first);
    });
    for (auto [w, h] : pages) {
        if (tryPack(images, w, h, o.padding)) {
            width = w;
            height = h;
            return;
        }
    }
    fail("the sprites of " + o.folder.string() + " do not fit in " + std::to_string(o.maxSize) +
         "x" + std::to_string(o.maxSize) + "; split the folder or lower --scale");
}

// Repeats a sprite's outermost pixels into the padding around it. Filtering
// at the sprite's edge then blends with copies of its own pixels instead of
// the transparent gap, so a small sprite stretched across the screen (a
// veil, a bar) keeps solid edges.
void extrude(std::vector<std::uint8_t>& page, int pageWidth, int pageHeight, const Image& img,
             int amount) {
    auto px = [&](int x, int y) { return &page[(static_cast<std::size_t>(y) * pageWidth + x) * 4]; };
    for (int e = 1; e <= amount; ++e) {
        for (int row = 0; row < img.height; ++row) {
            const int y = img.y + row;
            if (img.x - e >= 0) std::copy_n(px(img.x, y), 4, px(img.x - e, y));
            if (img.x + img.width - 1 + e < pageWidth)
                std::copy_n(px(img.x + img.width - 1, y), 4, px(img.x + img.width - 1 + e, y));
        }
        const int x0 = std::max(0, img.x - amount);
        const int x1 = std::min(pageWidth, img.x + img.width + amount);
        if (img.y - e >= 0)
            std::copy(px(x0, img.y), px(x1, img.y), px(x0, img.y - e));
        if (img.y + img.height - 1 + e < pageHeight)
            std::copy(px(x0, img.y + img.height - 1), px(x1, img.y + img.height - 1),
                      px(x0, img.y + img.height - 1 + e));
    }
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) fail("cannot write " + path.string());
}

} // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    std::error_code ec;
    if (!fs::is_directory(o.folder, ec)) fail("no folder " + o.folder.string());

    std::vector<fs::path> svgs;
    for (const auto& e : fs::directory_iterator(o.folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".svg") svgs.push_back(e.path());
    std::sort(svgs.begin(), svgs.end());

    std::vector<Image> images;
    images.reserve(svgs.size());
    for (const auto& svg : svgs)
        images.push_back(rasterise(svg, o.scale));

    // An empty folder still gives a valid atlas, so art can arrive later.
    int width = 1, height = 1;
    if (!images.empty()) pack(images, o, width, height);

    std::vector<std::uint8_t> page(static_cast<std::size_t>(width) * height * 4, 0);
    nlohmann::json sprites = nlohmann::json::object();
    for (const auto& img : images) {
        for (int row = 0; row < img.height; ++row)
            std::copy_n(&img.rgba[static_cast<std::size_t>(row) * img.width * 4], img.width * 4,
                        &page[(static_cast<std::size_t>(img.y + row) * width + img.x) * 4]);
        extrude(page, width, height, img, o.padding / 2);
        nlohmann::json entry;
        entry["rect"] = {img.x, img.y, img.width, img.height};
        entry["pivot"] = {img.pivot[0], img.pivot[1]};
        if (img.hasBorder)
            entry["border"] = {img.border[0], img.border[1], img.border[2], img.border[3]};
        sprites[img.name] = std::move(entry);
    }

    if (o.out.has_parent_path()) fs::create_directories(o.out.parent_path(), ec);
    const fs::path png = fs::path(o.out.string() + ".png");
    const fs::path index = fs::path(o.out.string() + ".json");
    if (!stbi_write_png(png.c_str(), width, height, 4, page.data(), width * 4))
        fail("cannot write " + png.string());

    // One sprite a line: the index stays readable and diffs stay small.
    std::string text = "{\n";
    text += " \"texture\": " + nlohmann::json(png.filename().string()).dump() + ",\n";
    text += " \"width\": " + std::to_string(width) + ",\n";
    text += " \"height\": " + std::to_string(height) + ",\n";
    text += " \"premultiplied\": true,\n";
    text += " \"pixelsPerUnit\": " + nlohmann::json(o.pixelsPerUnit).dump() + ",\n";
    text += " \"scale\": " + nlohmann::json(o.scale).dump() + ",\n";
    text += " \"sprites\": {";
    bool first = true;
    for (const auto& [name, entry] : sprites.items()) {
        text += first ? "\n" : ",\n";
        text += "  " + nlohmann::json(name).dump() + ": " + entry.dump();
        first = false;
    }
    text += first ? "}\n}\n" : "\n }\n}\n";
    writeFile(index, text);
    return 0;
}
