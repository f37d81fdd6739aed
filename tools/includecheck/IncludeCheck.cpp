// include_check ROOT RULES: reads every C++ source below ROOT and fails, naming file:line, on an
// include that breaks the layering. RULES (rules.txt beside this file) lists the layers, lowest
// first, and the few allowed exceptions. What fails:
//   - a folder of a layer including a higher layer, a sibling on its own layer, or a folder
//     that is on no layer (tests/, bench/, tools/ are outside the layers and may include them);
//   - anything outside platform/<module>/ including that module's detail/ or backend/;
//   - a platform module's public header including its own backend/;
//   - a third-party header (an <...> include with an extension, or a "..." include that is not
//     a file of the repository) anywhere but platform/<module>/backend/.
// Standard headers (<vector>, <cstdint>) are always fine. Exit 0 when all is well, 1 on a
// broken rule, 2 on bad arguments or an unreadable rules file.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Allow {
    std::string filePrefix; // a file or the start of its path; "*" for every file
    std::string include;    // a repository path or an include as written; a trailing * matches any rest
};

struct Rules {
    std::vector<std::vector<std::string>> layers; // folder names, lowest layer first
    std::vector<Allow> allowed;
};

bool matches(const std::string& pattern, const std::string& text) {
    if (pattern == "*") return true;
    if (!pattern.empty() && pattern.back() == '*') return text.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return pattern == text;
}

bool readRules(const fs::path& path, Rules& rules) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind)) continue;
        if (kind == "layer") {
            std::vector<std::string> folders;
            for (std::string folder; words >> folder;) folders.push_back(folder);
            rules.layers.push_back(folders);
        } else if (kind == "allow") {
            Allow a;
            if (!(words >> a.filePrefix >> a.include)) return false;
            rules.allowed.push_back(a);
        } else {
            return false;
        }
    }
    return true;
}

std::vector<std::string> parts(const std::string& path) {
    std::vector<std::string> out;
    std::istringstream in(path);
    for (std::string part; std::getline(in, part, '/');) out.push_back(part);
    return out;
}

// "platform/<module>/[<part>/]detail/..." → "detail"; the same for backend; "" otherwise.
std::string platformKind(const std::vector<std::string>& p) {
    if (p.empty() || p[0] != "platform") return "";
    for (size_t i = 2; i + 1 < p.size(); ++i)
        if (p[i] == "detail" || p[i] == "backend") return p[i];
    return "";
}

bool isHeader(const std::string& path) { return path.ends_with(".h") || path.ends_with(".hpp"); }

class Checker {
public:
    Checker(fs::path root, Rules rules) : m_root(std::move(root)), m_rules(std::move(rules)) {}

    int layerOf(const std::string& top) const {
        for (size_t i = 0; i < m_rules.layers.size(); ++i)
            if (std::find(m_rules.layers[i].begin(), m_rules.layers[i].end(), top) != m_rules.layers[i].end())
                return static_cast<int>(i);
        return -1;
    }

    bool allowed(const std::string& file, const std::string& include) const {
        return std::any_of(m_rules.allowed.begin(), m_rules.allowed.end(), [&](const Allow& a) {
            return (a.filePrefix == "*" || file.starts_with(a.filePrefix)) && matches(a.include, include);
        });
    }

    // Why the include breaks a rule, or "" when it does not.
    std::string judgeRepo(const std::string& file, const std::string& target) const {
        const auto from = parts(file), to = parts(target);
        const std::string kind = platformKind(to);
        if (!kind.empty() && !(from.size() > 2 && from[0] == "platform" && from[1] == to[1]))
            return "reaches into the " + kind + "/ of " + to[0] + "/" + to[1] + "/, internal to that module";
        if (kind == "backend" && from[0] == "platform" && platformKind(from).empty() && isHeader(file))
            return "a public header of the module includes its backend";
        const int lf = layerOf(from[0]);
        if (lf < 0 || from[0] == to[0]) return "";
        const int lt = layerOf(to[0]);
        if (lt < 0) return to[0] + "/ is on no layer";
        if (lt > lf) return "points up a layer, from " + from[0] + "/ to " + to[0] + "/";
        if (lt == lf) return "goes sideways between " + from[0] + "/ and " + to[0] + "/";
        return "";
    }

    std::string judgeExternal(const std::string& file) const {
        return platformKind(parts(file)) == "backend" ? "" : "a third-party header outside a platform backend";
    }

    void checkFile(const fs::path& path) {
        const std::string file = fs::relative(path, m_root).generic_string();
        std::ifstream in(path);
        static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            ++m_includes;
            const bool angled = m[1] == "<";
            const std::string written = m[2];
            std::string why, subject = written;
            if (angled) {
                if (fs::path(written).has_extension()) why = judgeExternal(file);
            } else if (const std::string target = resolve(path, written); !target.empty()) {
                subject = target;
                why = judgeRepo(file, target);
            } else {
                why = judgeExternal(file);
            }
            if (why.empty() || allowed(file, subject)) continue;
            std::cout << file << ":" << number << ": " << (angled ? "<" : "\"") << written << (angled ? ">" : "\"")
                      << ": " << why << "\n";
            ++m_broken;
        }
    }

    void checkTree() {
        for (auto it = fs::recursive_directory_iterator(m_root); it != fs::recursive_directory_iterator(); ++it) {
            const fs::path& p = it->path();
            if (it->is_directory()) {
                // Hidden folders and build trees hold no sources of ours.
                if (p.filename().string().starts_with(".") || fs::exists(p / "CMakeCache.txt")) it.disable_recursion_pending();
                continue;
            }
            const std::string ext = p.extension().string();
            if (ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc") {
                checkFile(p);
                ++m_files;
            }
        }
    }

    int files() const { return m_files; }
    int includes() const { return m_includes; }
    int broken() const { return m_broken; }

private:
    // The repository path a quoted include names (from the root, else beside the file), or "".
    std::string resolve(const fs::path& file, const std::string& written) const {
        for (const fs::path& candidate : {m_root / written, file.parent_path() / written})
            if (fs::is_regular_file(candidate)) return fs::relative(fs::weakly_canonical(candidate), m_root).generic_string();
        return "";
    }

    fs::path m_root;
    Rules m_rules;
    int m_files = 0;
    int m_includes = 0;
    int m_broken = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: include_check ROOT RULES\n";
        return 2;
    }
    const fs::path root = fs::weakly_canonical(argv[1]);
    Rules rules;
    if (!fs::is_directory(root) || !readRules(argv[2], rules)) {
        std::cerr << "include_check: cannot read " << (fs::is_directory(root) ? argv[2] : argv[1]) << "\n";
        return 2;
    }
    Checker checker(root, rules);
    checker.checkTree();
    std::cout << "include check: " << checker.files() << " files, " << checker.includes() << " includes, "
              << checker.broken() << " breaking the layering\n";
    return checker.broken() == 0 ? 0 : 1;
}
