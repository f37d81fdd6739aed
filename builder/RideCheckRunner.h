#pragma once
// Asks whether the stock cart finishes the level being built, without waiting for it: the
// level's text goes to a file in the cache folder and `program --headless --ride-check FILE`
// runs as a child process with a data folder of its own there, one at a time (a newer check
// or leaving the scene kills the older child). Its line shows in the texts and the log, and
// the module it names is selected, so the camera goes there. The same text is checked once.
// Without a program (a test binary hosting the scene) it checks nothing. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace vv {
class ChildProcess;
class Text;
} // namespace vv

namespace velvane::builder {

class BuilderManager;

class RideCheckRunner : public vv::Behaviour<RideCheckRunner> {
public:
    vv::Ref<BuilderManager> bm;
    std::vector<vv::Ref<vv::Text>> texts;
    std::string program;

    RideCheckRunner() = default;
    RideCheckRunner(const RideCheckRunner& other);
    ~RideCheckRunner() override;

    void Check();
    void update() override;
    void onDisable() override;

private:
    void show(const std::string& line);

    std::shared_ptr<vv::ChildProcess> m_child;
    std::string m_running; // the text the child checks
    std::string m_checked; // the text the line is about
    std::string m_line;
};

} // namespace velvane::builder
