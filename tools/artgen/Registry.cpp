// Collects every written picture so that a manifest and contact sheets can be made from the same list.
#include "Registry.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>

namespace art {

// Writes each finished picture to disk as a PNG and keeps a record of it in memory, from which the
// manifest and the contact sheets are built. Both writers walk entries_ as it stands when they are
// called, so every Save has to come first. The manifest needs only the records, while the sheets
// load the pixels back from the PNGs under outDir_.
Registry::Registry(std::filesystem::path outDir) : outDir_(std::move(outDir)) {}

void Registry::Save(const Image& image, const std::string& file, const std::string& group,
                    const std::string& description, nlohmann::json extra) {
    // The check comes before the disk is touched, so a repeated name throws while the earlier PNG
    // and its entry are still intact.
    for (const auto& e : entries_) {
        if (e.file == file) throw std::logic_error("picture drawn twice: " + file);
    }
    const auto path = outDir_ / file;
    std::filesystem::create_directories(path.parent_path());
    image.SavePng(path.string());
    entries_.push_back({file, image.Width(), image.Height(), group, description, std::move(extra)});
}

void Registry::WriteManifest() const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& e : entries_) {
        nlohmann::json j = {{"file", e.file},   {"width", e.width},          {"height", e.height},
                            {"group", e.group}, {"description", e.description}};
        // Extra keys land beside the fixed ones and not in a nested object, so an extra key called
        // "width" would replace the measured width.
        for (auto it = e.extra.begin(); it != e.extra.end(); ++it) j[it.key()] = it.value();
        list.push_back(std::move(j));
    }
    nlohmann::json root = {
        {"generator", "tools/artgen"},
        {"note", "Drawn for the 1080x1920 portrait canvas. Tiles and hints are 256x256 and are scaled to the "
                 "board's cell width. 'slice' gives nine-slice borders (left, top, right, bottom) in pixels. "
                 "Pictures hold no letters; the game renders every text."},
        {"pictures", std::move(list)}};
    const auto path = outDir_ / "manifest.json";
    // Opening the stream creates no folders. outDir_ must exist by now, which any earlier Save has
    // seen to.
    std::ofstream out(path);
    if (!out) throw std::runtime_error("cannot write " + path.string());
    out << root.dump(2) << '\n';
}

void Registry::WriteContactSheets(const std::filesystem::path& dir) const {
    std::filesystem::create_directories(dir);
    std::map<std::string, std::vector<const Entry*>> groups;
    for (const auto& e : entries_) {
        // The map holds pointers into entries_, which stay valid because nothing is added to the
        // vector during this call.
        groups[e.group].push_back(&e);
        groups["all"].push_back(&e);
    }

    constexpr int kCell = 220, kThumb = 190, kLabel = 26;
    for (const auto& [group, list] : groups) {
        const int kCols = group == "all" ? 12 : 6;
        // Rounds up so that a part-filled last row gets its space: 13 pictures in 12 columns give
        // (13 + 11) / 12 = 2 rows.
        const int rows = static_cast<int>((list.size() + kCols - 1) / kCols);
        Image sheet(kCols * kCell, rows * (kCell + kLabel));
        cairo_t* cr = sheet.Cr();
        for (int y = 0; y < sheet.Height(); y += 16) {
            for (int x = 0; x < sheet.Width(); x += 16) {
                const bool dark = ((x / 16) + (y / 16)) % 2 == 0;
                cairo_set_source_rgb(cr, dark ? 0.78 : 0.88, dark ? 0.78 : 0.88, dark ? 0.8 : 0.9);
                cairo_rectangle(cr, x, y, 16, 16);
                cairo_fill(cr);
            }
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const Entry& e = *list[i];
            const int cx = static_cast<int>(i % kCols) * kCell, cy = static_cast<int>(i / kCols) * (kCell + kLabel);
            cairo_surface_t* pic = cairo_image_surface_create_from_png((outDir_ / e.file).string().c_str());
            // A PNG that cannot be read leaves its cell with just the checkerboard and label.
            // Cairo hands back an error surface and not null, so the destroy below runs either
            // way.
            if (cairo_surface_status(pic) == CAIRO_STATUS_SUCCESS) {
                // Large pictures shrink until the longer side is 190, small ones keep their size.
                // A 1080x1920 screen becomes about 107x190, a 64x64 picture is centred 78 pixels
                // in.
                const double s = std::min(1.0, static_cast<double>(kThumb) / std::max(e.width, e.height));
                cairo_save(cr);
                cairo_translate(cr, cx + (kCell - e.width * s) / 2, cy + (kCell - e.height * s) / 2);
                cairo_scale(cr, s, s);
                cairo_set_source_surface(cr, pic, 0, 0);
                // The filter belongs to the current source pattern, so it has to be set after the
                // source surface.
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                cairo_paint(cr);
                cairo_restore(cr);
            }
            cairo_surface_destroy(pic);
            cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
            cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, 12);
            cairo_move_to(cr, cx + 4, cy + kCell + 16);
            // With no slash in the name, npos + 1 wraps to 0 and the whole name is kept.
            std::string label = e.file.substr(e.file.find_last_of('/') + 1);
            label += ' ';
            label += std::to_string(e.width);
            label += 'x';
            label += std::to_string(e.height);
            cairo_show_text(cr, label.c_str());
        }
        sheet.SavePng((dir / ("sheet_" + group + ".png")).string());
    }
}

}  // namespace art
