// Initialisation of SDL_ttf and SDL_image.
#include "engine/backend/sdl/SdlLibraries.h"

#include "engine/platform/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace engine {

SdlLibraries::SdlLibraries() {
    // Textures are scaled by the canvas; smooth scaling looks right for pictures drawn at 1080 x 1920.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    ttf_ = TTF_Init() == 0;
    if (!ttf_) Log::ErrorF("SDL_ttf cannot start: {}; texts are not drawn", TTF_GetError());
    image_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    if (!image_) Log::ErrorF("SDL_image cannot read PNG: {}", IMG_GetError());
}

SdlLibraries::~SdlLibraries() {
    if (image_) IMG_Quit();
    if (ttf_) TTF_Quit();
}

}  // namespace engine
