/*
 * Checks the path from canvases to drawing: BuildUiFrame gathers the visible graphics into a
 * frame, and DrawUiFrame replays its items to a painter. Most tests use a painter that writes each
 * call down as a short string, so order, opacity and clipping can be compared as text. Two others
 * go through a renderer instead. The later tests build into the same frame repeatedly while
 * objects come and go, so that anything remembered from an earlier build would show up as a wrong
 * call.
 */
#include "host/ui/ui_render.h"

#include <memory>

#include "host/render.h"
#include "host/ui/button.h"
#include "host/ui/scroll_list.h"
#include "host/ui/text.h"
#include "ui_fixture.h"

using host::Color;
using namespace host::ui;

namespace {

// Records what is drawn, in order.
class RecordingPainter : public UiPainter {
 public:
  float Width(std::string_view s, const TextStyle& st) override { return em.Width(s, st); }
  float LineHeight(const TextStyle& st) override { return em.LineHeight(st); }
  void DrawTriangles(const host::Texture*, std::span<const UiVertex> v) override {
    calls.push_back("tris" + std::to_string(v.size() / 3) + "@" +
                    std::to_string(v.empty() ? 0.0f : v[0].color.a).substr(0, 4));
  }
  void DrawText(std::string_view s, const TextStyle&, host::Vector2, Color) override {
    calls.push_back("text:" + std::string(s));
  }
  // Only the nesting is recorded, not the rectangle.
  void PushClip(const host::Rect&) override { calls.push_back("clip"); }
  void PopClip() override { calls.push_back("unclip"); }
  std::vector<std::string> calls;
  EmMeasurer em;
};

}  // namespace

// The canvas made first has the higher order and so is drawn last. The list has no picture of its
// own and adds just the clip pair around its label, while the group's 0.5 arrives in the vertex
// colour.
TEST_F(UiTest, DrawsCanvasesInSortOrderWithGroupAlphaAndClips) {
  Canvas* top = MakeCanvas("top", 2);
  Canvas* bottom = MakeCanvas("bottom", 1);
  Image* over = MakeImage(top->transform(), {0, 0}, {10, 10});
  over->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  MakeImage(bottom->transform(), {0, 0}, {10, 10});
  RectTransform* list = MakeRect(bottom->transform(), {0, 0}, {100, 100});
  list->gameObject()->AddComponent<ScrollList>();
  auto* label = MakeRect(list->transform(), {0, 0}, {100, 20})->gameObject()->AddComponent<Text>();
  label->SetText("¡Año nuevo!");
  UiFrame frame;
  BuildUiFrame(frame);
  RecordingPainter p;
  DrawUiFrame(frame, p);
  EXPECT_EQ(p.calls,
            (std::vector<std::string>{"tris2@1.00", "clip", "text:¡Año nuevo!", "unclip", "tris2@0.50"}));
}

TEST_F(UiTest, FullyTransparentGroupsDrawNothing) {
  Canvas* c = MakeCanvas();
  // The group sits on the canvas object, so its alpha has to reach the image below it. Nothing is
  // to be sent to the painter at all, not even invisible triangles.
  c->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.0f;
  MakeImage(c->transform(), {0, 0}, {10, 10});
  UiFrame frame;
  BuildUiFrame(frame);
  RecordingPainter p;
  DrawUiFrame(frame, p);
  EXPECT_TRUE(p.calls.empty());
}

TEST_F(UiTest, SoftwareRendererShowsImagesAndSpanishText) {
  auto renderer = host::CreateSoftwareRenderer(540, 960);
  // Has to be on before the frame is drawn, or there would be no texts to compare below.
  renderer->recordDrawNames = true;
  Canvas* c = MakeCanvas();
  Image* red = MakeImage(c->transform(), {0, 0}, {100, 100});
  red->color = {1, 0, 0, 1};
  // An anchored y of -200 lies below the middle, because local y points up: the box is centred on
  // pixel row 680 and spans columns 70..470.
  auto* text = MakeRect(c->transform(), {0, -200}, {400, 80})->gameObject()->AddComponent<Text>();
  text->fontSize = 40;
  text->alignment = TextAnchor::MiddleCenter;
  text->SetText("¿Qué tal, <color=yellow>niño</color>?");
  renderer->BeginFrame(Color::Black());
  DrawUi(*renderer);
  renderer->EndFrame();
  // Each change of colour starts a new run, and the tags themselves are not drawn.
  EXPECT_EQ(renderer->lastFrameStats().texts, (std::vector<std::string>{"¿Qué tal, ", "niño", "?"}));
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(renderer->ReadPixels(px, w, h));
  // Four bytes per pixel, row after row from the top of the screen.
  auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * w + x) * 4]; };
  EXPECT_EQ(at(270, 480)[0], 255);  // inside the red square
  // Red alone would also be 255 in white; a green of 0 rules that out.
  EXPECT_EQ(at(270, 480)[1], 0);
  EXPECT_EQ(at(100, 100)[0], 0);  // outside
  // Some yellow text pixels in the text's box (y 640..720).
  int yellow = 0;
  // Yellow is high red and green with low blue, and the margins let in slightly blended edge
  // pixels. The red square ends at row 530, well above this box.
  for (int y = 640; y < 720; ++y)
    for (int x = 70; x < 470; ++x)
      if (at(x, y)[0] > 200 && at(x, y)[1] > 200 && at(x, y)[2] < 60) ++yellow;
  // A loose lower limit, so the test does not hang on exact letter shapes.
  EXPECT_GT(yellow, 50);
}

TEST_F(UiTest, TheRenderUiPhaseDrawsEnabledCanvases) {
  auto renderer = host::CreateNullRenderer(540, 960);
  renderer->recordDrawNames = true;
  Canvas* c = MakeCanvas();
  MakeRect(c->transform(), {0, 0}, {200, 40})->gameObject()->AddComponent<Text>()->SetText("hola");
  renderer->BeginFrame();
  // DrawUi is not called here: the step's own phase has to draw, which is why it runs between
  // BeginFrame and EndFrame.
  world.Step();
  renderer->EndFrame();
  EXPECT_EQ(renderer->lastFrameStats().texts, (std::vector<std::string>{"hola"}));
}

// The interface's parts of each object are kept between frames: one added, disabled or destroyed
// shows in the next frame built.
TEST_F(UiTest, AFrameShowsGraphicsAndGroupsAddedOrRemovedSinceTheLast) {
  Canvas* c = MakeCanvas();
  Image* first = MakeImage(c->transform(), {0, 0}, {10, 10});
  UiFrame frame;
  RecordingPainter p;
  BuildUiFrame(frame);
  DrawUiFrame(frame, p);
  EXPECT_EQ(p.calls, (std::vector<std::string>{"tris2@1.00"}));

  // Added after a frame was already built from this object, so the next build has to notice the
  // new group. The second image lies outside it and stays at 1.00.
  first->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* second = MakeImage(c->transform(), {0, 0}, {10, 10});
  // The painter only appends, so each comparison starts from an empty list.
  p.calls.clear();
  BuildUiFrame(frame);
  DrawUiFrame(frame, p);
  EXPECT_EQ(p.calls, (std::vector<std::string>{"tris2@0.50", "tris2@1.00"}));

  // One graphic is switched off and the other removed, which covers both ways of leaving a frame.
  second->SetEnabled(false);
  host::Destroy(first->gameObject());
  // Carries out the pending destruction without running a whole world step.
  world.scene().RunDestroys();
  p.calls.clear();
  BuildUiFrame(frame);
  DrawUiFrame(frame, p);
  EXPECT_TRUE(p.calls.empty());
}

// The parts of an object outlive changes of the hierarchy (an entry found stale is worked out again)
// and the entries of objects gone are swept: a label out of a pool comes back with what it has now,
// and objects made where others were destroyed show their own parts, never the old ones'.
TEST_F(UiTest, PartsFollowObjectsThroughManyComingsAndGoings) {
  Canvas* c = MakeCanvas();
  Image* pooled = MakeImage(c->transform(), {0, 0}, {10, 10}, "pooled");
  UiFrame frame;
  RecordingPainter p;
  BuildUiFrame(frame);
  DrawUiFrame(frame, p);
  EXPECT_EQ(p.calls, (std::vector<std::string>{"tris2@1.00"}));
  // While inactive it must add no calls to the counts in the loop.
  pooled->gameObject()->SetActive(false);
  // Forty rounds of twenty objects make 800 arrivals and removals, giving new objects many chances
  // to take the place of old ones.
  for (int round = 0; round < 40; ++round) {
    std::vector<host::GameObject*> made;
    for (int i = 0; i < 20; ++i) {
      // Every other one a plain rectangle: a new object in an old one's place has no image.
      made.push_back(i % 2 ? MakeRect(c->transform(), {0, 0}, {5, 5})->gameObject()
                           : MakeImage(c->transform(), {0, 0}, {5, 5})->gameObject());
    }
    p.calls.clear();
    BuildUiFrame(frame);
    DrawUiFrame(frame, p);
    // Ten of the twenty objects carry an image, and each image is one call. Any other count means
    // that parts were lost or inherited from an object already gone.
    EXPECT_EQ(p.calls.size(), 10u) << round;
    for (host::GameObject* o : made) host::Destroy(o);
    world.scene().RunDestroys();
  }
  pooled->gameObject()->SetActive(true);
  // The group is new since the object was last drawn, so 0.50 shows that its parts were looked up
  // afresh.
  pooled->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  p.calls.clear();
  BuildUiFrame(frame);
  DrawUiFrame(frame, p);
  EXPECT_EQ(p.calls, (std::vector<std::string>{"tris2@0.50"}));
}

namespace {
// Static, because images keep only a pointer to it and it must outlive them. Being a function, it
// can also be used in the case lambdas, which capture nothing.
const host::Texture& Opaque() {
  static host::Texture texture("opaque", 1, 1, {255, 255, 255, 255});
  return texture;
}
}  // namespace

// What the first frame may leave undrawn: only items under an opaque plain picture that covers the
// whole screen, whatever else is on top of it.
TEST_F(UiTest, OnlyAnOpaquePlainPictureOverTheWholeScreenHidesWhatIsUnderIt) {
  struct Case {
    const char* name;
    // A plain function pointer, to which only lambdas without captures convert.
    void (*change)(Image& cover);
    bool hides;
  };
  const Case cases[] = {
      {"opaque plain, the whole screen", [](Image&) {}, true},
      {"larger than the screen",
       [](Image& i) {
         // Centred, this passes the screen's edges by 80 px on each side and 70 px at top and
         // bottom.
         i.rectTransform()->sizeDelta = {700, 1100};
       },
       true},
      {"a pixel short",
       [](Image& i) {
         i.rectTransform()->sizeDelta = {540, 959};
       },
       false},
      {"translucent colour", [](Image& i) { i.color.a = 0.99f; }, false},
      {"in a translucent group", [](Image& i) { i.gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f; },
       false},
      {"a picture, even an opaque one", [](Image& i) { i.sprite = &Opaque(); }, false},
      {"partly filled",
       [](Image& i) {
         i.fillMethod = FillMethod::Horizontal;
         i.fillAmount = 0.5f;
       },
       false},
      {"turned",
       [](Image& i) {
         // Turned about its middle at an unchanged size, the picture leaves the screen's corners
         // bare.
         i.transform()->localRotation = host::Euler({0, 0, 10});
       },
       false},
  };
  for (const Case& c : cases) {
    // The lower order makes this canvas's image item 0; the cover is item 1 and the small picture
    // on it item 2.
    Canvas* below = MakeCanvas("below", 1);
    MakeImage(below->transform(), {0, 0}, {10, 10});
    Canvas* canvas = MakeCanvas("cover", 2);
    Image* cover = MakeImage(canvas->transform(), {0, 0}, {540, 960});
    MakeImage(cover->transform(), {0, 0}, {20, 20});  // drawn over the cover all the same
    c.change(*cover);
    UiFrame frame;
    BuildUiFrame(frame);
    ASSERT_EQ(frame.items.size(), 3u) << c.name;
    // When the cover hides what is below, drawing may start at item 1 and two calls remain.
    // Otherwise it starts at 0 and all three are made.
    EXPECT_EQ(FirstSeenItem(frame, {0, 0, 540, 960}), c.hides ? 1u : 0u) << c.name;
    RecordingPainter p;
    DrawUiFrame(frame, p, FirstSeenItem(frame, {0, 0, 540, 960}));
    EXPECT_EQ(p.calls.size(), c.hides ? 2u : 3u) << c.name;
    // Both canvases go before the next case, which again expects exactly three items.
    host::Destroy(below->gameObject());
    host::Destroy(canvas->gameObject());
    world.scene().RunDestroys();
  }
}
