/*
 * Copies the shared file first and asks afterwards: show() finds the pictures folder, picks a free
 * name, copies, and only then builds the modal sheet in the active scene. The two buttons report
 * through one shared callback that is emptied after use, then take the sheet down. Outside
 * programs tell where the pictures folder is and open the copy; the first is waited for on the
 * calling thread, the second is left to a thread of its own.
 */
#include "platform/services/ShareSheet.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/config/Settings.h"
#include "platform/core/ChildProcess.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/LocalizedText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"

namespace vv {
namespace {

namespace fs = std::filesystem;

// Splits at white space and knows no quotes, so an argument holding a space cannot be written in
// the setting. A blank line gives an empty list.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// A program named without a slash is looked up on PATH, as a shell would.
std::string onPath(const std::string& program) {
    if (program.find('/') != std::string::npos) return program;
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // An empty entry in PATH stands for the current folder.
        const fs::path candidate = fs::path(dir.empty() ? "." : dir) / program;
        std::error_code ec;
        // Folders can pass the X_OK test too, hence the check for a regular file.
        if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return program;
}

// What xdg-user-dir says, waiting at most two seconds; "" when it cannot tell.
std::string userPicturesDir() {
    auto child = ChildProcess::start({onPath("xdg-user-dir"), "PICTURES"});
    if (!child) return "";
    // 200 rounds of 10 ms make the two seconds.
    for (int i = 0; i < 200 && !child->poll(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string out = child->output();
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return child->exitCode() == 0 ? out : "";
}

// name, name-2, name-3...: the first that does not exist.
fs::path freeName(const fs::path& folder, const fs::path& name) {
    // The number goes between stem and extension: a second shot.png becomes shot-2.png, a third
    // shot-3.png.
    fs::path candidate = folder / name;
    for (int n = 2; fs::exists(candidate); ++n)
        candidate = folder / (name.stem().string() + "-" + std::to_string(n) + name.extension().string());
    return candidate;
}

// The opener runs on by itself; a thread waits for it so that it is reaped.
void runDetached(ChildProcess child) {
    std::thread([c = std::move(child)]() mutable {
        // Waits up to 30 seconds, 3000 rounds of 10 ms. The thread owns the child, so the sheet
        // can go away meanwhile.
        for (int i = 0; i < 3000 && !c.poll(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }).detach();
}

Text& line(GameObject& panel, const char* name, const std::string& value, float y, int size) {
    Text& t = ui::makeText(panel, name, value, {{760, 40}, {0, y}, {0.5f, 1}}, TextAnchor::MiddleCenter, size);
    t.wrap = true;
    return t;
}

} // namespace

namespace share {

fs::path picturesFolder(const std::string& folder) {
    // The setting comes first and spares the child process; without HOME the last resort is
    // Pictures under the current folder.
    std::string base = Settings::getString("share.pictures_dir");
    if (base.empty()) base = userPicturesDir();
    if (base.empty()) {
        const char* home = std::getenv("HOME");
        base = (fs::path(home ? home : ".") / "Pictures").string();
    }
    return fs::path(base) / folder;
}

void show(Engine& engine, ShareRequest request) {
    // Both button handlers hold copies of done, so the callback lives in one shared place:
    // clearing it there after the first report silences every copy.
    auto report = std::make_shared<std::function<void(const std::string&, const std::string&)>>(std::move(request.callback));
    const auto done = [report](const std::string& result, const std::string& app) {
        if (*report) (*report)(result, app);
        *report = nullptr;
    };
    std::error_code ec;
    const fs::path folder = picturesFolder(request.folder);
    fs::create_directories(folder, ec);
    const fs::path copy = freeName(folder, request.file.filename());
    // ec may still hold the folder's error, and testing it first keeps copy_file from replacing
    // that reason. With copy_options::none, a file that took the name since freeName() makes the
    // copy fail instead of being overwritten.
    if (ec || !fs::copy_file(request.file, copy, fs::copy_options::none, ec) || ec) {
        log::error("share: " + request.file.string() + " could not be copied to " + copy.string() + ": " + ec.message());
        done("Failed", "");
        return;
    }
    log::info("share: saved " + copy.string());

    GameObject& root = ui::makeCanvas(engine.activeScene(), "ShareSheet", 1000).gameObject();
    ui::makePanel(root, "Shade", Color{0, 0, 0, 0.6f}).raycastTarget = true; // modal: nothing behind takes presses
    GameObject& panel = ui::makeImage(root, "Panel", Color{0.12f, 0.16f, 0.24f, 1}, {{820, 420}}).gameObject();
    line(panel, "Subject", request.subject, -50, 32);
    line(panel, "Text", request.text, -110, 24);
    line(panel, "Link", request.link, -160, 20);
    line(panel, "Path", copy.string(), -230, 18);
    const Ref<GameObject> sheet(root);
    const auto close = [&engine, sheet] {
        if (sheet) engine.destroy(*sheet);
    };
    Button& open = ui::makeButton(panel, "Open", "", {{200, 60}, {-120, 60}, {0.5f, 0}}, [copy, done, close] {
        std::vector<std::string> command = words(Settings::getString("share.open_command", "xdg-open"));
        // A setting of blanks splits into nothing, and front() needs a word.
        if (command.empty()) command = {"xdg-open"};
        // The report names the program as the setting has it, while the looked-up path is what
        // runs. The copy's path is added after the split, so spaces in it do not break it up:
        // "viewer -f" becomes the found viewer, -f and the path.
        const std::string app = command.front();
        command.front() = onPath(app);
        command.push_back(copy.string());
        // A program that is not there would only fail in the child, after the fork.
        auto child = ::access(command.front().c_str(), X_OK) == 0 ? ChildProcess::start(command)
                                                                   : Result<ChildProcess>(fail("no program to run there"));
        if (child) {
            runDetached(std::move(child).value());
            log::info("share: " + copy.string() + " opened with " + app);
            done("Opened", app);
        } else {
            log::error("share: " + app + " did not start: " + child.reason());
            done("Failed", app);
        }
        close();
    });
    // The copy was made before the sheet appeared, so closing has nothing left to save.
    Button& shut = ui::makeButton(panel, "Close", "", {{200, 60}, {120, 60}, {0.5f, 0}}, [done, close] {
        done("Saved", "");
        close();
    });
    for (auto [button, id] : {std::pair{&open, request.openId}, std::pair{&shut, request.closeId}})
        if (GameObject* label = button->gameObject().find("Text")) localize(*label->getComponent<Text>(), id);
}

} // namespace share
} // namespace vv
