#pragma once
// The autopilot's rules: what it sees in one look, the tactics it plays by, and the pure functions
// that turn one look into one action (Decide) and the upgrade screen's cards into a plan for the
// gold (PlanWeapons, BestOffer). Nothing here reads the game or touches input, so each rule can be
// checked from a hand-made Observed.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hf::app {

// Something to buy on the upgrade screen: a visible, clickable card or bottom button.
struct Offer {
    std::string path;  // the button, as UiScripting::Click resolves it
    double price = 0;
    bool gems = false;  // paid in gems (characters) rather than gold
};

// A weapon card of the upgrade screen as it shows: its damage per shot, the price of its next step
// (the unlock while locked, else the next upgrade) and which of its buttons take a click.
struct WeaponCard {
    int index = -1;
    bool locked = true;
    bool equipped = false;
    int level = 0;
    double damage = 0;
    double price = 0;
    std::string buyButton;      // empty when not clickable
    std::string upgradeButton;  // empty when not clickable
    std::string equipButton;    // empty when not clickable
};

// What one upgrade of a card turned out to give, learnt by watching its numbers change; 0 while
// not seen yet.
struct CardLesson {
    double step = 0;    // damage added by one upgrade
    double growth = 0;  // price of the next upgrade over the price of this one
};

// What the autopilot sees in one look at the screen, plus what it remembers of its own finger.
struct Observed {
    // The field: a stage is being played (soldier present, enemies on the field, no screen over
    // the play area).
    bool playing = false;
    bool alertUp = false;   // a sign over an enemy: it is about to fire
    double alertFor = 0;    // game seconds a sign has been up without a break
    float health = 1.0f;    // the soldier's health bar, 0..1
    bool shooting = false;  // the soldier stands at his shooting spot
    // A squad call button that is shown and ready to press (the first one), the health the
    // stage's enemies have left and what one shot of the gun in hand takes off.
    std::string squadButton;
    double enemyHealthLeft = 0;
    double shotDamage = 0;
    int enemiesLeft = 0;
    bool pressed = false;         // our finger is on the play area
    double sinceInputChange = 0;  // game seconds since the finger last went down or up
    float healthAtPress = 1.0f;   // the health bar when the finger last went down
    // A lesson on screen says to keep the finger off while an enemy fires.
    bool handsOff = false;
    // The squad lesson asks for a call: a squad button that takes the click.
    std::string squadLessonButton;

    // Buttons on the open screens; empty when not visible or not clickable.
    std::string reviveButton;
    std::string winClaimButton;
    std::string doubleButton;
    std::string loseClaimButton;
    std::string closeReminderButton;
    std::string finishButton;
    // The away panel's tenfold button, while the panel is up.
    std::string awayButton;
    // Prestige: the panel's gem button while prestige is offered, the pop-up's confirm button
    // while it asks, the reward it offers, and whether its scene is still running.
    std::string prestigeButton;
    bool prestigeOffered = false;    // the level qualifies
    bool prestigeAvailable = false;  // and no tutorial holds the button back
    bool characterTab = false;       // the upgrade screen shows its squad tab
    std::string confirmPrestigeButton;
    int prestigeReward = 0;
    bool prestigeScene = false;
    int defeatsInARow = 0;  // from the autopilot's memory
    // The prestige sums, from the autopilot's memory: game seconds since this run began (the last
    // prestige, or the first look), the time the next level is likely to take (the middle of the
    // last few levels from win to win, defeats and shopping included, or the time already spent on
    // this one when that is longer), and how the reward is expected to grow: its next step, and
    // how much each step after that grows.
    double runSeconds = 0;
    double levelSeconds = 0;
    double rewardStep = 0;
    double rewardStepGrowth = 0;
    // The highest level an earlier run stood at when it ended (0 before the first prestige): this
    // run, stronger, goes at least as far before weighing the rates.
    int lastRunReached = 0;
    int prestigeLevel = 0;       // the level the reward is counted at
    std::string otherTabButton;  // the upgrade screen's tab that is not showing
    bool upgradeOpen = false;
    bool otherTabSeen = true;         // the other tab was looked at during this visit
    bool otherTabWorthALook = false;  // it sells something we could pay for
    std::vector<Offer> offers;        // affordable gem purchases on the showing tab
    std::vector<WeaponCard> weapons;  // the weapon cards, when the guns tab shows
    double gold = 0;
    int gem = 0;
    std::string goldBonusButton;  // the gold-per-level bonus, when clickable and affordable
    double goldBonusPrice = -1;
    // From the autopilot's memory: what upgrades gave (by weapon index) and the gold a won level
    // paid last time (0 before the first win).
    std::span<const CardLesson> lessons;
    double income = 0;
    int winNumber = 1;  // the number the win on the result screen would be (1-based)
};

// Who plays. The expert is a careful, practised player; the casual player is someone on his first
// days with the game: slow to see a sign, now and then caught out or ducking for nothing, buying
// what looks best on the card and calling the squad whenever a button is ready.
enum class Skill : std::uint8_t { Expert, Casual };

// "expert", "casual".
const char* SkillName(Skill skill);
// The profile of a name as --skill takes it; nothing for any other text.
std::optional<Skill> ParseSkill(std::string_view name);

struct Tactics {
    Skill skill = Skill::Expert;
    // The casual player's hands, drawn afresh for each sign: he sees it this long after it went up
    // (the expert sees it at his next look), misses it altogether with this chance, and while
    // shooting lifts his finger for nothing this often per second, staying off for a moment.
    double reactMinSeconds = 0;
    double reactMaxSeconds = 0;
    double missSignChance = 0;
    double nervousPerSecond = 0;
    double nervousMinSeconds = 0.2;
    double nervousMaxSeconds = 0.5;
    // The casual player shops by the card (the biggest damage number, a new face before an
    // upgrade) and calls the squad as soon as a button is ready; the expert plans both.
    bool shopByTheCard = false;
    bool squadWhenReady = false;

    float lowHealth = 0.35f;      // below this the soldier only peeks out
    double peekSeconds = 1.5;     // how long a low-health peek lasts
    double restSeconds = 0.6;     // how long to stay in cover between peeks
    double repressSeconds = 1.0;  // holding without stepping out: the press was eaten, press again
    // A sign that stays up this long belongs to an enemy that holds its fire until the soldier
    // shows himself; it cannot be waited out, so he fights it in peeks.
    double patienceSeconds = 1.0;
    int doubleEvery = 3;  // double the reward on every n-th win
    // Losing this much of the bar in one trip out (a volley, a boss's burst) sends him back into
    // cover at once.
    float flinchDrop = 0.2f;
    // Losing the same level this often means the run is stuck: prestige is the way on (so no
    // level is lost more than this many times in a row once prestige is offered).
    int stuckDefeats = 4;
    // How many levels ahead the prestige sums look when weighing pushing on.
    int prestigeLookahead = 20;
    // A stage is tough when its enemies hold this many shots' worth of health or more, or when
    // this many of them are up at once.
    double toughShots = 12;
    int toughCrowd = 4;
};

// The tactics of a profile.
Tactics TacticsFor(Skill skill);

struct Decision {
    enum class Kind : std::uint8_t { Wait, Hold, Release, Click };
    Kind kind = Kind::Wait;
    std::string path;  // Click: the button

    friend bool operator==(const Decision&, const Decision&) = default;
};

// The rule. Screens come first (the away panel, a revive, the result, the prestige reminder, the
// upgrade screen), then the field.
Decision Decide(const Observed& seen, const Tactics& tactics = {});

// The gold plan for the weapons. A careful player sets his next aim at hitting a fifth harder
// than the best gun he owns, asks which gun gets there for the least gold (unlocking it and
// upgrading it, judged from the cards and from what earlier upgrades gave), and takes the next
// step on that way: equip it, unlock it, upgrade it, or save when that step is not yet
// affordable.
struct WeaponPlan {
    int target = -1;      // the gun to carry; -1 when there are no cards
    std::string click;    // the next step, when it can be taken now
    bool saving = false;  // the next step is not affordable yet
    double damage = 0;    // the aim
};
WeaponPlan PlanWeapons(const Observed& seen);
// The casual player's weapon step: unlock the affordable gun with the biggest damage on its card
// when it beats the one in hand, carry the hardest-hitting gun owned, else upgrade the gun in hand
// when the gold is there. No saving, no sums.
WeaponPlan PickWeaponByTheCard(const Observed& seen);

// Whether a good player prestiges now, where it is offered: the gems per hour of this run, ended
// now, beat the best the run could make by pushing on for a few more levels at its present pace
// with the reward growing as it has (not before it stands where the last run ended); or the run
// is stuck on one level. A lit button alone is no reason.
bool WorthPrestige(const Observed& seen, const Tactics& tactics = {});
// How the prestige reward is expected to grow past level `at`, from the rewards seen at each level
// (-1 where not seen): since the last level where it stood still it is taken to grow with the
// square of the levels (c x^2 over x levels), which gives the next step, c (2x + 1), and the
// growth of each step after it, 2c. Without such a level in sight the next step is taken to be
// the last one, not growing; at a level where it stood still there is no growth to go by.
struct RewardTrend {
    double step = 0;
    double growth = 0;
};
RewardTrend ReadRewardTrend(std::span<const int> rewards, std::size_t at);

// The gems per second of the run if it ended `levels` levels from now (0: now), by those sums.
double PrestigeRate(const Observed& seen, int levels);

// The cheapest purchase, gems before gold (the two are separate purses, so a gem purchase never
// keeps gold from a better use); nothing when the list is empty.
std::optional<Offer> BestOffer(const std::vector<Offer>& offers);
// The casual player's gem purchase: a new character before anything else, then the dearest
// purchase he can pay for (a bigger price looks like a bigger prize).
std::optional<Offer> ShinyOffer(const std::vector<Offer>& offers);

}  // namespace hf::app
