// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The UI's entry point: one X11 UI, in the plug-in's own binary, for the plug-in's one descriptor.

#include "Lv2Ui.h"

#include <cstring>

using quorvel::lv2::Lv2Ui;

namespace
{
// The plug-in URI with "#ui" joined on by literal concatenation.
constexpr const char* uiUri = TRANZEL_LV2_URI "#ui";

Lv2Ui& uiOf (LV2UI_Handle handle)
{
    return *static_cast<Lv2Ui*> (handle);
}

// Refuses any plug-in URI other than this one and a null widget out-parameter; the bundle path is
// not used. The new Lv2Ui is the handle that every other entry point receives.
LV2UI_Handle instantiate (const LV2UI_Descriptor*, const char* pluginUri, const char*, LV2UI_Write_Function write,
                          LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features)
{
    if (pluginUri == nullptr || std::strcmp (pluginUri, TRANZEL_LV2_URI) != 0 || widget == nullptr)
        return nullptr;

    auto* ui = new Lv2Ui (write, controller, features);
    *widget = ui->getWidget();
    return ui;
}

// Frees the instance allocated by instantiate; its destructor tears the parts down in order.
void cleanup (LV2UI_Handle handle)
{
    delete static_cast<Lv2Ui*> (handle);
}

void portEvent (LV2UI_Handle handle, uint32_t portIndex, uint32_t bufferSize, uint32_t format, const void* buffer)
{
    uiOf (handle).portEvent (portIndex, bufferSize, format, buffer);
}

// Returning 0 tells the host to keep the UI open.
int idle (LV2UI_Handle handle)
{
    uiOf (handle).idle();
    return 0;
}

// Takes the handle to be the Lv2Ui, as the other entry points do; the interface's own handle field
// is left null. Returns 0 for success.
int resize (LV2UI_Feature_Handle handle, int width, int height)
{
    uiOf (handle).setSizeFromHost (width, height);
    return 0;
}

uint32_t getOptions (LV2_Handle handle, LV2_Options_Option* options)
{
    return uiOf (handle).getOptions (options);
}

uint32_t setOptions (LV2_Handle handle, const LV2_Options_Option* options)
{
    return uiOf (handle).setOptions (options);
}

// The interfaces are shared by every instance because they hold no state and reach each UI through
// its handle. Unknown URIs get nullptr.
const void* extensionData (const char* uri)
{
    static const LV2UI_Idle_Interface idleInterface { idle };
    static const LV2UI_Resize resizeInterface { nullptr, resize };
    static const LV2_Options_Interface optionsInterface { getOptions, setOptions };

    if (std::strcmp (uri, LV2_UI__idleInterface) == 0)
        return &idleInterface;

    if (std::strcmp (uri, LV2_UI__resize) == 0)
        return &resizeInterface;

    if (std::strcmp (uri, LV2_OPTIONS__interface) == 0)
        return &optionsInterface;

    return nullptr;
}
} // namespace

// Only index 0 has a descriptor, so a host enumerating from 0 stops at 1.
extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index)
{
    static const LV2UI_Descriptor descriptor { uiUri, instantiate, cleanup, portEvent, extensionData };
    return index == 0 ? &descriptor : nullptr;
}
