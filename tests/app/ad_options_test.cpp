// The text forms of the ad network's settings: what each key sets, the periods, and everything refused.

#include "app/ad_options.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hunt::app {
namespace {

// Feeds setting texts to the parser and checks the entry it fills or the error it returns, where
// an empty optional means success. A setting reads as formats, an optional period and a list of
// key=value pairs; the pairs become a patch that changes a behaviour only when applied to it. A
// schedule is many such settings, one to a line, collected into a vector. Refusals are matched on
// a telling fragment of the message, so the rest of the wording may change.
TEST(AdOptions, ASettingSetsOnlyItsKeysForItsFormats) {
    AdScheduleEntry e;
    ASSERT_EQ(parseAdSetting("rewarded:fill=0.25,error=network,reward-order=after-close,throttle=3/60,"
                             "cap=2/600,currency=EUR,micros=2500,lifetime=90,click=1,away=4",
                             e),
              std::nullopt);
    EXPECT_TRUE(e.always);
    EXPECT_EQ(e.formats, adFormatBit(AdFormat::Rewarded));
    AdFormatBehaviour b;
    // Applying the patch to a default behaviour shows both sides: named keys change, and the
    // others keep their defaults.
    e.patch.applyTo(b);
    EXPECT_DOUBLE_EQ(b.fillRate, 0.25);
    EXPECT_EQ(b.failure, LoadFailure::Network);
    EXPECT_EQ(b.rewardOrder, RewardOrder::AfterClose);
    // A limit is written as count/seconds, so 3/60 becomes a count of 3 in a window of 60.0
    // seconds.
    EXPECT_EQ(b.throttle, (RateLimit{3, 60.0}));
    EXPECT_EQ(b.frequencyCap, (RateLimit{2, 600.0}));
    EXPECT_EQ(b.currencyCode, "EUR");
    EXPECT_EQ(b.paidMicros, 2500);
    EXPECT_DOUBLE_EQ(b.lifetimeSeconds, 90.0);
    EXPECT_DOUBLE_EQ(b.clickRate, 1.0);
    EXPECT_DOUBLE_EQ(b.awaySeconds, 4.0);
    // What the setting does not name keeps its value.
    EXPECT_DOUBLE_EQ(b.latencySeconds, AdFormatBehaviour{}.latencySeconds);
    EXPECT_EQ(b.paidOrder, PaidOrder::AfterImpression);

    // The same entry is parsed into again, so the checks below also show that the earlier format
    // and the always flag are replaced.
    ASSERT_EQ(parseAdSetting("all@30-90:fill=0", e), std::nullopt);
    EXPECT_EQ(e.formats, kAllAdFormats);
    EXPECT_FALSE(e.always);
    EXPECT_DOUBLE_EQ(e.fromSeconds, 30.0);
    EXPECT_DOUBLE_EQ(e.toSeconds, 90.0);
    // With nothing after the dash the period has no end, which is stored as infinity: 12.5- runs
    // from 12.5 seconds onwards.
    ASSERT_EQ(parseAdSetting("banner@12.5-:refresh=30,paid-order=random", e), std::nullopt);
    EXPECT_DOUBLE_EQ(e.fromSeconds, 12.5);
    EXPECT_TRUE(std::isinf(e.toSeconds));
}

TEST(AdOptions, RefusesWhatIsOutsideItsBounds) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Many cases sit just past a limit. A period must end later than it starts, so 30-30 is
    // refused as well as 30-10. A rate limit needs a whole count above zero and a window above
    // zero, so 0/60, 2.5/60 and 2/0 all fail. nan and inf are refused too, although they can be
    // read as floating-point numbers.
    for (const Case& c : {
             Case{"banner:", "nothing to set"},
             Case{"banner:fill=1,", "a comma too many"},
             Case{"banner:,fill=1", "a comma too many"},
             Case{"banner:fill=1,,latency=1", "a comma too many"},
             Case{"banner", "expected FORMAT:key=value"},
             Case{"banner:fill", "expected key=value, got 'fill'"},
             Case{"sideways:fill=1", "unknown format"},
             Case{":fill=1", "unknown format"},
             Case{"banner:colour=red", "unknown key 'colour'"},
             Case{"banner:currency=\xe2\x82\xac", "three letters A to Z"},  // the euro sign is three bytes
             Case{"banner:currency=usd", "three letters A to Z"},
             Case{"banner:currency=US", "three letters A to Z"},
             Case{"banner:currency=USDX", "three letters A to Z"},
             Case{"banner:fill=1.5", "fill must be"},
             Case{"banner:fill=nan", "fill must be"},
             Case{"banner:latency=-1", "latency must be"},
             Case{"banner:latency=inf", "latency must be"},
             Case{"banner:latency=1e300", "latency must be"},
             Case{"banner:micros=1.5", "micros must be"},
             Case{"banner:micros=1e16", "micros must be"},
             Case{"banner:watched=maybe", "watched must be"},
             Case{"banner:reward-order=soon", "reward-order must be"},
             Case{"banner:throttle=0/60", "throttle must be"},
             Case{"banner:throttle=2.5/60", "throttle must be"},
             Case{"banner:throttle=2/0", "throttle must be"},
             Case{"banner:throttle=2", "throttle must be"},
             Case{"banner:cap=3000000/60", "cap must be"},
             Case{"banner@:fill=1", "a period is @FROM-TO"},
             Case{"banner@30:fill=1", "a period is @FROM-TO"},
             Case{"banner@-30:fill=1", "a period starts"},
             Case{"banner@30-30:fill=1", "a period ends"},
             Case{"banner@30-10:fill=1", "a period ends"},
         }) {
        SCOPED_TRACE(c.text);
        AdScheduleEntry e;
        const auto error = parseAdSetting(c.text, e);
        // This must stop the case on failure, because the next line dereferences the optional.
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(c.error), std::string::npos) << *error;
    }
}

TEST(AdOptions, AScheduleSkipsCommentsAndNamesTheLineOfAnError) {
    std::vector<AdScheduleEntry> entries;
    // The text mixes a comment line, a blank line, a trailing comment and a Windows line ending;
    // only two of its lines hold settings.
    ASSERT_EQ(parseAdSchedule("# a bad day\n\ninterstitial:throttle=1/30   # one a half-minute\r\n"
                              "all@40-70:fill=0,error=network\n",
                              entries),
              std::nullopt);
    ASSERT_EQ(entries.size(), 2u);
    // The first setting names no period and so always applies; the second is bound to 40-70.
    EXPECT_TRUE(entries[0].always);
    EXPECT_FALSE(entries[1].always);

    // The vector still holds the two entries from above, and the first line here is valid, so a
    // parser that appended as it went would leave three.
    const auto error = parseAdSchedule("banner:fill=1\n\nbanner:fill=2\n", entries);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->rfind("line 3: 'banner:fill=2': fill must be", 0), 0u) << *error;
    EXPECT_EQ(entries.size(), 2u);  // a schedule with an error adds nothing
}

}  // namespace
}  // namespace hunt::app
