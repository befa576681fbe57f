#pragma once
// The UI's engine service. In the Input phase it hands pointer events to the event system; in
// PreRender it lays out every canvas whose tree changed and rebuilds that canvas's draw batch,
// once anything has asked for the draw list (headless runs never do).
// A canvas is "changed" when anything in its tree moved (transform and hierarchy versions,
// activity, component versions and settings, the screen size); unchanged frames only compare
// these numbers, so steady play allocates nothing here.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/EventSystem.h"

namespace hf::ui {

class Canvas;
class RectTransform;

class UiSystem : public EngineSystem {
  public:
    UiSystem();
    ~UiSystem() override;

    // The running engine's UI, nullptr when no engine or no canvas made it yet.
    static UiSystem* Find();
    static UiSystem& Get();

    void Tick(FramePhase phase) override;

    // Lays out changed canvases now (PreRender does this each frame; the event system calls it
    // before raycasting so hits match what layout would show).
    void Refresh();
    // The batches to draw, kept current from the first call on (Refresh rebuilds the batches of
    // changed canvases). Until someone asks, batches are not built at all: a headless run never
    // draws, and so never spends a frame's time on vertices.
    const UiDrawList& drawList() {
        drawn_ = true;
        if (batchesStale_) BuildStaleBatches();
        return drawList_;
    }
    // Grows whenever any batch was rebuilt.
    std::uint64_t drawListVersion() const { return drawListVersion_; }
    // Layout passes run since start (one per changed canvas).
    std::uint64_t layoutPasses() const { return layoutPasses_; }

    EventSystem& eventSystem() { return events_; }

    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);
    // Enabled, registered root canvases, top-most first (overlays by descending sortingOrder,
    // later registration on top at equal order).
    const std::vector<Canvas*>& canvasesTopFirst() const { return topFirst_; }

  private:
    struct CanvasEntry {
        Canvas* canvas;
        std::uint64_t order;  // registration order
        std::uint32_t signature = 0;
        bool laidOut = false;
        std::unique_ptr<UiCanvasBatch> batch;
        bool shown = false;       // an enabled root canvas at this frame's sort
        bool batchStale = false;  // laid out since its batch was built
        std::uint32_t pose = 0;   // the root's world-pose version at the last refresh
        // The root's own part of the signature, and each child subtree's: when only some
        // children changed under a root that arranges nothing, only they are laid out again.
        std::uint32_t rootSignature = 0;
        std::vector<std::uint32_t> childSignatures;
    };
    // Signs the canvas into rootScratch_ and childScratch_ and returns the whole signature.
    std::uint32_t SignInto(const Canvas* canvas);
    void BuildStaleBatches();
    void LayoutCanvas(Canvas* canvas);
    void BuildBatch(Canvas* canvas, UiCanvasBatch& batch);
    void SortCanvases();
    void WriteDump(void* json) const;

    EventSystem events_;
    std::vector<CanvasEntry> entries_;
    std::vector<std::unique_ptr<UiCanvasBatch>> spareBatches_;  // of canvases switched off
    std::vector<std::vector<std::uint32_t>> spareSignatures_;   // their child signatures' room
    std::uint32_t rootScratch_ = 0;
    std::vector<std::uint32_t> childScratch_;
    std::vector<Canvas*> topFirst_;
    UiDrawList drawList_;
    std::uint64_t nextOrder_ = 0;
    std::uint64_t drawListVersion_ = 0;
    std::uint64_t layoutPasses_ = 0;
    bool batchesStale_ = false;
    bool drawn_ = false;  // the draw list was asked for
};

}  // namespace hf::ui
