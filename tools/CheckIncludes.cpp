// Checks that the folders of the source trees include each other in one direction:
// no folder reaches itself through the includes of other folders. Prints the folders
// from the top (those that include others) to the bottom, each with the folders it
// includes; on a loop it prints the includes that close it and fails.
//
// With --floors FILE it also holds the folders to a declared order: FILE lists the floors
// from the top, one line each, a floor's folders separated by spaces ('#' starts a
// comment). Every folder of a tree it names must stand on a floor, and a folder may include only
// folders on the floors below its own; each include against the order is printed.
//
// usage: check_includes SOURCE_ROOT [--floors FILE] TREE...
//        (for example: check_includes . --floors game/floors.txt game engine)
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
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

// The declared floors: folder -> floor, the bottom floor 0. False when the file cannot be
// read or names a folder twice.
bool ReadFloors(const fs::path& file, std::map<std::string, int>& floors) {
    std::ifstream in(file);
    if (!in) {
        std::cerr << "check_includes: cannot read " << file.generic_string() << "\n";
        return false;
    }
    std::vector<std::vector<std::string>> lines;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::vector<std::string> floor;
        for (std::string w; words >> w;)
            floor.push_back(w);
        if (!floor.empty()) lines.push_back(floor);
    }
    for (size_t i = 0; i < lines.size(); ++i)
        for (const std::string& folder : lines[i]) {
            if (!floors.emplace(folder, static_cast<int>(lines.size() - 1 - i)).second) {
                std::cerr << "check_includes: " << folder << " stands on two floors\n";
                return false;
            }
        }
    return true;
}

std::string Tree(const std::string& folder) {
    return folder.substr(0, folder.find('/'));
}

// Every folder of a tree the order names on a declared floor, and every include toward a
// lower floor; prints what breaks the order.
bool KeepsFloors(const Graph& graph, const std::set<std::string>& folders,
                 const std::map<std::string, int>& floors) {
    std::set<std::string> ordered;
    for (const auto& [folder, floor] : floors)
        ordered.insert(Tree(folder));
    bool kept = true;
    for (const std::string& f : folders)
        if (ordered.count(Tree(f)) && !floors.count(f)) {
            std::cout << f << " stands on no floor of the declared order\n";
            kept = false;
        }
    for (const auto& [from, edges] : graph)
        for (const auto& [to, includes] : edges) {
            const auto a = floors.find(from), b = floors.find(to);
            if (a == floors.end() || b == floors.end() || a->second > b->second) continue;
            kept = false;
            for (const Include& i : includes)
                std::cout << "  " << i.file << " includes " << i.header << " (floor " << a->second
                          << " includes floor " << b->second << ")\n";
        }
    if (!kept)
        std::cout << "A folder may include only folders on the floors below its own. Where a "
                     "lower piece must tell a higher one something, raise an event "
                     "(game/base/GameEvents.h) or ask a service the higher one provides "
                     "(DriveServices, WorldIndex); a new folder takes its floor in the order.\n";
    return kept;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    fs::path floorsFile;
    if (args.size() >= 3 && args[1] == "--floors") {
        floorsFile = args[2];
        args.erase(args.begin() + 1, args.begin() + 3);
    }
    if (args.size() < 2) {
        std::cerr << "usage: check_includes SOURCE_ROOT [--floors FILE] TREE...\n";
        return 2;
    }
    const fs::path root = args[0];
    const std::set<std::string> trees(args.begin() + 1, args.end());
    std::set<std::string> folders;
    const Graph graph = ReadGraph(root, trees, folders);
    std::map<std::string, int> floors;
    if (!floorsFile.empty() && !ReadFloors(root / floorsFile, floors)) return 2;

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
                     "a higher one something, raise an event (game/base/GameEvents.h)"
                     " or ask a service the higher one provides (DriveServices, WorldIndex).\n";
        return 1;
    }

    if (!floors.empty() && !KeepsFloors(graph, folders, floors)) return 1;

    std::map<std::string, int> memo;
    std::vector<std::string> order(folders.begin(), folders.end());
    std::stable_sort(order.begin(), order.end(), [&](const std::string& a, const std::string& b) {
        const auto fa = floors.find(a), fb = floors.find(b);
        if (fa != floors.end() && fb != floors.end() && fa->second != fb->second)
            return fa->second > fb->second;
        return Height(a, graph, memo) > Height(b, graph, memo);
    });
    std::cout << "folders from the top, each with the folders it includes:\n";
    for (const std::string& f : order) {
        std::cout << "  " << f;
        if (auto it = floors.find(f); it != floors.end())
            std::cout << " [floor " << it->second << "]";
        if (auto it = graph.find(f); it != graph.end()) {
            std::cout << " ->";
            for (const auto& [to, includes] : it->second)
                std::cout << " " << to << " (" << includes.size() << ")";
        }
        std::cout << "\n";
    }
    return 0;
}
