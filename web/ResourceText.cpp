/*
 * Loads message texts by string id and joins them without a separator, so any blank or line break
 * between two parts must come from the texts themselves or from the caller.
 */
#include "web/ResourceText.h"

#include "platform/resource/Resources.h"

#include <array>

namespace web {

namespace {

constexpr UINT IDS_PAIR_REFUSED_TEXT = 35628;
constexpr UINT IDS_PAIR_REFUSED_HINT = 35629;
constexpr UINT IDS_PAIR_REFUSED_TITLE = 35630;

}  // namespace

std::string LoadResourceText(UINT id)
{
    // Zero-filled, so the result is empty if the load writes nothing.
    std::array<char, 1024> text{};
    AfxLoadString(id, text.data(), static_cast<UINT>(text.size()));
    return text.data();
}

std::string JoinResourceTexts(std::initializer_list<UINT> ids)
{
    std::string joined;
    for (UINT id : ids)
        joined += LoadResourceText(id);
    return joined;
}

std::string PairRefusedMessage()
{
    return LoadResourceText(IDS_PAIR_REFUSED_TITLE) + "\n\n" +
           JoinResourceTexts({IDS_PAIR_REFUSED_TEXT, IDS_PAIR_REFUSED_HINT});
}

}  // namespace web
