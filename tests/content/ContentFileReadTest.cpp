// The content files that the subsystems read for themselves (enemies, projectiles, weapons,
// squad) are read through the one load step: a file that cannot be read is reported with its
// name, the place and the reason, as the files the content loader reads are.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TempPath.h"
#include "content/GameContent.h"
#include "content/GameParts.h"
#include "economy/GameData.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace hf::game {
namespace {

class ContentFileRead : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir);
        content.assetsDir = dir.string();
        // The squad's file is read only once the registry names a squad template.
        content.templates.entries.push_back({"squad_0", "character"});
    }
    void TearDown() override {
        Templates::Clear();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    const std::filesystem::path dir = test::TempPath("holdfire-no-content");
    Engine engine;
    GameContent content;
    GameData balance;
};

TEST_F(ContentFileRead, AMissingFileIsOneProblemNamingTheFileThePlaceAndTheReason) {
    const struct {
        const char* file;
        std::function<void(std::vector<std::string>&)> load;
    } cases[] = {
        {"enemies.json", [this](auto& problems) { RegisterEnemyTemplates(content, problems); }},
        {"projectiles.json",
         [this](auto& problems) { RegisterProjectileTemplates(content, problems); }},
        {"weapons.json",
         [this](auto& problems) { RegisterWeaponTemplates(content, balance, problems); }},
        {"squad.json", [this](auto& problems) { RegisterSquadTemplates(content, problems); }},
    };
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        c.load(problems);
        ASSERT_FALSE(problems.empty()) << c.file;
        const std::string head = std::string(c.file) + ": /: cannot be read: ";
        EXPECT_EQ(problems.front().rfind(head, 0), 0u) << problems.front();
        EXPECT_GT(problems.front().size(), head.size()) << "no reason: " << problems.front();
    }
}

}  // namespace
}  // namespace hf::game
