/*
 * Copies a compiled menu record and its tree of children into a MenuTemplate that owns its texts
 * and nested items. Convert calls itself for the children of each item, so the copy keeps the
 * order and nesting of the record.
 */
#include "platform/resource/MenuTemplate.h"

#include "platform/resource/ResourceTable.h"

namespace platform {

namespace {

constexpr int kMaxDepth = 32;

std::vector<MenuTemplateItem> Convert(const MtRcMenuItem* items, uint32_t count, int depth)
{
    std::vector<MenuTemplateItem> out;
    // Null children, as an item without a submenu may have, end the recursion here. The top level
    // is depth 0, so depths 0 to 32 are kept and deeper children are dropped without an error.
    if (items == nullptr || depth > kMaxDepth)
        return out;
    out.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const MtRcMenuItem& r = items[i];
        MenuTemplateItem item;
        item.id = r.id;
        item.flags = r.flags;
        item.helpId = r.helpId;
        item.text = r.text ? r.text : u"";
        item.items = Convert(r.children, r.childCount, depth + 1);
        out.push_back(std::move(item));
    }
    return out;
}

}  // namespace

std::optional<MenuTemplate> LoadMenuTemplate(HINSTANCE module, UINT id)
{
    const MtRcMenu* r = FindMenuRecord(module, id);
    if (r == nullptr)
        return std::nullopt;
    MenuTemplate menu;
    menu.id = r->id;
    menu.extended = r->extended != 0;
    menu.helpId = r->helpId;
    menu.items = Convert(r->items, r->itemCount, 0);
    return menu;
}

}  // namespace platform
