// artgen: draws every picture of the game into assets/pictures and writes its manifest.
#include "AppIcon.h"
#include "Art.h"
#include "Preview.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

// Pictures of an earlier run that this run no longer draws must not linger beside the new manifest.
void RemovePreviousOutput(const std::filesystem::path& out) {
    std::ifstream in(out / "manifest.json");
    if (!in) return;
    const auto old = nlohmann::json::parse(in, nullptr, false);
    if (old.is_discarded() || !old.contains("pictures")) return;
    for (const auto& e : old["pictures"]) {
        const auto file = e.value("file", std::string());
        // Only plain relative names from our own manifest are removed.
        if (file.empty() || file.find("..") != std::string::npos || file.front() == '/') continue;
        std::error_code ec;
        std::filesystem::remove(out / file, ec);
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Draws the game's pictures (PNG) and assets/pictures/manifest.json"};
    std::string out = GM_ART_DEFAULT_OUT;
    std::string sheets;
    std::string icons = GM_ART_ICON_OUT;
    app.add_option("--out", out, "output folder")->capture_default_str();
    app.add_option("--icons", icons, "folder of the desktop icons (hicolor/<n>x<n>/apps/)")->capture_default_str();
    app.add_option("--sheets", sheets, "also write contact sheets and a mock game screen into this folder");
    CLI11_PARSE(app, argc, argv);

    try {
        RemovePreviousOutput(out);
        art::Registry reg(out);
        art::DrawTiles(reg);
        art::DrawHints(reg);
        art::DrawPieces(reg);
        art::DrawIcons(reg);
        art::DrawUi(reg);
        art::DrawScreens(reg);
        art::DrawAppIcons(reg, icons, GM_APP_ID);
        reg.WriteManifest();
        if (!sheets.empty()) {
            reg.WriteContactSheets(sheets);
            art::WritePreview(out, sheets);
        }
        std::cout << "artgen: " << reg.Entries().size() << " pictures in " << out << '\n';
    } catch (const std::exception& e) {
        std::cerr << "artgen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
