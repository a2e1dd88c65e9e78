#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/pack/PackManifest.h"

namespace engine::pack {
namespace {

const std::string H1(64, 'a');
const std::string H2(64, 'b');

std::string Entry(const std::string& name, const std::string& hash, const std::string& deps = "") {
  return R"({"name":")" + name + R"(","sha256":")" + hash + R"(","dependencies":[)" + deps + "]}";
}

TEST(PackManifest, ReadsEntriesAndRoundTrips) {
  auto m = PackManifest::Parse(R"({"packs":[)" + Entry("common", H1) + "," + Entry("episode_2", H2, R"("common")") +
                               "]}");
  ASSERT_TRUE(m) << m.ErrorText();
  EXPECT_EQ(m->GetHash("episode_2"), H2);
  EXPECT_EQ(m->GetHash("nothing"), "");
  auto again = PackManifest::Parse(m->ToText());
  ASSERT_TRUE(again) << again.ErrorText();
  EXPECT_EQ(again->GetAllPacks(), m->GetAllPacks());
  EXPECT_EQ(again->Find("episode_2")->dependencies, std::vector<std::string>{"common"});
}

TEST(PackManifest, UpperCaseHashesAreReadInLowerCase) {
  auto m = PackManifest::Parse(R"({"packs":[)" + Entry("a", std::string(64, 'F')) + "]}");
  ASSERT_TRUE(m) << m.ErrorText();
  EXPECT_EQ(m->GetHash("a"), std::string(64, 'f'));
}

TEST(PackManifest, MalformedManifestsAreErrorsThatSayWhy) {
  struct Case {
    std::string text;
    std::string mentions;
  };
  const std::vector<Case> cases = {
      {"not json", "pack manifest"},
      {"[]", "not a JSON object"},
      {R"({"packs":{}})", "\"packs\""},
      {R"({"packs":[1]})", "packs[0]"},
      {R"({"packs":[{"sha256":")" + H1 + R"("}]})", "name"},
      {R"({"packs":[)" + Entry("../escape", H1) + "]}", "not a valid pack name"},
      {R"({"packs":[)" + Entry("a/b", H1) + "]}", "not a valid pack name"},
      {R"({"packs":[)" + Entry("a", "abc") + "]}", "64 hex"},
      {R"({"packs":[)" + Entry("a", std::string(64, 'g')) + "]}", "64 hex"},
      {R"({"packs":[)" + Entry("a", H1) + "," + Entry("a", H2) + "]}", "twice"},
      {R"({"packs":[)" + Entry("a", H1, R"("ghost")") + "]}", "ghost"},
      {R"({"packs":[)" + Entry("a", H1, "7") + "]}", "dependency"},
      {R"({"packs":[{"name":"a","sha256":")" + H1 + R"(","size":-4}]})", "size"},
  };
  for (const Case& c : cases) {
    auto m = PackManifest::Parse(c.text);
    ASSERT_FALSE(m) << c.text;
    EXPECT_NE(m.ErrorText().find(c.mentions), std::string::npos) << c.text << " -> " << m.ErrorText();
  }
}

TEST(PackManifest, AllDependenciesComeDependencyFirstInManifestOrder) {
  // episode needs a, b, c; b needs base; a needs base too.
  auto m = PackManifest::Parse(R"({"packs":[)" + Entry("base", H1) + "," + Entry("a", H1, R"("base")") + "," +
                               Entry("b", H1, R"("base")") + "," + Entry("c", H1) + "," +
                               Entry("episode", H2, R"("a","b","c")") + "]}");
  ASSERT_TRUE(m) << m.ErrorText();
  EXPECT_EQ(m->GetAllDependencies("episode"), (std::vector<std::string>{"base", "a", "b", "c"}));
  EXPECT_TRUE(m->GetAllDependencies("base").empty());
  EXPECT_TRUE(m->GetAllDependencies("unknown").empty());
}

TEST(PackManifest, ACycleEndsTheWalkInsteadOfLoopingForever) {
  auto m = PackManifest::Parse(R"({"packs":[)" + Entry("a", H1, R"("b")") + "," + Entry("b", H1, R"("c")") + "," +
                               Entry("c", H1, R"("a")") + "]}");
  ASSERT_TRUE(m) << m.ErrorText();
  EXPECT_EQ(m->GetAllDependencies("a"), (std::vector<std::string>{"c", "b"}));
}

TEST(PackManifest, VariantsAreTheNamesWithAPoint) {
  auto m = PackManifest::Parse(R"({"packs":[)" + Entry("ep", H1) + "," + Entry("ep.hd", H1) + "]}");
  ASSERT_TRUE(m) << m.ErrorText();
  EXPECT_EQ(m->GetAllPacksWithVariant(), std::vector<std::string>{"ep.hd"});
}

}  // namespace
}  // namespace engine::pack
