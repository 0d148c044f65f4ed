#include "engine/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <new>
#include <thread>

#include "engine/log.h"

namespace engine {
namespace png {

namespace {

// A band of rows deflated on its own: only the last band ends the stream, every other ends on a
// byte boundary (a sync flush), so the bands' outputs joined are one deflate stream.
struct Band {
    const uint8_t* rgba = nullptr;
    size_t width = 0, rows = 0;
    bool withAlpha = false, last = false;
    std::unique_ptr<uint8_t[]> out;  // not zeroed: only the pages deflate writes are touched
    size_t outBytes = 0;
    uLong adler = 1;  // of the band's raw bytes (filter byte + pixels of each row)
    size_t rawBytes = 0;
    bool ok = false;
};

void deflateBand(Band& band) {
    const size_t channels = band.withAlpha ? 4 : 3;
    std::vector<uint8_t> row(1 + band.width * channels, 0);  // filter type 0: none
    z_stream z{};
    // The game writes its pictures while a child waits for the next scene and reads them back at
    // once: with flat tones and no row filters the fastest level writes a screen 2.5 times as
    // fast as level 6, 15 % larger, and reads back as fast.
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    const size_t room = deflateBound(&z, static_cast<uLong>(row.size() * band.rows)) + 64;
    band.out.reset(new (std::nothrow) uint8_t[room]);
    if (!band.out) {
        deflateEnd(&z);
        return;
    }
    z.next_out = band.out.get();
    z.avail_out = static_cast<uInt>(room);
    bool ok = true;
    for (size_t y = 0; ok && y < band.rows; ++y) {
        const uint8_t* src = band.rgba + y * band.width * 4;
        if (band.withAlpha) {
            std::copy(src, src + band.width * 4, row.begin() + 1);
        } else {
            uint8_t* dst = row.data() + 1;
            for (size_t x = 0; x < band.width; ++x, src += 4, dst += 3) {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
            }
        }
        band.adler = adler32(band.adler, row.data(), static_cast<uInt>(row.size()));
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(row.size());
        const int flush = y + 1 < band.rows ? Z_NO_FLUSH : band.last ? Z_FINISH : Z_SYNC_FLUSH;
        const int r = deflate(&z, flush);
        // The bound leaves room for everything: a full output buffer means a broken stream.
        ok = z.avail_in == 0 && (flush == Z_FINISH ? r == Z_STREAM_END : r == Z_OK);
    }
    band.rawBytes = row.size() * band.rows;
    band.outBytes = room - z.avail_out;
    deflateEnd(&z);
    band.ok = ok;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                          static_cast<uint8_t>(v)};
    out.insert(out.end(), b, b + 4);
}

// Length, type, data, CRC of type and data.
void putChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// Bands of at least this many raw bytes each go to threads of their own: a screen (3 MiB) takes
// 12 ms to deflate on one core.
constexpr size_t kBandBytes = 256 * 1024;
constexpr unsigned kMaxBands = 4;

}  // namespace

bool encode(const uint8_t* rgba, int width, int height, bool withAlpha, std::vector<uint8_t>& out) {
    out.clear();
    if (!rgba || width <= 0 || height <= 0) return false;
    const size_t w = static_cast<size_t>(width);
    const size_t h = static_cast<size_t>(height);
    const size_t rowBytes = 1 + w * (withAlpha ? 4 : 3);
    if (rowBytes > 0x7fffffffu / h) {
        logTag(LogPriority::Warn, "textures", "PNG encoder: %dx%d is too large", width, height);
        return false;
    }

    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t byRows = h;
    const size_t bySize = std::max<size_t>(1, rowBytes * h / kBandBytes);
    const size_t count = std::min<size_t>({static_cast<size_t>(std::min(cores, kMaxBands)), byRows, bySize});
    std::vector<Band> bands(count);
    for (size_t i = 0, first = 0; i < count; ++i) {
        const size_t end = h * (i + 1) / count;
        bands[i].rgba = rgba + first * w * 4;
        bands[i].width = w;
        bands[i].rows = end - first;
        bands[i].withAlpha = withAlpha;
        bands[i].last = i + 1 == count;
        first = end;
    }
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < count; ++i) {
        try {
            helpers.emplace_back(deflateBand, std::ref(bands[i]));
        } catch (const std::exception&) {
            break;  // no thread: the bands left are deflated here
        }
    }
    deflateBand(bands[0]);
    for (size_t i = 1 + helpers.size(); i < count; ++i) deflateBand(bands[i]);
    for (std::thread& t : helpers) t.join();

    try {
        std::vector<uint8_t> header;
        put32(header, static_cast<uint32_t>(width));
        put32(header, static_cast<uint32_t>(height));
        // 8 bits, RGB or RGBA, deflate, adaptive filtering (each row says none), no interlace.
        const uint8_t rest[5] = {8, static_cast<uint8_t>(withAlpha ? 6 : 2), 0, 0, 0};
        header.insert(header.end(), rest, rest + 5);

        size_t compressed = 0;
        for (const Band& b : bands) {
            if (!b.ok) {
                logTag(LogPriority::Warn, "textures", "PNG encoder: zlib failed");
                return false;
            }
            compressed += b.outBytes;
        }
        std::vector<uint8_t> data;
        data.reserve(2 + compressed + 4);
        data.push_back(0x78);  // deflate, 32 KiB window
        data.push_back(0x01);  // fastest level; the check bits make 0x7801 a multiple of 31
        uLong adler = 1;
        for (const Band& b : bands) {
            data.insert(data.end(), b.out.get(), b.out.get() + b.outBytes);
            adler = adler32_combine(adler, b.adler, static_cast<z_off_t>(b.rawBytes));
        }
        put32(data, static_cast<uint32_t>(adler));

        static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        out.reserve(8 + 25 + 12 + data.size() + 12);
        out.insert(out.end(), kSignature, kSignature + 8);
        putChunk(out, "IHDR", header);
        putChunk(out, "IDAT", data);
        putChunk(out, "IEND", {});
    } catch (const std::bad_alloc&) {
        out.clear();
        logTag(LogPriority::Warn, "textures", "PNG encoder: out of memory");
        return false;
    }
    return true;
}

}  // namespace png
}  // namespace engine
