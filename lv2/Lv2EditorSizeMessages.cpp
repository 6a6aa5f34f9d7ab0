// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Lv2EditorSizeMessages.h"

#include <lv2/patch/patch.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"
#include <lv2/atom/util.h>
#pragma GCC diagnostic pop

#include <string>

namespace quorvel::lv2
{

// Built even without a map; the early return then leaves every URID at 0, and a zero `property`
// makes read return none and both writes return false.
Lv2EditorSizeMessages::Lv2EditorSizeMessages (const LV2_URID_Map* map)
    : numbers (map)
{
    if (map == nullptr || map->map == nullptr)
        return;

    const auto urid = [map] (const char* uri)
    { return map->map (map->handle, uri); };
    objectType = urid (LV2_ATOM__Object);
    blankType = urid (LV2_ATOM__Blank);
    setType = urid (LV2_PATCH__Set);
    getType = urid (LV2_PATCH__Get);
    propertyKey = urid (LV2_PATCH__property);
    valueKey = urid (LV2_PATCH__value);
    // The size property's URI is the plug-in's URI followed by "#editorsize".
    property = urid ((std::string (TRANZEL_LV2_URI) + propertySuffix).c_str());
    eventTransferType = urid (LV2_ATOM__eventTransfer);
    // The init function takes a non-const map. The template holds the URIDs, and each forgeInto
    // copies it.
    lv2_atom_forge_init (&forgeTemplate, const_cast<LV2_URID_Map*> (map));
}

// Works on a copy, so the template never holds a buffer and each call gives its own forge.
LV2_Atom_Forge Lv2EditorSizeMessages::forgeInto (void* buffer, uint32_t capacity) const noexcept
{
    auto into = forgeTemplate;
    lv2_atom_forge_set_buffer (&into, static_cast<uint8_t*> (buffer), capacity);
    return into;
}

Lv2EditorSizeMessages::Message Lv2EditorSizeMessages::read (const LV2_Atom* atom) const noexcept
{
    // Rejects an atom too short to hold an object body before its otype is read.
    if (atom == nullptr || property == 0 || (atom->type != objectType && atom->type != blankType)
        || atom->size < sizeof (LV2_Atom_Object_Body))
        return {};

    const auto* object = reinterpret_cast<const LV2_Atom_Object*> (atom);
    const LV2_Atom* about = nullptr;
    const LV2_Atom* value = nullptr;
    // Each pointer stays null when its key is missing; the list of keys ends with 0.
    lv2_atom_object_get (object, propertyKey, &about, valueKey, &value, 0);

    const auto* aboutUrid = reinterpret_cast<const LV2_Atom_URID*> (about);
    // The property counts as the size when its body is exactly one URID long and that URID is the
    // size property.
    const bool aboutTheSize = aboutUrid != nullptr && about->size == sizeof (LV2_URID) && aboutUrid->body == property;

    // A get without a property asks for every property, the size among them.
    if (object->body.otype == getType && (about == nullptr || aboutTheSize))
        return { Message::Kind::get, 0.0 };

    if (object->body.otype != setType || ! aboutTheSize || value == nullptr)
        return {};

    // The number reader decodes the value by its atom type; a value it cannot read makes the whole
    // set count as nothing.
    if (const auto percent = numbers.read (value->type, value->size, LV2_ATOM_BODY_CONST (value)))
        return { Message::Kind::set, *percent };

    return {};
}

bool Lv2EditorSizeMessages::writeSet (LV2_Atom_Forge& forge, int percent) const noexcept
{
    if (property == 0)
        return false;

    LV2_Atom_Forge_Frame frame;

    // A zero return means the buffer had no room for the object header.
    if (lv2_atom_forge_object (&forge, &frame, 0, setType) == 0)
        return false;

    const bool written = lv2_atom_forge_key (&forge, propertyKey) != 0 && lv2_atom_forge_urid (&forge, property) != 0
                         && lv2_atom_forge_key (&forge, valueKey) != 0 && lv2_atom_forge_int (&forge, percent) != 0;
    // Popped even when a later write failed, so the forge's frame stack stays balanced.
    lv2_atom_forge_pop (&forge, &frame);
    return written;
}

bool Lv2EditorSizeMessages::writeGet (LV2_Atom_Forge& forge) const noexcept
{
    if (property == 0)
        return false;

    LV2_Atom_Forge_Frame frame;

    if (lv2_atom_forge_object (&forge, &frame, 0, getType) == 0)
        return false;

    // A get that names the property asks for the size alone, which read treats the same as a get
    // without one.
    const bool written = lv2_atom_forge_key (&forge, propertyKey) != 0 && lv2_atom_forge_urid (&forge, property) != 0;
    lv2_atom_forge_pop (&forge, &frame);
    return written;
}

} // namespace quorvel::lv2
