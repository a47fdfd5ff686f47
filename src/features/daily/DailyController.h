// The daily calendar screen's controller: the scene's shared start steps.
#pragma once

#include "ui/scenes/BaseController.h"

class DailyController : public BaseController {
protected:
    void Start() override;
};
