// A small UI scene for the tests: an engine without a renderer, a reference-sized screen canvas,
// helpers to build rectangles and to push pointer events in window pixels.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace uitest {

using namespace engine;

class UiFixture : public ::testing::Test {
protected:
    UiFixture() : clock(engine) {
        canvasObject = engine.CreateObject("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvas = canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<CanvasScaler>();
    }

    // A rectangle centred at `centre` (canvas units from the canvas centre) with an image on it.
    GameObject* Box(const std::string& name, GameObject* parent, Vec2 centre, Vec2 size, bool raycast = true) {
        GameObject* o = engine.CreateObject(name, parent ? parent : canvasObject);
        o->AddComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, centre, size);
        o->AddComponent<Image>()->raycastTarget = raycast;
        return o;
    }

    // Window pixels (top-left origin) of a canvas point at the default 1080 x 1920 window.
    static Vec2 Window(Vec2 canvasPoint) { return {540 + canvasPoint.x, 960 - canvasPoint.y}; }

    void Down(Vec2 canvasPoint, int button = 0, int id = 0) { Push(RawPointerEvent::Kind::Down, canvasPoint, button, id); }
    void Move(Vec2 canvasPoint, int button = 0, int id = 0) { Push(RawPointerEvent::Kind::Move, canvasPoint, button, id); }
    void Up(Vec2 canvasPoint, int button = 0, int id = 0) { Push(RawPointerEvent::Kind::Up, canvasPoint, button, id); }
    void Push(RawPointerEvent::Kind kind, Vec2 canvasPoint, int button, int id) {
        RawPointerEvent e;
        e.kind = kind;
        e.windowPixels = Window(canvasPoint);
        e.button = button;
        e.pointerId = id;
        engine.Service<Input>().PushPointer(e);
    }
    // Press, release and a frame each: a tap.
    void Tap(Vec2 canvasPoint) {
        Down(canvasPoint);
        clock.Step();
        Up(canvasPoint);
        clock.Step();
    }

    Engine engine;
    ManualClock clock;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace uitest
