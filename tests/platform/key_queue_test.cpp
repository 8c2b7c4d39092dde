#include "platform/key_queue.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace tg {
namespace {

// A queue on the reading end of a pipe that the test writes into.
class KeyQueueTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pipe(pipe_), 0); }
  void TearDown() override {
    close(pipe_[0]);
    if (pipe_[1] >= 0) close(pipe_[1]);
  }
  void send(std::string_view bytes) {
    ASSERT_EQ(write(pipe_[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  void hang_up() {
    close(pipe_[1]);
    pipe_[1] = -1;
  }
  // Everything waiting in the queue now.
  static std::vector<Key> keys_of(KeyQueue& q) {
    std::vector<Key> out;
    while (auto k = q.pop()) out.push_back(*k);
    return out;
  }

  int pipe_[2] = {-1, -1};
};

TEST_F(KeyQueueTest, KeysInTheOrderTheyCame) {
  KeyQueue q(pipe_[0]);
  EXPECT_FALSE(q.has_key());
  send("k\x1b[D\xD0\xAF\r\n");
  ASSERT_TRUE(q.read(0));
  q.decode(false);
  EXPECT_EQ(keys_of(q), (std::vector<Key>{plain('k'), keys::left, plain(0x9F), plain(keys::enter)}));
  EXPECT_EQ(q.pop(), std::nullopt);
}

TEST_F(KeyQueueTest, ASequenceInPiecesWaitsUnlessComplete) {
  KeyQueue q(pipe_[0]);
  send("a\x1b[1;");
  q.read(0);
  q.decode(false);
  EXPECT_EQ(keys_of(q), std::vector<Key>{plain('a')});
  EXPECT_EQ(q.pending(), "\x1b[1;");  // kept for the rest
  send("5C\x1b");
  q.read(0);
  q.decode(false);
  EXPECT_EQ(keys_of(q), std::vector<Key>{keys::ctrl_right});
  q.decode(true);  // nothing more is coming: the Esc stands alone
  EXPECT_EQ(keys_of(q), std::vector<Key>{plain(keys::esc)});
}

TEST_F(KeyQueueTest, EndOfInputCompletesWhatIsLeftAndEndsTheQueue) {
  KeyQueue q(pipe_[0]);
  send("x\x1b");
  hang_up();
  EXPECT_TRUE(q.read(0));  // the bytes
  EXPECT_FALSE(q.read(0));  // then the end
  EXPECT_TRUE(q.ended());
  q.decode(false);
  EXPECT_EQ(keys_of(q), (std::vector<Key>{plain('x'), plain(keys::esc)}));
  EXPECT_FALSE(q.read(-1));  // never blocks once ended
}

}  // namespace
}  // namespace tg
