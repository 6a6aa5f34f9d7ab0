// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Lv2Ui.h"

#include <lv2/atom/atom.h>

#include <cstring>

namespace quorvel::lv2
{

namespace
{
    // Walks the host's null-terminated feature array and returns the data of the first feature
    // whose URI matches. It returns nullptr when the array itself is null or no feature matches,
    // so each optional feature below simply reads as absent.
    const void* featureData (const LV2_Feature* const* features, const char* uri)
    {
        for (auto* const* feature = features; features != nullptr && *feature != nullptr; ++feature)
            if (std::strcmp ((*feature)->URI, uri) == 0)
                return (*feature)->data;

        return nullptr;
    }

    // Marks the next plug-in as LV2 only while this processor is built, then clears the mark so
    // that later creations elsewhere in the binary are not tagged as LV2.
    std::unique_ptr<juce::AudioProcessor> createProcessor()
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_LV2);
        std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        return processor;
    }
} // namespace

// The map is taken in the initialiser because scaleFactorOf needs it. The scale is settled before
// the window exists so that the window opens at it.
Lv2Ui::Lv2Ui (LV2UI_Write_Function write, LV2UI_Controller controller, const LV2_Feature* const* features)
    : map (static_cast<const LV2_URID_Map*> (featureData (features, LV2_URID__map)))
{
    // Only a factor that passes scaleFactorOf's range check replaces the default of 1.0.
    if (const auto offered = scaleFactorOf (static_cast<const LV2_Options_Option*> (featureData (features, LV2_OPTIONS__options))); offered > 0.0f)
        scale = offered;

    processor = createProcessor();
    parameterLink = std::make_unique<Lv2UiParameterLink> (*processor,
                                                          Lv2UiParameterLink::Host { write, controller, static_cast<const LV2UI_Touch*> (featureData (features, LV2_UI__touch)) });

    // The window takes ownership of the editor, together with the host's parent and resize
    // features.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
    window = std::make_unique<Lv2UiWindow> (std::move (editor), const_cast<void*> (featureData (features, LV2_UI__parent)),
                                            static_cast<const LV2UI_Resize*> (featureData (features, LV2_UI__resize)), scale);
    // After the editor, which opens at the user's last size until the instance reports its own.
    sizeLink = std::make_unique<Lv2UiEditorSizeLink> (*processor, map, Lv2UiEditorSizeLink::Host { write, controller });
}

// Destroys in the reverse order of creation: the size link and the window (with its editor) go
// before the parameter link, and the link's destructor detaches from parameters the processor
// still owns. The message loop and the JUCE initialiser are members, so they are destroyed after
// this body.
Lv2Ui::~Lv2Ui()
{
    sizeLink.reset();
    window.reset();
    parameterLink.reset();
    processor.reset();
}

// Every event goes to both links, and each filters by port and format on its own: the parameter
// link takes float control values, the size link takes atoms from the notify port.
void Lv2Ui::portEvent (uint32_t portIndex, uint32_t bufferSize, uint32_t format, const void* buffer)
{
    parameterLink->portEvent (portIndex, bufferSize, format, buffer);
    sizeLink->portEvent (portIndex, bufferSize, format, buffer);
}

// JUCE events go first, so a resize the user made in them is already seen when the size link
// compares sizes in the same call.
void Lv2Ui::idle()
{
    messageLoop.dispatchPending();
    sizeLink->idle();
}

void Lv2Ui::setSizeFromHost (int width, int height)
{
    window->setSizeFromHost (width, height);
}

float Lv2Ui::scaleFactorOf (const LV2_Options_Option* options) const
{
    if (options == nullptr || map == nullptr)
        return 0.0f;

    const auto scaleFactor = map->map (map->handle, LV2_UI__scaleFactor);
    const auto floatType = map->map (map->handle, LV2_ATOM__Float);
    const auto doubleType = map->map (map->handle, LV2_ATOM__Double);
    float found = 0.0f;

    // The scan stops at the zero key that ends the options array. When several options match, the
    // last one wins.
    for (auto* option = options; option->key != 0; ++option)
    {
        if (option->context != LV2_OPTIONS_INSTANCE || option->key != scaleFactor || option->value == nullptr)
            continue;

        if (option->type == floatType && option->size == sizeof (float))
            found = *static_cast<const float*> (option->value);
        else if (option->type == doubleType && option->size == sizeof (double))
            found = (float) *static_cast<const double*> (option->value);
    }

    // A factor outside what any screen uses is a host's mistake, not a scale.
    return found >= 0.25f && found <= 8.0f ? found : 0.0f;
}

// Answers each instance-scope scale-factor query with a float pointing at the member scale, so the
// pointer stays valid while this UI lives. Other keys are left as they are, and success is
// returned even when nothing was filled.
uint32_t Lv2Ui::getOptions (LV2_Options_Option* options) const
{
    if (options == nullptr || map == nullptr)
        return LV2_OPTIONS_SUCCESS;

    const auto scaleFactor = map->map (map->handle, LV2_UI__scaleFactor);

    for (auto* option = options; option->key != 0; ++option)
    {
        if (option->context == LV2_OPTIONS_INSTANCE && option->key == scaleFactor)
        {
            option->type = map->map (map->handle, LV2_ATOM__Float);
            option->size = sizeof (float);
            option->value = &scale;
        }
    }

    return LV2_OPTIONS_SUCCESS;
}

// A missing or out-of-range factor changes neither the scale nor the window, and the call still
// reports success.
uint32_t Lv2Ui::setOptions (const LV2_Options_Option* options)
{
    if (const auto offered = scaleFactorOf (options); offered > 0.0f)
    {
        scale = offered;
        window->setScale (scale);
    }

    return LV2_OPTIONS_SUCCESS;
}

} // namespace quorvel::lv2
