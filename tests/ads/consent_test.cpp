#include "ads/consent.h"

#include <gtest/gtest.h>

#include "host/device.h"

namespace {

class IsFromEU : public testing::TestWithParam<std::pair<const char*, bool>> {
 protected:
  ~IsFromEU() override { host::Device::SetRegionOverride(std::nullopt); }
};

TEST_P(IsFromEU, MatchesTheRegionListUpperCased) {
  host::Device::SetRegionOverride(GetParam().first);
  EXPECT_EQ(AdsConsent::IsFromEU(), GetParam().second) << GetParam().first;
}

// GR and GB are what devices report for Greece and the United Kingdom; the list's EL and UK stay too.
INSTANTIATE_TEST_SUITE_P(Regions, IsFromEU,
                         testing::Values(std::pair{"ES", true}, std::pair{"es", true}, std::pair{"GR", true},
                                         std::pair{"GB", true}, std::pair{"EL", true}, std::pair{"UK", true},
                                         std::pair{"LI", true}, std::pair{"AR", false},
                                         std::pair{"US", false}, std::pair{"", false},
                                         std::pair{"ESP", false}));

}  // namespace
