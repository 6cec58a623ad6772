/*
 * Reads the font list into tables of faces and languages, opens a font file when one of its faces
 * is first needed, and renders glyphs to coverage bitmaps. load() rebuilds the tables in Impl;
 * glyph lookup, metrics and rendering go through face(), which opens a face on demand or returns
 * null. A FaceId is a position in Impl::faces, so ids, Face pointers and references into the
 * library hold only until the next load(). Glyph slots, the stroker and the file table are changed
 * without a lock, so calls must not overlap across threads.
 */
#include "engine/text/FontLibrary.h"

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "engine/text/FontFace.h"

#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

namespace eng::text {

// Owns the FreeType and HarfBuzz handles. Face has no destructor that frees its own, so faces may
// only be dropped through reset().
struct FontLibrary::Impl {
    FT_Library ft = nullptr;
    FT_Stroker stroker = nullptr;
    std::filesystem::path dir;
    std::vector<std::unique_ptr<Face>> faces;
    std::vector<LanguageFonts> languages;
    // Faces of one collection share the file's bytes.
    std::map<std::string, std::shared_ptr<const std::string>> files;
    // Counts each file once, however many faces share it.
    std::size_t loadedBytes = 0;
    // In em; 0 means the list gives none and faces keep their own height.
    float lineHeight = 0;

    // Handles go before the tables, because FreeType and HarfBuzz read straight from the bytes
    // that faces and files keep alive. The library, the stroker and dir survive, so load() can
    // start again at once.
    void reset() {
        for (auto& f : faces) {
            if (f->hb) hb_font_destroy(f->hb);
            if (f->ft) FT_Done_Face(f->ft);
        }
        faces.clear();
        languages.clear();
        files.clear();
        loadedBytes = 0;
        lineHeight = 0;
    }

    // The order is fixed: faces and stroker belong to the FreeType library and must be released
    // before it.
    ~Impl() {
        reset();
        if (stroker) FT_Stroker_Done(stroker);
        if (ft) FT_Done_FreeType(ft);
    }

    // Called by face() once per face. On failure f.ft stays null, which is how face() tells that
    // the face cannot be used.
    bool open(Face& f) {
        // Set before anything can fail, so a missing or broken file is read and logged once for
        // this face, not on every glyph.
        f.attempted = true;
        // Creates an empty entry on first sight of the file. If the read fails the entry stays
        // null, and another face of the same file tries again.
        auto& bytes = files[f.info.file];
        if (!bytes) {
            auto data = Resources::readFile(dir / f.info.file);
            if (!data) {
                log::error("text: cannot read font " + (dir / f.info.file).string());
                return false;
            }
            loadedBytes += data->size();
            bytes = std::make_shared<const std::string>(std::move(*data));
        }
        // The face keeps its own share of the bytes, since neither library copies them: both use
        // this memory for as long as the face is open.
        f.bytes = bytes;
        const auto* data = reinterpret_cast<const FT_Byte*>(bytes->data());
        if (FT_New_Memory_Face(ft, data, static_cast<FT_Long>(bytes->size()), f.info.index,
                               &f.ft) != 0) {
            log::error("text: FreeType cannot open " + f.info.file + " face " +
                       std::to_string(f.info.index));
            f.ft = nullptr;
            return false;
        }
        hb_blob_t* blob = hb_blob_create(bytes->data(), static_cast<unsigned>(bytes->size()),
                                         HB_MEMORY_MODE_READONLY, nullptr, nullptr);
        hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(f.info.index));
        f.hb = hb_font_create(hbFace);
        // The font holds a reference to its face and the face one to the blob, so dropping the
        // local references leaves f.hb as the only handle to destroy later.
        hb_face_destroy(hbFace);
        hb_blob_destroy(blob);

        // Shaping runs in font units (the default scale), so one shaping
        // result serves every pixel size the best fit tries.
        const int upem = std::max(1, static_cast<int>(hb_face_get_upem(hb_font_get_face(f.hb))));
        f.emPerUnit = 1.0f / static_cast<float>(upem);
        hb_font_extents_t ext{};
        hb_font_get_h_extents(f.hb, &ext);
        f.metrics.unitsPerEm = upem;
        f.metrics.ascender = static_cast<float>(ext.ascender) * f.emPerUnit;
        // HarfBuzz gives the descender as negative below the baseline, hence the sign change. With
        // 1000 units per em, 880 and -120 become 0.88 and 0.12.
        f.metrics.descender = static_cast<float>(-ext.descender) * f.emPerUnit;
        f.metrics.lineGap = static_cast<float>(ext.line_gap) * f.emPerUnit;
        return true;
    }
};

FontLibrary::FontLibrary() : m(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&m->ft) != 0) {
        log::error("text: FreeType does not start");
        m->ft = nullptr;
        // With ft null, load() refuses to run, so no face exists that open() could be asked for.
        return;
    }
    FT_Stroker_New(m->ft, &m->stroker);
}

// Defined here because the unique_ptr can only delete Impl where its type is complete.
FontLibrary::~FontLibrary() = default;

bool FontLibrary::loadFromAssets(std::string& error) {
    return load(Resources::root() / "Fonts", error);
}

// Clears the old content first, so after a failure the library is empty rather than still holding
// the previous list. Only the list is read here; a font file that is missing shows up later, in
// open().
bool FontLibrary::load(const std::filesystem::path& fontsDir, std::string& error) {
    m->reset();
    m->dir = fontsDir;
    if (!m->ft) {
        error = "FreeType did not start";
        return false;
    }
    const auto listPath = fontsDir / "fonts.json";
    auto text = Resources::readFile(listPath);
    if (!text) {
        error = "cannot read " + listPath.string();
        return false;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        error = listPath.string() + ": not JSON (" + e.what() + ")";
        m->reset();
        return false;
    }
    // Problems gather here while reading goes on, so one load can report several mistakes in the
    // list; they are judged together at the end.
    ContentErrors problems;
    FieldReader r(doc, listPath.string(), problems);
    // Must be filled before the languages are read, as their fallback names are looked up in it.
    std::map<std::string, std::pair<FaceId, FaceId>> byFamily;
    if (!r.has("families")) r.fail("families", "an object of font families");
    r.object("families", [&](FieldReader& families) {
        for (const auto& [key, value] : families.json().items()) {
            const std::string family = key;
            families.object(family, [&](FieldReader& fam) {
                std::string name = family;
                fam.read("name", name);
                // 0 is also the id of the first face, so an absent weight cannot be told from its
                // id; the fail() call below reports it.
                FaceId ids[2] = {0, 0};
                for (int w = 0; w < 2; ++w) {
                    const char* weight = w == 0 ? "regular" : "bold";
                    if (!fam.has(weight)) fam.fail(weight, "an object with the font \"file\"");
                    fam.object(weight, [&](FieldReader& face) {
                        auto f = std::make_unique<Face>();
                        f->info.family = family;
                        f->info.name = name;
                        if (!face.has("file")) face.fail("file", "a font file name");
                        face.read("file", f->info.file);
                        face.read("index", f->info.index);
                        f->info.weight = w == 0 ? Weight::Regular : Weight::Bold;
                        // Taken before the push, so it equals the position the face is about to
                        // get. With both weights present, the first family gets 0 and 1, the
                        // second 2 and 3.
                        ids[w] = static_cast<FaceId>(m->faces.size());
                        m->faces.push_back(std::move(f));
                    });
                }
                byFamily[family] = {ids[0], ids[1]};
            });
        }
    });
    r.read("lineHeight", m->lineHeight);
    if (!r.has("languages")) r.fail("languages", "an array of languages");
    r.each("languages", [&](FieldReader& lang) {
        LanguageFonts fonts;
        if (!lang.has("name")) lang.fail("name", "the language's name");
        lang.read("name", fonts.name);
        lang.read("tag", fonts.tag);
        lang.readEnum("direction", fonts.direction,
                      {{"ltr", Direction::LeftToRight}, {"rtl", Direction::RightToLeft}}, false);
        lang.object("lineMetrics", [&](FieldReader& metrics) {
            for (const char* key : {"ascender", "descender"})
                if (!metrics.has(key)) metrics.fail(key, "a number");
            metrics.read("ascender", fonts.ascender);
            metrics.read("descender", fonts.descender);
        });
        std::vector<std::string> fallback;
        if (!lang.has("fallback")) {
            lang.fail("fallback", "an array of family names");
            return;
        }
        if (!lang.read("fallback", fallback)) return;
        for (const auto& fam : fallback) {
            const auto it = byFamily.find(fam);
            if (it == byFamily.end()) {
                lang.error("language " + fonts.name + " names unknown family " + fam);
                return;
            }
            // Both chains grow together: the same position in regular and bold means the same
            // family, and the two are equally long.
            fonts.regular.push_back(it->second.first);
            fonts.bold.push_back(it->second.second);
        }
        // An empty chain is refused because lineMetrics() takes the front of it.
        if (fonts.regular.empty()) {
            lang.error("language " + fonts.name + " has no fonts");
            return;
        }
        m->languages.push_back(std::move(fonts));
    });
    r.reportUnread(FieldReader::Unread::Error);
    if (problems.failed()) {
        error = problems.summary();
        m->reset();
        return false;
    }
    // After a successful load there is at least one language, so language() can fall back on the
    // first.
    if (m->languages.empty()) {
        error = listPath.string() + " lists no language";
        m->reset();
        return false;
    }
    return true;
}

int FontLibrary::languageCount() const {
    return static_cast<int>(m->languages.size());
}

const LanguageFonts& FontLibrary::language(int index) const {
    // Returned while nothing is loaded; its chains are empty, so callers must not assume a first
    // face.
    static const LanguageFonts none;
    if (m->languages.empty()) return none;
    if (index < 0 || index >= languageCount()) index = 0;
    return m->languages[static_cast<std::size_t>(index)];
}

// May open the first face's file. If that fails, metrics() supplies the FaceMetrics defaults and
// the scaling still works on them.
FaceMetrics FontLibrary::lineMetrics(int languageIndex, Weight weight) {
    const LanguageFonts& lang = language(languageIndex);
    FaceMetrics box = lang.regular.empty() ? FaceMetrics{} : metrics(lang.chain(weight).front());
    // The ascender alone decides whether the list's own box is used; a descender without it has no
    // effect.
    if (lang.ascender > 0) {
        box.ascender = lang.ascender;
        box.descender = lang.descender;
        box.lineGap = 0;
    } else if (m->lineHeight > 0 && box.ascender + box.descender > 0) {
        // Keep the face's balance above and below the baseline.
        const float k = m->lineHeight / (box.ascender + box.descender);
        box.ascender *= k;
        box.descender *= k;
        box.lineGap = 0;
    }
    return box;
}

std::size_t FontLibrary::faceCount() const {
    return m->faces.size();
}

const FaceInfo& FontLibrary::faceInfo(FaceId id) const {
    // Does not open the file. An unknown id throws std::out_of_range here, whereas face() answers
    // it with null.
    return m->faces.at(id)->info;
}

// The single way to an opened face. A non-null result has both its FreeType and HarfBuzz handles
// set.
FontLibrary::Face* FontLibrary::face(FaceId id) {
    if (id >= m->faces.size()) return nullptr;
    Face& f = *m->faces[id];
    if (!f.attempted) m->open(f);
    return f.ft ? &f : nullptr;
}

std::uint32_t FontLibrary::glyphIndex(FaceId id, char32_t c) {
    Face* f = face(id);
    return f ? FT_Get_Char_Index(f->ft, c) : 0;
}

FaceMetrics FontLibrary::metrics(FaceId id) {
    Face* f = face(id);
    return f ? f->metrics : FaceMetrics{};
}

std::string FontLibrary::familyNameInFile(FaceId id) {
    Face* f = face(id);
    // FreeType leaves family_name null when the font has none, and a std::string must not be built
    // from null.
    return f && f->ft->family_name ? f->ft->family_name : std::string();
}

std::size_t FontLibrary::loadedBytes() const {
    return m->loadedBytes;
}

namespace {

// Expects one byte per pixel, as FT_RENDER_MODE_NORMAL produces. The position is passed separately
// because a slot and a bitmap glyph keep it in different places.
void copyBitmap(const FT_Bitmap& bm, int left, int top, GlyphBitmap& out) {
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = left;
    out.top = top;
    out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    for (int y = 0; y < out.height; ++y) {
        // FreeType rows may be padded, while coverage is packed. With width 5 and pitch 8, row 2
        // is read from byte 16 and written at 10.
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        std::copy(row, row + out.width,
                  out.coverage.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
    }
}

} // namespace

// False means the glyph could not be rendered; true with a 0 by 0 bitmap means there is nothing to
// draw. Callers need to check the size as well.
bool FontLibrary::rasterize(FaceId id, std::uint32_t glyph, int sizePx, float outlinePx,
                            float offsetX, GlyphBitmap& out) {
    out = GlyphBitmap{};
    Face* f = face(id);
    if (!f || sizePx <= 0) return false;
    if (f->ftPixelSize != sizePx) {
        if (FT_Set_Pixel_Sizes(f->ft, 0, static_cast<FT_UInt>(sizePx)) != 0) return false;
        // Recorded only after FreeType accepted the size, so a refused size is tried again next
        // time.
        f->ftPixelSize = sizePx;
    }
    // Unhinted outlines keep the shapes and advances the shaper measured at
    // every size; at 28 px and up hinting buys nothing visible.
    if (FT_Load_Glyph(f->ft, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = f->ft->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    // FreeType outlines are in 64ths of a pixel, so an offset of 0.25 becomes a shift of 16.
    const auto shift = static_cast<FT_Pos>(std::lround(offsetX * 64.0f));
    if (slot->outline.n_points == 0) return true; // a space: nothing to draw

    if (outlinePx <= 0.0f) {
        // Changes the outline inside the slot itself; that does no lasting harm, as the next
        // FT_Load_Glyph replaces it.
        FT_Outline_Translate(&slot->outline, shift, 0);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
        copyBitmap(slot->bitmap, slot->bitmap_left, slot->bitmap_top, out);
        return true;
    }
    // The stroker path works on a copy taken out of the slot, which has to be released by hand.
    FT_Glyph g = nullptr;
    if (FT_Get_Glyph(slot, &g) != 0) return false;
    FT_Vector delta{shift, 0};
    FT_Glyph_Transform(g, nullptr, &delta);
    // Set on every call because all faces and radii share the one stroker. A radius of 2.5 px is
    // passed as 160.
    FT_Stroker_Set(m->stroker, static_cast<FT_Fixed>(std::lround(outlinePx * 64.0f)),
                   FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    // The outer border alone, filled, is the glyph grown by the radius: the
    // fill is drawn over it, so the outline never eats into the letter.
    bool ok = FT_Glyph_StrokeBorder(&g, m->stroker, 0, 1) == 0 &&
              FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0;
    if (ok) {
        auto* bg = reinterpret_cast<FT_BitmapGlyph>(g);
        copyBitmap(bg->bitmap, bg->left, bg->top, out);
    }
    // Each conversion above replaces g and frees the old glyph when it succeeds, and leaves g
    // alone when it fails. Either way exactly one glyph is left to release.
    FT_Done_Glyph(g);
    return ok;
}

} // namespace eng::text
