// Loading of the balance file. Unlike the save file, where a missing key keeps its default, the
// balance is authored content: a missing or mistyped field is a mistake of the author and is
// reported, and the game must not start on numbers nobody chose.
#include "economy/GameData.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include "platform/storage/FileRead.h"
#include "platform/storage/Json.h"

namespace hf::game {
namespace {

// Reads the fields of one object strictly: every key asked for must be there with the right
// type, and keys nobody asks for are reported as unknown (usually a misspelt name).
class StrictReader {
  public:
    // Keeps only the pointer and the error list's reference, so both must outlive the reader. A
    // null object is allowed: it stands for a child that was absent or of the wrong type.
    StrictReader(const Json* object, JsonErrors& errors, std::string path)
        : object_(object), errors_(errors), path_(std::move(path)) {}

    bool ok() const { return object_ != nullptr; }
    const std::string& path() const { return path_; }
    // The root has an empty path, so its key "HPUpgrade" becomes "/HPUpgrade" and a field below it
    // "/HPUpgrade/baseValue".
    std::string PathOf(std::string_view key) const { return path_ + "/" + std::string(key); }

    const Json* Get(std::string_view key, bool required) {
        // Recorded before the lookup, since ReportUnknownKeys takes the keys asked for as the
        // known ones. A key that is read around this method would be reported as unknown.
        seen_.emplace_back(key);
        // Silent on purpose: whoever made this reader has already reported a required object that
        // is missing, and one more line per field would bury that problem.
        if (!object_) return nullptr;
        auto it = object_->find(std::string(key));
        if (it == object_->end()) {
            if (required) errors_.Add(PathOf(key), "missing field");
            return nullptr;
        }
        return &*it;
    }

    // A number in float range; `minimum` (inclusive) when given.
    void Float(std::string_view key, float& out, std::optional<float> minimum,
               bool required = true) {
        const Json* v = Get(key, required);
        if (!v) return;
        std::string reason;
        // On any failure below, the output keeps the value it had, so a rule's default survives a
        // bad field while the problem is recorded.
        std::optional<float> f = JsonToFloat(*v, &reason);
        if (!f) {
            errors_.Add(PathOf(key), reason);
        } else if (!std::isfinite(*f)) {
            errors_.Add(PathOf(key), "expected a finite number");
        } else if (minimum && *f < *minimum) {
            errors_.Add(PathOf(key), "must not be less than " + FloatToJsonText(*minimum) +
                                         ", found " + FloatToJsonText(*f));
        } else {
            out = *f;
        }
    }

    // Works like Float for whole 32-bit numbers. The minimum is inclusive: with a minimum of 0, a
    // value of 0 is stored and -1 is reported.
    void Int(std::string_view key, std::int32_t& out, std::optional<std::int32_t> minimum,
             bool required = true) {
        const Json* v = Get(key, required);
        if (!v) return;
        std::string reason;
        std::optional<std::int32_t> i = JsonToInt(*v, &reason);
        if (!i) {
            errors_.Add(PathOf(key), reason);
        } else if (minimum && *i < *minimum) {
            errors_.Add(PathOf(key), "must not be less than " + std::to_string(*minimum) +
                                         ", found " + std::to_string(*i));
        } else {
            out = *i;
        }
    }

    void String(std::string_view key, std::string& out, bool required = true,
                bool nonEmpty = false) {
        const Json* v = Get(key, required);
        if (!v) return;
        std::string reason;
        std::optional<std::string> s = JsonToString(*v, &reason);
        if (!s) {
            errors_.Add(PathOf(key), reason);
        } else if (nonEmpty && s->empty()) {
            // Only an explicit request rejects an empty text; otherwise "" is stored like any
            // other string.
            errors_.Add(PathOf(key), "must not be empty");
        } else {
            out = std::move(*s);
        }
    }

    // Here the caller must say whether the key is required, as there is no default for it.
    void Bool(std::string_view key, bool& out, bool required) {
        const Json* v = Get(key, required);
        if (!v) return;
        std::string reason;
        std::optional<bool> b = JsonToBool(*v, &reason);
        if (!b) {
            errors_.Add(PathOf(key), reason);
        } else {
            out = *b;
        }
    }

    // A list of whole numbers, each at least `minimum`; the element is named in the reason.
    void IntList(std::string_view key, std::vector<std::int32_t>& out, std::int32_t minimum,
                 std::string_view what) {
        const Json* v = Get(key, true);
        if (!v) return;
        if (!v->is_array()) {
            errors_.Add(PathOf(key), "expected an array, found " + std::string(JsonTypeName(*v)));
            return;
        }
        // Gathered in a separate list, so that one bad element cannot leave the output half
        // filled. With a minimum of 0, the list [10, -1, "x"] gives two problems, at index 1 and
        // at index 2, and leaves the output unchanged.
        std::vector<std::int32_t> list;
        bool good = true;
        for (std::size_t k = 0; k < v->size(); ++k) {
            const std::string at = PathOf(key) + "/" + std::to_string(k);
            std::string reason;
            std::optional<std::int32_t> i = JsonToInt((*v)[k], &reason);
            if (!i) {
                errors_.Add(at, reason);
                good = false;
            } else if (*i < minimum) {
                errors_.Add(at, std::string(what) + " must not be less than " +
                                    std::to_string(minimum) + ", found " + std::to_string(*i));
                good = false;
            } else {
                list.push_back(*i);
            }
        }
        if (good) out = std::move(list);
    }

    // An object under `key`; reported when missing (if required) or not an object.
    StrictReader Child(std::string_view key, bool required = true) {
        // A wrong type is reported once here and then treated like an absent object. The returned
        // reader shares the error list but starts with its own empty record of keys.
        const Json* v = Get(key, required);
        if (v && !v->is_object()) {
            errors_.Add(PathOf(key), "expected an object, found " + std::string(JsonTypeName(*v)));
            v = nullptr;
        }
        return StrictReader(v, errors_, PathOf(key));
    }

    // A null result means the problem has already been recorded, so callers simply skip the list.
    const Json* Array(std::string_view key) {
        const Json* v = Get(key, true);
        if (v && !v->is_array()) {
            errors_.Add(PathOf(key), "expected an array, found " + std::string(JsonTypeName(*v)));
            return nullptr;
        }
        return v;
    }

    // Call this last, after every field of the object has been asked for; a key read later would
    // be reported although it is valid. Optional keys count as known even when they are absent.
    void ReportUnknownKeys() {
        if (!object_) return;
        for (auto it = object_->begin(); it != object_->end(); ++it) {
            bool known = false;
            for (const std::string& s : seen_) known = known || s == it.key();
            if (!known) errors_.Add(PathOf(it.key()), "unknown field");
        }
    }

    JsonErrors& errors() { return errors_; }

  private:
    const Json* object_;
    JsonErrors& errors_;
    std::string path_;
    // May hold a key twice, as ReadWeapon asks for "damage" again; the search for unknown keys
    // does not mind.
    std::vector<std::string> seen_;
};

// Takes the reader by value, so the record of keys belongs to this one weapon. Only dualWield may
// be left out.
void ReadWeapon(StrictReader r, WeaponData& w) {
    r.String("weaponName", w.weaponName, true, true);
    r.String("weaponSprite", w.weaponSprite);
    r.Float("damage", w.damage, 0.0f);
    r.Float("damageMultiplier", w.damageMultiplier, 0.0f);
    r.Float("spread", w.spread, 0.0f);
    r.Float("unlockPrice", w.unlockPrice, 0.0f);
    r.Float("upgradePrice", w.upgradePrice, 0.0f);
    r.Float("awayGoldValue", w.awayGoldValue, 0.0f);
    r.Bool("dualWield", w.dualWield, false);
    // The minimum in Float is inclusive, so a damage of 0 passes there and is rejected here. The
    // second Get merely asks whether the key is present, without reporting, so that a missing
    // damage is not reported twice.
    if (r.ok() && w.damage <= 0 && r.Get("damage", false)) {
        r.errors().Add(r.PathOf("damage"), "a weapon must do some damage");
    }
    r.ReportUnknownKeys();
}

void ReadDescs(StrictReader r, CharacterDescClass& d) {
    // The descs object is optional, and without it the rule keeps its texts.
    if (!r.ok()) return;
    r.Int("type", d.type, 0, false);
    // Int has only a lower bound and has already reported a negative type, so the upper bound is
    // checked here on the stored value.
    if (d.type > 4) r.errors().Add(r.PathOf("type"), "ability type must be 0 to 4");
    r.String("characterName", d.characterName, false);
    r.String("characterPassiveDesc", d.characterPassiveDesc, false);
    r.String("characterAbiltyDesc", d.characterAbiltyDesc, false);
    r.ReportUnknownKeys();
}

// The calls in LoadFromText fill these by position: {false, true, true} is a character whose value
// is a fraction. A new field belongs at the end, or the existing calls change their meaning.
struct RuleOptions {
    bool hasMultiplier = false;
    bool character = false;   // the unlock reads the second price
    bool isFraction = false;  // baseValue x purchases must stay a fraction (chance, discount)
};

// The optional fields keep the rule's own defaults when left out.
void ReadRule(StrictReader r, BaseUpgradeClass& rule, float* multiplierValue, RuleOptions opt) {
    // A rule that is missing or not an object was reported by Child, so the checks below would
    // only add follow-up problems.
    if (!r.ok()) return;
    r.IntList("upgradeCost", rule.upgradeCost, 0, "a price");
    r.String("upgradeSprite", rule.upgradeSprite, false);
    r.Float("baseValue", rule.baseValue, std::nullopt, false);
    // The pointer decides whether the key is known at all: for a rule passed with null, a
    // multiplierValue in the file is reported as an unknown field.
    if (multiplierValue) r.Float("multiplierValue", *multiplierValue, std::nullopt, false);
    ReadDescs(r.Child("descs", false), rule.descs);
    if (opt.character && rule.upgradeCost.size() < 2) {
        r.errors().Add(r.PathOf("upgradeCost"),
                       "a character's price list needs at least 2 entries (unlock and upgrade)");
    }
    if (opt.isFraction) {
        // The largest value the rule can reach is the one after the last purchase. A baseValue of
        // 0.05 with 10 prices gives 0.5 and passes; 0.25 with 5 prices gives 1.25 and is reported
        // with that product. Changing the length of a price list can therefore break a baseValue
        // that was fine before.
        const float top = rule.baseValue * static_cast<float>(rule.upgradeCost.size());
        if (rule.baseValue < 0 || top > 1) {
            r.errors().Add(r.PathOf("baseValue"),
                           "baseValue times the number of purchases must lie in 0..1, found " +
                               FloatToJsonText(top));
        }
    }
    r.ReportUnknownKeys();
}

}  // namespace

std::string GameData::DefaultPath(const std::string& assetsDir) {
    return assetsDir + "/balance.json";
}

bool GameData::Load(const std::string& path, std::vector<std::string>& problems) {
    // Problems name only the file, like those of the other content; the full path is added just
    // when the file cannot be read.
    const std::string name = std::filesystem::path(path).filename().string();
    std::string reason;
    // Only a regular file of a content file's size is read: a FIFO or a huge file in its place
    // would stall the start.
    std::optional<std::string> text = ReadRegularFile(path, &reason);
    if (!text) {
        problems.push_back(name + ": /: cannot be read: " + reason + " (" + path + ")");
        return false;
    }
    return LoadFromText(*text, name, problems);
}

// Collects the problems of the whole text in one pass and replaces this object only if there are
// none. After a failure the object still holds what it held before.
bool GameData::LoadFromText(const std::string& text, const std::string& fileName,
                            std::vector<std::string>& problems) {
    std::vector<std::string> parseErrors;
    std::optional<Json> json = ParseJson(text, fileName, &parseErrors);
    if (!json) {
        problems.insert(problems.end(), parseErrors.begin(), parseErrors.end());
        // Makes sure a failed parse leaves at least one problem, because RegisterGame judges
        // success by the number of problems and ignores the result of this call.
        if (parseErrors.empty()) problems.push_back(fileName + ": /: not valid JSON");
        return false;
    }
    JsonErrors errors(fileName);
    if (!json->is_object()) {
        errors.Add("", "expected an object, found " + std::string(JsonTypeName(*json)));
        problems.insert(problems.end(), errors.list().begin(), errors.list().end());
        return false;
    }

    // Everything is read into this local object, so half-read data never reaches the current one.
    GameData data;
    StrictReader root(&*json, errors, "");
    if (const Json* weapons = root.Array("fullWeaponList")) {
        if (weapons->empty()) errors.Add("/fullWeaponList", "needs at least one weapon");
        for (std::size_t k = 0; k < weapons->size(); ++k) {
            const std::string at = "/fullWeaponList/" + std::to_string(k);
            const Json& w = (*weapons)[k];
            if (!w.is_object()) {
                errors.Add(at, "expected an object, found " + std::string(JsonTypeName(w)));
                // Skipping an entry shifts the indexes of the weapons after it, but the recorded
                // error already makes the load fail, so the shifted list is not used.
                continue;
            }
            WeaponData weapon;
            ReadWeapon(StrictReader(&w, errors, at), weapon);
            // Added even when some of its fields were wrong, for the same reason: the errors
            // discard the whole result at the end.
            data.fullWeaponList.push_back(std::move(weapon));
        }
    }
    // Rules with a multiplier hand over the address of their own field, the others null. The type
    // of rule does not matter to ReadRule beyond that, as the rest lies in the base class.
    ReadRule(root.Child("HPUpgrade"), data.HPUpgrade, &data.HPUpgrade.multiplierValue, {true});
    ReadRule(root.Child("goldUpgrade"), data.goldUpgrade, &data.goldUpgrade.multiplierValue,
             {true, true});
    ReadRule(root.Child("weaponDamageUpgrade"), data.weaponDamageUpgrade,
             &data.weaponDamageUpgrade.multiplierValue, {true, true});
    ReadRule(root.Child("doubleShotUpgrade"), data.doubleShotUpgrade, nullptr, {false, true});
    ReadRule(root.Child("criticalChanceUpgrade"), data.criticalChanceUpgrade, nullptr,
             {false, true, true});
    ReadRule(root.Child("dodgeChanceUpgrade"), data.dodgeChanceUpgrade, nullptr,
             {false, false, true});
    ReadRule(root.Child("weaponDiscountUpgrade"), data.weaponDiscountUpgrade, nullptr,
             {false, true, true});
    root.Int("minPrestigeLevel", data.minPrestigeLevel, 0);
    root.Int("startingPrestigeGemReward", data.startingPrestigeGemReward, 0);
    root.IntList("gemMultiplierIncreaseWhenLevelReached",
                 data.gemMultiplierIncreaseWhenLevelReached, 0, "a level threshold");
    const auto& thresholds = data.gemMultiplierIncreaseWhenLevelReached;
    // Starts at 1 to compare each threshold with the one before it. Equal neighbours count as
    // wrong too: 10, 20, 20 is reported at index 2. Lists of no or one entry have nothing to
    // compare.
    for (std::size_t k = 1; k < thresholds.size(); ++k) {
        if (thresholds[k] <= thresholds[k - 1]) {
            errors.Add("/gemMultiplierIncreaseWhenLevelReached/" + std::to_string(k),
                       "thresholds must be in ascending order");
        }
    }
    // Has to follow the last read from the root, for a section read after it would be listed as
    // unknown.
    root.ReportUnknownKeys();

    // Checked once at the end, so an author sees all the mistakes found in one run and not just
    // the first.
    if (!errors.empty()) {
        problems.insert(problems.end(), errors.list().begin(), errors.list().end());
        return false;
    }
    *this = std::move(data);
    return true;
}

}  // namespace hf::game
