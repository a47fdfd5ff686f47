// Audio players on the null device, stepped by exact frame times; the mixer device's fallback; the
// sound libraries loaded only when a sound needs them.
#include "support/ProcessMaps.h"
#include "support/TempDir.h"
#include "WavFile.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/SoundLibraries.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using engine::AudioClip;
using engine::AudioService;
using engine::AudioSource;
using engine::LogCapture;
using engine::SoundLibraries;

namespace {

// Each test gets a new engine, clock and player. Time moves only when a test steps the clock, so
// no test here waits for real sound.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() : clock_(engine_, 0.25) {
        source_ = engine_.CreateObject("Sound")->AddComponent<AudioSource>();
    }
    // The dereference relies on the null device being the one in use, which holds because no test
    // of this fixture opens the mixer.
    engine::NullAudioDevice& device() { return *engine_.Service<AudioService>().nullDevice(); }

    // Must stay above clock_: members are built in the order they are declared, and clock_ takes
    // engine_ in its constructor.
    engine::Engine engine_;
    engine::ManualClock clock_;  // quarter-second frames keep clip ends exact
    AudioSource* source_ = nullptr;
    std::shared_ptr<AudioClip> oneSecond_ = AudioClip::Silent("one", 1.0);
    std::shared_ptr<AudioClip> halfSecond_ = AudioClip::Silent("half", 0.5);
};

}  // namespace

TEST_F(AudioTest, AClipPlaysForItsLengthThenStops) {
    source_->SetClip(oneSecond_);
    EXPECT_FALSE(source_->isPlaying());
    source_->Play();
    EXPECT_TRUE(source_->isPlaying());
    clock_.Step();
    clock_.Step();
    clock_.Step();
    EXPECT_TRUE(source_->isPlaying());  // 0.75 s of 1 s
    // The fourth quarter brings the position to exactly 1.0 s, and a clip that has reached its
    // length no longer counts as playing.
    clock_.Step();
    EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioTest, SoundKeepsRealTimeWhenTheGameIsPaused) {
    // With a time scale of 0 game time stands still, yet two frames of 0.25 s must still end the
    // half-second clip.
    engine_.SetTimeScale(0);
    source_->SetClip(halfSecond_);
    source_->Play();
    clock_.Step();
    EXPECT_TRUE(source_->isPlaying());
    clock_.Step();
    EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioTest, PlayRestartsAndStopEndsAtOnce) {
    source_->SetClip(oneSecond_);
    source_->Play();
    clock_.Step();
    clock_.Step();
    source_->Play();  // from the start again: a full second from here
    clock_.Step();
    clock_.Step();
    clock_.Step();
    // 0.75 s have passed since the second Play. Had it gone on from the old position, the clip
    // would be at 0.5 + 0.75 = 1.25 s and over.
    EXPECT_TRUE(source_->isPlaying());
    source_->Stop();
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_EQ(device().ActiveVoiceCount(), 0);
    // Stop keeps the clip, so Play works again without another SetClip, and it starts one voice,
    // not two.
    source_->Play();
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_EQ(device().ActiveVoiceCount(), 1);
}

TEST_F(AudioTest, ALoopPlaysUntilStopped) {
    source_->SetClip(halfSecond_);
    source_->SetLoop(true);
    source_->Play();
    // Longer than the half-second clip, so without the loop flag the player would have ended by
    // itself.
    clock_.Advance(10);
    EXPECT_TRUE(source_->isPlaying());
    source_->Stop();
    EXPECT_FALSE(source_->isPlaying());
    // recentPlays is a record of what was started, so the entry is still there after Stop has
    // ended the voice.
    ASSERT_FALSE(device().recentPlays().empty());
    EXPECT_TRUE(device().recentPlays().back().loop);
}

TEST_F(AudioTest, PauseHoldsThePositionAndUnPauseGoesOn) {
    source_->SetClip(oneSecond_);
    source_->Play();
    clock_.Step();
    source_->Pause();
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_TRUE(source_->isPaused());
    // Time passes while paused and must not count. The clip stands at 0.25 s before and after, so
    // three more frames are needed to reach 1.0 s.
    clock_.Advance(5);
    source_->UnPause();
    EXPECT_TRUE(source_->isPlaying());
    clock_.Step();
    clock_.Step();
    EXPECT_TRUE(source_->isPlaying());  // 0.75 s played
    clock_.Step();
    EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapAndCountAsPlaying) {
    // No clip is set on the player, so isPlaying can be true here only because of its one-shots.
    source_->PlayOneShot(oneSecond_);
    clock_.Step();
    clock_.Step();
    // The first one-shot began at 0 and ends at 1.0 s. This one begins at 0.5 s and ends at 1.5 s,
    // which is the sixth step.
    source_->PlayOneShot(oneSecond_, 0.5f);
    EXPECT_EQ(device().ActiveVoiceCount(), 2);
    clock_.Step();
    clock_.Step();
    EXPECT_EQ(device().ActiveVoiceCount(), 1);  // the first ended, the second goes on
    EXPECT_TRUE(source_->isPlaying());
    clock_.Step();
    clock_.Step();
    EXPECT_FALSE(source_->isPlaying());

    // A one-shot leaves the player's clip alone, and Stop ends both.
    source_->SetClip(oneSecond_);
    // Looping, the clip would never end by itself, so the count of 0 below is the work of Stop.
    source_->SetLoop(true);
    source_->Play();
    source_->PlayOneShot(halfSecond_);
    EXPECT_EQ(device().ActiveVoiceCount(), 2);
    source_->Stop();
    EXPECT_EQ(device().ActiveVoiceCount(), 0);
}

TEST_F(AudioTest, VolumeAndMuteReachEveryVoiceAndMutedPlayersStillPlay) {
    source_->SetVolume(0.8f);
    source_->SetClip(oneSecond_);
    source_->Play();
    // A one-shot's own volume is multiplied by the player's: 0.5 * 0.8 = 0.4, the value checked
    // below.
    source_->PlayOneShot(oneSecond_, 0.5f);
    const auto& plays = device().recentPlays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.8f);
    EXPECT_FLOAT_EQ(plays[1].volume, 0.4f);

    source_->SetMute(true);
    EXPECT_TRUE(source_->isPlaying());
    source_->PlayOneShot(halfSecond_);  // a muted click is still played, silently
    EXPECT_FLOAT_EQ(device().recentPlays().back().volume, 0.0f);
    // The clock has not moved, so the clip and both one-shots are still active. Muting changes the
    // volume and ends no voice.
    EXPECT_EQ(device().ActiveVoiceCount(), 3);

    source_->SetMute(false);
    source_->SetVolume(2.0f);  // clamped
    EXPECT_FLOAT_EQ(source_->volume(), 1.0f);
    source_->SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(source_->volume(), 0.0f);
}

// The music player's fade lowers the volume while the track plays; the device must hear each step.
TEST_F(AudioTest, VolumeChangesApplyToThePlayingVoice) {
    source_->SetClip(oneSecond_);
    source_->SetLoop(true);
    source_->Play();
    // Relies on a new device numbering its voices from 1. The assertion below stops the test if
    // that changes, before a volume is read from the wrong voice.
    const engine::VoiceId voice = 1;
    ASSERT_TRUE(device().IsActive(voice));
    source_->SetVolume(0.6f);
    EXPECT_FLOAT_EQ(device().VolumeOf(voice), 0.6f);
    source_->SetMute(true);
    EXPECT_FLOAT_EQ(device().VolumeOf(voice), 0.0f);
    // The volume comes back without another SetVolume, so muting must not overwrite the value the
    // player holds.
    source_->SetMute(false);
    EXPECT_FLOAT_EQ(device().VolumeOf(voice), 0.6f);
}

TEST_F(AudioTest, ChangingTheClipStopsTheOldOne) {
    source_->SetClip(oneSecond_);
    source_->Play();
    // Setting another clip ends the playing one but does not start the new one, which waits for
    // its own Play.
    source_->SetClip(halfSecond_);
    EXPECT_FALSE(source_->isPlaying());
    source_->Play();
    EXPECT_EQ(device().recentPlays().back().clip, "half");
}

TEST_F(AudioTest, InactivePlayersAreSilentAndDestroyedOnesStop) {
    source_->SetClip(oneSecond_);
    source_->SetLoop(true);
    source_->Play();
    // Deactivating the object ends even a looping voice.
    source_->gameObject()->SetActive(false);
    EXPECT_EQ(device().ActiveVoiceCount(), 0);
    // While the object is inactive both ways of playing are refused, so the count stays at 0.
    source_->Play();
    source_->PlayOneShot(halfSecond_);
    EXPECT_EQ(device().ActiveVoiceCount(), 0);

    source_->gameObject()->SetActive(true);
    source_->Play();
    EXPECT_EQ(device().ActiveVoiceCount(), 1);
    engine_.Destroy(source_->gameObject());
    // The count is read after a full frame, not straight after Destroy. source_ must not be used
    // from here on, as its object has been destroyed.
    clock_.Step();
    EXPECT_EQ(device().ActiveVoiceCount(), 0);
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenTheObjectActivates) {
    auto* object = engine_.CreateObject("Music");
    // Deactivated before the component is added, so that the flag and the clip are both in place
    // by the time the object becomes active.
    object->SetActive(false);
    auto* music = object->AddComponent<AudioSource>();
    music->playOnAwake = true;
    music->SetClip(oneSecond_);
    EXPECT_FALSE(music->isPlaying());
    object->SetActive(true);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioTest, ANullClipIsReportedAndNothingPlays) {
    LogCapture log;
    source_->PlayOneShot(nullptr);
    // Counted before the next Play, so the one line belongs to the null one-shot.
    EXPECT_EQ(log.Lines().size(), 1u);
    source_->Play();  // no clip set: nothing to play
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_TRUE(device().recentPlays().empty());
}

TEST_F(AudioTest, AZeroLengthClipEndsAtOnce) {
    source_->SetClip(AudioClip::Silent("empty", 0));
    source_->SetLoop(true);  // looping nothing must not count as playing forever
    source_->Play();
    EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioTest, AFileClipPlaysForTheLengthInItsHeader) {
    TempDir dir;
    WriteWav(dir / "click.wav", 11025);  // half a second at 22050 Hz
    auto clip = AudioClip::Load(dir / "click.wav");
    ASSERT_NE(clip, nullptr);
    source_->PlayOneShot(clip);
    // 11025 / 22050 is 0.5 s, so the clip is still playing after one frame of 0.25 s and over
    // after the second.
    clock_.Step();
    EXPECT_TRUE(source_->isPlaying());
    clock_.Step();
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);
}

TEST_F(AudioTest, AFileThatIsNoSoundIsReportedOnceWhenPlayedAndEndsAtOnce) {
    TempDir dir;
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the clip is loaded.
    std::ofstream(dir / "broken.wav") << "RIFF but not really";
    LogCapture log;
    auto clip = AudioClip::Load(dir / "broken.wav");
    ASSERT_NE(clip, nullptr);  // the header is not read yet
    EXPECT_TRUE(log.Lines().empty());
    source_->PlayOneShot(clip);
    EXPECT_FALSE(source_->isPlaying());
    // The bad header was reported at the first play. Playing the clip again must stay quiet, or a
    // repeated sound would fill the log.
    source_->PlayOneShot(clip);
    EXPECT_FALSE(source_->isPlaying());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find("broken.wav"), std::string::npos);

    // A missing file is noticed at Load, unlike a broken one: the result is null and a line of its
    // own brings the total to 2.
    EXPECT_EQ(AudioClip::Load(dir / "missing.wav"), nullptr);
    EXPECT_EQ(log.Lines().size(), 2u);
}

// Loading clips and running frames with them set on a player loads neither sound library: a headless
// start sounds nothing. libsndfile comes with the first length asked; SDL_mixer only with the mixer.
TEST(SoundLibrariesOnDemand, ClipsReadTheirHeaderWhenTheirLengthIsFirstNeeded) {
    // A loaded library stays visible to the whole process, so the checks for "not loaded yet" mean
    // something only when no earlier test has used one.
    if (SoundLibraries::IsLoaded(SoundLibraries::kSndfile) || SoundLibraries::IsLoaded(SoundLibraries::kMixer))
        GTEST_SKIP() << "an earlier test in this process loaded a sound library (ctest runs each test alone)";
    struct Case {
        const char* file;
        std::uint32_t frames;
        std::uint32_t rate;
        double seconds;
    };
    const std::vector<Case> cases = {
        {"half.wav", 11025, 22050, 0.5},
        {"three.wav", 44100 * 3, 44100, 3.0},
        {"one-sample.wav", 1, 8000, 1.0 / 8000},
        {"empty.wav", 0, 22050, 0.0},
    };
    // The files must outlive the loading loop, because the headers are read only when the lengths
    // are asked for further down.
    TempDir dir;
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (const Case& c : cases) {
        WriteWav(dir / c.file, c.frames, c.rate);
        clips.push_back(AudioClip::Load(dir / c.file));
        ASSERT_NE(clips.back(), nullptr) << c.file;
    }
    engine::Engine engine;
    engine::ManualClock clock(engine, 1.0 / 60);
    auto* source = engine.CreateObject("Sound")->AddComponent<AudioSource>();
    source->SetClip(clips[0]);
    // Runs a frame with a clip set but not played, which must not ask for its length either.
    clock.Step();
    EXPECT_FALSE(SoundLibraries::IsLoaded(SoundLibraries::kSndfile));
    EXPECT_FALSE(Mapped("libSDL2_mixer"));

    for (size_t i = 0; i < cases.size(); ++i) {
        // The first call opens libsndfile. The expected length is frames divided by rate: 132300 /
        // 44100 = 3.0 s, a single frame at 8000 Hz gives 0.000125 s, and an empty file 0.
        EXPECT_DOUBLE_EQ(clips[i]->length(), cases[i].seconds) << cases[i].file;
        EXPECT_EQ(clips[i]->frequency(), static_cast<int>(cases[i].rate)) << cases[i].file;
        EXPECT_EQ(clips[i]->channels(), 1) << cases[i].file;
    }
    EXPECT_TRUE(SoundLibraries::IsLoaded(SoundLibraries::kSndfile));
    EXPECT_FALSE(Mapped("libSDL2_mixer"));
}

struct UnloadableLibrary {
    // Becomes the last part of the test's name, so it must be unique among the rows and hold only
    // letters, digits and underscores.
    std::string label;
    std::function<bool(const char*)> load;  // whether the loader gave the functions
    const char* file;
    std::string why;          // the reason the log line gives
    std::string consequence;  // what it says the game does without it
};

// GoogleTest finds this overload through the type's namespace and uses it to show the parameter.
// Without it the struct would be printed as raw bytes.
void PrintTo(const UnloadableLibrary& c, std::ostream* out) { *out << c.label << " (" << c.file << ")"; }

class SoundLibraryMissing : public testing::TestWithParam<UnloadableLibrary> {};

TEST_P(SoundLibraryMissing, OneWarningAtTheFirstCallAndNothingLoaded) {
    const UnloadableLibrary& c = GetParam();
    LogCapture log;
    EXPECT_FALSE(c.load(c.file));
    // The second call must fail like the first but add no line, so a failed load is reported once
    // and not at every sound.
    EXPECT_FALSE(c.load(c.file));
    ASSERT_EQ(log.Lines().size(), 1u);
    const engine::LogLine& line = log.Lines()[0];
    EXPECT_EQ(line.level, engine::LogLevel::Warning);
    for (const std::string& word : {std::string(c.file), c.why, c.consequence})
        EXPECT_NE(line.text.find(word), std::string::npos) << line.text << " lacks " << word;
    // This matters most for the libm.so.6 rows: that file can be opened, yet without the functions
    // it must not count as loaded.
    EXPECT_FALSE(SoundLibraries::IsLoaded(c.file));
}

// Turns the loader's pointer into a bool, so that the two loaders, which return different tables,
// fit the one load field.
bool LoadSndfile(const char* file) { return SoundLibraries::Sndfile(file) != nullptr; }
bool LoadMixer(const char* file) { return SoundLibraries::Mixer(file) != nullptr; }

// Covers both ways a load can fail: a file that cannot be opened, and a real library, the C math
// library, that lacks the expected functions.
INSTANTIATE_TEST_SUITE_P(
    Loader, SoundLibraryMissing,
    testing::Values(
        UnloadableLibrary{"NoSndfile", LoadSndfile, "libglide-marble-no-sndfile.so.1", "cannot open", "sound lengths"},
        UnloadableLibrary{"NoMixer", LoadMixer, "libglide-marble-no-mixer.so.0", "cannot open", "without sound"},
        // A library of that name that is not the one expected.
        UnloadableLibrary{"SndfileWithoutItsFunctions", LoadSndfile, "libm.so.6", "it has no sf_open", "sound lengths"},
        UnloadableLibrary{"MixerWithoutItsFunctions", LoadMixer, "libm.so.6", "it has no Mix_Init", "without sound"}),
    [](const testing::TestParamInfo<UnloadableLibrary>& info) { return info.param.label; });

namespace {

// Sets SDL's audio driver for one scope, so the mixer is tried on a known output.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        // Copied into a string because the pointer from getenv may no longer be valid after
        // setenv. An empty optional means the variable was not set, which differs from set to an
        // empty text.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous_ = old;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    // Puts the old value back, or removes the variable if there was none, so later tests in the
    // same process see the environment they would have had.
    ~AudioDriver() {
        if (previous_)
            setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    // A copy would restore the variable a second time, possibly while another scope still relies
    // on its own value.
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;

private:
    std::optional<std::string> previous_;
};

}  // namespace

TEST(MixerAudio, WithoutAnOutputTheNullDeviceStaysWithOneLogLine) {
    // SDL knows no driver of this name, so opening the output fails on any machine, with or
    // without a sound card. It is set before the engine exists and restored after the engine is
    // gone.
    AudioDriver driver("no-such-driver");
    engine::Engine engine;
    LogCapture log;
    auto& audio = engine.Service<AudioService>();
    EXPECT_FALSE(audio.OpenMixer());
    EXPECT_EQ(log.Lines().size(), 1u);
    ASSERT_NE(audio.nullDevice(), nullptr);
    auto* source = engine.CreateObject("Sound")->AddComponent<AudioSource>();
    source->PlayOneShot(AudioClip::Silent("click", 0.1));
    // Callers need not know that the mixer failed: on the null device a player still reports its
    // sound as playing.
    EXPECT_TRUE(source->isPlaying());
}

// A machine with a sound output but no SDL_mixer goes on as one without an output: the null device, one line.
TEST(MixerAudio, WithoutTheLibraryTheNullDeviceStaysWithOneLogLine) {
    // The dummy driver would give a working output, so the library name passed below is the only
    // reason for OpenMixer to fail.
    AudioDriver driver("dummy");
    engine::Engine engine;
    LogCapture log;
    auto& audio = engine.Service<AudioService>();
    EXPECT_FALSE(audio.OpenMixer("libglide-marble-no-mixer-here.so.0"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("without sound"), std::string::npos) << log.Lines()[0].text;
    ASSERT_NE(audio.nullDevice(), nullptr);
    auto* source = engine.CreateObject("Sound")->AddComponent<AudioSource>();
    source->PlayOneShot(AudioClip::Silent("click", 0.1));
    EXPECT_TRUE(source->isPlaying());
}

// SDL's dummy driver accepts sound and discards it in real time: enough to see voices start and stop.
TEST(MixerAudio, PlaysDecodedFilesOnChannels) {
    AudioDriver driver("dummy");
    TempDir dir;
    // Twenty seconds, because the mixer runs in real time and the clip must not end by itself
    // while the checks below run.
    WriteWav(dir / "long.wav", 22050 * 20);
    auto clip = AudioClip::Load(dir / "long.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_DOUBLE_EQ(clip->length(), 20.0);

    engine::Engine engine;
    auto& audio = engine.Service<AudioService>();
    // Needs SDL_mixer on the machine. Without it the test stops here, as the checks that follow
    // would be answered by the null device.
    ASSERT_TRUE(audio.OpenMixer());
    EXPECT_EQ(audio.device().name(), "SDL_mixer");
    EXPECT_TRUE(SoundLibraries::IsLoaded(SoundLibraries::kMixer));
    auto* source = engine.CreateObject("Music")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // More overlapping sounds than the first channel allocation holds.
    for (int i = 0; i < 40; ++i) source->PlayOneShot(clip, 0.1f);
    // Has to end the clip and whatever one-shots are still sounding, since a single active
    // one-shot would keep isPlaying true.
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    // Capturing starts only now, so lines logged while the mixer was opened or the many one-shots
    // were started are not counted.
    LogCapture log;
    // A silent clip has a length but no file to decode. The null device plays it by length alone,
    // while the mixer has nothing to put on a channel and reports that in one line.
    source->PlayOneShot(AudioClip::Silent("no data", 1));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log.Lines().size(), 1u);
}
