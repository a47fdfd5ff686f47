// The guest level session: its own record of best moves and stars, the result sink, and its end at
// the first scene that is not the game.
#include "features/play/GuestLevel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/platform/Log.h"
#include "ui/scenes/SceneLoading.h"

#include <algorithm>
#include <utility>

namespace {
constexpr const char* kObjectName = "GuestLevel";
}  // namespace

// Keeps the best moves and stars in the session's own GuestPlay, so a replay shows them; what lasts
// beyond the session is the sink's business.
class GuestLevel::Record final : public PlayRecord {
public:
    explicit Record(GuestPlay& play) : play_(play) {}
    int bestMove() const override { return play_.bestMove; }
    void KeepBestMove(int moves) override {
        if (play_.bestMove < 0 || moves < play_.bestMove) play_.bestMove = moves;
    }
    int stars() const override { return play_.bestStars; }
    void KeepStars(int stars) override { play_.bestStars = std::max(play_.bestStars, stars); }
    engine::TextContent worldCaption() const override { return play_.title; }
    engine::TextContent levelCaption() const override { return play_.subtitle; }

private:
    GuestPlay& play_;
};

GuestLevel* GuestLevel::Play(engine::Engine& engine, GuestPlay play, bool useScreenFader) {
    GuestLevel* session = Current();
    if (session == nullptr) {
        engine::GameObject* host = engine.CreateObject(kObjectName);
        host->DontDestroyOnLoad();
        session = host->AddComponent<GuestLevel>();
        instance = session;
    }
    session->play_ = std::move(play);
    session->reported_ = false;
    SceneLoading::LoadScene(content::kGameScene, useScreenFader);
    return session;
}

GuestLevel* GuestLevel::Current() { return instance.get(); }

void GuestLevel::Awake() {
    record_ = std::make_unique<Record>(play_);
    engine().sceneLoaded.Add(this, [this](int index) { OnSceneLoaded(index); });
}

void GuestLevel::OnSceneLoaded(int index) {
    if (index == content::kGameScene) return;
    engine::Log::Info("GuestLevel: the guest level's session ended");
    if (instance == this) instance.reset();
    engine().Destroy(gameObject());
}

void GuestLevel::BoardStarted() { reported_ = false; }

void GuestLevel::Report(const GuestResult& result) {
    if (reported_) return;
    reported_ = true;
    if (play_.onResult) play_.onResult(result);
}

void GuestLevel::Next() {
    if (play_.onNext) {
        // The callback may start another session, which replaces this one's GuestPlay: run a copy.
        auto next = play_.onNext;
        next();
    }
}

void GuestLevel::Leave(bool useScreenFader) { SceneLoading::LoadScene(play_.leaveScene, useScreenFader); }
