/*
 * Turns a compiled dialog record into a DialogTemplate that owns copies of its texts and controls,
 * so the result does not point into the module's table. Null text pointers in the record become
 * empty strings. When the lookup fails the result is empty, and the last error is the one the
 * lookup left.
 */
#include "platform/resource/DialogTemplate.h"

#include "platform/resource/ResourceTable.h"

namespace platform {

std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE module, UINT id)
{
    const MtRcDialog* r = FindDialogRecord(module, id);
    if (r == nullptr)
        return std::nullopt;
    DialogTemplate d;
    d.id = r->id;
    d.extended = r->extended != 0;
    d.style = r->style;
    d.exStyle = r->exStyle;
    d.helpId = r->helpId;
    d.x = r->x;
    d.y = r->y;
    d.cx = r->cx;
    d.cy = r->cy;
    d.caption = r->caption ? r->caption : u"";
    d.className = r->className ? r->className : u"";
    d.menuId = r->menuId;
    d.pointSize = r->pointSize;
    d.weight = r->weight;
    d.italic = r->italic;
    d.charset = r->charset;
    d.faceName = r->faceName ? r->faceName : u"";
    // The null test is part of the loop condition, so a record without a control array gives a
    // dialog without items, whatever its controlCount.
    for (uint32_t i = 0; r->controls != nullptr && i < r->controlCount; ++i) {
        const MtRcDialogControl& c = r->controls[i];
        DialogItemTemplate item;
        item.id = c.id;
        item.style = c.style;
        item.exStyle = c.exStyle;
        item.helpId = c.helpId;
        item.x = c.x;
        item.y = c.y;
        item.cx = c.cx;
        item.cy = c.cy;
        item.className = c.className ? c.className : u"";
        item.text = c.text ? c.text : u"";
        // The record holds 32 bits and the item 16, so only the low half is kept.
        item.textId = static_cast<WORD>(c.textId);
        d.items.push_back(std::move(item));
    }
    return d;
}

}  // namespace platform
