// The table of script commands in docs/script-commands.md and the commands `hunt run` knows name the same
// commands: a command added without its row, or a row left for a command that is gone, fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ads/admob_manager.h"
#include "app/ad_services.h"
#include "app/cli.h"
#include "app/script_runner.h"
#include "app/touch_commands.h"
#include "support/world.h"

namespace hunt::test {
namespace {

// The cells of a Markdown table row; a pipe written `\|` (inside a code span) stays in its cell.
std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> out;
    std::string cell;
    for (std::size_t i = 1; i < row.size(); ++i) {
        if (row[i] == '\\' && i + 1 < row.size() && row[i + 1] == '|') {
            cell += '|';
            ++i;
        } else if (row[i] == '|') {
            out.push_back(cell);
            cell.clear();
        } else {
            cell += row[i];
        }
    }
    return out;
}

// The commands the first column of each section's first table names: the first word of each code span
// ("`ads report`" is `ads`). The commands of a script, and the header words of a recording.
std::set<std::string> documentedCommands(std::istream& doc, std::string& problem) {
    std::set<std::string> names;
    bool inSection = false;
    bool inTable = false;
    bool tableDone = false;
    for (std::string line; std::getline(doc, line);) {
        if (line.rfind("## ", 0) == 0) {
            inSection = line == "## Every command" || line == "## In a recording";
            inTable = tableDone = false;
            continue;
        }
        if (!inSection || tableDone) continue;
        if (line.rfind("|", 0) != 0) {
            if (inTable) tableDone = true;
            continue;
        }
        inTable = true;
        const std::vector<std::string> row = cells(line);
        if (row.empty() || row[0].find('`') == std::string::npos) continue;  // the header and its rule
        std::istringstream first(row[0]);
        std::string span;
        std::getline(first, span, '`');  // what comes before the first span
        while (std::getline(first, span, '`')) {
            names.insert(span.substr(0, span.find(' ')));
            std::getline(first, span, '`');  // the ", " between two spans
        }
    }
    if (names.empty()) problem = "no table of commands under \"## Every command\"";
    return names;
}

std::set<std::string> registeredCommands() {
    World w;
    std::string error;
    auto services = app::AdServices::create(w.engine(), 1, app::AdsOptions{}, error);
    EXPECT_TRUE(services) << error;
    if (!services) return {};
    std::ostringstream out;
    app::ScriptRunner runner(w.engine(), out);
    app::addScriptCommands(runner, w.engine(), *services);
    app::HeadlessTouch touch(w.engine(), [] { return false; });
    app::addTouchCommands(runner, touch);
    const std::vector<std::string> names = runner.commandNames();
    return {names.begin(), names.end()};
}

std::string listed(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

TEST(ScriptCommandTable, NamesEveryCommandTheRunnerKnowsAndNoOther) {
    std::ifstream doc(std::string(HUNT_EXAMPLES_DIR) + "/../docs/script-commands.md");
    ASSERT_TRUE(doc) << "docs/script-commands.md cannot be read";
    std::string problem;
    const std::set<std::string> documented = documentedCommands(doc, problem);
    ASSERT_TRUE(problem.empty()) << problem;
    const std::set<std::string> registered = registeredCommands();
    std::set<std::string> undocumented;
    std::set<std::string> gone;
    for (const std::string& n : registered)
        if (!documented.count(n)) undocumented.insert(n);
    for (const std::string& n : documented)
        if (!registered.count(n)) gone.insert(n);
    EXPECT_TRUE(undocumented.empty())
        << "commands without a row in docs/script-commands.md: " << listed(undocumented);
    EXPECT_TRUE(gone.empty()) << "rows in docs/script-commands.md for commands hunt run does not know: "
                              << listed(gone);
}

TEST(ScriptCommandTable, ReadsCodeSpansAndEscapedPipesAsTheTableWritesThem) {
    std::istringstream doc(
        "# Script commands\n\n## Every command\n\n| command | what it does |\n|---|---|\n"
        "| `wait SECONDS` | run frames |\n"
        "| `stance stand\\|crouch\\|prone`, `sprint on\\|off` | the stance \\| and sprint |\n"
        "| `ads`, `ads report` | the ads |\n\nAfter the table.\n\n| `late` | a second table |\n\n"
        "## In the window\n\n| command | what it does |\n|---|---|\n| `screenshot FILE` | not this one |\n\n"
        "## In a recording\n\n| command | what it does |\n|---|---|\n| `seed N` | the seed |\n");
    std::string problem;
    EXPECT_EQ(documentedCommands(doc, problem),
              (std::set<std::string>{"wait", "stance", "sprint", "ads", "seed"}));
    EXPECT_TRUE(problem.empty()) << problem;
    std::istringstream none("# Script commands\n\nNo table.\n");
    documentedCommands(none, problem);
    EXPECT_FALSE(problem.empty());
}

}  // namespace
}  // namespace hunt::test
