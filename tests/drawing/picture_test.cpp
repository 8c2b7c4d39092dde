// The whole picture of a run with the built-in table, as it stands while its key
// prompt waits: compared pixel for pixel with the golden file builtin_picture.pbm.
// After an intended change of the picture, regenerate the file with
//   TOOTHGN_UPDATE_GOLDEN=1 ./build/toothgn_tests --gtest_filter='Picture*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "support/binary.h"
#include "support/scripted.h"

namespace tg {
namespace {

const std::string golden_path = std::string(TOOTHGN_SOURCE_DIR) + "/tests/drawing/builtin_picture.pbm";
const std::string pbm_header = "P4\n640 200\n";

// The screen as a binary PBM: rows of 80 bytes, the leftmost pixel in the high bit,
// 1 for a set pixel.
std::string pbm(const Screen& s) {
  std::string out = pbm_header;
  for (int y = 0; y < Screen::height; ++y)
    for (int xb = 0; xb < Screen::width / 8; ++xb) {
      unsigned byte = 0;
      for (int b = 0; b < 8; ++b) byte |= s.pixel(xb * 8 + b, y) ? 0x80u >> b : 0u;
      out += static_cast<char>(byte);
    }
  return out;
}

// The screen at the wait on the picture.
const Screen* picture(const test::ScriptedPlatform& p) {
  for (const Screen& s : p.waits)
    if (s.mode() == 2) return &s;
  return nullptr;
}

struct PictureTest : ::testing::Test {
  test::RunResult run = test::run_script("n\n\n\n\n0\n");
  const Screen* shot = picture(run.platform);
};

TEST_F(PictureTest, MatchesTheGoldenPicture) {
  ASSERT_NE(shot, nullptr) << run.platform.out;
  const std::string now = pbm(*shot);
  if (const char* u = std::getenv("TOOTHGN_UPDATE_GOLDEN"); u && std::string(u) == "1") {
    std::ofstream(golden_path, std::ios::binary) << now;
    GTEST_SKIP() << "golden picture written to " << golden_path;
  }
  std::ifstream in(golden_path, std::ios::binary);
  ASSERT_TRUE(in) << "missing " << golden_path << " (TOOTHGN_UPDATE_GOLDEN=1 writes it)";
  const std::string want((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(want.size(), now.size());
  ASSERT_EQ(want.substr(0, pbm_header.size()), pbm_header);
  int differ = 0, first_x = -1, first_y = -1;
  for (std::size_t i = pbm_header.size(); i < now.size(); ++i) {
    unsigned d = static_cast<unsigned char>(want[i] ^ now[i]);
    if (!d) continue;
    std::size_t at = i - pbm_header.size();
    for (int b = 0; b < 8; ++b)
      if (d & (0x80u >> b)) {
        if (differ++ == 0) {
          first_x = static_cast<int>(at % 80) * 8 + b;
          first_y = static_cast<int>(at / 80);
        }
      }
  }
  EXPECT_EQ(differ, 0) << differ << " pixels differ, the first at x = " << first_x << ", y = " << first_y;
}

TEST_F(PictureTest, PromptOnRow23AndThePictureLiftedBy8) {
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(test::cells(*shot, 23, 33, 16), " Press any key. ");
  EXPECT_EQ(test::row(*shot, 24), "");
  EXPECT_EQ(shot->row(), 24);
  EXPECT_EQ(shot->col(), 1);
  // The top of the tip arc, drawn at row 66, stands at 58; the prompt's cells carry no
  // pixels without a font.
  EXPECT_TRUE(shot->pixel(320, 58));
  EXPECT_FALSE(shot->pixel(320, 66));
  for (int y = 176; y < 184; ++y)
    for (int x = 256; x < 384; ++x) ASSERT_FALSE(shot->pixel(x, y)) << x << "," << y;
  for (int y = 184; y < 200; ++y)
    for (int x = 0; x < Screen::width; ++x) ASSERT_FALSE(shot->pixel(x, y)) << x << "," << y;
}

TEST_F(PictureTest, WithAFontThePromptIsDrawnIntoThePicture) {
  Font font;
  for (int c = 0; c < 256; ++c) font[c].fill(static_cast<std::uint8_t>(c));
  test::ScriptedPlatform p("n\n\n\n\n0\n");
  tg::run(p, &font);
  const Screen* s = picture(p);
  ASSERT_NE(s, nullptr);
  const std::string prompt = " Press any key. ";
  for (int i = 0; i < 16; ++i)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        ASSERT_EQ(s->pixel((32 + i) * 8 + x, 22 * 8 + y), (prompt[i] & (0x80 >> x)) != 0) << i;
}

// The stream front-end's snapshot of the picture: written cells as text, the others
// as braille.
TEST(PictureSnapshot, TheToothInBrailleAndThePromptOnRow23) {
  test::Process p = test::run_binary("n\n\n\n\n0\n");
  std::size_t at = p.out.find(" graphics 24,1 ===\n");
  ASSERT_NE(at, std::string::npos) << p.out;
  std::istringstream in(p.out.substr(p.out.find('\n', at) + 1));
  std::vector<std::string> rows(25);
  for (std::string& r : rows) std::getline(in, r);
  EXPECT_EQ(rows[22], std::string(32, ' ') + " Press any key.");  // the blank after it is trimmed
  EXPECT_EQ(rows[23], "");
  auto braille = [](const std::string& r) {
    int n = 0;
    for (std::size_t i = 0; i + 2 < r.size(); ++i)
      n += static_cast<unsigned char>(r[i]) == 0xE2 && (static_cast<unsigned char>(r[i + 1]) & 0xFC) == 0xA0;
    return n;
  };
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(braille(rows[r - 1]), 0) << r;
  for (int r = 8; r <= 19; ++r) EXPECT_GT(braille(rows[r - 1]), 1) << r;  // tip arc down to the root
  for (int r = 20; r <= 25; ++r) EXPECT_EQ(braille(rows[r - 1]), 0) << r;
}

}  // namespace
}  // namespace tg
