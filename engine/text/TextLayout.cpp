// Layout in four passes over the code points of the text:
//   1. paragraphs, bidi levels, break opportunities, script and face of
//      every character (the language's fallback chain, per character);
//   2. runs of one level, script and face, shaped once each by HarfBuzz in
//      font units, with the whole paragraph as context so Arabic joins
//      across a change of face;
//   3. line breaking at a pixel size; the best fit repeats only this pass,
//      since shaped advances scale linearly with the size;
//   4. per line, runs reordered for display (bidi rule L2) and glyphs placed,
//      then the quads looked up in (or added to) the glyph atlas.

#include "engine/text/TextLayout.h"

#include "engine/text/Bidi.h"
#include "engine/text/FontFace.h"
#include "engine/text/LineBreak.h"
#include "engine/text/Utf8.h"

#include <algorithm>
#include <cmath>

namespace eng::text {
namespace {

// Stands for "no face found yet" and "no character before this one"; analyse() replaces it before
// storing a face.
constexpr FaceId kNoFace = 0xFFFF;
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
// Slack in pixels for summed floats, so a line that exactly fills the box does not wrap through
// rounding error.
constexpr float kEps = 0.01f;
constexpr int kMaxSize = 1024;

// Half-open range of code points. The '\n' that closes a paragraph lies at end and belongs to no
// paragraph, run or line.
struct Paragraph {
    std::uint32_t begin = 0, end = 0;
};

// begin and end count code points, while glyphBegin and glyphEnd index the shared glyph array.
// Runs are stored in text order and do not cross a paragraph's end.
struct Run {
    std::uint32_t begin = 0, end = 0;
    FaceId face = 0;
    std::uint8_t level = 0;
    hb_script_t script = HB_SCRIPT_COMMON;
    std::uint32_t glyphBegin = 0, glyphEnd = 0;
};

// Shaped glyph, sizes in em.
struct Glyph {
    // cluster is an index into the cleaned code points, not a byte offset. Several glyphs may
    // share one, such as a letter and its mark.
    std::uint32_t id = 0, cluster = 0;
    float advance = 0, dx = 0, dy = 0;
};

// From visibleEnd to end lie the trailing spaces: they belong to the line but add nothing to width
// and get no placed glyphs.
struct Line {
    std::uint32_t begin = 0, visibleEnd = 0, end = 0;
    float width = 0;
};

// The part of one run that falls on one line, in code points. A run broken over three lines yields
// three of these.
struct Piece {
    std::uint32_t run = 0, begin = 0, end = 0;
};

// Working arrays that keep their capacity between calls. bytes, levels, breakBefore, clusterStart,
// advance, faces and scripts run parallel to cps, one entry per code point. paraLevels and
// paraBreaks hold a single paragraph, indexed from its start, until analyse() copies them into the
// full arrays.
struct Scratch {
    std::vector<char32_t> raw, cps;
    std::vector<std::uint32_t> rawBytes, bytes;
    std::vector<std::uint8_t> levels, breakBefore, clusterStart, paraLevels, paraBreaks;
    std::vector<float> advance;
    std::vector<FaceId> faces;
    std::vector<hb_script_t> scripts;
    std::vector<Paragraph> paragraphs;
    std::vector<Run> runs;
    std::vector<Glyph> glyphs;
    std::vector<Line> lines;
    std::vector<Piece> pieces;
    std::vector<std::uint8_t> pieceLevels;
    std::vector<int> order;
    std::vector<GlyphQuad> under; // shadows, then outlines
    std::vector<GlyphQuad> outlines;
    hb_buffer_t* buffer = hb_buffer_create();

    Scratch() = default;
    // The struct owns the HarfBuzz buffer; a member-wise copy would destroy it twice.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() { hb_buffer_destroy(buffer); }
};

Scratch& scratch() {
    // Shared by all calls on a thread, so a layout() started inside another on the same thread
    // would overwrite its arrays.
    thread_local Scratch s;
    return s;
}

bool isWeakScript(hb_script_t s) {
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

bool clingsToPrevious(char32_t c) {
    return c == 0x200C || c == 0x200D || bidi::classOf(c) == bidi::Class::NSM;
}

// Drops control characters, folds line ends to '\n' and tabs to spaces.
void cleanText(Scratch& s) {
    s.cps.clear();
    s.bytes.clear();
    const std::size_t n = s.raw.size();
    for (std::size_t i = 0; i < n; ++i) {
        char32_t c = s.raw[i];
        if (c == '\r') {
            // Of "\r\n" only the '\n' is kept, on the next round, so the pair makes one line end.
            // A lone '\r' becomes '\n' itself.
            if (i + 1 < n && s.raw[i + 1] == '\n') continue;
            c = '\n';
        } else if (c == 0x85 || c == 0x2028 || c == 0x2029) {
            c = '\n';
        } else if (c == '\t') {
            c = ' ';
        } else if ((c < 0x20 && c != '\n') || (c >= 0x7F && c < 0xA0)) {
            continue;
        }
        s.cps.push_back(c);
        // Pushed in step with cps, so an index into the cleaned text still leads back to the
        // source string after characters were dropped.
        s.bytes.push_back(s.rawBytes[i]);
    }
}

// Fills the per-character arrays one paragraph at a time. The chain for the weight must hold at
// least one face, as its front is the last resort.
void analyse(Scratch& s, FontLibrary& fonts, const LanguageFonts& lang, Weight weight) {
    const auto n = static_cast<std::uint32_t>(s.cps.size());
    s.levels.assign(n, 0);
    s.breakBefore.assign(n, 0);
    s.faces.assign(n, kNoFace);
    s.scripts.assign(n, HB_SCRIPT_COMMON);
    s.paragraphs.clear();
    if (n == 0) return;
    std::uint32_t b = 0;
    // Runs up to n inclusive so that the last paragraph closes without a final '\n'. The text
    // "a\n" gives {0, 1} and {2, 2}; the empty second one later becomes a line of its own.
    for (std::uint32_t i = 0; i <= n; ++i) {
        if (i == n || s.cps[i] == '\n') {
            s.paragraphs.push_back({b, i});
            b = i + 1;
        }
    }
    // The base direction comes from the language, not from the text: a Latin string in a
    // right-to-left language still gets paragraph level 1.
    const std::uint8_t paraLevel = lang.direction == Direction::RightToLeft ? 1 : 0;
    const auto& chain = lang.chain(weight);
    hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
    for (const Paragraph& p : s.paragraphs) {
        const std::span<const char32_t> text(s.cps.data() + p.begin, p.end - p.begin);
        bidi::resolveLevels(text, paraLevel, s.paraLevels);
        findBreakOpportunities(text, s.paraBreaks);
        std::copy(s.paraLevels.begin(), s.paraLevels.end(), s.levels.begin() + p.begin);
        std::copy(s.paraBreaks.begin(), s.paraBreaks.end(), s.breakBefore.begin() + p.begin);

        // Spaces, digits and punctuation take the script around them.
        hb_script_t last = HB_SCRIPT_COMMON;
        // Looks ahead to the first character with a script of its own, so that leading ones take
        // it: in "12 abc" the digits become Latin. A paragraph without such a character stays
        // HB_SCRIPT_COMMON.
        for (std::uint32_t i = p.begin; i < p.end; ++i) {
            const hb_script_t sc = hb_unicode_script(uf, s.cps[i]);
            if (!isWeakScript(sc)) {
                last = sc;
                break;
            }
        }
        for (std::uint32_t i = p.begin; i < p.end; ++i) {
            const char32_t c = s.cps[i];
            const hb_script_t sc = hb_unicode_script(uf, c);
            const bool weak = isWeakScript(sc);
            if (!weak) last = sc;
            s.scripts[i] = last;

            // Characters any script uses stay in the face before them when it
            // has them, so a run does not break for a space or a digit.
            const FaceId prev = i > p.begin ? s.faces[i - 1] : kNoFace;
            // Marks and joiners also try the previous face first. In another face they would fall
            // into another run and be shaped apart from their base.
            const bool clings = clingsToPrevious(c);
            FaceId face = kNoFace;
            if ((weak || clings) && prev != kNoFace && fonts.glyphIndex(prev, c) != 0) {
                face = prev;
            } else {
                for (FaceId id : chain) {
                    if (fonts.glyphIndex(id, c) != 0) {
                        face = id;
                        break;
                    }
                }
            }
            // No face has the character. A clinging one stays with its neighbour so the run holds
            // together; others go to the chain's first face, where shaping normally yields glyph 0
            // and counts them as missing.
            if (face == kNoFace) face = clings && prev != kNoFace ? prev : chain.front();
            s.faces[i] = face;
        }
    }
}

// Shapes maximal stretches of equal face, level and script, and returns the number of missing
// glyphs. Advances are kept in em, so breakLines() can try any size without shaping again.
// s.advance holds them by character: a cluster's whole width sits on its first character and the
// others stay 0, so an "fi" ligature puts its width on the f.
int shape(Scratch& s, FontLibrary& fonts, const LanguageFonts& lang) {
    const auto n = static_cast<std::uint32_t>(s.cps.size());
    s.runs.clear();
    s.glyphs.clear();
    s.advance.assign(n, 0.0f);
    s.clusterStart.assign(n, 0);
    int missing = 0;
    hb_language_t hbLang = hb_language_from_string(lang.tag.c_str(), -1);
    hb_buffer_t* buf = s.buffer;
    for (const Paragraph& p : s.paragraphs) {
        for (std::uint32_t i = p.begin; i < p.end;) {
            Run run;
            run.begin = i;
            run.face = s.faces[i];
            run.level = s.levels[i];
            run.script = s.scripts[i];
            std::uint32_t j = i + 1;
            while (j < p.end && s.faces[j] == run.face && s.levels[j] == run.level &&
                   s.scripts[j] == run.script)
                ++j;
            run.end = j;
            run.glyphBegin = static_cast<std::uint32_t>(s.glyphs.size());

            FontLibrary::Face* face = fonts.face(run.face);
            if (face) {
                hb_buffer_clear_contents(buf);
                hb_buffer_add_utf32(
                    buf, reinterpret_cast<const std::uint32_t*>(s.cps.data() + p.begin),
                    static_cast<int>(p.end - p.begin), static_cast<unsigned>(run.begin - p.begin),
                    static_cast<int>(run.end - run.begin));
                // Odd levels run right to left. HarfBuzz returns such glyphs in display order,
                // with clusters descending, so layout() can place them while stepping forward
                // through the array.
                hb_buffer_set_direction(buf, (run.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
                hb_buffer_set_script(buf, run.script);
                hb_buffer_set_language(buf, hbLang);
                hb_shape(face->hb, buf, nullptr, 0);
                unsigned count = 0;
                const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
                const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
                const float k = face->emPerUnit;
                for (unsigned g = 0; g < count; ++g) {
                    Glyph gl;
                    gl.id = info[g].codepoint;
                    // HarfBuzz counts clusters from the start of the text it was given, here the
                    // paragraph. With p.begin at 10, cluster 3 becomes character 13.
                    gl.cluster = info[g].cluster + p.begin;
                    gl.advance = static_cast<float>(pos[g].x_advance) * k;
                    gl.dx = static_cast<float>(pos[g].x_offset) * k;
                    gl.dy = static_cast<float>(pos[g].y_offset) * k;
                    // Added rather than assigned, because one cluster can produce several glyphs.
                    s.advance[gl.cluster] += gl.advance;
                    // breakLines() cuts an overlong word only at characters marked here, so a
                    // ligature or a letter with its mark is not split.
                    s.clusterStart[gl.cluster] = 1;
                    if (gl.id == 0) ++missing;
                    s.glyphs.push_back(gl);
                }
            } else {
                // The face's file did not load: keep the characters as
                // zero-width .notdef so the count shows the damage.
                for (std::uint32_t c = run.begin; c < run.end; ++c) {
                    s.glyphs.push_back({0, c, 0, 0, 0});
                    s.clusterStart[c] = 1;
                    ++missing;
                }
            }
            run.glyphEnd = static_cast<std::uint32_t>(s.glyphs.size());
            s.runs.push_back(run);
            i = j;
        }
    }
    return missing;
}

struct VerticalMetrics {
    float ascender = 0, descender = 0, lineAdvance = 0; // px
    // Line advances count between baselines, so nothing is added after the last line. With
    // ascender 40, descender 10 and lineAdvance 60, three lines take 50 + 2 * 60 = 170 px. The
    // descender is a positive distance.
    float blockHeight(std::size_t lines) const {
        return lines == 0 ? 0.0f
                          : ascender + descender + static_cast<float>(lines - 1) * lineAdvance;
    }
};

VerticalMetrics verticalMetrics(const FaceMetrics& m, int size, float lineSpacing) {
    const auto px = static_cast<float>(size);
    // lineSpacing stretches only the distance between baselines; a single line keeps its height
    // whatever the spacing.
    return {m.ascender * px, m.descender * px,
            (m.ascender + m.descender + m.lineGap) * px * lineSpacing};
}

// Greedy line breaking at one size; true when the text fits the box.
bool breakLines(Scratch& s, int size, const LayoutOptions& o, const FaceMetrics& metrics) {
    // Rebuilt on each call, so after best fit has tried several sizes the lines left here are
    // those of the last call.
    s.lines.clear();
    const auto px = static_cast<float>(size);
    // Without a positive box width nothing wraps and a paragraph gives exactly one line, however
    // long.
    const bool wrapping = o.wrap && o.boxWidth > 0;
    bool fits = true;
    const auto emit = [&](std::uint32_t begin, std::uint32_t end) {
        std::uint32_t visible = end;
        // Trailing spaces are trimmed before measuring, so they can neither make a line too wide
        // nor push centred or right-aligned text aside.
        while (visible > begin && isBreakingSpace(s.cps[visible - 1]))
            --visible;
        float w = 0;
        for (std::uint32_t i = begin; i < visible; ++i)
            w += s.advance[i];
        w *= px;
        if (o.boxWidth > 0 && w > o.boxWidth + kEps) fits = false;
        s.lines.push_back({begin, visible, end, w});
    };
    for (const Paragraph& p : s.paragraphs) {
        std::uint32_t lineStart = p.begin, lastBreak = kNone;
        float width = 0;
        for (std::uint32_t i = p.begin; i < p.end; ++i) {
            const float w = s.advance[i] * px;
            // Noted before the overflow test, so a break directly before the overflowing character
            // can still be used.
            if (i > lineStart && s.breakBefore[i]) lastBreak = i;
            // A space does not trigger a break, since it may hang past the edge. Take a 60 px box,
            // 10 px characters and "abc defg": the f at index 6 overflows and the last break is 4.
            // emit(0, 4) gives a visible width of 30, and the new line restarts at 20 px for "de"
            // before f is added.
            if (wrapping && i > lineStart && s.clusterStart[i] && !isBreakingSpace(s.cps[i]) &&
                width + w > o.boxWidth + kEps) {
                if (lastBreak != kNone && lastBreak > lineStart) {
                    emit(lineStart, lastBreak);
                    lineStart = lastBreak;
                    lastBreak = kNone;
                    width = 0;
                    for (std::uint32_t k = lineStart; k < i; ++k)
                        width += s.advance[k] * px;
                }
                // Tested again for a word without a break, and for a move that did not free enough
                // room. The i > lineStart condition prevents an empty line when the break fell at
                // i itself, and lets a character wider than the box stand alone on its line.
                if (i > lineStart && width + w > o.boxWidth + kEps) {
                    // A word longer than the line: cut it where it overflows.
                    emit(lineStart, i);
                    lineStart = i;
                    width = 0;
                    // A cut word counts as not fitting even though its pieces do, so best fit goes
                    // on to a smaller size.
                    fits = false;
                }
            }
            width += w;
        }
        // Also reached for an empty paragraph, whose empty line keeps its height in the block.
        emit(lineStart, p.end);
    }
    if (o.boxHeight > 0 &&
        verticalMetrics(metrics, size, o.lineSpacing).blockHeight(s.lines.size()) >
            o.boxHeight + kEps)
        fits = false;
    return fits;
}

// Callers pass only non-empty glyphs, as an empty one has no page area to refer to. Texture
// coordinates are fractions of the page, so they hold for that page's size only.
GlyphQuad makeQuad(const AtlasGlyph& a, const GlyphAtlas& atlas, int x, int y, QuadLayer layer,
                   std::uint16_t line, std::uint32_t cluster) {
    const AtlasPage& page = atlas.page(a.page);
    const float iw = 1.0f / static_cast<float>(page.width),
                ih = 1.0f / static_cast<float>(page.height);
    GlyphQuad q;
    q.x0 = static_cast<float>(x + a.left);
    // top is measured upward from the pen while y runs down: a baseline at 30 and a top of 22 put
    // the upper edge at 8.
    q.y0 = static_cast<float>(y - a.top);
    q.x1 = q.x0 + a.width;
    q.y1 = q.y0 + a.height;
    q.u0 = a.x * iw;
    q.v0 = a.y * ih;
    q.u1 = (a.x + a.width) * iw;
    q.v1 = (a.y + a.height) * ih;
    q.page = a.page;
    q.layer = layer;
    q.line = line;
    q.cluster = cluster;
    return q;
}

} // namespace

void layout(FontLibrary& fonts, GlyphAtlas& atlas, std::string_view utf8, const LayoutOptions& o,
            TextLayout& out) {
    out.quads.clear();
    out.glyphs.clear();
    out.lines.clear();
    out.left = out.top = out.width = out.height = 0;
    out.fits = true;
    out.missingGlyphs = 0;
    const LanguageFonts& lang = fonts.language(o.language);
    out.direction = lang.direction;
    out.fontSize = std::clamp(o.fontSize, 1, kMaxSize);
    // Leaves an empty layout that reports fits as true, with direction and clamped font size
    // already set.
    if (lang.regular.empty()) return; // no font list loaded

    Scratch& s = scratch();
    s.raw.clear();
    s.rawBytes.clear();
    decodeUtf8(utf8, s.raw, s.rawBytes);
    cleanText(s);
    const Weight weight = o.bold ? Weight::Bold : Weight::Regular;
    analyse(s, fonts, lang, weight);
    out.missingGlyphs = shape(s, fonts, lang);

    // Line height comes from the language's own face, so a line does not
    // jump when a fallback glyph appears in it.
    const FaceMetrics metrics = fonts.lineMetrics(o.language, weight);
    int size = out.fontSize;
    bool fits = false;
    if (o.bestFit) {
        const int hi = std::clamp(o.maxSize > 0 ? o.maxSize : o.fontSize, 1, kMaxSize);
        const int lo = std::clamp(o.minSize, 1, hi);
        // Goes down from the largest size and stops at the first that fits. Limits of 20 and 40
        // mean at most 21 rounds of line breaking.
        for (size = hi; size >= lo; --size)
            if ((fits = breakLines(s, size, o, metrics))) break;
        if (!fits) {
            // The failed loop ends with size at lo - 1, so it must be put back before anything is
            // measured with it.
            size = lo;
            breakLines(s, size, o, metrics);
        }
    } else {
        fits = breakLines(s, size, o, metrics);
    }
    out.fontSize = size;
    out.fits = fits;

    const VerticalMetrics vm = verticalMetrics(metrics, size, o.lineSpacing);
    const auto px = static_cast<float>(size);
    float blockWidth = 0;
    for (const Line& l : s.lines)
        blockWidth = std::max(blockWidth, l.width);
    const float blockHeight = vm.blockHeight(s.lines.size());
    // Without a box, lines are aligned against the widest one, which then starts at 0.
    const float boxW = o.boxWidth > 0 ? o.boxWidth : blockWidth;
    float top = 0;
    // A block taller than the box gets a negative top: Middle spills over equally above and below,
    // Bottom only above.
    if (o.boxHeight > 0) {
        if (o.vAlign == VAlign::Middle)
            top = (o.boxHeight - blockHeight) * 0.5f;
        else if (o.vAlign == VAlign::Bottom)
            top = o.boxHeight - blockHeight;
    }
    const bool rtl = lang.direction == Direction::RightToLeft;
    HAlign align = o.hAlign;
    // Start and End follow the language's direction, not that of the words on a line.
    if (align == HAlign::Start) align = rtl ? HAlign::Right : HAlign::Left;
    if (align == HAlign::End) align = rtl ? HAlign::Left : HAlign::Right;

    out.top = top;
    out.width = blockWidth;
    out.height = blockHeight;
    // Starting value for the minimum taken over the lines below; with no lines at all it is set
    // back to 0 after the loop.
    out.left = boxW;
    const std::uint32_t n = static_cast<std::uint32_t>(s.cps.size());
    const auto byteAt = [&](std::uint32_t i) {
        // A line ending at n has no entry in bytes, so it maps to the end of the string.
        return i < n ? s.bytes[i] : static_cast<std::uint32_t>(utf8.size());
    };

    std::uint32_t firstRun = 0;
    for (std::size_t k = 0; k < s.lines.size(); ++k) {
        const Line& line = s.lines[k];
        const auto lineNo = static_cast<std::uint16_t>(std::min<std::size_t>(k, 0xFFFF));
        // Computed from the line number and then rounded, so errors do not add up: a first
        // baseline of 30 and a lineAdvance of 20.4 give 30, 50 and 71.
        const float baseline =
            std::round(top + vm.ascender + static_cast<float>(k) * vm.lineAdvance);
        float x = 0;
        if (align == HAlign::Center)
            x = (boxW - line.width) * 0.5f;
        else if (align == HAlign::Right)
            x = boxW - line.width;
        out.lines.push_back({x, baseline, line.width, byteAt(line.begin), byteAt(line.visibleEnd)});
        out.left = std::min(out.left, x);

        s.pieces.clear();
        s.pieceLevels.clear();
        // Lines and runs are both in text order, so firstRun only moves forward. A run that
        // continues on this line ends after line.begin and is kept.
        while (firstRun < s.runs.size() && s.runs[firstRun].end <= line.begin)
            ++firstRun;
        for (std::uint32_t r = firstRun; r < s.runs.size() && s.runs[r].begin < line.visibleEnd;
             ++r) {
            const Run& run = s.runs[r];
            s.pieces.push_back(
                {r, std::max(run.begin, line.begin), std::min(run.end, line.visibleEnd)});
            s.pieceLevels.push_back(run.level);
        }
        // Display order is worked out after breaking, because a run split over two lines takes its
        // place on each of them separately.
        bidi::visualOrder(s.pieceLevels, s.order);
        float pen = x;
        for (int idx : s.order) {
            const Piece& pc = s.pieces[static_cast<std::size_t>(idx)];
            const Run& run = s.runs[pc.run];
            // Scans the whole run and filters by cluster. In a right-to-left run the glyphs of the
            // first line sit at the back of the array, so no fixed starting glyph would do.
            for (std::uint32_t g = run.glyphBegin; g < run.glyphEnd; ++g) {
                const Glyph& gl = s.glyphs[g];
                if (gl.cluster < pc.begin || gl.cluster >= pc.end) continue;
                PlacedGlyph pg;
                pg.face = run.face;
                pg.glyph = gl.id;
                // Offsets move the drawn glyph but not the pen, so a raised mark does not shift
                // what follows. dy points up, hence the minus on the next line.
                pg.x = pen + gl.dx * px;
                pg.y = baseline - gl.dy * px;
                pg.advance = gl.advance * px;
                pg.cluster = byteAt(gl.cluster);
                pg.line = lineNo;
                out.glyphs.push_back(pg);
                pen += pg.advance;
            }
        }
    }
    if (s.lines.empty()) out.left = 0;

    // Quads: whole pixels, with the fraction of the pen position kept in
    // quarter pixels by the atlas, so letters keep their spacing and Arabic
    // joins meet without a seam.
    const auto outline64 =
        static_cast<std::uint16_t>(std::clamp(std::lround(o.outline * 64.0f), 0L, 65535L));
    const int shadowDx = static_cast<int>(std::lround(o.shadowX));
    const int shadowDy = static_cast<int>(std::lround(o.shadowY));
    s.under.clear();
    s.outlines.clear();
    out.quads.reserve(out.glyphs.size());
    for (const PlacedGlyph& pg : out.glyphs) {
        // floor rather than truncation keeps the fraction positive left of the box: -0.3 gives
        // pixel -1 and 0.7, which rounds to 3 quarters.
        int ix = static_cast<int>(std::floor(pg.x));
        int sub = static_cast<int>(std::lround((pg.x - static_cast<float>(ix)) * 4.0f));
        // A fraction of 0.9 rounds to 4 quarters, a whole pixel: 12.9 becomes pixel 13 with offset
        // 0, and the key stays within 0..3.
        if (sub == 4) ++ix, sub = 0;
        const int iy = static_cast<int>(std::lround(pg.y));
        GlyphKey key{pg.face, pg.glyph, static_cast<std::uint16_t>(size), 0,
                     static_cast<std::uint8_t>(sub)};
        const AtlasGlyph fill = atlas.glyph(fonts, key);
        AtlasGlyph shadowSource = fill;
        if (outline64 > 0) {
            key.outline64 = outline64;
            const AtlasGlyph ring = atlas.glyph(fonts, key);
            if (!ring.empty())
                s.outlines.push_back(
                    makeQuad(ring, atlas, ix, iy, QuadLayer::Outline, pg.line, pg.cluster));
            // With an outline on, the shadow takes the outlined shape instead of the fill.
            shadowSource = ring;
        }
        if (o.shadow && !shadowSource.empty())
            s.under.push_back(makeQuad(shadowSource, atlas, ix + shadowDx, iy + shadowDy,
                                       QuadLayer::Shadow, pg.line, pg.cluster));
        if (!fill.empty())
            out.quads.push_back(
                makeQuad(fill, atlas, ix, iy, QuadLayer::Fill, pg.line, pg.cluster));
    }
    if (!s.under.empty() || !s.outlines.empty()) {
        // The final order is all shadows, then all outlines, then all fills, so one letter's
        // outline cannot cover its neighbour's fill.
        s.under.insert(s.under.end(), s.outlines.begin(), s.outlines.end());
        out.quads.insert(out.quads.begin(), s.under.begin(), s.under.end());
    }
}

TextLayout layout(FontLibrary& fonts, GlyphAtlas& atlas, std::string_view utf8,
                  const LayoutOptions& options) {
    TextLayout out;
    layout(fonts, atlas, utf8, options, out);
    return out;
}

} // namespace eng::text
