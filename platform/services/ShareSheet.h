#pragma once
// The desktop's share sheet, ours: the file is copied into the pictures folder (the setting
// share.pictures_dir, else what `xdg-user-dir PICTURES` says, else ~/Pictures) in the request's
// sub-folder, never over an existing file (name, name-2, name-3...), then a modal root canvas
// "ShareSheet" shows "Subject", "Text", "Link", "Path" and the buttons "Open" and "Close"
// (labelled by the request's locale ids). "Open" runs the
// setting share.open_command (xdg-open unless set; split at spaces, the copy's path its last
// argument, no shell) and reports "Opened" with that program as the app; "Close" reports "Saved"
// with no app, and a program that cannot be run "Failed". A file that cannot be copied reports
// "Failed" at once and shows no sheet.
// Main thread; the callback runs once.
#include <filesystem>
#include <functional>
#include <string>

namespace vv {

class Engine;

struct ShareRequest {
    std::filesystem::path file;
    std::string subject, text, link;
    // (result, selected app)
    std::function<void(const std::string&, const std::string&)> callback;
    // The pictures folder's sub-folder the copy goes to; the buttons' locale ids.
    std::string folder, openId, closeId;
};

namespace share {

void show(Engine& engine, ShareRequest request);
// Where show() puts copies: <pictures folder>/<folder>.
std::filesystem::path picturesFolder(const std::string& folder);

} // namespace share
} // namespace vv
