// The ambient loops around the view centre on a fake mixer: which loop a cell sounds, the
// volume by distance, one channel per loop at its nearest source, the four nearest sources
// winning, channels given up out of range, and how far the cache of loops is trimmed.
#include <memory>

#include "MapViewFixture.h"
#include "engine/MediaFakes.h"
#include "engine/core/Settings.h"
#include "engine/media/SoundManager.h"
#include "platform/Clock.h"

namespace advtest {
namespace {

class AmbientSoundTest : public MapViewFixture {
 protected:
  void SetUp() override {
    MapViewFixture::SetUp();
    platform::SetClockSource(&clock);
    platform::SetAudioMixer(&mixer);
    SetMediaHost(&host);
    savedVolume_ = settings.soundVolume;
    savedBudget_ = memoryBudget;
    settings.soundVolume = 9;  // channel volumes then equal the volumes asked for
    memoryBudget = 8000;
    sound = std::make_unique<SoundManager>();
    sound->SetWorkers(std::make_unique<TestWorkers>());
    sound->SetSampleSource(&samples);
    soundManager = sound.get();
    ASSERT_EQ(sound->Open(-1), 0);
    sound->AllowSounds();
  }
  void TearDown() override {
    adv.ReleaseAmbientSounds();
    sound.reset();
    soundManager = nullptr;
    settings.soundVolume = savedVolume_;
    memoryBudget = savedBudget_;
    SetMediaHost(nullptr);
    platform::SetAudioMixer(nullptr);
    platform::SetClockSource(nullptr);
    MapViewFixture::TearDown();
  }
  // An object entrance of a class (and subtype, data) at (x, y).
  MapCell& Source(int x, int y, int objectClass, int subtype = -1, int32_t data = 0) {
    MapCell& c = game->map.Cell(x, y, 0);
    c.objectClass = objectClass;
    c.subtype = static_cast<int16_t>(subtype);
    c.data = data;
    c.flags |= CELL_ENTRANCE;
    return c;
  }
  // The channel playing a loop, or null.
  const AdvManager::AmbientChannel* Channel(int sound) const {
    for (const auto& c : adv.ambientChannels)
      if (c.sound == sound) return &c;
    return nullptr;
  }
  int Volume(int loop) {
    const AdvManager::AmbientChannel* c = Channel(loop);
    return c && sound->IsPlaying(c->handle) ? mixer.channels[c->handle.slot].volume : -1;
  }
  int Playing() const {
    int n = 0;
    for (const auto& c : adv.ambientChannels) n += c.sound >= 0;
    return n;
  }

  platform::ManualClock clock{1000};
  FakeMixer mixer;
  TestHost host;
  TestSamples samples;
  std::unique_ptr<SoundManager> sound;

 private:
  int savedVolume_ = 0;
  int32_t savedBudget_ = 0;
};

TEST_F(AmbientSoundTest, CellsSoundByTerrainClassSubtypeMineAndDwelling) {
  game->mines = {Mine{}, Mine{}};
  game->mines[0].kind = 2;
  game->mines[1].kind = 5;
  game->mines[1].guarded = 1;
  game->dwellings.resize(1);
  game->dwellings[0].creatures[0] = 0;
  MapCell& coast = game->map.Cell(1, 1, 0);
  coast.terrain = 8;
  coast.terrainSprite = 20;
  MapCell& sea = game->map.Cell(2, 1, 0);
  sea.terrain = 8;
  sea.terrainSprite = 21;
  Source(3, 1, 53, -1, 0);
  Source(4, 1, 53, -1, 1);
  Source(5, 1, 17, 0, 0);
  Source(6, 1, 16, 1);
  Source(7, 1, 16, 7);
  Source(8, 1, 4).flags &= static_cast<uint16_t>(~CELL_ENTRANCE);
  game->map.Cell(9, 1, 0).objectClass = 158;
  struct Case {
    int x, sound;
  } cases[] = {{1, 69}, {2, -1}, {3, 40}, {4, 7}, {5, 36}, {6, 50}, {7, -1}, {8, -1}, {9, 45}, {10, -1}, {-1, -1}};
  for (const Case& c : cases) EXPECT_EQ(AmbientSoundForCell(c.x, 1, 0), c.sound) << c.x;
}

TEST_F(AmbientSoundTest, OneChannelPerLoopAtTheVolumeOfItsNearestSource) {
  Source(12, 10, 4);  // loop 2 at distance 2
  adv.UpdateAmbientSounds(10, 10, 0, false);
  EXPECT_EQ(Playing(), 1);
  EXPECT_EQ(Volume(2), 20);
  size_t starts = mixer.started.size();
  Source(9, 11, 4);  // the same loop at distance 1
  adv.UpdateAmbientSounds(10, 10, 0, false);
  EXPECT_EQ(Playing(), 1);
  EXPECT_EQ(Volume(2), 28);
  EXPECT_EQ(mixer.started.size(), starts);  // the loop went on, only louder
  EXPECT_EQ(Channel(2)->distance, 1);
  adv.UpdateAmbientSounds(9, 11, 0, false);
  EXPECT_EQ(Volume(2), 32);
  adv.UpdateAmbientSounds(20, 20, 0, false);  // out of range: stopped
  EXPECT_EQ(Playing(), 0);
  EXPECT_FALSE(mixer.channels[mixer.started.back()].playing);
}

TEST_F(AmbientSoundTest, FourNearestSourcesWinAndAFartherOneNeverDisplacesThem) {
  Source(11, 10, 4);       // 2 at distance 1
  Source(10, 8, 11);       // 5 at distance 2
  Source(8, 12, 12);       // 6 at distance 2
  Source(13, 10, 55);      // 57 at distance 3
  Source(10, 13, 64);      // 15 at distance 3: one too many
  adv.UpdateAmbientSounds(10, 10, 0, false);
  EXPECT_EQ(Playing(), 4);
  EXPECT_EQ(Volume(2), 28);
  EXPECT_EQ(Volume(5), 20);
  EXPECT_EQ(Volume(6), 20);
  EXPECT_EQ((Channel(57) != nullptr) + (Channel(15) != nullptr), 1);
  // Centred at (12, 12): loops 5 and 6 are out of range, the one left out before now plays.
  adv.UpdateAmbientSounds(12, 12, 0, false);
  EXPECT_EQ(Volume(2), 20);
  EXPECT_EQ(Volume(15), 20);
  EXPECT_EQ(Volume(57), 20);
  EXPECT_EQ(Playing(), 3);
  // With restart every loop starts again; with the sound volume at 0 none plays.
  size_t starts = mixer.started.size();
  adv.UpdateAmbientSounds(12, 12, 0, true);
  EXPECT_EQ(Playing(), 3);
  EXPECT_EQ(mixer.started.size(), starts + 3);
  settings.soundVolume = 0;
  adv.UpdateAmbientSounds(12, 12, 0, true);
  EXPECT_EQ(Playing(), 0);
}

TEST_F(AmbientSoundTest, MutedTurnLeavesTheLoopsAlone) {
  Source(11, 10, 4);
  sound->BeginMutedTurn();
  adv.UpdateAmbientSounds(10, 10, 0, false);
  EXPECT_EQ(Playing(), 0);
  EXPECT_TRUE(mixer.started.empty());
}

TEST_F(AmbientSoundTest, TrimKeepsThePlayingLoopsAndAsManyMoreAsTheBudgetAllows) {
  struct Case {
    int mapSize;
    int32_t budget;
    int kept;
  } cases[] = {{36, 8000, 10}, {36, 0, 5}, {144, 0, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mapSize * 100000 + c.budget);
    adv.ReleaseAmbientSounds();
    MakeMap(c.mapSize);
    Source(11, 10, 4);  // loop 2 plays
    adv.UpdateAmbientSounds(10, 10, 0, false);
    ASSERT_TRUE(Channel(2));
    for (int s : {0, 1, 3, 4, 5, 6, 7, 8, 9}) adv.ambientCache[s] = samples.Get("LoopAnim.wav");
    memoryBudget = c.budget;
    adv.TrimAmbientSounds(4);
    int kept = 0;
    for (Sample* s : adv.ambientCache) kept += s != nullptr;
    EXPECT_EQ(kept, c.kept);
    EXPECT_TRUE(adv.ambientCache[2]);  // the playing loop stays
    EXPECT_EQ(adv.ambientCache[0] != nullptr, c.kept > 1);  // then the lowest indices
  }
}

// The walk sound shares the mixer: a loop by the ground under the hero (or the flying one),
// changed only when the 8 walk frames wrap, and silent once the walk animation is reset.
TEST_F(AmbientSoundTest, TheWalkSoundChangesWhenTheWalkFramesWrap) {
  adv.LoadWalkSamples();
  EXPECT_EQ(samples.gets["horse00.wav"], 1);
  EXPECT_EQ(samples.gets["horse10.wav"], 1);
  Hero& hero = AddHero(1, 0, 10, 10);
  game->map.Cell(10, 10, 0).terrain = 4;
  hero.flyLevel = hero.waterWalkLevel = -1;
  EXPECT_EQ(AdvManager::WalkSampleFor(hero), 4);
  hero.flyLevel = 0;
  EXPECT_EQ(AdvManager::WalkSampleFor(hero), AdvManager::FLYING_WALK_SAMPLE);
  adv.SelectHero(1, false, false, false);

  adv.StartWalkSample(2);
  const SoundHandle first = adv.walkSoundHandle;
  EXPECT_TRUE(sound->IsPlaying(first));
  EXPECT_EQ(adv.walkSamples[2]->loops, 0);  // it loops until the walk stops
  adv.walking = true;
  adv.walkFrame = 5;
  adv.ChooseWalkSample(4);
  for (int frame = 6; frame <= 7; ++frame) {
    adv.DrawWalkingHero();
    EXPECT_EQ(adv.walkFrame, frame);
    EXPECT_EQ(adv.walkSample, 2);
  }
  adv.DrawWalkingHero();
  EXPECT_EQ(adv.walkFrame, 0);
  EXPECT_EQ(adv.walkSample, 4);
  EXPECT_FALSE(sound->IsPlaying(first));
  EXPECT_TRUE(sound->IsPlaying(adv.walkSoundHandle));
  adv.ChooseWalkSample(7);  // at frame 0 the change is at once
  EXPECT_EQ(adv.walkSample, 7);

  const SoundHandle last = adv.walkSoundHandle;
  adv.ResetWalkAnimation(true);
  EXPECT_EQ(adv.walkSample, -1);
  EXPECT_EQ(adv.pendingWalkSample, -1);
  EXPECT_FALSE(sound->IsPlaying(last));
  adv.walking = false;
  adv.ReleaseWalkSamples();
  EXPECT_EQ(samples.released.size(), 11u);
}

// The system options reload the walk samples only when the walk speed was changed there.
TEST_F(AmbientSoundTest, SystemOptionsReloadTheWalkSamplesWhenTheWalkSpeedChanged) {
  const int savedSpeed = settings.walkSpeed;
  settings.walkSpeed = 2;
  adv.LoadWalkSamples();
  ASSERT_EQ(samples.gets["horse03.wav"], 1);
  adv.runSystemOptions = [] { return 30722; };
  EXPECT_FALSE(adv.OpenSystemOptions());
  EXPECT_EQ(samples.gets["horse03.wav"], 1);
  EXPECT_TRUE(samples.released.empty());
  adv.runSystemOptions = [] {
    settings.walkSpeed = 3;
    return 30722;
  };
  EXPECT_FALSE(adv.OpenSystemOptions());
  EXPECT_EQ(samples.gets["horse03.wav"], 2);
  EXPECT_EQ(samples.released.size(), 11u);
  adv.ReleaseWalkSamples();
  settings.walkSpeed = savedSpeed;
}

}  // namespace
}  // namespace advtest
