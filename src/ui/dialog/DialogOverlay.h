// The layer behind open dialogs: shown while any dialog is open or hiding, so the screen below takes no touches.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Image.h"

class DialogController;

class DialogOverlay : public engine::Component {
public:
    // The full-screen image on this object unless set.
    engine::Handle<engine::Image> image;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetShown(bool shown);

    engine::Handle<DialogController> controller_;
    int openedId_ = 0;
    int closedId_ = 0;
    int sceneLoadedId_ = 0;
};
