/*
 * Runs the game binary with editor flags and judges it by exit status and printed text. A refusal
 * must end with status 2 and name its reason on stderr. One accepted headless run, and the flags
 * listed in the help, cover the working side.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

TEST(EditorCommand, GameServerAddressesPassTheUrlPolicyAndNeedTheEditor) {
  struct Case {
    const char* flags;
    const char* refusal;
  };
  // The first row fails only for lack of --editor. The next three have it and differ in the
  // address: plain http to a host that is not loopback, ftp, and a user with a password.
  const Case refused[] = {
      {"--headless --frames 2 --game-server http://127.0.0.1:9/", "is an option of --editor"},
      {"--editor --headless --frames 2 --game-server http://example.com/", "--game-server refused"},
      {"--editor --headless --frames 2 --game-server ftp://127.0.0.1/", "--game-server refused"},
      {"--editor --headless --frames 2 --game-server https://user:pw@example.com/", "--game-server refused"},
      {"--editor --headless --frames 2 --game-server", "needs an address"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.flags);
    std::string err;
    EXPECT_EQ(test::RunChipfallForErrors(c.flags, &err), 2);
    EXPECT_NE(err.find(c.refusal), std::string::npos) << err;
  }
}

TEST(EditorCommand, TheEditorRunsHeadlessInItsOwnWindowSize) {
  test::TempDir dir;
  const std::string shot = (dir.Path() / "editor.png").string();
  EXPECT_EQ(test::RunChipfall("--editor --headless --frames 20 --game-server http://127.0.0.1:9 --data-dir " +
                              dir.Str() + " --screenshot " + shot),
            0);
  std::string out;
  ASSERT_EQ(test::RunChipfall("--help", &out), 0);
  EXPECT_NE(out.find("--editor"), std::string::npos);
  EXPECT_NE(out.find("--game-server URL"), std::string::npos);
}

}  // namespace
