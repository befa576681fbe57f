/*
 * Runs one character card: its unlock and upgrade prices, its texts and pictures, and the
 * purchases and selection made on it. PopulateData binds the card to a rule and connects the
 * buttons and the wallet's gem event. Changes of level then go through UpdateUpgrade, which sets
 * the rule's count, applies the rule and redraws the texts. Buying pays first, then changes the
 * rule, then copies the count into the wallet's lists. Price queries return -1 when there is
 * nothing to sell, and 0 is a real, free price. The character with the gold rule, the Captain,
 * starts at count 0 where others start at 1 once unlocked.
 */
#include "economy/characters/CharacterUI.h"

#include <algorithm>
#include <string>

#include "combat/abilities/AbilityManager.h"
#include "content/sprites/SpriteArt.h"
#include "economy/CardWidgets.h"
#include "economy/Player.h"
#include "economy/UpgradeCanvas.h"
#include "economy/Util.h"
#include "lifecycle/Const.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteSheet.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/audio/AudioManager.h"
#include "squad/SquadManager.h"
#include "squad/SquadTypes.h"

namespace hf::game {
namespace {

constexpr std::string_view kTag = "characters";
// Off for a moment, then on: a particle effect switched back on plays from its start.
constexpr float kParticleRestart = 0.0025f;

std::int32_t Gem() {
    return Player::instance ? Player::instance->Gem() : 0;
}

void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
// For components the whole game object is switched, not just the component. A plain GameObject
// pointer picks the overload above.
template <class T>
void Show(T* component, bool on) {
    if (component) component->gameObject->SetActive(on);
}
void SetText(ui::Text* label, const std::string& text) {
    if (label) label->SetText(text);
}
void SetSprite(ui::Image* image, int sprite) {
    if (image) image->SetSprite(sprite);
}

std::string GemLabel(std::int32_t amount) {
    return std::to_string(amount) + std::string(Const::GEM_SPRITE);
}

std::string ReplaceValue(std::string format, const std::string& value) {
    // The search resumes behind the inserted text, so a value that itself contained the
    // placeholder could not make the loop run forever. The 3 below is the placeholder's length.
    for (std::size_t at = format.find("{0}"); at != std::string::npos;
         at = format.find("{0}", at + value.size())) {
        format.replace(at, 3, value);
    }
    return format;
}

bool IsGoldRule(const BaseUpgradeClass* rule) {
    // A null rule yields false, since a dynamic_cast of a null pointer gives null.
    return dynamic_cast<const GoldUpgradeClass*>(rule) != nullptr;
}

// Appends `index` once and writes `count` at its slot, growing the list when a short save left
// it shorter than the cards.
void RecordInWallet(Player& player, std::int32_t index, std::int32_t count, bool unlockedNow) {
    // The index must not be negative, as the cast would turn it into a huge slot. With a list of 2
    // entries, index 4 grows it to 5, and the entries between are filled with 0.
    const auto slot = static_cast<std::size_t>(index);
    if (player.characterUpgradesCountList.size() <= slot) {
        player.characterUpgradesCountList.resize(slot + 1, 0);
    }
    player.characterUpgradesCountList[slot] = count;
    if (!unlockedNow) return;
    std::vector<std::int32_t>& list = player.characterUpgradesUnlockedList;
    if (std::find(list.begin(), list.end(), index) == list.end()) list.push_back(index);
}

}  // namespace

std::int32_t CharacterUI::UnlockPrice() const {
    // -1 means there is no price at all, which callers must tell apart from 0, a free unlock.
    if (!upgradeClass || upgradeClass->upgradeCost.empty()) return -1;
    return upgradeClass->upgradeCost.front();
}

// With a list of four prices, a newly unlocked character at count 1 and the Captain at count 0
// both get slot 1, and both finish with slot 3.
std::int32_t CharacterUI::NextPriceSlot() const {
    if (!upgradeClass || upgradeClass->upgradeCount < 0) return -1;
    // Every character's first price is its unlock. The others are at count 1 once unlocked, so
    // the count is the slot of their next price; the Captain is given away at count 0, so his
    // next price is one slot further on (reading the count would sell his first upgrade for
    // the unlock's price, which is nothing).
    return upgradeClass->upgradeCount + (IsGoldRule(upgradeClass) ? 1 : 0);
}

// With a list of four prices the top is reached at count 4, or at count 3 for the Captain. A
// missing rule or an empty list also counts as the top.
bool CharacterUI::AtHighestLevel() const {
    return !upgradeClass ||
           NextPriceSlot() >= static_cast<std::int32_t>(upgradeClass->upgradeCost.size());
}

std::int32_t CharacterUI::NextUpgradePrice() const {
    // These tests keep the index below inside the price list; a locked card has no upgrade price,
    // whatever its count.
    if (!unlocked || AtHighestLevel() || NextPriceSlot() < 0) return -1;
    return upgradeClass->upgradeCost[static_cast<std::size_t>(NextPriceSlot())];
}

std::string CharacterUI::Name() const {
    if (upgradeClass && !upgradeClass->descs.characterName.empty()) {
        return upgradeClass->descs.characterName;
    }
    return "character " + std::to_string(upgradeIndex);
}

void CharacterUI::PopulateData(BaseUpgradeClass* rule, bool isUnlocked,
                               std::int32_t upgradedIndex) {
    characterRectTransform = ui::RectTransform::Of(gameObject);
    // The flash image lies over the card and would otherwise catch the taps meant for the buttons.
    if (flashIMG) flashIMG->raycastTarget = false;
    if (selectCharacterButton) {
        selectClick_ =
            selectCharacterButton->onClick.AddListener(this, &CharacterUI::SelectCharacter);
    }
    if (buyButton) buyClick_ = buyButton->onClick.AddListener(this, &CharacterUI::UnlockCharacter);
    if (upgradeButton) {
        upgradeClick_ = upgradeButton->onClick.AddListener(this, &CharacterUI::UpgradeCharacter);
    }
    // The check keeps a card that is populated again from reacting twice to each change of gems.
    if (!gemSubscription_.active() && Player::instance) {
        gemSubscription_ =
            Player::instance->onGemChanged.Subscribe(this, &CharacterUI::Instance_onGemChanged);
    }

    // These fields are set before the drawing steps below, because the price, button and text
    // helpers read them.
    unlocked = isUnlocked;
    upgradeClass = rule;
    upgradeIndex = upgradedIndex;
    Show(levelText, unlocked);
    if (!rule) {
        // Without a rule there is nothing to sell; the card stays a locked, inert frame.
        Log::Error(kTag,
                   "character card " + std::to_string(upgradedIndex) + " has no upgrade rule");
        SetBackground(characterLockedSprite);
        SetButtonStates();
        if (buyButton) buyButton->SetInteractable(false);
        return;
    }
    if (upgradeIMG) {
        const ui::SpriteSheet* sheet = ui::SpriteSheet::current();
        // -1 stands for a missing sheet as well as a missing sprite. An index of 7 is then clamped
        // to 4 and takes the fifth portrait.
        int sprite = sheet ? sheet->Find(rule->upgradeSprite) : -1;
        // Characters without a drawn icon of their own share the portraits by index.
        if (sprite < 0) sprite = kSpritePortrait0 + std::clamp(upgradedIndex, 0, 4);
        upgradeIMG->SetSprite(sprite);
    }
    SetText(upgradeText, rule->descs.characterName);

    UpdateAbilityText();

    SetBackground(unlocked ? characterUnlockedSprite : characterLockedSprite);
    // The press animations of the button poppers are suppressed here while locked once the UI
    // effects exist.
    const std::int32_t unlockPrice = UnlockPrice();
    SetText(buyPriceText, unlockPrice < 0 ? levelMaxStr : GemLabel(unlockPrice));
    SetButtonStates();

    UpdateButtonIntertable();
    // The card starts at count 0 whatever the rule held before, so a saved count has to be applied
    // after this call.
    UpdateUpgrade(0);
}

// `upgradeCount` is the new total, not an increase. This does not charge gems or write to the
// wallet's lists; callers do both.
void CharacterUI::UpdateUpgrade(std::int32_t upgradeCount) {
    if (!upgradeClass) return;
    const std::int32_t n = upgradeCount;
    if (IsGoldRule(upgradeClass) || n > 0) Show(levelText, true);

    // The count is set before DoFunction because the rule computes its effect from it.
    upgradeClass->upgradeCount = n;
    upgradeClass->DoFunction();
    UpdateButtonIntertable();

    if (AtHighestLevel()) {
        Show(upgradeButton, false);
        SetText(levelText, levelMaxStr);
    } else {
        // The Captain owns his first level at count 0, so he shows one more than his count: count
        // 2 reads as level 3, while another character at count 2 reads as level 2.
        const std::int32_t level = IsGoldRule(upgradeClass) ? n + 1 : n;
        SetText(levelText, levelStr + std::to_string(level));
    }
    SetText(upgradeDescText,
            ReplaceValue(upgradeClass->descs.characterPassiveDesc, PassiveValueText(n)));
    // Every change of level passes here, the restore at launch included, so the ability's value
    // is never one level behind.
    UpdateAbilityText();
}

// Gives the value shown in the passive text. At count 0, characters other than the Captain show
// what the first purchase would bring. `upgradeClass` must be set, as it is dereferenced without a
// check.
std::string CharacterUI::PassiveValueText(std::int32_t n) {
    BaseUpgradeClass& rule = *upgradeClass;
    if (dynamic_cast<DoubleShotUpgradeClass*>(&rule)) {
        // The interval text is read back from the wallet, so a preview must apply the next count
        // for a moment and then put the real one back.
        if (n > 0) return UpgradeValueText(rule);
        rule.upgradeCount = n + 1;
        std::string text = UpgradeValueText(rule);
        rule.upgradeCount = n;
        // Applying the rule again at the real count undoes the preview in the wallet: count 1
        // gives an interval of 10, count 0 gives 11.
        rule.DoFunction();
        return text;
    }
    rule.DoFunction();
    if (IsGoldRule(&rule) || n > 0) return UpgradeValueText(rule);
    // The count is raised to 1 just for the text and put back before returning, so the preview
    // does not become a level.
    rule.upgradeCount = n + 1;
    std::string text = UpgradeValueText(rule);
    rule.upgradeCount = n;
    return text;
}

void CharacterUI::UpdateAbilityText() {
    const AbilityManager* am = AbilityManager::instance;
    const int type = upgradeClass ? upgradeClass->descs.type : 0;
    // Rules whose ability type lies outside 1 to 4 have no ability text, and the description box
    // is hidden.
    if (!am || type < 1 || type > 4) {
        SetText(upgradeAbilityDescText, "");
        Show(descGO, false);
        return;
    }
    const float b = am->CalculatAbilityUpgradeCountMultiplier(upgradeClass);
    float v = 0;
    switch (static_cast<AbilityType>(type)) {
        case AbilityType::Grenade:
            v = am->grenadeDamagePercentage + b;
            break;
        case AbilityType::LaserBeam:
            v = am->sniperDamagePercentage + b;
            break;
        case AbilityType::Spray:
            // Eight bullets a burst.
            v = (am->sprayDamagePercentage + b) * 8;
            break;
        case AbilityType::Barrage:
        default:
            v = am->rocketExplosionDamagePercentage + b;
            break;
    }
    std::string text = upgradeClass->descs.characterAbiltyDesc;
    // Values are fractions, so they are multiplied by 100 for the text. Here just the first
    // placeholder is replaced, unlike in ReplaceValue.
    if (const auto at = text.find("{0}"); at != std::string::npos) {
        text.replace(at, 3, Util::FloatText(v * 100.0f));
    }
    SetText(upgradeAbilityDescText, text);
    Show(descGO, true);
}

// Switches the card to its unlocked state without charging gems or recording anything. The flag
// and the count are set first, because the button states and the next price are derived from them.
void CharacterUI::UnlockCharacterUpgrade() {
    if (upgradeClass) upgradeClass->upgradeCount = 1;
    unlocked = true;
    SetButtonStates();
    const std::int32_t next = NextUpgradePrice();
    SetButtonAffordable(upgradeButton, next >= 0 && Gem() >= next);
    UpdateButtonIntertable();
    SetBackground(characterUnlockedSprite);
    if (SquadManager::instance) SquadManager::instance->ShowAvailableSquadMember();
}

void CharacterUI::LoadUnlockUpgrade() {
    unlocked = true;
    Show(useIMG, true);
    UnlockCharacterUpgrade();
    // This replaces the count of 1 set by the unlock with 0, so a caller that holds a saved count
    // must apply it afterwards.
    UpdateUpgrade(0);
}

void CharacterUI::UnlockAsFirstUpgrade() {
    UnlockCharacterUpgrade();
    UpdateUpgrade(0);
    // UpdateUpgrade(0) has put the count back to 0, and the label is set to level 1 by hand. The
    // wallet below therefore records the index as unlocked with a count of 0.
    SetText(levelText, levelStr + "1");
    Show(levelText, true);
    if (Player::instance && upgradeClass) {
        RecordInWallet(*Player::instance, upgradeIndex, upgradeClass->upgradeCount, true);
    }
}

// The buy widgets and the upgrade widgets are exclusive: one pair shows while the card is locked,
// the other once it is unlocked.
void CharacterUI::SetButtonStates() {
    Show(buyButton, !unlocked);
    Show(buyPriceText, !unlocked);
    Show(upgradeButton, unlocked);
    Show(upgradePriceText, unlocked);
    if (selectCharacterButton) selectCharacterButton->SetInteractable(unlocked);
}

void CharacterUI::UpdateButtonIntertable() {
    if (selectCharacterButton) selectCharacterButton->SetInteractable(unlocked);
    const std::int32_t next = NextUpgradePrice();
    // With no further price the old label text is left alone.
    if (unlocked && next >= 0) {
        SetText(upgradePriceText, GemLabel(next));
        const bool selected =
            Player::instance && upgradeIndex == Player::instance->equippedCharacterIndex;
        // The equipped character does not get the use sign back when its prices are refreshed.
        if (!selected) Show(useIMG, true);
    }
    ApplyInteractability(Gem());
}

// Takes the balance as a parameter so the gem event can pass on its own amount. A price of 0 is
// affordable with no gems, while -1 keeps the button off.
void CharacterUI::ApplyInteractability(std::int32_t gemAmt) {
    if (unlocked) {
        const std::int32_t next = NextUpgradePrice();
        SetButtonAffordable(upgradeButton, next >= 0 && gemAmt >= next);
    } else {
        const std::int32_t price = UnlockPrice();
        SetButtonAffordable(buyButton, price >= 0 && gemAmt >= price);
    }
}

void CharacterUI::SetBackground(int sprite) {
    SetSprite(bGIMG, sprite);
    // White labels vanished on the light card of an unlocked character.
    const Color ink = cards::TextOn(sprite);
    for (ui::Text* label : {upgradeText, levelText, upgradeDescText, upgradeAbilityDescText}) {
        if (label) label->SetColor(ink);
    }
}

void CharacterUI::SetHighlight() {
    if (UpgradeCanvas::instance) UpgradeCanvas::instance->choosenCharRect = characterRectTransform;
    Show(useIMG, false);
    Show(equipIMG, true);
    // The equipped card cannot be selected again; ResetHighlight gives the button back.
    if (selectCharacterButton) selectCharacterButton->SetInteractable(false);
    SetBackground(characterEquippedSprite);
}

// Meant for unlocked cards: it enables selection and sets the unlocked background without testing
// the flag.
void CharacterUI::ResetHighlight() {
    Show(useIMG, true);
    Show(equipIMG, false);
    if (selectCharacterButton) selectCharacterButton->SetInteractable(true);
    SetBackground(characterUnlockedSprite);
}

void CharacterUI::FlashBG() {
    if (!flashIMG) return;
    // Finishing a running fade first keeps two tweens from writing the same colour after quick
    // taps.
    tween::CompleteTarget(flashIMG);
    flashIMG->SetColor(Color::White());
    ui::DOColor(*flashIMG, alpha, 0.5f);
}

void CharacterUI::RefreshShineAnimation() {
    if (!gameObject->activeInHierarchy()) return;
    // The previous routine is stopped so that several gem changes in a row leave one pending
    // restart. The steps below read the state and the balance when they run.
    StopRoutine(shineRoutine);
    shineRoutine = Util::QuickDelayedTask(
        this, [this] { Show(unlocked ? upgradeShineController : buyShineController, false); },
        [this] {
            if (unlocked) {
                const std::int32_t next = NextUpgradePrice();
                Show(upgradeShineController, next >= 0 && Gem() >= next);
            } else {
                const std::int32_t price = UnlockPrice();
                Show(buyShineController, price >= 0 && Gem() >= price);
            }
        },
        Time::deltaTime());
}

void CharacterUI::ToggleUpgradeParticle(bool state) {
    cards::ToggleParticle(*this, upgradeParticleRoutine, upgradeParticle, state, kParticleRestart);
}

void CharacterUI::SelectCharacter() {
    if (!unlocked) {
        Log::Info(kTag, Name() + " must be unlocked before it is selected");
        return;
    }
    if (AudioManager::instance) AudioManager::instance->PlayEquipSFX();
    // The index is stored before the screen moves the highlight, so that code reading the equipped
    // character during the change sees the new one.
    if (Player::instance) Player::instance->equippedCharacterIndex = upgradeIndex;
    if (UpgradeCanvas::instance) UpgradeCanvas::instance->SetHighlightCharacterUI(this);
}

bool CharacterUI::PayGems(Player& player, std::int32_t price) {
    FlashBG();
    // Short of gems the wallet is still asked, so it writes the refusal; the card must not be
    // handed out for free.
    const bool enough = player.Gem() >= price;
    player.UseGem(price);
    return enough;
}

void CharacterUI::UnlockCharacter() {
    Player* player = Player::instance;
    if (!player || !upgradeClass) return;
    if (unlocked) {
        Log::Info(kTag, Name() + " is already unlocked");
        return;
    }
    const std::int32_t price = UnlockPrice();
    // A negative price means there is nothing to sell. A price of 0 passes on and unlocks the
    // character for free.
    if (price < 0) {
        Log::Info(kTag, Name() + " has no unlock price");
        return;
    }
    // Nothing on the card has changed before this point, so a refused payment leaves it locked.
    if (!PayGems(*player, price)) return;
    UnlockCharacterUpgrade();
    UpdateUpgrade(1);
    // Recorded after UpdateUpgrade, so the wallet stores the count of 1 and adds the index to its
    // unlocked list once.
    RecordInWallet(*player, upgradeIndex, upgradeClass->upgradeCount, true);
    if (AnalyticsManager::instance) AnalyticsManager::instance->UnlockSoldier(Name());
    Show(unlockParticle, true);
    if (AudioManager::instance) AudioManager::instance->PlayButtonUnlockSFX();
}

void CharacterUI::UpgradeCharacter() {
    Player* player = Player::instance;
    if (!player || !upgradeClass) return;
    if (!unlocked) {
        Log::Info(kTag, Name() + " must be unlocked before it is upgraded");
        return;
    }
    // The price is read at the current count, before it rises. With prices 100, 50 and 80, a
    // character at count 1 pays 50, moves to count 2 and is then offered 80.
    const std::int32_t price = NextUpgradePrice();
    if (price < 0) {
        Log::Info(kTag, Name() + " is at its highest level");
        return;
    }
    if (!PayGems(*player, price)) return;
    UpdateUpgrade(upgradeClass->upgradeCount + 1);
    // The rule already holds the new count here, and that is the value copied into the wallet.
    RecordCount();
    ToggleUpgradeParticle(true);
    if (AudioManager::instance) AudioManager::instance->PlayButtonUpgradeSFX();
}

void CharacterUI::RecordCount() {
    if (Player::instance && upgradeClass) {
        // The final false leaves the unlocked list untouched, since an upgrade changes just the
        // count.
        RecordInWallet(*Player::instance, upgradeIndex, upgradeClass->upgradeCount, false);
    }
}

void CharacterUI::SetButtonAffordable(ui::Button* button, bool affordable) {
    cards::SetAffordable(button, affordable);
}

void CharacterUI::Instance_onGemChanged(std::int32_t gemAmt) {
    UpgradeCanvas* screen = UpgradeCanvas::instance;
    // The shine is restarted only while the character tab is showing, but the buttons follow the
    // new balance either way.
    if (screen && screen->IsCharacterTabShowing()) RefreshShineAnimation();
    ApplyInteractability(gemAmt);
}

void CharacterUI::OnDestroy() {
    // Once this is reset, PopulateData is free to subscribe the card again.
    gemSubscription_.Reset();
}

}  // namespace hf::game
