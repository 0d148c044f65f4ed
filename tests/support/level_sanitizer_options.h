// Sanitizer hooks for the level suites that play sounds again and again.
//
// SDL_mixer 2.6.2 keeps a small block from decoding an MP3 that it never frees once a sound has
// been played again (it stays after every chunk is freed); it is not the game's, so the leak
// check leaves blocks from that call alone. The full unwind lets the check see that frame below
// SDL's own; it makes GL runs crawl, so only the level suites that need it include this header.
// One test file per executable includes it (the hooks are definitions).
#pragma once

// Leak-check suppressions, read by LeakSanitizer at start-up.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:Mix_LoadWAV_RW\n";
}

// AddressSanitizer options, read at start-up: the full unwind on every allocation.
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
