/*
 * Builds the quads of a sprite or flat rectangle: one stretched quad, a nine-part grid, or a
 * partial bar or pie. buildMesh() picks the builder by type, and the builders append to the
 * caller's mesh through box(), or for the pie corner by corner, with uvAt() mapping fractions of
 * the sprite into its part of the texture. The sprite may still be just a name after loading;
 * sprite() resolves it on first use, which is why code here asks sprite() and does not read
 * m_sprite.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/render/SpriteAtlas.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {
namespace {

// Canvas units per sprite pixel: the UI counts 100 pixels per unit.
float unitsPerPixel(const Sprite& s) { return 100.0f / (s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100.0f); }

// A point of the sprite by fractions from its bottom-left.
Vec2 uvAt(const Sprite* s, float fx, float fy) {
    // Without a sprite the fractions themselves serve as texture coordinates.
    if (!s) return {fx, fy};
    const UvRect& r = s->uv;
    return {r.u0 + (r.u1 - r.u0) * fx, r.v0 + (r.v1 - r.v0) * fy};
}

// An axis-aligned part of the rectangle with the matching part of the sprite.
MeshQuad box(const Sprite* s, float x0, float y0, float x1, float y1, float fx0, float fy0,
             float fx1, float fy1) {
    MeshQuad q;
    q.position = {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}};
    q.uv = {uvAt(s, fx0, fy0), uvAt(s, fx1, fy0), uvAt(s, fx1, fy1), uvAt(s, fx0, fy1)};
    q.texture = s ? s->texture.get() : nullptr;
    return q;
}

constexpr float kPi = 3.14159265358979f;

// The point where a ray from the centre of the square [-1, 1]^2 leaves it.
Vec2 squareEdge(float degrees) {
    // Dividing by the larger component pushes the direction out to the square's edge: 30 degrees
    // gives (0.866, 0.5), then (1, 0.577). The larger one is never below about 0.707, so the
    // division is always defined.
    const float r = degrees * kPi / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    const float m = std::max(std::fabs(c), std::fabs(s));
    return {c / m, s / m};
}

} // namespace

// The name is cleared even when the lookup finds nothing, so a missing sprite is looked up once
// and not on every draw.
const Sprite* Image::sprite() const {
    if (!m_spriteName.empty()) {
        m_sprite = SpriteAtlas::findSprite(m_spriteName);
        m_spriteName.clear();
    }
    return m_sprite;
}

void Image::setSprite(const Sprite* s) {
    // A name still waiting from Deserialize() would otherwise replace this sprite at the next
    // sprite() call.
    m_spriteName.clear();
    m_sprite = s;
}

void Image::setSprite(const std::string& name) { setSprite(SpriteAtlas::findSprite(name)); }

void Image::setFillAmount(float amount) { m_fillAmount = std::clamp(amount, 0.0f, 1.0f); }

Vec2 Image::nativeSize() const {
    const Sprite* s = sprite();
    if (!s) return {};
    // A sprite 64 pixels wide at 50 pixels per unit has k = 2 and measures 128 canvas units.
    const float k = unitsPerPixel(*s);
    return {static_cast<float>(s->width) * k, static_cast<float>(s->height) * k};
}

void Image::setNativeSize() {
    if (sprite()) rectTransform().setSizeDelta(nativeSize());
}

Rect Image::drawRect() const {
    const RectTransform& rt = rectTransform();
    Rect r = rt.rect();
    const Sprite* s = sprite();
    // Sizes of zero or less return the plain rectangle, which also keeps the aspect divisions
    // below defined.
    if (!preserveAspect || !s || s->width <= 0 || s->height <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    // Fit inside, keeping the pivot where it was.
    const float spriteAspect = static_cast<float>(s->width) / static_cast<float>(s->height);
    const Vec2 pivot = rt.pivot();
    // A 200x100 sprite in a 100x100 rectangle has aspect 2 against 1, so the height drops to 50.
    // With pivot.y 0.5 the bottom moves up by 25; with pivot.y 0 it stays put.
    if (spriteAspect > r.width / r.height) {
        const float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::buildMesh(UIMesh& out) const {
    switch (type) {
    case Type::Simple: simple(out); break;
    case Type::Sliced: sliced(out); break;
    case Type::Filled: filled(out); break;
    }
}

void Image::simple(UIMesh& out) const {
    const Rect r = drawRect();
    out.push_back(box(sprite(), r.x, r.y, r.xMax(), r.yMax(), 0, 0, 1, 1));
}

void Image::sliced(UIMesh& out) const {
    const Sprite* s = sprite();
    if (!s || s->border.empty() || s->width <= 0 || s->height <= 0) {
        simple(out);
        return;
    }
    // The grid covers the full rectangle: preserveAspect acts only through drawRect(), which this
    // path does not use.
    const Rect r = rectTransform().rect();
    const float k = unitsPerPixel(*s) / (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f);
    float left = s->border.left * k, right = s->border.right * k;
    float bottom = s->border.bottom * k, top = s->border.top * k;
    // A rectangle narrower than both borders squeezes them evenly rather
    // than letting them overlap.
    if (left + right > r.width && left + right > 0) {
        // Borders of 30 and 10 in a width of 20 give f = 0.5, so they become 15 and 5 and meet
        // with no middle column.
        const float f = r.width / (left + right);
        left *= f;
        right *= f;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float f = r.height / (bottom + top);
        bottom *= f;
        top *= f;
    }
    const float sw = static_cast<float>(s->width), sh = static_cast<float>(s->height);
    const float xs[4] = {r.x, r.x + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.y, r.y + bottom, r.yMax() - top, r.yMax()};
    // Taken from the sprite's own borders, not the squeezed ones, so a squeezed border still shows
    // its whole artwork, only smaller.
    const float us[4] = {0, s->border.left / sw, 1 - s->border.right / sw, 1};
    const float vs[4] = {0, s->border.bottom / sh, 1 - s->border.top / sh, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // Drops cells without area, such as those of a zero border or of a middle squeezed
            // away.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            out.push_back(box(s, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]));
        }
}

void Image::filled(UIMesh& out) const {
    const float amount = m_fillAmount;
    if (amount <= 0.0f) return;
    const Sprite* s = sprite();
    const Rect r = drawRect();
    switch (fillMethod) {
    case FillMethod::Horizontal: {
        const float w = r.width * amount;
        // The bar uncovers the sprite and does not squash it: amount 0.25 from the right draws the
        // sprite's fractions 0.75 to 1 on the right quarter. Any origin other than Right grows
        // from the left.
        if (fillOrigin == Right)
            out.push_back(box(s, r.xMax() - w, r.y, r.xMax(), r.yMax(), 1 - amount, 0, 1, 1));
        else
            out.push_back(box(s, r.x, r.y, r.x + w, r.yMax(), 0, 0, amount, 1));
        return;
    }
    case FillMethod::Vertical: {
        const float h = r.height * amount;
        if (fillOrigin == Top)
            out.push_back(box(s, r.x, r.yMax() - h, r.xMax(), r.yMax(), 0, 1 - amount, 1, 1));
        else
            out.push_back(box(s, r.x, r.y, r.xMax(), r.y + h, 0, 0, 1, amount));
        return;
    }
    case FillMethod::Radial360: break;
    }

    // The pie is cut in the unit square and stretched onto the rectangle, so
    // a quarter fill is exactly one quadrant whatever the aspect.
    static constexpr float kStart[4] = {270.0f, 0.0f, 90.0f, 180.0f}; // bottom, right, top, left
    // The origin can be any integer read from data, so it is clamped before it indexes the table.
    const float start = kStart[std::clamp(fillOrigin, 0, 3)];
    // Angles grow counter-clockwise, so a clockwise fill ends at start and reaches back from it.
    // From the bottom, amount 0.25 clockwise covers 180 to 270 degrees, the lower left quadrant.
    float lo = fillClockwise ? start - 360.0f * amount : start;
    float hi = fillClockwise ? start : start + 360.0f * amount;
    // Brings lo into 0 to 360 and moves hi along with it. From the right, 0.25 clockwise is -90 to
    // 0 and becomes 270 to 360. As hi can then pass 360, the loop below covers two turns, or eight
    // quadrants.
    const float shift = std::floor(lo / 360.0f) * 360.0f;
    lo -= shift;
    hi -= shift;
    const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
    // Maps a point of the [-1, 1] square to both the rectangle and the sprite, so image and
    // outline stay aligned under any stretch.
    auto place = [&](Vec2 n, MeshQuad& q, int i) {
        q.position[i] = {cx + n.x * r.width * 0.5f, cy + n.y * r.height * 0.5f};
        q.uv[i] = uvAt(s, (n.x + 1) * 0.5f, (n.y + 1) * 0.5f);
    };
    // Each piece of the range within one quadrant is the centre, the two
    // points where its rays leave the square and, when the range passes it,
    // the quadrant's corner.
    for (int k = 0; k < 8; ++k) {
        const float q0 = 90.0f * static_cast<float>(k);
        const float a = std::max(lo, q0), b = std::min(hi, q0 + 90.0f);
        // Quadrants outside the range give a negative or zero span and are skipped, as are slivers
        // too thin to matter.
        if (b - a <= 1e-4f) continue;
        const float corner = q0 + 45.0f;
        MeshQuad q;
        q.texture = s ? s->texture.get() : nullptr;
        place({0, 0}, q, 0);
        place(squareEdge(a), q, 1);
        // Without the corner point a straight edge between the two rays would cut the rectangle's
        // corner off. For 0 to 90 degrees the points are the centre, (1, 0), (1, 1) and (0, 1):
        // the full quadrant.
        if (a < corner && corner < b) {
            place(squareEdge(corner), q, 2);
            place(squareEdge(b), q, 3);
        } else {
            // The piece is a triangle here; repeating its last point fills the quad's fourth
            // corner without adding area.
            place(squareEdge(b), q, 2);
            place(squareEdge(b), q, 3);
        }
        out.push_back(q);
    }
}

void Image::Deserialize(FieldReader& f) {
    Graphic::Deserialize(f);
    std::string spriteName;
    f.read("sprite", spriteName);
    if (!spriteName.empty()) {
        // Only the name is kept; the atlas lookup waits for the first sprite() call.
        m_sprite = nullptr;
        m_spriteName = spriteName;
    }
    f.readEnum("type", type,
               {{"Simple", Type::Simple}, {"Sliced", Type::Sliced}, {"Filled", Type::Filled}});
    f.read("fillCenter", fillCenter);
    // Must be read before fillOrigin, whose side names depend on the method: "Left" is 3 for a pie
    // but 0 for a bar, "Top" 2 or 1.
    f.readEnum("fillMethod", fillMethod,
               {{"Horizontal", FillMethod::Horizontal},
                {"Vertical", FillMethod::Vertical},
                {"Radial360", FillMethod::Radial360}});
    // By number, or by the side's name for the method read above.
    if (const nlohmann::json* origin = f.take("fillOrigin")) {
        const bool radial = fillMethod == FillMethod::Radial360;
        const auto pick = [radial](int forRadial, int forBar) { return radial ? forRadial : forBar; };
        const std::string name = origin->is_string() ? origin->get<std::string>() : "";
        if (origin->is_number_integer())
            fillOrigin = origin->get<int>();
        else if (name == "Left")
            fillOrigin = pick(RadialLeft, Left);
        else if (name == "Right")
            fillOrigin = pick(RadialRight, Right);
        else if (name == "Bottom")
            fillOrigin = pick(RadialBottom, Bottom);
        else if (name == "Top")
            fillOrigin = pick(RadialTop, Top);
        else
            f.fail("fillOrigin", "a number or one of Left, Right, Bottom, Top");
    }
    f.read("fillClockwise", fillClockwise);
    float amount = m_fillAmount;
    f.read("fillAmount", amount);
    // Goes through the setter so that loaded amounts are clamped too.
    setFillAmount(amount);
    f.read("preserveAspect", preserveAspect);
    f.read("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
}

} // namespace eng::ui
