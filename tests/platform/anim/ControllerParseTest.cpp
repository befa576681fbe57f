/*
 * Feeds JSON text for animator controllers and rigs to the parsers and checks that damaged or
 * inconsistent content is refused with an exact message, while the shipped assets load. The
 * refusals are table driven: a loop parses each row with a fresh error list, then expects a null
 * result and compares the first error with the row's message. The shipped controller and rig are
 * also checked against each other, since clips refer to bones by path. The tests share only
 * constant data, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/Rig.h"

namespace hf {
namespace {

// One row for both the controller and the rig tables. The message begins with the file name the
// loop passes to Parse, so a row and its loop must agree on that name.
struct BadCase {
    const char* text;
    const char* message;  // the whole expected line
};

const BadCase kBad[] = {
    // A damaged file names the place where reading stopped, like every other content file.
    {"{\n  \"layers\": [}",
     "ctrl.json: parse error at line 2, column 14 (byte 16): syntax error "
     "while parsing value - unexpected '}'; expected '[', '{', or a literal"},
    {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
     "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
     "ctrl.json: parse error at line 1, column 65 (byte 65): nested deeper than 64 levels"},
    {"[]", "ctrl.json: /: expected an object, found array"},
    {"{}", "ctrl.json: /layers: missing list"},
    {R"({"layers": [ {"states": [ {"name": "A", "clip": "Nope"} ]} ]})",
     "ctrl.json: /layers/0/states/0/clip: unknown clip 'Nope'"},
    {R"({"layers": [ {"states": [ {"name": "A", "transitions": [ {"to": "B",
        "conditions": [ {"parameter": "X"} ]} ]} ]} ]})",
     "ctrl.json: /layers/0/states/0/transitions/0/to: unknown state 'B'"},
    {R"({"layers": [ {"states": [ {"name": "A", "transitions": [ {"to": "A",
        "conditions": [ {"parameter": "X"} ]} ]} ]} ]})",
     "ctrl.json: /layers/0/states/0/transitions/0/conditions/0/parameter: unknown parameter 'X'"},
    {R"({"clips": [ {"name": "C", "length": 0} ], "layers": [ {"states": [ {"name": "A"} ]} ]})",
     "ctrl.json: /clips/0/length: clip length must be above 0"},
    {R"({"clips": [ {"name": "C", "length": 1, "events": [ {"time": 2, "name": "E"} ]} ],
        "layers": [ {"states": [ {"name": "A"} ]} ]})",
     "ctrl.json: /clips/0/events/0/time: event time outside the clip (0 to 1.000000 s)"},
    {R"({"parameters": [ {"name": "S", "type": "string"} ], "layers": [ {"states": [ {"name": "A"} ]} ]})",
     "ctrl.json: /parameters/0/type: unknown type 'string' (float, int, bool or trigger)"},
    {R"({"clips": [ {"name": "C", "length": 1, "curves": [ {"property": "rotation",
        "keys": [ {"t": 0, "v": [0, 0]} ]} ]} ], "layers": [ {"states": [ {"name": "A"} ]} ]})",
     "ctrl.json: /clips/0/curves/0/keys/0/v: expected [x, y, z]"},
    {R"({"clipFiles": ["../secret.json"], "layers": [ {"states": [ {"name": "A"} ]} ]})",
     "ctrl.json: /clipFiles/0: expected a file name in the same folder"},
    {R"({"layers": [ {"states": [], "name": "Base"} ]})",
     "ctrl.json: /layers/0/states: a layer needs at least one state"},
};

TEST(ControllerParse, BadContentNamesFilePathAndReason) {
    for (const BadCase& c : kBad) {
        std::vector<std::string> errors;
        auto ctrl = AnimatorController::Parse(c.text, "ctrl.json", errors, "/nonexistent");
        EXPECT_EQ(ctrl, nullptr) << c.text;
        // Calling front() on an empty vector is undefined, so this has to be an ASSERT. It ends
        // the test at once, leaving later rows unchecked, whereas a failed EXPECT moves on to the
        // next row.
        ASSERT_FALSE(errors.empty()) << c.text;
        // Only the first error is compared, so a row may produce more of them without failing.
        EXPECT_EQ(errors.front(), c.message);
    }
}

TEST(ControllerParse, ShippedControllerAndRigLoad) {
    std::vector<std::string> errors;
    auto ctrl = AnimatorController::Load(AnimatorController::AssetFolder(),
                                         "humanoid_controller.json", errors);
    // Reported before the null check below, so that a failed load shows its reasons and not just a
    // null pointer.
    for (const auto& e : errors) ADD_FAILURE() << e;
    ASSERT_NE(ctrl, nullptr);
    for (const char* state : {"Idle", "Aim", "Shoot", "Run", "Duck", "Die", "SealDance"}) {
        // Index 0 is a valid state, so only a negative result counts as not found.
        EXPECT_GE(ctrl->FindState(0, state), 0) << state;
    }
    EXPECT_GE(ctrl->FindParameter("RifleFireSpeed"), 0);
    auto rig = RigDefinition::LoadAsset("humanoid_rig.json");
    ASSERT_NE(rig, nullptr);
    // Every bone a clip names exists in the rig, or the pose would silently not apply.
    ASSERT_FALSE(ctrl->clips.empty());
    for (const auto& clip : ctrl->clips) {
        for (const auto& curve : clip->curves) {
            // Starts afresh for each curve and can only turn true, so one matching bone is enough.
            // With no bones in the rig every curve would fail.
            bool found = false;
            for (const auto& b : rig->bones) found = found || b.path == curve.path;
            EXPECT_TRUE(found) << clip->name << ": " << curve.path;
        }
    }
}

TEST(RigParse, BadBonesAreReported) {
    // A duplicate name is reported at the second bone, index 1, and a parent that is not in the
    // list at all gets the same message as one listed too late.
    const BadCase cases[] = {
        {R"({"bones": [ {"name": "A", "parent": "B"} ]})",
         "rig.json: /bones/0/parent: parent 'B' must be a bone listed before this one"},
        {R"({"bones": [ {"name": "A", "part": {"mesh": "Teapot"}} ]})",
         "rig.json: /bones/0/part/mesh: unknown mesh 'Teapot'"},
        {R"({"bones": [ {"name": "A"}, {"name": "A"} ]})",
         "rig.json: /bones/1/name: bone 'A' is defined twice"},
    };
    for (const BadCase& c : cases) {
        std::vector<std::string> errors;
        EXPECT_EQ(RigDefinition::Parse(c.text, "rig.json", errors), nullptr);
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.front(), c.message);
    }
}

}  // namespace
}  // namespace hf
