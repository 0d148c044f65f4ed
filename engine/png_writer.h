#pragma once
// PNG bytes from RGBA pixels, deflated by zlib: 8-bit RGB (the alpha dropped) or 8-bit RGBA, no
// row filters, fastest level; a large picture is deflated in bands on up to four threads (one
// stream, as if deflated at once). Writing the bytes to a file is the caller's (Image::savePNG
// uses FileUtils::writeFileAtomic).
// Not libpng: it deflates on one thread, 14 ms for a screen against 4 ms in bands, and the pizza
// level writes a screen inside the frame that builds the oven.

#include <cstdint>
#include <vector>

namespace engine {
namespace png {

// Encodes width x height pixels of 4 bytes each (R, G, B, A; rows top first, packed) into out,
// as RGB or RGBA; bytes go in as given (premultiplied pixels stay premultiplied). Nothing of rgba
// is retained. False, with out empty, when there are no pixels or zlib fails (logged under
// "textures"). Safe from any thread; blocks until the helper threads it starts are done.
bool encode(const uint8_t* rgba, int width, int height, bool withAlpha, std::vector<uint8_t>& out);

}  // namespace png
}  // namespace engine
