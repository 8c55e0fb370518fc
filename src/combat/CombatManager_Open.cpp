// The battle opened and closed: Open builds the battlefield (pictures, stacks, the tactics
// phase, the first stack to act) and, for a shown battle, brings the screen up with the battle
// sound and the combat music; Close takes it all down again. Also the battlefield's pictures
// and its drawing in least form (the background and the stacks).
//
// Open draws nothing from the shared generator for what only a shown battle does: the battle
// sound is chosen with the local generator, so that a shown and a hidden battle at one cell
// (and the two machines of a network battle, which may differ in that) go on alike.
#include <algorithm>

#include "combat/CombatManager.h"
#include "combat/TCombatWindow.h"
#include "engine/core/FormatString.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/gfx/Sprite.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/InputManager.h"
#include "engine/loop/MainWindow.h"
#include "engine/loop/MouseManager.h"
#include "engine/media/SoundManager.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "net/ChatLog.h"
#include "platform/Clock.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/tables/HeroTraits.h"

namespace {

constexpr int FADE_OUT = 1;
constexpr int FADE_IN = 0;
constexpr int BATTLE_SOUNDS = 8;           // "battle00.wav" .. "battle07.wav"
constexpr int BATTLE_SOUND_WAIT_MS = 10000;
constexpr int COMBAT_CURSOR_FRAME = 6;
constexpr int TEXT_TACTICS_HINT = 373;
constexpr int TACTICS_HINT_MS = 10000;
constexpr uint8_t FORMATION_TACTICS = 0x2;  // bit of the hero's formation byte: tactics phase wanted

constexpr int PICTURE_WIDTH = 683, PICTURE_HEIGHT = 472;
constexpr int BUFFER_WIDTH = 800, BUFFER_HEIGHT = 600;
constexpr int BAR_WIDTH = 855, BAR_HEIGHT = 52;

// The heroes' battle pictures, one for each pair of hero classes.
constexpr const char* HERO_SPRITES[8] = {"CH00.DEF", "CH01.DEF", "CH02.DEF", "CH03.DEF",
                                         "CH04.DEF", "CH05.DEF", "CH06.DEF", "CH07.DEF"};
constexpr const char* FLAG_SPRITES[COMBAT_SIDES] = {"CmFlagL.def", "CmFlagR.def"};

template <typename T>
void ReleaseResource(T*& resource) {
  if (resource) ResourceManager::Release(resource);
  resource = nullptr;
}

void ReleaseSpriteResource(Sprite*& sprite) {
  if (sprite) ResourceManager::ReleaseSprite(sprite);
  sprite = nullptr;
}

}  // namespace

double CombatSpeedFactor() {
  static constexpr double FACTORS[3] = {1.0, 0.63, 0.40};
  return FACTORS[std::clamp(settings.combatSpeed, 0, 2)];
}

int CombatManager::Open(int newPriority) {
  if (mouseManager) mouseManager->cursorLocked = 1;
  const int32_t mouseHexSetting = settings.showCombatMouseHex;
  settings.showCombatMouseHex = 0;
  logActive = 0;
  if (soundManager) soundManager->StopAllSamples(false);

  const bool shown = !IsHidden();
  SoundPlay battleSound;
  if (shown) {
    battleSound = PlaySound(FormatString("battle%02d.wav", LocalRandomInRange(0, BATTLE_SOUNDS - 1)).c_str());
    if (heroWindowManager) heroWindowManager->Fade(FADE_OUT, true);
  }

  battlefieldPicture = std::make_unique<Bitmap16>(PICTURE_WIDTH, PICTURE_HEIGHT);
  battlefieldBuffer = std::make_unique<Bitmap16>(BUFFER_WIDTH, BUFFER_HEIGHT);
  barBuffer = std::make_unique<Bitmap16>(BAR_WIDTH, BAR_HEIGHT);

  LoadBattlefieldImages();
  ResetForBattle();
  PlaceObstacles();
  movementShade.fill(0);
  screenKind = paletteScreenKind;
  backgroundDrawn = 0;
  effectSprite = nullptr;
  effectId = -1;
  effectFrame = 0;

  // The side with the better tactics places its stacks before the first round.
  const int attackerTactics = heroes[0] ? heroes[0]->GetSkillLevel(SKILL_TACTICS) : 0;
  const int defenderTactics = heroes[1] ? heroes[1]->GetSkillLevel(SKILL_TACTICS) : 0;
  tacticsDifference = attackerTactics - defenderTactics;
  tacticsPhase = attackerTactics != defenderTactics && !surrounded;
  if (tacticsPhase && shown) {
    const int better = tacticsDifference > 0 ? 0 : 1;
    if (sideIsHuman[better] && heroes[better] && !(heroes[better]->battleOptions & FORMATION_TACTICS)) tacticsPhase = 0;
  }

  round = 0;
  chatLog.Pause();
  logActive = 1;

  RecomputeStackStats();
  waitingPass = 0;
  SelectNextStack(false);

  if (shown) {
    OpenCombatWindow();
    UpdateControlBar();  // the first stack was chosen before the window was there
    DrawBattlefield(false);
    animationClock = platform::TimeGetTime();
    SetMainMenuBar(MENU_BAR_MAIN);
    if (heroWindowManager) heroWindowManager->UpdateScreenRect(0, 0, BUFFER_WIDTH, BUFFER_HEIGHT);
    if (mouseManager) {
      mouseManager->cursorLocked = 0;
      mouseManager->SetCursor(COMBAT_CURSOR_FRAME, CURSOR_SET_COMBAT);
      mouseManager->Show(false);
    }
    if (heroWindowManager) heroWindowManager->Fade(FADE_IN, false);
    if (battleSound.sample) WaitForSoundAndRelease(BATTLE_SOUND_WAIT_MS, battleSound.sample, battleSound.handle);
    if (soundManager) soundManager->PlayMusic("combat01", 0, false);
  }
  settings.showCombatMouseHex = mouseHexSetting;

  idleAnimationClock = heroAnimationClock = platform::TimeGetTime();
  heroPoseTime.fill(heroAnimationClock);
  if (inputManager) inputManager->Flush();

  priority = newPriority;
  kind = MANAGER_COMBAT;
  state = MANAGER_OPEN;
  SetName("combatManager");

  if (tacticsPhase && shown && game && heroWindowManager) {
    const int owner = owners[actingSide & 1];
    if (game->IsLocalHumanPlayer(owner) && game->players[owner].showBattleHint) {
      ShowTimedMessageBox(GeneralText(TEXT_TACTICS_HINT), MESSAGE_BOX_STYLE_OK, TACTICS_HINT_MS, -1, -1, -1, 0, -1, 0,
                          0, -1, 0);
      game->players[owner].showBattleHint = 0;
    }
  }
  chatLog.Resume();
  return 0;
}

void CombatManager::Close() {
  if (!IsHidden() && heroWindowManager) heroWindowManager->Fade(FADE_OUT, true);
  screenKind = SCREEN_KIND_MAP;
  ClearMouseHexMarker();
  CloseCombatWindow();
  battlefieldPicture.reset();
  battlefieldBuffer.reset();
  barBuffer.reset();
  if (soundManager) soundManager->StopAllSamples(false);
  ReleaseStackImages();
  ReleaseBattlefieldImages();
  // The end of the battle gives cursor changes back; a battle closed without one never keeps
  // the cursor locked.
  if (mouseManager) mouseManager->cursorLocked = 0;
  state = MANAGER_CLOSED;
  logActive = 0;
}

void CombatManager::LoadBattlefieldImages() {
  ReleaseBattlefieldImages();
  if (IsHidden()) return;
  cellGrid = ResourceManager::GetBitmap8("ccellgrd.pcx");
  cellShade = ResourceManager::GetBitmap8("ccellshd.pcx");
  numberBox = ResourceManager::GetBitmap8("CmNumWin.pcx");
  markerPicture = ResourceManager::GetBitmap8("CCellMrk.pcx");
  LoadSiegeImages();
  for (int side = 0; side < COMBAT_SIDES; ++side) {
    heroAnimGroup[side] = heroAnimFrame[side] = 0;
    const Hero* hero = heroes[side];
    if (!hero) continue;
    heroSprites[side] = ResourceManager::GetSprite(HERO_SPRITES[std::clamp(hero->heroClass / 2, 0, 7)]);
    flagSprites[side] = ResourceManager::GetSprite(FLAG_SPRITES[side]);
    if (flagSprites[side]) flagSprites[side]->SetPlayerColour(owners[side]);
  }
}

void CombatManager::ReleaseBattlefieldImages() {
  for (int side = 0; side < COMBAT_SIDES; ++side) {
    ReleaseSpriteResource(heroSprites[side]);
    ReleaseSpriteResource(flagSprites[side]);
  }
  ReleaseSpriteResource(effectSprite);
  effectId = -1;
  ReleaseObstacles();
  ReleaseResource(numberBox);
  ReleaseResource(cellGrid);
  ReleaseResource(cellShade);
  ReleaseResource(markerPicture);
  ReleaseSiegeImages();
  for (MarkerSlot& slot : markerSlots) {
    slot.hex = -1;
    slot.under.reset();
  }
  markedHex = -1;
  backdrop.reset();
  gridClean.reset();
  backgroundDrawn = 0;
}

Bitmap16* CombatManager::DrawSurface() const {
  if (drawTarget) return drawTarget;
  return heroWindowManager ? heroWindowManager->screen.get() : nullptr;
}

void CombatManager::OpenCombatWindow() {
  CloseCombatWindow();
  if (IsHidden() || !heroWindowManager) return;
  auto* window = new TCombatWindow(tacticsPhase != 0);
  heroWindowManager->AddWindow(window, -1, false);
}

void CombatManager::CloseCombatWindow() {
  TCombatWindow* window = combatWindow;
  if (!window) return;
  if (heroWindowManager && window->shown) heroWindowManager->RemoveWindow(window);
  delete window;
}
