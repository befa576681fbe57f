/*
 * Gives each UI test its own engine, a 540 × 960 screen and a canvas whose reference resolution is
 * the same, so sizes in tests can be read as pixels. Tests build objects with the helpers and step
 * a frame when they need the result. Screen size and input are shared state, so they are set
 * before each test and put back after it.
 */
#pragma once
// A real engine with one overlay canvas; helpers build UI objects under it.
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace hf::ui::testing {

class UiFixture : public ::testing::Test {
  protected:
    // A derived fixture that overrides this must call it first, because canvasObject is null until
    // then.
    void SetUp() override {
        Screen::SetSize(540, 960);
        Input::Reset();
        canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        scaler = canvasObject->AddComponent<CanvasScaler>();
        scaler->referenceResolution = {540, 960};
    }
    void TearDown() override {
        Input::Reset();
        Screen::SetSize(540, 960);
    }

    // The position is relative to the anchors, which stay at their defaults here.
    GameObject* Make(const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
        GameObject* go = GameObject::Create(name, &parent->transform);
        RectTransform* rt = RectTransform::Of(go);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return go;
    }
    Image* MakeImage(const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
        return Make(name, parent, pos, size)->AddComponent<Image>();
    }
    void Frame() { engine.Step(1.0f / 60.0f); }

    // Constructed with the fixture, so it already exists when SetUp creates the first object.
    Engine engine;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
};

}  // namespace hf::ui::testing
