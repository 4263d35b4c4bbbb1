// The cookie button: a drop feeds the first Pux near it that takes the cookie, and costs a cookie only
// then; the shop row reads its own texts.
#include "economy/nashe_cookie_holder_ui.h"

#include <gtest/gtest.h>

#include "../creatures/merge_env.h"
#include "core/economy_manager.h"
#include "economy/coins_generator.h"
#include "host/camera.h"
#include "host/input.h"
#include "host/ui/text.h"

namespace {

using test::MergeGame;

// The fixture holds exactly one cookie, so a paid feed shows as a balance of 0 and a refused drop
// as 1.
class CookieButton : public MergeGame {
 protected:
  void SetUp() override {
    MergeGame::SetUp();
    host::Input::Reset();
    dragCookie = w.Create("DragCookie");
    // The rest position is 20 units away from the area's middle, so a cookie that returns can't be
    // mistaken for one left where it fell.
    dragCookie->transform()->SetPosition(kRest);
    dragCookie->SetActive(false);
    holder = w.Create("CookieButton")->AddComponentWith<NasheCookieHolder_UI>([&](NasheCookieHolder_UI& h) {
      h.dragCookie = dragCookie;
      h.feedMask = 1 << test::kPuxLayer;
      h.groundMask = 1 << test::kGroundLayer;
      h.feedRadius = 1.0f;
    });
    w.Step(60);  // the camera has arrived at area 0
    // Set after the frames above, so the balance is known at the moment a test body starts.
    m.gm->SetGameCurrency(coinType::Cookie, 1);
  }
  // A whole drag that ends with the cookie at `at`.
  void DropAt(host::Vector3 at) {
    // OnDrag is left out: the cookie is put in place by hand and OnEndDrag feeds around that
    // place, so no pointer or projection is involved.
    holder->OnBeginDrag();
    dragCookie->transform()->SetPosition(at);
    holder->OnEndDrag();
  }
  bool Glows(Pux* p) const { return p->coinsGenerator->isCurrentlyHoldingPowerUp(); }

  static constexpr host::Vector3 kRest{0.0f, 0.6f, -20.0f};
  host::GameObject* dragCookie = nullptr;
  NasheCookieHolder_UI* holder = nullptr;
};

// Both Puxes are 0.2 from the drop, well inside the feed radius of 1, so a search that gave up at
// the first refusal would leave the second one hungry.
TEST_F(CookieButton, ADropOnTwoPuxesFeedsTheSecondWhenTheFirstFoundAlreadyGlows) {
  Pux* a = Spawn(2, {0.0f, 0.5f, 0.0f});
  Pux* b = Spawn(4, {0.4f, 0.5f, 0.0f});
  w.Step();
  // Whichever the query finds first already holds a cookie.
  std::array<host::Collider*, 10> found{};
  // The order of the hits is asked for, not assumed, with the centre, radius and layer that the
  // drop below uses.
  ASSERT_EQ(host::Physics::OverlapSphere({0.2f, 0.5f, 0.0f}, 1.0f, found.data(), 10, 1 << test::kPuxLayer),
            2);
  Pux* first = found[0]->gameObject()->GetComponent<Pux>();
  Pux* second = first == a ? b : a;
  ASSERT_TRUE(first->coinsGenerator->TryApplyNasheCookie());
  // A second of glow has to pass first: at zero elapsed time a restarted cookie would look the
  // same as an untouched one.
  w.Step(60);
  const float firstElapsed = first->coinsGenerator->trascurredPowerUpSeconds();

  DropAt({0.2f, 0.5f, 0.0f});
  // One cookie is spent for the second Pux; the refusal by the first costs nothing.
  EXPECT_EQ(m.gm->Cookies(), 0);
  EXPECT_TRUE(Glows(second));
  EXPECT_FLOAT_EQ(first->coinsGenerator->trascurredPowerUpSeconds(), firstElapsed);  // not restarted
  EXPECT_FALSE(dragCookie->activeSelf());
  EXPECT_EQ(dragCookie->transform()->position(), kRest);  // back where it rests
}

// Each case spoils one condition. The Pux stands at the origin: two drops land right on it and
// fail for the camera or the glow, the others miss it by 12 and by about 4.9 units against a
// radius of 1.
TEST_F(CookieButton, ADropThatFeedsNobodyCostsNothing) {
  struct Case {
    const char* name;
    host::Vector3 drop;
    bool cameraMoving;
    bool alreadyFed;
  };
  const Case cases[] = {
      {"off the area, between areas", {12.0f, 0.5f, 0.0f}, false, false},
      {"while the camera moves", {0.0f, 0.5f, 0.0f}, true, false},
      {"on a Pux that already glows", {0.0f, 0.5f, 0.0f}, false, true},
      {"on empty ground of the area", {3.5f, 0.5f, 3.5f}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pux* p = Spawn(1, {0.0f, 0.5f, 0.0f});
    w.Step();
    if (c.alreadyFed) {
      ASSERT_TRUE(p->coinsGenerator->TryApplyNasheCookie());
    }
    if (c.cameraMoving) {
      // Asking for another view starts the move, and one step later the camera is under way, which
      // is what the case needs at the drop.
      m.rig->ChangeWorld0View(1);
      w.Step();
      ASSERT_TRUE(m.rig->isMoving());
    }
    DropAt(c.drop);
    // The cases share this one cookie: since none may spend it, each starts from 1 again.
    EXPECT_EQ(m.gm->Cookies(), 1);
    EXPECT_EQ(Glows(p), c.alreadyFed);
    EXPECT_FALSE(dragCookie->activeSelf());
    // Back to a still camera on area 0 and an empty board.
    if (c.cameraMoving) {
      w.Step(120);
      m.rig->ChangeWorld0View(0);
      w.Step(120);
    }
    // The glow is ended and the Pux taken out of the area's list before it is switched off, so the
    // next case meets neither a fed Pux nor a leftover entry.
    p->coinsGenerator->EndNasheCookieCoroutine();
    m.gm->RemovePux(0, 0, p->gameObject());
    p->gameObject()->SetActive(false);
    w.Step();
  }
}

TEST_F(CookieButton, TheDraggedCookieFollowsThePointerOverTheGroundAndFeedsWhereItIsLetGo) {
  Pux* p = Spawn(3, {1.0f, 0.5f, 1.0f});
  w.Step();
  holder->OnBeginDrag();
  EXPECT_TRUE(dragCookie->activeSelf());
  // A point on the ground is projected, so following the pointer back to the ground should give x
  // = 1 and z = 1 again.
  const host::Vector3 s = m.camera->WorldToScreenPoint({1.0f, 0.0f, 1.0f});
  host::Input::InjectMove(s.x, s.y);
  // The injected move becomes the current pointer position in this step; OnDrag before it would
  // use the old one.
  w.Step();
  holder->OnDrag();
  EXPECT_NEAR(dragCookie->transform()->position().x, 1.0f, 0.05f);
  EXPECT_NEAR(dragCookie->transform()->position().z, 1.0f, 0.05f);
  EXPECT_FLOAT_EQ(dragCookie->transform()->position().y, kRest.y);  // keeps its own height
  // The cookie hangs at (1, 0.6, 1), about 0.1 from the Pux, so letting go feeds it without a
  // further move.
  holder->OnEndDrag();
  EXPECT_TRUE(Glows(p));
  EXPECT_EQ(m.gm->Cookies(), 0);
}

// The check is made when the drag begins, so the cookie is never shown and there is nothing to
// drop.
TEST_F(CookieButton, NoCookiesStartsNoDrag) {
  m.gm->SetGameCurrency(coinType::Cookie, 0);
  holder->OnBeginDrag();
  EXPECT_FALSE(dragCookie->activeSelf());
}

// Unlike the button, this holder sets the cookie's height from the ground: the ground point has y
// = 0, so the cookie ends at kLift itself. Its feed leaves the game's cookie balance alone.
TEST_F(CookieButton, TheWorldHolderFeedsForFreeAndLiftsItsCookieOverTheGround) {
  Pux* p = Spawn(3, {1.0f, 0.5f, 1.0f});
  w.Step();
  host::GameObject* own = w.Create("WorldDragCookie");
  own->SetActive(false);
  auto* world = w.Create("WorldCookie")->AddComponentWith<NasheCookieHolder>([&](NasheCookieHolder& h) {
    h.dragCookie = own;
    h.feedMask = 1 << test::kPuxLayer;
    h.groundMask = 1 << test::kGroundLayer;
  });
  w.Step();
  world->OnBeginDrag();
  const host::Vector3 s = m.camera->WorldToScreenPoint({1.0f, 0.0f, 1.0f});
  host::Input::InjectMove(s.x, s.y);
  w.Step();
  world->OnDrag();
  EXPECT_NEAR(own->transform()->position().y, NasheCookieHolder::kLift, 0.01f);
  world->OnEndDrag();
  EXPECT_TRUE(Glows(p));
  EXPECT_EQ(m.gm->Cookies(), 1);  // nothing spent
  EXPECT_EQ(world->CurrentCookies(), 99);
}

// The word after the number may be in either case or absent, and spaces around the number are
// ignored. A sign, another word or a number beyond int gives -1, which can't be mistaken for a
// price.
TEST(CookieShopRow, ThePriceIsReadFromItsText) {
  struct Case {
    const char* text;
    int price;
  };
  const Case cases[] = {
      {"15 Diamantes", 15}, {"15 DIAMANTES", 15}, {"15 diamantes", 15}, {"15", 15},      {" 7 ", 7},
      {"diamantes", -1},    {"-5", -1},           {"+5", -1},           {"5 gemas", -1}, {"", -1},
      {"99999999999", -1}};
  for (const Case& c : cases) EXPECT_EQ(BuyCookie::ReadPrice(c.text), c.price) << '"' << c.text << '"';
}

// The first purchase takes 20 - 15 = 5 diamonds and gives 1 + 5 = 6 cookies. The second finds 5
// diamonds against a price of 15 and must change neither balance.
TEST_F(CookieButton, AShopRowSellsItsCookiesForItsDiamondsOnlyWhenTheyAreThere) {
  host::GameObject* row = w.Create("CookieRow");
  auto* quantity = w.Create("Quantity")->AddComponent<host::ui::Text>();
  auto* price = w.Create("Price")->AddComponent<host::ui::Text>();
  quantity->SetText("5");
  price->SetText("15 Diamantes");
  BuyCookie* buy = row->AddComponentWith<BuyCookie>([&](BuyCookie& b) {
    b.quantityText = quantity;
    b.priceText = price;
  });
  m.gm->SetGameCurrency(coinType::Diamond, 20);
  // Opened before Buy, since the price and quantity are logged during the call.
  host::LogCapture log;
  buy->Buy();
  EXPECT_EQ(m.gm->Diamonds(), 5);
  EXPECT_EQ(m.gm->Cookies(), 6);
  EXPECT_TRUE(log.Has("Precio: 15"));
  EXPECT_TRUE(log.Has("Cantidad: 5"));
  buy->Buy();  // 5 diamonds are not enough
  EXPECT_EQ(m.gm->Diamonds(), 5);
  EXPECT_EQ(m.gm->Cookies(), 6);
}

}  // namespace
