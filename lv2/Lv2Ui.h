// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Lv2UiEditorSizeLink.h"
#include "Lv2UiMessageLoop.h"
#include "Lv2UiParameterLink.h"
#include "Lv2UiWindow.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <memory>

namespace quorvel::lv2
{

/** One open editor of the plug-in as an LV2 UI. It needs no access to the plug-in instance: the editor
    works on a processor of the UI's own, which never processes audio and meets the instance only through
    the host's control ports. */
class Lv2Ui final
{
public:
    Lv2Ui (LV2UI_Write_Function write, LV2UI_Controller controller, const LV2_Feature* const* features);
    ~Lv2Ui();

    LV2UI_Widget getWidget() const { return window->getWidget(); }

    void portEvent (uint32_t portIndex, uint32_t bufferSize, uint32_t format, const void* buffer);
    /** The host's idle call: delivers what JUCE has pending. */
    void idle();
    /** The host sets the size of the UI's window. */
    void setSizeFromHost (int width, int height);

    uint32_t getOptions (LV2_Options_Option* options) const;
    /** Follows the host's scale factor when it changes. */
    uint32_t setOptions (const LV2_Options_Option* options);

private:
    /** The scale factor among `options`, or 0 when there is none. */
    float scaleFactorOf (const LV2_Options_Option* options) const;

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    Lv2UiMessageLoop messageLoop;
    const LV2_URID_Map* map = nullptr;
    float scale = 1.0f;
    std::unique_ptr<juce::AudioProcessor> processor;
    std::unique_ptr<Lv2UiParameterLink> parameterLink;
    std::unique_ptr<Lv2UiWindow> window;
    std::unique_ptr<Lv2UiEditorSizeLink> sizeLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lv2Ui)
};

} // namespace quorvel::lv2
