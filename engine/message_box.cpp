#include "engine/message_box.h"

#include <SDL.h>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "engine/log.h"

namespace engine {
namespace {

std::atomic<bool> gLogOnly{false};

// The window to put the dialog over, or null when there is none to show it on.
SDL_Window* dialogParent() {
    if (gLogOnly.load()) return nullptr;
    const char* noDialogs = std::getenv("TB_NO_DIALOGS");
    if (noDialogs && *noDialogs && std::strcmp(noDialogs, "0") != 0) return nullptr;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) return nullptr;
    if (SDL_Window* w = SDL_GL_GetCurrentWindow()) return w;
    if (SDL_Window* w = SDL_GetKeyboardFocus()) return w;
    // Window ids count up from 1; the game has one window.
    for (Uint32 id = 1; id <= 8; ++id) {
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    }
    return nullptr;
}

}  // namespace

void showMessageBox(const std::string& title, const std::string& text) {
    log("MessageBox %s: %s", title.c_str(), text.c_str());
    if (SDL_Window* parent = dialogParent()) {
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), parent) != 0) {
            logTag(LogPriority::Warn, "engine", "Cannot show a message box: %s", SDL_GetError());
        }
    }
}

void setMessageBoxLogOnly(bool logOnly) { gLogOnly.store(logOnly); }

}  // namespace engine
