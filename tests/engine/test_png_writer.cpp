// The PNG encoder: a picture of many different rows comes back pixel for pixel through an
// independent reader, in both kinds, small and large (deflated in bands); pictures without
// pixels are refused.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/png_writer.h"

namespace {

// Ramps with a few sharp steps: no two rows alike, alpha of every kind.
std::vector<uint8_t> pattern(int width, int height) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<uint8_t>(x * 3);
            p[1] = static_cast<uint8_t>(y * 6);
            p[2] = static_cast<uint8_t>((x * y) % 251);
            p[3] = static_cast<uint8_t>((x / 8 + y / 5) % 2 ? 255 : x + y);
        }
    }
    return px;
}

struct KindCase {
    const char* name;
    bool withAlpha;
    int colourType;  // PNG IHDR colour type
    int width, height;  // large ones are deflated in bands on several threads
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class PngWriter : public ::testing::TestWithParam<KindCase> {};

TEST_P(PngWriter, APictureComesBackPixelForPixel) {
    const KindCase& c = GetParam();
    const std::vector<uint8_t> px = pattern(c.width, c.height);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(engine::png::encode(px.data(), c.width, c.height, c.withAlpha, bytes));
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes[24], 8);  // bit depth
    EXPECT_EQ(bytes[25], c.colourType);

    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) << image.message;
    EXPECT_EQ(image.width, static_cast<png_uint_32>(c.width));
    EXPECT_EQ(image.height, static_cast<png_uint_32>(c.height));
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> back(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr)) << image.message;
    ASSERT_EQ(back.size(), px.size());
    int wrong = 0;
    for (size_t i = 0; i < px.size(); i += 4) {
        const uint8_t alpha = c.withAlpha ? px[i + 3] : 255;
        if (back[i] != px[i] || back[i + 1] != px[i + 1] || back[i + 2] != px[i + 2] || back[i + 3] != alpha)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PngWriter,
                         ::testing::Values(KindCase{"RGB", false, 2, 67, 41}, KindCase{"RGBA", true, 6, 67, 41},
                                           KindCase{"RGBInBands", false, 2, 1024, 301},
                                           KindCase{"RGBAInBands", true, 6, 701, 403}),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(PngWriterRefusal, NoPixelsGiveFalseAndNoBytes) {
    const uint8_t one[4] = {1, 2, 3, 4};
    std::vector<uint8_t> bytes = {9, 9, 9};
    EXPECT_FALSE(engine::png::encode(nullptr, 1, 1, true, bytes));
    EXPECT_TRUE(bytes.empty());
    bytes = {9};
    EXPECT_FALSE(engine::png::encode(one, 0, 1, false, bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(engine::png::encode(one, 1, -1, true, bytes));
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
