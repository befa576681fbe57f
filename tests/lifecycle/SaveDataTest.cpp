/*
 * Checks how the player's save turns into JSON and back, and how its time stamp turns into text
 * and back. A record goes through SaveDataToJson and dump, then through ParseJson and
 * SaveDataFromJson, while a JsonErrors gathers what could not be used as written. The tests
 * separate three outcomes: a value read as it stands, a value replaced or dropped with a reported
 * line, and a top-level value that gives no record. The time tests pair TryParseSaveTime, which
 * can come back empty, with ParseSaveTime, which falls back to the earliest date.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "lifecycle/SaveDataJson.h"

namespace hf::game {
namespace {

// Collects the names in iteration order, so comparing the result with a vector checks order as
// well as presence. An object that sorted its keys would fail, since audioData would then come
// before lastActiveTime.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

TEST(SaveDataJson, WritesEveryKeyInDeclarationOrderWithEmptyListsAsArrays) {
    const Json j = SaveDataToJson(SaveData{});
    EXPECT_EQ(Keys(j), (std::vector<std::string>{"lastActiveTime", "levelData", "playerData",
                                                 "audioData", "tutorialData"}));
    EXPECT_EQ(
        Keys(j["levelData"]),
        (std::vector<std::string>{"currentLevel", "currentLevelSequence", "currentChallengeLevel",
                                  "highestChallengeLevel", "usedSquadIndex"}));
    EXPECT_EQ(Keys(j["playerData"]),
              (std::vector<std::string>{
                  "endGame", "playerGem", "playerGold", "playerPrestigeCount", "playerHighestLevel",
                  "goldDropUpgradeCount", "offlineIncomeUpgradeCount", "hpUpgradeCount",
                  "equippedWeaponIndex", "equippedCharacterIndex", "shownPlayerPrestigeReminder",
                  "weaponOwnedList", "weaponOwnedBeforeList", "weaponUpgradeCount",
                  "characterUpgradeUnlockedList", "characterUpgradeCountList"}));
    EXPECT_EQ(Keys(j["audioData"]), (std::vector<std::string>{"bgmMuted", "sfxMuted"}));
    EXPECT_EQ(Keys(j["tutorialData"]), (std::vector<std::string>{"tutorialDones"}));
    // The empty lists must appear as [] in the text, neither left out nor written as null, and the
    // whole record must stay on one line.
    const std::string text = j.dump();
    EXPECT_NE(text.find("\"usedSquadIndex\":[]"), std::string::npos);
    EXPECT_NE(text.find("\"tutorialDones\":[]"), std::string::npos);
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

TEST(SaveDataJson, RoundTripsEveryFieldWithFloatsBitExact) {
    // Values that lose bits easily: 0.1 has no exact binary form, 123456792 needs all nine digits,
    // 3.4028235e38 is the largest finite float and 1e-45 rounds to the smallest one above zero.
    // 16777217 is 2^24 + 1, which already rounds to 16777216 as a float, so the round trip has to
    // keep that rounded value.
    const float golds[] = {0.1f, 123456792.0f, 3.4028235e38f, 1e-45f, 16777217.0f, 7.0f / 3.0f};
    for (float gold : golds) {
        SaveData d;
        d.lastActiveTime = "12/17/2026 15:10:49";
        // Filled by position, so this depends on the order of the fields: 7, 2, 9 and the list {1,
        // 3} are looked up by name further down.
        d.levelData = {7, 2, 3, 9, {1, 3}};
        d.playerData.endGame = true;
        d.playerData.playerGem = -4;
        d.playerData.playerGold = gold;
        d.playerData.hpUpgradeCount = 5;
        d.playerData.weaponUpgradeCount = {0, 4, 2};
        d.playerData.characterUpgradeUnlockedList = {2, 0};
        d.audioData.sfxMuted = true;
        d.tutorialData.tutorialDones = {true, false, true};

        // The label given here starts each reported line, as the wrong-type test below checks.
        JsonErrors errors("PlayerSave");
        auto parsed = ParseJson(SaveDataToJson(d).dump(), "PlayerSave");
        ASSERT_TRUE(parsed);
        auto back = SaveDataFromJson(*parsed, errors);
        ASSERT_TRUE(back);
        EXPECT_TRUE(errors.empty());
        // Comparing bit patterns makes a difference in the last binary place fail, and would also
        // tell 0 from -0.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back->playerData.playerGold),
                  std::bit_cast<std::uint32_t>(gold))
            << gold;
        EXPECT_EQ(back->lastActiveTime, d.lastActiveTime);
        EXPECT_EQ(back->levelData.currentLevel, 7);
        EXPECT_EQ(back->levelData.currentLevelSequence, 2);
        EXPECT_EQ(back->levelData.highestChallengeLevel, 9);
        EXPECT_EQ(back->levelData.usedSquadIndex, (std::vector<std::int32_t>{1, 3}));
        EXPECT_TRUE(back->playerData.endGame);
        EXPECT_EQ(back->playerData.playerGem, -4);
        EXPECT_EQ(back->playerData.weaponUpgradeCount, (std::vector<std::int32_t>{0, 4, 2}));
        EXPECT_EQ(back->playerData.characterUpgradeUnlockedList, (std::vector<std::int32_t>{2, 0}));
        EXPECT_TRUE(back->audioData.sfxMuted);
        EXPECT_FALSE(back->audioData.bgmMuted);
        EXPECT_EQ(back->tutorialData.tutorialDones, (std::vector<bool>{true, false, true}));
    }
}

// Every key the writer puts in the file is read back: a record with no field at its default
// comes back whole. A read left out (a flag such as shownPlayerPrestigeReminder that is false in
// most saves) would come back as its default, and the prestige reminder would show again after
// every launch.
TEST(SaveDataJson, EveryKeyWrittenIsReadBack) {
    SaveData d;
    d.lastActiveTime = "12/17/2026 15:10:49";
    d.levelData = {7, 2, 3, 9, {1, 3}};
    PlayerData& p = d.playerData;
    p.endGame = true;
    p.playerGem = 42;
    p.playerGold = 1234.5f;
    p.playerPrestigeCount = 2;
    p.playerHighestLevel = 17;
    p.goldDropUpgradeCount = 3;
    p.offlineIncomeUpgradeCount = 4;
    p.hpUpgradeCount = 5;
    p.equippedWeaponIndex = 6;
    p.equippedCharacterIndex = 1;
    p.shownPlayerPrestigeReminder = true;
    p.weaponOwnedList = {1, 3};
    p.weaponOwnedBeforeList = {1, 2, 3};
    p.weaponUpgradeCount = {4, 2};
    p.characterUpgradeUnlockedList = {0, 1};
    p.characterUpgradeCountList = {3, 1, 0, 0, 0};
    d.audioData = {true, true};
    d.tutorialData.tutorialDones = {true, false, true};

    const Json written = SaveDataToJson(d);
    // The record above leaves no key at its default, or a skipped read would go unseen.
    const Json defaults = SaveDataToJson(SaveData{});
    int keys = 0;
    // Walks two levels: a top-level value that is no object, such as lastActiveTime, is compared
    // directly, while a section is compared field by field. Whole sections must not be compared,
    // as one changed field would hide another still at its default.
    for (auto record = written.begin(); record != written.end(); ++record) {
        if (!record->is_object()) {
            EXPECT_NE(*record, defaults[record.key()]) << record.key();
            ++keys;
            continue;
        }
        for (auto field = record->begin(); field != record->end(); ++field) {
            EXPECT_NE(*field, defaults[record.key()][field.key()])
                << record.key() << "/" << field.key() << " is at its default";
            ++keys;
        }
    }
    // One time stamp, then the fields of levelData, playerData, audioData and tutorialData, 25 in
    // all. A newly written key breaks this sum until it is counted here, and the checks above then
    // demand a value for it that differs from its default.
    EXPECT_EQ(keys, 1 + 5 + 16 + 2 + 1);

    JsonErrors errors("PlayerSave");
    auto parsed = ParseJson(written.dump(), "PlayerSave");
    ASSERT_TRUE(parsed);
    auto back = SaveDataFromJson(*parsed, errors);
    ASSERT_TRUE(back);
    EXPECT_TRUE(errors.empty());
    // Writing the record again compares all keys at once. Since none of them was at its default, a
    // field that was not read back shows up as a difference here.
    EXPECT_EQ(SaveDataToJson(*back), written);
    EXPECT_TRUE(back->playerData.shownPlayerPrestigeReminder);
}

TEST(SaveDataJson, IgnoresUnknownKeysAndKeepsDefaultsForMissingOnes) {
    // The two raw strings join into one JSON text. It has an unknown section, an unknown key
    // inside a known section, missing keys in a present section, and no audioData or tutorialData
    // at all.
    const char* text =
        R"({"future":{"x":1},"levelData":{"currentLevel":4,"bonus":true},)"
        R"("playerData":{"playerGold":2.5e3,"playerGem":12,"weaponOwnedList":[0,1]}})";
    auto json = ParseJson(text, "PlayerSave");
    ASSERT_TRUE(json);
    JsonErrors errors("PlayerSave");
    auto d = SaveDataFromJson(*json, errors);
    ASSERT_TRUE(d);
    // Neither an unknown key nor a missing one counts as an error; only a present value that
    // cannot be used does.
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(d->levelData.currentLevel, 4);
    EXPECT_EQ(d->levelData.currentLevelSequence, 0);
    EXPECT_EQ(d->playerData.playerGold, 2500.0f);
    EXPECT_EQ(d->playerData.playerGem, 12);
    EXPECT_EQ(d->playerData.weaponOwnedList, (std::vector<std::int32_t>{0, 1}));
    EXPECT_TRUE(d->playerData.weaponUpgradeCount.empty());
    EXPECT_EQ(d->lastActiveTime, "");
    EXPECT_TRUE(d->tutorialData.tutorialDones.empty());
    // The next save drops the unknown keys.
    EXPECT_FALSE(SaveDataToJson(*d).contains("future"));
}

TEST(SaveDataJson, AWrongTypeKeepsTheDefaultAndIsReportedWithItsPath) {
    auto json = ParseJson(R"({"playerData":{"playerGem":"many","playerGold":5}})", "PlayerSave");
    ASSERT_TRUE(json);
    JsonErrors errors("PlayerSave");
    auto d = SaveDataFromJson(*json, errors);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->playerData.playerGem, 0);
    // The bad gem does not stop the field after it from being read, and a gold written without a
    // decimal point is accepted as a float.
    EXPECT_EQ(d->playerData.playerGold, 5.0f);
    ASSERT_EQ(errors.list().size(), 1u);
    // Finding the text at position 0 means the line starts with it. The wording after the path is
    // left open.
    EXPECT_EQ(errors.list()[0].rfind("PlayerSave: /playerData/playerGem: ", 0), 0u)
        << errors.list()[0];
}

// One damaged player record: its text is set under the playerData key, kept judges the values that
// come out, and reported has to occur somewhere in one error line, not match it whole.
struct UsableCase {
    const char* what;
    std::string playerData;  // the text of the player record
    std::function<bool(const PlayerData&)> kept;
    const char* reported;  // the line naming the entry that could not be used as it was
};

TEST(SaveDataJson, EveryUsableValueIsKeptDownToTheListEntry) {
    // 400 nines lie far beyond the largest double, about 1.8e308, so this number cannot be held
    // even before it is narrowed to a float. It reaches the record reader as null, which is why
    // its report speaks of null.
    const std::string digits(400, '9');
    const UsableCase cases[] = {
        {"a bad entry of a list by index keeps the places of the others",
         R"({"weaponUpgradeCount":[2,"x",5]})",
         [](const PlayerData& p) {
             // The bad entry becomes 0 in place, so 5 stays at index 2. Dropping it would move 5
             // to index 1 and tie the count to the wrong entry.
             return p.weaponUpgradeCount == std::vector<std::int32_t>{2, 0, 5};
         },
         "PlayerSave: /playerData/weaponUpgradeCount/1: expected a whole number, found string; "
         "read as the default"},
        {"a bad entry of a list of indices is dropped", R"({"weaponOwnedList":[1,null,3]})",
         [](const PlayerData& p) {
             // Here the values are themselves indices, so a 0 put in place of null would add index
             // 0, which the save never listed. The entry is removed instead.
             return p.weaponOwnedList == std::vector<std::int32_t>{1, 3};
         },
         "/playerData/weaponOwnedList/1: expected a whole number, found null; dropped"},
        {"2^31 is read as the largest count, to be fitted",
         R"({"hpUpgradeCount":2147483648,"playerGem":3})",
         [](const PlayerData& p) { return p.hpUpgradeCount == INT32_MAX && p.playerGem == 3; },
         "/playerData/hpUpgradeCount: the number 2147483648 is beyond a 32-bit integer; read as "
         "2147483647"},
        {"a whole number written with an exponent", R"({"goldDropUpgradeCount":-1e12})",
         [](const PlayerData& p) { return p.goldDropUpgradeCount == INT32_MIN; },
         "/playerData/goldDropUpgradeCount: the number -1000000000000.0 is beyond"},
        {"gold past a float", R"({"playerGold":1e39,"playerGem":4})",
         [](const PlayerData& p) {
             // 1e39 is above the float maximum of about 3.4e38, so it is held at that maximum and
             // never becomes infinity.
             return p.playerGold == std::numeric_limits<float>::max() && p.playerGem == 4;
         },
         "/playerData/playerGold: the number 1e+39 is beyond a 32-bit float"},
        {"mixed entries in a list of flags", R"({"weaponUpgradeCount":[1,2.5,true,3]})",
         [](const PlayerData& p) {
             // Both 2.5 and true become 0 in their places: a fraction is not rounded to 2 or 3,
             // and true is not taken as 1.
             return p.weaponUpgradeCount == std::vector<std::int32_t>{1, 0, 0, 3};
         },
         "/playerData/weaponUpgradeCount/2: expected a whole number, found boolean"},
        {"a 400-digit gold keeps the rest of the record",
         R"({"playerGold":)" + digits + R"(,"playerGem":7,"weaponOwnedList":[2]})",
         [](const PlayerData& p) {
             // Gold falls back to 0, but the gem and the weapon list that follow it in the text
             // must survive.
             return p.playerGold == 0 && p.playerGem == 7 &&
                    p.weaponOwnedList == std::vector<std::int32_t>{2};
         },
         "/playerData/playerGold: expected a number, found null"},
    };
    for (const UsableCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> parseErrors, replaced;
        auto json = ParseJsonKeepingRest(R"({"playerData":)" + c.playerData + "}", "PlayerSave",
                                         &parseErrors, replaced);
        ASSERT_TRUE(json) << parseErrors.front();
        JsonErrors errors("PlayerSave");
        auto d = SaveDataFromJson(*json, errors);
        ASSERT_TRUE(d);
        EXPECT_TRUE(c.kept(d->playerData));
        bool named = false;
        // A record can hold more than one bad entry, as 1, 2.5, true, 3 does, so the whole list is
        // searched and one match is enough.
        for (const std::string& e : errors.list()) named |= e.find(c.reported) != std::string::npos;
        EXPECT_TRUE(named) << (errors.empty() ? "no error" : errors.list().front());
    }
}

TEST(SaveDataJson, ANonObjectIsNoRecord) {
    // Each text is valid JSON, so parsing succeeds and it is the record reader that refuses it. An
    // object with bad fields, by contrast, still gives a record.
    for (const char* text : {"[]", "3", "\"x\"", "null"}) {
        auto json = ParseJson(text, "PlayerSave");
        ASSERT_TRUE(json) << text;
        JsonErrors errors("PlayerSave");
        EXPECT_FALSE(SaveDataFromJson(*json, errors)) << text;
    }
}

// The date numbers are compared only when parses is true; the rejected rows fill them with zeros.
struct TimeCase {
    const char* text;
    bool parses;
    int year, month, day, hour, minute, second;
};

TEST(SaveTime, ParsesTheInvariantFormLenientlyAndRejectsTheRest) {
    // The order is month/day/year. Padding, outer spaces, the seconds and the whole time may vary,
    // and a missing time reads as midnight. With a suffix the hour is turned to the 24-hour clock:
    // 3 PM gives 15 and 12 AM gives 0. February 29 passes in 2024 but not in 2023, and hour 24 is
    // refused.
    const TimeCase cases[] = {
        {"12/17/2026 15:10:49", true, 2026, 12, 17, 15, 10, 49},
        {"1/2/2025 03:04:05", true, 2025, 1, 2, 3, 4, 5},
        {"  01/02/2025 3:04:05  ", true, 2025, 1, 2, 3, 4, 5},
        {"1/2/2025 3:04", true, 2025, 1, 2, 3, 4, 0},
        {"1/2/2025", true, 2025, 1, 2, 0, 0, 0},
        {"1/2/2025 3:04:05 PM", true, 2025, 1, 2, 15, 4, 5},
        {"1/2/2025 12:00:00 AM", true, 2025, 1, 2, 0, 0, 0},
        {"2/29/2024 23:59:59", true, 2024, 2, 29, 23, 59, 59},
        {"17.12.2026 15:10:49", false, 0, 0, 0, 0, 0, 0},
        {"2026-12-17 15:10:49", false, 0, 0, 0, 0, 0, 0},
        {"13/1/2026 00:00:00", false, 0, 0, 0, 0, 0, 0},
        {"2/29/2023 00:00:00", false, 0, 0, 0, 0, 0, 0},
        {"1/2/2025 24:00:00", false, 0, 0, 0, 0, 0, 0},
        {"1/2/2025 10:00:00 junk", false, 0, 0, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0, 0, 0},
    };
    for (const TimeCase& c : cases) {
        auto t = TryParseSaveTime(c.text);
        // This has to stop the test on a mismatch, because the value is dereferenced below for the
        // rows that should parse.
        ASSERT_EQ(t.has_value(), c.parses) << c.text;
        if (!c.parses) {
            EXPECT_EQ(ParseSaveTime(c.text), DateTime::MinValue()) << c.text;
            continue;
        }
        EXPECT_EQ(*t, DateTime::FromCivil(c.year, c.month, c.day, c.hour, c.minute, c.second))
            << c.text;
    }
}

TEST(SaveTime, WritesWhatItReadsAndTheEarliestDateGivesAHugeFiniteDifference) {
    const DateTime t = DateTime::FromCivil(2026, 12, 17, 15, 10, 49);
    EXPECT_EQ(FormatSaveTime(t), "12/17/2026 15:10:49");
    // Month and day are written without padding, while hour, minute and second take two digits.
    EXPECT_EQ(FormatSaveTime(DateTime::FromCivil(2025, 1, 2, 3, 4, 5)), "1/2/2025 03:04:05");
    EXPECT_EQ(ParseSaveTime(FormatSaveTime(t)), t);
    // The unreadable text becomes the earliest date, so the difference spans the whole calendar up
    // to 2026. The bound of 2025 years of 365 days is about 63.9 billion seconds, too many for a
    // 32-bit integer, so code that uses such a difference has to cap it.
    const double away = t.SecondsSince(ParseSaveTime("not a date"));
    EXPECT_TRUE(std::isfinite(away));
    EXPECT_GT(away, 2025.0 * 365 * 86400);
}

}  // namespace
}  // namespace hf::game
