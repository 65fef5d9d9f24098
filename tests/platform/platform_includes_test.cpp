// Inside src/platform, includes point one way: no piece includes, through any chain, a piece that includes
// it. A piece is a source with its header in src/platform/engine/ (engine.cpp with engine.h), and a whole
// folder elsewhere (kit/ with kit.h, ads/, ...), as a reader takes them in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace hunt {
namespace {

namespace fs = std::filesystem;

// "platform/engine/physics.h" -> "engine/physics", "platform/kit/shot.h" -> "kit". A root header goes with
// its folder (kit.h is the kit's face), but for the engine's, which stands over the engine's files.
std::string pieceOf(const std::string& path) {
    const fs::path p(path);
    const std::string folder = p.parent_path().string();
    const std::string stem = p.stem().string();
    if (folder.empty()) return stem == "engine" ? "engine.h" : stem;
    if (folder == "engine") return "engine/" + stem;
    return folder.substr(0, folder.find('/'));
}

using Graph = std::map<std::string, std::set<std::string>>;

Graph readIncludes(const fs::path& platform) {
    Graph graph;
    for (const auto& entry : fs::recursive_directory_iterator(platform)) {
        const fs::path& file = entry.path();
        if (!entry.is_regular_file() || (file.extension() != ".h" && file.extension() != ".cpp")) continue;
        const std::string from = pieceOf(fs::relative(file, platform).string());
        graph[from];
        std::ifstream in(file);
        const std::string prefix = "#include \"platform/";
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(prefix, 0) != 0) continue;
            const std::string path =
                line.substr(prefix.size(), line.find('"', prefix.size()) - prefix.size());
            const std::string to = pieceOf(path);
            if (to != from) graph[from].insert(to);
        }
    }
    return graph;
}

// A chain of includes that comes back to where it started, or empty when there is none.
std::vector<std::string> findCircle(const Graph& graph) {
    std::map<std::string, int> state;  // 1 on the current chain, 2 done
    std::vector<std::string> chain;
    std::vector<std::string> circle;
    auto visit = [&](auto& self, const std::string& node) -> bool {
        state[node] = 1;
        chain.push_back(node);
        for (const std::string& next : graph.at(node)) {
            if (!graph.contains(next)) continue;
            if (state[next] == 1) {
                circle.assign(std::find(chain.begin(), chain.end(), next), chain.end());
                circle.push_back(next);
                return true;
            }
            if (state[next] == 0 && self(self, next)) return true;
        }
        chain.pop_back();
        state[node] = 2;
        return false;
    };
    for (const auto& [node, _] : graph)
        if (state[node] == 0 && visit(visit, node)) break;
    return circle;
}

TEST(PlatformIncludes, PointOneWayOnly) {
    const fs::path platform = fs::path(HUNT_EXAMPLES_DIR) / ".." / "src" / "platform";
    const Graph graph = readIncludes(platform);
    ASSERT_GT(graph.size(), 40u) << "read the pieces under " << platform;
    ASSERT_TRUE(graph.at("engine/engine").contains("engine/physics")) << "the engine includes what it owns";
    std::string said;
    for (const std::string& piece : findCircle(graph))
        said += (said.empty() ? "" : " -> ") + piece;
    EXPECT_EQ(said, "") << "an include runs back up";
}

// The check itself finds a circle where there is one, and only there.
TEST(PlatformIncludes, TheCheckFindsACircleOfAnyLength) {
    EXPECT_TRUE(findCircle({{"a", {"b"}}, {"b", {"c"}}, {"c", {}}}).empty());
    EXPECT_TRUE(findCircle({{"a", {"b", "c"}}, {"b", {"c"}}, {"c", {}}}).empty());
    EXPECT_EQ(findCircle({{"a", {"b"}}, {"b", {"a"}}}), (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_EQ(findCircle({{"a", {"b"}}, {"b", {"c"}}, {"c", {"b"}}}),
              (std::vector<std::string>{"b", "c", "b"}));
    EXPECT_EQ(pieceOf("engine/physics.h"), "engine/physics");
    EXPECT_EQ(pieceOf("engine/physics.cpp"), "engine/physics");
    EXPECT_EQ(pieceOf("kit/shot.h"), "kit");
    EXPECT_EQ(pieceOf("kit.h"), "kit");
    EXPECT_EQ(pieceOf("engine.h"), "engine.h");
}

}  // namespace
}  // namespace hunt
