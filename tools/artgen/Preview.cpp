// Mock screens built from the written pictures, to judge how they sit together.
#include "Preview.h"

#include "Canvas.h"

#include <stdexcept>
#include <string>

namespace art {

namespace {

// Composes three 1080 x 1920 mock screens, for the game, the home page and the world selection,
// from pictures already written under outDir, and saves them as PNG files in dir. Place loads one
// picture and stretches it into a given box, and later calls cover earlier ones, so the order of
// calls is the stacking order. A picture that cannot be read throws and ends the run, leaving
// earlier previews on disk.
void Place(cairo_t* cr, const std::filesystem::path& file, double x, double y, double w, double h) {
    cairo_surface_t* pic = cairo_image_surface_create_from_png(file.string().c_str());
    // Cairo reports a failed load through the status of the returned surface, not through a null
    // pointer, and that surface still has to be destroyed.
    if (cairo_surface_status(pic) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(pic);
        throw std::runtime_error("preview cannot read " + file.string());
    }
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, w / cairo_image_surface_get_width(pic), h / cairo_image_surface_get_height(pic));
    // The source is fixed to the transform in force when it is set, so it has to come after the
    // translate and scale. The filter belongs to the pattern created here and must therefore be
    // set after it.
    cairo_set_source_surface(cr, pic, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(pic);
}

}  // namespace

void WritePreview(const std::filesystem::path& outDir, const std::filesystem::path& dir) {
    Image img(1080, 1920);
    cairo_t* cr = img.Cr();
    const auto p = [&](const std::string& f) { return outDir / f; };
    Place(cr, p("screens/game_bg.png"), 0, 0, 1080, 1920);
    Place(cr, p("ui/header_bar.png"), 0, 0, 1080, 260);
    for (int i = 0; i < 3; ++i) Place(cr, p("ui/counter_badge.png"), 60 + i * 330, 150, 300, 120);
    Place(cr, p("pieces/star_slot.png"), 400, 30, 90, 90);
    Place(cr, p("pieces/star.png"), 495, 30, 90, 90);
    Place(cr, p("pieces/star_slot.png"), 590, 30, 90, 90);
    Place(cr, p("ui/button_round_orange.png"), 40, 30, 110, 110);
    Place(cr, p("icons/pause.png"), 55, 42, 80, 80);

    // A 4 x 4 board; rows are listed top first here, the grid's top row being y = 3.
    const double bx = 60, by = 420, side = 960, cell = 960.0 / 4;
    // The frame is 80 pixels larger than the board's 960 and starts 40 to its left and 38 above,
    // which leaves a border of 38 at the top and 42 at the bottom.
    Place(cr, p("board/board_frame.png"), bx - 40, by - 38, 1040, 1040);
    const char* rows[4][4] = {{"start_right", "normal_left_right", "fixed_down_left", ""},
                              {"", "normal_up_right", "normal_up_left", "normal_up_down"},
                              {"fixed_up_down", "normal_down_right", "", "goal_up"},
                              {"normal_blank", "fixed_left_right", "normal_down_left", "fixed_blank"}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const double x = bx + c * cell, y = by + r * cell;
            Place(cr, p("board/cell_empty.png"), x, y, cell, cell);
            // An entry without characters starts with the terminating zero and gets no tile. Tiles
            // are inset by 1.25 pixels per side, so neighbours stay 2.5 apart.
            if (*rows[r][c]) Place(cr, p(std::string("tiles/") + rows[r][c] + ".png"), x + 1.25, y + 1.25, cell - 2.5, cell - 2.5);
        }
    }
    // Hints are one pixel larger than a cell, 241 on a step of 240, so adjoining pieces overlap
    // instead of showing a seam. They follow the route of the first three tiles in the top row.
    Place(cr, p("hints/hint_right.png"), bx, by, cell + 1, cell + 1);
    Place(cr, p("hints/hint_left_right.png"), bx + cell, by, cell + 1, cell + 1);
    Place(cr, p("hints/hint_down_left.png"), bx + 2 * cell, by, cell + 1, cell + 1);
    Place(cr, p("pieces/star_anim/star_00.png"), bx + cell + cell * 0.3, by + cell * 0.3, cell * 0.4, cell * 0.4);
    Place(cr, p("pieces/ball.png"), bx + cell * 0.2, by + cell * 0.2, cell * 0.6, cell * 0.6);
    (void)side;

    const double y0 = 1500;
    const char* icons[] = {"undo", "redo", "hint", "skip"};
    const char* colors[] = {"blue", "blue", "green", "orange"};
    // Both arrays are read with the same index, so an added button needs an entry in each and a
    // higher loop limit.
    for (int i = 0; i < 4; ++i) {
        Place(cr, p(std::string("ui/button_round_") + colors[i] + ".png"), 110 + i * 230, y0, 170, 170);
        Place(cr, p(std::string("icons/") + icons[i] + ".png"), 135 + i * 230, y0 + 20, 120, 120);
    }
    Place(cr, p("ui/balance_badge.png"), 700, 1720, 340, 120);
    Place(cr, p("ui/toast.png"), 120, 1700, 560, 100);
    // Runs before the first save because saving does not create folders here; the two later saves
    // rely on it too.
    std::filesystem::create_directories(dir);
    img.SavePng((dir / "preview_game.png").string());

    Image home(1080, 1920);
    // The helper context must be switched for every new screen, or the calls below would draw on
    // the picture that was just saved.
    cr = home.Cr();
    Place(cr, p("screens/home_bg.png"), 0, 0, 1080, 1920);
    Place(cr, p("screens/title_plaque.png"), 50, 180, 980, 460);
    Place(cr, p("ui/button_round_green.png"), 390, 900, 300, 300);
    Place(cr, p("icons/star.png"), 465, 970, 150, 150);
    Place(cr, p("ui/button_orange.png"), 100, 1350, 420, 150);
    Place(cr, p("ui/button_blue.png"), 560, 1350, 420, 150);
    Place(cr, p("ui/button_round_pink.png"), 60, 1700, 140, 140);
    Place(cr, p("icons/sound_on.png"), 80, 1715, 100, 100);
    Place(cr, p("ui/button_round_pink.png"), 220, 1700, 140, 140);
    Place(cr, p("icons/music_off.png"), 240, 1715, 100, 100);
    Place(cr, p("compliments/Great.png"), 540, 1620, 480, 240);
    home.SavePng((dir / "preview_home.png").string());

    Image worlds(1080, 1920);
    cr = worlds.Cr();
    Place(cr, p("screens/select_bg.png"), 0, 0, 1080, 1920);
    for (int w = 0; w < 4; ++w) {
        Place(cr, p("ui/world_card_" + std::to_string(w) + ".png"), 70, 240 + w * 360, 940, 320);
        // The locked overlay uses the same box as its card and is drawn right after it, here for
        // the last two cards.
        if (w >= 2) Place(cr, p("ui/world_card_locked.png"), 70, 240 + w * 360, 940, 320);
    }
    for (int i = 0; i < 5; ++i) {
        const char* cell = i < 3 ? "ui/level_passed.png" : i == 3 ? "ui/level_current.png" : "ui/level_locked.png";
        Place(cr, p(cell), 40 + i * 205, 1700, 190, 190);
        // The first three levels show 3, 2 and 1 stars, so each variant of the star strip appears
        // once.
        if (i < 3) Place(cr, p("ui/level_stars_" + std::to_string(3 - i) + ".png"), 55 + i * 205, 1830, 160, 56);
    }
    Place(cr, p("ui/dialog_panel.png"), 240, 600, 600, 680);
    Place(cr, p("ui/dialog_ribbon.png"), 200, 560, 680, 160);
    Place(cr, p("ui/win_star_slots.png"), 290, 760, 500, 94);
    // Burst and star share the centre (540, 780): 440 + 100 and 482 + 58 across, 680 + 100 and 722
    // + 58 down. The burst goes first so that it lies behind.
    Place(cr, p("pieces/star_burst.png"), 440, 680, 200, 200);
    Place(cr, p("pieces/star.png"), 482, 722, 116, 116);
    Place(cr, p("ui/button_green.png"), 330, 1100, 420, 150);
    worlds.SavePng((dir / "preview_select.png").string());
}

}  // namespace art
