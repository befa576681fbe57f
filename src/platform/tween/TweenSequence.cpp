// Sequences: a timeline of nested tweens driven by the sequence's own time, so a child that ends
// mid-frame hands the rest of the frame to the next one.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/tween/TweenManager.h"

namespace hf {

namespace {
using Hook = tween_detail::Hook;
}

// Visits the children in the order they were added, which need not be the order of their start
// times, and gives each one that is due its own local time. Callbacks run inside this walk, so
// entries are found again through slots_ instead of holding references.
void TweenManager::RenderSequence(std::uint32_t seqSlot, float time) {
    const std::uint32_t serial = slots_[seqSlot].serial;
    // At the sequence's end every child is at its own end: start times summed in floats may
    // leave the last child a hair short of it, which would skip its completion.
    const bool atEnd = time >= hot_[slots_[seqSlot].dense].duration;
    std::uint32_t c = meta_[slots_[seqSlot].dense].firstChild;
    while (c != kNone) {
        const std::uint32_t cd = slots_[c].dense;
        // Read before the child plays, because its callbacks may remove it and its link with it.
        const std::uint32_t next = meta_[cd].nextSibling;
        // The huge value is cut down in GotoChild to the child's full length: duration 0.5 with 2
        // loops ends at 1.0.
        const float local = atEnd ? std::numeric_limits<float>::max() : time - meta_[cd].seqStart;
        if (local >= 0.0f && !(hot_[cd].flags & kChildDone)) {
            // The result is ignored on purpose: a child that dies in its own callback does not
            // stop its siblings, only the loss of the sequence does.
            GotoChild(c, local);
            if (!Alive(seqSlot, serial)) return;
        }
        c = next;
    }
}

// Brings one child to a local time: start it if needed, play out the loops passed over, show the
// current pose, then report update and completion. Returns false as soon as a hook or render ends
// the child, after which its slot must not be touched.
bool TweenManager::GotoChild(std::uint32_t slot, float local) {
    const std::uint32_t serial = slots_[slot].serial;
    // Starting is put off until the timeline reaches the child, so its start values include what
    // earlier children did to the same target.
    if (!(hot_[slots_[slot].dense].flags & kStarted)) {
        if (!Startup(slot)) return false;
    }
    if (hot_[slots_[slot].dense].kind == Kind::Callback) {
        // Marked done before firing, so a callback that renders the sequence again does not fire
        // it twice.
        hot_[slots_[slot].dense].flags |= kChildDone;
        return Fire(slot, Hook::Complete);
    }
    // Copied out of the tables because the hooks below can move entries and leave references
    // dangling.
    float duration;
    int loops;
    float pos;
    int loopIndex;
    {
        const Hot& h = hot_[slots_[slot].dense];
        const Meta& m = meta_[slots_[slot].dense];
        duration = h.duration;
        loops = m.loops < 0 ? 1 : m.loops;
        // With duration 2 and 3 loops, pos 4.5 gives ceil(2.25) - 1 = loop 2, while pos 4 gives
        // loop 1 at its end. Pos 0 gives -1, which the clamp lifts to 0.
        pos = std::min(local, duration * static_cast<float>(loops));
        // Exactly at a loop's end the child shows that end, like a top-level tween.
        loopIndex = duration > 0.0f
                        ? std::clamp(static_cast<int>(std::ceil(pos / duration)) - 1, 0, loops - 1)
                        : loops - 1;
    }
    // A long frame can pass several loops. With duration 1, 3 loops and pos 2.5, the first two are
    // each shown at their end and reported before the third is placed at 0.5.
    while (meta_[slots_[slot].dense].loopsDone < loopIndex) {
        const std::uint32_t d = slots_[slot].dense;
        hot_[d].elapsed = duration;
        Render(d);
        if (!Alive(slot, serial)) return false;
        const std::uint32_t d2 = slots_[slot].dense;
        ++meta_[d2].loopsDone;
        OnLoop(d2);
        if (!Fire(slot, Hook::StepComplete)) return false;
    }
    {
        const std::uint32_t d = slots_[slot].dense;
        hot_[d].elapsed =
            std::clamp(pos - static_cast<float>(loopIndex) * duration, 0.0f, duration);
        Render(d);
    }
    if (!Alive(slot, serial)) return false;
    if ((hot_[slots_[slot].dense].flags & kHasUpdate) && !Fire(slot, Hook::Update)) return false;
    // The loop above reports only the loops before the current one, so the last StepComplete comes
    // from here, followed by Complete. The done flag is set first so that hooks see a finished
    // child.
    if (pos >= duration * static_cast<float>(loops)) {
        const std::uint32_t d = slots_[slot].dense;
        hot_[d].flags |= kChildDone;
        meta_[d].loopsDone = loops;
        if (!Fire(slot, Hook::StepComplete)) return false;
        if (!Fire(slot, Hook::Complete)) return false;
    }
    return true;
}

void TweenManager::RewindChildren(std::uint32_t seqSlot, bool incremental) {
    RewindChild(meta_[slots_[seqSlot].dense].firstChild, incremental);
}

// Last child first, so that where several tweens share a target the earliest one sets the pose a
// new loop starts from.
void TweenManager::RewindChild(std::uint32_t slot, bool incremental) {
    // The recursion goes one level deep per sibling before any work is done, so stack use grows
    // with the number of children.
    if (slot == kNone) return;
    RewindChild(meta_[slots_[slot].dense].nextSibling, incremental);
    const std::uint32_t d = slots_[slot].dense;
    Hot& h = hot_[d];
    Meta& m = meta_[d];
    h.flags &= ~(kChildDone | kBackwards);
    // A child that never started has no start values to return to. One that did keeps kStarted, so
    // the next loop reuses its captured values and does not call Startup again.
    if (!(h.flags & kStarted)) return;
    m.loopsDone = 0;
    h.elapsed = 0.0f;
    m.segment = -1;
    if (m.path != kNone) paths_[m.path].nextWaypoint = 0;
    if (h.kind == Kind::Sequence) {
        RewindChildren(slot, incremental);
        return;
    }
    if (h.kind == Kind::Callback) return;
    // Incremental loops carry on from where the last one ended: 0 to 10 becomes 10 to 20. Nothing
    // is rendered, so the target keeps its pose.
    if (incremental) {
        const Vec4 delta = h.to - h.from;
        h.from += delta;
        h.to += delta;
        return;
    }
    // Elapsed is now 0, so this render puts the target back at its start value. silent_ must cover
    // this call alone.
    silent_ = true;
    Render(d);
    silent_ = false;
}

void TweenManager::SequenceAdd(const TweenHandle& seq, const TweenHandle& child, Place place,
                               float at) {
    const int sd = Resolve(seq);
    const int cd = Resolve(child);
    if (sd < 0 || cd < 0 || hot_[static_cast<std::size_t>(sd)].kind != Kind::Sequence) return;
    if (hot_[static_cast<std::size_t>(sd)].flags & kStarted) {
        Log::Info("tween", "A sequence that has started takes no more tweens");
        return;
    }
    // A tween has a single parent and a single sibling link, so it can sit in one sequence at
    // most.
    if (hot_[static_cast<std::size_t>(cd)].flags & (kChild | kStarted)) {
        Log::Info("tween", "A tween already started or nested cannot join a sequence");
        return;
    }
    // Climbs from the sequence through its parents, which catches both adding it to itself and
    // adding one of its ancestors. Such a cycle would make the recursive rewind endless.
    for (std::uint32_t s = seq.slot(); s != kNone; s = meta_[slots_[s].dense].parent) {
        if (s == child.slot()) {
            Log::Info("tween", "A sequence cannot contain itself");
            return;
        }
    }
    Hot& ch = hot_[static_cast<std::size_t>(cd)];
    Meta& cm = meta_[static_cast<std::size_t>(cd)];
    // The delay becomes part of the start time and is cleared below, so it is not waited out
    // twice. Delay 0.5, duration 1 and 2 loops take up 2.5 in all.
    const float delay = cm.delay;
    // An endless child would give the timeline no end, so it plays once.
    const int loops = cm.loops < 0 ? 1 : cm.loops;
    cm.loops = loops;
    // Inside a timeline, durations are fixed: speed-based settings are ignored.
    ch.duration = cm.durationArg;
    const float length = delay + ch.duration * static_cast<float>(loops);
    cm.delay = 0.0f;
    ch.flags = (ch.flags & ~kDelaying) | kChild | kPlaying;
    cm.delayTotal = 0.0f;
    cm.parent = seq.slot();
    cm.nextSibling = kNone;

    Hot& sh = hot_[static_cast<std::size_t>(sd)];
    Meta& sm = meta_[static_cast<std::size_t>(sd)];
    const float total = sh.duration;
    float start = total;
    float newTotal = total;
    // With total 3, last start 2 and length 2: Append starts at 3 and ends at 5, Join starts at 2
    // and ends at 4, Insert at 1 leaves the total at 3, and Prepend starts at 0 and moves the
    // total to 5.
    switch (place) {
        case Place::Append:
            start = total;
            newTotal = total + length;
            break;
        case Place::Join:
            start = sm.seqLastStart;
            newTotal = std::max(total, start + length);
            break;
        case Place::Insert:
            start = std::isfinite(at) ? std::max(at, 0.0f) : 0.0f;
            newTotal = std::max(total, start + length);
            break;
        case Place::Prepend:
            start = 0.0f;
            // The new child is not linked yet, so this shifts only those already there.
            for (std::uint32_t c = sm.firstChild; c != kNone;
                 c = meta_[slots_[c].dense].nextSibling) {
                meta_[slots_[c].dense].seqStart += length;
            }
            newTotal = total + length;
            break;
    }
    cm.seqStart = start + delay;
    // Kept without the delay, so a later Join lines up with the start of this child's span and not
    // with the end of its delay.
    sm.seqLastStart = start;
    sh.duration = newTotal;
    // Must match the duration: when this sequence is itself nested, its length is taken from
    // durationArg.
    sm.durationArg = newTotal;
    if (sm.lastChild == kNone) {
        sm.firstChild = child.slot();
    } else {
        // Even a prepended child is linked at the tail; its place in time comes from seqStart
        // alone.
        meta_[slots_[sm.lastChild].dense].nextSibling = child.slot();
    }
    sm.lastChild = child.slot();
}

void TweenManager::SequenceInterval(const TweenHandle& seq, float seconds, bool prepend) {
    const int sd = Resolve(seq);
    if (sd < 0 || hot_[static_cast<std::size_t>(sd)].kind != Kind::Sequence) return;
    if (hot_[static_cast<std::size_t>(sd)].flags & kStarted) {
        Log::Info("tween", "A sequence that has started takes no more intervals");
        return;
    }
    // Negative, infinite and NaN lengths count as no interval.
    const float s = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    Hot& sh = hot_[static_cast<std::size_t>(sd)];
    Meta& sm = meta_[static_cast<std::size_t>(sd)];
    if (prepend) {
        for (std::uint32_t c = sm.firstChild; c != kNone; c = meta_[slots_[c].dense].nextSibling) {
            meta_[slots_[c].dense].seqStart += s;
        }
        sm.seqLastStart = 0.0f;
    } else {
        // Taken before the duration grows, so a Join after the interval starts along with it:
        // total 3 plus 1 second gives last start 3 and duration 4.
        sm.seqLastStart = sh.duration;
    }
    sh.duration += s;
    sm.durationArg = sh.duration;
}

}  // namespace hf
