/*
 * Turns a save record into JSON and back, and a date-time into text and back. Writer and reader
 * are tied only by the spelling of their keys, so a field added or renamed in SaveDataToJson needs
 * the same change in SaveDataFromJson. The reader begins with a default record and lets each key
 * overwrite its field. The date parser walks the text once from left to right, with small helpers
 * that share its index by reference.
 */
#include "lifecycle/SaveDataJson.h"

#include <cctype>
#include <cstdio>

namespace hf::game {

namespace {

// The explicit array keeps an empty list a list, since no push_back runs then.
Json IntList(const std::vector<std::int32_t>& list) {
    Json a = Json::array();
    for (std::int32_t v : list) a.push_back(v);
    return a;
}

// Iterating a vector<bool> yields proxy objects; the plain bool copy makes sure a true or false
// value is what gets stored.
Json BoolList(const std::vector<bool>& list) {
    Json a = Json::array();
    for (bool v : list) a.push_back(v);
    return a;
}

// Reads unsigned decimal digits at `i`; false when there are none or too many for a field.
bool ReadNumber(std::string_view s, std::size_t& i, int maxDigits, int& out) {
    std::size_t start = i;
    int value = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        // Tested before the digit is added, so an overlong field fails as a whole instead of being
        // cut: with maxDigits 4, "20261" is refused at its fifth digit. The limit also keeps value
        // far from int overflow.
        if (static_cast<int>(i - start) >= maxDigits) return false;
        value = value * 10 + (s[i] - '0');
        ++i;
    }
    // On failure out is untouched but i may have moved, so a caller has to give up and not try
    // another form from there.
    if (i == start) return false;
    out = value;
    return true;
}

// The cast matters because isspace is undefined for negative char values, which bytes above 127
// can be.
void SkipBlanks(std::string_view s, std::size_t& i) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
}

// Moves on only when the character matches, so it also serves to test for an optional one, such as
// the colon before the seconds.
bool Expect(std::string_view s, std::size_t& i, char c) {
    if (i < s.size() && s[i] == c) {
        ++i;
        return true;
    }
    return false;
}

}  // namespace

Json SaveDataToJson(const SaveData& data) {
    Json j = Json::object();
    j["lastActiveTime"] = data.lastActiveTime;

    const LevelData& l = data.levelData;
    Json level = Json::object();
    level["currentLevel"] = l.currentLevel;
    level["currentLevelSequence"] = l.currentLevelSequence;
    level["currentChallengeLevel"] = l.currentChallengeLevel;
    level["highestChallengeLevel"] = l.highestChallengeLevel;
    level["usedSquadIndex"] = IntList(l.usedSquadIndex);
    j["levelData"] = std::move(level);

    const PlayerData& p = data.playerData;
    Json player = Json::object();
    player["endGame"] = p.endGame;
    player["playerGem"] = p.playerGem;
    player["playerGold"] = FloatToJson(p.playerGold);
    player["playerPrestigeCount"] = p.playerPrestigeCount;
    player["playerHighestLevel"] = p.playerHighestLevel;
    player["goldDropUpgradeCount"] = p.goldDropUpgradeCount;
    player["offlineIncomeUpgradeCount"] = p.offlineIncomeUpgradeCount;
    player["hpUpgradeCount"] = p.hpUpgradeCount;
    player["equippedWeaponIndex"] = p.equippedWeaponIndex;
    player["equippedCharacterIndex"] = p.equippedCharacterIndex;
    player["shownPlayerPrestigeReminder"] = p.shownPlayerPrestigeReminder;
    player["weaponOwnedList"] = IntList(p.weaponOwnedList);
    player["weaponOwnedBeforeList"] = IntList(p.weaponOwnedBeforeList);
    player["weaponUpgradeCount"] = IntList(p.weaponUpgradeCount);
    player["characterUpgradeUnlockedList"] = IntList(p.characterUpgradeUnlockedList);
    player["characterUpgradeCountList"] = IntList(p.characterUpgradeCountList);
    j["playerData"] = std::move(player);

    Json audio = Json::object();
    audio["bgmMuted"] = data.audioData.bgmMuted;
    audio["sfxMuted"] = data.audioData.sfxMuted;
    j["audioData"] = std::move(audio);

    Json tutorial = Json::object();
    tutorial["tutorialDones"] = BoolList(data.tutorialData.tutorialDones);
    j["tutorialData"] = std::move(tutorial);
    return j;
}

std::optional<SaveData> SaveDataFromJson(const Json& json, JsonErrors& errors) {
    if (!json.is_object()) {
        errors.Add("", std::string("expected an object, found ") + std::string(JsonTypeName(json)));
        return std::nullopt;
    }
    // No range is checked in this function; limiting counts, amounts and indices is the work of
    // FitSaveData, on the finished record.
    SaveData data;
    JsonRecordReader root(json, errors);
    root.Read("lastActiveTime", data.lastActiveTime);

    // Each child reader lives only for its own block. When the object is absent the block is
    // skipped, and that whole group keeps its defaults.
    if (JsonRecordReader l = root.Child("levelData"); l.present()) {
        LevelData& d = data.levelData;
        l.Read("currentLevel", d.currentLevel);
        l.Read("currentLevelSequence", d.currentLevelSequence);
        l.Read("currentChallengeLevel", d.currentChallengeLevel);
        l.Read("highestChallengeLevel", d.highestChallengeLevel);
        l.Read("usedSquadIndex", d.usedSquadIndex);
    }
    if (JsonRecordReader p = root.Child("playerData"); p.present()) {
        PlayerData& d = data.playerData;
        p.Read("endGame", d.endGame);
        p.Read("playerGem", d.playerGem);
        p.Read("playerGold", d.playerGold);
        p.Read("playerPrestigeCount", d.playerPrestigeCount);
        p.Read("playerHighestLevel", d.playerHighestLevel);
        p.Read("goldDropUpgradeCount", d.goldDropUpgradeCount);
        p.Read("offlineIncomeUpgradeCount", d.offlineIncomeUpgradeCount);
        p.Read("hpUpgradeCount", d.hpUpgradeCount);
        p.Read("equippedWeaponIndex", d.equippedWeaponIndex);
        p.Read("equippedCharacterIndex", d.equippedCharacterIndex);
        p.Read("shownPlayerPrestigeReminder", d.shownPlayerPrestigeReminder);
        p.Read("weaponOwnedList", d.weaponOwnedList);
        p.Read("weaponOwnedBeforeList", d.weaponOwnedBeforeList);
        p.Read("weaponUpgradeCount", d.weaponUpgradeCount);
        p.Read("characterUpgradeUnlockedList", d.characterUpgradeUnlockedList);
        p.Read("characterUpgradeCountList", d.characterUpgradeCountList);
    }
    if (JsonRecordReader a = root.Child("audioData"); a.present()) {
        a.Read("bgmMuted", data.audioData.bgmMuted);
        a.Read("sfxMuted", data.audioData.sfxMuted);
    }
    if (JsonRecordReader t = root.Child("tutorialData"); t.present()) {
        t.Read("tutorialDones", data.tutorialData.tutorialDones);
    }
    return data;
}

// Month and day are not padded but the time is, on a 24-hour clock: 5 January 2026, three past
// seven in the morning, gives "1/5/2026 07:03:00". TryParseSaveTime reads this form back.
std::string FormatSaveTime(const DateTime& time) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d/%d/%04d %02d:%02d:%02d", time.Month(), time.Day(),
                  time.Year(), time.Hour(), time.Minute(), time.Second());
    return buf;
}

// Each step consumes its part of the text or ends the parse. "1/5/2026 7:03 PM" gives month 1, day
// 5, year 2026, hour 7 and minute 3; no colon follows, so second stays 0, and the PM turns hour 7
// into 19.
std::optional<DateTime> TryParseSaveTime(std::string_view s) {
    std::size_t i = 0;
    SkipBlanks(s, i);
    int month = 0, day = 0, year = 0;
    if (!ReadNumber(s, i, 2, month) || !Expect(s, i, '/') || !ReadNumber(s, i, 2, day) ||
        !Expect(s, i, '/') || !ReadNumber(s, i, 4, year)) {
        return std::nullopt;
    }
    // Digit counts alone would admit 13/45/2026, so the date is checked before the time is looked
    // at.
    if (!IsValidCivilDate(year, month, day)) return std::nullopt;

    int hour = 0, minute = 0, second = 0;
    // Remembers where the year ended. If neither a "T" nor a blank moves i past it while text
    // remains, as in "1/5/2026-07:03", the text is refused.
    std::size_t afterDate = i;
    if (i < s.size() && (s[i] == 'T' || s[i] == 't')) ++i;
    SkipBlanks(s, i);
    if (i < s.size()) {
        if (i == afterDate) return std::nullopt;  // the time must be set off from the date
        if (!ReadNumber(s, i, 2, hour) || !Expect(s, i, ':') || !ReadNumber(s, i, 2, minute)) {
            return std::nullopt;
        }
        if (Expect(s, i, ':') && !ReadNumber(s, i, 2, second)) return std::nullopt;
        SkipBlanks(s, i);
        // A twelve-hour clock is read too, as a culture that writes one would produce it.
        if (i + 1 < s.size() && (s[i + 1] == 'M' || s[i + 1] == 'm')) {
            char ap = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
            if ((ap != 'A' && ap != 'P') || hour < 1 || hour > 12) return std::nullopt;
            // The remainder turns 12 into 0 before the half day is added: 12 AM gives 0, 12 PM
            // gives 12 and 7 PM gives 19.
            hour = (hour % 12) + (ap == 'P' ? 12 : 0);
            i += 2;
            SkipBlanks(s, i);
        }
        // Anything left over refuses the whole text, so a valid beginning is not enough.
        if (i != s.size()) return std::nullopt;
    }
    // Two digits can hold up to 99. The check comes after the AM/PM step, when hour has its final
    // value; a missing time passes as midnight.
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return DateTime::FromCivil(year, month, day, hour, minute, second);
}

DateTime ParseSaveTime(std::string_view text) {
    return TryParseSaveTime(text).value_or(DateTime::MinValue());
}

}  // namespace hf::game
