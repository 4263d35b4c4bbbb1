// The codes window: a text field for the gift code and the button that confirms it.
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "host/ui/text_field.h"
#include "online/pux_code_ask.h"
#include "scene/kit.h"
#include "scene/screens.h"
#include "ui/ui_touch_element.h"

namespace scene {
namespace {

// Lays out a window with a prompt, an input field and a confirm button, then hands the parts to a
// PuxCodeAsk. The builder attaches no click handler of its own: the component receives the
// window's root, the field and the button. It lives on a separate scene object, not on the window,
// and is what the caller gets back.
constexpr host::Vector2 kPanelSize{860, 640};
constexpr float kPromptY = 110.0f;  // from the panel's middle
constexpr host::Vector2 kPromptSize{740, 80};
constexpr float kFieldY = -10.0f;
constexpr host::Vector2 kFieldSize{700, 120};
constexpr float kFieldInset = 30.0f;  // of the typed text, from the field's sides
constexpr float kOkHeight = 50.0f;    // over the panel's bottom
constexpr host::Vector2 kOkSize{420, 130};
constexpr int kPromptTextSize = 40, kFieldTextSize = 52, kHintSize = 40, kOkCaptionSize = 50;
constexpr host::Color kHint{0.45f, 0.45f, 0.55f, 1.0f};

}  // namespace

PuxCodeAsk* BuildCodes(host::Scene& scene, host::GameObject* canvas) {
  Window w = AddWindow(scene, kCodesWindowName, "Codes", canvas, DialogLook(kPanelSize), "CÓDIGOS",
                       "CodesCloseButton");
  Label(scene, "CodesPrompt", w.panel, Centred({0, kPromptY}, kPromptSize),
        "Escribe tu código de regalo:", kPromptTextSize, host::ui::TextAnchor::MiddleCenter);

  host::GameObject* field = Rect(scene, kCodeInput, w.panel, Centred({0, kFieldY}, kFieldSize));
  AddImage(field, "sprites/panel_inner.png")->raycastTarget = true;
  field->AddComponent<UITouchElement>();
  // Stretched over the field, with the size given as a difference from it: -60 leaves 640 of the
  // 700 units, 30 free on each side.
  const Box inside{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * kFieldInset, 0}};
  host::ui::Text* typed =
      InkLabel(scene, std::string(kCodeInput) + "Text", field, inside, "", kFieldTextSize);
  typed->alignment = host::ui::TextAnchor::MiddleCenter;
  // Uses the same box and alignment as the typed text, so the hint stands where the code will
  // appear.
  host::ui::Text* hint = Label(scene, std::string(kCodeInput) + "Placeholder", field, inside, "CÓDIGO",
                               kHintSize, host::ui::TextAnchor::MiddleCenter);
  hint->color = kHint;
  auto* input = field->AddComponentWith<host::ui::TextField>([&](host::ui::TextField& f) {
    f.textComponent = typed;
    f.placeholder = hint;
  });

  host::ui::Button* ok = AddButton(scene, kCodeOkButton, w.panel, OverBottom(kOkHeight, kOkSize),
                                   "sprites/button_green.png", "OK", kOkCaptionSize);
  // Created last because it needs the field and the button to exist already.
  return scene.CreateObject("PuxCodeAsk")->AddComponentWith<PuxCodeAsk>([&](PuxCodeAsk& a) {
    a.puxCodePanel = w.root;
    a.inputField = input;
    a.okButton = ok;
  });
}

}  // namespace scene
