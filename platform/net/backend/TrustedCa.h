#pragma once
// Makes a libcurl handle trust the CAs in caFile besides the system's (CURLOPT_CAINFO would
// replace them). caFile must outlive the handle's transfers.
#include <string>

namespace vv::backend {

void trustAlso(void* easyHandle, const std::string& caFile);

} // namespace vv::backend
