/*
 * Keeps a list of timed notifications and a badge number in memory, mirrors them to a JSON file
 * and delivers entries as they fall due. Initialize loads the file, drops what expired and
 * registers the state dump section; after that each change goes through Persist, which rewrites
 * the whole file. The frame tick calls CheckDue, which takes due entries from the front of the
 * list and passes them to Deliver. That works because scheduled_ stays sorted by fire time, an
 * order that both ScheduleAt and ReadText maintain. The methods that change the list or the badge
 * initialise the service first if nobody has.
 */
#include "platform/os/NotificationService.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/core/StateDump.h"
#include "platform/storage/Storage.h"

namespace hf {

namespace {
// The one service whose list the state dump shows; a second service (tests) must not remove the
// first one's section when it goes away.
const NotificationService*& DumpOwner() {
    static const NotificationService* owner = nullptr;
    return owner;
}

std::string Describe(const ScheduledNotification& n) {
    return std::to_string(n.id) + " '" + n.title + "'";
}
}  // namespace

// Without an engine at this point nothing calls Tick, so the owner has to call CheckDue itself.
NotificationService::NotificationService() {
    if (Engine::exists()) {
        Engine::current().AddSystem(FramePhase::Input, this);
        registered_ = true;
        engine_ = &Engine::current();
    }
}

NotificationService::~NotificationService() {
    // engine_ may point to an engine that is already gone, so it is compared with the current one
    // before it is used.
    if (registered_ && Engine::exists() && &Engine::current() == engine_) {
        engine_->RemoveSystem(this);
    }
    // The registered dump callback captures this, so it must not outlive the service.
    if (DumpOwner() == this) {
        StateDump::Unregister(def_.dumpSection);
        DumpOwner() = nullptr;
    }
}

void NotificationService::Initialize(const NotificationServiceDef& def) {
    // Must run before def_ is overwritten, because the old section name is needed to unregister
    // it.
    if (DumpOwner() == this && def.dumpSection != def_.dumpSection) {
        StateDump::Unregister(def_.dumpSection);
        DumpOwner() = nullptr;
    }
    // Load reads the file name from def_, so this assignment comes first.
    def_ = def;
    Load();
    // Set before the clean-up below, since Persist does nothing while this flag is false.
    initialized_ = true;

    const DateTime now = Clock::Now();
    const auto passed = [&](const ScheduledNotification& n) { return n.fireTime <= now; };
    // The file is rewritten only when something was dropped; a start with nothing expired leaves
    // it untouched.
    if (std::any_of(scheduled_.begin(), scheduled_.end(), passed)) {
        for (const ScheduledNotification& n : scheduled_) {
            if (!passed(n)) continue;
            Log::Info("notifications", "Dropped notification " + Describe(n) +
                                           ": its time passed while the game was closed");
        }
        std::erase_if(scheduled_, passed);
        Persist();
    }

    if (!def_.dumpSection.empty()) {
        StateDump::Register(def_.dumpSection, [this](Json& section) {
            Json state = DumpState();
            for (auto& [key, value] : state.items()) section[key] = value;
        });
        DumpOwner() = this;
    }
}

// A zero or negative delay is accepted: the entry is already due and goes out at the next
// CheckDue.
bool NotificationService::ScheduleAfter(int id, std::string_view title, std::string_view text,
                                        double seconds) {
    if (!std::isfinite(seconds)) {
        Log::Info("notifications",
                  "Refused notification " + std::to_string(id) + ": the delay is not a number");
        return false;
    }
    return ScheduleAt(id, title, text, Clock::Now().AddSeconds(seconds));
}

bool NotificationService::ScheduleAt(int id, std::string_view title, std::string_view text,
                                     DateTime at) {
    EnsureInitialized();
    // An infinite or NaN time is turned away because NaN compares false with everything and would
    // break the sorted order. The check precedes the erase below, so a refused call leaves an
    // existing entry with this id in place.
    if (!std::isfinite(at.secondsSinceEpoch)) {
        Log::Info("notifications",
                  "Refused notification " + std::to_string(id) + ": the time is not a number");
        return false;
    }
    // The old entry goes before the insert position is searched, as erasing afterwards would shift
    // it. With times 10, 20 and 20 in the list, a new 20 lands at index 3, the end.
    std::erase_if(scheduled_, [id](const ScheduledNotification& n) { return n.id == id; });
    ScheduledNotification n{id, std::string(title), std::string(text), at};
    // Kept in firing order; equal times keep the order they were scheduled in.
    auto pos = std::upper_bound(
        scheduled_.begin(), scheduled_.end(), at,
        [](const DateTime& t, const ScheduledNotification& s) { return t < s.fireTime; });
    scheduled_.insert(pos, std::move(n));
    Persist();
    // True means the entry is in the list; a failed save is only logged by Persist.
    return true;
}

bool NotificationService::Cancel(int id) {
    EnsureInitialized();
    const auto removed =
        std::erase_if(scheduled_, [id](const ScheduledNotification& n) { return n.id == id; });
    if (removed > 0) Persist();
    return removed > 0;
}

void NotificationService::CancelAll() {
    EnsureInitialized();
    if (scheduled_.empty()) return;
    scheduled_.clear();
    Persist();
}

void NotificationService::EnsureInitialized() {
    // A change made before Initialize() would otherwise be saved over a list never read.
    if (!initialized_) Initialize(def_);
}

void NotificationService::HideShown() {
    desktop_.CloseShown();
}

void NotificationService::SetBadge(int number) {
    EnsureInitialized();
    if (badge_ == number) return;
    badge_ = number;
    Persist();
}

// The pointer leads into scheduled_, so it is good only until the list next changes, which a
// CheckDue in the next frame may do.
const ScheduledNotification* NotificationService::Find(int id) const {
    for (const ScheduledNotification& n : scheduled_) {
        if (n.id == id) return &n;
    }
    return nullptr;
}

// Cheap enough for every frame: the front entry is the earliest, so one comparison settles the
// usual case. With entries at 5, 8 and 12 and the clock at 10, the first two are delivered, 12
// stays and the result is 2. Entries that Deliver drops because the service is disabled count too.
int NotificationService::CheckDue() {
    if (scheduled_.empty()) return 0;
    const DateTime now = Clock::Now();
    if (scheduled_.front().fireTime > now) return 0;
    // Taken off the list (and the file) before delivery, so each fires exactly once even if
    // showing it fails half-way.
    std::vector<ScheduledNotification> due;
    while (!scheduled_.empty() && scheduled_.front().fireTime <= now) {
        due.push_back(std::move(scheduled_.front()));
        scheduled_.erase(scheduled_.begin());
    }
    Persist();
    for (const ScheduledNotification& n : due) Deliver(n);
    return static_cast<int>(due.size());
}

void NotificationService::Tick(FramePhase) {
    CheckDue();
}

void NotificationService::Deliver(const ScheduledNotification& n) {
    if (!enabled_) {
        Log::Info("notifications", "Notification " + Describe(n) + " not shown: disabled");
        return;
    }
    // With desktopDelivery off, Show is not called at all and the log line is the only trace.
    const bool shown = def_.desktopDelivery && desktop_.Show(n.title, n.text);
    Log::Info("notifications", "Notification " + Describe(n) + ": " + n.text +
                                   (shown ? " (shown on the desktop)" : ""));
}

std::string NotificationService::FormatTime(const DateTime& t) {
    // The usual form takes 19 characters and a terminator; snprintf cuts off anything that would
    // not fit.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.Year(), t.Month(), t.Day(),
                  t.Hour(), t.Minute(), t.Second());
    return buf;
}

Json NotificationService::DumpState() const {
    return ToJson(false);
}

// Entries are written in firing order. ReadText takes the time from fireSeconds alone, so output
// made without exactTimes cannot be loaded back.
Json NotificationService::ToJson(bool exactTimes) const {
    Json list = Json::array();
    for (const ScheduledNotification& n : scheduled_) {
        Json item = Json::object();
        item["id"] = n.id;
        item["title"] = n.title;
        item["text"] = n.text;
        item["fireTime"] = FormatTime(n.fireTime);
        // The exact time; the text above is for people reading the file.
        if (exactTimes) item["fireSeconds"] = n.fireTime.secondsSinceEpoch;
        list.push_back(std::move(item));
    }
    Json out = Json::object();
    out["badge"] = badge_;
    out["scheduled"] = std::move(list);
    return out;
}

// Replaces the badge and the list even when the text cannot be parsed, which leaves them at 0 and
// empty. One bad entry is reported and skipped while the rest are still read.
void NotificationService::ReadText(std::string_view text, std::vector<std::string>& problems) {
    scheduled_.clear();
    badge_ = 0;
    JsonErrors errors(def_.fileName);
    std::optional<Json> doc = ParseJson(text, def_.fileName, &problems);
    if (doc) {
        JsonRecordReader root(*doc, errors);
        root.Read("badge", badge_);
        const Json* list = root.Find("scheduled");
        if (list && !list->is_array()) {
            errors.Add("/scheduled", "expected a list, found " + std::string(JsonTypeName(*list)));
        } else if (list) {
            // Read in one pass: a later entry with the same id replaces the earlier one, found
            // through the index of each id's place (a search per entry made a large file take
            // seconds to start).
            std::unordered_map<int, std::size_t> placeOf;
            for (std::size_t i = 0; i < list->size(); ++i) {
                JsonRecordReader item((*list)[i], errors, "/scheduled/" + std::to_string(i));
                if (!item.present()) continue;
                ScheduledNotification n;
                double seconds = 0;
                if (!item.Read("id", n.id) || !item.Read("fireSeconds", seconds)) {
                    errors.Add(item.path(), "needs an id and a fireSeconds");
                    continue;
                }
                item.Read("title", n.title);
                item.Read("text", n.text);
                n.fireTime = DateTime{seconds};
                // The would-be index is the current size, so ids 7, 3, 7 fill slots 0 and 1 and
                // the third entry overwrites slot 0. The indices hold only because nothing is
                // erased or sorted until the loop ends.
                const auto [place, added] = placeOf.try_emplace(n.id, scheduled_.size());
                if (added) {
                    scheduled_.push_back(std::move(n));
                } else {
                    scheduled_[place->second] = std::move(n);
                }
            }
            // Stable, so entries with equal times keep their order across a save and a load.
            std::stable_sort(scheduled_.begin(), scheduled_.end(),
                             [](const auto& a, const auto& b) { return a.fireTime < b.fireTime; });
            // Cutting must follow the sort so that the latest entries are the ones lost: of 70,
            // the first 64 stay. Reporting it as a problem also makes Load move the file aside.
            if (scheduled_.size() > kMaxScheduled) {
                errors.Add("/scheduled", std::to_string(scheduled_.size()) +
                                             " notifications; the " +
                                             std::to_string(kMaxScheduled) + " due first are kept");
                scheduled_.resize(kMaxScheduled);
            }
        }
    }
    problems.insert(problems.end(), errors.list().begin(), errors.list().end());
}

void NotificationService::Load() {
    scheduled_.clear();
    badge_ = 0;
    damaged_ = false;
    FileReadResult file = Storage::Read(def_.fileName);
    // No file is the normal first start, not a problem: the list stays empty and saving stays
    // allowed.
    if (file.missing()) return;

    std::vector<std::string> problems;
    if (!file.ok()) {
        problems.push_back(file.error);
    } else {
        ReadText(file.text, problems);
    }
    if (problems.empty()) return;

    // What could be read is kept; the file itself goes aside so the next save does not destroy
    // the entries that could not.
    for (const std::string& p : problems) Log::Warning("notifications", p);
    if (!Storage::MoveAside(def_.fileName)) {
        // From here on Persist is a no-op, so changes live only in memory until another Load
        // clears the flag.
        damaged_ = true;
        Log::Error("notifications", def_.fileName +
                                        ": could not be moved aside; scheduled notifications "
                                        "will not be saved over it");
    }
}

// Writes the complete state each time. A failed write leaves the list in memory as it is, and the
// next change tries again.
void NotificationService::Persist() {
    if (!initialized_ || damaged_) return;
    StorageResult r = Storage::Write(def_.fileName, DumpJson(ToJson(true)));
    if (!r.ok) Log::Warning("notifications", "Notifications not saved: " + r.error);
}

}  // namespace hf
