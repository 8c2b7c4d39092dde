#include "platform/font_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

namespace tg {
namespace {

// Glyph g, row y of the test fonts.
std::uint8_t pattern(int g, int y) { return static_cast<std::uint8_t>(g * 7 + y * 31); }

std::string glyph_bytes(int count, int size) {
  std::string b;
  for (int g = 0; g < count; ++g)
    for (int y = 0; y < size; ++y) b += static_cast<char>(pattern(g, y));
  return b;
}

std::string psf1(int mode, int size, int count) {
  return std::string{'\x36', '\x04', static_cast<char>(mode), static_cast<char>(size)} +
         glyph_bytes(count, size);
}

void put32(std::string& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string psf2(std::uint32_t header, std::uint32_t count, std::uint32_t size, std::uint32_t height,
                 std::uint32_t width) {
  std::string b = "\x72\xb5\x4a\x86";
  for (std::uint32_t v : {0u, header, 0u, count, size, height, width}) put32(b, v);
  b.resize(header, '\0');
  return b + glyph_bytes(static_cast<int>(count), static_cast<int>(size));
}

void expect_pattern(const std::optional<Font>& f) {
  ASSERT_TRUE(f.has_value());
  for (int g : {0, 65, 128, 255})
    for (int y = 0; y < 8; ++y) EXPECT_EQ((*f)[g][y], pattern(g, y)) << g << "," << y;
}

TEST(FontTest, ReadsBothPsfVersions) {
  expect_pattern(parse_psf(psf1(0, 8, 256)));
  expect_pattern(parse_psf(psf1(1, 8, 512)));  // 512 glyphs: the first 256
  expect_pattern(parse_psf(psf2(32, 256, 8, 8, 8)));
  expect_pattern(parse_psf(psf2(48, 300, 8, 8, 8)));  // a longer header is skipped
}

TEST(FontTest, RefusesWhatIsNotAn8x8Font) {
  const std::string bad[] = {
      "",
      "\x36\x04",
      psf1(0, 16, 256),                 // 8 x 16
      psf1(0, 8, 255),                  // cut short
      psf2(32, 256, 16, 16, 8),         // 8 x 16
      psf2(32, 256, 9, 9, 9),           // 9 wide
      psf2(32, 128, 8, 8, 8),           // too few glyphs
      psf2(32, 256, 8, 8, 8).substr(0, 32 + 255 * 8),
      psf2(32, 256, 8, 8, 8).substr(0, 20),
      "just some text of no font at all, long enough to be read",
  };
  for (const std::string& b : bad) EXPECT_FALSE(parse_psf(b).has_value()) << b.size();
  std::string huge_header = psf2(32, 256, 8, 8, 8);
  huge_header[8] = '\xff';  // header size far beyond the file
  huge_header[11] = '\x7f';
  EXPECT_FALSE(parse_psf(huge_header).has_value());
}

struct FontFileTest : ::testing::Test {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("toothgn_font_" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(FontFileTest, LoadsCompressedAndPlainFiles) {
  const std::string font = psf1(0, 8, 256);
  const std::string gz = (dir / "font.psf.gz").string(), plain = (dir / "font.psf").string();
  gzFile f = gzopen(gz.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(gzwrite(f, font.data(), static_cast<unsigned>(font.size())), static_cast<int>(font.size()));
  gzclose(f);
  std::ofstream(plain, std::ios::binary) << font;
  expect_pattern(load_font(gz));
  expect_pattern(load_font(plain));
}

TEST_F(FontFileTest, MissingOrBadFilesGiveNoFont) {
  EXPECT_FALSE(load_font((dir / "none.psf.gz").string()).has_value());
  EXPECT_FALSE(load_font(dir.string()).has_value());  // a directory
  std::ofstream(dir / "bad.psf", std::ios::binary) << "not a font";
  EXPECT_FALSE(load_font((dir / "bad.psf").string()).has_value());
  std::ofstream(dir / "cut.psf.gz", std::ios::binary) << "\x1f\x8b\x08\x00garbage";
  EXPECT_FALSE(load_font((dir / "cut.psf.gz").string()).has_value());
}

// The console font of the installed system, when there is one.
TEST(FontTest, InstalledConsoleFont) {
  std::optional<Font> f = load_font(std::string(font_path));
  if (!f) GTEST_SKIP() << "no console font installed (package console-data)";
  auto ink = [&](std::uint8_t ch) {
    int n = 0;
    for (std::uint8_t row : (*f)[ch]) n += std::popcount(row);
    return n;
  };
  EXPECT_EQ(ink(' '), 0);
  EXPECT_GT(ink('A'), 8);
  EXPECT_GT(ink(0x80), 8);  // Cyrillic capital A in code page 866
  EXPECT_NE((*f)['A'], (*f)['B']);
}

}  // namespace
}  // namespace tg
