// Checks that the folders of the source trees include each other in one direction:
// no folder reaches itself through the includes of other folders. Prints the folders
// from the top (those that include others) to the bottom, each with the folders it
// includes; on a loop it prints the includes that close it and fails.
//
// usage: check_includes SOURCE_ROOT TREE... (for example: check_includes . game engine)
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Include {
    std::string file;    // the including file, from the source root
    std::string header;  // as written in the include
};

// Folder -> included folder -> the includes that make the edge.
using Graph = std::map<std::string, std::map<std::string, std::vector<Include>>>;

// The quoted include of a line, if it names a file of one of the trees.
bool IncludedFile(const std::string& line, const std::set<std::string>& trees, std::string& out) {
    const auto hash = line.find_first_not_of(" \t");
    if (hash == std::string::npos || line.compare(hash, 8, "#include") != 0) return false;
    const auto open = line.find('"', hash);
    if (open == std::string::npos) return false;
    const auto close = line.find('"', open + 1);
    if (close == std::string::npos) return false;
    out = line.substr(open + 1, close - open - 1);
    const std::string tree = out.substr(0, out.find('/'));
    return trees.count(tree) > 0;
}

std::string Folder(const std::string& path) {
    return fs::path(path).parent_path().generic_string();
}

Graph ReadGraph(const fs::path& root, const std::set<std::string>& trees,
                std::set<std::string>& folders) {
    Graph graph;
    for (const std::string& tree : trees) {
        if (!fs::is_directory(root / tree)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / tree)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            const std::string from = Folder(file);
            folders.insert(from);
            std::ifstream in(entry.path());
            std::string line, header;
            while (std::getline(in, line)) {
                if (!IncludedFile(line, trees, header)) continue;
                const std::string to = Folder(header);
                if (to == from) continue;
                folders.insert(to);
                graph[from][to].push_back({file, header});
            }
        }
    }
    return graph;
}

// The strongly connected parts of the folder graph (Tarjan); a part of more than one
// folder is a loop.
std::vector<std::vector<std::string>> Parts(const Graph& graph,
                                            const std::set<std::string>& folders) {
    std::map<std::string, int> index, low;
    std::set<std::string> onStack;
    std::vector<std::string> stack;
    std::vector<std::vector<std::string>> parts;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        if (auto it = graph.find(v); it != graph.end())
            for (const auto& [w, includes] : it->second) {
                if (!index.count(w)) {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (onStack.count(w)) {
                    low[v] = std::min(low[v], index[w]);
                }
            }
        if (low[v] != index[v]) return;
        std::vector<std::string> part;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            part.push_back(w);
        } while (w != v);
        parts.push_back(part);
    };
    for (const std::string& f : folders)
        if (!index.count(f)) visit(f);
    return parts;
}

// How far above the bottom a folder stands: one more than the highest folder it includes.
int Height(const std::string& folder, const Graph& graph, std::map<std::string, int>& memo) {
    if (auto it = memo.find(folder); it != memo.end()) return it->second;
    int height = 0;
    if (auto it = graph.find(folder); it != graph.end())
        for (const auto& [to, includes] : it->second)
            height = std::max(height, Height(to, graph, memo) + 1);
    return memo[folder] = height;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: check_includes SOURCE_ROOT TREE...\n";
        return 2;
    }
    const fs::path root = argv[1];
    const std::set<std::string> trees(argv + 2, argv + argc);
    std::set<std::string> folders;
    const Graph graph = ReadGraph(root, trees, folders);

    bool loops = false;
    for (const auto& part : Parts(graph, folders)) {
        if (part.size() < 2) continue;
        loops = true;
        const std::set<std::string> members(part.begin(), part.end());
        std::cout << "include loop between " << part.size() << " folders:\n";
        for (const std::string& from : members)
            for (const auto& [to, includes] : graph.at(from))
                if (members.count(to))
                    for (const Include& i : includes)
                        std::cout << "  " << i.file << " includes " << i.header << "\n";
    }
    if (loops) {
        std::cout << "A folder may include only folders below it. Where a lower piece must tell "
                     "a higher one something, raise an event (game/Source/Utilities/GameEvents.h)"
                     " or ask a service the higher one provides (DriveServices, WorldIndex).\n";
        return 1;
    }

    std::map<std::string, int> memo;
    std::vector<std::string> order(folders.begin(), folders.end());
    std::stable_sort(order.begin(), order.end(), [&](const std::string& a, const std::string& b) {
        return Height(a, graph, memo) > Height(b, graph, memo);
    });
    std::cout << "folders from the top, each with the folders it includes:\n";
    for (const std::string& f : order) {
        std::cout << "  " << f;
        if (auto it = graph.find(f); it != graph.end()) {
            std::cout << " ->";
            for (const auto& [to, includes] : it->second)
                std::cout << " " << to << " (" << includes.size() << ")";
        }
        std::cout << "\n";
    }
    return 0;
}
