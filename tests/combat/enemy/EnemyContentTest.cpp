/*
 * Checks how the enemy JSON is loaded, once with the shipped file and twice with faulty text.
 * LoadEnemyContent fills the content and a list of problems, and its result is false as soon as
 * something was wrong. Usable entries must still be found after such a failure.
 */
#include "EnemyFixture.h"

namespace hf::game::test {
namespace {

TEST(EnemyContent, TheShippedFileHasEveryEnemyKindAndBossesHaveAttacks) {
    EnemyContent content;
    std::vector<std::string> problems;
    ASSERT_TRUE(LoadEnemyContent(ReadShipped("enemies.json"), "enemies.json", content, problems));
    for (const char* id :
         {"enemy_rifle", "enemy_smg", "enemy_shotgun", "enemy_heavy", "enemy_sniper",
          "enemy_grenadier", "enemy_runner", "enemy_bellboy", "boss_brute", "boss_commander"}) {
        const EnemyLook* look = content.Find(id);
        ASSERT_NE(look, nullptr) << id;
        // Works both ways: a boss without attacks fails, and so does an ordinary enemy that has
        // some.
        EXPECT_EQ(look->isBoss, !look->bossAttacks.empty()) << id;
    }
    EXPECT_GT(content.Find("enemy_heavy")->bulk, content.Find("enemy_rifle")->bulk);
    EXPECT_GT(content.Find("boss_brute")->height, content.Find("enemy_heavy")->height);
}

// Plants five faults in four entries: a negative health, an unknown attack type, a wind-up of
// zero, a repeated id and an unknown key. Each must be reported under its own path.
TEST(EnemyContent, BadFieldsAreReportedWithTheirPathAndTheRestIsKept) {
    const char* text = R"({"dieEffect": "fx", "alertBarOffset": 2,
        "switch": {"id": "switch_alarm", "behavior": "KILL_PLAYER", "size": [1, 1, 1]},
        "alertSign": {"size": 0.5, "controller": {"layers": []}},
        "enemies": [
          {"id": "a", "baseHealth": -1},
          {"id": "b", "baseHealth": 2, "isBoss": true,
           "bossAttacks": [{"attackType": "Attack9", "attackWindUpDuration": 0,
                            "attackDuration": 1}]},
          {"id": "a", "baseHealth": 1},
          {"id": "c", "baseHealth": 1, "colour": [1, 0, 0]}]})";
    EnemyContent content;
    std::vector<std::string> problems;
    EXPECT_FALSE(LoadEnemyContent(text, "enemies.json", content, problems));
    // Matches the start of a message only, so file and path are fixed while the wording after them
    // may change.
    auto has = [&](const std::string& prefix) {
        for (const std::string& p : problems) {
            if (p.rfind(prefix, 0) == 0) return true;
        }
        return false;
    };
    EXPECT_TRUE(has("enemies.json: /enemies/0/baseHealth: "));
    EXPECT_TRUE(has("enemies.json: /enemies/1/bossAttacks/0/attackType: "));
    EXPECT_TRUE(has("enemies.json: /enemies/1/bossAttacks/0/attackWindUpDuration: "));
    EXPECT_TRUE(has("enemies.json: /enemies/2/id: "));
    EXPECT_TRUE(has("enemies.json: /enemies/3/colour: "));
    // Entry b has a bad attack and c an unknown key, yet both stay in the content.
    EXPECT_NE(content.Find("b"), nullptr);
    EXPECT_NE(content.Find("c"), nullptr);
}

TEST(EnemyContent, BrokenJsonIsOneProblemNotACrash) {
    EnemyContent content;
    std::vector<std::string> problems;
    EXPECT_FALSE(LoadEnemyContent("{\"enemies\": [", "enemies.json", content, problems));
    // Must hold before problems[0] is read, hence the assert. Text cut off in the middle gives a
    // single message that begins with the file name.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind("enemies.json: ", 0), 0u);
}

}  // namespace
}  // namespace hf::game::test
