/*
 * Presents a simulation's milestones as a text table, as CSV or as a PNG chart drawn with cairo.
 * The three writers walk the same milestone list in its stored order and leave the simulator
 * unchanged; the chart also takes the simulator's current time as the end of its axis. In the
 * chart later drawing covers earlier, so the order is background, grid, curves, rebirth marks and
 * then the legend.
 */
#include "game/sim/Report.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdio>

namespace sim {

// Fractions of a second are cut off, and the day part appears only from 86400 s on: 93784 s gives
// "1d 02:03:04", 7384 s gives "02:03:04".
std::string clockText(double seconds) {
    const auto total = static_cast<long long>(seconds);
    const long long d = total / 86400, h = total / 3600 % 24, m = total / 60 % 60, s = total % 60;
    char buf[48];
    if (d > 0)
        std::snprintf(buf, sizeof buf, "%lldd %02lld:%02lld:%02lld", d, h, m, s);
    else
        std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", h, m, s);
    return buf;
}

namespace {

// These words are the CSV's kind column, so whatever reads that file depends on their spelling.
const char* kindName(Milestone::Kind k) {
    switch (k) {
    case Milestone::line:
        return "line";
    case Milestone::rebirth:
        return "rebirth";
    case Milestone::playerLevel:
        return "player level";
    }
    return "";
}

std::string what(const Milestone& m) {
    switch (m.kind) {
    case Milestone::line:
        return "line " + std::to_string(m.id) + " unlocked";
    case Milestone::rebirth:
        return "line " + std::to_string(m.id) + " reborn, rebirth " + std::to_string(m.level);
    case Milestone::playerLevel:
        return "player level " + std::to_string(m.id);
    }
    return {};
}

} // namespace

void writeTable(std::ostream& out, const Simulator& s) {
    char buf[64];
    for (const Milestone& m : s.milestones()) {
        // Only the two padded time columns go through the fixed buffer; the description is
        // streamed separately, so its length does not matter.
        std::snprintf(buf, sizeof buf, "%14s  %12.0f s  ", clockText(m.seconds).c_str(), m.seconds);
        out << buf << what(m) << '\n';
    }
}

// The id column holds a line or a player level, depending on kind. Seconds are cut to whole
// numbers.
void writeCsv(std::ostream& out, const Simulator& s) {
    out << "seconds,kind,id,rebirth\n";
    for (const Milestone& m : s.milestones())
        out << static_cast<long long>(m.seconds) << ',' << kindName(m.kind) << ',' << m.id << ','
            << m.level << '\n';
}

bool writeChart(const std::filesystem::path& file, const Simulator& s, const std::string& title,
                std::string& error, int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    const double left = 80, right = width - 80.0, top = 60, bottom = height - 70.0;

    // A log time axis from one minute to the horizon.
    const double t0 = 60.0, t1 = std::max(s.now(), t0 * 10.0);
    // Clamping puts anything before the first minute on the left edge and keeps zero out of the
    // logarithm. The axis spans at least one decade, so the divisor is never zero. With t1 at 6000
    // s, 600 s lands exactly halfway.
    auto xOf = [&](double t) {
        t = std::clamp(t, t0, t1);
        return left + (std::log10(t) - std::log10(t0)) / (std::log10(t1) - std::log10(t0)) *
                          (right - left);
    };
    int maxLevel = 1, maxLine = 1;
    for (const Milestone& m : s.milestones()) {
        if (m.kind == Milestone::playerLevel) maxLevel = std::max(maxLevel, m.id);
        if (m.kind == Milestone::line) maxLine = std::max(maxLine, m.id);
    }
    // The level axis ends at the next full ten, so a top level of 37 gives 40; the line axis stays
    // at 40 whatever was reached.
    const double levelTop = std::ceil(maxLevel / 10.0) * 10.0, lineTop = 40.0;
    // Cairo's y grows downwards, so values are subtracted from the bottom edge.
    auto yLevel = [&](double v) { return bottom - v / levelTop * (bottom - top); };
    auto yLine = [&](double v) { return bottom - v / lineTop * (bottom - top); };

    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 14);
    // align is the share of the text's width that lies left of x: 0 starts there, 0.5 centres, 1
    // ends there.
    auto text = [&](double x, double y, const std::string& str, double align = 0.0) {
        cairo_text_extents_t ext;
        cairo_text_extents(cr, str.c_str(), &ext);
        cairo_move_to(cr, x - ext.width * align, y);
        cairo_show_text(cr, str.c_str());
    };

    // Grid and the time labels: minute, 10 minutes, hour, 10 hours, day, week, 30 days.
    const std::pair<double, const char*> ticks[] = {
        {60, "1 min"},    {600, "10 min"},    {3600, "1 h"},        {36000, "10 h"},
        {86400, "1 day"}, {604800, "1 week"}, {2592000, "30 days"}, {31536000, "1 year"}};
    cairo_set_line_width(cr, 1);
    for (auto [t, label] : ticks) {
        // Relies on the ticks being in ascending order.
        if (t > t1) break;
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        cairo_move_to(cr, xOf(t), top);
        cairo_line_to(cr, xOf(t), bottom);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        text(xOf(t), bottom + 20, label, 0.5);
    }
    // Both axes share these five grid lines, since the same quarter of either scale has the same
    // height. Labels are cut to whole numbers: with levelTop 30 the right axis reads 0, 7, 15, 22,
    // 30.
    for (int i = 0; i <= 4; ++i) {
        const double v = lineTop * i / 4.0;
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        cairo_move_to(cr, left, yLine(v));
        cairo_line_to(cr, right, yLine(v));
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.1, 0.35, 0.7);
        text(left - 8, yLine(v) + 5, std::to_string(static_cast<int>(v)), 1.0);
        cairo_set_source_rgb(cr, 0.75, 0.3, 0.1);
        text(right + 8, yLevel(levelTop * i / 4.0) + 5,
             std::to_string(static_cast<int>(levelTop * i / 4.0)));
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_stroke(cr);
    text((left + right) / 2, height - 20, "game time (log scale)", 0.5);
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0.1, 0.35, 0.7);
    // The move comes before the rotation so that its coordinates are still plain page ones; save
    // and restore keep the rotation from the drawing that follows.
    cairo_move_to(cr, 25, (top + bottom) / 2 + 50);
    cairo_rotate(cr, -M_PI / 2);
    cairo_show_text(cr, "lines unlocked");
    cairo_restore(cr);
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0.75, 0.3, 0.1);
    cairo_move_to(cr, width - 25, (top + bottom) / 2 - 45);
    cairo_rotate(cr, M_PI / 2);
    cairo_show_text(cr, "player level");
    cairo_restore(cr);
    cairo_set_font_size(cr, 18);
    cairo_set_source_rgb(cr, 0, 0, 0);
    text(left, 35, title);
    cairo_set_font_size(cr, 14);

    // The two step curves.
    auto steps = [&](Milestone::Kind kind, auto yOf, double r, double g, double b) {
        double value = 1;
        cairo_set_source_rgb(cr, r, g, b);
        cairo_set_line_width(cr, 2.5);
        cairo_move_to(cr, xOf(t0), yOf(value));
        for (const Milestone& m : s.milestones()) {
            if (m.kind != kind) continue;
            cairo_line_to(cr, xOf(m.seconds), yOf(value));
            value = m.id;
            cairo_line_to(cr, xOf(m.seconds), yOf(value));
        }
        // Carries the last value on to the end of the axis.
        cairo_line_to(cr, xOf(t1), yOf(value));
        cairo_stroke(cr);
    };
    steps(Milestone::line, yLine, 0.1, 0.35, 0.7);
    steps(Milestone::playerLevel, yLevel, 0.75, 0.3, 0.1);

    auto diamond = [&](double x, double y) {
        cairo_move_to(cr, x, y - 6);
        cairo_line_to(cr, x + 6, y);
        cairo_line_to(cr, x, y + 6);
        cairo_line_to(cr, x - 6, y);
        cairo_close_path(cr);
        cairo_fill(cr);
    };
    // Rebirths: a green diamond on the line curve at the line reborn.
    cairo_set_source_rgb(cr, 0.1, 0.6, 0.25);
    int rebirths = 0;
    for (const Milestone& m : s.milestones()) {
        if (m.kind != Milestone::rebirth) continue;
        ++rebirths;
        diamond(xOf(m.seconds), yLine(m.id));
    }

    // Legend, top left inside the plot.
    const double lx = left + 15, ly = top + 20;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, lx - 8, ly - 16, 300, 78);
    // The preserving fill keeps the rectangle as the current path, which the stroke below needs
    // for the border.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    auto legend = [&](int row, double r, double g, double b, const std::string& label, bool mark) {
        const double y = ly + row * 24;
        cairo_set_source_rgb(cr, r, g, b);
        // Marks sit 5 above the text's baseline, to line up with the middle of the letters.
        // diamond sets no colour itself and uses the one set above.
        if (mark) {
            diamond(lx + 15, y - 5);
        } else {
            cairo_set_line_width(cr, 2.5);
            cairo_move_to(cr, lx, y - 5);
            cairo_line_to(cr, lx + 30, y - 5);
            cairo_stroke(cr);
        }
        cairo_set_source_rgb(cr, 0, 0, 0);
        text(lx + 40, y, label);
    };
    legend(0, 0.1, 0.35, 0.7, "lines unlocked (left axis), " + std::to_string(maxLine), false);
    legend(1, 0.75, 0.3, 0.1, "player level (right axis), " + std::to_string(maxLevel), false);
    legend(2, 0.1, 0.6, 0.25, "rebirth of a line, " + std::to_string(rebirths), true);

    cairo_destroy(cr);
    // A surface that could not be created carries its error status through the drawing calls, and
    // the write returns it, so that failure is caught here too.
    const cairo_status_t st = cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
    // The status is a plain value, so it can be read after the surface is freed, and both outcomes
    // release everything. error is written only on failure.
    if (st != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(st);
        return false;
    }
    return true;
}

} // namespace sim
