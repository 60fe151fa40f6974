// Writes compiled resources as a C++ source defining `mt_resource_table`
// (platform/resource/ResourceData.h), and the version resource as its byte block.
#pragma once

#include "tools/rc/Model.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

std::vector<uint8_t> BuildVersionBlock(const VersionInfo& info);

std::string EmitCpp(const ResourceSet& set, const std::string& scriptName);

}  // namespace rc
