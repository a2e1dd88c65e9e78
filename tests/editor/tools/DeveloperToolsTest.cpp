/*
 * Exercises the developer tools that reach outside the editor: running programs, changing folders
 * before a build, uploading over FTP and colouring log messages. Commands run for real, folder
 * steps work in a temporary directory, and uploads go to servers on the loopback address. The
 * folder tests compare the disk before and after a list of steps, also when the list is refused.
 * The upload tests look at the error text and at what the client sent before it gave up.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <thread>
#include <fstream>
#include <cstring>
#include <string>

#include "editor/tools/BuildFolderSteps.h"
#include "editor/tools/Command.h"
#include "editor/tools/DeveloperTools.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

namespace game {
namespace {

namespace fs = std::filesystem;

TEST(Command, ArgumentsReachTheProgramAsTheyAreWithNoShellBetween) {
  const std::string out =
      Command::ExecuteCommand("printf", {"%s|", "two words", "it's \"quoted\"", "$(touch /tmp/x); `id`", "*"});
  EXPECT_EQ(out, "two words|it's \"quoted\"|$(touch /tmp/x); `id`|*|");
}

TEST(Command, AMissingProgramOrAFailureGivesNothing) {
  EXPECT_EQ(Command::ExecuteCommand("chipfall-no-such-program", {"a"}), "");
  EXPECT_FALSE(Command::Run("chipfall-no-such-program", {}).Ok());
  // ExecuteCommand gives an empty string for a program that cannot start as well as for a failing
  // one. Run tells them apart: no result in the first case, exit code and output in the second.
  EXPECT_EQ(Command::ExecuteCommand("sh", {"-c", "echo out; echo err >&2; exit 3"}), "");
  auto finished = Command::Run("sh", {"-c", "echo out; echo err >&2; exit 3"});
  ASSERT_TRUE(finished.Ok());
  EXPECT_EQ(finished->exitCode, 3);
  EXPECT_EQ(finished->output, "out\n") << "the error output is read and dropped";
}

class FolderSteps : public ::testing::Test {
 protected:
  FolderSteps() {
    fs::create_directories(project / ".MoPub" / "Android");
    std::ofstream(project / ".MoPub" / "Android" / "lib.aar") << "sdk";
    fs::create_directories(project / "Plugins" / "GoogleMobileAds");
    fs::create_directories(dir.Path() / "outside");
    std::ofstream(dir.Path() / "outside" / "keep.txt") << "keep";
  }
  // The directory must be declared before the project path, since members are initialised in this
  // order and the path is built from it.
  test::TempDir dir;
  fs::path project = dir.Path() / "project";
};

TEST_F(FolderSteps, StepsMoveCopyAndRemoveInsideTheProject) {
  const PreBuildProcess steps(project);
  // The copy has to come before the move, which takes the source folder away.
  ASSERT_TRUE(steps.Run({{BuildFolderStep::Kind::Copy, ".MoPub", "Plugins/MoPubCopy"},
                         {BuildFolderStep::Kind::Remove, "Plugins/GoogleMobileAds", ""},
                         {BuildFolderStep::Kind::Move, ".MoPub", "Plugins/MoPub"}})
                  .Ok());
  EXPECT_TRUE(fs::exists(project / "Plugins" / "MoPub" / "Android" / "lib.aar"));
  EXPECT_TRUE(fs::exists(project / "Plugins" / "MoPubCopy" / "Android" / "lib.aar"));
  EXPECT_FALSE(fs::exists(project / "Plugins" / "GoogleMobileAds"));
  EXPECT_FALSE(fs::exists(project / ".MoPub"));
}

TEST_F(FolderSteps, APathOutsideTheProjectIsRefusedBeforeAnythingChanges) {
  // By its text, link/keep.txt lies inside the project; only resolving the link shows that it
  // leads outside.
  fs::create_directory_symlink(dir.Path() / "outside", project / "link");
  const PreBuildProcess steps(project);
  for (const char* bad : {"../outside", "/tmp", "link/keep.txt", "Plugins/../../outside", ".", ""}) {
    SCOPED_TRACE(bad);
    // The valid step comes first on purpose: its folder survives only if the whole list is checked
    // before the first step runs.
    const engine::Status done = steps.Run({{BuildFolderStep::Kind::Remove, "Plugins/GoogleMobileAds", ""},
                                           {BuildFolderStep::Kind::Remove, bad, ""}});
    EXPECT_FALSE(done.Ok());
    EXPECT_TRUE(fs::exists(project / "Plugins" / "GoogleMobileAds")) << "the good step before it did not run";
  }
  // The destination of a move is held to the same rule as its source.
  EXPECT_FALSE(steps.Run({{BuildFolderStep::Kind::Move, ".MoPub", "../outside/MoPub"}}).Ok());
  EXPECT_TRUE(fs::exists(dir.Path() / "outside" / "keep.txt"));
  EXPECT_TRUE(fs::exists(project / ".MoPub"));
}

TEST_F(FolderSteps, TheConfigurationNamesTheStepLists) {
  const engine::Json config = engine::Json::parse(
      R"({"steps": {"RemoveAdMopDependencies": [{"remove": "Plugins/GoogleMobileAds"}],
                    "AddMoPubDependencies": [{"move": ".MoPub", "to": "Plugins/MoPub"}],
                    "Broken": [{"delete": "x"}]}})");
  const MoPubPrebuildProcess mopub(project);
  ASSERT_TRUE(mopub.Excute(config).Ok());
  EXPECT_TRUE(fs::exists(project / "Plugins" / "MoPub"));
  EXPECT_FALSE(fs::exists(project / "Plugins" / "GoogleMobileAds"));
  // A list with an unknown step kind is an error, whereas a list the configuration does not name
  // reads as empty. Excute succeeded above, so it does not read the broken list.
  EXPECT_FALSE(PreBuildProcess::ReadSteps(config, "Broken").Ok());
  auto none = PreBuildProcess::ReadSteps(config, "AddAppLovinDependencies");
  ASSERT_TRUE(none.Ok());
  EXPECT_TRUE(none->empty());
}

TEST(FtpUploader, AServerWithoutTlsGetsNothingAndTheErrorHoldsNoCredentials) {
  test::TempDir dir;
  const fs::path file = dir.Path() / "build.zip";
  std::ofstream(file) << "payload";
  // A plain FTP greeting that never offers TLS.
  test::LoopbackServer http;
  const std::string server = "127.0.0.1:" + std::to_string(http.Port());
  const engine::Status sent = FtpUploader::Upload(file.string(), server, "designer", "s3cret-pass", "/builds");
  ASSERT_FALSE(sent.Ok());
  EXPECT_EQ(sent.ErrorText().find("s3cret-pass"), std::string::npos);
  EXPECT_EQ(sent.ErrorText().find("designer"), std::string::npos);
  // A missing local file is reported as a failed upload too.
  EXPECT_FALSE(FtpUploader::Upload((dir.Path() / "missing.zip").string(), server, "u", "p", "").Ok());
}

// An FTP server on 127.0.0.1 that knows no TLS: it greets, refuses AUTH and keeps every line the
// client sent.
class PlainFtpServer {
 public:
  PlainFtpServer() {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port was left at 0, so the system picks a free one and getsockname reads it back. The
    // thread starts after listen, so a client can connect as soon as the constructor returns.
    bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    listen(listen_, 1);
    thread_ = std::thread([this] { Serve(); });
  }
  ~PlainFtpServer() { Stop(); }
  void Stop() {
    // The destructor calls this again after an explicit Stop; the joined thread makes that second
    // call do nothing.
    if (!thread_.joinable()) return;
    // The shutdown wakes a thread still waiting in accept, so the join can finish even if no
    // client ever came.
    shutdown(listen_, SHUT_RDWR);
    close(listen_);
    thread_.join();
  }
  int Port() const { return port_; }
  // After Stop: what the client sent.
  std::string Received() const { return received_; }

 private:
  // Serves one client and then ends. The received text is written here without a lock, which is
  // why it may be read only after the join.
  void Serve() {
    const int c = accept(listen_, nullptr, nullptr);
    if (c < 0) return;
    auto say = [c](const char* line) { (void)!write(c, line, std::strlen(line)); };
    say("220 plain FTP\r\n");
    char buf[512];
    for (;;) {
      const ssize_t n = read(c, buf, sizeof buf);
      if (n <= 0) break;
      received_.append(buf, static_cast<std::size_t>(n));
      // The search runs over everything received so far, so a QUIT split between two reads is
      // still found. Other input, AUTH included, gets 502.
      say(received_.find("QUIT") != std::string::npos ? "221 bye\r\n" : "502 not implemented\r\n");
    }
    close(c);
  }
  int listen_ = -1;
  int port_ = 0;
  std::string received_;
  std::thread thread_;
};

TEST(FtpUploader, AServerThatOffersNoTlsNeverSeesTheCredentials) {
  test::TempDir dir;
  const fs::path file = dir.Path() / "build.zip";
  std::ofstream(file) << "payload";
  engine::Status sent;
  std::string received;
  {
    PlainFtpServer ftp;
    sent = FtpUploader::Upload(file.string(), "127.0.0.1:" + std::to_string(ftp.Port()), "designer", "s3cret-pass",
                               "builds");
    ftp.Stop();
    received = ftp.Received();
  }
  ASSERT_FALSE(sent.Ok());
  EXPECT_NE(sent.ErrorText().find("no TLS"), std::string::npos) << sent.ErrorText();
  // AUTH in the log proves that the client did talk to the server, so the three absences below
  // mean something.
  EXPECT_NE(received.find("AUTH"), std::string::npos);
  EXPECT_EQ(received.find("USER"), std::string::npos);
  EXPECT_EQ(received.find("s3cret-pass"), std::string::npos);
  EXPECT_EQ(received.find("payload"), std::string::npos);
}

TEST(DebugColor, MessagesAreWrappedInTheirColourTags) {
  EXPECT_EQ(DebugColor::Wrap("green", "ok"), "<color=green>ok</color>");
  // An empty message still gets both tags.
  EXPECT_EQ(DebugColor::Wrap("purple", ""), "<color=purple></color>");
}

}  // namespace
}  // namespace game
