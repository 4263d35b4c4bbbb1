/*
 * Links the stored gold and hue settings to the material of each picture. The static setters write
 * the store first and then let the holders read it back, so the store is the one source of the
 * values; enabling reads it again. Registration lasts from Awake to OnDestroy, so disabled
 * pictures are updated too.
 */
#include "creatures/pux_color_and_effects.h"

#include <algorithm>
#include <string>

#include "creatures/ethereal_pux.h"
#include "creatures/pux.h"
#include "host/settings_store.h"
#include "host/sprite_renderer.h"

namespace {

std::string HueKey(int puxIndex) {
  return "HueIndex" + std::to_string(puxIndex);
}

void SetIfDifferent(host::SpriteRenderer* spr, const char* name, float value) {
  if (!spr) return;
  // A value the material does not have yet is written even if it would compare equal; otherwise an
  // unchanged value causes no write.
  if (!spr->material.HasFloat(name) || spr->material.GetFloat(name) != value)
    spr->material.SetFloat(name, value);
}

}  // namespace

void PuxColorAndEffects::Awake() {
  puxInfo = gameObject()->GetComponent<Pux>();
  etherealPuxInfo = gameObject()->GetComponent<EtherealPux>();
  holders.push_back(this);
}

void PuxColorAndEffects::OnEnable() {
  LoadSavedGold();
  LoadSavedHue(Stage());
}

void PuxColorAndEffects::OnDestroy() {
  std::erase(holders, this);
}

int PuxColorAndEffects::Stage() const {
  if (puxInfo) return puxInfo->evolutionIndex;
  return 0;
}

void PuxColorAndEffects::SetGoldSkin(bool isGold) {
  host::Prefs::SetInt("GoldPlayer", isGold ? 1 : 0);
  for (PuxColorAndEffects* h : holders) h->LoadSavedGold();
}

void PuxColorAndEffects::SetHue(int puxIndex, float hue) {
  host::Prefs::SetFloat(HueKey(puxIndex), hue);
  // Only pictures of that stage reload; one with neither component is skipped, as its Stage() of 0
  // is just a fallback.
  for (PuxColorAndEffects* h : holders)
    if (h->Stage() == puxIndex && (h->puxInfo || h->etherealPuxInfo)) h->LoadSavedHue(puxIndex);
}

bool PuxColorAndEffects::GetSavedGold() {
  return host::Prefs::GetInt("GoldPlayer", 0) == 1;
}

float PuxColorAndEffects::GetSavedHue(int puxIndex) {
  return host::Prefs::GetFloat(HueKey(puxIndex), 0.0f);
}

void PuxColorAndEffects::LoadSavedGold() {
  SetIfDifferent(spr, "_GoldSkin", GetSavedGold() ? 1.0f : 0.0f);
}

void PuxColorAndEffects::LoadSavedHue(int puxIndex) {
  SetIfDifferent(spr, "_PuxColor", GetSavedHue(puxIndex));
}
