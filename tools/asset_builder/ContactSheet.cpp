/*
 * Draws the pictures of a manifest onto one PNG sheet, grouped by folder under headings, so they
 * can be looked over together. writeContactSheet first filters and groups the entries, then adds
 * up the sheet height, and only then creates the surface, whose size is fixed from then on. The
 * drawing pass must therefore advance y by the same amounts as the measuring pass. drawCell places
 * one picture with its two labels.
 */
#include "tools/asset_builder/ContactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tools/asset_builder/Picture.h"

namespace assetbuilder {

namespace {

constexpr int kColumns = 12;
constexpr int kCell = 190;  // picture area of one cell, pixels
constexpr int kLabel = 34;  // label band under the picture
constexpr int kGap = 12;
constexpr int kHeading = 44;  // a folder's heading band
constexpr int kTitle = 70;

struct Group {
    std::string folder;
    std::vector<const ManifestEntry*> entries;
};

// Splits at the last slash, as fileOf does: "a/b/c.png" gives "a/b" here and "c.png" there.
std::string folderOf(const std::string& name) {
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? "(top)" : name.substr(0, slash);
}

std::string fileOf(const std::string& name) {
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    const double square = 10;
    for (int row = 0; row * square < h; ++row)
        for (int col = 0; col * square < w; ++col) {
            double shade = (row + col) % 2 ? 0.86 : 0.95;
            cairo_set_source_rgb(cr, shade, shade, shade);
            // The last square of a row or column is cut to what is left, so the pattern stays
            // inside the box when a side is no multiple of 10.
            cairo_rectangle(cr, x + col * square, y + row * square,
                            std::min(square, w - col * square), std::min(square, h - row * square));
            cairo_fill(cr);
        }
}

void label(cairo_t* cr, const std::string& text, double x, double y, double width, double size) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Text is shrunk to fit but not enlarged: 380 wide in 190 gives 0.5, while 100 wide keeps its
    // size and starts 45 in. Empty text has width 0 and takes the 1, so there is no division by
    // zero.
    double scale = ext.width > width ? width / ext.width : 1;
    cairo_save(cr);
    cairo_translate(cr, x + (width - ext.width * scale) / 2, y);
    cairo_scale(cr, scale, scale);
    // Taking off the bearing puts the left edge of the ink, not the pen position, at the computed
    // start. y is the baseline.
    cairo_move_to(cr, -ext.x_bearing, 0);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
}

void drawCell(cairo_t* cr, const std::string& assetDir, const ManifestEntry& entry, double x,
              double y) {
    Picture picture = Picture::load(assetDir + "/" + entry.name);
    checkerboard(cr, x, y, kCell, kCell);
    // Big pictures are scaled down and small ones keep their size. 380 x 95 gets 0.5 and becomes
    // 190 x 47.5, centred with 71.25 above and below.
    double scale =
        std::min(1.0, std::min(double(kCell) / picture.width(), double(kCell) / picture.height()));
    double w = picture.width() * scale, h = picture.height() * scale;
    cairo_save(cr);
    cairo_translate(cr, x + (kCell - w) / 2, y + (kCell - h) / 2);
    cairo_scale(cr, scale, scale);
    // Set after the translate and scale, since cairo ties a source to the transform in force when
    // it is set. The filter belongs to this source, so it has to follow.
    cairo_set_source_surface(cr, picture.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.25, 0.16, 0.12);
    label(cr, fileOf(entry.name), x, y + kCell + 14, kCell, 13);
    cairo_set_source_rgb(cr, 0.5, 0.42, 0.38);
    label(cr, entry.size, x, y + kCell + 29, kCell, 11);
}

}  // namespace

void writeContactSheet(const std::string& outPath, const std::string& assetDir,
                       const std::vector<ManifestEntry>& entries,
                       const std::vector<std::string>& prefixes) {
    // Groups appear in the order in which their folders first occur. They hold pointers into
    // `entries`, which stays unchanged during the call.
    std::vector<Group> groups;
    for (const ManifestEntry& entry : entries) {
        if (entry.kind != "png" && entry.kind != "jpg")
            continue;
        bool wanted = prefixes.empty();
        for (const std::string& prefix : prefixes)
            wanted = wanted || entry.name.compare(0, prefix.size(), prefix) == 0;
        if (!wanted)
            continue;
        std::string folder = folderOf(entry.name);
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const Group& g) { return g.folder == folder; });
        if (group == groups.end()) {
            groups.push_back({folder, {}});
            // push_back may move the vector's storage, so the iterator is taken anew.
            group = groups.end() - 1;
        }
        group->entries.push_back(&entry);
    }
    const int rowHeight = kCell + kLabel + kGap;
    int height = kTitle;
    int count = 0;
    for (const Group& g : groups) {
        // Rounds up to whole rows: 13 pictures give (13 + 11) / 12 = 2 rows, so that group takes
        // 44 + 2 * 236 = 516 pixels.
        height += kHeading + int((g.entries.size() + kColumns - 1) / kColumns) * rowHeight;
        count += int(g.entries.size());
    }
    int width = kGap + kColumns * (kCell + kGap);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height + kGap);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 1, 0.97, 0.93);
    cairo_paint(cr);
    cairo_select_font_face(cr, "Comfortaa", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_source_rgb(cr, 0.45, 0.2, 0.25);
    std::string title = "Cupcake Kitchen: " + std::to_string(count) + " pictures";
    label(cr, title, 0, 46, width, 32);
    double y = kTitle;
    try {
        for (const Group& g : groups) {
            cairo_set_source_rgb(cr, 0.93, 0.55, 0.62);
            cairo_rectangle(cr, kGap, y + 6, width - 2 * kGap, kHeading - 14);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_set_font_size(cr, 20);
            cairo_move_to(cr, kGap + 12, y + 29);
            cairo_show_text(cr, (g.folder + "/").c_str());
            y += kHeading;
            for (size_t i = 0; i < g.entries.size(); ++i) {
                double x = kGap + double(i % kColumns) * (kCell + kGap);
                // i / kColumns is a whole-number division made before the cast. Picture 13 goes to
                // column 1 of row 1: x = 12 + 202 = 214, one row height below y.
                double rowY = y + double(i / kColumns) * rowHeight;
                drawCell(cr, assetDir, *g.entries[i], x, rowY);
            }
            y += double((g.entries.size() + kColumns - 1) / kColumns) * rowHeight;
        }
    } catch (...) {
        // Cairo objects are not freed by unwinding, so they are released here before the exception
        // goes on to the caller.
        cairo_destroy(cr);
        cairo_surface_destroy(sheet);
        throw;
    }
    cairo_destroy(cr);
    // The status is kept so that the surface is freed on success and failure alike before the
    // throw.
    cairo_status_t status = cairo_surface_write_to_png(sheet, outPath.c_str());
    cairo_surface_destroy(sheet);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + outPath);
}

}  // namespace assetbuilder
