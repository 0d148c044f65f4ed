#include "engine/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <new>

#include "engine/log.h"

namespace engine {
namespace png {

namespace {

// Where libpng's output goes; a failed append is reported through libpng's error path.
struct Sink {
    std::vector<uint8_t>* out;
    bool outOfMemory;
};

void append(png_structp p, png_bytep data, png_size_t size) {
    Sink* sink = static_cast<Sink*>(png_get_io_ptr(p));
    try {
        sink->out->insert(sink->out->end(), data, data + size);
    } catch (const std::bad_alloc&) {
        sink->outOfMemory = true;
    }
    if (sink->outOfMemory) png_error(p, "out of memory");
}

void flush(png_structp) {}

void onError(png_structp p, png_const_charp message) {
    logTag(LogPriority::Warn, "textures", "PNG encoder: %s", message);
    png_longjmp(p, 1);
}

void onWarning(png_structp, png_const_charp message) {
    logTag(LogPriority::Warn, "textures", "PNG encoder: %s", message);
}

// The libpng part, on its own so that nothing with a destructor lives where libpng may jump back
// to. rows holds one pointer per picture row of RGBA pixels; without alpha libpng drops the
// fourth byte of each as it writes (no RGB copy of the picture is made).
bool writeRows(png_bytepp rows, int width, int height, bool withAlpha, Sink* sink) {
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!p) return false;
    png_infop info = png_create_info_struct(p);
    if (!info) {
        png_destroy_write_struct(&p, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(p))) {
        png_destroy_write_struct(&p, &info);
        return false;
    }
    png_set_write_fn(p, sink, append, flush);
    png_set_IHDR(p, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The game writes its pictures while a child waits for the next scene, and reads them back
    // at once. With flat tones and no row filters the fastest level writes a screen 2.5 times
    // as fast as level 6, 15 % larger, and reads back as fast (row filters made every level
    // larger and slower, to write and to read).
    png_set_compression_level(p, Z_BEST_SPEED);
    png_set_filter(p, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(p, info);
    if (!withAlpha) png_set_filler(p, 0, PNG_FILLER_AFTER);
    png_write_image(p, rows);
    png_write_end(p, nullptr);
    png_destroy_write_struct(&p, &info);
    return true;
}

}  // namespace

bool encode(const uint8_t* rgba, int width, int height, bool withAlpha, std::vector<uint8_t>& out) {
    out.clear();
    if (!rgba || width <= 0 || height <= 0) return false;
    const size_t w = static_cast<size_t>(width);
    const size_t h = static_cast<size_t>(height);
    // libpng only reads the rows (the filler is dropped from its own copy of each row).
    uint8_t* base = const_cast<uint8_t*>(rgba);
    std::vector<png_bytep> rows(h);
    for (size_t y = 0; y < h; ++y) rows[y] = base + y * w * 4;

    Sink sink{&out, false};
    if (!writeRows(rows.data(), width, height, withAlpha, &sink)) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace png
}  // namespace engine
