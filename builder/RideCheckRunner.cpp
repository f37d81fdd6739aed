/*
 * Runs a ride check in a child process and polls it from update. Check turns the level into text,
 * compares it with the text already answered and the one being checked, and starts a child only
 * for a new one. When the child ends, update keeps its first output line, shows and logs it, and
 * selects the module it names. Moving m_running to m_checked at that point ties the stored line to
 * its level.
 */
#include "builder/RideCheckRunner.h"

#include <cstdlib>

#include "builder/BuilderManager.h"
#include "builder/ModuleNames.h"
#include "builder/levelfile/LevelFile.h"
#include "common/GameLog.h"
#include "platform/core/ChildProcess.h"
#include "platform/core/GameObject.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Folders.h"
#include "platform/ui/Text.h"

namespace velvane::builder {

// Copies the settings only. The copy starts with no child and no stored answer, so it does not
// share a running process with the original.
RideCheckRunner::RideCheckRunner(const RideCheckRunner& other)
    : vv::Behaviour<RideCheckRunner>(other), bm(other.bm), texts(other.texts), program(other.program) {}

RideCheckRunner::~RideCheckRunner() = default;

void RideCheckRunner::show(const std::string& line) {
    for (const auto& text : texts)
        if (text) text->text = line;
}

void RideCheckRunner::Check() {
    if (program.empty() || !bm) return;
    const auto record = bm->levelRecord();
    if (!record) return;
    const std::string text = levelfile::toJson(*record);
    if (text == m_checked) {
        show(m_line);
        return;
    }
    if (m_child && text == m_running) return;
    // The older child is let go before level.json is rewritten, because both checks use that one
    // path.
    m_child.reset();
    const auto folder = vv::Folders::temporaryCachePath() / "ride-check";
    const auto file = folder / "level.json";
    if (const auto written = vv::writeFileAtomic(file, text); !written) {
        common::gameError("ride check not started: " + written.reason());
        return;
    }
    auto child = vv::ChildProcess::start({program, "--headless", "--seed", "1", "--ride-check", file.string(),
                                          "--data-dir", (folder / "data").string(), "--cache-dir",
                                          (folder / "cache").string(), "--config", (folder / "none.conf").string()});
    if (!child) {
        common::gameError("ride check not started: " + child.reason());
        return;
    }
    m_child = std::make_shared<vv::ChildProcess>(std::move(child).value());
    m_running = text;
    show("ride check: riding...");
}

void RideCheckRunner::update() {
    if (!m_child || !m_child->poll()) return;
    const std::string& out = m_child->output();
    // Without a newline, find gives npos and substr takes the whole output. The line is copied
    // because out may refer into the child, which is released below.
    m_line = out.substr(0, out.find('\n'));
    if (m_line.empty()) m_line = "ride check: the check ended without a word";
    m_checked = m_running;
    m_child.reset();
    common::gameLog(m_line);
    show(m_line);
    // "... at module N (name) ...": the failing module is selected.
    const auto at = m_line.find(" at module ");
    if (at == std::string::npos || !bm || !bm->Parent) return;
    // The 11 skips " at module ", so "... at module 3 (loop)" reads as 3. Text that is no number
    // gives 0, which matches nothing because the count below starts at 1.
    const int n = std::atoi(m_line.c_str() + at + 11);
    int index = 0;
    // Fixed pieces are not counted: with children fixed, A, fixed, B, number 2 selects B.
    for (vv::GameObject* module : bm->Parent->children())
        if (!isFixedPiece(module->name()) && ++index == n) {
            bm->SelectObject(*module);
            return;
        }
}

// A check cut short stores no answer, so the same level can be started again; m_checked and m_line
// keep the last finished one.
void RideCheckRunner::onDisable() {
    m_child.reset();
    m_running.clear();
}

} // namespace velvane::builder
