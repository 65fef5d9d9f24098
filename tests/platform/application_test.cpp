/*
 * Checks how web addresses are accepted, recorded and handed to an opener program, how a quit
 * request reaches the engine, and how a store page address is built. Tests that need an engine
 * make their own World, act through its application object and read the result from the recorded
 * addresses, the log or the quit flag. The opener is a missing path or a temporary script, so no
 * browser starts.
 */
#include <fstream>
#include <sstream>

#include "menus/outside_pages.h"
#include "support/world.h"

namespace hunt::test {
namespace {

TEST(Application, AnOpenedAddressIsLoggedAndNotLaunchedByDefault) {
    World w;
    Application& app = w.engine().application();
    app.opener = "/nonexistent/opener";  // would warn if it were tried
    app.OpenURL("https://huntgame.example/privacy");
    EXPECT_EQ(app.openedUrls(), (std::vector<std::string>{"https://huntgame.example/privacy"}));
    EXPECT_EQ(w.log().count(LogLevel::Info, "Open address: https://huntgame.example/privacy"), 1);
    EXPECT_FALSE(w.log().contains("Could not start"));
}

TEST(Application, OnlyWebAddressesAreLaunchable) {
    struct Case {
        const char* address;
        bool launchable;
    };
    // The address with a line break starts like a good one, so a look at the prefix alone would
    // pass it.
    const Case cases[] = {
        {"https://store.example/apps/details?id=com.x", true},
        {"http://huntgame.example/", true},
        {"file:///etc/passwd", false},
        {"--help", false},
        {"javascript:alert(1)", false},
        {"https://a.example/\nsecond line", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(Application::launchable(c.address), c.launchable);
    }
}

TEST(Application, ALaunchedAddressReachesTheOpenerAsOneArgumentWithNoShell) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "the web build opens addresses in a new tab of the page, not through an opener program";
#endif
    World w;
    TempDir dir;
    // The script writes its argument count and then its first argument, so one intact argument
    // gives "1", a line break and the address.
    const auto script = dir.path() / "opener.sh";
    const auto out = dir.path() / "argv.txt";
    {
        // The inner scope closes the file before it is run; until then its text may still sit in
        // the stream's buffer.
        std::ofstream s(script);
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    Application& app = w.engine().application();
    app.launchUrls = true;
    app.opener = script.string();
    // A shell would split this at the semicolon and ampersand and expand $HOME and the backticks,
    // so getting the exact text back rules one out.
    const std::string address = "https://a.example/x?y=1;touch $HOME/pwned&z=`id`";
    app.OpenURL(address);
    // Read straight after the call, so the script must have finished by the time OpenURL returns.
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + address + "\n");

    app.OpenURL("file:///etc/passwd");  // refused, logged, not launched
    EXPECT_TRUE(w.log().contains("only http and https addresses are opened"));
}

TEST(Application, QuitIsTheEnginesOrderlyExit) {
    World w;
    w.engine().application().Quit();
    EXPECT_TRUE(w.engine().quitRequested());
}

TEST(OutsidePages, TheStorePageCarriesTheIdentifierAsItsIdParameter) {
    OutsidePages pages;
    pages.storeAppDetails = "https://store.example/apps/details";
    EXPECT_EQ(pages.storePage("com.huntgame.hunt"),
              "https://store.example/apps/details?id=com.huntgame.hunt");
    // A base that already has a query gets "&id=" instead of "?id=", and the identifier's own &
    // and = are escaped so they cannot start another parameter.
    pages.storeAppDetails = "https://store.example/apps?hl=en";
    EXPECT_EQ(pages.storePage("a&b=c"), "https://store.example/apps?hl=en&id=a%26b%3Dc");
}

}  // namespace
}  // namespace hunt::test
