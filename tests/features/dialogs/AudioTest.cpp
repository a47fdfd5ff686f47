// Sound and music: stored switches, the clip of every effect, the button click, the fade and the chooser.
#include "DialogsFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "ui/widgets/ButtonSoundToggle.h"
#include "ui/audio/ToggleMusic.h"
#include "ui/audio/ToggleSound.h"
#include "ui/audio/Utils.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace dialogstest {
namespace {

// Sound is judged from two sides: recentPlays keeps what was started, with its volume, while
// Sounding lists only what is still playing. A muted clip appears in both at volume 0, so the
// tests can tell silent from not played.
class AudioTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        // The chooser's memory is static. Left over from an earlier test, it would decide which
        // track comes next and whether the 30 seconds have passed.
        Tarnwick::Utils::lastMusicIndex = 0;
        Tarnwick::Utils::lastMusicTime = 0;
    }
    // The last play's heard volume.
    float LastVolume() { return Audio().recentPlays().back().volume; }
    // What sounds now, with the volume it is heard at.
    std::vector<std::pair<std::string, float>> HeardClips() {
        std::vector<std::pair<std::string, float>> heard;
        for (const auto& h : Audio().Sounding()) heard.emplace_back(h.clip, h.volume);
        return heard;
    }
};

TEST_F(AudioTest, FreshInstallHasSoundAndMusicOn) {
    EXPECT_TRUE(Sound::IsEnabled());
    EXPECT_TRUE(Music::IsEnabled());
    // Asking for the switches gives their default without writing it.
    EXPECT_FALSE(PlayerPrefs::HasKey("sound_enabled"));
}

TEST_F(AudioTest, SwitchesAreStoredEncipheredAndSurviveARestart) {
    Sound* sound = MakeSound();
    Music* music = MakeMusic();
    Step();
    sound->SetEnabled(false);
    music->SetEnabled(false, true);
    // One switch governs both sources, the one for effects and the one for loops.
    EXPECT_TRUE(sound->audioSource->mute());
    EXPECT_TRUE(sound->loopAudioSource->mute());
    ASSERT_TRUE(PlayerPrefs::HasKey("sound_enabled"));
    EXPECT_NE(PlayerPrefs::GetString("sound_enabled"), "0");  // not in the clear
    // From here the switches have to come from what was stored, not from values held in memory.
    ReopenSettings();
    EXPECT_FALSE(Sound::IsEnabled());
    EXPECT_FALSE(Music::IsEnabled());
    // A new scene's player starts muted from the stored switch.
    Sound* next = MakeSound();
    Step();
    EXPECT_TRUE(next->audioSource->mute());
    next->SetEnabled(true);
    EXPECT_FALSE(next->audioSource->mute());
    EXPECT_FALSE(next->loopAudioSource->mute());
}

// Runs once for each pair of effect and clip name listed in the instantiation below.
class EffectClipTest : public AudioTest, public ::testing::WithParamInterface<std::tuple<Sound::Others, std::string>> {};

TEST_P(EffectClipTest, EachEffectPlaysItsClipAtTheGivenVolume) {
    Sound* sound = MakeSound();
    Step();
    const auto& [effect, clip] = GetParam();
    sound->Play(effect, 1);
    ASSERT_FALSE(Audio().recentPlays().empty());
    EXPECT_EQ(Audio().recentPlays().back().clip, clip);
    EXPECT_FLOAT_EQ(LastVolume(), 1);
    EXPECT_TRUE(sound->audioSource->isPlaying());
}

// An effect is covered only if it has a row here, so a new one needs its own.
INSTANTIATE_TEST_SUITE_P(Others, EffectClipTest,
                         ::testing::Values(std::make_tuple(Sound::Others::Slide, "slide"),
                                           std::make_tuple(Sound::Others::Win, "win"),
                                           std::make_tuple(Sound::Others::GetStar, "get_star"),
                                           std::make_tuple(Sound::Others::BallEnd, "ball_end"),
                                           std::make_tuple(Sound::Others::Star1, "star1"),
                                           std::make_tuple(Sound::Others::Star2, "star2"),
                                           std::make_tuple(Sound::Others::Star3, "star3")));

TEST_F(AudioTest, ButtonClickOverlapsAndAMutedPlayerStillPlaysSilently) {
    Sound* sound = MakeSound();
    Step();
    Sound::PlayButtonClick();
    Sound::PlayButtonClick();
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"button_default", "button_default"}));
    // Two voices at once: the second click does not cut off the first.
    EXPECT_EQ(Audio().ActiveVoiceCount(), 2);
    sound->SetEnabled(false);
    // Muting does not prevent a play. It is still recorded and the source still runs, but at
    // volume 0.
    sound->Play(Sound::Others::Win, 1);
    EXPECT_EQ(PlayedClips().back(), "win");
    EXPECT_FLOAT_EQ(LastVolume(), 0);
    EXPECT_TRUE(sound->audioSource->isPlaying());
}

TEST_F(AudioTest, MissingClipsAreLoggedAndPlayNothing) {
    Sound* sound = MakeSound();
    Step();
    // Takes the clip away from every effect; the warning then names the missing one by its number,
    // 4 for Star1.
    sound->otherClips.clear();
    LogCapture log;
    sound->Play(Sound::Others::Star1, 1);
    EXPECT_TRUE(Audio().recentPlays().empty());
    EXPECT_EQ(LogLines(log, LogLevel::Warning, "no effect clip 4"), 1);
}

TEST_F(AudioTest, SoundButtonClickIsHeardWhenTurningOffAndSilentWhenTurningOn) {
    Sound* sound = MakeSound();
    GameObject* o = engine.CreateObject("SoundButton");
    o->AddComponent<Image>();
    auto* button = o->AddComponent<Button>();
    o->AddComponent<ButtonSoundToggle>();
    Step();
    // The waits below follow the clip's real length, so another click sound does not break the
    // test.
    const double clickSeconds = sound->buttonClips.at(0)->length();
    constexpr double kStep = 0.01;  // listened to in short steps, to hear the whole click
    clock.SetFrameSeconds(kStep);
    // The click must span more than three steps, or the loop below would hardly listen to it.
    ASSERT_GT(clickSeconds, 3 * kStep);

    button->onClick.Invoke();
    EXPECT_FALSE(Sound::IsEnabled());
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"button_default"});
    EXPECT_FLOAT_EQ(LastVolume(), 1);
    // Heard at full volume to its end, though the switch went off in the same frame.
    for (double t = 0; t + kStep < clickSeconds; t += kStep) {
        EXPECT_EQ(HeardClips(), (std::vector<std::pair<std::string, float>>{{"button_default", 1.0f}})) << t;
        Step();
    }
    // A whole clip length is more than what is left of the click, so it has surely ended.
    clock.Advance(clickSeconds);
    EXPECT_TRUE(HeardClips().empty());
    // Everything else is silent now.
    sound->Play(Sound::Others::Slide, 1);
    EXPECT_EQ(HeardClips(), (std::vector<std::pair<std::string, float>>{{"slide", 0.0f}}));
    // Lets the silent slide run out, so that the next lists hold the click alone.
    clock.Advance(1);

    button->onClick.Invoke();
    EXPECT_TRUE(Sound::IsEnabled());
    // The first click, the slide and this click.
    EXPECT_EQ(PlayedClips().size(), 3u);
    // Started while sound was off, it stays silent after the switch comes on.
    EXPECT_EQ(HeardClips(), (std::vector<std::pair<std::string, float>>{{"button_default", 0.0f}}));
    Step();
    EXPECT_EQ(HeardClips(), (std::vector<std::pair<std::string, float>>{{"button_default", 0.0f}}));
    clock.Advance(clickSeconds);
    Sound::PlayButtonClick();
    EXPECT_EQ(HeardClips(), (std::vector<std::pair<std::string, float>>{{"button_default", 1.0f}}));
}

TEST_F(AudioTest, TogglesShowTheStoredSwitchWithoutWritingAndWriteChanges) {
    Sound* sound = MakeSound();
    Music* music = MakeMusic();
    Step();
    // Off before the toggle exists, so its starting state can only come from the stored switch.
    // Music stays on to show the other case.
    sound->SetEnabled(false);
    GameObject* s = engine.CreateObject("SoundToggle");
    auto* soundToggle = s->AddComponent<Toggle>();
    s->AddComponent<ToggleSound>();
    GameObject* m = engine.CreateObject("MusicToggle");
    auto* musicToggle = m->AddComponent<Toggle>();
    m->AddComponent<ToggleMusic>();
    Step();
    EXPECT_FALSE(soundToggle->isOn());
    EXPECT_TRUE(musicToggle->isOn());
    EXPECT_TRUE(PlayedClips().empty());  // setting the toggle at start is no change
    soundToggle->SetIsOn(true);
    EXPECT_TRUE(Sound::IsEnabled());
    musicToggle->SetIsOn(false);
    EXPECT_FALSE(Music::IsEnabled());
    // None because no track was ever asked for. Switching off does not itself clear the type, as
    // the test of the music switch shows.
    EXPECT_EQ(music->CurrentType(), Music::Type::None);
}

TEST_F(AudioTest, MusicFadesForHalfASecondBeforeTheNewTrackStarts) {
    Music* music = MakeMusic();
    Step();
    music->Play(Music::Type::Background1);
    // The fade takes its first step within Play itself, even with nothing playing yet.
    EXPECT_FLOAT_EQ(music->audioSource->volume(), 0.8f);
    Seconds(0.4);
    EXPECT_FALSE(music->audioSource->isPlaying());
    EXPECT_EQ(music->CurrentType(), Music::Type::None);
    // 0.4 and 0.15 make 0.55 s, just past the fade of half a second. Until then the type stays
    // None; the new track then starts with the volume back at 1.
    Seconds(0.15);
    EXPECT_TRUE(music->audioSource->isPlaying());
    EXPECT_EQ(music->CurrentType(), Music::Type::Background1);
    EXPECT_EQ(music->audioSource->clip()->name(), "background1");
    EXPECT_FLOAT_EQ(music->audioSource->volume(), 1);
    EXPECT_TRUE(Audio().recentPlays().back().loop);

    // The same track goes on; None does nothing.
    const size_t plays = Audio().recentPlays().size();
    music->Play(Music::Type::Background1);
    music->Play(Music::Type::None);
    Seconds(1);
    EXPECT_EQ(Audio().recentPlays().size(), plays);
    EXPECT_FLOAT_EQ(music->audioSource->volume(), 1);

    music->Play(Music::Type::Background2);
    Seconds(0.55);
    EXPECT_EQ(music->audioSource->clip()->name(), "background2");
    EXPECT_TRUE(music->audioSource->isPlaying());
}

TEST_F(AudioTest, MusicSwitchStopsAndRestartsTheSameTrack) {
    Music* music = MakeMusic();
    Step();
    music->Play(Music::Type::Background2);
    Seconds(0.55);
    // Stops at once, without a fade, but keeps the type, so switching on again knows which track
    // to play.
    music->SetEnabled(false, true);
    EXPECT_FALSE(music->audioSource->isPlaying());
    EXPECT_EQ(music->CurrentType(), Music::Type::Background2);
    // A track change while off loads the track but leaves it silent.
    music->Play(Music::Type::Background1);
    Seconds(0.55);
    EXPECT_EQ(music->CurrentType(), Music::Type::Background1);
    EXPECT_FALSE(music->audioSource->isPlaying());
    // Switching on goes through the same half second as a new track: silent at 0.4 s, playing at
    // 0.55 s.
    music->SetEnabled(true, true);
    Seconds(0.4);
    EXPECT_FALSE(music->audioSource->isPlaying());
    Seconds(0.15);
    EXPECT_TRUE(music->audioSource->isPlaying());
    EXPECT_EQ(music->audioSource->clip()->name(), "background1");
    // Without updateMusic only the switch is written.
    music->SetEnabled(false, false);
    EXPECT_TRUE(music->audioSource->isPlaying());
}

TEST_F(AudioTest, TrackChooserKeepsATrackFor30SecondsThenAlternates) {
    Music* music = MakeMusic();
    Step();
    Tarnwick::Utils::SetMusic();
    const int first = Tarnwick::Utils::lastMusicIndex;
    // Either track may come first, so the rest is written in terms of the first choice.
    ASSERT_TRUE(first == 1 || first == 2);
    Seconds(0.55);
    // The chooser's index is also the number of the music type.
    EXPECT_EQ(static_cast<int>(music->CurrentType()), first);

    // With the 0.55 s before it this is 10.55 s after the choice, still within the 30. The time
    // must stay untouched too: if this call renewed it, the next one would come only 21 s later
    // and keep the track.
    Seconds(10);
    const float time = Tarnwick::Utils::lastMusicTime;
    Tarnwick::Utils::SetMusic();
    EXPECT_EQ(Tarnwick::Utils::lastMusicIndex, first);
    EXPECT_FLOAT_EQ(Tarnwick::Utils::lastMusicTime, time);  // no update at all

    Seconds(21);  // 31 s since the choice
    Tarnwick::Utils::SetMusic();
    // 3 - first names the other track: 1 gives 2, and 2 gives 1.
    EXPECT_EQ(Tarnwick::Utils::lastMusicIndex, 3 - first);
    Seconds(0.55);
    EXPECT_EQ(static_cast<int>(music->CurrentType()), 3 - first);
}

}  // namespace
}  // namespace dialogstest
