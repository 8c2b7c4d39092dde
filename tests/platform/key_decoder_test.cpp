#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace tg {
namespace {

// What the common terminals send for each key of the line editor (in their default
// set-up, normal and application cursor mode), and the key the editor must get: one row
// per distinct byte string, with the terminals that send it.
struct Sent {
  const char* terminal;
  const char* key;
  std::string_view bytes;
  Key expect;
};

const Sent sent[] = {
    // Character keys, the same everywhere.
    {"any", "letter", "k", plain('k')},
    {"any", "digit", "1", plain('1')},
    {"any", "Cyrillic letter (UTF-8)", "\xD0\xAF", plain(0x9F)},    // Я
    {"any", "Cyrillic small letter", "\xD1\x8F", plain(0xEF)},      // я
    {"any", "Cyrillic io", "\xD1\x91", plain(0xF1)},                // ё
    {"any", "Tab", "\t", plain(keys::tab)},
    {"any", "Ctrl+T", "\x14", plain(keys::ctrl_t)},
    {"any", "Ctrl+C", "\x03", plain(keys::ctrl_c)},
    {"any", "Ctrl+Z (the terminal front-end takes it to stop the job)", "\x1a", plain(26)},
    {"any", "Esc", "\x1b", plain(keys::esc)},
    {"any", "Enter (CR)", "\r", plain(keys::enter)},
    {"any", "Enter (LF, Ctrl+J)", "\n", plain(keys::enter)},

    {"xterm, VTE, tmux, rxvt, Linux console", "Backspace", "\x7f", plain(keys::backspace)},
    {"xterm, rxvt", "Backspace (^H: xterm's backarrowKey, rxvt's default)", "\x08", plain(keys::backspace)},
    {"xterm, VTE, tmux, rxvt, Linux console", "Left", "\x1b[D", keys::left},
    {"xterm, VTE, tmux, rxvt, Linux console", "Right", "\x1b[C", keys::right},
    {"xterm, VTE, tmux, rxvt, Linux console", "Up", "\x1b[A", keys::up},
    {"xterm, VTE, tmux, rxvt, Linux console", "Down", "\x1b[B", keys::down},
    {"xterm", "Left (application mode)", "\x1bOD", keys::left},
    {"xterm", "Right (application mode)", "\x1bOC", keys::right},
    {"xterm", "Up (application mode)", "\x1bOA", keys::up},
    {"xterm", "Down (application mode)", "\x1bOB", keys::down},
    {"xterm, VTE", "Home", "\x1b[H", keys::home},
    {"xterm, VTE", "End", "\x1b[F", keys::end},
    {"xterm, VTE", "Home (application mode)", "\x1bOH", keys::home},
    {"xterm, VTE", "End (application mode)", "\x1bOF", keys::end},
    {"xterm, VTE, tmux, rxvt, Linux console", "Ins", "\x1b[2~", keys::ins},
    {"xterm, VTE, tmux, rxvt, Linux console", "Del", "\x1b[3~", keys::del},
    {"xterm, VTE, tmux", "Ctrl+Left", "\x1b[1;5D", keys::ctrl_left},
    {"xterm, VTE, tmux", "Ctrl+Right", "\x1b[1;5C", keys::ctrl_right},
    {"xterm", "Ctrl+Shift+Left", "\x1b[1;6D", keys::ctrl_left},
    {"xterm, VTE, tmux", "Ctrl+End", "\x1b[1;5F", keys::ctrl_end},
    {"xterm", "Shift+Left (no Ctrl)", "\x1b[1;2D", keys::left},
    {"xterm", "Alt+Right (no Ctrl)", "\x1b[1;3C", keys::right},
    {"xterm", "keypad Enter (application keypad)", "\x1bOM", plain(keys::enter)},

    {"tmux, Linux console", "Home", "\x1b[1~", keys::home},
    {"tmux, Linux console", "End", "\x1b[4~", keys::end},
    {"tmux", "Ctrl+End (older)", "\x1b[4;5~", keys::ctrl_end},

    {"rxvt", "Shift+Left", "\x1b[d", keys::left},
    {"rxvt", "Shift+Right", "\x1b[c", keys::right},
    {"rxvt", "Home", "\x1b[7~", keys::home},
    {"rxvt", "End", "\x1b[8~", keys::end},
    {"rxvt", "Ctrl+Left", "\x1bOd", keys::ctrl_left},
    {"rxvt", "Ctrl+Right", "\x1bOc", keys::ctrl_right},
    {"rxvt", "Ctrl+End", "\x1b[8^", keys::ctrl_end},
    {"rxvt", "Ctrl+Home", "\x1b[7^", keys::ctrl_home},

    // The Linux console sends the plain cursor codes with Ctrl held too, so Ctrl+Left,
    // Ctrl+Right and Ctrl+End come as Left, Right and End there.
    {"Linux console", "F1", "\x1b[[A", keys::f(1)},
    {"Linux console", "F5", "\x1b[[E", keys::f(5)},

    // Keys without a role in the editor still come as extended keys, not as characters.
    {"xterm", "F1", "\x1bOP", keys::f(1)},
    {"xterm", "F10", "\x1b[21~", keys::f(10)},
    {"xterm", "F12", "\x1b[24~", extended(0x86)},
    {"xterm", "PgUp", "\x1b[5~", keys::pgup},
    {"xterm", "Shift+Tab", "\x1b[Z", extended(0x0F)},
    {"any", "Ctrl+Space (NUL), not Ctrl+Break", std::string_view("\0", 1), extended(0x03)},
};

TEST(KeyDecoder, EveryEditorKeyFromEveryTerminal) {
  for (const Sent& s : sent) {
    KeyDecoder d;
    Decoded k = d.next(s.bytes, true);
    EXPECT_EQ(k.kind, Decoded::a_key) << s.terminal << " " << s.key;
    EXPECT_EQ(k.used, s.bytes.size()) << s.terminal << " " << s.key;
    EXPECT_EQ(k.key, s.expect) << s.terminal << " " << s.key << ": got " << int(k.key.ch) << ","
                               << int(k.key.scan);
  }
}

// All the bytes decoded in one go, as they come from a terminal.
std::vector<Key> decode_all(std::string_view in, bool complete = true) {
  KeyDecoder d;
  std::vector<Key> out;
  while (!in.empty()) {
    Decoded k = d.next(in, complete);
    if (k.kind == Decoded::partial) break;
    if (k.kind == Decoded::a_key) out.push_back(k.key);
    in.remove_prefix(k.used);
  }
  return out;
}

TEST(KeyDecoder, SequencesInARowEachMakeOneKey) {
  std::vector<Key> want = {plain('1'), keys::left, keys::ctrl_left, plain(0x9F), keys::home,
                           keys::ctrl_end, plain(keys::enter)};
  EXPECT_EQ(decode_all("1\x1b[D\x1b[1;5D\xD0\xAF\x1b[1~\x1b[8^\r"), want);
}

TEST(KeyDecoder, StartOfASequenceWaitsForTheRest) {
  for (std::string_view cut : {"\x1b", "\x1bO", "\x1b[", "\x1b[1;5", "\x1b[[", "\xD0"}) {
    KeyDecoder d;
    EXPECT_EQ(d.next(cut, false).kind, Decoded::partial) << cut.size();
  }
}

TEST(KeyDecoder, LoneEscOnceNothingMoreComes) {
  EXPECT_EQ(decode_all("\x1b"), std::vector<Key>{plain(keys::esc)});
  // Esc and then an ordinary key are two keys.
  EXPECT_EQ(decode_all("\x1bk"), (std::vector<Key>{plain(keys::esc), plain('k')}));
  // A sequence cut by the end makes no key.
  EXPECT_EQ(decode_all("\x1b[1;5"), std::vector<Key>{});
}

TEST(KeyDecoder, RepliesAndUnknownSequencesMakeNoKey) {
  // A device attributes reply, a cell size reply, a mouse report and an unknown CSI key.
  EXPECT_EQ(decode_all("\x1b[?62;4;22c\x1b[6;16;8t\x1b[<0;10;5M\x1b[99~k"), std::vector<Key>{plain('k')});
  // A character that code page 866 lacks is dropped; the next one is kept.
  EXPECT_EQ(decode_all("\xE2\x82\xAC" "a"), std::vector<Key>{plain('a')});  // €
}

TEST(KeyDecoder, CrLfIsOneEnterButTwoCrAreTwo) {
  EXPECT_EQ(decode_all("\r\n"), std::vector<Key>{plain(keys::enter)});
  EXPECT_EQ(decode_all("\r\r"), (std::vector<Key>{plain(keys::enter), plain(keys::enter)}));
  EXPECT_EQ(decode_all("\n\n"), (std::vector<Key>{plain(keys::enter), plain(keys::enter)}));
}

}  // namespace
}  // namespace tg
