#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/StateDump.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawContext.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SpriteSheet.h"
#include "platform/ui/Text.h"

namespace hf::ui {

namespace {
constexpr std::uint32_t kHashSeed = 2166136261u;

// What of the node itself (not its children) layout and drawing depend on.
std::uint32_t HashNode(const Transform& node, std::uint32_t h) {
    const GameObject* go = node.gameObject;
    h = HashCombine(h, go->activeSelf() ? 0x9e37u : 0x51u);
    if (!go->activeSelf()) return h;
    // The local pose only: a canvas carried by a moving object (a health bar over an enemy)
    // keeps its layout; its batch is rebuilt from the root's world pose (see Refresh).
    h = HashCombine(h, node.localVersion());
    h = HashCombine(h, node.hierarchyVersion());
    for (const auto& comp : go->components()) {
        if (comp->family() == ComponentFamily::Ui) {
            const auto* ui = static_cast<const UiBehaviour*>(comp.get());
            h = HashCombine(h, ui->version());
            h = HashCombine(h, ui->enabled() ? 3u : 5u);
            h = HashCombine(h, ui->SettingsHash());
        }
    }
    return h;
}

std::uint32_t HashTree(const Transform& node, std::uint32_t h) {
    h = HashNode(node, h);
    if (!node.gameObject->activeSelf()) return h;
    for (const Transform* c : node.children()) h = HashTree(*c, h);
    return h;
}

// A root with these sizes or places its children from all of them together: a change in one
// child lays out the whole canvas.
bool ArrangesChildren(const GameObject& go) {
    return go.GetComponent<ContentSizeFitter>() != nullptr ||
           go.GetComponent<HorizontalOrVerticalLayoutGroup>() != nullptr;
}

// `parent`: the rectangle of rt's parent, which is laid out already; nullptr at the canvas's
// root, whose parent (if any) is looked up.
void LayoutNode(RectTransform* rt, const Rect* parent) {
    GameObject* go = rt->gameObject;
    if (auto* f = go->GetComponent<ContentSizeFitter>(); f && f->enabled()) f->Fit();
    if (auto* g = go->GetComponent<HorizontalOrVerticalLayoutGroup>(); g && g->enabled()) {
        g->Arrange();
    }
    Rect mine;
    if (parent) {
        rt->ApplyLocalPositionWithin(parent);
        mine = rt->RectWithin(parent);
    } else {
        rt->ApplyLocalPosition();
        mine = rt->rect();
    }
    for (Transform* c : rt->transform->children()) {
        if (!c->gameObject->activeSelf()) continue;
        if (auto* child = c->gameObject->GetComponent<RectTransform>()) LayoutNode(child, &mine);
    }
}

void DrawNode(Transform* node, DrawContext& ctx, int clip) {
    GameObject* go = node->gameObject;
    if (!go->activeSelf()) return;
    if (auto* c = go->GetComponent<Canvas>(); c && !c->enabled()) return;
    auto* rt = go->GetComponent<RectTransform>();
    if (!rt) return;
    if (auto* g = go->GetComponent<Graphic>(); g && g->enabled()) {
        ctx.matrix = node->localToWorldMatrix();
        ctx.scale = glm::length(Vec3(ctx.matrix[0]));
        ctx.clip = clip;
        g->Populate(ctx);
    }
    if (auto* mask = go->GetComponent<RectMask2D>(); mask && mask->enabled()) {
        Vec3 w[4];
        rt->GetWorldCorners(w);
        Vec2 lo(w[0]), hi(w[0]);
        for (int i = 1; i < 4; ++i) {
            lo = glm::min(lo, Vec2(w[i]));
            hi = glm::max(hi, Vec2(w[i]));
        }
        Rect r = Rect::MinMax(lo, hi);
        if (clip >= 0) r = r.Intersect(ctx.batch.clips[static_cast<std::size_t>(clip)]);
        clip = static_cast<int>(ctx.batch.clips.size());
        ctx.batch.clips.push_back(r);
    }
    for (Transform* c : node->children()) DrawNode(c, ctx, clip);
}

// `path` holds the node's parents below the canvas root, each followed by '/'; it is restored
// before returning, so one string serves the whole walk.
void CollectDump(const Transform& node, bool isRoot, std::string& path,
                 nlohmann::ordered_json& labels, nlohmann::ordered_json& buttons) {
    const GameObject* go = node.gameObject;
    if (!go->activeSelf()) return;
    if (const auto* c = go->GetComponent<Canvas>(); c && !c->enabled()) return;
    if (const auto* t = go->GetComponent<Text>(); t && t->enabled() && !t->plainText().empty()) {
        labels.push_back(t->plainText());
    }
    const std::size_t parentLength = path.size();
    path += go->name;
    if (const auto* s = go->GetComponent<Selectable>(); s && s != nullptr) {
        buttons[path] = s->IsInteractable();
    }
    // The root's own name is the canvas's key, not part of its buttons' paths.
    if (isRoot)
        path.resize(parentLength);
    else
        path += '/';
    for (const Transform* c : node.children()) CollectDump(*c, false, path, labels, buttons);
    path.resize(parentLength);
}
}  // namespace

UiSystem::UiSystem() : events_(*this) {
    Engine& e = Engine::current();
    e.AddSystem(FramePhase::Input, this);
    e.AddSystem(FramePhase::PreRender, this);
    StateDump::Register("ui", [this](nlohmann::ordered_json& j) { WriteDump(&j); });
}

UiSystem::~UiSystem() {
    StateDump::Unregister("ui");
    if (Engine::exists()) Engine::current().RemoveSystem(this);
}

UiSystem* UiSystem::Find() {
    return Engine::exists() ? Engine::current().FindService<UiSystem>() : nullptr;
}
UiSystem& UiSystem::Get() {
    return Engine::current().Service<UiSystem>();
}

void UiSystem::Tick(FramePhase phase) {
    if (phase == FramePhase::Input) {
        events_.Process();
    } else if (phase == FramePhase::PreRender) {
        Refresh();
    }
}

void UiSystem::RegisterCanvas(Canvas* canvas) {
    for (const CanvasEntry& e : entries_) {
        if (e.canvas == canvas) return;
    }
    // A pooled object's canvas comes and goes with it; its old batch keeps the buffers' capacity.
    std::unique_ptr<UiCanvasBatch> batch;
    if (spareBatches_.empty()) {
        batch = std::make_unique<UiCanvasBatch>();
        // Room for a typical canvas, so that labels and bars changing in play seldom grow it.
        batch->commands.reserve(64);
        batch->quads.reserve(32);
        batch->runs.reserve(32);
        batch->glyphs.reserve(256);
        batch->clips.reserve(4);
        batch->text.reserve(256);
    } else {
        batch = std::move(spareBatches_.back());
        spareBatches_.pop_back();
    }
    batch->canvas = canvas;
    entries_.push_back(CanvasEntry{canvas, nextOrder_++, 0, false, std::move(batch)});
    std::vector<std::uint32_t>& signatures = entries_.back().childSignatures;
    if (!spareSignatures_.empty()) {
        signatures = std::move(spareSignatures_.back());
        signatures.clear();
        spareSignatures_.pop_back();
    }
    // As with the batch: room for a typical canvas's children, kept when it is handed on.
    signatures.reserve(16);
}

void UiSystem::UnregisterCanvas(Canvas* canvas) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].canvas != canvas) continue;
        const UiCanvasBatch* b = entries_[i].batch.get();
        std::erase(drawList_.batches, b);
        entries_[i].batch->Clear();
        entries_[i].batch->canvas = nullptr;
        spareBatches_.push_back(std::move(entries_[i].batch));
        spareSignatures_.push_back(std::move(entries_[i].childSignatures));
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    std::erase(topFirst_, canvas);
    ++drawListVersion_;
}

void UiSystem::SortCanvases() {
    // Entries stay in registration order; sort them top-most first, in place. Most frames
    // nothing moved, and checking the order is cheaper than sorting again.
    const auto above = [](const CanvasEntry& a, const CanvasEntry& b) {
        const bool wa = a.canvas->renderMode == RenderMode::WorldSpace;
        const bool wb = b.canvas->renderMode == RenderMode::WorldSpace;
        if (wa != wb) return !wa;
        if (a.canvas->sortingOrder != b.canvas->sortingOrder) {
            return a.canvas->sortingOrder > b.canvas->sortingOrder;
        }
        return a.order > b.order;
    };
    if (!std::is_sorted(entries_.begin(), entries_.end(), above)) {
        std::sort(entries_.begin(), entries_.end(), above);
    }
    topFirst_.clear();
    for (CanvasEntry& e : entries_) {
        e.shown = e.canvas->isRootCanvas() && e.canvas->isActiveAndEnabled();
        if (e.shown) topFirst_.push_back(e.canvas);
    }
}

std::uint32_t UiSystem::SignInto(const Canvas* canvas) {
    const Transform& root = canvas->gameObject->transform;
    rootScratch_ = HashNode(root, kHashSeed);
    childScratch_.clear();
    std::uint32_t h = rootScratch_;
    for (const Transform* c : root.children()) {
        const std::uint32_t child = HashTree(*c, kHashSeed);
        childScratch_.push_back(child);
        h = HashCombine(h, child);
    }
    return h;
}

void UiSystem::LayoutCanvas(Canvas* canvas) {
    ++layoutPasses_;
    LayoutNode(RectTransform::Of(canvas->gameObject), nullptr);
}

void UiSystem::BuildBatch(Canvas* canvas, UiCanvasBatch& batch) {
    batch.Clear();
    batch.canvas = canvas;
    batch.worldSpace = canvas->renderMode == RenderMode::WorldSpace;
    batch.sortingOrder = canvas->sortingOrder;
    ++batch.version;
    DrawContext ctx{batch};
    ctx.sheet = SpriteSheet::current();
    DrawNode(&canvas->gameObject->transform, ctx, -1);
}

void UiSystem::Refresh() {
    SortCanvases();
    bool changed = false;
    for (CanvasEntry& e : entries_) {
        if (!e.shown) continue;
        const std::uint32_t sig = SignInto(e.canvas);
        const Transform& root = e.canvas->gameObject->transform;
        const std::uint32_t pose = root.version();
        const bool relayout = !e.laidOut || sig != e.signature;
        if (!relayout && pose == e.pose) continue;
        if (relayout) {
            const bool someChildren = e.laidOut && rootScratch_ == e.rootSignature &&
                                      childScratch_.size() == e.childSignatures.size() &&
                                      !ArrangesChildren(*root.gameObject);
            if (someChildren) {
                // The root and the others are as the last layout left them.
                ++layoutPasses_;
                const Rect rootRect = RectTransform::Of(root.gameObject)->rect();
                for (std::size_t i = 0; i < childScratch_.size(); ++i) {
                    if (childScratch_[i] == e.childSignatures[i]) continue;
                    Transform* c = root.children()[i];
                    if (!c->gameObject->activeSelf()) continue;
                    if (auto* rt = c->gameObject->GetComponent<RectTransform>()) {
                        LayoutNode(rt, &rootRect);
                    }
                }
            } else {
                LayoutCanvas(e.canvas);
            }
        }
        if (drawn_) {
            BuildBatch(e.canvas, *e.batch);
        } else {
            e.batchStale = true;
            batchesStale_ = true;
        }
        // Layout moves transforms; remember the state it left so the next frame sees no change.
        if (relayout) {
            e.signature = SignInto(e.canvas);
            e.rootSignature = rootScratch_;
            e.childSignatures.assign(childScratch_.begin(), childScratch_.end());
        }
        e.pose = root.version();
        e.laidOut = true;
        changed = true;
    }
    // Bottom-most first: world-space canvases, then overlays by ascending order.
    drawList_.batches.clear();
    for (std::size_t i = entries_.size(); i-- > 0;) {
        const CanvasEntry& e = entries_[i];
        if (e.shown) drawList_.batches.push_back(e.batch.get());
    }
    if (changed) ++drawListVersion_;
}

void UiSystem::BuildStaleBatches() {
    batchesStale_ = false;
    for (CanvasEntry& e : entries_) {
        if (!e.batchStale) continue;
        e.batchStale = false;
        BuildBatch(e.canvas, *e.batch);
    }
}

void UiSystem::WriteDump(void* out) const {
    auto& j = *static_cast<nlohmann::ordered_json*>(out);
    j = nlohmann::ordered_json::object();
    // Room for every canvas: a growing ordered object deep-copies what it already holds.
    j.get_ref<nlohmann::ordered_json::object_t&>().reserve(topFirst_.size());
    for (const Canvas* c : topFirst_) {
        if (c->renderMode != RenderMode::ScreenSpaceOverlay || !c->isActiveAndEnabled()) continue;
        nlohmann::ordered_json labels = nlohmann::ordered_json::array();
        nlohmann::ordered_json buttons = nlohmann::ordered_json::object();
        std::string buttonPath;
        CollectDump(c->gameObject->transform, true, buttonPath, labels, buttons);
        // Keyed by the canvas's path, so a button's full path is the key plus its own path.
        const std::string path = c->gameObject->transform.Path();
        std::string name = path;
        for (int n = 2; j.contains(name); ++n) name = path + "#" + std::to_string(n);
        nlohmann::ordered_json& entry = j[name] = StateDump::Object(2);
        entry["labels"] = std::move(labels);
        entry["buttons"] = std::move(buttons);
    }
}

}  // namespace hf::ui
