// The level-complete dialog: the level's name, its stars popping in one by one, and what comes next:
// Replay, Levels and Next.
#pragma once

#include "engine/core/Lifetime.h"
#include "ui/scenes/SceneIds.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/dialog/Dialog.h"

#include <array>
#include <string>

class WinDialog : public Dialog {
public:
    static constexpr double kFirstStarDelay = 0.5;
    static constexpr double kStarStepSeconds = 0.3;
    static constexpr float kStarDrop = 40;         // local units a star falls into place from
    static constexpr float kStarStartScale = 7;
    static constexpr float kStarStartAlpha = 0.3f;

    static constexpr const char* kArrivedText = "轨道连通，弹珠到站！";
    static constexpr const char* kSkippedText = "已跳过本关，继续挑战下一关吧！";

    std::array<engine::Handle<engine::Image>, 3> stars;
    engine::Handle<engine::Text> levelName;
    // The line under the name: the ball's arrival, or for a level only skipped (no win of this board) the skip.
    engine::Handle<engine::Text> praise;

    // The Next button: the following level, or world select after a world's last level; for a guest
    // level what its caller gave (the button is hidden when it gave nothing).
    void OnNextClick();
    // Replay: the same level again, from its starting arrangement.
    void OnReplayClick();
    // Levels: the level list of the level's world; for a guest level where its caller leads.
    void OnLevelsClick();
    engine::Handle<engine::GameObject> nextButton, replayButton, levelsButton;
    // Levels' label for a guest level, which leads where its caller said rather than to a level list.
    static constexpr const char* kGuestLevelsLabel = "返回";
    // Classic: the most moves each star allows (empty otherwise).
    engine::Handle<engine::Text> starMoves;
    // The level's code and its copy button (hidden for a record no code holds).
    engine::Handle<engine::Text> code;
    engine::Handle<engine::GameObject> copyButton;
    // Puts the level's code on the clipboard and says so.
    void OnCopyCodeClick();
    const std::string& levelCode() const { return levelCode_; }

    static constexpr const char* kCodeCopied = "已复制关卡代码";
    static constexpr const char* kCodeNotCopied = "无法复制到剪贴板";
    static constexpr float kToastSeconds = 2;
    void Close() override;

protected:
    void Start() override;

private:
    std::string levelCode_;
    static engine::Routine ShowStars(engine::Handle<WinDialog> dialog);
};
