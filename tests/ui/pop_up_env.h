#pragma once
// The message box built in code for tests: title, message, the two main-button looks, the close
// button and the cookie store, under one inactive box.
#include "host/ui/button.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"
#include "test_world.h"
#include "ui/pop_up_manager.h"

namespace test {

struct PopUpParts {
  PopUpManager* pop = nullptr;
  host::GameObject* box = nullptr;
  host::GameObject* cookies = nullptr;
};

inline PopUpParts BuildPopUp(TestWorld& w) {
  PopUpParts parts;
  parts.box = w.Create("PopUp");
  auto text = [&](const char* name) {
    host::GameObject* o = w.Create(name, parts.box->transform());
    o->AddComponent<host::ui::RectTransform>();
    return o->AddComponent<host::ui::Text>();
  };
  auto button = [&](const char* name) {
    host::GameObject* o = w.Create(name, parts.box->transform());
    o->AddComponent<host::ui::RectTransform>();
    return o->AddComponent<host::ui::Button>();
  };
  parts.cookies = w.Create("CookieStore");
  parts.cookies->SetActive(false);
  parts.pop = w.Create("PopUpManager")->AddComponentWith<PopUpManager>([&](PopUpManager& p) {
    p.title = text("Title");
    p.message = text("Message");
    p.buttonText = {text("Caption0"), text("Caption1")};
    p.button = {button("Ok"), button("OkAd")};
    p.closeButton = button("Close");
    p.popUp = parts.box;
    p.cookieStore = parts.cookies;
  });
  parts.box->SetActive(false);
  return parts;
}

}  // namespace test
