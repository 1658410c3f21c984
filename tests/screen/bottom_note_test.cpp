// The screen service's note on the bottom row (drawn over the image, gone at the next key when
// asked) and the look for one key among those typed ahead that keeps the others in order.
#include <gtest/gtest.h>

#include "screen_fixture.h"
#include "services/terminal/keys.h"

namespace zt::test {
namespace {

using namespace key;

TEST_F(ScreenTest, ANoteCoversTheBottomRowWithoutTouchingTheImage) {
  screen.show(25, 1, "beneath");
  const std::string centred = std::string(34, ' ') + "Printed to X" + std::string(34, ' ');
  struct Case {
    const char* what;
    bool until_next_key;
    const char* after_a_key;
  };
  const Case cases[] = {
      {"until cleared", false, "Printed to X"},
      {"until the next key", true, "beneath"},
  };
  for (const Case& c : cases) {
    screen.show_note("Printed to X", 0x70, c.until_next_key);
    screen.present();
    EXPECT_EQ(console.text(25, 1, 80), centred) << c.what;
    EXPECT_EQ(console.attr(25, 1), 0x70) << c.what;
    EXPECT_EQ(screen.cell(25, 1).ch, 'b') << "the image keeps its row: " << c.what;
    keys({'k'});
    EXPECT_EQ(screen.wait_key(), 'k') << "the key goes on: " << c.what;
    screen.present();
    EXPECT_NE(console.text(25, 1, 80).find(c.after_a_key), std::string::npos) << c.what;
    screen.clear_note();
    screen.present();
    EXPECT_EQ(console.text(25, 1, 7), "beneath") << c.what;
  }
}

TEST_F(ScreenTest, TakingOneTypedKeyLeavesTheOthersInOrder) {
  keys({'a', kCtrlEsc, 'b', kCtrlEsc});
  EXPECT_TRUE(screen.take_typed_key(kCtrlEsc));
  EXPECT_EQ(screen.waiting_key(), 'a');
  EXPECT_EQ(screen.wait_key(), 'a');
  EXPECT_EQ(screen.wait_key(), 'b');
  EXPECT_TRUE(screen.take_typed_key(kCtrlEsc));
  EXPECT_FALSE(screen.take_typed_key(kCtrlEsc));
  EXPECT_EQ(screen.waiting_key(), kNone);
}

}  // namespace
}  // namespace zt::test
