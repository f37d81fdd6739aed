/*
 * Turns the raw upload requests into checked forms. Both functions check the request's shape
 * first, then read the number claimed in the name, and only then hand the content to checkLevel or
 * checkPicture. The first failure ends the work with its reason.
 */
#include "server/levelpool/UploadForm.h"

#include <httplib.h>

#include "server/levelpool/UploadCheck.h"

namespace velvane::levelpool {

vv::Result<LevelForm> checkLevelForm(const std::string& contentType, const std::string& body) {
    // Only the beginning must match, so a suffix such as "; charset=utf-8" passes.
    if (contentType.find("application/x-www-form-urlencoded") != 0)
        return vv::fail("the level wants a form (application/x-www-form-urlencoded)");
    httplib::Params fields;
    httplib::detail::parse_query_text(body, fields);
    // Params can hold a key more than once, hence the counts.
    if (fields.count("name") != 1 || fields.count("Data") != 1) return vv::fail("the form wants one \"name\" and one \"Data\"");
    LevelForm form;
    const auto claimed = numberOfName(fields.find("name")->second, "json");
    if (!claimed) return vv::fail("the name is not CustomLevel<digits>.json");
    form.claimed = *claimed;
    form.text = fields.find("Data")->second;
    auto level = checkLevel(form.text);
    if (!level) return vv::fail(level.reason());
    form.level = std::move(*level);
    return form;
}

vv::Result<PictureForm> checkPictureForm(const std::vector<FilePart>& parts) {
    // Points into parts; the bytes are copied only once they pass, and parts with other field
    // names are ignored.
    const FilePart* image = nullptr;
    for (const FilePart& part : parts) {
        if (part.field != "myimage") continue;
        if (image) return vv::fail("the form has two parts \"myimage\"");
        image = &part;
    }
    if (!image) return vv::fail("the form has no part \"myimage\"");
    const auto claimed = numberOfName(image->filename, "jpg");
    if (!claimed) return vv::fail("the file name is not CustomLevel<digits>.jpg");
    if (auto ok = checkPicture(image->bytes); !ok) return vv::fail(ok.reason());
    return PictureForm{*claimed, image->bytes};
}

} // namespace velvane::levelpool
